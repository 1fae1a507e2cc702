/*
 * Builds share payloads and hands them, with a popover anchor point, to one share sheet installed
 * for the whole process; with no sheet installed, a share is only logged. Each public share call
 * stores its anchor in popoverPoint_ before calling shareItems, which reads it from there. Only
 * the achievement shares add the hashtag line and the short link.
 */
#include "services/KPShareManager.h"

#include <utility>

#include "fw/Screenshot.h"
#include "platform/Log.h"

namespace zel {
namespace {

// A function-local static is built on first use, whatever the static initialization order across
// files; setShareSheet replaces its contents.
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
    popoverPoint_ = point;
    ShareItems items;
    items.text = text;
    items.screenshot = true;
    shareItems(items, std::move(success));
}

void KPShareManager::shareAchievementWithImage(const std::string& imageName, const std::string& text,
                                               fw::Vec2 point, Completion success) {
    popoverPoint_ = point;
    ShareItems items;
    // Achievement shares append kHashtagLine to the caller's text, so the sheet never receives the
    // text alone.
    items.text = text + kHashtagLine;
    items.imageName = imageName;
    items.link = kShortLink;
    shareItems(items, std::move(success));
}

void KPShareManager::shareAchievementWithImage(fw::PixelBuffer image, const std::string& text, fw::Vec2 point,
                                               Completion success) {
    popoverPoint_ = point;
    ShareItems items;
    items.text = text + kHashtagLine;
    items.image = std::move(image);
    items.link = kShortLink;
    shareItems(items, std::move(success));
}

fw::PixelBuffer KPShareManager::getUIImageOfNode(fw::Node& node) { return fw::Screenshot::ofNode(node); }

void KPShareManager::shareItems(const ShareItems& items, Completion success) {
    const auto& sheet = installedSheet();
    // An empty function means no sheet was installed; `success` is then dropped without ever being
    // called.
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
