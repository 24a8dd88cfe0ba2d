// The comparison page. Both plots share one scale of the field's diameter in
// the field-stop plane, reaching as far as the widest design's own page
// does, so that a curve of one design can be read against another's at the
// same field stop; the degrees differ between focal lengths and are left to
// the table.
#include "report/output/compare_page.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/utf8.h"
#include "report/model/reflection.h"
#include "report/output/comparison_table.h"
#include "report/output/page_builder.h"
#include "report/output/page_curve.h"

namespace lumepath::report {

namespace {

using pageColour::black;
using pageColour::darkGrey;

constexpr double pageWidthPx = 1200.0;
constexpr double marginPx = 44.0;
constexpr double titleBaselinePx = 34.0;
constexpr double legendTopPx = 64.0;
constexpr double legendRowPx = 18.0;
constexpr double legendSizePx = 12.0;
constexpr double legendGapPx = 22.0;

constexpr double plotLeftPx = 100.0;
constexpr double plotGapPx = 110.0;
constexpr double plotWidthPx = 440.0;
constexpr double plotHeightPx = 250.0;
constexpr double plotBelowLegendPx = 84.0;
constexpr double tableBelowPlotsPx = 86.0;
constexpr double narrowestCurvePx = 1.6;
constexpr double curveWidthStepPx = 1.2;
constexpr double widestCurvePx = 5.0;

constexpr double labelColumnPx = 140.0;
constexpr double tableRowPx = 21.0;
constexpr double tableSizePx = 13.0;
constexpr double smallestTableSizePx = 9.0;
constexpr double columnGapPx = 10.0;
constexpr double footBelowTablePx = 30.0;

// Okabe and Ito's colours for eyes that tell fewer hues apart, without
// their yellow, which is lost on white, and with a dark olive in its place.
constexpr Colour palette[mostComparedDesigns] = {{0, 114, 178},   {213, 94, 0},  {0, 158, 115},
                                                 {204, 121, 167}, {230, 159, 0}, {86, 180, 233},
                                                 {0, 0, 0},       {120, 110, 30}};

std::string legendLabel(const DesignReport& report) {
    return printableUtf8(report.file) + ": " + printableUtf8(report.design.prismName);
}

// The legend rows, left to right and onto a new row where one is full;
// returns the baseline of its last row.
double addLegend(PageBuilder& builder, const std::vector<DesignReport>& reports) {
    PagePoint at{marginPx, legendTopPx};
    for (std::size_t place = 0; place < reports.size(); ++place) {
        const std::string label = legendLabel(reports[place]);
        const double widthPx = 26.0 + textWidthEstimatePx(label, legendSizePx);
        if (at.x > marginPx && at.x + widthPx > pageWidthPx - marginPx) {
            at = {marginPx, at.y + legendRowPx};
        }
        const Colour colour = comparedColour(place);
        builder.line({at.x, at.y - 4.0}, {at.x + 20.0, at.y - 4.0}, colour, 3.0);
        builder.text({at.x + 26.0, at.y}, label, legendSizePx, black);
        at.x += widthPx + legendGapPx;
    }
    return at.y;
}

double reachOfAll(const std::vector<DesignReport>& reports) {
    double reachMm = 0.0;
    for (const DesignReport& report : reports) {
        reachMm = std::max(reachMm, plotReachMm(report));
    }
    return reachMm;
}

// The two plots side by side: each design's arriving light in the first,
// what it delivers in the second, and its field stop's edge dashed in both.
void addPlots(PageBuilder& builder, const std::vector<DesignReport>& reports, double topPx) {
    const double reachMm = reachOfAll(reports);
    const char* const titles[] = {"Light reaching the field",
                                  "Light delivered (after reflections, surfaces and glass)"};
    CurvePlot plots[2];
    for (int i = 0; i < 2; ++i) {
        const PagePoint corner{plotLeftPx + i * (plotWidthPx + plotGapPx), topPx};
        builder.text({corner.x - 56.0, corner.y - 44.0}, titles[i], 15.0, black, TextAnchor::Start,
                     TextWeight::Bold);
        plots[i] = addPlotFrame(builder, corner, plotWidthPx, plotHeightPx, reachMm);
    }
    // Each curve a little narrower than the one drawn before it, and the
    // first never broader than widestCurvePx however many follow.
    const double widthStepPx =
        reports.size() > 1 ? std::min(curveWidthStepPx, (widestCurvePx - narrowestCurvePx) /
                                                            static_cast<double>(reports.size() - 1))
                           : 0.0;
    for (std::size_t place = 0; place < reports.size(); ++place) {
        const DesignReport& report = reports[place];
        const Colour colour = comparedColour(place);
        const IlluminationCurves curves = illuminationCurves(report, reachMm);
        for (const CurvePlot& plot : plots) {
            addStopEdge(builder, plot, report.design.fieldStopDiameter / 2.0, colour, "");
        }
        // Where two designs' curves run together both still show.
        const double widthPx =
            narrowestCurvePx + widthStepPx * static_cast<double>(reports.size() - 1 - place);
        addCurve(builder, plots[0], curves.arriving, colour, widthPx);
        addCurve(builder, plots[1], curves.delivered, colour, widthPx);
    }
    builder.text({plotLeftPx - 56.0, topPx + plotHeightPx + 58.0},
                 "dashed: the edge of each design's field stop, in its colour; delivered counts "
                 "the reflections, the surfaces, the glass and a mirror's coating",
                 11.0, darkGrey);
}

// The key figures, a column per design headed by its file's name in its
// colour; the text shrinks to keep many designs' columns apart.
double addTable(PageBuilder& builder, const std::vector<DesignReport>& reports, double topPx) {
    std::vector<std::vector<std::string>> rows = comparisonRows(reports);
    for (std::size_t place = 0; place < reports.size(); ++place) {
        rows.front()[place + 1] =
            std::filesystem::path(rows.front()[place + 1]).filename().string();
    }
    const double columnPx =
        (pageWidthPx - 2.0 * marginPx - labelColumnPx) / static_cast<double>(reports.size());
    std::size_t widest = 0;
    for (const auto& row : rows) {
        for (std::size_t column = 1; column < row.size(); ++column) {
            widest = std::max(widest, row[column].find_last_not_of(' ') + 1);
        }
    }
    const double sizePx = std::clamp((columnPx - columnGapPx) / (0.6 * static_cast<double>(widest)),
                                     smallestTableSizePx, tableSizePx);
    builder.text({marginPx, topPx - 24.0},
                 "Side by side (glass: " + reports.front().glass.name + ")", 15.0, black,
                 TextAnchor::Start, TextWeight::Bold);
    double baselineY = topPx;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string>& row = rows[r];
        builder.text({marginPx, baselineY}, row.front(), sizePx, darkGrey);
        for (std::size_t column = 1; column < row.size(); ++column) {
            const double rightPx =
                marginPx + labelColumnPx + columnPx * static_cast<double>(column);
            std::string cell = row[column];
            cell.erase(cell.find_last_not_of(' ') + 1);
            const bool header = r == 0;
            const Colour colour = header ? comparedColour(column - 1) : black;
            builder.text({rightPx, baselineY}, cell, sizePx, colour, TextAnchor::End,
                         header ? TextWeight::Bold : TextWeight::Normal);
            if (header) {
                builder.line({rightPx - 40.0, baselineY + 5.0}, {rightPx, baselineY + 5.0}, colour,
                             3.0);
            }
        }
        baselineY += tableRowPx + (r == 0 ? 6.0 : 0.0);
    }
    return baselineY - tableRowPx;
}

}  // namespace

Colour comparedColour(std::size_t place) {
    return palette[place % mostComparedDesigns];
}

Page comparePage(const std::vector<DesignReport>& reports) {
    Page page;
    page.widthPx = pageWidthPx;
    PageBuilder builder(page);
    builder.text({marginPx, titleBaselinePx},
                 std::to_string(reports.size()) +
                     (reports.size() == 1 ? " design compared" : " designs compared"),
                 20.0, black, TextAnchor::Start, TextWeight::Bold);
    const double legendBottomPx = addLegend(builder, reports);
    const double plotTopPx = legendBottomPx + plotBelowLegendPx;
    addPlots(builder, reports, plotTopPx);
    const double tableBottomPx =
        addTable(builder, reports, plotTopPx + plotHeightPx + tableBelowPlotsPx + 24.0);
    page.heightPx = tableBottomPx + footBelowTablePx;
    return page;
}

}  // namespace lumepath::report
