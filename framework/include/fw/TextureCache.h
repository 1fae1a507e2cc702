#pragma once
// The shared cache of textures, keyed by name: image files by the name they were asked for,
// generated textures (shapes, text) by the key their maker chooses. An image file is decoded once
// however it is asked for: a second name that resolves to the same file at the same scale (an
// absolute path, a sheet's texture) is given the texture already decoded. An image whose decoded
// pixels the renderer keeps (RenderBackend::keptPixels) is not read until it is drawn.
//
// A missing or undecodable image gives one error line in the log and a visible placeholder (a
// magenta and white checkerboard, 32 x 32 points) cached under the name, so the game goes on
// and the gap is plain to see.
//
// An image decoded ahead on the prefetcher's worker (the sheet of a world entering the map's
// window) is handed, once taken, to the canvas the host prepares what comes into view with
// (Director::drawAhead), so its upload is made in a frame with time to spare, not in the one that
// first draws it.
//
// Purge: removeUnusedTextures() drops every texture that nothing outside the cache holds
// (no sprite, sprite frame, label...). The cache registers it with Director::purgeCachedData().
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fw/PixelBuffer.h"
#include "fw/ResourceLocator.h"
#include "fw/Texture.h"

namespace fw {

class Canvas;

class TextureCache {
public:
    static TextureCache& shared();

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of an image file (resolved by device-class suffix), loaded on first use;
    // never null (a placeholder when the file is missing or cannot be decoded, until the file
    // appears or changes).
    std::shared_ptr<Texture> addImage(const std::string& file);
    // The texture of a file already resolved, cached under `key`. When it cannot be loaded: a
    // placeholder of placeholderWide x placeholderHigh pixels at the file's content scale (sheets
    // ask for one that covers all their frames), or the standard one when those are 0.
    std::shared_ptr<Texture> addResolvedImage(const std::string& key, const ResolvedResource& where,
                                              int placeholderWide = 0, int placeholderHigh = 0);
    // Starts decoding the image file (resolved as addImage resolves it) on the prefetcher's worker
    // (ImagePrefetcher), unless it is cached already: a later addImage of it takes the decoded
    // pixels. Kept while the returned hold lives; null when there is nothing to decode ahead. Once
    // decoded, the image is taken into the cache in a frame with time to spare (see drawAhead
    // above) and kept there while the hold lives: a hold dropped (the map's window went another
    // way) before anything used it lets it go at the next draw ahead.
    std::shared_ptr<void> prefetchImage(const std::string& file);
    // The same for a file already resolved (a sheet's texture).
    std::shared_ptr<void> prefetchResolvedImage(const ResolvedResource& where);
    // Stores a texture under a key, replacing what was there; returns it.
    std::shared_ptr<Texture> addTexture(const std::string& key, std::shared_ptr<Texture> texture);
    // nullptr when nothing is cached under the key.
    std::shared_ptr<Texture> textureForKey(const std::string& key) const;

    void removeTextureForKey(const std::string& key);
    void removeTexture(const Texture* texture);
    void removeAllTextures();
    // Drops the textures only the cache holds; returns how many went.
    std::size_t removeUnusedTextures();
    std::size_t textureCount() const { return textures_.size(); }

    // The placeholder picture: magenta and white squares of 8 pixels.
    static PixelBuffer placeholderPixels(int wide = 32, int high = 32);
    static bool isPlaceholder(const Texture& texture);

private:
    TextureCache();
    std::shared_ptr<Texture> decode(const std::string& key, const std::string& file, const std::string& bytes,
                                    float contentScale);
    // The image left unread when the renderer keeps its decoded pixels; null when it does not.
    std::shared_ptr<Texture> unread(const std::string& key, const ResolvedResource& where, const std::string& bytes);
    std::shared_ptr<Texture> placeholder(const std::string& key, int wide, int high, float contentScale);
    void forgetDecodedFile(const Texture* texture);

    std::map<std::string, std::shared_ptr<Texture>> textures_;
    // Images shown as a placeholder, by key: what their file looked like when they failed.
    std::map<std::string, std::string> failedSources_;
    // Textures decoded from files, by the file's normal path and scale (decodedFileKey).
    std::map<std::string, std::weak_ptr<Texture>> decodedFiles_;
    // A decode asked for ahead, and its texture once taken: what the hold given out keeps.
    struct AheadDecode;
    struct AheadRecord {
        std::weak_ptr<AheadDecode> hold;
        std::weak_ptr<Texture> taken;
    };
    // By the file's decodedFileKey, until the hold is dropped: an image taken ahead that nothing
    // used then goes at once, not at the next purge (a world's sheet is tens of megabytes).
    std::map<std::string, AheadRecord> aheadDecodes_;
    // Images decoded ahead (ImagePrefetcher) and taken, not yet handed to a canvas that prepares
    // images ahead (Director::drawAhead): their upload is made before their first draw.
    std::vector<std::weak_ptr<Texture>> awaitingPreparation_;
    std::shared_ptr<void> prefetchUnder(const std::string& key, const ResolvedResource& where);
    // Whether nothing but the cache (and the caller's `texture`) holds it.
    bool onlyTheCacheHolds(const std::shared_ptr<Texture>& texture) const;
    // Takes the decodes done ahead whose holds live (as addResolvedImage would on first use), then
    // hands the images taken to the canvas, oldest first, while it has time.
    void prepareAhead(Canvas& canvas);
};

}  // namespace fw
