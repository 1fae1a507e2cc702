// The level record in a keyed archive (the player's interrupted level, the editor's pack file).
#include "ArchiveFields.h"
#include "model/KivoPuzzle.h"

namespace zel {

void KivoPuzzle::encodeWithCoder(plat::Coder& coder) const {
    encodeInt32(coder, "puzzleIndex", puzzleIndex_);
    encodeIntegerList(coder, "indexPrerequisitesForUnlock", indexPrerequisitesForUnlock_);
    // A level without exclusions has none: no key, rather than an empty list.
    if (!supplyCratesToExclude_.empty()) encodeIntegerList(coder, "supplyCratesToExclude", supplyCratesToExclude_);
    encodeInt32(coder, "bonusPowerUpType", bonusPowerUpType_);
    encodeInt32(coder, "puzzleType", puzzleType_);
    encodeInt32(coder, "limiterAmount", limiterAmount_);
    encodeInt32(coder, "initialLimiterAmount", initialLimiterAmount_);
    coder.encodeObject("stars", stars_);
    coder.encodeObjects("goalsList", goalsList_);
    encodeIntegerList(coder, "dotIndexList", dotIndexList_);
    encodeLayout(coder, "dotLayout", dotLayout_);
    encodeLayout(coder, "tileLayout", tileLayout_);
    encodeLayout(coder, "initialDotLayout", initialDotLayout_);
    encodeLayout(coder, "initialTileLayout", initialTileLayout_);
}

namespace {

// Points `current` at `initial` when both hold the same cells, as they were one object when the
// level was written (layouts are immutable, so sharing changes nothing but memory).
void shareWhenEqual(LayoutRef& current, const LayoutRef& initial) {
    if (current && initial && current != initial && *current == *initial) current = initial;
}

}  // namespace

void KivoPuzzle::shareEqualLayouts() {
    shareWhenEqual(dotLayout_, initialDotLayout_);
    shareWhenEqual(tileLayout_, initialTileLayout_);
}

std::shared_ptr<KivoPuzzle> KivoPuzzle::initWithCoder(plat::Decoder& decoder) {
    auto puzzle = std::make_shared<KivoPuzzle>();
    puzzle->setPuzzleIndex(decodeInt32(decoder, "puzzleIndex"));
    puzzle->setIndexPrerequisitesForUnlock(decodeIntegerList(decoder, "indexPrerequisitesForUnlock"));
    puzzle->setSupplyCratesToExclude(decodeIntegerList(decoder, "supplyCratesToExclude"));
    puzzle->setBonusPowerUpType(decodeInt32(decoder, "bonusPowerUpType"));
    puzzle->setPuzzleType(decodeInt32(decoder, "puzzleType"));
    puzzle->setLimiterAmount(decodeInt32(decoder, "limiterAmount"));
    puzzle->setInitialLimiterAmount(decodeInt32(decoder, "initialLimiterAmount"));
    puzzle->setStars(decoder.decodeObjectOfClass<KivoStarScore>("stars"));
    GoalList goals = decoder.decodeObjectsOfClass<KivoPuzzleGoal>("goalsList").value_or(GoalList{});
    std::erase(goals, nullptr);  // a none entry is no goal
    puzzle->setGoalsList(std::move(goals));
    puzzle->setDotIndexList(decodeIntegerList(decoder, "dotIndexList"));
    puzzle->setDotLayout(decodeLayout(decoder, "dotLayout"));
    puzzle->setTileLayout(decodeLayout(decoder, "tileLayout"));
    puzzle->setInitialDotLayout(decodeLayout(decoder, "initialDotLayout"));
    puzzle->setInitialTileLayout(decodeLayout(decoder, "initialTileLayout"));
    puzzle->shareEqualLayouts();
    // A damaged cell is not said here: whoever plays the level asks the level check, whose one
    // refusal line names the cell.
    return puzzle;
}

}  // namespace zel
