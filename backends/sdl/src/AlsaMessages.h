#pragma once
// ALSA, the sound library SDL falls back to, writes its own lines to stderr when it finds no sound
// card (eight of them for one missing device). The audio engine says in one line of its own that
// the game runs silent; ALSA's lines are dropped.

namespace sdl {

// Installs a handler that drops ALSA's messages, where ALSA is installed; once per process,
// before SDL's audio starts. Safe to call from any one thread at a time.
void silenceAlsaMessages();

}  // namespace sdl
