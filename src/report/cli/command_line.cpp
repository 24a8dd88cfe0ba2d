// The command line through CLI11; the values CLI11 cannot check by type
// (an eyepiece, a glass) are read here so that their faults say what is
// wrong with them.
#include "report/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "core/utf8.h"
#include "report/model/report_failure.h"

#ifndef LUMEPATH_VERSION
#define LUMEPATH_VERSION "unknown"
#endif

namespace lumepath::report {

namespace {

// No eyepiece is shorter than a millimetre or longer than a long camera lens,
// and none shows less than a narrow old ocular or more than the widest made;
// a value outside is a slip, and one far outside would leave the figures
// nothing to compute with.
constexpr double shortestFocalLengthMm = 1.0;
constexpr double longestFocalLengthMm = 200.0;
constexpr double narrowestApparentFieldDeg = 10.0;
constexpr double widestApparentFieldDeg = 140.0;
constexpr double largestIndex = 3.0;

// The value as the report stores it, a float, so that a range is checked on
// what the figures go on to use: as floats 1.00000001 is 1 and 1e-46 is 0.
std::optional<float> storedNumberIn(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) {
        return std::nullopt;
    }
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A number in a range as a float, as the report stores it. Returns the
// float, or the reason to add to the option's message: nothing for a text
// that is not a number or a number out of range, and what the float is for a
// number that only its float puts out of range (1.00000001 is 1).
template <typename InRange>
std::optional<float> storedInRange(const std::string& text, InRange inRange, std::string& note) {
    const std::optional<float> stored = storedNumberIn(text);
    if (stored && inRange(*stored)) {
        return stored;
    }
    char* end = nullptr;
    const double typed = std::strtod(text.c_str(), &end);
    if (stored && end == text.c_str() + text.size() && inRange(typed)) {
        char digits[32];
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, *stored);
        note = " (as a float it is " + std::string(digits, written.ptr) + ")";
    }
    return std::nullopt;
}

// "25" or "25:52": focal length in mm and apparent field in degrees.
EyepieceChoice parseEyepiece(const std::string& text) {
    const std::size_t colon = text.find(':');
    std::string note;
    const std::optional<float> focal = storedInRange(
        text.substr(0, colon),
        [](double mm) { return mm >= shortestFocalLengthMm && mm <= longestFocalLengthMm; }, note);
    if (!focal) {
        throw ReportFailure("--eyepiece '" + text +
                            "': the focal length must be a number of mm from 1 to 200" + note);
    }
    EyepieceChoice eyepiece;
    eyepiece.focalLengthMm = *focal;
    if (colon != std::string::npos) {
        const std::optional<float> apparent = storedInRange(
            text.substr(colon + 1),
            [](double deg) {
                return deg >= narrowestApparentFieldDeg && deg <= widestApparentFieldDeg;
            },
            note);
        if (!apparent) {
            throw ReportFailure("--eyepiece '" + text +
                                "': the apparent field must be a number of degrees from 10 to "
                                "140" +
                                note);
        }
        eyepiece.apparentFieldDeg = *apparent;
    }
    return eyepiece;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return std::tolower(character); });
    return text;
}

// "bk7", "bak4" (any case) or a refractive index.
GlassChoice parseGlass(const std::string& text) {
    const std::string lower = lowerCase(text);
    if (lower == "bk7") {
        return {GlassKind::Bk7, 0.0f};
    }
    if (lower == "bak4") {
        return {GlassKind::Bak4, 0.0f};
    }
    std::string note;
    const std::optional<float> index = storedInRange(
        text, [](double n) { return n > 1.0 && n <= largestIndex; }, note);
    if (!index) {
        throw ReportFailure("--glass '" + text +
                            "': expected bk7, bak4 or a refractive index above 1 and up to 3" +
                            note);
    }
    return {GlassKind::GivenIndex, *index};
}

