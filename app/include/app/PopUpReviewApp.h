#pragma once
// The map's request for a store review, offered at progress 40 and 70, once per point and never
// again in a version of the game whose review button was pressed. "Review" runs the block the map
// gives (which stores the review flag, closes the card and opens the achievements screen).
#include <functional>
#include <memory>

#include "app/PopUpPrompt.h"

namespace zel {

class PopUpReviewApp : public PopUpPrompt {
public:
    static constexpr const char* kPicture = "TobinReview.png";

    // The built card, or none when it must not show now.
    static std::shared_ptr<PopUpReviewApp> initWithButtonOnPress(std::function<void()> onPress);
    // Not after a review in this version, nor twice at one progress; only at 40 and 70.
    static bool shouldDisplay();

    // Records the prompt as shown at the saved progress.
    void onEnter() override;
    // The review button's action.
    void buttonOnPress();

    void setOnPressEvent(std::function<void()> onPress) { onPressEvent_ = std::move(onPress); }

private:
    void build();

    std::function<void()> onPressEvent_;
};

}  // namespace zel
