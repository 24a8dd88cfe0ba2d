// The eight lines of a design file, each a value text and its label.
#include "files/design_writer.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/program_failure.h"
#include "numbers/number_text.h"

namespace lumepath {
namespace {

// The reader's text item: blanks at its ends are dropped, and a comma, a
// line end or a NUL in it would end it early or vanish; a first quote would
// make it a quoted item. Such a name reads back as itself only in quotes.
bool needsQuotes(const std::string& name) {
    return name.find_first_of(std::string_view(",\r\n\0", 4)) != std::string::npos ||
           name.starts_with(' ') || name.ends_with(' ') || name.starts_with('"');
}

// Why the format cannot hold a name, or nullptr: a quoted item ends at its
// next quote, a byte 26 ends the file wherever it stands, and the reader
// takes no item longer than 32767 characters. A NUL, kept only inside
// quotes and cut short by many tools that handle text, is refused too.
const char* whyNameCannotBeWritten(const std::string& name) {
    if (name.find('\0') != std::string::npos) {
        return "a prism name holding a NUL byte, which a design file cannot hold";
    }
    if (name.find('\x1a') != std::string::npos) {
        return "a prism name holding a byte 26, which ends a design file";
    }
    if (name.size() > 32767) {
        return "a prism name longer than the 32767 characters a design file holds";
    }
    if (needsQuotes(name) && name.find('"') != std::string::npos) {
        return "a prism name that needs quotes and holds a double quote itself";
    }
    return nullptr;
}

// Quoted whenever it would not read back as itself otherwise.
std::string nameText(const std::string& name) {
    if (const char* why = whyNameCannotBeWritten(name)) {
        throw ProgramFailure(FailureReason::UnwritableName, why);
    }
    return needsQuotes(name) ? '"' + name + '"' : name;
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
