// The exit pupil: its size on axis and at the edge of the field against the
// discs worked by hand, its shading against the share kept, and its drawing
// to scale beside the eye's pupils.
#include "report/model/exit_pupil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "report/model/design_report.h"
#include "report/model/glass.h"
#include "report/model/reflection.h"
#include "report/output/exit_pupil_page.h"
#include "tools/sample_designs.h"

namespace lumepath::report {
namespace {

double meanKept(const PupilShading& shading) {
    double sum = 0.0;
    for (const PupilCell& cell : shading.cells) {
        sum += cell.kept;
    }
    return sum / static_cast<double>(shading.cells.size());
}

ExitPupilFigures porroPupils(const GlassChoice& choice, std::vector<EyepieceFigures> eyepieces) {
    const Design design = lumepath::samples::vignettingPorroRefractor();
    // The lit region's size is the same in every direction round the axis.
    return exitPupilFigures(design, glassFigures(design, choice), eyepieces, 0.0);
}

EyepieceFigures eyepieceOf(float magnification) {
    EyepieceFigures eyepiece;
    eyepiece.magnification = magnification;
    return eyepiece;
}

// The Porro example (D 80, F 300, faces 20 mm, front face 30 + 0.667 * 88 =
// 88.696 mm from the stop) at 12x. On axis the front face projects to a
// disc of radius 10 * 300 / 88.696 = 33.823 mm: 67.647 / 12 = 5.637 mm.
// At the stop's edge (h 10) it moves to -23.823 and the rear face (radius
// 100 at -90) to the same top, y = 10: from the objective's rim at -40 up,
// 50 / 12 = 4.167 mm along. Across, the objective's and the front face's
// chords are equal at y = (1600 - 1144.02 + 567.55) / (2 * -23.823) =
// -21.482, the half chord sqrt(1600 - 461.46) = 33.742: 5.624 mm.
TEST(ExitPupil, SizesAreTheLitDiscsOverTheMagnification) {
    const ExitPupilFigures pupils = porroPupils({}, {eyepieceOf(12.0f)});
    ASSERT_TRUE(pupils.magnification.has_value());
    EXPECT_NEAR(pupils.onAxis.alongMm, 5.63723, 1e-4);
    EXPECT_NEAR(pupils.onAxis.acrossMm, 5.63723, 1e-3);
    EXPECT_NEAR(pupils.edge.alongMm, 4.16667, 1e-4);
    EXPECT_NEAR(pupils.edge.acrossMm, 5.62371, 1e-4);
    // Without an eyepiece: the lit part of the objective itself.
    const ExitPupilFigures objective = porroPupils({}, {});
    EXPECT_FALSE(objective.magnification.has_value());
    EXPECT_NEAR(objective.onAxis.alongMm, 67.64679, 1e-3);
}

struct ShadingCase {
    std::string name;
    Design design;
    GlassChoice glass;
};

void PrintTo(const ShadingCase& value, std::ostream* out) {
    *out << value.name;
}

class PupilShadingKept : public ::testing::TestWithParam<ShadingCase> {};

// The cells are a coarse picture of the same share the figures give, and at
// the edge the picture is of the direction round it that keeps least.
TEST_P(PupilShadingKept, AveragesToTheShareKept) {
    const Design& design = GetParam().design;
    const GlassFigures glass = glassFigures(design, GetParam().glass);
    const BeamGeometry beam = beamGeometry(design, glass);
    const PrismKind kind = prismKind(design);
    const WorstDirection edge =
        worstDirection(beam, kind, glass.index, design.fieldStopDiameter / 2.0);
    const ExitPupilFigures pupils = exitPupilFigures(design, glass, {}, edge.degrees);
    EXPECT_NEAR(meanKept(pupils.onAxis), keptAt(beam, kind, glass.index, 0.0), 0.01);
    EXPECT_NEAR(meanKept(pupils.edge), edge.kept, 0.01);
    // Rays leak at the rim, never at the centre, which the axial ray meets
    // at 45 degrees, beyond every glass's critical angle here.
    const auto [least, most] =
        std::minmax_element(pupils.edge.cells.begin(), pupils.edge.cells.end(),
                            [](const PupilCell& a, const PupilCell& b) { return a.kept < b.kept; });
    EXPECT_EQ(most->kept, 1.0f);
    EXPECT_LT(least->kept, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PupilShadingKept,
    ::testing::Values(ShadingCase{"FastPorro", lumepath::samples::vignettingPorroRefractor(), {}},
                      ShadingCase{"RightAngleBk7",
                                  lumepath::samples::smallPrismRefractor(),
                                  {GlassKind::Bk7, 0.0f}}),
    [](const ::testing::TestParamInfo<ShadingCase>& info) { return info.param.name; });

// A pupil of two cells, 1 mm apart, at 10x: the one on the axis keeps all
// its light, the other a quarter.
class PupilDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        PupilShading shading;
        shading.cellMm = 1.0f;
        shading.alongMm = 1.0f;
        shading.acrossMm = 2.0f;
        shading.cells = {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.25f}};
        pupil.magnification = 10.0f;
        pupil.onAxis = shading;
        pupil.edge = shading;
        appendExitPupilItems(pupil, box, items);
    }
    ExitPupilFigures pupil;
    const PageBox box{{100.0, 50.0}, 300.0, 200.0};
    std::vector<PageItem> items;
};

