// The server clients and the avatars over real HTTP, against a server on 127.0.0.1 in this
// process that plays the score server (it checks the upload's signature and token on its own), the
// configuration server and the picture host, and can be told to fail in each way a server fails.
// The game's time-outs run on the virtual clock; only the loopback transfers wait on the wall clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "ScoreUploadCheck.h"
#include "SocialTestSupport.h"
#include "UploadPlayer.h"
#include "fw/RenderBackend.h"
#include "model/KPDefaultHelper.h"
#include "model/KPDeviceHelper.h"
#include "model/KPServerSettings.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/Paths.h"
#include "platform/SecureStore.h"
#include "platform/UserDefaults.h"
#include "services/KPDatabaseConnectionManager.h"
#include "services/KPNetworkReachability.h"
#include "services/KPNetworkServices.h"
#include "services/KPServiceKeys.h"
#include "services/KivoPlayerAvatar.h"
#include "services/ServerConfigManager.h"

namespace zel {
namespace {

using Map = plat::Value::Map;
using zeltest::LoopbackReply;
using zeltest::LoopbackRequest;
using zeltest::LoopbackServer;
using zeltest::ScoreUploadCheck;

// The score-upload password stored in the settings; answer() and the tests pass the same value to
// ScoreUploadCheck, so the server side checks signatures against the key the client signs with.
constexpr const char* kPassword = "Zx81Qp07Lm";
// The device id put in the secure store in SetUp; it is sent as the device_id field of the golden
// body.
constexpr const char* kDevice = "5F0C2B8E-1A6D-4C3B-9E27-80D4A1B2C3E4";
// A bound of the wall clock for a hung server only: transfers on the loopback end long before it.
constexpr double kWallClockBoundSeconds = 60.0;

// The upload of the fixture's player, byte for byte, with its signature worked out apart from the
// game's code (SHA-1 of the signature text "device_id=...&secretKey=Zx81Qp07Lm").
constexpr const char* kGoldenUploadBody =
    "device_id=5F0C2B8E-1A6D-4C3B-9E27-80D4A1B2C3E4&email=ada%40example.com&fb_id=1001&fb_name=Ada"
    "&fb_token=Soji%2Bt0CxFlW%2BNUkxu0zeQ%3D%3D&force_progress=0&progress=14"
    "&scores=puzzle12%3A340~puzzle13%3A415&sign=ffb72a63aff7213d45ce35ec6227c09ddea3ec91";

// The score server's reply: one friend ahead of the player on level 12.
const char* const kUploadReply =
    R"({"progress": 14, "scores": {"puzzle12": 340, "puzzle13": 415},)"
    R"( "friends": [{"fb_id": "2002", "fb_name": "Bea", "progress": 20, "scores": {"puzzle12": 900}}]})";

// Each test starts with an upload player, all three server roles pointing at this fixture's
// loopback server, and the network services installed. The server answers through answer(), which
// acts as the real servers unless a test has called serve().
class NetworkServicesTest : public zeltest::SocialFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, so its state exists before the settings and the player are
        // added on top of it.
        SocialFixture::SetUp();
        plat::UserDefaults::standard().setObject(plat::Value(Map{{"scoreUploadPassword", kPassword}}),
                                                 KPServiceKeys::kSettingsKey);
        plat::SecureStore::shared().set(KPDeviceHelper::getServiceName(), "guid_staging", kDevice);
        makePlayer();
        // Install reads this settings map (the offline test shows that a flag in it keeps the
        // services uninstalled), so the addresses are written before install runs.
        pointServersAt(server.baseAddress());
        KPNetworkServices::install();
    }
    void TearDown() override {
        // Uninstalls before resetting the shared clients and the player manager, which is the
        // reverse of SetUp's order.
        KPNetworkServices::uninstall();
        ServerConfigManager::sharedClient().reset();
        KivoPuzzlePlayerManager::resetSharedManager();
        SocialFixture::TearDown();
    }

