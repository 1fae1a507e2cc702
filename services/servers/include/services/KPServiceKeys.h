#pragma once
// The credentials of the crash reporter, the install-attribution tracker, the analytics service
// and the score server. They belong to the game's accounts with those services, so the program
// carries none: they come from the user-defaults store, a map under "serviceKeys" with the texts
// "crashReporterApiKey", "attributionAdvertiserId", "attributionConversionKey", "analyticsAppKey"
// and "scoreUploadPassword" (the secret shared with the score server that keys the token
// encryption and salts the upload's signature). A missing key leaves its service unstarted. Keys
// are never logged.
#include <string>

namespace zel {

struct KPServiceKeys {
    static constexpr const char* kSettingsKey = "serviceKeys";

    std::string crashReporterApiKey;
    std::string attributionAdvertiserId;
    std::string attributionConversionKey;
    std::string analyticsAppKey;
    std::string scoreUploadPassword;

    // The keys as stored now (empty texts for what is missing or not a text).
    static KPServiceKeys fromSettings();
};

}  // namespace zel
