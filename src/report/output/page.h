// The report page as a display list: lines, circles, polylines, rectangles
// and texts in page pixels, drawn in order. The SVG and PNG writers draw
// the same list, so the two pictures cannot differ in what they show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "report/model/design_report.h"

namespace lumepath::report {

struct Colour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const Colour&) const = default;
};

enum class Stroke { Solid, Dashed };
enum class TextAnchor { Start, Middle, End };
enum class TextWeight { Normal, Bold };

struct PagePoint {
    double x;
    double y;
};

struct PageLine {
    PagePoint from;
    PagePoint to;
    Colour colour;
    double widthPx;
    Stroke stroke;
};

struct PageCircle {
    PagePoint centre;
    double radiusPx;
    Colour colour;
    double widthPx;
};

struct PagePolyline {
    std::vector<PagePoint> points;
    Colour colour;
    double widthPx;
};

struct PageRect {
    PagePoint corner;  // top left
    double widthPx;
    double heightPx;
    std::optional<Colour> fill;
    std::optional<Colour> outline;
};

struct PageText {
    PagePoint anchor;  // y is the baseline
    std::string text;  // UTF-8
    double sizePx;
    TextAnchor alignment;
    TextWeight weight;
    Colour colour;
};

// Everything between a clip and its end is cut to the clip's rectangle.
struct PageClip {
    PagePoint corner;
    double widthPx;
    double heightPx;
};
struct PageClipEnd {};

using PageItem =
    std::variant<PageLine, PageCircle, PagePolyline, PageRect, PageText, PageClip, PageClipEnd>;

struct Page {
    double widthPx = 0.0;
    double heightPx = 0.0;
    Colour background{255, 255, 255};
    std::vector<PageItem> items;
};

// The page for one design: the main screen's diagram in its axial and
// field-edge views, the illumination curve and a table of the figures.
Page reportPage(const DesignReport& report);

}  // namespace lumepath::report
