/*
 * Each call appends one item to the end of the referenced page's list, so a clip has to be added
 * before the items it cuts and its end after them. The page must outlive the builder.
 */
#include "report/output/page_builder.h"

#include <utility>

namespace lumepath::report {

void PageBuilder::line(PagePoint from, PagePoint to, Colour colour, double widthPx, Stroke stroke) {
    page_.items.emplace_back(PageLine{from, to, colour, widthPx, stroke});
}

void PageBuilder::text(PagePoint anchor, std::string text, double sizePx, Colour colour,
                       TextAnchor alignment, TextWeight weight) {
    page_.items.emplace_back(PageText{anchor, std::move(text), sizePx, alignment, weight, colour});
}

void PageBuilder::item(const PageRect& rect) {
    page_.items.emplace_back(rect);
}

void PageBuilder::item(const PageCircle& circle) {
    page_.items.emplace_back(circle);
}

void PageBuilder::item(const PageClip& clip) {
    page_.items.emplace_back(clip);
}

void PageBuilder::item(const PageClipEnd& clipEnd) {
    page_.items.emplace_back(clipEnd);
}

// Also takes kinds without an overload of their own, such as a polyline, whose points move along.
void PageBuilder::item(PageItem item) {
    page_.items.push_back(std::move(item));
}

}  // namespace lumepath::report
