#pragma once
// Sharing: hands a text and a picture (a screenshot of the running scene, a named image or a node
// drawn off screen, with the game's hashtag line and short link) to the platform's share sheet, and
// reports the service the player chose once a share is completed. The desktop has no share sheet:
// a program or a test installs one; without it a share is one log line and is never reported as
// completed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fw/Geometry.h"
#include "fw/PixelBuffer.h"

namespace fw {
class Node;
}

namespace zel {

class KPShareManager {
public:
    static constexpr const char* kHashtagLine = ": #Zelvane\n";
    static constexpr const char* kShortLink = "https://zelvane.com/get";
    // Services the sheet never offers for a share.
    static constexpr const char* kActivityTypeAssignToContact = "UIActivityTypeAssignToContact";
    static constexpr const char* kActivityTypeCopyToPasteboard = "UIActivityTypeCopyToPasteboard";
    static constexpr const char* kActivityTypePrint = "UIActivityTypePrint";

    enum class Item { Text, Image, Link };

    // What one share offers, in the sheet's order: the text, then the picture (the running
    // scene's screenshot when `screenshot`, else the bundle image `imageName`, else the pixels of
    // `image`), then the link.
    struct ShareItems {
        std::string text;
        bool screenshot = false;
        std::string imageName;
        fw::PixelBuffer image;
        std::string link;
        // The items in the order the sheet lists them.
        std::vector<Item> order;
        // Filled by shareItems: the services left out of the sheet, and on an iPad the one-point
        // rectangle of the view (points, origin at the upper left) the popover points at.
        std::vector<std::string> excludedActivityTypes;
        std::optional<fw::Rect> popoverSourceRect;
    };
    // The report block: the chosen service's activity type, only for a completed share.
    using Completion = std::function<void(const std::string& activityType)>;
    using ShareSheet = std::function<void(const ShareItems& items, fw::Vec2 popoverPoint, Completion completed)>;

    static KPShareManager& sharedManager();
    // nullptr: no sheet (shares are logged only).
    static void setShareSheet(ShareSheet sheet);

    void shareCurrentScreenWithText(const std::string& text, fw::Vec2 point, Completion success);
    void shareAchievementWithImage(const std::string& imageName, const std::string& text, fw::Vec2 point,
                                   Completion success);
    void shareAchievementWithImage(fw::PixelBuffer image, const std::string& text, fw::Vec2 point,
                                   Completion success);

    // The node and its subtree drawn off screen into a picture of its content rectangle cut to
    // whole points (at the display's content scale; its own position, scale and rotation ignored).
    // The node's anchor point is the same afterwards.
    static fw::PixelBuffer getUIImageOfNode(fw::Node& node);

    void shareItems(ShareItems items, Completion success);

    // The popover's anchor in a view of `viewSize`: `point` (lower-left origin) turned into the
    // view's upper-left origin, one point square.
    static fw::Rect popoverSourceRect(fw::Vec2 point, fw::Size viewSize);

    // Where the sheet is anchored on an iPad (screen points, origin at the lower left).
    fw::Vec2 popoverPoint() const { return popoverPoint_; }

private:
    fw::Vec2 popoverPoint_{};
};

}  // namespace zel
