#pragma once
// A particle emitter driven by a ParticleDefinition (see ParticleDefinition.h for the file format).
//
// Emission and motion run in the node's per-frame update (the director's scheduler), so they follow
// the frame clock: headless on the virtual clock, frame for frame the same as in a window. Random
// draws come from the process's seeded sequence (plat::rand), so a seeded run repeats exactly.
//
// Each update, in this order: while active, particles are emitted (emissionRate per second, never
// more than maxParticles alive) and the emitter stops once `duration` seconds have passed (unless it
// is -1); then every particle ages by dt: one whose life has run out is removed, the others move
// (gravity, radial and tangential acceleration), and change colour, size and spin linearly towards
// their end values. An emitter that has stopped and has no particle left removes itself from its
// parent when autoRemoveOnFinish is set.
//
// Particles are emitted at the node's origin (plus sourcePosition and the position variance) and
// drawn as the definition's texture (through the texture cache; a missing one shows the placeholder),
// a square of the particle's size, tinted by its colour and the node's displayed colour and opacity.
// Position types: Free (default) leaves living particles where they were emitted in the world when
// the emitter moves; Relative leaves them in the parent's space; Grouped moves them with the emitter.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/Node.h"
#include "fw/ParticleDefinition.h"
#include "fw/Texture.h"

namespace fw {

class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };

    struct Particle {
        Vec2 position;   // points, relative to the emitter's origin at emission
        Vec2 velocity;   // points per second
        Color4F color;
        Color4F colorStep;  // per second
        float size = 0.0f;
        float sizeStep = 0.0f;
        float rotation = 0.0f;  // degrees, clockwise
        float rotationStep = 0.0f;
        float radialAcceleration = 0.0f;
        float tangentialAcceleration = 0.0f;
        double life = 0.0;  // seconds left
        Vec2 birthOrigin;   // Free: the emitter's world origin at emission; Relative: its position in the parent
    };

    // From a definition file; a missing or refused one gives an emitter that emits nothing (logged).
    static std::shared_ptr<ParticleSystem> create(const std::string& file);
    // nullopt: an emitter that emits nothing.
    static std::shared_ptr<ParticleSystem> create(const std::optional<ParticleDefinition>& definition);

    explicit ParticleSystem(const std::optional<ParticleDefinition>& definition);

    // Changes apply to particles emitted from then on.
    const ParticleDefinition& definition() const { return definition_; }
    ParticleDefinition& definition() { return definition_; }
    void setStartColor(Color4F color) { definition_.startColor = color; }
    void setEndColor(Color4F color) { definition_.endColor = color; }
    void setStartColorVariance(Color4F color) { definition_.startColorVariance = color; }
    void setEndColorVariance(Color4F color) { definition_.endColorVariance = color; }
    void setDuration(double seconds) { definition_.duration = seconds; }
    void setEmissionRate(double perSecond) { definition_.emissionRate = perSecond; }
    void setTotalParticles(int count);
    // Where particles start, in the node's points (default (0, 0)).
    Vec2 sourcePosition() const { return sourcePosition_; }
    void setSourcePosition(Vec2 position) { sourcePosition_ = position; }
    PositionType positionType() const { return positionType_; }
    void setPositionType(PositionType type) {
        positionType_ = type;
        drawExtentChanged();
    }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture) {
        texture_ = std::move(texture);
        drawExtentChanged();
    }

    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }

    // Emitting now (false once stopped or finished).
    bool isActive() const { return active_; }
    // Stopped and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds since the emitter started (or was reset).
    double elapsed() const { return elapsed_; }

    // Stops emitting; living particles live out their lives.
    void stopSystem();
    // Drops every particle and starts emitting from the beginning.
    void resetSystem();

    // Each entry to the stage starts the per-frame update again: moving the system to another parent
    // cleans it up on the way out, and it goes on emitting where it arrives.
    void onEnter() override;
    void update(double dt) override;
    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) override;
    // The living particles' squares, turned any way. Free particles stay where they were emitted in
    // the world, so no rectangle of the node's own space holds them while ancestors move: anywhere.
    DrawExtent drawExtent() const override;
    // Where particles can be drawn from now on while the emitter stays where it is, in its own
    // points: each living particle over the rest of its life, and, while it emits, every particle
    // it may still emit over a whole life (start box, speeds and directions, gravity, and the
    // radial and tangential pulls at their strongest in any direction).
    DrawExtent reachExtent() const override;

private:
    void emit();
    Particle makeParticle();
    void advance(Particle& particle, double dt) const;
    Vec2 birthOriginNow() const;
    Vec2 drawOffset(const Particle& particle, const AffineTransform& worldToNode) const;

    ParticleDefinition definition_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    Vec2 sourcePosition_;
    PositionType positionType_ = PositionType::Free;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    double elapsed_ = 0.0;
    double emitCounter_ = 0.0;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace fw
