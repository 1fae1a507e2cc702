/*
 * Answers the program's identity and device questions: version, name, store page, a vendor
 * identifier kept in a data file, the simulated device's configuration and two switches (low end,
 * developer mode). The device configuration and each switch are read from their environment
 * variable on the first ask and cached in a function-local static. A setter replaces the cached
 * value, so a setter called before the first ask means the environment is never read. The vendor
 * identifier is read from its file on every call and replaced by a new UUID when the content is
 * not one.
 */
#include "platform/AppInfo.h"

#include <cstdlib>
#include <map>
#include <optional>

#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Uuid.h"

#ifndef ZEL_APP_VERSION
#error "ZEL_APP_VERSION must come from the build (the project version)"
#endif

namespace plat {

namespace {

constexpr char kVendorIdentifierFile[] = "vendor-identifier";

std::optional<DeviceConfig>& configInForce() {
    // Allocated and never freed, so the reference that deviceConfig() hands out stays valid to the
    // end of the process.
    static auto* config = new std::optional<DeviceConfig>();
    return *config;
}

// Accepts only the 36-character form with dashes at 8, 13, 18 and 23 and upper-case hex elsewhere;
// a lower-case identifier fails here and is moved aside.
bool looksLikeUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

} // namespace

std::string appShortVersion() { return ZEL_APP_VERSION; }

std::string appName() { return "Zelvane"; }

std::string appStorePageURL() { return "https://www.velmorcade.com/zelvane"; }

std::string vendorIdentifier() {
    const DataFile file(kVendorIdentifierFile, "vendor identifier");
    if (auto stored = file.read()) {
        while (!stored->empty() && (stored->back() == '\n' || stored->back() == '\r')) stored->pop_back();
        if (looksLikeUuid(*stored)) return *stored;
        logError("The vendor identifier in {} is not a UUID; making a new one", file.path());
        file.moveAside();
    }
    if (file.isKept()) {
        // The file is there but cannot be reached: this run's identifier is one of its own, the same
        // at every ask, and the file is left for the next start.
        static auto* forThisRun = new std::map<std::string, std::string>();
        // Keyed by the file's path: the first ask for a path makes the UUID and later asks return
        // the same one, while another data folder (a test sandbox) gets its own.
        auto [it, made] = forThisRun->try_emplace(file.path(), std::string());
        if (made) it->second = makeUuid();
        return it->second;
    }
    const std::string fresh = makeUuid();
    // The stored text ends in a newline; the value returned has none, the same as what a later
    // read returns after trimming.
    file.write(fresh + "\n");
    return fresh;
}

DeviceConfig DeviceConfig::forClass(DeviceClass deviceClass) {
    DeviceConfig c;
    c.deviceClass = deviceClass;
    c.systemVersion = "8.1";
    switch (deviceClass) {
    case DeviceClass::Phone:
        c.machine = "iPhone2,1";
        c.idiom = DeviceIdiom::Phone;
        c.screenScale = 1.0;
        c.screenWidth = 320.0;
        c.screenHeight = 480.0;
        break;
    case DeviceClass::RetinaPhone:
        c.machine = "iPhone6,1";
        c.idiom = DeviceIdiom::Phone;
        c.screenScale = 2.0;
        c.screenWidth = 320.0;
        c.screenHeight = 568.0;
        break;
    case DeviceClass::Pad:
        c.machine = "iPad2,5";
        c.idiom = DeviceIdiom::Pad;
        c.screenScale = 1.0;
        c.screenWidth = 768.0;
        c.screenHeight = 1024.0;
        break;
    case DeviceClass::RetinaPad:
        c.machine = "iPad3,4";
        c.idiom = DeviceIdiom::Pad;
        c.screenScale = 2.0;
        c.screenWidth = 768.0;
        c.screenHeight = 1024.0;
        break;
    }
    return c;
}

bool parseDeviceClass(const std::string& text, DeviceClass& out) {
    if (text == "phone") out = DeviceClass::Phone;
    else if (text == "retina" || text == "retina-phone") out = DeviceClass::RetinaPhone;
    else if (text == "ipad") out = DeviceClass::Pad;
    else if (text == "ipadretina" || text == "retina-ipad") out = DeviceClass::RetinaPad;
    else return false;
    return true;
}

const char* deviceClassName(DeviceClass deviceClass) {
    switch (deviceClass) {
    case DeviceClass::Phone: return "phone";
    case DeviceClass::RetinaPhone: return "retina";
    case DeviceClass::Pad: return "ipad";
    case DeviceClass::RetinaPad: return "ipadretina";
    }
    // Reached only for a value outside the four enumerators; it answers with the default class's
    // name.
    return "retina";
}

const char* deviceClassNames() { return "phone, retina (or retina-phone), ipad, ipadretina (or retina-ipad)"; }

const DeviceConfig& deviceConfig() {
    auto& config = configInForce();
    if (!config) {
        // RetinaPhone stays chosen when ZELVANE_DEVICE is unset, empty, or names no class (the
        // last with a warning).
        DeviceClass chosen = DeviceClass::RetinaPhone;
        if (const char* env = std::getenv("ZELVANE_DEVICE"); env && *env) {
            if (!parseDeviceClass(env, chosen)) {
                logWarning("ZELVANE_DEVICE=\"{}\" is not one of {}; using retina", env, deviceClassNames());
            }
        }
        config = DeviceConfig::forClass(chosen);
    }
    return *config;
}

// Once set, the environment variable is never consulted again in this process.
void setDeviceConfig(DeviceConfig config) { configInForce() = std::move(config); }

namespace {
std::optional<bool>& lowEndInForce() {
    static std::optional<bool> forced;
    return forced;
}
}  // namespace

bool isLowEndForced() {
    auto& forced = lowEndInForce();
    if (!forced) {
        const char* env = std::getenv("ZELVANE_LOW_END");
        // Any non-empty value except exactly "0" turns it on: "1" and "no" do, and so does "00",
        // since only the whole text "0" is compared.
        forced = env != nullptr && *env != '\0' && std::string(env) != "0";
    }
    return *forced;
}

void setLowEndForced(bool forced) { lowEndInForce() = forced; }

namespace {
std::optional<bool>& developerModeInForce() {
    static std::optional<bool> on;
    return on;
}
}  // namespace

bool isDeveloperMode() {
    auto& on = developerModeInForce();
    if (!on) {
        const char* env = std::getenv("ZELVANE_DEVELOPER");
        // The same reading as the low-end switch: unset, empty or "0" is off.
        on = env != nullptr && *env != '\0' && std::string(env) != "0";
    }
    return *on;
}

void setDeveloperMode(bool on) { developerModeInForce() = on; }

} // namespace plat
