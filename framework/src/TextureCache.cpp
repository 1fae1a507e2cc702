#include "fw/TextureCache.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "fw/Canvas.h"
#include "fw/Director.h"
#include "fw/ImagePrefetcher.h"
#include "fw/RenderBackend.h"
#include "platform/Log.h"

namespace fw {
namespace {

constexpr int kCheckPixels = 8;
constexpr std::uint32_t kMagenta = 0xFFFF00FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

std::uint32_t checkerAt(int x, int y) { return ((x / kCheckPixels + y / kCheckPixels) % 2 == 0) ? kMagenta : kWhite; }

// What an image's file looked like when it failed: none, or its path, size and time of change.
std::string sourceSignature(const std::optional<ResolvedResource>& where) {
    if (!where) return {};
    std::error_code error;
    const auto size = std::filesystem::file_size(where->path, error);
    if (error) return where->path;
    const auto changed = std::filesystem::last_write_time(where->path, error);
    if (error) return where->path;
    return where->path + "|" + std::to_string(size) + "|" + std::to_string(changed.time_since_epoch().count());
}

// The file decoded again, for a texture whose pixels a renderer holds and that is asked for them.
Texture::PixelSource fileSource(const ResolvedResource& where) {
    return [where]() -> std::optional<PixelBuffer> {
        const auto bytes = ResourceLocator::shared().readResolved(where);
        if (!bytes || !hasRenderBackend()) return std::nullopt;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        return renderBackend().decodeImage(std::span<const std::uint8_t>(data, bytes->size()));
    };
}

// One key for every name of the same file read at the same scale.
std::string decodedFileKey(const ResolvedResource& where) {
    return std::filesystem::path(where.path).lexically_normal().string() + "@" + std::to_string(where.contentScale);
}

}  // namespace

struct TextureCache::AheadDecode {
    std::string key;
    ResolvedResource where;
    std::shared_ptr<void> decode;      // the prefetcher's hold
    std::shared_ptr<Texture> texture;  // once taken
};

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() {
    Director::shared().addPurgeHook([] { TextureCache::shared().removeUnusedTextures(); });
    Director::shared().addDrawAheadHook([](Canvas& canvas) { TextureCache::shared().prepareAhead(canvas); });
}

void TextureCache::prepareAhead(Canvas& canvas) {
    for (auto it = aheadDecodes_.begin(); it != aheadDecodes_.end();) {
        const auto ahead = it->second.hold.lock();
        if (!ahead) {
            if (const auto taken = it->second.taken.lock(); taken && onlyTheCacheHolds(taken)) removeTexture(taken.get());
            it = aheadDecodes_.erase(it);
            continue;
        }
        // Only a decode that gave pixels: a failed one is reported by the first use, as ever.
        if (!ahead->texture && !textureForKey(ahead->key) && ImagePrefetcher::shared().hasDecoded(it->first)) {
            ahead->texture = addResolvedImage(ahead->key, ahead->where);
            it->second.taken = ahead->texture;
        }
        ++it;
    }
    std::size_t done = 0;
    for (; done < awaitingPreparation_.size(); ++done) {
        const auto texture = awaitingPreparation_[done].lock();
        if (texture && !canvas.prepareTexture(*texture)) break;
    }
    awaitingPreparation_.erase(awaitingPreparation_.begin(),
                               awaitingPreparation_.begin() + static_cast<std::ptrdiff_t>(done));
}

// A placeholder stands only while its file stays as it was when it failed (missing, or the same
// undecodable bytes): a file that appears or changes is loaded at the next ask, and an unchanged
// failure is not logged again.
// Only a placeholder costs a look at the file system on a later ask; a loaded image is a map lookup.
std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
    const auto failed = failedSources_.find(file);
    auto cached = textureForKey(file);
    if (cached && failed == failedSources_.end()) return cached;
    const auto where = ResourceLocator::shared().resolve(file);
    if (failed != failedSources_.end()) {
        if (cached && failed->second == sourceSignature(where)) return cached;
        textures_.erase(file);
        failedSources_.erase(failed);
    }
    std::shared_ptr<Texture> texture;
    if (!where) {
        plat::logError("textures: image \"{}\" not found in {}; showing a placeholder", file,
                       ResourceLocator::shared().assetsDirectory());
        texture = placeholder(file, 32, 32, 1.0f);
    } else {
        texture = addResolvedImage(file, *where);
    }
    if (isPlaceholder(*texture)) failedSources_[file] = sourceSignature(where);
    return texture;
}

