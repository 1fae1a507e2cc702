#pragma once
#include <string>

#include "platform/Value.h"

namespace plat {

// One posted notification: its name, the object that posted it (identity only, may be null)
// and the user info (a map, or null).
struct Notification {
    std::string name;
    const void* object = nullptr;
    Value userInfo;
};

} // namespace plat
