// The vocabulary of keys between whatever presents the program (a window, a
// page, a script) and the code that reads them: the hosts that feed keys, the
// line editor and the key commands all speak it.
#pragma once

#include <string>
#include <string_view>

namespace lumepath {

// Key texts as a host hands them over. A character key gives its one
// character; a key without a character gives NUL followed by its scan code.
namespace keys {
inline constexpr std::string_view enter = "\r";
inline constexpr std::string_view backspace = "\b";
inline constexpr std::string_view tab = "\t";
inline constexpr std::string_view escape = "\x1b";
inline constexpr std::string_view ctrlC = "\x03";
inline std::string scanCode(unsigned char code) {
    return std::string{'\0', static_cast<char>(code)};
}
inline const std::string up = scanCode(72);
inline const std::string down = scanCode(80);
inline const std::string left = scanCode(75);
inline const std::string right = scanCode(77);
inline const std::string home = scanCode(71);
inline const std::string end = scanCode(79);
inline const std::string pageUp = scanCode(73);
inline const std::string pageDown = scanCode(81);
inline const std::string insert = scanCode(82);
inline const std::string del = scanCode(83);
inline const std::string ctrlLeft = scanCode(115);
inline const std::string ctrlRight = scanCode(116);
inline const std::string ctrlEnd = scanCode(117);
inline const std::string ctrlHome = scanCode(119);
inline const std::string ctrlUp = scanCode(141);
inline const std::string ctrlDown = scanCode(145);
inline const std::string ctrlPageUp = scanCode(132);
inline const std::string ctrlPageDown = scanCode(118);
inline const std::string ctrlInsert = scanCode(146);
inline const std::string ctrlDelete = scanCode(147);
// F1 to F10 give 59 to 68; F11 gives no key, and F12 stands apart.
inline std::string functionKey(int number) {
    return scanCode(static_cast<unsigned char>(58 + number));
}
inline const std::string f12 = scanCode(134);
}  // namespace keys

}  // namespace lumepath
