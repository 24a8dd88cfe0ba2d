// The limits the main program keeps on where a prism or a diagonal may
// stand, which the catalogue survey and the fit hold every trial to.
#pragma once

#include <string>

#include "report/model/glass.h"
#include "report/model/program_adapter.h"

namespace lumepath::report {

// Why the element cannot stand where the design puts it, or "" when it can:
// a prism may not reach past the objective (judged with the glass in use,
// which decides where the objective stands), and a diagonal stays at least
// half its minor axis from the field stop and from the objective.
std::string placementFault(const Design& design, const GlassFigures& glass);

}  // namespace lumepath::report
