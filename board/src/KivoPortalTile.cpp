/*
 * Builds teleporter cells that share a base, a tinted glass layer and a looping particle
 * animation. An exit is the same tile turned 180 degrees, with its frame order reversed. Entrance
 * and exit codes lie kPairCodeDistance apart. pairMarkPicture gives both tiles of a pair the same
 * numbered mark, and pairedCode and isPairedWith match the two tiles by that distance.
 */
#include "board/KivoPortalTile.h"

#include "PieceArt.h"
#include "ui/ColorFromHex.h"

namespace zel {

namespace {
constexpr std::uint32_t kGlassTint = 0x5EBFBA;
constexpr float kGlassOpacity = 0.5f;
// The frame number is zero-padded to two digits, so frame 3 becomes TeleporterParticles_03.png.
constexpr const char* kParticleFormat = "TeleporterParticles_%02d.png";
}  // namespace

std::optional<std::string> KivoPortalTile::pairMarkPicture(int portalType, int tileCode) {
    // A mark is shown only when the portal type and the code range agree, so an entrance type with
    // an exit code gets none.
    const bool entrance = portalType == kPortalEntrance && tileCode >= kTilePortalEntranceFirst && tileCode <= kTilePortalEntranceLast;
    const bool exit = portalType == kPortalExit && tileCode >= kTilePortalExitFirst && tileCode <= kTilePortalExitLast;
    if (!entrance && !exit) return std::nullopt;
    // An entrance code c and its exit c + kPairCodeDistance leave the same remainder, so both
    // tiles of a pair show the same mark number.
    return std::string(entrance ? "portalIn_" : "portalOut_") + std::to_string(tileCode % kPairCodeDistance) + ".png";
}

// The tile code only names the pair's mark (tileViaIndex sets classIndex).
std::shared_ptr<KivoPortalTile> KivoPortalTile::tileWithType(int portalType, int tileCode) {
    auto tile = std::make_shared<KivoPortalTile>();
    tile->showPicture("transporterBase.png");
    tile->setScoreValue(10);
    tile->setIsJumpableByDot(false);
    tile->setIsReadyToBeCleared(false);
    tile->setIsBlockingBoardSpace(false);
    tile->portalType_ = portalType;
    tile->setTileTypes({});

    tile->glassSprite_ = art::sprite("transporterGlass.png");
    tile->glassSprite_->setOpacity(kGlassOpacity);
    tile->glassSprite_->setColor(colorFromHex(kGlassTint).toColor3B());
    tile->glassSprite_->setAnchorPoint({0.0f, 0.0f});
    tile->addChild(tile->glassSprite_);

    // The exit is the entrance turned over, its particles running backwards into it.
    if (portalType == kPortalEntrance) {
        // Frames run from 0 upward on an entrance and downward on an exit. Any other portal type
        // leaves the list empty and gets no animation.
        for (int n = 0; n < kParticleFrameCount; ++n) tile->particleFrameNumbers_.push_back(n);
    } else if (portalType == kPortalExit) {
        tile->setRotation(180.0f);
        for (int n = kParticleFrameCount - 1; n >= 0; --n) tile->particleFrameNumbers_.push_back(n);
    }

    // The sprite starts on frame 0 so it has a picture before the animation runs. It stays on that
    // frame when the list is empty.
    tile->particleSprite_ = art::sprite(art::frameNames(kParticleFormat, 0, 0).front());
    tile->particleSprite_->setAnchorPoint({0.0f, 0.0f});
    tile->particleSprite_->setScale(1.0f);
    if (!tile->particleFrameNumbers_.empty()) {
        std::vector<std::string> names;
        // With first and last equal, frameNames gives the single name for frame n.
        for (int n : tile->particleFrameNumbers_) names.push_back(art::frameNames(kParticleFormat, n, n).front());
        tile->particleSprite_->runAction(art::playFramesForever(std::move(names), Dot::kFrameDelay));
    }
    tile->addChild(tile->particleSprite_);

    if (const auto mark = pairMarkPicture(portalType, tileCode)) {
        // In the corner that shows at the top right; the exit is turned over, so its mark sits in
        // the opposite corner of the tile and is turned back upright.
        const fw::Size size = tile->contentSize();
        const float corner = portalType == kPortalExit ? 0.17f : 0.83f;
        tile->pairMark_ = art::sprite(*mark);
        tile->pairMark_->setPosition(size.width * corner, size.height * corner);
        tile->pairMark_->setRotation(portalType == kPortalExit ? 180.0f : 0.0f);
        tile->addChild(tile->pairMark_);
    }
    return tile;
}

std::optional<int> KivoPortalTile::pairedCode(int tileCode) {
    // Entrance codes map up by the distance and exit codes map down by it. Any other code has no
    // partner.
    if (tileCode >= kTilePortalEntranceFirst && tileCode <= kTilePortalEntranceLast) return tileCode + kPairCodeDistance;
    if (tileCode >= kTilePortalExitFirst && tileCode <= kTilePortalExitLast) return tileCode - kPairCodeDistance;
    return std::nullopt;
}

bool KivoPortalTile::isPairedWith(const KivoPortalTile& other) const {
    // An unpaired code gives nullopt, which never equals an int, so such tiles never match. Two
    // tiles of the same portal type never match either.
    return portalType_ != other.portalType_ && pairedCode(classIndex()) == other.classIndex();
}

}  // namespace zel
