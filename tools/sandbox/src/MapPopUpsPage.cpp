// The pop-ups of the map, one at a time through the modal queue over the page: the daily quest
// open and with its reward (the crates revealed), and the refill-lives card as the local player's
// state gives it, on the map and in a level. Tap outside a card (anywhere for the quest) for the
// next one. "Spend free refill" uses up the player's one free refill (saved) so that the paid
// cards can be seen; headless runs show them after the free ones, in their scratch profile.
#include <functional>
#include <string>
#include <vector>

#include "fw/SpriteFrameCache.h"
#include "game/PopUpQuest.h"
#include "game/PopUpRefillLives.h"
#include "headless/HeadlessHost.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxShapes.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPModalWindowContainerNode.h"

namespace sandbox {
namespace {

constexpr const char* kQueueName = "map-popups-queue";
constexpr int kQueueZ = 8;

struct MapPopUp {
    const char* name;
    std::function<std::shared_ptr<zel::PopUp>()> make;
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

const std::vector<MapPopUp>& mapPopUps() {
    static const std::vector<MapPopUp> list{
        {"quest-open", [] { return questCard(3, 2); }},
        {"quest-one-crate", [] { return questCard(8, 1); }},
        {"quest-three-crates", [] { return questCard(8, 3); }},
        {"refill-map", [] { return zel::PopUpRefillLives::refillForInGame(false); }},
        {"refill-level", [] { return zel::PopUpRefillLives::refillForInGame(true); }},
    };
    return list;
}

void queueAll(zel::KPModalWindowContainerNode& queue, float delay) {
    for (const auto& entry : mapPopUps()) queue.enqueue(entry.make(), delay);
}

std::shared_ptr<zel::KPModalWindowContainerNode> queueOf(fw::Scene& page) {
    return std::dynamic_pointer_cast<zel::KPModalWindowContainerNode>(page.getChildByName(kQueueName));
}

std::shared_ptr<zel::KPCallToActionButton> pageButton(fw::Scene& page, const std::string& title, fw::Vec2 at,
                                                      float unit) {
    auto button = zel::KPCallToActionButton::create();
    button->initWithTitle(title, "GothamBook", 10 * unit, {110 * unit, 26 * unit});
    button->setPosition(at);
    page.addChild(button, 2);
    return button;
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
    pageButton(page, "Queue all", {view.width * 0.28f, 40 * unit}, unit)->setTarget([weakQueue](fw::Button&) {
        if (const auto alive = weakQueue.lock()) queueAll(*alive, 0.0f);
    });
    pageButton(page, "Spend free refill", {view.width * 0.72f, 40 * unit}, unit)->setTarget([](fw::Button&) {
        auto& player = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
        player.useFreeLives();
        player.archiveMe();
    });
}

void replayMapPopUpsPage(headless::HeadlessHost& host, const std::string& screenshot) {
    const auto page = host.director().runningScene();
    const auto queue = page ? queueOf(*page) : nullptr;
    if (!queue) return;
    const auto shootAll = [&](const std::string& suffix) {
        for (const auto& entry : mapPopUps()) {
            host.advance(2.2);  // slid in, crates revealed
            if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, entry.name + suffix));
            host.tap({4, 4});  // outside the card: the next one
        }
        host.advance(0.8);
    };
    shootAll("");
    // The scratch profile's free refill, spent: the paid cards.
    zel::KivoPuzzlePlayerManager::sharedManager().playerMe()->useFreeLives();
    queueAll(*queue, 0.0f);
    shootAll("-after-free");
}

}  // namespace sandbox
