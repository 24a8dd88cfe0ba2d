// Cutting page primitives to the canvas before cairo sees them, on a page of
// 100 x 100 px: with its 16 px margin the box runs from -16 to 116 either way.
#include "report/output/canvas_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

namespace lumepath::report {
namespace {

CanvasBox squareBox() {
    Page page;
    page.widthPx = 100.0;
    page.heightPx = 100.0;
    return canvasBox(page);
}

struct SegmentCase {
    const char* name;
    PagePoint from;
    PagePoint to;
    std::optional<ClippedSegment> expected;
};

void PrintTo(const SegmentCase& value, std::ostream* out) {
    *out << value.name;
}

class SegmentClip : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentClip, KeepsThePartInsideAndWhereItStarts) {
    const SegmentCase& row = GetParam();
    const std::optional<ClippedSegment> piece = clippedSegment(row.from, row.to, squareBox());
    ASSERT_EQ(piece.has_value(), row.expected.has_value());
    if (!piece) {
        return;
    }
    EXPECT_DOUBLE_EQ(piece->from.x, row.expected->from.x);
    EXPECT_DOUBLE_EQ(piece->from.y, row.expected->from.y);
    EXPECT_DOUBLE_EQ(piece->to.x, row.expected->to.x);
    EXPECT_DOUBLE_EQ(piece->to.y, row.expected->to.y);
    EXPECT_DOUBLE_EQ(piece->startPx, row.expected->startPx);
}

// Across the left edge the line enters at x = -16, 84 px after its start.
// A line 2E30 px long through the page is cut at the box's top and bottom
// exactly. The diagonal from (-50, -34) runs along y = x + 16: it meets the
// left edge x = -16 at y = 0, 34 sqrt 2 px along (the top edge only at
// x = -32, outside), and leaves through the bottom edge y = 116 at x = 100.
INSTANTIATE_TEST_SUITE_P(
    Segments, SegmentClip,
    ::testing::Values(
        SegmentCase{"Inside", {10, 20}, {90, 80}, ClippedSegment{{10, 20}, {90, 80}, 0.0}},
        SegmentCase{
            "AcrossTheLeftEdge", {-100, 50}, {100, 50}, ClippedSegment{{-16, 50}, {100, 50}, 84.0}},
        SegmentCase{"FarOffBothWays",
                    {50, -1e30},
                    {50, 1e30},
                    ClippedSegment{{50, -16}, {50, 116}, 1e30 - 16.0}},
        SegmentCase{"Diagonal",
                    {-50, -34},
                    {200, 216},
                    ClippedSegment{{-16, 0}, {100, 116}, 34.0 * std::sqrt(2.0)}},
        SegmentCase{"Outside", {200, 0}, {300, 100}, std::nullopt},
        SegmentCase{"NotANumber", {NAN, 0}, {50, 50}, std::nullopt}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.name); });

TEST(PolylineClip, SplitsWhereItLeavesAndKeepsJoinsInside) {
    // Out past the right edge and back: two runs, each cut at x = 116.
    const std::vector<std::vector<PagePoint>> runs =
        clippedPolyline({{0, 50}, {60, 50}, {200, 50}, {200, 60}, {60, 60}}, squareBox());
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(runs[0].size(), 3u);
    EXPECT_DOUBLE_EQ(runs[0][1].x, 60.0);
    EXPECT_DOUBLE_EQ(runs[0][2].x, 116.0);
    ASSERT_EQ(runs[1].size(), 2u);
    EXPECT_DOUBLE_EQ(runs[1][0].x, 116.0);
    EXPECT_DOUBLE_EQ(runs[1][1].x, 60.0);
}

struct CircleCase {
    const char* name;
    PageCircle circle;
    CircleReach reach;
};

void PrintTo(const CircleCase& value, std::ostream* out) {
    *out << value.name;
}

class CircleClip : public ::testing::TestWithParam<CircleCase> {};

TEST_P(CircleClip, SaysWhetherAndHowItIsDrawn) {
    EXPECT_EQ(circleReach(GetParam().circle, squareBox()), GetParam().reach);
}

// The box's diagonal is 132 sqrt 2 = 186.7 px, so cairo gets circles up to
// four times that, 746.7 px. From (100, 50) the box's farthest corner,
// (-16, -16), is hypot(116, 66) = 133.5 px away: a ring of 300 px holds the
// whole box and misses it.
INSTANTIATE_TEST_SUITE_P(
    Circles, CircleClip,
    ::testing::Values(CircleCase{"Inside", {{50, 50}, 10, {}, 1}, CircleReach::AsItIs},
                      CircleCase{"OverAnEdge", {{100, 50}, 60, {}, 1}, CircleReach::AsItIs},
                      CircleCase{"BoxWithinIt", {{100, 50}, 300, {}, 1}, CircleReach::Missed},
                      CircleCase{"Beside", {{300, 50}, 100, {}, 1}, CircleReach::Missed},
                      CircleCase{"AllRound", {{50, 50}, 1e30, {}, 1}, CircleReach::Missed},
                      CircleCase{"HugeAcross", {{50, 1e6 + 50}, 1e6, {}, 1}, CircleReach::Arc},
                      CircleCase{"JustTooLarge", {{50, 800 + 50}, 800, {}, 1}, CircleReach::Arc},
                      CircleCase{"NotANumber", {{50, 50}, NAN, {}, 1}, CircleReach::Missed}),
    [](const ::testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });

TEST(CircleClip, HugeCircleIsItsArcAcrossTheBox) {
    // A circle of 1E6 px touching y = 50 from below: across the box it
    // sags by at most 66^2 / 2E6 = 0.0022 px from y = 50, and it spans the
    // box's width from -16 to 116.
    const PageCircle circle{{50, 1e6 + 50}, 1e6, {}, 1};
    const std::vector<std::vector<PagePoint>> runs =
        clippedPolyline(arcNearBox(circle, squareBox()), squareBox());
    ASSERT_EQ(runs.size(), 1u);
    double leftmost = 1e9;
    double rightmost = -1e9;
    for (const PagePoint& point : runs[0]) {
        EXPECT_NEAR(point.y, 50.0, 0.01);
        leftmost = std::min(leftmost, point.x);
        rightmost = std::max(rightmost, point.x);
    }
    EXPECT_NEAR(leftmost, -16.0, 1e-6);
    EXPECT_NEAR(rightmost, 116.0, 1e-6);
}

TEST(RectClip, CutsToTheBoxOrDropsIt) {
    const std::optional<PageRect> cut = clippedRect({{-1e30, 40}, 2e30, 20, {}, {}}, squareBox());
    ASSERT_TRUE(cut.has_value());
    EXPECT_DOUBLE_EQ(cut->corner.x, -16.0);
    EXPECT_DOUBLE_EQ(cut->widthPx, 132.0);
    EXPECT_DOUBLE_EQ(cut->corner.y, 40.0);
    EXPECT_DOUBLE_EQ(cut->heightPx, 20.0);
    EXPECT_FALSE(clippedRect({{200, 200}, 10, 10, {}, {}}, squareBox()).has_value());
}

}  // namespace
}  // namespace lumepath::report
