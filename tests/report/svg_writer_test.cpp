// What the SVG writer joins into one path, and what it keeps apart.
#include "report/output/svg_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumepath::report {
namespace {

// Checks the text that svgDocument writes for a page. elements() reduces the document to the lines
// between background and closing tag, and the tests compare these with SVG written by hand. One
// test places neighbours painted alike next to items that differ in a single property; the other
// puts a clip between two alike rectangles.
constexpr Colour red{200, 0, 0};
constexpr Colour blue{0, 0, 200};

// The elements of the document between its background and its end, one a
// line.
std::vector<std::string> elements(const Page& page) {
    const std::string document = svgDocument(page);
    std::vector<std::string> lines;
    // Skips the header by finding the background. Without one, find gives npos and npos + 1 wraps
    // to 0, so every line is returned and the comparison fails.
    std::size_t from = document.find("<rect width=\"100%\"");
    from = document.find('\n', from) + 1;
    for (std::size_t end; (end = document.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(document.substr(from, end - from));
    }
    // ASSERT macros need a function returning void, so this one is an EXPECT.
    EXPECT_EQ(lines.back(), "</svg>");
    lines.pop_back();
    return lines;
}

TEST(SvgWriter, JoinsRunsDrawnAlikeIntoOnePath) {
    Page page{100.0, 100.0, {255, 255, 255}, {}};
    page.items = {
        PageLine{{1, 2}, {3, 4}, red, 1.5, Stroke::Solid},
        PageLine{{5, 6}, {7, 8.25}, red, 1.5, Stroke::Solid},
        PageLine{{0, 0}, {9, 9}, red, 1.5, Stroke::Dashed},  // its own dashes
        PageLine{{0, 0}, {9, 9}, red, 2.0, Stroke::Solid},   // another width
        PagePolyline{{{0, 0}, {1, 1}, {2, 0}}, blue, 1.0},
        PagePolyline{{{3, 3}, {4, 4}}, blue, 1.0},
        PageRect{{10, 20}, 5, 2, red, std::nullopt},
        PageRect{{15, 20}, 4.5, 2, red, std::nullopt},
        PageRect{{10, 22}, 5, 2, blue, std::nullopt},  // another fill
        PageRect{{0, 0}, 5, 5, red, blue},             // an outline
        PageRect{{0, 0}, 5, 5, red, blue},
    };
    const std::vector<std::string> written = elements(page);
    // Eleven items become eight elements: the solid lines, the polylines and the plain red
    // rectangles each join as a pair. Outlined rectangles stay apart even when identical, and an
    // item with no partner keeps its own element instead of a path.
    const std::vector<std::string> expected = {
        R"(<path d="M1 2L3 4M5 6L7 8.25" fill="none" stroke="#c80000" stroke-width="1.5" stroke-linecap="round"/>)",
        R"(<line x1="0" y1="0" x2="9" y2="9" fill="none" stroke="#c80000" stroke-width="1.5" stroke-dasharray="5 4" stroke-linecap="round"/>)",
        R"(<line x1="0" y1="0" x2="9" y2="9" fill="none" stroke="#c80000" stroke-width="2" stroke-linecap="round"/>)",
        R"(<path d="M0 0L1 1L2 0M3 3L4 4" fill="none" stroke="#0000c8" stroke-width="1" stroke-linejoin="round"/>)",
        R"(<path d="M10 20h5v2h-5zM15 20h4.5v2h-4.5z" fill="#c80000"/>)",
        R"(<rect x="10" y="22" width="5" height="2" fill="#0000c8"/>)",
        R"(<rect x="0" y="0" width="5" height="5" fill="#c80000" stroke="#0000c8" stroke-width="1"/>)",
        R"(<rect x="0" y="0" width="5" height="5" fill="#c80000" stroke="#0000c8" stroke-width="1"/>)",
    };
    EXPECT_EQ(written, expected);
}

// A clip between two alike items ends the run: the second is drawn clipped.
TEST(SvgWriter, ClipEndsARun) {
    Page page{100.0, 100.0, {255, 255, 255}, {}};
    page.items = {
        PageRect{{0, 0}, 1, 1, red, std::nullopt},
        PageClip{{0, 0}, 50, 50},
        PageRect{{2, 0}, 1, 1, red, std::nullopt},
        PageClipEnd{},
    };
    const std::vector<std::string> written = elements(page);
    // The two rectangles and three lines for the clip; joined rectangles would change the count.
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written[0], R"(<rect x="0" y="0" width="1" height="1" fill="#c80000"/>)");
    // The delimiter svg is needed because the text itself contains )" and would end a plain raw
    // string early.
    EXPECT_EQ(written[2], R"svg(<g clip-path="url(#clip1)">)svg");
    EXPECT_EQ(written[3], R"(<rect x="2" y="0" width="1" height="1" fill="#c80000"/>)");
}

}  // namespace
}  // namespace lumepath::report
