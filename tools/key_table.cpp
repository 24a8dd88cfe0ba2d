// lumepath-key-table: writes the page's key mapping with the table of keys by
// position (core/key_positions.h) written into it, so that the page gives the
// same key texts as the window for the same keys. The mapping's source holds
// the table's line empty, and that line exactly once:
//
//   const keyTable = { positions: {}, ctrlC: [] };
//
// Each key text is written as an array of its bytes.
//
//   lumepath-key-table KEYS-SOURCE OUTPUT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/key_positions.h"
#include "core/key_texts.h"

namespace {

constexpr std::string_view emptyTableLine = "const keyTable = { positions: {}, ctrlC: [] };\n";

std::string bytesJs(std::string_view keyText) {
    std::string js = "[";
    for (const char byte : keyText) {
        js += js.size() > 1 ? ", " : "";
        js += std::to_string(static_cast<unsigned char>(byte));
    }
    return js + "]";
}

// The positions are UI Events codes: letters and digits, which need neither
// quotes nor escapes as property names.
std::string tableLines() {
    std::string js = "const keyTable = {\n    positions: {\n";
    for (const lumepath::PositionKey& key : lumepath::positionKeys()) {
        js += "        " + std::string{key.position} + ": { plain: " + bytesJs(key.plain) +
              ", withCtrl: " + bytesJs(key.withCtrl) +
              ", keypadCursor: " + (key.keypadCursor ? "true" : "false") + " },\n";
    }
    js += "    },\n    ctrlC: " + bytesJs(lumepath::keys::ctrlC) + ",\n};\n";
    return js;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: lumepath-key-table KEYS-SOURCE OUTPUT\n", stderr);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(input), {}};
    if (!input.is_open() || input.bad()) {
        std::fprintf(stderr, "lumepath-key-table: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::size_t at = source.find(emptyTableLine);
    if (at == std::string::npos || source.find(emptyTableLine, at + 1) != std::string::npos) {
        std::fprintf(stderr,
                     "lumepath-key-table: %s does not hold the empty table's line exactly once\n",
                     argv[1]);
        return 1;
    }
    std::string output = source;
    output.replace(at, emptyTableLine.size(), tableLines());
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << output;
    file.close();
    if (!file) {
        std::fprintf(stderr, "lumepath-key-table: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
