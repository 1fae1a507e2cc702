/*
 * Runs a CPU particle emitter and draws it as one textured square per particle. update emits new
 * particles at the definition's rate while there is room and the duration lasts, then ages and
 * moves every live particle, removing dead ones by swapping in the last. Each particle stores its
 * position relative to its birth origin, and birthOriginNow and drawOffset together place it
 * according to the position type. drawExtent bounds what is drawn now. reachExtent bounds
 * everything that existing and future particles can reach over their lifetimes. All randomness
 * comes from one shared sequence, so the order of draws in makeParticle fixes which values each
 * particle gets.
 */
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

// With variance 5, this gives a value anywhere from value - 5 to value + 5.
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

// Spins and angles in the definition are in degrees. This converts them for std::cos and std::sin
// and for rotation transforms.
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// A frame step is at most this long (a stall's step is clamped); the step-by-step motion runs
// ahead of the exact curve by at most half the acceleration times the time times one step.
constexpr double kLongestStep = 0.25;

// A closed range [low, high] used to bound positions, speeds and cosines.
struct Span {
    double low;
    double high;
};

// cos over the angles from `from` to `to` degrees.
Span cosineOver(double from, double to) {
    // A range covering a whole turn or more contains every cosine. Narrower ranges are bounded by
    // their end points plus any crest or trough between them. For -30° to 30°, the end points both
    // give 0.866, and the crossing of 0° raises high to 1.
    if (to - from >= 360.0) return {-1.0, 1.0};
    const double a = std::cos(from * std::numbers::pi / 180.0), b = std::cos(to * std::numbers::pi / 180.0);
    Span span{std::min(a, b), std::max(a, b)};
    // A whole turn (cos 1) or a half turn past one (cos -1) inside the range.
    if (std::floor(to / 360.0) > std::floor(from / 360.0)) span.high = 1.0;
    if (std::floor((to - 180.0) / 360.0) > std::floor((from - 180.0) / 360.0)) span.low = -1.0;
    return span;
}

// Every product of a value in `a` and one in `b`.
Span productOf(Span a, Span b) {
    // The extremes of a product of two ranges are among the four corner products, including when
    // signs differ.
    const double p[] = {a.low * b.low, a.low * b.high, a.high * b.low, a.high * b.high};
    return {*std::min_element(std::begin(p), std::end(p)), *std::max_element(std::begin(p), std::end(p))};
}

// Along one axis, where start + speed·t + gravity·t²/2 can be for a start in `start`, a speed in
// `speed` and t from 0 to `life`, widened by `pull`·t²/2 (a pull of that strength in any direction)
// and by the step-by-step motion's lead.
Span axisReach(Span start, Span speed, double gravity, double pull, double life) {
    // Exact position under constant gravity along this axis.
    const auto at = [gravity](double from, double v, double t) { return from + v * t + gravity * t * t / 2.0; };
    const auto extremes = [&](double from, double v) {
        Span span{std::min(at(from, v, 0.0), at(from, v, life)), std::max(at(from, v, 0.0), at(from, v, life))};
        if (gravity != 0.0) {
            const double turn = -v / gravity;  // where the motion along the axis turns back
            if (turn > 0.0 && turn < life) {
                span.low = std::min(span.low, at(from, v, turn));
                span.high = std::max(span.high, at(from, v, turn));
            }
        }
        return span;
    };
    // With life 2, pull 10 and gravity 0, slack = 10·4/2 + 10·2·0.25/2 = 22.5 points on each side.
    const double slack = pull * life * life / 2.0 + (std::abs(gravity) + pull) * life * kLongestStep / 2.0;
    // Position grows with both the start and the speed for t ≥ 0, so the low corner gives the
    // lowest point and the high corner gives the highest.
    return {extremes(start.low, speed.low).low - slack, extremes(start.high, speed.high).high + slack};
}

