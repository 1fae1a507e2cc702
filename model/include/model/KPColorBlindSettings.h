#pragma once
#include <memory>

#include "model/KPSettingsToggle.h"

namespace zel {

// Colour-blind palette (off by default); switching either way posts the colour-blind notification.
class KPColorBlindSettings : public KPSettingsToggle {
public:
    KPColorBlindSettings();
    static std::shared_ptr<KPColorBlindSettings> setting();

    void toggleOnMethod() override;
    void toggleOffMethod() override;
};

}  // namespace zel
