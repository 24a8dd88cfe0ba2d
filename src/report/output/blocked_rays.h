// Which parts of the diagram's rays lie beyond a face that stops them.
//
// The main screen draws every rim ray from the objective's rim to the image
// point, whether or not the prism lets it through. The page keeps those
// lines and shows, dashed, the part of a ray beyond the first face it misses:
// a ray is stopped at a face when its height where it crosses the face's
// line lies outside the face's drawn aperture (its height exceeds the face's
// half aperture) by more than a hundredth of a pixel, which the screen could
// not show. Everything after that crossing, in this and the ray's later
// segments, is dashed.
//
// A ray is a chain of segments in the ray colours (cyan, light red) that
// starts on the objective's line, each next segment starting where the
// previous one ended. The faces are the vertical lines in the front- and
// rear-face colours (for a diagonal both stand at the same place). Lines of
// the end-on view and the outline start elsewhere and stay as they are.
#pragma once

#include <variant>
#include <vector>

#include "report/model/program_adapter.h"
#include "report/output/page.h"

namespace lumepath::report {

struct RayPiece {
    float x1;
    float y1;
    float x2;
    float y2;
    int paletteIndex;
    Stroke stroke;
};

using PanelPrimitive = std::variant<RayPiece, LayoutCircle>;

// The layout in its drawing order, each line as one solid piece or, where a
// face stops it, a solid piece up to the face and a dashed one beyond.
std::vector<PanelPrimitive> markBlockedRays(const std::vector<LayoutPrimitive>& layout);

}  // namespace lumepath::report
