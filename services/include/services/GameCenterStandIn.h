#pragma once
// Game Center where there is none (the desktop): every answer comes on a later pass of the main run
// loop, as the real service's do, and the achievements are kept per player in one file of the data
// folder ("game_center_achievements.json": player id -> achievement id -> percent), read when
// first needed and written after each change. The file follows the player record's rule
// (plat::DataFile): one that cannot be read is kept and never written over, the achievements then
// living in memory for the run; a damaged one is moved aside.
//
// Nobody is signed in until the manager installs its authenticate handler: then, on a later pass,
// the player given at construction (none: nobody can sign in) is signed in, the handler is called
// and the manager hears of the change. While nobody is signed in loads and reports fail.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DataFile.h"
#include "platform/Value.h"
#include "services/GCManager.h"

namespace zel {

class GameCenterStandIn : public GCManager::GameCenter {
public:
    static constexpr const char* kFileName = "game_center_achievements.json";
    // The player the desktop signs in.
    static constexpr const char* kDesktopPlayer = "desktop";

    explicit GameCenterStandIn(std::optional<std::string> playerToSignIn = std::string(kDesktopPlayer));

    bool isAvailable() const override { return true; }
    bool isLocalPlayerAuthenticated() const override { return signedIn_.has_value(); }
    void setAuthenticateHandler(std::function<void()> handler) override;
    void loadAchievements(std::function<void(std::optional<GCManager::Achievements>)> done) override;
    void reportAchievement(const std::string& id, double percent, std::function<void(bool)> done) override;
    void loadAchievementDescriptions(
        std::function<void(const std::map<std::string, std::string>& titles, bool failed)> done) override;
    void showBanner(const std::string& title, const std::string& message) override;
    bool hasAchievementsScreen() const override { return false; }
    void presentAchievementsScreen() override;
    void dismissAchievementsScreen() override {}
    void resetAchievements() override;

    // Driving it: the sign-in state changes at once and the manager hears of it.
    void signIn(const std::string& player);
    void signOut();
    // While set, every report fails.
    void setReportsFail(bool fail) { reportsFail_ = fail; }

    // What reached it: reports as "player:id@percent", banners as "title|message".
    const std::vector<std::string>& reportsReceived() const { return reportsReceived_; }
    const std::vector<std::string>& banners() const { return banners_; }
    // What the file holds for `player`.
    static GCManager::Achievements storedFor(const std::string& player);

private:
    static plat::DataFile file();
    static GCManager::Achievements achievementsIn(const plat::Value::Map& players, const std::string& player);
    // Every player's achievements, read from the file the first time.
    plat::Value::Map& players();
    void savePlayers();

    // Runs `answer` on a later pass unless this stand-in is gone by then.
    void later(std::function<void()> answer);
    void signInChanged();

    std::optional<std::string> playerToSignIn_;
    std::optional<std::string> signedIn_;
    std::function<void()> authenticateHandler_;
    bool reportsFail_ = false;
    std::vector<std::string> reportsReceived_;
    std::vector<std::string> banners_;
    std::optional<plat::Value::Map> players_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zel
