/*
 * Builds the whole scrolling map: nine world art nodes stacked bottom to top, one button per level
 * placed from the worlds' position tables, and the pins of the player and friends. Only a window
 * of three neighbouring worlds is on stage at a time. loadWorldsAroundWorldIndex picks that
 * window, switches the rest off and posts map notifications, while the prefetch methods decode a
 * window ahead. Buttons live in mapItems_ by global puzzle index, which the progress lookups,
 * status refresh and pin placement all read. Data and session notifications rebuild pins and
 * button states, and entering also plays a finished world's end animation.
 */
#include "app/KPMapContentNode.h"

#include <algorithm>
#include <array>

#include "app/KPAvatarAnchorMe.h"
#include "app/KPAvatarGroupNode.h"
#include "app/KPMapContentNodeDelegate.h"
#include "app/KPMapItemButton.h"
#include "app/KPMapScrollView.h"
#include "fw/Director.h"
#include "fw/SpriteFrameCache.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/PlayerServices.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "ui/KPPositionHelper.h"
#include "ui/SimpleAudioWrapper.h"
#include "worldart/KPWorldBeyondNode.h"
#include "worldart/KPWorldBeyondTwoNode.h"
#include "worldart/KPWorldDesertNode.h"
#include "worldart/KPWorldFireNode.h"
#include "worldart/KPWorldHomeNode.h"
#include "worldart/KPWorldIceNode.h"
#include "worldart/KPWorldMoreNode.h"
#include "worldart/KPWorldSeaNode.h"
#include "worldart/KPWorldSpaceNode.h"

