// The pop-ups of the map, one at a time through the modal queue over the page: the level-start
// card of level 11, the daily quest open and with its reward (the crates revealed), the refill-lives
// card on the map and in a level, and the review and social prompts when the saved progress is at
// one of their points. The cards follow the local player's state: tap outside a card (anywhere for
// the quest) for the next one. "Spend free refill" uses up the player's one free refill (saved) so
// that the paid cards can be seen; "Sample friends" opens a social session with made-up friends'
// scores on level 11 (cached like a server reply until the session closes). Headless runs, in
// their scratch profile, show every card: the free and paid refills, the level card without and
// with the friends strip, and both prompts.
#include <functional>
#include <string>
#include <vector>

#include "app/PopUpFacebookConnect.h"
#include "app/PopUpMapStartLevel.h"
#include "app/PopUpReviewApp.h"
#include "fw/SpriteFrameCache.h"
#include "game/PopUpQuest.h"
#include "game/PopUpRefillLives.h"
#include "headless/HeadlessHost.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxShapes.h"
#include "services/KPFacebookManager.h"
#include "services/KPSocialNetworkStandIn.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPModalWindowContainerNode.h"

namespace sandbox {
namespace {

constexpr const char* kQueueName = "map-popups-queue";
constexpr int kQueueZ = 8;
constexpr int kSampleLevel = 11;

struct MapPopUp {
    const char* name;
    std::function<std::shared_ptr<zel::PopUp>()> make;
    double settle = 0.8;  // seconds until the card is worth a screenshot (slid in, crates revealed)
};

std::shared_ptr<zel::KPQuest> sampleQuest(int current, int reward) {
    auto quest = zel::KPQuest::questWithTitle("Quest Apprentice", zel::kGoalAnchors, 8, reward, 11);
    quest->questGoal()->setCurrentAmount(current);
    return quest;
}

std::shared_ptr<zel::PopUp> questCard(int current, int reward) {
    auto card = zel::PopUpQuest::popUpWithQuest(sampleQuest(current, reward));
    card->setFullScreenTapOffEnabled(true);
    return card;
}

std::shared_ptr<zel::PopUp> levelCard() {
    return zel::PopUpMapStartLevel::popUpWithPuzzle(
        zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(kSampleLevel));
}

// Friends' scores on the sample level, in a server reply that leaves the player's own progress and
// scores alone.
plat::Value sampleFriends() {
    using Map = plat::Value::Map;
    const char* names[] = {"Mira", "Oskar", "Tamsin", "Jun", "Ilse"};
    plat::Value::Array friends;
    int score = 4200;
    for (int k = 0; k < 5; ++k, score -= 550) {
        Map entry;
        entry.emplace("fb_id", plat::Value(std::to_string(2001 + k)));
        entry.emplace("fb_name", plat::Value(names[k]));
        entry.emplace("progress", plat::Value(kSampleLevel + 1));
        entry.emplace("scores", plat::Value(Map{{"puzzle" + std::to_string(kSampleLevel), plat::Value(score)}}));
        friends.emplace_back(std::move(entry));
    }
    return plat::Value(Map{{"friends", plat::Value(std::move(friends))}});
}

void connectSampleFriends() {
    zel::KivoPuzzlePlayerManager::sharedManager().archiveFriendsAndMe(sampleFriends());
    auto* network = zel::KPFacebookManager::standIn();
    if (!network) return;
    network->setAccessToken("sandbox-token");
    network->reportState(zel::KPFacebookManager::SessionState::Open);
    if (network->waitingMeRequests() > 0) network->answerMe(plat::Value(plat::Value::Map{{"id", "1000"}, {"name", "Sample Player"}}));
}

const std::vector<MapPopUp>& mapPopUps() {
    static const std::vector<MapPopUp> list{
        {"level-start", levelCard},
        {"quest-open", [] { return questCard(3, 2); }},
        {"quest-one-crate", [] { return questCard(8, 1); }, 1.3},
        {"quest-three-crates", [] { return questCard(8, 3); }, 1.8},
        {"refill-map", [] { return zel::PopUpRefillLives::refillForInGame(false); }},
        {"refill-level", [] { return zel::PopUpRefillLives::refillForInGame(true); }},
        {"review-prompt", [] { return std::shared_ptr<zel::PopUp>(zel::PopUpReviewApp::initWithButtonOnPress({})); }},
        {"social-prompt", [] { return std::shared_ptr<zel::PopUp>(zel::PopUpFacebookConnect::create()); }},
    };
    return list;
}

// The prompts that are not due now are left out. Answers the names of the cards queued, in order.
std::vector<std::string> queueAll(zel::KPModalWindowContainerNode& queue, float delay) {
    std::vector<std::string> names;
    for (const auto& entry : mapPopUps()) {
        if (auto popUp = entry.make()) {
            queue.enqueue(popUp, delay);
            names.emplace_back(entry.name);
        }
    }
    return names;
}

std::shared_ptr<zel::KPModalWindowContainerNode> queueOf(fw::Scene& page) {
    return std::dynamic_pointer_cast<zel::KPModalWindowContainerNode>(page.getChildByName(kQueueName));
}

}  // namespace

void buildMapPopUpsPage(fw::Scene& page) {
    installGameContent();
    fw::SpriteFrameCache::shared().addSpriteFramesWithFile("questPop.plist");
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);

