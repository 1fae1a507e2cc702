#pragma once
// Where the game's servers and the players' pictures are, and whether any request may leave the
// program. From the user-defaults map "servers": "scoreServer" and "configurationServer" (base
// addresses, scheme and host, no trailing "/"), "pictureHost" (scheme and host of the players'
// profile pictures), texts, and "offline" (true: nothing is sent, the network counts as
// unreachable). A value that is missing or of another type keeps its default.
#include <string>

namespace zel {

struct KPServerSettings {
    static constexpr const char* kSettingsKey = "servers";
    static constexpr const char* kDefaultScoreServer = "https://scores.velmorcade.com";
    static constexpr const char* kDefaultConfigurationServer = "https://api.velmorcade.com";
    static constexpr const char* kDefaultPictureHost = "http://graph.facebook.com";

    std::string scoreServer = kDefaultScoreServer;
    std::string configurationServer = kDefaultConfigurationServer;
    std::string pictureHost = kDefaultPictureHost;
    bool offline = false;

    // The settings as stored now.
    static KPServerSettings fromSettings();
};

}  // namespace zel
