// Design files: the text form of numbers, the writer that swaps a finished
// file into place, and the item reader that takes a design back from bytes.

#include "files/design_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "core/program_failure.h"
#include "core/single_precision.h"

namespace lumepath {
namespace {

// ---------------------------------------------------------------------------
// Number text

constexpr int significantDigits = 7;
constexpr int mostPlacesBeforePoint = 7;
constexpr int mostPlacesAfterPoint = 7;

// A non-zero magnitude rounded to seven significant digits, trailing zeros
// dropped: digits "346" with exponent 1 is 34.6, the exponent being the
// power of ten of the first digit.
struct KeptDigits {
    std::string digits;
    int exponent = 0;
};

KeptDigits keepSignificantDigits(float magnitude) {
    // glibc prints the exact decimal expansion of a double. A float has at
    // most 112 significant decimal digits, so with 120 after the point the
    // last printed digit is never rounded and the eighth digit is the true one.
    std::array<char, 160> expansion{};
    std::snprintf(expansion.data(), expansion.size(), "%.120e", static_cast<double>(magnitude));
    std::string digits(1, expansion[0]);
    digits.append(expansion.data() + 2, significantDigits);
    const char* exponentText = std::strchr(expansion.data(), 'e');
    int exponent = std::atoi(exponentText + 1);

    // The eighth digit alone decides; later digits never make a 4 round up.
    const bool roundUp = digits[significantDigits] >= '5';
    digits.resize(significantDigits);
    if (roundUp) {
        int position = significantDigits - 1;
        while (position >= 0 && digits[position] == '9') {
            digits[position] = '0';
            --position;
        }
        if (position < 0) {
            digits = "1";
            ++exponent;
        } else {
            ++digits[position];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exponent};
}

std::string fixedForm(const KeptDigits& kept, int placesBeforePoint) {
    const int digitCount = static_cast<int>(kept.digits.size());
    if (kept.exponent < 0) {
        return "." + std::string(static_cast<std::size_t>(-kept.exponent - 1), '0') + kept.digits;
    }
    if (digitCount <= placesBeforePoint) {
        return kept.digits +
               std::string(static_cast<std::size_t>(placesBeforePoint - digitCount), '0');
    }
    return kept.digits.substr(0, static_cast<std::size_t>(placesBeforePoint)) + "." +
           kept.digits.substr(static_cast<std::size_t>(placesBeforePoint));
}

std::string exponentForm(const KeptDigits& kept) {
    std::string text(1, kept.digits[0]);
    if (kept.digits.size() > 1) {
        text += "." + kept.digits.substr(1);
    }
    std::array<char, 16> exponentText{};
    std::snprintf(exponentText.data(), exponentText.size(), "E%+03d", kept.exponent);
    return text + exponentText.data();
}

// ---------------------------------------------------------------------------
// Reading: bytes, items and their conversion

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
                throw ProgramFailure{};
            }
        }
    }

  private:
    int descriptor_;
    std::array<char, 4096> buffer_{};
};

// One byte of look-ahead over a ByteSource. A byte 26 ends the data for good.
class ItemScanner {
  public:
    explicit ItemScanner(ByteSource& source) : source_(source) {}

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
        return byte;
    }

    // Only after peek has returned a byte.
    void advance() { ++position_; }

  private:
    ByteSource& source_;
    std::string_view chunk_;
    std::size_t position_ = 0;
    bool ended_ = false;
};

