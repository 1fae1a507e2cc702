#pragma once
// The one place that knows the keys, stored forms and defaults of the game's small persistent
// flags, counters and cached values in the standard user-defaults store. Every write saves the
// store at once.
#include <functional>
#include <optional>
#include <string>

namespace zel {

class KPSettingsToggle;

class KPDefaultHelper {
public:
    KPDefaultHelper() = delete;

    // Settings toggles, stored as the text "YES" or "NO" under the toggle's key.
    static bool getToggleValueForKey(const KPSettingsToggle& toggle);
    static void enableSettingForKey(const KPSettingsToggle& toggle);
    static void disableSettingForKey(const KPSettingsToggle& toggle);

    // Purchase totals.
    static void addPurchace(float amount);
    static float getAmountSpent();
    static long getNumberOfPurchaces();

    // The store's localized price text per product id, as last fetched ("" when none).
    static void setPriceString(const std::string& price, const std::string& productId);
    static std::string getPriceStringForProductID(const std::string& productId);

    static void completeTutorialPackWithName(const std::string& packName);
    static bool isCompletedTutorialPackWithName(const std::string& packName);

    // Test variant group 1..100: derived once from the device's vendor identifier, then stored.
    static int getVariantGroup();
    // The group of an identifier: its last three decimal digits n (0 when it has none) give n / 10 + 1.
    static int variantGroupFromIdentifier(const std::string& identifier);
    // Replaces where the identifier comes from (the platform's vendor identifier by default);
    // an empty function restores the default.
    static void setInstallIdentifierSource(std::function<std::string()> source);

    static long getVariantVersionNumber();
    static void setVariantVersionNumber(long number);
    static std::optional<std::string> getVariantVersionName();
    // None removes the stored name.
    static void setVariantVersionName(const std::optional<std::string>& name);

    // Whether the player went to review the running version (keyed by its short version text).
    static bool userHasReviewedApp();
    static void setUserHasReviewedApp(bool reviewed);

    static bool userWasShownPromptWithKey(const std::string& key, long level);
    static void setUserWasShownPromptWithKey(const std::string& key, long level);
    static bool userWasShownFacebookPromptAtLevel(long level);
    static void setUserWasShownFacebookPromptAtLevel(long level);
    static bool userWasShownReviewAppPromptAtLevel(long level);
    static void setUserWasShownReviewAppPromptAtLevel(long level);

    static bool showUserReviewButton();
    static void setShowUserReviewButton(bool show);

    static bool shouldUserSendIDFAToDatabase();
    static void userSentIDFAToDatabase();

    // These two follow the player record, which says whether the grant was given (the record's
    // saves and its load set them both ways); the store is saved at once.
    static bool didUserGotFirstQuest();
    static void setUserGotFirstQuest(bool given = true);
    static bool didUserGotFirstSupplyCrates();
    static void setUserGotFirstSupplyCrates(bool given = true);

    // Whether this run could not read the stored settings and keeps their file: a flag read then
    // holds only what the run set, and says nothing of what the file holds.
    static bool areSettingsKept();
    // Whether the version seen at the last start is unknown to this run: the stored settings
    // could not be read (their file kept: nothing set now is saved either), or were damaged and
    // lost it. getPreviousVersion then reads "0", which says nothing.
    static bool isPreviousVersionUnknown();

    // The application version last seen at start ("1.10"; "0" when none is stored as text). Kept
    // as the dotted text, so that versions compare part by part.
    static std::string getPreviousVersion();
    static void setPreviousVersion(const std::string& version);
};

}  // namespace zel
