#pragma once
// The textures one SDL renderer holds for the framework's images, kept across frames:
//   - a straight copy of every texture drawn (re-uploaded when its generation changes). It is the
//     image's one copy in memory: once it is uploaded, a texture that can read its pixels again
//     (a decoded file) drops its own, and the copies below are derived from the renderer's (read
//     back from a streaming texture). Such a copy stays while its texture lives, drawn or not,
//     and goes with it;
//   - tinted copies of texture regions, one per texture, region and tint, for renderers where
//     colour modulation is slow (SDL's software renderer). A tinted copy of a whole image at full
//     opacity (a white shape drawn in its colour) is the image's one copy in memory when the image
//     can read its pixels again: the texture drops its own, and the copy, with what the image
//     covers, stays while the texture lives and goes with it. Once per texture: an image then
//     drawn another way (another colour) is read again once and keeps its pixels;
//   - scaled copies of texture regions (tinted) at one pixel size, for renderers
//     whose scaled copies are slow (SDL's software renderer stretches into a new surface on every
//     scaled copy); a size is kept once it is asked for a second time, so a pulse that comes back
//     to its sizes draws plain copies while a one-off zoom keeps nothing. On the software renderer
//     the streaming texture of a copy that went is stretched into by a later copy that fits it
//     (its top-left part), so a sprite growing or shrinking makes no texture per size;
//   - what each drawn region covers (see Coverage);
//   Tinted and scaled copies hold full-opacity pixels only: a sprite drawn faded is blended from
//   them with its opacity applied as it blends (SDL's alpha modulation, or the canvas's direct
//   writes of the same words), which puts the same pixels whether or not a copy was held before
//   (a copy faded beforehand rounds apart from that by a level or two, and a window that redraws
//   part of a faded sprite would show the seam). A kept stretch is the stretch of the
//   full-opacity copy, as SDL stretches before it fades; a fading sprite reuses it at every
//   opacity.
//   - regions of textures whose pixels are not held, read once while asked for frame after
//     frame (KeptRegions): a turned sprite samples its region anew every frame;
//   - pictures: vector content rasterised once by Cairo and drawn as a texture until it changes;
//   - sprite pictures: sprites painted through a turned or skewed transform (software renderer),
//     held only while drawn in one of the last two frames; the streaming texture of one that goes
//     is painted over by the next one that fits it within the same frame, so a spinning sprite
//     makes no texture per frame;
//   - layer textures the size of the target for stencil clipping, reused frame after frame;
//   - composited stencil clips, each kept with the calls that drew it while the same calls come
//     again, or calls that pair with them (moved whole rows, changed in part: the composite is
//     moved and written again where they differ, its texture kept) (at most kMaxComposites; one
//     not drawn in the last two frames goes); one that pairing calls made whole again goes at
//     once, its texture left to theirs.
// Entries not used for kKeepFrames frames are destroyed when the next frame begins. Pictures of
// kLargePicturePixels or more (a band's backdrop painted whole at a large window's size, up to two
// windows' worth) are held together to at most kLargePicturesPixels: beyond that the one used
// longest ago goes, unless the last frame drew it (at a flick's pace a dozen of them would
// otherwise stand in memory for their two seconds, each the size of the window or more). Everything is
// rebuilt from the framework's pixels after dropAll() (the renderer lost its textures; an image
// whose pixels were here is read again from its file).
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Coverage.h"
#include "GradientPicture.h"
#include "KeptRegions.h"
#include "PixelWords.h"
#include "SdlHandles.h"
#include "ShapePainter.h"
#include "SpritePictures.h"
#include "UploadInParts.h"
#include "render/FrameRecorder.h"
#include "fw/PixelBuffer.h"
#include "fw/Texture.h"

namespace render {

class TextureStore {
public:
    static constexpr std::uint64_t kKeepFrames = 120;
    static constexpr std::size_t kMaxComposites = 16;
    static constexpr std::int64_t kLargePicturePixels = 1024 * 1024;
    static constexpr std::int64_t kLargePicturesPixels = 8 * 1024 * 1024;
    // An unread region up to this many pixels read for its coverage is kept for its draw.
    static constexpr std::int64_t kKeptCoveragePixels = 256 * 256;

