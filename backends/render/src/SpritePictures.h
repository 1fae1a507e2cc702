#pragma once
// Sprite pictures: sprites painted through a turned or skewed transform (software renderer), each
// in a streaming texture of its own, held only while drawn in one of the last two frames. Falling
// snow asks for a new picture for every flake in every frame, so what a frame costs here matters:
//   - a picture that goes leaves its texture to the next picture that fits it, so a spinning
//     sprite makes no texture per frame; spares nobody takes for a while are destroyed;
//   - when each picture was last drawn is kept in one array, so finding the ones that went reads
//     no picture that stays;
//   - each picture knows the part of it with any alpha: only that part is copied (the rest would
//     leave the target as it is);
//   - a picture may hold only part of its sprite's box (the part that can show): a part inside
//     the one held is found in it (every part is the same pixels, TurnedSpriteRaster::paintPart);
//     one reaching beyond it is painted around it where the texture has room for the whole box
//     (boxes up to kMostBoxPixels get one: a sprite scrolling into view grows its part step by
//     step), else painted anew in its place;
//   - a picture asked for in no frame before is better painted straight onto the target, where
//     that can be done (worthKeeping): only one asked for again, frame after frame, is kept;
//   - a picture painted ahead (pictureAhead) is held for a while before its first draw.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "SdlHandles.h"
#include "ShapePainter.h"
#include "SpriteKey.h"

namespace render {

class SpritePictures {
public:
    explicit SpritePictures(SDL_Renderer* renderer) : renderer_(renderer) {}
    SpritePictures(const SpritePictures&) = delete;
    SpritePictures& operator=(const SpritePictures&) = delete;

    struct Picture {
        SDL_Texture* texture = nullptr;  // nullptr when none could be made
        PixelBox part;                   // the part of the box it holds (box pixels)
        PixelBox visible;                // the part with any alpha, inside `part` (box pixels)
        int originX = 0, originY = 0;    // the box pixel at the texture's (0, 0)
    };
    // Straight pixels of `part` of the box into rows `pitchWords` apart.
    using Painter = std::function<void(std::uint32_t* pixels, int pitchWords, const PixelBox& part)>;

    // A picture for `key` (of a boxW x boxH box) in frame `frame` holding at least `part` of
    // the box (box pixels), painted by `paint` where none held does.
    Picture picture(const SpriteKey& key, int boxW, int boxH, const PixelBox& part, std::uint64_t frame,
                    const Painter& paint);
    // Boxes up to this many pixels get a texture of their whole box, whatever part is asked for.
    static constexpr std::int64_t kMostBoxPixels = std::int64_t{1} << 20;
    // A picture of the whole boxW x boxH box of `key`, painted by `paint` ahead of the frames that
    // will show it (drawing ahead, in frame `frame`), unless one is held; it is held for the next
    // kAheadFrames frames whether drawn or not. Boxes over kMostBoxPixels are left to the frames
    // that show them. Whether the picture is held now.
    bool pictureAhead(const SpriteKey& key, int boxW, int boxH, std::uint64_t frame, const Painter& paint);
    static constexpr std::uint64_t kAheadFrames = 60;
    // Whether the picture for `key` is held, or was asked for in the frame before `frame`: one
    // that is not (a flake turning and moving each frame) will likely not be asked for again.
    // Notes that it was asked for in `frame`.
    bool worthKeeping(const SpriteKey& key, std::uint64_t frame);
    // Frame `frame` begins: pictures not drawn in the two frames before it go, their textures
    // kept as spares until the frame ends.
    void beginFrame(std::uint64_t frame);
    // Pictures replaced after they were drawn in the frame become spares. Spares stay for the
    // next frames' pictures (a texture made anew is pages the system must map and SDL clears)
    // while one was taken in the last kSpareFrames frames, within kSpareBytes, the largest going
    // first.
    void endFrame();
    static constexpr std::uint64_t kSpareFrames = 30;
    static constexpr std::int64_t kSpareBytes = std::int64_t{32} << 20;
    void clear();
    // Textures held, spares included.
    std::size_t size() const { return byKey_.size() + spares_.size() + drawnBefore_.size(); }

private:
    struct Entry {
        SdlTexturePtr texture;
        int w = 0, h = 0;  // the texture's size; the picture may use less
        PixelBox part;     // of the box, painted
        PixelBox visible;  // of the box
        int originX = 0, originY = 0;  // the box pixel at the texture's (0, 0)
        std::size_t age = 0;  // its place in ages_
    };
    using Map = std::unordered_map<SpriteKey, Entry, SpriteKey::Hash>;
    struct Age {
        std::uint64_t lastFrame = 0;  // later than the frame for a picture painted ahead
        Map::value_type* entry = nullptr;  // elements stay where they are when the map rehashes
    };

    // A texture that holds w x h: a spare of the frame, else a new one.
    Entry texture(int w, int h);
    // Paints `region` (box pixels, on the texture) into `entry`'s texture and notes what of it
    // has any alpha; false (and an error logged) when it cannot be locked.
    bool paintRegion(Entry& entry, const PixelBox& region, const Painter& paint);
    // `entry` holds `part` alone, painted at the texture's top-left.
    bool paintInto(Entry& entry, const PixelBox& part, const Painter& paint);
    // `entry`, whose texture holds the whole box, holds the box's smallest part holding both its
    // part and `part`: what it lacks is painted around what it holds, which stays as it is.
    bool paintAround(Entry& entry, const PixelBox& part, const Painter& paint);
    static Picture pictureOf(const Entry& entry) {
        return {entry.texture.get(), entry.part, entry.visible, entry.originX, entry.originY};
    }
    // Removes ages_[i], moving the last one into its place.
    void dropAge(std::size_t i);

    SDL_Renderer* renderer_;
    Map byKey_;
    std::vector<Age> ages_;
    std::vector<Entry> spares_;
    std::uint64_t frame_ = 0;           // the frame begun last
    std::uint64_t spareTaken_ = 0;      // the last frame a picture took a spare
    // Textures of pictures replaced after they were drawn in this frame: draws held back may
    // still read them, so no picture of the frame takes them.
    std::vector<Entry> drawnBefore_;
    // Hashes of the keys asked for by worthKeeping in this frame, and (sorted) in the frame
    // before; two keys of one hash only make a picture kept that need not be.
    std::vector<std::size_t> askedNow_, askedBefore_;
    std::uint64_t askedFrame_ = 0;
};

}  // namespace render