// A share of the objective's light in per cent, above 0 and up to 100.
float parseFitPercent(const std::string& text) {
    std::string note;
    const std::optional<float> percent = storedInRange(
        text, [](double share) { return share > 0.0 && share <= 100.0; }, note);
    if (!percent) {
        throw ReportFailure("--fit '" + text + "': expected a percentage above 0 and up to 100" +
                            note);
    }
    return *percent;
}

// "70@120": an aperture's diameter and its distance behind the objective, in
// mm, each above 0 as stored.
ApertureChoice parseAperture(const std::string& text) {
    const std::size_t at = text.find('@');
    const auto lengthIn = [](const std::string& part) {
        const float stored = storedNumberIn(part).value_or(0.0f);
        return stored > 0.0f ? stored : 0.0f;
    };
    const float diameter = lengthIn(text.substr(0, at));
    const float distance = at == std::string::npos ? 0.0f : lengthIn(text.substr(at + 1));
    if (diameter == 0.0f || distance == 0.0f) {
        throw ReportFailure("--aperture '" + text +
                            "': expected DIAMETER@DISTANCE, two lengths in mm above 0");
    }
    return {diameter, distance};
}

// A percentage as stored, within (low, high], or [low, high] when low is
// allowed; nothing otherwise.
std::optional<float> percentIn(const std::string& text, double low, bool lowAllowed) {
    const float stored = storedNumberIn(text).value_or(-1.0f);
    const bool aboveLow = lowAllowed ? stored >= low : stored > low;
    return aboveLow && stored <= 100.0f ? std::optional<float>(stored) : std::nullopt;
}

// "uncoated" or the residual reflectance of each air-glass surface, 0 up to
// (not including) 100 per cent.
std::optional<float> parseCoating(const std::string& text) {
    if (lowerCase(text) == "uncoated") {
        return std::nullopt;
    }
    const std::optional<float> percent = percentIn(text, 0.0, true);
    if (!percent || *percent >= 100.0f) {
        throw ReportFailure("--coating '" + text +
                            "': expected uncoated or a reflectance per surface from 0 to below "
                            "100 per cent");
    }
    return percent;
}

float parseTransmittance(const std::string& text) {
    const std::optional<float> percent = percentIn(text, 0.0, false);
    if (!percent) {
        throw ReportFailure("--transmittance '" + text +
                            "': expected a transmittance per 10 mm above 0 and up to 100 per cent");
    }
    return *percent;
}

void parseMirrorCoating(const std::string& text, TransmissionChoice& choice) {
    const std::string lower = lowerCase(text);
    if (lower == "aluminium" || lower == "aluminum") {
        choice.mirror = MirrorCoating::Aluminium;
    } else if (lower == "enhanced") {
        choice.mirror = MirrorCoating::Enhanced;
    } else if (lower == "dielectric") {
        choice.mirror = MirrorCoating::Dielectric;
    } else if (const std::optional<float> percent = percentIn(text, 0.0, false)) {
        choice.mirror = MirrorCoating::Given;
        choice.mirrorReflectancePercent = *percent;
    } else {
        throw ReportFailure("--mirror-coating '" + text +
                            "': expected aluminium, enhanced, dielectric or a reflectance above 0 "
                            "and up to 100 per cent");
    }
}

}  // namespace

