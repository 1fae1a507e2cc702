#pragma once
// One page of the sandbox: a scene showing some of the framework's pieces. A tap on the tab at
// the top right opens the next page.
#include <memory>
#include <string>

#include "fw/Scene.h"
#include "fw/TouchHandler.h"

namespace sandbox {

class SandboxPage : public fw::Scene, public fw::TouchHandler {
public:
    // The page at `index` (wrapping around).
    static std::shared_ptr<SandboxPage> create(int index);
    static int pageCount();

    explicit SandboxPage(int index);
    int index() const { return index_; }

    void onEnter() override;
    void onExit() override;
    bool touchBegan(const fw::Touch& touch) override;
    void touchEnded(const fw::Touch& touch) override;

private:
    void addFrame(const std::string& title);
    fw::Size tabSize() const;
    bool onNextTab(fw::Vec2 location) const;

    int index_;
};

}  // namespace sandbox
