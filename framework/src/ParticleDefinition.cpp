/*
 * Turns a JSON particle definition into a ParticleDefinition. load asks the resource locator for
 * the file, fromJson parses the text, and fromValue checks the document and reads each field
 * through a FieldReader. Every field is optional and starts from ParticleDefinition's own default.
 * A field of the wrong kind is logged and keeps its default, while a document that is not an
 * object, or that names a different format, gives no definition at all.
 */
#include "fw/ParticleDefinition.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fw/ResourceLocator.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace fw {
namespace {

// Upper bound for any field read through count(), so a huge value in the file cannot make the
// emitter reserve a vast particle buffer.
constexpr int kMaxParticlesLimit = 100000;

// Reads one top-level field at a time into an existing value. It holds references to the document
// and the source name, so it must not outlive the fromValue call that makes it.
class FieldReader {
public:
    FieldReader(const plat::Value& document, const std::string& source) : document_(document), source_(source) {}

    // Any finite JSON number is converted with a plain cast to the target type. NaN or infinity is
    // rejected, which keeps non-finite values out of the definition.
    template <class Number>
    void number(const char* key, Number& out) {
        const plat::Value* value = document_.find(key);
        if (value == nullptr) return;
        if (!value->isNumber() || !std::isfinite(value->asDouble())) {
            wrongKind(key, "a number");
            return;
        }
        out = static_cast<Number>(value->asDouble());
    }

    // Negative values are rejected, fractions are floored and large values are capped, so 2.7
    // gives 2 and 250000 gives 100000. asDouble gets a NaN fallback so a non-number cannot look
    // like a valid count.
    void count(const char* key, int& out) {
        const plat::Value* value = document_.find(key);
        if (value == nullptr) return;
        const double number = value->asDouble(std::numeric_limits<double>::quiet_NaN());
        if (!value->isNumber() || !std::isfinite(number) || number < 0.0) {
            wrongKind(key, "a count of 0 or more");
            return;
        }
        out = static_cast<int>(std::min<double>(std::floor(number), kMaxParticlesLimit));
    }

    // Only a JSON boolean is accepted, so 0, 1 or "true" log an error and keep the default.
    void flag(const char* key, bool& out) {
        const plat::Value* value = document_.find(key);
        if (value == nullptr) return;
        if (!value->isBool()) {
            wrongKind(key, "true or false");
            return;
        }
        out = value->asBool();
    }

    // A file in the assets folder, named without any folder: the definition cannot point the
    // loader elsewhere.
    void plainFileName(const char* key, std::string& out) {
        const plat::Value* value = document_.find(key);
        if (value == nullptr) return;
        if (!value->isString() || !plat::isPlainFileName(value->asString())) {
            wrongKind(key, "a plain file name (no folders)");
            return;
        }
        out = value->asString();
    }

    // Both parts go into a copy that is written back only if every part is valid. With {"x": 3,
    // "y": "a"}, out keeps its old x as well as its old y.
    void vector(const char* key, Vec2& out) {
        const plat::Value* value = document_.find(key);
        if (value == nullptr) return;
        Vec2 read = out;
        if (!value->isMap() || !part(*value, "x", read.x) || !part(*value, "y", read.y)) {
            wrongKind(key, "{\"x\", \"y\"} numbers");
            return;
        }
        out = read;
    }

    void colour(const char* key, Color4F& out) {
        const plat::Value* value = document_.find(key);
        if (value == nullptr) return;
        Color4F read = out;
        if (!value->isMap() || !part(*value, "r", read.r) || !part(*value, "g", read.g) || !part(*value, "b", read.b) ||
            !part(*value, "a", read.a)) {
            wrongKind(key, "{\"r\", \"g\", \"b\", \"a\"} numbers");
            return;
        }
        out = read;
    }

private:
    // A missing part keeps its value; a part that is not a number makes the whole field wrong.
    static bool part(const plat::Value& map, const char* key, float& out) {
        const plat::Value* value = map.find(key);
        if (value == nullptr) return true;
        if (!value->isNumber() || !std::isfinite(value->asDouble())) return false;
        out = static_cast<float>(value->asDouble());
        return true;
    }

    void wrongKind(const char* key, const char* expected) {
        plat::logError("particles: \"{}\": field \"{}\" must be {}; the default is used", source_, key, expected);
    }

    // References into the caller's document and name, not copies.
    const plat::Value& document_;
    const std::string& source_;
};

}  // namespace

// Fields are read in a fixed order, so errors are logged in that order. Unknown keys are ignored.
std::optional<ParticleDefinition> ParticleDefinition::fromValue(const plat::Value& document, const std::string& source) {
    if (!document.isMap()) {
        plat::logError("particles: \"{}\" is not a particle definition (a JSON object)", source);
        return std::nullopt;
    }
    // The format tag is optional, and a document without it is accepted. Any other value rejects
    // the whole definition.
    if (const plat::Value* format = document.find("format"); format != nullptr && format->asString() != "zelvane-particles") {
        plat::logError("particles: \"{}\" has the format \"{}\", not \"zelvane-particles\"", source, format->asString());
        return std::nullopt;
    }
    // Holds the struct's defaults for every field the document leaves out.
    ParticleDefinition d;
    FieldReader read(document, source);
    read.plainFileName("texture", d.texture);
    read.number("duration", d.duration);
    read.count("maxParticles", d.maxParticles);
    read.number("emissionRate", d.emissionRate);
    read.number("life", d.life);
    read.number("lifeVariance", d.lifeVariance);
    read.number("angle", d.angle);
    read.number("angleVariance", d.angleVariance);
    read.number("speed", d.speed);
    read.number("speedVariance", d.speedVariance);
    read.vector("gravity", d.gravity);
    read.vector("positionVariance", d.positionVariance);
    read.number("radialAcceleration", d.radialAcceleration);
    read.number("radialAccelerationVariance", d.radialAccelerationVariance);
    read.number("tangentialAcceleration", d.tangentialAcceleration);
    read.number("tangentialAccelerationVariance", d.tangentialAccelerationVariance);
    read.colour("startColor", d.startColor);
    read.colour("startColorVariance", d.startColorVariance);
    read.colour("endColor", d.endColor);
    read.colour("endColorVariance", d.endColorVariance);
    read.number("startSize", d.startSize);
    read.number("startSizeVariance", d.startSizeVariance);
    read.number("endSize", d.endSize);
    read.number("endSizeVariance", d.endSizeVariance);
    read.number("startSpin", d.startSpin);
    read.number("startSpinVariance", d.startSpinVariance);
    read.number("endSpin", d.endSpin);
    read.number("endSpinVariance", d.endSpinVariance);
    read.flag("blendAdditive", d.blendAdditive);
    return d;
}

std::optional<ParticleDefinition> ParticleDefinition::fromJson(const std::string& text, const std::string& source) {
    const auto document = plat::Json::parse(text);
    if (!document) {
        plat::logError("particles: \"{}\" is not valid JSON", source);
        return std::nullopt;
    }
    return fromValue(*document, source);
}

// The path where the locator found the file is passed on as the source name, so later error
// messages name the actual file.
std::optional<ParticleDefinition> ParticleDefinition::load(const std::string& file) {
    const auto loaded = ResourceLocator::shared().load(file);
    if (!loaded) {
        plat::logError("particles: definition \"{}\" not found in {}", file, ResourceLocator::shared().assetsDirectory());
        return std::nullopt;
    }
    return fromJson(loaded->bytes, loaded->where.path);
}

}  // namespace fw
