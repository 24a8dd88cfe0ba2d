// The eight lines of a design file, each a value text and its label.
#include "files/design_writer.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/program_failure.h"
#include "numbers/number_text.h"

namespace lumepath {
namespace {

// A name with a comma or a line end in it would end its item early and shift
// every later value, so it is put in quotes, which the reader keeps as they
// are. A quoted item cannot hold a quote itself, and no name read from a file
// holds both a quote and one of these (the reader's quoted item stops at its
// quote, its unquoted one at the comma or line end): such a name is written
// as it is.
std::string nameText(const std::string& name) {
    const bool needsQuotes = name.find_first_of(",\r\n") != std::string::npos;
    if (!needsQuotes || name.find('"') != std::string::npos) {
        return name;
    }
    return '"' + name + '"';
}

}  // namespace

std::string designFileText(const Design& design) {
    const bool mirror = isMirrorDesign(design);
    std::string text;
    const auto addLine = [&text](const std::optional<std::string>& valueText,
                                 std::string_view label) {
        if (!valueText) {
            throw ProgramFailure(FailureReason::ResultOutOfRange, "a value that is not a number");
        }
        text += *valueText;
        text += ",  ";
        text += label;
        text += "\r\n";
    };
    addLine(formatNumber(design.objectiveDiameter), "Objective diameter");
    addLine(formatNumber(design.objectiveFocalLength), "Objective focal length");
    addLine(formatInteger(design.prismType), nameText(design.prismName));
    addLine(formatNumber(design.frontAperture),
            mirror ? "Diagonal minor axis" : "Prism front aperture");
    addLine(formatNumber(design.rearAperture),
            mirror ? "Diagonal minor axis (identical to prev.)" : "Prism rear aperture");
    addLine(formatNumber(design.prismThickness), mirror
                                                     ? "Diagonal surface thickness (must be zero)"
                                                     : "Prism thickness along optical axis");
    addLine(formatNumber(design.fieldStopDiameter), "Eyepiece field stop diameter");
    addLine(formatNumber(design.stopDistance), mirror ? "Diagonal center-to-field stop distance"
                                                      : "Prism rear-to-field stop distance");
    return text;
}

}  // namespace lumepath
