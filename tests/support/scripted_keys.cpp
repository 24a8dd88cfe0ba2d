// The tests' key host.
#include "support/scripted_keys.h"

#include <utility>

#include "core/utf8.h"
#include "folder/posix_folder.h"

namespace lumepath::testing {

void ScriptedKeys::type(std::string_view typed) {
    // Going by code point keeps a multi-byte character whole: "é" is two bytes of UTF-8 but must
    // arrive as one key.
    for (const char32_t c : decodeUtf8(typed)) {
        keys_.push_back(encodeUtf8(c));
    }
}

void ScriptedKeys::press(std::initializer_list<std::string_view> keyTexts) {
    for (const std::string_view key : keyTexts) {
        push(std::string(key));
    }
}

void ScriptedKeys::push(std::string keyText) {
    // An empty text is dropped here because take() returns one to mean that no key is left.
    if (!keyText.empty()) {
        keys_.push_back(std::move(keyText));
    }
}

std::string ScriptedKeys::take() {
    if (keys_.empty()) {
        return {};
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

int runProgram(Screen& screen, ScriptedKeys& keys, const RedrawObserver& afterRedraw) {
    PosixFolder folder;
    Program program(screen, folder, afterRedraw);
    StepOutcome outcome = program.start();
    // The outcome is tested before the queue, so keys left over after the program has ended stay
    // untaken and keys.waiting() still reports them.
    while (!outcome.ended && keys.waiting()) {
        outcome = program.feedKey(keys.take());
    }
    if (!outcome.ended) {
        screen.close();
    }
    return outcome.status;
}

}  // namespace lumepath::testing
