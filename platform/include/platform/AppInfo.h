#pragma once
// Facts about the running application and the device it pretends to be.
// There is no phone: the device class is configuration, chosen at start (environment variable
// ZELVANE_DEVICE, or the programs' --device, with the names of parseDeviceClass) or by the program.
#include <string>

namespace plat {

// The application's short version text ("0.1.0"), from the build's project version.
std::string appShortVersion();
// The application's name.
std::string appName();
// The web address of the game's page in the store (reviews, updates).
std::string appStorePageURL();

// A per-install identifier of this device for this vendor: a UUID text created on first use
// and kept in the data folder.
std::string vendorIdentifier();

enum class DeviceIdiom { Phone, Pad, Unknown };

enum class DeviceClass { Phone, RetinaPhone, Pad, RetinaPad };

struct DeviceConfig {
    DeviceClass deviceClass = DeviceClass::RetinaPhone;
    // The hardware "machine" identifier (e.g. "iPhone6,1"); empty when unknown.
    std::string machine;
    // The system version text (e.g. "8.1").
    std::string systemVersion;
    DeviceIdiom idiom = DeviceIdiom::Phone;
    // Screen pixels per point; 0 when the screen does not answer the scale query.
    double screenScale = 2.0;
    // Whether the screen answers the display-link query.
    bool hasDisplayLink = true;
    // The screen in points, portrait.
    double screenWidth = 320.0;
    double screenHeight = 568.0;

    // The standard configuration of a device class.
    static DeviceConfig forClass(DeviceClass deviceClass);
};

// The configuration in force (from ZELVANE_DEVICE at first use, unless set before).
const DeviceConfig& deviceConfig();
void setDeviceConfig(DeviceConfig config);
// Parses "phone", "retina" (or "retina-phone", the default), "ipad", "ipadretina" (or
// "retina-ipad"); false for anything else.
bool parseDeviceClass(const std::string& text, DeviceClass& out);
// Those names, for usage texts and messages.
const char* deviceClassNames();
// The one name of a device class ("phone", "retina", "ipad", "ipadretina"), as parseDeviceClass reads it.
const char* deviceClassName(DeviceClass deviceClass);
// The developer setting that makes any device count as a low-end model (art that stands still on
// old devices then stands still): ZELVANE_LOW_END (any value but "" and "0") at first use, or the
// programs' --low-end, unless set before.
bool isLowEndForced();
void setLowEndForced(bool forced);
// The developer switch that makes the developer menus reachable (the level editor, the experimental
// pack and its export): ZELVANE_DEVELOPER (any value but "" and "0") at first use, or the game's
// --developer, unless set before. Off, no screen offers a developer tool.
bool isDeveloperMode();
void setDeveloperMode(bool on);

} // namespace plat