    // `software`: SDL's software renderer, as the target that owns the store tells it.
    TextureStore(SDL_Renderer* renderer, bool software);
    bool software() const { return software_; }
    // At least `count` clear pixels, kept (a layer's rows are cleared from them).
    const std::vector<std::uint32_t>& clearRows(std::size_t count) {
        if (clearRows_.size() < count) clearRows_.assign(count, 0u);
        return clearRows_;
    }
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Counts frames and drops what the last kKeepFrames frames did not use.
    void beginFrame();
    // Destroys every SDL texture; they are made again on their next use.
    void dropAll();

    // The texture's pixels in the renderer (nullptr when the renderer refuses, logged).
    SDL_Texture* plain(const fw::Texture& texture);
    // Makes plain()'s upload of the texture ahead of its first draw, until `deadline`: where the
    // renderer reads streaming textures back, a band of rows at a time over as many calls as it
    // takes (UploadInParts, one image at a time: another one asked for drops the one under way);
    // elsewhere at once. True once it is made (or nothing is to be made).
    // A large texture (plat::PixelBlockPool::kLeastBytes or more) is made once the pool holds spare
    // memory for it (touched on the pool's thread), where SDL allocates from the pool.
    bool uploadAhead(const fw::Texture& texture, std::chrono::steady_clock::time_point deadline);
    // Makes tinted()'s copy of the region at full opacity ahead of its first draw, until
    // `deadline`: a large one (kTintedInPartsPixels or more) where the renderer reads streaming
    // textures back, a band of rows at a time over as many calls as it takes (one copy at a time:
    // another one asked for drops the one under way; tinted() finishes one under way); others at
    // once. True once it is made.
    bool tintedAhead(const fw::Texture& texture, int x, int y, int w, int h, std::uint32_t tint,
                     std::chrono::steady_clock::time_point deadline);
    static constexpr std::int64_t kTintedInPartsPixels = 256 * 256;
    // Frames a large texture made ahead waits for spare memory (plat::PixelBlockPool) that could not be
    // asked for (the pool's thread busy with another ask) before it is made in fresh memory; while
    // the pool's thread makes spare memory it waits up to kMostFramesWaitedForMemory.
    static constexpr std::uint64_t kFramesWaitedForMemory = 6;
    static constexpr std::uint64_t kMostFramesWaitedForMemory = 60;
    // Whether a w x h region of the texture is drawn from a copy of that region alone (tinted()
    // untinted), not from the whole image: on the software renderer, while the texture's pixels
    // are unread and it reads regions on its own (a sprite sheet of which a frame shows one
    // cell); once it is uploaded whole, or drawn whole, it is drawn from the whole.
    bool drawsInParts(const fw::Texture& texture, int w, int h) const;
    // Whether an unread texture of which a w x h region is drawn will be read whole for its
    // upload (not drawn in parts, no copy held yet), so reading it whole now reads it once.
    bool readsWholeForUpload(const fw::Texture& texture, int w, int h) const;
    // The region x, y, w, h (inside the texture) of the texture's pixels, premultiplied, read
    // back from the renderer's copy when the texture let go of its own (a texture drawn only
    // through derived copies is never uploaded and keeps its pixels), or read on its own when
    // the texture's pixels are unread.
    fw::PixelBuffer region(const fw::Texture& texture, int x, int y, int w, int h);
    // The renderer's copy of a texture that let go of its pixels, which region() reads back;
    // nullptr when there is none to read.
    SDL_Texture* readableUpload(const fw::Texture& texture) const;
    // What the region covers, read where the renderer's copy holds it (no copy of its pixels);
    // nothing when there is no such copy.
    std::optional<Coverage> coverageOfUpload(const fw::Texture& texture, int x, int y, int w, int h);
    // The same region, read once and kept while asked for frame after frame (see KeptRegions):
    // the reference serves until the next frame begins.
    const fw::PixelBuffer& keptRegion(const fw::Texture& texture, int x, int y, int w, int h);
    // The pixels a turned sprite of `texture`'s `region` samples, and where the region lies in
    // them; `heldForTheFrame`: they stay as they are until the frame ends.
    const fw::PixelBuffer& sampledPixels(const fw::Texture& texture, const PixelBox& region, bool heldForTheFrame,
                                         PixelBox& from);
    // The region x, y, w, h of the texture with its colour channels multiplied by `tint`
    // (0xRRGGBB), at full opacity (a faded draw modulates it as it blends).
    SDL_Texture* tinted(const fw::Texture& texture, int x, int y, int w, int h, std::uint32_t tint);
    // What the region x, y, w, h of the texture covers (found once per region and generation).
    Coverage coverage(const fw::Texture& texture, int x, int y, int w, int h);
    // The region, tinted as tinted() makes it (full opacity), stretched to dw x dh pixels the way
    // the renderer stretches a copy (linear filtering), and what the stretched copy covers.
    // The texture is nullptr the first time a copy is asked for (unless `now`), and when it cannot
    // be made.
    struct Scaled {
        SDL_Texture* texture = nullptr;
        Coverage coverage;
    };
    Scaled scaled(const fw::Texture& texture, int x, int y, int w, int h, std::uint32_t tint, int dw, int dh,
                  bool now = false);
    // The picture for `key`, drawn by `draw` (premultiplied pixels) when it is not held yet.
    SDL_Texture* picture(const std::string& key, const std::function<fw::PixelBuffer()>& draw);
    // The same, with what the picture covers: its visible box, and `opaque` when every pixel of
    // that box has full alpha (such a part may be written without blending).
    SDL_Texture* picture(const std::string& key, const std::function<fw::PixelBuffer()>& draw, Coverage& coverage);
    // The rows of picture `key` as its texture would hold them, made by `rows` (nothing when they
    // do not come), kept while a frame of the last kKeepFrames asked for them: a picture of one
    // colour a row written into the frame row by row needs them in every frame that shows it.
    std::shared_ptr<const StraightRows> straightRowsOf(const std::string& key,
                                                       const std::function<std::optional<RowColours>()>& rows);
    // The same, made from `rows` when they come (a picture of one colour a row) and textures are
    // written where they lie: each row written straight into the texture, band by band, and the
    // coverage found from the colours, with no image painted, read over and copied (a backdrop
    // band's gradient of four megapixels entering view at 1536x2048 cost its frame 20-35 ms so).
    // The words and coverage are those of the image the rows describe. Else drawn by `draw`.
    SDL_Texture* picture(const std::string& key, const std::function<std::optional<RowColours>()>& rows,
                         const std::function<fw::PixelBuffer()>& draw, Coverage& coverage);
    // A sprite picture for `key` holding at least `part` of its box, painted by `paint` (straight
    // pixels of a part, rows `pitchWords` apart) when none held does; the part it holds, and the
    // part of it with any alpha. It lies at the top-left of the texture, which may be larger. A
    // sprite that spins, fades or moves by parts of a pixel asks for a new one every frame: those
    // go as soon as two frames passed without them, so they never pile up (see SpritePictures).
    using SpritePainter = SpritePictures::Painter;
    SpritePictures::Picture spritePicture(const SpriteKey& key, int boxW, int boxH, const PixelBox& part,
                                          const SpritePainter& paint);
    // Whether the sprite picture for `key` is worth making and keeping (see SpritePictures).
    bool spritePictureWorthKeeping(const SpriteKey& key) { return spritePictures_.worthKeeping(key, frame_); }
    // The whole box's picture for `key`, painted ahead of the frames that show it
    // (SpritePictures::pictureAhead).
    bool spritePictureAhead(const SpriteKey& key, int boxW, int boxH, const SpritePainter& paint) {
        return spritePictures_.pictureAhead(key, boxW, boxH, frame_, paint);
    }
    // Ends a frame: textures of sprite pictures that went and were not painted over are destroyed.
    void endFrame();
    // A render-target texture of w x h pixels for the stencil layer at `depth`; `created` says it
    // is new (its pixels undefined): a layer kept from before holds what its last user left.
    SDL_Texture* layer(std::size_t depth, int w, int h, bool& created);
    // The same layer as w x h words in memory, which the canvas draws into itself; clear when
    // made, and kept clear by its users as the textures are.
    std::uint32_t* memoryLayer(std::size_t depth, int w, int h);
    // A streaming texture of w x h pixels for composited stencils.
    SDL_Texture* scratch(int w, int h);
    // The stencil clip composited from exactly these calls, threshold and inversion, and the
    // target pixels it covers (nullptr when none is kept).
    SDL_Texture* keptComposite(const FrameRecorder& calls, float alphaThreshold, bool inverted, PixelBox& box);
    // A kept composite not drawn yet in this frame whose calls pair with these, with this
    // threshold and inversion (FrameRecorder::changesWithin), and reach what its calls reached
    // moved: its handle, its box, the rows these calls lie further down and where they change it
    // (target pixels, their place); -1 for none. Then `followed` is one whose calls pair with
    // these but reach elsewhere (the clip scrolling across the target's edge), or -1.
    int likeComposite(const FrameRecorder& calls, float alphaThreshold, bool inverted, PixelBox& box, int& rows,
                      DirtyRegion& changed, int& followed);
    // Composite `handle` made the one of `calls` at `box` (its size unchanged). Returns it.
    SDL_Texture* remakeComposite(int handle, FrameRecorder calls, const PixelBox& box);
    // `part` of composite `handle` (inside its box) written anew from straight pixels, part.w * part.h.
    void writeComposite(int handle, const PixelBox& part, const std::uint32_t* straightPixels);
    // How many stencil clips were composited whole so far (the others drawn from kept composites).
    std::uint64_t compositesMadeWhole() const { return compositesMadeWhole_; }
    // How many textures were made for them (the others took spares).
    std::uint64_t compositeTexturesMade() const { return compositeTexturesMade_; }
    // Keeps the composite of `calls` at `box`, its straight pixels written by `write` (rows
    // `pitchWords` apart) straight into its texture: on the software renderer one a composite
    // that went left (at least the box's size: only its top-left box.w x box.h part is the
    // composite), which SDL neither clears nor maps anew. Returns the texture.
    using CompositeWriter = std::function<void(std::uint32_t* straightPixels, int pitchWords)>;
    struct NewComposite {
        // A texture made anew holds at least this much: the whole clip, of which the target shows
        // the box while it scrolls into view (its next, larger boxes find it among the spares).
        int roomW = 0, roomH = 0;
        // The kept composite these calls follow, changed all over (a conveyor's pieces moved on):
        // it goes first, leaving its texture among the spares.
        const SDL_Texture* replaces = nullptr;
    };
    SDL_Texture* keepComposite(FrameRecorder calls, float alphaThreshold, bool inverted, const PixelBox& box,
                               const CompositeWriter& write, const NewComposite& made);
    // The parts a kept composite's texture can be copied in (CoverageParts), when they are known:
    // a clip's box is mostly clear around a turned stencil (a beam's), whose clear parts a copy
    // in parts leaves out and whose opaque ones it copies straight.
    std::shared_ptr<const CoverageParts> compositeParts(const SDL_Texture* texture) const;
    // The texture of composite `handle`.
    const SDL_Texture* compositeTexture(int handle) const {
        return composites_.at(static_cast<std::size_t>(handle)).texture.get();
    }

