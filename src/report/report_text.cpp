// Text layout of the report. The figures the main screen also shows are
// written through its own number fields, so they agree to the last digit.
#include "report/report_text.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

#include "core/utf8.h"
#include "report/figure_text.h"

namespace lumepath::report {

namespace {

// Columns are measured in characters, not bytes, because of the degree sign.
std::size_t textWidth(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character counts
    // once: "45°" is four bytes but three characters.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
}

enum class Alignment { Left, Right };

// Rows of cells laid out in columns two blanks apart; the first column is
// aligned as firstColumn says, the others as otherColumns. The last cell of
// a row shorter than the table (a sentence in place of figures) runs on
// across the columns the row lacks, left-aligned, and widens none of them.
std::string tableText(const std::vector<std::vector<std::string>>& rows, const std::string& indent,
                      Alignment firstColumn = Alignment::Left,
                      Alignment otherColumns = Alignment::Right) {
    // Three passes: the widest row sets the number of columns, then the cells set the widths, then
    // the lines are written. The widths need the column count first, because it decides which
    // cells run on.
    std::size_t columns = 0;
    for (const auto& row : rows) {
        columns = std::max(columns, row.size());
    }
    // True for the last cell of a short row. In a table of eight columns, the fifth cell of a
    // five-cell row runs on. A row with a single cell is exempt and is measured and padded like
    // the others.
    const auto runsOn = [columns](const std::vector<std::string>& row, std::size_t column) {
        return column > 0 && column + 1 == row.size() && row.size() < columns;
    };
    std::vector<std::size_t> widths(columns, 0);
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (!runsOn(row, column)) {
                widths[column] = std::max(widths[column], textWidth(row[column]));
            }
        }
    }
    std::string text;
    for (const auto& row : rows) {
        std::string line = indent;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += column == 0 ? "" : "  ";
            if (runsOn(row, column)) {
                line += row[column];
                break;
            }
            // The subtraction is unsigned but cannot wrap: a cell that gets here did not run on in
            // the width pass either, so its column is at least as wide as its text.
            const std::string padding(widths[column] - textWidth(row[column]), ' ');
            const bool left = (column == 0 ? firstColumn : otherColumns) == Alignment::Left;
            line += left ? row[column] + padding : padding + row[column];
        }
        // Removes the padding at the end of the line. For a line of blanks only, find_last_not_of
        // gives npos, and npos + 1 is 0, so the whole line is cleared.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

// The "!" of a limited aperture sticks out to the right of the column.
template <typename Figures>
std::string effectiveInColumn(const Figures& figures) {
    // A template because it is called both with the screen's figures and with those of the chosen
    // glass; either type must have apertureLimited.
    const std::string text = screenEffective(figures);
    return figures.apertureLimited ? text : besideMark(text);
}

std::string magnitudesText(const IlluminationPoint& point) {
    // An empty magnitudesLost means there is no figure to write, and the word takes its place.
    return point.magnitudesLost ? fixedText(*point.magnitudesLost, 2) + " mag" : "dark";
}

std::string reflectionText(const GlassFigures& glass) {
    switch (glass.reflection) {
        case Reflection::NoGlass:
            return "no glass: a mirror reflects at any angle";
        case Reflection::Total:
            return "total";
        case Reflection::PartlyLost:
            return "NOT total: the steepest rays leak out";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator is not handled.
    return "";
}

void writeDesignBlock(std::ostringstream& out, const DesignReport& report) {
    const Design& design = report.design;
    const bool mirror = isMirrorDesign(design);
    out << printableUtf8(report.file) << ": " << printableUtf8(design.prismName)
        << " (catalogue row " << design.prismType << ", " << (mirror ? "diagonal mirror" : "prism")
        << ")\n";
    // Both columns are left-aligned because the second holds phrases, not figures. Every row has
    // two cells, so none runs on and the labels set the width of the first column.
    out << tableText({{"Objective", screenLength(design.objectiveDiameter) + ", focal length " +
                                        screenLength(design.objectiveFocalLength)},
                      {mirror ? "Diagonal" : "Prism",
                       mirror ? "minor axis " + screenLength(design.frontAperture)
                              : "front " + screenLength(design.frontAperture) + ", rear " +
                                    screenLength(design.rearAperture) + ", glass path " +
                                    screenLength(design.prismThickness)},
                      {"Field stop", screenLength(design.fieldStopDiameter) + ", " +
                                         (mirror ? "diagonal" : "prism") + " to stop " +
                                         screenLength(design.stopDistance)}},
                     "  ", Alignment::Left, Alignment::Left);
    out << "\n  As on the main screen\n";
    // The last column is right-aligned, and the figures without a mark go through besideMark, so
    // that their digits stay in line with an aperture that carries one.
    out << tableText(
        {{objectiveLabel(design),
          besideMark(screenLength(report.screen.derived.objectiveDistance))},
         {"eff", effectiveInColumn(report.screen)},
         {"f/", besideMark(screenText(report.screen.derived.focalRatio, ScreenField::TwoDecimals))},
         {"FOV",
          besideMark(screenText(report.screen.derived.fieldOfView, ScreenField::TwoDecimals) +
                     "°")}},
        "    ");
}

void writeGlassBlock(std::ostringstream& out, const DesignReport& report) {
    const GlassFigures& glass = report.glass;
    const DerivedQuantities& derived = report.screen.derived;
    out << "\n  Glass: " << glass.name;
    if (glass.kind != GlassKind::GivenIndex) {
        out << ", index " << fixedText(glass.index, 4);
    }
    out << ", focus shift " << millimetres(glass.focusShiftMm, 2) << " ("
        << fixedText(glass.pathFraction, 4) << " of the glass path)\n";
    // Sets the main program's figures beside those of the chosen glass. For ProgramRule the table
    // is left out, and the block is just the glass line and the reflection line.
    if (glass.kind != GlassKind::ProgramRule) {
        out << tableText({{"", "main program", glass.name},
                          {objectiveLabel(report.design), screenLength(derived.objectiveDistance),
                           millimetres(glass.objectiveDistance, 2)},
                          {"eff", effectiveInColumn(report.screen),
                           glass.apertureLimited ? millimetres(glass.apertureInUse, 2) + " !"
                                                 : besideMark(millimetres(glass.apertureInUse, 2))},
                          {"front face from stop", millimetres(derived.reducedFrontDistance, 2),
                           millimetres(glass.reducedFrontDistance, 2)}},
                         "    ");
    }
    out << "    Reflection at a 45° face: " << reflectionText(glass);
    // A mirror has no critical angle, so for NoGlass the sentence stands without the angles.
    if (glass.reflection != Reflection::NoGlass) {
        out << " (steepest ray " << degreesText(glass.steepestRayInAirDeg, 2) << " in air, "
            << degreesText(glass.steepestRayInGlassDeg, 2) << " in the glass; critical angle "
            << degreesText(glass.criticalAngleDeg, 2) << ", margin "
            << degreesText(glass.reflectionMarginDeg, 2) << ")";
    }
    out << "\n";
}

void writeIlluminationBlock(std::ostringstream& out, const DesignReport& report) {
    const IlluminationFigures& light = report.illumination;
    out << "\n  Illumination across the field (front face " +
               millimetres(report.glass.reducedFrontDistance, 2) + ", rear face " +
               millimetres(report.design.stopDistance, 2) + " from the stop, air-equivalent)\n";
    std::vector<std::vector<std::string>> rows{
        {"of stop", "height", "field", "light", "lost", "limited by"}};
    // The step between the rows shown: a curve of 101 points gives 25, so points 0, 25, 50, 75 and
    // 100 are labelled 0 % to 100 %. The curve needs at least five points, since a step of 0 would
    // never advance the loop, and its size less one must be a multiple of four for the last row to
    // fall on the last point.
    const std::size_t quarter = (light.curve.size() - 1) / 4;
    for (std::size_t i = 0; i < light.curve.size(); i += quarter) {
        const IlluminationPoint& point = light.curve[i];
        rows.push_back({std::to_string(25 * (i / quarter)) + " %", millimetres(point.heightMm, 2),
                        degreesText(point.fieldDeg, 3), percentText(point.fraction),
                        magnitudesText(point), std::string(limitingFaceName(point.limitedBy))});
    }
    out << tableText(rows, "    ", Alignment::Right);
    out << "    Lit fields: 100 % " << litFieldText(light.full) << ", 75 % "
        << litFieldText(light.threeQuarters) << ", 50 % " << litFieldText(light.half) << "\n";
    // This case comes first because the other warning quotes the diameter of the fully lit field,
    // which is there to quote only when full light is reached somewhere.
    if (light.stopWiderThanFullField && !light.full.reached) {
        out << "    Warning: no part of the field stop gets all the light; its edge gets "
            << percentText(light.stopEdge.fraction) << ".\n";
    } else if (light.stopWiderThanFullField) {
        out << "    Warning: the field stop (" << screenLength(report.design.fieldStopDiameter)
            << ") is wider than the fully lit field (" << millimetres(light.full.diameterMm, 2)
            << "); its edge gets " << percentText(light.stopEdge.fraction) << " of the light.\n";
    }
}

void writeEyepieceBlock(std::ostringstream& out, const DesignReport& report) {
    if (report.eyepieces.empty()) {
        return;
    }
    out << "\n  Eyepieces (glass: " << report.glass.name << ", aperture in use "
        << millimetres(report.glass.apertureInUse, 2) << ")\n";
    std::vector<std::vector<std::string>> rows{{"focal length", "apparent", "magnification",
                                                "exit pupil", "true field", "by apparent",
                                                "by stop", "stop needed"}};
    for (const EyepieceFigures& eyepiece : report.eyepieces) {
        const auto& apparent = eyepiece.eyepiece.apparentFieldDeg;
        // A missing value becomes "-" instead of being left out, so the row keeps its eight cells.
        // A shorter row would shift the later figures under the wrong headings and let its last
        // cell run on.
        rows.push_back(
            {millimetres(eyepiece.eyepiece.focalLengthMm, 1),
             apparent ? degreesText(*apparent, 1) : "-", fixedText(eyepiece.magnification, 1) + "x",
             millimetres(eyepiece.exitPupilMm, 2), degreesText(eyepiece.trueFieldDeg, 2),
             eyepiece.trueFieldFromApparentDeg ? degreesText(*eyepiece.trueFieldFromApparentDeg, 2)
                                               : "-",
             degreesText(eyepiece.trueFieldFromStopDeg, 2),
             eyepiece.neededFieldStopMm ? millimetres(*eyepiece.neededFieldStopMm, 1) : "-"});
    }
    out << tableText(rows, "    ", Alignment::Right);
}

void writeCatalogueBlock(std::ostringstream& out, const DesignReport& report) {
    if (report.catalogue.empty()) {
        return;
    }
    out << "\n  Catalogue in this design (glass: " << report.glass.name << ")\n";
    std::vector<std::vector<std::string>> rows{
        {"row", "name", "aperture", "glass path", "eff", "to obj.", "100 % field", "edge light"}};
    for (const CatalogueFit& fit : report.catalogue) {
        std::vector<std::string> row{std::to_string(fit.row.row), fit.row.name,
                                     millimetres(fit.row.apertureMm, 1),
                                     millimetres(fit.row.thicknessMm, 1)};
        // The first two cases end the row at five cells, three short of the header, so tableText
        // lets the reason run on across the figure columns without widening "eff". A fit that was
        // not computed is tested first, so that its reason appears without the words "does not
        // fit".
        if (!fit.computed) {
            row.push_back(fit.reason);
        } else if (!fit.reason.empty()) {
            row.push_back("does not fit: " + fit.reason);
        } else {
            const std::string effective =
                screenText(fit.apertureInUse, ScreenField::EffectiveAperture);
            // Four more cells complete the eight of the header. The mark is added here, since
            // screenText is given only the number and not whether the aperture is limited.
            row.insert(row.end(), {fit.apertureLimited ? effective + " !" : besideMark(effective),
                                   millimetres(fit.objectiveDistance, 1),
                                   fit.full.reached ? millimetres(fit.full.diameterMm, 2) : "none",
                                   fixedText(fit.edgePercent, 1) + " %"});
        }
        rows.push_back(row);
    }
    out << tableText(rows, "    ", Alignment::Right);
}

}  // namespace

// Each block after the first starts with its own line break, which makes the blank line between
// blocks. The eyepiece and catalogue blocks write nothing at all when their lists are empty, so no
// stray heading or gap remains.
std::string designReportText(const DesignReport& report) {
    std::ostringstream out;
    writeDesignBlock(out, report);
    writeGlassBlock(out, report);
    writeIlluminationBlock(out, report);
    writeEyepieceBlock(out, report);
    writeCatalogueBlock(out, report);
    return out.str();
}

// The table is turned on its side: a row for each figure and a column for each design. At least
// one report is needed, because the heading reads the first.
std::string comparisonText(const std::vector<DesignReport>& reports) {
    // The row count must equal the number of entries in both labels and cells, as the loops below
    // index those arrays up to rows.size(). A new figure needs a change in all three places, at
    // the same position in both arrays.
    std::vector<std::vector<std::string>> rows(14);
    const char* const labels[] = {"",           "prism / mirror",
                                  "objective",  "focal length",
                                  "to obj.",    "eff",
                                  "f/",         "FOV",
                                  "field stop", "100 % field",
                                  "75 % field", "50 % field",
                                  "edge light", "reflection"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].push_back(labels[i]);
    }
    // One run has one glass, so the first design's names it for all.
    const std::string heading = "Side by side (glass: " + reports.front().glass.name + ")\n";
    // Each design adds one cell to every row, so the rows stay equally long and tableText treats
    // none of them as running on.
    for (const DesignReport& report : reports) {
        const DerivedQuantities& derived = report.screen.derived;
        const IlluminationFigures& light = report.illumination;
        // The order follows labels, with the file name under the empty label as the column's
        // heading. The objective distance and the aperture are those of the chosen glass, while f/
        // and FOV come from the main screen's figures.
        const std::string cells[] = {
            printableUtf8(report.file),
            printableUtf8(report.design.prismName),
            besideMark(screenLength(report.design.objectiveDiameter)),
            besideMark(screenLength(report.design.objectiveFocalLength)),
            besideMark(screenLength(report.glass.objectiveDistance)),
            effectiveInColumn(report.glass),
            besideMark(screenText(derived.focalRatio, ScreenField::TwoDecimals)),
            besideMark(screenText(derived.fieldOfView, ScreenField::TwoDecimals) + "°"),
            besideMark(screenLength(report.design.fieldStopDiameter)),
            besideMark(litFieldText(light.full)),
            besideMark(litFieldText(light.threeQuarters)),
            besideMark(litFieldText(light.half)),
            besideMark(percentText(light.stopEdge.fraction)),
            besideMark(reflectionWord(report.glass.reflection))};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].push_back(cells[i]);
        }
    }
    // The default alignments fit here: labels to the left, the designs' columns to the right.
    return heading + tableText(rows, "  ");
}

}  // namespace lumepath::report
