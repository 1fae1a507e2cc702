/*
 * Checks the particle emitter and its definition. Definition files are read with defaults for
 * absent or badly typed fields, and refused when broken, of another format or missing. On the
 * frame clock, the particle count follows the emission rate and life, is capped by maxParticles,
 * and stops, resets or removes itself on request. The same seed gives the same particles. The
 * fixture writes an 8 x 8 particle.png and reseeds before each test, and steady() turns every
 * variance off so emissions fall on fixed frames. Later cases render trees to see where Free and
 * Grouped particles are drawn, and check that the reach taken before running holds every particle
 * drawn afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AssetFixture.h"
#include "RenderSupport.h"
#include "fw/ParticleDefinition.h"
#include "fw/ParticleSystem.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "fw/TextureCache.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {

using fw::ParticleDefinition;
using fw::ParticleSystem;

class ParticleSystemTest : public fwtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        // This is the texture steady() names; a texture file that is absent gives the placeholder,
        // as the last part of MissingDefinitionGivesAnEmitterThatEmitsNothing shows.
        writePng("particle.png", 8, 8, fwtest::kWhite);
        // Reseeding makes any random draw in a test start from the same point on every run.
        plat::srandom(1);
    }

    // A plain emitter with no randomness: rate 10.3 per second puts emissions well away from frame
    // boundaries (frames 6, 12, 18, 24, 30, 35, 41, 47, 53, 59...).
    static ParticleDefinition steady() {
        ParticleDefinition d;
        d.texture = "particle.png";
        // At 1/60 s a frame, 0.96 s is 57.6 frames, so the emitter turns inactive at frame 58.
        d.duration = 0.96;
        d.maxParticles = 100;
        // One emission every 60 / 10.3 ≈ 5.83 frames: the fifth falls at 29.1 and the sixth at
        // 34.95, each clear of a frame boundary.
        d.emissionRate = 10.3;
        d.life = 0.51;  // 31 updates: emitted at frame f, gone at frame f + 30
        d.lifeVariance = 0;
        d.angleVariance = 0;
        d.speedVariance = 0;
        d.startSizeVariance = 0;
        d.endSizeVariance = 0;
        return d;
    }
};

TEST_F(ParticleSystemTest, ReadsDefinitionFilesWithDefaultsAndRefusesBadOnes) {
    // Mixes given fields, a field of the wrong type (angle) and absent ones (speed), so one load
    // checks reading, the logged fallback and the silent default.
    writeFile("Spark.plist", R"({"format": "zelvane-particles", "version": 1, "texture": "spark.png",
        "duration": 0.15, "maxParticles": 40, "emissionRate": 260, "life": 0.6,
        "gravity": {"x": 0, "y": -180}, "startColor": {"r": 1, "g": 0.5, "b": 0, "a": 1},
        "blendAdditive": true, "angle": "up"})");
    // Cut off in the middle, so it does not parse.
    writeFile("Broken.plist", "{\"format\": ");
    // Parses, but its format field names another format.
    writeFile("Other.plist", R"({"format": "something-else"})");

    plat::LogCapture log;
    const auto spark = ParticleDefinition::load("Spark.plist");
    ASSERT_TRUE(spark.has_value());
    EXPECT_EQ(spark->texture, "spark.png");
    EXPECT_DOUBLE_EQ(spark->duration, 0.15);
    EXPECT_EQ(spark->maxParticles, 40);
    EXPECT_DOUBLE_EQ(spark->emissionRate, 260);
    EXPECT_EQ(spark->gravity, fw::Vec2(0, -180));
    EXPECT_EQ(spark->startColor, (fw::Color4F{1, 0.5f, 0, 1}));
    EXPECT_TRUE(spark->blendAdditive);
    EXPECT_FLOAT_EQ(spark->angle, 90.0f);  // "up" is not a number: the default, logged
    EXPECT_FLOAT_EQ(spark->speed, 40.0f);  // absent: the default
    EXPECT_TRUE(log.contains("\"angle\""));

    // Each refusal must log the file's name, including a file that was never written.
    for (const char* bad : {"Broken.plist", "Other.plist", "Missing.plist"}) {
        log.clear();
        EXPECT_FALSE(ParticleDefinition::load(bad).has_value()) << bad;
        EXPECT_TRUE(log.contains(bad)) << bad;
    }
}

TEST_F(ParticleSystemTest, TheTextureIsAPlainFileNameNeverAPath) {
    // Names with a directory part, a parent step, an absolute path, or nothing at all are each
    // replaced by the default texture, and the field is named in the log; the definition itself
    // still loads.
    for (const char* name : {"../spark.png", "/etc/passwd", "sub/spark.png", "..", ""}) {
        SCOPED_TRACE(name);
        plat::LogCapture log;
        plat::Value document;
        document["texture"] = plat::Value(std::string(name));
        const auto d = ParticleDefinition::fromValue(document, "Sneaky.plist");
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->texture, ParticleDefinition().texture) << "the default texture is used";
        EXPECT_TRUE(log.contains("\"texture\""));
    }
}

TEST_F(ParticleSystemTest, ParticleCountOverTimeOnTheFrameClockThenRemovesItself) {
    fw::TestHarness harness;
    auto scene = fw::Scene::create();
    harness.runScene(scene);
    auto system = ParticleSystem::create(steady());
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);

    // Emitted at frames 6, 12, 18, 24, 30, 35, 41, 47, 53; the emitter stops at frame 58 (0.96 s);
    // a particle emitted at frame f is gone at frame f + 30.
    struct Row {
        int frame;
        std::size_t count;
        bool active;
    };
    // Each count is the emissions so far minus those gone. At 36 the frame-6 particle ends (6 +
    // 30), leaving 5. At 58 those from frames 30..53 remain (5). After 53 + 30 = 83 none is left.
    const Row table[] = {{5, 0, true},   {6, 1, true},   {11, 1, true},  {12, 2, true},
                         {35, 6, true},  {36, 5, true},  {53, 6, true},  {57, 5, true},
                         {58, 5, false}, {60, 4, false}, {65, 3, false}, {82, 1, false},
                         {83, 0, false}};
    int run = 0;
    for (const auto& row : table) {
        // Steps only the frames since the previous row, so each row is checked after exactly its
        // frame number of frames.
        harness.step(row.frame - run);
        run = row.frame;
        EXPECT_EQ(system->particleCount(), row.count) << "frame " << row.frame;
        EXPECT_EQ(system->isActive(), row.active) << "frame " << row.frame;
        // By frame 83 the last particle is gone and auto-removal has taken the system off the
        // scene, which the checks after the loop confirm.
        if (row.frame < 83) {
            EXPECT_EQ(system->parent(), scene.get()) << "frame " << row.frame;
        }
    }
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(system->parent(), nullptr);
    EXPECT_EQ(scene->childrenCount(), 0u);
}

TEST_F(ParticleSystemTest, AnEmitterMovedToAnotherParentGoesOnEmitting) {
    fw::TestHarness harness;
    auto scene = fw::Scene::create();
    auto first = fw::Node::create();
    auto second = fw::Node::create();
    scene->addChild(first);
    scene->addChild(second);
    harness.runScene(scene);
    auto system = ParticleSystem::create(steady());
    first->addChild(system);
    harness.step(12);
    // Emissions at frames 6 and 12.
    ASSERT_EQ(system->particleCount(), 2u);

    system->removeFromParent();  // cleaned up on the way out, as a move does
    second->addChild(system);
    harness.step(12);
    // Frames 18 and 24 add two more, and none has lived 30 frames, so the emitter kept running
    // after the move.
    EXPECT_EQ(system->particleCount(), 4u);
}

TEST_F(ParticleSystemTest, NeverMoreThanMaxParticlesAndStopOrResetOnRequest) {
    fw::TestHarness harness;
    auto scene = fw::Scene::create();
    harness.runScene(scene);
    auto d = steady();
    d.duration = ParticleDefinition::kDurationInfinity;
    d.emissionRate = 650;  // 10.83 a frame
    d.maxParticles = 25;
    d.life = 10;
    auto system = ParticleSystem::create(d);
    scene->addChild(system);
    harness.step(1);
    // 650 / 60 ≈ 10.83 a frame: 10 whole particles in the first frame, with the fraction carried
    // so the second brings 11 (21.67 in all).
    EXPECT_EQ(system->particleCount(), 10u);
    harness.step(1);
    EXPECT_EQ(system->particleCount(), 21u);
    harness.step(5);
    // The cap holds the count at 25, and with a life of 10 s none die in these frames.
    EXPECT_EQ(system->particleCount(), 25u);

    system->stopSystem();
    harness.step(60);
    EXPECT_EQ(system->particleCount(), 25u);  // living particles live on
    EXPECT_FALSE(system->isActive());

    system->resetSystem();
    // Resetting clears the living particles at once, and emission then starts again at the same
    // rate.
    EXPECT_EQ(system->particleCount(), 0u);
    harness.step(1);
    EXPECT_EQ(system->particleCount(), 10u);
    EXPECT_EQ(system->parent(), scene.get());  // no auto-remove unless asked
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto d = steady();
    // These variances turn the random draws on for life, direction, speed, position and colour.
    d.lifeVariance = 0.2;
    d.angleVariance = 180;
    d.speedVariance = 20;
    d.positionVariance = {5, 5};
    d.startColorVariance = {0.5f, 0.5f, 0.5f, 0};
    d.emissionRate = 120;
    // Each run seeds before creating its system and steps it directly, without a scene, so the
    // trace depends only on the seed; seed 43 must differ.
    auto run = [&d](unsigned seed) {
        plat::srandom(seed);
        auto system = ParticleSystem::create(d);
        for (int frame = 0; frame < 20; ++frame) system->update(1.0 / 60.0);
        std::vector<float> trace;
        for (const auto& p : system->particles()) {
            trace.insert(trace.end(), {p.position.x, p.position.y, p.color.r, p.size, static_cast<float>(p.life)});
        }
        return trace;
    };
    const auto first = run(42);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);
}

TEST_F(ParticleSystemTest, ParticlesFallMoveAndChangeColourOverTheirLife) {
    auto d = steady();
    d.duration = 0.01;  // one particle
    // 1000 a second is 16.7 a frame, so the first update emits one particle, held there by
    // maxParticles, and the 0.01 s duration ends emission within that frame.
    d.emissionRate = 1000;
    d.maxParticles = 1;
    d.speed = 0;
    d.gravity = {0, -60};
    d.life = 1.0;
    d.startColor = {1, 0, 0, 1};
    d.endColor = {0, 0, 1, 0};
    d.startSize = 10;
    d.endSize = 2;
    auto system = ParticleSystem::create(d);
    // Grouped positions are kept relative to the emitter, so with no speed the position is the
    // fall alone.
    system->setPositionType(ParticleSystem::PositionType::Grouped);
    for (int frame = 0; frame < 30; ++frame) system->update(1.0 / 60.0);
    ASSERT_EQ(system->particleCount(), 1u);
    const auto& p = system->particles()[0];
    // Half a second of fall under 60 points/s²: about 7.5 points (a frame's worth more, stepping).
    EXPECT_NEAR(p.position.y, -7.75f, 0.01f);
    EXPECT_FLOAT_EQ(p.position.x, 0.0f);
    // 30 of 60 frames through a 1 s life puts each channel halfway: 1 to 0 and 0 to 1 both give
    // 0.5, and size 10 to 2 gives 6.
    EXPECT_NEAR(p.color.r, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
    EXPECT_NEAR(p.size, 6.0f, 0.05f);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereEmittedWhenTheEmitterMoves) {
    auto d = steady();
    d.duration = 0.01;
    d.emissionRate = 1000;
    d.maxParticles = 1;
    d.speed = 0;
    d.life = 5;
    d.startColor = d.endColor = {1, 0, 0, 1};
    d.startSize = d.endSize = 4;
    auto root = fw::Node::create();
    auto system = ParticleSystem::create(d);
    system->setPosition(5, 5);
    root->addChild(system);
    system->update(1.0 / 60.0);
    // The free particle was emitted at (5, 5) and must stay there after the emitter moves to (15,
    // 5).
    system->setPosition(15, 5);
    const auto image = fwtest::renderTree(*root, 20, 10);
    EXPECT_TRUE(fwtest::nearPixel(fwtest::pixelAtPoint(image, 5, 5), fwtest::kRed));
    EXPECT_EQ(fwtest::pixelAtPoint(image, 15, 5), fwtest::kClear);

    // Grouped, the same particle is drawn relative to the emitter, now at (15, 5).
    system->setPositionType(ParticleSystem::PositionType::Grouped);
    const auto grouped = fwtest::renderTree(*root, 20, 10);
    EXPECT_TRUE(fwtest::nearPixel(fwtest::pixelAtPoint(grouped, 15, 5), fwtest::kRed));
}

TEST_F(ParticleSystemTest, MissingDefinitionGivesAnEmitterThatEmitsNothing) {
    fw::TestHarness harness;
    auto scene = fw::Scene::create();
    harness.runScene(scene);
    plat::LogCapture log;
    auto system = ParticleSystem::create("Nowhere.plist");
    EXPECT_TRUE(log.contains("Nowhere.plist"));
    // A definition that fails to load gives an emitter that is already finished, so with
    // auto-remove it leaves the scene on its first frame, having emitted nothing.
    EXPECT_TRUE(system->isFinished());
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    harness.step(1);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_EQ(system->parent(), nullptr);

    // A missing particle texture: the placeholder, and the emitter still runs.
    auto d = steady();
    d.texture = "gone.png";
    auto placeholder = ParticleSystem::create(d);
    ASSERT_NE(placeholder->texture(), nullptr);
    EXPECT_TRUE(fw::TextureCache::isPlaceholder(*placeholder->texture()));
}

}  // namespace

namespace {

// Where an emitter's particles can go, found before it runs, holds every particle it then draws:
// living ones over the rest of their lives and those it goes on to emit, under gravity, pulls
// away from and across the emitter, directions that cross the axes, and each position type.
TEST_F(ParticleSystemTest, TheReachHoldsEveryParticleDrawnFromThenOn) {
    // radial and tangential set the pulls away from and across the emitter; the cases cover every
    // position type.
    struct Case {
        const char* name;
        ParticleSystem::PositionType type;
        float angle, angleVariance, speed, speedVariance;
        fw::Vec2 gravity;
        float radial, tangential;
    };
    using Type = ParticleSystem::PositionType;
    const Case cases[] = {
        {"snow falling and blown sideways", Type::Free, 270, 10, 30, 10, {4, 0}, 0, 0},
        {"smoke rising and swelling", Type::Relative, 95, 10, 14, 4, {3, 0}, 0, 0},
        {"sand across, every way round the axis", Type::Grouped, 180, 8, 90, 30, {0, 0}, 0, 0},
        {"thrown up and falling back", Type::Free, 80, 20, 120, 0, {0, -200}, 0, 0},
        {"all round, pulled away and across", Type::Relative, 0, 180, 20, 25, {0, 0}, 30, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = steady();
        d.duration = ParticleDefinition::kDurationInfinity;
        d.emissionRate = 40;
        d.life = 1.5;
        d.lifeVariance = 0.5;
        d.angle = c.angle;
        d.angleVariance = c.angleVariance;
        d.speed = c.speed;
        d.speedVariance = c.speedVariance;
        d.gravity = c.gravity;
        d.positionVariance = {20, 5};
        d.radialAcceleration = c.radial;
        d.tangentialAcceleration = c.tangential;
        d.startSize = 6;
        d.startSizeVariance = 2;
        d.endSize = 20;
        d.endSizeVariance = 4;
        auto root = fw::Node::create();
        root->setPosition(30, -12);
        auto system = ParticleSystem::create(d);
        system->setPositionType(c.type);
        system->setPosition(50, 60);
        root->addChild(system);
        for (int frame = 0; frame < 50; ++frame) system->update(1.0 / 60.0);  // particles of all ages

        const fw::DrawExtent reach = system->reachExtent();
        ASSERT_FALSE(reach.isNothing());
        ASSERT_FALSE(reach.isAnywhere());
        const fw::Rect& r = reach.rect();
        // The offset added to each particle depends on its type. Free maps birthOrigin from world
        // space into the emitter's space, Relative subtracts the emitter's position from it, and
        // Grouped adds nothing.
        const fw::AffineTransform worldToNode = system->nodeToWorldTransform().inverted();
        int outside = 0;
        // 200 frames is over 3 s, longer than the longest life (1.5 + 0.5 = 2 s), so every
        // particle alive by the end was emitted after the reach was taken.
        for (int frame = 0; frame < 200; ++frame) {
            system->update(1.0 / 60.0);
            for (const auto& p : system->particles()) {
                const fw::Vec2 offset = c.type == Type::Free       ? worldToNode.apply(p.birthOrigin)
                                        : c.type == Type::Relative ? p.birthOrigin - system->position()
                                                                   : fw::Vec2{};
                const fw::Vec2 at = p.position + offset;
                // √2 / 2 ≈ 0.7071, so this half-width is just past the half-diagonal of a square
                // of side size, turned any way.
                const float half = p.size * 0.7072f;
                if (at.x - half < r.minX() || at.x + half > r.maxX() || at.y - half < r.minY() ||
                    at.y + half > r.maxY()) {
                    ++outside;
                }
            }
        }
        EXPECT_EQ(outside, 0);
        // Not everything: the reach stays near where the particles can go.
        EXPECT_LT(r.size.width * r.size.height, 2000.0f * 2000.0f);
    }
}

TEST_F(ParticleSystemTest, AStoppedEmitterReachesOnlyAsFarAsItsLivingParticles) {
    auto d = steady();
    d.speed = 0;
    d.life = 1.0;
    auto system = ParticleSystem::create(d);
    EXPECT_FALSE(system->reachExtent().isNothing()) << "what it may still emit";
    system->stopSystem();
    // Stopped before emitting, it has nothing left to draw.
    EXPECT_TRUE(system->reachExtent().isNothing());
    system->resetSystem();
    // Ten frames at 10.3 a second emit one particle (at frame 6), so the reach is that one still
    // particle's area.
    for (int frame = 0; frame < 10; ++frame) system->update(1.0 / 60.0);
    system->stopSystem();
    const fw::DrawExtent living = system->reachExtent();
    ASSERT_FALSE(living.isNothing());
    EXPECT_LT(living.rect().size.width, 20.0f) << "still particles stay where they are";
}

}  // namespace
