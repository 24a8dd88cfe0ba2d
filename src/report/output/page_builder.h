// Appends items to a page's display list, and the few colours the page's
// own furniture (frames, axes, captions) is drawn in. The parts of the page
// each add their items through one builder, so the order of the list is the
// order in which the page is laid out.
#pragma once

#include <string>

#include "report/output/page.h"

namespace lumepath::report {

namespace pageColour {
inline constexpr Colour black{0, 0, 0};
inline constexpr Colour darkGrey{80, 80, 80};
inline constexpr Colour frameGrey{170, 170, 170};
inline constexpr Colour gridGrey{150, 150, 150};
inline constexpr Colour panelShade{248, 248, 250};
inline constexpr Colour white{255, 255, 255};
inline constexpr Colour curveBlue{20, 60, 170};
inline constexpr Colour deliveredOrange{215, 110, 20};
inline constexpr Colour stopRed{210, 40, 40};
}  // namespace pageColour

// The members are out of line: each would otherwise build and destroy a
// whole PageItem at every one of the page's many call sites.
class PageBuilder {
  public:
    explicit PageBuilder(Page& page) : page_(page) {}

    void line(PagePoint from, PagePoint to, Colour colour, double widthPx = 1.0,
              Stroke stroke = Stroke::Solid);
    void text(PagePoint anchor, std::string text, double sizePx, Colour colour = pageColour::black,
              TextAnchor alignment = TextAnchor::Start, TextWeight weight = TextWeight::Normal);
    void item(const PageRect& rect);
    void item(const PageCircle& circle);
    void item(const PageClip& clip);
    void item(const PageClipEnd& clipEnd);
    void item(PageItem item);

  private:
    Page& page_;
};

// A rough width of a text in the page's sans-serif font, enough to keep
// labels apart; the writers measure the real glyphs when they draw.
inline double textWidthEstimatePx(const std::string& text, double sizePx) {
    std::size_t characters = 0;
    for (const char byte : text) {
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return 0.6 * sizePx * static_cast<double>(characters);
}

}  // namespace lumepath::report
