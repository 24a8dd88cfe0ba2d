// Round steps of 1, 2 and 5 times a power of ten.
#include "report/output/page_ticks.h"

#include <algorithm>
#include <cmath>

namespace lumepath::report {

double roundStep(double span, int mostSteps) {
    const double rough = span / mostSteps;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        // A step within a millionth of the rough one is taken as equal to
        // it, so that 10 cut into 5 is 2 and not 5.
        if (factor * power >= rough * (1.0 - 1e-6)) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

int stepDecimals(double step) {
    return std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}

std::vector<double> ticksUpTo(double reach, double step, int mostTicks) {
    std::vector<double> ticks;
    if (!(step > 0.0)) {
        return ticks;
    }
    // Ticks are counted rather than added up, so no rounding creeps in and
    // a last tick a hair past reach through rounding is still drawn.
    for (int index = 0; index < mostTicks; ++index) {
        const double tick = index * step;
        if (!(tick <= reach + 1e-9 * step)) {
            break;
        }
        ticks.push_back(tick);
    }
    return ticks;
}

}  // namespace lumepath::report
