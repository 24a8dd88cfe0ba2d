// The area common to discs whose centres lie on one straight line: the
// objective and the apertures of the prism faces projected into its plane,
// all centred on the line through the axis and the field point.
#pragma once

#include <span>
#include <vector>

namespace lumepath::report {

struct Disc {
    double centre;  // position along the common line
    double radius;
};

// The lens-shaped area common to two discs, from its closed form.
double lensArea(const Disc& first, const Disc& second);

// Half the chord of a disc at an abscissa; 0 outside the disc.
double halfChord(const Disc& disc, double abscissa);

// The disc whose chord at the abscissa is the shortest.
const Disc& narrowestDisc(std::span<const Disc> discs, double abscissa);

// left, right and the abscissas between them where two discs' chords are
// equal, in order: between two neighbours one disc is the narrowest.
std::vector<double> chordBreaks(std::span<const Disc> discs, double left, double right);

// The area common to all the discs, exactly. Every vertical chord of the
// intersection is the shortest of the discs' chords at that abscissa, and
// which disc gives the shortest only changes where two chords are equal,
// which for centres on one line happens at one abscissa per pair. Between
// those abscissas the area is one disc's segment integral in closed form.
double commonArea(std::span<const Disc> discs);

}  // namespace lumepath::report
