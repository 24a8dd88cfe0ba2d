// JSON form of the report. Numbers are the stored floats themselves; a
// figure that does not exist (no apparent field given, a dark point, a lit
// field the centre does not reach) is null, never 0.
#include "report/output/report_json.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/utf8.h"

namespace lumepath::report {

namespace {

using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float, so
// 4.42f is written 4.42 and not as its longer double expansion.
Json figure(float value) {
    std::array<char, 32> digits{};
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return Json(std::stod(std::string(digits.data(), result.ptr)));
#else
    // The browser's C++ library has no to_chars for floats: the fewest
    // significant digits, each count correctly rounded, that read back.
    for (int precision = 1;; ++precision) {
        std::snprintf(digits.data(), digits.size(), "%.*g", precision, static_cast<double>(value));
        if (std::strtof(digits.data(), nullptr) == value || precision >= 9) {
            return Json(std::stod(digits.data()));
        }
    }
#endif
}

Json optionalNumber(const std::optional<float>& value) {
    return value ? figure(*value) : Json(nullptr);
}

// Readers check this before the keys: 2 brought inUse, apertureInUse, the
// catalogue's fits and reason, and null for a lit field that does not exist.
constexpr int schemaVersion = 2;

Json designJson(const Design& design) {
    return {{"objectiveDiameter", figure(design.objectiveDiameter)},
            {"objectiveFocalLength", figure(design.objectiveFocalLength)},
            {"prismType", design.prismType},
            {"prismName", printableUtf8(design.prismName)},
            {"frontAperture", figure(design.frontAperture)},
            {"rearAperture", figure(design.rearAperture)},
            {"prismThickness", figure(design.prismThickness)},
            {"fieldStopDiameter", figure(design.fieldStopDiameter)},
            {"stopDistance", figure(design.stopDistance)}};
}

Json derivedJson(const ScreenFigures& screen) {
    const DerivedQuantities& derived = screen.derived;
    return {{"fieldOfView", figure(derived.fieldOfView)},
            {"focalRatio", figure(derived.focalRatio)},
            {"focusPathLength", figure(derived.focusPathLength)},
            {"objectiveDistance", figure(derived.objectiveDistance)},
            {"effectiveAperture", figure(derived.effectiveAperture)},
            {"apertureInUse", figure(screen.apertureInUse)},
            {"apertureLimited", screen.apertureLimited}};
}

// The figures that follow the chosen glass, beside derived's from the main
// program, so that a reader need not know which of the two a figure used.
Json inUseJson(const GlassFigures& glass) {
    return {{"objectiveDistance", figure(glass.objectiveDistance)},
            {"effectiveAperture", figure(glass.effectiveAperture)},
            {"apertureInUse", figure(glass.apertureInUse)},
            {"apertureLimited", glass.apertureLimited}};
}

Json reflectionJson(Reflection reflection) {
    switch (reflection) {
        case Reflection::Total:
            return "total";
        case Reflection::PartlyLost:
            return "partly lost";
        case Reflection::NoGlass:
            return "no glass";
    }
    return nullptr;
}

Json glassJson(const GlassFigures& glass) {
    return {{"index", figure(glass.index)},
            {"focusShift", figure(glass.focusShiftMm)},
            {"name", glass.name},
            {"pathFraction", figure(glass.pathFraction)},
            {"objectiveDistance", figure(glass.objectiveDistance)},
            {"effectiveAperture", figure(glass.effectiveAperture)},
            {"apertureLimited", glass.apertureLimited},
            {"reflection", reflectionJson(glass.reflection)},
            {"reflectionMarginDeg", glass.reflection == Reflection::NoGlass
                                        ? Json(nullptr)
                                        : figure(glass.reflectionMarginDeg)}};
}

Json diameterMm(const LitField& field) {
    return field.reached ? figure(field.diameterMm) : Json(nullptr);
}

Json diameterDeg(const LitField& field) {
    return field.reached ? figure(field.diameterDeg) : Json(nullptr);
}

Json illuminationJson(const IlluminationFigures& light, const ReflectionFigures& reflection) {
    Json curve = Json::array();
    for (std::size_t i = 0; i < light.curve.size(); ++i) {
        const IlluminationPoint& point = light.curve[i];
        curve.push_back({{"heightMm", figure(point.heightMm)},
                         {"fieldDeg", figure(point.fieldDeg)},
                         {"percent", figure(100.0f * point.fraction)},
                         {"magnitudes", optionalNumber(point.magnitudesLost)},
                         {"limitedBy", std::string(limitingFaceName(point.limitedBy))},
                         {"reflectedPercent", figure(100.0f * reflection.kept[i])},
                         {"deliveredPercent", figure(100.0f * reflection.delivered[i])}});
    }
    return {{"curve", curve},
            {"fullDiameterMm", diameterMm(light.full)},
            {"diameter75Mm", diameterMm(light.threeQuarters)},
            {"diameter50Mm", diameterMm(light.half)},
            {"fullDiameterDeg", diameterDeg(light.full)},
            {"diameter75Deg", diameterDeg(light.threeQuarters)},
            {"diameter50Deg", diameterDeg(light.half)},
            {"stopWiderThanFullField", light.stopWiderThanFullField}};
}

Json eyepiecesJson(const std::vector<EyepieceFigures>& eyepieces) {
    Json list = Json::array();
    for (const EyepieceFigures& eyepiece : eyepieces) {
        list.push_back(
            {{"focalLength", figure(eyepiece.eyepiece.focalLengthMm)},
             {"magnification", figure(eyepiece.magnification)},
             {"exitPupil", figure(eyepiece.exitPupilMm)},
             {"trueField", figure(eyepiece.trueFieldDeg)},
             {"apparentField", optionalNumber(eyepiece.eyepiece.apparentFieldDeg)},
             {"trueFieldFromStop", figure(eyepiece.trueFieldFromStopDeg)},
             {"trueFieldFromApparent", optionalNumber(eyepiece.trueFieldFromApparentDeg)},
             {"neededFieldStop", optionalNumber(eyepiece.neededFieldStopMm)}});
    }
    return list;
}

Json catalogueJson(const std::vector<CatalogueFit>& fits) {
    Json list = Json::array();
    for (const CatalogueFit& fit : fits) {
        const auto computed = [&fit](const Json& value) {
            return fit.computed ? value : Json(nullptr);
        };
        list.push_back({{"row", fit.row.row},
                        {"name", fit.row.name},
                        {"aperture", figure(fit.row.apertureMm)},
                        {"thickness", figure(fit.row.thicknessMm)},
                        {"fits", fit.reason.empty()},
                        {"reason", fit.reason.empty() ? Json(nullptr) : Json(fit.reason)},
                        {"effectiveAperture", computed(figure(fit.effectiveAperture))},
                        {"apertureInUse", computed(figure(fit.apertureInUse))},
                        {"apertureLimited", computed(fit.apertureLimited)},
                        {"objectiveDistance", computed(figure(fit.objectiveDistance))},
                        {"fullDiameterMm", computed(diameterMm(fit.full))},
                        {"edgePercent", computed(figure(fit.edgePercent))}});
    }
    return list;
}

// What the reflections keep and deliver in one of the two glasses a builder
// chooses between, whatever the glass in use.
Json keptLightJson(const std::optional<KeptLight>& kept) {
    if (!kept) {
        return nullptr;
    }
    return {{"keptOnAxisPercent", figure(100.0f * kept->onAxis)},
            {"keptAtEdgePercent", figure(100.0f * kept->atStopEdge)},
            {"deliveredOnAxisPercent", figure(100.0f * kept->deliveredOnAxis)},
            {"deliveredAtEdgePercent", figure(100.0f * kept->deliveredAtStopEdge)}};
}

Json reflectionsJson(const ReflectionFigures& reflection) {
    return {{"kind", std::string(prismKindKey(reflection.kind))},
            {"reflections", reflection.reflections},
            {"axialIncidenceDeg", optionalNumber(reflection.axialIncidenceDeg)},
            {"criticalAngleDeg", optionalNumber(reflection.criticalAngleDeg)},
            {"marginDeg", optionalNumber(reflection.marginDeg)},
            {"total", reflection.total},
            {"bk7", keptLightJson(reflection.bk7)},
            {"bak4", keptLightJson(reflection.bak4)}};
}

Json exitPupilJson(const ExitPupilFigures& pupil) {
    return {{"onAxisMm", figure(pupil.onAxis.alongMm)},
            {"edgeMm", figure(pupil.edge.alongMm)},
            {"edgeAcrossMm", figure(pupil.edge.acrossMm)},
            {"magnification", optionalNumber(pupil.magnification)}};
}

Json fitJson(const std::optional<PrismFit>& fit) {
    if (!fit) {
        return nullptr;
    }
    const auto faceFigure = [&fit](float FittedFace::*member) {
        return fit->face ? figure((*fit->face).*member) : Json(nullptr);
    };
    return {{"edgePercent", figure(fit->edgePercent)},
            {"aperture", faceFigure(&FittedFace::apertureMm)},
            {"thickness", faceFigure(&FittedFace::thicknessMm)},
            {"objectiveDistance", faceFigure(&FittedFace::objectiveDistance)},
            {"effectiveAperture", faceFigure(&FittedFace::effectiveAperture)},
            {"catalogueRow", fit->row ? Json(fit->row->row) : Json(nullptr)},
            {"widestStopMm", figure(fit->widestStopMm)}};
}

nlohmann::ordered_json designReportJson(const DesignReport& report) {
    return {{"schemaVersion", schemaVersion},
            {"file", printableUtf8(report.file)},
            {"design", designJson(report.design)},
            {"derived", derivedJson(report.screen)},
            {"inUse", inUseJson(report.glass)},
            {"glass", glassJson(report.glass)},
            {"illumination", illuminationJson(report.illumination, report.reflection)},
            {"eyepieces", eyepiecesJson(report.eyepieces)},
            {"catalogue", catalogueJson(report.catalogue)},
            {"reflection", reflectionsJson(report.reflection)},
            {"exitPupil", exitPupilJson(report.exitPupil)},
            {"fit", fitJson(report.fit)}};
}

}  // namespace

void writeReportsJson(const std::vector<DesignReport>& reports, JsonShape shape,
                      std::ostream& out) {
    if (shape == JsonShape::OneObject) {
        if (!reports.empty()) {
            out << designReportJson(reports.front()).dump(2) << "\n";
        }
        return;
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const DesignReport& report : reports) {
        list.push_back(designReportJson(report));
    }
    out << list.dump(2) << "\n";
}

}  // namespace lumepath::report
