// The views around a level: level goals counting up, bumping and switching to their check marks,
// the quest goal in a row (ticking up) and in a column, and the bottom star bar filling as a score
// grows, its stars lighting in order.
#include <string>
#include <vector>

#include "fw/Label.h"
#include "fw/Node.h"
#include "fw/SpriteFrameCache.h"
#include "fw/Button.h"
#include "fw/LayerColor.h"
#include "game/HUDBottomBar.h"
#include "game/HUDTopBar.h"
#include "game/PopUpGameStartGoals.h"
#include "game/SideButtonForHUD.h"
#include "game/KivoHUDGameGoal.h"
#include "game/KivoHUDQuestGoal.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoStarScore.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxShapes.h"
#include "headless/HeadlessHost.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPRect.h"
#include "ui/KPThemeManager.h"

namespace sandbox {
namespace {

// The pieces' sheets that goal icons show, and the limiter's flash.
constexpr const char* kSheets[] = {"zezuSprites.plist", "backTilesSprites.plist", "fireDot.plist", "bombPulse.plist",
                                   "limiterFlasher.plist"};

const zel::KPTheme& theme() { return *zel::KPThemeManager::sharedManager().currentTheme(); }

std::shared_ptr<zel::KivoPuzzleGoal> goalOf(int type, int current, int target) {
    auto goal = zel::KivoPuzzleGoal::goalWithType(type, target);
    goal->setCurrentAmount(current);
    return goal;
}

// A light strip across the page, as behind the views in a level, holding what is laid out on it.
std::shared_ptr<fw::Node> stripAt(fw::Scene& page, float y, float height) {
    auto strip = zel::KPRect::kpRect({page.contentSize().width, height}, 0.0f);
    strip->setAnchorPoint({0.5f, 0.5f});
    strip->setColorToRGBA(zel::themeColorOrWhite(theme().hudLightGrey));
    strip->setPosition(page.contentSize().width / 2, y);
    page.addChild(strip);
    auto holder = fw::Node::create();
    holder->setPosition(page.contentSize().width / 2, y);
    page.addChild(holder);
    return holder;
}

// Goals the way the top bar counts them: one more every step for the goals still open, with the
// bump, the new count and, once reached, the switch to the check mark.
void countUp(const std::vector<std::shared_ptr<zel::KivoHUDGameGoal>>& views) {
    for (const auto& view : views) {
        auto& goal = *view->goal();
        if (view->goalCompleted()) continue;
        goal.setCurrentAmount(goal.currentAmount() + 1);
        view->setCurrentAmount(goal.currentAmount());
        view->bumpIcon();
        view->amountLabel()->setString(std::to_string(goal.currentAmount()) + " / " +
                                       std::to_string(goal.targetAmount()) + " ");
        if (goal.currentAmount() >= goal.targetAmount()) {
            view->setGoalCompleted(true);
            view->goalCompleteSwitchIcon();
        }
    }
}

void addLevelGoals(fw::Scene& page, float y, float unit) {
    const int types[] = {zel::kGoalPurple, zel::kGoalAnchors, zel::kGoalBlankZezu, zel::kGoalFire,
                         zel::kGoalBombs,  zel::kGoalIce,     zel::kGoalBlocks,    zel::kGoalSquares};
    std::vector<std::shared_ptr<zel::KivoHUDGameGoal>> views;
    std::vector<std::shared_ptr<fw::Node>> row;
    int target = 3;
    for (const int type : types) {
        auto view = zel::KivoHUDGameGoal::goalWithGoal(goalOf(type, 0, target));
        view->setScale(0.75f);
        views.push_back(view);
        row.push_back(view);
        target += 2;
    }
    auto done = zel::KivoHUDGameGoal::goalWithGoal(goalOf(zel::kGoalBigZezu, 2, 2));
    done->setScale(0.75f);
    row.push_back(done);
    zel::KPPositionHelper::horizontallyAlignSpritesFromArray(row, static_cast<int>(-6 * unit),
                                                             *stripAt(page, y, 50 * unit));
    page.schedule("count goals", [views](double) { countUp(views); }, 0.6, 0.6);
}

void addQuestGoals(fw::Scene& page, float y, float unit) {
    auto ticking = goalOf(zel::kGoalBlankZezu, 14, 20);
    ticking->setPreviousAmount(9);
    auto row = zel::KivoHUDQuestGoal::goalWithGoal(ticking, 0, true);
    auto capped = goalOf(zel::kGoalAnchors, 11, 8);
    capped->setPreviousAmount(6);
    auto column = zel::KivoHUDQuestGoal::goalWithGoal(capped, 1, false);
    auto blocks = zel::KivoHUDQuestGoal::goalWithGoal(goalOf(zel::kGoalBlocks, 2, 5), 0, false);
    zel::KPPositionHelper::horizontallyAlignSpritesFromArray({row, column, blocks}, static_cast<int>(20 * unit),
                                                             *stripAt(page, y, 60 * unit));
    row->animateAmountUpdateWithDelay(1.0f);
}

void addBottomBar(fw::Scene& page) {
    auto puzzle = std::make_shared<zel::KivoPuzzle>();
    puzzle->setStars(zel::KivoStarScore::starsWithValue1(100, 200, 300));
    auto bar = zel::HUDBottomBar::HUDwithBottomStarBarWithPuzzle(puzzle);
    page.addChild(bar);
    bar->transitionOnScreenWithDelay(0.0f);
    // Steps of 23 points, with one step of 170 that passes two thresholds at once.
    std::weak_ptr<zel::HUDBottomBar> weakBar = bar;
    page.schedule("score", [weakBar, puzzle, step = 0](double) mutable {
        const auto shown = weakBar.lock();
        if (!shown || puzzle->stars()->currentScore() > 420) return;
        puzzle->stars()->updateStarScore(++step == 4 ? 170 : 23);
        shown->updateStarProgress();
    }, 0.25);
}

// The four side buttons; the moves limiter flashes and the seconds limiter turns over to the bomb
// counter and back.
void addSideButtons(fw::Scene& page, float y, float unit) {
    auto movesLevel = std::make_shared<zel::KivoPuzzle>();
    movesLevel->setLimiterAmount(4);
    auto timedLevel = std::make_shared<zel::KivoPuzzle>();
    timedLevel->setPuzzleType(zel::kTimed);
    timedLevel->setLimiterAmount(45);
    auto fixedLevel = std::make_shared<zel::KivoPuzzle>();
    fixedLevel->setPuzzleType(zel::kFixed);
    std::vector<std::shared_ptr<fw::Node>> buttons{
        zel::SideButtonForHUD::sideButtonWithMenuButton(), zel::SideButtonForHUD::sideButtonWithLifeLimiter(),
        zel::SideButtonForHUD::sideButtonWithGameLimiterWithPuzzle(movesLevel),
        zel::SideButtonForHUD::sideButtonWithGameLimiterWithPuzzle(timedLevel),
        zel::SideButtonForHUD::sideButtonWithGameLimiterWithPuzzle(fixedLevel), zel::SideButtonForHUD::sideButtonWithBomb()};
    std::static_pointer_cast<zel::SideButtonForHUD>(buttons[2])->highlightNumber();
    zel::KPPositionHelper::horizontallyAlignSpritesFromArray(buttons, static_cast<int>(4 * unit),
                                                             *stripAt(page, y, 60 * unit));
}

// The level's screen: the goal bar along the top with five goals, the star bar along the bottom
// and the start card dropping in over the dimmed page; 3 s later the card leaves and a round
// plays on its own: the moves run down (flashing from 5), goals count and the score grows, and the
// limiter turns over to the bomb counter and back.
class LevelScreenDemo : public fw::Node {
public:
    static constexpr double kCardSeconds = 3.0;
    static constexpr double kStepSeconds = 0.5;