std::shared_ptr<Texture> TextureCache::addResolvedImage(const std::string& key, const ResolvedResource& where,
                                                        int placeholderWide, int placeholderHigh) {
    if (auto cached = textureForKey(key)) return cached;
    const std::string fileKey = decodedFileKey(where);
    if (const auto decoded = decodedFiles_.find(fileKey); decoded != decodedFiles_.end()) {
        if (auto same = decoded->second.lock()) return addTexture(key, std::move(same));
    }
    const int wide = placeholderWide > 0 ? placeholderWide : 32;
    const int high = placeholderHigh > 0 ? placeholderHigh : 32;
    const float placeholderScale = placeholderWide > 0 ? where.contentScale : 1.0f;
    if (auto taken = ImagePrefetcher::shared().take(fileKey); taken.asked) {
        if (!taken.pixels) {
            plat::logError("textures: image \"{}\" cannot be decoded; showing a placeholder", where.path);
            return placeholder(key, wide, high, placeholderScale);
        }
        auto texture = addTexture(key, Texture::create(std::move(*taken.pixels), where.contentScale, key));
        texture->setPixelSource(fileSource(where));
        decodedFiles_[fileKey] = texture;
        std::erase_if(awaitingPreparation_, [](const std::weak_ptr<Texture>& held) { return held.expired(); });
        awaitingPreparation_.push_back(texture);
        return texture;
    }
    auto bytes = ResourceLocator::shared().readResolved(where);
    if (!bytes) {
        plat::logError("textures: image \"{}\" cannot be read; showing a placeholder", where.path);
        return placeholder(key, wide, high, placeholderScale);
    }
    auto texture = unread(key, where, *bytes);
    if (!texture) texture = decode(key, where.path, *bytes, where.contentScale);
    if (texture) {
        texture->setPixelSource(fileSource(where));
        decodedFiles_[fileKey] = texture;
        return texture;
    }
    return placeholder(key, wide, high, placeholderScale);
}

std::shared_ptr<void> TextureCache::prefetchImage(const std::string& file) {
    const auto where = ResourceLocator::shared().resolve(file);
    return where ? prefetchUnder(file, *where) : nullptr;
}

std::shared_ptr<void> TextureCache::prefetchResolvedImage(const ResolvedResource& where) {
    return prefetchUnder(where.name, where);
}

std::shared_ptr<void> TextureCache::prefetchUnder(const std::string& key, const ResolvedResource& where) {
    const std::string fileKey = decodedFileKey(where);
    // Asked again while held, not yet used (decoding, or taken ahead into the cache, which only
    // the hold keeps there until the image's first use): the same hold.
    if (const auto held = aheadDecodes_.find(fileKey); held != aheadDecodes_.end()) {
        if (auto ahead = held->second.hold.lock(); ahead && (ahead->texture || !textureForKey(key))) return ahead;
    }
    if (textureForKey(key)) return nullptr;
    if (const auto decoded = decodedFiles_.find(fileKey); decoded != decodedFiles_.end() && !decoded->second.expired()) {
        return nullptr;
    }
    auto ahead = std::make_shared<AheadDecode>(AheadDecode{key, where, ImagePrefetcher::shared().prefetch(fileKey, where.path), nullptr});
    aheadDecodes_[fileKey] = {ahead, {}};
    return ahead;
}

