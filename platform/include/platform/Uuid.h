#pragma once
#include <string>

namespace plat {

// A random (version 4) UUID in its 36-character upper-case text form
// "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX". Drawn from the arc4random source.
std::string makeUuid();

} // namespace plat
