/*
 * Assembles the items for each kind of share and records the popover point in the shared manager.
 * shareItems is the single exit: it adds the excluded services and, on an iPad, the popover
 * rectangle. It then calls the installed sheet, or only logs when no sheet is installed.
 * getUIImageOfNode renders a node off screen into a pixel buffer that a share can use as its
 * picture.
 */
#include "services/KPShareManager.h"

#include <utility>

#include <cmath>

#include "fw/Director.h"
#include "fw/RenderBackend.h"
#include "fw/RenderTexture.h"
#include "fw/Screenshot.h"
#include "model/KPDeviceHelper.h"
#include "platform/Log.h"

namespace zel {
namespace {

// Held outside the manager so that the static setShareSheet can install a sheet without touching
// the manager. It stays empty until one is set.
KPShareManager::ShareSheet& installedSheet() {
    static KPShareManager::ShareSheet sheet;
    return sheet;
}

}  // namespace

KPShareManager& KPShareManager::sharedManager() {
    static KPShareManager manager;
    return manager;
}

void KPShareManager::setShareSheet(ShareSheet sheet) { installedSheet() = std::move(sheet); }

void KPShareManager::shareCurrentScreenWithText(const std::string& text, fw::Vec2 point, Completion success) {
    // Each share stores the point first, because shareItems reads popoverPoint_ instead of taking
    // the point as a parameter.
    popoverPoint_ = point;
    ShareItems items;
    items.text = text;
    items.screenshot = true;
    // The screen share carries no link and no hashtag line, and its picture comes before the text.
    items.order = {Item::Image, Item::Text};
    shareItems(std::move(items), std::move(success));
}

void KPShareManager::shareAchievementWithImage(const std::string& imageName, const std::string& text,
                                               fw::Vec2 point, Completion success) {
    popoverPoint_ = point;
    ShareItems items;
    // Achievement texts get the hashtag line appended: "Done" becomes "Done: #Zelvane\n".
    items.text = text + kHashtagLine;
    items.imageName = imageName;
    items.link = kShortLink;
    items.order = {Item::Text, Item::Image, Item::Link};
    shareItems(std::move(items), std::move(success));
}

void KPShareManager::shareAchievementWithImage(fw::PixelBuffer image, const std::string& text, fw::Vec2 point,
                                               Completion success) {
    popoverPoint_ = point;
    ShareItems items;
    items.text = text + kHashtagLine;
    items.image = std::move(image);
    items.link = kShortLink;
    items.order = {Item::Text, Item::Image, Item::Link};
    shareItems(std::move(items), std::move(success));
}

fw::PixelBuffer KPShareManager::getUIImageOfNode(fw::Node& node) {
    // Without a renderer the caller gets an empty buffer instead of a picture.
    if (!fw::hasRenderBackend()) {
        plat::logError("share: no renderer installed, no picture of the node");
        return {};
    }
    // Floored to whole points: a content size of 283.6 × 100.2 gives a 283 × 100 picture.
    const fw::Size size{std::floor(node.contentSize().width), std::floor(node.contentSize().height)};
    auto target = fw::RenderTexture::create(size, fw::Director::shared().contentScaleFactor());
    const fw::Vec2 anchor = node.anchorPoint();
    // The anchor is zeroed for the draw and restored after end, so the node looks unchanged
    // afterwards.
    node.setAnchorPoint({0.0f, 0.0f});
    // Cleared to fully transparent, so anything the node does not cover stays see-through in the
    // picture.
    target->beginWithClear({0.0f, 0.0f, 0.0f, 0.0f});
    // Under the inverse of its own transform the node's content rectangle lands on the picture's.
    if (fw::Canvas* canvas = target->canvas()) node.visit(*canvas, node.nodeToParentTransform().inverted());
    target->end();
    node.setAnchorPoint(anchor);
    return target->image();
}

fw::Rect KPShareManager::popoverSourceRect(fw::Vec2 point, fw::Size viewSize) {
    // Flips y: in a view 768 high, the point (100, 700) gives a one-point rectangle at (100, 68).
    return {point.x, viewSize.height - point.y, 1.0f, 1.0f};
}

void KPShareManager::shareItems(ShareItems items, Completion success) {
    items.excludedActivityTypes = {kActivityTypeAssignToContact, kActivityTypeCopyToPasteboard, kActivityTypePrint};
    // winSize is read at share time, so the rectangle follows the view size of that moment.
    if (KPDeviceHelper::isiPad()) items.popoverSourceRect = popoverSourceRect(popoverPoint_, fw::Director::shared().winSize());
    const auto& sheet = installedSheet();
    // With no sheet, the success block is dropped and never called.
    if (!sheet) {
        plat::logInfo("share: no share sheet on this platform; \"{}\" not shared", items.text);
        return;
    }
    // A share that is cancelled reports nothing; a completed one reports only to a given block.
    sheet(items, popoverPoint_, [success = std::move(success)](const std::string& activityType) {
        if (success) success(activityType);
    });
}

}  // namespace zel
