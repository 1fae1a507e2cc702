#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "LoopbackServer.h"
#include "app/KPHomeScene.h"
#include "app/KPLoadingScene.h"
#include "fw/Director.h"
#include "fw/LayerColor.h"
#include "fw/ParticleSystem.h"
#include "fw/Sprite.h"
#include "model/KPDefaultHelper.h"
#include "model/KPServerSettings.h"
#include "platform/UserDefaults.h"
#include "services/CrashReporter.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPNerys.h"
#include "worldart/KPTobin.h"

namespace zeltest {
namespace {

using zel::KPHomeScene;

class KPHomeSceneTest : public AppFixture {
protected:
    std::shared_ptr<KPHomeScene> enterHome() {
        auto home = KPHomeScene::create();
        harness->runScene(home);
        return home;
    }
};

// Holds every request to the configuration server until the test answers it.
struct HeldRequests {
    std::vector<std::pair<zel::KPServerRequest, zel::KPServerReply>> held;
    void install() {
        zel::ServerConfigManager::sharedClient().setTransport(
            [this](const zel::KPServerRequest& request, zel::KPServerReply reply) {
                held.emplace_back(request, reply);
                return nullptr;
            });
    }
};

TEST_F(KPHomeSceneTest, OfflineThePlayButtonIsThereAtOnceAndNoRequestIsMade) {
    const auto home = enterHome();
    ASSERT_TRUE(home->playNowBtn());
    EXPECT_EQ(zel::ServerConfigManager::sharedClient().requestsSent(), 0);
    EXPECT_EQ(zel::LocalyticsEventsManager::sharedManager().currentScreen(), "Home Screen");
    EXPECT_EQ(zel::CrashReporter::sharedReporter().valueForKey("Current Screen"), "Home Screen");
    const auto title = home->playNowBtn()->titleNode();
    EXPECT_FLOAT_EQ(title->opacity(), 0.0f);
    harness->advance(2.6);
    EXPECT_FLOAT_EQ(title->opacity(), 1.0f);
}

TEST_F(KPHomeSceneTest, OnlineThePlayButtonWaitsForTheVariantAnswerWhateverItIs) {
    zel::KPNetworkReachability::setInternetReachable(true);
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "failed");
        HeldRequests server;
        server.install();
        const auto home = enterHome();
        ASSERT_EQ(server.held.size(), 2u);
        EXPECT_NE(server.held[0].first.url.find("/puzzles/v1/getVariant.json?"), std::string::npos);
        EXPECT_EQ(server.held[0].first.timeoutSeconds, 2.0);
        EXPECT_NE(server.held[1].first.url.find("/puzzles/v1/getLatestVersionInfo.json?"), std::string::npos);
        harness->advance(1.0);
        EXPECT_FALSE(home->playNowBtn());
        if (answered) {
            server.held[0].second(zel::KPServerResponse{200, R"({"variantVersion": 3})", "application/json"});
        } else {
            server.held[0].second(std::nullopt);
        }
        EXPECT_TRUE(home->playNowBtn());
    }
}