    // One address serves all three roles; answer() tells score, configuration and picture requests
    // apart only by their path.
    static void pointServersAt(const std::string& address) {
        plat::UserDefaults::standard().setObject(
            plat::Value(Map{{"scoreServer", address}, {"configurationServer", address}, {"pictureHost", address}}),
            KPServerSettings::kSettingsKey);
    }
    static void makePlayer() { zeltest::makeUploadPlayer({12, 13}); }
    // Dereferences playerMe without a check; it is the makePlayer call in SetUp that makes it
    // exist.
    static KivoPuzzlePlayerMe& player() { return *KivoPuzzlePlayerManager::sharedManager().playerMe(); }

    // What the server does next; the default plays the real servers.
    void serve(std::function<LoopbackReply(const LoopbackRequest&)> behaviour) {
        // serve() and answer() lock the same mutex because the override is written from the test
        // and read whenever the loopback server calls answer().
        std::lock_guard lock(behaviourMutex);
        override_ = std::move(behaviour);
    }
    LoopbackReply answer(const LoopbackRequest& request) {
        std::function<LoopbackReply(const LoopbackRequest&)> told;
        {
            std::lock_guard lock(behaviourMutex);
            // Copies the behaviour under the lock and calls it outside, so a slow or held reply
            // never blocks a concurrent serve().
            told = override_;
        }
        // A served behaviour takes precedence over every path, the picture and variant paths
        // included.
        if (told) return told(request);
        if (request.path == KPDatabaseConnectionManager::kSubmitScoresPath) {
            const ScoreUploadCheck check = ScoreUploadCheck::of(request.body, kPassword);
            // A body whose signature does not check against the password, or whose token is not
            // the player's, is refused with 403; this is what makes the altered upload fail in the
            // transit test.
            if (!check.signatureValid || check.token != "EAAtoken8") return {403, "application/json", R"({"error":1})"};
            return {200, "application/json; charset=utf-8", kUploadReply};
        }
        if (request.path == ServerConfigManager::kVariantPath) {
            return {200, "application/json", R"({"variantVersion": 7, "variantName": "Seven"})"};
        }
        // pictureBytes stays empty unless the avatar fixture filled it in its own SetUp.
        if (request.path == "/1001/picture") return {200, "image/jpeg", pictureBytes};
        // Any other path gets 404, so an unexpected request shows up as a failed transfer.
        return {404, "text/html", "<p>no</p>"};
    }

    // Runs frames (the main run loop with them) until `done` holds or the wall-clock bound passed.
    void pumpUntil(const std::function<bool()>& done) {
        // Reaching the wall-clock deadline is not a failure in itself, so every test checks its
        // own outcome after the pump returns.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWallClockBoundSeconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            plat::RunLoop::main().runDue();
            // The short sleep keeps the loop from spinning while the loopback transfer moves on
            // its own.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Until every transfer has ended, and its answer has been handed on.
    void pumpUntilQuiet() {
        // Once no request is under way, one more runDue delivers callbacks queued by the last
        // transfer to end before the test checks them.
        pumpUntil([] { return KPNetworkServices::requestsUnderWay() == 0; });
        plat::RunLoop::main().runDue();
    }

    // Lines above the debug level (the analytics' debug lines aside).
    static std::size_t reportedLines(const plat::LogCapture& log) {
        const auto lines = log.lines();
        // Counts every captured line not at Debug level; the fault tests expect exactly one such
        // line for each failed request.
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const plat::LogCapture::Line& line) {
            return line.level != plat::LogLevel::Debug;
        }));
    }

    // Counts each callback separately, so a test can show that a request ended in one branch
    // exactly once.
    struct Outcome {
        int successes = 0;
        int failures = 0;
    };
    void upload(Outcome& outcome) {
        // Both callbacks capture outcome by reference, so each caller keeps its Outcome alive
        // until the pump that waits on it has returned.
        KPDatabaseConnectionManager::sharedClient().sendHighScoresWithSuccess([&outcome](const plat::Value&) { ++outcome.successes; },
                                                                              [&outcome] { ++outcome.failures; });
    }

    std::mutex behaviourMutex;
    std::function<LoopbackReply(const LoopbackRequest&)> override_;  // guarded by behaviourMutex
    std::string pictureBytes;
    // Declared last, so it is built after the mutex and override it reads and is destroyed first,
    // before they go.
    LoopbackServer server{[this](const LoopbackRequest& request) { return answer(request); }};
};

