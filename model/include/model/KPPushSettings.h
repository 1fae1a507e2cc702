#pragma once
#include <memory>

#include "model/KPSettingsToggle.h"

namespace zel {

// The lives-are-full notification (on by default); switching has no immediate effect.
class KPPushSettings : public KPSettingsToggle {
public:
    KPPushSettings();
    static std::shared_ptr<KPPushSettings> setting();
};

}  // namespace zel
