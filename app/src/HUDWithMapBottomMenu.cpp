/*
 * Runs the map's slide-up bottom menu: a tab bar plus three side-by-side panels for the daily
 * quest, postcards and medals, with one panel in view at a time. Tapping a tab either opens the
 * menu on that panel, slides to another panel, or closes the menu when the tab of the panel
 * already in view is tapped again. The delegate is told of opening, closing, picked quest levels
 * and tapped postcards. menuState_ records the panel in view, and placePanels moves the others off
 * to the left or right. update rebuilds the bar and all three panels from the player's current
 * data and restores the recorded state.
 */
#include "app/HUDWithMapBottomMenu.h"

#include <string>
#include <vector>

#include "app/HUDBtmMenuMedalCount.h"
#include "app/HUDMapBottomBar.h"
#include "app/HUDWithMapBottomMenuDelegate.h"
#include "app/KPPostcardMenuButton.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "game/KivoHUDQuestGoal.h"
#include "model/KPDefaultHelper.h"
#include "model/KPDeviceHelper.h"
#include "model/KPQuest.h"
#include "model/KPQuestFactory.h"
#include "model/KPQuestManager.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Random.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPRect.h"
#include "ui/KPThemeManager.h"
#include "ui/KPTransitionHelper.h"

namespace zel {
namespace {

float pick(float phone, float pad) { return KPDeviceHelper::isiPad() ? pad : phone; }

// current reads the active theme, while byDefault reads the default theme; the find-quest button
// takes its colours from the default theme.
fw::Color4F current(ThemeColor KPTheme::*colour) {
    return themeColorOrWhite(KPThemeManager::sharedManager().currentTheme().get()->*colour);
}

fw::Color4F byDefault(ThemeColor KPTheme::*colour) {
    return themeColorOrWhite(KPThemeManager::sharedManager().defaultTheme().get()->*colour);
}

KivoPuzzlePlayerMe& me() { return *KivoPuzzlePlayerManager::sharedManager().playerMe(); }

// Quests count as open once the quest tutorial pack is completed or the player has received a
// first quest. This check gates both the quest tab and the quest panel.
bool questsAreOpen() {
    return KPDefaultHelper::isCompletedTutorialPackWithName(KPQuestManager::kQuestTutorialPackName) ||
           me().gotFirstQuest();
}

std::shared_ptr<fw::Label> label(const std::string& text, const char* font, float size, fw::Color4F colour) {
    auto node = fw::Label::create(text, font, size);
    node->setColor(toColor3B(colour));
    return node;
}

// Centres the nodes as a column on (0, 0) of their parent, top to bottom, with the gaps between
// neighbours; every node is placed by its centre.
void stackCentred(const std::vector<std::pair<std::shared_ptr<fw::Node>, float>>& nodesAndGapsBelow, fw::Node& parent) {
    // The total height is the sum of the nodes' heights plus the gaps between them, with the last
    // gap ignored. For example, heights 20 and 10 with a gap of 5 give 35, so top starts at 17.5,
    // the first centre is at 7.5 and the second at -12.5.
    float total = 0.0f;
    for (std::size_t i = 0; i < nodesAndGapsBelow.size(); ++i) {
        total += nodesAndGapsBelow[i].first->boundingBox().size.height;
        if (i + 1 < nodesAndGapsBelow.size()) total += nodesAndGapsBelow[i].second;
    }
    float top = total / 2.0f;
    for (const auto& [node, gap] : nodesAndGapsBelow) {
        const float height = node->boundingBox().size.height;
        node->setPosition(0.0f, top - height / 2.0f);
        top -= height + gap;
        parent.addChild(node);
    }
}

}  // namespace

// Factory that creates the menu and calls initMenu on it.
std::shared_ptr<HUDWithMapBottomMenu> HUDWithMapBottomMenu::HUDwithMapBottomMenu() {
    auto menu = std::make_shared<HUDWithMapBottomMenu>();
    menu->initMenu();
    return menu;
}

// The quest manager's timer is stopped only when a countdown label exists, since only the code
// path that built that label started the timer.
HUDWithMapBottomMenu::~HUDWithMapBottomMenu() {
    if (timerLabel_) KPQuestManager::sharedManager().stopTimer();
}

// The menu is one screen tall (320 or 640). The background is 60 (or 120) taller and is shifted
// down by half that amount so it covers the extra strip below. All parts are built before
// placePanels puts them in place for the current state, and the menu starts at its inactive
// position, one full height below.
void HUDWithMapBottomMenu::initMenu() {
    HUD::init();
    isIpad_ = KPDeviceHelper::isiPad();
    auto& manager = KivoPuzzlePlayerManager::sharedManager();
    // The medals panel can list the friends before the first reply of the run.
    if (manager.hasArchivedFriends()) manager.unArchiveFriendsAndMe();

    const float width = KPPositionHelper::getScreenWidth();
    height_ = pick(320.0f, 640.0f);
    setContentSize({width, height_});
    setAnchorPoint({0.0f, 0.0f});
    buttons_.clear();
    const float below = pick(60.0f, 120.0f);
    addBackgroundOfWidth(width, height_ + below, current(&KPTheme::hudDarkGrey));
    background()->setPosition(width / 2.0f, height_ / 2.0f - below / 2.0f);

    rebuildTabBarIfNecessary();
    addQuestMenu();
    addPostcards();
    addMedals();
    placePanels(menuState_, false);

    setActivePosition({0.0f, 0.0f});
    setInactivePosition({0.0f, -height_});
    setPosition(inactivePosition());
    setUserInteractionEnabled(true);
}

// Claims every touch that reaches the menu.
bool HUDWithMapBottomMenu::touchBegan(const fw::Touch&) { return true; }

// Each panel covers the menu's full content size, anchored at its bottom-left corner.
std::shared_ptr<fw::Node> HUDWithMapBottomMenu::makePanel() const {
    auto panel = fw::Node::create();
    panel->setContentSize(contentSize());
    panel->setAnchorPoint({0.0f, 0.0f});
    return panel;
}

// Always discards the old bar first. Below kTabsFromProgress no bar is shown; otherwise the bar
// type depends on whether quests are open. Every existing tab is wired to onBottomButtonTapped,
// and the quest icon spins only while a quest is current.
void HUDWithMapBottomMenu::rebuildTabBarIfNecessary() {
    if (tabBar_) tabBar_->removeFromParent(true);
    tabBar_.reset();
    if (me().getProgress() < kTabsFromProgress) return;
    tabBar_ = HUDMapBottomBar::HUDMapBottomBarForType(questsAreOpen() ? HUDMapBottomBar::kWithQuestTab
                                                                      : HUDMapBottomBar::kTwoTabs);
    const auto self = std::static_pointer_cast<HUDWithMapBottomMenu>(shared_from_this());
    for (const auto& tab : {tabBar_->questButton(), tabBar_->postcardsButton(), tabBar_->medalsButton()}) {
        if (tab) tab->setTarget(self, &HUDWithMapBottomMenu::onBottomButtonTapped);
    }
    if (me().currentQuest()) tabBar_->startQuestIconAnimation();
    addChild(tabBar_, 5);
}

// Selection moves to the tapped tab before the state changes. A tab that is neither the quest nor
// the postcards tab is treated as medals.
void HUDWithMapBottomMenu::onBottomButtonTapped(fw::Button& tab) {
    if (!tabBar_) return;
    tabBar_->deselectAllButtons();
    tab.setSelected(true);
    if (&tab == tabBar_->questButton().get()) {
        showBottomMenuWithState(kQuestState);
    } else if (&tab == tabBar_->postcardsButton().get()) {
        showBottomMenuWithState(kPostcardsState);
    } else {
        showBottomMenuWithState(kMedalsState);
    }
}

// There are three cases. If the menu is shown on the same state, the delegate is told first and
// then the menu closes. If it is shown on another state, the panels slide. If it is hidden, it
// opens and the panels jump into place without animation.
void HUDWithMapBottomMenu::showBottomMenuWithState(int state) {
    if (isShowing()) {
        if (state == menuState_) {
            if (const auto owner = delegate()) owner->willCloseBottomMenu();
            transitionOffScreenWithDelay(0.0f);
        } else {
            transitionToState(state);
        }
        return;
    }
    if (const auto owner = delegate()) owner->willOpenBottomMenu();
    transitionOnScreenWithDelay(0.0f);
    setStateOfMenu(state);
}

void HUDWithMapBottomMenu::transitionOnScreenWithDelay(float delay) { HUD::transitionOnScreenWithDelay(delay); }

// Closing also returns the tab bar to its postcards default, so the selection does not stay on the
// closed panel's tab.
void HUDWithMapBottomMenu::transitionOffScreenWithDelay(float delay) {
    HUD::transitionOffScreenWithDelay(delay);
    if (tabBar_) tabBar_->selectButtonsToDefault();
}

// An unknown state is only recorded; the panels and the tab stacking stay as they are.
void HUDWithMapBottomMenu::setStateOfMenu(int state) {
    if (state != kQuestState && state != kPostcardsState && state != kMedalsState) {
        plat::logInfo("bottom menu: state {} recorded, panels left in place", state);
        menuState_ = state;
        return;
    }
    placePanels(state, false);
    if (tabBar_) tabBar_->setLooksForState(state);
    menuState_ = state;
}

// Unlike setStateOfMenu, an unknown state is laid out as the quest panel with animation, while the
// tab bar and menuState_ still receive the raw value.
void HUDWithMapBottomMenu::transitionToState(int state) {
    const bool known = state == kQuestState || state == kPostcardsState || state == kMedalsState;
    if (!known) plat::logInfo("bottom menu: state {} arranged as the quest panel", state);
    placePanels(known ? state : kQuestState, true);
    if (tabBar_) tabBar_->setLooksForState(state);
    menuState_ = state;
}

// The panels are ordered quest, postcards, medals. The front panel goes to x 0, the ones before it
// to -width and the ones after it to 2 * width. A state that matches none of them leaves front at
// 0, the quest panel. For example, medals in front on a 320 wide screen puts quest and postcards
// at -320 and medals at 0.
void HUDWithMapBottomMenu::placePanels(int state, bool animated) {
    const float width = KPPositionHelper::getScreenWidth();
    const float left = -width;
    const float right = width + width;
    const int order[] = {kQuestState, kPostcardsState, kMedalsState};
    const std::shared_ptr<fw::Node> panels[] = {questMenu_, postcardsMenu_, medalsMenu_};
    int front = 0;
    for (int i = 0; i < 3; ++i) {
        if (order[i] == state) front = i;
    }
    for (int i = 0; i < 3; ++i) {
        // The quest panel is null while quests are closed.
        if (!panels[i]) continue;
        const float x = i == front ? 0.0f : (i < front ? left : right);
        if (animated) {
            KPTransitionHelper::transitionNodeToXPosition(*panels[i], x);
        } else {
            // Stopping actions first keeps an unfinished slide from moving the panel away from the
            // position just set.
            panels[i]->stopAllActions();
            panels[i]->setPosition(x, 0.0f);
        }
    }
}

// Rebuilds in order: the tab bar first, then the panels. The quest panel goes through
// removeQuestMenu so its timer is stopped. setStateOfMenu then restores the recorded panel without
// animation.
void HUDWithMapBottomMenu::update() {
    rebuildTabBarIfNecessary();
    if (postcardsMenu_) postcardsMenu_->removeFromParent(true);
    addPostcards();
    removeQuestMenu();
    addQuestMenu();
    if (medalsMenu_) medalsMenu_->removeFromParent(true);
    addMedals();
    setStateOfMenu(menuState_);
}

// ---- Quest panel --------------------------------------------------------------------------------

void HUDWithMapBottomMenu::addQuestMenu() {
    // No quest panel is built while quests are closed.
    if (!questsAreOpen()) return;
    curQuest_ = me().currentQuest();
    // A new quest brings its own list of levels that serve it.
    relevantQuestLevels_ = curQuest_ ? KPQuestFactory::sharedFactory().getRelevantPuzzlesForCurrentQuest()
                                     : std::vector<std::shared_ptr<KivoPuzzle>>{};
    questMenu_ = makePanel();
    questMenu_->setName("questMenu");
    const float width = KPPositionHelper::getScreenWidth();
    const float bandTop = pick(64.0f, 128.0f);
    const float middle = pick(192.0f, 384.0f);
    // The bands are stacked from the top. The title is centred in the top 64 (or 128), the middle
    // band sits below it, and the subtitle is centred in a strip of the same height at the bottom.
    // On a phone that puts the title at y 288, the middle at 160 and the subtitle at 32.
    auto title = addQuestTitle();
    title->setPosition(width / 2.0f, height_ - bandTop / 2.0f);
    auto centre = addQuestMiddle();
    centre->setPosition(width / 2.0f, height_ - bandTop - middle / 2.0f);
    auto subtitle = addQuestSubtitle();
    subtitle->setPosition(width / 2.0f, bandTop / 2.0f);
    for (const auto& band : {title, centre, subtitle}) questMenu_->addChild(band);
    addChild(questMenu_, 1);
}

// Clears everything the quest panel set up. The timer and its observer are dropped only if a
// countdown label exists, because only that path started them.
void HUDWithMapBottomMenu::removeQuestMenu() {
    if (questMenu_) questMenu_->removeFromParent(true);
    questMenu_.reset();
    curQuest_.reset();
    findQuestButton_.reset();
    if (timerLabel_) {
        KPQuestManager::sharedManager().stopTimer();
        timerObserver_.reset();
    }
    timerLabel_.reset();
}

// With a current quest, the band holds only the title. Without one, it adds a countdown label and
// starts the quest manager's timer. The observer holds the menu weakly and passes the
// notification's timeStamp, or an empty string when there is none.
std::shared_ptr<fw::Node> HUDWithMapBottomMenu::addQuestTitle() {
    auto band = fw::Node::create();
    const fw::Color4F white = current(&KPTheme::labelWhiteColor);
    auto title = label(plat::localized("Daily Quest"), "GothamBook", pick(18.0f, 36.0f), white);
    if (curQuest_) {
        band->addChild(title);
        return band;
    }
    timerLabel_ = label(" ", "GothamBook", pick(8.0f, 16.0f), white);
    timerLabel_->setName("timerLabel");
    stackCentred({{title, pick(5.0f, 10.0f)}, {timerLabel_, 0.0f}}, *band);
    std::weak_ptr<HUDWithMapBottomMenu> weak = std::static_pointer_cast<HUDWithMapBottomMenu>(shared_from_this());
    timerObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationQuestNextQuestTimerUpdated, [weak](const plat::Notification& note) {
            const auto self = weak.lock();
            if (!self) return;
            const plat::Value* stamp = note.userInfo.find("timeStamp");
            self->updateTimerLabel(stamp ? stamp->asString() : std::string{});
        });
    KPQuestManager::sharedManager().startTimer();
    return band;
}

