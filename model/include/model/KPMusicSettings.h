#pragma once
#include <memory>

#include "model/KPSettingsToggle.h"

namespace zel {

// Background music (on by default): paused when switched off, resumed when switched on.
class KPMusicSettings : public KPSettingsToggle {
public:
    KPMusicSettings();
    static std::shared_ptr<KPMusicSettings> setting();

    void toggleOnMethod() override;
    void toggleOffMethod() override;
};

}  // namespace zel