// Over real HTTP, against a configuration server on 127.0.0.1: the variant request as the server
// sees it and Play once it answers; then a server slower than the 2 s time-out: Play at the time-out
// on the game clock, and the answer it sends later changes nothing.
TEST_F(KPHomeSceneTest, OverHttpPlayComesWithTheVariantAnswerOrAtItsTimeOut) {
    std::atomic<bool> slowServer{false};
    zeltest::LoopbackServer server([&slowServer](const zeltest::LoopbackRequest& request) {
        zeltest::LoopbackReply reply{200, "application/json", R"({"latestVersion": "0.1"})"};
        if (request.path == zel::ServerConfigManager::kVariantPath) reply.body = R"({"variantVersion": 7})";
        // Held until the test lets it go: slower than the frames of the time-out, however long they take.
        reply.held = slowServer;
        return reply;
    });
    plat::UserDefaults::standard().setObject(plat::Value(plat::Value::Map{{"configurationServer", server.baseAddress()}}),
                                             zel::KPServerSettings::kSettingsKey);
    zel::KPNetworkServices::install();
    // A bound of the wall clock for a hung server only: the transfers on the loopback end long before.
    const auto pumpUntil = [](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < end) {
            plat::RunLoop::main().runDue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };

    const auto home = enterHome();
    EXPECT_FALSE(home->playNowBtn());
    pumpUntil([&] { return home->playNowBtn() != nullptr; });
    EXPECT_TRUE(home->playNowBtn());
    EXPECT_EQ(zel::KPDefaultHelper::getVariantVersionNumber(), 7);
    // The variant request and the version check run side by side; either may reach the server first.
    const auto requests = server.requests();
    const auto variant = std::find_if(requests.begin(), requests.end(), [](const zeltest::LoopbackRequest& request) {
        return request.path == "/puzzles/v1/getVariant.json";
    });
    ASSERT_NE(variant, requests.end());
    EXPECT_EQ(variant->method, "GET");
    EXPECT_EQ(variant->query, "testingVariantGroup=" + std::to_string(zel::KPDefaultHelper::getVariantGroup()));
    EXPECT_TRUE(variant->body.empty());
    pumpUntil([] { return zel::KPNetworkServices::requestsUnderWay() == 0; });
    const std::size_t asked = server.requestCount();  // what a home scene asks, all answered

    slowServer = true;
    zel::KPDefaultHelper::setVariantVersionNumber(3);
    const auto slow = enterHome();
    // The requests reach the server before any frame moves the game clock towards the time-out.
    pumpUntil([&] { return server.requestCount() == 2 * asked; });
    ASSERT_EQ(server.requestCount(), 2 * asked) << "the slow server was asked as the quick one";
    harness->advance(1.98);
    EXPECT_FALSE(slow->playNowBtn());
    harness->advance(0.04);
    EXPECT_TRUE(slow->playNowBtn()) << "at the 2 s time-out";
    EXPECT_EQ(zel::KPNetworkServices::requestsUnderWay(), 0u) << "both transfers were given up";
    // The late answers go, and whatever reaches the game of them is handed on.
    server.releaseHeldReplies();
    ASSERT_TRUE(server.waitForRepliesEnded(2 * asked)) << "the late answers were sent";
    pumpUntil([] { return zel::KPNetworkServices::requestsUnderWay() == 0; });
    plat::RunLoop::main().runDue();
    EXPECT_EQ(zel::KPDefaultHelper::getVariantVersionNumber(), 3) << "the late answer changes nothing";
}

TEST_F(KPHomeSceneTest, TheVersionAnswerSetsTheNewerVersionFlag) {
    zel::KPNetworkReachability::setInternetReachable(true);
    HeldRequests server;
    server.install();
    enterHome();
    ASSERT_EQ(server.held.size(), 2u);
    server.held[1].second(zel::KPServerResponse{200, R"({"latestVersion": "999.0"})", "application/json"});
    EXPECT_TRUE(zel::ServerConfigManager::sharedClient().appHasNewerVersion());
}

TEST_F(KPHomeSceneTest, ADoubleTapOnPlayGivesOneSceneChange) {
    const auto home = enterHome();
    harness->advance(2.6);
    const auto button = home->playNowBtn();
    const fw::Vec2 centre = zel::KPPositionHelper::getCenterPoint();
    harness->tap(centre);
    harness->step();
    harness->tap(centre);
    home->onPlayNowClicked();
    EXPECT_TRUE(home->playBtnTapped());
    harness->advance(0.35);
    const auto loading = std::dynamic_pointer_cast<zel::KPLoadingScene>(harness->runningScene());
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->targetCode(), zel::KPLoadingScene::kTargetMap);
    harness->advance(0.2);
    EXPECT_EQ(harness->runningScene(), loading) << "no second change";
}