// Reachability follows installation both ways, and with the settings' offline flag set, install
// leaves the services uninstalled and reachability false.
TEST_F(NetworkServicesTest, InstalledTheNetworkIsReachableUnlessTheSettingsSayOffline) {
    EXPECT_TRUE(KPNetworkReachability::isInternetReachable());
    KPNetworkServices::uninstall();
    EXPECT_FALSE(KPNetworkReachability::isInternetReachable());
    // Reads back the map pointServersAt wrote in SetUp; the arrow relies on it being there.
    auto settings = plat::UserDefaults::standard().objectForKey(KPServerSettings::kSettingsKey)->asMap();
    settings["offline"] = plat::Value(true);
    plat::UserDefaults::standard().setObject(plat::Value(settings), KPServerSettings::kSettingsKey);
    KPNetworkServices::install();
    EXPECT_FALSE(KPNetworkServices::isInstalled());
    EXPECT_FALSE(KPNetworkReachability::isInternetReachable());
}

// The score server checks the upload by itself, and the golden body pins what is sent; the reply is
// merged and the levels sent leave the list of changed levels.
TEST_F(NetworkServicesTest, AConnectedPlayersUploadIsVerifiedByTheServerAndItsReplyMerged) {
    // contactDB sends the upload; the wait ends once the reply's one friend has been merged.
    KPFacebookManager::sharedManager().contactDB();
    pumpUntil([] { return !players().playerFriends().empty(); });

    // Only one request reached the server, and it was the upload.
    ASSERT_EQ(server.requestCount(), 1u);
    const LoopbackRequest sent = server.requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, KPDatabaseConnectionManager::kSubmitScoresPath);
    EXPECT_EQ(sent.header("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
    // The whole body must match byte for byte, field order and percent-encoding included, so any
    // change to the form's layout shows up here.
    EXPECT_EQ(sent.body, kGoldenUploadBody);
    const ScoreUploadCheck check = ScoreUploadCheck::of(sent.body, kPassword);
    EXPECT_TRUE(check.signatureValid);
    EXPECT_EQ(check.token, std::optional<std::string>("EAAtoken8"));

    ASSERT_EQ(players().playerFriends().size(), 1u);
    EXPECT_EQ(players().playerFriends()[0]->facebookId(), std::optional<std::string>("2002"));
    // Levels 12 and 13 were the changed levels before the upload; an accepted reply empties the
    // list.
    EXPECT_TRUE(player().puzzlesChangedDuringSession().empty());
}

TEST_F(NetworkServicesTest, AReplyWithThousandsOfFriendsFitsUnderTheCap) {
    std::string friends;
    // 5000 friends, each with four scores, make a body over 500000 bytes, asserted below; it must
    // still be accepted, while only kMaxFriends friends are kept.
    for (int k = 0; k < 5000; ++k) {
        if (k > 0) friends += ",";
        friends += R"({"fb_id": ")" + std::to_string(100000 + k) + R"(", "fb_name": "Friend )" + std::to_string(k) +
                   R"(", "progress": 60, "scores": {"puzzle12": 500, "puzzle13": 600, "puzzle14": 700, "puzzle15": 800}})";
    }
    const std::string body = R"({"progress": 14, "scores": {}, "friends": [)" + friends + "]}";
    ASSERT_GT(body.size(), 500000u);
    // The body is captured by value, so the string lives as long as the behaviour does.
    serve([body](const LoopbackRequest&) { return LoopbackReply{200, "application/json", body}; });
    KPFacebookManager::sharedManager().contactDB();
    pumpUntil([] { return !players().playerFriends().empty(); });
    EXPECT_EQ(players().playerFriends().size(), KivoPuzzlePlayerManager::kMaxFriends);
}