TEST_F(PupilDrawing, StaysInsideItsBox) {
    const auto inside = [this](PagePoint point) {
        return point.x >= box.corner.x - 1e-9 && point.x <= box.corner.x + box.widthPx + 1e-9 &&
               point.y >= box.corner.y - 1e-9 && point.y <= box.corner.y + box.heightPx + 1e-9;
    };
    for (const PageItem& item : items) {
        if (const auto* rect = std::get_if<PageRect>(&item)) {
            EXPECT_TRUE(inside(rect->corner));
            EXPECT_TRUE(inside({rect->corner.x + rect->widthPx, rect->corner.y + rect->heightPx}));
        } else if (const auto* line = std::get_if<PagePolyline>(&item)) {
            for (const PagePoint& point : line->points) {
                EXPECT_TRUE(inside(point));
            }
        } else if (const auto* text = std::get_if<PageText>(&item)) {
            EXPECT_TRUE(inside(text->anchor)) << text->text;
        }
    }
}

TEST_F(PupilDrawing, CellsAndEyePupilsShareOneScale) {
    // The first panel's dashed circles: their points' distances from the
    // panel's centre are the 7 mm and 5 mm pupils' radii.
    const auto& panel = std::get<PageRect>(items[1]);
    const PagePoint centre{panel.corner.x + panel.widthPx / 2.0,
                           panel.corner.y + panel.heightPx / 2.0};
    double largest = 0.0;
    double smallest = 1e9;
    std::vector<const PageRect*> cells;
    for (const PageItem& item : items) {
        if (const auto* dash = std::get_if<PagePolyline>(&item)) {
            for (const PagePoint& point : dash->points) {
                const double distance = std::hypot(point.x - centre.x, point.y - centre.y);
                if (point.x <= panel.corner.x + panel.widthPx) {
                    largest = std::max(largest, distance);
                    smallest = std::min(smallest, distance);
                }
            }
        } else if (const auto* rect = std::get_if<PageRect>(&item);
                   rect != nullptr && rect->widthPx < panel.widthPx && cells.size() < 2) {
            cells.push_back(rect);
        }
    }
    ASSERT_GT(largest, 0.0);
    EXPECT_NEAR(smallest / largest, 5.0 / 7.0, 1e-9);
    const double pxPerMm = largest / 3.5;
    // The largest thing drawn is the 7 mm pupil, with a tenth to spare.
    EXPECT_NEAR(7.0 * 1.1 * pxPerMm, panel.widthPx, 1e-9);
    ASSERT_EQ(cells.size(), 2u);
    // The axial cell is centred on the panel, its neighbour 1 mm to the right.
    EXPECT_NEAR(cells[0]->corner.x + pxPerMm / 2.0, centre.x, 1e-9);
    EXPECT_NEAR(cells[0]->corner.y + pxPerMm / 2.0, centre.y, 1e-9);
    EXPECT_NEAR(cells[1]->corner.x - cells[0]->corner.x, pxPerMm, 1e-9);
    EXPECT_EQ(cells[0]->fill, pupilShade(1.0));
    EXPECT_EQ(cells[1]->fill, pupilShade(0.25));
}

TEST(PupilShade, RunsFromGreyToWarmWhite) {
    EXPECT_EQ(pupilShade(1.0), (Colour{255, 244, 214}));
    EXPECT_EQ(pupilShade(0.0), (Colour{60, 60, 60}));
    // A quarter of the way: 60 + 0.25 * 195 = 108.75, 60 + 0.25 * 184 = 106,
    // 60 + 0.25 * 154 = 98.5.
    EXPECT_EQ(pupilShade(0.25), (Colour{109, 106, 99}));
}

// The pupil's title names the first eyepiece and its power: 300 / 25 = 12
// exactly, 300 / 10.5 = 28.571 shown to a tenth.
TEST(PupilTitle, NamesTheFirstEyepiece) {
    const struct {
        std::vector<EyepieceChoice> eyepieces;
        const char* title;
    } cases[] = {
        {{}, "Lit objective"},
        {{{25.0f, 52.0f}, {10.0f, std::nullopt}}, "Exit pupil, 25 mm eyepiece (12×)"},
        {{{10.5f, std::nullopt}}, "Exit pupil, 10.5 mm eyepiece (28.6×)"},
    };
    for (const auto& row : cases) {
        ReportRequest request;
        request.eyepieces = row.eyepieces;
        const DesignReport report =
            buildDesignReport("PORRO.DAT", lumepath::samples::vignettingPorroRefractor(), request);
        EXPECT_EQ(exitPupilTitle(report.exitPupil), row.title);
    }
}

}  // namespace
}  // namespace lumepath::report
