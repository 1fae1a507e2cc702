/*
 * Reads and writes the player's persistent flags and counters in the platform's standard user
 * defaults: settings toggles, purchase totals, cached price strings, tutorial and prompt flags,
 * the test-variant group and the last version seen. Every setter writes and then synchronizes at
 * once, so the value is saved before the call returns. Toggles are stored as the strings "YES" and
 * "NO", while most other flags are plain booleans. Per-level prompt flags and the reviewed flag
 * build their keys by appending a level number or the app's short version to a fixed prefix.
 */
#include "model/KPDefaultHelper.h"

#include <cctype>

#include "model/KPSettingsToggle.h"
#include "platform/AppInfo.h"
#include "platform/UserDefaults.h"

namespace zel {

namespace {

const char* const kAmountSpentKey = "amount_spent";
const char* const kNumberOfPurchasesKey = "number_of_purchaces_made";
const char* const kVariantGroupKey = "variantGroup";
const char* const kVariantVersionNumberKey = "variantVersionNumber";
const char* const kVariantVersionNameKey = "variantVersionName";
const char* const kReviewedAppKeyPrefix = "kUserHasReviewedInAppStore";
const char* const kFacebookPromptKey = "kUserWasShownFacebookPromptAtLevel";
const char* const kReviewAppPromptKey = "kUserWasShownReviewAppPromptAtLevel";
const char* const kReviewButtonKey = "kUserWasShownReviewButtonAtEndOfLevel";
const char* const kSentIdfaKey = "kUserHasSentIDFAToDatabase";
const char* const kFirstQuestKey = "kUserGotFirstQuest";
const char* const kFirstSupplyCratesKey = "kUserGotFirstSupplyCrates";
const char* const kVersionNumberKey = "kVersionNumber";

plat::UserDefaults& defaults() { return plat::UserDefaults::standard(); }

void saveNow() { defaults().synchronize(); }

void storeBoolAndSave(bool value, const std::string& key) {
    defaults().setBool(value, key);
    saveNow();
}

// Optional replacement for the vendor identifier as the input to the variant group; it stays empty
// until setInstallIdentifierSource installs one.
std::function<std::string()>& installIdentifierSource() {
    static std::function<std::string()> source;
    return source;
}

std::string installIdentifier() {
    const auto& source = installIdentifierSource();
    return source ? source() : plat::vendorIdentifier();
}

// Each level gets its own flag because the level is appended to the prefix: level 12 of the review
// prompt uses the key kUserWasShownReviewAppPromptAtLevel12.
std::string promptKey(const std::string& key, long level) { return key + std::to_string(level); }

}  // namespace

// A key that was never written yields the toggle's own default. A stored value is read as a bool,
// with that same default as the fallback.
bool KPDefaultHelper::getToggleValueForKey(const KPSettingsToggle& toggle) {
    const std::optional<plat::Value> stored = defaults().objectForKey(toggle.keyForDefaults());
    if (!stored) return toggle.settingDefault();
    // "YES" reads true and "NO" false, by the platform's text-to-bool reading.
    return stored->asBool(toggle.settingDefault());
}

void KPDefaultHelper::enableSettingForKey(const KPSettingsToggle& toggle) {
    defaults().setString("YES", toggle.keyForDefaults());
    saveNow();
}

void KPDefaultHelper::disableSettingForKey(const KPSettingsToggle& toggle) {
    defaults().setString("NO", toggle.keyForDefaults());
    saveNow();
}

void KPDefaultHelper::addPurchace(float amount) {
    defaults().setFloat(getAmountSpent() + amount, kAmountSpentKey);
    defaults().setInteger(getNumberOfPurchaces() + 1, kNumberOfPurchasesKey);
    saveNow();
}

float KPDefaultHelper::getAmountSpent() { return defaults().floatForKey(kAmountSpentKey); }

long KPDefaultHelper::getNumberOfPurchaces() { return static_cast<long>(defaults().integerForKey(kNumberOfPurchasesKey)); }

// The price is stored under the bare product ID as its key, so product IDs share the defaults
// namespace with every other key here.
void KPDefaultHelper::setPriceString(const std::string& price, const std::string& productId) {
    defaults().setString(price, productId);
    saveNow();
}

// An ID that was never priced reads as an empty string.
std::string KPDefaultHelper::getPriceStringForProductID(const std::string& productId) {
    return defaults().stringForKey(productId).value_or("");
}

void KPDefaultHelper::completeTutorialPackWithName(const std::string& packName) {
    storeBoolAndSave(true, "Tutorial - " + packName);
}

bool KPDefaultHelper::isCompletedTutorialPackWithName(const std::string& packName) {
    return defaults().boolForKey("Tutorial - " + packName);
}

// The group is derived once and then stored, so later calls return the stored number even if the
// identifier source changes. The check is on whether the key is present, not on its value, so a
// stored zero still counts as set.
int KPDefaultHelper::getVariantGroup() {
    if (defaults().objectForKey(kVariantGroupKey)) return static_cast<int>(defaults().integerForKey(kVariantGroupKey));
    const int group = variantGroupFromIdentifier(installIdentifier());
    defaults().setInteger(group, kVariantGroupKey);
    saveNow();
    return group;
}

// Keeps only the decimal digits, takes the last three of them and maps them by tens to the range
// 1..100. For example, "A1B2-C3D4" gives the digits 1234, then 234, then group 24. An identifier
// with no digits gives group 1.
int KPDefaultHelper::variantGroupFromIdentifier(const std::string& identifier) {
    std::string digits;
    for (char c : identifier) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    }
    if (digits.size() > 3) digits.erase(0, digits.size() - 3);
    const int lastDigits = digits.empty() ? 0 : std::stoi(digits);
    return lastDigits / 10 + 1;
}

