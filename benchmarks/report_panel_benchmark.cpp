// What the page's report panel asks for after a key, natively: the report
// of PRISM.DAT with the panel's two eyepieces and its JSON, then the SVG
// page drawn a task later. Each is timed beside a fixed amount of double
// arithmetic measured in the same run (the square root of every integer up
// to a million), so that runs on machines of different speed compare.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "report/model/design_report.h"
#include "report/model/program_adapter.h"
#include "report/output/page.h"
#include "report/output/report_json.h"
#include "report/output/svg_writer.h"

namespace {

using namespace lumepath::report;

const std::string prismFile = std::string(LUMEPATH_SOURCE_DIR) + "/examples/PRISM.DAT";

ReportRequest panelRequest() {
    ReportRequest request;
    request.eyepieces = {{25.0f, 52.0f}, {10.0f, std::nullopt}};
    return request;
}

void panelFigures(benchmark::State& state) {
    const lumepath::Design design = readDesign(prismFile);
    const ReportRequest request = panelRequest();
    for (auto _ : state) {
        const DesignReport report = buildDesignReport("PRISM.DAT", design, request);
        benchmark::DoNotOptimize(reportsJson({&report, 1}, JsonShape::OneObject).size());
    }
}
BENCHMARK(panelFigures)->Unit(benchmark::kMillisecond);

void panelPicture(benchmark::State& state) {
    const DesignReport report =
        buildDesignReport("PRISM.DAT", readDesign(prismFile), panelRequest());
    for (auto _ : state) {
        benchmark::DoNotOptimize(svgDocument(reportPage(report)).size());
    }
}
BENCHMARK(panelPicture)->Unit(benchmark::kMillisecond);

void squareRoots(benchmark::State& state) {
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 1; i <= 1000000; ++i) {
            sum += std::sqrt(static_cast<double>(i));
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(squareRoots)->Unit(benchmark::kMillisecond);

}  // namespace
