#pragma once
// Calls a function when reached. Capture nodes weakly (std::weak_ptr) in the function: a call that
// runs after its node is gone must do nothing.
#include <functional>
#include <memory>

#include "fw/ActionInstant.h"

namespace fw {

class CallFunc : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    static std::shared_ptr<CallFunc> create(std::function<void()> fn) { return std::make_shared<CallFunc>(std::move(fn)); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<CallFunc>(*this); }
    void update(double t) override;

private:
    std::function<void()> fn_;
};

// Calls a function with the node running the action.
class CallFuncN : public ActionInstant {
public:
    explicit CallFuncN(std::function<void(Node&)> fn) : fn_(std::move(fn)) {}
    static std::shared_ptr<CallFuncN> create(std::function<void(Node&)> fn) { return std::make_shared<CallFuncN>(std::move(fn)); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<CallFuncN>(*this); }
    void update(double t) override;

private:
    std::function<void(Node&)> fn_;
};

}  // namespace fw