TEST_F(NetworkServicesTest, AnUploadAlteredInTransitIsRefusedAndItsLevelsGoAgain) {
    // Wraps the real transport of a fresh HTTP client, so the body is changed after the game has
    // signed it and the server sees progress=99 under a signature made for progress=14.
    auto http = std::make_shared<plat::HttpClient>();
    const KPServerTransport honest = KPNetworkServices::serverTransport(http);
    KPDatabaseConnectionManager::sharedClient().setTransport([honest](const KPServerRequest& request, KPServerReply reply) {
        KPServerRequest altered = request;
        // 11 is the length of "progress=14", so exactly those characters are replaced by
        // "progress=99" of the same length.
        altered.body.replace(altered.body.find("progress=14"), 11, "progress=99");
        return honest(altered, std::move(reply));
    });
    int refusals = 0;
    const auto token = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationDBDataProcessFailed, [&refusals](const plat::Notification&) { ++refusals; });
    KPFacebookManager::sharedManager().contactDB();
    pumpUntil([&] { return refusals > 0; });
    // One refusal, no friends merged, and both levels are still in the changed list, so the next
    // upload carries them again.
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(players().playerFriends().empty());
    EXPECT_EQ(player().puzzlesChangedDuringSession(), (std::vector<int>{12, 13}));

    // The next upload, untouched, carries the same levels and is accepted.
    KPDatabaseConnectionManager::sharedClient().setTransport(KPNetworkServices::serverTransport(http));
    // Reuses the same client with the unaltered transport; its body matching the golden one shows
    // the levels were sent again unchanged.
    KPFacebookManager::sharedManager().contactDB();
    pumpUntil([] { return !players().playerFriends().empty(); });
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.requests()[1].body, kGoldenUploadBody);
    EXPECT_TRUE(player().puzzlesChangedDuringSession().empty());
}

TEST_F(NetworkServicesTest, ANonAsciiFirstNameIsSignedOverItsWholeUtf8Text) {
    // The name holds multi-byte UTF-8 sequences; the server decodes the field and recomputes the
    // signature over it, so a signature over a cut or re-encoded name would not check.
    player().setFacebookName("Zo\xc3\xab \xc3\x86r\xc3\xb8");
    Outcome outcome;
    upload(outcome);
    pumpUntil([&] { return outcome.successes + outcome.failures > 0; });
    EXPECT_EQ(outcome.successes, 1);
    // at(0) throws instead of reading past the end if no request arrived.
    const ScoreUploadCheck check = ScoreUploadCheck::of(server.requests().at(0).body, kPassword);
    EXPECT_EQ(check.fields.at("fb_name"), "Zo\xc3\xab \xc3\x86r\xc3\xb8");
    EXPECT_TRUE(check.signatureValid);
}

