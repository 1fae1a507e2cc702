/*
 * Stands in for the game-center service on the desktop. Every answer is deferred through later()
 * to a later pass of the main run loop. Achievements sit in a per-player map that is read from the
 * data file on first use and written back after each report or reset. Loads, reports and resets
 * act for the player signed in when they are called, not when they run. Sign-in changes call the
 * installed authenticate handler first and then notify the shared manager.
 */
#include "services/GameCenterStandIn.h"

#include <algorithm>
#include <utility>

#include "platform/DataFile.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"

namespace zel {
namespace {

// Every player's achievements in the file (none when it is missing, kept or damaged; a damaged
// file is moved aside, never written over).
plat::Value::Map readAll(const plat::DataFile& file) {
    const auto text = file.read();
    if (!text) return {};
    const auto parsed = plat::Json::parse(*text);
    if (!parsed || !parsed->isMap()) {
        const auto aside = file.moveAside();
        plat::logError("Game Center: {} is not a map of players; starting empty; the file was moved to {}",
                       file.path(), aside.value_or("(nowhere: it stays in place)"));
        return {};
    }
    return parsed->asMap();
}

}  // namespace

GameCenterStandIn::GameCenterStandIn(std::optional<std::string> playerToSignIn)
    : playerToSignIn_(std::move(playerToSignIn)) {}

plat::DataFile GameCenterStandIn::file() { return plat::DataFile(kFileName, "Game Center"); }

plat::Value::Map& GameCenterStandIn::players() {
    // The file is read only once. Later calls return the cached map even if the file changes,
    // while storedFor reads the file again each time.
    if (!players_) players_ = readAll(file());
    return *players_;
}

void GameCenterStandIn::savePlayers() {
    // A kept file: the achievements live in memory for this run.
    file().write(plat::Json::serialize(plat::Value(players()), true));
}

void GameCenterStandIn::later(std::function<void()> answer) {
    // Only a weak pointer to alive_ is captured, so once this object is destroyed lock() fails and
    // the answer, which may use this, is skipped.
    plat::RunLoop::main().performAfterDelay(0.0, [alive = std::weak_ptr<bool>(alive_), answer = std::move(answer)] {
        if (alive.lock()) answer();
    });
}

void GameCenterStandIn::setAuthenticateHandler(std::function<void()> handler) {
    authenticateHandler_ = std::move(handler);
    plat::logInfo("Game Center: the desktop stand-in signs in {}", playerToSignIn_.value_or("nobody"));
    // Deferred, so the handler first runs on a later pass rather than inside this call.
    later([this] {
        if (!playerToSignIn_) {
            plat::logInfo("Game Center: nobody to sign in");
            return;
        }
        signIn(*playerToSignIn_);
    });
}

void GameCenterStandIn::signIn(const std::string& player) {
    // Another player takes over: the last one signs out first, as on a real device.
    if (signedIn_ && *signedIn_ != player) signOut();
    signedIn_ = player;
    signInChanged();
}

void GameCenterStandIn::signOut() {
    signedIn_.reset();
    signInChanged();
}

void GameCenterStandIn::signInChanged() {
    if (authenticateHandler_) {
        // The copy keeps the running function alive even if the call reassigns
        // authenticateHandler_.
        const auto handler = authenticateHandler_;  // the handler may install another
        handler();
    }
    GCManager::sharedManager().authenticationChanged();
}

GCManager::Achievements GameCenterStandIn::achievementsIn(const plat::Value::Map& players, const std::string& player) {
    GCManager::Achievements held;
    const auto found = players.find(player);
    // A missing player or a non-map entry gives no achievements, and entries whose value is not a
    // number are skipped.
    if (found == players.end() || !found->second.isMap()) return held;
    for (const auto& [id, percent] : found->second.asMap()) {
        if (percent.isNumber()) held[id] = percent.asDouble();
    }
    return held;
}

GCManager::Achievements GameCenterStandIn::storedFor(const std::string& player) {
    return achievementsIn(readAll(file()), player);
}

void GameCenterStandIn::loadAchievements(std::function<void(std::optional<GCManager::Achievements>)> done) {
    // The player is the one signed in when the request is made.
    later([this, player = signedIn_, done = std::move(done)] {
        if (!player) {
            plat::logInfo("Game Center: no player signed in, no achievements to load");
            done(std::nullopt);
            return;
        }
        done(achievementsIn(players(), *player));
    });
}

void GameCenterStandIn::reportAchievement(const std::string& id, double percent, std::function<void(bool)> done) {
    later([this, player = signedIn_, id, percent, done = std::move(done)] {
        if (!player || reportsFail_) {
            plat::logInfo("Game Center: report of {} failed", id);
            done(false);
            return;
        }
        // The percent is truncated in this record, so 99.9 is logged as "@99".
        reportsReceived_.push_back(*player + ":" + id + "@" + std::to_string(static_cast<int>(percent)));
        plat::Value::Map& all = players();
        // A copy of the player's map is taken, and a non-map entry is replaced by an empty map.
        plat::Value::Map held = all.count(*player) != 0 && all[*player].isMap() ? all[*player].asMap() : plat::Value::Map{};
        const double before = held.count(id) != 0 ? held[id].asDouble() : 0.0;
        // A lower report never lowers the stored value: 50 reported after 80 keeps 80, though the
        // 50 is still recorded above.
        held[id] = plat::Value(std::max(before, percent));
        all[*player] = plat::Value(std::move(held));
        savePlayers();
        done(true);
    });
}

void GameCenterStandIn::loadAchievementDescriptions(
    std::function<void(const std::map<std::string, std::string>&, bool)> done) {
    // No titles are configured here: the manager names the achievement by its identifier.
    later([done = std::move(done)] { done({}, false); });
}

void GameCenterStandIn::showBanner(const std::string& title, const std::string& message) {
    plat::logInfo("Game Center: {} {}", title, message);
    // Recorded at once, not on a later pass.
    banners_.push_back(title + "|" + message);
}

void GameCenterStandIn::presentAchievementsScreen() {
    plat::logInfo("Game Center: no achievements screen on this platform");
}

void GameCenterStandIn::resetAchievements() {
    later([this, player = signedIn_] {
        if (!player) return;
        // Removes the player's whole entry; when there is none, the file is still rewritten.
        players().erase(*player);
        savePlayers();
    });
}

}  // namespace zel
