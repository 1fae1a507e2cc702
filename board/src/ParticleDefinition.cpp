#include "board/ParticleDefinition.h"

#include <map>

#include "fw/Actions.h"
#include "fw/ResourceLocator.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "ui/KPDeviceHelper.h"

namespace zel {

namespace {

// Definitions by file name; a file that failed to load is remembered as none, so it is reported once.
std::map<std::string, ParticleDefinitionPtr>& definitionCache() {
    static std::map<std::string, ParticleDefinitionPtr> cache;
    return cache;
}

double number(const plat::Value& definition, const char* key) {
    const plat::Value* v = definition.find(key);
    return v ? v->asDouble(0.0) : 0.0;
}

// How long a one-shot emitter lasts: it emits for its duration, and its last particle lives at
// most life + variance after that. An emitter that emits forever is given one particle life.
double emitterLifetime(const plat::Value& definition) {
    const double duration = number(definition, "duration");
    const double life = number(definition, "life") + number(definition, "lifeVariance");
    return (duration > 0.0 ? duration : 0.0) + (life > 0.0 ? life : 0.0);
}

}  // namespace

std::string particleFileForDevice(const std::string& base) {
    return base + (KPDeviceHelper::isiPad() ? "-ipad.plist" : ".plist");
}

ParticleDefinitionPtr loadParticleDefinition(const std::string& file) {
    auto& cache = definitionCache();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    ParticleDefinitionPtr definition;
    if (auto loaded = fw::ResourceLocator::shared().load(file)) {
        auto parsed = plat::Json::parse(loaded->bytes);
        if (parsed && parsed->isMap()) {
            definition = std::make_shared<const plat::Value>(std::move(*parsed));
        } else {
            plat::logError("particles: \"{}\" is not a particle definition; the effect is left out", file);
        }
    } else {
        plat::logError("particles: \"{}\" is missing; the effect is left out", file);
    }
    cache[file] = definition;
    return definition;
}

std::shared_ptr<fw::Node> spawnParticles(const ParticleDefinitionPtr& definition, fw::Node* parent, fw::Vec2 position,
                                         std::optional<fw::Color4F> color) {
    if (!definition || !parent) return nullptr;
    auto emitter = fw::Node::create();
    emitter->setName("particles");
    emitter->setPosition(position);
    emitter->setUserObject(ParticleSpawn{definition, color});
    emitter->runAction(fw::Sequence::create(fw::DelayTime::create(emitterLifetime(*definition)), fw::RemoveSelf::create()));
    parent->addChild(emitter);
    return emitter;
}

}  // namespace zel
