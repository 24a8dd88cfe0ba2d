// Key commands of the main screen and the limits every value edit enforces.
#include "app/commands.h"

#include <string>

#include "app/load_command.h"
#include "app/questions.h"
#include "app/save_command.h"
#include "core/palette.h"
#include "core/single_precision.h"
#include "optics/catalogue.h"

namespace lumepath {

namespace {

constexpr int prismRowMarkerWidthPx = 150;
constexpr int valueRowMarkerWidthPx = 55;
// One more than the row pitch of 16, so the outlines of neighbouring value rows overlap: with the
// upper top at 100, its bottom edge is at 117 and the next outline begins at 116.
constexpr int markerHeightPx = 17;
constexpr int valueMarkerLeftPx = 155;
constexpr int valueRowPitchPx = 16;
constexpr int prismRowToFirstValueRowPx = 64;  // the outline's drop from row 1 to row 2

constexpr float maxFieldStop = 50.8f;
// Stands in for a value at or below zero and is no minimum: 0.01 times 0.9 gives 0.009, which
// passes.
constexpr float smallestLength = 0.01f;
constexpr float minimumFocalRatio = 2.0f;
constexpr float prismReachFactor = 0.66667f;  // glass path that must fit in front of the stop

void drawMarkerOutline(Screen& screen, const ViewState& view, int widthPx, int colour) {
    screen.drawBox(view.markerLeft, view.markerTop, view.markerLeft + widthPx,
                   view.markerTop + markerHeightPx, colour);
}

// The old outline is blackened before the row and position change, because it is found from them.
// Erasing after drawing the new one would also cut into it where the two overlap.
void moveSelectionUp(Screen& screen, ViewState& view) {
    if (view.selectedRow == 1) {
        return;
    }
    drawMarkerOutline(screen, view, valueRowMarkerWidthPx, palette::black);
    --view.selectedRow;
    if (view.selectedRow >= 2) {
        view.markerTop = static_cast<std::int16_t>(view.markerTop - valueRowPitchPx);
        drawMarkerOutline(screen, view, valueRowMarkerWidthPx, palette::white);
    } else {
        // Back on the prism row the outline starts at x 1, not at the 3 it
        // had after start-up; the shift is part of how the screen looks.
        view.markerTop = static_cast<std::int16_t>(view.markerTop - prismRowToFirstValueRowPx);
        view.markerLeft = 1;
        drawMarkerOutline(screen, view, prismRowMarkerWidthPx, palette::white);
    }
}

void moveSelectionDown(Screen& screen, ViewState& view) {
    if (view.selectedRow == 5) {
        return;
    }
    if (view.selectedRow >= 2) {
        drawMarkerOutline(screen, view, valueRowMarkerWidthPx, palette::black);
    } else {
        drawMarkerOutline(screen, view, prismRowMarkerWidthPx, palette::black);
        view.markerLeft = valueMarkerLeftPx;
    }
    ++view.selectedRow;
    // With row 1 at top T, rows 2 to 5 lie at T+64, T+80, T+96 and T+112. The row number is
    // already the new one here.
    view.markerTop = static_cast<std::int16_t>(
        view.markerTop + (view.selectedRow == 2 ? prismRowToFirstValueRowPx : valueRowPitchPx));
    drawMarkerOutline(screen, view, valueRowMarkerWidthPx, palette::white);
}

// Wraps at both ends: a step of -1 from type 1 gives 0 and so the last entry, and +1 from the last
// gives 1. The new type must be stored before applyCatalogueEntry, which receives nothing but the
// design.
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

// Calculates in double and narrows once at the end. The factors 1.1 and 0.9 do not undo each
// other: 100 becomes 110, then 99.
float changed(float value, float number, EditKind kind) {
    const double widenedValue = value;
    const double widenedNumber = number;
    return storeSingle(kind == EditKind::Addend ? widenedValue + widenedNumber
                                                : widenedValue * widenedNumber);
}

struct StepKey {
    char key;
    float number;
    EditKind kind;
};

// handleKey looks here last, so a character it already handles, such as '8' or 'S', would have no
// effect as an entry.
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
                      palette::white);
}

