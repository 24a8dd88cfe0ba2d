// Forked children for the tests that need privileges dropped or a file
// system of their own.
#include "support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <exception>

#include "core/program_failure.h"

namespace lumepath::testing {

// Runs body in a forked child, so that it may drop privileges, enter its own
// mount namespace or hang without harming the test run. The child reports an
// empty text for success, else what went wrong; a hang ends it after 20 s.
std::string inChildProcess(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "pipe failed";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "fork failed";
    }
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(20);
        std::string report;
        try {
            report = body();
        } catch (const ProgramFailure&) {
            report = "unexpected ProgramFailure";
        } catch (const std::exception& exception) {
            report = std::string("unexpected exception: ") + exception.what();
        }
        std::size_t written = 0;
        while (written < report.size()) {
            const ssize_t count =
                ::write(channel[1], report.data() + written, report.size() - written);
            if (count <= 0) {
                break;
            }
            written += static_cast<std::size_t>(count);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[256];
    ssize_t count = 0;
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        report.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        return report + " (child ended by signal " + std::to_string(WTERMSIG(status)) +
               (WTERMSIG(status) == SIGALRM ? ": it hung)" : ")");
    }
    return report;
}

std::string errorText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Drops root for good in a child process, and proves it did: nobody may not
// create a file in a directory owned by root with mode 0755.
std::string becomeNobody(const std::string& rootOwnedDirectory) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(nobodyGroup, nobodyGroup, nobodyGroup) != 0 ||
        ::setresuid(nobodyUser, nobodyUser, nobodyUser) != 0) {
        return errorText("dropping privileges");
    }
    const std::string probe = rootOwnedDirectory + "/privilege-probe";
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (descriptor >= 0) {
        ::close(descriptor);
        ::unlink(probe.c_str());
        return "privileges were not dropped";
    }
    return "";
}

// A private mount namespace with a fresh tmpfs on mountPoint, for a child.
std::string mountPrivateTmpfs(const std::string& mountPoint, const char* options) {
    if (::unshare(CLONE_NEWNS) != 0) {
        return errorText("unshare");
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return errorText("making mounts private");
    }
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options) != 0) {
        return errorText("mounting tmpfs");
    }
    return "";
}

}  // namespace lumepath::testing
