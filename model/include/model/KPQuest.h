#pragma once
// A daily quest: reach a count of one kind of event (its goal) on any level, for supply crates.
// The catalogue and the choice of quests are KPQuestFactory's; the cycle is KPQuestManager's.
#include <memory>
#include <string>

#include "model/KivoPuzzleGoal.h"
#include "platform/Archivable.h"

namespace plat {
class Decoder;
}  // namespace plat

namespace zel {

class KPQuest : public plat::Archivable {
public:
    static constexpr const char* kArchiveClassName = "KPQuest";

    KPQuest() = default;
    // A quest with a new goal; the title is localized here.
    static std::shared_ptr<KPQuest> questWithTitle(const std::string& englishTitle, int goalType, int targetAmount,
                                                   int rewardQuantity, int levelRequiredForUnlock);

    // To be introduced again, its progress back to 0.
    void resetQuest();
    // "<phrase of the goal type> On Any Level", localized.
    std::string getQuestMessaging() const;
    // "<target> <noun of the goal type>", localized.
    std::string getQuestCompletedMessaging() const;
    // Localized phrase and noun of a goal type; empty for types no quest uses.
    static std::string questPhraseForGoalType(int goalType);
    static std::string questNounForGoalType(int goalType);

    const std::string& questTitle() const { return questTitle_; }
    const std::shared_ptr<KivoPuzzleGoal>& questGoal() const { return questGoal_; }
    int levelRequiredForUnlock() const { return levelRequiredForUnlock_; }
    int rewardQuantity() const { return rewardQuantity_; }
    bool showingQuestForFirstTime() const { return showingQuestForFirstTime_; }
    void setQuestTitle(std::string title) { questTitle_ = std::move(title); }
    void setQuestGoal(std::shared_ptr<KivoPuzzleGoal> goal) { questGoal_ = std::move(goal); }
    void setLevelRequiredForUnlock(int level) { levelRequiredForUnlock_ = level; }
    void setRewardQuantity(int quantity) { rewardQuantity_ = quantity; }
    void setShowingQuestForFirstTime(bool showing) { showingQuestForFirstTime_ = showing; }

    std::string archiveClassName() const override { return kArchiveClassName; }
    void encodeWithCoder(plat::Coder& coder) const override;
    // A quest read without a goal is kept as read; the player record drops it (KivoPuzzlePlayerMe).
    static std::shared_ptr<KPQuest> initWithCoder(plat::Decoder& decoder);

private:
    std::string questTitle_;
    std::shared_ptr<KivoPuzzleGoal> questGoal_;
    int levelRequiredForUnlock_ = 0;
    int rewardQuantity_ = 0;
    bool showingQuestForFirstTime_ = true;
};

}  // namespace zel
