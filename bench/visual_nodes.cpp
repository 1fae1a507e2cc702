// What the visual nodes cost per frame: stepping a busy particle emitter, drawing a screenful of
// tinted sprites and particles at retina scale, and rasterising a label's text when it changes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "fw/Label.h"
#include "fw/Node.h"
#include "fw/ParticleSystem.h"
#include "fw/RenderBackend.h"
#include "fw/Sprite.h"
#include "fw/Texture.h"
#include "fw/TextureCache.h"
#include "platform/Random.h"
#include "render/CairoRenderBackend.h"

namespace {

// Installs the Cairo backend only when no backend is installed yet, so every benchmark that draws
// can call this and they all share one backend.
void installRenderer() {
    if (!fw::hasRenderBackend()) fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
}

// An opaque white square of side `pixels`, made into a texture at scale 2.
std::shared_ptr<fw::Texture> whiteTexture(int pixels) {
    fw::PixelBuffer buffer(pixels, pixels);
    for (auto& p : buffer.pixels) p = 0xFFFFFFFFu;
    return fw::Texture::create(std::move(buffer), 2.0f);
}

fw::ParticleDefinition busyEmitter(int particles) {
    // A cached texture under the definition's name: no file needed.
    fw::TextureCache::shared().addTexture("bench-particle", whiteTexture(32));
    fw::ParticleDefinition d;
    d.texture = "bench-particle";
    d.maxParticles = particles;
    d.emissionRate = particles;  // a full emitter after one second of life
    d.life = 1.0;
    d.angleVariance = 180;
    d.gravity = {0, -100};
    d.radialAcceleration = 10;
    d.tangentialAcceleration = 5;
    return d;
}

void BM_ParticleUpdate(benchmark::State& state) {
    // Seeding first gives every run the same particles.
    plat::srandom(1);
    auto system = fw::ParticleSystem::create(busyEmitter(static_cast<int>(state.range(0))));
    // Ninety warm-up frames at 60 per second are 1.5 seconds, more than one particle life. The
    // timed updates therefore run on an emitter that is already full.
    for (int frame = 0; frame < 90; ++frame) system->update(1.0 / 60.0);
    for (auto _ : state) {
        system->update(1.0 / 60.0);
        benchmark::DoNotOptimize(system->particleCount());
    }
    // The particle count once timing ends, to check the emitter really held about `range(0)`
    // particles.
    state.counters["particles"] = static_cast<double>(system->particleCount());
}
BENCHMARK(BM_ParticleUpdate)->Arg(100)->Arg(1000);

void BM_DrawSprites(benchmark::State& state) {
    installRenderer();
    auto root = fw::Node::create();
    auto texture = whiteTexture(52);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto sprite = fw::Sprite::createWithTexture(texture);
        // Multiples of 37 and 53 spread the sprites over x 20..299 and y 20..459. For example, i =
        // 1 sits at (57, 73).
        sprite->setPosition(static_cast<float>(20 + (i * 37) % 280), static_cast<float>(20 + (i * 53) % 440));
        // The red channel wraps through the uint8_t cast. For example, i = 7 gives 280, which
        // becomes 24.
        sprite->setColor({static_cast<std::uint8_t>(i * 40), 128, 200});
        sprite->setRotation(static_cast<float>(i * 7));
        root->addChild(sprite);
    }
    fw::PixelBuffer frame(640, 960);
    for (auto _ : state) {
        // A new canvas on the frame each iteration, so making the canvas is part of the timed
        // cost.
        auto canvas = fw::renderBackend().canvasFor(frame, 2.0f);
        canvas->clear({0, 0, 0, 1});
        root->visit(*canvas, fw::AffineTransform::identity());
    }
}
BENCHMARK(BM_DrawSprites)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_DrawParticles(benchmark::State& state) {
    installRenderer();
    plat::srandom(1);
    auto definition = busyEmitter(static_cast<int>(state.range(0)));
    definition.blendAdditive = true;
    auto system = fw::ParticleSystem::create(definition);
    system->setPosition(160, 240);
    // The same 1.5-second warm-up as BM_ParticleUpdate, so the drawn emitter is full.
    for (int frame = 0; frame < 90; ++frame) system->update(1.0 / 60.0);
    fw::PixelBuffer frame(640, 960);
    for (auto _ : state) {
        auto canvas = fw::renderBackend().canvasFor(frame, 2.0f);
        system->visit(*canvas, fw::AffineTransform::identity());
    }
}
BENCHMARK(BM_DrawParticles)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_LabelTextChange(benchmark::State& state) {
    installRenderer();
    auto label = fw::Label::create("0", "GothamBook", 18);
    int score = 0;
    // The score rises by 10 each time, so every setString call gets a string it has not had
    // before.
    for (auto _ : state) label->setString(std::to_string(score += 10));
}
BENCHMARK(BM_LabelTextChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
