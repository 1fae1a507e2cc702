/*
 * Declares two timed tint actions: TintTo heads for a fixed end colour, while TintBy applies
 * channel deltas. Each keeps a start_ colour beside its target, and each is built through create()
 * as a shared_ptr.
 */
#pragma once
// Colour actions on the node's tint colour (0-255 channels). TintBy adds signed channel deltas.
// Channels are rounded to the nearest whole value and kept within 0..255.
#include <memory>

#include "fw/ActionInterval.h"
#include "fw/Geometry.h"

namespace fw {

class TintTo : public ActionInterval {
public:
    TintTo(double duration, Color3B color) : ActionInterval(duration), end_(color) {}
    TintTo(double duration, int r, int g, int b);
    static std::shared_ptr<TintTo> create(double duration, Color3B color) { return std::make_shared<TintTo>(duration, color); }
    static std::shared_ptr<TintTo> create(double duration, int r, int g, int b) { return std::make_shared<TintTo>(duration, r, g, b); }
    // Copies through the implicit copy constructor, so the clone gets every field, start_
    // included, along with the duration held by ActionInterval.
    std::shared_ptr<Action> clone() const override { return std::make_shared<TintTo>(*this); }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Color3B end_;
    Color3B start_;
};

class TintBy : public ActionInterval {
public:
    TintBy(double duration, int dr, int dg, int db) : ActionInterval(duration), dr_(dr), dg_(dg), db_(db) {}
    static std::shared_ptr<TintBy> create(double duration, int dr, int dg, int db) { return std::make_shared<TintBy>(duration, dr, dg, db); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<TintBy>(*this); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    // Held as int rather than Color3B so a delta can be negative or wider than one channel's
    // range, such as -300.
    int dr_, dg_, db_;
    Color3B start_;
};

}  // namespace fw
