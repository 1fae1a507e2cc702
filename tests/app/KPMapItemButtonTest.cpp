/*
 * Checks a single level button: the layout of its stars, its medal, its locked, unlocked and
 * current states, the extent of its number, the band in which it counts as visible, hiding when
 * the map scrolls and the unlock overlay. buttonOfLevel builds the button for a global level index
 * and adds it to the fixture's scene, so that actions and notifications reach it. countNamed
 * counts descendants with a given name at every depth, which lets the tests prove that an update
 * replaces pictures rather than adding more.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/KPMapItemButton.h"
#include "app/MapVisibility.h"
#include "fw/Label.h"
#include "model/KivoPuzzlePackFactory.h"
#include "platform/NotificationCenter.h"
#include "ui/KPPositionHelper.h"

namespace zeltest {
namespace {

using zel::KPMapItemButton;

class KPMapItemButtonTest : public MapFixture {
protected:
    std::shared_ptr<KPMapItemButton> buttonOfLevel(int index) {
        auto button = KPMapItemButton::mapItemButtonWithPuzzle(
            zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(index));
        scene->addChild(button);
        return button;
    }
    static int countNamed(const fw::Node& node, const std::string& name) {
        int count = 0;
        // The bool from the name test adds 0 or 1 to the count before the child's own descendants
        // are counted.
        for (const auto& child : node.children()) count += (child->name() == name) + countNamed(*child, name);
        return count;
    }
};

TEST_F(KPMapItemButtonTest, StarsFollowThePlayersStarsInTheirLayout) {
    struct Star {
        float dx, dy, rotation, scale;
        bool shown;
    };
    struct Case {
        int stars;
        std::vector<Star> layout;  // stars 1, 2, 3 present, in name order
    };
    // One star centres star 1 at 12 points up and keeps stars 2 and 3 hidden. Two stars show only
    // stars 1 and 2, four points either side of centre, tilted 40 degrees and scaled to 0.8. Three
    // stars show the one-star layout with every star visible.
    const std::vector<Case> cases{
        {0, {}},
        {1, {{0, 12, 0, 1, true}, {-8, 10, -40, 0.8f, false}, {8, 10, 40, 0.8f, false}}},
        {2, {{-4, 10, -40, 0.8f, true}, {4, 10, 40, 0.8f, true}}},
        {3, {{0, 12, 0, 1, true}, {-8, 10, -40, 0.8f, true}, {8, 10, 40, 0.8f, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stars " + std::to_string(c.stars));
        // Each case uses its own level, 20 plus the star count, so the stars of one case cannot
        // show up in the next.
        const int level = 20 + c.stars;
        if (c.stars > 0) me().setStars(c.stars, level);
        const auto button = buttonOfLevel(level);
        button->updateStars();
        button->updateStars();  // a second pass leaves one set
        const fw::Vec2 centre{button->contentSize().width / 2, button->contentSize().height / 2};
        for (int s = 1; s <= 3; ++s) {
            const auto star = button->getChildByName(KPMapItemButton::starName(s));
            // A star name must occur exactly once when the layout has it and not at all otherwise,
            // even after the two updates.
            ASSERT_EQ(countNamed(*button, KPMapItemButton::starName(s)), s <= static_cast<int>(c.layout.size()) ? 1 : 0);
            if (!star) continue;
            const Star& want = c.layout[static_cast<std::size_t>(s - 1)];
            EXPECT_NEAR(star->positionX(), centre.x + want.dx, 1e-3);
            EXPECT_NEAR(star->positionY(), centre.y + want.dy, 1e-3);
            EXPECT_FLOAT_EQ(star->rotation(), want.rotation);
            EXPECT_FLOAT_EQ(star->scale(), want.scale);
            EXPECT_EQ(star->isVisible(), want.shown);
            EXPECT_EQ(star->color() == (fw::Color3B{0x2F, 0x2F, 0x58}), want.shown) << "only shown stars are inked";
        }
    }
}

TEST_F(KPMapItemButtonTest, TheMedalFollowsThePlayerAndAnUpdateLeavesOnlyTheNewOne) {
    const auto button = buttonOfLevel(7);
    // No medal on the level means no medal child at all.
    button->updateMedal();
    EXPECT_EQ(countNamed(*button, KPMapItemButton::kMedalName), 0) << "no medal, no picture";

    me().receiveMedal(zel::kMedalSilver, 7);
    button->updateMedal();
    EXPECT_TRUE(showsFrame(*button, "mapitem_medal_silver.png"));
    me().receiveMedal(zel::kMedalGold, 7);
    button->updateMedal();
    // Gold replacing silver leaves exactly one medal child, showing gold only, centred across the
    // button and 8.5 points up.
    EXPECT_EQ(countNamed(*button, KPMapItemButton::kMedalName), 1);
    EXPECT_TRUE(showsFrame(*button, "mapitem_medal_gold.png"));
    EXPECT_FALSE(showsFrame(*button, "mapitem_medal_silver.png"));
    const auto medal = button->getChildByName(KPMapItemButton::kMedalName);
    EXPECT_NEAR(medal->positionX(), button->contentSize().width / 2, 1e-3);
    EXPECT_FLOAT_EQ(medal->positionY(), 8.5f);
}

TEST_F(KPMapItemButtonTest, StatesEnableTheButtonAndTheCurrentSizeStays) {
    const auto button = buttonOfLevel(12);
    EXPECT_EQ(button->name(), "12");
    // The name is the bare number, while the title carries a trailing space.
    EXPECT_EQ(button->title(), "12 ");
    button->showAsLocked();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->titleColor(fw::Button::State::Disabled), fw::Color4F::fromColor3B({0xA2, 0xA6, 0xA7}));
    // Locked shows a grey title and keeps the background fully opaque instead of fading it.
    EXPECT_FLOAT_EQ(button->backgroundOpacity(fw::Button::State::Disabled), 1.0f) << "locked is grey, not faded";
    button->showAsCurrentProgress();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isCurProgress());
    EXPECT_FLOAT_EQ(button->titleLabel()->fontSize(), 14.0f);
    button->showAsUnlocked();
    EXPECT_FALSE(button->isCurProgress());
    // The 14 point font of the current state stays after the button goes back to unlocked.
    EXPECT_FLOAT_EQ(button->titleLabel()->fontSize(), 14.0f) << "going back to unlocked keeps the larger number";
}

// What a pin must leave clear is the number at the size it keeps once its level has been current,
// in the map's coordinates, whichever state the button shows now.
TEST_F(KPMapItemButtonTest, TheNumbersExtentIsTheNumberAtItsLargerSizeInTheParentsCoordinates) {
    for (const int level : {7, 42, 185}) {
        SCOPED_TRACE(level);
        const auto button = buttonOfLevel(level);
        // Moves the button off the origin, so that a box left in the button's own coordinates
        // would fail the comparison.
        button->setPosition(100.0f, 3000.0f);
        const fw::Rect atFirst = button->numberExtent();
        button->showAsCurrentProgress();
        const fw::Rect atLarger = button->numberExtent();
        const auto label = button->titleLabel();
        const fw::Rect labelBox = label->boundingBox();
        // The extent has the size of the title label's box and is centred on that box converted to
        // world space.
        EXPECT_NEAR(atLarger.size.width, labelBox.size.width, 1e-3f);
        EXPECT_NEAR(atLarger.size.height, labelBox.size.height, 1e-3f);
        EXPECT_NEAR(atLarger.midX(), button->convertToWorldSpace({labelBox.midX(), 0.0f}).x, 1e-3f);
        EXPECT_NEAR(atLarger.midY(), button->convertToWorldSpace({0.0f, labelBox.midY()}).y, 1e-3f);
        EXPECT_EQ(atFirst, atLarger) << "measured before the number grew, it is already the larger number";
        button->showAsUnlocked();
        EXPECT_EQ(button->numberExtent(), atLarger);
    }
}

// The cases fit one rule: visible when the top edge lies above the bottom limit and the bottom
// edge lies below the top limit, so an edge exactly on a limit from outside counts as outside.
TEST_F(KPMapItemButtonTest, TheVisibilityBandCountsEdgesOnTheLimitsAsOutside) {
    struct Case {
        const char* name;
        float y0, y1;
        bool visible;
    };
    const float bottom = -150, top = 630;
    const Case cases[] = {
        {"inside", 100, 140, true},
        {"bottom edge on the bottom limit, top inside", -150, -110, true},
        {"top edge on the bottom limit", -190, -150, false},
        {"bottom edge on the top limit", 630, 670, false},
        {"wholly below", -300, -200, false},
        {"wholly above", 700, 740, false},
        {"spanning the whole band", -200, 700, true},
        {"reaching in from above", 600, 650, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zel::isVerticalExtentVisible(c.y0, c.y1, bottom, top), c.visible);
    }
}

TEST_F(KPMapItemButtonTest, ButtonsHideOnTheScrollNotificationWhenFarOffScreen) {
    const auto button = buttonOfLevel(3);
    const float top = zel::KPPositionHelper::getScreenTopWithThreshold();
    const float half = button->boundingBox().size.height / 2;
    // Moves the button, then posts the scroll notification that makes it decide whether it is
    // visible.
    const auto visibleAt = [&](float y) {
        button->setPositionY(y);
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
        return button->isVisible();
    };
    // The button's extent is its y plus or minus half its height, checked against the screen top
    // with its threshold and a bottom limit of -150. One point past either limit hides the button,
    // and a bottom edge exactly on -150 keeps it shown.
    EXPECT_TRUE(visibleAt(200));
    EXPECT_FALSE(visibleAt(top + half + 1));
    EXPECT_TRUE(visibleAt(top + half - 1));
    EXPECT_FALSE(visibleAt(-150 - half - 1));
    EXPECT_TRUE(visibleAt(-150 + half)) << "bottom edge exactly on the limit, top inside";
}

TEST_F(KPMapItemButtonTest, TheUnlockOverlayTurnsAndRemovesItself) {
    const auto button = buttonOfLevel(5);
    const std::size_t before = button->childrenCount();
    button->unlockAnimationWithDelay(1.45f);
    // The overlay adds two children to the button, one of which is the disc at z order 31 that
    // holds the number label.
    ASSERT_EQ(button->childrenCount(), before + 2);
    const auto number = [&]() -> std::shared_ptr<fw::Label> {
        for (const auto& child : button->children()) {
            if (child->zOrder() != 31) continue;  // the disc overlay
            for (const auto& inner : child->children()) {
                if (auto label = std::dynamic_pointer_cast<fw::Label>(inner)) return label;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(number());
    EXPECT_EQ(number()->string(), "5");
    // 0.6 s after the 1.45 s delay the disc has shrunk to a point and the number has darkened; 0.6
    // s later both overlay children are gone.
    harness->advance(1.45 + 0.6);
    ASSERT_TRUE(number());
    EXPECT_EQ(number()->color(), (fw::Color3B{0x3F, 0x3F, 0x61})) << "the number darkens while the disc is a point";
    harness->advance(0.6);
    EXPECT_EQ(button->childrenCount(), before);
}

TEST_F(KPMapItemButtonTest, AButtonRemovedDuringItsUnlockLeavesNothingBehind) {
    auto button = buttonOfLevel(6);
    button->unlockAnimationWithDelay(0.5f);
    harness->advance(0.7);
    button->removeFromParent();
    // After the last strong pointer is dropped, the weak pointer is what shows whether the pending
    // overlay still keeps the button alive.
    std::weak_ptr<KPMapItemButton> gone = button;
    button.reset();
    harness->advance(2.0);
    // Two seconds later the button must have expired, and nothing it scheduled may have added
    // children to the scene.
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(scene->childrenCount(), 0u);
}

}  // namespace
}  // namespace zeltest
