// Fuzzes the line input three times over: the bytes as a finished line for
// the rule that takes the answer from it, the same bytes as a stream of key
// presses for the pure editor, whose line and cursor must stay within bounds,
// and again for the whole prompt on a headless screen, which must give an
// answer or end (Ctrl+C, or the keys running out) without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_texts.h"
#include "core/palette.h"
#include "core/program_end.h"
#include "core/program_failure.h"
#include "core/utf8.h"
#include "display/screen.h"
#include "line_input/line_answer.h"
#include "line_input/line_editor.h"
#include "line_input/line_input.h"

namespace {

namespace keys = lumepath::keys;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "line_answer_fuzzer: %s\n", what);
    std::abort();
}

// Properties of an answer taken from an unquoted line: no blank at either
// end and no comma. Inside quotes anything but a quote may stand.
void checkAnswerFromLine(std::string_view line) {
    const std::optional<std::string> answer = lumepath::answerFromLine(line);
    const std::size_t first = line.find_first_not_of(' ');
    const bool quoted = first != std::string_view::npos && line[first] == '"';
    if (!answer) {
        if (line.find_first_of(",\"") == std::string_view::npos) {
            fail("a line without a comma or a quote was refused");
        }
        return;
    }
    if (line.find(*answer) == std::string_view::npos) {
        fail("the answer is not part of the line");
    }
    if (quoted) {
        if (answer->find('"') != std::string::npos) {
            fail("a quoted answer holds a quote");
        }
        return;
    }
    if (!answer->empty() && (answer->front() == ' ' || answer->back() == ' ')) {
        fail("an unquoted answer has a blank at an end");
    }
    if (answer->find(',') != std::string::npos) {
        fail("an unquoted answer holds a comma");
    }
}

// Bytes of 128 and above stand for the keys without a character and for
// texts the editor must cope with; NUL takes the next byte as a scan code;
// every other byte is its own one-character key.
const std::string highKeys[] = {
    keys::left,     keys::right,        keys::home,      keys::end,      keys::insert,
    keys::del,      keys::ctrlLeft,     keys::ctrlRight, keys::ctrlEnd,  keys::ctrlHome,
    keys::up,       keys::down,         keys::pageUp,    keys::pageDown, "\xc3\xa9",
    "\xe2\x82\xac", "\xf0\x9d\x84\x9e", "\xff",          "\xc3",         "ab",
};

// Enough keys to fill a line, ask again a few times and scroll; more would
// only slow the fuzzer down.
constexpr std::size_t mostKeys = 1200;

std::vector<std::string> keyTexts(std::string_view bytes) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < bytes.size() && texts.size() < mostKeys; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0 && i + 1 < bytes.size()) {
            texts.push_back(keys::scanCode(static_cast<unsigned char>(bytes[++i])));
        } else if (byte >= 0x80) {
            texts.push_back(highKeys[(byte - 0x80) % std::size(highKeys)]);
        } else {
            texts.emplace_back(1, static_cast<char>(byte));
        }
    }
    return texts;
}

void driveEditor(const std::vector<std::string>& texts) {
    lumepath::EditedLine line;
    for (const std::string& text : texts) {
        const lumepath::KeyEffect effect = lumepath::applyKey(line, text);
        if (line.text.size() > lumepath::maxLineLength) {
            fail("the line grew past its limit");
        }
        if (line.cursor > line.text.size()) {
            fail("the cursor left the line");
        }
        if (effect == lumepath::KeyEffect::Finished || effect == lumepath::KeyEffect::Cancelled) {
            return;
        }
    }
}

void checkEditedAnswer(const std::string& answer, bool quoteTyped) {
    if (lumepath::codePointCount(answer) > lumepath::maxLineLength) {
        fail("an answer longer than a line");
    }
    for (const char32_t codePoint : lumepath::decodeUtf8(answer)) {
        if (lumepath::isControlCodePoint(codePoint)) {
            fail("a control character reached the answer");
        }
    }
    // Blanks at the ends and commas only come through quotes.
    if (!quoteTyped && (answer.find(',') != std::string::npos ||
                        (!answer.empty() && (answer.front() == ' ' || answer.back() == ' ')))) {
        fail("an answer without quotes has a comma or a blank at an end");
    }
}

void drivePrompt(const std::vector<std::string>& texts, bool quoteTyped) {
    // The picture is 300 KB: too much for the stack of a sanitized build.
    const auto screen = std::make_unique<lumepath::Screen>();
    screen->open();
    screen->moveCursor(28, 2);
    screen->setTextColour(lumepath::palette::lightRed);
    lumepath::KeyWait keys;
    lumepath::Task<std::string> line = lumepath::promptLine(*screen, keys, "Enter file name..");
    line.start();
    for (const std::string& text : texts) {
        if (line.done()) {
            break;
        }
        if (!text.empty()) {
            keys.deliver(text);
        }
    }
    try {
        if (line.done()) {
            checkEditedAnswer(line.result(), quoteTyped);
        }
    } catch (const lumepath::ProgramEnd&) {
        // Ctrl+C; keys that ran out before Enter leave the line unfinished.
    }
    screen->close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkAnswerFromLine(bytes);
    const std::vector<std::string> texts = keyTexts(bytes);
    driveEditor(texts);
    drivePrompt(texts, bytes.find('"') != std::string_view::npos);
    return 0;
}
