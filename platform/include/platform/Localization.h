#pragma once
// Player-facing texts: the English text is the key. Without a table (or for a key the table
// lacks) the English text itself is the answer.
#include <map>
#include <string>

namespace plat {

std::string localized(const std::string& english);
// Installs the translation table (English text -> text); an empty table restores English.
void setLocalizationTable(std::map<std::string, std::string> table);

// The language the player put first in the system's preferences, as a language tag ("en",
// "zh-Hans"); "en" until one is set.
std::string firstPreferredLanguage();
void setFirstPreferredLanguage(std::string languageTag);

} // namespace plat
