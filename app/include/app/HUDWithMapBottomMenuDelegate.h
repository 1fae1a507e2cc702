#pragma once
// What the map's bottom drawer tells its owner, the map scene. Every step is optional.
#include <memory>

namespace zel {

class KivoPuzzlePostcard;

class HUDWithMapBottomMenuDelegate {
public:
    virtual ~HUDWithMapBottomMenuDelegate() = default;
    // A tab opens the closed drawer.
    virtual void willOpenBottomMenu() {}
    // The tab of the panel in front closes the drawer.
    virtual void willCloseBottomMenu() {}
    // A postcard place was tapped.
    virtual void postcardTapped(const std::shared_ptr<KivoPuzzlePostcard>& /*postcard*/) {}
    // "Find Your Quest" picked this level (global index) for the current quest.
    virtual void questLevelPicked(int /*globalIndex*/) {}
};

}  // namespace zel
