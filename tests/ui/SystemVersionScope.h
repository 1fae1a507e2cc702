#pragma once
// The system version the device reports, for the life of one scope (the previous device comes back).
#include <string>

#include "platform/AppInfo.h"

namespace zeltest {

class SystemVersionScope {
public:
    explicit SystemVersionScope(const std::string& version) : previous_(plat::deviceConfig()) {
        plat::DeviceConfig config = previous_;
        config.systemVersion = version;
        plat::setDeviceConfig(config);
    }
    ~SystemVersionScope() { plat::setDeviceConfig(previous_); }
    SystemVersionScope(const SystemVersionScope&) = delete;
    SystemVersionScope& operator=(const SystemVersionScope&) = delete;

private:
    plat::DeviceConfig previous_;
};

}  // namespace zeltest
