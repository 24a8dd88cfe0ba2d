// The page's files in memory, driven through the C library's own calls as
// the program makes them, under node: what a save, a listing and the page's
// storage rely on when names are replaced, linked and removed while files
// are open. Run by the web label; every failed check is reported, and the
// run then exits non-zero.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "browser/memory_files.h"
#include "browser/page_files.h"
#include "files/replace_file.h"

namespace {

int failures = 0;

void check(bool holds, const char* what, int line) {
    if (!holds) {
        ++failures;
        std::printf("memory_files_cases.cpp:%d: %s\n", line, what);
    }
}

#define CHECK(condition) check((condition), #condition, __LINE__)

void writeFile(const char* path, const std::string& bytes) {
    const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    CHECK(descriptor >= 0);
    CHECK(::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    CHECK(::close(descriptor) == 0);
}

std::string readAll(int descriptor) {
    std::string bytes;
    char buffer[3];  // smaller than the files, so that reads end part-way
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count <= 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

std::string readFile(const char* path) {
    const int descriptor = ::open(path, O_RDONLY);
    if (descriptor < 0) {
        return "<missing>";
    }
    std::string bytes = readAll(descriptor);
    ::close(descriptor);
    return bytes;
}

std::vector<std::string> listing(const char* folder) {
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder);
    CHECK(directory != nullptr);
    while (const dirent* entry = directory ? ::readdir(directory) : nullptr) {
        names.emplace_back(entry->d_name);
    }
    if (directory) {
        ::closedir(directory);
    }
    return names;
}

// The program links through linkat, which is the call answered here.
int linkName(const char* existing, const char* newName) {
    return ::linkat(AT_FDCWD, existing, AT_FDCWD, newName, 0);
}

// Each case starts in a folder of its own, made empty.
void freshFolder(const char* folder) {
    CHECK(lumepath::makeFolderTree(lumepath::pageFiles(), folder) == 0);
    CHECK(lumepath::changeFolder(lumepath::pageFiles(), folder) == 0);
}

void renameOverAnExistingFile() {
    freshFolder("/rename");
    writeFile("A.DAT", "old a");
    writeFile("B.DAT", "old b");
    writeFile("C.DAT", "new");
    const int stillOpen = ::open("A.DAT", O_RDONLY);
    CHECK(::rename("C.DAT", "A.DAT") == 0);
    CHECK(readFile("A.DAT") == "new");
    CHECK(readFile("C.DAT") == "<missing>");
    // The replaced name keeps its place; the list shows the designs as they came.
    CHECK((listing(".") == std::vector<std::string>{".", "..", "A.DAT", "B.DAT"}));
    // Whoever had the old file open still reads the old file.
    CHECK(readAll(stillOpen) == "old a");
    ::close(stillOpen);
    CHECK(::rename("A.DAT", "A.DAT") == 0);
    CHECK(readFile("A.DAT") == "new");
}

void linksShareOneFile() {
    freshFolder("/links");
    writeFile("ONE.DAT", "first");
    CHECK(linkName("ONE.DAT", "TWO.DAT") == 0);
    struct stat status {};
    CHECK(::stat("TWO.DAT", &status) == 0 && status.st_nlink == 2);
    writeFile("TWO.DAT", "2nd");  // cuts the one file short and writes it
    CHECK(readFile("ONE.DAT") == "2nd");
    CHECK(linkName("ONE.DAT", "TWO.DAT") == -1 && errno == EEXIST);
    CHECK(linkName(".", "FOLDER") == -1 && errno == EPERM);
    CHECK(::unlink("ONE.DAT") == 0);
    CHECK(::stat("TWO.DAT", &status) == 0 && status.st_nlink == 1);
    CHECK(readFile("TWO.DAT") == "2nd");
    // A rename from one name of a file to another of its names does
    // nothing at all: both names stay.
    CHECK(linkName("TWO.DAT", "THREE.DAT") == 0);
    CHECK(::rename("TWO.DAT", "THREE.DAT") == 0);
    CHECK(::stat("TWO.DAT", &status) == 0 && status.st_nlink == 2);
}

void unlinkAnOpenFile() {
    freshFolder("/unlink");
    writeFile("GONE.DAT", "still here");
    const int reader = ::open("GONE.DAT", O_RDONLY);
    const int writer = ::open("GONE.DAT", O_WRONLY | O_APPEND);
    CHECK(::unlink("GONE.DAT") == 0);
    struct stat status {};
    CHECK(::stat("GONE.DAT", &status) == -1 && errno == ENOENT);
    CHECK(::write(writer, "!", 1) == 1);
    CHECK(readAll(reader) == "still here!");
    // The name is free for a new file that has nothing to do with the old.
    writeFile("GONE.DAT", "new");
    char first = 0;
    CHECK(::pread(reader, &first, 1, 0) == 1 && first == 's');
    CHECK(::fstat(reader, &status) == 0 && status.st_size == 11 && status.st_nlink == 0);
    ::close(reader);
    ::close(writer);
    CHECK(readFile("GONE.DAT") == "new");
    CHECK((listing(".") == std::vector<std::string>{".", "..", "GONE.DAT"}));
}

void listingFollowsChanges() {
    freshFolder("/listing");
    writeFile("A.DAT", "a");
    writeFile("B.DAT", "b");
    writeFile("C.DAT", "c");
    CHECK(::unlink("B.DAT") == 0);
    CHECK(::rename("A.DAT", "D.DAT") == 0);
    writeFile("B.DAT", "b again");
    CHECK((listing(".") == std::vector<std::string>{".", "..", "C.DAT", "D.DAT", "B.DAT"}));
    // A listing under way sees the folder as it was when it began.
    DIR* directory = ::opendir(".");
    CHECK(std::strcmp(::readdir(directory)->d_name, ".") == 0);
    CHECK(::unlink("D.DAT") == 0);
    std::vector<std::string> rest;
    while (const dirent* entry = ::readdir(directory)) {
        rest.emplace_back(entry->d_name);
    }
    ::closedir(directory);
    CHECK((rest == std::vector<std::string>{"..", "C.DAT", "D.DAT", "B.DAT"}));
    CHECK((listing(".") == std::vector<std::string>{".", "..", "C.DAT", "B.DAT"}));
}

void readingAndCuttingAtTheEnd() {
    freshFolder("/ends");
    writeFile("F.DAT", "0123456789");
    const int descriptor = ::open("F.DAT", O_RDWR);
    char buffer[8] = {};
    CHECK(::pread(descriptor, buffer, sizeof buffer, 7) == 3 && std::memcmp(buffer, "789", 3) == 0);
    CHECK(::pread(descriptor, buffer, sizeof buffer, 10) == 0);
    CHECK(::pread(descriptor, buffer, sizeof buffer, 1000) == 0);
    CHECK(::lseek(descriptor, 0, SEEK_END) == 10);
    CHECK(::read(descriptor, buffer, sizeof buffer) == 0);
    CHECK(::lseek(descriptor, -1, SEEK_SET) == -1 && errno == EINVAL);
    // Cut short, then grown again: the new bytes are zeros, not the old digits.
    CHECK(::ftruncate(descriptor, 4) == 0);
    CHECK(::ftruncate(descriptor, 6) == 0);
    CHECK(readFile("F.DAT") == std::string("0123\0\0", 6));
    // Writing past the end leaves a gap of zeros.
    CHECK(::lseek(descriptor, 8, SEEK_SET) == 8 && ::write(descriptor, "x", 1) == 1);
    CHECK(readFile("F.DAT") == std::string("0123\0\0\0\0x", 9));
    ::close(descriptor);
    const int readOnly = ::open("F.DAT", O_RDONLY);
    CHECK(::ftruncate(readOnly, 0) == -1 && errno == EINVAL);
    CHECK(::write(readOnly, "y", 1) == -1 && errno == EBADF);
    ::close(readOnly);
    CHECK(readFile("F.DAT").size() == 9);
}

struct FailingCall {
    const char* what;
    int (*call)();
    int error;
};

void failuresGiveTheSystemsReasons() {
    freshFolder("/errors");
    writeFile("FILE.DAT", "f");
    writeFile("LOCKED.DAT", "l");
    CHECK(::chmod("LOCKED.DAT", 0444) == 0);
    CHECK(lumepath::makeFolderTree(lumepath::pageFiles(), "/errors/FULL/INNER") == 0);
    // The design reader tells a missing file (ENOENT, ENOTDIR) from one it
    // cannot look at; the save tells an unnamed file missing (EISDIR) from a
    // refusal (EACCES) and a clash of temporary names (EEXIST).
    const FailingCall calls[] = {
        {"open a missing file", [] { return ::open("NONE.DAT", O_RDONLY); }, ENOENT},
        {"open through a file", [] { return ::open("FILE.DAT/X", O_RDONLY); }, ENOTDIR},
        {"open in a missing folder", [] { return ::open("NONE/X", O_WRONLY | O_CREAT, 0666); },
         ENOENT},
        {"create exclusively over a file",
         [] { return ::open("FILE.DAT", O_WRONLY | O_CREAT | O_EXCL, 0666); }, EEXIST},
        {"open a folder for writing", [] { return ::open(".", O_WRONLY); }, EISDIR},
        {"an unnamed file", [] { return ::open(".", O_TMPFILE | O_WRONLY, 0600); }, EISDIR},
        {"a file as a folder", [] { return ::open("FILE.DAT", O_RDONLY | O_DIRECTORY); }, ENOTDIR},
        {"stat of no name",
         [] {
             struct stat status {};
             return ::stat("", &status);
         },
         ENOENT},
        {"unlink a folder", [] { return ::unlink("FULL"); }, EISDIR},
        {"unlink a missing file", [] { return ::unlink("NONE.DAT"); }, ENOENT},
        {"rename a file over a folder", [] { return ::rename("FILE.DAT", "FULL"); }, EISDIR},
        {"rename a folder over a file", [] { return ::rename("FULL", "FILE.DAT"); }, ENOTDIR},
        {"rename a folder into itself", [] { return ::rename("FULL", "FULL/INNER/X"); }, EINVAL},
        {"rename a missing file", [] { return ::rename("NONE.DAT", "X.DAT"); }, ENOENT},
        {"remove a full folder", [] { return ::rmdir("FULL"); }, ENOTEMPTY},
        {"read a file as a link",
         [] {
             char buffer[8];
             return static_cast<int>(::readlink("FILE.DAT", buffer, sizeof buffer));
         },
         EINVAL},
        {"write to a read-only file", [] { return ::faccessat(AT_FDCWD, "LOCKED.DAT", W_OK, 0); },
         EACCES},
        {"link with no name", [] { return ::linkat(3, "", AT_FDCWD, "X.DAT", AT_EMPTY_PATH); },
         ENOENT},
    };
    for (const FailingCall& failing : calls) {
        errno = 0;
        const int result = failing.call();
        if (result != -1 || errno != failing.error) {
            ++failures;
            std::printf("%s: gave %d, errno %d (%s), not %d (%s)\n", failing.what, result, errno,
                        std::strerror(errno), failing.error, std::strerror(failing.error));
        }
    }
    CHECK(::faccessat(AT_FDCWD, "FILE.DAT", W_OK, 0) == 0);
}

void savesReplaceWholeFiles() {
    freshFolder("/saves");
    writeFile("PRISM.DAT", "old design");
    writeFile("OTHER.DAT", "o");
    CHECK(::chmod("PRISM.DAT", 0640) == 0);
    CHECK(lumepath::replaceFile("PRISM.DAT", "new design") == lumepath::WriteOutcome::Written);
    CHECK(readFile("PRISM.DAT") == "new design");
    struct stat status {};
    CHECK(::stat("PRISM.DAT", &status) == 0 && (status.st_mode & 07777) == 0640);
    // No temporary name is left, and the design keeps its place.
    CHECK((listing(".") == std::vector<std::string>{".", "..", "PRISM.DAT", "OTHER.DAT"}));
    // With a second name, both see the new design: it is written in place.
    CHECK(linkName("PRISM.DAT", "COPY.DAT") == 0);
    CHECK(lumepath::replaceFile("PRISM.DAT", "newer") == lumepath::WriteOutcome::Written);
    CHECK(readFile("COPY.DAT") == "newer");
    // A file its owner made read-only is refused and left as it was.
    CHECK(::chmod("OTHER.DAT", 0444) == 0);
    CHECK(lumepath::replaceFile("OTHER.DAT", "x") == lumepath::WriteOutcome::Failed);
    CHECK(readFile("OTHER.DAT") == "o");
    CHECK(lumepath::replaceFile("NEW.DAT", "made") == lumepath::WriteOutcome::Written);
    CHECK(readFile("NEW.DAT") == "made");
    CHECK(::stat("NEW.DAT", &status) == 0 && (status.st_mode & 07777) == 0666);
}

void theFolderAsTheProgramShowsIt() {
    freshFolder("/designs/of/mine");
    char path[64] = {};
    CHECK(::getcwd(path, sizeof path) != nullptr && std::strcmp(path, "/designs/of/mine") == 0);
    CHECK(::getcwd(path, 5) == nullptr && errno == ERANGE);
    // The free bytes the listing shows: 500 000 free blocks of 4096 bytes.
    struct statvfs fileSystem {};
    CHECK(::statvfs(".", &fileSystem) == 0);
    CHECK(static_cast<long long>(fileSystem.f_bavail) *
              static_cast<long long>(fileSystem.f_frsize) ==
          2'048'000'000LL);
    // Relative paths with "." and ".." are taken as written.
    writeFile("../X.DAT", "x");
    CHECK(readFile("/designs/of/X.DAT") == "x");
    CHECK(readFile("./.././X.DAT") == "x");
    // A file's time is the time of its last write, in whole milliseconds.
    struct stat status {};
    const long long before = lumepath::memoryFilesNowMs();
    writeFile("T.DAT", "t");
    CHECK(::stat("T.DAT", &status) == 0);
    const long long modifiedMs =
        status.st_mtim.tv_sec * 1000LL + status.st_mtim.tv_nsec / 1'000'000;
    CHECK(modifiedMs >= before && modifiedMs <= lumepath::memoryFilesNowMs());
    CHECK(status.st_mtim.tv_nsec % 1'000'000 == 0);
}

}  // namespace

int main() {
    renameOverAnExistingFile();
    linksShareOneFile();
    unlinkAnOpenFile();
    listingFollowsChanges();
    readingAndCuttingAtTheEnd();
    failuresGiveTheSystemsReasons();
    savesReplaceWholeFiles();
    theFolderAsTheProgramShowsIt();
    if (failures == 0) {
        std::printf("memory files: all cases passed\n");
    } else {
        std::printf("memory files: %d checks failed\n", failures);
    }
    return failures == 0 ? 0 : 1;
}
