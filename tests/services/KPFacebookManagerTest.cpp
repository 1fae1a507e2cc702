// The social-network manager against the client's stand-in: when "/me" is asked for, what its
// answer stores, the weekly re-check on the virtual clock, the error texts and the reconnects
// after a rejected token, the two ways of disconnecting, and whether the session counts as
// connected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SocialTestSupport.h"
#include "model/KivoPuzzlePlayer.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Json.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "services/KPDatabaseConnectionManager.h"
#include "services/KPServiceKeys.h"
#include "services/KPWidgetDataProxy.h"
#include "services/LocalyticsEventsManager.h"

namespace zel {
namespace {

using State = KPFacebookManager::SessionState;
using Error = KPFacebookManager::SessionError;
using Map = plat::Value::Map;

// Every test here collects two records. Alerts are stored as "title | message | button", and
// notices of the seven names below are stored as the name plus ": message" when they carry one.
class KPFacebookManagerTest : public zeltest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        KPFacebookManager::setAlertPresenter(
            [this](const std::string& title, const std::string& message, const std::string& button) {
                alerts.push_back(title + " | " + message + " | " + button);
            });
        auto& center = plat::NotificationCenter::defaultCenter();
        // The observer tokens are held for the fixture's lifetime and cleared in TearDown, before
        // the base fixture's own tear-down runs.
        auto count = [&center, this](const char* name) {
            tokens.push_back(center.addObserver(name, [this, name](const plat::Notification& note) {
                posted.push_back(name);
                if (const plat::Value* message = note.userInfo.find(plat::kNotificationKeyMessage)) {
                    posted.back() += ": " + message->asString();
                }
            }));
        };
        for (const char* name : {plat::kNotificationFBSessionOpened, plat::kNotificationFBSessionClosed,
                                 plat::kNotificationFBSessionFailed, plat::kNotificationFBMyInfoProcessed,
                                 plat::kNotificationFBMyInfoFailed, plat::kNotificationDBDataProcessed,
                                 plat::kNotificationDBDataProcessFailed}) {
            count(name);
        }
    }
    void TearDown() override {
        tokens.clear();
        SocialFixture::TearDown();
    }

    // Counts the entries that start with the given text; rfind at position 0 is a prefix test. A
    // bare name therefore counts that notice with any message, while a name plus ": " plus a title
    // counts only that message.
    static int postedCount(const std::vector<std::string>& list, const std::string& name) {
        int n = 0;
        for (const auto& entry : list) n += entry.rfind(name, 0) == 0 ? 1 : 0;
        return n;
    }
    // The form the tests use for a rejected token: an error whose reply body carries error code
    // 190.
    static Error rejectedToken() {
        Error error;
        error.reply = plat::Value(Map{{"body", Map{{"error", Map{{"code", 190}}}}}});
        return error;
    }
    // Scans the analytics events newest first and returns the Type of the latest "App Error". It
    // returns an empty string when there is none.
    static std::string lastErrorType() {
        const auto& events = LocalyticsEventsManager::sharedManager().events();
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->name == "App Error") return it->attributes.at("Type").asString();
        }
        return {};
    }

    std::vector<std::string> alerts;
    std::vector<std::string> posted;
    std::vector<plat::ObserverToken> tokens;
};

TEST_F(KPFacebookManagerTest, TheProfileIsAskedForAtFirstOpenThenOnlyWhenTheWeekIsOver) {
    ASSERT_FALSE(plat::UserDefaults::standard().objectForKey(KPFacebookManager::kExpirationCheckDateKey));
    openSession();
    EXPECT_EQ(network().meRequestsMade(), 1);
    const double now = sandbox.clock().now();
    EXPECT_EQ(plat::UserDefaults::standard().objectForKey(KPFacebookManager::kExpirationCheckDateKey),
              plat::Value::date(now + 604800.0));
    EXPECT_EQ(player().facebookId(), std::optional<std::string>("4242"));
    EXPECT_EQ(player().facebookAccessToken(), std::optional<std::string>("token-1"));

    // Reopened within the week with id and token: the profile notice and the upload at once,
    // before the opened notice (the upload fails on the next run-loop pass: no score server).
    posted.clear();
    // A reopen within the week, with id and token kept, makes no new profile request. The order of
    // the notices is part of the rule: profile processed, then opened, then the upload failure on
    // the next pass.
    network().reportState(State::Open);
    plat::RunLoop::main().runDue();
    EXPECT_EQ(network().meRequestsMade(), 1);
    EXPECT_EQ(posted, (std::vector<std::string>{plat::kNotificationFBMyInfoProcessed, plat::kNotificationFBSessionOpened,
                                                std::string(plat::kNotificationDBDataProcessFailed) +
                                                    ": Database closed."}));

    // Exactly at the stored date it is not due; one second later it is.
    struct Case {
        double after;
        bool due;
        int retries;
    };
    // The clock advances cumulatively. The first step lands exactly on the stored date, which is
    // not yet due and allows no retries. One more second makes the check due and allows three
    // retries.
    for (const Case& c : {Case{604800.0, false, 0}, Case{1.0, true, 3}}) {
        sandbox.clock().advance(c.after);
        EXPECT_EQ(social().shouldCheckIfFacebookTokenExpired(), c.due) << c.after;
        EXPECT_EQ(social().tokenExpirationCheckRetryCount(), c.retries);
    }
}

