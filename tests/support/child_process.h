// Running a piece of a test in a forked child, so that it may drop root,
// enter a mount namespace of its own or hang without harming the test run.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace lumepath::testing {

inline constexpr uid_t nobodyUser = 65534;
inline constexpr gid_t nobodyGroup = 65534;

inline constexpr const char* rootNeeded =
    "needs root: it drops to the user nobody or mounts a file system of its own";

// Runs body in a child. The child reports an empty text for success, else
// what went wrong; a hang ends it after 20 s and says so.
std::string inChildProcess(const std::function<std::string()>& body);

// what, a colon and the text of errno.
std::string errorText(const char* what);

// Drops root for good (to nobody) and proves it: nobody may not create a
// file in rootOwnedDirectory, a directory owned by root with mode 0755.
// Empty on success.
std::string becomeNobody(const std::string& rootOwnedDirectory);

// A private mount namespace with a fresh tmpfs on mountPoint. Empty on success.
std::string mountPrivateTmpfs(const std::string& mountPoint, const char* options);

}  // namespace lumepath::testing
