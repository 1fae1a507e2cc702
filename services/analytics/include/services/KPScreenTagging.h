#pragma once
// A scene that takes the player's focus names itself to the analytics client (its current screen)
// and to the crash reporter (the custom value "Current Screen").
#include <string>

namespace zel {

void tagCurrentScreen(const std::string& screenName);

}  // namespace zel
