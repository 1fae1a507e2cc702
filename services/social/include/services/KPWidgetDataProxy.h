#pragma once
// The feed of the home-screen widget: progress, lives, quest and friends data written to an
// application-group suite that the widget (a separate program) reads. Every write replaces the
// whole value of its key and is synchronized at once, so the widget sees it right away. A value
// that does not apply is stored as the filler of three blanks.
#include <optional>
#include <string>

#include "platform/Value.h"

namespace zel {

class KPWidgetDataProxy {
public:
    static constexpr const char* kPuzzlesSuiteName = "group.velmorcade.TodayExtensionSharingDefaults";
    static constexpr const char* kPuzzlesBundleMark = "com.velmorcade.puzzles";
    static constexpr const char* kFiller = "   ";

    // The game's proxy: the desktop program has no bundle identifier, so the default suite stands.
    static KPWidgetDataProxy& sharedProxy();

    // The suite is chosen from the application's bundle identifier. Without suite support on the
    // system every write does nothing and every read answers nothing.
    explicit KPWidgetDataProxy(const std::string& bundleIdentifier, bool suitesSupported = true);

    // The suite named for a bundle identifier: plat::kWidgetSuiteName unless it is one of the puzzles
    // applications.
    static std::string suiteNameForBundleIdentifier(const std::string& bundleIdentifier);
    const std::string& suiteName() const { return sharedUserDefaultsID_; }

    // "progressInfo": the highest unlocked global level index.
    void storeUserProgress(int progress);
    // "livesInfo": {"lives_num": lives, "time_next_life": the date, or the filler when none is due}.
    void storeLivesNum(int lives, std::optional<double> timeForNextLife);
    // "friendsAndMeHighScores": the score server's reply; a null value removes the key.
    void storeFriendsAndMe(const plat::Value& reply);
    // "questInfo" of a running quest ("time_next_quest": the filler).
    void storeQuestInfoWithTitle(const std::string& title, const std::string& messaging, const std::string& goalIcon,
                                 const std::string& goalProgress);
    // "questInfo" while waiting for the next quest (the four texts: the filler).
    void storeQuestInfoWithTimeForNextQuest(double date);
    // "questInfo" with all five entries (a missing date: the filler).
    void storeQuestInfoWithTitle(const std::string& title, const std::string& messaging, const std::string& goalIcon,
                                 const std::string& goalProgress, std::optional<double> timeForNextQuest);

    // The widget's side. "progressInfo", 0 when absent.
    int retrieveUserProgress() const;
    // Whether any progress was written (progress other than 0).
    bool retrieveWidgetShouldStartShowingData() const;
    std::optional<plat::Value> retrieveLivesInfo() const;
    std::optional<plat::Value> retrieveQuestInfo() const;
    std::optional<plat::Value> retrieveFriendsAndMe() const;

private:
    void store(const std::string& key, plat::Value value);
    std::optional<plat::Value> retrieve(const std::string& key) const;

    std::string sharedUserDefaultsID_;
    bool suitesSupported_;
};

}  // namespace zel
