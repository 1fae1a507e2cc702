/*
 * Builds the medals panel of the map's bottom menu. When the player service reports a connection,
 * it shows a scrolling leaderboard of friends ranked by medal count, with a share button.
 * Otherwise it shows an invitation to connect, with sample medals and a connect module.
 * Construction builds the content once and subscribes to three notifications, and each handler
 * tears down every built node and builds again, so the layout follows the session state.
 * createContent records its choice in shouldAddScrollView_, and buildContent reads that flag to
 * decide on the scroll view. The share action renders a separate card node that is built next to
 * the leaderboard.
 */
#include "app/HUDBtmMenuMedalCount.h"

#include <algorithm>
#include <string>

#include "app/KPMedalCountItemNode.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/ScrollView.h"
#include "fw/Sprite.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/PlayerServices.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "services/KPFacebookConnectModule.h"
#include "services/KPMedalCountForSharingNode.h"
#include "services/KPShareManager.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/ColorFromHex.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPMedal.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Returns the phone or tablet metric. In every pair in this file the tablet value is twice the
// phone value.
float pick(float phone, float pad) { return KPDeviceHelper::isiPad() ? pad : phone; }

// Converts a packed colour constant into the framework's three-byte colour through the ui colour
// helpers.
fw::Color3B hex(unsigned colour) { return toColor3B(colorFromHex(colour)); }

const fw::Color4F kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The font defaults to GothamBook. The colour is set after creation, and it is white for every
// caller here.
std::shared_ptr<fw::Label> whiteLabel(const std::string& text, float fontSize, const char* font = "GothamBook") {
    auto label = fw::Label::create(text, font, fontSize);
    label->setColor(toColor3B(kWhite));
    return label;
}

}  // namespace

// The size must be set before buildContent runs, because the background and the scroll view both
// take the panel's content size. Each observer captures only a weak pointer, so a notification
// that arrives after the panel is gone does nothing.
std::shared_ptr<HUDBtmMenuMedalCount> HUDBtmMenuMedalCount::initHUDBtmMenuMedalCount(fw::Size size) {
    auto panel = std::make_shared<HUDBtmMenuMedalCount>();
    panel->setContentSize(size);
    panel->setAnchorPoint({0.0f, 0.0f});
    panel->buildContent();
    std::weak_ptr<HUDBtmMenuMedalCount> weak = panel;
    auto& centre = plat::NotificationCenter::defaultCenter();
    // When database data has been processed, the panel rebuilds and picks up whatever ranking the
    // player manager now holds.
    panel->dataProcessedObserver_ = centre.addObserver(plat::kNotificationDBDataProcessed, [weak](const auto&) {
        if (const auto self = weak.lock()) self->routineAfterFacebookConnected();
    });
    panel->sessionClosedObserver_ = centre.addObserver(plat::kNotificationFBSessionClosed, [weak](const auto&) {
        if (const auto self = weak.lock()) self->routineAfterFacebookDisconnected();
    });
    // The profile of a session reopened under another account: the earlier account's rows are gone.
    panel->accountKnownObserver_ = centre.addObserver(plat::kNotificationFBMyInfoProcessed, [weak](const auto&) {
        if (const auto self = weak.lock()) self->routineAfterFacebookConnected();
    });
    return panel;
}

// Both session handlers rebuild the same way. createContent checks the connection again, so the
// layout that appears depends on the state at rebuild time, not on which notification fired.
void HUDBtmMenuMedalCount::routineAfterFacebookConnected() {
    removeScrollViewAndContent();
    buildContent();
}

void HUDBtmMenuMedalCount::routineAfterFacebookDisconnected() {
    removeScrollViewAndContent();
    buildContent();
}

// createContent must run first because it sets shouldAddScrollView_, which the branch below reads.
// The background is added before the content or the scroll view, making it the first of the
// children built here.
void HUDBtmMenuMedalCount::buildContent() {
    contentHolderNode_ = createContent();
    background_ = fw::LayerColor::create(hex(kBackgroundColour), 1.0f, contentSize());
    addChild(background_);
    if (!shouldAddScrollView_) {
        addChild(contentHolderNode_);
        return;
    }
    // A long connected list can be taller than the panel, so the content is wrapped in a scroll
    // view the size of the panel that scrolls only vertically.
    scrollView_ = fw::ScrollView::create(contentSize(), contentHolderNode_);
    scrollView_->setHorizontalScrollEnabled(false);
    scrollView_->setVerticalScrollEnabled(true);
    scrollView_->setBounces(true);
    scrollView_->setFlipYCoordinates(false);
    // Opens at the top of the list, place 1 in view.
    scrollView_->setScrollPosition({0.0f, contentHolderNode_->contentSize().height - contentSize().height});
    addChild(scrollView_);
}

