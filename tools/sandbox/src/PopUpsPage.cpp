// Pop-ups over a dimmed page: the modal queue shows three of them one at a time (tap outside for
// the next), with buttons that queue them again, show a banner, the overlay's message box and the
// dark overlay.
#include <string>

#include "fw/Actions.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "headless/HeadlessHost.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxPalette.h"
#include "sandbox/SandboxShapes.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPDarkEmptyOverlay.h"
#include "ui/KPDarkEmptyOverlayDelegate.h"
#include "ui/KPModalWindowContainerNode.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"
#include "ui/PopUp.h"
#include "ui/PopUpLargeHeaderOnly.h"
#include "ui/PopUpMessagesWithButton.h"
#include "ui/PopUpMessagesWithButtonForOverlay.h"

namespace sandbox {
namespace {

using namespace palette;

// Above the page's own buttons, below its tab (z 10), so the tab turns the page even during a run.
constexpr int kOverlayZ = 7;
// The queue sits above the overlay so queued pop-ups are not dimmed by it; banners and message
// boxes go one level higher still (kShownZ), over any queued pop-up.
constexpr int kQueueZ = 8;
constexpr int kShownZ = 9;

// Hides the dark overlay it is told of when touched.
class HideOnTouch : public zel::KPDarkEmptyOverlayDelegate {
public:
    // The overlay is held weakly: the overlay itself keeps this delegate as its user object, so a
    // strong pointer back would form a cycle and neither would be freed.
    explicit HideOnTouch(std::weak_ptr<zel::KPDarkEmptyOverlay> overlay) : overlay_(std::move(overlay)) {}
    // Called when the overlay is touched; once the overlay is gone, the touch does nothing.
    void darkOverlayTouched() override {
        if (const auto alive = overlay_.lock()) alive->hide();
    }

private:
    std::weak_ptr<zel::KPDarkEmptyOverlay> overlay_;
};

}  // namespace

// Builds a small level pop-up in the current theme's colours. The size call must come first,
// because the background is sized from the content size it sets. The pop-up rests at the screen
// centre and is parked above the top edge when inactive.
std::shared_ptr<zel::PopUp> sampleLevelPopUp() {
    const zel::KPTheme& theme = *zel::KPThemeManager::sharedManager().currentTheme();
    const auto colour = [](const zel::ThemeColor& c) { return zel::themeColorOrWhite(c); };
    auto popUp = zel::PopUp::create();
    // Heights and corner radii double on iPad: 472 points instead of 236, and a radius of 30
    // instead of 15.
    popUp->setPopUpSizeToSmallWithHeight(popUp->isIpad() ? 2 * 236.0f : 236.0f);
    popUp->addRoundedBackgroundOfSize(popUp->contentSize(), popUp->isIpad() ? 30.0f : 15.0f, zel::kAllCorners,
                                      colour(theme.hudLightGrey));
    popUp->addTitle("Level 12", colour(theme.labelWhiteColor), colour(theme.dotBlueColor));
    popUp->addSubtitle("Clear 20 red zezu in 15 moves", colour(theme.labelDarkGrey), colour(theme.hudLightGrey));
    popUp->addActionButtonWithString("Play", colour(theme.labelWhiteColor), colour(theme.dotGreenColor),
                                     colour(theme.hudMediumGrey));
    popUp->addBottomRoundedRectButtonWithIconURL("heartIcon.png", colour(theme.dotRedColor));
    popUp->setActivePosition(zel::KPPositionHelper::getCenterPoint());
    // The inactive position is measured from the finished pop-up, so it is set after all the
    // content has been added.
    popUp->setInactivePosition(zel::KPPositionHelper::getInactivePosition(zel::kScreenSideAboveTop, *popUp));
    return popUp;
}

namespace {

// The same layout as the level pop-up, at the large size, with a title, one action button and a
// large bottom button.
std::shared_ptr<zel::PopUp> gameOverPopUp() {
    const zel::KPTheme& theme = *zel::KPThemeManager::sharedManager().currentTheme();
    const auto colour = [](const zel::ThemeColor& c) { return zel::themeColorOrWhite(c); };
    auto popUp = zel::PopUp::create();
    popUp->setPopUpSizeToLargeWithHeight(popUp->isIpad() ? 2 * 236.0f : 236.0f);
    popUp->addRoundedBackgroundOfSize(popUp->contentSize(), popUp->isIpad() ? 30.0f : 15.0f, zel::kAllCorners,
                                      colour(theme.hudLightGrey));
    popUp->addTitle("Out of moves", colour(theme.labelWhiteColor), colour(theme.dotRedColor));
    popUp->addActionButtonWithString("Try again", colour(theme.labelWhiteColor), colour(theme.dotGreenColor),
                                     colour(theme.hudLightGrey));
    // Adds a 46-point gap (92 on iPad) to the running content height, so the large bottom button
    // is placed below it rather than directly under "Try again".
    popUp->setCurrentActiveContentHeight(popUp->currentActiveContentHeight() + (popUp->isIpad() ? 92.0f : 46.0f));
    popUp->addLargeBottomRoundedRectButtonWithIconURL("backLarge.png", colour(theme.dotBlueColor), "closeButton.png");
    popUp->setActivePosition(zel::KPPositionHelper::getCenterPoint());
    popUp->setInactivePosition(zel::KPPositionHelper::getInactivePosition(zel::kScreenSideAboveTop, *popUp));
    return popUp;
}

// Enqueues three pop-ups, all with the same delay: level, game over, then the warning. The queue
// shows them one at a time in that order. The page calls this once at build with 0.1 s, and again
// with 0.0 s each time "Queue" is pressed.
void queueAll(zel::KPModalWindowContainerNode& queue, float delay) {
    queue.enqueue(sampleLevelPopUp(), delay);
    queue.enqueue(gameOverPopUp(), delay);
    auto warning = zel::PopUpMessagesWithButton::popUpWithTopMessage("No more moves!", "Shuffling the board", "OK");
    // Lets a tap anywhere on the screen dismiss the warning.
    warning->setFullScreenTapOffEnabled(true);
    queue.enqueue(warning, delay);
}

// Something on the page to be dimmed.
void addBackdrop(fw::Scene& page, float unit) {
    const fw::Size view = page.contentSize();
    const zel::KPTheme& theme = *zel::KPThemeManager::sharedManager().currentTheme();
    const zel::ThemeColor colours[] = {theme.dotPurpleColor, theme.dotBlueColor, theme.dotRedColor,
                                       theme.dotGreenColor, theme.dotYellowColor};
    // Each 20-unit circle sits in a 36-unit cell. With a 375-point width and unit 1 this gives 10
    // columns and 15 points to spare, so the grid is shifted 7.5 points to centre it.
    const float step = 36 * unit;
    const int columns = static_cast<int>(view.width / step);
    // 140 units of the height are left free, keeping the bottom 90 units clear for the buttons.
    const int rows = static_cast<int>((view.height - 140 * unit) / step);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto dot = fw::Sprite::createWithTexture(zel::KPPolyTexture::makeCircleOfSize({20 * unit, 20 * unit}, 0));
            // The colour index steps by 7 (≡ 2 mod 5) per column and by 3 per row, so neighbours
            // always differ. For example, row 0, column 1 gives 7 % 5 = 2, red; row 1, column 0
            // gives 3, yellow.
            zel::tintNode(*dot, colours[(row * 3 + column * 7) % 5]);
            dot->setPosition((static_cast<float>(column) + 0.5f) * step + (view.width - columns * step) / 2,
                             90 * unit + (static_cast<float>(row) + 0.5f) * step);
            page.addChild(dot);
        }
    }
}

}  // namespace

