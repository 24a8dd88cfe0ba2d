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
// The named keys are constants, not strings made at start-up: every build
// that includes this header would otherwise construct them all before
// main, which in the page is code sent with every visit.
struct ScanCodeText {
    char text[2];
    constexpr operator std::string_view() const { return {text, 2}; }
    operator std::string() const { return {text, 2}; }
};
constexpr ScanCodeText scanCodeText(unsigned char code) {
    return {{'\0', static_cast<char>(code)}};
}
inline constexpr ScanCodeText up = scanCodeText(72);
inline constexpr ScanCodeText down = scanCodeText(80);
inline constexpr ScanCodeText left = scanCodeText(75);
inline constexpr ScanCodeText right = scanCodeText(77);
inline constexpr ScanCodeText home = scanCodeText(71);
inline constexpr ScanCodeText end = scanCodeText(79);
inline constexpr ScanCodeText pageUp = scanCodeText(73);
inline constexpr ScanCodeText pageDown = scanCodeText(81);
inline constexpr ScanCodeText insert = scanCodeText(82);
inline constexpr ScanCodeText del = scanCodeText(83);
inline constexpr ScanCodeText ctrlLeft = scanCodeText(115);
inline constexpr ScanCodeText ctrlRight = scanCodeText(116);
inline constexpr ScanCodeText ctrlEnd = scanCodeText(117);
inline constexpr ScanCodeText ctrlHome = scanCodeText(119);
inline constexpr ScanCodeText ctrlUp = scanCodeText(141);
inline constexpr ScanCodeText ctrlDown = scanCodeText(145);
inline constexpr ScanCodeText ctrlPageUp = scanCodeText(132);
inline constexpr ScanCodeText ctrlPageDown = scanCodeText(118);
inline constexpr ScanCodeText ctrlInsert = scanCodeText(146);
inline constexpr ScanCodeText ctrlDelete = scanCodeText(147);
// F1 to F10 give 59 to 68; F11 gives no key, and F12 stands apart.
inline std::string functionKey(int number) {
    return scanCode(static_cast<unsigned char>(58 + number));
}
inline constexpr ScanCodeText f12 = scanCodeText(134);
}  // namespace keys

}  // namespace lumepath
