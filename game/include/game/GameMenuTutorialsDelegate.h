#pragma once
// What the map's side menu tells its owner (the map scene) when the player picks a tutorial pack
// from the menu's tutorials list.
#include <memory>

namespace zel {

class KivoTutorialPack;

class GameMenuTutorialsDelegate {
public:
    virtual ~GameMenuTutorialsDelegate() = default;
    // The registered pack the player chose.
    virtual void openTutorialPack(const std::shared_ptr<KivoTutorialPack>& pack) = 0;
};

}  // namespace zel
