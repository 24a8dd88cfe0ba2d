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
// The first signal's number, 0 before any.
volatile std::sig_atomic_t endSignalled = 0;
std::atomic<int> pipeWriteFd{-1};

constexpr char signalByte = 'q';
constexpr char stopByte = 's';

extern "C" void noteEndSignal(int signalNumber) {
    const int savedErrno = errno;
    if (endSignalled == 0) {
        endSignalled = signalNumber;
    }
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
    receivedSignal_ = 0;
    watcher_ = std::thread(watchPipe, readFd_);

    // The other ending signals wait while one is handled, so that the first
    // one's number is the one kept. SA_RESTART lets a save's calls go on.
    struct sigaction action {};
    action.sa_handler = noteEndSignal;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : endingSignals) {
        sigaddset(&action.sa_mask, signalNumber);
    }
    action.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < endingSignals.size(); ++index) {
        sigaction(endingSignals[index], &action, &previousActions_[index]);
    }
    started_ = true;
    return true;
}

void EndSignals::stop() {
    if (!started_) {
        return;
    }
    for (std::size_t index = 0; index < endingSignals.size(); ++index) {
        sigaction(endingSignals[index], &previousActions_[index], nullptr);
    }
    receivedSignal_ = endSignalled;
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

int EndSignals::receivedSignal() const {
    return started_ ? static_cast<int>(endSignalled) : receivedSignal_;
}

}  // namespace lumepath
