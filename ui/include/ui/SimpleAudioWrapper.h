#pragma once
// Changes the background music without a hard cut: the playing track fades to silence over 1 s,
// then the new one starts looping and fades up to 0.6 over 1 s. One instance serves the process
// (the map when the world on screen changes, the level scene when a level starts or ends).
//
// Requests compare with the track they would end on: the pending one while a change is under way,
// else the loaded one. So the last request always wins, a repeated request changes nothing, and
// asking for the loaded track while its fade-out runs brings it back up without restarting it.
// A track is started at most once per change.
//
// The fades run on the director's scheduler (one update per frame while a fade runs).
#include <memory>
#include <optional>
#include <string>

#include "fw/MusicFader.h"

namespace zel {

class SimpleAudioWrapper {
public:
    static constexpr float kMusicVolume = 0.6f;
    static constexpr double kFadeSeconds = 1.0;

    static SimpleAudioWrapper& sharedInstance();
    // Replaces the shared instance with a fresh one, dropping a change under way. For tests: each
    // test's director goes with the test, and with it the updates that would end such a change.
    static void resetSharedInstance();

    SimpleAudioWrapper() = default;
    SimpleAudioWrapper(const SimpleAudioWrapper&) = delete;
    SimpleAudioWrapper& operator=(const SimpleAudioWrapper&) = delete;

    void crossfadeBgTo(const std::string& file);
    // The end of the fade-out: starts the pending track and fades it in.
    void fadeInNewBg();

    // The track waiting for the fade-out to end; none when no change is under way.
    const std::optional<std::string>& newBgPath() const { return newBgPath_; }

private:
    void fadeTo(float volume, bool thenStartPending);
    void keepFading();

    fw::MusicFader fader_;
    // The scheduler drops the fade's frame updates once this goes with the instance.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    std::optional<std::string> newBgPath_;
};

}  // namespace zel