TEST_F(KPFacebookManagerTest, TheProfileAnswerStoresTheFirstWordOfTheNameAndNeedsAnIdForTheUpload) {
    struct Case {
        plat::Value reply;
        std::optional<std::string> name;
        std::optional<std::string> id;
        bool uploaded;
    };
    const Case cases[] = {
        {plat::Value(Map{{"id", "7"}, {"name", "Ada King Lovelace"}, {"email", "a@b.c"}}), "Ada", "7", true},
        {plat::Value(Map{{"id", "8"}, {"name", "Cher"}}), "Cher", "8", true},
        {plat::Value(Map{{"name", "Nobody Here"}}), "Nobody", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("-"));
        // Each pass closes the session and reopens it with a new token, so exactly one profile
        // request is waiting to be answered.
        network().reportState(State::Closed);
        posted.clear();
        network().setAccessToken("token-2");
        network().reportState(State::Open);
        ASSERT_EQ(network().waitingMeRequests(), 1) << "an incomplete identity always asks";
        network().answerMe(c.reply);
        plat::RunLoop::main().runDue();
        EXPECT_EQ(player().facebookName(), c.name);
        EXPECT_EQ(player().facebookId(), c.id);
        EXPECT_EQ(postedCount(posted, plat::kNotificationFBMyInfoProcessed), 1);
        // Only an answer with an id leads to an upload. With no score server that upload fails, so
        // a failed-upload notice marks that an upload was made.
        EXPECT_EQ(postedCount(posted, plat::kNotificationDBDataProcessFailed), c.uploaded ? 1 : 0);
    }
    // No reply's email is kept, not even the one given in the first case.
    EXPECT_EQ(player().facebookEmail(), std::nullopt);
}

// An error arriving with an open state counts as opened. Nothing fails and the session is not
// closed.
TEST_F(KPFacebookManagerTest, AnErrorWithAnOpenStateIsIgnored) {
    network().reportState(State::Open, Error{});
    EXPECT_TRUE(social().isConnected());
    EXPECT_EQ(postedCount(posted, plat::kNotificationFBSessionFailed), 0);
    EXPECT_EQ(postedCount(posted, plat::kNotificationFBSessionOpened), 1);
    EXPECT_EQ(network().closes(), 0);
}

TEST_F(KPFacebookManagerTest, SessionErrorsPostTheirTitleAndALoginFailureAlerts) {
    struct Case {
        const char* name;
        State state;
        bool tell;
        bool cancelled;
        const char* title;
        bool alert;
    };
    // The title follows the error's flags. If the user should be told, the generic text is used.
    // If it is only cancelled-or-reopen, the title is "Session Error". Otherwise the generic text
    // is used, and ClosedLoginFailed alone adds the settings alert.
    for (const Case& c : {Case{"told", State::Opening, true, true, "Please try again later.", false},
                          Case{"cancelled", State::Opening, false, true, "Session Error", false},
                          Case{"other", State::Created, false, false, "Please try again later.", false},
                          Case{"login failed", State::ClosedLoginFailed, false, false, "Please try again later.", true}}) {
        SCOPED_TRACE(c.name);
        posted.clear();
        alerts.clear();
        Error error;
        error.userShouldBeNotified = c.tell;
        error.cancelledOrReopen = c.cancelled;
        network().reportState(c.state, error);
        EXPECT_EQ(postedCount(posted, std::string(plat::kNotificationFBSessionFailed) + ": " + c.title), 1);
        EXPECT_EQ(alerts, c.alert ? std::vector<std::string>{"Could not login with Facebook | Facebook login failed. "
                                                             "Please check your Facebook settings on your device. | OK"}
                                  : std::vector<std::string>{});
        EXPECT_FALSE(social().isConnected());
    }
}

