/*
 * Reads the service keys from a map stored in user defaults under kSettingsKey and copies five
 * text entries into a KPServiceKeys. Any entry that is absent or not a text leaves its field
 * empty.
 */
#include "services/KPServiceKeys.h"

#include "platform/UserDefaults.h"

namespace zel {
namespace {

std::string textAt(const plat::Value& map, const char* key) {
    const plat::Value* value = map.find(key);
    // A missing key and a non-text value both give an empty string, so a caller cannot tell the
    // two apart.
    return value && value->isString() ? value->asString() : std::string();
}

}  // namespace

KPServiceKeys KPServiceKeys::fromSettings() {
    KPServiceKeys keys;
    const auto stored = plat::UserDefaults::standard().objectForKey(kSettingsKey);
    // A missing or non-map stored value gives a KPServiceKeys with every field empty instead of
    // failing.
    if (!stored || !stored->isMap()) return keys;
    keys.crashReporterApiKey = textAt(*stored, "crashReporterApiKey");
    keys.attributionAdvertiserId = textAt(*stored, "attributionAdvertiserId");
    keys.attributionConversionKey = textAt(*stored, "attributionConversionKey");
    keys.analyticsAppKey = textAt(*stored, "analyticsAppKey");
    keys.scoreUploadPassword = textAt(*stored, "scoreUploadPassword");
    return keys;
}

}  // namespace zel
