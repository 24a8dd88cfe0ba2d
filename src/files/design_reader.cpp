// The item reader: the bytes of a design, from memory or from a file read up
// to a bound, are cut into number and text items by the separator rules, and
// fill a copy of the design that replaces the original only once all sixteen
// items read.
#include "files/design_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/program_failure.h"
#include "files/file_descriptor.h"
#include "numbers/number_text.h"

namespace lumepath {
namespace {

// Longest item the reader takes; a longer one means the file is no design.
constexpr std::size_t longestItem = 32767;
constexpr int endOfFile = -1;
constexpr unsigned char endOfFileByte = 26;

// A design is a few hundred bytes, and the most the items can take (sixteen
// of longestItem characters with their separators and line ends) a little
// over 512 KiB: about twice that is the most the reader ever looks at,
// however large a file says it is or grows while it is read.
static_assert(16 * (longestItem + 3) < largestDesignBytes);
constexpr const char* tooLargeText = "larger than 1048576 bytes";
static_assert(largestDesignBytes == 1048576, "the words of tooLargeText");

// Some editors put one at the start of a UTF-8 file.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// How the scanner takes a line feed. A file written on a system whose lines
// end in LF alone holds no carriage return at all; its line feeds are read as
// CR LF, so it reads as the same design. A file with even one CR is read
// exactly as it stands.
enum class LineFeeds { AsTheyStand, AsCarriageReturnLineFeed };

LineFeeds lineFeedsFor(bool holdsCarriageReturn) {
    return holdsCarriageReturn ? LineFeeds::AsTheyStand : LineFeeds::AsCarriageReturnLineFeed;
}

// One byte of look-ahead over the bytes. A byte 26 ends the data for good.
class ItemScanner {
  public:
    ItemScanner(std::string_view bytes, LineFeeds lineFeeds)
        : bytes_(bytes), lineFeeds_(lineFeeds) {}

    int peek() {
        if (ended_ || position_ == bytes_.size()) {
            ended_ = true;
            return endOfFile;
        }
        const auto byte = static_cast<unsigned char>(bytes_[position_]);
        if (byte == endOfFileByte) {
            ended_ = true;
            return endOfFile;
        }
        if (byte == '\n' && expandsLineFeed() && !carriageReturnGiven_) {
            return '\r';
        }
        return byte;
    }

    // Only after peek has returned a byte. A line feed read as CR LF stays
    // in place until both of its bytes have been taken.
    void advance() {
        if (bytes_[position_] == '\n' && expandsLineFeed() && !carriageReturnGiven_) {
            carriageReturnGiven_ = true;
            return;
        }
        carriageReturnGiven_ = false;
        ++position_;
    }

  private:
    bool expandsLineFeed() const { return lineFeeds_ == LineFeeds::AsCarriageReturnLineFeed; }

    std::string_view bytes_;
    LineFeeds lineFeeds_;
    std::size_t position_ = 0;
    bool ended_ = false;
    bool carriageReturnGiven_ = false;
};

// Counts every character that belongs to an item, kept or dropped, so that
// neither a huge item nor a long run of dropped bytes keeps the reader going.
class ItemLength {
  public:
    void countOne() {
        if (++count_ > longestItem) {
            throw ProgramFailure(FailureReason::NotADesign, "an item too long for a design");
        }
    }

