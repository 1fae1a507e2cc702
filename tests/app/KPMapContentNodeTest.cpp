/*
 * Checks the map content node: where its nine worlds and every level button are placed on phone
 * and iPad, the window of three loaded worlds and the notifications a move posts, the release of
 * textures from worlds that leave the window, level states and taps, the player's pin and friends'
 * groups, medals across a change of account, the end-of-world step and the music choice. enterMap
 * adds the node to the fixture's scene, which is what puts worlds on stage; create alone leaves
 * every world in Created status. loadedWorlds reports the indexes of the worlds currently on
 * stage, in index order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/KPAvatarAnchorMe.h"
#include "app/KPAvatarGroupNode.h"
#include "app/KPMapContentNode.h"
#include "app/KPMapContentNodeDelegate.h"
#include "app/KPMapItemButton.h"
#include "fw/Sprite.h"
#include "model/KivoPuzzlePackFactory.h"
#include "platform/Json.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "services/KPFacebookManager.h"
#include "services/KPServiceKeys.h"
#include "services/KPSocialNetworkStandIn.h"
#include "services/KivoPlayerAvatar.h"
#include "ui/KPMedal.h"
#include "worldart/KPWorldBaseNode.h"

namespace zeltest {
namespace {

using zel::KPMapContentNode;
using zel::KPWorldBaseNode;

// The expected bottom y of each world on the phone, from world 0 to world 8.
const std::vector<float> kPhoneWorldY{0, 828, 2040, 3138, 4603, 6201, 7191.5f, 8835.5f, 10292.5f};
constexpr float kPhoneMapHeight = 10642.5f;

class KPMapContentNodeTest : public MapFixture {
protected:
    std::shared_ptr<KPMapContentNode> enterMap() {
        auto content = KPMapContentNode::create();
        scene->addChild(content);
        return content;
    }
    // Indexes are positions in worldsArr, in ascending order, so they compare directly against the
    // expected windows.
    static std::vector<int> loadedWorlds(const KPMapContentNode& content) {
        std::vector<int> loaded;
        for (std::size_t n = 0; n < content.worldsArr().size(); ++n) {
            if (content.worldsArr()[n]->status() == KPWorldBaseNode::kStatusOnStage) loaded.push_back(static_cast<int>(n));
        }
        return loaded;
    }
};
class KPMapContentNodeIPadTest : public IPadMapFixture {};

TEST_F(KPMapContentNodeTest, WorldsStackWithTheirOverlapsAndEveryLevelHasItsButton) {
    const auto content = KPMapContentNode::create();
    ASSERT_EQ(content->worldsArr().size(), kPhoneWorldY.size());
    for (std::size_t n = 0; n < kPhoneWorldY.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FLOAT_EQ(content->worldsArr()[n]->positionY(), kPhoneWorldY[n]);
        // z order falls as worlds go up, from 11 for world 0 to 3 for world 8, so where two worlds
        // overlap the lower one is drawn on top.
        EXPECT_EQ(content->worldsArr()[n]->zOrder(), 11 - static_cast<int>(n));
        EXPECT_EQ(content->worldsArr()[n]->status(), KPWorldBaseNode::kStatusCreated);
    }
    EXPECT_FLOAT_EQ(content->idealHeight(), kPhoneMapHeight);
    EXPECT_FLOAT_EQ(content->contentSize().height, kPhoneMapHeight);

    const int levels = zel::KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum();
    // Every level from 1 to the total has a button, and the recursive name lookup with the level's
    // number finds that same button.
    for (int i = 1; i <= levels; ++i) {
        const auto button = content->getMapItemButtonByProgress(i);
        ASSERT_TRUE(button) << i;
        EXPECT_EQ(content->getChildByName(std::to_string(i), true), button);
        EXPECT_EQ(button->zOrder(), KPMapContentNode::kButtonZOrder);
    }
    EXPECT_FALSE(content->getMapItemButtonByProgress(0));
    EXPECT_FALSE(content->getMapItemButtonByProgress(levels + 1));
    // Button positions are offsets from a world's bottom. Level 11 is 57.5 above world 1's bottom
    // at 828, level 111 is 157.8 below world 5's bottom at 6201, and level 185 is 1463.6 above
    // world 7's bottom at 8835.5.
    EXPECT_EQ(content->getMapItemButtonByProgress(11)->position(), fw::Vec2(159.7f, 828.0f + 57.5f));
    EXPECT_EQ(content->getMapItemButtonByProgress(111)->position(), fw::Vec2(192.3f, 6201.0f - 157.8f));
    EXPECT_EQ(content->getMapItemButtonByProgress(185)->position(), fw::Vec2(188.3f, 8835.5f + 1463.6f));
}

// Every position and the ideal height are the phone values scaled by 2.4, within 0.01.
TEST_F(KPMapContentNodeIPadTest, OnIPadEveryLengthIsTwoPointFourTimesLarger) {
    const auto content = KPMapContentNode::create();
    for (std::size_t n = 0; n < kPhoneWorldY.size(); ++n) {
        EXPECT_NEAR(content->worldsArr()[n]->positionY(), kPhoneWorldY[n] * 2.4f, 0.01f) << n;
    }
    EXPECT_NEAR(content->idealHeight(), kPhoneMapHeight * 2.4f, 0.01f);
    const auto button = content->getMapItemButtonByProgress(11)->position();
    EXPECT_NEAR(button.x, 159.7f * 2.4f, 0.01f);
    EXPECT_NEAR(button.y, (828.0f + 57.5f) * 2.4f, 0.01f);
}

// Asserts the window rule: three consecutive worlds with the requested index in the middle,
// clamped at both ends of the nine.
TEST_F(KPMapContentNodeTest, TheWindowHoldsThreeWorldsAroundTheIndexAndPostsBothNotifications) {
    const auto content = enterMap();
    std::vector<std::string> posted;
    auto& centre = plat::NotificationCenter::defaultCenter();
    auto status = centre.addObserver(plat::kNotificationMapStatusUpdated, [&](const plat::Notification&) { posted.push_back("status"); });
    auto scrolled = centre.addObserver(plat::kNotificationMapScrolled, [&](const plat::Notification&) { posted.push_back("scrolled"); });

    struct Case {
        int index;
        std::vector<int> loaded;
        float bottomY, topY;
    };
    // Indexes -1 and 1 both give worlds 0 to 2, and 7 and 12 both give 6 to 8. The top can lie
    // above the next world's bottom because worlds overlap: with index 1 the top is 3368, while
    // world 3 starts at 3138.
    const std::vector<Case> cases{
        {-1, {0, 1, 2}, 0, 3368},
        {1, {0, 1, 2}, 0, 3368},
        {2, {1, 2, 3}, 1023, 4648},  // the undersea band starts at the top of the home base
        {3, {2, 3, 4}, 2040, 6201},
        {5, {4, 5, 6}, 4603, 8835.5f},
        {7, {6, 7, 8}, 7191.5f, kPhoneMapHeight},
        {12, {6, 7, 8}, 7191.5f, kPhoneMapHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        posted.clear();
        content->loadWorldsAroundWorldIndex(c.index);
        EXPECT_EQ(loadedWorlds(*content), c.loaded);
        // The target index is always the middle world of the window after clamping, so index 12
        // reports 7.
        EXPECT_FLOAT_EQ(content->curTargetWorldIndex(), static_cast<float>(c.loaded[1]));
        EXPECT_FLOAT_EQ(content->curBottomY(), c.bottomY);
        EXPECT_FLOAT_EQ(content->curTopY(), c.topY);
        // Each load posts the status notification and then the scroll notification, once each and
        // in that order.
        EXPECT_EQ(posted, (std::vector<std::string>{"status", "scrolled"}));
        // After any load, no world is still in Created status, including the worlds outside the
        // window.
        for (const auto& world : content->worldsArr()) EXPECT_NE(world->status(), KPWorldBaseNode::kStatusCreated);
    }
}

// A move above or below shifts the target by two worlds and stops at 7 and at 1, the middles of
// the end windows.
TEST_F(KPMapContentNodeTest, MovesAboveAndBelowShiftTheWindowByTwoWorldsAndStopAtTheEnds) {
    const auto content = enterMap();
    content->loadWorldsAroundWorldIndex(3);
    content->loadOneWorldAbove();
    EXPECT_FLOAT_EQ(content->curTargetWorldIndex(), 5.0f);
    content->loadOneWorldAbove();
    EXPECT_FLOAT_EQ(content->curTargetWorldIndex(), 7.0f);
    content->loadOneWorldAbove();
    EXPECT_FLOAT_EQ(content->curTargetWorldIndex(), 7.0f);
    content->loadWorldsAroundWorldIndex(3);
    content->loadOneWorldBelow();
    EXPECT_FLOAT_EQ(content->curTargetWorldIndex(), 1.0f);
    content->loadOneWorldBelow();
    EXPECT_FLOAT_EQ(content->curTargetWorldIndex(), 1.0f);
}

// What leaves the window of loaded worlds is released: once the window moved on, nothing holds
// the textures of the worlds that left (their sheets, their shapes), so no renderer keeps a copy.
TEST_F(KPMapContentNodeTest, WorldsThatLeaveTheWindowHoldNoPictures) {
    const auto content = enterMap();
    // Walks each loaded world's whole node tree and records every sprite texture under its key.
    // Weak pointers are kept so that the record itself does not keep any texture alive.
    const auto texturesOf = [&](const std::vector<int>& worlds) {
        std::vector<std::pair<std::string, std::weak_ptr<fw::Texture>>> held;
        std::function<void(const fw::Node&)> visit = [&](const fw::Node& node) {
            if (const auto* sprite = dynamic_cast<const fw::Sprite*>(&node); sprite && sprite->texture()) {
                held.emplace_back(sprite->texture()->key(), sprite->texture());
            }
            for (const auto& child : node.children()) visit(*child);
        };
        for (const int n : worlds) visit(*content->worldsArr()[static_cast<std::size_t>(n)]);
        return held;
    };
    // Jumps from one end to the other and back, then from the middle to the top; windows 2 to 4
    // and 6 to 8 share no world.
    for (const auto& [from, to] : {std::pair{0, 7}, std::pair{7, 0}, std::pair{3, 7}}) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        content->loadWorldsAroundWorldIndex(from);
        // Three frames run after each move, so any loading or releasing done on later frames has
        // happened before the trees are read.
        harness->step(3);
        const auto left = texturesOf(loadedWorlds(*content));
        ASSERT_FALSE(left.empty());
        content->loadWorldsAroundWorldIndex(to);
        harness->step(3);
        const auto stays = texturesOf(loadedWorlds(*content));
        for (const auto& [key, texture] : left) {
            // Compared by address: holding the texture here would keep it alive for the check below.
            const fw::Texture* const address = texture.lock().get();
            const bool sharedWithAStayingWorld = std::any_of(stays.begin(), stays.end(), [address](const auto& kept) {
                return kept.second.lock().get() == address;
            });
            // A texture that a world still in the window also uses may rightly stay alive, so only
            // textures used by no staying world must have expired.
            if (!sharedWithAStayingWorld) {
                EXPECT_TRUE(texture.expired()) << key << " is still held";
            }
        }
    }
}

TEST_F(KPMapContentNodeTest, TheLastPlayedLevelPicksTheWindow) {
    const auto content = enterMap();
    // The window follows the last played level. With no level named, the y position is 0 and the
    // window stays at worlds 0 to 2. Level 170 lies 703.6 above world 7's bottom, so it gives
    // worlds 6 to 8.
    content->loadWorldsAroundLastPlayedMapItem();  // a fresh player: level 1
    EXPECT_EQ(loadedWorlds(*content), (std::vector<int>{0, 1, 2}));
    me().setLastPlayed(0);  // names no level
    EXPECT_FLOAT_EQ(content->getUserLastPlayedMapItemYPos(), 0.0f);
    content->loadWorldsAroundLastPlayedMapItem();
    EXPECT_EQ(loadedWorlds(*content), (std::vector<int>{0, 1, 2}));
    me().setProgress(170);
    me().setLastPlayed(170);
    content->loadWorldsAroundLastPlayedMapItem();
    EXPECT_EQ(loadedWorlds(*content), (std::vector<int>{6, 7, 8}));
    EXPECT_FLOAT_EQ(content->getUserLastPlayedMapItemYPos(), 8835.5f + 703.6f);
}

TEST_F(KPMapContentNodeTest, LevelsShowLockedUnlockedAndCurrentByProgress) {
    // Progress 12 means levels below 12 are enabled, level 12 is current and level 13 is locked.
    // Two stars on level 4 show as its "mapitem_star2" child.
    me().setProgress(12);
    me().setStars(2, 4);
    const auto content = enterMap();
    EXPECT_TRUE(content->getMapItemButtonByProgress(11)->isEnabled());
    EXPECT_FALSE(content->getMapItemButtonByProgress(11)->isCurProgress());
    EXPECT_TRUE(content->getMapItemButtonByProgress(12)->isCurProgress());
    EXPECT_FALSE(content->getMapItemButtonByProgress(13)->isEnabled());
    EXPECT_TRUE(content->getMapItemButtonByProgress(4)->getChildByName("mapitem_star2"));
    EXPECT_EQ(content->getUserProgressMapItemButton(), content->getMapItemButtonByProgress(12));
    EXPECT_EQ(content->getPrevUserProgressMapItemButton(), content->getMapItemButtonByProgress(11));
}

// Records the global index of every tap the delegate receives.
class TapRecorder : public zel::KPMapContentNodeDelegate {
public:
    void mapItemTapped(int globalIndex) override { tapped.push_back(globalIndex); }
    std::vector<int> tapped;
};

TEST_F(KPMapContentNodeTest, ATapOnAnUnlockedLevelReachesTheDelegate) {
    me().setProgress(3);
    const auto content = enterMap();
    const auto recorder = std::make_shared<TapRecorder>();
    content->setDelegate(recorder);
    harness->tap(content->getMapItemButtonByProgress(2)->position());
    // The half second between the taps keeps the second tap apart from the first; the tap on
    // locked level 4 must not reach the delegate.
    harness->advance(0.5);
    harness->tap(content->getMapItemButtonByProgress(4)->position());  // locked
    EXPECT_EQ(recorder->tapped, std::vector<int>{2});
}

TEST_F(KPMapContentNodeTest, WithoutAConnectionThePlayerGetsThePlaceholderPinAndNoFriends) {
    me().setProgress(5);
    const auto content = enterMap();
    ASSERT_TRUE(content->myAvatarAnchor());
    EXPECT_EQ(content->myAvatarAnchor()->zOrder(), KPMapContentNode::kMyPinZOrder);
    // With no connection the pin stands 16 points above the player's level and no friend groups
    // are built.
    EXPECT_EQ(content->myAvatarAnchor()->position(), content->getMapItemButtonByProgress(5)->position() + fw::Vec2(0, 16));
    EXPECT_TRUE(content->friendsGroupArr().empty());
}

TEST_F(KPMapContentNodeTest, AfterAWonLevelThePinWalksToTheNewLevelOnce) {
    me().setProgress(8);
    // Winning level 8 marks the player as on the way to a new level, so entering the map starts
    // the pin at 8 and walks it to 9.
    me().levelUpFrom(8);
    ASSERT_TRUE(me().isInProgressToNewLevel());
    const auto content = enterMap();
    const fw::Vec2 rise{0, 16};
    const auto& pin = content->myAvatarAnchor();
    EXPECT_EQ(pin->position(), content->getMapItemButtonByProgress(8)->position() + rise);
    const auto target = content->getMapItemButtonByProgress(9);
    const std::size_t withOverlay = target->childrenCount();
    harness->advance(1.0);
    // The walk is still under way after 1.0 s and done by 1.6 s, when the in-progress mark is
    // cleared.
    EXPECT_TRUE(me().isInProgressToNewLevel());
    harness->advance(0.6);
    EXPECT_EQ(pin->position(), content->getMapItemButtonByProgress(9)->position() + rise);
    EXPECT_FALSE(me().isInProgressToNewLevel());
    harness->advance(1.0);  // the new level's unlock overlay has played (1.45 s + 1.0 s)
    // The unlock overlay adds two children to the new level's button, and both are gone once it
    // has played.
    EXPECT_EQ(target->childrenCount(), withOverlay - 2);

    // A rebuild after the walk places the pin straight at level 9, so the walk plays only once.
    content->checkIfShowFacebookAvatars();  // the next build starts at the new level
    EXPECT_EQ(content->myAvatarAnchor()->position(), content->getMapItemButtonByProgress(9)->position() + rise);
}

TEST_F(KPMapContentNodeTest, FriendsShareStacksByProgressAndUnplaceableProgressIsMended) {
    me().setProgress(40);
    // Two at 12, one without progress, one past the last level (the reply clamps it to 186).
    connectWithFriendsAt({12, 12, kNoProgress, 900, 30});
    // Five friends end up in three groups, named "group_" plus the level they stand at, and none
    // is placed at the origin.
    const auto content = enterMap();
    std::vector<std::string> names;
    for (const auto& group : content->friendsGroupArr()) {
        names.push_back(group->name());
        EXPECT_EQ(group->zOrder(), KPMapContentNode::kFriendsZOrder);
        EXPECT_NE(group->position(), fw::Vec2()) << "nothing stands at the origin";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"group_12", "group_185", "group_30"}));
    EXPECT_EQ(content->friendsGroupArr()[0]->friendAvatars().size(), 2u);
    // The two friends at level 12 share one group, placed exactly on level 12's button.
    EXPECT_EQ(content->friendsGroupArr()[0]->position(), content->getMapItemButtonByProgress(12)->position());

    // Closing the session rebuilds the pins: the friend groups and their nodes are removed, and
    // the player's own pin is built again.
    services->connected = false;  // the session closes: pins are built again, without friends
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationFBSessionClosed);
    EXPECT_TRUE(content->friendsGroupArr().empty());
    EXPECT_EQ(content->getChildByName("group_12"), nullptr);
    EXPECT_TRUE(content->myAvatarAnchor());
}

TEST_F(KPMapContentNodeTest, APictureAddressComesOnlyFromANumericSocialId) {
    connectWithFriendsAt({});
    // Enters a fresh map, reads the address of the pin's avatar picture and removes the map again.
    // "(no avatar)" marks a pin whose avatar is not a player avatar, which keeps that case apart
    // from an avatar that has no address.
    const auto pictureOfMyPin = [&] {
        const auto content = enterMap();
        const auto avatar = std::dynamic_pointer_cast<zel::KivoPlayerAvatar>(content->myAvatarAnchor()->avatar());
        content->removeFromParent();
        return avatar ? avatar->url() : std::optional<std::string>("(no avatar)");
    };
    const auto numeric = pictureOfMyPin();
    ASSERT_TRUE(numeric);
    EXPECT_NE(numeric->find("/4242/picture"), std::string::npos);
    // An id with path and query characters must give no address at all.
    me().setFacebookId("4242/../../x?y");
    EXPECT_EQ(pictureOfMyPin(), std::nullopt);
}

// A level's button shows the player's medal among the friends of the account signed in now: the
// session reopened under another account takes the medal off before that account's upload answers.
TEST_F(KPMapContentNodeTest, ALevelsButtonShowsNoMedalOfAnotherAccountsFriends) {
    zel::installPlayerServices();  // the real social network's manager on its stand-in client
    zel::KPFacebookManager::setClient(nullptr);
    plat::UserDefaults::standard().setObject(plat::Value(plat::Value::Map{{"scoreUploadPassword", "Zx81Qp07Lm"}}),
                                             zel::KPServiceKeys::kSettingsKey);
    std::vector<zel::KPServerReply> held;
    // The transport answers nothing by itself: every upload's reply callback is stored in held, in
    // the order the uploads were sent, so the test can answer them later and out of turn.
    zel::KPDatabaseConnectionManager::sharedClient().setTransport([&held](const zel::KPServerRequest&, zel::KPServerReply reply) {
        held.push_back(std::move(reply));
        return zel::KPServerCancel();
    });
    // The level's scores of the friends (ids 1001, 1002, ...) and 100 of the player.
    const auto answerWithFriendsScores = [&held](std::size_t upload, const std::vector<int>& scores) {
        plat::Value::Array friends;
        for (std::size_t k = 0; k < scores.size(); ++k) {
            friends.emplace_back(plat::Value::Map{{"fb_id", std::to_string(1001 + k)},
                                                  {"scores", plat::Value::Map{{"puzzle3", scores[k]}}}});
        }
        const plat::Value reply(plat::Value::Map{{"scores", plat::Value::Map{{"puzzle3", 100}}}, {"friends", friends}});
        held.at(upload)(zel::KPServerResponse{200, plat::Json::serialize(reply), "application/json"});
    };
    auto& network = *zel::KPFacebookManager::standIn();
    const auto openAs = [&network](const char* token, const char* id) {
        network.setAccessToken(token);
        network.reportState(zel::KPFacebookManager::SessionState::Open);
        network.answerMe(plat::Value(plat::Value::Map{{"id", id}, {"name", "Someone"}, {"email", "s@x.y"}}));
    };
    const auto content = enterMap();
    const auto& button = *content->getMapItemButtonByProgress(3);
    const auto shows = [&button](int medal) { return showsFrame(button, *zel::KPMedal::getSmallMedalFileName(medal)); };

    openAs("token-a", "1111");
    // Scores 300 and 200 put the player's 100 third, which shows as bronze.
    answerWithFriendsScores(0, {300, 200});
    EXPECT_TRUE(shows(zel::kMedalBronze)) << "third among A's friends";
    zel::KPFacebookManager::sharedManager().contactDB();  // A's next upload is under way

    // Moves the clock past the expiration check before the session is reopened under account B.
    sandbox.clock().advance(zel::KPFacebookManager::kExpirationCheckSeconds + 1.0);
    openAs("token-b", "2222");
    // Right after B's session opens, the button shows no medal of any kind, before any of B's
    // uploads has been answered.
    for (const int medal : {zel::kMedalGold, zel::kMedalSilver, zel::kMedalBronze}) EXPECT_FALSE(shows(medal)) << medal;
    // Held reply 1 belongs to A's upload started above; answering it after B's session opened must
    // leave the button without a medal.
    answerWithFriendsScores(1, {900, 800, 700});  // A's late answer is not merged
    EXPECT_EQ(button.getChildByName(zel::KPMapItemButton::kMedalName), nullptr);
    // Held reply 2 is B's upload: a single friend at 500 puts the player second, which shows as
    // silver.
    answerWithFriendsScores(2, {500});
    EXPECT_TRUE(shows(zel::kMedalSilver)) << "second behind B's one friend";
    EXPECT_FALSE(shows(zel::kMedalBronze));
    zel::KPFacebookManager::setClient(nullptr);  // no open session for the tests after this one
}

TEST_F(KPMapContentNodeTest, TheEndOfAWorldPlaysOnceAfterItsLastLevel) {
    me().setProgress(10);
    me().levelUpFrom(10);
    // Winning level 10 completes the home base pack. Entering the map consumes that name, so the
    // end of the world plays only once.
    ASSERT_EQ(me().getCompletedPackNameInProgress(), "packNameHomeBase");
    auto content = enterMap();
    EXPECT_EQ(me().getCompletedPackNameInProgress(), "");
    content->removeFromParent();
    EXPECT_EQ(loadedWorlds(*content), std::vector<int>{}) << "leaving unloads every world";
}

TEST_F(KPMapContentNodeTest, TheWorldInTheMiddleOfTheScreenPicksTheMusic) {
    const auto content = enterMap();
    content->loadWorldsAroundWorldIndex(4);  // worlds 3 to 5 on stage
    // Moves the map down past world 4's bottom at 4603 so that world 4 covers the middle of the
    // screen. The scroll notification makes the node look again.
    content->setPositionY(-(4603.0f + 300.0f));
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
    EXPECT_EQ(content->curWorldThatsInTheMiddleOfScreen(), content->worldsArr()[4].get());
    // Gives the music 1.2 s to change to the theme of world 4.
    harness->advance(1.2);
    EXPECT_EQ(audio->currentBackgroundMusic(), "Music_Theme_Desert.mp3");
}

}  // namespace
}  // namespace zeltest
