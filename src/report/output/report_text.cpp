// Text layout of the report. The figures the main screen also shows are
// written through its own number fields, so they agree to the last digit.
#include "report/output/report_text.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

#include "core/utf8.h"
#include "report/output/comparison_table.h"
#include "report/output/figure_text.h"

namespace lumepath::report {

namespace {

// Columns are measured in characters, not bytes, because of the degree sign.
std::size_t textWidth(const std::string& text) {
    // A UTF-8 character has one lead byte, and any further bytes have 10 as their top two bits, so
    // counting the bytes outside that pattern counts characters. The degree sign is C2 B0: C2
    // masks to C0 and counts, B0 masks to 80 and does not, so "45°" is four bytes but three
    // columns wide. A combining mark or a double-width character still counts as one.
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
    // The longest row sets the number of columns. This has to be final before runsOn is built,
    // because the lambda captures it by value.
    std::size_t columns = 0;
    for (const auto& row : rows) {
        columns = std::max(columns, row.size());
    }
    // Column 0 is excluded, so a row with a single cell is measured and padded like any other. In
    // a table of nine columns, a row of five cells runs on from column 4.
    const auto runsOn = [columns](const std::vector<std::string>& row, std::size_t column) {
        return column > 0 && column + 1 == row.size() && row.size() < columns;
    };
    std::vector<std::size_t> widths(columns, 0);
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            // A run-on sentence is left out of the measuring here and out of the padding below.
            // Both passes must ask the same question, or a cell could be padded to a width that
            // never took it into account.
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
                // Leaving here skips the padding: the sentence may be longer than its column, and
                // the unsigned subtraction below would then wrap round to a huge count.
                break;
            }
            // Cannot go below zero, since the first pass raised widths[column] to at least the
            // width of every cell that gets this far.
            const std::string padding(widths[column] - textWidth(row[column]), ' ');
            const bool left = (column == 0 ? firstColumn : otherColumns) == Alignment::Left;
            line += left ? row[column] + padding : padding + row[column];
        }
        // Left-aligned last cells leave padding at the end of the line. If the line is nothing but
        // blanks, find_last_not_of gives npos, npos + 1 wraps to 0, and the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

// An empty magnitudesLost is the case with no figure to write, and the word stands in for it.
std::string magnitudesText(const IlluminationPoint& point) {
    return point.magnitudesLost ? fixedText(*point.magnitudesLost, 2) + " mag" : "dark";
}

void writeDesignBlock(std::ostringstream& out, const DesignReport& report) {
    const Design& design = report.design;
    const bool mirror = isMirrorDesign(design);
    out << printableUtf8(report.file) << ": " << printableUtf8(design.prismName)
        << " (catalogue row " << design.prismType << ", " << (mirror ? "diagonal mirror" : "prism")
        << ")\n";
    // The second column holds phrases, not figures, so it is left-aligned too. A mirror has only
    // its minor axis listed, taken from frontAperture; the rear aperture and glass path appear for
    // prisms alone.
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
    out << "\n  As on the main screen (its eff counts the front face alone)\n";
    // These figures come from report.screen and not from report.glass, so a glass chosen for the
    // report does not alter them.
    out << tableText(
        {{objectiveLabel(design),
          besideMark(screenLength(report.screen.derived.objectiveDistance))},
         {"eff", effectiveInColumn(report.screen)},
         {"f/", besideMark(fieldText(report.screen.derived.focalRatio, ScreenField::TwoDecimals))},
         {"FOV", besideMark(fieldText(report.screen.derived.fieldOfView, ScreenField::TwoDecimals) +
                            "°")}},
        "    ");
}

void writeGlassBlock(std::ostringstream& out, const DesignReport& report) {
    const GlassFigures& glass = report.glass;
    const DerivedQuantities& derived = report.screen.derived;
    // A glass chosen for a mirror changes nothing; an index and a focus shift
    // of 0.00 mm beside it would read as if the mirror were glass.
    if (glass.reflection == Reflection::NoGlass) {
        out << "\n  Glass: none, a diagonal mirror puts no glass in the light path\n";
        // Ends the block before the comparison table as well, so a mirror gets this one line.
        return;
    }
    out << "\n  Glass: " << glass.name;
    if (glass.kind != GlassKind::GivenIndex) {
        out << ", index " << fixedText(glass.index, 4);
    }
    out << ", focus shift " << millimetres(glass.focusShiftMm, 2) << " ("
        << fixedText(glass.pathFraction, 4) << " of the glass path)\n";
    // The table sets the main program's figures beside those of a different glass; under the
    // program's own rule there is no second glass to compare.
    if (glass.kind != GlassKind::ProgramRule) {
        // The middle column is read from report.screen and the last from report.glass. In the eff
        // row a limited aperture carries " !" and an unlimited one goes through besideMark, which
        // keeps the digits of the right-aligned column in line.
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
}

// "86.3 % and 64.0 %": on axis and at the edge of the stop.
std::string keptText(const KeptLight& kept) {
    return percentText(kept.onAxis) + " and " + percentText(kept.atStopEdge);
}

void writeReflectionBlock(std::ostringstream& out, const DesignReport& report) {
    const ReflectionFigures& reflection = report.reflection;
    // Built ahead of the branch because both endings need it: straight after the mirror's single
    // line, and last of all for a prism.
    const std::string passes =
        "    Surfaces and glass: " + transmissionSummary(report.transmission, report.glass) + ": " +
        percentText(report.transmission.transmitted) + " passes\n";
    if (reflection.kind == PrismKind::Mirror) {
        out << "    Reflection: a diagonal mirror, 1 reflection\n" << passes;
        // Below this point axialIncidenceDeg, criticalAngleDeg and marginDeg are dereferenced
        // without a test, so a report of any kind other than Mirror must have them set.
        return;
    }
    const std::string glassName =
        report.glass.kind == GlassKind::ProgramRule
            ? "Program-rule glass (n " + fixedText(report.glass.index, 4) + ")"
            : report.glass.name;
    out << "    Reflections: " << glassName << " " << prismKindName(reflection.kind) << " at f/"
        << fieldText(report.screen.derived.focalRatio, ScreenField::TwoDecimals) << ": "
        << percentText(reflection.chosenGlass.onAxis) << " of the light kept on axis, "
        << percentText(reflection.chosenGlass.atStopEdge) << " at the edge of the stop (least at "
        << degreesText(reflection.chosenGlass.edgeDirectionDeg, 0)
        << " round it from the first fold)";
    // The first alternative glass starts a new line and the second follows a comma. With none to
    // write, the separator is never used and no blank line appears.
    const char* separator = "\n      ";
    // The two glasses a builder chooses between, but not again the one chosen.
    const struct {
        GlassKind glass;
        const char* name;
        // A reference into the report, not a copy, so these entries are valid only as long as the
        // report is.
        const std::optional<KeptLight>& kept;
    } others[] = {{GlassKind::Bk7, "BK7", reflection.bk7},
                  {GlassKind::Bak4, "BaK4", reflection.bak4}};
    for (const auto& [glass, name, kept] : others) {
        // With BK7 chosen only BaK4 can appear, and the other way round; with a third glass both
        // can. A glass without figures is passed over.
        if (kept && glass != report.glass.kind) {
            out << separator << name << " keeps " << keptText(*kept);
            separator = ", ";
        }
    }
    out << "\n      " << reflection.reflections
        << (reflection.reflections == 1 ? " reflection, " : " reflections, ")
        << degreesText(*reflection.axialIncidenceDeg, 0) << " on axis, critical angle "
        << degreesText(*reflection.criticalAngleDeg, 2) << ", smallest margin "
        << degreesText(*reflection.marginDeg, 2)
        << (reflection.total ? ": every lit ray reflects totally\n"
                             : ": NOT total, the steepest rays leak out\n")
        << passes;
}

void writeExitPupilLine(std::ostringstream& out, const DesignReport& report) {
    const ExitPupilFigures& pupil = report.exitPupil;
    // Indented with no heading or blank line of its own, so it reads as the last line of the
    // illumination block and must be written right after it.
    out << "    Exit pupil ";
    if (pupil.magnification) {
        out << "at " << fixedText(*pupil.magnification, 1) << "x: ";
    } else {
        out << "(no eyepiece given: the lit part of the objective): ";
    }
    // The first of the two edge figures has no unit because the second supplies it for both, as in
    // "1.20 x 1.35 mm".
    out << millimetres(pupil.onAxis.alongMm, 2) << " on axis, " << fixedText(pupil.edge.alongMm, 2)
        << " x " << millimetres(pupil.edge.acrossMm, 2) << " at the edge of the stop ("
        << degreesText(pupil.edgeDirectionDeg, 0) << " from the first fold)\n";
}

void writeFitBlock(std::ostringstream& out, const DesignReport& report) {
    if (!report.fit) {
        return;
    }
    const PrismFit& fit = *report.fit;
    // edgePercent is already a percentage, so 75 becomes "75.0 %". It is formatted once so that
    // the heading and the last line of the block agree.
    const std::string share = fixedText(fit.edgePercent, 1) + " %";
    out << "\n  Fit: " << share << " of the light at the edge of the field stop\n";
    // Three outcomes, tested in this order: a face was found, none was found and the reason is
    // known, or none was found and there is no reason to give.
    if (fit.face) {
        const FittedFace& face = *fit.face;
        out << "    Smallest face " << millimetres(face.apertureMm, 2) << ", glass path "
            << millimetres(face.thicknessMm, 2) << "; " << objectiveLabel(report.design) << " "
            << millimetres(face.objectiveDistance, 2) << ", eff "
            << millimetres(face.effectiveAperture, 2) << (face.apertureLimited ? " !" : "") << "\n";
    } else if (!fit.noFaceReason.empty()) {
        out << "    No face fits within the limits: " << fit.noFaceReason << "\n";
    } else {
        out << "    No face size gives it\n";
    }
    out << "    Smallest catalogue row of this kind that fits: "
        << (fit.row ? std::to_string(fit.row->row) + " (" + fit.row->name + ")" : "none") << "\n";
    // A width of zero or less stands for no field stop at all, and is put into words instead of
    // being printed as a size.
    out << "    Widest field stop this prism lights to " << share << ": "
        << (fit.widestStopMm > 0.0f ? millimetres(fit.widestStopMm, 2)
                                    : "none, even the centre gets less")
        << "\n";
}

void writeIlluminationBlock(std::ostringstream& out, const DesignReport& report) {
    const IlluminationFigures& light = report.illumination;
    out << "\n  Illumination across the field (front face " +
               millimetres(report.glass.reducedFrontDistance, 2) + ", rear face " +
               millimetres(report.design.stopDistance, 2) + " from the stop, air-equivalent)\n";
    for (std::size_t i = 0; i < report.glass.apertures.size(); ++i) {
        const PlacedAperture& aperture = report.glass.apertures[i];
        out << "    Aperture " << i + 1 << ": " << millimetres(aperture.diameterMm, 2) << " at "
            << millimetres(aperture.fromObjectiveMm, 2) << " behind the objective, "
            << millimetres(aperture.fromStopMm, 2) << " from the stop air-equivalent\n";
    }
    std::vector<std::vector<std::string>> rows{
        {"of stop", "height", "field", "light", "lost", "limited by", "kept", "delivered"}};
    // Steps between the printed rows: 41 points give 10, so points 0, 10, 20, 30 and 40 are shown.
    // The curve needs one point more than a multiple of four for the last row to be its end, and
    // at least five points, since a step of 0 would never move the loop on.
    const std::size_t quarter = (light.curve.size() - 1) / 4;
    for (std::size_t i = 0; i < light.curve.size(); i += quarter) {
        // The same index is used below for reflection.kept and reflection.delivered, so both must
        // run parallel to the curve, point for point.
        const IlluminationPoint& point = light.curve[i];
        // Labelled by count of quarters: i = 30 with a step of 10 gives 25 * 3, "75 %". This holds
        // only if the points are evenly spaced across the stop.
        rows.push_back({std::to_string(25 * (i / quarter)) + " %", millimetres(point.heightMm, 2),
                        degreesText(point.fieldDeg, 3), percentText(point.fraction),
                        magnitudesText(point), limitedByText(point),
                        percentText(report.reflection.kept[i]),
                        percentText(report.reflection.delivered[i])});
    }
    // The first column holds percentages here, not labels, so it is right-aligned like the rest.
    out << tableText(rows, "    ", Alignment::Right);
    out << "    Lit fields: 100 % " << litFieldText(light.full) << ", 75 % "
        << litFieldText(light.threeQuarters) << ", 50 % " << litFieldText(light.half) << "\n";
    // Tested first because the other warning quotes the diameter of the fully lit field, which
    // means nothing when full light is reached nowhere.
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
        // Missing values are written as "-" so that each row keeps all eight cells. A shorter row
        // would have its last cell taken for a run-on sentence by tableText.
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
    // A second pass, so that the remarks come below the finished table and do not break it up.
    for (const EyepieceFigures& eyepiece : report.eyepieces) {
        // An empty text means there is nothing to remark on; otherwise it completes the sentence
        // begun here.
        if (const std::string wider = widerThanEyeText(eyepiece); !wider.empty()) {
            out << "    The " << millimetres(eyepiece.eyepiece.focalLengthMm, 1)
                << " eyepiece's exit pupil of " << millimetres(eyepiece.exitPupilMm, 2) << " is "
                << wider << "\n";
        }
    }
}

void writeCatalogueBlock(std::ostringstream& out, const DesignReport& report) {
    if (report.catalogue.empty()) {
        return;
    }
    out << "\n  Catalogue in this design (glass: " << report.glass.name << ")\n";
    std::vector<std::vector<std::string>> rows{{"row", "name", "aperture", "glass path", "eff",
                                                "to obj.", "100 % field", "edge light",
                                                "delivered"}};
    for (const CatalogueFit& fit : report.catalogue) {
        // These four cells are known for every row. What follows is either one reason, giving five
        // cells that run on across the table, or five figures, giving the full nine of the
        // heading.
        std::vector<std::string> row{std::to_string(fit.row.row), fit.row.name,
                                     millimetres(fit.row.apertureMm, 1),
                                     millimetres(fit.row.thicknessMm, 1)};
        // Comes before the test of the reason alone, because a row that was not computed has its
        // reason written as it stands, without "does not fit".
        if (!fit.computed) {
            row.push_back(fit.reason);
        } else if (!fit.reason.empty()) {
            row.push_back("does not fit: " + fit.reason);
        } else {
            row.insert(row.end(), {effectiveInColumn(fit), millimetres(fit.objectiveDistance, 1),
                                   fit.full.reached ? millimetres(fit.full.diameterMm, 2) : "none",
                                   fixedText(fit.edgePercent, 1) + " %",
                                   fixedText(fit.deliveredEdgePercent, 1) + " %"});
        }
        rows.push_back(row);
    }
    out << tableText(rows, "    ", Alignment::Right);
}

}  // namespace

std::string designReportText(const DesignReport& report) {
    std::ostringstream out;
    // The order matters to the layout: the glass, illumination, eyepiece, catalogue and fit blocks
    // open with a blank line, while the reflections continue the glass block and the exit pupil
    // the illumination block. Blocks with nothing to say write nothing, not even the blank line.
    writeDesignBlock(out, report);
    writeGlassBlock(out, report);
    writeReflectionBlock(out, report);
    writeIlluminationBlock(out, report);
    writeExitPupilLine(out, report);
    writeEyepieceBlock(out, report);
    writeCatalogueBlock(out, report);
    writeFitBlock(out, report);
    return out.str();
}

std::string comparisonText(const std::vector<DesignReport>& reports) {
    // One run has one glass, so the first design's names it for all.
    const std::string heading = "Side by side (glass: " + reports.front().glass.name + ")\n";
    // The default alignments suit this table: labels to the left, one right-aligned column of
    // figures per design. The front() above requires at least one report, so callers must not pass
    // an empty vector.
    return heading + tableText(comparisonRows(reports), "  ");
}

}  // namespace lumepath::report