TEST_F(KPFacebookManagerTest, ARejectedTokenReconnectsWhileRetriesAreLeftThenAlerts) {
    // After a due check: three retries, so two rejections reconnect and the third alerts.
    network().setAccessToken("token-3");
    network().reportState(State::Open);
    // Two more calls give three waiting requests. With three retries after a due check, the first
    // two rejections reopen the session, showing the login UI with two read permissions, and the
    // third raises the alert.
    social().getFacebookMe();
    social().getFacebookMe();
    ASSERT_EQ(network().waitingMeRequests(), 3);
    for (int i = 0; i < 3; ++i) network().failMe(rejectedToken());
    EXPECT_EQ(network().opens(), 2);
    EXPECT_TRUE(network().lastOpenShowedUI());
    EXPECT_EQ(network().lastReadPermissions(), (std::vector<std::string>{"basic_info", "email"}));
    EXPECT_EQ(alerts, std::vector<std::string>{"Could not login with Facebook | Facebook login failed. Please connect "
                                               "the Internet and try again. | OK"});
    EXPECT_EQ(postedCount(posted, std::string(plat::kNotificationFBMyInfoFailed) + ": Connection closed."), 3);
    EXPECT_EQ(lastErrorType(), "FB User Info Failed / Connection Closed");

    // A check that was not due (the identity was incomplete) has none: the alert at once.
    alerts.clear();
    // Moving the check date 60 s into the future and clearing the id makes the next request one
    // whose check is not due. It has no retries, so its rejection alerts without reopening.
    plat::UserDefaults::standard().setObject(plat::Value::date(sandbox.clock().now() + 60.0),
                                             KPFacebookManager::kExpirationCheckDateKey);
    player().setFacebookId(std::nullopt);
    social().getFacebookMe();
    network().failMe(rejectedToken());
    EXPECT_EQ(network().opens(), 2);
    EXPECT_EQ(alerts.size(), 1u);

    // Any other failure: the notice and the event, no reconnect, no alert.
    alerts.clear();
    social().getFacebookMe();
    network().failMe(Error{});
    EXPECT_EQ(network().opens(), 2);
    EXPECT_TRUE(alerts.empty());
    // Five profile failures in all: the three rejections, the one without retries, and this
    // generic failure.
    EXPECT_EQ(postedCount(posted, plat::kNotificationFBMyInfoFailed), 5);
}

TEST_F(KPFacebookManagerTest, ATokenRejectedOnEveryProfileRequestEndsInTheAlert) {
    network().setAccessToken("token-5");
    network().reportState(State::Open);
    // Each login screen signs in again, and the profile request is rejected again.
    for (int round = 0; round < 10 && network().waitingMeRequests() > 0; ++round) {
        const int opensBefore = network().opens();
        network().failMe(rejectedToken());
        if (network().opens() > opensBefore) network().reportState(State::Open);
    }
    EXPECT_EQ(network().opens(), KPFacebookManager::kTokenRejectedRetries - 1);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(network().waitingMeRequests(), 0) << "no further login screen, no further request";

    // The player connects by hand later: the retries are there again.
    network().reportState(State::Closed);
    network().reportState(State::Open);
    network().failMe(rejectedToken());
    EXPECT_EQ(network().opens(), KPFacebookManager::kTokenRejectedRetries);
}

TEST_F(KPFacebookManagerTest, AnotherAccountOnTheSameInstallSeesNoneOfTheCachedFriends) {
    // The same check runs twice: once within one run, and once after the player, the manager and
    // the defaults are reset as at a new start.
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "after a restart" : "in the same run");
        // Account A: an upload answered with two friends, then A leaves.
        players().clearFriendsData();
        player().setFacebookId("1111");
        social().uploadSucceeded(replyWithScores(3, {300, 200}, 100), player().snapshotPuzzlesChangedDuringSession());
        ASSERT_EQ(players().playerFriends().size(), 2u);
        network().reportState(State::Closed);
        if (restart) {
            player().archiveMe();  // the identity cleared at the close is saved before the game ends
            KivoPuzzlePlayerManager::resetSharedManager();
            plat::UserDefaults::resetAll();
        }

        // Account B signs in on the same install; its upload fails.
        posted.clear();
        network().setAccessToken("token-b");
        // B's profile gives a new id. B's failed upload must show none of A's cached friends and
        // must report a failure, not processed data.
        network().reportState(State::Open);
        network().answerMe(plat::Value(Map{{"id", "2222"}, {"name", "Bea"}, {"email", "bea@example.com"}}));
        plat::RunLoop::main().runDue();
        EXPECT_TRUE(players().playerFriends().empty());
        EXPECT_FALSE(players().hasArchivedFriends());
        EXPECT_EQ(postedCount(posted, plat::kNotificationDBDataProcessFailed), 1);
        EXPECT_EQ(postedCount(posted, plat::kNotificationDBDataProcessed), 0);

        // A again, offline: A's own cache is merged.
        network().reportState(State::Closed);
        player().setFacebookId("1111");
        // With A's id back, a failed upload merges A's own cached reply, which holds two friends.
        social().uploadFailed();
        EXPECT_EQ(players().playerFriends().size(), 2u);
        network().reportState(State::Closed);
    }
}