    // Called before a texture drawn earlier is replaced or destroyed within a frame (an image
    // whose pixels changed): a canvas that holds draws back makes them first.
    void setBeforeTextureChanges(std::function<void()> call) { beforeTextureChanges_ = std::move(call); }

    // Textures held.
    std::size_t size() const;

private:
    struct Entry {
        SdlTexturePtr texture;
        std::uint64_t generation = 0;
        std::uint64_t lastFrame = 0;
    };
    struct PlainEntry : Entry {
        // The texture released its pixels to this copy: kept while the texture lives.
        bool keepsPixels = false;
        bool owned = false;  // the texture lives in a shared_ptr, so `owner` tells when it goes
        std::weak_ptr<const fw::Texture> owner;
    };
    struct PictureEntry : Entry {
        Coverage coverage;  // the visible box, opaque when all of it is
    };
    struct TintKey {
        std::uint64_t id;
        int x, y, w, h;
        std::uint32_t tint;  // 0xRRGGBB
        bool operator==(const TintKey&) const = default;
        // The region (x, y, w, h) of image `id` in `tint` (0xRRGGBB).
        static TintKey of(std::uint64_t id, int x, int y, int w, int h, std::uint32_t tint) {
            return {id, x, y, w, h, tint & 0xFFFFFFu};
        }
    };
    struct TintKeyHash {
        std::size_t operator()(const TintKey& k) const;
    };
    struct ScaledKey {
        TintKey region;
        int w, h;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    struct ScaledEntry : Entry {
        Coverage coverage;
        int asked = 0;
    };
    struct CoverageEntry {
        Coverage coverage;
        std::uint64_t generation = 0;
        std::uint64_t lastFrame = 0;
    };

