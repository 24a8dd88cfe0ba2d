// A small SVG writer for the page's display list: one element per item,
// coordinates with two decimals so that the text is stable across runs.
#include "report/output/svg_writer.h"

#include <sstream>

#include "core/utf8.h"
#include "report/output/figure_text.h"

namespace lumepath::report {

namespace {

std::string number(double value) {
    std::string text = fixedText(value, 2);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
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

std::string strokeAttributes(const Colour& colour, double widthPx) {
    return " fill=\"none\" stroke=\"" + colourText(colour) + "\" stroke-width=\"" +
           number(widthPx) + "\"";
}

class SvgItemWriter {
  public:
    explicit SvgItemWriter(std::ostringstream& out) : out_(out) {}

    void operator()(const PageLine& line) {
        out_ << "<line x1=\"" << number(line.from.x) << "\" y1=\"" << number(line.from.y)
             << "\" x2=\"" << number(line.to.x) << "\" y2=\"" << number(line.to.y) << "\""
             << strokeAttributes(line.colour, line.widthPx)
             << (line.stroke == Stroke::Dashed ? " stroke-dasharray=\"5 4\"" : "")
             << " stroke-linecap=\"round\"/>\n";
    }
    void operator()(const PageCircle& circle) {
        out_ << "<circle cx=\"" << number(circle.centre.x) << "\" cy=\"" << number(circle.centre.y)
             << "\" r=\"" << number(circle.radiusPx) << "\""
             << strokeAttributes(circle.colour, circle.widthPx) << "/>\n";
    }
    void operator()(const PagePolyline& polyline) {
        out_ << "<polyline points=\"";
        const char* separator = "";
        for (const PagePoint& point : polyline.points) {
            out_ << separator << number(point.x) << "," << number(point.y);
            separator = " ";
        }
        out_ << "\"" << strokeAttributes(polyline.colour, polyline.widthPx)
             << " stroke-linejoin=\"round\"/>\n";
    }
    void operator()(const PageRect& rect) {
        out_ << "<rect x=\"" << number(rect.corner.x) << "\" y=\"" << number(rect.corner.y)
             << "\" width=\"" << number(rect.widthPx) << "\" height=\"" << number(rect.heightPx)
             << "\" fill=\"" << (rect.fill ? colourText(*rect.fill) : "none") << "\"";
        if (rect.outline) {
            out_ << " stroke=\"" << colourText(*rect.outline) << "\" stroke-width=\"1\"";
        }
        out_ << "/>\n";
    }
    void operator()(const PageText& text) {
        const char* anchor = text.alignment == TextAnchor::Start    ? "start"
                             : text.alignment == TextAnchor::Middle ? "middle"
                                                                    : "end";
        out_ << "<text x=\"" << number(text.anchor.x) << "\" y=\"" << number(text.anchor.y)
             << "\" font-size=\"" << number(text.sizePx) << "\" text-anchor=\"" << anchor
             << "\" fill=\"" << colourText(text.colour) << "\""
             << (text.weight == TextWeight::Bold ? " font-weight=\"bold\"" : "") << ">"
             << escaped(text.text) << "</text>\n";
    }
    void operator()(const PageClip& clip) {
        const int id = ++clipCount_;
        out_ << "<clipPath id=\"clip" << id << "\"><rect x=\"" << number(clip.corner.x) << "\" y=\""
             << number(clip.corner.y) << "\" width=\"" << number(clip.widthPx) << "\" height=\""
             << number(clip.heightPx) << "\"/></clipPath>\n"
             << "<g clip-path=\"url(#clip" << id << ")\">\n";
    }
    void operator()(const PageClipEnd&) { out_ << "</g>\n"; }

  private:
    std::ostringstream& out_;
    int clipCount_ = 0;
};

}  // namespace

std::string svgDocument(const Page& page) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(page.widthPx)
        << "\" height=\"" << number(page.heightPx) << "\" viewBox=\"0 0 " << number(page.widthPx)
        << " " << number(page.heightPx) << "\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"" << colourText(page.background)
        << "\"/>\n";
    SvgItemWriter writer(out);
    for (const PageItem& item : page.items) {
        std::visit(writer, item);
    }
    out << "</svg>\n";
    return out.str();
}

}  // namespace lumepath::report
