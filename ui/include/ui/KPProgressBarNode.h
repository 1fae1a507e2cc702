#pragma once
// The small waiting mark: four zezu that, a quarter cycle apart, appear on the left, step right in
// three pauses and vanish on the right, fading from white to grey, for as long as the mark is in
// its parent. Distances double on an iPad; the timing does not. Hidden, the mark holds its zezu
// where they are (their animation paused, so a window with nothing else to do sleeps) and goes on
// from there when shown again.
#include <memory>

#include "fw/Node.h"

namespace fw {
class Sprite;
}

namespace zel {

class KPProgressBarNode : public fw::Node {
public:
    static std::shared_ptr<KPProgressBarNode> initWithProgressBarNode();

    // One dot with its animation already started; it stays invisible until `delay` has passed.
    std::shared_ptr<fw::Sprite> createAnimatedCircleWithInitialDelay(float delay) const;

    int totalZezuNum() const { return totalZezuNum_; }
    float moveTime() const { return moveTime_; }
    float stopTime() const { return stopTime_; }

    void setVisible(bool visible) override;
    void onEnter() override;

private:
    void pauseZezuWhileHidden();

    int totalZezuNum_ = 4;
    float moveTime_ = 0.5f;
    float stopTime_ = 0.2f;
};

}  // namespace zel
