// The cards that close a level, one after another over the dimmed page: the win card (its score
// counting up, two stars lighting), the fail card (a heart breaking) and a new postcard rising
// from below. The player record is read, never changed.
#include <memory>
#include <string>

#include "fw/Node.h"
#include "fw/SpriteFrameCache.h"
#include "game/PopUpGameOverWinAndFail.h"
#include "game/PopUpPostcard.h"
#include "headless/HeadlessHost.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzlePlayer.h"
#include "model/KivoPuzzlePostcard.h"
#include "model/KivoStarScore.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxShapes.h"
#include "ui/KPColor.h"
#include "ui/KPThemeManager.h"

namespace sandbox {
namespace {

// Both sheets are loaded in buildEndCardsPage, before the first card is made in onEnter.
constexpr const char* kSheets[] = {"zezuSprites.plist", "map.plist"};

class EndCardsDemo : public fw::Node {
public:
    // Shared with replayEndCardsPage, which times its screenshots from it.
    static constexpr double kCardSeconds = 4.0;
    static constexpr int kCards = 3;

    // The first card shows on entry, then a new one every 4 s. shown_ keeps counting up, and the
    // card type comes from shown_ modulo kCards.
    void onEnter() override {
        fw::Node::onEnter();
        showCard(0);
        schedule("next", [this](double) { showCard(shown_ + 1); }, kCardSeconds);
    }

private:
    // Star thresholds are 400, 900 and 1500. A score of 1234 lies between the second and third,
    // while 80 is below the first.
    static std::shared_ptr<zel::KivoPuzzle> finishedLevel(int score) {
        auto puzzle = std::make_shared<zel::KivoPuzzle>();
        puzzle->setPuzzleIndex(12);
        puzzle->setGoalsList({zel::KivoPuzzleGoal::goalWithType(zel::kGoalRed, 10)});
        puzzle->setStars(zel::KivoStarScore::starsWithValue1(400, 900, 1500));
        puzzle->stars()->updateStarScore(score);
        return puzzle;
    }

    void showCard(int index) {
        if (card_) {
            card_->fadeOutFadeOverlay();
            card_->transitionOffScreenWithDelay(0.0f);
            // The outgoing card is copied into `leaving` so card_ can be replaced at once. The old
            // card is removed 1 s later, after it has slid off.
            auto leaving = card_;
            scheduleOnce([leaving] { leaving->removeFromParentAndCleanup(true); }, 1.0);
        }
        shown_ = index;
        // Index 0 is the win card (score 1234), index 1 the fail card (score 80), and index 2 the
        // postcard for pack 1. After that the cycle repeats.
        switch (index % kCards) {
            case 0: card_ = zel::PopUpGameOverWinAndFail::popUpWithPuzzle(finishedLevel(1234), zel::kMedalNone); break;
            case 1: card_ = zel::PopUpGameOverWinAndFail::popUpWithPuzzle(finishedLevel(80)); break;
            default:
                card_ = zel::PopUpPostcard::popUpWithPostcard(zel::KivoPuzzlePostcard::postcardForPuzzlePackIndex(1));
                break;
        }
        // The card is added to the demo's parent, not to the demo, at z 1000. This needs the demo
        // to be on a page, which holds once onEnter runs.
        parent()->addChild(card_, 1000);
        card_->fadeInFadeOverlayWithColor(
            zel::themeColorOrWhite(zel::KPThemeManager::sharedManager().currentTheme()->backgroundColor), 0.0f);
        card_->transitionOnScreenWithDelay(0.0f);
    }

    std::shared_ptr<zel::PopUp> card_;
    int shown_ = 0;
};

}  // namespace

void buildEndCardsPage(fw::Scene& page) {
    for (const char* sheet : kSheets) fw::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    page.addChild(std::make_shared<EndCardsDemo>());
}

void replayEndCardsPage(headless::HeadlessHost& host, const std::string& screenshot) {
    const char* const kStages[] = {"win", "fail", "postcard"};
    for (const char* stage : kStages) {
        // Each screenshot is taken 0.5 s before the next card change, at 3.5, 7.5 and 11.5 s. That
        // gives win, fail and postcard in turn.
        host.advance(EndCardsDemo::kCardSeconds - 0.5);
        if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, stage));
        host.advance(0.5);
    }
}

}  // namespace sandbox
