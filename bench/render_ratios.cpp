// What drawing costs next to a bare SDL program doing the same work, measured in one run so the
// ratios hold on any machine. Both sides draw with SDL's software renderer (the headless and test
// renderer; deterministic), at the retina phone's pixel size.
//   - sprite sweep: N moving 72x72 sprites through the scene graph against N SDL_RenderCopy calls
//     on the same pixels; per-sprite cost = (frame at N - frame at 10) / (N - 10) on each side, so
//     what every drawn frame costs (the clear) falls out on both sides alike (a frame with no
//     sprites at all would be no measure: ours is not drawn again when nothing changed);
//   - busy board: an 8x8 board of tiles and zezu, every zezu pulsing, with labels, against a bare
//     loop copying as many quads as the board draws;
//   - board at rest against the busy board (a frame that changed nothing is not drawn again);
//   - a scrolling frame of the world map (the window of loaded worlds, every button, the pin) against
//     the busy board (the map's quads are mostly screen-sized band fills, so a bare loop of small
//     copies would be no fair measure beside it);
//   - a scroll over a decorated world (its sheet's sprites, the yeti, every piece running an ambient
//     loop, some turned) against a bare loop of as many copies at the same sizes, the turned ones
//     with SDL_RenderCopyEx;
//   - the beyond-two band fully animated, with its eleven stencil clips (escalators, penrose beams),
//     against the same bare loop that also draws each clip's content and mask into target textures
//     and keeps the content where the mask's alpha passes, as a bare SDL program must;
//   - a scroll over the beyond band at its busiest (all 13 animation slots taken, with the arcs and
//     dial line circles their pieces drop) against a bare loop of the same copies, drawn the same way;
//   - a window at rest (the display when there is one, else the offscreen video driver): share of
//     a core used once started, against a bare window at rest in a process of its own
//     (bench_bare_window --rest, spawned: its first frame shown, then nothing to draw), with the X
//     server's share beside each where it is known (XServerTime.h);
//   - cold start to the first presented frame and peak memory over 300 frames, each in a child
//     process of its own, against a bare SDL child.
// Times are processor time (on a shared machine each side pays only for its own work); the sweep
// and the busy board take the median of five pairs of runs, each pair both sides in turn.
// Counters: ours and bare in ms (or % / MB), and ratio = ours / bare.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BareWindowAtRest.h"
#include "ProcessorFloor.h"
#include "ChildCost.h"
#include "XServerTime.h"
#include "app/KPMapContentNode.h"
#include "app/KPMapScrollView.h"
#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "fw/Actions.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "fw/RenderBackend.h"
#include "fw/Scene.h"
#include "fw/Sprite.h"
#include "headless/HeadlessHost.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/ModelArchive.h"
#include "platform/NotificationCenter.h"
#include "platform/TestSandbox.h"
#include "render/CairoRenderBackend.h"
#include "render/DeviceView.h"
#include "sdl/SdlHost.h"
#include "worldart/KPAmbientActions.h"
#include "worldart/KPWorldBaseNode.h"
#include "worldart/KPWorldBeyondNode.h"
#include "worldart/KPWorldBeyondTwoNode.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPYetiNode.h"

