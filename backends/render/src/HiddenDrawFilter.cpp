#include "HiddenDrawFilter.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "render/RowBands.h"

namespace render {
namespace {

// As SDL_IntersectRect finds it (nothing when either is empty), without a call into SDL: asked
// twice for every held draw, a falling flake's among them.
SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return {0, 0, 0, 0};
    const int left = std::max(a.x, b.x), right = std::min(a.x + a.w, b.x + b.w);
    const int top = std::max(a.y, b.y), bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

bool isEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

}  // namespace

HiddenDrawFilter::HiddenDrawFilter(SDL_Renderer* renderer, int w, int h)
    : renderer_(renderer),
      width_(std::max(w, 0)),
      height_(std::max(h, 0)),
      columns_((width_ + kCell - 1) / kCell),
      rows_((height_ + kCell - 1) / kCell),
      hidden_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

void HiddenDrawFilter::hold(Draw draw) {
    draw.clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (draw.clipped) SDL_RenderGetClipRect(renderer_, &draw.clip);
    const SDL_Rect target{0, 0, width_, height_};
    draw.reach = intersection(draw.kind == Kind::Clear ? target : draw.destination, target);
    // A clear ignores the clip rectangle, as SDL's does.
    if (draw.clipped && draw.kind != Kind::Clear) draw.reach = intersection(draw.reach, draw.clip);
    if (isEmpty(draw.reach)) return;  // SDL would change no pixel
    draws_.push_back(draw);
}

void HiddenDrawFilter::copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* destination,
                            SDL_RendererFlip flip, bool opaque) {
    Draw draw;
    draw.opaque = opaque;
    draw.kind = Kind::Copy;
    draw.texture = texture;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    draw.source = source != nullptr ? *source : SDL_Rect{0, 0, w, h};
    draw.destination = destination != nullptr ? *destination : SDL_Rect{0, 0, width_, height_};
    draw.flip = flip;
    SDL_GetTextureBlendMode(texture, &draw.blend);
    SDL_GetTextureColorMod(texture, &draw.colour.r, &draw.colour.g, &draw.colour.b);
    SDL_GetTextureAlphaMod(texture, &draw.colour.a);
    // The source must lie inside the texture for a cut piece to take the pixels the whole copy puts.
    const SDL_Rect inside = intersection(draw.source, {0, 0, w, h});
    draw.cut = flip == SDL_FLIP_NONE && draw.source.w == draw.destination.w && draw.source.h == draw.destination.h &&
               inside.x == draw.source.x && inside.y == draw.source.y && inside.w == draw.source.w &&
               inside.h == draw.source.h;
    hold(draw);
}

void HiddenDrawFilter::fill(const SDL_Rect& rect) {
    Draw draw;
    draw.kind = Kind::Fill;
    draw.destination = rect;
    SDL_GetRenderDrawBlendMode(renderer_, &draw.blend);
    SDL_GetRenderDrawColor(renderer_, &draw.colour.r, &draw.colour.g, &draw.colour.b, &draw.colour.a);
    draw.cut = true;
    hold(draw);
}

void HiddenDrawFilter::paint(const SDL_Rect& destination, Painter paint, bool opaque) {
    Draw draw;
    draw.opaque = opaque;
    draw.kind = Kind::Paint;
    draw.destination = destination;
    draw.blend = SDL_BLENDMODE_BLEND;
    draw.cut = true;
    draw.painter = static_cast<std::uint32_t>(painters_.size());
    painters_.push_back(std::move(paint));
    hold(draw);
}

void HiddenDrawFilter::clear() {
    Draw draw;
    draw.kind = Kind::Clear;
    draw.destination = {0, 0, width_, height_};
    SDL_GetRenderDrawColor(renderer_, &draw.colour.r, &draw.colour.g, &draw.colour.b, &draw.colour.a);
    hold(draw);
}

bool HiddenDrawFilter::everyCellHidden(const SDL_Rect& r) const {
    const int left = r.x / kCell, right = (r.x + r.w - 1) / kCell;
    for (int row = r.y / kCell; row <= (r.y + r.h - 1) / kCell; ++row) {
        const std::uint8_t* cells = hidden_.data() + static_cast<std::ptrdiff_t>(row) * columns_;
        for (int col = left; col <= right; ++col) {
            if (cells[col] == 0) return false;
        }
    }
    return true;
}

