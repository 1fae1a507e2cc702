// The pieces' particle effects: where each emitter goes, its colour, and that it removes itself.
#include <algorithm>

#include "PieceTestSupport.h"
#include "board/DotSuperFire.h"
#include "board/KivoBlockTile.h"
#include "board/KivoBoardTile.h"
#include "board/KivoIceTile.h"
#include "board/PieceParticles.h"
#include "fw/ParticleSystem.h"

namespace zel {
namespace {

// Checks where each piece puts its particle emitters, what colours they take, and that they remove
// themselves. The fixture nests a board node inside a holder inside the scene and moves the board
// to (30, 40), so an emitter's position and parent show which node it was added to. Each test
// gives a piece the short burst definition in place of a loaded effect, triggers the piece, then
// counts the particle systems among the direct children of the board or the holder.
class PieceParticlesTest : public zeltest::PieceTest {
protected:
    PieceParticlesTest() {
        scene_->addChild(holder_);
        holder_->addChild(board_);
        board_->setPosition(30, 40);
    }

    // A short burst: emits for 0.1 s, each particle lives 0.2 s.
    static ParticleDefinitionPtr burst() {
        auto d = std::make_shared<fw::ParticleDefinition>();
        d->duration = 0.1;
        d->life = 0.2;
        d->lifeVariance = 0.0;
        return d;
    }
    // Looks only at direct children, not at deeper nodes.
    static std::vector<std::shared_ptr<fw::ParticleSystem>> emittersIn(const fw::Node& node) {
        std::vector<std::shared_ptr<fw::ParticleSystem>> found;
        for (const auto& c : node.children()) {
            if (auto p = std::dynamic_pointer_cast<fw::ParticleSystem>(c)) found.push_back(p);
        }
        return found;
    }

    std::shared_ptr<fw::Node> holder_ = fw::Node::create();
    std::shared_ptr<fw::Node> board_ = fw::Node::create();
};

TEST_F(PieceParticlesTest, FireGoesOutWithParticlesInTheBoardThatRemoveThemselves) {
    auto fire = exactCast<DotSuperFire>(Dot::dotViaIndex(9));
    fire->setFlameOffParticles(burst());
    fire->setPosition(50, 60);
    board_->addChild(fire);
    // The emitter goes into the board at the fire's own position.
    fire->shrinkAndRemove();
    auto emitters = emittersIn(*board_);
    ASSERT_EQ(emitters.size(), 1u);
    EXPECT_EQ(emitters[0]->position(), (fw::Vec2{50, 60}));
    // One second of virtual time outlasts the 0.1 s emission plus the 0.2 s life, and by then both
    // the emitter and the fire have left the tree.
    harness_.advance(1.0);
    EXPECT_TRUE(emittersIn(*board_).empty());
    EXPECT_EQ(fire->parent(), nullptr);
}

TEST_F(PieceParticlesTest, FireRevealsEveryTimeItIsTouched) {
    auto fire = exactCast<DotSuperFire>(Dot::dotViaIndex(9));
    fire->setFlameOnParticles(burst());
    board_->addChild(fire);
    fire->onOver();
    fire->onOut();
    fire->onOver();
    fire->onOver();
    // Each onOver adds a flame-on emitter, even a repeated one with no onOut between, so the three
    // calls give three emitters.
    EXPECT_EQ(emittersIn(*board_).size(), 3u);
    // A world with its own fire colour tints the flame-on effect; others keep the effect's colours.
    EXPECT_EQ(emittersIn(*board_)[0]->definition().startColor, burst()->startColor);
    KPThemeManager::sharedManager().switchToTheme(4);
    fire->onOver();
    ASSERT_TRUE(theme().fireSpawnParticleColor.has_value());
    EXPECT_EQ(emittersIn(*board_).back()->definition().endColor, *theme().fireSpawnParticleColor);
}

TEST_F(PieceParticlesTest, IceCracksWithTheThemeParticleColour) {
    setColorBlind(false);
    KPThemeManager::sharedManager().switchToTheme(4);  // the desert gives the ice effect its own colour
    auto ice = exactCast<KivoIceTile>(KivoBoardTile::tileViaIndex(1));
    ice->setCrackParticles(burst());
    ice->setBreakParticles(burst());
    board_->addChild(ice);
    // One hit on fresh ice gives one crack emitter, coloured at both ends with the theme's ice
    // colour.
    ice->tileHit();
    auto emitters = emittersIn(*board_);
    ASSERT_EQ(emitters.size(), 1u);
    ASSERT_TRUE(theme().iceParticleColor.has_value());
    EXPECT_EQ(emitters[0]->definition().startColor, *theme().iceParticleColor);
    EXPECT_EQ(emitters[0]->definition().endColor, *theme().iceParticleColor);
    ice->setClassIndex(3);
    ice->shrinkAndRemove();  // the last hit: a crack and the break
    // One emitter from tileHit plus two from the last hit.
    EXPECT_EQ(emittersIn(*board_).size(), 3u);
}

TEST_F(PieceParticlesTest, BlockPopsInTheNodeHoldingTheBoardAtTheBlock) {
    auto block = exactCast<KivoBlockTile>(KivoBoardTile::tileViaIndex(9));
    block->setPopParticles(burst());
    block->setPosition(10, 20);
    board_->addChild(block);
    block->shrinkAndRemove();
    EXPECT_TRUE(emittersIn(*board_).empty());
    auto emitters = emittersIn(*holder_);
    ASSERT_EQ(emitters.size(), 1u);
    // The pop goes into the board's parent, at the block's position moved by the board's offset:
    // (10, 20) + (30, 40) = (40, 60).
    EXPECT_EQ(emitters[0]->position(), (fw::Vec2{40, 60}));
}

TEST_F(PieceParticlesTest, MissingDefinitionsPlayNothing) {
    // A missing file loads as null. Spawning with no definition or no parent returns null and adds
    // no emitter.
    EXPECT_EQ(loadParticleDefinition("NoSuchEffect.plist"), nullptr);
    EXPECT_EQ(spawnParticles(nullptr, board_.get(), {}), nullptr);
    EXPECT_EQ(spawnParticles(burst(), nullptr, {}), nullptr);
    EXPECT_TRUE(emittersIn(*board_).empty());
}

}  // namespace
}  // namespace zel
