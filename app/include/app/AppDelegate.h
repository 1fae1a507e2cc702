#pragma once
// The program's answers to start-up and to the platform's activity changes.
//
// Launch (applicationDidFinishLaunching), in order: the sprite sheets, the device suffixes (the
// resource locator's, reported), the director, the silent social re-login, analytics and crash
// reporting, the install-attribution tracker, the advertising-identifier upload, the store
// 3.0 s later, Game Center sign-in, and the progress repair at 85 and 110.
//
// First scene (startScene): an interrupted level of the player is restored into the gameplay
// scene, unless the application grew a version since the last start; otherwise home. The choice
// is made once and always before the first become-active, which drops the interrupted level.
// The delegate holds the chosen scene only until startScene hands it to the caller that runs it,
// so the scene (and its observers) goes when the director replaces it.
//
// Activity changes: resign active closes the analytics session and saves the player; the
// background also saves a level in progress as the interrupted level and schedules the
// lives-are-full notification when notifications are on and no life is left; the return to the
// front cancels that notification, clears the badge and drops the interrupted level (the level is
// still running); terminate saves the player.
#include <functional>
#include <memory>
#include <string>

#include "fw/ApplicationDelegate.h"
#include "platform/Value.h"

namespace fw {
class Scene;
}

namespace zel {

class KivoPuzzle;

class AppDelegate : public fw::ApplicationDelegate {
public:
    static constexpr double kStoreStartDelaySeconds = 3.0;
    static constexpr int kSpriteSheetCount = 14;
    static const char* const kSpriteSheets[kSpriteSheetCount];
    // Levels whose players may have been left on them by an older build although they have stars.
    static constexpr int kRepairedProgress[] = {85, 110};

    // The scene that plays a restored level (the gameplay scene in restore mode).
    using RestoreSceneBuilder = std::function<std::shared_ptr<fw::Scene>(std::shared_ptr<KivoPuzzle>)>;
    // Saves the level of the running scene, when that scene plays one, as the player's
    // interrupted level.
    using RunningLevelSaver = std::function<void(fw::Scene& running)>;

    AppDelegate() = default;

    void setRestoreSceneBuilder(RestoreSceneBuilder builder) { restoreSceneBuilder_ = std::move(builder); }
    void setRunningLevelSaver(RunningLevelSaver saver) { runningLevelSaver_ = std::move(saver); }

    // The launch sequence; true in every case.
    bool applicationDidFinishLaunching(const plat::Value::Map& launchOptions = {});
    // The first scene, for the caller that runs it (chosen once; later calls return the same scene
    // while something else keeps it alive, and nothing once it is gone).
    std::shared_ptr<fw::Scene> startScene();
    // A newer application version than the stored one drops the interrupted level (saved at once)
    // and is then stored. Settings this run could not read are no update.
    void checkIfAppWasUpdated();
    // Moves the player past 85 or 110 when that level already has stars, and saves.
    static void repairProgress();

    void applicationDidBecomeActive(fw::Application& application) override;
    void applicationWillResignActive(fw::Application& application) override;
    void applicationDidEnterBackground(fw::Application& application) override;
    void applicationWillEnterForeground(fw::Application& application) override;
    void applicationWillTerminate(fw::Application& application) override;
    // The platform granted notification settings (badge allowed or not).
    void applicationDidRegisterUserNotificationSettings(bool badgeAllowed);

private:
    // Chooses the first scene once and holds it until startScene hands it over.
    void chooseFirstScene();
    // The interrupted level goes from the record with what its round held given back, said with
    // the drop's reason, and saved. True when the disk's record no longer holds it (saved, or
    // there was none).
    static bool dropInterruptedLevelAtStart(const std::string& why);
    void sendAdvertisingIdentifier();
    void refreshPrices();

    RestoreSceneBuilder restoreSceneBuilder_;
    RunningLevelSaver runningLevelSaver_;
    bool firstSceneChosen_ = false;
    std::shared_ptr<fw::Scene> firstSceneToHandOver_;
    std::weak_ptr<fw::Scene> firstScene_;
};

}  // namespace zel
