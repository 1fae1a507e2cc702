/*
 * Holds a level's play state: goals, star thresholds, the move or time limiter, and the dot and
 * tile layouts. Each layout has an initial copy that resetPuzzle restores. A win needs the first
 * star and every goal. Default goals depend on the mode. A fixed board gets one goal per distinct
 * spawn code, sized by that code's cells, with stars at a third, two thirds and all of a weighted
 * cell total. Other modes get a single score goal at the first star value.
 */
#include "model/KivoPuzzle.h"

#include <algorithm>
#include <map>

#include "TextFormat.h"
#include "platform/Localization.h"

namespace zel {

namespace {

constexpr int kNoDot = -1;
// An anchor cell adds kAnchorLayoutWeight to the fixed-board star total; any other dot adds 1, and
// a cell with no dot adds nothing.
constexpr int kAnchorDotCode = 7;
constexpr int kAnchorLayoutWeight = 10;

// Every distinct cell value across all rows; a null layout gives an empty set.
std::set<LayoutCell> distinctCells(const LayoutRef& layout) {
    std::set<LayoutCell> cells;
    if (!layout) return cells;
    for (const LayoutRow& row : *layout) cells.insert(row.begin(), row.end());
    return cells;
}

bool hasDamagedCell(const LayoutRef& layout) {
    if (!layout) return false;
    return std::any_of(layout->begin(), layout->end(), [](const LayoutRow& row) {
        return std::any_of(row.begin(), row.end(), [](const LayoutCell& cell) { return !cell.isWellFormed(); });
    });
}

// Title for a single goal. Only the score goal shows a number, the first star threshold: a
// threshold of 300 fills in 300.
std::string goalTitle(int goalType, int firstThreshold) {
    switch (goalType) {
        case kGoalAnyZezu: return formatText(plat::localized("Score %ld points"), {std::to_string(firstThreshold)});
        case kGoalPurpleSquares:
        case kGoalBlueSquares:
        case kGoalRedSquares:
        case kGoalGreenSquares:
        case kGoalYellowSquares: return plat::localized("Make These Squares");
        case kGoalAnchors: return plat::localized("Sink The Anchors");
        case kGoalBlankZezu: return plat::localized("Connect Blank Zezu");
        case kGoalFire: return plat::localized("Douse The Fires");
        case kGoalBombs: return plat::localized("Create The Bombs");
        case kGoalBlocks: return plat::localized("Break The Blocks");
        case kGoalIce: return plat::localized("Break The Ice");
        case kGoalMagnets: return plat::localized("Connect All Magnets");
        default: return plat::localized("Connect The Zezu");
    }
}

}  // namespace

bool KivoPuzzle::firstStarAchieved() const { return stars_ && stars_->starAchieved1(); }

// A goal counts once its current amount reaches its target.
int KivoPuzzle::getNumberOfGoalsAccomplished() const {
    return static_cast<int>(std::count_if(goalsList_.begin(), goalsList_.end(), [](const auto& goal) {
        return goal->currentAmount() >= goal->targetAmount();
    }));
}

// With no goals this is 0 == 0 and so true, and the win then rests on the first star.
bool KivoPuzzle::allGoalsHaveBeenAccomplished() const {
    return getNumberOfGoalsAccomplished() == static_cast<int>(goalsList_.size());
}

bool KivoPuzzle::checkForPuzzleWin() const { return firstStarAchieved() && allGoalsHaveBeenAccomplished(); }

// The limiter is restored only once a tick has recorded a starting amount; a puzzle never ticked
// keeps its amount. The layouts go back by sharing the initial objects.
void KivoPuzzle::resetPuzzle() {
    if (initialLimiterAmount_ != 0) limiterAmount_ = initialLimiterAmount_;
    if (stars_) stars_->resetStarScore();
    for (const auto& goal : goalsList_) goal->resetPuzzleGoal();
    dotLayout_ = initialDotLayout_;
    tileLayout_ = initialTileLayout_;
}

// The first tick records the starting amount: a limiter of 20 records 20 and drops to 19, and
// later ticks leave the record alone.
void KivoPuzzle::tickDownPuzzleLimiterAmount() {
    if (initialLimiterAmount_ == 0) initialLimiterAmount_ = limiterAmount_;
    limiterAmount_ -= 1;
}

// A fixed board always rebuilds its goals and stars from the layout. Other modes add a score goal,
// at the first star value or at 0 without stars, only when no goal exists.
void KivoPuzzle::addDefaultGoals() {
    if (puzzleType_ == kFixed) {
        addFixedBoardGoals();
        return;
    }
    if (goalsList_.empty()) {
        const int target = stars_ ? stars_->starValue1() : 0;
        goalsList_ = {KivoPuzzleGoal::goalWithType(kGoalAnyZezu, target)};
    }
}

// Example: a spawn list {2, 0, 2} and a layout of three 0s, two 2s, one anchor and one empty cell
// give goals for code 2 (2 cells) then code 0 (3). The total is 3 + 2 + 10 = 15, so the stars are
// 4, 9 and 15 after truncation.
void KivoPuzzle::addFixedBoardGoals() {
    // Distinct spawn codes in the order they first appear; each counts its cells in the layout.
    std::vector<int> codes;
    for (int code : dotIndexList_) {
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    std::map<int, int> countOfCode;
    int layoutTotal = 0;
    const std::size_t rows = dotLayout_ ? dotLayout_->size() : 0;
    // Columns come from row 0, so cells of longer rows past that width are never counted.
    const std::size_t columns = rows > 0 ? (*dotLayout_)[0].size() : 0;
    for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t r = 0; r < rows; ++r) {
            const LayoutRow& row = (*dotLayout_)[r];
            if (c >= row.size()) continue;  // a ragged layout: missing cells hold nothing
            const int code = row[c].intValue();
            ++countOfCode[code];
            if (code != kNoDot) layoutTotal += code == kAnchorDotCode ? kAnchorLayoutWeight : 1;
        }
    }
    GoalList goals;
    for (int code : codes) {
        goals.push_back(KivoPuzzleGoal::goalWithType(KivoPuzzleGoal::getGoalTypeFromDotIndex(code), countOfCode[code]));
    }
    goalsList_ = std::move(goals);
    stars_ = KivoStarScore::starsWithValue1(static_cast<int>(layoutTotal * 0.33), static_cast<int>(layoutTotal * 0.66),
                                            layoutTotal);
}

