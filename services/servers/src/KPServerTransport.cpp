/*
 * Helpers shared by the server clients: sending through an optional transport, form encoding of
 * fields for query strings and bodies, and the checks that turn a raw answer into decoded JSON. A
 * request is built by makeGetRequest or makeFormPostRequest, sent with sendServerRequest, and its
 * answer passed to decodeServerReply, which checks status, content type and size, in that order,
 * before parsing.
 */
#include "services/KPServerTransport.h"

#include <algorithm>
#include <cctype>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"

namespace zel {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

KPServerCancel sendServerRequest(const KPServerTransport& transport, const KPServerRequest& request,
                                 KPServerReply reply) {
    if (transport) return transport(request, std::move(reply));
    // Without a transport the reply still comes later, never within this call, and there is no
    // transfer to abort.
    plat::RunLoop::main().post([reply = std::move(reply)] { reply(std::nullopt); });
    return nullptr;
}

bool isJsonContentType(const std::string& contentType) {
    // Cut at the first ";", then every blank removed and letters lowered: " Application/JSON ;
    // charset=utf-8" becomes "application/json".
    std::string type = contentType.substr(0, contentType.find(';'));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type == "application/json" || type == "text/json" || type == "text/javascript";
}

std::string formEscape(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            escaped += ch;
        } else {
            escaped += '%';
            // Each escaped byte becomes "%" and two upper-case hex digits, so a space (0x20) gives
            // "%20" and a multi-byte UTF-8 character is escaped byte by byte.
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    return escaped;
}

std::string formEncode(KPFormFields fields) {
    // Names compare by byte value, so "B" sorts before "a"; stable_sort keeps fields of the same
    // name in their given order.
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string encoded;
    for (const auto& [name, value] : fields) {
        if (!encoded.empty()) encoded += '&';
        encoded += formEscape(name) + "=" + formEscape(value);
    }
    return encoded;
}

KPServerRequest makeGetRequest(const std::string& baseAddress, const std::string& path, KPFormFields fields,
                               double timeoutSeconds) {
    std::string url = baseAddress + path;
    const std::string query = formEncode(std::move(fields));
    // No fields leave the address without a "?".
    if (!query.empty()) url += "?" + query;
    return KPServerRequest{"GET", std::move(url), {}, {}, timeoutSeconds};
}

KPServerRequest makeFormPostRequest(const std::string& baseAddress, const std::string& path, KPFormFields fields,
                                    double timeoutSeconds) {
    return KPServerRequest{"POST", baseAddress + path, "application/x-www-form-urlencoded; charset=utf-8",
                           formEncode(std::move(fields)), timeoutSeconds};
}

std::optional<plat::Value> decodeServerReply(const std::optional<KPServerResponse>& response, const std::string& what) {
    if (!response) return std::nullopt;
    // Only 200 to 299 pass; a redirect or error status is logged and gives none even when its body
    // is JSON.
    if (response->status < 200 || response->status > 299) {
        plat::logInfo("{}: the server answered with status {}", what, response->status);
        return std::nullopt;
    }
    if (!isJsonContentType(response->contentType)) {
        plat::logInfo("{}: the server's answer is not JSON (content type \"{}\")", what, response->contentType);
        return std::nullopt;
    }
    if (response->body.size() > kMaxServerReplyBytes) {
        plat::logInfo("{}: the server's answer holds {} bytes, more than the {} an answer may have", what,
                      response->body.size(), kMaxServerReplyBytes);
        return std::nullopt;
    }
    // A parsed scalar or array is returned as it is; callers that need an object check that
    // themselves.
    auto decoded = plat::Json::parse(response->body);
    if (!decoded) plat::logInfo("{}: the server's answer is not JSON ({} bytes)", what, response->body.size());
    return decoded;
}

}  // namespace zel