    SdlTexturePtr upload(const std::uint32_t* straightPixels, int w, int h, int pitchBytes = 0) const;
    // The region of the texture, straight and tinted (straightRegion()), taken from the texture's
    // pixels where it holds them.
    std::vector<std::uint32_t> straightOf(const fw::Texture& texture, int x, int y, int w, int h, std::uint32_t tint);
    // The same, for a stretched copy or a tinted copy of an image whose pixels are not held: from
    // the region's tinted copy where one is held.
    std::vector<std::uint32_t> straightForStretch(const fw::Texture& texture, int x, int y, int w, int h,
                                                  std::uint32_t tint);
    // The region of the texture, tinted as straightRegion() makes it, uploaded as upload() does;
    // written straight into the new texture from the texture's pixels where it can (no copies of a
    // full-window image on the way).
    SdlTexturePtr uploadRegion(const fw::Texture& texture, int x, int y, int w, int h, std::uint32_t tint);
    // A streaming texture of the image, straight, that can be read back (see region()).
    SdlTexturePtr uploadReadable(const fw::PixelBuffer& image) const;
    // The texture's entry in plain_, uploaded and taking over its pixels where it can.
    PlainEntry& held(const fw::Texture& texture);
    void evictPlain();
    // The stretched copy of the straight region, and what it covers.
    SdlTexturePtr stretch(const std::vector<std::uint32_t>& straight, int w, int h, int dw, int dh,
                          Coverage& coverage);
    // The same, stretched straight into the top-left dw x dh pixels of a spare streaming texture
    // that fits, or of a new one (software renderer).
    SdlTexturePtr stretchInPlace(SDL_Surface& source, int dw, int dh, Coverage& coverage);
    // The texture of a picture of one colour a row, and its coverage.
    SdlTexturePtr writtenRows(const RowColours& rows, Coverage& coverage) const;
    // Notes a picture just made, of `pixels` pixels, among the large ones when it is.
    void notePictureMade(const std::string& key, std::int64_t pixels);
    // A streaming texture of w x h written where it lies by `write` (its pixels and pitch in
    // words), made ready to blend; none when it cannot be made or `write` fails. `reused`: a
    // texture of at least w x h whose top-left part is written instead of a new one.
    SdlTexturePtr writtenInPlace(int w, int h, const std::function<bool(std::uint32_t*, int)>& write,
                                 SdlTexturePtr reused = nullptr) const;
    // A scaled copy's entry goes: its texture, drawn in no held draw, is kept to be stretched into.
    void retire(ScaledEntry& entry);
    template <typename Other>
    static void retire(Other&) {}
    // The smallest spare texture of at least w x h, taken out of the spares; none when none fits.
    SdlTexturePtr spareFitting(int w, int h);
    // The same out of `spares`, of at most `mostArea` pixels.
    static SdlTexturePtr smallestFitting(std::vector<SdlTexturePtr>& spares, int w, int h, std::int64_t mostArea);
    template <typename Map>
    void evict(Map& map);
    // The same, but entries for which `keep(key)` holds stay.
    template <typename Map, typename Keep>
    void evict(Map& map, const Keep& keep);
    // The tinted copy `copy` of the whole of `texture`, at full opacity, was just made: the texture
    // lets go of its pixels to it when it can read them again and has not done so before.
    void holdPixelsInTintedCopy(const fw::Texture& texture, const TintKey& copy);
    // Tinted copies that hold their textures' pixels go as soon as their textures are gone.
    void forgetGoneTintedHolders();
    void beforeHeldTextureChanges() const;