// Detaches only the nodes that still have a parent, then drops every reference. The share button
// and the leaderboard are children of the content holder, so they leave with it. After this,
// buildContent can run again without leaving duplicate children.
void HUDBtmMenuMedalCount::removeScrollViewAndContent() {
    const std::shared_ptr<fw::Node> nodes[] = {scrollView_, contentHolderNode_, background_,
                                               personalInfoForSharingNode_};
    for (const auto& node : nodes) {
        if (node && node->parent()) node->removeFromParent(true);
    }
    scrollView_.reset();
    contentHolderNode_.reset();
    background_.reset();
    personalInfoForSharingNode_.reset();
    shareButton_.reset();
    leaderboardNode_.reset();
}

// The connection state is sampled once per build, and the chosen layout is remembered for
// buildContent.
std::shared_ptr<fw::Node> HUDBtmMenuMedalCount::createContent() {
    shouldAddScrollView_ = playerServices()->isConnected();
    return shouldAddScrollView_ ? createConnectedContent() : createNotConnectedContent();
}

// Lays out from the bottom up. The share button is centred in a footer strip, and the leaderboard
// is stacked upward from the footer, so place 1 ends at the top of the content.
std::shared_ptr<fw::Node> HUDBtmMenuMedalCount::createConnectedContent() {
    const float width = KPPositionHelper::getScreenWidth();
    const float footer = pick(67.0f, 134.0f);
    const float rowHeight = KPMedalCountItemNode::rowHeight();
    auto content = fw::Node::create();
    content->setAnchorPoint({0.0f, 0.0f});

    const auto& theme = KPThemeManager::sharedManager().currentTheme();
    shareButton_ = KPCallToActionButton::create();
    shareButton_->initWithTitle(plat::localized("Share"), KPCallToActionButton::kDefaultFont, pick(10.0f, 20.0f),
                                {pick(132.0f, 264.0f), pick(36.0f, 72.0f)});
    shareButton_->setName("shareButton");
    shareButton_->setToColor(kWhite, themeColorOrWhite(theme->hudLightGrey));
    shareButton_->setColor(toColor3B(themeColorOrWhite(theme->hudDarkGrey)));
    shareButton_->setPosition(width / 2.0f, footer / 2.0f);
    shareButton_->setTarget(std::static_pointer_cast<HUDBtmMenuMedalCount>(shared_from_this()),
                            &HUDBtmMenuMedalCount::share);
    content->addChild(shareButton_);

    leaderboardNode_ = fw::Node::create();
    leaderboardNode_->setName("leaderboard");
    leaderboardNode_->setAnchorPoint({0.0f, 0.0f});
    leaderboardNode_->setPosition(0.0f, footer);
    content->addChild(leaderboardNode_);

    auto& manager = KivoPuzzlePlayerManager::sharedManager();
    const auto ranked = manager.obtainSortedListOfFriendsByMedalCountIncludeMe(true);
    // myIndex is the player's zero-based rank. If the player is not in the ranked list, it equals
    // the list's size.
    const auto me = std::find(ranked.begin(), ranked.end(), manager.playerMe());
    const long myIndex = static_cast<long>(me - ranked.begin());

    float stackHeight = 0.0f;
    // When the player ranks beyond the listed places, the player's own row goes at the very
    // bottom, under a separator band, before the top places are stacked above. For example, a
    // player at index 12 gets a row showing place 13.
    if (myIndex >= kListedPlaces) {
        leaderboardNode_->addChild(KPMedalCountItemNode::initMedalCountItemNodeWithPlayer(manager.playerMe(), myIndex + 1));
        stackHeight = rowHeight;
        const float bandHeight = pick(20.0f, 40.0f);
        auto separator = fw::LayerColor::create(hex(kSeparatorColour), 1.0f, {width, bandHeight});
        separator->setName("separator");
        separator->setCascadeColorEnabled(false);  // the band's colour is its own, not its icon's
        separator->setPosition(0.0f, stackHeight);
        auto more = fw::Sprite::create("moreMenuIcon.png");
        more->setPosition(width / 2.0f, bandHeight / 2.0f);
        separator->addChild(more);
        leaderboardNode_->addChild(separator);
        stackHeight += bandHeight;
    }
    // Rows are added from the last listed place upward, so place 1 is stacked last, at the top. A
    // list shorter than kListedPlaces shows everyone.
    const long listed = std::min<long>(kListedPlaces, static_cast<long>(ranked.size()));
    for (long i = listed - 1; i >= 0; --i) {
        // Place numbers are one-based: index i shows place i + 1.
        auto row = KPMedalCountItemNode::initMedalCountItemNodeWithPlayer(ranked[static_cast<std::size_t>(i)], i + 1);
        row->setPosition(0.0f, stackHeight);
        leaderboardNode_->addChild(row);
        stackHeight += rowHeight;
    }
    // The heights add up. With no own row, n listed rows give a content height of the footer plus
    // n row heights. With an own row, one row height and the separator band are added on top of
    // that.
    leaderboardNode_->setContentSize({contentSize().width, stackHeight});
    content->setContentSize({contentSize().width, footer + stackHeight});

    // The sharing card is added to the panel itself, not to the scrolled content, at
    // kSharingCardZ. It shows place myIndex + 1, which for a player missing from the list is one
    // past the last place.
    personalInfoForSharingNode_ = KPMedalCountForSharingNode::initWithPlayer(manager.playerMe(), myIndex + 1);
    addChild(personalInfoForSharingNode_, kSharingCardZ);
    return content;
}