namespace zel {
namespace {

constexpr const char* kMapAtlas = "map.plist";
constexpr float kPinRise = 16.0f;            // the player's pin stands this far above its button
constexpr float kExtraLevelStep = 80.0f;     // levels beyond the position tables climb this far apart
constexpr float kWalkDelay = 1.45f;
constexpr float kPopInDelay = 0.2f;
constexpr int kUndersea = 1;

// The pack each world's end animation belongs to, in world order.
constexpr std::array<const char*, 8> kPackNamesByWorld{
    "packNameHomeBase", "packNameUnderseas", "packNameAntarctic", "packNameFireForest",
    "packNameDesert",   "packNameSpace",     "packNameBeyond",    "packNameBeyondTwo",
};

}  // namespace

std::shared_ptr<KPMapContentNode> KPMapContentNode::create() {
    auto content = std::make_shared<KPMapContentNode>();
    content->init();
    return content;
}

KPMapContentNode::~KPMapContentNode() = default;

// Position tables are in phone points; on iPad they are scaled by kIPadFactor.
float KPMapContentNode::forDevice(float phonePoints) {
    return KPDeviceHelper::isiPad() ? phonePoints * kIPadFactor : phonePoints;
}

void KPMapContentNode::init() {
    fw::SpriteFrameCache::shared().addSpriteFramesWithFile(kMapAtlas);
    createWorldsAsLimbo();
    // placeLevels reads the worlds' tables, so the worlds must exist first. Its places then size
    // the top band in stackWorldsOver before any button is made.
    const auto places = placeLevels();
    stackWorldsOver(places);
    createMapItems(places);
    auto refresh = [this](const plat::Notification&) {
        checkIfShowFacebookAvatars();
        updateVisualStatusForEachMapItem();
    };
    // The tokens go with the node, so the handlers never outlive it.
    auto& centre = plat::NotificationCenter::defaultCenter();
    dataProcessedObserver_ = centre.addObserver(plat::kNotificationDBDataProcessed, refresh);
    sessionClosedObserver_ = centre.addObserver(plat::kNotificationFBSessionClosed, refresh);
    // The profile of a session reopened under another account: the earlier account's pins are gone.
    accountKnownObserver_ = centre.addObserver(plat::kNotificationFBMyInfoProcessed, refresh);
}

// World n starts where world n−1's ideal height ends, plus world n's own offset, so world 2 sits
// at h0 + off1 + h1 + off2. An n of 0 gives 0, and an n past the end stops at the last world.
float KPMapContentNode::worldY(const std::vector<std::shared_ptr<KPWorldBaseNode>>& worlds, std::size_t n) {
    float y = 0.0f;
    for (std::size_t i = 1; i <= n && i < worlds.size(); ++i) {
        y += worlds[i - 1]->getIdealContentHeight() + worlds[i]->offsetFromPreviousWorld();
    }
    return y;
}

void KPMapContentNode::createWorldsAsLimbo() {
    worldsArr_ = {KPWorldHomeNode::create(),   KPWorldSeaNode::create(),    KPWorldIceNode::create(),
                  KPWorldFireNode::create(),   KPWorldDesertNode::create(), KPWorldSpaceNode::create(),
                  KPWorldBeyondNode::create(), KPWorldBeyondTwoNode::create(), KPWorldMoreNode::create()};
    // Worlds are positioned now, before they become children, so placeLevels and stackWorldsOver
    // can read their y.
    for (std::size_t n = 0; n < worldsArr_.size(); ++n) worldsArr_[n]->setPosition(0.0f, worldY(worldsArr_, n));
}

void KPMapContentNode::stackWorldsOver(const std::vector<LevelPlace>& places) {
    // createWorldsAsLimbo puts KPWorldMoreNode last, and this cast relies on that.
    auto& top = static_cast<KPWorldMoreNode&>(*worldsArr_.back());
    // Levels beyond the worlds' places climb into the top band: it reaches half a screen above the
    // highest level, so that level can stand in the middle of the screen (where the map shows the
    // last played one), its pin and stars clear of the map's bars, as the worlds' last level can.
    if (!places.empty()) {
        const auto highest = std::max_element(places.begin(), places.end(), [](const LevelPlace& a, const LevelPlace& b) {
            return a.place.y < b.place.y;
        });
        // reachUpTo takes a height within the top band, so the band's own y is subtracted. With
        // the band at 5000, the highest level at 5200 and a 568-point screen, it gets 484.
        top.reachUpTo(highest->place.y + KPPositionHelper::getScreenHeight() / 2.0f - top.positionY());
    }
    for (std::size_t n = 0; n < worldsArr_.size(); ++n) {
        // Lower worlds get higher z-orders (world 0 at 11, the last at 3), so each draws in front
        // of the one above where they overlap. Every background sits at 0, beneath all worlds.
        addChild(worldsArr_[n], 11 - static_cast<int>(n));
        addChild(worldsArr_[n]->createBackgroundNode(), 0);
    }
    // The node's height ends at the top band's top edge, which the reachUpTo above may have
    // raised.
    idealHeight_ = top.positionY() + top.getIdealContentHeight();
    setContentSize({KPPositionHelper::getScreenWidth(), idealHeight_});
}

std::vector<KPMapContentNode::LevelPlace> KPMapContentNode::placeLevels() const {
    std::vector<KPYPosAdjustedMapItem> table;
    for (const auto& world : worldsArr_) {
        // Tables are joined in world order, so the kth level overall takes the kth entry.
        const auto items = world->getYPosAdjustedMapItems();
        table.insert(table.end(), items.begin(), items.end());
    }
    const auto& registry = KivoPuzzlePackFactory::sharedFactory();
    std::vector<LevelPlace> places;
    std::size_t k = 0;
    fw::Vec2 lastPlace;
    for (int pack = 0; pack < registry.getTotalPacksNum(); ++pack) {
        for (int level = 0; level < registry.getPuzzlesNumByPackIndex(pack); ++level, ++k) {
            auto puzzle = registry.getPuzzleByPackIndex(pack, level);
            // k still advances for a missing puzzle, so its table slot stays unused and later
            // levels keep their own places.
            if (!puzzle) continue;
            fw::Vec2 place;
            if (k < table.size()) {
                const KPYPosAdjustedMapItem& item = table[k];
                // Table x and y are scaled for the device; the world's offset is added as it is.
                place = {forDevice(item.xpos), item.offset + forDevice(item.ypos)};
            } else {
                // The developer's added levels: each further one a step straight up from the last.
                place = {lastPlace.x, lastPlace.y + forDevice(kExtraLevelStep)};
            }
            lastPlace = place;
            places.push_back({std::move(puzzle), place});
        }
    }
    // With a 200-entry table and 203 levels this logs levels 201 to 203.
    if (k > table.size()) {
        plat::logInfo("Map: levels {} to {}, beyond the worlds' places, climb above the last one", table.size() + 1, k);
    }
    return places;
}

void KPMapContentNode::createMapItems(const std::vector<LevelPlace>& places) {
    // Buttons hold the node weakly, so their targets don't keep alive the node that owns them.
    std::weak_ptr<KPMapContentNode> weak = std::static_pointer_cast<KPMapContentNode>(shared_from_this());
    for (const auto& [puzzle, place] : places) {
        auto button = KPMapItemButton::mapItemButtonWithPuzzle(puzzle);
        button->setPosition(place);
        button->setTarget([weak](fw::Button& sender) {
            if (auto alive = weak.lock()) alive->onMapItemTapped(sender);
        });
        addChild(button, kButtonZOrder);
        // mapItems_ is 1-based by puzzle index: index i lands in slot i−1, the vector grows as
        // needed and gaps stay null. An index below 1 counts as 1, and a repeated index replaces
        // the earlier entry, though both buttons stay children.
        const auto index = static_cast<std::size_t>(std::max(puzzle->puzzleIndex(), 1));
        if (mapItems_.size() < index) mapItems_.resize(index);
        mapItems_[index - 1] = button;
    }
}

void KPMapContentNode::onEnter() {
    fw::Node::onEnter();
    checkIfShowFacebookAvatars();
    updateVisualStatusForEachMapItem();
    checkIfDoWorldProgressionAnimation();
}

void KPMapContentNode::onExit() {
    // Every world goes off stage when the map leaves, whether or not it was in the window.
    for (const auto& world : worldsArr_) world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    fw::Node::onExit();
}

// ---- Window of loaded worlds ------------------------------------------------------------------------

int KPMapContentNode::firstOfWindowAround(int worldIndex) const {
    const int count = static_cast<int>(worldsArr_.size());
    // Clamps the three-world window at the ends. With nine worlds, index 0 starts it at 0, index 8
    // at 6, and index 4 at 3, giving worlds 3 to 5.
    return worldIndex <= 0 ? 0 : (worldIndex >= count - 1 ? count - 3 : worldIndex - 1);
}

void KPMapContentNode::prefetchWindowAround(int worldIndex) {
    // Holds returned by the worlds keep their decoded art alive; replacing prefetched_ drops the
    // holds of any earlier prefetch.
    std::vector<std::shared_ptr<void>> holds;
    const int first = firstOfWindowAround(worldIndex);
    for (int n = first; n <= first + 2; ++n) {
        if (auto hold = worldsArr_[static_cast<std::size_t>(n)]->prefetchArt()) holds.push_back(std::move(hold));
    }
    prefetched_ = std::move(holds);
}

// Asks for the same index that loadOneWorldAbove passes, so a prefetch and the load after it aim
// at one window.
void KPMapContentNode::prefetchOneWorldAbove() { prefetchWindowAround(static_cast<int>(curTargetWorldIndex_ + 3.0f - 1.0f)); }
void KPMapContentNode::prefetchOneWorldBelow() { prefetchWindowAround(static_cast<int>(curTargetWorldIndex_ - 3.0f + 1.0f)); }

void KPMapContentNode::loadWorldsAroundWorldIndex(int worldIndex) {
    const int count = static_cast<int>(worldsArr_.size());
    const int first = firstOfWindowAround(worldIndex);
    // Remembers the window's middle world as a float; loadOneWorldAbove and loadOneWorldBelow step
    // from it.
    curTargetWorldIndex_ = static_cast<float>(first + 1);
    for (int n = 0; n < count; ++n) {
        // Worlds leaving the window go off stage and cached data is purged before the window's
        // worlds come on stage. prefetched_ is cleared only after that switch.
        if (n < first || n > first + 2) worldsArr_[static_cast<std::size_t>(n)]->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    }
    fw::Director::shared().purgeCachedData();
    for (int n = first; n <= first + 2; ++n) worldsArr_[static_cast<std::size_t>(n)]->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    // What was decoded ahead and not used (a move the other way) goes.
    prefetched_.clear();

    const auto& bottom = *worldsArr_[static_cast<std::size_t>(first)];
    curBottomY_ = bottom.positionY();
    // The undersea band's lowest strip overlaps the home base: the window starts at the top of the
    // home base instead.
    if (first == kUndersea) curBottomY_ -= bottom.offsetFromPreviousWorld();
    const auto& top = *worldsArr_[static_cast<std::size_t>(first + 2)];
    // The window spans from the bottom world's y to the top world's top edge.
    curTopY_ = top.positionY() + top.getIdealContentHeight();

    // Both notifications go out only after the window bounds are set, so listeners read the new
    // ones.
    auto& centre = plat::NotificationCenter::defaultCenter();
    centre.post(plat::kNotificationMapStatusUpdated);
    centre.post(plat::kNotificationMapScrolled);
}

void KPMapContentNode::loadWorldsAroundLastPlayedMapItem() {
    const int lastPlayed = KivoPuzzlePlayerManager::sharedManager().playerMe()->getLastPlayed();
    // The last played level's pack index is taken as the world index.
    loadWorldsAroundWorldIndex(KivoPuzzlePackFactory::sharedFactory().getPackIndexByGlobalPuzzleIndex(lastPlayed));
}

void KPMapContentNode::loadOneWorldAbove() {
    // From middle world 4 (window 3 to 5) this asks for world 6, giving the window 5 to 7; near
    // the top it clamps at 6 to 8.
    loadWorldsAroundWorldIndex(static_cast<int>(curTargetWorldIndex_ + 3.0f - 1.0f));
}

void KPMapContentNode::loadOneWorldBelow() {
    // From middle world 4 this asks for world 2, giving the window 1 to 3; near the bottom it
    // clamps at 0 to 2.
    loadWorldsAroundWorldIndex(static_cast<int>(curTargetWorldIndex_ - 3.0f + 1.0f));
}

// ---- Buttons ----------------------------------------------------------------------------------------

std::shared_ptr<KPMapItemButton> KPMapContentNode::getMapItemButtonByProgress(int globalIndex) const {
    // Progress numbers are 1-based, so 1 maps to slot 0. Zero, negatives and numbers past the
    // table give null, and so do gaps.
    if (globalIndex < 1 || static_cast<std::size_t>(globalIndex) > mapItems_.size()) return nullptr;
    return mapItems_[static_cast<std::size_t>(globalIndex) - 1];
}

std::shared_ptr<KPMapItemButton> KPMapContentNode::getUserProgressMapItemButton() const {
    const int progress = KivoPuzzlePlayerManager::sharedManager().playerMe()->getProgress();
    // Progress past the last level is capped at the total, so a finished player stands at the last
    // level.
    return getMapItemButtonByProgress(std::min(progress, KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum()));
}

std::shared_ptr<KPMapItemButton> KPMapContentNode::getPrevUserProgressMapItemButton() const {
    const int progress = KivoPuzzlePlayerManager::sharedManager().playerMe()->getProgress();
    // One below the capped progress; at progress 1 this asks for 0 and gets null.
    return getMapItemButtonByProgress(std::min(progress, KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum()) - 1);
}

float KPMapContentNode::getUserLastPlayedMapItemYPos() const {
    const auto button = getMapItemButtonByProgress(KivoPuzzlePlayerManager::sharedManager().playerMe()->getLastPlayed());
    // A missing button gives y 0.
    return button ? button->positionY() : 0.0f;
}

void KPMapContentNode::updateVisualStatusForEachMapItem() {
    const auto& registry = KivoPuzzlePackFactory::sharedFactory();
    const auto& me = *KivoPuzzlePlayerManager::sharedManager().playerMe();
    for (int i = 1; i <= registry.getTotalPuzzlesNum(); ++i) {
        const auto button = getMapItemButtonByProgress(i);
        if (!button) continue;
        // The level matching the player's progress shows as current only when it is unlocked; a
        // locked level always shows as locked.
        if (registry.isPuzzleUnlockedViaGlobalPuzzleIndex(i, me)) {
            if (i == me.getProgress()) {
                button->showAsCurrentProgress();
            } else {
                button->showAsUnlocked();
            }
        } else {
            button->showAsLocked();
        }
        button->updateMedal();
        button->updateStars();
    }
}

void KPMapContentNode::onMapItemTapped(fw::Button& sender) {
    const auto* button = dynamic_cast<KPMapItemButton*>(&sender);
    if (!button || !button->puzzle()) return;
    // Reports the global puzzle index; once the delegate is released, taps are dropped.
    if (auto delegate = delegate_.lock()) delegate->mapItemTapped(button->puzzle()->puzzleIndex());
}

void KPMapContentNode::cleanUpBeforeTransitionOffScreen() {
    for (const auto& button : mapItems_) {
        if (button) button->setVisible(false);
    }
}

void KPMapContentNode::setMapUserInteraction(bool enabled) {
    setUserInteractionEnabled(enabled);
    for (const auto& button : mapItems_) {
        if (button) button->setUserInteractionEnabled(enabled);
    }
    for (const auto& world : worldsArr_) {
        // Buttons placed directly in a world's art are switched too; deeper descendants are not
        // reached.
        for (const auto& child : world->children()) {
            if (auto* button = dynamic_cast<fw::Button*>(child.get())) button->setUserInteractionEnabled(enabled);
        }
    }
}

void KPMapContentNode::enableMapUserInteraction() { setMapUserInteraction(true); }
void KPMapContentNode::disableMapUserInteraction() { setMapUserInteraction(false); }

// ---- Pins -------------------------------------------------------------------------------------------

void KPMapContentNode::removeAllAvatars() {
    // Pins are rebuilt from scratch on each refresh, so notifications that fire more than once
    // never stack pins.
    if (myAvatarAnchor_) myAvatarAnchor_->removeFromParent(true);
    myAvatarAnchor_.reset();
    for (const auto& group : friendsGroupArr_) {
        group->cleanUp();
        group->removeFromParent(true);
    }
    friendsGroupArr_.clear();
}

void KPMapContentNode::checkIfShowFacebookAvatars() {
    removeAllAvatars();
    const auto& id = KivoPuzzlePlayerManager::sharedManager().playerMe()->facebookId();
    const auto services = playerServices();
    // The real pin and the friends' pins need services that are present and connected and a
    // non-empty id; anything else gives the dummy pin and no friends.
    if (services && services->isConnected() && id && !id->empty()) {
        addMyAvatarAsFBConnected(true);
        addFacebookFriendsAvatars();
    } else {
        addMyAvatarAsFBConnected(false);
    }
}

void KPMapContentNode::addMyAvatarAsFBConnected(bool connected) {
    auto& me = *KivoPuzzlePlayerManager::sharedManager().playerMe();
    const auto target = getUserProgressMapItemButton();
    // A player moving to a new level starts at the previous level's button and walks to the
    // current one.
    const bool walking = me.isInProgressToNewLevel();
    auto start = walking ? getPrevUserProgressMapItemButton() : target;
    // At progress 1 there is no previous button, so the pin starts at the target and the walk
    // below is skipped.
    if (!start) start = target;
    if (!start) {
        plat::logError("Map: no button for the player's progress {}; no pin", me.getProgress());
        return;
    }
    const fw::Vec2 rise{0.0f, forDevice(kPinRise)};
    myAvatarAnchor_ = connected ? KPAvatarAnchorMe::initAvatarAnchorWithURL(me.image())
                                : KPAvatarAnchorMe::initAvatarAnchorAsDummy();
    myAvatarAnchor_->setPosition(start->position() + rise);
    addChild(myAvatarAnchor_, kMyPinZOrder);
    myAvatarAnchor_->showWithDelay(kPopInDelay, 1.0f);
    // A pin that starts at its target just pops in, with no walk or scroll.
    if (!walking || start == target) return;

    myAvatarAnchor_->progressToPosition(target->position() + rise, kWalkDelay);
    if (auto* scrollView = dynamic_cast<KPMapScrollView*>(parent())) {
        // Scrolls by the height the pin climbs: a walk from y 400 to 520 shifts 120. This only
        // happens when the parent is the map scroll view.
        scrollView->autoScrollShiftY(target->positionY() - start->positionY());
    }
    // The unlock animation starts with the same delay as the walk.
    target->unlockAnimationWithDelay(kWalkDelay);
}

void KPMapContentNode::addFacebookFriendsAvatars() {
    const int levels = KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum();
    for (const auto& friendPlayer : KivoPuzzlePlayerManager::sharedManager().playerFriends()) {
        // Friends with no progress get no pin.
        if (!friendPlayer || friendPlayer->getProgress() <= 0) continue;
        // A friend past the last level stands at the last one.
        const int progress = std::min(friendPlayer->getProgress(), levels);
        const auto button = getMapItemButtonByProgress(progress);
        if (!button) {
            plat::logError("Map: no button for a friend's progress {}; pin skipped", progress);
            continue;
        }
        // Friends on the same level share one group named after it: two friends at level 12 both
        // join group_12, placed at level 12's button.
        const std::string name = "group_" + std::to_string(progress);
        auto found = std::find_if(friendsGroupArr_.begin(), friendsGroupArr_.end(),
                                  [&](const auto& group) { return group->name() == name; });
        std::shared_ptr<KPAvatarGroupNode> group;
        if (found != friendsGroupArr_.end()) {
            group = *found;
        } else {
            group = KPAvatarGroupNode::initAvatarGroupNodeWithName(name);
            group->setPosition(button->position());
            addChild(group, kFriendsZOrder);
            friendsGroupArr_.push_back(group);
        }
        group->addFriendAvatar(*friendPlayer);
    }
    // Runs once all groups exist, since every group needs every level's number extent.
    hangFriendsStacksClearOfNumbers();
}

void KPMapContentNode::hangFriendsStacksClearOfNumbers() {
    if (friendsGroupArr_.empty()) return;
    // A stack turned far enough would reach its own level's number too.
    std::vector<fw::Rect> numbers;
    for (const auto& button : mapItems_) {
        // The extents of all buttons, not only those with friends, go to every group.
        if (button) numbers.push_back(button->numberExtent());
    }
    for (const auto& group : friendsGroupArr_) group->hangClearOf(numbers);
}

void KPMapContentNode::foldAllFriendGroups() {
    for (const auto& group : friendsGroupArr_) group->forceFoldIfOpened();
}

// ---- Worlds -----------------------------------------------------------------------------------------

void KPMapContentNode::checkIfDoWorldProgressionAnimation() {
    const std::string packName = KivoPuzzlePlayerManager::sharedManager().playerMe()->getCompletedPackNameInProgress();
    // An empty pack name means no pack was just completed, so no animation plays.
    if (packName.empty()) return;
    // The ninth world has no pack name, so it never plays an end animation; only the first
    // matching world plays.
    for (std::size_t n = 0; n < kPackNamesByWorld.size() && n < worldsArr_.size(); ++n) {
        if (packName == kPackNamesByWorld[n]) {
            worldsArr_[n]->endOfWorldAnimation();
            return;
        }
    }
}

void KPMapContentNode::setCurWorldOnScreen(KPWorldBaseNode& world) {
    // Compared by address, so the music crossfades only when the world in the middle actually
    // changes. The pointer doesn't own the world; worldsArr_ does.
    if (&world == curWorldThatsInTheMiddleOfScreen_) return;
    curWorldThatsInTheMiddleOfScreen_ = &world;
    SimpleAudioWrapper::sharedInstance().crossfadeBgTo(world.getBackgroundMusicForWorld());
}

}  // namespace zel
