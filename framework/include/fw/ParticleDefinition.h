#pragma once
// A particle emitter description, read from our own JSON definition files (saved under the ".plist"
// names the game loads; assets/README.md describes the generator's side):
//
//   {"format": "zelvane-particles", "version": 1, "texture": "particle.png",
//    "duration": -1, "maxParticles": 60, "emissionRate": 30,
//    "life": 1, "lifeVariance": 0.25, "angle": 90, "angleVariance": 15,
//    "speed": 40, "speedVariance": 10, "gravity": {"x": 0, "y": 0}, "positionVariance": {"x": 0, "y": 0},
//    "radialAcceleration": 0, "radialAccelerationVariance": 0,
//    "tangentialAcceleration": 0, "tangentialAccelerationVariance": 0,
//    "startColor": {"r": 1, "g": 1, "b": 1, "a": 1}, "startColorVariance": {"r": 0, "g": 0, "b": 0, "a": 0},
//    "endColor": {"r": 1, "g": 1, "b": 1, "a": 0}, "endColorVariance": {"r": 0, "g": 0, "b": 0, "a": 0},
//    "startSize": 12, "startSizeVariance": 3, "endSize": 4, "endSizeVariance": 1,
//    "startSpin": 0, "startSpinVariance": 0, "endSpin": 0, "endSpinVariance": 0,
//    "blendAdditive": false}
//
// Units: seconds; angles in degrees (0 = +x, counter-clockwise, 90 = up); lengths in points, y up;
// speeds in points per second, accelerations in points per second²; colours 0..1; sizes are
// diameters; spins in degrees, clockwise. duration -1 emits forever; endSize -1 keeps the start size.
// A value with a variance is drawn uniformly from value - variance to value + variance.
//
// Every field is optional (the defaults above); a field of the wrong kind is logged and the default
// kept; a document that is not JSON, not an object, or names another "format" is refused.
#include <optional>
#include <string>

#include "fw/Geometry.h"
#include "platform/Value.h"

namespace fw {

struct ParticleDefinition {
    static constexpr double kDurationInfinity = -1.0;
    static constexpr float kStartSizeEqualToEndSize = -1.0f;

    std::string texture = "particle.png";
    double duration = kDurationInfinity;
    int maxParticles = 60;
    double emissionRate = 30.0;
    double life = 1.0;
    double lifeVariance = 0.25;
    float angle = 90.0f;
    float angleVariance = 15.0f;
    float speed = 40.0f;
    float speedVariance = 10.0f;
    Vec2 gravity;
    Vec2 positionVariance;
    float radialAcceleration = 0.0f;
    float radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f;
    float tangentialAccelerationVariance = 0.0f;
    Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Color4F endColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    float startSize = 12.0f;
    float startSizeVariance = 3.0f;
    float endSize = 4.0f;
    float endSizeVariance = 1.0f;
    float startSpin = 0.0f;
    float startSpinVariance = 0.0f;
    float endSpin = 0.0f;
    float endSpinVariance = 0.0f;
    bool blendAdditive = false;

    // From a parsed document; `source` names it in log lines. nullopt when refused.
    static std::optional<ParticleDefinition> fromValue(const plat::Value& document, const std::string& source);
    static std::optional<ParticleDefinition> fromJson(const std::string& text, const std::string& source);
    // A definition file of the assets folder (device-class suffixes apply); nullopt, logged, when it
    // is missing or refused.
    static std::optional<ParticleDefinition> load(const std::string& file);
};

}  // namespace fw
