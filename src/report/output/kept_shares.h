// The share the reflections keep at many heights of the field-stop plane at
// once, as the page's curves need it beyond the report's own points.
#pragma once

#include <vector>

#include "report/model/lit_region.h"
#include "report/model/reflection.h"

namespace lumepath::report {

// keptInDirectionBy `rule` for each height along one direction of the field, in order. Each is a
// quadrature of its own over its lit region, so they are spread over the processor's cores where
// threads can be started, and taken in turn where they cannot.
std::vector<double> keptAtEach(const BeamGeometry& beam, PrismKind kind, double index,
                               const std::vector<double>& heightsMm,
                               const FieldDirection& direction, const QuadratureRule& rule);

}  // namespace lumepath::report
