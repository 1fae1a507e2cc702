#pragma once
// The dark-grey close mark of pop-ups, with a touch area 70 points larger than its picture on
// every side.
#include <memory>

#include "ui/KPBaseButton.h"

namespace zel {

class KPCloseButton : public KPBaseButton {
public:
    static constexpr const char* kImageName = "closeButton.png";

    static std::shared_ptr<KPCloseButton> closeButton();
};

}  // namespace zel
