// The report's PNG page: drawing it with cairo, encoding the drawn surface
// with the report's own libpng writer, and, for reference, with cairo's
// writer on the same surface. scripts/report_png_figures.sh prints the
// figures per page side by side.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>

#include "report/model/design_report.h"
#include "report/model/program_adapter.h"
#include "report/output/page.h"
#include "report/output/page_raster.h"
#include "report/output/png_writer.h"

namespace {

using namespace lumepath::report;

DesignReport porroReport() {
    const std::string file = std::string(LUMEPATH_SOURCE_DIR) + "/examples/PORRO.DAT";
    return buildDesignReport(file, readDesign(file), ReportRequest{});
}

Page porroPage() {
    return reportPage(porroReport());
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The text report's own work, for scale: the figures the page is laid out from.
void buildReport(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(porroReport());
    }
}
BENCHMARK(buildReport)->Unit(benchmark::kMillisecond);

// Laying the page out from the report: its curves' own figures among it.
void layOutPage(benchmark::State& state) {
    const DesignReport report = porroReport();
    for (auto _ : state) {
        benchmark::DoNotOptimize(reportPage(report));
    }
}
BENCHMARK(layOutPage)->Unit(benchmark::kMillisecond);

void drawPage(benchmark::State& state) {
    const Page page = porroPage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(rasterisedPage(page));
    }
}
BENCHMARK(drawPage)->Unit(benchmark::kMillisecond);

void encodeWithLibpng(benchmark::State& state) {
    const CairoSurface surface = rasterisedPage(porroPage());
    std::size_t size = 0;
    for (auto _ : state) {
        size = pngFromSurface(surface.get()).size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(encodeWithLibpng)->Unit(benchmark::kMillisecond);

void encodeWithCairo(benchmark::State& state) {
    const CairoSurface surface = rasterisedPage(porroPage());
    std::size_t size = 0;
    for (auto _ : state) {
        std::string bytes;
        cairo_surface_write_to_png_stream(surface.get(), &appendBytes, &bytes);
        size = bytes.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(encodeWithCairo)->Unit(benchmark::kMillisecond);

// The whole page as the report makes it: drawn and encoded.
void wholePage(benchmark::State& state) {
    const Page page = porroPage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pngDocument(page));
    }
}
BENCHMARK(wholePage)->Unit(benchmark::kMillisecond);

}  // namespace
