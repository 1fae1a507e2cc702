/*
 * Holds one process-wide notifier, empty until setDesktopNotifier installs one; callers get a
 * shared_ptr that keeps it alive after it is replaced.
 */
#include "platform/DesktopNotifier.h"

#include <utility>

namespace plat {
namespace {

std::shared_ptr<DesktopNotifier>& installed() {
    static std::shared_ptr<DesktopNotifier> notifier;
    return notifier;
}

}  // namespace

void setDesktopNotifier(std::shared_ptr<DesktopNotifier> notifier) { installed() = std::move(notifier); }

std::shared_ptr<DesktopNotifier> desktopNotifier() { return installed(); }

}  // namespace plat
