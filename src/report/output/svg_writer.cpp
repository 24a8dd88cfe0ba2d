// A small SVG writer for the page's display list: one element per item, or
// per run of items drawn alike, coordinates with two decimals so that the
// text is stable across runs.
#include "report/output/svg_writer.h"

#include <initializer_list>
#include <span>
#include <string_view>

#include "core/utf8.h"
#include "report/output/figure_text.h"

namespace lumepath::report {

namespace {

// The pieces one after another: one call in place of a chain of
// concatenations, each of which would build a string of its own.
void append(std::string& out, std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        out += piece;
    }
}

std::string number(double value) {
    return trimmedText(value, 2);
}

std::string colourText(const Colour& colour) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t channel : {colour.red, colour.green, colour.blue}) {
        text += hexDigits[channel >> 4];
        text += hexDigits[channel & 0xF];
    }
    return text;
}

// Character data as XML 1.0 allows it: printable UTF-8 with the markup
// characters escaped.
std::string escaped(const std::string& text) {
    std::string result;
    for (const char character : printableUtf8(text)) {
        switch (character) {
            case '&':
                result += "&amp;";
                break;
            case '<':
                result += "&lt;";
                break;
            case '>':
                result += "&gt;";
                break;
            case '"':
                result += "&quot;";
                break;
            default:
                result += character;
        }
    }
    return result;
}

void appendStroke(std::string& out, const Colour& colour, double widthPx) {
    append(out, {" fill=\"none\" stroke=\"", colourText(colour), "\" stroke-width=\"",
                 number(widthPx), "\""});
}

// The paint of a line's element, or of a path of solid lines, and its end.
void closeLine(std::string& out, const PageLine& line) {
    appendStroke(out, line.colour, line.widthPx);
    append(out, {line.stroke == Stroke::Dashed ? " stroke-dasharray=\"5 4\"" : "",
                 " stroke-linecap=\"round\"/>\n"});
}

// The paint of a polyline's element, or of a path of polylines, and its end.
void closePolyline(std::string& out, const PagePolyline& polyline) {
    appendStroke(out, polyline.colour, polyline.widthPx);
    out += " stroke-linejoin=\"round\"/>\n";
}

class SvgItemWriter {
  public:
    explicit SvgItemWriter(std::string& out) : out_(out) {}

    void operator()(const PageLine& line) {
        append(out_, {"<line x1=\"", number(line.from.x), "\" y1=\"", number(line.from.y),
                      "\" x2=\"", number(line.to.x), "\" y2=\"", number(line.to.y), "\""});
        closeLine(out_, line);
    }
    void operator()(const PageCircle& circle) {
        append(out_, {"<circle cx=\"", number(circle.centre.x), "\" cy=\"", number(circle.centre.y),
                      "\" r=\"", number(circle.radiusPx), "\""});
        appendStroke(out_, circle.colour, circle.widthPx);
        out_ += "/>\n";
    }
    void operator()(const PagePolyline& polyline) {
        out_ += "<polyline points=\"";
        const char* separator = "";
        for (const PagePoint& point : polyline.points) {
            append(out_, {separator, number(point.x), ",", number(point.y)});
            separator = " ";
        }
        out_ += "\"";
        closePolyline(out_, polyline);
    }
    void operator()(const PageRect& rect) {
        append(out_, {"<rect x=\"", number(rect.corner.x), "\" y=\"", number(rect.corner.y),
                      "\" width=\"", number(rect.widthPx), "\" height=\"", number(rect.heightPx),
                      "\" fill=\"", rect.fill ? colourText(*rect.fill) : "none", "\""});
        if (rect.outline) {
            append(out_, {" stroke=\"", colourText(*rect.outline), "\" stroke-width=\"1\""});
        }
        out_ += "/>\n";
    }
    void operator()(const PageText& text) {
        const char* anchor = text.alignment == TextAnchor::Start    ? "start"
                             : text.alignment == TextAnchor::Middle ? "middle"
                                                                    : "end";
        append(out_, {"<text x=\"", number(text.anchor.x), "\" y=\"", number(text.anchor.y),
                      "\" font-size=\"", number(text.sizePx), "\" text-anchor=\"", anchor,
                      "\" fill=\"", colourText(text.colour), "\"",
                      text.weight == TextWeight::Bold ? " font-weight=\"bold\"" : "", ">",
                      escaped(text.text), "</text>\n"});
    }
    void operator()(const PageClip& clip) {
        const std::string id = std::to_string(++clipCount_);
        append(out_, {"<clipPath id=\"clip", id, "\"><rect x=\"", number(clip.corner.x), "\" y=\"",
                      number(clip.corner.y), "\" width=\"", number(clip.widthPx), "\" height=\"",
                      number(clip.heightPx), "\"/></clipPath>\n", "<g clip-path=\"url(#clip", id,
                      ")\">\n"});
    }
    void operator()(const PageClipEnd&) { out_ += "</g>\n"; }

