// The numbers on the map's level buttons stay readable: the player's pin, standing above its level
// or walking to the next one, the friends' stacks below the buttons and the stars above a button
// never cover a level's number, at every button position the map has, on phones and iPads. Shapes are compared by their ink: the pixels of
// the pictures and of the number's text that are not clear, in the map's own coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/KPAvatarAnchorMe.h"
#include "app/KPAvatarGroupNode.h"
#include "app/KPMapContentNode.h"
#include "app/KPMapItemButton.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrame.h"
#include "fw/Texture.h"
#include "model/KivoPuzzlePackFactory.h"

namespace zeltest {
namespace {

using zel::KPMapContentNode;
using zel::KPMapItemButton;

// Pixels this opaque or more count as ink (a faint shadow's rim does not hide a digit).
constexpr std::uint32_t kInkAlpha = 0x40;

struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool contains(fw::Vec2 p) const { return p.x > left && p.x < right && p.y > bottom && p.y < top; }
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    Box grownBy(float d) const { return {left - d, bottom - d, right + d, top + d}; }
};

Box boxAround(const std::vector<fw::Vec2>& points) {
    if (points.empty()) return {};
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const fw::Vec2 p : points) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
    return box;
}

// `node`'s own coordinates to those of its ancestor `top`.
fw::AffineTransform toAncestor(const fw::Node& node, const fw::Node& top) {
    fw::AffineTransform transform = node.nodeToParentTransform();
    for (const fw::Node* up = node.parent(); up && up != &top; up = up->parent()) {
        transform = up->nodeToParentTransform().after(transform);
    }
    return transform;
}

// The centres of the ink pixels of one picture (`pixels`, the part `rect` of it, shown over
// `size` points) through `toTop`.
void addInk(const fw::PixelBuffer& pixels, fw::Rect rect, fw::Size size, const fw::AffineTransform& toTop,
            std::uint32_t threshold, std::vector<fw::Vec2>& ink) {
    const auto x0 = static_cast<int>(rect.origin.x), y0 = static_cast<int>(rect.origin.y);
    const auto w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
    if (w <= 0 || h <= 0) return;
    const float perPixelX = size.width / static_cast<float>(w), perPixelY = size.height / static_cast<float>(h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((pixels.at(x0 + x, y0 + y) >> 24) < threshold) continue;
            const fw::Vec2 local{(static_cast<float>(x) + 0.5f) * perPixelX,
                                 (static_cast<float>(h - y) - 0.5f) * perPixelY};
            ink.push_back(toTop.apply(local));
        }
    }
}

// The ink of `node` and its visible descendants (sprites and labels) through `toTop`, the
// transform from `node`'s coordinates.
void collectInk(const fw::Node& node, const fw::AffineTransform& toTop, std::uint32_t threshold,
                std::vector<fw::Vec2>& ink) {
    if (!node.isVisible()) return;
    // A picture drawn faded leaves only its pixels that stay opaque enough (an invisible tap area none).
    const float opacity = node.displayedOpacity();
    if (opacity <= 0.0f) return;
    threshold = static_cast<std::uint32_t>(std::ceil(static_cast<float>(threshold) / opacity));
    if (const auto* sprite = dynamic_cast<const fw::Sprite*>(&node); sprite && sprite->texture()) {
        addInk(sprite->texture()->pixels(), sprite->textureRectInPixels(), sprite->contentSize(), toTop, threshold,
               ink);
    }
    if (const auto* label = dynamic_cast<const fw::Label*>(&node); label && label->texture()) {
        const auto& texture = *label->texture();
        const fw::Rect whole{0, 0, static_cast<float>(texture.pixelsWide()), static_cast<float>(texture.pixelsHigh())};
        // A label without a box is as large as its text.
        addInk(texture.pixels(), whole, texture.contentSize(), toTop, threshold, ink);
    }
    for (const auto& child : node.children()) {
        collectInk(*child, toTop.after(child->nodeToParentTransform()), threshold, ink);
    }
}

// The ink of `node` in the coordinates of its ancestor `top`; with `top` the node itself, in
// its own.
std::vector<fw::Vec2> inkOf(const fw::Node& node, const fw::Node& top, std::uint32_t threshold = kInkAlpha) {
    std::vector<fw::Vec2> ink;
    collectInk(node, &node == &top ? fw::AffineTransform::identity() : toAncestor(node, top), threshold, ink);
    return ink;
}

