// What of a page's primitives the raster can reach. cairo keeps its
// coordinates in a narrow fixed-point range and lays an arc in pieces by its
// radius, so a line or circle thousands of pages long (a design with an
// extreme face gives one) is cut to the canvas before cairo sees it.
#pragma once

#include <optional>
#include <vector>

#include "report/output/page.h"

namespace lumepath::report {

// The canvas and a margin wider than any stroke, so that a cut end stays
// out of sight.
struct CanvasBox {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

CanvasBox canvasBox(const Page& page);

bool containsPoint(const CanvasBox& box, const PagePoint& point);

// The part of a segment inside the box, and how far along the segment it
// starts, so that a dashed line keeps its dashes where they were.
struct ClippedSegment {
    PagePoint from;
    PagePoint to;
    double startPx = 0.0;
};

std::optional<ClippedSegment> clippedSegment(const PagePoint& from, const PagePoint& to,
                                             const CanvasBox& box);

// A polyline inside the box, as the runs of it that stay inside; a polyline
// wholly inside comes back as one run of its own points.
std::vector<std::vector<PagePoint>> clippedPolyline(const std::vector<PagePoint>& points,
                                                    const CanvasBox& box);

enum class CircleReach { AsItIs, Missed, Arc };

// Whether a circle is drawn as it is (inside the box, or crossing it at a
// radius cairo lays out well), misses the box (which lies outside the ring or
// wholly within it), or crosses it at a radius too large for cairo.
CircleReach circleReach(const PageCircle& circle, const CanvasBox& box);

// The piece of a crossing circle near the box, as points along it: enough
// that the chords part from the arc by less than a tenth of a pixel.
std::vector<PagePoint> arcNearBox(const PageCircle& circle, const CanvasBox& box);

// A rectangle cut to the box; none when it lies outside.
std::optional<PageRect> clippedRect(const PageRect& rect, const CanvasBox& box);

}  // namespace lumepath::report
