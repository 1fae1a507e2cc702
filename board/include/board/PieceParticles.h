#pragma once
// The particle effects of the pieces: definitions read once per file name and shared by every
// piece that keeps one, and one-shot emitters that remove themselves when their last particle is
// gone. A missing or damaged file is logged once and gives none; the piece then plays no particles.
#include <memory>
#include <optional>
#include <string>

#include "fw/Geometry.h"
#include "fw/ParticleDefinition.h"
#include "fw/ParticleSystem.h"

namespace zel {

using ParticleDefinitionPtr = std::shared_ptr<const fw::ParticleDefinition>;

// The definition of a bundle file, or nullptr.
ParticleDefinitionPtr loadParticleDefinition(const std::string& file);
// "<base>-ipad.plist" on an iPad, "<base>.plist" otherwise.
std::string particleFileForDevice(const std::string& base);

// A one-shot emitter of the definition at `position` in `parent`; `color` replaces its start and
// end colours when given. Nothing happens without a definition or a parent (nullptr returned).
std::shared_ptr<fw::ParticleSystem> spawnParticles(const ParticleDefinitionPtr& definition, fw::Node* parent,
                                                   fw::Vec2 position, std::optional<fw::Color4F> color = std::nullopt);

}  // namespace zel