namespace {

constexpr plat::DeviceClass kDevice = plat::DeviceClass::RetinaPhone;
constexpr int kSpritePixels = 72;
constexpr int kMeasuredFrames = 120;
constexpr int kFewSprites = 10;  // the sweep's base: a frame with sprites, drawn on both sides

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Processor time, not wall time: on a shared machine both sides then pay only for their own work.
double secondsOf(const std::function<void()>& work) {
    const double start = processSeconds();
    work();
    return processSeconds() - start;
}

// Processor time per frame of `frames(n)`, which runs n frames: kMeasuredFrames of them, and more
// until they took zelbench::kLeastSideCpuSeconds (a side that does less gives a ratio of a few
// clock ticks; a frame at rest takes a few microseconds).
double secondsPerFrame(const std::function<void(int)>& frames) {
    double seconds = 0.0;
    int counted = 0;
    for (int batch = kMeasuredFrames; counted == 0 || seconds < zelbench::kLeastSideCpuSeconds; batch *= 2) {
        seconds += secondsOf([&] { frames(batch); });
        counted += batch;
    }
    return seconds / counted;
}

// Both sides measured in turn, `trials` times: a change of the machine's load falls on both sides
// of a pair alike. The medians of each side's times and of the pairs' ratios.
struct Paired {
    double ours = 0.0, bare = 0.0, ratio = 0.0;
};

Paired medianOfPairs(const std::function<double()>& ours, const std::function<double()>& bare, int trials = 5) {
    std::vector<double> oursTimes, bareTimes, ratios;
    for (int i = 0; i < trials; ++i) {
        oursTimes.push_back(ours());
        bareTimes.push_back(bare());
        ratios.push_back(oursTimes.back() / bareTimes.back());
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(oursTimes), median(bareTimes), median(ratios)};
}

fw::Vec2 placeOf(int i, fw::Size view) {
    const auto x = static_cast<float>((i * 7919) % 1000) / 1000.0f;
    const auto y = static_cast<float>((i * 104729 + 311) % 1000) / 1000.0f;
    return {x * view.width, y * view.height};
}

fw::PixelBuffer ballPixels() {
    auto context = fw::renderBackend().vectorContext({kSpritePixels / 2.0f, kSpritePixels / 2.0f}, 2.0f);
    context->addEllipse(fw::Rect(0, 0, kSpritePixels / 2.0f, kSpritePixels / 2.0f));
    context->fill({1, 1, 1, 1});
    return context->image();
}

// ---- The bare SDL side -------------------------------------------------------------------------

// SDL's software renderer on a surface of the view's size, with one texture of the ball.
class BareSdl {
public:
    explicit BareSdl(const fw::PixelBuffer& sprite) {
        const render::DeviceView view = render::DeviceView::forClass(kDevice);
        width_ = view.pixelsWide();
        height_ = view.pixelsHigh();
        view_ = view.points;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sprite.width,
                                     sprite.height);
        SDL_UpdateTexture(texture_, nullptr, sprite.pixels.data(), sprite.strideBytes());
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    ~BareSdl() {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    BareSdl(const BareSdl&) = delete;
    BareSdl& operator=(const BareSdl&) = delete;

    // One frame: clear, `quads` copies of the texture where the sprite sweep's sprites stand (centred
    // on their places, y up, moving 20 points right and back in 40 frames).
    void frame(int quads) {
        ++frame_;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const float scale = static_cast<float>(width_) / view_.width;
        const int swing = frame_ % 40 < 20 ? frame_ % 40 : 40 - frame_ % 40;
        for (int i = 0; i < quads; ++i) {
            const fw::Vec2 at = placeOf(i, view_);
            const SDL_Rect where{static_cast<int>(std::lround((at.x + static_cast<float>(swing)) * scale)) - kSpritePixels / 2,
                                 height_ - static_cast<int>(std::lround(at.y * scale)) - kSpritePixels / 2, kSpritePixels,
                                 kSpritePixels};
            SDL_RenderCopy(renderer_, texture_, nullptr, &where);
        }
        SDL_RenderFlush(renderer_);
    }

private:
    int width_ = 0, height_ = 0, frame_ = 0;
    fw::Size view_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

double bareFrameSeconds(const fw::PixelBuffer& sprite, int quads) {
    BareSdl bare(sprite);
    bare.frame(quads);
    return secondsPerFrame([&](int frames) {
        for (int i = 0; i < frames; ++i) bare.frame(quads);
    });
}

// ---- Our side ----------------------------------------------------------------------------------

std::shared_ptr<fw::Scene> spriteScene(int sprites, fw::Size view) {
    auto scene = fw::Scene::create();
    auto texture = fw::Texture::create(ballPixels(), 2.0f);
    for (int i = 0; i < sprites; ++i) {
        auto sprite = fw::Sprite::createWithTexture(texture);
        sprite->setPosition(placeOf(i, view));
        sprite->runAction(fw::RepeatForever::create(
            fw::Sequence::create(fw::MoveBy::create(0.33, {20, 0}), fw::MoveBy::create(0.33, {-20, 0}))));
        scene->addChild(sprite);
    }
    return scene;
}

double oursFrameSeconds(int sprites) {
    headless::HeadlessHost host(kDevice);
    host.runScene(spriteScene(sprites, host.view().points));
    host.stepFrames(2);
    return secondsPerFrame([&](int frames) { host.stepFrames(frames); });
}

void BM_SpriteSweep(benchmark::State& state) {
    plat::TestSandbox sandbox;
    const int sprites = static_cast<int>(state.range(0));
    const fw::PixelBuffer sprite = ballPixels();
    {
        headless::HeadlessHost host(kDevice);
        host.runScene(spriteScene(sprites, host.view().points));
        host.stepFrames(2);
        for (auto _ : state) host.stepFrame();
    }
    const double added = sprites - kFewSprites;
    const Paired perSprite = medianOfPairs(
        [&] { return (oursFrameSeconds(sprites) - oursFrameSeconds(kFewSprites)) / added; },
        [&] { return (bareFrameSeconds(sprite, sprites) - bareFrameSeconds(sprite, kFewSprites)) / added; });
    state.counters["ours_us_per_sprite"] = perSprite.ours * 1e6;
    state.counters["bare_us_per_sprite"] = perSprite.bare * 1e6;
    state.counters["ratio"] = perSprite.ratio;
}
BENCHMARK(BM_SpriteSweep)->ArgName("sprites")->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// Counts the quads a frame draws (textures and filled rectangles).
class QuadCounter final : public fw::Canvas {
public:
    int pixelsWide() const override { return 1; }
    int pixelsHigh() const override { return 1; }
    void save() override {}
    void restore() override {}
    void setTransform(const fw::AffineTransform&) override {}
    void clipRect(const fw::Rect&) override {}
    void clear(fw::Color4F) override {}
    void drawTexture(const fw::Texture&, const fw::Rect&, const fw::Rect&, fw::Color4F, bool, bool, fw::BlendMode) override {
        ++quads;
    }
    void fillRect(const fw::Rect&, fw::Color4F) override { ++quads; }
    void fillGradient(const fw::Rect&, fw::Color4F, fw::Color4F, fw::Vec2, fw::Vec2) override { ++quads; }
    void drawPolygon(const std::vector<fw::Vec2>&, fw::Color4F, float, fw::Color4F) override { ++quads; }
    void drawSegment(fw::Vec2, fw::Vec2, float, fw::Color4F) override { ++quads; }
    void drawDot(fw::Vec2, float, fw::Color4F) override { ++quads; }
    void beginClippedContent() override {}
    void beginStencil() override {}
    void endStencil(float, bool) override {}
    int quads = 0;
};

const int kTileCodes[] = {8, 1, 2, 3, 7, 9, 10, 12};

// An 8x8 board of tiles and plain zezu with a score line and labels; busy: every zezu pulses.
std::shared_ptr<fw::Scene> boardScene(bool busy, fw::Size view) {
    auto scene = fw::Scene::create();
    const float pitch = 36.0f, left = (view.width - 7 * pitch) / 2, bottom = 120.0f;
    for (int cell = 0; cell < 64; ++cell) {
        const fw::Vec2 at{left + pitch * static_cast<float>(cell % 8), bottom + pitch * static_cast<float>(cell / 8)};
        auto tile = zel::KivoBoardTile::tileViaIndex(kTileCodes[cell % std::size(kTileCodes)]);
        tile->setPosition(at);
        scene->addChild(tile);
        auto dot = zel::Dot::dotViaIndex(cell % 5);
        dot->setPosition(at);
        if (busy) {
            dot->runAction(fw::RepeatForever::create(
                fw::Sequence::create(fw::ScaleTo::create(0.4, 1.2f), fw::ScaleTo::create(0.4, 1.0f))));
        }
        scene->addChild(dot);
    }
    for (int i = 0; i < 6; ++i) {
        auto label = fw::Label::create("Moves " + std::to_string(i * 7), "GothamMedium", 16);
        label->setPosition({40.0f + 50.0f * static_cast<float>(i), view.height - 30.0f});
        scene->addChild(label);
    }
    return scene;
}

double boardFrameSeconds(bool busy, int* quads = nullptr) {
    headless::HeadlessHost host(kDevice);
    host.runScene(boardScene(busy, host.view().points));
    host.stepFrames(2);
    if (quads != nullptr) {
        QuadCounter counter;
        host.director().drawScene(counter);
        *quads = counter.quads;
    }
    return secondsPerFrame([&](int frames) { host.stepFrames(frames); });
}

void BM_BusyBoardFrame(benchmark::State& state) {
    plat::TestSandbox sandbox;
    {
        headless::HeadlessHost host(kDevice);
        host.runScene(boardScene(true, host.view().points));
        host.stepFrames(2);
        for (auto _ : state) host.stepFrame();
    }
    int quads = 0;
    boardFrameSeconds(true, &quads);
    const fw::PixelBuffer ball = ballPixels();
    const Paired frame = medianOfPairs([] { return boardFrameSeconds(true); }, [&] { return bareFrameSeconds(ball, quads); });
    state.counters["quads"] = quads;
    state.counters["ours_ms"] = frame.ours * 1e3;
    state.counters["bare_ms"] = frame.bare * 1e3;
    state.counters["ratio"] = frame.ratio;
}
BENCHMARK(BM_BusyBoardFrame)->Unit(benchmark::kMillisecond);

void BM_BoardFrameAtRest(benchmark::State& state) {
    plat::TestSandbox sandbox;
    {
        headless::HeadlessHost host(kDevice);
        host.runScene(boardScene(false, host.view().points));
        host.stepFrames(2);
        for (auto _ : state) host.stepFrame();
    }
    const double rest = boardFrameSeconds(false);
    const double busy = boardFrameSeconds(true);
    state.counters["rest_ms"] = rest * 1e3;
    state.counters["busy_ms"] = busy * 1e3;
    state.counters["ratio"] = rest / busy;
}
BENCHMARK(BM_BoardFrameAtRest)->Unit(benchmark::kMillisecond);

// The world map opened on a level of the antarctic world, scrolling 4 points a frame back and forth
// inside its loaded window (never near enough to an edge to load another).
std::shared_ptr<fw::Scene> scrollingMapScene() {
    static const bool installed = [] {
        zel::registerModelArchiveClasses();
        zel::installBuiltInPacks();
        return true;
    }();
    (void)installed;
    auto& me = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
    me.setProgress(45);
    me.setLastPlayed(45);
    auto scene = fw::Scene::create();
    auto map = zel::KPMapScrollView::initKPMapContentNode();
    map->autoScrollToLastPlayed();
    scene->addChild(map);
    std::weak_ptr<zel::KPMapScrollView> weak = map;
    auto step = std::make_shared<float>(4.0f);
    scene->schedule("scroll", [weak, step](double) {
        const auto view = weak.lock();
        if (!view) return;
        const float margin = 400.0f;
        const float y = view->scrollPosition().y + *step;
        if (y > view->maxScrollY() - margin || y < view->minScrollY() + margin) *step = -*step;
        view->setScrollPosition({0.0f, view->scrollPosition().y + *step});
    });
    return scene;
}

double mapFrameSeconds(int* quads = nullptr) {
    headless::HeadlessHost host(kDevice);
    host.runScene(scrollingMapScene());
    host.stepFrames(2);
    if (quads != nullptr) {
        QuadCounter counter;
        host.director().drawScene(counter);
        *quads = counter.quads;
    }
    return secondsPerFrame([&](int frames) { host.stepFrames(frames); });
}

void BM_ScrollingMapFrame(benchmark::State& state) {
    plat::TestSandbox sandbox;
    {
        headless::HeadlessHost host(kDevice);
        host.runScene(scrollingMapScene());
        host.stepFrames(2);
        for (auto _ : state) host.stepFrame();
    }
    int quads = 0;
    const double map = mapFrameSeconds(&quads);
    const double board = boardFrameSeconds(true);
    state.counters["quads"] = quads;
    state.counters["map_ms"] = map * 1e3;
    state.counters["board_ms"] = board * 1e3;
    state.counters["ratio"] = map / board;
}
BENCHMARK(BM_ScrollingMapFrame)->Unit(benchmark::kMillisecond);

// ---- A decorated world scrolling -----------------------------------------------------------------

// The antarctic band with its yeti and 48 pieces of decoration, every one running an ambient loop
// (a third of them turning), on a stand-in map content that scrolls 4 points a frame and posts
// every step, as the map does.
class DecoratedWorld : public zel::KPWorldBaseNode {
public:
    std::optional<std::string> getBatchName() const override { return "world_ice"; }
    float getIdealContentHeight() const override { return 1328.0f; }
    bool shouldRenderAllInBatch() const override { return true; }
    std::string getCorrespondingPackName() const override { return "packNameAntarctic"; }
    std::vector<zel::KPWorldSpriteItem> getSpriteItems() const override {
        static const char* const kPictures[] = {"iw_tree_a.png", "iw_tree_b.png", "iw_round_tree.png", "iw_cloud_a.png",
                                                "iw_ice_01.png", "iw_tree_c.png"};
        std::vector<zel::KPWorldSpriteItem> items;
        for (int i = 0; i < 48; ++i) {
            zel::KPWorldSpriteItem item;
            item.type = zel::KPWorldSpriteItem::kTypePicture;
            item.uid = "piece_" + std::to_string(i);
            item.png = kPictures[i % 6];
            item.xpos = static_cast<float>((i * 53) % 300 + 10);
            item.ypos = static_cast<float>((i * 97) % 1200 + 60);
            items.push_back(item);
        }
        const auto part = [&items](const char* uid, const char* png, const char* parent, float x, float y) {
            zel::KPWorldSpriteItem item;
            item.type = zel::KPWorldSpriteItem::kTypePicture;
            item.uid = uid;
            item.png = png;
            if (parent) item.parent = parent;
            item.xpos = x;
            item.ypos = y;
            items.push_back(item);
        };
        part("iw_yeti_body_1", "iw_yeti_body.png", nullptr, 160.6f, 795.4f);
        part("iw_yeti_pupil_1", "iw_yeti_pupil.png", "iw_yeti_body_1", -9.3f, 94.9f);
        part("iw_yeti_pupil_2", "iw_yeti_pupil.png", "iw_yeti_body_1", 10.3f, 95.0f);
        part("iw_yeti_eyebrow_1", "iw_yeti_eyebrow.png", "iw_yeti_body_1", -8.9f, 99.9f);
        part("iw_yeti_eyebrow_2", "iw_yeti_eyebrow.png", "iw_yeti_body_1", 9.4f, 99.6f);
        part("iw_yeti_left_arm_1", "iw_yeti_left_arm.png", "iw_yeti_body_1", 66.2f, 39.4f);
        part("iw_yeti_left_forearm_1", "iw_yeti_left_forearm.png", "iw_yeti_left_arm_1", -3.9f, -88.5f);
        part("iw_yeti_left_palm_1", "iw_yeti_left_palm.png", "iw_yeti_left_forearm_1", 7.1f, -66.7f);
        part("iw_yeti_right_arm_1", "iw_yeti_right_arm.png", "iw_yeti_body_1", -64.0f, 38.9f);
        part("iw_yeti_right_forearm_1", "iw_yeti_right_forearm.png", "iw_yeti_right_arm_1", 6.0f, -83.2f);
        part("iw_yeti_right_palm_1", "iw_yeti_right_palm.png", "iw_yeti_right_forearm_1", -7.5f, -65.2f);
        return items;
    }

protected:
    void goOnStage() override {
        KPWorldBaseNode::goOnStage();
        for (int i = 0; i < 48; ++i) {
            const auto piece = getSpriteByName("piece_" + std::to_string(i));
            if (!piece) continue;
            if (i % 3 == 0) {
                zel::runActionRandomRotation(*piece, 20.0f);
            } else if (i % 3 == 1) {
                zel::runActionBoomBoomWithRepeat(*piece, true);
            } else {
                zel::runActionAsRandomWalker(*piece);
            }
        }
        if (const auto yeti = std::dynamic_pointer_cast<zel::KPYetiNode>(getSpriteByName(zel::KPYetiNode::kBodyUid))) {
            yeti->initializeYeti();
            yeti->playRandomSequence();
        }
    }
};

class ScrollingContent : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(zel::KPWorldBaseNode&) override {}
};

std::shared_ptr<fw::Scene> decoratedWorldScene() {
    static const bool installed = [] {
        zel::registerModelArchiveClasses();
        zel::installBuiltInPacks();
        return true;
    }();
    (void)installed;
    auto scene = fw::Scene::create();
    auto content = std::make_shared<ScrollingContent>();
    scene->addChild(content);
    auto world = std::make_shared<DecoratedWorld>();
    world->initWorld();
    content->addChild(world->createBackgroundNode(), 0);
    content->addChild(world, 10);
    world->switchToStatus(zel::KPWorldBaseNode::kStatusOnStage);
    std::weak_ptr<fw::Node> weak = content;
    auto step = std::make_shared<float>(-4.0f);
    scene->schedule("scroll", [weak, step](double) {
        const auto node = weak.lock();
        if (!node) return;
        const float y = node->positionY() + *step;
        if (y < -760.0f || y > 0.0f) *step = -*step;
        node->setPositionY(node->positionY() + *step);
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
    });
    return scene;
}

// The copies a frame draws, each with its size in points, whether it is turned and whether it is a
// flat fill.
struct Copy {
    float w = 0.0f, h = 0.0f;
    bool turned = false;
    bool fill = false;
    int clip = -1;         // the stencil clip it is drawn in (its content or its stencil), or none
    bool stencil = false;  // drawn as that clip's stencil
};

class CopyRecorder final : public fw::Canvas {
public:
    int pixelsWide() const override { return 1; }
    int pixelsHigh() const override { return 1; }
    void save() override {}
    void restore() override {}
    void setTransform(const fw::AffineTransform& transform) override { transform_ = transform; }
    void clipRect(const fw::Rect&) override {}
    void clear(fw::Color4F) override {}
    void drawTexture(const fw::Texture&, const fw::Rect&, const fw::Rect& dest, fw::Color4F, bool, bool, fw::BlendMode) override {
        add(dest, false);
    }
    void fillRect(const fw::Rect& rect, fw::Color4F) override { add(rect, true); }
    void fillGradient(const fw::Rect& rect, fw::Color4F, fw::Color4F, fw::Vec2, fw::Vec2) override { add(rect, true); }
    void drawPolygon(const std::vector<fw::Vec2>&, fw::Color4F, float, fw::Color4F) override { copies.push_back({8, 8}); }
    void drawSegment(fw::Vec2, fw::Vec2, float, fw::Color4F) override { copies.push_back({8, 8}); }
    void drawDot(fw::Vec2, float, fw::Color4F) override { copies.push_back({8, 8}); }
    void beginClippedContent() override {
        openClips_.push_back(clips++);
        inStencil_.push_back(false);
    }
    void beginStencil() override {
        if (!inStencil_.empty()) inStencil_.back() = true;
    }
    void endStencil(float, bool) override {
        if (openClips_.empty()) return;
        openClips_.pop_back();
        inStencil_.pop_back();
    }
    int turned() const {
        return static_cast<int>(std::count_if(copies.begin(), copies.end(), [](const Copy& c) { return c.turned; }));
    }
    std::vector<Copy> copies;
    int clips = 0;

private:
    void add(const fw::Rect& rect, bool fill) {
        const float sx = std::hypot(transform_.a, transform_.b);
        const float sy = std::hypot(transform_.c, transform_.d);
        const bool turned = std::abs(transform_.b) > 1e-4f || std::abs(transform_.c) > 1e-4f;
        copies.push_back({rect.size.width * sx, rect.size.height * sy, turned, fill,
                          openClips_.empty() ? -1 : openClips_.back(), !inStencil_.empty() && inStencil_.back()});
    }
    fw::AffineTransform transform_;
    std::vector<int> openClips_;
    std::vector<bool> inStencil_;
};

double decoratedFrameSeconds(CopyRecorder* recorder = nullptr) {
    headless::HeadlessHost host(kDevice);
    host.runScene(decoratedWorldScene());
    host.stepFrames(2);
    if (recorder != nullptr) host.director().drawScene(*recorder);
    return secondsPerFrame([&](int frames) { host.stepFrames(frames); });
}

// The bare loop: a clear, then the same copies at the same sizes (the ball stretched to each, the
// fills as filled rectangles), the turned ones with SDL_RenderCopyEx by an angle that changes every
// frame.
double bareCopiesFrameSeconds(const fw::PixelBuffer& sprite, const std::vector<Copy>& copies) {
    const render::DeviceView view = render::DeviceView::forClass(kDevice);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, view.pixelsWide(), view.pixelsHigh(), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
    SDL_UpdateTexture(texture, nullptr, sprite.pixels.data(), sprite.strideBytes());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    int frameNumber = 0;
    const auto frame = [&] {
        ++frameNumber;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            const Copy& copy = copies[i];
            const fw::Vec2 at = placeOf(static_cast<int>(i), view.points);
            const int w = static_cast<int>(copy.w * view.scale), h = static_cast<int>(copy.h * view.scale);
            const SDL_Rect where{static_cast<int>(at.x * view.scale) - w / 2,
                                 static_cast<int>((at.y + static_cast<float>(frameNumber % 40)) * view.scale) % view.pixelsHigh() - h / 2,
                                 w, h};
            if (copy.fill) {
                SDL_SetRenderDrawColor(renderer, 35, 48, 103, 255);
                SDL_RenderFillRect(renderer, &where);
            } else if (copy.turned) {
                SDL_RenderCopyEx(renderer, texture, nullptr, &where, (frameNumber * 3 + static_cast<int>(i) * 17) % 360, nullptr,
                                 SDL_FLIP_NONE);
            } else {
                SDL_RenderCopy(renderer, texture, nullptr, &where);
            }
        }
        SDL_RenderFlush(renderer);
    };
    frame();
    const double seconds = secondsPerFrame([&](int frames) {
        for (int i = 0; i < frames; ++i) frame();
    });
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return seconds;
}

// A world row: Google Benchmark times the scene stepped headless (after `settleFrames`), then our
// frame against the bare loop drawing the copies ours drew, as the median of pairs, with the
// counters docs/PERFORMANCE.md quotes. Returns the recorder of ours' copies for a row's own counters.
CopyRecorder measureWorldRow(benchmark::State& state, const std::function<std::shared_ptr<fw::Scene>()>& scene,
                             int settleFrames, const std::function<double(CopyRecorder*)>& ours,
                             const std::function<double(const fw::PixelBuffer&, const CopyRecorder&)>& bare) {
    plat::TestSandbox sandbox;
    {
        headless::HeadlessHost host(kDevice);
        host.runScene(scene());
        host.stepFrames(settleFrames);
        for (auto _ : state) host.stepFrame();
    }
    CopyRecorder recorder;
    ours(&recorder);
    const fw::PixelBuffer ball = ballPixels();
    const Paired frame = medianOfPairs([&] { return ours(nullptr); }, [&] { return bare(ball, recorder); });
    state.counters["quads"] = static_cast<double>(recorder.copies.size());
    state.counters["turned"] = recorder.turned();
    state.counters["ours_ms"] = frame.ours * 1e3;
    state.counters["bare_ms"] = frame.bare * 1e3;
    state.counters["ratio"] = frame.ratio;
    return recorder;
}

void BM_DecoratedWorldScroll(benchmark::State& state) {
    measureWorldRow(state, decoratedWorldScene, 2, [](CopyRecorder* r) { return decoratedFrameSeconds(r); },
                    [](const fw::PixelBuffer& ball, const CopyRecorder& r) { return bareCopiesFrameSeconds(ball, r.copies); });
}
BENCHMARK(BM_DecoratedWorldScroll)->Unit(benchmark::kMillisecond);

// ---- The beyond-two band scrolling ----------------------------------------------------------------

// The beyond-two band as the map shows it, fully animated (a retina phone is no low-end model):
// blinking drifting stars, five escalators seen through their masks, ripples in the black holes,
// ladders, lamps, turning part-circles, pulsing circles and two penrose figures of three clipped
// beams each, scrolled 8 points a frame up and down the band's whole height with a scroll step
// posted every frame.
std::shared_ptr<fw::Scene> beyondTwoScene() {
    static const bool installed = [] {
        zel::registerModelArchiveClasses();
        zel::installBuiltInPacks();
        return true;
    }();
    (void)installed;
    auto scene = fw::Scene::create();
    auto content = std::make_shared<ScrollingContent>();
    scene->addChild(content);
    auto world = zel::KPWorldBeyondTwoNode::create();
    content->addChild(world->createBackgroundNode(), 0);
    content->addChild(world, 10);
    world->switchToStatus(zel::KPWorldBaseNode::kStatusOnStage);
    const float lowest = -(world->getIdealContentHeight() - render::DeviceView::forClass(kDevice).points.height);
    std::weak_ptr<fw::Node> weak = content;
    auto step = std::make_shared<float>(-8.0f);
    scene->schedule("scroll", [weak, step, lowest](double) {
        const auto node = weak.lock();
        if (!node) return;
        const float y = node->positionY() + *step;
        if (y < lowest || y > 0.0f) *step = -*step;
        node->setPositionY(node->positionY() + *step);
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
    });
    return scene;
}

double beyondTwoFrameSeconds(CopyRecorder* recorder = nullptr) {
    headless::HeadlessHost host(kDevice);
    host.runScene(beyondTwoScene());
    host.stepFrames(2);
    if (recorder != nullptr) host.director().drawScene(*recorder);
    return secondsPerFrame([&](int frames) { host.stepFrames(frames); });
}

// The bare loop of the same frame: the copies outside stencil clips as the decorated world's bare
// loop draws them, and for each clip what a bare SDL program does for a mask SDL cannot apply: the
// clip's content and its mask drawn into two target textures of the screen's size, read back over
// the mask's box, the content kept where the mask's alpha passes, uploaded and copied to the screen.
double bareClippedCopiesFrameSeconds(const fw::PixelBuffer& sprite, const std::vector<Copy>& copies, int clips) {
    const render::DeviceView view = render::DeviceView::forClass(kDevice);
    const int width = view.pixelsWide(), height = view.pixelsHigh();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
    SDL_UpdateTexture(texture, nullptr, sprite.pixels.data(), sprite.strideBytes());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_Texture* contentLayer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    SDL_Texture* maskLayer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    SDL_Texture* composite = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    SDL_SetTextureBlendMode(composite, SDL_BLENDMODE_BLEND);
    std::vector<std::uint32_t> content, mask;
    int frameNumber = 0;
    const auto draw = [&](const Copy& copy, fw::Vec2 at, int i) {
        const int w = static_cast<int>(copy.w * view.scale), h = static_cast<int>(copy.h * view.scale);
        const SDL_Rect where{static_cast<int>(at.x * view.scale) - w / 2,
                             static_cast<int>((at.y + static_cast<float>(frameNumber % 40)) * view.scale) % height - h / 2, w, h};
        if (copy.fill) {
            SDL_SetRenderDrawColor(renderer, 35, 48, 103, 255);
            SDL_RenderFillRect(renderer, &where);
        } else if (copy.turned) {
            SDL_RenderCopyEx(renderer, texture, nullptr, &where, (frameNumber * 3 + i * 17) % 360, nullptr, SDL_FLIP_NONE);
        } else {
            SDL_RenderCopy(renderer, texture, nullptr, &where);
        }
    };
    const auto clearTarget = [&](SDL_Texture* target) {
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
    };
    const auto frame = [&] {
        ++frameNumber;
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (copies[i].clip < 0) draw(copies[i], placeOf(static_cast<int>(i), view.points), static_cast<int>(i));
        }
        for (int c = 0; c < clips; ++c) {
            const fw::Vec2 at = placeOf(1000 + c, view.points);
            float boxW = 1.0f, boxH = 1.0f;
            for (int layer = 0; layer < 2; ++layer) {
                clearTarget(layer == 0 ? contentLayer : maskLayer);
                for (std::size_t i = 0; i < copies.size(); ++i) {
                    const Copy& copy = copies[i];
                    if (copy.clip != c || copy.stencil != (layer == 1)) continue;
                    draw(copy, at, static_cast<int>(i));
                    if (copy.stencil) {
                        const float side = copy.turned ? std::hypot(copy.w, copy.h) : 0.0f;
                        boxW = std::max(boxW, copy.turned ? side : copy.w);
                        boxH = std::max(boxH, copy.turned ? side : copy.h);
                    }
                }
            }
            SDL_Rect box{static_cast<int>((at.x - boxW / 2) * view.scale), 0, static_cast<int>(boxW * view.scale),
                         static_cast<int>(boxH * view.scale)};
            box.y = static_cast<int>((at.y + static_cast<float>(frameNumber % 40)) * view.scale) % height - box.h / 2;
            SDL_Rect screen{0, 0, width, height};
            SDL_IntersectRect(&box, &screen, &box);
            if (box.w <= 0 || box.h <= 0) continue;
            content.resize(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h));
            mask.resize(content.size());
            SDL_SetRenderTarget(renderer, contentLayer);
            SDL_RenderReadPixels(renderer, &box, SDL_PIXELFORMAT_ARGB8888, content.data(), box.w * 4);
            SDL_SetRenderTarget(renderer, maskLayer);
            SDL_RenderReadPixels(renderer, &box, SDL_PIXELFORMAT_ARGB8888, mask.data(), box.w * 4);
            for (std::size_t p = 0; p < content.size(); ++p) {
                if ((mask[p] >> 24) <= 2u) content[p] = 0;
            }
            SDL_UpdateTexture(composite, &box, content.data(), box.w * 4);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, composite, &box, &box);
        }
        SDL_RenderFlush(renderer);
    };
    frame();
    const double seconds = secondsPerFrame([&](int frames) {
        for (int i = 0; i < frames; ++i) frame();
    });
    SDL_DestroyTexture(composite);
    SDL_DestroyTexture(maskLayer);
    SDL_DestroyTexture(contentLayer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return seconds;
}

