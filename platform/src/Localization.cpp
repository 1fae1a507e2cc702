#include "platform/Localization.h"

namespace plat {

namespace {
std::map<std::string, std::string>& table() {
    static auto* t = new std::map<std::string, std::string>();
    return *t;
}
} // namespace

std::string localized(const std::string& english) {
    const auto& t = table();
    auto it = t.find(english);
    return it == t.end() ? english : it->second;
}

void setLocalizationTable(std::map<std::string, std::string> newTable) { table() = std::move(newTable); }

} // namespace plat
