/*
 * Declares two interval actions that scale a node along x and y. ScaleTo holds fixed end factors
 * and the start factors beside them. ScaleBy reuses ScaleTo's fields and its update, keeps its own
 * multipliers, and overrides only startWithTarget, clone and reverse.
 */
#pragma once
// Scales the target to given factors (ScaleTo) or multiplies its factors (ScaleBy).
#include <memory>

#include "fw/ActionInterval.h"

namespace fw {

class ScaleTo : public ActionInterval {
public:
    // A single factor scales both axes equally by delegating to the two-factor constructor.
    ScaleTo(double duration, float scale) : ScaleTo(duration, scale, scale) {}
    ScaleTo(double duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    static std::shared_ptr<ScaleTo> create(double duration, float scale) { return std::make_shared<ScaleTo>(duration, scale); }
    static std::shared_ptr<ScaleTo> create(double duration, float sx, float sy) { return std::make_shared<ScaleTo>(duration, sx, sy); }
    // The implicit copy constructor copies every field, start factors included.
    std::shared_ptr<Action> clone() const override { return std::make_shared<ScaleTo>(*this); }
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    float endX_, endY_;
    // These stay 1 until startWithTarget runs.
    float startX_ = 1.0f, startY_ = 1.0f;
};

class ScaleBy : public ScaleTo {
public:
    ScaleBy(double duration, float factor) : ScaleBy(duration, factor, factor) {}
    // ScaleTo receives 1,1 as end factors; the multipliers live in factorX_ and factorY_.
    ScaleBy(double duration, float fx, float fy) : ScaleTo(duration, 1.0f, 1.0f), factorX_(fx), factorY_(fy) {}
    static std::shared_ptr<ScaleBy> create(double duration, float factor) { return std::make_shared<ScaleBy>(duration, factor); }
    static std::shared_ptr<ScaleBy> create(double duration, float fx, float fy) { return std::make_shared<ScaleBy>(duration, fx, fy); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<ScaleBy>(*this); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float factorX_, factorY_;
};

}  // namespace fw