void BM_BeyondTwoBandScroll(benchmark::State& state) {
    const CopyRecorder recorder = measureWorldRow(
        state, beyondTwoScene, 2, [](CopyRecorder* r) { return beyondTwoFrameSeconds(r); },
        [](const fw::PixelBuffer& ball, const CopyRecorder& r) { return bareClippedCopiesFrameSeconds(ball, r.copies, r.clips); });
    state.counters["clips"] = recorder.clips;
}
BENCHMARK(BM_BeyondTwoBandScroll)->Unit(benchmark::kMillisecond);

// ---- The beyond band at its busiest --------------------------------------------------------------

// The beyond band on the same scrolling stand-in content, its spawn loop run on until all 13 slots
// hold a piece (one spawn per 0.5 s; the first pieces last 8 s or more).
constexpr double kBeyondFillSeconds = 6.5;

std::shared_ptr<fw::Scene> beyondWorldScene() {
    static const bool installed = [] {
        zel::registerModelArchiveClasses();
        zel::installBuiltInPacks();
        return true;
    }();
    (void)installed;
    auto scene = fw::Scene::create();
    auto content = std::make_shared<ScrollingContent>();
    content->setName("content");
    scene->addChild(content);
    auto world = zel::KPWorldBeyondNode::create();
    world->setName("beyond");
    content->addChild(world->createBackgroundNode(), 0);
    content->addChild(world, 10);
    world->switchToStatus(zel::KPWorldBaseNode::kStatusOnStage);
    std::weak_ptr<fw::Node> weak = content;
    auto step = std::make_shared<float>(-4.0f);
    scene->schedule("scroll", [weak, step](double) {
        const auto node = weak.lock();
        if (!node) return;
        const float y = node->positionY() + *step;
        if (y < -1040.0f || y > 0.0f) *step = -*step;
        node->setPositionY(node->positionY() + *step);
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
    });
    return scene;
}

