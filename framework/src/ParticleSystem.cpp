#include "fw/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fw/Canvas.h"
#include "fw/Director.h"
#include "fw/Scheduler.h"
#include "fw/TextureCache.h"
#include "platform/Random.h"

namespace fw {
namespace {

// Uniform in -1..1 from the process's seeded sequence.
float randomMinus1To1() { return static_cast<float>(plat::rand()) / static_cast<float>(plat::kRandMax) * 2.0f - 1.0f; }

float varied(float value, float variance) { return value + variance * randomMinus1To1(); }

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

Color4F variedColour(Color4F value, Color4F variance) {
    // One draw per channel, in the order r, g, b, a.
    const float r = clamp01(varied(value.r, variance.r));
    const float g = clamp01(varied(value.g, variance.g));
    const float b = clamp01(varied(value.b, variance.b));
    const float a = clamp01(varied(value.a, variance.a));
    return {r, g, b, a};
}

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

}  // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    return create(ParticleDefinition::load(file));
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::optional<ParticleDefinition>& definition) {
    auto system = std::make_shared<ParticleSystem>(definition);
    system->scheduleUpdate();
    return system;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (!Director::shared().scheduler().hasUpdate(this)) scheduleUpdate();
}

ParticleSystem::ParticleSystem(const std::optional<ParticleDefinition>& definition) {
    if (definition) {
        definition_ = *definition;
        texture_ = TextureCache::shared().addImage(definition_.texture);
    } else {
        // Nothing to emit: the emitter is finished from the start.
        definition_.maxParticles = 0;
        definition_.emissionRate = 0.0;
        active_ = false;
    }
    particles_.reserve(static_cast<std::size_t>(std::max(0, definition_.maxParticles)));
}

void ParticleSystem::setTotalParticles(int count) {
    definition_.maxParticles = std::max(0, count);
    if (particles_.size() > static_cast<std::size_t>(definition_.maxParticles)) {
        particles_.resize(static_cast<std::size_t>(definition_.maxParticles));
    }
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = definition_.duration;
    emitCounter_ = 0.0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    particles_.clear();
    drawExtentChanged();
}

void ParticleSystem::update(double dt) {
    const bool hadParticles = !particles_.empty();
    if (active_ && definition_.emissionRate > 0.0) {
        const double rate = 1.0 / definition_.emissionRate;
        const auto limit = static_cast<std::size_t>(std::max(0, definition_.maxParticles));
        // The counter runs only while there is room, so a full emitter does not store up a burst.
        if (particles_.size() < limit) emitCounter_ += dt;
        while (particles_.size() < limit && emitCounter_ > rate) {
            emit();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (definition_.duration != ParticleDefinition::kDurationInfinity && definition_.duration < elapsed_) stopSystem();
    }

    // Particles that died are replaced by the last one (drawing order is not kept, as emitters do).
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        particle.life -= dt;
        if (particle.life > 0.0) {
            advance(particle, dt);
            ++i;
        } else {
            if (i + 1 != particles_.size()) particle = particles_.back();
            particles_.pop_back();
        }
    }

    if (hadParticles || !particles_.empty()) drawExtentChanged();  // the particles moved
    if (isFinished() && autoRemoveOnFinish_ && parent() != nullptr) {
        const auto keepAlive = shared_from_this();  // the parent may hold the last reference
        removeFromParent();
    }
}

void ParticleSystem::emit() { particles_.push_back(makeParticle()); }

ParticleSystem::Particle ParticleSystem::makeParticle() {
    const ParticleDefinition& d = definition_;
    Particle p;
    p.life = std::max(0.0, d.life + d.lifeVariance * static_cast<double>(randomMinus1To1()));
    const float x = varied(sourcePosition_.x, d.positionVariance.x);
    const float y = varied(sourcePosition_.y, d.positionVariance.y);
    p.position = {x, y};

    const Color4F start = variedColour(d.startColor, d.startColorVariance);
    const Color4F end = variedColour(d.endColor, d.endColorVariance);
    p.color = start;
    const auto perSecond = [&p](float from, float to) {
        return p.life > 0.0 ? static_cast<float>((to - from) / p.life) : 0.0f;
    };
    p.colorStep = {perSecond(start.r, end.r), perSecond(start.g, end.g), perSecond(start.b, end.b),
                   perSecond(start.a, end.a)};

    const float startSize = std::max(0.0f, varied(d.startSize, d.startSizeVariance));
    p.size = startSize;
    if (d.endSize != ParticleDefinition::kStartSizeEqualToEndSize) {
        const float endSize = std::max(0.0f, varied(d.endSize, d.endSizeVariance));
        p.sizeStep = perSecond(startSize, endSize);
    }

    const float startSpin = varied(d.startSpin, d.startSpinVariance);
    const float endSpin = varied(d.endSpin, d.endSpinVariance);
    p.rotation = startSpin;
    p.rotationStep = perSecond(startSpin, endSpin);

    p.birthOrigin = birthOriginNow();

    const float angle = varied(d.angle, d.angleVariance) * kRadiansPerDegree;
    const float speed = varied(d.speed, d.speedVariance);
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
    p.radialAcceleration = varied(d.radialAcceleration, d.radialAccelerationVariance);
    p.tangentialAcceleration = varied(d.tangentialAcceleration, d.tangentialAccelerationVariance);
    return p;
}

