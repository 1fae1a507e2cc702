// What a whole frame costs headless: N sprites running actions and M labels at retina-phone size,
// stepped and drawn by the headless host (clock step, director frame, Cairo drawing). Next to it, in
// the same run and at the same pixel size, a bare SDL clear-and-present and an upload-and-present
// of a frame buffer through a streaming texture (what the window adds per frame), with SDL's
// software renderer on the off-screen video driver. Times are per frame.
// The toolkit's busiest modal frame is measured too: a pop-up of four bands resting over its dimming
// layer, in front of a base scene full of zezu, after the slide-in has settled.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/Actions.h"
#include "fw/Label.h"
#include "fw/RenderBackend.h"
#include "fw/Scene.h"
#include "fw/Sprite.h"
#include "headless/HeadlessHost.h"
#include "render/DeviceView.h"
#include "sandbox/SandboxPages.h"
#include "ui/KPBaseScene.h"
#include "ui/KPModalWindowContainerNode.h"
#include "ui/KPPolyTexture.h"
#include "ui/PopUp.h"

namespace {

constexpr plat::DeviceClass kDevice = plat::DeviceClass::RetinaPhone;

std::shared_ptr<fw::Texture> ballTexture() {
    auto context = fw::renderBackend().vectorContext({24, 24}, 2.0f);
    context->addEllipse(fw::Rect(0, 0, 24, 24));
    context->fill({1, 1, 1, 1});
    return fw::Texture::create(context->image(), 2.0f);
}

// Spread evenly but irregularly over the view (a fixed sequence, the same in every run).
fw::Vec2 placeOf(int i, fw::Size view) {
    const auto x = static_cast<float>((i * 7919) % 1000) / 1000.0f;
    const auto y = static_cast<float>((i * 104729 + 311) % 1000) / 1000.0f;
    return {x * view.width, y * view.height};
}

std::shared_ptr<fw::Scene> busyScene(int sprites, int labels, fw::Size view) {
    auto scene = fw::Scene::create();
    const auto texture = ballTexture();
    for (int i = 0; i < sprites; ++i) {
        auto sprite = fw::Sprite::createWithTexture(texture);
        sprite->setPosition(placeOf(i, view));
        sprite->setColor({static_cast<std::uint8_t>(100 + i % 155), 180, static_cast<std::uint8_t>(255 - i % 155)});
        const fw::Vec2 offset{static_cast<float>(20 + i % 40), static_cast<float>(10 - i % 20)};
        sprite->runAction(fw::RepeatForever::create(
            fw::Sequence::create(fw::MoveBy::create(1.0, offset), fw::MoveBy::create(1.0, -offset))));
        sprite->runAction(fw::RepeatForever::create(fw::RotateBy::create(2.0, 360)));
        sprite->runAction(fw::RepeatForever::create(
            fw::Sequence::create(fw::FadeTo::create(0.8, 0.4f), fw::FadeTo::create(0.8, 1.0f))));
        scene->addChild(sprite);
    }
    for (int i = 0; i < labels; ++i) {
        auto label = fw::Label::create("Level " + std::to_string(i + 1), i % 2 == 0 ? "GothamBook" : "GothamMedium",
                                       14);
        label->setPosition(placeOf(i + sprites, view));
        scene->addChild(label);
    }
    return scene;
}

void BM_HeadlessFrame(benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(0));
    const int labels = static_cast<int>(state.range(1));
    headless::HeadlessHost host(kDevice);
    host.runScene(busyScene(sprites, labels, host.view().points));
    host.stepFrames(2);  // labels rasterised, actions started
    for (auto _ : state) host.stepFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(host.view().pixelsWide()) + "x" + std::to_string(host.view().pixelsHigh()) + " px");
}
BENCHMARK(BM_HeadlessFrame)
    ->ArgNames({"sprites", "labels"})
    ->Args({0, 0})
    ->Args({100, 10})
    ->Args({300, 30})
    ->Args({1000, 50})
    ->Unit(benchmark::kMillisecond);

void BM_PopUpOverDimmedScene(benchmark::State& state) {
    headless::HeadlessHost host(kDevice);
    auto scene = zel::KPBaseScene::create();
    const fw::Size view = host.view().points;
    const auto dot = zel::KPPolyTexture::makeCircleOfSize({24, 24}, 0);
    for (int i = 0; i < 48; ++i) {
        auto sprite = fw::Sprite::createWithTexture(dot);
        sprite->setPosition(placeOf(i, view));
        sprite->setColor({static_cast<std::uint8_t>(100 + i * 3), 120, 200});
        scene->addChild(sprite);
    }
    auto queue = zel::KPModalWindowContainerNode::create();
    scene->addChild(queue, 100);
    host.runScene(scene);
    queue->enqueue(sandbox::sampleLevelPopUp(), 0.0f);
    host.advance(1.6);  // slid in, dimming layer at half opacity
    for (auto _ : state) host.stepFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(host.view().pixelsWide()) + "x" + std::to_string(host.view().pixelsHigh()) + " px");
}
BENCHMARK(BM_PopUpOverDimmedScene)->Unit(benchmark::kMillisecond);

// An SDL window on the off-screen driver with the software renderer, or nothing (the benchmark is
// skipped with a message) where SDL cannot start.
class OffscreenSdl {
public:
    explicit OffscreenSdl(render::DeviceView view) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                error_ = SDL_GetError();
                return;
            }
        }
        started_ = true;
        window_ = SDL_CreateWindow("bench", 0, 0, view.pixelsWide(), view.pixelsHigh(), SDL_WINDOW_HIDDEN);
        if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ != nullptr) {
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         view.pixelsWide(), view.pixelsHigh());
        }
        if (texture_ == nullptr) error_ = SDL_GetError();
    }
    ~OffscreenSdl() {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    OffscreenSdl(const OffscreenSdl&) = delete;
    OffscreenSdl& operator=(const OffscreenSdl&) = delete;

    bool ready() const { return texture_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Texture* texture() const { return texture_; }
    std::string driver() const { return SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none"; }

private:
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::string error_;
};

void BM_SdlClearAndPresent(benchmark::State& state) {
    OffscreenSdl sdl(render::DeviceView::forClass(kDevice));
    if (!sdl.ready()) {
        state.SkipWithError(("SDL video: " + sdl.error()).c_str());
        return;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl.renderer(), 34, 40, 49, 255);
        SDL_RenderClear(sdl.renderer());
        SDL_RenderPresent(sdl.renderer());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("SDL " + sdl.driver() + " driver, software renderer");
}
BENCHMARK(BM_SdlClearAndPresent)->Unit(benchmark::kMillisecond);

void BM_SdlUploadAndPresent(benchmark::State& state) {
    const render::DeviceView view = render::DeviceView::forClass(kDevice);
    OffscreenSdl sdl(view);
    if (!sdl.ready()) {
        state.SkipWithError(("SDL video: " + sdl.error()).c_str());
        return;
    }
    fw::PixelBuffer frame(view.pixelsWide(), view.pixelsHigh());
    for (auto& p : frame.pixels) p = 0xFF222831u;
    for (auto _ : state) {
        SDL_UpdateTexture(sdl.texture(), nullptr, frame.pixels.data(), frame.strideBytes());
        SDL_RenderClear(sdl.renderer());
        SDL_RenderCopy(sdl.renderer(), sdl.texture(), nullptr, nullptr);
        SDL_RenderPresent(sdl.renderer());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("SDL " + sdl.driver() + " driver, software renderer");
}
BENCHMARK(BM_SdlUploadAndPresent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
