#pragma once
// The copies, fills and clears of a frame on an SDL renderer, held back and made in their
// order when the frame ends (or before anything else reaches the target), leaving out the pixels
// that a later draw replaces. A draw without blending (a clear, an opaque fill, an image copied
// straight) or a copy of opaque pixels at full opacity replaces every pixel of its rectangle
// inside its clip, so nothing drawn before it shows there. The map's stacked band pictures hide most of what lies under them.
//
// Hidden pixels are tracked on a grid of kCell x kCell cells: a cell counts as hidden only when a
// later replacing draw covers all of it. A copy at its own size and a fill are cut to what shows:
// each row of cells they cross is trimmed at both ends to its first and last cell that shows, and
// rows trimmed alike are made as one rectangle (a copy of part of an image at its size puts the
// same pixels as the whole copy does there). Any other draw (stretched, flipped) is left out
// only when every cell it touches is hidden. Each draw keeps the clip rectangle, blend mode and
// modulation it was given, read from the renderer and the texture when it was held back.
//
// The textures of held-back copies must not change before the flush: the canvas flushes before
// it draws into another target, and the store replaces no texture drawn in the current frame.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "MirroredRows.h"

namespace render {

class HiddenDrawFilter {
public:
    static constexpr int kCell = 8;

    // Draws onto `renderer`'s current target of w x h pixels (no scaling).
    HiddenDrawFilter(SDL_Renderer* renderer, int w, int h);

    // As SDL_RenderCopy / SDL_RenderCopyEx (no turn) / SDL_RenderFillRect / SDL_RenderClear with
    // the renderer's and the texture's state now.
    // `opaque`: the copied pixels are all opaque and drawn at full opacity, not added, so the
    // copy replaces what is under it whatever its blend mode.
    void copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* destination,
              SDL_RendererFlip flip = SDL_FLIP_NONE, bool opaque = false);
    void fill(const SDL_Rect& rect);
    void clear();
    // A picture blended over `destination` (inside the target) by `paint`, given each piece of
    // it that shows (inside its clip), hiding what lies under it only when `opaque` (every pixel
    // it writes has full alpha and replaces the one under it). The renderer holds no draws when
    // `paint` is called.
    using Painter = std::function<void(const SDL_Rect& piece)>;
    void paint(const SDL_Rect& destination, Painter paint, bool opaque = false);

    // Makes ready the rows of an unscaled copy of `source` onto `destination` (blended or
    // straight, its colour unmodulated; a blended one may be faded to `opacity`), mirrored as
    // `flip` says, written by the filter itself; or answers false and the renderer copies. Given
    // the pieces that show, each inside its clip and the target; `opaque`: every pixel copied has
    // full alpha. The renderer holds no draws once it answered.
    using DirectCopy = std::function<bool(SDL_Texture*, const SDL_Rect& source, const SDL_Rect& destination, bool blended,
                                          bool opaque, std::uint8_t opacity, SDL_RendererFlip flip, RowsWrite& rows)>;
    void setDirectCopy(DirectCopy copy) { directCopy_ = std::move(copy); }
    // Makes ready the rows of `rect` (inside the target) filled with the draw colour as a fill
    // without blending writes it, or answers false and the renderer fills.
    using DirectFill = std::function<bool(const SDL_Rect& rect, SDL_Color colour, RowsWrite& rows)>;
    void setDirectFill(DirectFill fill) { directFill_ = std::move(fill); }

    // Makes the held draws; the renderer's clip rectangle and draw state are left as they were.
    // Each run of pieces that show and are written by the filter or painted (between those the
    // renderer makes) is written in bands of the target's rows, each band all of the run in its
    // order, by RowBands' helpers beside the caller: the same words.
    void flush();
    bool empty() const { return draws_.empty(); }

private:
    enum class Kind : std::uint8_t { Copy, Fill, Clear, Paint };
    struct Draw {
        Kind kind = Kind::Copy;
        SDL_Texture* texture = nullptr;
        SDL_Rect source{}, destination{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_Color colour{255, 255, 255, 255};  // modulation of a copy, colour of a fill or clear
        bool clipped = false;
        SDL_Rect clip{};
        SDL_Rect reach{};  // the destination inside the clip and the target
        bool cut = false;  // a copy at its size or a fill: may be cut to what shows
        bool opaque = false;  // a copy of opaque pixels
        // What of it is made: [firstPiece, firstPiece + pieces) in pieces_ when cut, else all or none.
        std::uint32_t firstPiece = 0, pieces = 0;
        bool shown = true;
        std::uint32_t painter = 0;  // a paint's, in painters_
    };

    void hold(Draw draw);
    // Decides, last draw first, what of each draw shows.
    void findHidden();
    void cutToWhatShows(Draw& draw);
    bool everyCellHidden(const SDL_Rect& r) const;
    void hideCellsInside(const SDL_Rect& r);
    // `part` of `draw` made by the renderer.
    void render(const Draw& draw, const SDL_Rect& part);
    // A piece of a held draw the filter writes itself: rows, or a paint of `piece`.
    struct DirectPiece {
        RowsWrite rows;
        std::uint32_t painter = kNoPainter;
        SDL_Rect piece{};
    };
    static constexpr std::uint32_t kNoPainter = ~0u;
    // `part` of `draw` as a piece the filter writes itself; false when the renderer must draw it.
    bool directPiece(const Draw& draw, const SDL_Rect& part, DirectPiece& out);
    // `pieces`, in call order, written in bands of the rows they reach (each band writes every
    // piece's rows within it, in order), after what the renderer still holds.
    void writeDirectInBands(const std::vector<DirectPiece>& pieces);
    // The pieces that show in call order: each run of pieces the filter writes itself in bands,
    // the rest by the renderer between them; whether the renderer made any.
    bool writeInRuns();
    // A mirrored copy at its size, blended and unmodulated, made ready for the direct copy where
    // it shows; false when it is left to the renderer.
    bool mirroredRows(const Draw& draw, RowsWrite& rows);

    SDL_Renderer* renderer_;
    DirectCopy directCopy_;
    DirectFill directFill_;
    int width_;
    int height_;
    int columns_;
    int rows_;
    std::vector<Draw> draws_;
    std::vector<SDL_Rect> pieces_;
    std::vector<Painter> painters_;
    std::vector<DirectPiece> direct_;  // reused from flush to flush
    std::vector<std::uint8_t> hidden_;  // per cell, rows of columns_
};

}  // namespace render
