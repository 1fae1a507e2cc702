#pragma once
// The world map's scene. For now it stands in for the map: the base scene with one plain label,
// tagged "Map" like the map; the world content, its bars and pop-ups come into this class.
#include <memory>
#include <string>

#include "ui/KPBaseScene.h"

namespace zel {

class KPMapScene : public KPBaseScene {
public:
    static constexpr const char* kScreenName = "Map";

    static std::shared_ptr<KPMapScene> create();

    void init() override;
    void transitionOnScreen() override;
    // The analytics screen name of the map.
    std::string getCurrentScene() const { return kScreenName; }
};

}  // namespace zel
