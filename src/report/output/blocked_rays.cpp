// Splits the diagram's rays where a face stops them.
#include "report/output/blocked_rays.h"

#include <algorithm>
#include <optional>

namespace lumepath::report {

namespace {

// With a face from 40 to 60, a ray at 60.005 passes and one at 60.02 is stopped.
constexpr double passingTolerancePx = 0.01;

// A face's aperture in drawing coordinates, where y grows downwards: top is the smaller y.
struct FaceLine {
    float x;
    float top;
    float bottom;
};

// Where a ray segment already handled ended, and whether the ray had been stopped by then. This is
// how the state passes from one segment to the next.
struct RayEnd {
    float x;
    float y;
    int paletteIndex;
    bool stopped;
};

bool isVertical(const LayoutLine& line) {
    return line.x1 == line.x2;
}

bool isRayColour(int paletteIndex) {
    return paletteIndex == palette::cyan || paletteIndex == palette::lightRed;
}

// A line may be drawn from either end, so its y values are sorted here; firstStop relies on top
// not exceeding bottom. The order of the faces does not matter to it.
std::vector<FaceLine> faceLines(const std::vector<LayoutPrimitive>& layout) {
    std::vector<FaceLine> faces;
    for (const LayoutPrimitive& primitive : layout) {
        const auto* line = std::get_if<LayoutLine>(&primitive);
        if (line != nullptr && isVertical(*line) &&
            (line->paletteIndex == palette::lightGreen ||
             line->paletteIndex == palette::lightBlue)) {
            faces.push_back({line->x1, std::min(line->y1, line->y2), std::max(line->y1, line->y2)});
        }
    }
    return faces;
}

// The objective is the first vertical line in its colour.
std::optional<float> objectiveX(const std::vector<LayoutPrimitive>& layout) {
    for (const LayoutPrimitive& primitive : layout) {
        const auto* line = std::get_if<LayoutLine>(&primitive);
        if (line != nullptr && isVertical(*line) && line->paletteIndex == palette::cyan) {
            return line->x1;
        }
    }
    return std::nullopt;
}

// Where along the segment (0 at its start, 1 at its end) the first face it
// crosses outside the face's aperture stands, if any.
std::optional<double> firstStop(const LayoutLine& line, const std::vector<FaceLine>& faces) {
    std::optional<double> first;
    // Never zero, because markBlockedRays sets vertical lines aside first. A negative run, for a
    // segment drawn leftwards, works just as well.
    const double run = static_cast<double>(line.x2) - line.x1;
    for (const FaceLine& face : faces) {
        const double along = (static_cast<double>(face.x) - line.x1) / run;
        // Both ends count, so a face standing where two segments join is tested on each of them.
        if (along < 0.0 || along > 1.0) {
            continue;
        }
        // For a segment from (100, 50) to (200, 90) and a face at x = 150 spanning 30 to 60, along
        // is 0.5 and the height 70, so the ray is stopped at 0.5.
        const double height = line.y1 + along * (static_cast<double>(line.y2) - line.y1);
        const bool misses =
            height < face.top - passingTolerancePx || height > face.bottom + passingTolerancePx;
        if (misses && (!first || along < *first)) {
            first = along;
        }
    }
    return first;
}

}  // namespace

// Works in one pass over the layout, so a ray's segments must come in the order the light travels:
// each looks up its predecessor among the ends recorded so far.
std::vector<PanelPrimitive> markBlockedRays(const std::vector<LayoutPrimitive>& layout) {
    const std::vector<FaceLine> faces = faceLines(layout);
    const std::optional<float> startX = objectiveX(layout);
    std::vector<RayEnd> ends;
    std::vector<PanelPrimitive> marked;
    for (const LayoutPrimitive& primitive : layout) {
        if (const auto* circle = std::get_if<LayoutCircle>(&primitive)) {
            marked.emplace_back(*circle);
            continue;
        }
        const auto& line = std::get<LayoutLine>(primitive);
        const RayPiece whole{line.x1, line.y1, line.x2, line.y2, line.paletteIndex, Stroke::Solid};
        if (!startX || isVertical(line) || !isRayColour(line.paletteIndex)) {
            marked.emplace_back(whole);
            continue;
        }
        // Three states: empty when the line belongs to no ray, false for a ray still passing, true
        // for one stopped earlier.
        std::optional<bool> stoppedBefore;
        if (line.x1 == *startX) {
            stoppedBefore = false;
        } else {
            // The match is exact, so a segment continues a ray only if it starts at the very
            // coordinates where the earlier one ended. The colour keeps apart rays of different
            // colours that meet at one point.
            const auto previous =
                std::find_if(ends.begin(), ends.end(), [&line](const RayEnd& end) {
                    return end.x == line.x1 && end.y == line.y1 &&
                           end.paletteIndex == line.paletteIndex;
                });
            if (previous != ends.end()) {
                stoppedBefore = previous->stopped;
            }
        }
        if (!stoppedBefore) {
            marked.emplace_back(whole);  // not a ray: a line of the end-on view
            continue;
        }
        if (*stoppedBefore) {
            marked.emplace_back(
                RayPiece{line.x1, line.y1, line.x2, line.y2, line.paletteIndex, Stroke::Dashed});
            // Recorded as stopped, so that the segments after this one are dashed too.
            ends.push_back({line.x2, line.y2, line.paletteIndex, true});
            continue;
        }
        const std::optional<double> stop = firstStop(line, faces);
        // Recorded for passing rays as well; without it the next segment would be taken for a line
        // that is no ray.
        ends.push_back({line.x2, line.y2, line.paletteIndex, stop.has_value()});
        if (!stop) {
            marked.emplace_back(whole);
            continue;
        }
        const auto pointAlong = [stop](float from, float to) {
            return static_cast<float>(from + *stop * (static_cast<double>(to) - from));
        };
        const float stopX = pointAlong(line.x1, line.x2);
        const float stopY = pointAlong(line.y1, line.y2);
        // A stop at the very start leaves no solid piece, and one at the very end no dashed piece;
        // in that case the dashes begin with the next segment. Otherwise both pieces share the
        // stop point and leave no gap.
        if (*stop > 0.0) {
            marked.emplace_back(
                RayPiece{line.x1, line.y1, stopX, stopY, line.paletteIndex, Stroke::Solid});
        }
        if (*stop < 1.0) {
            marked.emplace_back(
                RayPiece{stopX, stopY, line.x2, line.y2, line.paletteIndex, Stroke::Dashed});
        }
    }
    return marked;
}

}  // namespace lumepath::report
