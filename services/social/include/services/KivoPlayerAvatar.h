#pragma once
// A player's social-network picture as a sprite: the placeholder "defaultAvatar.png" at once, and
// the real picture faded in over it once it is loaded, from the cache in the documents folder or,
// the first time, from the network. Cache files are named by the MD5 digest of the address (so
// they always lie in the documents folder), hold the picture as JPEG and are kept for good.
//
// The download is behind `setDownloader` (KPNetworkServices installs one over the HTTP client). With
// none installed, or after a failed download, a picture that is not cached stays away: the
// placeholder stays, without the ring that only comes with the picture.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/PixelBuffer.h"
#include "fw/Sprite.h"

namespace zel {

class KivoPlayerAvatar : public fw::Sprite {
public:
    static constexpr const char* kPlaceholderImage = "defaultAvatar.png";
    static constexpr const char* kRingImage = "avatarRing.png";
    static constexpr const char* kMaskImage = "avatarMask.png";
    static constexpr int kRingZOrder = 5;
    static constexpr int kClipZOrder = 0;
    static constexpr int kPictureZOrder = 10;
    static constexpr float kMaskAlphaThreshold = 0.01f;
    static constexpr double kFadeInSeconds = 0.5;
    static constexpr int kJpegQuality = 100;
    // Pictures are asked for at 160 x 160 and shown at the placeholder's size: a picture (or a
    // header) declaring more pixels than this on a side is refused before it is decoded, as a
    // failed download is.
    static constexpr int kMaxPictureSide = 512;

    using ImageCompletion = std::function<void(const fw::PixelBuffer& image)>;
    // Fetches the address; `success` gets the reply's bytes, and is never called on a failure.
    using Downloader =
        std::function<void(const std::string& url, std::function<void(const std::vector<std::uint8_t>&)> success)>;
    // nullptr: nothing is downloaded.
    static void setDownloader(Downloader downloader);

    // The placeholder at once; the picture of `url` over it, masked to a circle and with the ring
    // as asked, once loaded (before this returns when the picture is cached). Without an address
    // the placeholder stays alone.
    static std::shared_ptr<KivoPlayerAvatar> spriteWithURL(const std::optional<std::string>& url, bool masked,
                                                           bool showRing);
    // The placeholder with the ring; no picture is ever loaded.
    static std::shared_ptr<KivoPlayerAvatar> spriteAsDummy();

    // The picture of `url`: from the cache at once, else from the network (decoded) when it arrives.
    static void downloadImage(const std::string& url, ImageCompletion completion);
    // Documents folder, "/", the MD5 digest of the address.
    static std::string cachePathForURL(const std::string& url);

    // The address asked for, if any.
    const std::optional<std::string>& url() const { return url_; }

private:
    static std::shared_ptr<KivoPlayerAvatar> placeholder();
    void addRing();
    void showPicture(const fw::PixelBuffer& image, bool masked, bool showRing);

    std::optional<std::string> url_;
};

}  // namespace zel