std::shared_ptr<Texture> TextureCache::decode(const std::string& key, const std::string& file, const std::string& bytes,
                                              float contentScale) {
    if (!hasRenderBackend()) {
        plat::logError("textures: no renderer to decode \"{}\"; showing a placeholder", file);
        return nullptr;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    auto pixels = renderBackend().decodeImage(std::span<const std::uint8_t>(data, bytes.size()));
    if (!pixels || pixels->empty()) {
        plat::logError("textures: image \"{}\" cannot be decoded; showing a placeholder", file);
        return nullptr;
    }
    return addTexture(key, Texture::create(std::move(*pixels), contentScale, key));
}

std::shared_ptr<Texture> TextureCache::unread(const std::string& key, const ResolvedResource& where,
                                              const std::string& bytes) {
    if (!hasRenderBackend()) return nullptr;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    auto kept = renderBackend().keptPixels(std::span<const std::uint8_t>(data, bytes.size()));
    if (!kept || kept->width <= 0 || kept->height <= 0 || !kept->region) return nullptr;
    return addTexture(key, Texture::createUnread(kept->width, kept->height, where.contentScale, key, fileSource(where),
                                                 std::move(kept->region)));
}

std::shared_ptr<Texture> TextureCache::placeholder(const std::string& key, int wide, int high, float contentScale) {
    return addTexture(key, Texture::create(placeholderPixels(wide, high), contentScale, key));
}

std::shared_ptr<Texture> TextureCache::addTexture(const std::string& key, std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    failedSources_.erase(key);
    textures_[key] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureCache::textureForKey(const std::string& key) const {
    const auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (const auto found = textures_.find(key); found != textures_.end()) forgetDecodedFile(found->second.get());
    textures_.erase(key);
    failedSources_.erase(key);
}

void TextureCache::removeTexture(const Texture* texture) {
    forgetDecodedFile(texture);
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

// A texture taken out of the cache is not handed to the file's other names: asked again, the file
// is read anew.
void TextureCache::forgetDecodedFile(const Texture* texture) {
    std::erase_if(decodedFiles_, [texture](const auto& entry) {
        const auto decoded = entry.second.lock();
        return !decoded || decoded.get() == texture;
    });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    awaitingPreparation_.clear();
    aheadDecodes_.clear();
    failedSources_.clear();
    decodedFiles_.clear();
}

bool TextureCache::onlyTheCacheHolds(const std::shared_ptr<Texture>& texture) const {
    long names = 0;
    for (const auto& entry : textures_) names += entry.second == texture ? 1 : 0;
    return names > 0 && texture.use_count() == names + 1;
}

std::size_t TextureCache::removeUnusedTextures() {
    // Only the cache's own references left (one per name it is kept under): nothing draws or will
    // draw it.
    std::map<const Texture*, long> namesOf;
    for (const auto& entry : textures_) ++namesOf[entry.second.get()];
    // Decided before any goes: each removal drops one of the references counted.
    std::set<const Texture*> unused;
    for (const auto& entry : textures_) {
        if (entry.second.use_count() == namesOf[entry.second.get()]) unused.insert(entry.second.get());
    }
    const std::size_t removed =
        std::erase_if(textures_, [&](const auto& entry) { return unused.count(entry.second.get()) != 0; });
    std::erase_if(decodedFiles_, [](const auto& entry) { return entry.second.expired(); });
    return removed;
}

PixelBuffer TextureCache::placeholderPixels(int wide, int high) {
    PixelBuffer pixels(wide > 0 ? wide : 1, high > 0 ? high : 1);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) pixels.at(x, y) = checkerAt(x, y);
    }
    return pixels;
}

bool TextureCache::isPlaceholder(const Texture& texture) {
    // A decoded file is no placeholder, and its pixels may be with the renderer.
    if (texture.hasPixelSource()) return false;
    const PixelBuffer& pixels = texture.pixels();
    if (pixels.empty()) return false;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.at(x, y) != checkerAt(x, y)) return false;
        }
    }
    return true;
}

}  // namespace fw
