#pragma once
// One level: its dot and tile layouts (current and at the start), spawn list, limiter, goals, star
// thresholds, bonus power-up, excluded supply crates and place in the global numbering, with the
// rules that belong to a level rather than to the board.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/KivoPuzzleGoal.h"
#include "model/KivoStarScore.h"
#include "model/LayoutCell.h"
#include "platform/Archivable.h"

namespace plat {
class Decoder;
}  // namespace plat

namespace zel {

// Puzzle types, under the names the level text uses.
enum PuzzleType : int {
    kMoves = 0,  // the limiter counts moves
    kTimed = 1,  // the limiter counts seconds
    kFixed = 2,  // nothing spawns; the given zezu must all be cleared
};

// Names of bonus power-up codes in the level text (power-up codes 0, 1, 3 and 4 are written
// kMoves, kTimed, kBombPlacer and kExpander).
inline constexpr int kBombPlacer = 3;
inline constexpr int kExpander = 4;

// Names of goal types in the level text.
inline constexpr int kPurpleDot = kGoalPurple;
inline constexpr int kBlueDot = kGoalBlue;
inline constexpr int kRedDot = kGoalRed;
inline constexpr int kGreenDot = kGoalGreen;
inline constexpr int kYellowDot = kGoalYellow;
inline constexpr int kAnchorDot = kGoalAnchors;
inline constexpr int kBlankDot = kGoalBlankZezu;
inline constexpr int kIceTile = kGoalIce;

class KivoPuzzle : public plat::Archivable {
public:
    static constexpr const char* kArchiveClassName = "KivoPuzzle";
    using GoalList = std::vector<std::shared_ptr<KivoPuzzleGoal>>;

    // Every integer 0 and every object field none.
    KivoPuzzle() = default;

    bool firstStarAchieved() const;
    int getNumberOfGoalsAccomplished() const;
    // True for a level without goals.
    bool allGoalsHaveBeenAccomplished() const;
    bool checkForPuzzleWin() const;

    // Back to the start of the level: the limiter as first counted (kept when nothing was counted
    // yet), score and goals reset, the current layouts pointing at the initial ones again.
    void resetPuzzle();
    // One move or second used; the first call records the allowance. The limiter may go below 0.
    void tickDownPuzzleLimiterAmount();
    // A fixed board gets goals and thresholds from its layout; another level without goals gets
    // one score goal whose target is the first threshold.
    void addDefaultGoals();
    // Thresholds from the goals' point values S and the limiter L: S, S + 2L, S + 4L. The fourth
    // threshold, the score and the star flags are left as they are.
    void autoCalculateStarFirstStarValue();

    // Title and subtitle of the level-start pop-up, localized; empty when the level has no goals.
    std::vector<std::string> getGoalMessaging() const;

    // Every distinct cell of the current layouts, compared as stored (9 and "9" are two members).
    std::set<LayoutCell> getInitialZezuForPuzzle() const;
    std::set<LayoutCell> getInitialTilesForPuzzle() const;

    // The level as builder source text for the level content (editor export, diagnostic log).
    std::string description() const;
    std::string getPuzzleTypeString() const;
    std::optional<std::string> getPowerUpString() const;
    static std::optional<std::string> getGoalTypeStringWithGoalType(int goalType);
    std::string getIndexSyntax() const;
    static std::string getLayoutSyntax(const LayoutRef& layout);
    std::string getGoalListSyntax() const;

    // True when a layout holds a text cell that is not a decimal integer. Such a cell reads as the
    // integer its text begins with (often 0, a purple dot); it only comes from a damaged record,
    // so whoever restores a saved level drops the level instead of playing it.
    bool hasDamagedLayoutCells() const;

    int puzzleIndex() const { return puzzleIndex_; }
    const std::vector<int>& indexPrerequisitesForUnlock() const { return indexPrerequisitesForUnlock_; }
    const std::vector<int>& supplyCratesToExclude() const { return supplyCratesToExclude_; }
    int bonusPowerUpType() const { return bonusPowerUpType_; }
    int puzzleType() const { return puzzleType_; }
    int limiterAmount() const { return limiterAmount_; }
    int initialLimiterAmount() const { return initialLimiterAmount_; }
    const std::shared_ptr<KivoStarScore>& stars() const { return stars_; }
    const GoalList& goalsList() const { return goalsList_; }
    const std::vector<int>& dotIndexList() const { return dotIndexList_; }
    const LayoutRef& dotLayout() const { return dotLayout_; }
    const LayoutRef& tileLayout() const { return tileLayout_; }
    const LayoutRef& initialDotLayout() const { return initialDotLayout_; }
    const LayoutRef& initialTileLayout() const { return initialTileLayout_; }
    const std::optional<std::string>& tutorialPackName() const { return tutorialPackName_; }

    void setPuzzleIndex(int index) { puzzleIndex_ = index; }
    void setIndexPrerequisitesForUnlock(std::vector<int> indexes) { indexPrerequisitesForUnlock_ = std::move(indexes); }
    void setSupplyCratesToExclude(std::vector<int> powerUpTypes) { supplyCratesToExclude_ = std::move(powerUpTypes); }
    void setBonusPowerUpType(int powerUpType) { bonusPowerUpType_ = powerUpType; }
    void setPuzzleType(int puzzleType) { puzzleType_ = puzzleType; }
    void setLimiterAmount(int amount) { limiterAmount_ = amount; }
    void setInitialLimiterAmount(int amount) { initialLimiterAmount_ = amount; }
    void setStars(std::shared_ptr<KivoStarScore> stars) { stars_ = std::move(stars); }
    void setGoalsList(GoalList goals) { goalsList_ = std::move(goals); }
    void setDotIndexList(std::vector<int> dotCodes) { dotIndexList_ = std::move(dotCodes); }
    void setDotLayout(LayoutRef layout) { dotLayout_ = std::move(layout); }
    void setTileLayout(LayoutRef layout) { tileLayout_ = std::move(layout); }
    void setInitialDotLayout(LayoutRef layout) { initialDotLayout_ = std::move(layout); }
    void setInitialTileLayout(LayoutRef layout) { initialTileLayout_ = std::move(layout); }
    void setTutorialPackName(std::optional<std::string> name) { tutorialPackName_ = std::move(name); }

    // Archive: every field but tutorialPackName, in a fixed order; layout cells keep their form.
    std::string archiveClassName() const override { return kArchiveClassName; }
    void encodeWithCoder(plat::Coder& coder) const override;
    static std::shared_ptr<KivoPuzzle> initWithCoder(plat::Decoder& decoder);

private:
    void addFixedBoardGoals();
    void shareEqualLayouts();

    int puzzleIndex_ = 0;
    std::vector<int> indexPrerequisitesForUnlock_;
    std::vector<int> supplyCratesToExclude_;
    int bonusPowerUpType_ = 0;
    int puzzleType_ = kMoves;
    int limiterAmount_ = 0;
    int initialLimiterAmount_ = 0;
    std::shared_ptr<KivoStarScore> stars_;
    GoalList goalsList_;
    std::vector<int> dotIndexList_;
    LayoutRef dotLayout_;
    LayoutRef tileLayout_;
    LayoutRef initialDotLayout_;
    LayoutRef initialTileLayout_;
    std::optional<std::string> tutorialPackName_;
};

}  // namespace zel
