// The exit pupil's drawing. Both pupils share one scale, so that the
// narrowing at the edge of the field shows as it is.
#include "report/output/exit_pupil_page.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "report/output/figure_text.h"

namespace lumepath::report {

namespace {

constexpr double titleHeightPx = 20.0;
constexpr double labelHeightPx = 30.0;
constexpr double captionHeightPx = 28.0;
constexpr double panelGapPx = 10.0;
constexpr double eyePupilsMm[] = {7.0, 5.0};
constexpr int dashesPerCircle = 32;
// Neighbouring cells overlap by this much so that no seam of the page's
// background shows between them.
constexpr double cellOverlapPx = 1.0;

constexpr Colour black{0, 0, 0};
constexpr Colour darkGrey{80, 80, 80};
constexpr Colour skyDark{22, 22, 30};
constexpr Colour referenceGrey{150, 170, 200};
constexpr Colour keptAll{255, 244, 214};
constexpr Colour keptNone{60, 60, 60};

void dashedCircle(PagePoint centre, double radiusPx, std::vector<PageItem>& items) {
    const double step = 2.0 * std::numbers::pi / dashesPerCircle;
    for (int dash = 0; dash < dashesPerCircle; ++dash) {
        PagePolyline arc{{}, referenceGrey, 1.0};
        for (int point = 0; point <= 3; ++point) {
            const double angle = step * (dash + point / 6.0);
            arc.points.push_back(
                {centre.x + radiusPx * std::cos(angle), centre.y - radiusPx * std::sin(angle)});
        }
        items.emplace_back(std::move(arc));
    }
}

void addPupil(const PupilShading& shading, PagePoint centre, double pxPerMm, bool eyeReference,
              std::vector<PageItem>& items) {
    const double sidePx = shading.cellMm * pxPerMm;
    // A row's cells lie side by side, so a run of them in one shade is drawn
    // as one rectangle: the same pixels, with a fraction of the elements.
    const std::vector<PupilCell>& cells = shading.cells;
    std::vector<PageRect> runs;
    for (std::size_t first = 0; first < cells.size();) {
        const Colour shade = pupilShade(cells[first].kept);
        std::size_t end = first + 1;
        while (end < cells.size() && cells[end].yMm == cells[first].yMm &&
               pupilShade(cells[end].kept) == shade) {
            ++end;
        }
        // Page y runs downwards; the field point's direction is up.
        const double leftPx = centre.x + cells[first].xMm * pxPerMm - sidePx / 2.0;
        const double rightPx = centre.x + cells[end - 1].xMm * pxPerMm + sidePx / 2.0;
        runs.push_back(PageRect{{leftPx, centre.y - cells[first].yMm * pxPerMm - sidePx / 2.0},
                                rightPx - leftPx + cellOverlapPx,
                                sidePx + cellOverlapPx,
                                shade,
                                std::nullopt});
        first = end;
    }
    // The runs of one shade go one after another (the shades in the order
    // they first come), so that the SVG writes each shade as one element.
    // Neighbouring runs overlap only by the seam's pixel, where either of
    // their nearly equal shades will do.
    std::vector<Colour> shades;
    for (const PageRect& run : runs) {
        if (std::find(shades.begin(), shades.end(), *run.fill) == shades.end()) {
            shades.push_back(*run.fill);
        }
    }
    for (const Colour& shade : shades) {
        for (const PageRect& run : runs) {
            if (*run.fill == shade) {
                items.emplace_back(run);
            }
        }
    }
    if (eyeReference) {
        for (const double diameterMm : eyePupilsMm) {
            dashedCircle(centre, diameterMm / 2.0 * pxPerMm, items);
        }
    }
}

// Lines of grey text one under the other, the first's baseline at `first`.
void addLines(PagePoint first, std::vector<std::string> lines, double sizePx, TextAnchor alignment,
              std::vector<PageItem>& items) {
    double baselineY = first.y;
    for (std::string& line : lines) {
        items.emplace_back(PageText{{first.x, baselineY},
                                    std::move(line),
                                    sizePx,
                                    alignment,
                                    TextWeight::Normal,
                                    darkGrey});
        baselineY += sizePx + 2.0;
    }
}

std::string sizeText(const PupilShading& shading) {
    if (shading.cells.empty()) {
        return "dark";
    }
    if (std::abs(shading.alongMm - shading.acrossMm) < 0.005f) {
        return millimetres(shading.alongMm, 2);
    }
    return fixedText(shading.alongMm, 2) + " x " + millimetres(shading.acrossMm, 2);
}

}  // namespace

Colour pupilShade(double kept) {
    const double share = std::clamp(kept, 0.0, 1.0);
    const auto channel = [share](std::uint8_t none, std::uint8_t all) {
        return static_cast<std::uint8_t>(std::lround(none + share * (all - none)));
    };
    return {channel(keptNone.red, keptAll.red), channel(keptNone.green, keptAll.green),
            channel(keptNone.blue, keptAll.blue)};
}

std::string exitPupilTitle(const ExitPupilFigures& pupil) {
    if (!pupil.magnification) {
        return "Lit objective";
    }
    const std::string power = trimmedText(*pupil.magnification, 1) + "×";
    if (!pupil.eyepieceFocalLengthMm) {
        return "Exit pupil at " + power;
    }
    return "Exit pupil, " + trimmedText(*pupil.eyepieceFocalLengthMm, 1) + " mm eyepiece (" +
           power + ")";
}

void appendExitPupilItems(const ExitPupilFigures& pupil, const PageBox& box,
                          std::vector<PageItem>& items) {
    const bool eyeReference = pupil.magnification.has_value();
    items.emplace_back(PageText{{box.corner.x, box.corner.y + 14.0},
                                exitPupilTitle(pupil),
                                12.0,
                                TextAnchor::Start,
                                TextWeight::Bold,
                                black});
    const double panelWidthPx = (box.widthPx - panelGapPx) / 2.0;
    const double panelHeightPx = box.heightPx - titleHeightPx - labelHeightPx - captionHeightPx;
    const double sidePx = std::max(0.0, std::min(panelWidthPx, panelHeightPx));
    double largestMm = eyeReference ? eyePupilsMm[0] : 0.0;
    for (const PupilShading* shading : {&pupil.onAxis, &pupil.edge}) {
        largestMm = std::max({largestMm, static_cast<double>(shading->alongMm),
                              static_cast<double>(shading->acrossMm)});
    }
    // A tenth to spare around the largest of the pupils and the eye's.
    const double pxPerMm = largestMm > 0.0 ? sidePx / (1.1 * largestMm) : 0.0;

    const struct {
        const PupilShading& shading;
        const char* label;
    } panels[] = {{pupil.onAxis, "on axis"}, {pupil.edge, "at the stop's edge"}};
    const double panelTopPx = box.corner.y + titleHeightPx;
    double left = box.corner.x;
    for (const auto& panel : panels) {
        const PagePoint corner{left + (panelWidthPx - sidePx) / 2.0, panelTopPx};
        items.emplace_back(PageRect{corner, sidePx, sidePx, skyDark, std::nullopt});
        items.emplace_back(PageClip{corner, sidePx, sidePx});
        addPupil(panel.shading, {corner.x + sidePx / 2.0, corner.y + sidePx / 2.0}, pxPerMm,
                 eyeReference, items);
        items.emplace_back(PageClipEnd{});
        // The name and the size on lines of their own, so that a long size
        // stays within its half of the box.
        addLines({left + panelWidthPx / 2.0, corner.y + sidePx + 14.0},
                 {std::string(panel.label), sizeText(panel.shading)}, 11.0, TextAnchor::Middle,
                 items);
        left += panelWidthPx + panelGapPx;
    }
    std::vector<std::string> caption{"light: all kept; grey: leaks out"};
    if (eyeReference) {
        caption.emplace_back("dashed: the eye's 7 and 5 mm pupils");
    }
    addLines({box.corner.x, panelTopPx + sidePx + labelHeightPx + 12.0}, std::move(caption), 10.0,
             TextAnchor::Start, items);
}

}  // namespace lumepath::report
