// The designs that several tests and the redraw benchmark start from,
// written once so that their values cannot drift apart between the tests and
// measurements that use the same design.
//
// Design is a plain aggregate, so these (and any test that needs a design of
// its own) are built with designated initializers: every field by name, in
// the record's order.
#pragma once

#include <string>

#include "core/design.h"

namespace lumepath::samples {

// A 60 mm f/5.8 objective with the 1-1/4 in. prism and a 27 mm field stop.
Design smallPrismRefractor();

// Its design file byte for byte, written out by hand rather than by the
// writer, so that a test comparing against them checks the writer too.
std::string smallPrismRefractorFileText();

// An 80 mm f/5 objective with the 1.52 in. diagonal.
Design diagonalRefractor();

// A 50 mm f/8 objective with the 1-1/4 in. prism (apertures 33, glass path
// 34.6); nothing limits its cone.
Design f8PrismRefractor();

// The small Porro prism narrowing the cone of an 80 mm f/3.75 objective, so
// the effective aperture is less than the objective's.
Design vignettingPorroRefractor();

// An 80 mm f/5 objective with the 2 in. prism (apertures 48, glass path 50.8).
Design twoInchPrismRefractor();

// An 80 mm f/5 objective with the 1.83 in. diagonal (minor axis 46.5) far from
// the field stop.
Design largeDiagonalRefractor();

// The small prism refractor with one change, for a file or a case that
// differs from it in a few items.
template <typename Change>
Design smallPrismRefractorWith(Change change) {
    Design design = smallPrismRefractor();
    change(design);
    return design;
}

}  // namespace lumepath::samples
