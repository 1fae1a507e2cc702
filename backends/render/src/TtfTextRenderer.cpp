#include "TtfTextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RenderLog.h"
#include "platform/Paths.h"

namespace render {
namespace {

// Beyond this a font size is a mistake, not a label.
constexpr int kMaxPixelSize = 1024;

// SDL2_ttf's blended output is straight ARGB8888; with white text only alpha carries information.
// The line is copied into `out` with its top-left at (left, top).
void copyWhitePremultiplied(SDL_Surface* surface, fw::PixelBuffer& out, int left, int top) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const auto* base = static_cast<const std::uint8_t*>(surface->pixels);
    const SDL_PixelFormat* format = surface->format;
    const int rows = std::min(surface->h, out.height - top), cols = std::min(surface->w, out.width - left);
    for (int row = 0; row < rows; ++row) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(row) * surface->pitch);
        for (int col = 0; col < cols; ++col) {
            const std::uint32_t alpha = (src[col] & format->Amask) >> format->Ashift;
            std::uint32_t& dst = out.at(left + col, top + row);
            // Lines do not overlap, but glyphs may reach into a neighbour's rows: keep the stronger ink.
            const std::uint32_t merged = std::max(alpha, dst >> 24);
            dst = (merged << 24) | (merged << 16) | (merged << 8) | merged;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length in bytes of the UTF-8 sequence starting at text[i] (1 for stray continuation bytes).
std::size_t codePointLength(const std::string& text, std::size_t i) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0u) == 0x80u) ++n;
    return n;
}

// Splits a word wider than the box between characters.
void breakLongWord(TTF_Font* font, const std::string& word, int wrap, std::vector<std::string>& lines,
                   std::string& current) {
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t n = codePointLength(word, i);
        const std::string candidate = current + word.substr(i, n);
        if (!current.empty() && textWidth(font, candidate) > wrap) {
            lines.push_back(current);
            current = word.substr(i, n);
        } else {
            current = candidate;
        }
        i += n;
    }
}

// One paragraph (no line breaks) greedily wrapped at `wrap` pixels (0: not wrapped). Runs of
// spaces between words collapse where a line breaks. Spaces before the first word and after the
// last are part of the text (" Play " is centred with both of its spaces) and stay.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int wrap, std::vector<std::string>& lines) {
    if (wrap <= 0) {
        lines.push_back(paragraph);
        return;
    }
    const std::size_t firstInk = paragraph.find_first_not_of(' ');
    if (firstInk == std::string::npos) {
        lines.push_back(paragraph);
        return;
    }
    std::string current = paragraph.substr(0, firstInk);
    std::size_t i = 0;
    while (i < paragraph.size()) {
        const std::size_t wordStart = paragraph.find_first_not_of(' ', i);
        if (wordStart == std::string::npos) break;
        const std::size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
        const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
        const std::string spacing = i == 0 || current.empty() ? std::string() : paragraph.substr(i, wordStart - i);
        if (textWidth(font, current + spacing + word) <= wrap) {
            current += spacing + word;
        } else if (textWidth(font, word) <= wrap) {
            // Leading spaces that leave no room for the first word give way to it.
            if (i != 0) lines.push_back(current);
            current = word;
        } else {
            current = i == 0 ? std::string() : current + " ";
            breakLongWord(font, word, wrap, lines, current);
        }
        i = wordEnd;
    }
    lines.push_back(current + paragraph.substr(paragraph.find_last_not_of(' ') + 1));
}

std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int wrap) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        wrapParagraph(font, paragraph, wrap, lines);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

int alignedLeft(fw::TextAlignment alignment, int lineWidth, int width) {
    switch (alignment) {
        case fw::TextAlignment::Left: return 0;
        case fw::TextAlignment::Right: return width - lineWidth;
        case fw::TextAlignment::Center: break;
    }
    return (width - lineWidth) / 2;
}

}  // namespace

TtfTextRenderer::TtfTextRenderer(FontFaces faces) : faces_(std::move(faces)) {
    initialised_ = TTF_Init() == 0;
    if (!initialised_) logRenderError(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
}

TtfTextRenderer::~TtfTextRenderer() {
    for (auto& [key, opened] : fonts_) {
        if (opened != nullptr) TTF_CloseFont(opened);
    }
    if (initialised_) TTF_Quit();
}

TTF_Font* TtfTextRenderer::font(const std::string& file, int pixelSize) {
    const auto key = std::make_pair(file, pixelSize);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    // Opened over the face file's bytes, read once for all its sizes: a face opened over the file
    // seeks and reads it for every glyph it loads, and a label that changes (a score) loads its
    // glyphs again each time it is laid out.
    auto bytes = faceBytes_.find(file);
    if (bytes == faceBytes_.end()) bytes = faceBytes_.emplace(file, plat::readFile(file)).first;
    SDL_RWops* source = bytes->second ? SDL_RWFromConstMem(bytes->second->data(), static_cast<int>(bytes->second->size()))
                                      : nullptr;
    TTF_Font* opened = source != nullptr ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
    if (opened == nullptr) {
        logRenderError("cannot open font " + file + ": " + (bytes->second ? TTF_GetError() : "the file cannot be read"));
    }
    // A failed open is remembered too, so a missing file is reported once, not every frame.
    fonts_.emplace(key, opened);
    return opened;
}

fw::PixelBuffer TtfTextRenderer::render(const fw::TextRequest& request) {
    if (!initialised_ || request.text.empty()) return {};
    const float pixels = request.fontSize * request.scale;
    if (!std::isfinite(pixels) || pixels <= 0.0f) {
        logRenderError("text size " + std::to_string(request.fontSize) + " at scale " + std::to_string(request.scale) +
                       " cannot be drawn");
        return {};
    }
    const int pixelSize = std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxPixelSize);
    TTF_Font* opened = font(faces_.fileFor(request.fontName), pixelSize);
    if (opened == nullptr) return {};

    const float box = request.boxWidth * request.scale;
    const int wrap = std::isfinite(box) && box >= 1.0f ? static_cast<int>(std::lround(box)) : 0;
    const std::vector<std::string> lines = layoutLines(opened, request.text, wrap);
    int width = 0;
    for (const auto& line : lines) width = std::max(width, textWidth(opened, line));
    if (width == 0) return {};  // only spaces and line breaks
    const int lineSkip = TTF_FontLineSkip(opened);
    const int height = lineSkip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(opened);
    fw::PixelBuffer out(width, height);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(opened, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (surface == nullptr) {
            logRenderError(std::string("cannot render text: ") + TTF_GetError());
            continue;
        }
        copyWhitePremultiplied(surface, out, std::max(0, alignedLeft(request.alignment, surface->w, width)),
                               lineSkip * static_cast<int>(i));
        SDL_FreeSurface(surface);
    }
    return out;
}

}  // namespace render
