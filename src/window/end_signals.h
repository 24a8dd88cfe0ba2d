// SIGINT and SIGTERM as a request to end that wakes the window's wait. The
// handler only notes the signal and writes a byte to a pipe; a thread that
// sleeps on the pipe turns the byte into an SDL_QUIT event, which SDL's
// blocked wait wakes up for, whenever the signal arrives.
#pragma once

#include <csignal>
#include <thread>

namespace lumepath {

class EndSignals {
  public:
    EndSignals() = default;
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Takes over SIGINT and SIGTERM until stop(); SDL's event queue must be
    // running in between.
    bool start();
    void stop();  // puts the previous handlers back
    bool signalled() const;

  private:
    bool started_ = false;
    int readFd_ = -1;
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
    std::thread watcher_;
};

}  // namespace lumepath