std::vector<fw::Vec2> moved(const std::vector<fw::Vec2>& points, const fw::AffineTransform& transform) {
    std::vector<fw::Vec2> result;
    result.reserve(points.size());
    for (const fw::Vec2 p : points) result.push_back(transform.apply(p));
    return result;
}

class MapNumberClearanceTest : public ::testing::WithParamInterface<plat::DeviceClass>, public MapFixture {
protected:
    MapNumberClearanceTest() : MapFixture(GetParam()) {}

    void SetUp() override {
        MapFixture::SetUp();
        content = KPMapContentNode::create();
        scene->addChild(content);
        levels = zel::KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum();
        for (int i = 1; i <= levels; ++i) buttons.push_back(content->getMapItemButtonByProgress(i));
        // Every number at its larger size: a button keeps it after it stops being the current one.
        for (const auto& button : buttons) button->showAsCurrentProgress();
        for (const auto& button : buttons) numbers.push_back(boxAround(inkOf(*button->titleLabel(), *content, 1)));
    }

    const KPMapItemButton& button(int level) const { return *buttons[static_cast<std::size_t>(level - 1)]; }

    // The levels (from 1) whose number some of `ink` (in `inkToMap`'s coordinates; `inkBox` around
    // it) covers, leaving out `own` levels.
    std::vector<int> numbersCoveredBy(const std::vector<fw::Vec2>& ink, const Box& inkBox, const std::vector<int>& own,
                                      const fw::AffineTransform& inkToMap = fw::AffineTransform::identity()) const {
        const Box around = boxAround(moved({{inkBox.left, inkBox.bottom}, {inkBox.right, inkBox.bottom},
                                            {inkBox.left, inkBox.top}, {inkBox.right, inkBox.top}},
                                           inkToMap));
        std::vector<int> covered;
        std::vector<fw::Vec2> inMap;
        for (int level = 1; level <= levels; ++level) {
            const Box& number = numbers[static_cast<std::size_t>(level - 1)];
            if (std::find(own.begin(), own.end(), level) != own.end() || !around.overlaps(number)) continue;
            if (inMap.empty()) inMap = moved(ink, inkToMap);
            if (std::any_of(inMap.begin(), inMap.end(), [&](fw::Vec2 p) { return number.contains(p); })) {
                covered.push_back(level);
            }
        }
        return covered;
    }

    // Builds the player's pin as the map does for the current record and follows it frame by frame
    // (its walk, when there is one) until it rests; the levels whose number it covered at any
    // frame, leaving out `own`. The pin is taken at its own size wherever it is: its pop-in's
    // elastic spring swells it by up to a third for about a fifth of a second, which is left out.
    std::vector<int> numbersCoveredByThePin(const std::vector<int>& own) {
        content->checkIfShowFacebookAvatars();
        const auto pin = content->myAvatarAnchor();
        EXPECT_TRUE(pin);
        if (!pin) return {};
        // The pin's pictures do not change while it pops in and walks: only its place and scale do.
        const auto ink = inkOf(*pin, *pin);
        const Box inkBox = boxAround(ink);
        std::vector<int> covered;
        for (int frame = 0; frame < kFramesToRest; frame += kFramesPerLook) {
            harness->step(kFramesPerLook);
            const auto place = fw::AffineTransform::translation(pin->positionX(), pin->positionY());
            for (const int level : numbersCoveredBy(ink, inkBox, own, place)) {
                if (std::find(covered.begin(), covered.end(), level) == covered.end()) covered.push_back(level);
            }
        }
        return covered;
    }

    static constexpr int kFramesToRest = 120;  // the pop-in ends at 1.4 s, the walk at 1.5 s
    static constexpr double kSecondsToPopIn = 2.5;  // friends' pins spring in from 1.0 s to 2.2 s
    static constexpr int kFramesPerLook = 2;

    std::shared_ptr<KPMapContentNode> content;
    int levels = 0;
    std::vector<std::shared_ptr<KPMapItemButton>> buttons;
    std::vector<Box> numbers;  // around each level's number ink
};

