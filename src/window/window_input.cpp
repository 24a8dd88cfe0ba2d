// Keyboard events into key texts, and the events that ask the program to end.
#include "window/window_input.h"

#include <utility>

namespace lumepath {

void WindowInput::handleKeyDown(const SDL_KeyboardEvent& key) {
    // The modifiers come from the event itself: they are the state at the
    // moment of this key press, which SDL's global state is not once several
    // events wait in the queue.
    TranslatedKeyPress translated =
        translateKeyPress({key.keysym.scancode, key.keysym.sym, key.keysym.mod});
    followingText_ = translated.followingText;
    if (key.keysym.scancode == SDL_SCANCODE_F11) {
        if (key.repeat == 0) {
            ++fullScreenSwitches_;
        }
        return;
    }
    if (translated.keyText && !translated.keyText->empty()) {
        keys_.push_back(std::move(*translated.keyText));
    }
}

void WindowInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:  // the last window closed, or one of the ending signals
            endRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                endRequested_ = true;
            }
            break;
        case SDL_KEYDOWN:
            handleKeyDown(event.key);
            break;
        case SDL_TEXTINPUT:
            if (followingText_ == FollowingText::Accept) {
                for (std::string& keyText : textKeys(event.text.text)) {
                    if (!keyText.empty()) {
                        keys_.push_back(std::move(keyText));
                    }
                }
            }
            break;
        default:
            break;
    }
}

std::string WindowInput::takeKey() {
    if (keys_.empty()) {
        return {};
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool WindowInput::takeFullScreenSwitch() {
    if (fullScreenSwitches_ == 0) {
        return false;
    }
    --fullScreenSwitches_;
    return true;
}

void WindowInput::reset() {
    keys_.clear();
    followingText_ = FollowingText::Accept;
    endRequested_ = false;
    fullScreenSwitches_ = 0;
}

}  // namespace lumepath