int takenSlots(const headless::HeadlessHost& host) {
    const auto scene = host.director().runningScene();
    const auto content = scene ? scene->getChildByName("content") : nullptr;
    const auto world = content ? std::dynamic_pointer_cast<zel::KPWorldBeyondNode>(content->getChildByName("beyond")) : nullptr;
    if (!world) return 0;
    const auto& slots = world->animationLocations();
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const auto& slot) { return slot.isTaken; }));
}

double beyondFrameSeconds(CopyRecorder* recorder = nullptr, int* taken = nullptr) {
    headless::HeadlessHost host(kDevice);
    host.runScene(beyondWorldScene());
    host.stepFrames(static_cast<int>(kBeyondFillSeconds * 60.0));
    if (recorder != nullptr) host.director().drawScene(*recorder);
    if (taken != nullptr) *taken = takenSlots(host);
    return secondsPerFrame([&](int frames) { host.stepFrames(frames); });
}

void BM_BeyondWorldScroll(benchmark::State& state) {
    int taken = 0;
    measureWorldRow(
        state, beyondWorldScene, static_cast<int>(kBeyondFillSeconds * 60.0),
        [&taken](CopyRecorder* r) { return r != nullptr ? beyondFrameSeconds(r, &taken) : beyondFrameSeconds(); },
        [](const fw::PixelBuffer& ball, const CopyRecorder& r) { return bareCopiesFrameSeconds(ball, r.copies); });
    state.counters["slots_taken"] = taken;
}
BENCHMARK(BM_BeyondWorldScroll)->Unit(benchmark::kMillisecond);