// Without a quest, the middle band shows a completion picture and message. With one, it stacks the
// goal, title, quest text and find button centred on the band, over a light background that fills
// the band.
std::shared_ptr<fw::Node> HUDWithMapBottomMenu::addQuestMiddle() {
    auto band = fw::Node::create();
    const float width = KPPositionHelper::getScreenWidth();
    auto background = KPRect::kpRect({width, pick(192.0f, 384.0f)}, 0.0f);
    background->setColorToRGBA(current(&KPTheme::hudLightGrey));
    band->addChild(background);
    const fw::Color4F dark = current(&KPTheme::labelDarkGrey);
    if (!curQuest_) {
        auto nerys = fw::Sprite::create("NerysGlass.png");
        auto done = label(plat::localized("Mission Accomplished"), "GothamMedium", pick(14.0f, 28.0f), dark);
        stackCentred({{nerys, pick(12.0f, 24.0f)}, {done, 0.0f}}, *band);
        return band;
    }
    auto goal = KivoHUDQuestGoal::goalWithGoal(curQuest_->questGoal(), 1, false);
    auto title = label(curQuest_->questTitle(), "GothamMedium", pick(14.0f, 28.0f), dark);
    auto text = label(curQuest_->getQuestMessaging(), "GothamMedium", pick(10.0f, 20.0f), dark);

    findQuestButton_ = KPCallToActionButton::create();
    findQuestButton_->initWithTitle("", KPCallToActionButton::kDefaultFont, pick(14.0f, 28.0f),
                                    {pick(180.0f, 360.0f), pick(36.0f, 72.0f)});
    findQuestButton_->setName("findQuestButton");
    findQuestButton_->setToColor(byDefault(&KPTheme::dotPurpleColor), byDefault(&KPTheme::hudLightGrey));
    findQuestButton_->setColor(toColor3B(byDefault(&KPTheme::labelWhiteColor)));
    auto row = fw::Node::create();
    row->setPosition(findQuestButton_->contentSize().width / 2.0f, findQuestButton_->contentSize().height / 2.0f);
    KPPositionHelper::horizontallyAlignSpritesFromArray(
        {label(plat::localized("Find Your Quest"), "GothamBook", pick(14.0f, 28.0f), byDefault(&KPTheme::labelWhiteColor)),
         fw::Sprite::create("searchIcon.png")},
        static_cast<int>(pick(8.0f, 16.0f)), *row);
    findQuestButton_->addChild(row, 1);
    findQuestButton_->setTarget(std::static_pointer_cast<HUDWithMapBottomMenu>(shared_from_this()),
                                &HUDWithMapBottomMenu::randomQuestButtonPressed);
    // With no unlocked level that serves the quest there is nothing to find.
    findQuestButton_->setEnabled(!relevantQuestLevels_.empty());

    const float gap = pick(2.0f, 4.0f);
    stackCentred({{goal, gap}, {title, gap}, {text, pick(20.0f, 40.0f)}, {findQuestButton_, 0.0f}}, *band);
    return band;
}

