// The exit pupil drawn into a box of the report page: on axis and at the
// edge of the field stop side by side, to one scale, each cell shaded by
// the light the reflections keep there, with the eye's 7 mm and 5 mm pupils
// as dashed circles when an eyepiece gives the scale.
#pragma once

#include <string>
#include <vector>

#include "report/model/exit_pupil.h"
#include "report/output/page.h"

namespace lumepath::report {

struct PageBox {
    PagePoint corner;  // top left
    double widthPx;
    double heightPx;
};

// The colour of a cell that keeps `kept` (0 to 1) of its light: warm white
// for all of it, darker grey as more leaks out.
Colour pupilShade(double kept);

// "Exit pupil, 25 mm eyepiece (12×)", or "Lit objective" without an eyepiece.
std::string exitPupilTitle(const ExitPupilFigures& pupil);

// The title, both pupils with their sizes under them and a caption, inside
// box.
void appendExitPupilItems(const ExitPupilFigures& pupil, const PageBox& box,
                          std::vector<PageItem>& items);

}  // namespace lumepath::report
