/*
 * Tests the shared server-config client through a transport the test installs: version comparison,
 * the shape of both GET requests, how the variant answer is stored and then reported, the
 * newer-version flag, cancellation and time-outs. The fixture resets the client before and after
 * each test and records every request in sent. answerWith answers each request before the call
 * returns, so success or failure runs inside it. holdRequests instead keeps each reply callback in
 * held, so the test can answer late, after a cancellation or a time-out. With no transport
 * installed, the failure arrives on the next pass of the main run loop.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/KPDefaultHelper.h"
#include "platform/AppInfo.h"
#include "platform/GameClock.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"
#include "services/CrashReporter.h"
#include "services/LocalyticsEventsManager.h"
#include "services/ServerConfigManager.h"

namespace zel::test {
namespace {

// The status defaults to 200, and the body is the reply serialised as JSON.
KPServerResponse jsonAnswer(const plat::Value& reply, int status = 200) {
    return KPServerResponse{status, plat::Json::serialize(reply), "application/json"};
}

class ServerConfigManagerTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps a transport or a stored flag from one test out of the next.
    ServerConfigManagerTest() { client().reset(); }
    ~ServerConfigManagerTest() override { client().reset(); }
    static ServerConfigManager& client() { return ServerConfigManager::sharedClient(); }
    // Answers every request at once with `response`, keeping the requests.
    void answerWith(std::optional<KPServerResponse> response) {
        client().setTransport([this, response](const KPServerRequest& request, KPServerReply done) {
            sent.push_back(request);
            // Answering before returning makes the success or failure callback run inside the get
            // call itself.
            done(response);
            return nullptr;
        });
    }
    // Keeps every request and its answer for the test to give.
    void holdRequests() {
        client().setTransport([this](const KPServerRequest& request, KPServerReply done) {
            sent.push_back(request);
            // The kept callback lets the test deliver an answer later by calling held[i] with a
            // response.
            held.push_back(std::move(done));
            return nullptr;
        });
    }
    static void storeVariant(long number, const std::optional<std::string>& name) {
        KPDefaultHelper::setVariantVersionNumber(number);
        KPDefaultHelper::setVariantVersionName(name);
    }
    static std::string crashVariant() { return CrashReporter::sharedReporter().valueForKey("variantName"); }

    plat::TestSandbox sandbox;
    std::vector<KPServerRequest> sent;
    std::vector<KPServerReply> held;
};

// Runs of digits compare by value: "2.10" beats "2.9" because 10 > 9, and "1.02" equals "1.2"
// because 02 is 2. On an equal prefix, the longer text is greater ("1.2.0" over "1.2"). Equal
// texts give false, so the result means strictly greater. The twenty-digit runs lie beyond a
// 64-bit integer and must still order.
TEST_F(ServerConfigManagerTest, VersionsOrderWithRunsOfDigitsComparedByValue) {
    const struct {
        const char* first;
        const char* second;
        bool greater;
    } cases[] = {
        {"2.10", "2.9", true},   {"2.1", "2.10", false},  {"2.0.1", "2.0", true},   {"2.0", "2.0.1", false},
        {"2.1", "2.1", false},   {"2.0", "1.99", true},   {"10.0", "9.9.9", true},  {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", true},  {"1.02", "1.2", false},  {"1.10b", "1.10a", true}, {"", "1.0", false},
        {"1.0", "", true},       {"99999999999999999999.1", "99999999999999999998.9", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " against " + c.second);
        EXPECT_EQ(ServerConfigManager::versionComparison(c.first, c.second), c.greater);
    }
}

TEST_F(ServerConfigManagerTest, BothRequestsAreGetsWithTheirParameterInTheQueryAndNoBody) {
    // The stored variant group 37 must appear in the variant query.
    plat::UserDefaults::standard().setInteger(37, "variantGroup");
    holdRequests();
    client().getABTestTagWithSuccess(nullptr, nullptr);
    client().getVersionInfoWithSuccess(nullptr, nullptr);
    // The requests are held, not answered, so both are recorded as soon as they are made.
    ASSERT_EQ(sent.size(), 2u);
    const std::string base = ServerConfigManager::kBaseAddress;
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].url, base + "/puzzles/v1/getVariant.json?testingVariantGroup=37");
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(sent[0].contentType, "");
    // Time-outs differ: 2.0 s for the variant request, 1.0 s for the version request.
    EXPECT_EQ(sent[0].timeoutSeconds, 2.0);
    EXPECT_EQ(sent[1].method, "GET");
    EXPECT_EQ(sent[1].url, base + "/puzzles/v1/getLatestVersionInfo.json?country=global");
    EXPECT_EQ(sent[1].body, "");
    EXPECT_EQ(sent[1].timeoutSeconds, 1.0);
}

TEST_F(ServerConfigManagerTest, TheVariantAnswerIsStoredThenReported) {
    const auto null = plat::Value();
    const struct {
        const char* name;
        std::optional<KPServerResponse> response;
        bool succeeds;
        long number;
        std::optional<std::string> variantName;
        const char* logged;
    } cases[] = {
        {"both values", jsonAnswer(plat::Value::Map{{"variantVersion", 4}, {"variantName", "big buttons"}}), true, 4,
         "big buttons", nullptr},
        {"no number stores 0", jsonAnswer(plat::Value::Map{{"variantName", "big buttons"}}), true, 0, "big buttons",
         nullptr},
        {"no name removes it", jsonAnswer(plat::Value::Map{{"variantVersion", 4}}), true, 4, std::nullopt, nullptr},
        {"nulls count as missing", jsonAnswer(plat::Value::Map{{"variantVersion", null}, {"variantName", null}}), true,
         0, std::nullopt, nullptr},
        {"a number given as text", jsonAnswer(plat::Value::Map{{"variantVersion", "6"}, {"variantName", "x"}}), true, 6,
         "x", nullptr},
        {"values of another kind keep what is stored",
         jsonAnswer(plat::Value::Map{{"variantVersion", "six"}, {"variantName", 3}}), true, 2, "old", "is not"},
        {"the old keys are not read",
         jsonAnswer(plat::Value::Map{{"variantVersionNumber", 4}, {"variantVersionName", "big buttons"}}), true, 0,
         std::nullopt, nullptr},
        {"not an object", jsonAnswer(plat::Value::Array{plat::Value(4)}), false, 2, "old", "not an object"},
        {"not JSON", KPServerResponse{200, "<html>busy</html>", "application/json"}, false, 2, "old", "not JSON"},
        {"server error", jsonAnswer(plat::Value::Map{{"variantVersion", 4}}, 500), false, 2, "old", "status 500"},
        {"no answer", std::nullopt, false, 2, "old", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from variant 2 named "old", so kept values can be told apart from
        // values that were written.
        storeVariant(2, "old");
        answerWith(c.response);
        int succeeded = 0;
        int failed = 0;
        plat::LogCapture log;
        client().getABTestTagWithSuccess([&] { ++succeeded; }, [&] { ++failed; });
        EXPECT_EQ(succeeded, c.succeeds ? 1 : 0);
        EXPECT_EQ(failed, c.succeeds ? 0 : 1);
        EXPECT_EQ(KPDefaultHelper::getVariantVersionNumber(), c.number);
        EXPECT_EQ(KPDefaultHelper::getVariantVersionName(), c.variantName);
        // A removed name reaches the crash reporter as an empty text.
        EXPECT_EQ(crashVariant(), c.variantName.value_or(""));
        const auto& dimensions = LocalyticsEventsManager::sharedManager().customDimensions();
        // Dimension 4 is "Not Applicable" for 0; otherwise the number is zero-padded to three
        // digits below 100, so 4 gives "004" and 12 gives "012".
        EXPECT_EQ(dimensions.at(4), c.number == 0 ? "Not Applicable" : (c.number < 10 ? "00" : "0") +
                                                                            std::to_string(c.number));
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

TEST_F(ServerConfigManagerTest, AFailedVariantRequestReportsTheStoredVariantOnTheNextPass) {
    storeVariant(3, "Blue Map");
    // The stale value shows that the failure path rewrites the crash reporter's name from the
    // stored variant.
    CrashReporter::sharedReporter().setObjectValue("stale", "variantName");
    int failed = 0;
    client().getABTestTagWithSuccess(nullptr, [&] { ++failed; });
    EXPECT_EQ(failed, 0) << "no server: the failure comes on the next pass of the main run loop";
    plat::RunLoop::main().runDue();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(crashVariant(), "Blue Map");
    const auto& dimensions = LocalyticsEventsManager::sharedManager().customDimensions();
    EXPECT_EQ(dimensions.at(4), "003");
    EXPECT_EQ(dimensions.at(5), "Blue Map");

    // With nothing stored, both dimensions read "Not Applicable" and the crash name is empty.
    storeVariant(0, std::nullopt);
    client().getABTestTagWithSuccess(nullptr, nullptr);
    plat::RunLoop::main().runDue();
    EXPECT_EQ(dimensions.at(4), "Not Applicable");
    EXPECT_EQ(dimensions.at(5), "Not Applicable");
    EXPECT_EQ(crashVariant(), "");
}

TEST_F(ServerConfigManagerTest, TheNewerVersionFlagFollowsTheLatestCheck) {
    const std::string running = plat::appShortVersion();
    // Each call installs the answer, runs a version check, and returns the flag that check leaves.
    const auto newerAfter = [this](std::optional<KPServerResponse> response) {
        answerWith(std::move(response));
        client().getVersionInfoWithSuccess(nullptr, nullptr);
        return client().appHasNewerVersion();
    };
    const auto announcing = [](plat::Value version) { return jsonAnswer(plat::Value::Map{{"latestVersion", version}}); };
    // The true results in between show that each false result clears a flag that was set, rather
    // than leaving it untouched.
    EXPECT_TRUE(newerAfter(announcing(plat::Value("999.1"))));
    EXPECT_FALSE(newerAfter(announcing(plat::Value(" " + running + " ")))) << "blanks are removed first";
    // Removing the inner blank leaves the running version followed by ".1", which is newer.
    EXPECT_TRUE(newerAfter(announcing(plat::Value(running + " .1")))) << "blanks inside too";
    EXPECT_FALSE(newerAfter(announcing(plat::Value()))) << "null";
    EXPECT_TRUE(newerAfter(announcing(plat::Value("999.1"))));
    EXPECT_FALSE(newerAfter(jsonAnswer(plat::Value::Map{{"version", "999.1"}}))) << "no \"latestVersion\"";
    EXPECT_TRUE(newerAfter(announcing(plat::Value("999.1"))));
    EXPECT_FALSE(newerAfter(announcing(plat::Value(3)))) << "not a version text";
    EXPECT_TRUE(newerAfter(announcing(plat::Value("999.1"))));
    EXPECT_FALSE(newerAfter(std::nullopt)) << "a failed check after a successful one";
    EXPECT_TRUE(newerAfter(announcing(plat::Value("999.1"))));
    EXPECT_FALSE(newerAfter(KPServerResponse{200, "{\"latestVersion\":", "application/json"})) << "cut-off answer";
}

TEST_F(ServerConfigManagerTest, CancellingEndsWaitingRequestsInTheirFailureBranchOnce) {
    storeVariant(5, "tall");
    client().setAppHasNewerVersion(true);
    holdRequests();
    int succeeded = 0;
    int failed = 0;
    client().getABTestTagWithSuccess([&] { ++succeeded; }, [&] { ++failed; });
    client().getVersionInfoWithSuccess([&] { ++succeeded; }, [&] { ++failed; });
    // Cancelling runs each waiting request's failure branch once and clears the flag; the stored
    // variant, and so the crash name, stay.
    client().cancelAllRequests();
    EXPECT_EQ(failed, 2);
    EXPECT_FALSE(client().appHasNewerVersion());
    EXPECT_EQ(crashVariant(), "tall");
    ASSERT_EQ(held.size(), 2u);
    // Answers delivered after the cancellation are dropped, so the stored number stays 5 and the
    // flag stays false.
    held[0](jsonAnswer(plat::Value::Map{{"variantVersion", 9}}));
    held[1](jsonAnswer(plat::Value::Map{{"latestVersion", "999.0"}}));
    EXPECT_EQ(succeeded, 0) << "answers after the cancellation are dropped";
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(KPDefaultHelper::getVariantVersionNumber(), 5);
    EXPECT_FALSE(client().appHasNewerVersion());
}

TEST_F(ServerConfigManagerTest, AnUnansweredRequestFailsWhenItsTimeOutRunsOut) {
    const auto advance = [](double seconds) {
        plat::gameClock().advance(seconds);
        plat::RunLoop::main().runDue();
    };
    storeVariant(7, "wide");
    holdRequests();
    int variantFailed = 0;
    int versionFailed = 0;
    client().getABTestTagWithSuccess(nullptr, [&] { ++variantFailed; });
    client().getVersionInfoWithSuccess(nullptr, [&] { ++versionFailed; });
    // Setting the flag after both requests are sent shows that the version time-out clears it.
    client().setAppHasNewerVersion(true);
    // 0.99 s is short of the 1.0 s version time-out; the next 0.02 s passes it.
    advance(0.99);
    EXPECT_EQ(versionFailed, 0);
    advance(0.02);
    EXPECT_EQ(versionFailed, 1) << "1.0 s for the version";
    EXPECT_FALSE(client().appHasNewerVersion());
    // The total reaches 1.98 s, then 2.00 s, which is the variant time-out.
    advance(0.97);
    EXPECT_EQ(variantFailed, 0);
    advance(0.02);
    EXPECT_EQ(variantFailed, 1) << "2.0 s for the variant";
    EXPECT_EQ(crashVariant(), "wide");

    // Answers after a time-out are dropped: the stored number stays 7 and the flag stays false.
    held[0](jsonAnswer(plat::Value::Map{{"variantVersion", 9}}));
    held[1](jsonAnswer(plat::Value::Map{{"latestVersion", "999.0"}}));
    advance(5.0);
    EXPECT_EQ(variantFailed, 1) << "late answers are dropped";
    EXPECT_EQ(versionFailed, 1);
    EXPECT_EQ(KPDefaultHelper::getVariantVersionNumber(), 7);
    EXPECT_FALSE(client().appHasNewerVersion());
}

}  // namespace
}  // namespace zel::test
