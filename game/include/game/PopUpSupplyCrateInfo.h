#pragma once
// "Base Camp Supplies": the pop-up that explains the nine supply crates in a scrolling list, with a
// back button that slides it off to the right and then runs the exit block its opener gave.
//
// 300 by 400 points (600 by 800 on an iPad); rests at the screen centre, waits off the left edge.
// The list fills the pop-up's width between 46 points below its top edge and 80 above its bottom.
#include <functional>
#include <memory>

#include "ui/PopUp.h"

namespace zel {

class PopUpSupplyCrateInfoScrollView;

class PopUpSupplyCrateInfo : public PopUp {
public:
    using ExitBlock = std::function<void()>;
    static constexpr const char* kBackIcon = "backLarge.png";
    static constexpr float kCornerRadius = 35.0f;

    static std::shared_ptr<PopUpSupplyCrateInfo> initWithExitBlock(ExitBlock exitBlock);

    // Slides off to the right, then runs the exit block (when there is one).
    void backButtonPressed();

    const std::shared_ptr<PopUpSupplyCrateInfoScrollView>& list() const { return list_; }

private:
    void build();
    void addSupplyCrateDescriptions();

    ExitBlock exitBlock_;
    std::shared_ptr<PopUpSupplyCrateInfoScrollView> list_;
};

}  // namespace zel
