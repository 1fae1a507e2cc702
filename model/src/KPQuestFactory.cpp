/*
 * Builds the quest catalogue once, in the shared factory's constructor, and draws quests from it
 * for the daily quest, the first quest and the tutorial. Each kind's list holds its common quest
 * nine times and its harder quest once, so the common one comes up nine draws in ten. Those nine
 * entries are one shared object, so resetting a drawn quest resets that catalogue entry. A
 * puzzle's layouts, goals and spawn list decide which kind of quest fits it, and isPuzzle checks
 * the reverse: whether a level suits a given quest.
 */
#include "model/KPQuestFactory.h"

#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace zel {

namespace {

constexpr int kCommonQuestCopies = 9;

// Dot and tile codes the quest kinds look for.
constexpr int kAnchorDotCode = 7;
constexpr int kFireDotCode = 9;
constexpr int kBlankDotCode = 6;
// This tile code shares its number with the fire dot code, but it is only ever looked for in the
// tile layout.
constexpr int kBlockTileCode = 9;
// Tile codes 1 through 3, inclusive, all count as ice.
constexpr int kFirstIceTileCode = 1;
constexpr int kLastIceTileCode = 3;

struct QuestRow {
    const char* title;
    int goalType;
    int target;
    int reward;
    int fromLevel;
};

// A kind: its common quest (nine times in the catalogue) and its harder quest (once).
KPQuestFactory::QuestList kindList(const QuestRow& common, const QuestRow& harder) {
    KPQuestFactory::QuestList list;
    KPQuestFactory::addMultipleQuests(
        KPQuest::questWithTitle(common.title, common.goalType, common.target, common.reward, common.fromLevel), list);
    list.push_back(KPQuest::questWithTitle(harder.title, harder.goalType, harder.target, harder.reward, harder.fromLevel));
    return list;
}

// Null entries in the goal list are skipped.
bool hasGoalOfType(const KivoPuzzle& puzzle, int goalType) {
    for (const auto& goal : puzzle.goalsList()) {
        if (goal && goal->goalType() == goalType) return true;
    }
    return false;
}

// Visits every cell of every row as an integer; a null layout visits nothing.
template <class Visit>
void forEachCell(const LayoutRef& layout, Visit visit) {
    if (!layout) return;
    for (const LayoutRow& row : *layout) {
        for (const LayoutCell& cell : row) visit(cell.intValue());
    }
}

bool layoutHolds(const LayoutRef& layout, int code) {
    bool found = false;
    forEachCell(layout, [&](int cell) { found = found || cell == code; });
    return found;
}

// Looks in the puzzle's list of dots that can appear, not in its starting layout.
bool spawns(const KivoPuzzle& puzzle, int dotCode) {
    for (int code : puzzle.dotIndexList()) {
        if (code == dotCode) return true;
    }
    return false;
}

void append(KPQuestFactory::QuestList& to, const KPQuestFactory::QuestList& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

KPQuestFactory& KPQuestFactory::sharedFactory() {
    static KPQuestFactory factory;
    return factory;
}

KPQuestFactory::KPQuestFactory() { initializeQuests(); }

KPQuestFactory::QuestList KPQuestFactory::getQuestsForZezu() {
    return kindList({"Zezu Master", kGoalAnyZezu, 150, 1, 1}, {"Zezu Explorer", kGoalAnyZezu, 300, 2, 1});
}
KPQuestFactory::QuestList KPQuestFactory::getQuestsForSquares() {
    return kindList({"Jack o' Squares", kGoalSquares, 8, 1, 1}, {"King o' Squares", kGoalSquares, 14, 2, 1});
}
KPQuestFactory::QuestList KPQuestFactory::getQuestsForAnchors() {
    return kindList({"Deep Sea Diver", kGoalAnchors, 12, 1, 11}, {"Snorkeling Scallywag", kGoalAnchors, 18, 2, 11});
}
KPQuestFactory::QuestList KPQuestFactory::getQuestsForIce() {
    return kindList({"Snowman Maker", kGoalIce, 18, 1, 36}, {"Ice Breaker", kGoalIce, 28, 2, 36});
}
KPQuestFactory::QuestList KPQuestFactory::getQuestsForFire() {
    return kindList({"Flame Juggler", kGoalFire, 35, 1, 61}, {"Fire Fighter", kGoalFire, 50, 2, 61});
}
KPQuestFactory::QuestList KPQuestFactory::getQuestsForBlocks() {
    return kindList({"Block Fighter", kGoalBlocks, 25, 1, 86}, {"Block Soldier", kGoalBlocks, 40, 2, 86});
}
KPQuestFactory::QuestList KPQuestFactory::getQuestsForBlankZezu() {
    return kindList({"Space Ranger", kGoalBlankZezu, 18, 1, 136}, {"Time Traveler", kGoalBlankZezu, 36, 2, 136});
}
KPQuestFactory::QuestList KPQuestFactory::getQuestsForBombs() {
    return {KPQuest::questWithTitle("Bomber Man", kGoalBombs, 1, 1, 1)};
}

void KPQuestFactory::addMultipleQuests(const std::shared_ptr<KPQuest>& quest, QuestList& list) {
    for (int k = 0; k < kCommonQuestCopies; ++k) list.push_back(quest);
}

// quests_ holds the seven kinds' lists back to back, 70 entries in all. The bombs list is built
// only on request and is not part of it.
void KPQuestFactory::initializeQuests() {
    zezu_ = getQuestsForZezu();
    squares_ = getQuestsForSquares();
    anchors_ = getQuestsForAnchors();
    ice_ = getQuestsForIce();
    fire_ = getQuestsForFire();
    blocks_ = getQuestsForBlocks();
    blankZezu_ = getQuestsForBlankZezu();
    quests_.clear();
    for (const QuestList* kind : {&zezu_, &squares_, &anchors_, &ice_, &fire_, &blocks_, &blankZezu_}) append(quests_, *kind);
}

// Later checks override earlier ones, so their order sets the priority. An anchor goal or dot
// comes first, then fire dots, then ice tiles, which cannot replace fire or blocks, then block
// tiles. Last comes any blank dot in the spawn list, which wins over everything. Within the dot
// scan, the last matching cell decides between anchors and fire. For example, fire dots plus ice
// tiles give fire, and ice tiles plus a blank spawn give blank zezu. A null puzzle, or one with
// none of these, gives the any-zezu kind.
int KPQuestFactory::getQuestGoalTypeForPuzzle(const KivoPuzzle* puzzle) {
    int kind = kGoalAnyZezu;
    if (!puzzle) return kind;
    if (hasGoalOfType(*puzzle, kGoalAnchors)) kind = kGoalAnchors;
    forEachCell(puzzle->dotLayout(), [&](int code) {
        if (code == kAnchorDotCode) kind = kGoalAnchors;
        if (code == kFireDotCode) kind = kGoalFire;
    });
    forEachCell(puzzle->tileLayout(), [&](int code) {
        if (code >= kFirstIceTileCode && code <= kLastIceTileCode && kind != kGoalFire && kind != kGoalBlocks) kind = kGoalIce;
        if (code == kBlockTileCode) kind = kGoalBlocks;
    });
    if (spawns(*puzzle, kBlankDotCode)) kind = kGoalBlankZezu;
    return kind;
}

// The any-zezu kind draws from the zezu and squares lists together, 20 entries in all.
std::shared_ptr<KPQuest> KPQuestFactory::getRandomRelevantQuestForPuzzle(const KivoPuzzle* puzzle) const {
    switch (getQuestGoalTypeForPuzzle(puzzle)) {
        case kGoalAnchors: return getRandomQuestFromArray(anchors_);
        case kGoalBlankZezu: return getRandomQuestFromArray(blankZezu_);
        case kGoalFire: return getRandomQuestFromArray(fire_);
        case kGoalBlocks: return getRandomQuestFromArray(blocks_);
        case kGoalIce: return getRandomQuestFromArray(ice_);
        default: {
            QuestList both = zezu_;
            append(both, squares_);
            return getRandomQuestFromArray(both);
        }
    }
}

// An empty list logs an error and returns null; otherwise the index is rand() modulo the list
// size.
std::shared_ptr<KPQuest> KPQuestFactory::getRandomQuestFromArray(const QuestList& list) {
    if (list.empty()) {
        plat::logError("A quest was to be drawn from an empty list");
        return nullptr;
    }
    return list[static_cast<std::size_t>(plat::rand()) % list.size()];
}

// A coin flip on the low bit of rand() picks the branch. The random branch draws from the whole
// catalogue up to kRandomDrawAttempts times and stops at the first quest already unlocked at this
// progress. If none qualifies, the last draw is kept anyway. Whichever quest is chosen is reset
// before it is returned.
std::shared_ptr<KPQuest> KPQuestFactory::getRandomDailyQuestViaPlayerProgress(int progress, const KivoPuzzle* puzzle) const {
    std::shared_ptr<KPQuest> quest;
    if ((plat::rand() & 1) == 1) {
        for (int draw = 0; draw < kRandomDrawAttempts; ++draw) {
            quest = getRandomQuestFromArray(quests_);
            if (quest && quest->levelRequiredForUnlock() <= progress) break;
        }
        plat::logDebug("Random!");
    } else {
        quest = getRandomRelevantQuestForPuzzle(puzzle);
        plat::logDebug("Relevant!");
    }
    if (quest) quest->resetQuest();
    return quest;
}

std::shared_ptr<KPQuest> KPQuestFactory::getFirstQuestViaCurrenPuzzle(const KivoPuzzle* puzzle) const {
    // The first quest matches the current puzzle's kind, with target 10, reward 3 and unlock level
    // 15.
    return KPQuest::questWithTitle("First Quest", getQuestGoalTypeForPuzzle(puzzle), 10, 3, 15);
}

std::shared_ptr<KPQuest> KPQuestFactory::getQuestForTutorial() const {
    auto quest = KPQuest::questWithTitle("Quest Apprentice", kGoalAnchors, 8, 2, 11);
    quest->setShowingQuestForFirstTime(true);
    return quest;
}

// Anchor and ice quests need a goal of that type on the level. Fire, blocks and blank-zezu quests
// need the matching dot, tile or spawn code. Unknown types, and quests without a goal, match no
// level.
bool KPQuestFactory::isPuzzle(const KivoPuzzle& puzzle, const KPQuest& quest) {
    if (!quest.questGoal()) return false;
    switch (quest.questGoal()->goalType()) {
        case kGoalAnchors: return hasGoalOfType(puzzle, kGoalAnchors);
        case kGoalIce: return hasGoalOfType(puzzle, kGoalIce);
        case kGoalFire: return layoutHolds(puzzle.dotLayout(), kFireDotCode);
        case kGoalBlocks: return layoutHolds(puzzle.tileLayout(), kBlockTileCode);
        case kGoalBlankZezu: return spawns(puzzle, kBlankDotCode);
        // Squares and bombs can be made on any level: a player sent to "a level for this quest" must
        // find one.
        case kGoalAnyZezu:
        case kGoalSquares:
        case kGoalBombs: return true;
        default: return false;
    }
}

// Scans levels by 1-based global index, from 1 up to one below the player's progress, capped at
// the total puzzle count. For example, progress 12 with 200 puzzles checks levels 1 to 11. With no
// current quest the list is empty.
KPQuestFactory::PuzzleList KPQuestFactory::getRelevantPuzzlesForCurrentQuest() const {
    PuzzleList relevant;
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    const auto& quest = me->currentQuest();
    if (!quest) return relevant;
    auto& registry = KivoPuzzlePackFactory::sharedFactory();
    const int last = std::min(me->getProgress() - 1, registry.getTotalPuzzlesNum());
    for (int level = 1; level <= last; ++level) {
        const auto puzzle = registry.getPuzzleByGlobalPuzzleIndex(level);
        if (puzzle && isPuzzle(*puzzle, *quest)) relevant.push_back(puzzle);
    }
    return relevant;
}

}  // namespace zel
