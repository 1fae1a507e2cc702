/*
 * Holds one level goal: a type code, a target amount, and current and previous counts, with a
 * point value of unit value times target. goalWithType builds goals, while countOne and
 * resetPuzzleGoal move the current count. The other lookups turn a type code into a unit value, an
 * icon, a quest icon or a colour. The type and the three amounts are archived under matching keys
 * by encodeWithCoder and initWithCoder.
 */
#include "model/KivoPuzzleGoal.h"

#include <array>

#include "ArchiveFields.h"
#include "model/ColorFromHex.h"
#include "model/ThemeDotColor.h"

namespace zel {

namespace {

// Dot colour indexes of the theme.
constexpr int kPurpleColorIndex = 0;
constexpr int kGreenColorIndex = 3;
constexpr int kBlankColorIndex = 6;

// Shared by the squares goal icon and its quest icon, so both show the same tint.
constexpr fw::Color3B kSquaresTint{0x8A, 0x91, 0x9B};

// A dot icon at full scale with no sprite name and no tint.
GoalIcon dotIcon(GoalIconKind kind, int colorIndex = 0) { return GoalIcon{kind, colorIndex, 1.0f, {}, {}}; }

}  // namespace

// Sets only the type; the two-argument form adds the target and the point value.
std::shared_ptr<KivoPuzzleGoal> KivoPuzzleGoal::goalWithType(int goalType) {
    auto goal = std::make_shared<KivoPuzzleGoal>();
    goal->goalType_ = goalType;
    return goal;
}

std::shared_ptr<KivoPuzzleGoal> KivoPuzzleGoal::goalWithType(int goalType, int targetAmount) {
    auto goal = goalWithType(goalType);
    goal->targetAmount_ = targetAmount;
    // Filled in here, after the target, because getTotalPointValue reads targetAmount_:
    // kGoalPurple with target 25 gives 1 × 25 = 25.
    goal->totalPointValue_ = goal->getTotalPointValue();
    return goal;
}

int KivoPuzzleGoal::unitValueOfGoalType(int goalType) {
    if (goalType == kGoalAnyZezu || (goalType >= kGoalPurple && goalType <= kGoalYellow)) return 1;
    // Indexed by goalType - kGoalAnchors, so the types from kGoalAnchors to kGoalIce must span at
    // most seven codes; kGoalAnchors itself reads entry 0, which is 10.
    static constexpr std::array<int, 7> kFromAnchorsToIce{10, 10, 0, 0, 0, 0, 10};
    if (goalType >= kGoalAnchors && goalType <= kGoalIce) return kFromAnchorsToIce[goalType - kGoalAnchors];
    return 0;
}

// Dot codes without a case, such as 5 or 8, fall back to kGoalAnyZezu.
int KivoPuzzleGoal::getGoalTypeFromDotIndex(int dotCode) {
    switch (dotCode) {
        case 0: return kGoalPurple;
        case 1: return kGoalBlue;
        case 2: return kGoalRed;
        case 3: return kGoalGreen;
        case 4: return kGoalYellow;
        case 6: return kGoalBlankZezu;
        case 7: return kGoalAnchors;
        case 9: return kGoalFire;
        default: return kGoalAnyZezu;
    }
}

void KivoPuzzleGoal::countOne() {
    // The count stops at kMostAmount, so calls past it change nothing.
    if (currentAmount_ < kMostAmount) ++currentAmount_;
}

int KivoPuzzleGoal::getTotalPointValue() const { return unitValueOfGoalType(goalType_) * targetAmount_; }

// Type and target are kept; only the two counts return to 0.
void KivoPuzzleGoal::resetPuzzleGoal() {
    previousAmount_ = 0;
    currentAmount_ = 0;
}

std::optional<GoalIcon> KivoPuzzleGoal::getGoalIcon() const {
    switch (goalType_) {
        case kGoalAnyZezu: return dotIcon(GoalIconKind::BlankDot, kPurpleColorIndex);
        case kGoalSquares: return GoalIcon{GoalIconKind::Sprite, 0, 1.0f, "squaresQuest.png", kSquaresTint};
        case kGoalPurple:
        case kGoalBlue:
        case kGoalRed:
        case kGoalGreen:
        // The colour index is the offset from kGoalPurple, so the five colour types must be
        // consecutive codes; kGoalPurple gives index 0.
        case kGoalYellow: return dotIcon(GoalIconKind::PlainDot, goalType_ - kGoalPurple);
        case kGoalAnchors: return dotIcon(GoalIconKind::AnchorDot);
        case kGoalBigZezu: return dotIcon(GoalIconKind::BigDot, kPurpleColorIndex);
        case kGoalBlankZezu: return dotIcon(GoalIconKind::BlankDot, kBlankColorIndex);
        case kGoalFire: return dotIcon(GoalIconKind::FireDot);
        case kGoalBombs: return dotIcon(GoalIconKind::BombDot);
        // The only icon drawn at half scale.
        case kGoalBlocks: return GoalIcon{GoalIconKind::BlockTile, 0, 0.5f, {}, {}};
        case kGoalIce: return dotIcon(GoalIconKind::IceIcon);
        default: return std::nullopt;
    }
}

// Only these types have a quest icon; the colour goals and every other type give nullopt.
std::optional<QuestGoalIcon> KivoPuzzleGoal::getQuestGoalIcon() const {
    switch (goalType_) {
        case kGoalAnyZezu: return QuestGoalIcon{"zezuQuest.png", {}};
        case kGoalSquares: return QuestGoalIcon{"squaresQuest.png", kSquaresTint};
        case kGoalAnchors: return QuestGoalIcon{"anchorQuest.png", {}};
        case kGoalBlankZezu: return QuestGoalIcon{"blankQuest.png", {}};
        case kGoalFire: return QuestGoalIcon{"fireQuest.png", {}};
        case kGoalBombs: return QuestGoalIcon{"bombsQuest.png", {}};
        case kGoalBlocks: return QuestGoalIcon{"blockQuest.png", {}};
        case kGoalIce: return QuestGoalIcon{"iceQuest.png", {}};
        default: return std::nullopt;
    }
}

fw::Color4F KivoPuzzleGoal::getGoalColorFromGoalType(int goalType) {
    switch (goalType) {
        case kGoalPurple:
        case kGoalBlue:
        case kGoalRed:
        case kGoalGreen:
        case kGoalYellow: return themeDotColor(goalType - kGoalPurple);
        case kGoalAnchors: return colorFromHex(0x000000);
        case kGoalBlankZezu:
        case kGoalIce: return colorFromHex(0x8A919B);
        case kGoalFire: return colorFromHex(0xF28755);
        // Types without a case, such as kGoalSquares or kGoalBombs, take the theme's green dot
        // colour.
        default: return themeDotColor(kGreenColorIndex);
    }
}

void KivoPuzzleGoal::encodeWithCoder(plat::Coder& coder) const {
    encodeInt32(coder, "goalType", goalType_);
    encodeInt32(coder, "previousAmount", previousAmount_);
    encodeInt32(coder, "currentAmount", currentAmount_);
    encodeInt32(coder, "targetAmount", targetAmount_);
}

std::shared_ptr<KivoPuzzleGoal> KivoPuzzleGoal::initWithCoder(plat::Decoder& decoder) {
    auto goal = std::make_shared<KivoPuzzleGoal>();
    goal->goalType_ = decodeInt32(decoder, "goalType");
    goal->previousAmount_ = decodeInt32(decoder, "previousAmount");
    goal->currentAmount_ = decodeInt32(decoder, "currentAmount");
    goal->targetAmount_ = decodeInt32(decoder, "targetAmount");
    return goal;
}

}  // namespace zel
