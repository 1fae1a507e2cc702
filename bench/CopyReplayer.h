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
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "ReplayLog.h"
#include "ReplayResult.h"
#include "XServerTime.h"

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

inline bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& both) { return SDL_IntersectRect(&a, &b, &both) == SDL_TRUE; }

// Draws the frame's copies, each exactly as it was recorded: its clip, blend mode, filter, colour
// and alpha mods, flips and angle. `within`: only there (each copy's clip cut to it, a clear a
// fill of it).
inline void replayFrame(SDL_Renderer* renderer, const std::vector<SDL_Texture*>& textures,
                        const render::RecordedFrame& frame, const SDL_Rect* within = nullptr) {
    std::vector<SDL_Vertex> vertices;
    for (const render::RecordedCopy& copy : frame.copies) {
        SDL_Rect clip{copy.clipX, copy.clipY, copy.clipW, copy.clipH};
        if (within != nullptr && !(copy.clipped ? intersect(clip, *within, clip) : (clip = *within, true))) continue;
        SDL_RenderSetClipRect(renderer, copy.clipped || within != nullptr ? &clip : nullptr);
        switch (copy.kind) {
            case render::RecordedCopy::Kind::Clear:
                SDL_SetRenderDrawColor(renderer, copy.r, copy.g, copy.b, copy.a);
                if (within != nullptr) {
                    // SDL's clear takes the whole target whatever the clip.
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                    SDL_RenderFillRect(renderer, &clip);
                } else {
                    SDL_RenderClear(renderer);
                }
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

// The whole pixels a recorded copy can put, on a target `w` x `h`: its rectangle (turned about its
// centre), the bounds of its triangles, the whole target for a clear; cut to its clip.
inline SDL_Rect reachOf(const render::RecordedCopy& copy, const render::RecordedFrame& frame, int w, int h) {
    float left = copy.dstX, top = copy.dstY, right = copy.dstX + copy.dstW, bottom = copy.dstY + copy.dstH;
    if (copy.kind == render::RecordedCopy::Kind::Clear) {
        left = 0.0f, top = 0.0f, right = static_cast<float>(w), bottom = static_cast<float>(h);
    } else if (copy.kind == render::RecordedCopy::Kind::Triangles) {
        left = top = 1e9f, right = bottom = -1e9f;
        for (std::uint32_t i = 0; i < copy.vertexCount; ++i) {
            const render::RecordedVertex& v = frame.vertices[copy.firstVertex + i];
            left = std::min(left, v.x), top = std::min(top, v.y), right = std::max(right, v.x), bottom = std::max(bottom, v.y);
        }
    } else if (copy.angle != 0.0) {
        // Turned about its centre: a square around it of the rectangle's diagonal holds it.
        const float cx = (left + right) / 2.0f, cy = (top + bottom) / 2.0f;
        const float half = std::sqrt(copy.dstW * copy.dstW + copy.dstH * copy.dstH) / 2.0f;
        left = cx - half, right = cx + half, top = cy - half, bottom = cy + half;
    }
    // A pixel more each side: a filtered copy reads beside its edges.
    SDL_Rect reach{static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1, 0, 0};
    reach.w = static_cast<int>(std::ceil(right)) + 1 - reach.x;
    reach.h = static_cast<int>(std::ceil(bottom)) + 1 - reach.y;
    const SDL_Rect target{0, 0, w, h};
    SDL_Rect inside{};
    if (!intersect(reach, target, inside)) return {};
    if (copy.clipped) {
        const SDL_Rect clip{copy.clipX, copy.clipY, copy.clipW, copy.clipH};
        if (!intersect(inside, clip, inside)) return {};
    }
    return inside;
}

inline bool sameCopy(const render::RecordedFrame& frame, std::size_t i, const render::RecordedFrame& before) {
    if (i >= before.copies.size() || !(frame.copies[i] == before.copies[i])) return false;
    const render::RecordedCopy& copy = frame.copies[i];
    if (copy.kind != render::RecordedCopy::Kind::Triangles) return true;
    for (std::uint32_t v = 0; v < copy.vertexCount; ++v) {
        const render::RecordedVertex& now = frame.vertices[copy.firstVertex + v];
        const render::RecordedVertex& was = before.vertices[copy.firstVertex + v];
        if (now.x != was.x || now.y != was.y || now.r != was.r || now.g != was.g || now.b != was.b || now.a != was.a) return false;
    }
    return true;
}

// The least box around where the copies of `frame` that differ from those at the same place in
// `before` draw, in either frame (a picture moved leaves where it was and comes where it is): what
// a bare program that redraws only what changed draws again and presents. Empty when no copy
// differs.
inline SDL_Rect changedBox(const render::RecordedFrame& frame, const render::RecordedFrame& before, int w, int h) {
    SDL_Rect box{};
    const auto add = [&box](const SDL_Rect& reach) {
        if (reach.w <= 0 || reach.h <= 0) return;
        if (box.w <= 0 || box.h <= 0) {
            box = reach;
        } else {
            SDL_UnionRect(&box, &reach, &box);
        }
    };
    for (std::size_t i = 0; i < std::max(frame.copies.size(), before.copies.size()); ++i) {
        if (i < frame.copies.size() && sameCopy(frame, i, before)) continue;
        if (i < frame.copies.size()) add(reachOf(frame.copies[i], frame, w, h));
        if (i < before.copies.size()) add(reachOf(before.copies[i], before, w, h));
    }
    return box;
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

// Replays `log` in a window on `rendererDriver` (SDL_HINT_RENDER_DRIVER). `onlyWhatChanged`: each
// frame after the first draws again only the box around the copies that differ from the frame
// before's, over what the window shows, and hands only that box to the window system (software
// windows keep their pixels; other renderers draw and present the whole frame); a frame where no
// copy differs draws and presents nothing. The pictures are let go of once uploaded, as a bare
// program frees what it loaded its textures from.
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
    const bool software = result.renderer == "software";
    const std::vector<SDL_Texture*> textures = uploadImages(renderer, log);
    std::vector<ReplayImage>().swap(log.images);
    constexpr double kInterval = 1.0 / 60.0;
    const double processStart = processCpuNow(), wallStart = replayNow(), serverStart = xServerCpuSeconds();
    const render::RecordedFrame* before = nullptr;
    for (const render::RecordedFrame& frame : log.frames) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        const double start = replayNow(), cpuStart = threadCpuNow();
        if (onlyWhatChanged && before != nullptr) {
            const SDL_Rect box = changedBox(frame, *before, log.pixelsWide, log.pixelsHigh);
            if (box.w > 0 && box.h > 0) {
                if (software) {
                    // The window keeps its pixels: the box drawn again, and only its rows handed over.
                    replayFrame(renderer, textures, frame, &box);
                    SDL_RenderFlush(renderer);
                    SDL_UpdateWindowSurfaceRects(window, &box, 1);
                } else {
                    // A back buffer holds nothing defined after a present: the whole frame again.
                    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                    SDL_RenderClear(renderer);
                    replayFrame(renderer, textures, frame);
                    SDL_RenderPresent(renderer);
                }
            }
        } else {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            replayFrame(renderer, textures, frame);
            SDL_RenderPresent(renderer);
        }
        before = &frame;
        const double work = replayNow() - start;
        result.frameWork.push_back(work);
        result.frameCpu.push_back(threadCpuNow() - cpuStart);
        if (work < kInterval) SDL_Delay(static_cast<Uint32>((kInterval - work) * 1000.0));
    }
    result.cpuSeconds = processCpuNow() - processStart;
    result.wallSeconds = replayNow() - wallStart;
    const double serverEnd = xServerCpuSeconds();
    result.xServerSeconds = serverStart >= 0.0 && serverEnd >= 0.0 ? serverEnd - serverStart : -1.0;
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

}  // namespace zelbench