// ---- Windows and processes -------------------------------------------------------------------

double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The offscreen video driver where there is no display (xvfb-run gives one), and SDL's software
// renderer for both sides, its frames shown as an X image as the game's are: the game draws with
// it wherever OpenGL would rasterise on the processor, and a bare window left to SDL's choice
// would draw with OpenGL (a ratio of two renderers, and more than a core at rest). Set before
// each window opens: SDL_Quit clears every hint.
void useOffscreenVideo() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// Processor and wall time at two moments of a run.
struct RestSpan {
    double cpuStart = 0.0, wallStart = 0.0, cpuEnd = 0.0, wallEnd = 0.0;
    double serverStart = -1.0, serverEnd = -1.0;  // the X server's processor time; -1 unknown
    double share() const { return (cpuEnd - cpuStart) / (wallEnd - wallStart); }
    double serverShare() const {
        return serverStart >= 0.0 && serverEnd >= 0.0 ? (serverEnd - serverStart) / (wallEnd - wallStart) : -1.0;
    }
};

double wallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr int kWarmFrames = 60;   // a second: the window open, textures made, the first frames shown
constexpr int kRestFrames = 300;  // then five seconds at rest

// Samples the clocks a second after the window's run began (the window open, the textures made,
// the first frames shown), from a thread of its own: a window at rest may visit its scene only at
// its very last frame, and a span begun there measures that frame's work over no time at all
// (once printed as 106.7 % of a core).
class RestStart {
public:
    explicit RestStart(RestSpan& span)
        : thread_([&span] {
              std::this_thread::sleep_for(std::chrono::seconds(1));
              span.cpuStart = cpuSeconds(RUSAGE_SELF);
              span.wallStart = wallNow();
              span.serverStart = zelbench::xServerCpuSeconds();
          }) {}
    ~RestStart() { thread_.join(); }
    RestStart(const RestStart&) = delete;
    RestStart& operator=(const RestStart&) = delete;

private:
    std::thread thread_;
};