    SDL_Renderer* renderer_;
    std::function<void()> beforeTextureChanges_;
    // The upload made ahead in parts, until plain() takes it.
    std::unique_ptr<UploadInParts> uploading_;
    std::unique_ptr<UploadInParts> tinting_;  // tintedAhead()'s copy under way
    std::uint64_t frame_ = 0;
    // Whether a streaming texture reads back what was written into it (SDL's software and OpenGL
    // renderers keep its pixels in memory); if not, textures keep their own pixels.
    bool readsBack_ = false;
    bool software_ = false;  // SDL's software renderer
    std::unordered_map<std::uint64_t, PlainEntry> plain_;
    std::unordered_map<TintKey, Entry, TintKeyHash> tinted_;
    std::unordered_map<ScaledKey, ScaledEntry, ScaledKeyHash> scaled_;
    // Textures of scaled copies that went (see retire), at most kSpareTextures.
    static constexpr std::size_t kSpareTextures = 32;
    std::vector<SdlTexturePtr> spareTextures_;
    // Textures that let go of their pixels to a tinted copy of their whole image, by id (see
    // holdPixelsInTintedCopy); such a texture's coverages stay with the copy.
    struct TintedHolder {
        std::weak_ptr<const fw::Texture> owner;
        TintKey copy;
    };
    std::unordered_map<std::uint64_t, TintedHolder> tintedHolders_;
    std::unordered_map<TintKey, CoverageEntry, TintKeyHash> coverages_;  // the tint field unused (0)
    KeptRegions keptRegions_;
    std::unordered_map<std::string, PictureEntry> pictures_;
    struct RowsEntry {
        std::shared_ptr<const StraightRows> rows;  // null: the picture does not come as rows
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<std::string, RowsEntry> straightRows_;
    // The pictures of kLargePicturePixels or more, looked at every frame.
    struct LargePicture {
        std::string key;
        std::int64_t pixels = 0;
    };
    std::vector<LargePicture> largePictures_;
    void evictLargePictures();
    SpritePictures spritePictures_;
    struct Composite {
        FrameRecorder calls{0, 0, 1.0f};
        float alphaThreshold = 0.0f;
        bool inverted = false;
        PixelBox box;
        SdlTexturePtr texture;
        std::uint64_t lastFrame = 0;
        std::shared_ptr<const CoverageParts> parts;  // found as it was made whole
    };

