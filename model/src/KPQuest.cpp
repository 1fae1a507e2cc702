/*
 * Holds one quest: a localized title, a goal with a target amount, a reward, the level that
 * unlocks it and a first-showing flag. It also turns goal types into localized phrases for the
 * quest texts. Quests are archived field by field under fixed keys, and decoding reads missing
 * numbers as 0 and a missing title as empty. Goal types unknown here produce empty phrases rather
 * than failing.
 */
#include "model/KPQuest.h"

#include "ArchiveFields.h"
#include "platform/Localization.h"

namespace zel {

namespace {

struct QuestWords {
    const char* phrase;
    const char* noun;
};

// Colour-specific goals share the words of their general kind. An unknown type gives null words,
// which localizedOrEmpty turns into empty strings.
QuestWords wordsForGoalType(int goalType) {
    switch (goalType) {
        case kGoalAnyZezu:
        case kGoalPurple:
        case kGoalBlue:
        case kGoalRed:
        case kGoalGreen:
        case kGoalYellow: return {"Connect Zezu", "Zezu Connected"};
        case kGoalSquares:
        case kGoalPurpleSquares:
        case kGoalBlueSquares:
        case kGoalRedSquares:
        case kGoalGreenSquares:
        case kGoalYellowSquares: return {"Make Squares", "Squares Made"};
        case kGoalAnchors: return {"Sink Anchors", "Anchors Sunk"};
        case kGoalBlankZezu: return {"Connect Blanks", "Blanks Connected"};
        case kGoalFire: return {"Douse Fires", "Fires Doused"};
        case kGoalBombs: return {"Create A Bomb", "Bomb Made"};
        case kGoalBlocks: return {"Smash Blocks", "Blocks Smashed"};
        case kGoalIce: return {"Break Ice", "Ice Cracked"};
        default: return {nullptr, nullptr};
    }
}

std::string localizedOrEmpty(const char* english) { return english ? plat::localized(english) : std::string(); }

}  // namespace

std::shared_ptr<KPQuest> KPQuest::questWithTitle(const std::string& englishTitle, int goalType, int targetAmount,
                                                 int rewardQuantity, int levelRequiredForUnlock) {
    auto quest = std::make_shared<KPQuest>();
    // The title is localized at creation, so the stored and archived title is already translated
    // text.
    quest->questTitle_ = plat::localized(englishTitle);
    quest->questGoal_ = KivoPuzzleGoal::goalWithType(goalType, targetAmount);
    quest->rewardQuantity_ = rewardQuantity;
    quest->levelRequiredForUnlock_ = levelRequiredForUnlock;
    return quest;
}

// Marks the quest as new again and zeroes both the previous and the current progress. A quest with
// no goal only gets the flag set.
void KPQuest::resetQuest() {
    showingQuestForFirstTime_ = true;
    if (!questGoal_) return;
    questGoal_->setPreviousAmount(0);
    questGoal_->setCurrentAmount(0);
}

std::string KPQuest::questPhraseForGoalType(int goalType) { return localizedOrEmpty(wordsForGoalType(goalType).phrase); }

std::string KPQuest::questNounForGoalType(int goalType) { return localizedOrEmpty(wordsForGoalType(goalType).noun); }

// Without a goal, the type -1 yields an empty phrase, which leaves only a space followed by the
// localized "On Any Level".
std::string KPQuest::getQuestMessaging() const {
    const int type = questGoal_ ? questGoal_->goalType() : -1;
    return questPhraseForGoalType(type) + " " + plat::localized("On Any Level");
}

// Reads as the target followed by the localized noun, such as "150 Zezu Connected" for a 150-zezu
// goal. With no goal it gives "0 " followed by an empty noun.
std::string KPQuest::getQuestCompletedMessaging() const {
    const int type = questGoal_ ? questGoal_->goalType() : -1;
    const int target = questGoal_ ? questGoal_->targetAmount() : 0;
    return std::to_string(target) + " " + questNounForGoalType(type);
}

void KPQuest::encodeWithCoder(plat::Coder& coder) const {
    coder.encodeString("questTitle", questTitle_);
    coder.encodeObject("questGoal", questGoal_);
    coder.encodeInteger("rewardQuantity", rewardQuantity_);
    coder.encodeInteger("levelRequiredForUnlock", levelRequiredForUnlock_);
    coder.encodeBool("showingQuestForFirstTime", showingQuestForFirstTime_);
}

std::shared_ptr<KPQuest> KPQuest::initWithCoder(plat::Decoder& decoder) {
    auto quest = std::make_shared<KPQuest>();
    quest->questTitle_ = decoder.decodeString("questTitle").value_or("");
    // The goal comes back only if the archive holds an object of that class. resetQuest and the
    // message methods both accept a missing goal.
    quest->questGoal_ = decoder.decodeObjectOfClass<KivoPuzzleGoal>("questGoal");
    quest->rewardQuantity_ = decodeInt32(decoder, "rewardQuantity");
    quest->levelRequiredForUnlock_ = decodeInt32(decoder, "levelRequiredForUnlock");
    quest->showingQuestForFirstTime_ = decodeBool(decoder, "showingQuestForFirstTime");
    return quest;
}

}  // namespace zel
