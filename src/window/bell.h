// The window's bell: a short tone, and the sound device that plays it, open
// only while a tone plays.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumepath {

class Bell {
  public:
    // Queues the tone, opening the sound system on the first ring. False when
    // there is no sound device, so that the window shows the bell instead; a
    // failed attempt is not repeated until reset().
    bool ring();

    // Called whenever the window looks at its events: closes the device once
    // the last tone has played.
    void closeOncePlayed();

    // How long a wait for input may last so that closeOncePlayed() comes in
    // time; nothing while no tone plays and the wait needs no limit.
    std::optional<int> waitLimitMs() const;

    // Closes the device and the sound system, and forgets a failed attempt.
    void reset();

    SDL_AudioDeviceID deviceId() const { return audioDevice_; }

  private:
    void open();
    void close();

    SDL_AudioDeviceID audioDevice_ = 0;
    bool audioUnavailable_ = false;  // tried once and failed
    Uint64 audioCloseAtMs_ = 0;
    std::vector<std::int16_t> tone_;
};

}  // namespace lumepath