std::optional<int> parseCommandLine(int argc, const char* const* argv, ReportOptions& options,
                                    std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Figures of LUMEPATH designs the main screen does not show: the illumination across the "
        "field, eyepieces, the prism glass, the catalogue, and a picture of the layout.",
        programName};
    app.set_version_flag("--version", std::string(programName) + " " + LUMEPATH_VERSION);
    std::vector<std::string> eyepieceTexts;
    std::string glassText;
    std::string fitText;
    std::string svgText;
    std::string pngText;
    std::vector<std::string> apertureTexts;
    std::string coatingText;
    std::string transmittanceText;
    std::string mirrorCoatingText;
    bool json = false;
    bool catalogue = false;
    bool compare = false;
    app.add_option("DESIGN", options.designs, "design files to report on")->required();
    app.add_option("--eyepiece", eyepieceTexts,
                   "FOCAL[:APPARENT_FIELD]: an eyepiece's focal length in mm and its apparent "
                   "field in degrees; may be repeated")
        // One value per --eyepiece, so that a design named after it is not
        // taken for a second eyepiece.
        ->allow_extra_args(false);
    app.add_option("--glass", glassText,
                   "bk7, bak4 or a refractive index N, in place of the main program's rule");
    app.add_option("--fit", fitText,
                   "PERCENT: the smallest prism that gives the edge of the field stop PERCENT of "
                   "the objective's light");
    app.add_option("--aperture", apertureTexts,
                   "DIAMETER@DISTANCE: a round aperture (a drawtube's end, a baffle, a cell) of "
                   "DIAMETER mm, DISTANCE mm behind the objective along the light path; may be "
                   "repeated")
        ->allow_extra_args(false);
    app.add_option("--coating", coatingText,
                   "uncoated|PERCENT: the residual reflectance of each air-glass surface "
                   "(default uncoated, Fresnel's at normal incidence)");
    app.add_option("--transmittance", transmittanceText,
                   "PERCENT: the prism glass's internal transmittance per 10 mm, in place of "
                   "the glass's own (BK7 and BaK4 have one; a bare index none)");
    app.add_option("--mirror-coating", mirrorCoatingText,
                   "aluminium|enhanced|dielectric|PERCENT: a diagonal's reflectance (default "
                   "aluminium)");
    app.add_flag("--json", json, "print JSON instead of text");
    app.add_option("--svg", svgText,
                   "write the report page as SVG to a file named *.svg, or to - (standard output)");
    app.add_option("--png", pngText,
                   "write the report page as PNG to a file named *.png, or to - (standard output)");
    app.add_flag("--catalogue", catalogue, "try every catalogue prism and mirror in the design");
    app.add_flag("--compare", compare,
                 "with --svg or --png and several designs: one page comparing them all");
    try {
        app.parse(argc, argv);
        for (const std::string& text : eyepieceTexts) {
            options.request.eyepieces.push_back(parseEyepiece(text));
        }
        // An option given an empty value is refused by the value's own
        // check, as any other slip is, rather than taken as not given.
        if (app.count("--glass") > 0) {
            options.request.glass = parseGlass(glassText);
        }
        if (app.count("--svg") > 0) {
            options.svgPath = svgText;
        }
        if (app.count("--png") > 0) {
            options.pngPath = pngText;
        }
        for (const std::string& text : apertureTexts) {
            options.request.apertures.push_back(parseAperture(text));
        }
        TransmissionChoice& transmission = options.request.transmission;
        if (app.count("--coating") > 0) {
            transmission.surfaceReflectancePercent = parseCoating(coatingText);
        }
        if (app.count("--transmittance") > 0) {
            transmission.transmittancePer10mmPercent = parseTransmittance(transmittanceText);
        }
        if (app.count("--mirror-coating") > 0) {
            parseMirrorCoating(mirrorCoatingText, transmission);
        }
        if (app.count("--fit") > 0) {
            options.request.fitPercent = parseFitPercent(fitText);
        }
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help, out, err);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version, out, err);
    } catch (const CLI::ParseError& error) {
        err << programName << ": " << printableUtf8(error.what()) << " (see --help)\n";
        return 2;
    } catch (const ReportFailure& failure) {
        err << programName << ": " << printableUtf8(failure.what()) << "\n";
        return 2;
    }
    options.format = json ? OutputFormat::Json : OutputFormat::Text;
    options.request.catalogue = catalogue ? CatalogueChoice::Survey : CatalogueChoice::Skip;
    options.pages = compare ? PageLayout::Compared : PageLayout::PerDesign;
    return std::nullopt;
}

}  // namespace lumepath::report
