#pragma once
// The bare SDL program's drawing (bench_bare_replay, a program of its own beside the game): it
// draws the frames the game drew, copy for copy, each exactly as render::CopyRecorder wrote it down
// (clip, blend mode, filter, colour and alpha mods, flips, angle), with plain SDL calls
// (SDL_RenderCopyEx, SDL_RenderFillRect, SDL_RenderGeometry), in a window of the same size on the
// renderer asked for, one frame every 1/60 s, its pictures uploaded before its first frame as a
// bare program loads its own. What it measures per frame: the wall time from the frame's start to
// the end of its present, and the processor time of its thread meanwhile. CopyReplayPixelTest
// holds uploadImages and replayFrame to the game's own pixels.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "ReplayLog.h"
#include "ReplayResult.h"

namespace zelbench {

inline double replayNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double threadCpuNow() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline SDL_BlendMode sdlBlend(render::RecordedCopy::Blend blend) {
    switch (blend) {
        case render::RecordedCopy::Blend::None: return SDL_BLENDMODE_NONE;
        case render::RecordedCopy::Blend::Blend: return SDL_BLENDMODE_BLEND;
        case render::RecordedCopy::Blend::Add: return SDL_BLENDMODE_ADD;
    }
    return SDL_BLENDMODE_BLEND;
}

inline SDL_ScaleMode sdlScaleMode(render::RecordedCopy::Filter filter) {
    return filter == render::RecordedCopy::Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
}

// The log's pictures as a bare program uploads its own: straight ARGB, one texture each (nullptr
// where SDL refused one).
inline std::vector<SDL_Texture*> uploadImages(SDL_Renderer* renderer, const ReplayLog& log) {
    std::vector<SDL_Texture*> textures;
    for (const ReplayImage& image : log.images) {
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                 std::max(1, image.width), std::max(1, image.height));
        if (texture != nullptr && !image.straight.empty()) {
            SDL_UpdateTexture(texture, nullptr, image.straight.data(), image.width * 4);
        }
        textures.push_back(texture);
    }
    return textures;
}

// Draws the frame's copies, each exactly as it was recorded: its clip, blend mode, filter, colour
// and alpha mods, flips and angle.
inline void replayFrame(SDL_Renderer* renderer, const std::vector<SDL_Texture*>& textures,
                        const render::RecordedFrame& frame) {
    std::vector<SDL_Vertex> vertices;
    for (const render::RecordedCopy& copy : frame.copies) {
        if (copy.clipped) {
            const SDL_Rect clip{copy.clipX, copy.clipY, copy.clipW, copy.clipH};
            SDL_RenderSetClipRect(renderer, &clip);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        switch (copy.kind) {
            case render::RecordedCopy::Kind::Clear:
                SDL_SetRenderDrawColor(renderer, copy.r, copy.g, copy.b, copy.a);
                SDL_RenderClear(renderer);
                break;
            case render::RecordedCopy::Kind::Fill: {
                SDL_SetRenderDrawBlendMode(renderer, sdlBlend(copy.blend));
                SDL_SetRenderDrawColor(renderer, copy.r, copy.g, copy.b, copy.a);
                const SDL_FRect where{copy.dstX, copy.dstY, copy.dstW, copy.dstH};
                SDL_RenderFillRectF(renderer, &where);
                break;
            }
            case render::RecordedCopy::Kind::Copy: {
                SDL_Texture* texture = textures[static_cast<std::size_t>(copy.image)];
                SDL_SetTextureBlendMode(texture, sdlBlend(copy.blend));
                SDL_SetTextureScaleMode(texture, sdlScaleMode(copy.filter));
                SDL_SetTextureColorMod(texture, copy.r, copy.g, copy.b);
                SDL_SetTextureAlphaMod(texture, copy.a);
                const SDL_Rect source{copy.srcX, copy.srcY, copy.srcW, copy.srcH};
                const SDL_FRect where{copy.dstX, copy.dstY, copy.dstW, copy.dstH};
                const int flip = (copy.flipHorizontal ? SDL_FLIP_HORIZONTAL : 0) | (copy.flipVertical ? SDL_FLIP_VERTICAL : 0);
                SDL_RenderCopyExF(renderer, texture, &source, &where, copy.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
                break;
            }
            case render::RecordedCopy::Kind::Triangles: {
                vertices.clear();
                for (std::uint32_t i = 0; i < copy.vertexCount; ++i) {
                    const render::RecordedVertex& v = frame.vertices[copy.firstVertex + i];
                    vertices.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {0.0f, 0.0f}});
                }
                SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
                break;
            }
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

inline std::string rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr ? info.name : "";
}

inline double processCpuNow() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The copies of `frame` that differ from those at the same place in `before`: what a bare program
// that redraws only what moves draws (triangles keep their own vertices, so they always count).
inline render::RecordedFrame changedCopies(const render::RecordedFrame& frame, const render::RecordedFrame* before) {
    if (before == nullptr) return frame;
    render::RecordedFrame changed;
    changed.vertices = frame.vertices;
    for (std::size_t i = 0; i < frame.copies.size(); ++i) {
        const render::RecordedCopy& copy = frame.copies[i];
        if (copy.kind == render::RecordedCopy::Kind::Clear) continue;
        const bool same = i < before->copies.size() && copy.kind != render::RecordedCopy::Kind::Triangles &&
                          before->copies[i] == copy;
        if (!same) changed.copies.push_back(copy);
    }
    return changed;
}

// Replays `log` in a window on `rendererDriver` (SDL_HINT_RENDER_DRIVER). `onlyWhatChanged`: each
// frame after the first draws only the copies that differ from the frame before's, over what the
// window shows, and presents (software windows keep their pixels). The pictures are let go of once
// uploaded, as a bare program frees what it loaded its textures from.
inline ReplayResult replayInWindow(ReplayLog log, const char* rendererDriver, bool onlyWhatChanged = false) {
    ReplayResult result;
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, rendererDriver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return result;
    // Software frames reach the window as the game's do: as an X image, not through an OpenGL
    // texture. The environment's SDL_FRAMEBUFFER_ACCELERATION still decides for both sides.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video != nullptr && std::string(video) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bare replay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, log.pixelsWide,
                                          log.pixelsHigh, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    result.renderer = rendererName(renderer);
    const std::vector<SDL_Texture*> textures = uploadImages(renderer, log);
    std::vector<ReplayImage>().swap(log.images);
    constexpr double kInterval = 1.0 / 60.0;
    const double processStart = processCpuNow(), wallStart = replayNow();
    const render::RecordedFrame* before = nullptr;
    for (const render::RecordedFrame& frame : log.frames) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        const double start = replayNow(), cpuStart = threadCpuNow();
        if (onlyWhatChanged && before != nullptr) {
            replayFrame(renderer, textures, changedCopies(frame, before));
        } else {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            replayFrame(renderer, textures, frame);
        }
        before = &frame;
        SDL_RenderPresent(renderer);
        const double work = replayNow() - start;
        result.frameWork.push_back(work);
        result.frameCpu.push_back(threadCpuNow() - cpuStart);
        if (work < kInterval) SDL_Delay(static_cast<Uint32>((kInterval - work) * 1000.0));
    }
    result.cpuSeconds = processCpuNow() - processStart;
    result.wallSeconds = replayNow() - wallStart;
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

}  // namespace zelbench
