#pragma once
// The daily quest as a card: while the quest is open, its goal view, title, instruction and the
// reward it will pay; once its goal is reached, the reward itself: a row of supply crates that
// appear one by one with a lift, a spin and a flash, "lift.caf" with each.
//
// The card has no button. Its showing scene slides it on and off (the map lets any tap close it);
// paying the reward is the scene's business. The quest is read once, when the card is built.
//
// The crate reveal is scheduled when the card is built and runs from the moment the card enters
// the running scene, so its delays count from then: one crate at 0.5 s, two at 0.5 and 0.75 s,
// three with the middle one at 0.5 s and the sides (drawn closer to the middle) at 1.25 and 1.5 s.
//
// Sizes are phone values; an iPad doubles them.
#include <memory>
#include <string>
#include <vector>

#include "ui/PopUp.h"

namespace fw {
class Label;
class Sprite;
}  // namespace fw

namespace zel {

class KivoHUDQuestGoal;
class KPQuest;

class PopUpQuest : public PopUp {
public:
    static constexpr const char* kQuestIcon = "questIcon.png";
    static constexpr const char* kCrateIcon = "MiscIcon.png";
    static constexpr const char* kLiftSound = "lift.caf";
    static constexpr float kLiftVolume = 0.35f;
    static constexpr const char* kFlashFrameFormat = "questPop_%02d.png";
    static constexpr int kFlashFrames = 16;
    static constexpr double kFlashFrameSeconds = 0.025;
    static constexpr float kRevealedCrateScale = 0.8f;

    // A new card for the quest, its crate reveal scheduled.
    static std::shared_ptr<PopUpQuest> popUpWithQuest(std::shared_ptr<KPQuest> quest);
    void initWithQuest(std::shared_ptr<KPQuest> quest);

    // Whether the card shows the reward: the goal's current amount has reached its target.
    static bool isQuestComplete(const KPQuest& quest);
    // "QUEST REWARD – 2 SUPPLY CRATES" for an open quest, "2 SUPPLY CRATES EARNED" for a complete one.
    static std::string subtitleText(const KPQuest& quest);
    // Seconds after the card enters the scene at which crate `index` of a reward of `count` starts
    // its reveal; none for rewards above three.
    static std::vector<double> revealDelays(int count);

    const std::shared_ptr<KPQuest>& quest() const { return quest_; }
    // The crates of the reward row, in row order (none for an open quest).
    const std::vector<std::shared_ptr<fw::Sprite>>& supplyCrateIcons() const { return supplyCrateIcons_; }
    // The goal view of an open quest.
    const std::shared_ptr<KivoHUDQuestGoal>& hudGoal() const { return hudGoal_; }
    const std::shared_ptr<fw::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<fw::Label>& subtitleLabel() const { return subtitleLabel_; }

private:
    void addPopUpTitle(const std::string& title);
    void addMiddleContentForIncompleteQuest(fw::Node& band);
    void addMiddleContentForCompleteQuest(fw::Node& band);
    void addPopUpSubtitle();
    void supplyCrateAnimation();
    void unlockSupplyCrateIcon(fw::Sprite& icon, double delay);
    void unlockSupplyCrateIconOnSides(fw::Sprite& icon, double delay);
    // The grey disc a revealed crate rests on, at scale 0 under the icon.
    std::shared_ptr<fw::Sprite> addBadgeUnder(fw::Sprite& icon, int zBelow);
    std::shared_ptr<fw::Label> textLabel(const std::string& text, float phoneSize);

    std::shared_ptr<KPQuest> quest_;
    bool complete_ = false;
    std::vector<std::shared_ptr<fw::Sprite>> supplyCrateIcons_;
    std::shared_ptr<KivoHUDQuestGoal> hudGoal_;
    std::shared_ptr<fw::Label> titleLabel_;
    std::shared_ptr<fw::Label> subtitleLabel_;
};

}  // namespace zel
