// The self-pipe behind EndSignals.
#include "window/end_signals.h"

#include <SDL_events.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace lumepath {
namespace {

// Only one window runs at a time, and a signal handler can reach nothing but
// globals.
volatile std::sig_atomic_t endSignalled = 0;
std::atomic<int> pipeWriteFd{-1};

constexpr char signalByte = 'q';
constexpr char stopByte = 's';

extern "C" void noteEndSignal(int) {
    const int savedErrno = errno;
    endSignalled = 1;
    if (pipeWriteFd >= 0) {
        [[maybe_unused]] const ssize_t written = write(pipeWriteFd, &signalByte, 1);
    }
    errno = savedErrno;
}

void watchPipe(int readFd) {
    char byte = 0;
    for (;;) {
        const ssize_t got = read(readFd, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != 1 || byte == stopByte) {
            return;
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

}  // namespace

EndSignals::~EndSignals() {
    stop();
}

bool EndSignals::start() {
    if (started_) {
        return true;
    }
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    readFd_ = fds[0];
    pipeWriteFd = fds[1];
    endSignalled = 0;
    watcher_ = std::thread(watchPipe, readFd_);

    struct sigaction action {};
    action.sa_handler = noteEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInterrupt_);
    sigaction(SIGTERM, &action, &previousTerminate_);
    started_ = true;
    return true;
}

void EndSignals::stop() {
    if (!started_) {
        return;
    }
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
    const int writeFd = pipeWriteFd;
    [[maybe_unused]] const ssize_t written = write(writeFd, &stopByte, 1);
    watcher_.join();
    pipeWriteFd = -1;
    close(writeFd);
    close(readFd_);
    readFd_ = -1;
    endSignalled = 0;
    started_ = false;
}

bool EndSignals::signalled() const {
    return started_ && endSignalled != 0;
}

}  // namespace lumepath