// Every way the server fails ends the request in its failure branch exactly once, with one log line.
TEST_F(NetworkServicesTest, EachServerFaultEndsTheUploadInItsFailureBranchOnce) {
    // Each case names the fault, the reply the server gives and the text its single log line must
    // contain.
    struct Case {
        const char* name;
        LoopbackReply reply;
        const char* logged;
    };
    const Case cases[] = {
        {"500", {500, "application/json", "{}"}, "status 500"},
        {"403", {403, "application/json", "{}"}, "status 403"},
        {"malformed JSON", {200, "application/json", R"({"progress": )"}, "not JSON"},
        {"JSON of the wrong shape", {200, "application/json", "[1, 2]"}, "not an object"},
        {"text/html", {200, "text/html", "{}"}, "content type \"text/html\""},
        {"over the cap", {200, "application/json", std::string(KPNetworkServices::kServerReplyMaxBytes + 1, ' ')},
         "over the cap"},
        {"closed mid-body", {200, "application/json", std::string(20000, ' '), 0.0, true}, "failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // c is captured by reference, which holds because the cases array outlives every request
        // in the loop.
        serve([&c](const LoopbackRequest&) { return c.reply; });
        // A fresh capture for each case, so the line count belongs to one fault only.
        plat::LogCapture log;
        Outcome outcome;
        upload(outcome);
        pumpUntil([&] { return outcome.successes + outcome.failures > 0; });
        // Pumping on after the first callback gives a second callback or an extra log line from
        // the same transfer the chance to show before the checks.
        pumpUntilQuiet();
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(reportedLines(log), 1u);
    }
}

TEST_F(NetworkServicesTest, WithNoServerEveryRequestFailsWithOneLogLine) {
    // Nothing listens at this address, so the upload and the variant request both fail, each with
    // one line, two lines in all.
    pointServersAt(LoopbackServer::addressWithNoServer());
    plat::LogCapture log;
    Outcome outcome;
    upload(outcome);
    int variantFailures = 0;
    // No success callback is passed; only the failure is watched.
    ServerConfigManager::sharedClient().getABTestTagWithSuccess(nullptr, [&] { ++variantFailures; });
    pumpUntil([&] { return outcome.failures > 0 && variantFailures > 0; });
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(variantFailures, 1);
    EXPECT_EQ(reportedLines(log), 2u);
}

// The game's time-outs are on the game clock: the version check gives up after 1 s, the variant
// request after 2 s, and the server's late answers change nothing.
TEST_F(NetworkServicesTest, AServerSlowerThanTheTimeOutsFailsOnTheGameClockAndItsLateAnswerIsDropped) {
    serve([](const LoopbackRequest& request) {
        LoopbackReply reply;
        if (request.path == ServerConfigManager::kVariantPath) {
            reply = {200, "application/json", R"({"variantVersion": 7, "variantName": "Seven"})"};
        } else {
            reply = {200, "application/json", R"({"latestVersion": "999.0"})"};
        }
        // Held until the time-outs have passed, however long their frames take on the wall clock.
        reply.held = true;
        return reply;
    });
    // Starting values for what the two answers would change; after the late answers arrive the
    // variant is still 3 and appHasNewerVersion reads false even though the late version answer
    // names 999.0.
    KPDefaultHelper::setVariantVersionNumber(3);
    auto& config = ServerConfigManager::sharedClient();
    config.setAppHasNewerVersion(true);
    std::vector<std::string> outcomes;
    config.getABTestTagWithSuccess([&] { outcomes.push_back("variant success"); },
                                   [&] { outcomes.push_back("variant failure"); });
    config.getVersionInfoWithSuccess([&] { outcomes.push_back("version success"); },
                                     [&] { outcomes.push_back("version failure"); });
    // Both requests reach the server before a frame moves the game clock on.
    pumpUntil([this] { return server.requestCount() == 2; });
    // The game clock then moves to 0.9 s with nothing ended, to 1.1 s past the version check's 1
    // s, to 1.9 s with still one outcome, and to 2.1 s past the variant's 2 s.
    ASSERT_EQ(server.requestCount(), 2u);
    harness->advance(0.9);
    EXPECT_TRUE(outcomes.empty());
    harness->advance(0.2);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"version failure"}));
    harness->advance(0.8);
    EXPECT_EQ(outcomes.size(), 1u);
    harness->advance(0.2);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"version failure", "variant failure"}));
    // The time-outs abort the transfers, so none is under way while the server still holds its
    // replies.
    EXPECT_EQ(KPNetworkServices::requestsUnderWay(), 0u) << "both transfers were aborted";

    // waitForRepliesEnded confirms the held replies were sent in full before the pump, so the late
    // answers really reach the client and are dropped there.
    server.releaseHeldReplies();
    ASSERT_TRUE(server.waitForRepliesEnded(2)) << "the server's late answers were sent";
    pumpUntilQuiet();
    EXPECT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(KPDefaultHelper::getVariantVersionNumber(), 3);
    EXPECT_FALSE(config.appHasNewerVersion());
}

