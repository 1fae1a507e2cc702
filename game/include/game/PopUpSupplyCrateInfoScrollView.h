#pragma once
// The scrolling list of the nine supply crates: their tiles stacked with crate 0 on top, on a light
// grey ground, scrolled vertically with bounces at both ends and starting at its top. The list
// draws (and takes touches) only inside its own rectangle.
#include <cstdint>
#include <memory>

#include "fw/ClippingRectangleNode.h"
#include "fw/ScrollViewDelegate.h"

namespace fw {
class ScrollView;
}

namespace zel {

class PopUpSupplyCrateInfoScrollView : public fw::ClippingRectangleNode, public fw::ScrollViewDelegate {
public:
    static constexpr std::uint32_t kGroundColor = 0xF2F2F2;

    static std::shared_ptr<PopUpSupplyCrateInfoScrollView> initSupplyCrateInfoScrollView(fw::Size size);

    const std::shared_ptr<fw::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<fw::Node>& contentHolderNode() const { return contentHolderNode_; }

private:
    void createContent();
    void buildContent();

    std::shared_ptr<fw::ScrollView> scrollView_;
    std::shared_ptr<fw::Node> contentHolderNode_;
};

}  // namespace zel