    auto queue = zel::KPModalWindowContainerNode::create();
    queue->setName(kQueueName);
    page.addChild(queue, kQueueZ);
    queueAll(*queue, 0.1f);

    std::weak_ptr<zel::KPModalWindowContainerNode> weakQueue = queue;
    addPageButton(page, "Queue all", {view.width * 0.2f, 40 * unit}, 96, unit)->setTarget([weakQueue](fw::Button&) {
        if (const auto alive = weakQueue.lock()) queueAll(*alive, 0.0f);
    });
    addPageButton(page, "Sample friends", {view.width * 0.5f, 40 * unit}, 96, unit)->setTarget([](fw::Button&) {
        connectSampleFriends();
    });
    addPageButton(page, "Spend free refill", {view.width * 0.8f, 40 * unit}, 96, unit)->setTarget([](fw::Button&) {
        auto& player = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
        player.useFreeLives();
        player.archiveMe();
    });
}

void replayMapPopUpsPage(headless::HeadlessHost& host, const std::string& screenshot) {
    const auto page = host.director().runningScene();
    const auto queue = page ? queueOf(*page) : nullptr;
    if (!queue) return;
    const auto shoot = [&](const MapPopUp& entry, const std::string& suffix) {
        host.advance(entry.settle);
        if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, entry.name + suffix));
        host.tap({4, 4});  // outside the card: the next one
    };
    // The cards the page queued when it was built (the prompts are not due in a new profile).
    for (const auto& entry : mapPopUps()) {
        const std::string name = entry.name;
        if (name != "review-prompt" && name != "social-prompt") shoot(entry, "");
    }
    host.advance(0.8);

    // In the scratch profile: the free refill spent, the review point reached, friends connected;
    // then the social point without the connection.
    auto& player = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
    player.useFreeLives();
    player.setProgress(40);
    player.archiveMe();
    connectSampleFriends();
    for (const auto& entry : mapPopUps()) {
        const std::string name = entry.name;
        if (name != "level-start" && name.rfind("refill", 0) != 0 && name != "review-prompt") continue;
        if (auto popUp = entry.make()) {
            queue->enqueue(popUp, 0.0f);
            shoot(entry, "-later");
        }
    }
    player.setProgress(50);
    player.archiveMe();
    zel::KPFacebookManager::sharedManager().disconnectFacebook();
    for (const auto& entry : mapPopUps()) {
        if (std::string(entry.name) != "social-prompt") continue;
        if (auto popUp = entry.make()) {
            queue->enqueue(popUp, 0.0f);
            shoot(entry, "");
        }
    }
}

}  // namespace sandbox
