// The picture names. Stems are compared without regard to case, since a
// file system may not tell OUT-x.svg from OUT-X.svg.
#include "report/cli/picture_names.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "report/model/report_failure.h"
#include "report/output/compare_page.h"

namespace lumepath::report {

namespace {

namespace fs = std::filesystem;

std::string lowerCase(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which the bytes of a non-ASCII name can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return std::tolower(character); });
    return text;
}

std::string quoted(const std::string& option, const std::string& name) {
    return option + " '" + name + "'";
}

// The size test comes first, since the unsigned subtraction would wrap for a name shorter than the
// suffix. A name that passes is either standard output or ends in the suffix in some case, as
// OUT.SVG does for .svg, and namesFor relies on this when it cuts the suffix off by length.
void checkSuffix(const std::string& option, const std::string& name, const std::string& suffix) {
    const std::string lower = lowerCase(name);
    const bool endsInSuffix =
        lower.size() >= suffix.size() &&
        lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (name != standardOutputName && !endsInSuffix) {
        throw ReportFailure(quoted(option, name) + ": a picture's name must end in " + suffix +
                            " (any case), or be - for standard output");
    }
}

bool stemsClash(const std::vector<std::string>& designs) {
    std::set<std::string> stems;
    for (const std::string& design : designs) {
        // insert reports false when the stem is already in the set, so a/moon.x and b/Moon.y
        // clash: both reduce to moon.
        if (!stems.insert(lowerCase(fs::path(design).stem().string())).second) {
            return true;
        }
    }
    return false;
}

// OUT.svg becomes OUT-STEM.svg: the name given up to its suffix, the
// design, and the suffix as given, so that every page keeps the kind its
// option names.
std::vector<std::string> namesFor(const std::string& option, const std::string& requested,
                                  const std::string& suffix,
                                  const std::vector<std::string>& designs) {
    // A single page takes the name unchanged, and this is the one way standard output's name gets
    // through here.
    if (designs.size() == 1) {
        return {requested};
    }
    const std::string base = requested.substr(0, requested.size() - suffix.size());
    // Both ".svg" and "dir/.svg" pass the suffix check but leave no file name in base.
    if (fs::path(base).filename().empty()) {
        throw ReportFailure(quoted(option, requested) +
                            ": with several designs each page is named after its design, "
                            "OUT-NAME" +
                            suffix + " for OUT" + suffix + ", and this name has nothing before " +
                            suffix);
    }
    // One clash numbers every page by its place on the command line: a/x.d and b/X.d with out.svg
    // give out-1-x.svg and out-2-X.svg.
    const bool numbered = stemsClash(designs);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const std::string place = numbered ? std::to_string(i + 1) + "-" : "";
        names.push_back(base + "-" + place + fs::path(designs[i]).stem().string() +
                        requested.substr(base.size()));
    }
    return names;
}

// The same file under another name (a link, "./", a longer path) counts too.
bool sameFile(const std::string& one, const std::string& other) {
    std::error_code error;
    // With an error code, equivalent returns false instead of throwing when a file does not exist,
    // as with a picture not yet written.
    return one == other || fs::equivalent(one, other, error);
}

void checkNotADesign(const std::string& option, const std::vector<std::string>& names,
                     const std::vector<std::string>& designs) {
    for (const std::string& name : names) {
        for (const std::string& design : designs) {
            // An empty name is the slot of an option that was not given.
            if (!name.empty() && name != standardOutputName && sameFile(name, design)) {
                throw ReportFailure(quoted(option, name) + ": that is the design " + design +
                                    ", which a picture never replaces");
            }
        }
    }
}

}  // namespace

PictureNames pictureNames(const ReportOptions& options) {
    const std::vector<std::string>& designs = options.designs;
    const bool compared = options.pages == PageLayout::Compared;
    if (compared && !options.svgPath && !options.pngPath) {
        throw ReportFailure("--compare draws one page of the designs: give --svg or --png");
    }
    if (compared && designs.size() < 2) {
        throw ReportFailure("--compare needs two designs or more");
    }
    if (compared && designs.size() > mostComparedDesigns) {
        throw ReportFailure("--compare takes at most " + std::to_string(mostComparedDesigns) +
                            " designs, one colour each");
    }
    // One name per page: one page when compared, else one per design.
    const std::vector<std::string> pages = compared ? std::vector<std::string>{""} : designs;
    // Each list holds one entry per page, and they stay empty strings if its option is absent.
    PictureNames names{std::vector<std::string>(pages.size()),
                       std::vector<std::string>(pages.size())};
    // The tuples carry pointers to the lists, so the assignment through named fills names itself.
    for (const auto& [option, name, suffix, named] :
         {std::tuple{"--svg", options.svgPath, ".svg", &names.svg},
          {"--png", options.pngPath, ".png", &names.png}}) {
        if (!name) {
            continue;
        }
        checkSuffix(option, *name, suffix);
        // This has to precede namesFor, which would turn "-" and a design x into a file called
        // "--x".
        if (*name == standardOutputName && pages.size() > 1) {
            throw ReportFailure(quoted(option, *name) +
                                ": standard output takes the picture of one design only");
        }
        *named = namesFor(option, *name, suffix, pages);
    }
    // An option not given compares unequal, so this needs both to be present.
    if (options.svgPath == standardOutputName && options.pngPath == standardOutputName) {
        throw ReportFailure("--svg and --png cannot both write to standard output");
    }
    // The check runs on the finished names, so a design called out-x.svg is caught when out.svg
    // expands to it. It compares with designs, not pages, which holds only a placeholder when
    // comparing.
    checkNotADesign("--svg", names.svg, designs);
    checkNotADesign("--png", names.png, designs);
    return names;
}

}  // namespace lumepath::report
