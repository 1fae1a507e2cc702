#pragma once
// The grey activity spinner of the loading screen, drawn by the framework: twelve spokes fading
// round a circle, turning one spoke every twelfth of a second while animating. Hidden when stopped.
#include <memory>

#include "fw/Node.h"

namespace zel {

class KPLoadingSpinner : public fw::Node {
public:
    static constexpr int kSpokes = 12;
    static constexpr double kStepSeconds = 1.0 / 12.0;

    // `radius` in points (the spinner is 2 x radius wide).
    static std::shared_ptr<KPLoadingSpinner> create(float radius);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

private:
    void build(float radius);

    bool animating_ = false;
};

}  // namespace zel
