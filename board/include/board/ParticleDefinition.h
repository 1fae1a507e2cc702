#pragma once
// Particle definitions of the pieces (the ".plist" files of the assets: our JSON emitter
// description) and the one-shot emitters the pieces start from them.
//
// A definition is read once per name and shared; a missing or damaged file is one error line in
// the log and gives none (pieces then simply play no particles).
#include <memory>
#include <optional>
#include <string>

#include "fw/Geometry.h"
#include "fw/Node.h"
#include "platform/Value.h"

namespace zel {

using ParticleDefinitionPtr = std::shared_ptr<const plat::Value>;

// The definition of a bundle file, or nullptr.
ParticleDefinitionPtr loadParticleDefinition(const std::string& file);
// "<base>-ipad.plist" on an iPad, "<base>.plist" otherwise.
std::string particleFileForDevice(const std::string& base);

// What an emitter node made by spawnParticles carries as its user object.
struct ParticleSpawn {
    ParticleDefinitionPtr definition;
    std::optional<fw::Color4F> color;
};

// A one-shot emitter of the definition at `position` in `parent`, removing itself when its last
// particle is gone; `color` replaces the start and end colours when given. Nothing happens
// without a definition or a parent. Returns the emitter node (nullptr when none was made).
std::shared_ptr<fw::Node> spawnParticles(const ParticleDefinitionPtr& definition, fw::Node* parent, fw::Vec2 position,
                                         std::optional<fw::Color4F> color = std::nullopt);

}  // namespace zel
