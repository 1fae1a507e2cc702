#pragma once
// The world node of the space band: levels 111-135; the first four lie below its origin, inside the desert band.
//
// On stage: three planets that seem to turn (a surface sliding behind a mask), five bodies on
// circular or tilted elliptic orbits around one centre near the band's right edge (the red and
// green planets, saturn, a meteorite, the blue planet) and a moon circling the blue planet, all on
// every device; shooting meteorites and stretching wiggles that drift with the scroll, on every
// device; blinking, drifting stars, blinking shines and turning bursts, except on a low-end device.
// Every goOnStage draws new start angles and new random loops.
#include "worldart/KPWorldBaseNode.h"

namespace zel {

class KPWorldSpaceNode : public KPWorldBaseNode {
public:
    static std::shared_ptr<KPWorldSpaceNode> create();

    // Names of the nodes goOnStage adds (the world's own children unless said otherwise).
    static constexpr const char* kRedPlanetName = "spw_spinning_red";
    static constexpr const char* kGreenPlanetName = "spw_spinning_green";
    static constexpr const char* kBlueSurfaceName = "spw_spinning_blue";  // on "spw_planet_blue_1"
    static constexpr const char* kOrbitNameFormat = "spw_orbit_";          // 1 to 5, in orbit order
    static constexpr const char* kMoonOrbitName = "spw_orbit_moon";        // on "spw_planet_blue_1"

    std::optional<std::string> getBatchName() const override;
    std::vector<KPWorldSpriteItem> getSpriteItems() const override;
    std::vector<KPWorldMapItem> getMapItems() const override;
    float getIdealContentHeight() const override;
    float offsetFromPreviousWorld() const override;
    bool shouldRenderAllInBatch() const override;
    std::string getCorrespondingPackName() const override;
    std::string getBackgroundMusicForWorld() const override;
    fw::Color3B getBackgroundColor() const override;

protected:
    void goOnStage() override;

private:
    void addPlanetsAndOrbits();
    void twinkleStars();
    void blinkShines();
    void turnBursts();
    void shootMeteorites();
    void stretchWiggles();
};

}  // namespace zel