  private:
    std::string& out_;
    int clipCount_ = 0;
};

// Whether `next` can go into the element of `item`, as a piece of one path
// with the same paint: solid lines, polylines and filled rectangles without
// an outline. A browser lays out and paints each element of an inline SVG
// on its own, so the page's hundreds of pieces cost it several times what
// a few dozen paths do; the pixels are the same, since every colour is
// opaque. A dashed line stays on its own: each piece of a path would
// start the dashes anew where the line's own pattern runs on.
bool drawnAlike(const PageItem& item, const PageItem& next) {
    if (const auto* line = std::get_if<PageLine>(&item)) {
        const auto* other = std::get_if<PageLine>(&next);
        return other != nullptr && line->stroke == Stroke::Solid &&
               other->stroke == Stroke::Solid && other->colour == line->colour &&
               other->widthPx == line->widthPx;
    }
    if (const auto* polyline = std::get_if<PagePolyline>(&item)) {
        const auto* other = std::get_if<PagePolyline>(&next);
        return other != nullptr && other->colour == polyline->colour &&
               other->widthPx == polyline->widthPx;
    }
    if (const auto* rect = std::get_if<PageRect>(&item)) {
        const auto* other = std::get_if<PageRect>(&next);
        return other != nullptr && rect->fill && !rect->outline && other->fill == rect->fill &&
               !other->outline;
    }
    return false;
}

void appendPoint(std::string& out, char command, const PagePoint& point) {
    append(out, {std::string_view(&command, 1), number(point.x), " ", number(point.y)});
}

// Items that drawnAlike joins, as one path.
void writeJoined(std::span<const PageItem> items, std::string& out) {
    out += "<path d=\"";
    for (const PageItem& item : items) {
        if (const auto* line = std::get_if<PageLine>(&item)) {
            appendPoint(out, 'M', line->from);
            appendPoint(out, 'L', line->to);
        } else if (const auto* polyline = std::get_if<PagePolyline>(&item)) {
            char command = 'M';
            for (const PagePoint& point : polyline->points) {
                appendPoint(out, command, point);
                command = 'L';
            }
        } else if (const auto* rect = std::get_if<PageRect>(&item)) {
            appendPoint(out, 'M', rect->corner);
            append(out, {"h", number(rect->widthPx), "v", number(rect->heightPx), "h",
                         number(-rect->widthPx), "z"});
        }
    }
    out += "\"";
    const PageItem& first = items.front();
    if (const auto* line = std::get_if<PageLine>(&first)) {
        closeLine(out, *line);
    } else if (const auto* polyline = std::get_if<PagePolyline>(&first)) {
        closePolyline(out, *polyline);
    } else {
        append(out, {" fill=\"", colourText(*std::get<PageRect>(first).fill), "\"/>\n"});
    }
}

}  // namespace

std::string svgDocument(const Page& page) {
    std::string out;
    append(out,
           {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", number(page.widthPx),
            "\" height=\"", number(page.heightPx), "\" viewBox=\"0 0 ", number(page.widthPx), " ",
            number(page.heightPx), "\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n",
            "<rect width=\"100%\" height=\"100%\" fill=\"", colourText(page.background), "\"/>\n"});
    SvgItemWriter writer(out);
    for (std::size_t first = 0; first < page.items.size();) {
        std::size_t end = first + 1;
        while (end < page.items.size() && drawnAlike(page.items[first], page.items[end])) {
            ++end;
        }
        if (end - first == 1) {
            std::visit(writer, page.items[first]);
        } else {
            writeJoined({page.items.data() + first, end - first}, out);
        }
        first = end;
    }
    out += "</svg>\n";
    return out;
}

}  // namespace lumepath::report
