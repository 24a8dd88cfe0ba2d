// Build-time tool: turns a PSF1 console font with a Unicode table into a C++
// source file holding the glyph rows and a sorted code point table.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: embed_font FONT.psfu OUTPUT.cpp\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), {}};
    if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
        std::fprintf(stderr, "embed_font: %s is not a PSF1 font\n", argv[1]);
        return 1;
    }
    const unsigned mode = data[2];
    const unsigned height = data[3];
    const unsigned glyphCount = (mode & 1u) ? 512 : 256;
    if (height != 16 || !(mode & 2u) || data.size() < 4 + glyphCount * height) {
        std::fprintf(stderr, "embed_font: need an 8x16 font with a Unicode table\n");
        return 1;
    }
    std::vector<std::pair<std::uint32_t, unsigned>> mappings;
    std::size_t pos = 4 + glyphCount * height;
    unsigned glyph = 0;
    bool inSequence = false;
    while (glyph < glyphCount && pos + 1 < data.size()) {
        const unsigned value = data[pos] | (data[pos + 1] << 8);
        pos += 2;
        if (value == 0xFFFF) {
            ++glyph;
            inSequence = false;
        } else if (value == 0xFFFE) {
            inSequence = true;  // combining sequences are not used
        } else if (!inSequence) {
            mappings.emplace_back(value, glyph);
        }
    }
    std::sort(mappings.begin(), mappings.end());
    mappings.erase(std::unique(mappings.begin(), mappings.end(),
                               [](auto& a, auto& b) { return a.first == b.first; }),
                   mappings.end());

    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(out,
                 "// Generated from the Spleen 8x16 font (BSD-2-Clause); do not edit.\n"
                 "#include \"display/font.h\"\n\nnamespace lumepath::generated {\n"
                 "extern const GlyphRows spleenGlyphs[%u];\nconst GlyphRows spleenGlyphs[%u] = {\n",
                 glyphCount, glyphCount);
    for (unsigned g = 0; g < glyphCount; ++g) {
        std::fprintf(out, "    {{");
        for (unsigned r = 0; r < height; ++r) {
            std::fprintf(out, "0x%02X%s", data[4 + g * height + r], r + 1 < height ? ", " : "");
        }
        std::fprintf(out, "}},\n");
    }
    std::fprintf(
        out, "};\nextern const unsigned spleenGlyphCount;\nconst unsigned spleenGlyphCount = %u;\n",
        glyphCount);
    std::fprintf(out,
                 "extern const FontMapping spleenMappings[%zu];\nconst FontMapping "
                 "spleenMappings[%zu] = {\n",
                 mappings.size(), mappings.size());
    for (auto& [codePoint, index] : mappings) {
        std::fprintf(out, "    {0x%X, %u},\n", codePoint, index);
    }
    std::fprintf(out,
                 "};\nextern const unsigned spleenMappingCount;\nconst unsigned spleenMappingCount "
                 "= %zu;\n}\n",
                 mappings.size());
    return std::fclose(out) == 0 ? 0 : 1;
}
