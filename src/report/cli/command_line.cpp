// The command line through CLI11; the values CLI11 cannot check by type
// (an eyepiece, a glass) are read here so that their faults say what is
// wrong with them.
#include "report/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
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

std::optional<double> numberIn(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "25" or "25:52": focal length in mm and apparent field in degrees.
EyepieceChoice parseEyepiece(const std::string& text) {
    const std::size_t colon = text.find(':');
    const std::optional<double> focal = numberIn(text.substr(0, colon));
    if (!focal || *focal < shortestFocalLengthMm || *focal > longestFocalLengthMm) {
        throw ReportFailure("--eyepiece '" + text +
                            "': the focal length must be a number of mm from 1 to 200");
    }
    EyepieceChoice eyepiece;
    eyepiece.focalLengthMm = static_cast<float>(*focal);
    if (colon != std::string::npos) {
        const std::optional<double> apparent = numberIn(text.substr(colon + 1));
        if (!apparent || *apparent < narrowestApparentFieldDeg ||
            *apparent > widestApparentFieldDeg) {
            throw ReportFailure("--eyepiece '" + text +
                                "': the apparent field must be a number of degrees from 10 to "
                                "140");
        }
        eyepiece.apparentFieldDeg = static_cast<float>(*apparent);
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
    const std::optional<double> index = numberIn(text);
    if (!index || *index <= 1.0 || *index > largestIndex) {
        throw ReportFailure("--glass '" + text +
                            "': expected bk7, bak4 or a refractive index above 1 and up to 3");
    }
    return {GlassKind::GivenIndex, static_cast<float>(*index)};
}

// A share of the objective's light in per cent, above 0 and up to 100.
float parseFitPercent(const std::string& text) {
    const std::optional<double> percent = numberIn(text);
    if (!percent || *percent <= 0.0 || *percent > 100.0) {
        throw ReportFailure("--fit '" + text + "': expected a percentage above 0 and up to 100");
    }
    return static_cast<float>(*percent);
}

// "70@120": an aperture's diameter and its distance behind the objective, in
// mm, each above 0 as stored.
ApertureChoice parseAperture(const std::string& text) {
    const std::size_t at = text.find('@');
    const auto lengthIn = [](const std::string& part) {
        const float stored = static_cast<float>(numberIn(part).value_or(0.0));
        return std::isfinite(stored) && stored > 0.0f ? stored : 0.0f;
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
    const float stored = static_cast<float>(numberIn(text).value_or(-1.0));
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
    std::vector<std::string> apertureTexts;
    std::string coatingText;
    std::string transmittanceText;
    std::string mirrorCoatingText;
    bool json = false;
    bool catalogue = false;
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
    app.add_option("--svg", options.svgPath,
                   "write the report page as SVG to a file named *.svg, or to - (standard output)");
    app.add_option("--png", options.pngPath,
                   "write the report page as PNG to a file named *.png, or to - (standard output)");
    app.add_flag("--catalogue", catalogue, "try every catalogue prism and mirror in the design");
    try {
        app.parse(argc, argv);
        for (const std::string& text : eyepieceTexts) {
            options.request.eyepieces.push_back(parseEyepiece(text));
        }
        if (!glassText.empty()) {
            options.request.glass = parseGlass(glassText);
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
    return std::nullopt;
}

}  // namespace lumepath::report