// The reward uses the plural from 2 crates up and is joined with an en dash. For example, a reward
// of 3 reads "QUEST REWARD – 3 SUPPLY CRATES", each part localised on its own.
std::shared_ptr<fw::Node> HUDWithMapBottomMenu::addQuestSubtitle() {
    auto band = fw::Node::create();
    std::string text;
    if (curQuest_) {
        const int reward = curQuest_->rewardQuantity();
        text = plat::localized("QUEST REWARD") + " \u2013 " + std::to_string(reward) + " " +
               plat::localized(reward >= 2 ? "SUPPLY CRATES" : "SUPPLY CRATE");
    } else {
        text = plat::localized("COME BACK TOMORROW FOR A NEW QUEST");
    }
    auto line = label(text, "GothamMedium", pick(10.0f, 20.0f), current(&KPTheme::labelWhiteColor));
    line->setName("subtitle");
    band->addChild(line);
    return band;
}

// Sets the countdown text on every tick, and an empty stamp only updates the text. A stamp of
// exactly 00:00, or any stamp containing a minus sign, ends the countdown. In that case the timer
// and observer are dropped, a daily quest is issued without forcing, and the quest panel is
// rebuilt and placed without animation, with an unknown state placed as the quest panel.
void HUDWithMapBottomMenu::updateTimerLabel(const std::string& timeStamp) {
    if (!timerLabel_) return;
    timerLabel_->setString(timeStamp + " " + plat::localized("UNTIL YOUR NEW QUEST BEGINS"));
    if (timeStamp != "00:00" && timeStamp.find('-') == std::string::npos) return;
    KPQuestManager::sharedManager().stopTimer();
    timerObserver_.reset();
    KPQuestManager::sharedManager().issueADailyQuestToPlayerMeWithForceAdd(false);
    removeQuestMenu();
    addQuestMenu();
    placePanels(menuState_ == kQuestState || menuState_ == kPostcardsState || menuState_ == kMedalsState ? menuState_
                                                                                                        : kQuestState,
                false);
    if (tabBar_ && me().currentQuest()) tabBar_->startQuestIconAnimation();
}