void addReach(DrawExtent& extent, Span x, Span y, double size) {
    // A square of side size has a half diagonal of about 0.7071·size. Rounding up keeps the bound
    // outside any rotation.
    const double reach = size * 0.7072;  // half the diagonal: the square turned any way
    extent.add(DrawExtent::of(Rect(static_cast<float>(x.low - reach), static_cast<float>(y.low - reach),
                                   static_cast<float>(x.high - x.low + 2.0 * reach),
                                   static_cast<float>(y.high - y.low + 2.0 * reach))));
}

}  // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    return create(ParticleDefinition::load(file));
}

// Update is scheduled at once, so a new system emits from its first frame, even before entering a
// scene.
std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::optional<ParticleDefinition>& definition) {
    auto system = std::make_shared<ParticleSystem>(definition);
    system->scheduleUpdate();
    return system;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // The scheduler is asked first, so entering does not request a second update schedule for the
    // same node.
    if (!Director::shared().scheduler().hasUpdate(this)) scheduleUpdate();
}

// A missing definition, such as a file not found or invalid, gives a system that never emits and
// has no texture, so it draws nothing.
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
    // Room for the full count is reserved up front, so emit does not reallocate while below
    // maxParticles.
    particles_.reserve(static_cast<std::size_t>(std::max(0, definition_.maxParticles)));
}

// Shrinking drops the particles at the end of the list. Growing only raises the limit that update
// checks.
void ParticleSystem::setTotalParticles(int count) {
    definition_.maxParticles = std::max(0, count);
    if (particles_.size() > static_cast<std::size_t>(definition_.maxParticles)) {
        particles_.resize(static_cast<std::size_t>(definition_.maxParticles));
    }
}

// Setting elapsed to the duration makes the system read as run out. Live particles are kept and
// fade out through update.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = definition_.duration;
    emitCounter_ = 0.0;
}

// Unlike stopSystem, this discards every live particle and starts the duration over.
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
        // Seconds between births. At a rate of 10 per second this is 0.1, so a 0.35 s frame emits
        // three particles and carries 0.05 s over.
        const double rate = 1.0 / definition_.emissionRate;
        const auto limit = static_cast<std::size_t>(std::max(0, definition_.maxParticles));
        // The counter runs only while there is room, so a full emitter does not store up a burst.
        if (particles_.size() < limit) emitCounter_ += dt;
        while (particles_.size() < limit && emitCounter_ > rate) {
            emit();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        // kDurationInfinity keeps the system emitting with no time limit.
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
            // The moved particle comes from the end and has not been stepped yet. Keeping i
            // unchanged lets it be aged and moved in this same pass.
            if (i + 1 != particles_.size()) particle = particles_.back();
            particles_.pop_back();
        }
    }

    // Also runs on the frame where the last particle dies, so the old extent is dropped.
    if (hadParticles || !particles_.empty()) drawExtentChanged();  // the particles moved
    // The system removes itself only when it is finished and set to remove itself. The local
    // reference keeps this object alive until the method returns.
    if (isFinished() && autoRemoveOnFinish_ && parent() != nullptr) {
        const auto keepAlive = shared_from_this();  // the parent may hold the last reference
        removeFromParent();
    }
}

void ParticleSystem::emit() { particles_.push_back(makeParticle()); }

