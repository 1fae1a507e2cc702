#pragma once
// The round badge of the end-of-level card: the level's final score counting up from 0 over
// 1.3 s while the end-of-level star bar lights each star the run earned as the count passes its
// threshold, and, for a player connected to the social network, the medal won on the level.
//
// The count-up is one per-frame updater: each frame shows the count that 1.3 s x count / score
// has been reached by the time elapsed, so a large score costs no more than a small one.
// After every sync of the score server the medal is read again from the player's record of the
// level (a sync never re-records the score).
//
// Sizes are phone values, doubled on an iPad (the gap between bar and score is 46 there).
#include <memory>
#include <string>

#include "platform/ObserverToken.h"
#include "ui/KPSprite.h"

namespace fw {
class Label;
}

namespace zel {

class KivoPuzzle;
class KPMedal;
class ProgressBar;

class KPCurrentScoreBadge : public KPSprite {
public:
    static constexpr double kCountUpSeconds = 1.3;
    static constexpr const char* kScoreFont = "Gotham-XLight";
    static constexpr const char* kCountUpSound = "scoreIncreasing.caf";

    // Medal code 0 gold, 1 silver, 2 bronze, 3 none.
    static std::shared_ptr<KPCurrentScoreBadge> initWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle, int medal);

    void onEnter() override;
    void onExit() override;

    // One step of the count-up: shows the text (" 12 "), sets the level's count and lights the
    // stars it reached.
    void updatePuzzleScore(const std::string& text);
    void updateStarProgress();
    // After a sync: the medal the player now holds on the level, if any, replaces the plain layout.
    void checkForMedal();

    // " %d ".
    static std::string scoreText(int score);
    // The count shown `elapsed` seconds into the count-up of `score` points.
    static int countAtTime(double elapsed, int score);

    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }
    const std::shared_ptr<fw::Label>& puzzleScoreLabel() const { return puzzleScoreLabel_; }
    const std::shared_ptr<ProgressBar>& progressBar() const { return progressBar_; }
    const std::shared_ptr<KPMedal>& medal() const { return medal_; }
    int medalType() const { return medalType_; }
    bool isCountingUp() const { return countedTo_ < finalScore_; }

private:
    void build(int medal);
    void layOutWithMedal(int medal);
    void layOutPlain();
    void countUpStep(double dt);

    std::shared_ptr<KivoPuzzle> puzzle_;
    std::shared_ptr<fw::Label> puzzleScoreLabel_;
    std::shared_ptr<ProgressBar> progressBar_;
    std::shared_ptr<KPMedal> medal_;
    int medalType_ = 3;
    int finalScore_ = 0;
    int countedTo_ = 0;
    double elapsed_ = 0.0;
    plat::ObserverToken syncObserver_;
};

}  // namespace zel
