#pragma once
// Layout numbers of the in-game views come as a phone value and an iPad value, which is twice the
// phone value unless a view says otherwise.
#include "model/KPDeviceHelper.h"

namespace zel::detail {

inline float deviceSized(float phoneValue) { return KPDeviceHelper::isiPad() ? phoneValue * 2.0f : phoneValue; }
inline float deviceSized(float phoneValue, float iPadValue) {
    return KPDeviceHelper::isiPad() ? iPadValue : phoneValue;
}

}  // namespace zel::detail
