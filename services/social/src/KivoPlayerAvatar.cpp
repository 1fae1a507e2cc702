/*
 * Shows a player's picture inside an avatar sprite: first a placeholder frame, then the real
 * picture once it is found in the disk cache or fetched through the installed downloader.
 * downloadImage tries the cache file named by the URL's MD5 before downloading, and moves aside a
 * file it cannot decode. showPicture writes a fetched picture to that file as JPEG, shows the
 * file's copy scaled to the avatar width, optionally masked and ringed, and fades it in. Without a
 * render backend nothing is decoded or encoded, and with no downloader an uncached avatar keeps
 * its placeholder.
 */
#include "services/KivoPlayerAvatar.h"

#include <span>
#include <utility>

#include "fw/ClippingNode.h"
#include "fw/FadeTo.h"
#include "fw/RenderBackend.h"
#include "fw/Texture.h"
#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "services/MD5EncryptionHelper.h"
#include "ui/KPSpriteFrames.h"

namespace zel {
namespace {

KivoPlayerAvatar::Downloader& installedDownloader() {
    // This stays empty until setDownloader is called; downloadImage checks it before each fetch.
    static KivoPlayerAvatar::Downloader downloader;
    return downloader;
}

std::optional<fw::PixelBuffer> decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || !fw::hasRenderBackend()) return std::nullopt;
    // Decoding is bounded by kMaxPictureSide.
    return fw::renderBackend().decodeImage(bytes, KivoPlayerAvatar::kMaxPictureSide);
}

// The picture's copy in the documents folder, under the data folder's rule: one this run could not
// read is kept, neither read again nor written over nor moved.
plat::DataFile cacheFileForURL(const std::string& url) {
    return plat::DataFile(plat::joinPath(plat::kDocumentsFolderName, MD5EncryptionHelper::md5(url).value_or("")),
                          "avatar");
}

std::optional<fw::PixelBuffer> decodeText(const std::optional<std::string>& contents) {
    if (!contents) return std::nullopt;
    // The file text is read as raw image bytes.
    return decode({reinterpret_cast<const std::uint8_t*>(contents->data()), contents->size()});
}

}  // namespace

void KivoPlayerAvatar::setDownloader(Downloader downloader) { installedDownloader() = std::move(downloader); }

std::string KivoPlayerAvatar::cachePathForURL(const std::string& url) { return cacheFileForURL(url).path(); }

std::shared_ptr<KivoPlayerAvatar> KivoPlayerAvatar::placeholder() {
    auto avatar = std::make_shared<KivoPlayerAvatar>();
    avatar->setDisplayFrame(spriteFrameNamed(kPlaceholderImage));
    return avatar;
}

std::shared_ptr<KivoPlayerAvatar> KivoPlayerAvatar::spriteWithURL(const std::optional<std::string>& url, bool masked,
                                                                   bool showRing) {
    auto avatar = placeholder();
    // url_ must be set before downloadImage. A cached picture calls the completion synchronously,
    // and showPicture returns at once while url_ is empty.
    avatar->url_ = url;
    if (!url) return avatar;
    // The avatar is held until its picture comes, even when it has left the scene meanwhile.
    downloadImage(*url, [avatar, masked, showRing](const fw::PixelBuffer& image) {
        avatar->showPicture(image, masked, showRing);
    });
    return avatar;
}

std::shared_ptr<KivoPlayerAvatar> KivoPlayerAvatar::spriteAsDummy() {
    auto avatar = placeholder();
    avatar->addRing();
    return avatar;
}

void KivoPlayerAvatar::downloadImage(const std::string& url, ImageCompletion completion) {
    const plat::DataFile file = cacheFileForURL(url);
    // A readable cache hit completes synchronously, before spriteWithURL returns.
    if (const auto contents = file.read()) {
        if (const auto cached = decodeText(contents)) {
            completion(*cached);
            return;
        }
        // A damaged cache file is moved aside and the picture fetched again.
        plat::logError("avatar: cached picture {} cannot be read, fetching it again", file.path());
        file.moveAside();
    }
    const auto& downloader = installedDownloader();
    // Without a downloader the completion is never called and the placeholder stays.
    if (!downloader) return;
    downloader(url, [completion = std::move(completion)](const std::vector<std::uint8_t>& bytes) {
        // Undecodable downloaded bytes drop the completion, leaving the placeholder.
        if (const auto image = decode(bytes)) completion(*image);
    });
}

void KivoPlayerAvatar::showPicture(const fw::PixelBuffer& image, bool masked, bool showRing) {
    if (!url_) return;
    const plat::DataFile file = cacheFileForURL(*url_);
    // The cache is written only when the file is not kept aside, does not exist yet and a render
    // backend is present, so an existing copy is never overwritten.
    if (!file.isKept() && !plat::fileExists(file.path()) && fw::hasRenderBackend()) {
        const auto jpeg = fw::renderBackend().encodeJpeg(image, kJpegQuality);
        file.write(std::string(jpeg.begin(), jpeg.end()));
    }
    // The picture is the cache file's; the picture in hand when the file cannot serve.
    auto fromFile = decodeText(file.read());
    auto picture = fw::Sprite::createWithTexture(fw::Texture::create(fromFile ? std::move(*fromFile) : image));
    const float pictureWidth = picture->contentSize().width;
    // A 120-wide picture in a 60-wide avatar gets scale 0.5; a zero width is skipped to avoid
    // dividing by zero.
    if (pictureWidth > 0.0f) picture->setScale(contentSize().width / pictureWidth);
    picture->setAnchorPoint({0.0f, 0.0f});
    // The ring, clip and picture stack by their z-order constants, not by the order they are
    // added.
    if (showRing) addRing();
    if (masked) {
        auto mask = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(kMaskImage));
        mask->setAnchorPoint({0.0f, 0.0f});
        auto clip = fw::ClippingNode::create(mask);
        clip->setAlphaThreshold(kMaskAlphaThreshold);
        clip->addChild(picture);
        addChild(clip, kClipZOrder);
    } else {
        addChild(picture, kPictureZOrder);
    }
    // The picture starts fully transparent and fades in over kFadeInSeconds.
    picture->setOpacity(0.0f);
    picture->runAction(fw::FadeIn::create(kFadeInSeconds));
}

void KivoPlayerAvatar::addRing() {
    auto ring = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(kRingImage));
    ring->setAnchorPoint({0.0f, 0.0f});
    addChild(ring, kRingZOrder);
}

}  // namespace zel
