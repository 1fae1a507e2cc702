// The map's review and social prompts: the progress points at which each may show (from the saved
// archive), the flag recorded when it comes on screen, and what each holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../services/SocialTestSupport.h"
#include "app/PopUpFacebookConnect.h"
#include "app/PopUpReviewApp.h"
#include "fw/Label.h"
#include "model/KPDefaultHelper.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "services/KPFacebookConnectModule.h"
#include "ui/KPCallToActionButton.h"

namespace zel {
namespace {

class PopUpPromptsTest : public zeltest::SocialFixture {
protected:
    // The progress as saved in the archive (what the prompts read).
    static void saveProgress(int progress) {
        auto& me = *players().playerMe();
        me.setProgress(progress);
        me.archiveMe();
    }
};

TEST_F(PopUpPromptsTest, EachPromptShowsOnlyAtItsProgressPoints) {
    struct Case {
        int progress;
        bool review;
        bool social;
    };
    const Case cases[] = {{1, false, false},  {7, false, true},  {8, false, false},  {25, false, true},
                          {39, false, false}, {40, true, false}, {41, false, false}, {50, false, true},
                          {70, true, false},  {71, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.progress));
        saveProgress(c.progress);
        EXPECT_EQ(PopUpReviewApp::initWithButtonOnPress({}) != nullptr, c.review);
        EXPECT_EQ(PopUpFacebookConnect::create() != nullptr, c.social);
    }
}

TEST_F(PopUpPromptsTest, APromptRecordsItsPointWhenItComesOnScreenAndNotBefore) {
    saveProgress(40);
    auto review = PopUpReviewApp::initWithButtonOnPress({});
    ASSERT_NE(review, nullptr);
    review.reset();  // built, never shown
    EXPECT_FALSE(KPDefaultHelper::userWasShownReviewAppPromptAtLevel(40));
    review = PopUpReviewApp::initWithButtonOnPress({});
    ASSERT_NE(review, nullptr);
    scene->addChild(review);
    EXPECT_TRUE(KPDefaultHelper::userWasShownReviewAppPromptAtLevel(40));
    EXPECT_EQ(PopUpReviewApp::initWithButtonOnPress({}), nullptr);  // the map entered again at 40

    saveProgress(25);
    auto social = PopUpFacebookConnect::create();
    ASSERT_NE(social, nullptr);
    scene->addChild(social);
    EXPECT_TRUE(KPDefaultHelper::userWasShownFacebookPromptAtLevel(25));
    EXPECT_EQ(PopUpFacebookConnect::create(), nullptr);
}

TEST_F(PopUpPromptsTest, AReviewInThisVersionEndsTheReviewPrompt) {
    saveProgress(40);
    KPDefaultHelper::setUserHasReviewedApp(true);
    EXPECT_EQ(PopUpReviewApp::initWithButtonOnPress({}), nullptr);
    saveProgress(70);
    EXPECT_EQ(PopUpReviewApp::initWithButtonOnPress({}), nullptr);
}

TEST_F(PopUpPromptsTest, ProgressNotYetSavedDoesNotCount) {
    saveProgress(39);
    players().playerMe()->setProgress(40);  // in memory only
    EXPECT_EQ(PopUpReviewApp::initWithButtonOnPress({}), nullptr);
}

TEST_F(PopUpPromptsTest, ConnectedAtASocialPointShowsNothingAndRecordsNothing) {
    saveProgress(25);
    connectWithReply(replyWithScores(3, {100}, 0));
    ASSERT_TRUE(social().isConnected());
    EXPECT_EQ(PopUpFacebookConnect::create(), nullptr);
    EXPECT_FALSE(KPDefaultHelper::userWasShownFacebookPromptAtLevel(25));
    social().disconnectFacebook();
    EXPECT_NE(PopUpFacebookConnect::create(), nullptr);
}

TEST_F(PopUpPromptsTest, TheReviewCardRunsItsBlockAndTheSocialCardHoldsABlueConnectButton) {
    saveProgress(70);
    int presses = 0;
    auto review = PopUpReviewApp::initWithButtonOnPress([&presses] { ++presses; });
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->contentSize(), (fw::Size{232.0f, 260.0f}));
    EXPECT_TRUE(zeltest::showsText(*review, "Having Fun?"));
    EXPECT_TRUE(zeltest::showsText(*review, "Leave us a review in the App Store."));
    EXPECT_EQ(review->actionButton()->title(), " Review ");
    review->buttonOnPress();
    EXPECT_EQ(presses, 1);
    review->setOnPressEvent({});
    review->buttonOnPress();  // no block: nothing
    EXPECT_EQ(presses, 1);

    saveProgress(50);
    auto social = PopUpFacebookConnect::create();
    ASSERT_NE(social, nullptr);
    scene->addChild(social);
    EXPECT_TRUE(zeltest::showsText(*social, "Fantastic Progress!"));
    EXPECT_TRUE(zeltest::showsText(*social, "See how your friends are doing."));
    ASSERT_NE(social->connectButton(), nullptr);
    EXPECT_EQ(social->connectButton()->displayType(), KPFacebookConnectModule::kPanelMode);
    EXPECT_EQ(social->connectButton()->contentSize(), (fw::Size{180.0f, 36.0f}));
    EXPECT_EQ(social->connectButton()->btnFacebookConnect()->title(), " Facebook Connect ");
}

}  // namespace
}  // namespace zel