// A server that redirects elsewhere gets nothing of the player's to another host: the signed form
// is not sent on, the variant is not taken from there, and each request fails with one log line.
TEST_F(NetworkServicesTest, ARedirectToAnotherHostIsRefusedAndTheRequestFails) {
    // A second server for the redirects to point at; its request count must stay at zero.
    LoopbackServer elsewhere([](const LoopbackRequest&) {
        return LoopbackReply{200, "application/json", R"({"variantVersion": 66, "variantName": "Stranger"})"};
    });
    KPDefaultHelper::setVariantVersionNumber(3);
    struct Case {
        const char* name;
        int status;
    };
    // For 307 and 308 a client that follows the redirect sends the POST again with its body, which
    // here would carry the signed form to the other server.
    for (const Case& c : {Case{"307", 307}, Case{"302", 302}, Case{"308", 308}}) {
        SCOPED_TRACE(c.name);
        serve([&elsewhere, &c](const LoopbackRequest& request) {
            LoopbackReply reply{c.status, "text/html", ""};
            // The Location keeps the request's path, so only the host differs from the one asked.
            reply.headers = {{"Location", elsewhere.baseAddressByName() + request.path}};
            return reply;
        });
        plat::LogCapture log;
        Outcome outcome;
        upload(outcome);
        int variantFailures = 0;
        ServerConfigManager::sharedClient().getABTestTagWithSuccess(nullptr, [&] { ++variantFailures; });
        pumpUntil([&] { return outcome.failures + outcome.successes > 0 && variantFailures > 0; });
        pumpUntilQuiet();
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(variantFailures, 1);
        EXPECT_EQ(elsewhere.requestCount(), 0u);
        // The variant is still the 3 set before the loop, so nothing was taken from the other
        // server's answer.
        EXPECT_EQ(KPDefaultHelper::getVariantVersionNumber(), 3);
        EXPECT_EQ(reportedLines(log), 2u) << "one line for each request";
    }
}

TEST_F(NetworkServicesTest, CancellingDuringATransferFailsOnceAbortsItAndDropsTheLateBytes) {
    serve([](const LoopbackRequest&) {
        LoopbackReply reply{200, "application/json", kUploadReply};
        reply.held = true;  // until the transfer is cancelled
        return reply;
    });
    Outcome outcome;
    upload(outcome);
    pumpUntil([this] { return server.requestCount() == 1; });
    ASSERT_EQ(server.requestCount(), 1u);
    // The failure callback runs inside the cancel call, before any frame; the runDue after it lets
    // the abort finish, so no transfer remains under way.
    KPDatabaseConnectionManager::sharedClient().cancelAllRequests();
    EXPECT_EQ(outcome.failures, 1);
    plat::RunLoop::main().runDue();
    EXPECT_EQ(KPNetworkServices::requestsUnderWay(), 0u) << "the transfer was aborted";

    // Once released, the late reply's bytes must change nothing: still one failure, no success,
    // and no friends merged.
    server.releaseHeldReplies();
    ASSERT_TRUE(server.waitForRepliesEnded(1)) << "the late bytes were sent";
    pumpUntilQuiet();
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_TRUE(players().playerFriends().empty());
}

class NetworkAvatarTest : public NetworkServicesTest {
protected:
    void SetUp() override {
        NetworkServicesTest::SetUp();
        // A 160 by 160 picture in one colour, matching the width and height in the player's
        // picture address.
        fw::PixelBuffer pixels(160, 160);
        std::fill(pixels.pixels.begin(), pixels.pixels.end(), 0xff336699u);
        const auto jpeg = fw::renderBackend().encodeJpeg(pixels, 90);
        pictureBytes.assign(jpeg.begin(), jpeg.end());
    }
    // The avatar counts as showing a picture once it has any child; the placeholder has none.
    static bool hasPicture(const KivoPlayerAvatar& avatar) { return !avatar.children().empty(); }
};

