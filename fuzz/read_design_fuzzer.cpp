// Fuzzes the design file reader with arbitrary bytes. A refused file is
// fine; a crash, a sanitizer report or an uncaught exception is a finding.
// A design that reads must also survive being written and read again:
// the type always, the values to seven significant digits, and the name
// whenever the writer's quoted or unquoted form can carry it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "core/design.h"
#include "core/program_failure.h"
#include "files/design_reader.h"
#include "files/design_writer.h"

namespace {

using lumepath::Design;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "read_design_fuzzer: %s\n", what);
    std::abort();
}

// The writer puts a name holding an item end (comma, carriage return, line
// feed) in quotes, inside which the reader keeps every byte; a quote in such
// a name would end it early, so it is written bare and shifts what follows.
// Any other name goes unquoted between ",  " and the line end, and the reader
// gets it back only when it holds nothing the unquoted text drops (NUL), no
// blank at either end and no opening quote.
bool nameSurvivesWriting(std::string_view name) {
    if (name.find_first_of(",\r\n") != std::string_view::npos) {
        return name.find('"') == std::string_view::npos;
    }
    if (name.find('\0') != std::string_view::npos) {
        return false;
    }
    return name.empty() || (name.front() != ' ' && name.front() != '"' && name.back() != ' ');
}

// Seven significant digits, rounded at the eighth, then the nearest float:
// at most half a unit in the seventh digit plus half a float step.
bool closeAfterWriting(float original, float readBack) {
    const double difference = std::fabs(static_cast<double>(original) - readBack);
    return difference <= 1e-6 * std::fabs(static_cast<double>(original)) +
                             std::numeric_limits<float>::denorm_min();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Design design;
    try {
        lumepath::readDesignText(bytes, design);
    } catch (const lumepath::ProgramFailure&) {
        return 0;
    }

    const std::string written = lumepath::designFileText(design);
    const bool nameSurvives = nameSurvivesWriting(design.prismName);
    Design again;
    try {
        lumepath::readDesignText(written, again);
    } catch (const lumepath::ProgramFailure&) {
        // A name the writer cannot quote shifts the items after it, and the
        // shifted file may well be refused.
        if (nameSurvives) {
            fail("a written design does not read back");
        }
        return 0;
    }

    // Lines 1 to 3 come before the name, so nothing in it can disturb them.
    if (again.prismType != design.prismType) {
        fail("prismType changed in writing and reading");
    }
    if (!closeAfterWriting(design.objectiveDiameter, again.objectiveDiameter) ||
        !closeAfterWriting(design.objectiveFocalLength, again.objectiveFocalLength)) {
        fail("objective value changed beyond seven digits");
    }
    if (!nameSurvives) {
        return 0;
    }
    if (again.prismName != design.prismName) {
        fail("prismName changed in writing and reading");
    }
    if (!closeAfterWriting(design.frontAperture, again.frontAperture) ||
        !closeAfterWriting(design.rearAperture, again.rearAperture) ||
        !closeAfterWriting(design.prismThickness, again.prismThickness) ||
        !closeAfterWriting(design.fieldStopDiameter, again.fieldStopDiameter) ||
        !closeAfterWriting(design.stopDistance, again.stopDistance)) {
        fail("a value after the name changed beyond seven digits");
    }
    return 0;
}