double oursAtRest(std::uint64_t* sleeps, double* xServerShare) {
    RestSpan span;
    useOffscreenVideo();
    {
        sdl::SdlHost host({render::DeviceView::forClass(kDevice), "bench", kWarmFrames + kRestFrames});
        if (!host.open()) return 0.0;
        auto scene = boardScene(false, render::DeviceView::forClass(kDevice).points);
        fw::Director::shared().runWithScene(scene);
        {
            const RestStart start(span);
            host.run();
        }
        span.cpuEnd = cpuSeconds(RUSAGE_SELF);
        span.wallEnd = wallNow();
        span.serverEnd = zelbench::xServerCpuSeconds();
        *xServerShare = span.serverShare();
        *sleeps = host.idleSleeps();
    }
    fw::Director::resetShared();
    return span.share();
}

void BM_WindowAtRest(benchmark::State& state) {
    plat::TestSandbox sandbox;
    useOffscreenVideo();
    double ours = 0.0, oursServer = -1.0;
    zelbench::BareRest bare;
    std::uint64_t sleeps = 0;
    const render::DeviceView view = render::DeviceView::forClass(kDevice);
    for (auto _ : state) {
        ours = oursAtRest(&sleeps, &oursServer);
        // The same span, a second after its window opened, as ours.
        bare = zelbench::bareWindowAtRest(1.0, kRestFrames * fw::Director::kFrameInterval, view.pixelsWide(), view.pixelsHigh());
    }
    if (bare.renderer.empty()) {
        state.SkipWithError("the bare window did not report (is bench_bare_window built beside the benchmark?)");
        return;
    }
    if (!zelbench::sidesAreMeasurable(state, ours * kRestFrames * fw::Director::kFrameInterval, bare.cpu)) return;
    state.counters["sleeps"] = static_cast<double>(sleeps);
    state.counters["ours_core_pct"] = ours * 100.0;
    state.counters["bare_core_pct"] = bare.corePercent();
    state.counters["ratio"] = ours * 100.0 / std::max(bare.corePercent(), 1e-9);
    if (oursServer >= 0.0 && bare.xServer >= 0.0) {
        state.counters["ours_x_core_pct"] = oursServer * 100.0;
        state.counters["bare_x_core_pct"] = bare.xServer * 100.0 / bare.wall;
    }
    state.SetLabel(std::getenv("DISPLAY") != nullptr ? "display" : "offscreen");
}
BENCHMARK(BM_WindowAtRest)->Iterations(1)->Unit(benchmark::kMillisecond);

