#pragma once
// A scratch data folder for a run of the game program: the servers setting keeps the game offline,
// so no request leaves the machine and the Play button comes at once, as without a network. The
// player in it is new until the program plays there.
#include <string>

#include "model/KPServerSettings.h"
#include "platform/Paths.h"
#include "platform/ScratchFolder.h"
#include "platform/UserDefaults.h"

namespace zelbench {

class OfflineDataFolder {
public:
    explicit OfflineDataFolder(const std::string& prefix = "bench-start") : folder_(prefix) {
        plat::setDataDirectoryOverride(folder_.path());
        plat::UserDefaults::standard().setObject(plat::Value(plat::Value::Map{{"offline", plat::Value(true)}}),
                                                 zel::KPServerSettings::kSettingsKey);
        plat::UserDefaults::standard().synchronize();
        plat::setDataDirectoryOverride(std::nullopt);
    }
    const std::string& path() const { return folder_.path(); }

private:
    plat::ScratchFolder folder_;
};

}  // namespace zelbench
