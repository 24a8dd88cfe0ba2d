// The bell's tone, an 880 Hz square wave with soft ends, and the lifetime of
// the sound device: an open device plays silence and keeps SDL's audio
// threads awake, so it stays open only while a tone plays.
#include "window/bell.h"

#include <SDL.h>

#include <algorithm>

namespace lumepath {
namespace {

constexpr int bellSampleRateHz = 48000;
constexpr int bellDurationMs = 80;
constexpr int bellFrequencyHz = 880;
constexpr int bellFadeMs = 5;  // softens the clicks at both ends of the tone
constexpr std::int16_t bellAmplitude = 6000;
constexpr Uint16 audioBufferSamples = 2048;
// The device is closed this long after the last tone was queued: the tone,
// the buffers still on their way to the speaker, and a margin.
constexpr Uint64 audioCloseDelayMs =
    bellDurationMs + 2 * 1000 * audioBufferSamples / bellSampleRateHz + 50;

std::vector<std::int16_t> makeBellTone() {
    const int sampleCount = bellSampleRateHz * bellDurationMs / 1000;
    const int fadeSamples = bellSampleRateHz * bellFadeMs / 1000;
    const int halfPeriodSamples = bellSampleRateHz / (2 * bellFrequencyHz);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(sampleCount));
    for (int i = 0; i < sampleCount; ++i) {
        const int distanceFromEdge = std::min(i, sampleCount - 1 - i);
        const double envelope = std::min(1.0, static_cast<double>(distanceFromEdge) / fadeSamples);
        const int sign = (i / halfPeriodSamples) % 2 == 0 ? 1 : -1;
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(sign * envelope * bellAmplitude);
    }
    return samples;
}

}  // namespace

bool Bell::ring() {
    if (audioDevice_ == 0 && !audioUnavailable_) {
        open();
    }
    if (audioDevice_ == 0) {
        return false;
    }
    const auto toneBytes = static_cast<Uint32>(tone_.size() * sizeof(std::int16_t));
    // A burst of bells must not pile up into seconds of noise: a new tone
    // goes in only once the previous one has mostly played.
    if (SDL_GetQueuedAudioSize(audioDevice_) < toneBytes / 2) {
        SDL_QueueAudio(audioDevice_, tone_.data(), toneBytes);
        audioCloseAtMs_ = SDL_GetTicks64() + audioCloseDelayMs;
    }
    return true;
}

void Bell::closeOncePlayed() {
    if (audioDevice_ != 0 && SDL_GetTicks64() >= audioCloseAtMs_ &&
        SDL_GetQueuedAudioSize(audioDevice_) == 0) {
        close();
    }
}

std::optional<int> Bell::waitLimitMs() const {
    if (audioDevice_ == 0) {
        return std::nullopt;
    }
    const Uint64 nowMs = SDL_GetTicks64();
    const Uint64 leftMs = audioCloseAtMs_ > nowMs ? audioCloseAtMs_ - nowMs : 0;
    return static_cast<int>(std::max<Uint64>(leftMs, 10));
}

void Bell::reset() {
    close();
    audioUnavailable_ = false;
}

void Bell::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audioUnavailable_ = true;
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = bellSampleRateHz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = audioBufferSamples;
    // Without allowed changes SDL converts to whatever the device takes.
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (audioDevice_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioUnavailable_ = true;
        return;
    }
    if (tone_.empty()) {
        tone_ = makeBellTone();
    }
    SDL_PauseAudioDevice(audioDevice_, 0);
}

void Bell::close() {
    if (audioDevice_ != 0) {
        SDL_CloseAudioDevice(audioDevice_);
        audioDevice_ = 0;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace lumepath
