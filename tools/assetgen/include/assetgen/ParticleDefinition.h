#pragma once
// Particle definition files: our own JSON emitter description (assets/README.md lists the
// fields). A definition starts from built-in defaults, takes the fields of its preset, then
// its own fields; `pointScale` then multiplies every length (sizes, speeds, accelerations,
// spreads) for the iPad variants that the game names explicitly.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "assetgen/Manifest.h"

namespace assetgen {

// The complete definition written for `spec`; throws ManifestError for an unknown preset,
// an unknown field or a field of the wrong kind.
nlohmann::json particleDefinition(const ParticleSpec& spec, const std::map<std::string, nlohmann::json>& presets);

// Every field with its default value.
const nlohmann::json& particleDefaults();

}  // namespace assetgen