void buildPopUpsPage(fw::Scene& page) {
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    addBackdrop(page, unit);

    auto overlay = zel::KPDarkEmptyOverlay::create();
    auto hider = std::make_shared<HideOnTouch>(overlay);
    overlay->setDelegate(hider);
    overlay->setUserObject(hider);  // the page keeps the delegate as long as the overlay
    page.addChild(overlay, kOverlayZ);

    auto queue = zel::KPModalWindowContainerNode::create();
    queue->setName("modal-queue");
    page.addChild(queue, kQueueZ);
    // The first run starts as soon as the page is built.
    queueAll(*queue, 0.1f);

    const float y = 40 * unit;
    // The button holds the queue weakly; after the queue is gone, "Queue" does nothing.
    std::weak_ptr<zel::KPModalWindowContainerNode> weakQueue = queue;
    addPageButton(page, "Queue", {view.width * 0.125f, y}, 72, unit)->setTarget([weakQueue](fw::Button&) {
        if (const auto alive = weakQueue.lock()) queueAll(*alive, 0.0f);
    });
    // shared_from_this yields a node pointer; the cast relies on `page` being a Scene.
    std::weak_ptr<fw::Scene> weakPage = std::static_pointer_cast<fw::Scene>(page.shared_from_this());
    addPageButton(page, "Banner", {view.width * 0.375f, y}, 72, unit)->setTarget([weakPage](fw::Button&) {
        const auto alive = weakPage.lock();
        if (!alive) return;
        // Each tap adds a new banner, so quick taps stack several that time out separately.
        auto banner = zel::PopUpLargeHeaderOnly::popUpWithTitle("Sweet!", "Level complete");
        alive->addChild(banner, kShownZ);
        banner->transitionOnScreenWithDelay(0.0f);
        std::weak_ptr<zel::PopUpLargeHeaderOnly> weakBanner = banner;
        // After 2 s the banner slides off, and it is removed 0.7 s later. The lambda holds the
        // banner weakly, so it skips the work if the banner has already been freed.
        alive->scheduleOnce(
            [weakBanner] {
                const auto shown = weakBanner.lock();
                if (!shown) return;
                shown->transitionOffScreenWithDelay(0.0f);
                shown->runAction(fw::Sequence::create(fw::DelayTime::create(0.7), fw::RemoveSelf::create()));
            },
            2.0);
    });
    addPageButton(page, "Message", {view.width * 0.625f, y}, 72, unit)->setTarget([weakPage](fw::Button&) {
        const auto alive = weakPage.lock();
        if (!alive) return;
        auto box = zel::PopUpMessagesWithButtonForOverlay::popUpWithTopMessage("Purchase complete",
                                                                              "Enjoy your power-ups", "OK");
        alive->addChild(box, kShownZ);
        box->transitionOnScreenWithDelay(0.0f);
        std::weak_ptr<zel::PopUpMessagesWithButtonForOverlay> weakBox = box;
        // The box closes only through its own button: it slides off and is removed 0.6 s later.
        box->activeButton()->setTarget([weakBox](fw::Button&) {
            const auto shown = weakBox.lock();
            if (!shown) return;
            shown->transitionOffScreenWithDelay(0.0f);
            shown->runAction(fw::Sequence::create(fw::DelayTime::create(0.6), fw::RemoveSelf::create()));
        });
    });
    std::weak_ptr<zel::KPDarkEmptyOverlay> weakOverlay = overlay;
    addPageButton(page, "Dark", {view.width * 0.875f, y}, 72, unit)->setTarget([weakOverlay](fw::Button&) {
        if (const auto alive = weakOverlay.lock()) alive->show();
    });
}

}  // namespace sandbox

namespace sandbox {

// Steps the host through the three queued pop-ups, waiting 1.6 s before each capture, about 4.8 s
// in all. With an empty screenshot name it still taps and advances but writes no images.
void replayPopUpsPage(headless::HeadlessHost& host, const std::string& screenshot) {
    auto shoot = [&](const std::string& stage) {
        if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, stage));
    };
    host.advance(1.6);
    shoot("first");
    host.tap({4, 4});  // outside the pop-up: the next one at once
    host.advance(1.6);
    shoot("second");
    host.tap({4, 4});
    host.advance(1.6);
    shoot("third");
}

}  // namespace sandbox
