/*
 * Tests the score upload client. It builds a form post from the player's values, the device id in
 * the secure store and the upload password in the settings, and signs it with the SHA-1 of those
 * fields joined with the password. Tests replace the transport with one that holds each request
 * and its reply callback, so a test answers when it wants. Only a 2xx JSON object counts as
 * success; cancelling, a missing password or a failed reply end in the failure block.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UploadPlayer.h"
#include "levels/BuiltInPacks.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/ModelArchive.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/SecureStore.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"
#include "services/KPDatabaseConnectionManager.h"
#include "services/KPFacebookManager.h"
#include "services/KPServiceKeys.h"
#include "services/SHA1EncryptionHelper.h"

namespace zel::test {
namespace {

using Map = plat::Value::Map;

// The upload password in the settings; it ends the signature text as secretKey and never appears
// in the body.
constexpr const char* kPassword = "Zx81Qp07Lm";
// The device id stored in the secure store under guid_staging and sent as device_id.
constexpr const char* kDevice = "5F0C2B8E-1A6D-4C3B-9E27-80D4A1B2C3E4";
// "EAAtoken8" under kPassword: its Base64 holds "+" and "=".
constexpr const char* kEncryptedToken = "Soji+t0CxFlW+NUkxu0zeQ==";

class KPDatabaseConnectionManagerTest : public ::testing::Test {
protected:
    // Packs and archive classes come first, then the settings and secure store values the upload
    // reads, then the player whose values the expected bodies spell out.
    KPDatabaseConnectionManagerTest() {
        installBuiltInPacks();
        registerModelArchiveClasses();
        plat::UserDefaults::standard().setObject(plat::Value(Map{{"scoreUploadPassword", kPassword}}),
                                                 KPServiceKeys::kSettingsKey);
        plat::SecureStore::shared().set(KPDeviceHelper::getServiceName(), "guid_staging", kDevice);
        makePlayer();
    }
    // A fresh local player with every value the upload sends.
    static void makePlayer() { zeltest::makeUploadPlayer({12, 13, 12}); }
    // Cancels held requests and drops the transport before sent and held, which its lambda fills,
    // are destroyed with the fixture.
    ~KPDatabaseConnectionManagerTest() override {
        client().cancelAllRequests();
        client().setTransport(nullptr);
        KivoPuzzlePlayerManager::resetSharedManager();
    }
    static KPDatabaseConnectionManager& client() { return KPDatabaseConnectionManager::sharedClient(); }
    static KivoPuzzlePlayerMe& player() { return *KivoPuzzlePlayerManager::sharedManager().playerMe(); }
    // Rebuilds the text the signature hashes from the current player, for comparison with the sign
    // field of a sent body.
    static std::string signatureTextNow() {
        return KPDatabaseConnectionManager::signatureText(KPDatabaseConnectionManager::scoreUploadFields(player(), kPassword),
                                                          kPassword);
    }
    void holdRequests() {
        // The transport returns null and never answers on its own; each reply callback waits in
        // held until a test calls it.
        client().setTransport([this](const KPServerRequest& request, KPServerReply done) {
            sent.push_back(request);
            held.push_back(std::move(done));
            return nullptr;
        });
    }
    // Sends the upload and answers it with `response`; "success" or "failure".
    std::string uploadAnswered(std::optional<KPServerResponse> response) {
        holdRequests();
        std::string outcome;
        client().sendHighScoresWithSuccess([&](const plat::Value& reply) { outcome = "success " + plat::Json::serialize(reply); },
                                           [&] { outcome = "failure"; });
        // No request was captured, as happens when the password is missing, so there is nothing to
        // answer.
        if (held.empty()) return "not sent";
        held.back()(std::move(response));
        return outcome;
    }

    plat::TestSandbox sandbox;
    std::vector<KPServerRequest> sent;
    std::vector<KPServerReply> held;
};

TEST_F(KPDatabaseConnectionManagerTest, TheScoreUploadIsASignedFormPost) {
    holdRequests();
    client().sendHighScoresWithSuccess(nullptr, nullptr);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].url, std::string(KPDatabaseConnectionManager::kBaseAddress) +
                               "/api/puzzles/submit-fb-player-ios-data-authenticated");
    EXPECT_EQ(sent[0].contentType, "application/x-www-form-urlencoded; charset=utf-8");
    // Fields are in alphabetical order and their values are percent-encoded, so @, + and = become
    // %40, %2B and %3D. The token goes encrypted, and sign comes last.
    EXPECT_EQ(sent[0].body, std::string("device_id=") + kDevice +
                                "&email=ada%40example.com&fb_id=1001&fb_name=Ada"
                                "&fb_token=Soji%2Bt0CxFlW%2BNUkxu0zeQ%3D%3D&force_progress=0&progress=14"
                                "&scores=puzzle12%3A340~puzzle13%3A415&sign=ffb72a63aff7213d45ce35ec6227c09ddea3ec91");
    // The signed text is the same fields, not encoded, with secretKey appended; sign is its SHA-1,
    // so the password itself is never sent.
    EXPECT_EQ(signatureTextNow(), std::string("device_id=") + kDevice +
                                      "&email=ada@example.com&fb_id=1001&fb_name=Ada&fb_token=" + kEncryptedToken +
                                      "&force_progress=0&progress=14&scores=puzzle12:340~puzzle13:415&secretKey=" +
                                      kPassword);

    client().sendHighScoresWithSuccess(nullptr, nullptr);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].body, sent[0].body) << "no time stamp or nonce takes part";
}

TEST_F(KPDatabaseConnectionManagerTest, MissingPlayerValuesAreSentEmpty) {
    // Each case changes one value of the full player. A missing value still sends its field,
    // empty, and a changed level with no top score sends 0.
    const struct {
        const char* name;
        std::function<void(KivoPuzzlePlayerMe&)> change;
        const char* expectedInText;
    } cases[] = {
        {"no changed levels", [](KivoPuzzlePlayerMe& me) { me.purgePuzzlesChangedDuringSession(); }, "&scores=&secretKey="},
        {"no e-mail", [](KivoPuzzlePlayerMe& me) { me.setFacebookEmail(std::nullopt); }, "&email=&fb_id="},
        {"no social id", [](KivoPuzzlePlayerMe& me) { me.setFacebookId(std::nullopt); }, "&fb_id=&fb_name="},
        {"no name", [](KivoPuzzlePlayerMe& me) { me.setFacebookName(std::nullopt); }, "&fb_name=&fb_token="},
        {"no token", [](KivoPuzzlePlayerMe& me) { me.setFacebookAccessToken(std::nullopt); }, "&fb_token=&force_progress=0&"},
        {"an empty token is one block of padding", [](KivoPuzzlePlayerMe& me) { me.setFacebookAccessToken(""); },
         "&fb_token=fZkwMCjOZ/OI0YDt3awOWA==&"},
        {"a level without a top score", [](KivoPuzzlePlayerMe& me) { me.addPuzzleIndexToPuzzlesChangedDuringSession(20); },
         "&scores=puzzle12:340~puzzle13:415~puzzle20:0&"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // makePlayer restores every value, so only this case's change is in effect.
        makePlayer();
        c.change(player());
        const std::string text = signatureTextNow();
        EXPECT_NE(text.find(c.expectedInText), std::string::npos) << text;
        holdRequests();
        sent.clear();
        client().sendHighScoresWithSuccess(nullptr, nullptr);
        ASSERT_EQ(sent.size(), 1u) << "sent even without id or token";
        // The sign sent is the SHA-1 of the text built here, whatever value is missing.
        EXPECT_NE(sent[0].body.find("&sign=" + SHA1EncryptionHelper::sha1(text)), std::string::npos);
    }
    makePlayer();
    player().purgePuzzlesChangedDuringSession();
    EXPECT_EQ(signatureTextNow(), std::string("device_id=") + kDevice +
                                      "&email=ada@example.com&fb_id=1001&fb_name=Ada&fb_token=" + kEncryptedToken +
                                      "&force_progress=0&progress=14&scores=&secretKey=" + kPassword);
    EXPECT_EQ(SHA1EncryptionHelper::sha1(signatureTextNow()), "e8157f16b7445ae38cb5cc8d7e9ea81e4fe6d7d1");
}

// The parsed reply reaches the success block only for a 2xx status with an object body. An array,
// text that is not JSON, or a 500 fails and logs why, and no response at all fails too.
TEST_F(KPDatabaseConnectionManagerTest, OnlyA2xxJsonObjectCountsAsSuccess) {
    const struct {
        const char* name;
        std::optional<KPServerResponse> response;
        const char* outcome;
        const char* logged;
    } cases[] = {
        {"object", KPServerResponse{200, R"({"progress":3})", "application/json"}, R"(success {"progress":3})", nullptr},
        {"array", KPServerResponse{200, "[]", "application/json"}, "failure", "not an object"},
        {"not JSON", KPServerResponse{200, "Bad Gateway", "application/json"}, "failure", "not JSON"},
        {"server error", KPServerResponse{500, "{}", "application/json"}, "failure", "status 500"},
        {"no answer", std::nullopt, "failure", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::LogCapture log;
        EXPECT_EQ(uploadAnswered(c.response), c.outcome);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

// Without the password in the settings nothing is sent. The failure comes on the next run loop
// pass, with a log line naming the missing key.
TEST_F(KPDatabaseConnectionManagerTest, WithoutThePasswordNothingIsSentAndTheUploadFails) {
    plat::UserDefaults::standard().removeObjectForKey(KPServiceKeys::kSettingsKey);
    plat::LogCapture log;
    int failed = 0;
    holdRequests();
    client().sendHighScoresWithSuccess(nullptr, [&] { ++failed; });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(failed, 0) << "on the next pass, as any failure";
    plat::RunLoop::main().runDue();
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.contains("scoreUploadPassword"));
}

// Cancelling runs each waiting failure block at once; a reply that arrives later calls neither
// block.
TEST_F(KPDatabaseConnectionManagerTest, CancellingFailsEveryWaitingRequestOnce) {
    holdRequests();
    int succeeded = 0;
    int failed = 0;
    client().sendHighScoresWithSuccess([&](const plat::Value&) { ++succeeded; }, [&] { ++failed; });
    client().sendHighScoresWithSuccess([&](const plat::Value&) { ++succeeded; }, [&] { ++failed; });
    client().cancelAllRequests();
    EXPECT_EQ(failed, 2);
    held[0](KPServerResponse{200, "{}", "application/json"});
    EXPECT_EQ(succeeded, 0) << "a late answer is dropped";
    EXPECT_EQ(failed, 2);
}

// A 503 leaves changed levels 12 and 13 in the session list, so the next contact sends the same
// body. A 200 with data posts the processed notification and empties the list.
TEST_F(KPDatabaseConnectionManagerTest, AFailedUploadsLevelsAreSentAgainWithTheNextOne) {
    holdRequests();
    auto& social = KPFacebookManager::sharedManager();
    social.contactDB();
    ASSERT_EQ(held.size(), 1u);
    held[0](KPServerResponse{503, "", "application/json"});
    EXPECT_EQ(player().puzzlesChangedDuringSession(), (std::vector<int>{12, 13}));

    social.contactDB();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].body, sent[0].body);
    int processed = 0;
    auto onProcessed = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationDBDataProcessed, [&](const plat::Notification&) { ++processed; });
    held[1](KPServerResponse{200, R"({"progress": 14, "scores": {"puzzle12": 340}, "friends": []})", "application/json"});
    EXPECT_EQ(processed, 1);
    EXPECT_TRUE(player().puzzlesChangedDuringSession().empty());
}

// The digest covers every byte of the text and is written as lower-case hex.
TEST_F(KPDatabaseConnectionManagerTest, Sha1IsTheLowerCaseHexDigestOfTheWholeText) {
    EXPECT_EQ(SHA1EncryptionHelper::sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Beyond ASCII every UTF-8 byte is hashed, the password at the end included.
    EXPECT_EQ(SHA1EncryptionHelper::sha1("Zo\xC3\xAB"), "4771a7b47db3a5a31ed1e4375e91e7cdc675060b");
}

}  // namespace
}  // namespace zel::test
