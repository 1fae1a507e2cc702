#include "AcceleratedRendererProbe.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <string_view>

namespace sdl {
namespace {

// Long enough for a cold start of LLVM on a loaded machine; a child that hangs is not waited for.
constexpr int kAnswerMs = 10000;

// In the child: "1" and the GL_RENDERER string when an accelerated renderer could be made, "0"
// otherwise. Never returns; nothing of the parent's state is cleaned up or flushed.
[[noreturn]] void answerInChild(int out) {
    std::string answer = "0";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
        SDL_Renderer* renderer =
            window != nullptr
                ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE)
                : nullptr;
        if (renderer != nullptr) answer = "1" + openGlRendererName(renderer);
        // The child's own display connection, closed in order before it ends.
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    const char* at = answer.data();
    std::size_t left = answer.size();
    while (left > 0) {
        const ssize_t written = write(out, at, left);
        if (written <= 0) break;
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    _exit(0);
}

// Everything the child writes until it closes its end, or nullopt after kAnswerMs.
std::optional<std::string> readAnswer(int in) {
    std::string answer;
    char buffer[256];
    for (;;) {
        pollfd ready{in, POLLIN, 0};
        if (poll(&ready, 1, kAnswerMs) <= 0) return std::nullopt;
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0) return std::nullopt;
        if (got == 0) return answer;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::string openGlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return {};
    if (std::string_view(info.name).rfind("opengl", 0) != 0) return {};
    // The renderer's context is current once it is created.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

std::optional<AcceleratedRenderer> probeAcceleratedRenderer() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return std::nullopt;  // the child would share our display
    int ends[2];
    // Close-on-exec: a program another thread starts meanwhile must not hold the write end, or the
    // answer's end would wait for it.
    if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        answerInChild(ends[1]);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return std::nullopt;
    }
    const auto answer = readAnswer(ends[0]);
    close(ends[0]);
    if (!answer) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!answer || answer->empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return AcceleratedRenderer{(*answer)[0] == '1', answer->substr(1)};
}

}  // namespace sdl
