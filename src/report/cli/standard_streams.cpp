#include "report/cli/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace lumepath::report {

void prepareStandardStreams() {
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // open gives the lowest free number, which is this one: the
            // smaller ones are open already or were filled before it.
            const int filler = ::open("/dev/null", O_RDONLY);
            if (filler != descriptor && filler != -1) {
                ::close(filler);
            }
        }
    }
    ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace lumepath::report
