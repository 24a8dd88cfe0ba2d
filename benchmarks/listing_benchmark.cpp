// What the file list costs in a folder of 10 designs and in one of 20,000:
// the listing as the program draws it (read, cells, scrolling, the first
// frame's pixels), beside the bare read of the same folder through the C
// library, which is the least any listing of it can cost.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/file_selection.h"
#include "display/screen.h"
#include "folder/posix_folder.h"

namespace lumepath {
namespace {

namespace fs = std::filesystem;

// One folder of each size for the whole run, removed at exit. The files are
// empty: the listing reads names, not contents.
const fs::path& folderOf(int count) {
    struct Folders {
        std::map<int, fs::path> paths;
        ~Folders() {
            for (const auto& [count, path] : paths) {
                std::error_code ignored;
                fs::remove_all(path, ignored);
            }
        }
    };
    static Folders folders;
    auto [place, made] = folders.paths.try_emplace(count);
    if (made) {
        std::string pattern = (fs::temp_directory_path() / "lumepath-listing-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        place->second = pattern;
        for (int number = 0; number < count; ++number) {
            char name[16];
            std::snprintf(name, sizeof name, "D%05d.DAT", number);
            std::ofstream(place->second / name);
        }
    }
    return place->second;
}

void enter(const fs::path& folder) {
    if (chdir(folder.c_str()) != 0) {
        std::perror("chdir");
        std::exit(1);
    }
}

void BM_ReadFolder(benchmark::State& state) {
    enter(folderOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        DIR* folder = opendir(".");
        int entries = 0;
        while (readdir(folder) != nullptr) {
            ++entries;
        }
        closedir(folder);
        benchmark::DoNotOptimize(entries);
    }
}

void BM_FileList(benchmark::State& state) {
    enter(folderOf(static_cast<int>(state.range(0))));
    PosixFolder folder;
    for (auto _ : state) {
        Screen screen;
        showFileList(screen, folder);
        benchmark::DoNotOptimize(screen.pixels().data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ReadFolder)
    ->Arg(10)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FileList)
    ->Arg(10)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lumepath
