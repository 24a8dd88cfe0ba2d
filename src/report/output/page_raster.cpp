// The page through cairo: antialiased strokes and real text, which the
// main screen's own pixel writer (a 16-colour, 8 x 16 glyph picture) cannot
// give a page of this kind.
#include "report/output/page_raster.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <numbers>
#include <string>

#include "core/utf8.h"
#include "report/model/report_failure.h"
#include "report/output/canvas_clip.h"

namespace lumepath::report {

namespace {

constexpr char fontFamily[] = "DejaVu Sans";

#ifndef LUMEPATH_PAGE_FONT
#define LUMEPATH_PAGE_FONT ""
#endif
#ifndef LUMEPATH_PAGE_BOLD_FONT
#define LUMEPATH_PAGE_BOLD_FONT ""
#endif

// cairo's toy font API finds a face through fontconfig, whose set-up costs a
// fresh process about 4 ms, most of the page's first text; FreeType opens
// the font files the build found in a tenth of that. Where they are gone,
// the toy API finds the family as before.
struct PageFonts {
    FT_Library library = nullptr;
    cairo_font_face_t* normal = nullptr;
    cairo_font_face_t* bold = nullptr;
};

cairo_font_face_t* faceFromFile(FT_Library library, const char* path) {
    FT_Face face = nullptr;
    if (path[0] == '\0' || FT_New_Face(library, path, 0, &face) != 0) {
        return nullptr;
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // The FreeType face lives as long as cairo keeps the face it made of it.
    static const cairo_user_data_key_t ownedFace{};
    if (cairo_font_face_set_user_data(cairoFace, &ownedFace, face, [](void* owned) {
            FT_Done_Face(static_cast<FT_Face>(owned));
        }) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        return nullptr;
    }
    return cairoFace;
}

// Opened once in a process and kept, as cairo keeps the faces it has used.
const PageFonts& pageFonts() {
    static const PageFonts fonts = [] {
        PageFonts opened;
        if (FT_Init_FreeType(&opened.library) == 0) {
            opened.normal = faceFromFile(opened.library, LUMEPATH_PAGE_FONT);
            opened.bold = faceFromFile(opened.library, LUMEPATH_PAGE_BOLD_FONT);
        }
        return opened;
    }();
    return fonts;
}

// Cairo takes each channel from 0 to 1, so 255 becomes 1.0.
void setColour(cairo_t* cairo, const Colour& colour) {
    cairo_set_source_rgb(cairo, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

// Strokes the path the caller has built and uses it up. Colour, width and dash are set afresh on
// each call, so none of them carries over from the item before; line cap and join are left to the
// caller.
void strokeWith(cairo_t* cairo, const Colour& colour, double widthPx, Stroke stroke,
                double dashOffsetPx = 0.0) {
    setColour(cairo, colour);
    cairo_set_line_width(cairo, widthPx);
    // The pattern repeats after 9 px, so an offset of 40 px becomes 4 px and starts at the same
    // place in it. A dash count of 0 gives a solid line.
    const double dashes[] = {5.0, 4.0};
    // cairo walks the offset down a dash at a time, so it is given as a
    // part of one period.
    cairo_set_dash(cairo, dashes, stroke == Stroke::Dashed ? 2 : 0,
                   std::fmod(dashOffsetPx, dashes[0] + dashes[1]));
    cairo_stroke(cairo);
}

// With no current point, cairo's first line_to acts as a move_to, so separate runs in one path are
// not joined to each other.
void addRun(cairo_t* cairo, const std::vector<PagePoint>& run) {
    cairo_new_sub_path(cairo);
    for (const PagePoint& point : run) {
        cairo_line_to(cairo, point.x, point.y);
    }
}

class CairoItemPainter {
  public:
    CairoItemPainter(cairo_t* cairo, const CanvasBox& box) : cairo_(cairo), box_(box) {}

    void operator()(const PageLine& line) const {
        const std::optional<ClippedSegment> piece = clippedSegment(line.from, line.to, box_);
        if (!piece) {
            return;
        }
        cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cairo_, piece->from.x, piece->from.y);
        cairo_line_to(cairo_, piece->to.x, piece->to.y);
        strokeWith(cairo_, line.colour, line.widthPx, line.stroke, piece->startPx);
    }
    void operator()(const PageCircle& circle) const {
        switch (circleReach(circle, box_)) {
            case CircleReach::Missed:
                return;
            case CircleReach::AsItIs:
                cairo_new_sub_path(cairo_);
                cairo_arc(cairo_, circle.centre.x, circle.centre.y, circle.radiusPx, 0.0,
                          2.0 * std::numbers::pi);
                break;
            case CircleReach::Arc:
                for (const std::vector<PagePoint>& run :
                     clippedPolyline(arcNearBox(circle, box_), box_)) {
                    addRun(cairo_, run);
                }
                break;
        }
        strokeWith(cairo_, circle.colour, circle.widthPx, Stroke::Solid);
    }
    void operator()(const PagePolyline& polyline) const {
        cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_ROUND);
        for (const std::vector<PagePoint>& run : clippedPolyline(polyline.points, box_)) {
            addRun(cairo_, run);
        }
        strokeWith(cairo_, polyline.colour, polyline.widthPx, Stroke::Solid);
    }
    void operator()(const PageRect& whole) const {
        const std::optional<PageRect> cut = clippedRect(whole, box_);
        if (!cut) {
            return;
        }
        const PageRect& rect = *cut;
        if (rect.fill) {
            cairo_rectangle(cairo_, rect.corner.x, rect.corner.y, rect.widthPx, rect.heightPx);
            setColour(cairo_, *rect.fill);
            cairo_fill(cairo_);
        }
        if (rect.outline) {
            cairo_rectangle(cairo_, rect.corner.x, rect.corner.y, rect.widthPx, rect.heightPx);
            strokeWith(cairo_, *rect.outline, 1.0, Stroke::Solid);
        }
    }
    void operator()(const PageText& text) const {
        // No text reaches further from its anchor than its letters at full size.
        const double reachPx = text.sizePx * static_cast<double>(text.text.size());
        if (!containsPoint({box_.left - reachPx, box_.top - reachPx, box_.right + reachPx,
                            box_.bottom + reachPx},
                           text.anchor)) {
            return;
        }
        const bool bold = text.weight == TextWeight::Bold;
        if (cairo_font_face_t* face = bold ? pageFonts().bold : pageFonts().normal) {
            cairo_set_font_face(cairo_, face);
        } else {
            cairo_select_font_face(cairo_, fontFamily, CAIRO_FONT_SLANT_NORMAL,
                                   bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        }
        cairo_set_font_size(cairo_, text.sizePx);
        // cairo takes nothing but valid UTF-8, and a name need not be.
        const std::string shown = printableUtf8(text.text);
        // Most texts start at their anchor and need no measuring, which
        // would lay their glyphs out a second time.
        double shift = 0.0;
        if (text.alignment != TextAnchor::Start) {
            cairo_text_extents_t extents;
            cairo_text_extents(cairo_, shown.c_str(), &extents);
            shift =
                text.alignment == TextAnchor::Middle ? extents.x_advance / 2.0 : extents.x_advance;
        }
        cairo_move_to(cairo_, text.anchor.x - shift, text.anchor.y);
        setColour(cairo_, text.colour);
        cairo_show_text(cairo_, shown.c_str());
        cairo_new_path(cairo_);
    }
    void operator()(const PageClip& clip) const {
        cairo_save(cairo_);
        // A clip off the canvas still opens a state for its end to close.
        const PageRect onCanvas =
            clippedRect({clip.corner, clip.widthPx, clip.heightPx, {}, {}}, box_)
                .value_or(PageRect{{box_.left, box_.top}, 0.0, 0.0, {}, {}});
        cairo_rectangle(cairo_, onCanvas.corner.x, onCanvas.corner.y, onCanvas.widthPx,
                        onCanvas.heightPx);
        cairo_clip(cairo_);
    }
    void operator()(const PageClipEnd&) const { cairo_restore(cairo_); }

  private:
    cairo_t* cairo_;
    CanvasBox box_;
};

}  // namespace

// A fractional size is rounded up, so a page 800.5 px wide gets 801 columns.
CairoSurface rasterisedPage(const Page& page) {
    CairoSurface surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(page.widthPx)),
                                   static_cast<int>(std::ceil(page.heightPx))),
        &cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(surface.get()),
                                                                   &cairo_destroy);
    setColour(cairo.get(), page.background);
    cairo_paint(cairo.get());
    const CairoItemPainter painter(cairo.get(), canvasBox(page));
    for (const PageItem& item : page.items) {
        std::visit(painter, item);
    }
    // Cairo reports a surface or context it could not create through this status, not through a
    // null pointer, so those failures end up here as well.
    if (cairo_status(cairo.get()) != CAIRO_STATUS_SUCCESS) {
        throw ReportFailure(cairo_status_to_string(cairo_status(cairo.get())));
    }
    // Completes pending drawing before the caller reads the pixels.
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace lumepath::report