    // Whether a large texture of `bytes` is made now: once the pool's spare memory holds it, or
    // once it waited as kFramesWaitedForMemory says.
    bool spareMemoryReady(std::int64_t bytes);
    // The frame each size of texture waiting for spare memory was first asked for in.
    std::unordered_map<std::int64_t, std::uint64_t> spareAskedSince_;

    // Textures of composites that went, not drawn since: the next composites'. Kept from frame
    // to frame while one was taken in the last kSpareFrames frames.
    std::vector<SdlTexturePtr> compositeSpares_;
    std::uint64_t compositeSpareTaken_ = 0;
    static constexpr std::uint64_t kSpareFrames = 30;
    static constexpr std::int64_t kSpareCompositeBytes = std::int64_t{32} << 20;
    // A composite's texture is made this many pixels wider and higher at most than its box.
    static constexpr int kCompositeStep = 64;
    std::vector<SdlTexturePtr> layers_;
    struct MemoryLayer {
        PixelWords words;
        int w = 0, h = 0;
    };
    std::vector<MemoryLayer> memoryLayers_;
    SdlTexturePtr scratch_;
    std::vector<Composite> composites_;
    std::uint64_t compositesMadeWhole_ = 0;
    std::uint64_t compositeTexturesMade_ = 0;
    std::vector<std::uint32_t> clearRows_;
};

}  // namespace render