    void build(fw::Scene& page) {
        puzzle_ = std::make_shared<zel::KivoPuzzle>();
        puzzle_->setLimiterAmount(9);
        zel::KivoPuzzle::GoalList goals;
        const int types[] = {zel::kGoalRed, zel::kGoalAnchors, zel::kGoalIce, zel::kGoalBlue, zel::kGoalFire};
        int target = 3;
        for (const int type : types) goals.push_back(zel::KivoPuzzleGoal::goalWithType(type, target++));
        puzzle_->setGoalsList(goals);
        puzzle_->setStars(zel::KivoStarScore::starsWithValue1(100, 200, 300));
        top_ = zel::HUDTopBar::HUDwithTopGoalBarWithPuzzle(puzzle_);
        page.addChild(top_, 5);
        bottom_ = zel::HUDBottomBar::HUDwithBottomStarBarWithPuzzle(puzzle_);
        page.addChild(bottom_, 4);
        // The card with its crate row: the player holds three crates while it is built, and no
        // longer once it is (nothing of the player record changes).
        auto& player = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
        const int crates = player.supplyCrateQuantity();
        player.setSupplyCrateQuantity(3);
        card_ = zel::PopUpGameStartGoals::popUpWithPuzzle(puzzle_);
        player.setSupplyCrateQuantity(crates);
        page.addChild(card_, 1000);
        card_->fadeInFadeOverlayWithColor(zel::themeColorOrWhite(theme().backgroundColor), 0.0f);
    }

