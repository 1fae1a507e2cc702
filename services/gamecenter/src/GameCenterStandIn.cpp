#include "services/GameCenterStandIn.h"

#include <algorithm>
#include <utility>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"

namespace zel {
namespace {

std::string filePath() { return plat::joinPath(plat::dataDirectory(), GameCenterStandIn::kFileName); }

// Every player's achievements; an unreadable file counts as empty (and is replaced at the next report).
plat::Value::Map readAll() {
    const auto text = plat::readFile(filePath());
    if (!text) return {};
    const auto parsed = plat::Json::parse(*text);
    if (!parsed || !parsed->isMap()) {
        plat::logWarning("Game Center: {} is not a map of players; starting empty", filePath());
        return {};
    }
    return parsed->asMap();
}

void writeAll(const plat::Value::Map& players) {
    plat::writeFileAtomically(filePath(), plat::Json::serialize(plat::Value(players), true));
}

}  // namespace

GameCenterStandIn::GameCenterStandIn(std::optional<std::string> playerToSignIn)
    : playerToSignIn_(std::move(playerToSignIn)) {}

void GameCenterStandIn::later(std::function<void()> answer) {
    plat::RunLoop::main().performAfterDelay(0.0, [alive = std::weak_ptr<bool>(alive_), answer = std::move(answer)] {
        if (alive.lock()) answer();
    });
}

void GameCenterStandIn::setAuthenticateHandler(std::function<void()> handler) {
    authenticateHandler_ = std::move(handler);
    plat::logInfo("Game Center: the desktop stand-in signs in {}", playerToSignIn_.value_or("nobody"));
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
        const auto handler = authenticateHandler_;  // the handler may install another
        handler();
    }
    GCManager::sharedManager().authenticationChanged();
}

GCManager::Achievements GameCenterStandIn::storedFor(const std::string& player) {
    GCManager::Achievements held;
    const plat::Value::Map all = readAll();
    const auto found = all.find(player);
    if (found == all.end() || !found->second.isMap()) return held;
    for (const auto& [id, percent] : found->second.asMap()) {
        if (percent.isNumber()) held[id] = percent.asDouble();
    }
    return held;
}

void GameCenterStandIn::loadAchievements(std::function<void(std::optional<GCManager::Achievements>)> done) {
    // The player is the one signed in when the request is made.
    later([player = signedIn_, done = std::move(done)] {
        if (!player) {
            plat::logInfo("Game Center: no player signed in, no achievements to load");
            done(std::nullopt);
            return;
        }
        done(storedFor(*player));
    });
}

void GameCenterStandIn::reportAchievement(const std::string& id, double percent, std::function<void(bool)> done) {
    later([this, player = signedIn_, id, percent, done = std::move(done)] {
        if (!player || reportsFail_) {
            plat::logInfo("Game Center: report of {} failed", id);
            done(false);
            return;
        }
        reportsReceived_.push_back(*player + ":" + id + "@" + std::to_string(static_cast<int>(percent)));
        plat::Value::Map all = readAll();
        plat::Value::Map held = all.count(*player) != 0 && all[*player].isMap() ? all[*player].asMap() : plat::Value::Map{};
        const double before = held.count(id) != 0 ? held[id].asDouble() : 0.0;
        held[id] = plat::Value(std::max(before, percent));
        all[*player] = plat::Value(std::move(held));
        writeAll(all);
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
    banners_.push_back(title + "|" + message);
}

void GameCenterStandIn::presentAchievementsScreen() {
    plat::logInfo("Game Center: no achievements screen on this platform");
}

void GameCenterStandIn::resetAchievements() {
    later([player = signedIn_] {
        if (!player) return;
        plat::Value::Map all = readAll();
        all.erase(*player);
        writeAll(all);
    });
}

}  // namespace zel