TEST_F(NetworkAvatarTest, APictureFromTheServerShowsAndIsCachedSoTheNextAvatarAsksNothing) {
    const std::optional<std::string> address = player().image();
    // The player's picture address lies on the picture host under the player's fb_id, 1001, with
    // the size asked for.
    ASSERT_EQ(address, server.baseAddress() + "/1001/picture?width=160&height=160");
    const auto first = KivoPlayerAvatar::spriteWithURL(address, true, true);
    EXPECT_FALSE(hasPicture(*first));
    pumpUntil([&] { return hasPicture(*first); });
    EXPECT_TRUE(hasPicture(*first));
    EXPECT_TRUE(plat::fileExists(KivoPlayerAvatar::cachePathForURL(*address)));
    EXPECT_EQ(server.requestCount(), 1u);

    const auto second = KivoPlayerAvatar::spriteWithURL(address, false, false);
    // The second avatar is served from the cache file the first one wrote, within the call itself,
    // so the server still saw only one request.
    EXPECT_TRUE(hasPicture(*second)) << "from the cache, before the call returns";
    EXPECT_EQ(server.requestCount(), 1u);
}

// The picture host sends the picture from elsewhere: it is followed, and the cache file is still the
// one named after the address asked for.
TEST_F(NetworkAvatarTest, ARedirectedPictureIsCachedUnderTheAddressAskedFor) {
    // The picture lives on a second server; the fixture's server answers only with a 302 pointing
    // there.
    LoopbackServer storage([this](const LoopbackRequest&) { return LoopbackReply{200, "image/jpeg", pictureBytes}; });
    const std::string kept = storage.baseAddressByName() + "/kept/1001.jpg";
    serve([&kept](const LoopbackRequest&) {
        LoopbackReply reply{302, "text/html", ""};
        reply.headers = {{"Location", kept}};
        return reply;
    });
    const std::optional<std::string> address = player().image();
    ASSERT_TRUE(address);
    const auto avatar = KivoPlayerAvatar::spriteWithURL(address, true, true);
    pumpUntil([&] { return hasPicture(*avatar); });
    EXPECT_TRUE(hasPicture(*avatar));
    EXPECT_EQ(storage.requestCount(), 1u);
    EXPECT_TRUE(plat::fileExists(KivoPlayerAvatar::cachePathForURL(*address)));
    // The cache file is named after the address asked for, never after the redirect target.
    EXPECT_FALSE(plat::fileExists(KivoPlayerAvatar::cachePathForURL(kept)));
}

TEST_F(NetworkAvatarTest, APictureThatCannotServeLeavesThePlaceholderAndNoCacheFile) {
    struct Case {
        const char* name;
        LoopbackReply reply;
    };
    // A missing picture, undecodable bytes, one byte over kPictureMaxBytes, and a non-image
    // content type; each must leave the placeholder and write no cache file.
    const Case cases[] = {
        {"404", {404, "image/jpeg", "missing"}},
        {"garbage bytes", {200, "image/jpeg", "\x01\x02 not a picture"}},
        {"over the cap", {200, "image/jpeg", std::string(KPNetworkServices::kPictureMaxBytes + 1, '\xff')}},
        {"not an image", {200, "text/html", "<html></html>"}},
    };
    int asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve([&c](const LoopbackRequest&) { return c.reply; });
        // A new path for each case gives each avatar its own cache file name, and ++asked is also
        // the request count to wait for.
        const std::string address = server.baseAddress() + "/" + std::to_string(++asked) + "/picture";
        const auto avatar = KivoPlayerAvatar::spriteWithURL(address, true, true);
        pumpUntil([&] { return server.requestCount() == static_cast<std::size_t>(asked); });
        pumpUntilQuiet();
        EXPECT_FALSE(hasPicture(*avatar));
        EXPECT_FALSE(plat::fileExists(KivoPlayerAvatar::cachePathForURL(address)));
    }
}

}  // namespace
}  // namespace zel
