// The text of the main screen: file line, help block, prism line, the design
// values with their labels, and the derived quantities. The panel also runs
// both stages of the optical calculation at the points where their results
// are first needed, so a failing formula leaves exactly the rows before it.
#include "panel/text_panel.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "core/palette.h"
#include "numbers/field_format.h"

namespace lumepath {

namespace {

// The panel's colours by their palette names; grey is the light grey that
// start-up sets into its entry.
using palette::blue;
using palette::cyan;
using palette::green;
using palette::grey;
using palette::lightBlue;
using palette::lightCyan;
using palette::lightGreen;
using palette::lightGrey;
using palette::lightRed;
using palette::red;
using palette::white;

constexpr int labelColumn = 2;
constexpr int valueColumn = 21;
constexpr int derivedLabelColumn = 29;
constexpr int derivedValueColumn = 33;

struct TextPiece {
    std::string_view text;
    int colour;
};

// One item of the help block: up to three pieces written one after the other
// from its cell, the last of them ending the row. Unused pieces are empty.
struct HelpItem {
    int row;
    int column;
    std::array<TextPiece, 3> pieces;
};

// Keys stand in white, what they do in grey; on the two right-hand columns
// each key sits between a grey "<" and the ">" that begins its description.
constexpr std::array<HelpItem, 12> helpItems = {{
    {25, 30, {{{"ENABLE NUMLOCK!", grey}}}},
    {26, 30, {{{"NUMPAD 8/2", white}, {": U/D", grey}}}},
    {27, 30, {{{"4/6", white}, {": sel. prism", grey}}}},
    {28, 30, {{{"... and -/+ 10%", grey}}}},
    {25, 49, {{{"<", grey}, {"- =", white}, {"> -/+ 0.1", grey}}}},
    {26, 49, {{{"<", grey}, {"[ ]", white}, {"> -/+ 1", grey}}}},
    {27, 49, {{{"<", grey}, {"; '", white}, {"> -/+ 10", grey}}}},
    {28, 49, {{{"<", grey}, {", .", white}, {"> -/+ 100", grey}}}},
    {25, 66, {{{"<", grey}, {"R", white}, {">ay toggle", grey}}}},
    {26, 66, {{{"<", grey}, {"S", white}, {">ave file", grey}}}},
    {27, 66, {{{"<", grey}, {"L", white}, {">oad file", grey}}}},
    {28, 66, {{{"<", grey}, {"Q", white}, {">uit", grey}}}},
}};

enum class ShownFor { PrismDesigns, MirrorDesigns, AllDesigns };

// A design value with its label; rows that do not apply to the kind of
// design stay empty.
struct ValueRow {
    int row;
    std::string_view label;
    int labelColour;
    float Design::*value;
    int valueColour;
    ShownFor shownFor;
};

// In drawing order. A mirror has one aperture and no glass, so it shows row 3
// under its own label and leaves rows 4 and 5 empty.
constexpr std::array<ValueRow, 9> valueRows = {{
    {3, " (minor axis)", blue, &Design::frontAperture, lightBlue, ShownFor::MirrorDesigns},
    {3, " (front aperture)", green, &Design::frontAperture, lightGreen, ShownFor::PrismDesigns},
    {4, " (rear aperture)", blue, &Design::rearAperture, lightBlue, ShownFor::PrismDesigns},
    {5, " (prism thickness)", grey, &Design::prismThickness, lightGrey, ShownFor::PrismDesigns},
    {6, "Obj. diam.", cyan, &Design::objectiveDiameter, lightCyan, ShownFor::AllDesigns},
    {7, "Obj. f.l.", cyan, &Design::objectiveFocalLength, lightCyan, ShownFor::AllDesigns},
    {8, "Field stop diam.", red, &Design::fieldStopDiameter, lightRed, ShownFor::AllDesigns},
    {9, "Prism to stop", blue, &Design::stopDistance, lightBlue, ShownFor::PrismDesigns},
    {9, "Diag. to stop", blue, &Design::stopDistance, lightBlue, ShownFor::MirrorDesigns},
}};

bool shownFor(ShownFor rule, const Design& design) {
    switch (rule) {
        case ShownFor::PrismDesigns:
            return !isMirrorDesign(design);
        case ShownFor::MirrorDesigns:
            return isMirrorDesign(design);
        case ShownFor::AllDesigns:
            return true;
    }
    return false;
}

void lineAt(Screen& screen, int colour, int row, int column, std::string_view text) {
    screen.setTextColour(colour);
    screen.moveCursor(row, column);
    screen.writeLine(text);
}

void drawHelpBlock(Screen& screen) {
    for (const HelpItem& item : helpItems) {
        screen.moveCursor(item.row, item.column);
        for (std::size_t index = 0; index < item.pieces.size(); ++index) {
            const TextPiece& piece = item.pieces[index];
            const bool last =
                index + 1 == item.pieces.size() || item.pieces[index + 1].text.empty();
            screen.setTextColour(piece.colour);
            if (last) {
                screen.writeLine(piece.text);
                break;
            }
            screen.writeText(piece.text);
        }
    }
}

void drawDerivedBlock(Screen& screen, const Design& design, const DerivedQuantities& derived) {
    lineAt(screen, cyan, 6, derivedLabelColumn, "eff");
    screen.moveCursor(6, derivedValueColumn);
    if (apertureLimited(derived)) {
        // The front face cuts the cone: show what is left, and flag it.
        screen.setTextColour(lightRed);
        screen.writeText(formatField(derived.effectiveAperture, effectiveApertureField));
        screen.writeLine("!");
    } else {
        screen.setTextColour(lightCyan);
        screen.writeLine(formatField(design.objectiveDiameter, effectiveApertureField));
    }

    lineAt(screen, cyan, 7, derivedLabelColumn, "f/");
    lineAt(screen, lightCyan, 7, derivedValueColumn,
           formatField(derived.focalRatio, twoDecimalField));

    lineAt(screen, red, 8, derivedLabelColumn, "FOV");
    lineAt(screen, lightRed, 8, derivedValueColumn,
           formatField(derived.fieldOfView, twoDecimalField));
}

}  // namespace

void drawTextPanel(Screen& screen, const Design& design, const std::string& currentFileName,
                   std::int16_t raysShown, DerivedQuantities& derived) {
    screen.setTextColour(grey);
    screen.moveCursor(1, 21);
    screen.writeText("CURRENT FILE:  ");
    screen.setTextColour(white);
    screen.writeLine(currentFileName);

    drawHelpBlock(screen);

    // A name longer than the catalogue's, read from a file, runs under the
    // pointer at column 21, which is written after it and covers it.
    screen.setTextColour(lightGrey);
    screen.moveCursor(2, labelColumn);
    screen.writeText(design.prismName);
    screen.writeLine("      ");
    lineAt(screen, grey, 2, valueColumn, "<-- NUMPAD 4/6 selects");

    for (const ValueRow& row : valueRows) {
        if (!shownFor(row.shownFor, design)) {
            continue;
        }
        lineAt(screen, row.labelColour, row.row, labelColumn, row.label);
        lineAt(screen, row.valueColour, row.row, valueColumn,
               formatField(design.*row.value, lengthField));
    }

    computeOpticalQuantities(design, derived);

    lineAt(screen, green, 10, labelColumn,
           isMirrorDesign(design) ? "Diag. to obj." : "Prism to obj.");
    lineAt(screen, lightGreen, 10, valueColumn,
           formatField(derived.objectiveDistance, lengthField));

    drawDerivedBlock(screen, design, derived);

    computeEndOnView(derived, raysShown);
}

}  // namespace lumepath