// Changes the design in place: first the selected value with the limits tied to its row, then the
// limits common to rows 2 to 5. The derived quantities are read only, and just for the stop
// distance of a prism design; they are not recalculated after the change.
void editSelectedValue(Design& design, std::int16_t selectedRow, float number, EditKind kind,
                       const DerivedQuantities& derived) {
    float& diameter = design.objectiveDiameter;
    float& focalLength = design.objectiveFocalLength;
    float& fieldStop = design.fieldStopDiameter;
    float& stopDistance = design.stopDistance;
    const double minorAxis = design.frontAperture;  // read for mirrors only
    const double glassPath = design.prismThickness;
    const bool mirror = isMirrorDesign(design);

    switch (selectedRow) {
        case 2:
            diameter = changed(diameter, number, kind);
            // Must come before the quotient, which divides by the diameter.
            if (diameter <= 0.0f) {
                diameter = smallestLength;
            }
            // The diameter gives way, not the focal length: at focal length 1000, a diameter of
            // 600 gives a ratio of 1.67 and is cut to 500.
            if (checkedQuotient(focalLength, diameter) < minimumFocalRatio) {
                diameter = storeSingle(static_cast<double>(focalLength) / minimumFocalRatio);
            }
            break;
        case 3:
            focalLength = changed(focalLength, number, kind);
            if (checkedQuotient(focalLength, diameter) < minimumFocalRatio) {
                focalLength = storeSingle(minimumFocalRatio * static_cast<double>(diameter));
            }
            if (!mirror) {
                // With a glass path of 90 and a stop distance of 150 the focal length is at least
                // about 210. This can only raise it, so the focal ratio secured above still holds.
                const float shortest = storeSingle(prismReachFactor * glassPath + stopDistance);
                if (shortest > focalLength) {
                    focalLength = shortest;
                }
            } else {
                const float shortest = storeSingle(minorAxis / 2.0 + stopDistance);
                if (shortest > focalLength) {
                    focalLength = shortest;
                }
            }
            break;
        case 4:
            fieldStop = changed(fieldStop, number, kind);
            break;
        case 5:
            stopDistance = changed(stopDistance, number, kind);
            if (!mirror) {
                // Here the whole glass path counts: a focus path of 200 and glass of 90 leave at
                // most 110 for the stop distance. Glass longer than the focus path gives a
                // negative result, which the last check below turns into 0.01.
                if (storeSingle(static_cast<double>(stopDistance) + glassPath) >
                    derived.focusPathLength) {
                    stopDistance =
                        storeSingle(static_cast<double>(derived.focusPathLength) - glassPath);
                }
            } else {
                // Minor axis 50 and focal length 1000 allow 25 to 975. The upper limit is applied
                // second, so it wins if the two cross.
                const float halfAxis = storeSingle(minorAxis / 2.0);
                if (halfAxis > stopDistance) {
                    stopDistance = halfAxis;
                }
                const float farthest =
                    storeSingle(static_cast<double>(focalLength) - minorAxis / 2.0);
                if (farthest < stopDistance) {
                    stopDistance = farthest;
                }
            }
            break;
        default:
            return;
    }
    if (fieldStop <= 0.0f) {
        fieldStop = smallestLength;
    }
    if (fieldStop > maxFieldStop) {
        fieldStop = maxFieldStop;
    }
    if (stopDistance <= 0.0f) {
        stopDistance = smallestLength;
    }
}

Task<bool> confirmQuit(Screen& screen, KeyWait& keys) {
    const std::string answer =
        co_await askOnQuestionRow(screen, keys, confirmationColour, "Definitely Quit (Y/N) ");
    if (isYes(answer)) {
        co_return true;  // the program ends at once; nothing more is drawn
    }
    blankQuestionRow(screen);
    co_return false;
}

// A coroutine that keeps references, so the screen, folder, design and view must outlive the task.
// The key's text is needed only until its character is copied, before the first wait.
Task<KeyOutcome> handleKey(Screen& screen, KeyWait& keys, Folder& folder, std::string_view key,
                           Design& design, ViewState& view, const DerivedQuantities& derived) {
    // Also turns away an empty key, on which front() would be undefined.
    if (key.size() != 1) {
        co_return KeyOutcome::KeepPolling;  // keys without a character mean nothing here
    }
    const char character = key.front();
    switch (character) {
        case 'R':
        case 'r':
            // The sign alone selects the view, so a second press restores the first.
            view.raysShown = static_cast<std::int16_t>(-view.raysShown);
            co_return KeyOutcome::RedrawAll;
        case 'Q':
        case 'q':
            co_return co_await confirmQuit(screen, keys) ? KeyOutcome::EndProgram
                                                         : KeyOutcome::KeepPolling;
        case 'S':
        case 's':
            co_return co_await saveDesign(screen, keys, folder, design, view);
        case 'L':
        case 'l':
            co_return co_await confirmLoad(screen, keys);
        case '8':
            // The move repaints the marker itself, so no full redraw is needed.
            moveSelectionUp(screen, view);
            co_return KeyOutcome::KeepPolling;
        case '2':
            moveSelectionDown(screen, view);
            co_return KeyOutcome::KeepPolling;
        default:
            break;
    }
    // Must precede the table search: '4' and '6' are step keys too, but on this row they change
    // the catalogue type, and the other step keys do nothing.
    if (view.selectedRow == 1) {
        if (character == '4' || character == '6') {
            stepCatalogue(design, character == '4' ? -1 : 1);
            co_return KeyOutcome::RedrawAll;
        }
        co_return KeyOutcome::KeepPolling;
    }
    for (const StepKey& step : stepKeys) {
        if (step.key == character) {
            editSelectedValue(design, view.selectedRow, step.number, step.kind, derived);
            co_return KeyOutcome::RedrawAll;
        }
    }
    co_return KeyOutcome::KeepPolling;
}

}  // namespace lumepath