// Fills the panel with a fixed layout placed at absolute heights: a title band, three sample
// medals with numbers, an invitation text and the connect module.
std::shared_ptr<fw::Node> HUDBtmMenuMedalCount::createNotConnectedContent() {
    const float width = KPPositionHelper::getScreenWidth();
    auto content = fw::Node::create();
    content->setAnchorPoint({0.0f, 0.0f});
    content->setContentSize(contentSize());

    auto band = fw::LayerColor::create(hex(kTitleBandColour), 1.0f, {width, pick(56.0f, 112.0f)});
    band->setIgnoreAnchorPointForPosition(false);
    band->setAnchorPoint({0.5f, 0.5f});
    band->setPosition(width / 2.0f, pick(292.0f, 584.0f));
    band->setName("titleBand");
    band->setCascadeColorEnabled(false);  // the band's colour is its own, not its title's
    auto title = whiteLabel(plat::localized("Medals Leaderboard"), pick(18.0f, 36.0f));
    title->setPosition(band->contentSize().width / 2.0f, band->contentSize().height / 2.0f);
    band->addChild(title);
    content->addChild(band);

    struct Sample {
        int type;
        const char* number;
        unsigned colour;
        float dx;
    };
    // The samples sit at -dx, 0 and +dx from the screen's centre. The numbers on them are fixed
    // text, not player data.
    const Sample samples[] = {{kMedalGold, "5", kSampleGoldColour, -pick(43.0f, 86.0f)},
                              {kMedalSilver, "10", kSampleSilverColour, 0.0f},
                              {kMedalBronze, "15", kSampleBronzeColour, pick(43.0f, 86.0f)}};
    for (const Sample& sample : samples) {
        // If getLargeMedalFileName gives no file name, the sprite is created from an empty name.
        auto medal = fw::Sprite::create(KPMedal::getLargeMedalFileName(sample.type).value_or(""));
        medal->setPosition(width / 2.0f + sample.dx, pick(190.0f, 380.0f));
        auto number = fw::Label::create(sample.number, "GothamMedium", pick(9.0f, 18.0f));
        number->setColor(hex(sample.colour));
        number->setPosition(medal->contentSize().width / 2.0f, medal->contentSize().height / 2.0f);
        medal->addChild(number);
        content->addChild(medal);
    }

    auto message = whiteLabel(
        plat::localized("Connect to Facebook to compete\nwith your friends in an Olympic\nstyle medal count!"),
        pick(14.0f, 28.0f));
    message->setName("invitation");
    message->setPosition(width / 2.0f, pick(146.0f, 292.0f));
    content->addChild(message);

    auto connectModule = KPFacebookConnectModule::initFacebookConnectModuleWithContentSize(
        {pick(180.0f, 360.0f), pick(36.0f, 72.0f)});
    connectModule->setName("facebookConnectModule");
    connectModule->setPosition(width / 2.0f, pick(64.0f, 128.0f));
    content->addChild(connectModule);
    return content;
}

// Does nothing unless a connected layout has built both the card and the button. The share sheet
// is anchored at the centre of the button's top edge, converted to world space through the
// button's parent. For example, on a phone the button centre is at y 33.5 (half the 67 footer), so
// with a height of 36 the anchor is at y 51.5 in the content.
void HUDBtmMenuMedalCount::share(fw::Button&) {
    if (!personalInfoForSharingNode_ || !shareButton_) return;
    const fw::Vec2 top{shareButton_->position().x,
                       shareButton_->position().y + shareButton_->contentSize().height / 2.0f};
    const fw::Vec2 anchor = shareButton_->parent() ? shareButton_->parent()->convertToWorldSpace(top) : top;
    KPShareManager::sharedManager().shareAchievementWithImage(
        KPShareManager::getUIImageOfNode(*personalInfoForSharingNode_), plat::localized("Compete With Me"), anchor,
        [](const std::string& activityType) {
            LocalyticsEventsManager::sharedManager().tagEventMedalCountSharedWithShareMethod(activityType);
        });
}

}  // namespace zel
