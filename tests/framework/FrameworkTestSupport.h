#pragma once
// Shared helpers of the framework tests: a canvas that records what is drawn, a node that logs its
// draws and life-cycle steps, and a touch handler that logs what it hears.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/Canvas.h"
#include "fw/Node.h"
#include "fw/Scene.h"
#include "fw/TouchHandler.h"

namespace fwtest {

// Draws and stencil calls do nothing, so a test can only observe the transform and the clear
// count; the director test expects one clear per drawScene.
class RecordingCanvas : public fw::Canvas {
public:
    // A fixed 320 by 480 pixel size, whatever device class the harness uses.
    int pixelsWide() const override { return 320; }
    int pixelsHigh() const override { return 480; }
    void save() override {}
    void restore() override {}
    // Overwritten on each call, so only the most recent transform is kept.
    void setTransform(const fw::AffineTransform& t) override { transform = t; }
    void clipRect(const fw::Rect&) override {}
    void clear(fw::Color4F) override { ++clears; }
    void drawTexture(const fw::Texture&, const fw::Rect&, const fw::Rect&, fw::Color4F, bool, bool, fw::BlendMode) override {}
    void fillRect(const fw::Rect&, fw::Color4F) override {}
    void fillGradient(const fw::Rect&, fw::Color4F, fw::Color4F, fw::Vec2, fw::Vec2) override {}
    void drawPolygon(const std::vector<fw::Vec2>&, fw::Color4F, float, fw::Color4F) override {}
    void drawSegment(fw::Vec2, fw::Vec2, float, fw::Color4F) override {}
    void drawDot(fw::Vec2, float, fw::Color4F) override {}
    // The clipping hooks are no-ops, so clipped content is neither drawn nor stencilled here.
    void beginClippedContent() override {}
    void beginStencil() override {}
    void endStencil(float, bool) override {}

    fw::AffineTransform transform;
    int clears = 0;
};

// Appends "<name>" to a shared log when drawn, and "<name>:<step>" for life-cycle steps.
class LoggingNode : public fw::Node {
public:
    // The log is held through a shared pointer, so several nodes and the test can append to and
    // read the same vector.
    LoggingNode(std::string label, std::shared_ptr<std::vector<std::string>> log)
        : label_(std::move(label)), log_(std::move(log)) {}
    static std::shared_ptr<LoggingNode> create(std::string label, std::shared_ptr<std::vector<std::string>> log) {
        return std::make_shared<LoggingNode>(std::move(label), std::move(log));
    }
    // Ignores the canvas and keeps the world transform it was handed, so a test can check where
    // the node would have drawn.
    void draw(fw::Canvas&, const fw::AffineTransform& world) override {
        log_->push_back(label_);
        lastWorld = world;
    }
    // Each step is logged before the node passes it on to its children.
    void onEnter() override {
        log_->push_back(label_ + ":enter");
        fw::Node::onEnter();
    }
    void onExit() override {
        log_->push_back(label_ + ":exit");
        fw::Node::onExit();
    }
    void cleanup() override {
        log_->push_back(label_ + ":cleanup");
        fw::Node::cleanup();
    }

    // Default-constructed until the first draw.
    fw::AffineTransform lastWorld;

private:
    std::string label_;
    std::shared_ptr<std::vector<std::string>> log_;
};

// A scene that logs "<name>:enter", ":entered", ":exit", ":cleanup" and, when its update is
// scheduled, ":update".
class LoggingScene : public fw::Scene {
public:
    LoggingScene(std::string label, std::shared_ptr<std::vector<std::string>> log)
        : label_(std::move(label)), log_(std::move(log)) {}
    // Unlike LoggingNode, the scene logs enter and entered after calling the base class, so its
    // children's entries come first. It logs exit and cleanup before calling the base class.
    void onEnter() override {
        fw::Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        fw::Scene::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExit() override {
        note("exit");
        fw::Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        fw::Scene::cleanup();
    }
    // The base update is not called; this only records that the scheduler reached the scene.
    void update(double) override { note("update"); }

protected:
    // Entries have the form "<label>:<step>", for example "A:enter".
    void note(const std::string& step) { log_->push_back(label_ + ":" + step); }

private:
    std::string label_;
    std::shared_ptr<std::vector<std::string>> log_;
};

// Logs "<name>:began", ":moved", ":ended", ":cancelled" and claims according to `claims`.
class LoggingHandler : public fw::TouchHandler {
public:
    // claims defaults to true, so a handler takes the touch unless told otherwise.
    LoggingHandler(std::string label, std::shared_ptr<std::vector<std::string>> log, bool claims = true)
        : label_(std::move(label)), log_(std::move(log)), claims_(claims) {}
    static std::shared_ptr<LoggingHandler> create(std::string label, std::shared_ptr<std::vector<std::string>> log,
                                                  bool claims = true) {
        return std::make_shared<LoggingHandler>(std::move(label), std::move(log), claims);
    }
    // The hook runs after the log entry, so it already sees "began" in the log. The return value
    // tells the caller whether this handler claims the touch.
    bool touchBegan(const fw::Touch& touch) override {
        log_->push_back(label_ + ":began");
        if (onBegan) onBegan(touch);
        return claims_;
    }
    // A move stores both current and previous location, while an end updates only the current one,
    // so lastPrevious keeps the value from the last move.
    void touchMoved(const fw::Touch& touch) override {
        log_->push_back(label_ + ":moved");
        lastLocation = touch.location();
        lastPrevious = touch.previousLocation();
    }
    void touchEnded(const fw::Touch& touch) override {
        log_->push_back(label_ + ":ended");
        lastLocation = touch.location();
        if (onEnded) onEnded(touch);
    }
    void touchCancelled(const fw::Touch&) override { log_->push_back(label_ + ":cancelled"); }

    // Optional hooks that tests assign; an empty function is skipped.
    std::function<void(const fw::Touch&)> onBegan;
    std::function<void(const fw::Touch&)> onEnded;
    fw::Vec2 lastLocation;
    fw::Vec2 lastPrevious;

private:
    std::string label_;
    std::shared_ptr<std::vector<std::string>> log_;
    bool claims_;
};

// A fresh empty log, typically one per test, shared by every logging object that test creates.
inline std::shared_ptr<std::vector<std::string>> makeLog() { return std::make_shared<std::vector<std::string>>(); }

}  // namespace fwtest
