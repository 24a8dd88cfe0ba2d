// Cutting a page's primitives to the canvas: segments by the parametric
// (Liang-Barsky) clip, polylines segment by segment, circles by their
// distance from the box.
#include "report/output/canvas_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumepath::report {

namespace {

// Wider than any stroke and its round cap on a page.
constexpr double marginPx = 16.0;
// A circle crossing the box is laid out as chords; the count bounds the work
// however large the circle is.
constexpr int mostArcPoints = 4096;
constexpr double chordErrorPx = 0.1;
constexpr double largestDrawnRadius = 4.0;

double boxDiagonal(const CanvasBox& box) {
    return std::hypot(box.right - box.left, box.bottom - box.top);
}

}  // namespace

CanvasBox canvasBox(const Page& page) {
    return {-marginPx, -marginPx, page.widthPx + marginPx, page.heightPx + marginPx};
}

bool containsPoint(const CanvasBox& box, const PagePoint& point) {
    return point.x >= box.left && point.x <= box.right && point.y >= box.top &&
           point.y <= box.bottom;
}

std::optional<ClippedSegment> clippedSegment(const PagePoint& from, const PagePoint& to,
                                             const CanvasBox& box) {
    if (containsPoint(box, from) && containsPoint(box, to)) {
        return ClippedSegment{from, to, 0.0};
    }
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    double enter = 0.0;
    double leave = 1.0;
    int enterEdge = -1;
    int leaveEdge = -1;
    // Each pair is the step across one edge and the room before that edge:
    // left, right, top, bottom.
    const double steps[4] = {-dx, dx, -dy, dy};
    const double rooms[4] = {from.x - box.left, box.right - from.x, from.y - box.top,
                             box.bottom - from.y};
    for (int edge = 0; edge < 4; ++edge) {
        if (!std::isfinite(steps[edge]) || !std::isfinite(rooms[edge])) {
            return std::nullopt;
        }
        if (steps[edge] == 0.0) {
            if (rooms[edge] < 0.0) {
                return std::nullopt;
            }
            continue;
        }
        const double at = rooms[edge] / steps[edge];
        if (steps[edge] < 0.0 && at > enter) {
            enter = at;
            enterEdge = edge;
        } else if (steps[edge] > 0.0 && at < leave) {
            leave = at;
            leaveEdge = edge;
        }
    }
    if (!(enter <= leave)) {
        return std::nullopt;
    }
    // A cut end is put on its edge from that edge's own coordinate: from a
    // fraction of a segment 1E30 px long it would land anywhere.
    const double edges[4] = {box.left, box.right, box.top, box.bottom};
    const auto onEdge = [&](int edge, const PagePoint& kept) {
        if (edge < 2) {
            return PagePoint{edges[edge], from.y + (edges[edge] - from.x) * (dy / dx)};
        }
        return edge < 4 ? PagePoint{from.x + (edges[edge] - from.y) * (dx / dy), edges[edge]}
                        : kept;
    };
    const PagePoint start = enterEdge < 0 ? from : onEdge(enterEdge, from);
    const PagePoint end = leaveEdge < 0 ? to : onEdge(leaveEdge, to);
    // The fractions along a very long segment are too coarse to tell a
    // segment that grazes the box from one that misses it; the ends on the
    // edges tell.
    const CanvasBox slack{box.left - 1.0, box.top - 1.0, box.right + 1.0, box.bottom + 1.0};
    if (!containsPoint(slack, start) || !containsPoint(slack, end)) {
        return std::nullopt;
    }
    return ClippedSegment{start, end, std::hypot(start.x - from.x, start.y - from.y)};
}

std::vector<std::vector<PagePoint>> clippedPolyline(const std::vector<PagePoint>& points,
                                                    const CanvasBox& box) {
    if (std::all_of(points.begin(), points.end(),
                    [&box](const PagePoint& point) { return containsPoint(box, point); })) {
        return {points};
    }
    std::vector<std::vector<PagePoint>> runs;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::optional<ClippedSegment> piece = clippedSegment(points[i - 1], points[i], box);
        if (!piece) {
            continue;
        }
        // A piece that starts where the run before it ended carries that run
        // on, so its joins stay joins.
        const bool carriesOn = !runs.empty() && runs.back().back().x == piece->from.x &&
                               runs.back().back().y == piece->from.y;
        if (!carriesOn) {
            runs.push_back({piece->from});
        }
        runs.back().push_back(piece->to);
    }
    std::erase_if(runs, [](const std::vector<PagePoint>& run) { return run.size() < 2; });
    return runs;
}

