// The whole map scrolled from bottom to top and back, several times, with every world going on
// and off stage as the window of loaded worlds moves: what the worlds hold (textures, actions,
// scroll observers, particle systems, nodes) comes back to the same counts at the bottom each time,
// and the live heap stays flat. Whatever decoration the worlds bring, none of it may stay behind.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live allocations (its header is not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "AppTestSupport.h"
#include "app/KPMapContentNode.h"
#include "app/KPMapScrollView.h"
#include "fw/ActionManager.h"
#include "fw/Director.h"
#include "fw/ParticleSystem.h"
#include "fw/TextureCache.h"
#include "platform/NotificationCenter.h"
#include "worldart/KPCharacter.h"
#include "worldart/KPWorldBaseNode.h"

namespace zeltest {
namespace {

using zel::KPMapScrollView;
using zel::KPWorldBaseNode;

// Bytes the program holds on the heap now (freed memory the sanitizer keeps aside not counted).
// Blocks malloc maps on their own count too: once a large block is freed, malloc raises the size
// from which it maps blocks, so an image of the same size decoded again comes from the arena.
std::size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::size_t countInTree(const fw::Node& node, const std::function<bool(const fw::Node&)>& counts) {
    std::size_t n = counts(node) ? 1 : 0;
    for (const auto& child : node.children()) n += countInTree(*child, counts);
    return n;
}

struct Holdings {
    std::size_t textures, actions, scrollObservers, particleSystems, nodes;
    bool operator==(const Holdings&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Holdings& h) {
    return os << "textures " << h.textures << ", actions " << h.actions << ", scroll observers " << h.scrollObservers
              << ", particle systems " << h.particleSystems << ", nodes " << h.nodes;
}

// The full decoration: a retina phone is no low-end model.
class KPMapWholeScrollTest : public MapFixture {
protected:
    KPMapWholeScrollTest() : MapFixture(plat::DeviceClass::RetinaPhone) {}

    Holdings holdings() const {
        return {fw::TextureCache::shared().textureCount(), fw::Director::shared().actionManager().numberOfRunningActions(),
                plat::NotificationCenter::defaultCenter().observerCount(plat::kNotificationMapScrolled),
                countInTree(*scene, [](const fw::Node& n) { return dynamic_cast<const fw::ParticleSystem*>(&n) != nullptr; }),
                countInTree(*scene, [](const fw::Node&) { return true; })};
    }

    void noteWorldsOnStage() {
        const auto& worlds = view->mapContent()->worldsArr();
        for (std::size_t i = 0; i < worlds.size(); ++i) {
            if (worlds[i]->status() == KPWorldBaseNode::kStatusOnStage) worldsVisited.insert(i);
        }
    }

    // Glides to the end of the loaded window (60 points a frame, a scroll step each), waits out
    // the load that starts near its edge, and goes on until the map's own end.
    void scrollToEnd(bool up) {
        for (int window = 0; window < 12; ++window) {
            for (int frame = 0; frame < 400 && !view->isLoading(); ++frame) {
                const float end = up ? view->maxScrollY() : view->minScrollY();
                const float y = view->scrollPosition().y;
                if (y == end) break;
                const float next = up ? std::min(end, y + 60.0f) : std::max(end, y - 60.0f);
                view->setScrollPosition({0.0f, next});
                harness->step();
            }
            noteWorldsOnStage();
            if (!view->isLoading()) return;
            harness->advance(KPMapScrollView::kLoadDelay + KPMapScrollView::kApplyLimitsDelay + 0.2);
        }
        ADD_FAILURE() << "the map's end was not reached";
    }

    void roundTrip() {
        scrollToEnd(true);
        EXPECT_FLOAT_EQ(view->maxScrollY(), view->absMaxScrollY()) << "at the top";
        scrollToEnd(false);
        EXPECT_FLOAT_EQ(view->minScrollY(), view->absMinScrollY()) << "back at the bottom";
        harness->advance(1.0);  // the bars settle
        // The home band's characters blink now and then: a count taken mid-blink would hold one
        // action more. Counted between two blinks (one comes every 4 to 8 s).
        for (int frame = 0; frame < 600 && aCharacterMoves(); ++frame) harness->step();
    }

    bool aCharacterMoves() const {
        return countInTree(*scene, [](const fw::Node& n) {
                   return dynamic_cast<const zel::KPCharacter*>(n.parent()) != nullptr && n.numberOfRunningActions() > 0;
               }) > 0;
    }

    std::shared_ptr<KPMapScrollView> view;
    std::set<std::size_t> worldsVisited;
};

TEST_F(KPMapWholeScrollTest, ScrollingTheWholeMapUpAndDownLeavesNothingBehindAndTheHeapFlat) {
    view = KPMapScrollView::initKPMapContentNode();
    view->autoScrollToLastPlayed();
    scene->addChild(view);
    harness->advance(2.0);
    // The first trip fills the process-wide caches every later visit shares (a particle image).
    roundTrip();
    EXPECT_EQ(worldsVisited.size(), static_cast<std::size_t>(zel::KPMapContentNode::kWorldCount));
    const Holdings atStart = holdings();
    const std::size_t heapAtStart = liveHeapBytes();
    for (int trip = 1; trip <= 3; ++trip) {
        SCOPED_TRACE(trip);
        roundTrip();
        EXPECT_EQ(holdings(), atStart);
    }
    const double grownKiB = (static_cast<double>(liveHeapBytes()) - static_cast<double>(heapAtStart)) / 1024.0;
    RecordProperty("heap_growth_kib", static_cast<int>(grownKiB));
    EXPECT_LT(grownKiB, 512.0) << "three trips over the whole map";
}

}  // namespace
}  // namespace zeltest
