// A bare SDL program: the window of the game's size on SDL's default renderer, cleared and presented
// for the frames asked (argument, 1 by default), then closed. bench_real_scenes starts it beside the
// game to measure the game's start against it. After its first frame it says so on stderr in the
// game's words ("first frame shown", with the processor time since the start), the line the
// benchmark reads.
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPixelsWide = 640;  // a retina phone, as the game's window
constexpr int kPixelsHigh = 1136;

// As the game counts it: the process and the helper programs it waited for.
int processorMs() {
    double seconds = 0.0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        seconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
    return static_cast<int>(seconds * 1000.0);
}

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
        if (f == 0) std::fprintf(stderr, "bare: first frame shown, %d ms of processor time since the start\n", processorMs());
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
