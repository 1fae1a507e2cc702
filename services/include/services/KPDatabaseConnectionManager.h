#pragma once
// The client of the game's score server, as far as the start-up needs it: the upload of the
// advertising identifier. Replies come back on the main thread.
#include <functional>

#include "services/KPServerTransport.h"

namespace zel {

class KPDatabaseConnectionManager {
public:
    static constexpr const char* kUploadIdfaPath = "/api/puzzles/upload-idfa";

    static KPDatabaseConnectionManager& sharedClient();

    // nullptr: no server (every request fails).
    void setTransport(KPServerTransport transport) { transport_ = std::move(transport); }

    // Posts the advertising identifier as "idfa". Without a sendable identifier (none, or
    // tracking limited) nothing is sent and `failure` runs on the next run-loop pass.
    void sendIDFAWithSuccess(std::function<void()> success, std::function<void()> failure);
    // Later answers of requests sent before are dropped.
    void cancelAllRequests() { ++generation_; }

private:
    KPServerTransport transport_;
    unsigned generation_ = 0;
};

}  // namespace zel
