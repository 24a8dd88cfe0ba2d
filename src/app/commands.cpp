// Key commands of the main screen and the limits every value edit enforces.
#include "app/commands.h"

#include <string>

#include "app/catalogue.h"
#include "app/load_command.h"
#include "app/questions.h"
#include "app/save_command.h"
#include "core/single_precision.h"

namespace lumepath {

namespace {

constexpr int markerColour = 15;
constexpr int erasedColour = 0;
constexpr int prismRowMarkerWidthPx = 150;
constexpr int valueRowMarkerWidthPx = 55;
constexpr int markerHeightPx = 17;
constexpr int valueMarkerLeftPx = 155;

constexpr float maxFieldStop = 50.8f;
constexpr float smallestLength = 0.01f;
constexpr float minimumFocalRatio = 2.0f;
constexpr float prismReachFactor = 0.66667f;  // glass path that must fit in front of the stop

void drawMarkerOutline(Screen& screen, const ViewState& view, int widthPx, int colour) {
    screen.drawBox(view.markerLeft, view.markerTop, view.markerLeft + widthPx,
                   view.markerTop + markerHeightPx, colour);
}

void moveSelectionUp(Screen& screen, ViewState& view) {
    if (view.selectedRow == 1) {
        return;
    }
    drawMarkerOutline(screen, view, valueRowMarkerWidthPx, erasedColour);
    --view.selectedRow;
    if (view.selectedRow >= 2) {
        view.markerTop = static_cast<std::int16_t>(view.markerTop - 16);
        drawMarkerOutline(screen, view, valueRowMarkerWidthPx, markerColour);
    } else {
        // Back on the prism row the outline starts at x 1, not at the 3 it
        // had after start-up; the shift is part of how the screen looks.
        view.markerTop = static_cast<std::int16_t>(view.markerTop - 64);
        view.markerLeft = 1;
        drawMarkerOutline(screen, view, prismRowMarkerWidthPx, markerColour);
    }
}

void moveSelectionDown(Screen& screen, ViewState& view) {
    if (view.selectedRow == 5) {
        return;
    }
    if (view.selectedRow >= 2) {
        drawMarkerOutline(screen, view, valueRowMarkerWidthPx, erasedColour);
    } else {
        drawMarkerOutline(screen, view, prismRowMarkerWidthPx, erasedColour);
        view.markerLeft = valueMarkerLeftPx;
    }
    ++view.selectedRow;
    view.markerTop = static_cast<std::int16_t>(view.markerTop + (view.selectedRow == 2 ? 64 : 16));
    drawMarkerOutline(screen, view, valueRowMarkerWidthPx, markerColour);
}

void stepCatalogue(Design& design, int step) {
    int type = design.prismType + step;
    if (step < 0 && type < 1) {
        type = catalogueSize;
    } else if (step > 0 && type > catalogueSize) {
        type = 1;
    }
    design.prismType = static_cast<std::int16_t>(type);
    applyCatalogueEntry(design);
}

float changed(float value, float number, EditKind kind) {
    const double v = value;
    const double n = number;
    return storeSingle(kind == EditKind::Addend ? v + n : v * n);
}

struct StepKey {
    char key;
    float number;
    EditKind kind;
};

constexpr StepKey stepKeys[] = {
    {'4', 0.9f, EditKind::Factor},    {'6', 1.1f, EditKind::Factor},
    {'-', -0.1f, EditKind::Addend},   {'=', 0.1f, EditKind::Addend},
    {'[', -1.0f, EditKind::Addend},   {']', 1.0f, EditKind::Addend},
    {';', -10.0f, EditKind::Addend},  {'\'', 10.0f, EditKind::Addend},
    {',', -100.0f, EditKind::Addend}, {'.', 100.0f, EditKind::Addend},
};

}  // namespace

void drawSelectionMarker(Screen& screen, const ViewState& view) {
    drawMarkerOutline(screen, view,
                      view.selectedRow == 1 ? prismRowMarkerWidthPx : valueRowMarkerWidthPx,
                      markerColour);
}

void editSelectedValue(Design& design, std::int16_t selectedRow, float number, EditKind kind,
                       const DerivedQuantities& derived) {
    float& D = design.objectiveDiameter;
    float& f = design.objectiveFocalLength;
    float& s = design.fieldStopDiameter;
    float& d = design.stopDistance;
    const double a = design.frontAperture;
    const double t = design.prismThickness;
    const bool mirror = isMirrorDesign(design);

    switch (selectedRow) {
        case 2:
            D = changed(D, number, kind);
            if (D <= 0.0f) {
                D = smallestLength;
            }
            if (checkedQuotient(f, D) < minimumFocalRatio) {
                D = storeSingle(static_cast<double>(f) / minimumFocalRatio);
            }
            break;
        case 3:
            f = changed(f, number, kind);
            if (checkedQuotient(f, D) < minimumFocalRatio) {
                f = storeSingle(minimumFocalRatio * static_cast<double>(D));
            }
            if (!mirror) {
                const float shortest = storeSingle(prismReachFactor * t + d);
                if (shortest > f) {
                    f = shortest;
                }
            } else {
                const float shortest = storeSingle(a / 2.0 + d);
                if (shortest > f) {
                    f = shortest;
                }
            }
            break;
        case 4:
            s = changed(s, number, kind);
            break;
        case 5:
            d = changed(d, number, kind);
            if (!mirror) {
                if (storeSingle(static_cast<double>(d) + t) > derived.focusPathLength) {
                    d = storeSingle(static_cast<double>(derived.focusPathLength) - t);
                }
            } else {
                const float halfAxis = storeSingle(a / 2.0);
                if (halfAxis > d) {
                    d = halfAxis;
                }
                const float farthest = storeSingle(static_cast<double>(f) - a / 2.0);
                if (farthest < d) {
                    d = farthest;
                }
            }
            break;
        default:
            return;
    }
    if (s <= 0.0f) {
        s = smallestLength;
    }
    if (s > maxFieldStop) {
        s = maxFieldStop;
    }
    if (d <= 0.0f) {
        d = smallestLength;
    }
}

bool confirmQuit(Screen& screen) {
    const std::string answer =
        askOnQuestionRow(screen, confirmationColour, "Definitely Quit (Y/N) ");
    if (isYes(answer)) {
        return true;  // the program ends at once; nothing more is drawn
    }
    blankQuestionRow(screen);
    return false;
}

KeyOutcome handleKey(Screen& screen, std::string_view key, Design& design, ViewState& view,
                     const DerivedQuantities& derived) {
    if (key.size() != 1) {
        return KeyOutcome::KeepPolling;  // keys without a character mean nothing here
    }
    const char c = key.front();
    switch (c) {
        case 'R':
        case 'r':
            view.raysShown = static_cast<std::int16_t>(-view.raysShown);
            return KeyOutcome::RedrawAll;
        case 'Q':
        case 'q':
            return confirmQuit(screen) ? KeyOutcome::EndProgram : KeyOutcome::KeepPolling;
        case 'S':
        case 's':
            return saveDesign(screen, design, view);
        case 'L':
        case 'l':
            return confirmLoad(screen);
        case '8':
            moveSelectionUp(screen, view);
            return KeyOutcome::KeepPolling;
        case '2':
            moveSelectionDown(screen, view);
            return KeyOutcome::KeepPolling;
        default:
            break;
    }
    if (view.selectedRow == 1) {
        if (c == '4' || c == '6') {
            stepCatalogue(design, c == '4' ? -1 : 1);
            return KeyOutcome::RedrawAll;
        }
        return KeyOutcome::KeepPolling;
    }
    for (const StepKey& step : stepKeys) {
        if (step.key == c) {
            editSelectedValue(design, view.selectedRow, step.number, step.kind, derived);
            return KeyOutcome::RedrawAll;
        }
    }
    return KeyOutcome::KeepPolling;
}

}  // namespace lumepath
