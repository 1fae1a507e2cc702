#pragma once
// Timed fades of the background-music volume. Whoever owns the fader calls update(dt) once per
// frame with the frame's time step (the director's scheduler, or a test stepping a virtual clock);
// the volume moves linearly from where it stood when the fade began to the target, lands exactly
// on the target when the fade's time is up, and then the completion runs once.
//
//   fader.fadeTo(0.0f, 1.0, [&] { engine.playBackgroundMusic(next, true); fader.fadeTo(0.6f, 1.0); });
//
// A new fadeTo replaces a running fade: the volume goes on from where it stands and the replaced
// fade's completion never runs. Completions run from update(), never from fadeTo(), and may start
// the next fade.
#include <functional>

#include "fw/AudioEngine.h"

namespace fw {

class MusicFader {
public:
    // Fades the process-wide engine, fw::audioEngine(), as it is at each step.
    MusicFader() = default;
    // Fades `engine`, which must outlive the fader.
    explicit MusicFader(AudioEngine& engine) : engine_(&engine) {}

    // Fades to `volume` (0 to 1) over `seconds`; 0 seconds lands at the next update.
    void fadeTo(float volume, double seconds, std::function<void()> completion = {});
    // Advances the running fade by `dt` seconds (negative counts as 0).
    void update(double dt);
    // Stops the fade where it stands; its completion does not run.
    void cancel();

    bool isFading() const { return fading_; }
    float targetVolume() const { return to_; }

private:
    AudioEngine& engine() const;

    AudioEngine* engine_ = nullptr;
    bool fading_ = false;
    float from_ = 0.0f;
    float to_ = 0.0f;
    double duration_ = 0.0;
    double elapsed_ = 0.0;
    std::function<void()> completion_;
};

}  // namespace fw
