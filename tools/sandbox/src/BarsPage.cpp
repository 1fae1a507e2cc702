// Icons, medals and bars: the small hearts bar following a countdown, the big one breaking a heart,
// the in-game star bar filling as the score grows, the end-of-level stars fanning out, the medals,
// the goal and mode icons and the loading indicator.
#include <string>

#include "fw/Label.h"
#include "fw/Node.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoStarScore.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxPalette.h"
#include "sandbox/SandboxShapes.h"
#include "ui/KPIconFixedMode.h"
#include "ui/KPIconMovesMode.h"
#include "ui/KPIconStar.h"
#include "ui/KPIconTimeMode.h"
#include "ui/KPMedal.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPProgressBarNode.h"
#include "ui/KivoPuzzleIconIce.h"
#include "ui/ProgressBar.h"

namespace sandbox {
namespace {

using namespace palette;

// A lives record with `lost` lives missing from now on; its own timer ticks the countdown.
std::shared_ptr<zel::KivoPuzzleLives> livesWithLost(int lost) {
    auto lives = zel::KivoPuzzleLives::create();
    for (int i = 0; i < lost; ++i) lives->decreaseLife();
    return lives;
}

void addHearts(fw::Scene& page, float y, float unit) {
    // The row's left edge sits 110 units left of the page centre, so both bars placed at x plus
    // 110 units come back to the centre; on a 320-point phone x is 50 and the bars sit at 160.
    const float x = page.contentSize().width / 2 - 110 * unit;
    // With two lives gone, the small bar has a countdown to follow, and the record's own timer
    // drives it.
    auto small = zel::ProgressBar::progressBarWithPlayerLives(livesWithLost(2), false);
    small->setPosition(x + 110 * unit, y);
    page.addChild(small);

    // Three lives gone leaves the big bar a heart to break; its animation starts once it is on the
    // page.
    auto big = zel::ProgressBar::progressBarWithPlayerLives(livesWithLost(3), true);
    // The stand-in big heart is drawn far larger than the bar's 220 points hold; shown smaller here.
    big->setScale(0.4f);
    // It hangs 62 units under the small bar, inside the 124 units the page gives this section.
    big->setPosition(x + 110 * unit, y - 62 * unit);
    page.addChild(big);
    big->animateHeartProgressForLifeLoss();
}

void addStars(fw::Scene& page, float y, float unit) {
    // The star thresholds are 100, 200 and 300; the end-of-level bar below shares this same score
    // object.
    auto score = zel::KivoStarScore::starsWithValue1(100, 200, 300);
    auto inGame = zel::ProgressBar::progressBarWithStarScore(score);
    inGame->setPosition(page.contentSize().width / 2, y);
    page.addChild(inGame);
    // The callback holds only a weak pointer, so once the bar is gone each tick returns at once
    // and the score stops moving.
    std::weak_ptr<zel::ProgressBar> weakBar = inGame;
    page.schedule("score", [weakBar, score](double) {
        const auto bar = weakBar.lock();
        if (!bar) return;
        // Every 0.05 s the score gains 7 and wraps below 380: it runs 0, 7, … 378, then 385 wraps
        // to 5, so it passes 300 after 43 ticks, about 2.15 s.
        score->setCurrentScore((score->currentScore() + 7) % 380);
        bar->updateStarProgress();
        // Counts the thresholds reached; a score of 210 gives 2.
        const int reached = score->currentScore() >= 300 ? 3 : score->currentScore() >= 200 ? 2
                            : score->currentScore() >= 100 ? 1 : 0;
        // The achieved flags are never cleared, so each star unlocks once, on the first lap, and
        // stays lit after the score wraps below 100.
        if (reached >= 1 && !bar->starAchieved1()) {
            bar->setStarAchieved1(true);
            bar->unlockStar(*bar->starIcon1());
        }
        if (reached >= 2 && !bar->starAchieved2()) {
            bar->setStarAchieved2(true);
            bar->unlockStar(*bar->starIcon2());
        }
        if (reached >= 3 && !bar->starAchieved3()) {
            bar->setStarAchieved3(true);
            bar->unlockStar(*bar->starIcon3());
        }
    }, 0.05);

    auto endOfLevel = zel::ProgressBar::progressBarWithStarScoreForEOG(score);
    endOfLevel->setPosition(page.contentSize().width / 2, y - 50 * unit);
    page.addChild(endOfLevel);
    std::weak_ptr<zel::ProgressBar> weakEnd = endOfLevel;
    // The three stars fan out at 0.2, 0.55 and 0.9 s, each step 0.35 s after the last.
    for (int star = 0; star < 3; ++star) {
        page.scheduleOnce(
            [weakEnd, star] {
                const auto bar = weakEnd.lock();
                if (!bar) return;
                // Listed so the loop's index picks the star to unlock.
                const std::shared_ptr<zel::KPIconStar> icons[] = {bar->starIcon1(), bar->starIcon2(),
                                                                  bar->starIcon3()};
                bar->unlockStarForEOGPopup(*icons[star]);
            },
            0.2 + 0.35 * star);
    }
}

void addMedalsAndIcons(fw::Scene& page, float y, float unit) {
    std::vector<std::shared_ptr<fw::Node>> bigMedals;
    for (int type = 0; type < 3; ++type) {
        auto medal = zel::KPMedal::bigMedalWithType(type);
        medal->setScale(0.55f);
        bigMedals.push_back(medal);
    }
    auto bigRow = fw::Node::create();
    bigRow->setPosition(page.contentSize().width / 2, y);
    page.addChild(bigRow);
    // The gap is cast to whole points: 4 on phones, 8 when the unit is 2.
    zel::KPPositionHelper::horizontallyAlignSpritesFromArray(bigMedals, static_cast<int>(4 * unit), *bigRow);

    std::vector<std::shared_ptr<fw::Node>> icons;
    for (int type = 0; type < 4; ++type) {
        auto medal = zel::KPMedal::smallMedalWithType(type);
        // Small medals are forced to 30 by 20 units so they line up with the mode icons in one
        // row.
        medal->setContentSize({30 * unit, 20 * unit});
        icons.push_back(medal);
    }
    icons.push_back(zel::KivoPuzzleIconIce::iconWithIceIcon());
    icons.push_back(zel::KPIconMovesMode::iconWithMovesMode());
    icons.push_back(zel::KPIconFixedMode::iconWithFixedMode());
    icons.push_back(zel::KPIconTimeMode::iconWithTimedMode());
    auto iconRow = fw::Node::create();
    iconRow->setPosition(page.contentSize().width / 2, y - 50 * unit);
    page.addChild(iconRow);
    zel::KPPositionHelper::horizontallyAlignSpritesFromArray(icons, static_cast<int>(6 * unit), *iconRow);
}

}  // namespace

void buildBarsPage(fw::Scene& page) {
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    // Each section puts its caption at y and its content below it, then moves y down by that
    // section's height (124, 110, 110 units).
    float y = view.height - 52 * unit;
    addPageCaption(page, "Hearts: countdown, and a heart breaking", {10 * unit, y}, unit);
    addHearts(page, y - 36 * unit, unit);
    y -= 124 * unit;
    addPageCaption(page, "Stars: in play, and at the end of a level", {10 * unit, y}, unit);
    addStars(page, y - 22 * unit, unit);
    y -= 110 * unit;
    addPageCaption(page, "Medals, goal and mode icons", {10 * unit, y}, unit);
    addMedalsAndIcons(page, y - 36 * unit, unit);
    y -= 110 * unit;
    addPageCaption(page, "Loading", {10 * unit, y}, unit);
    auto loading = zel::KPProgressBarNode::initWithProgressBarNode();
    loading->setPosition(view.width / 2, y - 20 * unit);
    page.addChild(loading);
}

}  // namespace sandbox
