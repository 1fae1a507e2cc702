#pragma once
// The desktop's way of opening a web address (the default browser), for plat::setUrlOpener.
#include <string>

namespace sdl {

// False, with the reason logged, when the desktop did not take the address.
bool openUrlOnDesktop(const std::string& url);

}  // namespace sdl