  private:
    std::size_t count_ = 0;
};

void skipBlanks(ItemScanner& scanner) {
    while (scanner.peek() == ' ') {
        scanner.advance();
    }
}

void consumeCarriageReturn(ItemScanner& scanner) {
    scanner.advance();
    if (scanner.peek() == '\n') {
        scanner.advance();
    }
}

// After an item that stopped at a blank or a closing quote, the separator that
// follows (after any blanks) belongs to it; anything else begins the next item.
void consumeSeparatorAfterBlanks(ItemScanner& scanner) {
    skipBlanks(scanner);
    if (scanner.peek() == ',') {
        scanner.advance();
    } else if (scanner.peek() == '\r') {
        consumeCarriageReturn(scanner);
    }
}

void requireItemStart(ItemScanner& scanner) {
    skipBlanks(scanner);
    if (scanner.peek() == endOfFile) {
        throw ProgramFailure(FailureReason::NotADesign, "fewer than sixteen items");
    }
}

std::string readNumberItem(ItemScanner& scanner) {
    requireItemStart(scanner);
    std::string collected;
    ItemLength length;
    for (;;) {
        const int byte = scanner.peek();
        if (byte == endOfFile) {
            return collected;
        }
        if (byte == ' ') {
            scanner.advance();
            consumeSeparatorAfterBlanks(scanner);
            return collected;
        }
        if (byte == ',') {
            scanner.advance();
            return collected;
        }
        if (byte == '\r') {
            consumeCarriageReturn(scanner);
            return collected;
        }
        length.countOne();
        if (byte != '\0') {
            collected += static_cast<char>(byte);
        }
        scanner.advance();
    }
}

// Inside quotes every byte is kept as it is, line ends and NUL included.
std::string readQuotedText(ItemScanner& scanner) {
    scanner.advance();  // the opening quote
    std::string text;
    ItemLength length;
    for (;;) {
        const int byte = scanner.peek();
        if (byte == endOfFile) {
            return text;
        }
        scanner.advance();
        if (byte == '"') {
            break;
        }
        length.countOne();
        text += static_cast<char>(byte);
    }
    consumeSeparatorAfterBlanks(scanner);
    return text;
}

std::string readTextItem(ItemScanner& scanner) {
    requireItemStart(scanner);
    if (scanner.peek() == '"') {
        return readQuotedText(scanner);
    }
    std::string text;
    ItemLength length;
    for (;;) {
        const int byte = scanner.peek();
        if (byte == endOfFile) {
            break;
        }
        if (byte == ',') {
            scanner.advance();
            break;
        }
        if (byte == '\r') {
            consumeCarriageReturn(scanner);
            break;
        }
        length.countOne();
        // A line feed alone is no line end here; it and NUL simply vanish.
        if (byte != '\n' && byte != '\0') {
            text += static_cast<char>(byte);
        }
        scanner.advance();
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// One line that carries a float: its number item and its discarded label.
// A number read, unlike a formula's result, is the file's or the user's own
// figure: one past the float range is a number out of range.
float readValueLine(ItemScanner& scanner) {
    const std::optional<float> value = toSingle(leadingNumber(readNumberItem(scanner)));
    if (!value) {
        throw ProgramFailure(FailureReason::NumberOutOfRange, "a number past the float range");
    }
    readTextItem(scanner);
    return *value;
}

std::int16_t readTypeNumber(ItemScanner& scanner) {
    const std::optional<std::int16_t> type = toTypeNumber(leadingNumber(readNumberItem(scanner)));
    if (!type) {
        throw ProgramFailure(FailureReason::NumberOutOfRange, "a type number past 16 bits");
    }
    return *type;
}

void readDesignItems(std::string_view bytes, LineFeeds lineFeeds, Design& design) {
    ItemScanner scanner(bytes, lineFeeds);
    // Read into a copy, so a failed read leaves the design as it was.
    Design read = design;
    read.objectiveDiameter = readValueLine(scanner);
    read.objectiveFocalLength = readValueLine(scanner);
    read.prismType = readTypeNumber(scanner);
    read.prismName = readTextItem(scanner);
    read.frontAperture = readValueLine(scanner);
    read.rearAperture = readValueLine(scanner);
    read.prismThickness = readValueLine(scanner);
    read.fieldStopDiameter = readValueLine(scanner);
    read.stopDistance = readValueLine(scanner);
    design = std::move(read);
}

// stat's refusal: a name that leads nowhere is a missing file, anything else
// (a folder on the way that may not be searched, a loop of links) the
// system's own reason.
[[noreturn]] void failNoFile(int systemError) {
    if (systemError == ENOENT || systemError == ENOTDIR) {
        throw ProgramFailure(FailureReason::FileMissing, "no such file", systemError);
    }
    throw ProgramFailure(FailureReason::Unreadable, "the file cannot be looked at", systemError);
}

void requireRegularFile(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        throw ProgramFailure(FailureReason::Directory, "a folder, not a file");
    }
    if (!S_ISREG(status.st_mode)) {
        throw ProgramFailure(FailureReason::NotRegularFile, "not a regular file");
    }
}

// The whole file, refused unread when it says it is larger than any design
// and read no further than that bound when it grows meanwhile.
std::string boundedContents(int descriptor, const struct stat& status) {
    if (status.st_size > static_cast<off_t>(largestDesignBytes)) {
        throw ProgramFailure(FailureReason::FileTooLarge, tooLargeText);
    }
    std::string bytes;
    std::array<char, 4096> buffer{};
    for (;;) {
        const std::size_t wanted = std::min(buffer.size(), largestDesignBytes + 1 - bytes.size());
        const ssize_t count = ::read(descriptor, buffer.data(), wanted);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw ProgramFailure(FailureReason::Unreadable, "the file cannot be read", errno);
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
        if (bytes.size() > largestDesignBytes) {
            throw ProgramFailure(FailureReason::FileTooLarge, tooLargeText);
        }
    }
}

}  // namespace

void readDesignText(std::string_view bytes, Design& design) {
    if (bytes.size() > largestDesignBytes) {
        throw ProgramFailure(FailureReason::FileTooLarge, tooLargeText);
    }
    if (bytes.starts_with(byteOrderMark)) {
        bytes.remove_prefix(byteOrderMark.size());
    }
    // The whole text is looked at, not only the part before a byte 26, so
    // that any file with a carriage return anywhere reads exactly as it
    // always has.
    readDesignItems(bytes, lineFeedsFor(bytes.find('\r') != std::string_view::npos), design);
}

void readDesignFile(const std::string& name, Design& design) {
    // Checked before opening, so that no device is ever opened for reading,
    // and again on the descriptor, in case the name changed in between.
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) {
        failNoFile(errno);
    }
    requireRegularFile(status);
    FileDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0) {
        throw ProgramFailure(FailureReason::Unreadable, "the file cannot be opened", errno);
    }
    requireRegularFile(status);
    readDesignText(boundedContents(file.get(), status), design);
}

}  // namespace lumepath