// The friends, their scores and medals, and the player's own medals handed out among them, are
// the account's that fetched them: gone when its session closes or the social id changes, before
// anything of the next account is shown, and an upload of the old account still under way is not
// merged whenever it answers.
TEST_F(KPFacebookManagerTest, FriendsAndMedalsGoWithTheAccountThatFetchedThem) {
    // An upload password is stored in the settings. The transport then keeps each upload's reply
    // callback in held, in order, so the test decides when and how each upload answers.
    plat::UserDefaults::standard().setObject(plat::Value(Map{{"scoreUploadPassword", "Zx81Qp07Lm"}}),
                                             KPServiceKeys::kSettingsKey);
    std::vector<KPServerReply> held;  // the score server's answers, given when the test says
    KPDatabaseConnectionManager::sharedClient().setTransport([&held](const KPServerRequest&, KPServerReply reply) {
        held.push_back(std::move(reply));
        return KPServerCancel();
    });
    // answer(i, reply) gives the i-th held upload a 200 JSON answer, and fail(i) gives it a 503.
    const auto answer = [&held](std::size_t upload, const plat::Value& reply) {
        held.at(upload)(KPServerResponse{200, plat::Json::serialize(reply), "application/json"});
    };
    const auto fail = [&held](std::size_t upload) { held.at(upload)(KPServerResponse{503, "", "text/plain"}); };
    const auto me = [](const char* id) { return plat::Value(Map{{"id", id}, {"name", "Someone"}, {"email", "s@x.y"}}); };
    constexpr int kLevel = 3;
    // Friends and the player's medal on the level as each notification finds them.
    std::vector<std::string> seen;
    auto& center = plat::NotificationCenter::defaultCenter();
    for (const char* name : {plat::kNotificationFBSessionClosed, plat::kNotificationFBMyInfoProcessed,
                             plat::kNotificationDBDataProcessed, plat::kNotificationDBDataProcessFailed}) {
        tokens.push_back(center.addObserver(name, [&seen, name](const plat::Notification&) {
            // Records the part of the name after the first ':', followed by the friend count and
            // the level's medal. With no ':' in the name, find returns npos, and npos + 1 wraps to
            // 0, so the whole name is kept.
            seen.push_back(std::string(name).substr(std::string(name).find(':') + 1) + " " +
                           std::to_string(players().playerFriends().size()) + " " +
                           std::to_string(player().getMedalInPuzzle(kLevel)));
        }));
    }

    // When A's upload, under way as A goes, answers.
    enum class Late { BeforeTheNextId, BeforeTheNextAnswer, AfterTheNextAnswer };
    struct Case {
        const char* name;
        const char* next;  // the account that signs in after A; nullptr: nobody
        // When false, A's session stays open and the clock passes the expiration check instead.
        // The reopen then asks for the profile again and gets another id.
        bool closes;       // A's session closes first (otherwise it reopens under another id)
        Late late;
        bool nextUploadFails;
    };
    for (const Case& c : {Case{"A then B", "2222", true, Late::BeforeTheNextAnswer, false},
                          Case{"A then nobody", nullptr, true, Late::BeforeTheNextId, false},
                          Case{"A then A again", "1111", true, Late::BeforeTheNextAnswer, false},
                          Case{"A then A again, its upload fails", "1111", true, Late::AfterTheNextAnswer, true},
                          Case{"A's session reopened as B", "2222", false, Late::BeforeTheNextAnswer, false},
                          Case{"reopened as B, A answers before B's id", "2222", false, Late::BeforeTheNextId, false},
                          Case{"reopened as B, A answers last", "2222", false, Late::AfterTheNextAnswer, false},
                          Case{"reopened as B, B's upload fails", "2222", false, Late::AfterTheNextAnswer, true},
                          Case{"A then B, B's upload fails", "2222", true, Late::BeforeTheNextAnswer, true}}) {
        SCOPED_TRACE(c.name);
        held.clear();
        players().clearFriendsData();
        plat::UserDefaults::standard().removeObjectForKey(KPFacebookManager::kExpirationCheckDateKey);
        network().setAccessToken("token-a");
        network().reportState(State::Open);
        network().answerMe(me("1111"));
        // The first upload, index 0, returns 300 and 200 against the player's 100, so the player
        // is third, with bronze.
        answer(0, replyWithScores(kLevel, {300, 200}, 100));
        ASSERT_EQ(players().playerFriends().size(), 2u);
        ASSERT_EQ(player().getMedalInPuzzle(kLevel), kMedalBronze) << "third among A's friends";
        // A's next upload is under way when A goes.
        social().contactDB();
        ASSERT_EQ(held.size(), 2u);
        const plat::Value lateReply = replyWithScores(kLevel, {900, 800, 700}, 100);

        seen.clear();
        // Closing clears the friends, the medal and the widget's stored friends data at once,
        // before any next account appears.
        if (c.closes) {
            network().reportState(State::Closed);
            EXPECT_TRUE(players().playerFriends().empty());
            EXPECT_EQ(player().getMedalInPuzzle(kLevel), kMedalNone);
            EXPECT_FALSE(KPWidgetDataProxy::sharedProxy().retrieveFriendsAndMe());
        } else {
            sandbox.clock().advance(KPFacebookManager::kExpirationCheckSeconds + 1.0);
        }
        if (c.next) {
            network().setAccessToken("token-next");
            network().reportState(State::Open);
            if (c.late == Late::BeforeTheNextId) answer(1, lateReply);
            network().answerMe(me(c.next));
            ASSERT_EQ(held.size(), 3u) << "the next account's upload";
        }
        // With nobody signing in, the late reply arrives after the close and must leave the friend
        // list empty.
        if (c.late == Late::BeforeTheNextAnswer || !c.next) answer(1, lateReply);
        if (c.next) {
            EXPECT_TRUE(players().playerFriends().empty()) << "nothing of A's is left";
            EXPECT_EQ(player().getMedalInPuzzle(kLevel), kMedalNone);
            if (c.nextUploadFails) {
                fail(2);
            } else {
                answer(2, replyWithScores(kLevel, {500}, 100));
            }
        }
        if (c.late == Late::AfterTheNextAnswer) answer(1, lateReply);

        std::vector<std::string> expected;
        // The expected notices differ by case. A's late reply merges only while the id is still
        // A's, before the next id arrives. Once the next id is set, A's upload adds no notice,
        // even when that next account is A again.
        if (c.closes) expected.push_back("FB_SessionClosedNotification 0 3");
        if (c.next && c.late == Late::BeforeTheNextId) {
            expected.push_back("DB_DataProcessedNotification 3 3");  // A's own answer while the id is A's
        }
        if (c.next) {
            expected.push_back("FB_MyInfoProcessedNotification 0 3");
            // A again merges its own cached reply when its upload fails; B has none.
            const bool ownCache = std::string(c.next) == "1111";
            if (!c.nextUploadFails) {
                // B's reply of 500 against the player's 100 leaves one friend, with the player
                // second.
                expected.push_back("DB_DataProcessedNotification 1 1");  // second behind B's one friend
            } else if (ownCache) {
                // A signing in again merges its own cached reply when its upload fails, while B
                // has no cache and gets the failure notice.
                expected.push_back("DB_DataProcessedNotification 2 2");
            } else {
                expected.push_back("DB_DataProcessFailedNotification 0 3");
            }
        }
        EXPECT_EQ(seen, expected);
        if (!c.next) {
            EXPECT_TRUE(players().playerFriends().empty()) << "nothing of A's upload is merged";
        }
        // Closes the session so the next case starts signed out.
        network().reportState(State::Closed);
    }
    KPDatabaseConnectionManager::sharedClient().setTransport(nullptr);
}