void HiddenDrawFilter::hideCellsInside(const SDL_Rect& r) {
    // Only cells wholly inside: a cell the rectangle covers in part still shows what lies under it.
    const int left = (r.x + kCell - 1) / kCell, right = (r.x + r.w) / kCell;  // [left, right)
    const int top = (r.y + kCell - 1) / kCell, bottom = (r.y + r.h) / kCell;
    // The target's last row and column of cells may be cut by its edge: covered to the edge, they count.
    const int rightEnd = r.x + r.w >= width_ ? columns_ : right;
    const int bottomEnd = r.y + r.h >= height_ ? rows_ : bottom;
    for (int row = top; row < bottomEnd; ++row) {
        std::uint8_t* cells = hidden_.data() + static_cast<std::ptrdiff_t>(row) * columns_;
        std::fill(cells + left, cells + std::max(left, rightEnd), std::uint8_t{1});
    }
}

void HiddenDrawFilter::cutToWhatShows(Draw& draw) {
    const SDL_Rect& r = draw.reach;
    draw.firstPiece = static_cast<std::uint32_t>(pieces_.size());
    const int left = r.x / kCell, right = (r.x + r.w - 1) / kCell;
    for (int row = r.y / kCell; row <= (r.y + r.h - 1) / kCell; ++row) {
        const std::uint8_t* cells = hidden_.data() + static_cast<std::ptrdiff_t>(row) * columns_;
        int first = left;
        while (first <= right && cells[first] != 0) ++first;
        if (first > right) continue;
        int last = right;
        while (cells[last] != 0) --last;
        const int x0 = std::max(r.x, first * kCell), x1 = std::min(r.x + r.w, (last + 1) * kCell);
        const int y0 = std::max(r.y, row * kCell), y1 = std::min(r.y + r.h, (row + 1) * kCell);
        if (pieces_.size() > draw.firstPiece) {
            SDL_Rect& above = pieces_.back();
            if (above.x == x0 && above.w == x1 - x0 && above.y + above.h == y0) {
                above.h += y1 - y0;
                continue;
            }
        }
        pieces_.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    draw.pieces = static_cast<std::uint32_t>(pieces_.size()) - draw.firstPiece;
    draw.shown = draw.pieces > 0;
}

void HiddenDrawFilter::findHidden() {
    std::fill(hidden_.begin(), hidden_.end(), std::uint8_t{0});
    pieces_.clear();
    for (auto it = draws_.rbegin(); it != draws_.rend(); ++it) {
        Draw& draw = *it;
        if (draw.cut) {
            cutToWhatShows(draw);
        } else {
            draw.shown = !everyCellHidden(draw.reach);
        }
        // Written without blending, every pixel of its reach is replaced (a stretched or flipped
        // copy is not counted on).
        const bool replaces = draw.kind == Kind::Clear || (draw.cut && (draw.blend == SDL_BLENDMODE_NONE || draw.opaque));
        if (replaces) hideCellsInside(draw.reach);
    }
}

bool HiddenDrawFilter::mirroredRows(const Draw& draw, RowsWrite& rows) {
    // SDL's software renderer flips the region into a fresh surface for every such copy, then
    // blits it; written directly, the same words cost no allocation.
    const bool unmodulated = draw.colour.r == 255 && draw.colour.g == 255 && draw.colour.b == 255 && draw.colour.a == 255;
    if (!directCopy_ || !unmodulated || draw.blend != SDL_BLENDMODE_BLEND || draw.source.w != draw.destination.w ||
        draw.source.h != draw.destination.h) {
        return false;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(draw.texture, nullptr, nullptr, &w, &h);
    const SDL_Rect inside = intersection(draw.source, {0, 0, w, h});
    if (inside.x != draw.source.x || inside.y != draw.source.y || inside.w != draw.source.w || inside.h != draw.source.h) {
        return false;
    }
    const SDL_Rect& piece = draw.reach;  // inside the clip and the target
    if (piece.w <= 0 || piece.h <= 0) {
        rows = {};
        return true;
    }
    // The source of the piece lies as far from the region's far side as the piece from the near one.
    const bool flipX = (draw.flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (draw.flip & SDL_FLIP_VERTICAL) != 0;
    const SDL_Rect& d = draw.destination;
    const int skipX = flipX ? d.x + d.w - (piece.x + piece.w) : piece.x - d.x;
    const int skipY = flipY ? d.y + d.h - (piece.y + piece.h) : piece.y - d.y;
    const SDL_Rect from{draw.source.x + skipX, draw.source.y + skipY, piece.w, piece.h};
    return directCopy_(draw.texture, from, piece, true, draw.opaque, 255, draw.flip, rows);
}

bool HiddenDrawFilter::directPiece(const Draw& draw, const SDL_Rect& part, DirectPiece& out) {
    out = {};
    switch (draw.kind) {
        case Kind::Clear: return directFill_ && directFill_({0, 0, width_, height_}, draw.colour, out.rows);
        case Kind::Fill: return draw.blend == SDL_BLENDMODE_NONE && directFill_ && directFill_(part, draw.colour, out.rows);
        case Kind::Paint:
            out.painter = draw.painter;
            out.piece = part;
            return true;
        case Kind::Copy: {
            if (draw.flip != SDL_FLIP_NONE) return mirroredRows(draw, out.rows);
            if (!draw.cut) return false;
            // A piece of a copy at its size: the same offset in the source.
            const SDL_Rect from{draw.source.x + (part.x - draw.destination.x),
                                draw.source.y + (part.y - draw.destination.y), part.w, part.h};
            const bool plainColour = draw.colour.r == 255 && draw.colour.g == 255 && draw.colour.b == 255;
            const bool blended = draw.blend == SDL_BLENDMODE_BLEND;
            // Faded (a fade's copy at an opacity below full) only when blended.
            const bool plainBlend = blended || (draw.blend == SDL_BLENDMODE_NONE && draw.colour.a == 255);
            return directCopy_ && plainColour && plainBlend &&
                   directCopy_(draw.texture, from, part, blended, draw.opaque, draw.colour.a, SDL_FLIP_NONE, out.rows);
        }
    }
    return false;
}

void HiddenDrawFilter::render(const Draw& draw, const SDL_Rect& part) {
    switch (draw.kind) {
        case Kind::Clear:
            // A clear writes every pixel of the target, whatever the clip.
            SDL_SetRenderDrawColor(renderer_, draw.colour.r, draw.colour.g, draw.colour.b, draw.colour.a);
            SDL_RenderClear(renderer_);
            break;
        case Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer_, draw.blend);
            SDL_SetRenderDrawColor(renderer_, draw.colour.r, draw.colour.g, draw.colour.b, draw.colour.a);
            SDL_RenderFillRect(renderer_, &part);
            break;
        case Kind::Paint: break;  // always direct
        case Kind::Copy: {
            SDL_SetTextureBlendMode(draw.texture, draw.blend);
            SDL_SetTextureColorMod(draw.texture, draw.colour.r, draw.colour.g, draw.colour.b);
            SDL_SetTextureAlphaMod(draw.texture, draw.colour.a);
            if (draw.flip != SDL_FLIP_NONE) {
                SDL_RenderCopyEx(renderer_, draw.texture, &draw.source, &draw.destination, 0.0, nullptr, draw.flip);
                break;
            }
            if (!draw.cut) {
                SDL_RenderCopy(renderer_, draw.texture, &draw.source, &draw.destination);
                break;
            }
            const SDL_Rect from{draw.source.x + (part.x - draw.destination.x), draw.source.y + (part.y - draw.destination.y),
                                part.w, part.h};
            SDL_RenderCopy(renderer_, draw.texture, &from, &part);
            break;
        }
    }
}

void HiddenDrawFilter::writeDirectInBands(const std::vector<DirectPiece>& pieces) {
    // The rows the pieces reach, and the pixels they write: a frame that changed in a small part
    // (a fish tank) is not handed to the helpers.
    int firstRow = height_, endRow = 0;
    std::int64_t pixels = 0;
    for (const DirectPiece& piece : pieces) {
        const int y = piece.painter != kNoPainter ? piece.piece.y : piece.rows.top;
        const int h = piece.painter != kNoPainter ? piece.piece.h : piece.rows.rows.height;
        const int w = piece.painter != kNoPainter ? piece.piece.w : piece.rows.rows.width;
        if (h <= 0 || w <= 0) continue;
        firstRow = std::min(firstRow, y);
        endRow = std::max(endRow, y + h);
        pixels += static_cast<std::int64_t>(w) * h;
    }
    if (firstRow >= endRow) return;
    // What the renderer still holds goes onto the target first: the pieces land in call order.
    SDL_RenderFlush(renderer_);
    const int rowsReached = endRow - firstRow;
    const int meanWidth = static_cast<int>(std::min<std::int64_t>(pixels / rowsReached, std::numeric_limits<int>::max()));
    RowBands::shared().runPixelRows(rowsReached, std::max(1, meanWidth), [this, &pieces, firstRow](int fromRow, int toRow) {
        const int from = firstRow + fromRow, to = firstRow + toRow;
        for (const DirectPiece& piece : pieces) {
            if (piece.painter != kNoPainter) {
                const int top = std::max(from, piece.piece.y), bottom = std::min(to, piece.piece.y + piece.piece.h);
                if (top < bottom) painters_[piece.painter]({piece.piece.x, top, piece.piece.w, bottom - top});
                continue;
            }
            const RowsWrite& rows = piece.rows;
            rows.writeBand(std::max(from, rows.top) - rows.top, std::min(to, rows.top + rows.rows.height) - rows.top);
        }
    });
}

bool HiddenDrawFilter::writeInRuns() {
    direct_.clear();
    bool rendered = false;
    bool clipSet = false, clipped = false;
    SDL_Rect clip{};
    const auto make = [&](const Draw& draw, const SDL_Rect& part) {
        // A paint is always the canvas's own; copies, fills and clears where it writes its target.
        DirectPiece piece;
        if (directPiece(draw, part, piece)) {
            direct_.push_back(std::move(piece));
            return;
        }
        // The run before it lands first.
        writeDirectInBands(direct_);
        direct_.clear();
        const bool sameClip = clipSet && clipped == draw.clipped &&
                              (!clipped || (clip.x == draw.clip.x && clip.y == draw.clip.y && clip.w == draw.clip.w &&
                                            clip.h == draw.clip.h));
        if (!sameClip) {
            SDL_RenderSetClipRect(renderer_, draw.clipped ? &draw.clip : nullptr);
            clipSet = true;
            clipped = draw.clipped;
            clip = draw.clip;
        }
        render(draw, part);
        rendered = true;
    };
    for (const Draw& draw : draws_) {
        if (!draw.shown) continue;
        if (!draw.cut) {
            make(draw, draw.destination);
            continue;
        }
        for (std::uint32_t i = 0; i < draw.pieces; ++i) make(draw, pieces_[draw.firstPiece + i]);
    }
    writeDirectInBands(direct_);
    direct_.clear();
    return rendered;
}

void HiddenDrawFilter::flush() {
    if (draws_.empty()) {
        painters_.clear();  // of paints that reached no pixel
        return;
    }
    SDL_Color drawColour{};
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawColor(renderer_, &drawColour.r, &drawColour.g, &drawColour.b, &drawColour.a);
    SDL_GetRenderDrawBlendMode(renderer_, &drawBlend);
    const bool wasClipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_Rect clipBefore{};
    if (wasClipped) SDL_RenderGetClipRect(renderer_, &clipBefore);

    findHidden();
    const bool rendered = writeInRuns();
    draws_.clear();
    pieces_.clear();
    painters_.clear();
    if (!rendered) return;  // the renderer's state was not touched

    SDL_RenderSetClipRect(renderer_, wasClipped ? &clipBefore : nullptr);
    SDL_SetRenderDrawColor(renderer_, drawColour.r, drawColour.g, drawColour.b, drawColour.a);
    SDL_SetRenderDrawBlendMode(renderer_, drawBlend);
}

}  // namespace render
