/*
 * Checks how KPDefaultHelper keeps its flags and values in plat::UserDefaults. Each test writes
 * through the helper, then calls reload() to drop anything not yet saved, and reads back both
 * through the helper and straight from the store, so a value that lived only in memory fails. The
 * store keys and the stored value types are checked as well. Variant groups are checked for how
 * they are worked out from an install identifier and for being kept once made.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ModelTestSupport.h"
#include "model/KPDefaultHelper.h"
#include "platform/AppInfo.h"
#include "platform/UserDefaults.h"

namespace zel::test {
namespace {

using H = KPDefaultHelper;
using Type = plat::Value::Type;

class KPDefaultHelperTest : public ModelTest {
protected:
    // Clears any identifier source a test installed, so that the next test sees none.
    ~KPDefaultHelperTest() override { H::setInstallIdentifierSource({}); }

    static plat::UserDefaults& store() { return plat::UserDefaults::standard(); }
    // Drops what was not saved and reads the store's file again.
    static void reload() { plat::UserDefaults::resetAll(); }
};

// A flag: read on a fresh profile, then written through the helper.
struct FlagRow {
    const char* key;
    std::function<bool()> read;
    std::function<void()> write;
    // fresh is what read() gives before any write; afterWrite is what it gives after write() and a
    // reload.
    bool fresh;
    bool afterWrite;
};

TEST_F(KPDefaultHelperTest, FlagsAreStoredAsBoolsUnderTheirKeysAndSavedAtOnce) {
    // The IDFA row is the one inverted read: "should send" starts true and turns false once the
    // stored flag is set.
    const FlagRow rows[] = {
        {"Tutorial - Basics", [] { return H::isCompletedTutorialPackWithName("Basics"); },
         [] { H::completeTutorialPackWithName("Basics"); }, false, true},
        {"kUserWasShownFacebookPromptAtLevel15", [] { return H::userWasShownFacebookPromptAtLevel(15); },
         [] { H::setUserWasShownFacebookPromptAtLevel(15); }, false, true},
        {"kUserWasShownReviewAppPromptAtLevel3", [] { return H::userWasShownReviewAppPromptAtLevel(3); },
         [] { H::setUserWasShownReviewAppPromptAtLevel(3); }, false, true},
        {"somePrompt42", [] { return H::userWasShownPromptWithKey("somePrompt", 42); },
         [] { H::setUserWasShownPromptWithKey("somePrompt", 42); }, false, true},
        {"kUserWasShownReviewButtonAtEndOfLevel", [] { return H::showUserReviewButton(); },
         [] { H::setShowUserReviewButton(true); }, false, true},
        {"kUserHasSentIDFAToDatabase", [] { return H::shouldUserSendIDFAToDatabase(); },
         [] { H::userSentIDFAToDatabase(); }, true, false},
        {"kUserGotFirstQuest", [] { return H::didUserGotFirstQuest(); }, [] { H::setUserGotFirstQuest(); }, false, true},
        {"kUserGotFirstSupplyCrates", [] { return H::didUserGotFirstSupplyCrates(); },
         [] { H::setUserGotFirstSupplyCrates(); }, false, true},
    };
    for (const FlagRow& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.read(), row.fresh);
        row.write();
        reload();
        EXPECT_EQ(row.read(), row.afterWrite);
        const auto stored = store().objectForKey(row.key);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->type(), Type::Bool);
        // Whatever read() returns, every row must have stored a true Bool under its key.
        EXPECT_TRUE(stored->asBool());
    }
    // Keys made from a level number mark that level only.
    EXPECT_FALSE(H::userWasShownFacebookPromptAtLevel(16));
    // Level 15 was marked only for the Facebook prompt, so the review prompt at 15 stays unset.
    EXPECT_FALSE(H::userWasShownReviewAppPromptAtLevel(15));
    EXPECT_FALSE(H::isCompletedTutorialPackWithName("Squares"));
}

TEST_F(KPDefaultHelperTest, ValuesAreStoredWithTheirTypesAndSavedAtOnce) {
    EXPECT_EQ(H::getAmountSpent(), 0.0f);
    EXPECT_EQ(H::getNumberOfPurchaces(), 0);
    EXPECT_EQ(H::getPriceStringForProductID("lives"), "");
    EXPECT_EQ(H::getVariantVersionNumber(), 0);
    EXPECT_FALSE(H::getVariantVersionName());
    EXPECT_EQ(H::getPreviousVersion(), "0");

    // Two purchases of 0.99 give 1.98 spent and a count of 2.
    H::addPurchace(0.99f);
    H::addPurchace(0.99f);
    H::setPriceString("$0.99", "lives");
    H::setVariantVersionNumber(7);
    H::setVariantVersionName("bigger buttons");
    H::setPreviousVersion("1.1.2");
    reload();

    EXPECT_FLOAT_EQ(H::getAmountSpent(), 1.98f);
    EXPECT_EQ(H::getNumberOfPurchaces(), 2);
    EXPECT_EQ(H::getPriceStringForProductID("lives"), "$0.99");
    EXPECT_EQ(H::getPriceStringForProductID("powerUpMoves"), "");
    EXPECT_EQ(H::getVariantVersionNumber(), 7);
    EXPECT_EQ(H::getVariantVersionName(), "bigger buttons");
    EXPECT_EQ(H::getPreviousVersion(), "1.1.2");

    // The amount is kept as a Double, and a price string is kept under the product identifier
    // itself, here "lives".
    const std::pair<const char*, Type> stored[] = {
        {"amount_spent", Type::Double},       {"number_of_purchaces_made", Type::Integer}, {"lives", Type::String},
        {"variantVersionNumber", Type::Integer}, {"variantVersionName", Type::String},   {"kVersionNumber", Type::String},
    };
    for (auto [key, type] : stored) {
        const auto value = store().objectForKey(key);
        ASSERT_TRUE(value) << key;
        EXPECT_EQ(value->type(), type) << key;
    }
}

TEST_F(KPDefaultHelperTest, ReviewFlagIsPerVersionAndSavedAtOnce) {
    const std::string key = "kUserHasReviewedInAppStore" + plat::appShortVersion();
    EXPECT_FALSE(H::userHasReviewedApp());

    // A key that merely begins with this version's key must not count.
    store().setBool(true, "kUserHasReviewedInAppStore" + plat::appShortVersion() + ".1");  // another version
    EXPECT_FALSE(H::userHasReviewedApp());

    H::setUserHasReviewedApp(true);
    EXPECT_TRUE(H::userHasReviewedApp());
    EXPECT_TRUE(store().objectForKey(key));
    reload();  // what a program that ended right after the press reads
    EXPECT_TRUE(H::userHasReviewedApp());
}

// The expected groups fit the last three decimal digits of the identifier, with other characters
// skipped, divided by 10 plus 1: 409 gives 41, 999 gives 100, 12 gives 2, and no digits give 1.
TEST_F(KPDefaultHelperTest, VariantGroupFromTheLastThreeDigits) {
    const std::pair<const char*, int> cases[] = {
        {"6A2F1C3E-0B7D-4E5A-9C8B-1D2E3F4A5409", 41},
        {"ABCDEF00-0000-4000-A000-00000000A005", 1},
        {"FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFF9F9F9", 100},
        {"ABCDEF", 1},
        {"A7B", 1},
        {"1-2", 2},
    };
    for (auto [identifier, group] : cases) EXPECT_EQ(H::variantGroupFromIdentifier(identifier), group) << identifier;
}

TEST_F(KPDefaultHelperTest, VariantGroupIsDerivedOnceAndKept) {
    int asked = 0;
    H::setInstallIdentifierSource([&asked] {
        ++asked;
        return std::string("6A2F1C3E-0B7D-4E5A-9C8B-1D2E3F4A5409");
    });
    EXPECT_EQ(H::getVariantGroup(), 41);
    // After the reload, a source giving "000" would yield 1. Getting 41 again with a single call
    // shows the group was saved and not worked out again.
    reload();
    H::setInstallIdentifierSource([&asked] {
        ++asked;
        return std::string("000");
    });
    EXPECT_EQ(H::getVariantGroup(), 41);
    EXPECT_EQ(asked, 1);
    const auto stored = store().objectForKey("variantGroup");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type(), Type::Integer);
}

TEST_F(KPDefaultHelperTest, VariantGroupDefaultsToTheVendorIdentifier) {
    // No source is installed here, so the group comes from the platform's vendor identifier.
    EXPECT_EQ(H::getVariantGroup(), H::variantGroupFromIdentifier(plat::vendorIdentifier()));
}

}  // namespace
}  // namespace zel::test