TEST_F(KPFacebookManagerTest, DisconnectingAClosedSessionClearsEverythingAnOpenOneLeavesItToTheClose) {
    connectWithReply(replyWithScores(3, {300, 200}, 100));
    players().issueMedalsToContestantsAndReturnMedalForMeOfPuzzle(3);
    // A reference to the manager's list, so its emptiness after each disconnect shows the list
    // itself was cleared.
    const auto& friends = players().playerFriends();
    ASSERT_FALSE(friends.empty());
    ASSERT_GT(friends.front()->medalCountTotal, 0);

    // Open: closed and the token cleared; the closed state clears the player, and the friends of
    // that account go with it.
    posted.clear();
    // While open, disconnecting closes the session once. The closed state then clears the id, the
    // token, the medals and the friends, but keeps the cached reply.
    social().disconnectFacebook();
    EXPECT_EQ(network().closes(), 1);
    EXPECT_FALSE(social().isConnected());
    EXPECT_EQ(player().facebookId(), std::nullopt);
    EXPECT_EQ(player().facebookAccessToken(), std::nullopt);
    EXPECT_EQ(player().medalCountTotal, 0);
    EXPECT_TRUE(friends.empty());
    EXPECT_TRUE(plat::UserDefaults::standard().objectForKey(KivoPuzzlePlayerManager::kFriendsAndMeKey))
        << "the cached reply is kept";
    EXPECT_EQ(postedCount(posted, plat::kNotificationFBSessionClosed), 1);

    // Already closed: the friends' medals go too, and the closed notice comes again.
    player().setFacebookId(meReply().find("id")->asString());
    players().unArchiveFriendsAndMe();
    ASSERT_FALSE(friends.empty());
    social().disconnectFacebook();
    EXPECT_EQ(network().closes(), 1);
    EXPECT_TRUE(friends.empty());
    EXPECT_EQ(postedCount(posted, plat::kNotificationFBSessionClosed), 2);
    EXPECT_EQ(lastErrorType(), "FB Session Closed");
    EXPECT_TRUE(plat::UserDefaults::standard().objectForKey(KPFacebookManager::kExpirationCheckDateKey));
}

