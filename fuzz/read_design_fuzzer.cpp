// Fuzzes the design file reader with arbitrary bytes. A refused file is
// fine; a crash, a sanitizer report or an uncaught exception is a finding.
// A design that reads must also survive being written and read again: the
// type and the name exactly, the values to seven significant digits, unless
// the writer refuses the name as one no design file can hold.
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

    // The writer quotes whatever name needs it and refuses, with its
    // reason, a name the format cannot hold; any name it writes must come
    // back as it was.
    std::string written;
    try {
        written = lumepath::designFileText(design);
    } catch (const lumepath::ProgramFailure& failure) {
        if (failure.reason() != lumepath::FailureReason::UnwritableName) {
            fail("a design that reads has no file text");
        }
        return 0;
    }
    Design again;
    try {
        lumepath::readDesignText(written, again);
    } catch (const lumepath::ProgramFailure&) {
        fail("a written design does not read back");
    }

    // Lines 1 to 3 come before the name, so nothing in it can disturb them.
    if (again.prismType != design.prismType) {
        fail("prismType changed in writing and reading");
    }
    if (!closeAfterWriting(design.objectiveDiameter, again.objectiveDiameter) ||
        !closeAfterWriting(design.objectiveFocalLength, again.objectiveFocalLength)) {
        fail("objective value changed beyond seven digits");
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
