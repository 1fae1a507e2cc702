#pragma once
// How the game's server clients reach their servers. A client builds the whole HTTP request
// (method, absolute address with any query string, body and its content type, time-out in
// seconds; 0 leaves the transport's default) and gets back the status, content type and body,
// or none when the request failed in transit, timed out or was cancelled. Answers always arrive
// on the main thread. A transport hands back a way to abort the transfer (or nothing when there is
// nothing to abort). With no transport installed every request fails on the next pass of the main
// run loop.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Value.h"

namespace zel {

struct KPServerRequest {
    std::string method;
    std::string url;
    std::string contentType;  // empty when there is no body
    std::string body;
    double timeoutSeconds = 0.0;
};

struct KPServerResponse {
    int status = 0;
    std::string body;
    std::string contentType;  // as sent, parameters included
};

using KPServerReply = std::function<void(std::optional<KPServerResponse>)>;
// Aborts the transfer; the transport then drops its answer. A null function: nothing to abort.
using KPServerCancel = std::function<void()>;
using KPServerTransport = std::function<KPServerCancel(const KPServerRequest&, KPServerReply)>;

// Name and value pairs of a request; encoded in ascending order of the names.
using KPFormFields = std::vector<std::pair<std::string, std::string>>;

// Sends through `transport`, or fails on the next run-loop pass when there is none.
KPServerCancel sendServerRequest(const KPServerTransport& transport, const KPServerRequest& request,
                                 KPServerReply reply);

// Percent-escapes everything but ASCII letters, digits and "-._~", so that the ":/?&=;+!@#$()',*"
// of a value (the "+", "/" and "=" of Base64 text among them) reach the server unchanged.
std::string formEscape(const std::string& text);
// "name=value" pairs, escaped, sorted by name (plain byte order), joined by "&".
std::string formEncode(KPFormFields fields);

// A GET of `path` under `baseAddress` with `fields` in the query string and no body.
KPServerRequest makeGetRequest(const std::string& baseAddress, const std::string& path, KPFormFields fields,
                               double timeoutSeconds);
// A POST of `path` under `baseAddress` with `fields` as a UTF-8 form body.
KPServerRequest makeFormPostRequest(const std::string& baseAddress, const std::string& path, KPFormFields fields,
                                    double timeoutSeconds);

// Larger than any answer of our servers (a friends-and-scores reply of thousands of friends fits;
// one of 101 friends with a score on every level is well under a megabyte); a larger body is not
// decoded, and the HTTP transport stops reading past it.
inline constexpr std::size_t kMaxServerReplyBytes = 16u << 20;

// True for the JSON types a server may answer with: "application/json", "text/json" and
// "text/javascript", any parameters after ";" and the case of the type aside.
bool isJsonContentType(const std::string& contentType);

// The decoded reply when the answer counts as success: a status of 200 to 299, a JSON content type
// and a body that is JSON of at most kMaxServerReplyBytes. Anything else gives none; an answer that
// came but cannot be used is logged, naming `what`.
std::optional<plat::Value> decodeServerReply(const std::optional<KPServerResponse>& response, const std::string& what);

}  // namespace zel