// Picks one of the relevant levels uniformly at random. Nothing happens without a delegate or when
// the list is empty.
void HUDWithMapBottomMenu::randomQuestButtonPressed(fw::Button&) {
    const auto owner = delegate();
    if (!owner || relevantQuestLevels_.empty()) return;
    const auto count = static_cast<std::uint32_t>(relevantQuestLevels_.size());
    const auto& level = relevantQuestLevels_[plat::arc4random_uniform(count)];
    owner->questLevelPicked(level->puzzleIndex());
}

// ---- Postcards and medals -----------------------------------------------------------------------

void HUDWithMapBottomMenu::addPostcards() {
    // Always builds a 3 by 3 grid of nine places. Slots beyond the player's postcard list become
    // empty places with no tap target. buttons_ is cleared and refilled with all nine places.
    postcardsMenu_ = makePanel();
    postcardsMenu_->setName("postcardsMenu");
    buttons_.clear();
    const auto& postcards = me().postcards();
    const auto self = std::static_pointer_cast<HUDWithMapBottomMenu>(shared_from_this());
    const int gap = static_cast<int>(pick(10.0f, 20.0f));
    // Rows of three places side by side, stacked top to bottom; each row is as tall as its tallest
    // place and every place sits on its row's middle line, whatever the size of its picture.
    std::vector<std::shared_ptr<fw::Node>> rows;
    for (int row = 0; row < 3; ++row) {
        std::vector<std::shared_ptr<fw::Node>> places;
        for (int column = 0; column < 3; ++column) {
            // The index runs row by row, so row 1, column 2 holds postcard 5.
            const auto index = static_cast<std::size_t>(3 * row + column);
            auto place = KPPostcardMenuButton::buttonWithPostcard(index < postcards.size() ? postcards[index] : nullptr);
            if (place->postcard()) place->setTarget(self, &HUDWithMapBottomMenu::postcardTapped);
            places.push_back(place);
            buttons_.push_back(place);
        }
        auto rowNode = fw::Node::create();
        KPPositionHelper::horizontallyAlignSpritesFromArray(places, gap, *rowNode);
        rows.push_back(rowNode);
    }
    auto grid = fw::Node::create();
    KPPositionHelper::verticallyAlignSpritesFromArray(rows, gap, *grid);
    // The grid node is centred on the panel.
    grid->setPosition(KPPositionHelper::getScreenWidth() / 2.0f, height_ / 2.0f);
    postcardsMenu_->addChild(grid);
    addChild(postcardsMenu_, 1);
}

// Only places that hold a postcard reach the delegate.
void HUDWithMapBottomMenu::postcardTapped(fw::Button& place) {
    const auto* button = dynamic_cast<KPPostcardMenuButton*>(&place);
    if (!button || !button->postcard()) return;
    if (const auto owner = delegate()) owner->postcardTapped(button->postcard());
}

// The medals panel is built at the menu's size and rebuilt on every update.
void HUDWithMapBottomMenu::addMedals() {
    medalsMenu_ = HUDBtmMenuMedalCount::initHUDBtmMenuMedalCount(contentSize());
    medalsMenu_->setName("medalsMenu");
    addChild(medalsMenu_, 1);
}

}  // namespace zel
