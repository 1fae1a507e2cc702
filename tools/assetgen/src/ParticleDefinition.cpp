/*
 * Builds a particle emitter definition as JSON. It starts from a fixed set of defaults, overlays a
 * named preset and then the spec's own fields, checks the fixed fields and scales point-measured
 * values by the spec's pointScale. The overlay only replaces fields the defaults already have,
 * with values of the same kind, so every definition keeps exactly the defaults' keys. Object
 * fields such as colours and vectors are merged part by part rather than replaced.
 */
#include "assetgen/ParticleDefinition.h"

namespace assetgen {
namespace {

using nlohmann::json;

json colour(double r, double g, double b, double a) { return json{{"r", r}, {"g", g}, {"b", b}, {"a", a}}; }
json vec(double x, double y) { return json{{"x", x}, {"y", y}}; }

// Fields measured in points (or points per second, per second squared): scaled by pointScale.
const char* const kLengthFields[] = {"speed", "speedVariance", "startSize", "startSizeVariance", "endSize", "endSizeVariance",
                                     "radialAcceleration", "radialAccelerationVariance", "tangentialAcceleration",
                                     "tangentialAccelerationVariance"};
// Scaled on both the "x" and "y" parts, so the defaults for these fields must stay objects with
// both parts.
const char* const kVectorLengthFields[] = {"gravity", "positionVariance"};

// Applies `fields` onto `definition` key by key. It throws ManifestError, with `where` at the
// front of the message, on an unknown key, a value of another kind, or a bad part of an object
// field.
void overlay(json& definition, const json& fields, const std::string& where) {
    for (const auto& [key, value] : fields.items()) {
        auto current = definition.find(key);
        if (current == definition.end()) throw ManifestError(where + ": unknown particle field \"" + key + "\"");
        // Integers and floating values count as the same kind, because is_number covers both, so
        // 60 may be overlaid with 45.5.
        bool sameKind = (current->is_number() && value.is_number()) || (current->is_boolean() && value.is_boolean()) ||
                        (current->is_string() && value.is_string());
        // Object fields merge part by part: {"gravity": {"y": -9}} changes only y and leaves x at
        // its default. Each part must already exist and must be a number.
        if (current->is_object()) {
            if (!value.is_object()) throw ManifestError(where + ": particle field \"" + key + "\" must be an object");
            for (const auto& [part, number] : value.items()) {
                if (!current->contains(part) || !number.is_number()) {
                    throw ManifestError(where + ": particle field \"" + key + "\" has a bad part \"" + part + "\"");
                }
                (*current)[part] = number;
            }
            // Skips the whole-value check and assignment below, so an object field is never
            // replaced whole.
            continue;
        }
        if (!sameKind) throw ManifestError(where + ": particle field \"" + key + "\" has the wrong kind of value");
        *current = value;
    }
}

}  // namespace

const json& particleDefaults() {
    static const json defaults = {
        {"format", "zelvane-particles"},
        {"version", 1},
        {"texture", "particle.png"},
        {"duration", -1.0},
        {"maxParticles", 60},
        {"emissionRate", 30.0},
        {"life", 1.0},
        {"lifeVariance", 0.25},
        {"angle", 90.0},
        {"angleVariance", 15.0},
        {"speed", 40.0},
        {"speedVariance", 10.0},
        {"gravity", vec(0, 0)},
        {"positionVariance", vec(0, 0)},
        {"radialAcceleration", 0.0},
        {"radialAccelerationVariance", 0.0},
        {"tangentialAcceleration", 0.0},
        {"tangentialAccelerationVariance", 0.0},
        {"startColor", colour(1, 1, 1, 1)},
        {"startColorVariance", colour(0, 0, 0, 0)},
        {"endColor", colour(1, 1, 1, 0)},
        {"endColorVariance", colour(0, 0, 0, 0)},
        {"startSize", 12.0},
        {"startSizeVariance", 3.0},
        {"endSize", 4.0},
        {"endSizeVariance", 1.0},
        {"startSpin", 0.0},
        {"startSpinVariance", 0.0},
        {"endSpin", 0.0},
        {"endSpinVariance", 0.0},
        {"blendAdditive", false},
    };
    return defaults;
}

json particleDefinition(const ParticleSpec& spec, const std::map<std::string, json>& presets) {
    // Each call works on its own copy, so the shared static defaults are never changed by an
    // overlay.
    json definition = particleDefaults();
    if (!spec.preset.empty()) {
        auto preset = presets.find(spec.preset);
        if (preset == presets.end()) throw ManifestError(spec.name + ": unknown particle preset \"" + spec.preset + "\"");
        // The preset goes on first and the spec's fields second, so a field set in both ends with
        // the spec's value.
        overlay(definition, preset->second, spec.name + " (preset " + spec.preset + ")");
    }
    overlay(definition, spec.fields, spec.name);
    // "format" and "version" are ordinary string and number fields, so overlay accepts new values
    // for them. This check rejects any change once both overlays are done.
    if (definition["format"] != particleDefaults()["format"] || definition["version"] != particleDefaults()["version"]) {
        throw ManifestError(spec.name + ": \"format\" and \"version\" are fixed");
    }
    // Scaling runs after both overlays, so preset and spec values are written in points as well.
    // For example, speed 40 at pointScale 2 becomes 80. Angles, life, colours, spins and counts
    // are left as they are.
    for (const char* key : kLengthFields) definition[key] = definition[key].get<double>() * spec.pointScale;
    for (const char* key : kVectorLengthFields) {
        for (const char* axis : {"x", "y"}) definition[key][axis] = definition[key][axis].get<double>() * spec.pointScale;
    }
    return definition;
}

}  // namespace assetgen
