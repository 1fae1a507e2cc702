#pragma once
// A small warning box: a top message, one call-to-action button and a bottom message. It drops in
// from above with one of three warning sounds, chosen at random, and leaves through the bottom.
// Callers attach their own handler to `activeButton` and clear `isSoundEnabled` for a silent box.
#include <memory>
#include <string>

#include "ui/PopUp.h"

namespace fw {
class Label;
}

namespace zel {

class PopUpMessagesWithButton : public PopUp {
public:
    // "warningMessage1.caf" to "warningMessage3.caf".
    static constexpr const char* kWarningSoundFormat = "warningMessage%d.caf";

    static std::shared_ptr<PopUpMessagesWithButton> popUpWithTopMessage(const std::string& topMessage,
                                                                        const std::string& bottomMessage,
                                                                        const std::string& buttonTitle);

    // 232 by 162 with a rounded light-grey background, resting at the screen centre, waiting above.
    void init() override;
    // The three stacked top to bottom, centred on the box.
    virtual void addTopLabel(const std::string& topMessage, const std::string& bottomMessage,
                             const std::string& buttonTitle);

    void transitionOnScreenWithDelay(float delay) override;
    void transitionOffScreenWithDelay(float delay) override;

    const std::shared_ptr<fw::Label>& topMessageLabel() const { return topMessageLabel_; }
    const std::shared_ptr<fw::Label>& bottomeMessageLabel() const { return bottomeMessageLabel_; }
    const std::shared_ptr<KPCallToActionButton>& activeButton() const { return activeButton_; }
    bool isSoundEnabled() const { return isSoundEnabled_; }
    void setIsSoundEnabled(bool enabled) { isSoundEnabled_ = enabled; }

protected:
    template <class Box>
    static std::shared_ptr<Box> build(const std::string& topMessage, const std::string& bottomMessage,
                                      const std::string& buttonTitle) {
        auto box = std::make_shared<Box>();
        box->init();
        box->addTopLabel(topMessage, bottomMessage, buttonTitle);
        return box;
    }

private:
    std::shared_ptr<fw::Label> topMessageLabel_;
    std::shared_ptr<fw::Label> bottomeMessageLabel_;
    std::shared_ptr<KPCallToActionButton> activeButton_;
    bool isSoundEnabled_ = true;
};

}  // namespace zel
