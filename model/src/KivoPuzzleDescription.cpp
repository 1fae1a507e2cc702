// The level text: a level as builder statements of the level content, ready to paste into a
// pack's level list (`returnArr`). Cells are written by their integer value whatever their form.
#include <string>

#include "model/KivoPuzzle.h"

namespace zel {

namespace {

// A comment line of dashes that frames each level's heading, so pasted levels stand apart.
const std::string kSeparator = "//" + std::string(96, '-');

// Each value is followed by a comma, the last one included, which a C++ brace list accepts: {0, 1,
// 2} becomes "{0,1,2,}" and an empty list becomes "{}".
std::string listLiteral(const std::vector<int>& values) {
    std::string out = "{";
    for (int value : values) out += std::to_string(value) + ",";
    return out + "}";
}

// Same form as listLiteral, with one entry per cell through intValue, so every cell form is
// written as its integer.
std::string rowLiteral(const LayoutRow& row) {
    std::string out = "{";
    for (const LayoutCell& cell : row) out += std::to_string(cell.intValue()) + ",";
    return out + "}";
}

// A name of the level text, or the plain code where none is defined, so the text still builds
// the same level.
std::string nameOrCode(const std::optional<std::string>& name, int code) {
    return name ? *name : std::to_string(code);
}

}  // namespace

// Every type other than kMoves and kTimed is written as kFixed, so an unknown code is not kept as
// its number.
std::string KivoPuzzle::getPuzzleTypeString() const {
    switch (puzzleType_) {
        case kMoves: return "kMoves";
        case kTimed: return "kTimed";
        default: return "kFixed";
    }
}

// Codes without a case give nullopt, and description then writes the plain number through
// nameOrCode.
std::optional<std::string> KivoPuzzle::getPowerUpString() const {
    switch (bonusPowerUpType_) {
        case 0: return "kMoves";
        case 1: return "kTimed";
        case kBombPlacer: return "kBombPlacer";
        case kExpander: return "kExpander";
        default: return std::nullopt;
    }
}

// Unlisted types give nullopt, so getGoalListSyntax writes their number instead of a name.
std::optional<std::string> KivoPuzzle::getGoalTypeStringWithGoalType(int goalType) {
    switch (goalType) {
        case kPurpleDot: return "kPurpleDot";
        case kBlueDot: return "kBlueDot";
        case kRedDot: return "kRedDot";
        case kGreenDot: return "kGreenDot";
        case kYellowDot: return "kYellowDot";
        case kAnchorDot: return "kAnchorDot";
        case kBlankDot: return "kBlankDot";
        case kIceTile: return "kIceTile";
        default: return std::nullopt;
    }
}

std::string KivoPuzzle::getIndexSyntax() const { return listLiteral(dotIndexList_); }

// Rows are joined by ",\n" with no trailing comma: two rows of cells 1 and 2 give
// "makeLayout({{1,1,},\n{2,2,}})", and a null layout gives "makeLayout({})".
std::string KivoPuzzle::getLayoutSyntax(const LayoutRef& layout) {
    std::string out = "makeLayout({";
    if (layout) {
        for (std::size_t r = 0; r < layout->size(); ++r) {
            if (r > 0) out += ",\n";
            out += rowLiteral((*layout)[r]);
        }
    }
    return out + "})";
}

std::string KivoPuzzle::getGoalListSyntax() const {
    std::string out = "{";
    for (std::size_t i = 0; i < goalsList_.size(); ++i) {
        // Each entry is dereferenced, so goalsList_ must hold no null goal; an unnamed type 42
        // with target 25 becomes "KivoPuzzleGoal::goalWithType(42, 25)".
        const KivoPuzzleGoal& goal = *goalsList_[i];
        if (i > 0) out += ",\n";
        out += "KivoPuzzleGoal::goalWithType(" +
               nameOrCode(getGoalTypeStringWithGoalType(goal.goalType()), goal.goalType()) + ", " +
               std::to_string(goal.targetAmount()) + ")";
    }
    return out + "}";
}

std::string KivoPuzzle::description() const {
    std::string text;
    // Each line is preceded by a newline, so the first, empty line leaves a blank line before the
    // separator.
    auto line = [&text](const std::string& content) { text += "\n" + content; };
    line("");
    line(kSeparator);
    line("// Level " + std::to_string(puzzleIndex_));
    line(kSeparator);
    line("l = std::make_shared<KivoPuzzle>();");
    line("l->setPuzzleType(" + getPuzzleTypeString() + ");");
    line("l->setDotIndexList(" + getIndexSyntax() + ");");
    line("l->setInitialDotLayout(" + getLayoutSyntax(dotLayout_) + "); l->setDotLayout(l->initialDotLayout());");
    // With no tile layout, or an empty one, the pasted level sets no tiles at all.
    if (tileLayout_ && !tileLayout_->empty()) {
        line("l->setInitialTileLayout(" + getLayoutSyntax(tileLayout_) +
             "); l->setTileLayout(l->initialTileLayout());");
    }
    // A level without stars is written with 0, 0, 0, so the line is still complete.
    const int value1 = stars_ ? stars_->starValue1() : 0;
    const int value2 = stars_ ? stars_->starValue2() : 0;
    const int value3 = stars_ ? stars_->starValue3() : 0;
    line("l->setStars(KivoStarScore::starsWithValue1(" + std::to_string(value1) + ", " + std::to_string(value2) + ", " +
         std::to_string(value3) + "));");
    line("l->setGoalsList(" + getGoalListSyntax() + ");");
    line("l->setLimiterAmount(" + std::to_string(limiterAmount_) + ");");
    line("l->autoCalculateStarFirstStarValue();");
    line("returnArr.push_back(l);");
    // Code 0 writes no line; any other code is written by name or as its number.
    if (bonusPowerUpType_ != 0) {
        line("l->setBonusPowerUpType(" + nameOrCode(getPowerUpString(), bonusPowerUpType_) + ");");
    }
    return text + "\n";
}

}  // namespace zel
