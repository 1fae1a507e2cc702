/*
 * Reads the server settings from the map stored under kSettingsKey. Each text field and the
 * offline flag are taken only when present with the right type; a missing or non-map entry leaves
 * every default.
 */
#include "model/KPServerSettings.h"

#include "platform/UserDefaults.h"

namespace zel {
namespace {

// Overwrites `into` only for a string value, so an absent or non-string key keeps the field's
// default.
void takeText(const plat::Value& map, const char* key, std::string& into) {
    const plat::Value* value = map.find(key);
    if (value && value->isString()) into = value->asString();
}

}  // namespace

KPServerSettings KPServerSettings::fromSettings() {
    KPServerSettings settings;
    const auto stored = plat::UserDefaults::standard().objectForKey(kSettingsKey);
    if (!stored || !stored->isMap()) return settings;
    takeText(*stored, "scoreServer", settings.scoreServer);
    takeText(*stored, "configurationServer", settings.configurationServer);
    takeText(*stored, "pictureHost", settings.pictureHost);
    const plat::Value* offline = stored->find("offline");
    if (offline && offline->isBool()) settings.offline = offline->asBool();
    return settings;
}

}  // namespace zel
