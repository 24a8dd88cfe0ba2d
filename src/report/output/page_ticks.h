// Round steps for the page's scales: the curve's axes and the scale bar.
#pragma once

#include <vector>

namespace lumepath::report {

// The smallest step of 1, 2 or 5 times a power of ten that cuts span into at
// most mostSteps steps. span must be positive and finite.
double roundStep(double span, int mostSteps);

// Digits after the point that keep the labels of neighbouring ticks apart:
// 0 for a step of 1 or more, 1 for 0.2 or 0.5, 2 for 0.05.
int stepDecimals(double step);

// 0, step, 2 step, ... up to reach. At most mostTicks values whatever the
// arguments, so a degenerate scale can never run on.
std::vector<double> ticksUpTo(double reach, double step, int mostTicks = 50);

}  // namespace lumepath::report
