/*
 * Checks the settings toggles: settingsWithType builds one of five kinds from a number, each with
 * a localized label, a user-defaults key and a default. Stored "YES" or "NO" text overrides the
 * default. KPDefaultHelper's enable and disable calls write that text, and switchSetting stores
 * the new value before running the kind's side effect on audio or on the colour-blind
 * notification. The fixture counts colour-blind posts for the whole test and clears the
 * localization table afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ModelTestSupport.h"
#include "model/KPColorBlindSettings.h"
#include "model/KPDefaultHelper.h"
#include "model/KPMusicSettings.h"
#include "model/KPPushSettings.h"
#include "model/KPSettingsToggle.h"
#include "model/KPSoundEffectSettings.h"
#include "model/KPVibrateSettings.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

namespace zel::test {
namespace {

class KPSettingsToggleTest : public ModelTest {
protected:
    // The observer is made in the initializer list, so every colour-blind post during the test is
    // counted, and its token is kept as a member for the fixture's lifetime.
    KPSettingsToggleTest()
        : colorBlindObserver_(plat::NotificationCenter::defaultCenter().addObserver(
              plat::kNotificationColorBlindToggleSwitched, [this](const plat::Notification& notification) {
                  EXPECT_EQ(notification.object, nullptr);
                  ++colorBlindPosts;
              })) {}
    // Clearing the table keeps one test's translations out of the next.
    ~KPSettingsToggleTest() override { plat::setLocalizationTable({}); }

    static plat::UserDefaults& store() { return plat::UserDefaults::standard(); }

    int colorBlindPosts = 0;

private:
    plat::ObserverToken colorBlindObserver_;
};

// One row per toggle number: the label before localizing, the user-defaults key, the default, and
// a check of the built object's class.
struct KindRow {
    int type;
    const char* label;
    const char* key;
    bool settingDefault;
    bool (*isKind)(const KPSettingsToggle&);
};

// True when the toggle's dynamic type is Kind or derives from it.
template <class Kind>
bool isA(const KPSettingsToggle& toggle) {
    return dynamic_cast<const Kind*>(&toggle) != nullptr;
}

// Rows are listed by type 0 to 4; only the colour-blind setting defaults to off.
const KindRow kKinds[] = {
    {0, "SFX", "sfxEnabled", true, isA<KPSoundEffectSettings>},
    {1, "Music", "musicEnabled", true, isA<KPMusicSettings>},
    {2, "Notifications", "pushEnabled", true, isA<KPPushSettings>},
    {3, "Vibrate", "vibrateEnabled", true, isA<KPVibrateSettings>},
    {4, "Color Blind", "colorBlindEnabled", false, isA<KPColorBlindSettings>},
};

TEST_F(KPSettingsToggleTest, FiveKindsWithTheirKeysLabelsAndDefaults) {
    // Only "Vibrate" is translated, so the vibrate label must read "Vibrer" through
    // plat::localized.
    plat::setLocalizationTable({{"Vibrate", "Vibrer"}});
    for (const KindRow& row : kKinds) {
        SCOPED_TRACE(row.key);
        auto toggle = KPSettingsToggle::settingsWithType(row.type);
        ASSERT_TRUE(toggle);
        EXPECT_TRUE(row.isKind(*toggle));
        EXPECT_EQ(toggle->labelName(), plat::localized(row.label));
        EXPECT_EQ(toggle->keyForDefaults(), row.key);
        EXPECT_EQ(toggle->settingDefault(), row.settingDefault);
        EXPECT_EQ(toggle->isSettingActive(), row.settingDefault);  // fresh profile
    }
    EXPECT_EQ(KPVibrateSettings::setting()->labelName(), "Vibrer");
    // Numbers outside 0 to 4 give no toggle.
    EXPECT_FALSE(KPSettingsToggle::settingsWithType(5));
    EXPECT_FALSE(KPSettingsToggle::settingsWithType(-1));
}

TEST_F(KPSettingsToggleTest, StoredTextDecidesUntilItIsRemoved) {
    // Stored "NO" turns music off and "YES" turns colour-blind on; once the keys are removed, the
    // defaults decide again.
    store().setString("NO", "musicEnabled");
    store().setString("YES", "colorBlindEnabled");
    EXPECT_FALSE(KPMusicSettings::setting()->isSettingActive());
    EXPECT_TRUE(KPColorBlindSettings::setting()->isSettingActive());

    store().removeObjectForKey("musicEnabled");
    store().removeObjectForKey("colorBlindEnabled");
    EXPECT_TRUE(KPMusicSettings::setting()->isSettingActive());
    EXPECT_FALSE(KPColorBlindSettings::setting()->isSettingActive());
}

TEST_F(KPSettingsToggleTest, EnableAndDisableStoreYesOrNoAndSaveAtOnce) {
    for (const KindRow& row : kKinds) {
        SCOPED_TRACE(row.key);
        auto toggle = KPSettingsToggle::settingsWithType(row.type);
        // The opposite of the default is set first and then the default, so each row leaves the
        // store holding the default text.
        for (bool on : {!row.settingDefault, row.settingDefault}) {
            on ? KPDefaultHelper::enableSettingForKey(*toggle) : KPDefaultHelper::disableSettingForKey(*toggle);
            // The value read back after resetAll shows the write was saved at once.
            plat::UserDefaults::resetAll();
            EXPECT_EQ(store().stringForKey(row.key), on ? "YES" : "NO");
            EXPECT_EQ(KPSettingsToggle::settingsWithType(row.type)->isSettingActive(), on);
        }
        // The object keeps the value it was built with; only a new one reads the store.
        toggle->setIsSettingActive(!toggle->isSettingActive());
        // A new object built after the change still reads the default from the store.
        EXPECT_EQ(KPSettingsToggle::settingsWithType(row.type)->isSettingActive(), row.settingDefault);
    }
}

// Sound effects go to volume 0 when off and 0.7 when on. Music is muted, not paused.
TEST_F(KPSettingsToggleTest, SwitchingRunsEachKindsSideEffect) {
    auto sfx = KPSoundEffectSettings::setting();
    sfx->switchSetting();
    EXPECT_FLOAT_EQ(audio->effectsVolumeSet, 0.0f);
    sfx->switchSetting();
    EXPECT_FLOAT_EQ(audio->effectsVolumeSet, 0.7f);

    auto music = KPMusicSettings::setting();
    music->switchSetting();
    EXPECT_TRUE(audio->musicMuted);
    EXPECT_FALSE(audio->musicPaused);  // muted music keeps running, so scenes don't restart it
    music->switchSetting();
    EXPECT_FALSE(audio->musicMuted);

    // These snapshots show that switching push and vibrate twice changes neither audio nor the
    // colour-blind count.
    const int musicCalls = audio->musicCalls;
    const float effectsVolume = audio->effectsVolumeSet;
    for (int type : {kSettingsTogglePush, kSettingsToggleVibrate}) {
        auto quiet = KPSettingsToggle::settingsWithType(type);
        quiet->switchSetting();
        quiet->switchSetting();
    }
    EXPECT_EQ(audio->musicCalls, musicCalls);
    EXPECT_EQ(audio->effectsVolumeSet, effectsVolume);
    EXPECT_EQ(colorBlindPosts, 0);

    auto colorBlind = KPColorBlindSettings::setting();
    colorBlind->switchSetting();  // on
    EXPECT_EQ(colorBlindPosts, 1);
    colorBlind->switchSetting();  // off posts the same notification
    EXPECT_EQ(colorBlindPosts, 2);
    // Two switches from the off default end with "NO" stored.
    EXPECT_EQ(store().stringForKey("colorBlindEnabled"), "NO");
}

TEST_F(KPSettingsToggleTest, SwitchStoresBeforeTheSideEffectAndAnswersTheNewValue) {
    // Listeners of the colour-blind notification read the store afresh: it must already hold the new value.
    std::vector<bool> readByListener;
    auto listener = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationColorBlindToggleSwitched,
        [&](const plat::Notification&) { readByListener.push_back(KPColorBlindSettings::setting()->isSettingActive()); });
    auto colorBlind = KPColorBlindSettings::setting();
    EXPECT_TRUE(colorBlind->switchSetting());
    EXPECT_TRUE(colorBlind->isSettingActive());
    EXPECT_FALSE(colorBlind->switchSetting());
    EXPECT_FALSE(colorBlind->isSettingActive());
    // The listener saw true and then false, matching what each switch returned.
    EXPECT_EQ(readByListener, (std::vector<bool>{true, false}));

    // Nothing stored: the default is the current value, so the first switch stores its opposite.
    auto music = KPMusicSettings::setting();
    // Music defaults to on, so the first switch returns false, stores "NO" and mutes.
    EXPECT_FALSE(music->switchSetting());
    EXPECT_EQ(store().stringForKey("musicEnabled"), "NO");
    EXPECT_TRUE(audio->musicMuted);
}

}  // namespace
}  // namespace zel::test