// Counts every character that belongs to an item, kept or dropped, so that
// neither a huge item nor a long run of dropped bytes keeps the reader going.
class ItemLength {
  public:
    void countOne() {
        if (++count_ > longestItem) {
            throw ProgramFailure{};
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
        throw ProgramFailure{};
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

// A decimal number as its sign, its digits and a power of ten:
// value = digits x 10^exponent. No digits means the value 0.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// Beyond this, any exponent already puts every item far outside the float
// range, so larger ones are held at it instead of overflowing.
constexpr std::int64_t largestExponent = 1'000'000'000;

// The longest beginning of the item that forms a decimal number; whatever
// follows it is ignored. E and D, in either case, both introduce an exponent.
DecimalNumber leadingNumber(std::string_view item) {
    std::size_t position = item.find_first_not_of(" \t\n");
    if (position == std::string_view::npos) {
        return {};
    }
    DecimalNumber number;
    if (item[position] == '+' || item[position] == '-') {
        number.negative = item[position] == '-';
        ++position;
    }
    while (position < item.size() && isDigit(item[position])) {
        number.digits += item[position++];
    }
    std::int64_t fractionDigits = 0;
    if (position < item.size() && item[position] == '.') {
        ++position;
        while (position < item.size() && isDigit(item[position])) {
            number.digits += item[position++];
            ++fractionDigits;
        }
    }
    if (number.digits.empty()) {
        return {};
    }
    std::int64_t exponent = 0;
    if (position < item.size() && std::strchr("EeDd", item[position]) != nullptr) {
        std::size_t exponentPosition = position + 1;
        bool negativeExponent = false;
        if (exponentPosition < item.size() &&
            (item[exponentPosition] == '+' || item[exponentPosition] == '-')) {
            negativeExponent = item[exponentPosition] == '-';
            ++exponentPosition;
        }
        while (exponentPosition < item.size() && isDigit(item[exponentPosition])) {
            exponent = std::min(exponent * 10 + (item[exponentPosition] - '0'), largestExponent);
            ++exponentPosition;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    number.exponent = exponent - fractionDigits;
    return number;
}

// Nearest float; a magnitude that rounds past the float range fails.
float toSingle(const DecimalNumber& number) {
    if (number.digits.empty()) {
        return 0.0f;
    }
    // Written without a decimal point, so the C library's locale cannot
    // change its meaning; strtof rounds correctly straight to float, where
    // going through double could round twice near a halfway point.
    const std::string cleaned =
        (number.negative ? "-" : "") + number.digits + "e" + std::to_string(number.exponent);
    return storeSingle(std::strtof(cleaned.c_str(), nullptr));
}

// Nearest integer, an exact half going to the even neighbour, decided on
// the decimal digits themselves so that no binary rounding makes a value
// such as 2.50000000000000000001 look like an exact half.
std::int16_t toTypeNumber(const DecimalNumber& number) {
    const std::size_t firstNonZero = number.digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        return 0;
    }
    const std::string_view digits = std::string_view(number.digits).substr(firstNonZero);
    const auto digitCount = static_cast<std::int64_t>(digits.size());
    // value = 0.digits x 10^pointPosition
    const std::int64_t pointPosition = digitCount + number.exponent;
    if (pointPosition > 5) {
        throw ProgramFailure{};  // 100000 or more
    }
    std::int64_t whole = 0;
    for (std::int64_t place = 0; place < pointPosition; ++place) {
        whole = whole * 10 + (place < digitCount ? digits[place] - '0' : 0);
    }
    if (pointPosition >= 0 && pointPosition < digitCount) {
        const char firstFractionDigit = digits[pointPosition];
        const bool moreAfterHalf =
            digits.find_first_not_of('0', static_cast<std::size_t>(pointPosition + 1)) !=
            std::string_view::npos;
        if (firstFractionDigit > '5' ||
            (firstFractionDigit == '5' && (moreAfterHalf || whole % 2 == 1))) {
            ++whole;
        }
    }
    const std::int64_t value = number.negative ? -whole : whole;
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        throw ProgramFailure{};
    }
    return static_cast<std::int16_t>(value);
}

// One line that carries a float: its number item and its discarded label.
float readValueLine(ItemScanner& scanner) {
    const float value = toSingle(leadingNumber(readNumberItem(scanner)));
    readTextItem(scanner);
    return value;
}

void readDesignItems(ByteSource& source, Design& design) {
    ItemScanner scanner(source);
    // Read into a copy, so a failed read leaves the design as it was.
    Design read = design;
    read.objectiveDiameter = readValueLine(scanner);
    read.objectiveFocalLength = readValueLine(scanner);
    read.prismType = toTypeNumber(leadingNumber(readNumberItem(scanner)));
    read.prismName = readTextItem(scanner);
    read.frontAperture = readValueLine(scanner);
    read.rearAperture = readValueLine(scanner);
    read.prismThickness = readValueLine(scanner);
    read.fieldStopDiameter = readValueLine(scanner);
    read.stopDistance = readValueLine(scanner);
    design = std::move(read);
}

// ---------------------------------------------------------------------------
// Files

// Owns one open descriptor and closes it on every way out.
class FileDescriptor {
  public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

    bool isOpen() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

    // A close can report a write that failed late (on network file systems).
    [[nodiscard]] bool closeChecked() { return ::close(std::exchange(descriptor_, -1)) == 0; }

  private:
    int descriptor_;
};

// Saving reports its failures by value rather than raising them: the save
// flow recovers in place and asks for another name, so no file error of a
// save ever reaches the failure route.
[[nodiscard]] bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

enum class TargetKind { NewFile, RegularFile, InPlace };

// What a save writes to, after following symbolic links.
struct SaveTarget {
    std::string path;
    TargetKind kind = TargetKind::NewFile;
    struct stat status {};
};

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int mostLinksFollowed = 40;

std::optional<std::string> linkDestination(const std::string& linkPath) {
    std::string destination(PATH_MAX, '\0');
    const ssize_t length = ::readlink(linkPath.c_str(), destination.data(), destination.size());
    if (length <= 0 || static_cast<std::size_t>(length) == destination.size()) {
        return std::nullopt;
    }
    destination.resize(static_cast<std::size_t>(length));
    if (destination.front() == '/') {
        return destination;
    }
    return directoryOf(linkPath) + "/" + destination;
}

// The link itself is never replaced: the file it leads to is, so the link
// still leads to the saved design. A dangling link leads to a new file.
std::optional<SaveTarget> resolveSaveTarget(const std::string& name) {
    SaveTarget target;
    target.path = name;
    for (int linksFollowed = 0; linksFollowed <= mostLinksFollowed; ++linksFollowed) {
        if (::lstat(target.path.c_str(), &target.status) != 0) {
            if (errno != ENOENT) {
                return std::nullopt;
            }
            target.kind = TargetKind::NewFile;
            return target;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.kind =
                S_ISREG(target.status.st_mode) ? TargetKind::RegularFile : TargetKind::InPlace;
            return target;
        }
        std::optional<std::string> destination = linkDestination(target.path);
        if (!destination) {
            return std::nullopt;
        }
        target.path = std::move(*destination);
    }
    return std::nullopt;
}

// A uniquely named file created beside the design file. Unless it has been
// renamed into place, it is closed and removed on every way out.
class TemporaryFile {
  public:
    TemporaryFile(const std::string& directory, mode_t creationMode) {
        std::uint64_t state = static_cast<std::uint64_t>(
                                  std::chrono::steady_clock::now().time_since_epoch().count()) ^
                              (static_cast<std::uint64_t>(::getpid()) << 32U);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string path = directory + "/.lumepath-save-" + randomSuffix(state);
            const int descriptor = ::open(
                path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, creationMode);
            if (descriptor >= 0) {
                path_ = path;
                descriptor_ = descriptor;
                return;
            }
            if (errno != EEXIST) {
                return;
            }
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        if (!path_.empty() && !renamed_) {
            ::unlink(path_.c_str());
        }
    }

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }

    [[nodiscard]] bool closeChecked() { return ::close(std::exchange(descriptor_, -1)) == 0; }

    [[nodiscard]] bool renameOver(const std::string& targetPath) {
        if (::rename(path_.c_str(), targetPath.c_str()) != 0) {
            return false;
        }
        renamed_ = true;
        return true;
    }

  private:
    static std::string randomSuffix(std::uint64_t& state) {
        static constexpr std::string_view alphabet =
            "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // splitmix64: enough to make clashes between concurrent saves unlikely;
        // O_EXCL makes them harmless.
        state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t mixed = state;
        mixed = (mixed ^ (mixed >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        mixed = (mixed ^ (mixed >> 27U)) * 0x94D049BB133111EBULL;
        mixed ^= mixed >> 31U;
        std::string suffix;
        for (int character = 0; character < 8; ++character) {
            suffix += alphabet[mixed % alphabet.size()];
            mixed /= alphabet.size();
        }
        return suffix;
    }

    std::string path_;
    int descriptor_ = -1;
    bool renamed_ = false;
};

// The replacement gets the old file's owner (where the system allows it) and
// mode. A failed chown is accepted: an ordinary user who may replace the file
// ends up owning the new one, as with any editor that saves this way.
[[nodiscard]] bool takeOverOwnerAndMode(int descriptor, const struct stat& oldStatus) {
    struct stat newStatus {};
    if (::fstat(descriptor, &newStatus) != 0) {
        return false;
    }
    if (newStatus.st_uid != oldStatus.st_uid || newStatus.st_gid != oldStatus.st_gid) {
        static_cast<void>(::fchown(descriptor, oldStatus.st_uid, oldStatus.st_gid));
    }
    return ::fchmod(descriptor, oldStatus.st_mode & 07777) == 0;
}

// Makes the rename itself durable. A directory that cannot be opened for
// reading, or a file system that cannot sync directories, is accepted: the
// new contents are already in place by then.
[[nodiscard]] bool syncDirectory(const std::string& directory) {
    FileDescriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.isOpen()) {
        return true;
    }
    return ::fsync(handle.get()) == 0 || errno == EINVAL;
}

[[nodiscard]] bool replaceWholeFile(const SaveTarget& target, std::string_view text) {
    // rename checks only the directory's permission, so a file its owner
    // made read-only would be replaced silently without this check.
    if (target.kind == TargetKind::RegularFile &&
        ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    const std::string directory = directoryOf(target.path);
    // A new file is created with 0666 so that the umask (and any default
    // ACL of the directory) gives it the mode a plain create would give.
    TemporaryFile temporary(directory, target.kind == TargetKind::RegularFile ? 0600 : 0666);
    if (!temporary.isOpen()) {
        return false;
    }
    if (target.kind == TargetKind::RegularFile &&
        !takeOverOwnerAndMode(temporary.descriptor(), target.status)) {
        return false;
    }
    return writeAll(temporary.descriptor(), text) && ::fsync(temporary.descriptor()) == 0 &&
           temporary.closeChecked() && temporary.renameOver(target.path) &&
           syncDirectory(directory);
}

// A device or a FIFO cannot be replaced by renaming; it gets the bytes as
// they are. O_NONBLOCK keeps a FIFO without a reader from blocking the open
// (it fails with ENXIO instead); it is cleared again for the writing.
[[nodiscard]] bool writeInPlace(const SaveTarget& target, std::string_view text) {
    if (S_ISDIR(target.status.st_mode)) {
        return false;
    }
    FileDescriptor file(::open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen()) {
        return false;
    }
    struct stat status {};
    // Had the name become a regular file meanwhile, writing without
    // truncating would leave old bytes behind.
    if (::fstat(file.get(), &status) != 0 || S_ISREG(status.st_mode)) {
        return false;
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return false;
    }
    return writeAll(file.get(), text) && file.closeChecked();
}

}  // namespace

std::string formatNumber(float value) {
    if (!std::isfinite(value)) {
        throw ProgramFailure{};
    }
    std::string text = value < 0.0f ? "-" : " ";
    if (value == 0.0f) {
        return text + "0 ";
    }
    const KeptDigits kept = keepSignificantDigits(std::fabs(value));
    const int digitCount = static_cast<int>(kept.digits.size());
    const int placesBeforePoint = kept.exponent >= 0 ? kept.exponent + 1 : 0;
    const int placesAfterPoint = kept.exponent >= 0 ? std::max(0, digitCount - placesBeforePoint)
                                                    : digitCount - kept.exponent - 1;
    if (placesBeforePoint <= mostPlacesBeforePoint && placesAfterPoint <= mostPlacesAfterPoint) {
        text += fixedForm(kept, placesBeforePoint);
    } else {
        text += exponentForm(kept);
    }
    return text + " ";
}

std::string formatInteger(std::int64_t value) {
    // Unsigned negation keeps the most negative value from overflowing.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return (value < 0 ? "-" : " ") + std::to_string(magnitude) + " ";
}

std::string designFileText(const Design& design) {
    const bool mirror = isMirrorDesign(design);
    std::string text;
    const auto addLine = [&text](const std::string& valueText, std::string_view label) {
        text += valueText;
        text += ",  ";
        text += label;
        text += "\r\n";
    };
    addLine(formatNumber(design.objectiveDiameter), "Objective diameter");
    addLine(formatNumber(design.objectiveFocalLength), "Objective focal length");
    addLine(formatInteger(design.prismType), design.prismName);
    addLine(formatNumber(design.frontAperture),
            mirror ? "Diagonal minor axis" : "Prism front aperture");
    addLine(formatNumber(design.rearAperture),
            mirror ? "Diagonal minor axis (identical to prev.)" : "Prism rear aperture");
    addLine(formatNumber(design.prismThickness), mirror
                                                     ? "Diagonal surface thickness (must be zero)"
                                                     : "Prism thickness along optical axis");
    addLine(formatNumber(design.fieldStopDiameter), "Eyepiece field stop diameter");
    addLine(formatNumber(design.stopDistance), mirror ? "Diagonal center-to-field stop distance"
                                                      : "Prism rear-to-field stop distance");
    return text;
}

namespace {
// Every stored value of a design is finite; a design that is not has no file
// text, and saving it must fail before any file is touched.
bool designHasFileText(const Design& design) {
    for (const float value : {design.objectiveDiameter, design.objectiveFocalLength,
                              design.frontAperture, design.rearAperture, design.prismThickness,
                              design.fieldStopDiameter, design.stopDistance}) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}
}  // namespace

WriteOutcome writeDesignFile(const std::string& name, const Design& design) {
    if (name.empty()) {
        return WriteOutcome::Failed;
    }
    // The whole text first: a design that cannot be written touches no file.
    if (!designHasFileText(design)) {
        return WriteOutcome::Failed;
    }
    const std::string text = designFileText(design);
    const std::optional<SaveTarget> target = resolveSaveTarget(name);
    if (!target) {
        return WriteOutcome::Failed;
    }
    const bool written = target->kind == TargetKind::InPlace ? writeInPlace(*target, text)
                                                             : replaceWholeFile(*target, text);
    return written ? WriteOutcome::Written : WriteOutcome::Failed;
}

void readDesignText(std::string_view bytes, Design& design) {
    MemoryBytes source(bytes);
    readDesignItems(source, design);
}

void readDesignFile(const std::string& name, Design& design) {
    // Checked before opening, so that no device is ever opened for reading,
    // and again on the descriptor, in case the name changed in between.
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw ProgramFailure{};
    }
    FileDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw ProgramFailure{};
    }
    FileBytes source(file.get());
    readDesignItems(source, design);
}

}  // namespace lumepath
