#pragma once
// The client of the configuration server: the player's A/B variant and the newest version of the
// application. Replies come back on the main thread; the caller's block runs after the reply was
// taken in, the same block on success and on failure being the usual use.
//
// Variant reply: {"variantVersionNumber": integer, "variantVersionName": text}, stored through
// KPDefaultHelper, the name also given to the crash reporter ("Variant"). Version reply:
// {"version": "1.10"}; a newer version is one whose dotted parts compare as numbers above the
// running one ("1.10" is above "1.9.1").
#include <functional>

#include "services/KPServerTransport.h"

namespace zel {

class ServerConfigManager {
public:
    static constexpr const char* kVariantPath = "/puzzles/v1/getVariant.json";
    static constexpr const char* kVersionPath = "/puzzles/v1/getLatestVersionInfo.json";
    static constexpr double kVariantTimeoutSeconds = 2.0;
    static constexpr double kVersionTimeoutSeconds = 1.0;

    using Block = std::function<void()>;

    static ServerConfigManager& sharedClient();

    // nullptr: no server (every request fails).
    void setTransport(KPServerTransport transport) { transport_ = std::move(transport); }

    void getABTestTagWithSuccess(Block success, Block failure);
    void getVersionInfoWithSuccess(Block success, Block failure);

    bool appHasNewerVersion() const { return appHasNewerVersion_; }
    bool hasShownNewVersionMessage() const { return hasShownNewVersionMessage_; }
    void setHasShownNewVersionMessage(bool shown) { hasShownNewVersionMessage_ = shown; }

    // Requests sent since the start (tests: offline, none is).
    int requestsSent() const { return requestsSent_; }
    // Back to the start of the process (tests).
    void reset();

    // True when `latest` is a higher version than `running`, dotted parts compared as numbers.
    static bool isNewerVersion(const std::string& latest, const std::string& running);

private:
    KPServerTransport transport_;
    bool appHasNewerVersion_ = false;
    bool hasShownNewVersionMessage_ = false;
    int requestsSent_ = 0;
};

}  // namespace zel
