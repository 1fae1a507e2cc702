// The update banner: where it waits and rests, its timing, and what each button does.
#include "app/HUDWithUpdateAvailableInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "platform/AppInfo.h"
#include "platform/UrlOpener.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPPositionHelper.h"

namespace {

using zel::HUDWithUpdateAvailableInfo;

// Swaps the platform URL opener for one that records each URL and reports success. It then creates
// the banner at z-order 80 and starts its entry with the standard delay.
class UpdateBannerTest : public zeltest::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        plat::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        banner = HUDWithUpdateAvailableInfo::create();
        scene->addChild(banner, 80);
        banner->transitionOnScreenWithDelay(HUDWithUpdateAvailableInfo::kShowDelay);
    }
    void TearDown() override {
        // The recording opener captures this fixture, so it is cleared before the fixture goes
        // away.
        plat::setUrlOpener(nullptr);
        MapFixture::TearDown();
    }

    void tapButton(const zel::KPCallToActionButton& button) {
        // The buttons are positioned in the banner's own space, so it converts them to world space
        // for the tap.
        harness->tap(banner->convertToWorldSpace(button.position()));
    }
    // Both places are centred horizontally. Hidden is half a phone-height above the top edge and
    // shown is half a phone-height below it.
    fw::Vec2 hidden() const {
        return {zel::KPPositionHelper::getScreenWidth() / 2.0f,
                zel::KPPositionHelper::getScreenHeight() + HUDWithUpdateAvailableInfo::kPhoneHeight / 2.0f};
    }
    fw::Vec2 shown() const {
        return {zel::KPPositionHelper::getScreenWidth() / 2.0f,
                zel::KPPositionHelper::getScreenHeight() - HUDWithUpdateAvailableInfo::kPhoneHeight / 2.0f};
    }

    std::vector<std::string> opened;
    std::shared_ptr<HUDWithUpdateAvailableInfo> banner;
};

TEST_F(UpdateBannerTest, WaitsAboveTheScreenThenSlidesDownAfterThreeSeconds) {
    harness->step();
    EXPECT_EQ(banner->position(), hidden());
    EXPECT_EQ(banner->activePosition(), shown());
    // At 2.9 s it is still above the screen. A further 0.1 s reaches the 3 s delay, and 1.6 s more
    // lets the slide finish.
    harness->advance(2.9);
    EXPECT_EQ(banner->position(), hidden()) << "still waiting";
    harness->advance(0.1 + 1.6);
    EXPECT_NEAR(banner->positionY(), shown().y, 0.5f);
    EXPECT_TRUE(banner->isShowing());
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateBannerTest, EitherButtonSendsItBackUpAndOutOfTheScene) {
    struct Case {
        const char* name;
        bool update;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"No Thanks", false, {}},
        {"Update opens the store page", true, {plat::appStorePageURL()}},
    };
    // The fixture's banner is removed so each case starts its own banner from the beginning.
    banner->removeFromParent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        banner = HUDWithUpdateAvailableInfo::create();
        scene->addChild(banner, 80);
        banner->transitionOnScreenWithDelay(HUDWithUpdateAvailableInfo::kShowDelay);
        harness->advance(3.0 + 1.6);
        // 4.6 s covers the 3 s delay and the 1.6 s slide, so the tap lands on a resting banner.
        // Only Update records a URL, the store page.
        tapButton(c.update ? *banner->okBtn() : *banner->nopeBtn());
        EXPECT_FALSE(banner->isShowing());
        EXPECT_EQ(opened, c.opened);
        // The banner is still in the scene after 1.4 s and gone by 1.6 s, so it leaves the scene
        // only when the slide up ends.
        harness->advance(1.4);
        EXPECT_TRUE(banner->parent()) << "still sliding up";
        harness->advance(0.2);
        EXPECT_FALSE(banner->parent());
        EXPECT_NEAR(banner->positionY(), hidden().y, 0.5f);
    }
}

TEST_F(UpdateBannerTest, NoThanksDuringTheSlideInStopsItAndSendsItBack) {
    // 3.3 s is 0.3 s into the slide down, so the banner is part way.
    harness->advance(3.3);
    const float partWay = banner->positionY();
    ASSERT_LT(partWay, hidden().y) << "on its way down";
    // Called directly, because the moving button would be hard to hit with a tap.
    banner->nopeButtonTapped(*banner->nopeBtn());
    harness->step();
    EXPECT_GT(banner->positionY(), partWay) << "the slide down stopped and it goes up again";
    harness->advance(1.6);
    EXPECT_FALSE(banner->parent());
}

}  // namespace
