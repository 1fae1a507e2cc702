/*
 * Binds the SDL2_mixer functions the audio engine calls from the shared library, once per process.
 * load() fills a MixerLibrary and keeps the loader's error text if a binding fails. shared() holds
 * that result in a function-local static, so every caller gets the same table or the same error.
 */
#include "MixerLibrary.h"

#include "platform/SharedLibrary.h"

namespace sdl {

namespace {

// The library's ABI name: the one the build's headers describe.
constexpr const char* kSdlMixer = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerLibrary functions;
    std::string error;  // empty once loaded
};

Loaded load() {
    Loaded loaded;
    // Static, so the library object outlives this call, as the function pointers bound from it
    // must.
    static plat::SharedLibrary library(kSdlMixer);
    MixerLibrary& f = loaded.functions;
    // && stops at the first symbol that fails to bind, and the pointers after it stay nullptr.
    const bool bound =
        library.bind(f.openAudio, "Mix_OpenAudio") && library.bind(f.closeAudio, "Mix_CloseAudio") &&
        library.bind(f.allocateChannels, "Mix_AllocateChannels") && library.bind(f.loadWavRw, "Mix_LoadWAV_RW") &&
        library.bind(f.loadMusRw, "Mix_LoadMUS_RW") && library.bind(f.freeChunk, "Mix_FreeChunk") &&
        library.bind(f.freeMusic, "Mix_FreeMusic") && library.bind(f.groupAvailable, "Mix_GroupAvailable") &&
        library.bind(f.playChannelTimed, "Mix_PlayChannelTimed") && library.bind(f.haltChannel, "Mix_HaltChannel") &&
        library.bind(f.playing, "Mix_Playing") && library.bind(f.volume, "Mix_Volume") &&
        library.bind(f.setPanning, "Mix_SetPanning") && library.bind(f.playMusic, "Mix_PlayMusic") &&
        library.bind(f.haltMusic, "Mix_HaltMusic") && library.bind(f.pauseMusic, "Mix_PauseMusic") &&
        library.bind(f.resumeMusic, "Mix_ResumeMusic") && library.bind(f.pausedMusic, "Mix_PausedMusic") &&
        library.bind(f.playingMusic, "Mix_PlayingMusic") && library.bind(f.volumeMusic, "Mix_VolumeMusic");
    if (!bound) loaded.error = library.error();
    return loaded;
}

}  // namespace

const MixerLibrary* MixerLibrary::shared(std::string& error) {
    // Initialised once, on whichever thread calls first; C++ makes concurrent first calls wait for
    // that one load.
    static const Loaded loaded = load();
    error = loaded.error;
    return loaded.error.empty() ? &loaded.functions : nullptr;
}

}  // namespace sdl
