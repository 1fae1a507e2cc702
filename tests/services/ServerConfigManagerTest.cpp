#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/KPDefaultHelper.h"
#include "platform/RunLoop.h"
#include "platform/TestSandbox.h"
#include "services/CrashReporter.h"
#include "services/LocalyticsEventsManager.h"
#include "services/ServerConfigManager.h"

namespace zel::test {
namespace {

class ServerConfigManagerTest : public ::testing::Test {
protected:
    ServerConfigManagerTest() { ServerConfigManager::sharedClient().reset(); }
    ~ServerConfigManagerTest() override { ServerConfigManager::sharedClient().reset(); }
    // Answers every request at once with `reply`.
    static void answerWith(std::optional<plat::Value> reply) {
        ServerConfigManager::sharedClient().setTransport(
            [reply](const KPServerRequest&, KPServerReply done) { done(reply); });
    }
    plat::TestSandbox sandbox;
};

TEST_F(ServerConfigManagerTest, VersionsCompareTheirDottedPartsAsNumbers) {
    const struct {
        const char* latest;
        const char* running;
        bool newer;
    } cases[] = {
        {"1.10", "1.9.1", true},  {"1.9.1", "1.10", false}, {"2.0", "1.99", true},  {"1.2", "1.2.0", false},
        {"1.2.1", "1.2", true},   {"0.1.0", "0.1.0", false}, {"10.0", "9.9.9", true}, {"1.0", "1.0.0.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.latest) + " against " + c.running);
        EXPECT_EQ(ServerConfigManager::isNewerVersion(c.latest, c.running), c.newer);
    }
}

TEST_F(ServerConfigManagerTest, TheVariantAnswerIsStoredAndAFailureStillCallsBack) {
    answerWith(plat::Value(plat::Value::Map{{"variantVersionNumber", 4}, {"variantVersionName", "big buttons"}}));
    int succeeded = 0;
    int failed = 0;
    auto& client = ServerConfigManager::sharedClient();
    client.getABTestTagWithSuccess([&] { ++succeeded; }, [&] { ++failed; });
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(KPDefaultHelper::getVariantVersionNumber(), 4);
    EXPECT_EQ(KPDefaultHelper::getVariantVersionName(), "big buttons");
    EXPECT_EQ(CrashReporter::sharedReporter().valueForKey("Variant"), "big buttons");
    const auto& dimensions = LocalyticsEventsManager::sharedManager().customDimensions();
    EXPECT_EQ(dimensions.at(4), "004");
    EXPECT_EQ(dimensions.at(5), "big buttons");

    // No server: the failure comes on the next pass of the main run loop.
    client.setTransport(nullptr);
    client.getABTestTagWithSuccess([&] { ++succeeded; }, [&] { ++failed; });
    EXPECT_EQ(failed, 0);
    plat::RunLoop::main().runDue();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 1);

    // The stored variant is reported again after a failure, and a variant 0 is none.
    KPDefaultHelper::setVariantVersionNumber(0);
    client.getABTestTagWithSuccess(nullptr, nullptr);
    plat::RunLoop::main().runDue();
    EXPECT_EQ(dimensions.at(4), "Not Applicable");
    EXPECT_EQ(dimensions.at(5), "Not Applicable");
}

TEST_F(ServerConfigManagerTest, TheNewerVersionFlagIsOffUnlessTheServerSaysSo) {
    auto& client = ServerConfigManager::sharedClient();
    const auto newerAfter = [&client](const plat::Value& version, bool answered) {
        if (answered) {
            plat::Value reply;
            reply["version"] = version;
            answerWith(reply);
        } else {
            answerWith(std::nullopt);
        }
        client.getVersionInfoWithSuccess(nullptr, nullptr);
        return client.appHasNewerVersion();
    };
    EXPECT_TRUE(newerAfter(plat::Value("999.1"), true));
    EXPECT_FALSE(newerAfter(plat::Value("0.0.1"), true));
    EXPECT_FALSE(newerAfter(plat::Value(3), true)) << "not a version text";
    EXPECT_TRUE(newerAfter(plat::Value("999.1"), true));
    EXPECT_FALSE(newerAfter(plat::Value(), false)) << "no answer";
}

}  // namespace
}  // namespace zel::test
