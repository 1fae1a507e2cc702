/*
 * Translates English strings through a process-wide table, returning the English text itself when
 * the table has no entry, and holds the first preferred language tag, which is "en" until set.
 * Both live in never-freed statics, and each setter replaces the whole value.
 */
#include "platform/Localization.h"

namespace plat {

namespace {
std::map<std::string, std::string>& table() {
    static auto* t = new std::map<std::string, std::string>();
    return *t;
}
std::string& preferredLanguage() {
    static auto* language = new std::string("en");
    return *language;
}
} // namespace

std::string localized(const std::string& english) {
    const auto& t = table();
    auto it = t.find(english);
    return it == t.end() ? english : it->second;
}

void setLocalizationTable(std::map<std::string, std::string> newTable) { table() = std::move(newTable); }

std::string firstPreferredLanguage() { return preferredLanguage(); }

void setFirstPreferredLanguage(std::string languageTag) { preferredLanguage() = std::move(languageTag); }

} // namespace plat
