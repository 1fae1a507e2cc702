#pragma once
// The portal (tile codes 30 to 39 entrances, 40 to 49 exits): a falling dot that enters an
// entrance of code n comes out of the exit of code n + 10. A glass over the base and a 60-frame
// particle animation ("TeleporterParticles_%02d.png", 0.033 s a frame, forever); an exit is turned
// by 180 degrees and plays its frames backwards. Score 10, no goal. Both ends of a pair carry
// the pair's mark in a corner ("portalIn_<n>.png" on the entrance, "portalOut_<n>.png" on the
// exit, n = code % 10): a colour and a number, so the player sees which exit an entrance feeds.
#include "board/KivoBoardTile.h"

namespace zel {

enum PortalType : int { kPortalEntrance = 0, kPortalExit = 1 };

class KivoPortalTile : public KivoBoardTile {
public:
    static constexpr int kParticleFrameCount = 60;
    static constexpr int kPairCodeDistance = 10;

    // `tileCode` is not used (tileViaIndex sets classIndex).
    static std::shared_ptr<KivoPortalTile> tileWithType(int portalType, int tileCode);
    TileKind kind() const override { return TileKind::Portal; }

    // The tile code of the other end: an entrance's exit (code + 10) or an exit's entrance
    // (code - 10); none for a code outside the portal ranges.
    static std::optional<int> pairedCode(int tileCode);
    // Whether the two are the ends of one pair: an entrance and the exit of its code + 10 (either way round).
    bool isPairedWith(const KivoPortalTile& other) const;

    int portalType() const { return portalType_; }
    void setPortalType(int t) { portalType_ = t; }
    const fw::SpritePtr& glassSprite() const { return glassSprite_; }
    void setGlassSprite(fw::SpritePtr s) { glassSprite_ = std::move(s); }
    int chainRowIndex() const { return chainRowIndex_; }
    void setChainRowIndex(int v) { chainRowIndex_ = v; }
    int chainNumber() const { return chainNumber_; }
    void setChainNumber(int v) { chainNumber_ = v; }
    // The sprite that plays the particle frames.
    const fw::SpritePtr& particleSprite() const { return particleSprite_; }
    // The frame numbers it plays, in order (0..59 for an entrance, 59..0 for an exit, none else).
    const std::vector<int>& particleFrameNumbers() const { return particleFrameNumbers_; }
    // The pair's mark, upright at the top right of the tile as seen on the board; none for a
    // type other than entrance or exit, or a code outside the portal ranges.
    const fw::SpritePtr& pairMark() const { return pairMark_; }
    // The picture of the mark for a tile code, or none.
    static std::optional<std::string> pairMarkPicture(int portalType, int tileCode);

private:
    int portalType_ = 0;
    fw::SpritePtr glassSprite_;
    int chainRowIndex_ = 0;
    int chainNumber_ = 0;
    fw::SpritePtr particleSprite_;
    std::vector<int> particleFrameNumbers_;
    fw::SpritePtr pairMark_;
};

}  // namespace zel
