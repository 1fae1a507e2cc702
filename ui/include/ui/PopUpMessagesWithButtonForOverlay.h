#pragma once
// The message box of the purchase overlay (loading, success, failure): it stays at the screen
// centre and grows and fades in and out instead of sliding, silently. Its button takes no touches
// from its construction until its show starts, nor from the moment its hide starts. Its owner
// removes it after hiding it.
#include <memory>
#include <string>

#include "ui/PopUpMessagesWithButton.h"

namespace zel {

class PopUpMessagesWithButtonForOverlay : public PopUpMessagesWithButton {
public:
    static constexpr float kHiddenScale = 0.8f;
    static constexpr double kShowSeconds = 0.8;
    static constexpr double kHideSeconds = 0.5;

    static std::shared_ptr<PopUpMessagesWithButtonForOverlay> popUpWithTopMessage(const std::string& topMessage,
                                                                                  const std::string& bottomMessage,
                                                                                  const std::string& buttonTitle);

    // Rests and waits at the screen centre, fully transparent.
    void init() override;
    void addTopLabel(const std::string& topMessage, const std::string& bottomMessage,
                     const std::string& buttonTitle) override;

    void transitionOnScreenWithDelay(float delay) override;
    void transitionOffScreenWithDelay(float delay) override;
};

}  // namespace zel
