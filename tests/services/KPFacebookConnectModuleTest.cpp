// The social-network connect module in panel and leaderboard mode, driven by the social manager's
// notifications on the virtual clock: the displays, the status messages and their 3 s, cancel,
// and what a session that opens saves and reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SocialTestSupport.h"
#include "fw/Label.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "services/GCManager.h"
#include "services/GameCenterStandIn.h"
#include "services/KPFacebookConnectModule.h"
#include "services/KPScrollableLeaderBoardNode.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPProgressBarNode.h"

namespace zel {
namespace {

using State = KPFacebookManager::SessionState;

// The panel's content size, which the first test checks comes back unchanged from contentSize();
// kLevel is the level the score replies carry and the leaderboard mode is built for.
constexpr fw::Size kPanel{180.0f, 36.0f};
constexpr int kLevel = 3;

// The four displays the tests tell apart. shown() derives one from the module's labels and
// buttons, and nameOf() turns it into text for failure messages.
enum class Shown { LoggedOut, Connecting, Message, Connected };

// Gives a readable name for assertion output. "?" is reached only for a value outside the four
// enumerators.
const char* nameOf(Shown shown) {
    switch (shown) {
        case Shown::LoggedOut: return "logged out";
        case Shown::Connecting: return "connecting";
        case Shown::Message: return "message";
        case Shown::Connected: return "connected";
    }
    return "?";
}

// Both builders add the module to the fixture's scene, so it has entered the scene before the test
// touches it. A module that never enters does nothing on a tap, as the placeholder test shows.
class KPFacebookConnectModuleTest : public zeltest::SocialFixture {
protected:
    std::shared_ptr<KPFacebookConnectModule> panel() {
        auto module = KPFacebookConnectModule::initFacebookConnectModuleWithContentSize(kPanel);
        scene->addChild(module);
        return module;
    }
    std::shared_ptr<KPFacebookConnectModule> leaderboard() {
        // Leaderboard mode for kLevel. The size and the two trailing numbers are passed as they
        // stand, and the strip's position checked later follows from them.
        auto module = KPFacebookConnectModule::initFacebookConnectModuleAsShowLeaderboard(kLevel, {232, 80}, 3, 0);
        scene->addChild(module);
        return module;
    }
    // What the module shows, read from its parts.
    static Shown shown(const KPFacebookConnectModule& module) {
        // The order of the checks matters. A message wins only if its label is visible and scaled
        // above zero, so a label shrunk to nothing reads as gone. Next comes a visible cancel
        // button, meaning connecting. Only then are the mode-specific checks reached.
        const bool message = module.resultMessageLabel()->isVisible() && module.resultMessageLabel()->scale() > 0.0f;
        if (message) return Shown::Message;
        if (module.btnCancel()->isVisible()) return Shown::Connecting;
        // Leaderboard mode has no Disconnect title. It counts as connected only when the strip
        // exists, hangs in the tree and the connect button is hidden; anything else reads as
        // logged out.
        if (module.displayType() == KPFacebookConnectModule::kLeaderboardMode) {
            return module.socialLeaderboard() && module.socialLeaderboard()->parent() && !module.btnFacebookConnect()->isVisible()
                       ? Shown::Connected
                       : Shown::LoggedOut;
        }
        // In panel mode, a hidden connect button with no cancel button and no visible label is
        // still read as Message. Only a visible button is then told apart by its title.
        if (!module.btnFacebookConnect()->isVisible()) return Shown::Message;
        return module.btnFacebookConnect()->title() == KPFacebookConnectModule::disconnectTitle() ? Shown::Connected
                                                                                                 : Shown::LoggedOut;
    }
    // Builds the userInfo map a notification carries under the message key. The own-profile-failed
    // case posts "No profile." this way, yet the panel shows "Disconnected.".
    static plat::Value message(const std::string& text) {
        return plat::Value(plat::Value::Map{{plat::kNotificationKeyMessage, plat::Value(text)}});
    }
};

TEST_F(KPFacebookConnectModuleTest, APanelShowsTheConnectionStateWhenItEntersTheScene) {
    auto module = panel();
    EXPECT_EQ(module->btnFacebookConnect()->title(), " Facebook Connect ");
    EXPECT_EQ(shown(*module), Shown::LoggedOut);
    EXPECT_FALSE(module->btnCancel()->isVisible());
    EXPECT_FALSE(module->progressBarNode1()->isVisible());
    // The second progress bar is mirrored horizontally, at scale -1.
    EXPECT_EQ(module->progressBarNode2()->scaleX(), -1.0f);
    EXPECT_EQ(module->contentSize(), kPanel);

    // The title is read when a panel enters the scene. After connecting, a panel made later shows
    // " Disconnect ", while the first one is not checked again.
    connectWithReply(replyWithScores(kLevel, {300}, 100));
    ASSERT_TRUE(social().isConnected());
    auto later = panel();
    EXPECT_EQ(later->btnFacebookConnect()->title(), " Disconnect ");
}

// Each case starts from the connecting display, reached by tapping connect, and then applies one
// event. The display right after the event must hold at 2.9 s and must have changed by 3.1 s,
// which brackets the three-second message.
TEST_F(KPFacebookConnectModuleTest, EventsMoveThePanelThroughItsDisplaysWithThreeSecondMessages) {
    struct Case {
        const char* name;
        bool connectedFirst;
        std::function<void()> event;
        // An empty text means the label's string is not checked, because the event shows no
        // message.
        const char* text;    // the status message, "" when none
        Shown afterEvent;
        Shown afterThreeSeconds;
        bool connectedAfter;
    };
    const Case cases[] = {
        {"failed login", false,
         [] { network().reportState(State::ClosedLoginFailed, KPFacebookManager::SessionError{}); },
         "Please try again later.",
         Shown::Message, Shown::LoggedOut, false},
        {"own profile failed: its text, then Disconnected.", false,
         [] {
             plat::NotificationCenter::defaultCenter().post(plat::kNotificationFBMyInfoFailed, nullptr,
                                                            message("No profile."));
         },
         "Disconnected.", Shown::Message, Shown::LoggedOut, false},
        {"score data processed", false,
         [] { connectWithReply(replyWithScores(kLevel, {300}, 100)); }, "Connected!", Shown::Message,
         Shown::Connected, true},
        {"score data failed", false,
         [] {
             // With no friends data cached, the upload that follows the opened session fails. The
             // session opens, but the panel ends with "Disconnected." and disconnected.
             players().clearFriendsData();  // nothing cached: the upload fails
             openSession();
         },
         "Disconnected.", Shown::Message, Shown::LoggedOut, false},
        {"session opened alone changes nothing", false,
         [] { plat::NotificationCenter::defaultCenter().post(plat::kNotificationFBSessionOpened); }, "",
         Shown::Connecting, Shown::Connecting, false},
        {"own profile received changes nothing", false,
         [] { plat::NotificationCenter::defaultCenter().post(plat::kNotificationFBMyInfoProcessed); }, "",
         Shown::Connecting, Shown::Connecting, false},
        {"cancel", false, [] {}, "Disconnected.", Shown::Message, Shown::LoggedOut, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto module = panel();
        module->onbtnFacebookConnectClicked();
        ASSERT_EQ(shown(*module), Shown::Connecting);
        // The cancel case is picked by its name, since its event is empty. It taps cancel instead,
        // which shows "Disconnected.".
        if (std::string(c.name) == "cancel") {
            module->onCancelClicked();
        } else {
            c.event();
        }
        EXPECT_EQ(shown(*module), c.afterEvent) << nameOf(shown(*module));
        // The first character is nonzero only for a non-empty text.
        if (*c.text) {
            EXPECT_EQ(module->resultMessageLabel()->string(), c.text);
        }
        harness->advance(2.9);
        EXPECT_EQ(shown(*module), c.afterEvent) << "at 2.9 s: " << nameOf(shown(*module));
        harness->advance(0.2);
        EXPECT_EQ(shown(*module), c.afterThreeSeconds) << "at 3.1 s: " << nameOf(shown(*module));
        EXPECT_EQ(social().isConnected(), c.connectedAfter);
        // Disconnects, lets any pending message run out over 3.5 s, and detaches the module, so
        // the next case starts logged out with nothing scheduled.
        if (social().isConnected()) social().disconnectFacebook();
        harness->advance(3.5);
        module->removeFromParent(true);
    }
}

// A refused login shows its message on the next run-loop pass (0.05 s later), not inside the tap.
// The second attempt repeats the same path, so a failure leaves the panel usable again.
TEST_F(KPFacebookConnectModuleTest, ALoginThatCannotBeMadeEndsInTheFailureMessageThenTheConnectButton) {
    network().setRefusesLogins(true);
    auto module = panel();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        module->onbtnFacebookConnectClicked();
        EXPECT_EQ(shown(*module), Shown::Connecting);
        harness->advance(0.05);
        EXPECT_EQ(shown(*module), Shown::Message) << nameOf(shown(*module));
        EXPECT_EQ(module->resultMessageLabel()->string(), "Please try again later.");
        harness->advance(3.1);
        EXPECT_EQ(shown(*module), Shown::LoggedOut) << nameOf(shown(*module));
        EXPECT_EQ(module->btnFacebookConnect()->title(), " Facebook Connect ");
        EXPECT_FALSE(social().isConnected());
    }
}

// The first try is refused, cancelled, and followed by a second try. After 3.5 s the session is
// still Opening, so the earlier refusal did not end the later try, which then connects normally.
TEST_F(KPFacebookConnectModuleTest, ALoginAnsweredLaterIsNotRefusedByAnEarlierTry) {
    network().setRefusesLogins(true);
    auto module = panel();
    module->onbtnFacebookConnectClicked();
    network().setRefusesLogins(false);
    module->onCancelClicked();
    module->onbtnFacebookConnectClicked();  // the second open waits for its answer
    harness->advance(3.5);
    EXPECT_EQ(network().activeSessionState(), State::Opening);
    connectWithReply(replyWithScores(kLevel, {300}, 100));
    EXPECT_TRUE(social().isConnected());
}

// On a connected panel the same button disconnects at once. It clears the social id but keeps the
// cached friends reply under its key, and the connect title returns after the 3 s message.
TEST_F(KPFacebookConnectModuleTest, TappingDisconnectShowsDisconnectedThenTheConnectButton) {
    connectWithReply(replyWithScores(kLevel, {300}, 100));
    auto module = panel();
    ASSERT_EQ(module->btnFacebookConnect()->title(), " Disconnect ");
    module->onbtnFacebookConnectClicked();
    EXPECT_FALSE(social().isConnected());
    EXPECT_EQ(module->resultMessageLabel()->string(), "Disconnected.");
    EXPECT_EQ(player().facebookId(), std::nullopt);
    EXPECT_TRUE(plat::UserDefaults::standard().objectForKey(KivoPuzzlePlayerManager::kFriendsAndMeKey))
        << "the cached reply stays for the next connection";
    harness->advance(3.1);
    EXPECT_EQ(module->btnFacebookConnect()->title(), " Facebook Connect ");
    EXPECT_TRUE(module->btnFacebookConnect()->isVisible());
}

TEST_F(KPFacebookConnectModuleTest, ThePlaceholderTitleDoesNothing) {
    // Never added to a scene, so the tap must neither start connecting nor hide the connect
    // button.
    auto module = KPFacebookConnectModule::initFacebookConnectModuleWithContentSize(kPanel);  // never entered
    module->onbtnFacebookConnectClicked();
    EXPECT_FALSE(module->btnCancel()->isVisible() && module->btnCancel()->parent() && !module->btnFacebookConnect()->isVisible());
    EXPECT_TRUE(module->btnFacebookConnect()->isVisible());
}

TEST_F(KPFacebookConnectModuleTest, AnOpenedSessionSavesThePlayerAndReportsTheAchievement) {
    GCManager::setGameCenter(nullptr);
    GCManager::standIn()->signIn("ann");
    auto module = panel();
    openSession();
    // The service answers on later run-loop passes. Four passes let the report arrive before the
    // cache is read.
    for (int pass = 0; pass < 4; ++pass) plat::RunLoop::main().runDue();  // Game Center answers later
    EXPECT_EQ(GCManager::sharedManager().earnedAchievementCache().value().at("ConnectToFacebook"), 100.0);
    GCManager::setGameCenter(nullptr);
}

TEST_F(KPFacebookConnectModuleTest, LeaderboardModeInvitesUntilConnectedThenShowsTheStrip) {
    auto module = leaderboard();
    ASSERT_NE(module->invitationMessageLabel(), nullptr);
    EXPECT_EQ(module->invitationMessageLabel()->string(), "Compete with your friends!");
    EXPECT_EQ(module->btnFacebookConnect()->position().y, -8.0f);
    // The invitation sits 18 + 16 above the button: -8 + 34 = 26.
    EXPECT_FLOAT_EQ(module->invitationMessageLabel()->position().y, -8.0f + 18.0f + 16.0f);
    EXPECT_EQ(shown(*module), Shown::LoggedOut);

    // A failed try takes the invitation away for good.
    module->onbtnFacebookConnectClicked();
    EXPECT_EQ(module->invitationMessageLabel()->parent(), nullptr);
    // Opening reported together with an error ends the try. After the 3.1 s message the display is
    // logged out again, and the invitation stays detached.
    network().reportState(State::Opening, KPFacebookManager::SessionError{});
    harness->advance(3.1);
    EXPECT_EQ(shown(*module), Shown::LoggedOut);
    EXPECT_EQ(module->invitationMessageLabel()->parent(), nullptr);

    // Score data in: the strip at once, no message.
    module->onbtnFacebookConnectClicked();
    // Two friends and the player make three users in the strip. It shows at once, with no message
    // in between.
    connectWithReply(replyWithScores(kLevel, {300, 200}, 100));
    EXPECT_EQ(shown(*module), Shown::Connected);
    ASSERT_NE(module->socialLeaderboard(), nullptr);
    EXPECT_EQ(module->socialLeaderboard()->usersNum(), 3);
    EXPECT_EQ(module->socialLeaderboard()->position(), (fw::Vec2{-116.0f, -40.0f}));

    // Entering a scene again while connected rebuilds the strip from the data of the moment.
    players().parseFriendsAndMe(replyWithScores(kLevel, {300, 200, 150, 120}, 100));
    module->removeFromParent(false);
    scene->addChild(module);
    EXPECT_EQ(module->socialLeaderboard()->usersNum(), 5);
}

TEST_F(KPFacebookConnectModuleTest, AGoneModuleHearsNothing) {
    // The weak pointer expiring shows nothing else holds the module. With no session-closed
    // observer left, the state report afterwards must reach no module.
    auto module = panel();
    std::weak_ptr<KPFacebookConnectModule> weak = module;
    module->removeFromParent(true);
    module.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(plat::NotificationCenter::defaultCenter().observerCount(plat::kNotificationFBSessionClosed), 0u);
    network().reportState(State::Created, KPFacebookManager::SessionError{});
}

}  // namespace
}  // namespace zel