CircleReach circleReach(const PageCircle& circle, const CanvasBox& box) {
    const double r = std::abs(circle.radiusPx);
    if (!std::isfinite(r) || !std::isfinite(circle.centre.x) || !std::isfinite(circle.centre.y)) {
        return CircleReach::Missed;
    }
    if (circle.centre.x - r >= box.left && circle.centre.x + r <= box.right &&
        circle.centre.y - r >= box.top && circle.centre.y + r <= box.bottom) {
        return CircleReach::AsItIs;
    }
    // The ring misses the box when the box's nearest point is beyond the
    // ring or its farthest corner is within it.
    const double nearX = std::clamp(circle.centre.x, box.left, box.right);
    const double nearY = std::clamp(circle.centre.y, box.top, box.bottom);
    const double nearest = std::hypot(circle.centre.x - nearX, circle.centre.y - nearY);
    const double farX =
        std::max(std::abs(circle.centre.x - box.left), std::abs(circle.centre.x - box.right));
    const double farY =
        std::max(std::abs(circle.centre.y - box.top), std::abs(circle.centre.y - box.bottom));
    const double farthest = std::hypot(farX, farY);
    if (nearest > r || farthest < r) {
        return CircleReach::Missed;
    }
    // cairo draws a circle a few canvases wide well enough; only a larger
    // one needs laying out here.
    return r <= largestDrawnRadius * boxDiagonal(box) ? CircleReach::AsItIs : CircleReach::Arc;
}

std::vector<PagePoint> arcNearBox(const PageCircle& circle, const CanvasBox& box) {
    const double r = std::abs(circle.radiusPx);
    const double middleX = 0.5 * (box.left + box.right);
    const double middleY = 0.5 * (box.top + box.bottom);
    const double towardBox = std::atan2(middleY - circle.centre.y, middleX - circle.centre.x);
    // The whole box lies within this angle either side of the direction to
    // its middle, seen from the centre, unless the circle is small enough to
    // go all round.
    const double halfAngle = std::min(std::numbers::pi, 2.0 * boxDiagonal(box) / r);
    // A chord of angle a parts from its arc by r (1 - cos(a / 2)) = r a^2 / 8.
    const double chordAngle = std::sqrt(8.0 * chordErrorPx / r);
    const int pieces =
        std::clamp(static_cast<int>(std::ceil(2.0 * halfAngle / chordAngle)), 8, mostArcPoints);
    std::vector<PagePoint> points;
    for (int i = 0; i <= pieces; ++i) {
        const double angle = towardBox - halfAngle + 2.0 * halfAngle * i / pieces;
        points.push_back(
            {circle.centre.x + r * std::cos(angle), circle.centre.y + r * std::sin(angle)});
    }
    return points;
}

std::optional<PageRect> clippedRect(const PageRect& rect, const CanvasBox& box) {
    const double left = std::max(box.left, std::min(rect.corner.x, rect.corner.x + rect.widthPx));
    const double right = std::min(box.right, std::max(rect.corner.x, rect.corner.x + rect.widthPx));
    const double top = std::max(box.top, std::min(rect.corner.y, rect.corner.y + rect.heightPx));
    const double bottom =
        std::min(box.bottom, std::max(rect.corner.y, rect.corner.y + rect.heightPx));
    if (!(left <= right && top <= bottom)) {
        return std::nullopt;
    }
    if (containsPoint(box, rect.corner) &&
        containsPoint(box, {rect.corner.x + rect.widthPx, rect.corner.y + rect.heightPx})) {
        return rect;
    }
    PageRect cut = rect;
    cut.corner = {left, top};
    cut.widthPx = right - left;
    cut.heightPx = bottom - top;
    return cut;
}

}  // namespace lumepath::report