TEST_P(MapNumberClearanceTest, ThePinStandsOnItsButtonAndCoversNoOtherNumber) {
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("the pin at level " + std::to_string(level));
        me().setProgress(level);
        ASSERT_FALSE(me().isInProgressToNewLevel());
        EXPECT_EQ(numbersCoveredByThePin({level}), std::vector<int>{});

        // At rest its lowest ink, the point, lies on the button's ring.
        const auto ink = inkOf(*content->myAvatarAnchor(), *content);
        ASSERT_FALSE(ink.empty());
        const fw::Vec2 point = *std::min_element(ink.begin(), ink.end(), [](fw::Vec2 a, fw::Vec2 b) { return a.y < b.y; });
        const fw::Vec2 centre = button(level).position();
        const float ring = button(level).contentSize().width / 2.0f;
        EXPECT_LT(std::hypot(point.x - centre.x, point.y - centre.y), ring);
        EXPECT_GT(point.y, centre.y) << "the pin stands above its button's centre";
    }
}

TEST_P(MapNumberClearanceTest, ThePinWalkingToTheNextLevelCoversNoOtherNumber) {
    for (int level = 2; level <= levels; ++level) {
        SCOPED_TRACE("the walk from level " + std::to_string(level - 1));
        me().setProgress(level - 1);
        me().levelUpFrom(level - 1);
        ASSERT_TRUE(me().isInProgressToNewLevel());
        EXPECT_EQ(numbersCoveredByThePin({level - 1, level}), std::vector<int>{});
        EXPECT_FALSE(me().isInProgressToNewLevel()) << "the walk ended";
    }
}

TEST_P(MapNumberClearanceTest, StarsCoverNoNumber) {
    for (const int stars : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        for (int level = 1; level <= levels; ++level) me().setStars(stars, level);
        for (const auto& each : buttons) each->updateStars();
        for (int level = 1; level <= levels; ++level) {
            std::vector<fw::Vec2> ink;
            for (int star = 1; star <= 3; ++star) {
                if (const auto sprite = button(level).getChildByName(KPMapItemButton::starName(star))) {
                    const auto starInk = inkOf(*sprite, *content);
                    ink.insert(ink.end(), starInk.begin(), starInk.end());
                }
            }
            ASSERT_FALSE(ink.empty()) << level;
            EXPECT_EQ(numbersCoveredBy(ink, boxAround(ink), {}), std::vector<int>{}) << "the stars of level " << level;
        }
    }
}

// Every level's stack of one, two and three friends, hung as a map entering the scene hangs it
// (before any number has grown to the current level's size) and popped in: its ink covers no
// number, its own level's included, at the size every number takes once its level is current.
// Only stacks that would cover one hang aside from straight below.
TEST_P(MapNumberClearanceTest, FriendsStacksCoverNoNumber) {
    for (const int friends : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(friends) + " friends a level");
        // As many levels at a time as a score reply brings friends.
        const int levelsAtATime = static_cast<int>(zel::KivoPuzzlePlayerManager::kMaxFriends) / friends;
        int hangingStraight = 0;
        for (int first = 1; first <= levels; first += levelsAtATime) {
            std::vector<int> progresses;
            for (int level = first; level < std::min(first + levelsAtATime, levels + 1); ++level) {
                progresses.insert(progresses.end(), static_cast<std::size_t>(friends), level);
            }
            connectWithFriendsAt(progresses);
            const auto entered = KPMapContentNode::create();
            scene->addChild(entered);
            harness->advance(kSecondsToPopIn);
            ASSERT_EQ(entered->friendsGroupArr().size(), progresses.size() / static_cast<std::size_t>(friends));
            for (const auto& group : entered->friendsGroupArr()) {
                SCOPED_TRACE(group->name());
                ASSERT_EQ(group->friendAvatars().size(), static_cast<std::size_t>(friends));
                const auto ink = inkOf(*group, *entered);
                EXPECT_EQ(numbersCoveredBy(ink, boxAround(ink), {}), std::vector<int>{});
                EXPECT_FLOAT_EQ(std::hypot(group->stackPlace().x, group->stackPlace().y), group->btnYOffset())
                    << "the stack keeps its distance from its button's centre";
                EXPECT_EQ(group->invisibleButton()->position(), group->stackPlace()) << "its tap area goes with it";
                hangingStraight += group->stackPlace().x == 0.0f;
            }
            entered->removeFromParent();
        }
        EXPECT_GT(hangingStraight, levels / 2) << "most stacks hang straight below their button";
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, MapNumberClearanceTest,
                         ::testing::Values(plat::DeviceClass::Phone, plat::DeviceClass::RetinaPhone,
                                           plat::DeviceClass::Pad, plat::DeviceClass::RetinaPad));

}  // namespace
}  // namespace zeltest