TEST_F(KPFacebookManagerTest, CancellingReachesOnlyTheLatestUnfinishedProfileRequest) {
    // With no request ever started, cancelling has no effect. After a request is answered,
    // cancelling leaves its result in place.
    social().cancelAllRequests();  // none ever started: nothing happens
    network().setAccessToken("token-4");
    network().reportState(State::Open);
    ASSERT_EQ(network().waitingMeRequests(), 1);
    network().answerMe(meReply());
    social().cancelAllRequests();  // finished: unaffected
    EXPECT_EQ(player().facebookId(), std::optional<std::string>("4242"));

    player().setFacebookId(std::nullopt);
    social().getFacebookMe();
    social().cancelAllRequests();
    EXPECT_EQ(network().waitingMeRequests(), 0);
    // Only the pending request is cancelled. Its late answer is refused, and the id stays empty.
    EXPECT_FALSE(network().answerMe(meReply())) << "the cancelled request hears nothing";
    EXPECT_EQ(player().facebookId(), std::nullopt);
}

TEST_F(KPFacebookManagerTest, AFailedUploadAfterASuccessfulOneMergesTheCachedReplyAgain) {
    const plat::Value reply = replyWithScores(3, {300}, 100);
    // The success caches its reply, so the failure that follows merges it again. That makes two
    // processed notices and no failure notice, with one friend.
    social().uploadSucceeded(reply, player().snapshotPuzzlesChangedDuringSession());
    social().uploadFailed();
    EXPECT_EQ(postedCount(posted, plat::kNotificationDBDataProcessed), 2);
    EXPECT_EQ(postedCount(posted, plat::kNotificationDBDataProcessFailed), 0);
    EXPECT_EQ(players().playerFriends().size(), 1u);
}

TEST_F(KPFacebookManagerTest, OnlyTheTwoOpenStatesCountAsConnected) {
    EXPECT_FALSE(social().isConnected()) << "before any session";
    struct Case {
        State state;
        bool connected;
    };
    // Only Open and OpenTokenExtended count as connected. The states are applied in sequence, so
    // each check also shows that a later state overrides an earlier one.
    for (const Case& c : {Case{State::Opening, false}, Case{State::CreatedTokenLoaded, false},
                          Case{State::OpenTokenExtended, true}, Case{State::Open, true},
                          Case{State::ClosedLoginFailed, false}, Case{State::Closed, false}}) {
        network().reportState(c.state);
        EXPECT_EQ(social().isConnected(), c.connected) << static_cast<int>(c.state);
    }
}

}  // namespace
}  // namespace zel
