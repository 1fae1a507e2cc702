// A bare SDL program: the window of the game's size on SDL's default renderer, cleared and presented
// for the frames asked (argument, 1 by default), then closed. bench_real_scenes starts it beside the
// game to measure the game's start against it. After its first frame it says so on stderr in the
// game's words ("first frame shown"), the line the benchmark waits for.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPixelsWide = 640;  // a retina phone, as the game's window
constexpr int kPixelsHigh = 1136;

}  // namespace

int main(int argc, char** argv) {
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
        if (f == 0) std::fputs("bare: first frame shown\n", stderr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