void ParticleSystem::advance(Particle& p, double dt) const {
    const auto step = static_cast<float>(dt);
    // Radial: away from the emitter's origin; tangential: a quarter turn counter-clockwise from it.
    Vec2 radial;
    if (p.position.x != 0.0f || p.position.y != 0.0f) radial = p.position / p.position.length();
    const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAcceleration;
    const Vec2 acceleration = radial * p.radialAcceleration + tangential + definition_.gravity;
    p.velocity += acceleration * step;
    p.position += p.velocity * step;

    p.color = {clamp01(p.color.r + p.colorStep.r * step), clamp01(p.color.g + p.colorStep.g * step),
               clamp01(p.color.b + p.colorStep.b * step), clamp01(p.color.a + p.colorStep.a * step)};
    p.size = std::max(0.0f, p.size + p.sizeStep * step);
    p.rotation += p.rotationStep * step;
}

Vec2 ParticleSystem::birthOriginNow() const {
    switch (positionType_) {
        case PositionType::Free: return convertToWorldSpace({0.0f, 0.0f});
        case PositionType::Relative: return position();
        case PositionType::Grouped: return {};
    }
    return {};
}

Vec2 ParticleSystem::drawOffset(const Particle& particle, const AffineTransform& worldToNode) const {
    switch (positionType_) {
        case PositionType::Free: return worldToNode.apply(particle.birthOrigin);
        case PositionType::Relative: return particle.birthOrigin - position();
        case PositionType::Grouped: return {};
    }
    return {};
}

DrawExtent ParticleSystem::drawExtent() const {
    if (!texture_ || particles_.empty()) return DrawExtent::nothing();
    if (positionType_ == PositionType::Free) return DrawExtent::anywhere();
    DrawExtent extent = DrawExtent::nothing();
    for (const Particle& p : particles_) {
        if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
        const Vec2 at = p.position + drawOffset(p, AffineTransform::identity());
        const float reach = p.size * 0.7072f;  // half the diagonal: the square turned any way
        extent.add(DrawExtent::of(Rect(at.x - reach, at.y - reach, 2 * reach, 2 * reach)));
    }
    return extent;
}

void ParticleSystem::draw(Canvas& canvas, const AffineTransform& nodeToWorld) {
    if (!texture_ || particles_.empty()) return;
    const float opacity = displayedOpacity();
    if (opacity <= 0.0f) return;
    const Color3B tint = displayedColor();
    const BlendMode blend = definition_.blendAdditive ? BlendMode::Additive : BlendMode::Normal;
    const Rect source{0.0f, 0.0f, static_cast<float>(texture_->pixelsWide()), static_cast<float>(texture_->pixelsHigh())};
    const AffineTransform worldToNode = nodeToWorld.inverted();
    for (const Particle& p : particles_) {
        if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
        const Vec2 at = p.position + drawOffset(p, worldToNode);
        const AffineTransform place = AffineTransform::translation(at.x, at.y)
                                          .after(AffineTransform::rotation(-p.rotation * kRadiansPerDegree));
        canvas.setTransform(nodeToWorld.after(place));
        const float half = p.size / 2.0f;
        const Color4F colour{p.color.r * tint.r / 255.0f, p.color.g * tint.g / 255.0f, p.color.b * tint.b / 255.0f,
                             p.color.a * opacity};
        canvas.drawTexture(*texture_, source, Rect(-half, -half, p.size, p.size), colour, false, false, blend);
    }
    canvas.setTransform(nodeToWorld);
}

}  // namespace fw
