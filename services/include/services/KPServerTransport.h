#pragma once
// How the game's server clients reach their servers: one request (path, fields, time-out in
// seconds) and one answer, the reply's JSON tree or none when the request failed or timed out,
// always delivered on the main thread. No HTTP client exists on the desktop yet, so no transport
// is installed and every request fails on the next pass of the main run loop.
#include <functional>
#include <optional>
#include <string>

#include "platform/Value.h"

namespace zel {

struct KPServerRequest {
    std::string path;
    plat::Value::Map fields;
    double timeoutSeconds = 0.0;
};

using KPServerReply = std::function<void(std::optional<plat::Value>)>;
using KPServerTransport = std::function<void(const KPServerRequest&, KPServerReply)>;

// Sends through `transport`, or fails on the next run-loop pass when there is none.
void sendServerRequest(const KPServerTransport& transport, const KPServerRequest& request, KPServerReply reply);

}  // namespace zel