using zelbench::comparePeakMemory;
using zelbench::compareProcessorTime;

// Ours: renderer, window, board scene, `frames` frames presented.
void oursProgram(int frames) {
    useOffscreenVideo();
    plat::TestSandbox sandbox;
    fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    sdl::SdlHost host({render::DeviceView::forClass(kDevice), "bench", static_cast<std::uint64_t>(frames)});
    if (!host.open()) return;
    fw::Director::shared().runWithScene(boardScene(true, render::DeviceView::forClass(kDevice).points));
    host.run();
}

// Bare: a window and renderer, one texture, `frames` frames of `quads` copies presented.
void bareProgram(int frames, int quads) {
    useOffscreenVideo();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    const render::DeviceView view = render::DeviceView::forClass(kDevice);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, view.pixelsWide(), view.pixelsHigh(), SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    std::vector<std::uint32_t> pixels(kSpritePixels * kSpritePixels, 0xFFFFFFFFu);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             kSpritePixels, kSpritePixels);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kSpritePixels * 4);
    for (int f = 0; f < frames; ++f) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_RenderClear(renderer);
        for (int i = 0; i < quads; ++i) {
            const SDL_Rect where{(i * 37 + f) % view.pixelsWide(), (i * 53) % view.pixelsHigh(), kSpritePixels,
                                 kSpritePixels};
            SDL_RenderCopy(renderer, texture, nullptr, &where);
        }
        SDL_RenderPresent(renderer);
    }
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    compareProcessorTime(state, [] { oursProgram(1); }, [] { bareProgram(1, 150); });
}
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOver300Frames(benchmark::State& state) {
    comparePeakMemory(state, "ours", "bare");
}
BENCHMARK(BM_PeakMemoryOver300Frames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Every side of the parent draws through our backend; the cold-start child installs its own.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == zelbench::kMemoryChildFlag) {
        const bool ours = std::string(argv[2]) == "ours";
        return zelbench::runMemorySide([ours] { ours ? oursProgram(300) : bareProgram(300, 150); });
    }
    fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
