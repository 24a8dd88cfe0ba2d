// The eight lines of a design file, each a value text and its label, and the
// save that writes them through the durable file replacement.
#include "files/design_writer.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/program_failure.h"
#include "numbers/number_text.h"

namespace lumepath {
namespace {

// Every stored value of a design is finite; a design that is not has no file
// text, and saving it must fail before any file is touched.
bool designHasFileText(const Design& design) {
    for (const float value : {design.objectiveDiameter, design.objectiveFocalLength,
                              design.frontAperture, design.rearAperture, design.prismThickness,
                              design.fieldStopDiameter, design.stopDistance}) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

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

WriteOutcome writeDesignFile(const std::string& name, const Design& design) {
    // The whole text first: a design that cannot be written touches no file.
    if (!designHasFileText(design)) {
        return WriteOutcome::Failed;
    }
    return replaceFile(name, designFileText(design));
}

}  // namespace lumepath
