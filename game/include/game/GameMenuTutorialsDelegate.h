#pragma once
// What the map's side menu tells its owner (the map scene) when the player picks a tutorial pack
// from the menu's tutorials list.
#include <string>

namespace zel {

class GameMenuTutorialsDelegate {
public:
    virtual ~GameMenuTutorialsDelegate() = default;
    // The pack's key (its `packName`), as the tutorial registry looks it up.
    virtual void openTutorialPack(const std::string& packName) = 0;
};

}  // namespace zel
