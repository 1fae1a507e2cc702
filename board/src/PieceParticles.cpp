/*
 * Loads particle definitions once per file name into a cache that lives for the whole process, and
 * spawns emitters from them. A failed load is cached as null, so it is not retried. Spawning with
 * a null definition or no parent returns null.
 */
#include "board/PieceParticles.h"

#include <map>

#include "model/KPDeviceHelper.h"

namespace zel {

namespace {
// By file name; a file that failed stays remembered as none, so it is reported once.
std::map<std::string, ParticleDefinitionPtr>& definitionCache() {
    static std::map<std::string, ParticleDefinitionPtr> cache;
    return cache;
}
}  // namespace

std::string particleFileForDevice(const std::string& base) {
    // For example, "GlassCrack" becomes "GlassCrack-ipad.plist" on an iPad and "GlassCrack.plist"
    // elsewhere.
    return base + (KPDeviceHelper::isiPad() ? "-ipad.plist" : ".plist");
}

ParticleDefinitionPtr loadParticleDefinition(const std::string& file) {
    auto& cache = definitionCache();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    ParticleDefinitionPtr definition;
    if (auto loaded = fw::ParticleDefinition::load(file)) {
        definition = std::make_shared<const fw::ParticleDefinition>(std::move(*loaded));
    }
    // A null result is stored too, so later calls for a failed file return at the cache lookup.
    cache[file] = definition;
    return definition;
}

std::shared_ptr<fw::ParticleSystem> spawnParticles(const ParticleDefinitionPtr& definition, fw::Node* parent,
                                                   fw::Vec2 position, std::optional<fw::Color4F> color) {
    if (!definition || !parent) return nullptr;
    auto emitter = fw::ParticleSystem::create(*definition);
    if (color) {
        // Start and end share one colour, so a tinted particle keeps that colour for its whole
        // life.
        emitter->setStartColor(*color);
        emitter->setEndColor(*color);
    }
    emitter->setPosition(position);
    // The emitter removes itself when it finishes, so the caller need not keep or remove it.
    emitter->setAutoRemoveOnFinish(true);
    parent->addChild(emitter);
    return emitter;
}

}  // namespace zel
