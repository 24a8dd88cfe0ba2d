// The report page's layout against figures worked out by hand: a degenerate
// field stop that once made the tick loop run on, the round steps of the
// scales, the rays a face stops, the dimensions and scale bar under the side
// view, and the curve's second scales read back from the page.
#include "report/output/page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "report/model/design_report.h"
#include "report/output/blocked_rays.h"
#include "report/output/exit_pupil_page.h"
#include "report/output/page_curve.h"
#include "report/output/page_ticks.h"
#include "support/hang_watch.h"
#include "support/ray_integration.h"
#include "tools/sample_designs.h"

namespace lumepath::report {
namespace {

DesignReport reportOf(const Design& design) {
    return buildDesignReport("DESIGN.DAT", design, ReportRequest{});
}

const PageText* findText(const Page& page, const std::string& text) {
    for (const PageItem& item : page.items) {
        if (const auto* found = std::get_if<PageText>(&item); found && found->text == text) {
            return found;
        }
    }
    return nullptr;
}

std::vector<const PageText*> textsOf(const Page& page, const std::string& text) {
    std::vector<const PageText*> found;
    for (const PageItem& item : page.items) {
        if (const auto* candidate = std::get_if<PageText>(&item);
            candidate && candidate->text == text) {
            found.push_back(candidate);
        }
    }
    return found;
}

bool finite(PagePoint point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

bool allCoordinatesFinite(const Page& page) {
    for (const PageItem& item : page.items) {
        const bool ok = std::visit(
            [](const auto& drawn) {
                using Drawn = std::decay_t<decltype(drawn)>;
                if constexpr (std::is_same_v<Drawn, PageLine>) {
                    return finite(drawn.from) && finite(drawn.to);
                } else if constexpr (std::is_same_v<Drawn, PageCircle>) {
                    return finite(drawn.centre) && std::isfinite(drawn.radiusPx);
                } else if constexpr (std::is_same_v<Drawn, PagePolyline>) {
                    for (const PagePoint& point : drawn.points) {
                        if (!finite(point)) {
                            return false;
                        }
                    }
                    return true;
                } else if constexpr (std::is_same_v<Drawn, PageText>) {
                    return finite(drawn.anchor);
                } else if constexpr (std::is_same_v<Drawn, PageRect> ||
                                     std::is_same_v<Drawn, PageClip>) {
                    return finite(drawn.corner) && std::isfinite(drawn.widthPx) &&
                           std::isfinite(drawn.heightPx);
                } else {
                    return true;
                }
            },
            item);
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Field stops of nothing, next to nothing or less than nothing, with 5 mm
// faces that let under half the light reach even the centre. The 60 mm f/5.8
// objective of the small prism refractor stands F = 350 from the stop; the
// rear face is 40 mm from it and the front face 40 + 34.6 - 0.333 * 34.6 =
// 63.078 mm (air equivalent). A face of aperture a at distance z projects to
// a disc of radius (a/2) F/z centred at h (1 - F/z), which leaves the 30 mm
// objective radius once h (F/z - 1) >= 30 + (a/2) F/z:
//   rear,  5 mm: F/z = 8.75,   h = (30 + 21.875) / 7.75   = 6.694 mm
//   front, 5 mm: F/z = 5.5487, h = (30 + 13.872) / 4.5487 = 9.645 mm
//   rear,  3 mm: h = (30 + 13.125) / 7.75 = 5.565 mm
// and the light is gone beyond the nearer of the two. On axis the front face
// passes (13.872 / 30)^2 = 21.4 % and the 3 mm rear face (13.125 / 30)^2 =
// 19.1 %. The plot runs a tenth past the height where under half a per cent
// is left, so its reach lies between the dark height and 1.1 times it.
struct DegenerateStop {
    const char* name;
    float fieldStopMm;
    float rearApertureMm;
    double darkHeightMm;
    const char* lastDiameterTick;
};

class DegenerateStopPage : public ::testing::TestWithParam<DegenerateStop> {};

TEST_P(DegenerateStopPage, GetsAnAxisOutToWhereTheLightEnds) {
    const DegenerateStop& row = GetParam();
    const Design design = samples::smallPrismRefractorWith([&row](Design& changed) {
        changed.frontAperture = 5.0f;
        changed.rearAperture = row.rearApertureMm;
        changed.fieldStopDiameter = row.fieldStopMm;
    });
    // The endless tick loop this guards against also ate memory fast, so the
    // watch stops the test long before the suite's own time-out would. It is
    // a guard against a hang, not a measure of speed: a page takes
    // milliseconds, and over a second only in a sanitizer build.
    std::atomic<std::uint64_t> progress{0};
    const testing::HangWatch watch(progress, 0, std::chrono::seconds(30));
    const DesignReport report = reportOf(design);
    const Page page = reportPage(report);
    ++progress;

    EXPECT_LT(report.illumination.curve.front().fraction, 0.5f);
    // A runaway tick loop shows as lines and texts; the exit pupil's
    // thousands of cells are squares and counted apart.
    EXPECT_LT(
        std::count_if(page.items.begin(), page.items.end(),
                      [](const PageItem& item) { return !std::holds_alternative<PageRect>(item); }),
        1000);
    EXPECT_TRUE(allCoordinatesFinite(page));
    const double reachMm = plotReachMm(report);
    EXPECT_GE(reachMm, row.darkHeightMm * 0.99);
    EXPECT_LE(reachMm, row.darkHeightMm * 1.1);
    // A diameter of 11 to 15 mm cut into at most eight steps has ticks every
    // 2 mm, the last at the even number below twice the dark height.
    EXPECT_NE(findText(page, row.lastDiameterTick), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Stops, DegenerateStopPage,
                         ::testing::Values(DegenerateStop{"zero", 0.0f, 5.0f, 6.694, "12"},
                                           DegenerateStop{"tiny", 1e-30f, 5.0f, 6.694, "12"},
                                           DegenerateStop{"negative", -4.0f, 5.0f, 6.694, "12"},
                                           DegenerateStop{"narrowRear", 0.0f, 3.0f, 5.565, "10"}),
                         [](const ::testing::TestParamInfo<DegenerateStop>& info) {
                             return info.param.name;
                         });

struct StepCase {
    double span;
    int mostSteps;
    double step;
    int decimals;
};

TEST(PageScales, RoundStepIsTheSmallestOneTwoFiveThatFits) {
    // span / mostSteps, then the next of 1, 2, 5 x 10^n at or above it.
    const StepCase cases[] = {
        {10.0, 5, 2.0, 0},      // 2 exactly: not pushed up to 5
        {13.4, 8, 2.0, 0},      // 1.675
        {0.37, 8, 0.05, 2},     // 0.04625
        {361.52, 5, 100.0, 0},  // 72.3
        {7.0, 7, 1.0, 0},       // 1 exactly
        {4.8, 8, 1.0, 0},       // 0.6
        {2.6, 8, 0.5, 1},       // 0.325
    };
    for (const StepCase& row : cases) {
        SCOPED_TRACE(row.span);
        const double step = roundStep(row.span, row.mostSteps);
        EXPECT_DOUBLE_EQ(step, row.step);
        EXPECT_EQ(stepDecimals(step), row.decimals);
    }
}

TEST(PageScales, TicksRunFromZeroToTheReachAndNoFurther) {
    EXPECT_EQ(ticksUpTo(14.7, 2.0), (std::vector<double>{0, 2, 4, 6, 8, 10, 12, 14}));
    // 0.1 added up three times falls short of 0.3; counted, the tick is kept.
    EXPECT_EQ(ticksUpTo(0.3, 0.1).size(), 4u);
    EXPECT_TRUE(ticksUpTo(1.0, 0.0).empty());
    EXPECT_TRUE(ticksUpTo(1.0, std::nan("")).empty());
    EXPECT_EQ(ticksUpTo(1e30, 1.0, 50).size(), 50u);
}

// A small side view by hand: the objective at x 20 (y 250-350), the front
// face at x 100 (y 280-320), the rear face at x 150 (y 270-330).
std::vector<LayoutPrimitive> prismOutline() {
    return {LayoutCircle{400, 120, 50, palette::cyan},
            LayoutLine{398, 120, 402, 120, palette::lightRed},  // end-on cross
            LayoutLine{20, 250, 20, 350, palette::cyan},
            LayoutLine{620, 290, 620, 310, palette::lightRed},
            LayoutLine{100, 280, 100, 320, palette::lightGreen},
            LayoutLine{150, 270, 150, 330, palette::lightBlue}};
}

struct BlockedCase {
    const char* name;
    std::vector<LayoutPrimitive> rays;
    std::vector<RayPiece> expected;  // the pieces after the outline's own
};

class BlockedRays : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedRays, DashesWhatLiesBeyondTheFaceThatStopsIt) {
    std::vector<LayoutPrimitive> layout = prismOutline();
    layout.insert(layout.end(), GetParam().rays.begin(), GetParam().rays.end());
    const std::vector<PanelPrimitive> marked = markBlockedRays(layout);
    ASSERT_TRUE(std::holds_alternative<LayoutCircle>(marked.front()));
    std::vector<RayPiece> outline;
    std::vector<RayPiece> pieces;
    for (std::size_t index = 1; index < marked.size(); ++index) {
        (index < 6 ? outline : pieces).push_back(std::get<RayPiece>(marked[index]));
    }
    for (const RayPiece& piece : outline) {
        EXPECT_EQ(piece.stroke, Stroke::Solid);  // the cross and the outline stay
    }
    ASSERT_EQ(pieces.size(), GetParam().expected.size());
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        SCOPED_TRACE(index);
        const RayPiece& want = GetParam().expected[index];
        EXPECT_NEAR(pieces[index].x1, want.x1, 1e-3);
        EXPECT_NEAR(pieces[index].y1, want.y1, 1e-3);
        EXPECT_NEAR(pieces[index].x2, want.x2, 1e-3);
        EXPECT_NEAR(pieces[index].y2, want.y2, 1e-3);
        EXPECT_EQ(pieces[index].paletteIndex, want.paletteIndex);
        EXPECT_EQ(pieces[index].stroke, want.stroke);
    }
}

constexpr int cyan = palette::cyan;
constexpr int red = palette::lightRed;

INSTANTIATE_TEST_SUITE_P(
    Rays, BlockedRays,
    ::testing::Values(
        // Meets the front face at 270, above its top 280: the glass and the
        // path behind it are dashed.
        BlockedCase{"missesTheFront",
                    {LayoutLine{20, 250, 100, 270, cyan}, LayoutLine{100, 270, 150, 280, cyan},
                     LayoutLine{150, 280, 620, 300, cyan}},
                    {{20, 250, 100, 270, cyan, Stroke::Solid},
                     {100, 270, 150, 280, cyan, Stroke::Dashed},
                     {150, 280, 620, 300, cyan, Stroke::Dashed}}},
        // Passes the front face at 318 (inside 320), meets the rear at 335,
        // below its bottom 330.
        BlockedCase{"missesTheRear",
                    {LayoutLine{20, 340, 100, 318, cyan}, LayoutLine{100, 318, 150, 335, cyan},
                     LayoutLine{150, 335, 620, 300, cyan}},
                    {{20, 340, 100, 318, cyan, Stroke::Solid},
                     {100, 318, 150, 335, cyan, Stroke::Solid},
                     {150, 335, 620, 300, cyan, Stroke::Dashed}}},
        // One straight segment across both faces: at x 100 its height is
        // 250 + 50 * 80/600 = 256.67, above the front face, so it splits
        // there. The axis passes both faces at 300 and stays whole; exactly
        // on a face's edge (280 at x 100) counts as passing.
        BlockedCase{"splitsAStraightRay",
                    {LayoutLine{20, 250, 620, 300, cyan}, LayoutLine{20, 300, 620, 300, red},
                     LayoutLine{20, 280, 620, 280, cyan}},
                    {{20, 250, 100, 256.6667f, cyan, Stroke::Solid},
                     {100, 256.6667f, 620, 300, cyan, Stroke::Dashed},
                     {20, 300, 620, 300, red, Stroke::Solid},
                     {20, 280, 620, 280, cyan, Stroke::Solid}}}),
    [](const ::testing::TestParamInfo<BlockedCase>& info) { return info.param.name; });

// The side view's dimensions and scale bar on the axial panel, whose corner
// is at (44, 50) with 0.85 page pixels to the screen's: the objective at
// screen x 20 is page x 61, the stop at 620 is page x 571, and the 510 page
// pixels between them are the unfolded path F + 0.333 t. The objective
// stands path - t - s in front of the prism:
//   prism  F 350, t 34.6, s 40:    path 361.5218, 286.9218 -> "286.9 mm"
//   Porro  F 300, t 88,   s 30:    path 329.304,  211.304  -> "211.3 mm"
//   mirror F 400, t 0,    s 62.25: path 400,      337.75   -> "337.8 mm"
// and a face stands at 61 + 510 * distance / path. The bar is 100 mm (a
// fifth of each path, rounded up to 1, 2 or 5 times a power of ten) and ends
// at 61 + 510 * 100 / path.
struct DimensionCase {
    const char* name;
    Design design;
    struct Stretch {
        const char* label;
        double fromX;
        double toX;
    };
    std::vector<Stretch> stretches;
    double scaleBarEndX;
    std::vector<const char*> legend;
    std::vector<const char*> absent;
};

class SideViewDimensions : public ::testing::TestWithParam<DimensionCase> {};

TEST_P(SideViewDimensions, SitOnTheDrawnElementsWithTheDesignsLengths) {
    const DimensionCase& row = GetParam();
    const Page page = reportPage(reportOf(row.design));
    for (const auto& stretch : row.stretches) {
        SCOPED_TRACE(stretch.label);
        const PageText* label = findText(page, stretch.label);
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->anchor.x, (stretch.fromX + stretch.toX) / 2.0, 0.05);
        bool drawn = false;
        for (const PageItem& item : page.items) {
            const auto* line = std::get_if<PageLine>(&item);
            drawn = drawn || (line != nullptr && line->from.y == line->to.y &&
                              std::abs(line->from.x - stretch.fromX) < 0.05 &&
                              std::abs(line->to.x - stretch.toX) < 0.05 &&
                              std::abs(line->from.y - label->anchor.y) < 20.0);
        }
        EXPECT_TRUE(drawn) << "no dimension line from " << stretch.fromX << " to " << stretch.toX;
    }
    const PageText* barEnd = findText(page, "100 mm");
    ASSERT_NE(barEnd, nullptr);
    EXPECT_NEAR(barEnd->anchor.x, row.scaleBarEndX, 0.05);
    for (const char* title : {"Axial view, unfolded", "Field-edge view, unfolded"}) {
        EXPECT_NE(findText(page, title), nullptr) << title;
    }
    for (const char* entry : row.legend) {
        EXPECT_EQ(textsOf(page, entry).size(), 2u) << entry << " in each panel's legend";
    }
    for (const char* entry : row.absent) {
        EXPECT_EQ(findText(page, entry), nullptr) << entry;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, SideViewDimensions,
    ::testing::Values(DimensionCase{"prism",
                                    samples::smallPrismRefractor(),
                                    {{"286.9 mm", 61.0, 465.7615},
                                     {"34.6 mm", 465.7615, 514.5719},
                                     {"40.0 mm", 514.5719, 571.0}},
                                    202.0703,
                                    {"front face", "rear face"},
                                    {"diagonal", "ray beyond the face that stops it"}},
                      // The Porro's 20 mm faces stop the rim rays of the 80 mm objective.
                      DimensionCase{
                          "porro",
                          samples::vignettingPorroRefractor(),
                          {{"211.3 mm", 61.0, 388.2509},
                           {"88.0 mm", 388.2509, 524.5384},
                           {"30.0 mm", 524.5384, 571.0}},
                          215.8721,
                          {"front face", "rear face", "ray beyond the face that stops it"},
                          {"diagonal"}},
                      // A diagonal has no glass path to dimension.
                      DimensionCase{"mirror",
                                    samples::diagonalRefractor(),
                                    {{"337.8 mm", 61.0, 491.6313}, {"62.3 mm", 491.6313, 571.0}},
                                    188.5,
                                    {"diagonal"},
                                    {"front face", "rear face", "0.0 mm"}}),
    [](const ::testing::TestParamInfo<DimensionCase>& info) { return info.param.name; });

// The curve's second scales read against its first ones on the page. A
// field diameter of 4 degrees is 2 F tan(2 deg) = 2 * 350 * 0.0349208 =
// 24.4445 mm; m magnitudes lost are 100 * 10^(-m / 2.5) per cent: 1 mag at
// 39.811 %, 3 mag at 6.3096 %.
TEST(CurveScales, DegreesAndMagnitudesStandWhereTheFirstScalesPutThem) {
    const Page page = reportPage(reportOf(samples::smallPrismRefractor()));
    const PageText* mm20 = findText(page, "20");
    const PageText* mm30 = findText(page, "30");
    const PageText* deg4 = findText(page, "4°");
    ASSERT_TRUE(mm20 && mm30 && deg4);
    const double pxPerMm = (mm30->anchor.x - mm20->anchor.x) / 10.0;
    EXPECT_NEAR(deg4->anchor.x, mm20->anchor.x + (24.4445 - 20.0) * pxPerMm, 0.05);

    const PageText* full = findText(page, "100 %");
    const PageText* none = findText(page, "0 %");
    ASSERT_TRUE(full && none);
    for (const auto& [label, fraction] : {std::pair{"1", 0.39811}, std::pair{"3", 0.063096}}) {
        const PageText* magnitude = findText(page, label);
        ASSERT_NE(magnitude, nullptr) << label;
        EXPECT_NEAR(magnitude->anchor.y,
                    none->anchor.y + (full->anchor.y - none->anchor.y) * fraction, 0.05)
            << label << " mag";
    }
}

// The panels and their dimensions follow the chosen glass. The Porro in
// BK7: (n - 1) / n = 0.5168 / 1.5168 = 0.340717, so the objective stands
// 300 + 0.340717 * 88 - 88 - 30 = 211.983 mm from the front face, where the
// program's rule (0.333) puts it at 300 + 29.304 - 118 = 211.304 mm.
TEST(PageGlass, PanelsFollowTheChosenGlass) {
    ReportRequest request;
    request.glass = {GlassKind::Bk7, 0.0f};
    const Page page =
        reportPage(buildDesignReport("PORRO.DAT", samples::vignettingPorroRefractor(), request));
    EXPECT_EQ(textsOf(page, "212.0 mm").size(), 3u);  // two dimensions and the table
    EXPECT_TRUE(textsOf(page, "211.3 mm").empty());
    const Page programRule = reportPage(reportOf(samples::vignettingPorroRefractor()));
    EXPECT_EQ(textsOf(programRule, "211.3 mm").size(), 3u);
}

const PagePolyline* curveOf(const Page& page, Colour colour) {
    for (const PageItem& item : page.items) {
        if (const auto* line = std::get_if<PagePolyline>(&item); line && line->colour == colour) {
            return line;
        }
    }
    return nullptr;
}

bool legendStartsWith(const Page& page, const std::string& start) {
    for (const PageItem& item : page.items) {
        if (const auto* text = std::get_if<PageText>(&item);
            text && text->text.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The delivered curve beside the arriving one. The plot of a 20 mm stop
// runs 1.25 * 10 = 12.5 mm out in 200 steps, so step 160 is the stop's
// edge, where the curve must pass through the text's delivered figure; the
// frame is 240 px high with its top at y 542. The f/8 prism in BaK4 keeps
// everything: its steepest ray, from the objective's rim to the far side
// of the plot (12.5 mm out), leaves at atan(37.5 / 400) = 5.36 degrees,
// runs at asin(sin 5.36 / 1.5688) = 3.41 in the glass and meets the face at
// 45 - 3.41 = 41.6 degrees, past the critical angle asin(1 / 1.5688) =
// 39.6, so the two curves would coincide.
struct DeliveredCase {
    const char* name;
    Design design;
    GlassKind glass;
    TransmissionChoice transmission;
    double transmitted;  // worked by hand below
    bool drawn;
    const char* arrivingLegend;
};

// Four uncoated BK7 surfaces keep (1 - (0.5168 / 2.5168)^2)^4 = 84.17 %, and
// 88 mm of it 0.9984^8.8 = 98.60 %.
const double porroBk7Transmitted =
    std::pow(1.0 - std::pow(0.5168 / 2.5168, 2.0), 4.0) * std::pow(0.9984, 8.8);

class DeliveredCurve : public ::testing::TestWithParam<DeliveredCase> {};

TEST_P(DeliveredCurve, FollowsTheReflectionsOrSaysWhyNot) {
    const DeliveredCase& row = GetParam();
    ReportRequest request;
    request.glass = {row.glass, 0.0f};
    request.transmission = row.transmission;
    const DesignReport report = buildDesignReport("DESIGN.DAT", row.design, request);
    EXPECT_NEAR(report.transmission.transmitted, row.transmitted, 1e-6);
    const Page page = reportPage(report);
    EXPECT_TRUE(legendStartsWith(page, row.arrivingLegend));
    const PagePolyline* delivered = curveOf(page, pageColour::deliveredOrange);
    ASSERT_EQ(delivered != nullptr, row.drawn);
    if (delivered != nullptr && prismKind(row.design) == PrismKind::Mirror) {
        // A mirror keeps no light by reflecting inside glass: what arrives
        // times its coating's share, everywhere (the frame's foot at y 782).
        const PagePolyline* arriving = curveOf(page, pageColour::curveBlue);
        ASSERT_NE(arriving, nullptr);
        ASSERT_EQ(arriving->points.size(), delivered->points.size());
        for (std::size_t i = 0; i < delivered->points.size(); ++i) {
            EXPECT_NEAR(782.0 - delivered->points[i].y,
                        row.transmitted * (782.0 - arriving->points[i].y), 0.1)
                << i;
        }
    } else if (delivered != nullptr) {
        ASSERT_EQ(delivered->points.size(), 201u);
        const double expectedY = 542.0 + 240.0 * (1.0 - report.reflection.delivered.back());
        EXPECT_NEAR(delivered->points[160].y, expectedY, 1e-3);
        const PagePolyline* arriving = curveOf(page, pageColour::curveBlue);
        ASSERT_NE(arriving, nullptr);
        EXPECT_GT(delivered->points[160].y, arriving->points[160].y + 1.0);
        // Between the report's points, inside the stop and beyond it, the
        // curve is what an integration gives there, out along the direction
        // where the stop's edge keeps least: the share kept times the share
        // of the objective lit, within a tenth of a pixel.
        const testing::RayBeam beam =
            testing::rayBeamOf(row.design, report.glass.index, report.glass.pathFraction);
        for (const int step : {6, 20, 90, 150, 175, 190}) {
            SCOPED_TRACE(step);
            const testing::RayLight counted = testing::rayLight(
                beam, 12.5 * step / 200.0, report.reflection.chosenGlass.edgeDirectionDeg, 800);
            EXPECT_NEAR(delivered->points[static_cast<std::size_t>(step)].y,
                        542.0 + 240.0 * (1.0 - counted.kept * counted.lit * row.transmitted), 0.1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, DeliveredCurve,
    ::testing::Values(DeliveredCase{"PorroBk7",
                                    samples::vignettingPorroRefractor(),
                                    GlassKind::Bk7,
                                    {},
                                    porroBk7Transmitted,
                                    true,
                                    "light reaching the field"},
                      // Coated to nothing and taken as clear, the prism that
                      // reflects totally delivers all that arrives.
                      DeliveredCase{"TotalBak4",
                                    samples::f8PrismRefractor(),
                                    GlassKind::Bak4,
                                    {0.0f, 100.0f},
                                    1.0,
                                    false,
                                    "light reaching the field, all of it delivered"},
                      // The diagonal's aluminium reflects 88 %.
                      DeliveredCase{"Mirror",
                                    samples::diagonalRefractor(),
                                    GlassKind::ProgramRule,
                                    {},
                                    0.88,
                                    true,
                                    "light reaching the field"}),
    [](const ::testing::TestParamInfo<DeliveredCase>& info) { return info.param.name; });

// The delivered curve takes the share kept from fewer points than it draws,
// and between them follows a cubic: at every one of its 201 points it stays
// within 0.3 %-points (under three quarters of a pixel of the 240 px plot)
// of the share worked out right there, times the light arriving there and
// what the surfaces and glass let through. The
// cubic strays most just past a kink of the share, where the steepest rays
// begin to leak.
struct KeptCurveCase {
    const char* name;
    Design design;
    GlassKind glass;
};

class DeliveredCurveEverywhere : public ::testing::TestWithParam<KeptCurveCase> {};

TEST_P(DeliveredCurveEverywhere, StaysUnderAPixelFromTheShareThere) {
    ReportRequest request;
    request.glass = {GetParam().glass, 0.0f};
    const DesignReport report = buildDesignReport("DESIGN.DAT", GetParam().design, request);
    const double reachMm = plotReachMm(report);
    const IlluminationCurves curves = illuminationCurves(report, reachMm);
    const BeamGeometry beam = beamGeometry(report.design, report.glass);
    // The curve runs out along the direction where the stop's edge keeps
    // least, and the surfaces and glass take their share everywhere alike.
    const FieldDirection along = fieldDirection(report.reflection.chosenGlass.edgeDirectionDeg);
    ASSERT_EQ(curves.delivered.size(), 201u);
    for (const CurveSample& sample : curves.delivered) {
        SCOPED_TRACE(sample.heightMm);
        const double there = 100.0 * illuminationAt(beam, sample.heightMm).fraction *
                             keptInDirection(beam, report.reflection.kind, report.glass.index,
                                             sample.heightMm, along) *
                             report.transmission.transmitted;
        EXPECT_NEAR(sample.percent, there, 0.3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, DeliveredCurveEverywhere,
    ::testing::Values(
        KeptCurveCase{"PorroProgramRule", samples::vignettingPorroRefractor(),
                      GlassKind::ProgramRule},
        KeptCurveCase{"PorroBk7", samples::vignettingPorroRefractor(), GlassKind::Bk7},
        KeptCurveCase{"SmallPrism", samples::smallPrismRefractor(), GlassKind::ProgramRule},
        KeptCurveCase{"SmallPrismBk7", samples::smallPrismRefractor(), GlassKind::Bk7},
        KeptCurveCase{"TwoInchPrism", samples::twoInchPrismRefractor(), GlassKind::ProgramRule},
        KeptCurveCase{"F8PrismBk7", samples::f8PrismRefractor(), GlassKind::Bk7}),
    [](const ::testing::TestParamInfo<KeptCurveCase>& info) { return info.param.name; });

// No two texts of the page overlap, by the same width estimate the layout
// uses: the legend along the plot's title, the exit pupil between the plot
// and the table, and the table's rows with two eyepieces.
struct TextBox {
    double left;
    double right;
    double top;
    double bottom;
};

TextBox boxOf(const PageText& text) {
    const double width = textWidthEstimatePx(text.text, text.sizePx);
    const double left = text.alignment == TextAnchor::Start    ? text.anchor.x
                        : text.alignment == TextAnchor::Middle ? text.anchor.x - width / 2.0
                                                               : text.anchor.x - width;
    return {left, left + width, text.anchor.y - 0.75 * text.sizePx,
            text.anchor.y + 0.2 * text.sizePx};
}

struct NamedDesign {
    const char* name;
    Design design;
};

void textsNeverOverlap(const Page& page) {
    std::vector<const PageText*> texts;
    for (const PageItem& item : page.items) {
        if (const auto* text = std::get_if<PageText>(&item)) {
            texts.push_back(text);
        }
    }
    for (std::size_t first = 0; first < texts.size(); ++first) {
        const TextBox a = boxOf(*texts[first]);
        EXPECT_LE(a.right, page.widthPx) << texts[first]->text;
        EXPECT_LE(a.bottom, page.heightPx) << texts[first]->text;
        for (std::size_t second = first + 1; second < texts.size(); ++second) {
            const TextBox b = boxOf(*texts[second]);
            const bool apart =
                a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << '"' << texts[first]->text << "\" and \"" << texts[second]->text
                               << '"';
        }
    }
}

class PageTexts : public ::testing::TestWithParam<NamedDesign> {};

// Two eyepieces fit the table as it stands; nine draw its rows closer and
// leave some to the text.
TEST_P(PageTexts, NeverOverlap) {
    ReportRequest request;
    request.glass = {GlassKind::Bk7, 0.0f};
    request.eyepieces = {{25.0f, 52.0f}, {10.0f, std::nullopt}};
    textsNeverOverlap(reportPage(buildDesignReport("DESIGN.DAT", GetParam().design, request)));
    for (const float focalLengthMm : {32.0f, 20.0f, 15.0f, 12.0f, 9.0f, 7.0f, 5.0f}) {
        request.eyepieces.push_back({focalLengthMm, std::nullopt});
    }
    const Page crowded = reportPage(buildDesignReport("DESIGN.DAT", GetParam().design, request));
    textsNeverOverlap(crowded);
    EXPECT_NE(findText(crowded, "eyepiece 25 mm"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, PageTexts,
    ::testing::Values(NamedDesign{"Porro", samples::vignettingPorroRefractor()},
                      NamedDesign{"RightAngle", samples::smallPrismRefractor()},
                      NamedDesign{"Mirror", samples::diagonalRefractor()},
                      NamedDesign{"Amici", samples::smallPrismRefractorWith([](Design& d) {
                                      d.prismType = 7;
                                      d.prismName = "1-1/4 Amici";
                                  })}),
    [](const ::testing::TestParamInfo<NamedDesign>& info) { return info.param.name; });

// The pupil's cells drawn a run of one shade at a time: a row of two cells
// that keep all and one that keeps half, and a row of one below, give three
// rectangles, the run two cells wide and starting where the cells do, the
// half-kept cell right after it, each a cell high (plus the overlap that
// hides the seams, the same in both directions). The runs of one shade
// come one after another, the shade met first first, so that the SVG can
// write them as one path.
TEST(PupilCells, RunOfOneShadeIsOneRectangle) {
    ExitPupilFigures pupil;
    pupil.onAxis.cellMm = 1.0f;
    pupil.onAxis.alongMm = 2.0f;
    pupil.onAxis.acrossMm = 3.0f;
    pupil.onAxis.cells = {
        {-1.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 1.0f}, {1.0f, 0.5f, 0.5f}, {0.0f, -0.5f, 1.0f}};
    std::vector<PageItem> items;
    appendExitPupilItems(pupil, {{0.0, 0.0}, 400.0, 200.0}, items);
    std::vector<PageRect> cells;
    for (const PageItem& item : items) {
        const auto* rect = std::get_if<PageRect>(&item);
        if (rect && rect->fill &&
            (*rect->fill == pupilShade(1.0) || *rect->fill == pupilShade(0.5))) {
            cells.push_back(*rect);
        }
    }
    ASSERT_EQ(cells.size(), 3u);
    const PageRect& run = cells[0];
    const PageRect& below = cells[1];
    const PageRect& half = cells[2];
    EXPECT_EQ(run.fill, pupilShade(1.0));
    EXPECT_EQ(below.fill, pupilShade(1.0));
    EXPECT_EQ(half.fill, pupilShade(0.5));
    // The rows stand a cell apart, whatever the scale; the overlap is what
    // a cell's height has beyond that.
    const double sidePx = below.corner.y - run.corner.y;
    const double overlapPx = below.heightPx - sidePx;
    EXPECT_GT(sidePx, 1.0);
    EXPECT_GE(overlapPx, 0.0);
    EXPECT_NEAR(run.widthPx, 2.0 * sidePx + overlapPx, 1e-9);
    EXPECT_NEAR(run.heightPx, sidePx + overlapPx, 1e-9);
    EXPECT_NEAR(half.corner.x, run.corner.x + 2.0 * sidePx, 1e-9);
    EXPECT_NEAR(half.corner.y, run.corner.y, 1e-9);
    EXPECT_NEAR(half.widthPx, sidePx + overlapPx, 1e-9);
    // The row below, its one cell under the middle of the run above.
    EXPECT_NEAR(below.widthPx, sidePx + overlapPx, 1e-9);
    EXPECT_NEAR(below.corner.x, run.corner.x + sidePx, 1e-9);
}

}  // namespace
}  // namespace lumepath::report
