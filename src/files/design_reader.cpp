// The item reader: bytes come a chunk at a time from memory or from a file,
// are cut into number and text items by the separator rules, and fill a copy
// of the design that replaces the original only once all sixteen items read.
#include "files/design_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Gives the reader its bytes a chunk at a time, so a file is never held whole.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The next bytes; an empty view once there are no more.
    virtual std::string_view nextChunk() = 0;
};

class MemoryBytes final : public ByteSource {
  public:
    explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
    std::string_view nextChunk() override { return std::exchange(bytes_, std::string_view{}); }

  private:
    std::string_view bytes_;
};

class FileBytes final : public ByteSource {
  public:
    explicit FileBytes(int descriptor) : descriptor_(descriptor) {}
    std::string_view nextChunk() override {
        for (;;) {
            const ssize_t count = ::read(descriptor_, buffer_.data(), buffer_.size());
            if (count >= 0) {
                return {buffer_.data(), static_cast<std::size_t>(count)};
            }
            if (errno != EINTR) {
                throw ProgramFailure(FailureReason::Unreadable, "the file cannot be read", errno);
            }
        }
    }

  private:
    int descriptor_;
    std::array<char, 4096> buffer_{};
};

// How the scanner takes a line feed. A file written on a system whose lines
// end in LF alone holds no carriage return at all; its line feeds are read as
// CR LF, so it reads as the same design. A file with even one CR is read
// exactly as it stands.
enum class LineFeeds { AsTheyStand, AsCarriageReturnLineFeed };

LineFeeds lineFeedsFor(bool holdsCarriageReturn) {
    return holdsCarriageReturn ? LineFeeds::AsTheyStand : LineFeeds::AsCarriageReturnLineFeed;
}

// One byte of look-ahead over a ByteSource. A byte 26 ends the data for good.
class ItemScanner {
  public:
    ItemScanner(ByteSource& source, LineFeeds lineFeeds) : source_(source), lineFeeds_(lineFeeds) {}

    int peek() {
        if (ended_) {
            return endOfFile;
        }
        if (position_ == chunk_.size()) {
            chunk_ = source_.nextChunk();
            position_ = 0;
            if (chunk_.empty()) {
                ended_ = true;
                return endOfFile;
            }
        }
        const auto byte = static_cast<unsigned char>(chunk_[position_]);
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
        if (chunk_[position_] == '\n' && expandsLineFeed() && !carriageReturnGiven_) {
            carriageReturnGiven_ = true;
            return;
        }
        carriageReturnGiven_ = false;
        ++position_;
    }

  private:
    bool expandsLineFeed() const { return lineFeeds_ == LineFeeds::AsCarriageReturnLineFeed; }

    ByteSource& source_;
    LineFeeds lineFeeds_;
    std::string_view chunk_;
    std::size_t position_ = 0;
    bool ended_ = false;
    bool carriageReturnGiven_ = false;
};

// The whole file is looked at, not only the part before a byte 26, so that
// any file with a carriage return anywhere reads exactly as it always has.
bool fileHoldsCarriageReturn(int descriptor) {
    std::array<char, 4096> buffer{};
    off_t offset = 0;
    for (;;) {
        const ssize_t count = ::pread(descriptor, buffer.data(), buffer.size(), offset);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw ProgramFailure(FailureReason::Unreadable, "the file cannot be read", errno);
        }
        if (count == 0) {
            return false;
        }
        const std::string_view chunk(buffer.data(), static_cast<std::size_t>(count));
        if (chunk.find('\r') != std::string_view::npos) {
            return true;
        }
        offset += count;
    }
}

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

void readDesignItems(ByteSource& source, LineFeeds lineFeeds, Design& design) {
    ItemScanner scanner(source, lineFeeds);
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

}  // namespace

void readDesignText(std::string_view bytes, Design& design) {
    MemoryBytes source(bytes);
    readDesignItems(source, lineFeedsFor(bytes.find('\r') != std::string_view::npos), design);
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
    const LineFeeds lineFeeds = lineFeedsFor(fileHoldsCarriageReturn(file.get()));
    FileBytes source(file.get());
    readDesignItems(source, lineFeeds, design);
}

}  // namespace lumepath
