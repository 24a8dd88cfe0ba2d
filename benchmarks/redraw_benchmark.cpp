// How long one full redraw of the main screen takes: clear, text panel with
// both stages of the calculation, diagram and selection marker, on a Screen
// without a window. Every key that changes the design pays this once.
#include <benchmark/benchmark.h>

#include "app/program.h"
#include "app/view_state.h"
#include "core/design.h"
#include "core/palette.h"
#include "display/screen.h"
#include "optics/optics.h"
#include "tools/sample_designs.h"

namespace lumepath {
namespace {

void fullRedraw(benchmark::State& state, std::int16_t raysShown) {
    Screen screen;
    screen.open();
    screen.setPaletteEntry(palette::grey, palette::greyLevels);
    const Design design = samples::twoInchPrismRefractor();
    ViewState view;
    view.raysShown = raysShown;
    view.currentFileName = "PRISM.DAT";
    DerivedQuantities derived;
    for (auto _ : state) {
        redrawMainScreen(screen, design, view, derived);
        benchmark::DoNotOptimize(screen.pixels().data());
        benchmark::ClobberMemory();
    }
}

// The clear a full redraw starts with, alone: the yardstick the redraw's
// time is read against, since it is the least a redraw can cost.
void BM_Clear(benchmark::State& state) {
    Screen screen;
    screen.open();
    for (auto _ : state) {
        screen.clear();
        benchmark::DoNotOptimize(screen.pixels().data());
        benchmark::ClobberMemory();
    }
}

void BM_FullRedrawAxial(benchmark::State& state) {
    fullRedraw(state, axialView);
}
void BM_FullRedrawFieldEdge(benchmark::State& state) {
    fullRedraw(state, fieldEdgeView);
}

// Ten repetitions reported as mean, median and spread unless the command
// line asks otherwise.
BENCHMARK(BM_Clear)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullRedrawAxial)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FullRedrawFieldEdge)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lumepath