ParticleSystem::Particle ParticleSystem::makeParticle() {
    const ParticleDefinition& d = definition_;
    Particle p;
    // Negative lifetimes from a large variance become 0. Such a particle is removed on its first
    // update.
    p.life = std::max(0.0, d.life + d.lifeVariance * static_cast<double>(randomMinus1To1()));
    const float x = varied(sourcePosition_.x, d.positionVariance.x);
    const float y = varied(sourcePosition_.y, d.positionVariance.y);
    p.position = {x, y};

    const Color4F start = variedColour(d.startColor, d.startColorVariance);
    const Color4F end = variedColour(d.endColor, d.endColorVariance);
    p.color = start;
    // The change per second that reaches the end value when the life runs out. Start alpha 1, end
    // alpha 0 and life 2 give -0.5 per second. A zero life gives no change.
    const auto perSecond = [&p](float from, float to) {
        return p.life > 0.0 ? static_cast<float>((to - from) / p.life) : 0.0f;
    };
    p.colorStep = {perSecond(start.r, end.r), perSecond(start.g, end.g), perSecond(start.b, end.b),
                   perSecond(start.a, end.a)};

    const float startSize = std::max(0.0f, varied(d.startSize, d.startSizeVariance));
    p.size = startSize;
    // Another random draw is made only when an end size is given, so this setting shifts every
    // later value drawn for the particle.
    if (d.endSize != ParticleDefinition::kStartSizeEqualToEndSize) {
        const float endSize = std::max(0.0f, varied(d.endSize, d.endSizeVariance));
        p.sizeStep = perSecond(startSize, endSize);
    }

    const float startSpin = varied(d.startSpin, d.startSpinVariance);
    const float endSpin = varied(d.endSpin, d.endSpinVariance);
    p.rotation = startSpin;
    p.rotationStep = perSecond(startSpin, endSpin);

    // The particle's position stays relative to this origin. drawOffset later turns it into node
    // space for the position type.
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
    // Radial and tangential forces act relative to the birth origin. A particle exactly on it gets
    // neither.
    if (p.position.x != 0.0f || p.position.y != 0.0f) radial = p.position / p.position.length();
    const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAcceleration;
    const Vec2 acceleration = radial * p.radialAcceleration + tangential + definition_.gravity;
    // Velocity is updated before position, so each step already uses the new speed. This lead is
    // what kLongestStep's slack covers.
    p.velocity += acceleration * step;
    p.position += p.velocity * step;

    p.color = {clamp01(p.color.r + p.colorStep.r * step), clamp01(p.color.g + p.colorStep.g * step),
               clamp01(p.color.b + p.colorStep.b * step), clamp01(p.color.a + p.colorStep.a * step)};
    p.size = std::max(0.0f, p.size + p.sizeStep * step);
    p.rotation += p.rotationStep * step;
}

Vec2 ParticleSystem::birthOriginNow() const {
    // Free stores the node's origin in world space, so particles stay where they were born as the
    // node moves. Relative stores the node's position in its parent. Grouped stores nothing, so
    // particles move with the node.
    switch (positionType_) {
        case PositionType::Free: return convertToWorldSpace({0.0f, 0.0f});
        case PositionType::Relative: return position();
        case PositionType::Grouped: return {};
    }
    return {};
}

Vec2 ParticleSystem::drawOffset(const Particle& particle, const AffineTransform& worldToNode) const {
    switch (positionType_) {
        // The stored world origin is mapped into the node's current space. When the node has moved
        // since birth, the particle appears left behind.
        case PositionType::Free: return worldToNode.apply(particle.birthOrigin);
        case PositionType::Relative: return particle.birthOrigin - position();
        case PositionType::Grouped: return {};
    }
    return {};
}

