#pragma once
// The small waiting mark: four zezu that, a quarter cycle apart, appear on the left, step right in
// three pauses and vanish on the right, fading from white to grey, for as long as the mark is in
// its parent. Distances double on an iPad; the timing does not.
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

private:
    int totalZezuNum_ = 4;
    float moveTime_ = 0.5f;
    float stopTime_ = 0.2f;
};

}  // namespace zel
