#pragma once
#include <memory>

#include "model/KPSettingsToggle.h"

namespace zel {

// Sound effects (on by default): effects volume 0.7 when on, 0.0 when off.
class KPSoundEffectSettings : public KPSettingsToggle {
public:
    KPSoundEffectSettings();
    static std::shared_ptr<KPSoundEffectSettings> setting();

    void toggleOnMethod() override;
    void toggleOffMethod() override;
};

}  // namespace zel
