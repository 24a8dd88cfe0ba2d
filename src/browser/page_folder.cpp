// The page's own calls on the program's files: opening the folder of
// designs, listing it, and reading, writing and removing whole files, for
// the browser's storage, the uploads, the downloads and the links. Names and
// bytes cross in one buffer: the page writes a name, a NUL and the bytes
// that go with it; an answer comes back in the same buffer, its length as
// the call's result.
#include <emscripten.h>
#include <sys/stat.h>

#include <string>

#include "browser/memory_files.h"
#include "browser/page_files.h"
#include "core/decimal_digits.h"

namespace {

using lumepath::MemoryNodePointer;
using lumepath::pageFiles;

std::string transfer;

std::string nameInTransfer() {
    return {transfer.c_str()};
}

std::string_view bytesInTransfer() {
    const std::size_t nameEnd = transfer.find('\0');
    return nameEnd == std::string::npos ? std::string_view{}
                                        : std::string_view(transfer).substr(nameEnd + 1);
}

int answer(std::string text) {
    transfer = std::move(text);
    return static_cast<int>(transfer.size());
}

}  // namespace

extern "C" {

// The buffer, made size bytes long first unless size is negative.
EMSCRIPTEN_KEEPALIVE char* lumepath_transfer(int size) {
    if (size >= 0) {
        transfer.assign(static_cast<std::size_t>(size), '\0');
    }
    return transfer.data();
}

// Makes the named folder (and those on its way) and works in it.
EMSCRIPTEN_KEEPALIVE bool lumepath_folder_open() {
    const std::string folder = nameInTransfer();
    return lumepath::makeFolderTree(pageFiles(), folder) == 0 &&
           lumepath::changeFolder(pageFiles(), folder) == 0;
}

// The regular files of the named folder, in its order, each as its name,
// its modification time in milliseconds and its mode, every one of them
// ended by a slash (which no name can hold); -1 when it cannot be listed.
EMSCRIPTEN_KEEPALIVE int lumepath_folder_listing() {
    MemoryNodePointer folder;
    if (lumepath::findNode(pageFiles(), nameInTransfer(), folder) != 0 || !S_ISDIR(folder->mode)) {
        return -1;
    }
    std::string listing;
    for (const lumepath::MemoryEntry& entry : folder->entries) {
        const lumepath::MemoryNode& file = *entry.node;
        if (!S_ISREG(file.mode)) {
            continue;
        }
        listing += entry.name + "/" +
                   lumepath::decimalDigits(static_cast<std::uint64_t>(file.modifiedMs)) + "/" +
                   lumepath::decimalDigits(file.mode) + "/";
    }
    return answer(std::move(listing));
}

// The bytes of the named regular file, or -1.
EMSCRIPTEN_KEEPALIVE int lumepath_file_read() {
    MemoryNodePointer file;
    if (lumepath::findNode(pageFiles(), nameInTransfer(), file) != 0 || !S_ISREG(file->mode)) {
        return -1;
    }
    return answer(file->bytes);
}

// Creates or replaces the named file with the bytes after its name, and
// gives it that modification time unless the time is negative (then now).
EMSCRIPTEN_KEEPALIVE bool lumepath_file_write(double modifiedMs) {
    const MemoryNodePointer file =
        lumepath::writeWholeMemoryFile(pageFiles(), nameInTransfer(), bytesInTransfer());
    if (file && modifiedMs >= 0) {
        file->modifiedMs = static_cast<std::int64_t>(modifiedMs);
    }
    return file != nullptr;
}

EMSCRIPTEN_KEEPALIVE bool lumepath_file_remove() {
    return lumepath::removeFile(pageFiles(), nameInTransfer()) == 0;
}
}
