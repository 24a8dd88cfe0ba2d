// The share of light the reflections keep and the share of the objective lit
// at one field height, counted apart from the report's quadrature: a dense
// grid of cell centres over the objective.
#pragma once

#include "core/design.h"
#include "report/model/reflection.h"

namespace lumepath::testing {

struct GridCount {
    double kept = 1.0;  // the mean share kept over the lit cells, the worse of +h and -h
    double lit = 0.0;   // the share of the objective's cells that are lit
};

// Each cell counts when it lies inside the objective and inside both faces
// as the field point sees them (radius a F / 2z about h (1 - F / z), the
// front face at L + T / n air-equivalent); its share kept is that of the ray
// through its centre. cells: the grid's count along the diameter.
GridCount gridCount(const Design& design, double index, report::PrismKind kind, double heightMm,
                    int cells);

}  // namespace lumepath::testing
