/*
 * Answers device questions from the platform's device configuration and the director's window
 * size: the screen class and scale, the model name, whether effects should be cut back, and how
 * the system version compares with a given one. The shared helper caches the model name and the
 * low-end verdict on first use. It also hands out a persistent install id, kept in the secure
 * store with a copy in the user defaults, and reads the vibration toggle through KPDefaultHelper.
 */
#include "model/KPDeviceHelper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "fw/Director.h"
#include "model/KPDefaultHelper.h"
#include "model/KPVibrateSettings.h"
#include "platform/AppInfo.h"
#include "platform/SecureStore.h"
#include "platform/UserDefaults.h"
#include "platform/Uuid.h"

namespace zel {
namespace {

// Maps the platform's machine identifier to a display name. A machine that is not listed has no
// name, so it never counts as low-end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 34> kModelNames{{
    {"i386", "iPhone Simulator"},
    {"x86_64", "iPad Simulator"},
    {"iPhone1,1", "iPhone"},
    {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},
    {"iPhone3,2", "iPhone 4(Rev A)"},
    {"iPhone3,3", "iPhone 4(CDMA)"},
    {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5(GSM)"},
    {"iPhone5,2", "iPhone 5(GSM+CDMA)"},
    {"iPhone5,3", "iPhone 5c(GSM)"},
    {"iPhone5,4", "iPhone 5c(GSM+CDMA)"},
    {"iPhone6,1", "iPhone 5s(GSM)"},
    {"iPhone6,2", "iPhone 5s(GSM+CDMA)"},
    {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad 2(WiFi)"},
    {"iPad2,2", "iPad 2(GSM)"},
    {"iPad2,3", "iPad 2(CDMA)"},
    {"iPad2,4", "iPad 2(WiFi Rev A)"},
    {"iPad2,5", "iPad Mini(WiFi)"},
    {"iPad2,6", "iPad Mini(GSM)"},
    {"iPad2,7", "iPad Mini(GSM+CDMA)"},
    {"iPad3,1", "iPad 3(WiFi)"},
    {"iPad3,2", "iPad 3(GSM+CDMA)"},
    {"iPad3,3", "iPad 3(GSM)"},
    {"iPad3,4", "iPad 4(WiFi)"},
    {"iPad3,5", "iPad 4(GSM)"},
    {"iPad3,6", "iPad 4(GSM+CDMA)"},
    {"iPod1,1", "iPod 1st Gen"},
    {"iPod2,1", "iPod 2nd Gen"},
    {"iPod3,1", "iPod 3rd Gen"},
    {"iPod4,1", "iPod 4th Gen"},
    {"iPod5,1", "iPod 5th Gen"},
}};

// Models too slow for the heavier effects.
constexpr std::array<std::string_view, 9> kLowEndModels{
    "iPhone", "iPhone 3G", "iPhone 3GS", "iPhone 4", "iPhone 4(Rev A)", "iPhone 4(CDMA)",
    "iPad",   "iPod 1st Gen", "iPod 2nd Gen",
};

// These are the service and account names under which getUDIDHash keeps the id; production and
// staging ids are separate entries.
constexpr char kServiceName[] = "quietpelican";
constexpr char kProductionAccount[] = "guid";
constexpr char kStagingAccount[] = "guid_staging";

// The leading decimal digits of each dot-separated component ("8.1.2" -> 8, 1, 2; "10b" -> 10;
// an empty or non-numeric component -> 0).
std::vector<std::uint64_t> versionComponents(const std::string& version) {
    std::vector<std::uint64_t> components;
    std::size_t start = 0;
    // The <= bound lets a trailing dot or an empty string still yield one final 0 component: "8."
    // gives 8 and 0, and "" gives 0.
    while (start <= version.size()) {
        const std::size_t dot = std::min(version.find('.', start), version.size());
        std::uint64_t number = 0;
        for (std::size_t i = start; i < dot && std::isdigit(static_cast<unsigned char>(version[i])); ++i) {
            // Each component is capped at 2^30, so a long run of digits cannot overflow.
            number = std::min<std::uint64_t>(number * 10 + static_cast<std::uint64_t>(version[i] - '0'), 1u << 30);
        }
        components.push_back(number);
        start = dot + 1;
    }
    return components;
}

}  // namespace

KPDeviceHelper& KPDeviceHelper::sharedHelper() {
    static KPDeviceHelper helper;
    return helper;
}

bool KPDeviceHelper::isiPad() { return isiPadViewHeight(fw::Director::shared().winSize().height); }

bool KPDeviceHelper::isRetina() {
    return plat::deviceConfig().screenScale >= 2.0;
}

bool KPDeviceHelper::isHDPhone() {
    const plat::DeviceConfig& device = plat::deviceConfig();
    // An unknown idiom is treated as a phone. The scale must be exactly 2, so a 3x screen does not
    // count.
    const bool phone = device.idiom == plat::DeviceIdiom::Phone || device.idiom == plat::DeviceIdiom::Unknown;
    return phone && device.hasDisplayLink && device.screenScale == 2.0;
}

float KPDeviceHelper::screenScale() {
    const double scale = plat::deviceConfig().screenScale;
    // A zero or negative reported scale falls back to 1.
    return scale > 0.0 ? static_cast<float>(scale) : 1.0f;
}

bool KPDeviceHelper::isIPadSD() const {
    const plat::DeviceConfig& device = plat::deviceConfig();
    // A screen that does not answer the scale query (0) is not known to be standard-resolution.
    return device.idiom == plat::DeviceIdiom::Pad && device.screenScale > 0.0 && device.screenScale <= 1.0;
}

// The forced low-end switch is checked on every call, ahead of the cache. The model lookup runs
// once and its answer is kept.
bool KPDeviceHelper::isDeviceThatSucks() {
    if (plat::isLowEndForced()) return true;
    if (!suckDeviceChecked_) {
        const auto name = deviceModelName();
        isDeviceThatSucks_ = name.has_value() && isLowEndModel(*name);
        suckDeviceChecked_ = true;
    }
    return isDeviceThatSucks_;
}

// Pins the cached verdict to true, so later calls skip the model lookup.
void KPDeviceHelper::forceSetIsDeviceThatSucks() {
    isDeviceThatSucks_ = true;
    suckDeviceChecked_ = true;
}

// Only a found name is cached; a machine that is not listed is looked up again on each call.
std::optional<std::string> KPDeviceHelper::deviceModelName() {
    if (!modelName_) modelName_ = modelNameForMachine(plat::deviceConfig().machine);
    return modelName_;
}

std::optional<std::string> KPDeviceHelper::modelNameForMachine(const std::string& machine) {
    for (const auto& [identifier, name] : kModelNames) {
        if (identifier == machine) return std::string(name);
    }
    return std::nullopt;
}

// Matches on the display name from kModelNames, not on the machine identifier.
bool KPDeviceHelper::isLowEndModel(const std::string& modelName) {
    return std::find(kLowEndModels.begin(), kLowEndModels.end(), modelName) != kLowEndModels.end();
}

// Returns -1, 0 or 1 by comparing the numeric components from left to right, with a missing
// component counting as 0. So "8" equals "8.0", and "8.1" is greater than "8.0.5" because 1 > 0 in
// the second place.
int KPDeviceHelper::compareVersions(const std::string& a, const std::string& b) {
    const auto left = versionComponents(a);
    const auto right = versionComponents(b);
    const std::size_t count = std::max(left.size(), right.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t l = i < left.size() ? left[i] : 0;
        const std::uint64_t r = i < right.size() ? right[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

bool KPDeviceHelper::deviceVersionIsGreaterThanOrEqualTo(const std::string& version) {
    return compareVersions(plat::deviceConfig().systemVersion, version) >= 0;
}

bool KPDeviceHelper::isVibrationEnabled() {
    return KPDefaultHelper::getToggleValueForKey(*KPVibrateSettings::setting());
}

std::string KPDeviceHelper::getServiceName() { return kServiceName; }

// Looks in the secure store first, then in the defaults copy, and creates a new UUID only when
// both are empty. A value found only in the defaults copy is returned without being written back
// to the secure store.
std::string KPDeviceHelper::getUDIDHash(bool production) {
    const std::string account = production ? kProductionAccount : kStagingAccount;
    const std::string service = getServiceName();
    plat::SecureStore& store = plat::SecureStore::shared();
    if (auto kept = store.get(service, account)) return *kept;

    plat::UserDefaults& defaults = plat::UserDefaults::standard();
    if (auto mirrored = defaults.stringForKey(account)) return *mirrored;

    const std::string created = plat::makeUuid();
    // A store that cannot be written still leaves the mirror, so the id survives the restart.
    store.set(service, account, created);
    defaults.setString(created, account);
    defaults.synchronize();
    return created;
}

}  // namespace zel
