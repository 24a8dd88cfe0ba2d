// SIGHUP, SIGINT, SIGQUIT and SIGTERM as a request to end that wakes the
// window's wait. The handler only notes the signal and writes a byte to a
// pipe; a thread that sleeps on the pipe turns the byte into an SDL_QUIT
// event, which SDL's blocked wait wakes up for, whenever the signal arrives.
// Whatever the program is doing then (a save among it) runs to its end
// before the program looks at the request.
#pragma once

#include <array>
#include <csignal>
#include <thread>

namespace lumepath {

class EndSignals {
  public:
    EndSignals() = default;
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Takes over the four signals until stop(); SDL's event queue must be
    // running in between. A new start forgets the signal of the last run.
    bool start();
    void stop();  // puts the previous handlers back
    bool signalled() const;

    // The number of the first of the signals that arrived while they were
    // taken over, or 0; it is kept after stop(), for the exit status.
    int receivedSignal() const;

  private:
    static constexpr std::array<int, 4> endingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

    bool started_ = false;
    int readFd_ = -1;
    int receivedSignal_ = 0;
    std::array<struct sigaction, endingSignals.size()> previousActions_{};
    std::thread watcher_;
};

}  // namespace lumepath
