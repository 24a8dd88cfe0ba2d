// The hidden names a save uses for the instant before its file takes the old
// one's place, and the clean-up of those a killed save left behind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumepath {

// A save's temporary name is the prefix followed by this many characters of
// the alphabet, chosen at random.
inline constexpr std::string_view leftoverSavePrefix = ".lumepath-save-";
inline constexpr std::size_t leftoverSaveRandomLength = 8;
inline constexpr std::string_view leftoverSaveAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A save holds its temporary name for microseconds, so one that has not been
// touched for this long belongs to a save that was killed.
inline constexpr long long leftoverSaveAgeSeconds = 60;

// Whether name is one a save gives its temporary file (nothing else of the
// kind is ever removed).
bool isLeftoverSaveName(std::string_view name);

// Removes from directory the regular files with a save's temporary name that
// were last changed more than leftoverSaveAgeSeconds before nowSeconds (on
// the clock of file times), so that a save running in another instance keeps
// its file. Whatever cannot be removed stays; nothing is reported.
void removeLeftoverSaves(const std::string& directory, long long nowSeconds);
// The same among names already read from directory, by a listing that reads
// it anyway; names that are not a save's are passed over.
void removeLeftoverSaves(const std::string& directory, const std::vector<std::string>& names,
                         long long nowSeconds);

}  // namespace lumepath
