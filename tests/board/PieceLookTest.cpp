// What the pieces show: the picture, colour and opacity of each dot code's body and emblem, the
// pictures and layers of each tile kind, the colour-blind symbols, and the frame animations
// (names, order and pace on the virtual clock).
//
// Headless tests load no sprite sheets, so every picture comes from the texture cache under the
// name it was asked for: a sprite's texture key is the picture it shows.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PieceTestSupport.h"
#include "board/Dot.h"
#include "board/DotSuperBlank.h"
#include "board/DotSuperBomb.h"
#include "board/DotSuperFire.h"
#include "board/KivoBoardTile.h"
#include "board/KivoGapTile.h"
#include "board/KivoPortalTile.h"
#include "board/PieceParticles.h"
#include "fw/Animation.h"
#include "platform/Clock.h"

namespace zel {
namespace {

// Checks how each piece looks when built headless: the picture, colour, opacity and placement of
// every dot code's body, emblem, touch ring and highlight. It also checks the blank, fire and bomb
// overlays, the colour-blind symbols, the pictures and sprite layers of each tile code, and the
// frame order and pace of the animated pieces, watched step by step on the virtual clock. picture
// reads a node's texture key, so comparing names compares the picture shown. A node that is not a
// sprite, or a sprite with no texture, reads as <no picture>. A last test rebuilds a few pieces on
// a pad harness to check their doubled sizes and the pad particle files.
std::string picture(const fw::Node* node) {
    const auto* sprite = dynamic_cast<const fw::Sprite*>(node);
    return sprite && sprite->texture() ? sprite->texture()->key() : "<no picture>";
}
std::string picture(const std::shared_ptr<fw::Node>& node) { return picture(node.get()); }

class PieceLookTest : public zeltest::PieceTest {
protected:
    // The pictures a sprite shows frame by frame over `seconds` (from the first frame on: a sprite
    // may wait on another picture until its animation starts), each run of one picture listed once,
    // with the time each first showed.
    struct Shown {
        std::vector<std::string> pictures;
        // Kept alongside pictures: entry i is the time, relative to the start of watch, at which
        // pictures[i] first showed.
        std::vector<double> firstShownAt;
    };
    // Elapsed time is checked before each step, so the last step can end up to one step past
    // seconds. The picture is read only after a step, never at the start time.
    Shown watch(const fw::Sprite& sprite, double seconds) {
        Shown shown;
        const double start = harness_.clock().now();
        auto note = [&] {
            const std::string now = picture(&sprite);
            if (shown.pictures.empty() || shown.pictures.back() != now) {
                shown.pictures.push_back(now);
                shown.firstShownAt.push_back(harness_.clock().now() - start);
            }
        };
        while (harness_.clock().now() - start < seconds) {
            harness_.step();
            note();
        }
        return shown;
    }
};

// ---- dots ----------------------------------------------------------------------------------------

TEST_F(PieceLookTest, EachDotCodeShowsItsBodyAndEmblem) {
    const KPTheme& t = theme();
    const fw::Color3B white{255, 255, 255};
    const fw::Color3B black{0, 0, 0};
    struct Case {
        int code;
        const char* body;
        std::optional<fw::Color3B> bodyColor;  // none: not checked
        float bodyOpacity;
        float centre;        // of the body, both ways (phone points)
        const char* emblem;  // the icon, or nullptr
    };
    // Dot bodies are centred at 18 points, half of a 36-point dot; the big dot is 45 points, so
    // its centre is 22.5. Codes 20 to 24 and 30 to 34 are the big and dynamite forms of colours 0
    // to 4, as the blue 21 and green 33 rows show.
    const Case cases[] = {
        {-1, "dot.png", white, 1.0f, 18.0f, nullptr},
        {0, "dot.png", color3B(t.dotPurpleColor), 1.0f, 18.0f, nullptr},
        {4, "dot.png", color3B(t.dotYellowColor), 1.0f, 18.0f, nullptr},
        {6, "dot.png", std::nullopt, 0.0f, 18.0f, nullptr},  // the ring is the body
        {7, "dot.png", black, 1.0f, 18.0f, "anchorIcon.png"},
        {8, "dot.png", fw::Color3B{0x9B, 0x9B, 0x9B}, 1.0f, 18.0f, nullptr},
        {9, "dot.png", color3B(t.dotRedColor), 1.0f, 18.0f, nullptr},
        {12, "dot.png", black, 0.0f, 18.0f, "magnetDot.png"},
        {16, "shuffleDot.png", white, 1.0f, 18.0f, nullptr},  // uncoloured
        {17, "dot.png", color3B(t.bombBackgroundColor), 1.0f, 18.0f, nullptr},
        {21, "dotBig.png", color3B(t.dotBlueColor), 1.0f, 22.5f, nullptr},
        {33, "Dynamite_0000.png", color3B(t.dotGreenColor), 1.0f, 18.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dot code " + std::to_string(c.code));
        const auto dot = Dot::dotViaIndex(c.code);
        ASSERT_NE(dot, nullptr);
        ASSERT_NE(dot->circle(), nullptr);
        EXPECT_EQ(picture(dot->circle()), c.body);
        // The body is a direct child of the dot itself.
        EXPECT_EQ(dot->circle()->parent(), dot.get());
        if (c.bodyColor) {
            EXPECT_EQ(dot->circle()->color(), *c.bodyColor);
        }
        EXPECT_FLOAT_EQ(dot->circle()->opacity(), c.bodyOpacity);
        EXPECT_EQ(dot->circle()->position(), (fw::Vec2{c.centre, c.centre}));
        if (c.emblem) {
            ASSERT_NE(dot->icon(), nullptr);
            EXPECT_EQ(picture(dot->icon()), c.emblem);
            // An emblem sits at the centre of the touch ring.
            EXPECT_EQ(dot->icon()->position(), dot->radius()->position());
        } else {
            EXPECT_EQ(dot->icon(), nullptr);
        }
        // The touch ring and the highlight wait hidden at the centre.
        EXPECT_EQ(picture(dot->radius()), "dotRadius.png");
        EXPECT_FALSE(dot->radius()->isVisible());
        EXPECT_EQ(dot->radius()->position(), (fw::Vec2{c.centre, c.centre}));
        EXPECT_EQ(picture(dot->highlighted()), "dotHighlight.png");
        EXPECT_FALSE(dot->highlighted()->isVisible());
        // The highlight waits at half scale and half opacity.
        EXPECT_FLOAT_EQ(dot->highlighted()->scale(), 0.5f);
        EXPECT_FLOAT_EQ(dot->highlighted()->opacity(), 0.5f);
    }
}

TEST_F(PieceLookTest, SpecialOverlaysShowTheirPicturesInTheirColours) {
    // Codes 6, 9 and 17 build the blank, fire and bomb classes; each overlay starts on its first
    // picture.
    const auto blank = exactCast<DotSuperBlank>(Dot::dotViaIndex(6));
    EXPECT_EQ(picture(blank->ring()), "blankDot.png");
    EXPECT_EQ(blank->ring()->color(), color3B(theme().bombColor));

    const auto fire = exactCast<DotSuperFire>(Dot::dotViaIndex(9));
    EXPECT_EQ(picture(fire->fire()), "FireDot_00.png");
    // The freeze overlay is checked after setFrozen(true) and sits at the centre of the ring.
    fire->setFrozen(true);
    EXPECT_EQ(picture(fire->freeze()), "frozen-fire.png");
    EXPECT_EQ(fire->freeze()->position(), fire->radius()->position());

    const auto bomb = exactCast<DotSuperBomb>(Dot::dotViaIndex(17));
    EXPECT_EQ(picture(bomb->bombPulse()), "bombPulse_00.png");
}

TEST_F(PieceLookTest, BlankRingTakesTheBombColourOfTheThemeInForce) {
    const auto blank = exactCast<DotSuperBlank>(Dot::dotViaIndex(6));
    KPThemeManager::sharedManager().switchToTheme(1);  // a theme with another bomb colour
    const auto bombColor = color3B(theme().bombColor);
    // The ring still shows the colour of the theme it was built under. This check makes sure the
    // two themes differ, so the check after setToColor can fail.
    ASSERT_NE(blank->ring()->color(), bombColor);
    blank->setToColor(2);
    EXPECT_EQ(blank->ring()->color(), bombColor);
}

TEST_F(PieceLookTest, ColourBlindSymbolOfEachColour) {
    setColorBlind(true);
    // Indexed by colour codes 0 to 4.
    const char* symbols[] = {"purple_plus.png", "blue_lines.png", "red_minus.png", "green_triangle.png",
                             "yellow_square.png"};
    for (int colour = 0; colour <= 4; ++colour) {
        const auto dot = Dot::dotViaIndex(colour);
        ASSERT_NE(dot->icon(), nullptr) << colour;
        EXPECT_EQ(picture(dot->icon()), symbols[colour]);
        EXPECT_EQ(dot->icon()->position(), dot->radius()->position());
        // Big and dynamite zezu of that colour carry the same symbol.
        EXPECT_EQ(picture(Dot::dotViaIndex(20 + colour)->icon()), symbols[colour]);
        EXPECT_EQ(picture(Dot::dotViaIndex(30 + colour)->icon()), symbols[colour]);
    }
}

// ---- tiles ---------------------------------------------------------------------------------------

TEST_F(PieceLookTest, EachTileKindShowsItsPictureAndLayers) {
    const KPTheme& t = theme();
    struct Case {
        int code;
        const char* picture;
        float opacity;
        std::optional<fw::Color3B> color;  // none: not checked
        std::vector<std::string> layers;   // the pictures of its sprite children, in order
        bool cellSized;                    // 39 x 39 points rather than the picture's own size
    };
    // Code 8 is the plain cell, drawn at opacity 0. The ice's opacity comes from the theme. Codes
    // 31 and 41 differ only in their last layer, portalIn_1 or portalOut_1.
    const std::vector<Case> cases = {
        {8, "boardTile.png", 0.0f, std::nullopt, {}, true},
        {1, "iceTile.png", t.iceTileOpacity, std::nullopt,
         {"iceColor.png", "iceGradient.png", "iceTileCrackA.png", "iceTileCrackB.png"}, false},
        {9, "blockTile.png", 1.0f, color3B(t.blockTileColor), {}, false},
        {26, "oneSidedBlock_mainTile.png", 0.6f, color3B(t.blockTileColor),
         {"oneSidedBlock_topSide.png", "oneSidedBlock_rightSide.png", "oneSidedBlock_bottomSide.png",
          "oneSidedBlock_leftSide.png"},
         false},
        {7, "transparentTile.png", 1.0f, std::nullopt, {"gapTile.png"}, true},
        {13, "boardTile.png", 1.0f, color3B(t.dotGreenColor), {}, true},
        {17, "rampTileOuter.png", 1.0f, color3B(t.rampOuterColor), {"rampTileInner.png"}, false},
        {31, "transporterBase.png", 1.0f, std::nullopt, {"transporterGlass.png", "TeleporterParticles_00.png", "portalIn_1.png"}, false},
        {41, "transporterBase.png", 1.0f, std::nullopt, {"transporterGlass.png", "TeleporterParticles_00.png", "portalOut_1.png"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tile code " + std::to_string(c.code));
        const auto tile = KivoBoardTile::tileViaIndex(c.code);
        EXPECT_EQ(picture(tile), c.picture);
        EXPECT_FLOAT_EQ(tile->opacity(), c.opacity);
        if (c.color) {
            EXPECT_EQ(tile->color(), *c.color);
        }
        std::vector<std::string> layers;
        // Only sprite children count as layers; other child nodes are skipped.
        for (const auto& child : tile->children()) {
            if (dynamic_cast<const fw::Sprite*>(child.get())) layers.push_back(picture(child));
        }
        EXPECT_EQ(layers, c.layers);
        if (c.cellSized) {
            EXPECT_EQ(tile->contentSize(), (fw::Size{39, 39}));
        }
    }
}

TEST_F(PieceLookTest, GapHoleFillsTheCellFromItsCorner) {
    const auto gap = exactCast<KivoGapTile>(KivoBoardTile::tileViaIndex(7));
    // The gap's background is anchored at its lower-left corner and covers the whole 39 x 39 cell.
    // A gap reports no tile types.
    EXPECT_EQ(gap->gapBackground()->anchorPoint(), (fw::Vec2{0, 0}));
    EXPECT_EQ(gap->gapBackground()->contentSize(), (fw::Size{39, 39}));
    EXPECT_TRUE(gap->tileTypes().empty());
}

// ---- frame animations ------------------------------------------------------------------------------

TEST_F(PieceLookTest, FrameAnimationsPlayTheirFramesInOrderAtThirtyThreeThousandths) {
    struct Case {
        const char* name;
        std::function<fw::SpritePtr()> start;  // makes the piece, puts it on stage, answers the animated sprite
        const char* format;
        int first;
        int last;
        bool forever;
    };
    auto onStage = [this](const std::shared_ptr<fw::Node>& piece) { scene_->addChild(piece); };
    // The teleport effects add their sprite as the dot's newest child, so the last child is the
    // one that is animated.
    auto lastSprite = [](const std::shared_ptr<fw::Node>& piece) {
        return std::dynamic_pointer_cast<fw::Sprite>(piece->children().back());
    };
    const std::vector<Case> cases = {
        {"fire", [&] { auto d = exactCast<DotSuperFire>(Dot::dotViaIndex(9)); onStage(d); return d->fire(); },
         "FireDot_%02d.png", 0, 59, true},
        {"bomb", [&] { auto d = exactCast<DotSuperBomb>(Dot::dotViaIndex(17)); onStage(d); return d->bombPulse(); },
         "bombPulse_%02d.png", 0, 29, true},
        {"dynamite", [&] { auto d = Dot::dotViaIndex(32); onStage(d); return d->circle(); }, "Dynamite_%04d.png", 0, 25,
         true},
        {"portal entrance",
         [&] { auto p = exactCast<KivoPortalTile>(KivoBoardTile::tileViaIndex(30)); onStage(p); return p->particleSprite(); },
         "TeleporterParticles_%02d.png", 0, 59, true},
        {"portal exit",
         [&] { auto p = exactCast<KivoPortalTile>(KivoBoardTile::tileViaIndex(40)); onStage(p); return p->particleSprite(); },
         "TeleporterParticles_%02d.png", 59, 0, true},
        {"teleport out", [&] { auto d = Dot::dotViaIndex(1); onStage(d); d->teleportOut(); return lastSprite(d); },
         "DotTeleport_%02d.png", 0, 5, false},
        {"teleport in", [&] { auto d = Dot::dotViaIndex(1); onStage(d); d->teleportIn(); return lastSprite(d); },
         "DotTeleport_%02d.png", 5, 0, false},
    };
    constexpr double kFrame = 0.033;
    // One harness step of 1/60 s is used as the margin and the tolerance below.
    constexpr double kStep = 1.0 / 60.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sprite = c.start();
        ASSERT_NE(sprite, nullptr);
        // For fire, the names run from FireDot_00.png through FireDot_59.png, in order.
        const auto names = fw::numberedFrameNames(c.format, c.first, c.last);
        const auto count = static_cast<double>(names.size());
        // One pass and half of the next: every frame shows, in order, none skipped.
        const Shown shown = watch(*sprite, count * kFrame * (c.forever ? 1.5 : 1.0) + 2 * kStep);
        std::vector<std::string> expected = names;
        // A looping animation wraps back to its first name, so the expected list is extended
        // cyclically to the length seen. A one-pass animation must match its names exactly.
        if (c.forever) {
            for (std::size_t i = 0; shown.pictures.size() > expected.size(); ++i) expected.push_back(names[i % names.size()]);
        }
        ASSERT_EQ(shown.pictures, expected);
        // The last frame of the first pass comes (count - 1) frames of 0.033 s in.
        EXPECT_NEAR(shown.firstShownAt[names.size() - 1], (count - 1) * kFrame, 2 * kStep);
        if (!c.forever) {
            EXPECT_EQ(sprite->parent(), nullptr) << "a one-pass animation removes its sprite";
        }
    }
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(PiecesOnAPad, TakeTwiceThePhoneSizesAndThePadParticles) {
    plat::TestSandbox sandbox;
    // The harness is built for a retina pad, so every piece made below takes pad sizes.
    fw::TestHarness harness(plat::DeviceClass::RetinaPad);
    KPThemeManager::sharedManager().switchToTheme(0);
    struct DotCase {
        int code;
        float side;
    };
    // Phone sizes double on the pad: a 36-point dot becomes 72 and the 45-point big dot (code 22)
    // becomes 90. The body and the ring stay at half the side.
    for (const DotCase c : {DotCase{2, 72.0f}, DotCase{16, 72.0f}, DotCase{22, 90.0f}, DotCase{31, 72.0f}}) {
        const auto dot = Dot::dotViaIndex(c.code);
        EXPECT_EQ(dot->contentSize(), (fw::Size{c.side, c.side})) << "dot code " << c.code;
        EXPECT_EQ(dot->circle()->position(), (fw::Vec2{c.side / 2, c.side / 2})) << "dot code " << c.code;
        EXPECT_EQ(dot->radius()->position(), (fw::Vec2{c.side / 2, c.side / 2})) << "dot code " << c.code;
    }
    for (int code : {8, 7, 11}) {
        // The 39-point cell becomes 78 on the pad.
        EXPECT_EQ(KivoBoardTile::tileViaIndex(code)->contentSize(), (fw::Size{78, 78})) << "tile code " << code;
    }
    // On a pad, particle files take the -ipad suffix.
    EXPECT_EQ(particleFileForDevice("FlameOn"), "FlameOn-ipad.plist");
    EXPECT_EQ(particleFileForDevice("GlassCrack"), "GlassCrack-ipad.plist");
}

}  // namespace
}  // namespace zel
