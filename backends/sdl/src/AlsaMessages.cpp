#include "AlsaMessages.h"

#include "platform/SharedLibrary.h"

namespace sdl {
namespace {

// ALSA's error handler and its setter (alsa/error.h), declared here: only the setter is called.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using AlsaSetErrorHandler = int(AlsaErrorHandler handler);

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceAlsaMessages() {
    static const bool silenced = [] {
        // The library SDL opens for ALSA (the same one: the loader counts it twice); kept open,
        // as SharedLibrary keeps every library, so the handler stays with it.
        static plat::SharedLibrary alsa("libasound.so.2");
        AlsaSetErrorHandler* setHandler = nullptr;
        return alsa.bind(setHandler, "snd_lib_error_set_handler") && setHandler(dropAlsaMessage) == 0;
    }();
    (void)silenced;
}

}  // namespace sdl
