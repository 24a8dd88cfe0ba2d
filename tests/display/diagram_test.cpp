// The light-path diagram: the exact pixels its lines and circles land on for
// a prism and a mirror design in both views, and how far the drawing gets
// when a value from a file makes it fail.
#include "display/diagram.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/program_failure.h"
#include "panel/diagram_input.h"
#include "support/screen_reader.h"
#include "tools/sample_designs.h"

namespace lumepath {
namespace {

using samples::largeDiagonalRefractor;
using samples::twoInchPrismRefractor;

// A primitive as the Screen draws it: end points (or centre) in whole
// pixels, rounded halves to even exactly as the Screen rounds them.
struct Drawn {
    enum Kind { Line, Circle } kind;
    int x1;
    int y1;
    int x2;  // circle: the radius
    int y2;  // circle: unused
    int colour;
    bool operator==(const Drawn&) const = default;
};

void PrintTo(const Drawn& drawn, std::ostream* out) {
    if (drawn.kind == Drawn::Line) {
        *out << "line (" << drawn.x1 << ", " << drawn.y1 << ")-(" << drawn.x2 << ", " << drawn.y2
             << ") colour " << drawn.colour;
    } else {
        *out << "circle (" << drawn.x1 << ", " << drawn.y1 << ") radius " << drawn.x2 << " colour "
             << drawn.colour;
    }
}

Drawn line(int x1, int y1, int x2, int y2, int colour) {
    return {Drawn::Line, x1, y1, x2, y2, colour};
}
Drawn circle(int x, int y, int radius, int colour) {
    return {Drawn::Circle, x, y, radius, 0, colour};
}

int onScreen(float coordinate) {
    return PixelCoordinate(coordinate).value();
}

std::vector<Drawn> asDrawn(const std::vector<DiagramPrimitive>& primitives) {
    std::vector<Drawn> drawn;
    for (const DiagramPrimitive& primitive : primitives) {
        if (const auto* drawnLine = std::get_if<DiagramLine>(&primitive)) {
            drawn.push_back(line(onScreen(drawnLine->x1), onScreen(drawnLine->y1),
                                 onScreen(drawnLine->x2), onScreen(drawnLine->y2),
                                 drawnLine->colour));
        } else {
            const auto& drawnCircle = std::get<DiagramCircle>(primitive);
            drawn.push_back(circle(onScreen(drawnCircle.x), onScreen(drawnCircle.y),
                                   onScreen(drawnCircle.radius), drawnCircle.colour));
        }
    }
    return drawn;
}

DerivedQuantities derivedFor(const Design& design, std::int16_t raysShown) {
    DerivedQuantities derived;
    computeOpticalQuantities(design, derived);
    computeEndOnView(derived, raysShown);
    return derived;
}

// The diagram's input for the design in the view, as the main screen makes it.
DiagramInput inputFor(const Design& design, std::int16_t raysShown) {
    return diagramInput(design, raysShown, derivedFor(design, raysShown));
}

struct DesignPicture {
    std::string name;
    Design design;
    std::int16_t raysShown;
    std::vector<Drawn> expected;
};

void PrintTo(const DesignPicture& picture, std::ostream* out) {
    *out << picture.name;
}

class DiagramPixels : public ::testing::TestWithParam<DesignPicture> {};

TEST_P(DiagramPixels, PrimitivesLandOnTheirPixels) {
    const DesignPicture& picture = GetParam();
    const std::vector<Drawn> drawn =
        asDrawn(diagramPrimitives(inputFor(picture.design, picture.raysShown)));
    ASSERT_EQ(drawn.size(), picture.expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE("primitive " + std::to_string(i + 1));
        EXPECT_EQ(drawn[i], picture.expected[i]);
    }
}

// The end-on view and the outline of the 2 in. prism, the same in both views.
const std::vector<Drawn> prismOutline = {
    line(20, 242, 20, 358, 3),     // objective
    line(620, 286, 620, 314, 12),  // field stop
    line(475, 265, 548, 265, 8),   // upper edge of the prism
    line(475, 335, 548, 335, 8),   // lower edge
    line(475, 265, 475, 335, 10),  // front face
    line(548, 265, 548, 335, 9),   // rear face
};

std::vector<Drawn> joined(std::initializer_list<std::vector<Drawn>> parts) {
    std::vector<Drawn> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::vector<Drawn> endOnView(int frontCentreX, int rearCentreX, int coneRadius, int frontRadius,
                             int rearRadius) {
    return {circle(400, 120, coneRadius, 3), line(398, 120, 402, 120, 12),
            line(400, 118, 400, 122, 12), circle(frontCentreX, 120, frontRadius, 10),
            circle(rearCentreX, 120, rearRadius, 9)};
}

const std::vector<Drawn> mirrorOutline = {
    line(20, 240, 20, 360, 3),    line(620, 285, 620, 315, 12),
    line(470, 265, 470, 265, 8),  line(470, 335, 470, 335, 8),  // equal apertures: points
    line(470, 265, 470, 335, 10), line(470, 265, 470, 335, 9),
    circle(470, 300, 35, 9),  // the diagonal's clear aperture
};

INSTANTIATE_TEST_SUITE_P(
    Designs, DiagramPixels,
    ::testing::Values(
        DesignPicture{"PrismAxial", twoInchPrismRefractor(), axialView,
                      joined({endOnView(400, 400, 22, 62, 100),
                              prismOutline,
                              {
                                  line(20, 242, 475, 288, 3), line(20, 358, 475, 312, 3),
                                  line(475, 288, 548, 293, 3), line(475, 312, 548, 307, 3),
                                  line(548, 293, 620, 300, 3), line(548, 307, 620, 300, 3),
                                  line(20, 300, 620, 300, 12),  // axis
                              }})},
        // The crossing points of the rim rays inside the picture come from
        // working each length in double and rounding it to float when stored.
        DesignPicture{"PrismFieldEdge", twoInchPrismRefractor(), fieldEdgeView,
                      joined({endOnView(421, 439, 22, 62, 100),
                              prismOutline,
                              {
                                  line(20, 242, 475, 277, 3),
                                  line(20, 358, 475, 301, 3),
                                  line(475, 277, 548, 280, 3),
                                  line(475, 301, 548, 295, 3),
                                  line(548, 280, 620, 286, 3),
                                  line(548, 295, 620, 286, 3),
                                  line(20, 300, 475, 289, 12),  // chief ray
                                  line(475, 289, 548, 287, 12),
                                  line(548, 287, 620, 286, 12),
                              }})},
        DesignPicture{"MirrorAxial", largeDiagonalRefractor(), axialView,
                      joined({endOnView(400, 400, 44, 100, 100),
                              mirrorOutline,
                              {
                                  line(20, 240, 620, 300, 3),
                                  line(20, 360, 620, 300, 3),
                                  line(20, 300, 620, 300, 12),
                              }})},
        DesignPicture{"MirrorFieldEdge", largeDiagonalRefractor(), fieldEdgeView,
                      joined({endOnView(433, 433, 44, 100, 100),
                              mirrorOutline,
                              {
                                  line(20, 240, 620, 285, 3),
                                  line(20, 360, 620, 285, 3),
                                  line(20, 300, 470, 289, 12),
                                  line(470, 289, 470, 289, 12),  // no glass: C1 = C2
                                  line(470, 289, 620, 285, 12),
                              }})}),
    [](const ::testing::TestParamInfo<DesignPicture>& info) { return info.param.name; });

TEST(Diagram, AxialRimRaysOfAPrismEndJustAboveTheAxisAndRoundOntoIt) {
    const auto primitives = diagramPrimitives(inputFor(twoInchPrismRefractor(), axialView));
    // Primitives 16 and 17 run from the rear face to the image point.
    for (const std::size_t index : {15u, 16u}) {
        const auto& ray = std::get<DiagramLine>(primitives.at(index));
        EXPECT_EQ(ray.x2, 620.0f);
        EXPECT_EQ(ray.y2, static_cast<float>(300.0 - static_cast<double>(0.001f)));
        EXPECT_EQ(onScreen(ray.y2), 300);
    }
}

// The streamed drawing and the display list drawn afterwards give one picture.
TEST(Diagram, DisplayListDrawsTheSamePictureAsTheStream) {
    const DiagramInput input = inputFor(twoInchPrismRefractor(), fieldEdgeView);
    Screen drawn;
    drawn.open();
    drawDiagram(drawn, input);

    Screen replayed;
    replayed.open();
    drawDisplayList(replayed, diagramPrimitives(input));
    EXPECT_EQ(drawn.pixels(), replayed.pixels());
    // Where lines cross the later one shows: the chief ray over the front face.
    EXPECT_EQ(drawn.pixel(475, 289), 12);
    EXPECT_EQ(drawn.pixel(475, 300), 10);
}

TEST(Diagram, TogglingTheViewTwiceGivesBackTheSamePicture) {
    const Design design = twoInchPrismRefractor();
    std::vector<Screen::Pixels> pictures;
    for (const std::int16_t rays : {axialView, fieldEdgeView, axialView}) {
        Screen screen;
        screen.open();
        drawDiagram(screen, inputFor(design, rays));
        pictures.push_back(screen.pixels());
    }
    EXPECT_EQ(pictures[0], pictures[2]);
    EXPECT_NE(pictures[0], pictures[1]);
}

// True when no pixel of the rows first..last is lit.
bool rowsEmpty(const Screen& screen, int first, int last) {
    for (int y = first; y <= last; ++y) {
        for (int x = 0; x < screenWidthPx; ++x) {
            if (screen.pixel(x, y) != 0) {
                return false;
            }
        }
    }
    return true;
}

class DiagramFailure : public ::testing::Test {
  protected:
    void SetUp() override { screen.open(); }
    Screen screen;
};

TEST_F(DiagramFailure, ZeroFocusPathStopsAfterTheEndOnView) {
    DiagramInput input = inputFor(twoInchPrismRefractor(), axialView);
    input.focusPathLength = 0.0f;
    EXPECT_THROW(drawDiagram(screen, input), ProgramFailure);
    EXPECT_THROW(diagramPrimitives(input), ProgramFailure);
    EXPECT_EQ(screen.pixel(400 + 22, 120), 3);   // cone circle
    EXPECT_EQ(screen.pixel(400 + 62, 120), 10);  // front circle
    EXPECT_EQ(screen.pixel(400 + 100, 120), 9);  // rear circle
    EXPECT_TRUE(rowsEmpty(screen, 221, 479));    // no side view
}

TEST_F(DiagramFailure, NegativeFrontRadiusStopsAfterConeAndCross) {
    DiagramInput input = inputFor(twoInchPrismRefractor(), axialView);
    input.frontCircleRadius = -1.0f;
    EXPECT_THROW(drawDiagram(screen, input), ProgramFailure);
    EXPECT_EQ(screen.pixel(400 + 22, 120), 3);
    EXPECT_EQ(screen.pixel(398, 120), 12);
    EXPECT_EQ(screen.pixel(400 + 100, 120), 0);  // the rear circle comes later
    EXPECT_TRUE(rowsEmpty(screen, 221, 479));
}

TEST_F(DiagramFailure, NegativeDiagonalStopsBeforeTheRimRays) {
    DiagramInput input = inputFor(largeDiagonalRefractor(), axialView);
    input.rearAperture = -46.5f;  // only the side view's circle reads it now
    EXPECT_THROW(drawDiagram(screen, input), ProgramFailure);
    EXPECT_EQ(screen.pixel(20, 250), 3);    // objective
    EXPECT_EQ(screen.pixel(620, 290), 12);  // field stop
    EXPECT_EQ(screen.pixel(470, 300), 9);   // rear face over the front face
    EXPECT_EQ(screen.pixel(320, 270), 0);   // the upper rim ray would pass here
    EXPECT_EQ(screen.pixel(300, 300), 0);   // and no axis
}

}  // namespace
}  // namespace lumepath