    void onEnter() override {
        fw::Node::onEnter();
        top_->transitionOnScreenWithDelay(0.0f);
        bottom_->transitionOnScreenWithDelay(0.0f);
        card_->transitionOnScreenWithDelay(0.0f);
        scheduleOnce([this] {
            card_->fadeOutFadeOverlay();
            card_->transitionOffScreenWithDelay(0.0f);
            schedule("play", [this](double) { playStep(); }, kStepSeconds);
        }, kCardSeconds);
    }

private:
    void playStep() {
        ++step_;
        if (puzzle_->limiterAmount() > 0) {
            puzzle_->setLimiterAmount(puzzle_->limiterAmount() - 1);
            top_->updateLimiterAmount();
        }
        for (const auto& goal : puzzle_->goalsList()) {
            if ((step_ + goal->goalType()) % 2 == 0) goal->setCurrentAmount(goal->currentAmount() + 1);
        }
        top_->updateGoalAmounts();
        puzzle_->stars()->updateStarScore(step_ == 3 ? 160 : 19);
        bottom_->updateStarProgress();
        if (step_ == 4 || step_ == 10) top_->flipTransitionTopLeftButton();
    }

    std::shared_ptr<zel::KivoPuzzle> puzzle_;
    std::shared_ptr<zel::HUDTopBar> top_;
    std::shared_ptr<zel::HUDBottomBar> bottom_;
    std::shared_ptr<zel::PopUpGameStartGoals> card_;
    int step_ = 0;
};

}  // namespace

void buildLevelScreenPage(fw::Scene& page) {
    for (const char* sheet : kSheets) fw::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    auto demo = std::make_shared<LevelScreenDemo>();
    page.addChild(demo);
    demo->build(page);
}

void replayLevelScreenPage(headless::HeadlessHost& host, const std::string& screenshot) {
    host.advance(1.6);
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "card"));
    host.advance(LevelScreenDemo::kCardSeconds + 3.0 - 1.6);
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "playing"));
}

void buildGameViewsPage(fw::Scene& page) {
    for (const char* sheet : kSheets) fw::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    float y = view.height - 52 * unit;
    addPageCaption(page, "Level goals: counting, bump, check mark", {10 * unit, y}, unit);
    addLevelGoals(page, y - 40 * unit, unit);
    y -= 110 * unit;
    addPageCaption(page, "Quest goal: row (ticking up), column", {10 * unit, y}, unit);
    addQuestGoals(page, y - 45 * unit, unit);
    y -= 120 * unit;
    addPageCaption(page, "Side buttons: menu, lives, limiters, bomb", {10 * unit, y}, unit);
    addSideButtons(page, y - 45 * unit, unit);
    y -= 110 * unit;
    addPageCaption(page, "Bottom star bar", {10 * unit, y}, unit);
    addBottomBar(page);
}

}  // namespace sandbox
