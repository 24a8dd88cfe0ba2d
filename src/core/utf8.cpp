// A strict UTF-8 decoder: overlong forms, surrogates and values past U+10FFFF
// are treated as invalid bytes.
#include "core/utf8.h"

namespace lumepath {

// Each pass consumes either one complete sequence or a single byte, so the loop always moves
// forward and the result never has more elements than text has bytes; the reserve is therefore
// enough.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // The lead byte's low bits start the value and each continuation byte adds six more:
            // 0xC3 0xA9 starts at 0x03 and ends as (0x03 << 6) | 0x29 = 0xE9.
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        }
        // A stray continuation byte or a lead of 0xF8 and above leaves length at 0. The end check
        // must come before the loop, which reads ahead without testing bounds.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        // The minimum catches overlong forms: 0xC0 0x80 decodes to 0, below the 0x80 that two
        // bytes must reach.
        if (valid &&
            (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) {
            valid = false;
        }
        if (valid) {
            out.push_back(value);
            i += static_cast<std::size_t>(length);
        } else {
            out.push_back(replacementCodePoint);
            // Skipping only the lead lets the bytes after it be tried afresh: 0xE2 0x82 0x41 gives
            // two replacements and then 'A', so the letter is not swallowed.
            ++i;
        }
    }
    return out;
}

namespace {

// The value's range picks the byte count, and the top bits go first: U+20AC takes the three-byte
// branch and becomes 0xE2 0x82 0xAC.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

std::string encodeUtf8(char32_t codePoint) {
    std::string out;
    appendUtf8(out, codePoint);
    return out;
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string out;
    // One byte per code point is exact for ASCII and only a lower bound otherwise; the string
    // grows as needed.
    out.reserve(codePoints.size());
    for (const char32_t codePoint : codePoints) {
        appendUtf8(out, codePoint);
    }
    return out;
}

std::size_t codePointCount(std::string_view text) {
    return decodeUtf8(text).size();
}

std::string printableUtf8(std::string_view text) {
    std::u32string codePoints = decodeUtf8(text);
    for (char32_t& codePoint : codePoints) {
        // Testing after decoding also catches C1 controls, which arrive as two bytes: 0xC2 0x9B is
        // U+009B and becomes one replacement. Tabs and line breaks are replaced too.
        if (isControlCodePoint(codePoint) || codePoint == 0xFFFE || codePoint == 0xFFFF) {
            codePoint = replacementCodePoint;
        }
    }
    return encodeUtf8(codePoints);
}

}  // namespace lumepath
