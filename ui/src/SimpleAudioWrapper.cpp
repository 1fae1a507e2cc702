#include "ui/SimpleAudioWrapper.h"

#include "fw/AudioEngine.h"
#include "fw/Director.h"
#include "fw/Scheduler.h"

namespace zel {

namespace {

std::unique_ptr<SimpleAudioWrapper>& sharedSlot() {
    static std::unique_ptr<SimpleAudioWrapper> instance;
    return instance;
}

}  // namespace

SimpleAudioWrapper& SimpleAudioWrapper::sharedInstance() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_unique<SimpleAudioWrapper>();
    return *slot;
}

void SimpleAudioWrapper::resetSharedInstance() { sharedSlot().reset(); }

void SimpleAudioWrapper::crossfadeBgTo(const std::string& file) {
    const std::string loaded = fw::audioEngine().currentBackgroundMusic();
    if (newBgPath_) {
        if (file == *newBgPath_) return;
        if (file == loaded) {
            // Back to the track still playing: bring it up again rather than restart it.
            newBgPath_.reset();
            fadeTo(kMusicVolume, false);
            return;
        }
        // The running fade-out goes on; it ends on the newer track.
        newBgPath_ = file;
        return;
    }
    if (file == loaded) return;
    newBgPath_ = file;
    fadeTo(0.0f, true);
}

void SimpleAudioWrapper::fadeInNewBg() {
    if (!newBgPath_) return;
    fw::audioEngine().playBackgroundMusic(*newBgPath_, true);
    fadeTo(kMusicVolume, false);
    newBgPath_.reset();
}

void SimpleAudioWrapper::fadeTo(float volume, bool thenStartPending) {
    if (thenStartPending) {
        fader_.fadeTo(volume, kFadeSeconds, [this] { fadeInNewBg(); });
    } else {
        fader_.fadeTo(volume, kFadeSeconds);
    }
    keepFading();
}

// Steps the fader every frame while it fades, and stops asking for frames once it is done.
void SimpleAudioWrapper::keepFading() {
    fw::Scheduler& scheduler = fw::Director::shared().scheduler();
    if (scheduler.hasUpdate(this)) return;
    scheduler.scheduleUpdate(this, lifetime_, 0, false, [this](double dt) {
        fader_.update(dt);
        if (!fader_.isFading()) fw::Director::shared().scheduler().unscheduleUpdate(this);
    });
}

}  // namespace zel
