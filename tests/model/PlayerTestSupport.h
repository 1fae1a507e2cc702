#pragma once
// Shared fixture of the player tests: the model fixture, the test level registry (TestPacks.h) and
// recording online services, so a test sees what the player model told the widget feed,
// analytics, Game Center and the social network.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ModelTestSupport.h"
#include "TestPacks.h"
#include "model/KPQuest.h"
#include "model/PlayerServices.h"
#include "platform/Coder.h"

namespace zel::test {

class RecordingServices : public PlayerServices {
public:
    std::vector<int> progressStored;
    std::vector<std::pair<int, std::optional<double>>> livesStored;
    std::vector<plat::Value> friendsStored;
    struct QuestInfo {
        std::string title, messaging, goalIcon, goalProgress;
    };
    std::vector<QuestInfo> questInfos;
    std::vector<double> nextQuestTimes;
    std::vector<std::string> errors;
    std::vector<int> levelsCompleteDimension;
    std::vector<std::string> questsCompleted;
    std::vector<std::pair<std::string, double>> achievements;
    bool connected = false;
    int uploads = 0;

    void storeUserProgress(int progress) override { progressStored.push_back(progress); }
    void storeLivesNum(int lives, std::optional<double> next) override { livesStored.emplace_back(lives, next); }
    void storeFriendsAndMe(const plat::Value& reply) override { friendsStored.push_back(reply); }
    void storeQuestInfo(const std::string& title, const std::string& messaging, const std::string& icon,
                        const std::string& progress) override {
        questInfos.push_back({title, messaging, icon, progress});
    }
    void storeQuestInfoWithTimeForNextQuest(double date) override { nextQuestTimes.push_back(date); }
    void tagEventErrorOfType(const std::string& type) override { errors.push_back(type); }
    void setCustomDimensionNumberOfLevelsComplete(int progress) override { levelsCompleteDimension.push_back(progress); }
    void tagEventQuestCompleted(const KPQuest& quest) override { questsCompleted.push_back(quest.questTitle()); }
    void submitAchievement(const std::string& id, double percent) override { achievements.emplace_back(id, percent); }
    bool isConnected() override { return connected; }
    void contactDB() override { ++uploads; }
};

class PlayerTest : public ModelTest {
protected:
    PlayerTest() : registry(installTestPacks()), services(std::make_shared<RecordingServices>()) {
        setPlayerServices(services);
    }
    ~PlayerTest() override { setPlayerServices(nullptr); }

    KivoPuzzlePackFactory& registry;
    std::shared_ptr<RecordingServices> services;
};

// An archived object of any class with whatever keys a test writes: archives as a damaged or an
// older build might have written them.
class RawRecord : public plat::Archivable {
public:
    RawRecord(std::string className, std::function<void(plat::Coder&)> keys)
        : className_(std::move(className)), keys_(std::move(keys)) {}
    std::string archiveClassName() const override { return className_; }
    void encodeWithCoder(plat::Coder& coder) const override { keys_(coder); }

private:
    std::string className_;
    std::function<void(plat::Coder&)> keys_;
};

}  // namespace zel::test
