// The real map scrolled on a target that keeps its pixels (the software renderer's window): each
// frame is drawn by moving the shown pixels by whole rows and drawing the patch again, wherever a
// move is found, and must hold exactly the pixels of the same frame drawn in full, step after step
// up and down at several speeds, half-pixel steps among them, and while a dimming layer (a pop-up's)
// lies over the map and after it has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "AppTestSupport.h"
#include "app/KPMapScrollView.h"
#include "fw/Director.h"
#include "fw/LayerColor.h"
#include "fw/PixelBuffer.h"
#include "render/CairoRenderBackend.h"
#include "render/DeviceView.h"
#include "render/DirtyRegion.h"
#include "render/FrameMove.h"
#include "render/FrameRecorder.h"

namespace zeltest {
namespace {

constexpr fw::Color4F kBackground{0, 0, 0, 1};
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

int pixelsApart(const fw::PixelBuffer& a, const fw::PixelBuffer& b) {
    int apart = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) apart += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return apart;
}

// The full decoration: a retina phone, the game's size in a window.
class KPMapMovedFramePixelTest : public MapFixture {
protected:
    KPMapMovedFramePixelTest()
        : MapFixture(plat::DeviceClass::RetinaPhone),
          view_(render::DeviceView::forClass(plat::DeviceClass::RetinaPhone)),
          shown_(view_.pixelsWide(), view_.pixelsHigh(), view_.scale),
          next_(view_.pixelsWide(), view_.pixelsHigh(), view_.scale),
          kept_(view_.pixelsWide(), view_.pixelsHigh()),
          full_(view_.pixelsWide(), view_.pixelsHigh()) {
        std::fill(kept_.pixels.begin(), kept_.pixels.end(), kOpaqueBlack);
    }

    // Runs a frame and draws it on the kept target; the move made, if any.
    std::optional<render::FrameMove> drawFrame() {
        harness->step();
        next_.reset();
        fw::Director::shared().drawScene(next_);
        std::optional<render::FrameMove> move;
        render::DirtyRegion changed(view_.pixelsWide(), view_.pixelsHigh());
        if (first_) {
            changed.addWhole();
            first_ = false;
        } else {
            changed = next_.changesFrom(shown_);
            move = next_.movedFrom(shown_);
        }
        if (move) {
            move->applyTo(kept_.pixels.data(), kept_.strideBytes(), view_.pixelsHigh());
            next_.replayInside(*backend_.canvasFor(kept_, view_.scale), move->patch, kBackground);
        } else {
            next_.replayInside(*backend_.canvasFor(kept_, view_.scale), changed, kBackground);
        }
        std::fill(full_.pixels.begin(), full_.pixels.end(), kOpaqueBlack);
        next_.replay(*backend_.canvasFor(full_, view_.scale));
        std::swap(next_, shown_);
        return move;
    }

    render::DeviceView view_;
    render::CairoRenderBackend backend_;
    render::FrameRecorder shown_, next_;
    fw::PixelBuffer kept_, full_;
    bool first_ = true;
};

TEST_F(KPMapMovedFramePixelTest, TheMapScrolledByMovesAndPatchesShowsTheFramesDrawnInFull) {
    auto map = zel::KPMapScrollView::initKPMapContentNode();
    map->autoScrollToLastPlayed();
    scene->addChild(map);
    harness->advance(2.0);
    drawFrame();
    // Points a frame (two pixels each): the benchmark's 4 up and down, faster, slower, half pixels.
    const float steps[] = {4, 4, 4, 4, 4, 4, 8, 8, 1.5f, 1.5f, 0.5f, 0.25f, 0.25f, -4, -4, -4, -4, -4, -4,
                           -12, -1, -0.25f, -3, 4, 4, 0, 4, 4, 4, -4, -4, 4, 4};
    constexpr int kDimmedFrom = 27, kDimmedUntil = 30;
    const auto dimming = fw::LayerColor::create({0, 0, 0}, 0.5f);
    int moves = 0, frame = 0;
    for (const float step : steps) {
        if (frame == kDimmedFrom) scene->addChild(dimming);
        if (frame == kDimmedUntil) dimming->removeFromParent();
        const fw::Vec2 at = map->scrollPosition();
        map->setScrollPosition({at.x, std::clamp(at.y + step, map->minScrollY(), map->maxScrollY())});
        const auto move = drawFrame();
        moves += move ? 1 : 0;
        ASSERT_EQ(pixelsApart(kept_, full_), 0)
            << "frame " << frame << ", a step of " << step << " points"
            << (move ? ", moved " + std::to_string(move->rows) + " rows" : ", drawn where it changed");
        ++frame;
    }
    // Most whole-pixel steps are moves: the check above is about them.
    EXPECT_GE(moves, 15);
}

// The whole map glided up at a flick's pace by steps that fall between pixels (the content is
// drawn on whole pixels all the same), waiting out each load near the loaded window's edge: every
// world's content (masked sprites in stencil clips, gradient bands, mirrored pieces) passes
// through the window, and each frame drawn by a move holds the full frame's pixels, word for
// word: the two targets here keep their own stretched copies, and a translucent sprite at a size
// first drawn (a smoke puff growing) is blended by SDL's scaled blit on one and from a kept copy
// on the other, which put the same words (both stretch at full opacity and fade as they blend).
TEST_F(KPMapMovedFramePixelTest, TheWholeMapGlidedUpByMovesShowsTheFramesDrawnInFull) {
    auto map = zel::KPMapScrollView::initKPMapContentNode();
    map->autoScrollToLastPlayed();
    scene->addChild(map);
    harness->advance(2.0);
    drawFrame();
    int moves = 0, frames = 0;
    for (int window = 0; window < 12 && map->scrollPosition().y < map->absMaxScrollY(); ++window) {
        for (int frame = 0; frame < 400 && !map->isLoading(); ++frame) {
            const float y = map->scrollPosition().y;
            if (y >= map->maxScrollY()) break;
            map->setScrollPosition({0.0f, std::min(map->maxScrollY(), y + 61.3f)});
            const auto move = drawFrame();
            moves += move ? 1 : 0;
            ++frames;
            ASSERT_EQ(pixelsApart(kept_, full_), 0)
                << "scrolled to " << map->scrollPosition().y
                << (move ? ", moved " + std::to_string(move->rows) + " rows" : ", drawn where it changed");
        }
        if (map->isLoading()) harness->advance(zel::KPMapScrollView::kLoadDelay + zel::KPMapScrollView::kApplyLimitsDelay + 0.2);
    }
    EXPECT_EQ(map->scrollPosition().y, map->absMaxScrollY()) << "the top of the map";
    EXPECT_GE(moves, frames / 2) << "most steps are moves";
}

}  // namespace
}  // namespace zeltest
