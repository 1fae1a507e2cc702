// A bare SDL program: the window of the game's size on SDL's default renderer, cleared and presented
// for the frames asked (argument, 1 by default), then closed. bench_real_scenes starts it beside the
// game to measure the game's start against it. After its first frame it says so on stderr in the
// game's words ("first frame shown", with the processor time since the start), the line the
// benchmark reads.
//   bench_bare_window [frames]
//   bench_bare_window --rest <settle s> <seconds> [<width> <height>]
// --rest: a window at rest beside the game's (bench_real_scenes, bench_render_ratios): its first
// frame drawn and presented, then, `settle` seconds on, `seconds` of waiting on its events with
// nothing to draw again, as a scene whose frames change nothing draws and presents nothing; it
// prints on its standard output
//   rest <processor s> <wall s> <wakes> <X server's processor s, -1 unknown> <renderer>
// over that span (the offscreen video driver where there is no display).
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "XServerTime.h"

namespace {

constexpr int kPixelsWide = 640;  // a retina phone, as the game's window
constexpr int kPixelsHigh = 1136;

// User and system time of `who` (RUSAGE_SELF, RUSAGE_CHILDREN), seconds.
double processorSecondsOf(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// As the game counts it: the process and the helper programs it waited for.
int processorMs() {
    return static_cast<int>((processorSecondsOf(RUSAGE_SELF) + processorSecondsOf(RUSAGE_CHILDREN)) * 1000.0);
}

double processorSeconds() { return processorSecondsOf(RUSAGE_SELF); }

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int atRest(double settle, double seconds, int wide, int high) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, wide, high, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) return 1;
    SDL_SetRenderDrawColor(renderer, 254, 242, 220, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const auto waitUntil = [](double until) {
        int wakes = 0;
        for (double now = wallSeconds(); now < until; now = wallSeconds()) {
            // Each event taken as it comes (a wait without one would return at once while any is
            // queued: the window's first ones).
            SDL_Event event;
            SDL_WaitEventTimeout(&event, static_cast<int>((until - now) * 1000.0) + 1);
            ++wakes;
        }
        return wakes;
    };
    waitUntil(wallSeconds() + settle);
    const double cpuStart = processorSeconds(), wallStart = wallSeconds(), serverStart = zelbench::xServerCpuSeconds();
    const int wakes = waitUntil(wallStart + seconds);
    const double serverEnd = zelbench::xServerCpuSeconds();
    SDL_RendererInfo info{};
    const char* drawnWith = SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr ? info.name : "unknown";
    std::printf("rest %.9f %.9f %d %.9f %s\n", processorSeconds() - cpuStart, wallSeconds() - wallStart, wakes,
                serverStart >= 0.0 && serverEnd >= 0.0 ? serverEnd - serverStart : -1.0, drawnWith);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--rest") == 0) {
        const int wide = argc >= 6 ? std::atoi(argv[4]) : kPixelsWide, high = argc >= 6 ? std::atoi(argv[5]) : kPixelsHigh;
        return atRest(std::atof(argv[2]), std::atof(argv[3]), std::max(1, wide), std::max(1, high));
    }
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPixelsWide,
                                          kPixelsHigh, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (renderer == nullptr) return 1;
    for (int f = 0; f < frames; ++f) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 254, 242, 220, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (f == 0) std::fprintf(stderr, "bare: first frame shown, %d ms of processor time since the start\n", processorMs());
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
