/*
 * Formats the time left as a zero-padded clock: minutes and seconds only while under an hour
 * ("03:07"), and hours added from one hour on ("01:05:09").
 */
#include "model/CountDownText.h"

#include <cstdio>

namespace zel {

std::string countDownText(const plat::TimeComponents& left) {
    char text[80];
    if (left.hours < 1) {
        std::snprintf(text, sizeof text, "%02ld:%02ld", static_cast<long>(left.minutes), static_cast<long>(left.seconds));
    } else {
        std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", static_cast<long>(left.hours), static_cast<long>(left.minutes),
                      static_cast<long>(left.seconds));
    }
    return text;
}

}  // namespace zel
