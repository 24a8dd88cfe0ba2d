// JSON form of the report. Numbers are the stored floats themselves; a
// figure that does not exist (no apparent field given, a dark point, a lit
// field the centre does not reach) is null, never 0.
#include "report/output/report_json.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/utf8.h"
#include "report/output/json_text.h"

namespace lumepath::report {

namespace {

// Readers check this before the keys: 2 brought inUse, apertureInUse, the
// catalogue's fits and reason, and null for a lit field that does not exist;
// 3 writes each float as its own shortest decimal (0.8808531, which was
// 0.8808531000000001), null for a widest stop that does not exist, the
// stop's edge round its circle, apertures, transmission and the fit's
// placement limits.
constexpr int schemaVersion = 3;

// Takes an optional so that plain floats and figures that may be missing share one path: a float
// converts by itself, and an empty optional reaches jsonFloat as such. Like the helpers below, it
// writes the key and its one value together, so neither can be left without the other.
void number(JsonText& json, std::string_view key, const std::optional<float>& value) {
    jsonKey(json, key);
    jsonFloat(json, value);
}

void flag(JsonText& json, std::string_view key, bool value) {
    jsonKey(json, key);
    jsonBool(json, value);
}

// The wide parameter lets the int fields and counts of the report pass without narrowing.
void integer(JsonText& json, std::string_view key, long long value) {
    jsonKey(json, key);
    jsonInteger(json, value);
}

// The value is handed on as it stands, so a caller with text that may not be valid UTF-8 has to
// clean it first, as is done for the prism name and the file name.
void text(JsonText& json, std::string_view key, std::string_view value) {
    jsonKey(json, key);
    jsonString(json, value);
}

// A member whose value is an object or an array, written by its caller.
void open(JsonText& json, std::string_view key, char bracket) {
    // Leaves the bracket open: the caller must end with a jsonClose of the matching kind, after
    // the last member.
    jsonKey(json, key);
    jsonOpen(json, bracket);
}

// Turns a figure and its condition into what number() writes as null or a value. The value is
// worked out before the call whatever the condition says, so this cannot guard the reading of an
// empty optional; writeFit has its own helper for that.
std::optional<float> when(bool exists, float value) {
    return exists ? std::optional<float>(value) : std::nullopt;
}

void writeDesign(JsonText& json, const Design& design) {
    open(json, "design", '{');
    number(json, "objectiveDiameter", design.objectiveDiameter);
    number(json, "objectiveFocalLength", design.objectiveFocalLength);
    integer(json, "prismType", design.prismType);
    // A prism name may hold bytes that are not valid UTF-8, which JSON text must be.
    text(json, "prismName", printableUtf8(design.prismName));
    number(json, "frontAperture", design.frontAperture);
    number(json, "rearAperture", design.rearAperture);
    number(json, "prismThickness", design.prismThickness);
    number(json, "fieldStopDiameter", design.fieldStopDiameter);
    number(json, "stopDistance", design.stopDistance);
    jsonClose(json, '}');
}

void writeDerived(JsonText& json, const ScreenFigures& screen) {
    const DerivedQuantities& derived = screen.derived;
    open(json, "derived", '{');
    number(json, "fieldOfView", derived.fieldOfView);
    number(json, "focalRatio", derived.focalRatio);
    number(json, "focusPathLength", derived.focusPathLength);
    number(json, "objectiveDistance", derived.objectiveDistance);
    number(json, "effectiveAperture", derived.effectiveAperture);
    // This and the flag after it come from the screen figures themselves, not from the derived
    // quantities, though they share one object in the output.
    number(json, "apertureInUse", screen.apertureInUse);
    flag(json, "apertureLimited", screen.apertureLimited);
    jsonClose(json, '}');
}

// The figures that follow the chosen glass, beside derived's from the main
// program, so that a reader need not know which of the two a figure used.
void writeInUse(JsonText& json, const GlassFigures& glass) {
    open(json, "inUse", '{');
    number(json, "objectiveDistance", glass.objectiveDistance);
    number(json, "effectiveAperture", glass.effectiveAperture);
    number(json, "apertureInUse", glass.apertureInUse);
    flag(json, "apertureLimited", glass.apertureLimited);
    jsonClose(json, '}');
}

// The key is written before the switch, so each way out must write exactly one value. A reflection
// outside the three cases falls through to null and still leaves the object well formed. With no
// default case, a compiler that warns about switches can point out a newly added enumerator.
void writeReflectionWord(JsonText& json, Reflection reflection) {
    jsonKey(json, "reflection");
    switch (reflection) {
        case Reflection::Total:
            return jsonString(json, "total");
        case Reflection::PartlyLost:
            return jsonString(json, "partly lost");
        case Reflection::NoGlass:
            return jsonString(json, "no glass");
    }
    jsonNull(json);
}

void writeGlass(JsonText& json, const GlassFigures& glass) {
    open(json, "glass", '{');
    number(json, "index", glass.index);
    number(json, "focusShift", glass.focusShiftMm);
    text(json, "name", glass.name);
    number(json, "pathFraction", glass.pathFraction);
    // The next three members read the same fields as writeInUse, so the two objects agree. A
    // change to where one gets its figures has to be made in the other.
    number(json, "objectiveDistance", glass.objectiveDistance);
    number(json, "effectiveAperture", glass.effectiveAperture);
    flag(json, "apertureLimited", glass.apertureLimited);
    writeReflectionWord(json, glass.reflection);
    // Without glass the stored margin is not a figure, so it goes out as null beside the words "no
    // glass".
    number(json, "reflectionMarginDeg",
           when(glass.reflection != Reflection::NoGlass, glass.reflectionMarginDeg));
    jsonClose(json, '}');
}

// A share the reflections keep, or what they deliver, in per cent to the
// hundredth: the quadrature holds it to that and no further.
float sharePercent(float fraction) {
    // 0.87654 becomes 8765.4, is rounded to 8765 and comes out as 87.65. The constant 10000.0
    // makes the product a double, so the rounding is done before the result is narrowed to float
    // again. The input must be a fraction: a value already in per cent would come out a hundred
    // times too large.
    return storedFigure(std::round(10000.0 * fraction) / 100.0);
}

// The curve and the reflection figures are parallel lists. kept and delivered are read with the
// curve's index and without a bounds check, so both must hold at least as many entries as the
// curve.
void writeIllumination(JsonText& json, const IlluminationFigures& light,
                       const ReflectionFigures& reflection,
                       const TransmissionFigures& transmission) {
    open(json, "illumination", '{');
    open(json, "curve", '[');
    for (std::size_t i = 0; i < light.curve.size(); ++i) {
        const IlluminationPoint& point = light.curve[i];
        jsonElement(json);
        jsonOpen(json, '{');
        number(json, "heightMm", point.heightMm);
        number(json, "fieldDeg", point.fieldDeg);
        // Only scaled, not rounded, unlike the three shares below that go through sharePercent.
        number(json, "percent", 100.0f * point.fraction);
        number(json, "magnitudes", point.magnitudesLost);
        text(json, "limitedBy", limitedByText(point));
        number(json, "reflectedPercent", sharePercent(reflection.kept[i]));
        // This share does not depend on the height, so each point repeats the same number. It is
        // written here so that a point can be read without the transmission object.
        number(json, "transmittedPercent", sharePercent(transmission.transmitted));
        number(json, "deliveredPercent", sharePercent(reflection.delivered[i]));
        jsonClose(json, '}');
    }
    jsonClose(json, ']');
    // The table refers to the fields inside light rather than copying them, and lives only for the
    // two loops below.
    const struct {
        const char* mm;
        const char* deg;
        const LitField& field;
    } fields[] = {{"fullDiameterMm", "fullDiameterDeg", light.full},
                  {"diameter75Mm", "diameter75Deg", light.threeQuarters},
                  {"diameter50Mm", "diameter50Deg", light.half}};
    // Two passes over one table put the three millimetre keys first and the three degree keys
    // after them. One pass would write the same members in a different order.
    for (const auto& [mm, deg, field] : fields) {
        number(json, mm, when(field.reached, field.diameterMm));
    }
    for (const auto& [mm, deg, field] : fields) {
        number(json, deg, when(field.reached, field.diameterDeg));
    }
    flag(json, "stopWiderThanFullField", light.stopWiderThanFullField);
    jsonClose(json, '}');
}

// With no eyepieces this still writes an empty array, so the key is there in either case. As in
// the other arrays, jsonElement goes before the entry's opening bracket.
void writeEyepieces(JsonText& json, const std::vector<EyepieceFigures>& eyepieces) {
    open(json, "eyepieces", '[');
    for (const EyepieceFigures& eyepiece : eyepieces) {
        jsonElement(json);
        jsonOpen(json, '{');
        number(json, "focalLength", eyepiece.eyepiece.focalLengthMm);
        number(json, "magnification", eyepiece.magnification);
        number(json, "exitPupil", eyepiece.exitPupilMm);
        number(json, "trueField", eyepiece.trueFieldDeg);
        number(json, "apparentField", eyepiece.eyepiece.apparentFieldDeg);
        number(json, "trueFieldFromStop", eyepiece.trueFieldFromStopDeg);
        number(json, "trueFieldFromApparent", eyepiece.trueFieldFromApparentDeg);
        number(json, "neededFieldStop", eyepiece.neededFieldStopMm);
        jsonClose(json, '}');
    }
    jsonClose(json, ']');
}

// Two separate conditions shape a row. An empty reason means the prism fits, while computed says
// whether there are figures to show, so a prism that does not fit can still carry its figures.
void writeCatalogue(JsonText& json, const std::vector<CatalogueFit>& fits) {
    open(json, "catalogue", '[');
    for (const CatalogueFit& fit : fits) {
        jsonElement(json);
        jsonOpen(json, '{');
        integer(json, "row", fit.row.row);
        text(json, "name", fit.row.name);
        number(json, "aperture", fit.row.apertureMm);
        number(json, "thickness", fit.row.thicknessMm);
        flag(json, "fits", fit.reason.empty());
        // The empty string that marks a fit inside the program becomes null, so that a reader does
        // not take it for a reason without words.
        if (fit.reason.empty()) {
            jsonKey(json, "reason");
            jsonNull(json);
        } else {
            text(json, "reason", fit.reason);
        }
        number(json, "effectiveAperture", when(fit.computed, fit.effectiveAperture));
        number(json, "apertureInUse", when(fit.computed, fit.apertureInUse));
        // flag() has no form for a missing value, so the null is written by hand. A false here
        // would claim that the aperture was worked out and found not to be limited.
        if (fit.computed) {
            flag(json, "apertureLimited", fit.apertureLimited);
        } else {
            jsonKey(json, "apertureLimited");
            jsonNull(json);
        }
        number(json, "objectiveDistance", when(fit.computed, fit.objectiveDistance));
        // Needs both conditions: a row can be computed and still have no fully lit field, when the
        // centre itself does not reach that level.
        number(json, "fullDiameterMm", when(fit.computed && fit.full.reached, fit.full.diameterMm));
        number(json, "edgePercent", when(fit.computed, fit.edgePercent));
        // The stored figure is already in per cent, so it is brought back to a fraction for
        // sharePercent: 63.456 goes in as 0.63456 and is written as 63.46. The edgePercent above
        // it is written unrounded.
        number(json, "deliveredEdgePercent",
               when(fit.computed, sharePercent(fit.deliveredEdgePercent / 100.0f)));
        jsonClose(json, '}');
    }
    jsonClose(json, ']');
}

// What the reflections keep and deliver in one of the two glasses a builder
// chooses between, whatever the glass in use.
void writeKeptLight(JsonText& json, std::string_view key, const std::optional<KeptLight>& kept) {
    // A glass without figures keeps its key with a null value, so bk7 and bak4 are both present in
    // the output whatever was worked out.
    if (!kept) {
        jsonKey(json, key);
        jsonNull(json);
        return;
    }
    open(json, key, '{');
    number(json, "keptOnAxisPercent", sharePercent(kept->onAxis));
    number(json, "keptAtEdgePercent", sharePercent(kept->atStopEdge));
    number(json, "edgeDirectionDeg", kept->edgeDirectionDeg);
    number(json, "deliveredOnAxisPercent", sharePercent(kept->deliveredOnAxis));
    number(json, "deliveredAtEdgePercent", sharePercent(kept->deliveredAtStopEdge));
    jsonClose(json, '}');
}

void writeReflections(JsonText& json, const ReflectionFigures& reflection) {
    open(json, "reflection", '{');
    text(json, "kind", prismKindKey(reflection.kind));
    integer(json, "reflections", reflection.reflections);
    number(json, "axialIncidenceDeg", reflection.axialIncidenceDeg);
    number(json, "criticalAngleDeg", reflection.criticalAngleDeg);
    number(json, "marginDeg", reflection.marginDeg);
    flag(json, "total", reflection.total);
    // This direction belongs to the chosen glass. The bk7 and bak4 objects each carry their own,
    // which may differ from it.
    number(json, "edgeDirectionDeg", reflection.chosenGlass.edgeDirectionDeg);
    writeKeptLight(json, "bk7", reflection.bk7);
    writeKeptLight(json, "bak4", reflection.bak4);
    jsonClose(json, '}');
}

void writeExitPupil(JsonText& json, const ExitPupilFigures& pupil) {
    open(json, "exitPupil", '{');
    // On the axis only the one width is written; at the edge the pupil is given by two, along and
    // across.
    number(json, "onAxisMm", pupil.onAxis.alongMm);
    number(json, "edgeMm", pupil.edge.alongMm);
    number(json, "edgeAcrossMm", pupil.edge.acrossMm);
    number(json, "edgeDirectionDeg", pupil.edgeDirectionDeg);
    number(json, "magnification", pupil.magnification);
    jsonClose(json, '}');
}

// The key goes out before the test, so a report without a fit has "fit": null rather than no
// member. The rest of the function may read through fit only because of that early return.
void writeFit(JsonText& json, const std::optional<PrismFit>& fit) {
    jsonKey(json, "fit");
    if (!fit) {
        return jsonNull(json);
    }
    // Reads one member of the fitted face, or gives an empty optional when there is no face. The
    // member is passed as a pointer so that the face is touched only after the test, which when()
    // could not ensure.
    const auto face = [&fit](float FittedFace::*member) {
        return fit->face ? std::optional<float>((*fit->face).*member) : std::nullopt;
    };
    jsonOpen(json, '{');
    number(json, "edgePercent", fit->edgePercent);
    number(json, "aperture", face(&FittedFace::apertureMm));
    number(json, "thickness", face(&FittedFace::thicknessMm));
    number(json, "objectiveDistance", face(&FittedFace::objectiveDistance));
    number(json, "effectiveAperture", face(&FittedFace::effectiveAperture));
    jsonKey(json, "noFaceReason");
    // Tested by its own text and not by whether there is a face, so the two must be kept in step
    // where the fit is made.
    if (fit->noFaceReason.empty()) {
        jsonNull(json);
    } else {
        jsonString(json, fit->noFaceReason);
    }
    jsonKey(json, "catalogueRow");
    // The row's stored number, the same kind of figure as "row" in the catalogue array, and not a
    // position in that array.
    if (fit->row) {
        jsonInteger(json, fit->row->row);
    } else {
        jsonNull(json);
    }
    // Even the centre getting less leaves no stop at all, which 0 mm would
    // pass off as a figure.
    number(json, "widestStopMm", when(fit->widestStopMm > 0.0f, fit->widestStopMm));
    jsonClose(json, '}');
}

void writeApertures(JsonText& json, const GlassFigures& glass) {
    open(json, "apertures", '[');
    for (const PlacedAperture& aperture : glass.apertures) {
        jsonElement(json);
        jsonOpen(json, '{');
        number(json, "diameter", aperture.diameterMm);
        number(json, "fromObjective", aperture.fromObjectiveMm);
        // The key says more than the field's name: this distance is the air equivalent, so it
        // should not be mixed with the plain distance from the objective above.
        number(json, "airEquivalentFromStop", aperture.fromStopMm);
        jsonClose(json, '}');
    }
    jsonClose(json, ']');
}

// Only transmitted is held as a fraction and needs sharePercent. The other percentages are stored
// as such and are written as they are.
void writeTransmission(JsonText& json, const TransmissionFigures& transmission) {
    open(json, "transmission", '{');
    text(json, "coating", transmission.coating);
    number(json, "surfaceReflectancePercent", transmission.surfaceReflectancePercent);
    integer(json, "surfaces", transmission.surfaces);
    number(json, "surfacesPercent", transmission.surfacesPercent);
    number(json, "internalTransmittancePer10mm", transmission.internalTransmittancePer10mmPercent);
    number(json, "glassPathMm", transmission.glassPathMm);
    number(json, "absorptionPercent", transmission.absorptionPercent);
    number(json, "mirrorReflectancePercent", transmission.mirrorReflectancePercent);
    number(json, "transmittedPercent", sharePercent(transmission.transmitted));
    jsonClose(json, '}');
}

// The version comes first so that a reader going through the text meets it before the members it
// governs. Each writer below closes what it opens, so they can be reordered without harm to the
// brackets, though the order of the output changes.
void writeDesignReport(JsonText& json, const DesignReport& report) {
    jsonOpen(json, '{');
    integer(json, "schemaVersion", schemaVersion);
    // A file name can be a string of bytes that is not valid UTF-8, so it is cleaned like the
    // prism name.
    text(json, "file", printableUtf8(report.file));
    writeDesign(json, report.design);
    writeDerived(json, report.screen);
    writeApertures(json, report.glass);
    writeInUse(json, report.glass);
    writeGlass(json, report.glass);
    writeIllumination(json, report.illumination, report.reflection, report.transmission);
    writeEyepieces(json, report.eyepieces);
    writeCatalogue(json, report.catalogue);
    writeReflections(json, report.reflection);
    writeTransmission(json, report.transmission);
    writeExitPupil(json, report.exitPupil);
    writeFit(json, report.fit);
    jsonClose(json, '}');
}

}  // namespace

// OneObject writes the first report alone and passes over the rest; the other shape writes an
// array even for a single report.
std::string reportsJson(std::span<const DesignReport> reports, JsonShape shape) {
    JsonText json;
    if (shape == JsonShape::OneObject) {
        if (reports.empty()) {
            // With no report there is no object to write, so the result is an empty string without
            // even the final newline. The array shape gives an empty array in the same case.
            return {};
        }
        writeDesignReport(json, reports.front());
    } else {
        jsonOpen(json, '[');
        for (const DesignReport& report : reports) {
            jsonElement(json);
            writeDesignReport(json, report);
        }
        jsonClose(json, ']');
    }
    // One newline ends the whole document, after the outermost bracket, in both shapes.
    json.text += '\n';
    return json.text;
}

}  // namespace lumepath::report
