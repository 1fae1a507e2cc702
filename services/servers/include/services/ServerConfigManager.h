#pragma once
// The client of the configuration server: the player's A/B variant and the newest version of the
// application. Both are GETs with their parameters in the query string and no body; replies come
// back on the main thread, and the caller's block runs after the reply was taken in (the same block
// on success and on failure being the usual use).
//
// Variant reply: {"variantVersion": integer, "variantName": text}; a missing (or null) number
// stores 0, a missing (or null) name removes the stored one. A value of another type is logged and
// leaves what is stored. With or without an answer, the analytics variant dimensions and the crash
// reporter's "variantName" are refreshed from what is stored.
//
// Version reply: {"latestVersion": text}. Blanks are removed from it and from the running version,
// then a newer version is one that orders after the running one with runs of digits compared as
// numbers ("2.10" is above "2.9", "2.0.1" above "2.0").
#include <functional>
#include <string>

#include "model/KPServerSettings.h"
#include "services/KPServerRequestQueue.h"

namespace zel {

class ServerConfigManager {
public:
    // The default of the settings' "configurationServer" (KPServerSettings), which requests use.
    static constexpr const char* kBaseAddress = KPServerSettings::kDefaultConfigurationServer;
    static constexpr const char* kVariantPath = "/puzzles/v1/getVariant.json";
    static constexpr const char* kVersionPath = "/puzzles/v1/getLatestVersionInfo.json";
    static constexpr double kVariantTimeoutSeconds = 2.0;
    static constexpr double kVersionTimeoutSeconds = 1.0;

    using Block = std::function<void()>;

    static ServerConfigManager& sharedClient();

    // nullptr: no server (every request fails).
    void setTransport(KPServerTransport transport) { queue_.setTransport(std::move(transport)); }

    void getABTestTagWithSuccess(Block success, Block failure);
    void getVersionInfoWithSuccess(Block success, Block failure);

    // Requests still waiting for their answer end in their failure branch, now.
    void cancelAllRequests() { queue_.cancelAll(); }

    bool appHasNewerVersion() const { return appHasNewerVersion_; }
    void setAppHasNewerVersion(bool newer) { appHasNewerVersion_ = newer; }
    bool hasShownNewVersionMessage() const { return hasShownNewVersionMessage_; }
    void setHasShownNewVersionMessage(bool shown) { hasShownNewVersionMessage_ = shown; }

    // Requests sent since the start (tests: offline, none is).
    int requestsSent() const { return requestsSent_; }
    // Back to the start of the process (tests).
    void reset();

    // True when `first` orders after `second`: character by character, except that runs of
    // decimal digits compare by their value. Equal texts give false.
    static bool versionComparison(const std::string& first, const std::string& second);

private:
    KPServerRequestQueue queue_;
    bool appHasNewerVersion_ = false;
    bool hasShownNewVersionMessage_ = false;
    int requestsSent_ = 0;
};

}  // namespace zel
