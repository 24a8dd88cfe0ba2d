// lumepath-replay: runs LUMEPATH headless in a folder on a key script and
// writes the final picture (PNG) and the text of its grid.
//   lumepath-replay FOLDER KEYSCRIPT OUTPUT-PREFIX
// writes OUTPUT-PREFIX.png and OUTPUT-PREFIX.txt. The program ends when the
// script has no more keys, as if the window were closed, unless it quit first.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/program.h"
#include "display/screen_text.h"
#include "folder/posix_folder.h"
#include "tools/key_script.h"
#include "tools/screen_png.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: lumepath-replay FOLDER KEYSCRIPT OUTPUT-PREFIX\n";
        return 2;
    }
    std::ifstream scriptFile(argv[2], std::ios::binary);
    if (!scriptFile) {
        std::cerr << "lumepath-replay: cannot read " << argv[2] << "\n";
        return 2;
    }
    std::stringstream scriptText;
    scriptText << scriptFile.rdbuf();
    std::string error;
    const auto script = lumepath::parseKeyScript(scriptText.str(), error);
    if (!script) {
        std::cerr << "lumepath-replay: " << argv[2] << ": " << error << "\n";
        return 2;
    }
    // Output paths are taken before changing folder, so relative ones mean
    // what the caller meant.
    char* resolved = realpath(".", nullptr);
    std::string outputPrefix = argv[3];
    if (!outputPrefix.empty() && outputPrefix.front() != '/' && resolved) {
        outputPrefix = std::string(resolved) + "/" + outputPrefix;
    }
    std::free(resolved);
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 2;
    }

    // The replay is the program's host: it feeds the script's keys one by
    // one while the program takes them.
    lumepath::Screen screen;
    lumepath::PosixFolder folder;
    lumepath::Program program(screen, folder);
    lumepath::StepOutcome outcome = program.start();
    std::size_t used = 0;
    while (!outcome.ended && used < script->keyTexts.size()) {
        outcome = program.feedKey(script->keyTexts[used++]);
    }
    const int status = outcome.ended ? outcome.status : 0;

    if (!lumepath::writePicturePng(screen, outputPrefix + ".png")) {
        std::cerr << "lumepath-replay: cannot write " << outputPrefix << ".png\n";
        return 1;
    }
    std::ofstream text(outputPrefix + ".txt", std::ios::binary);
    text << lumepath::screenText(screen);
    if (!text) {
        std::cerr << "lumepath-replay: cannot write " << outputPrefix << ".txt\n";
        return 1;
    }
    std::cout << "exit status " << status << ", " << script->keyTexts.size() << " keys, "
              << (used < script->keyTexts.size() ? "keys left over" : "all keys used") << "\n";
    return 0;
}
