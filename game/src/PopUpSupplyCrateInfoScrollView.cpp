/*
 * Builds a vertically scrolling list of supply crate tiles over a flat coloured ground. The
 * factory sets the size first, then runs createContent to stack the tiles into a holder node, then
 * buildContent to wrap that holder in a scroll view. The order matters because buildContent reads
 * both the holder's height and the view's size.
 */
#include "game/PopUpSupplyCrateInfoScrollView.h"

#include "fw/LayerColor.h"
#include "fw/ScrollView.h"
#include "game/KPSupplyCrateDataSource.h"
#include "model/ColorFromHex.h"
#include "model/KivoPuzzlePowerUpsManager.h"
#include "ui/KPColor.h"

namespace zel {

std::shared_ptr<PopUpSupplyCrateInfoScrollView> PopUpSupplyCrateInfoScrollView::initSupplyCrateInfoScrollView(
    fw::Size size) {
    auto list = std::make_shared<PopUpSupplyCrateInfoScrollView>();
    list->setContentSize(size);
    list->createContent();
    list->buildContent();
    return list;
}

void PopUpSupplyCrateInfoScrollView::createContent() {
    contentHolderNode_ = fw::Node::create();
    // Only the number of crates is taken from the power-up manager. Each tile comes from the data
    // source by index, and a null tile is skipped without leaving a gap.
    const int count = static_cast<int>(KivoPuzzlePowerUpsManager::sharedManager().getAllSupplyCrates().size());
    float y = 0.0f;
    // From the last crate up, so crate 0 ends on top.
    for (int index = count - 1; index >= 0; --index) {
        auto tile = KPSupplyCrateDataSource::initSupplyCrateDataNodeAtIndex(index);
        if (!tile) continue;
        tile->setPosition(0.0f, y);
        // Tiles stack upward from y 0. For example, three tiles 60 high put crate 2 at 0, crate 1
        // at 60 and crate 0 at 120, giving a holder 180 high.
        y += tile->contentSize().height;
        contentHolderNode_->addChild(tile);
    }
    contentHolderNode_->setContentSize({contentSize().width, y});
}

void PopUpSupplyCrateInfoScrollView::buildContent() {
    auto ground = fw::LayerColor::create(toColor3B(colorFromHex(kGroundColor)));
    ground->setContentSize(contentSize());
    addChild(ground);

    scrollView_ = fw::ScrollView::create(contentSize(), contentHolderNode_);
    scrollView_->setHorizontalScrollEnabled(false);
    scrollView_->setVerticalScrollEnabled(true);
    scrollView_->setBounces(true);
    scrollView_->setFlipYCoordinates(false);
    // The list itself is the scroll view's delegate.
    scrollView_->setDelegate(std::static_pointer_cast<PopUpSupplyCrateInfoScrollView>(shared_from_this()));
    // With y upward the top of the content (crate 0) shows first.
    scrollView_->setScrollPosition({0.0f, contentHolderNode_->contentSize().height - contentSize().height});
    addChild(scrollView_);
}

}  // namespace zel
