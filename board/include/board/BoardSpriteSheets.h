#pragma once
// The sprite sheets whose frames the board's pieces and effects name (zezu, tiles, teleports, fire,
// dynamite, bomb pulses, laser shots, the squid grab, the square maker). Whoever shows a board loads
// them once into the shared frame cache; a frame of a sheet not loaded is a placeholder.
namespace zel {

inline constexpr const char* kBoardSpriteSheets[] = {
    "zezuSprites.plist",   "backTilesSprites.plist", "DotTepelort.plist",  "fireDot.plist",
    "DynamiteDot.plist",   "TeleporterParticles.plist", "bombPulse.plist", "LaserShot.plist",
    "SquidGrabBack.plist", "SquidGrabFront.plist",   "SquareMaker.plist"};

// Registers every sheet above with fw::SpriteFrameCache::shared(); each is decoded when one of its
// frames is first asked for.
void loadBoardSpriteSheets();

}  // namespace zel
