#pragma once
// A screen-sized dimming layer that swallows touches while shown and reports each one to its
// delegate. The flag changes at once; the fade to half opacity (or back to clear) takes 0.3 s.
#include <memory>

#include "fw/Node.h"

namespace fw {
class LayerColor;
}

namespace zel {

class KPDarkEmptyOverlayDelegate;

class KPDarkEmptyOverlay : public fw::Node {
public:
    static constexpr float kShownOpacity = 0.5f;
    static constexpr double kFadeSeconds = 0.3;

    static std::shared_ptr<KPDarkEmptyOverlay> create();
    KPDarkEmptyOverlay();

    // Nothing when already in that state.
    void show();
    void hide();

    bool touchBegan(const fw::Touch& touch) override;

    bool isShowing() const { return isShowing_; }
    const std::shared_ptr<fw::LayerColor>& fadeOverlay() const { return fadeOverlay_; }
    std::shared_ptr<KPDarkEmptyOverlayDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<KPDarkEmptyOverlayDelegate>& delegate) { delegate_ = delegate; }

private:
    std::shared_ptr<fw::LayerColor> fadeOverlay_;
    bool isShowing_ = false;
    std::weak_ptr<KPDarkEmptyOverlayDelegate> delegate_;
};

}  // namespace zel
