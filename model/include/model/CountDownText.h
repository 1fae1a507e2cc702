#pragma once
// The countdown text of the lives and of the next quest: "%02ld:%02ld" of minutes and seconds under
// an hour, otherwise "%02ld:%02ld:%02ld" of hours, minutes and seconds. Once the moment has passed
// the parts are negative (and a text with "-" in it).
#include <string>

#include "platform/Calendar.h"

namespace zel {

std::string countDownText(const plat::TimeComponents& left);

}  // namespace zel