DrawExtent ParticleSystem::drawExtent() const {
    // In Free mode the result is reported as anywhere. For other modes, each visible particle is
    // boxed in node space with the half diagonal of its square.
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

DrawExtent ParticleSystem::reachExtent() const {
    DrawExtent extent = DrawExtent::nothing();
    if (!texture_) return extent;
    const ParticleDefinition& d = definition_;
    const Vec2 g = d.gravity;
    // Free mode needs the current world transform to bring birth origins into node space, while
    // the other modes need only the identity.
    const AffineTransform worldToNode = positionType_ == PositionType::Free ? nodeToWorldTransform().inverted()
                                                                            : AffineTransform::identity();
    for (const Particle& p : particles_) {
        const Vec2 at = p.position + drawOffset(p, worldToNode);
        const double pull = std::abs(p.radialAcceleration) + std::abs(p.tangentialAcceleration);
        // The larger of the current size and the size at end of life. With no end size the step is
        // 0, so it equals the current size.
        const double size = std::max(static_cast<double>(p.size), p.size + p.sizeStep * p.life);
        addReach(extent, axisReach({at.x, at.x}, {p.velocity.x, p.velocity.x}, g.x, pull, p.life),
                 axisReach({at.y, at.y}, {p.velocity.y, p.velocity.y}, g.y, pull, p.life), size);
    }
    // Only an active emitter with room and a positive rate can add particles beyond the ones that
    // already exist.
    if (!active_ || d.emissionRate <= 0.0 || d.maxParticles <= 0) return extent;

    // Particles still to come are born at the emitter's origin now, whatever the position type.
    const double life = std::max(0.0, d.life + std::abs(d.lifeVariance));
    const Span speeds{d.speed - std::abs(d.speedVariance), d.speed + std::abs(d.speedVariance)};
    const double from = d.angle - std::abs(d.angleVariance), to = d.angle + std::abs(d.angleVariance);
    const Span vx = productOf(speeds, cosineOver(from, to));
    // Vertical speed uses the same cosine bound, shifted by 90 degrees.
    const Span vy = productOf(speeds, cosineOver(from - 90.0, to - 90.0));  // sin a = cos(a - 90°)
    const Span x{sourcePosition_.x - std::abs(d.positionVariance.x), sourcePosition_.x + std::abs(d.positionVariance.x)};
    const Span y{sourcePosition_.y - std::abs(d.positionVariance.y), sourcePosition_.y + std::abs(d.positionVariance.y)};
    const double pull = std::abs(d.radialAcceleration) + std::abs(d.radialAccelerationVariance) +
                        std::abs(d.tangentialAcceleration) + std::abs(d.tangentialAccelerationVariance);
    // The widest start size, raised to the widest end size when an end size is given.
    double size = d.startSize + std::abs(d.startSizeVariance);
    if (d.endSize != ParticleDefinition::kStartSizeEqualToEndSize) {
        size = std::max(size, static_cast<double>(d.endSize + std::abs(d.endSizeVariance)));
    }
    addReach(extent, axisReach(x, vx, g.x, pull, life), axisReach(y, vy, g.y, pull, life), size);
    return extent;
}

void ParticleSystem::draw(Canvas& canvas, const AffineTransform& nodeToWorld) {
    if (!texture_ || particles_.empty()) return;
    const float opacity = displayedOpacity();
    if (opacity <= 0.0f) return;
    const Color3B tint = displayedColor();
    const BlendMode blend = definition_.blendAdditive ? BlendMode::Additive : BlendMode::Normal;
    // Each particle draws the whole texture.
    const Rect source{0.0f, 0.0f, static_cast<float>(texture_->pixelsWide()), static_cast<float>(texture_->pixelsHigh())};
    const AffineTransform worldToNode = nodeToWorld.inverted();
    for (const Particle& p : particles_) {
        if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
        const Vec2 at = p.position + drawOffset(p, worldToNode);
        // Moves the square to the particle, then turns it by its rotation. The minus sign makes
        // positive degrees turn clockwise.
        const AffineTransform place = AffineTransform::translation(at.x, at.y)
                                          .after(AffineTransform::rotation(-p.rotation * kRadiansPerDegree));
        canvas.setTransform(nodeToWorld.after(place));
        const float half = p.size / 2.0f;
        // Node tint scales each channel from its 0–255 range, and node opacity scales alpha.
        const Color4F colour{p.color.r * tint.r / 255.0f, p.color.g * tint.g / 255.0f, p.color.b * tint.b / 255.0f,
                             p.color.a * opacity};
        canvas.drawTexture(*texture_, source, Rect(-half, -half, p.size, p.size), colour, false, false, blend);
    }
    // Drawing after this loop uses the node's own transform, not the last particle's.
    canvas.setTransform(nodeToWorld);
}

}  // namespace fw
