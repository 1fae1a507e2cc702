#pragma once
#include <memory>

#include "model/KPSettingsToggle.h"

namespace zel {

// Vibration when a square closes (on by default); switching has no immediate effect.
class KPVibrateSettings : public KPSettingsToggle {
public:
    KPVibrateSettings();
    static std::shared_ptr<KPVibrateSettings> setting();
};

}  // namespace zel