TEST_F(KPHomeSceneTest, TheTimelineFadesTheBackdropInAndStartsTheCharacters) {
    const auto home = enterHome();
    harness->advance(0.9);
    EXPECT_FLOAT_EQ(home->backdrop()->opacity(), 0.0f);
    EXPECT_FLOAT_EQ(home->characterCover()->opacity(), 1.0f);
    EXPECT_FALSE(home->tobin()->isPlayingSequence());
    harness->advance(1.2);
    EXPECT_GT(home->backdrop()->opacity(), 0.0f);
    EXPECT_LT(home->characterCover()->opacity(), 1.0f);
    EXPECT_TRUE(home->tobin()->isPlayingSequence());
    EXPECT_TRUE(home->nerys()->isPlayingSequence());
    EXPECT_EQ(home->nerys()->hatCount(), 1) << "the home scene asks for the hat with NO";
    harness->advance(5.0);
    EXPECT_FLOAT_EQ(home->backdrop()->opacity(), 1.0f);
    EXPECT_FLOAT_EQ(home->characterCover()->opacity(), 0.0f);
    // Loop steps come 4 to 8 s apart, each animation 1 to 5 s into its step: two by 13 s.
    harness->advance(8.0);
    EXPECT_GE(home->tobin()->animationsStarted(), 2) << "the loop goes on";

    home->onPlayNowClicked();
    EXPECT_FALSE(home->tobin()->isPlayingSequence());
    EXPECT_FALSE(home->nerys()->isPlayingSequence());
}

TEST_F(KPHomeSceneTest, TheSnowFallsFromTheTopEdgeOverTheWholeWidth) {
    const auto home = enterHome();
    harness->advance(3.0);
    const auto& snow = *home->snow();
    ASSERT_GT(snow.particleCount(), 20u);
    const float width = zel::KPPositionHelper::getScreenWidth();
    const float height = zel::KPPositionHelper::getScreenHeight();
    const float wind = width / 5.0f;  // wind and a slant carry flakes a little way sideways in 3 s
    int left = 0, right = 0;
    for (const auto& flake : snow.particles()) {
        // A free particle lives in the world where it was born, moved by its own motion since.
        const fw::Vec2 onScreen = flake.birthOrigin + flake.position;
        EXPECT_GE(onScreen.x, -wind);
        EXPECT_LE(onScreen.x, width + wind);
        EXPECT_GT(onScreen.y, 0.0f);
        EXPECT_LE(onScreen.y, height);
        left += onScreen.x < width / 3.0f;
        right += onScreen.x > width * 2.0f / 3.0f;
    }
    EXPECT_GT(left, 0) << "flakes on the left third";
    EXPECT_GT(right, 0) << "flakes on the right third";
}

TEST_F(KPHomeSceneTest, TheCharactersSitSideBySideAboveTheBottom) {
    const struct {
        float height;
        bool pad;
        float y;
    } cases[] = {{480.0f, false, 50.0f}, {568.0f, false, 80.0f}, {1024.0f, true, 120.0f}, {480.0f, true, 50.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(KPHomeScene::characterContainerY(c.height, c.pad), c.y) << c.height << (c.pad ? " pad" : "");
    }
    const auto home = enterHome();
    EXPECT_FLOAT_EQ(home->charContainerNode()->position().y, 80.0f);
    EXPECT_LT(home->nerys()->position().x, home->tobin()->position().x);
    EXPECT_FLOAT_EQ(home->nerys()->scale(), 0.5f);
}

class KPHomeSceneOnPadTest : public KPHomeSceneTest {
protected:
    KPHomeSceneOnPadTest() { setDevice(plat::DeviceClass::Pad); }
};

TEST_F(KPHomeSceneOnPadTest, OnAnIPadTheCharactersSitHigher) {
    EXPECT_FLOAT_EQ(enterHome()->charContainerNode()->position().y, 120.0f);
}

}  // namespace
}  // namespace zeltest