// The first star is the sum of the goals' point values, and each further star adds two points per
// limiter unit: 50 points with 10 moves gives 50, 70 and 90. Without stars nothing changes.
void KivoPuzzle::autoCalculateStarFirstStarValue() {
    if (!stars_) return;
    int pointTotal = 0;
    for (const auto& goal : goalsList_) pointTotal += goal->totalPointValue();
    stars_->setStarValue1(pointTotal);
    stars_->setStarValue2(pointTotal + 2 * limiterAmount_);
    stars_->setStarValue3(pointTotal + 4 * limiterAmount_);
}

// A fixed board gets a fixed pair of lines. Otherwise the title is generic for several goals or
// comes from goalTitle for one. The subtitle names the limiter, as in " in 20 Moves ", and any
// mode but moves says Seconds. With no goals the list is empty.
std::vector<std::string> KivoPuzzle::getGoalMessaging() const {
    if (puzzleType_ == kFixed) {
        return {plat::localized("Connect All The Zezu"), plat::localized("Don't Leave Any Behind")};
    }
    if (goalsList_.empty()) return {};
    const int firstThreshold = stars_ ? stars_->starValue1() : 0;
    std::string title = goalsList_.size() > 1 ? plat::localized("Complete Objectives")
                                              : goalTitle(goalsList_.front()->goalType(), firstThreshold);
    std::string subtitle = formatText(plat::localized(" %@ %ld %@ "),
                                      {plat::localized("in"), std::to_string(limiterAmount_),
                                       plat::localized(puzzleType_ == kMoves ? "Moves" : "Seconds")});
    return {std::move(title), std::move(subtitle)};
}

// Distinct values of the current layouts, not the initial ones.
std::set<LayoutCell> KivoPuzzle::getInitialZezuForPuzzle() const { return distinctCells(dotLayout_); }

std::set<LayoutCell> KivoPuzzle::getInitialTilesForPuzzle() const { return distinctCells(tileLayout_); }

// All four layouts are checked, so a damaged cell in a restore copy is found before a reset would
// bring it back.
bool KivoPuzzle::hasDamagedLayoutCells() const {
    return hasDamagedCell(dotLayout_) || hasDamagedCell(tileLayout_) || hasDamagedCell(initialDotLayout_) ||
           hasDamagedCell(initialTileLayout_);
}

}  // namespace zel
