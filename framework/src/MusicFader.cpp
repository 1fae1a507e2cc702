#include "fw/MusicFader.h"

#include <algorithm>
#include <utility>

namespace fw {
namespace {
// Sums of frame steps (60 × 1/60) fall short of the fade's length by rounding; within this,
// the fade counts as over.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

AudioEngine& MusicFader::engine() const { return engine_ ? *engine_ : audioEngine(); }

void MusicFader::fadeTo(float volume, double seconds, std::function<void()> completion) {
    from_ = engine().backgroundMusicVolume();
    to_ = std::clamp(volume, 0.0f, 1.0f);
    duration_ = std::max(0.0, seconds);
    elapsed_ = 0.0;
    completion_ = std::move(completion);
    fading_ = true;
}

void MusicFader::update(double dt) {
    if (!fading_) return;
    elapsed_ += std::max(0.0, dt);
    if (elapsed_ + kTimeTolerance < duration_) {
        double progress = elapsed_ / duration_;
        engine().setBackgroundMusicVolume(from_ + static_cast<float>(progress) * (to_ - from_));
        return;
    }
    engine().setBackgroundMusicVolume(to_);
    fading_ = false;
    // Taken out first: the completion may start the next fade.
    auto completion = std::exchange(completion_, nullptr);
    if (completion) completion();
}

void MusicFader::cancel() {
    fading_ = false;
    completion_ = nullptr;
}

}  // namespace fw
