#pragma once
// The fixed quest catalogue and the choice of quests: the first quest, a random daily quest, the
// quest of the quest tutorial, the kind of quest a level suits, and the levels on which the current
// quest can advance. Draws use the process-wide seeded sequence (plat::rand).
//
// Catalogue entries are shared: the daily quest handed out is the catalogue object itself (reset
// first), and a kind's common quest stands in the list nine times as one object.
#include <memory>
#include <vector>

#include "model/KPQuest.h"

namespace zel {

class KivoPuzzle;

class KPQuestFactory {
public:
    using QuestList = std::vector<std::shared_ptr<KPQuest>>;
    using PuzzleList = std::vector<std::shared_ptr<KivoPuzzle>>;

    static constexpr int kRandomDrawAttempts = 1001;

    static KPQuestFactory& sharedFactory();
    KPQuestFactory();  // builds the catalogue

    const QuestList& quests() const { return quests_; }

    // A daily quest for the player's progress and a level: on a coin flip either any catalogue quest
    // the progress has unlocked, or a quest of the level's kind. Reset before it is returned.
    std::shared_ptr<KPQuest> getRandomDailyQuestViaPlayerProgress(int progress, const KivoPuzzle* puzzle) const;
    // "First Quest": the level's kind, target 10, 3 crates.
    std::shared_ptr<KPQuest> getFirstQuestViaCurrenPuzzle(const KivoPuzzle* puzzle) const;
    // "Quest Apprentice": anchors, target 8, 2 crates.
    std::shared_ptr<KPQuest> getQuestForTutorial() const;
    // The goal type of the quests a level suits: 0 by default, 12 anchors, 15 fire, 17 blocks,
    // 18 ice, 14 blank zezu (later findings override earlier ones, in that order of search).
    static int getQuestGoalTypeForPuzzle(const KivoPuzzle* puzzle);
    std::shared_ptr<KPQuest> getRandomRelevantQuestForPuzzle(const KivoPuzzle* puzzle) const;
    // A uniformly drawn entry; none for an empty list (nothing is drawn then).
    static std::shared_ptr<KPQuest> getRandomQuestFromArray(const QuestList& list);
    // Whether playing the level can advance the quest.
    static bool isPuzzle(const KivoPuzzle& puzzle, const KPQuest& quest);
    // Levels 1 .. progress - 1 on which the local player's current quest can advance, in order;
    // empty without a quest.
    PuzzleList getRelevantPuzzlesForCurrentQuest() const;

    static QuestList getQuestsForZezu();
    static QuestList getQuestsForSquares();
    static QuestList getQuestsForAnchors();
    static QuestList getQuestsForIce();
    static QuestList getQuestsForFire();
    static QuestList getQuestsForBlocks();
    static QuestList getQuestsForBlankZezu();
    static QuestList getQuestsForBombs();
    // Appends one quest nine times.
    static void addMultipleQuests(const std::shared_ptr<KPQuest>& quest, QuestList& list);

private:
    void initializeQuests();
    QuestList quests_;
    // The catalogue by kind (the same objects as in quests_).
    QuestList zezu_, squares_, anchors_, ice_, fire_, blocks_, blankZezu_;
};

}  // namespace zel