void KPDefaultHelper::setInstallIdentifierSource(std::function<std::string()> source) {
    installIdentifierSource() = std::move(source);
}

long KPDefaultHelper::getVariantVersionNumber() {
    return static_cast<long>(defaults().integerForKey(kVariantVersionNumberKey));
}

void KPDefaultHelper::setVariantVersionNumber(long number) {
    defaults().setInteger(number, kVariantVersionNumberKey);
    saveNow();
}

std::optional<std::string> KPDefaultHelper::getVariantVersionName() { return defaults().stringForKey(kVariantVersionNameKey); }

// An absent name removes the key rather than storing an empty string, so the getter returns none
// again.
void KPDefaultHelper::setVariantVersionName(const std::optional<std::string>& name) {
    if (name) {
        defaults().setString(*name, kVariantVersionNameKey);
    } else {
        defaults().removeObjectForKey(kVariantVersionNameKey);
    }
    saveNow();
}

// The key carries the app's short version, so a flag set under one version reads false once the
// version changes.
bool KPDefaultHelper::userHasReviewedApp() {
    return defaults().boolForKey(kReviewedAppKeyPrefix + plat::appShortVersion());
}

void KPDefaultHelper::setUserHasReviewedApp(bool reviewed) {
    defaults().setBool(reviewed, kReviewedAppKeyPrefix + plat::appShortVersion());
    // Saved at once like every other flag: a review pressed just before the program ends must not
    // bring the prompt back.
    defaults().synchronize();
}

bool KPDefaultHelper::userWasShownPromptWithKey(const std::string& key, long level) {
    return defaults().boolForKey(promptKey(key, level));
}

void KPDefaultHelper::setUserWasShownPromptWithKey(const std::string& key, long level) {
    storeBoolAndSave(true, promptKey(key, level));
}

bool KPDefaultHelper::userWasShownFacebookPromptAtLevel(long level) { return userWasShownPromptWithKey(kFacebookPromptKey, level); }

void KPDefaultHelper::setUserWasShownFacebookPromptAtLevel(long level) {
    setUserWasShownPromptWithKey(kFacebookPromptKey, level);
}

bool KPDefaultHelper::userWasShownReviewAppPromptAtLevel(long level) {
    return userWasShownPromptWithKey(kReviewAppPromptKey, level);
}

void KPDefaultHelper::setUserWasShownReviewAppPromptAtLevel(long level) {
    setUserWasShownPromptWithKey(kReviewAppPromptKey, level);
}

bool KPDefaultHelper::showUserReviewButton() { return defaults().boolForKey(kReviewButtonKey); }

void KPDefaultHelper::setShowUserReviewButton(bool show) { storeBoolAndSave(show, kReviewButtonKey); }

// Returns true until userSentIDFAToDatabase records the send.
bool KPDefaultHelper::shouldUserSendIDFAToDatabase() { return !defaults().boolForKey(kSentIdfaKey); }

void KPDefaultHelper::userSentIDFAToDatabase() { storeBoolAndSave(true, kSentIdfaKey); }

bool KPDefaultHelper::didUserGotFirstQuest() { return defaults().boolForKey(kFirstQuestKey); }

void KPDefaultHelper::setUserGotFirstQuest(bool given) { storeBoolAndSave(given, kFirstQuestKey); }

bool KPDefaultHelper::didUserGotFirstSupplyCrates() { return defaults().boolForKey(kFirstSupplyCratesKey); }

void KPDefaultHelper::setUserGotFirstSupplyCrates(bool given) { storeBoolAndSave(given, kFirstSupplyCratesKey); }

bool KPDefaultHelper::areSettingsKept() { return defaults().isKept(); }

// When areSettingsKept reports true, the previous version counts as unknown. Otherwise it is
// unknown only when the defaults were damaged at load and hold no version entry.
bool KPDefaultHelper::isPreviousVersionUnknown() {
    if (areSettingsKept()) return true;
    return defaults().wasDamagedAtLoad() && !defaults().objectForKey(kVersionNumberKey);
}

std::string KPDefaultHelper::getPreviousVersion() {
    // A number stored by an older build cannot be told apart ("110": 1.10 or 11.0), so it
    // counts as no version seen.
    const auto stored = defaults().objectForKey(kVersionNumberKey);
    // A missing key also reads as "0".
    return stored && stored->isString() ? stored->asString() : std::string("0");
}

// The version is stored as text, which is the only form getPreviousVersion accepts.
void KPDefaultHelper::setPreviousVersion(const std::string& version) {
    defaults().setString(version, kVersionNumberKey);
    saveNow();
}

}  // namespace zel
