#pragma once
// A player's social-network picture as a sprite: the placeholder "defaultAvatar.png" at once, and
// the real picture over it once loaded. No picture is fetched yet (there is no HTTP client), which
// is the same as a download that failed: the placeholder stays, without the ring that only comes
// with the picture.
#include <memory>
#include <optional>
#include <string>

#include "fw/Sprite.h"

namespace zel {

class KivoPlayerAvatar : public fw::Sprite {
public:
    static constexpr const char* kPlaceholderImage = "defaultAvatar.png";
    static constexpr const char* kRingImage = "avatarRing.png";
    static constexpr const char* kMaskImage = "avatarMask.png";
    static constexpr int kRingZOrder = 5;

    static std::shared_ptr<KivoPlayerAvatar> spriteWithURL(const std::optional<std::string>& url, bool masked,
                                                           bool showRing);
    // The placeholder with the ring; no picture is ever loaded.
    static std::shared_ptr<KivoPlayerAvatar> spriteAsDummy();

    // The address asked for, if any.
    const std::optional<std::string>& url() const { return url_; }

private:
    static std::shared_ptr<KivoPlayerAvatar> placeholder();
    void addRing();

    std::optional<std::string> url_;
};

}  // namespace zel
