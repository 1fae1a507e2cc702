#pragma once
// The client of the game's score server: the signed score upload of a player connected to the
// social network, and the one-time upload of the advertising identifier. Both are POSTs with a
// UTF-8 form body; a reply counts when its status is 2xx and it is a JSON object. Answers come back
// on the main thread; nothing is retried here.
//
// The score upload sends nine fields: "device_id", "fb_id", "fb_token" (the access token,
// AES-256-CBC encrypted under the SHA-256 of the upload password, zero IV, in Base64), "fb_name",
// "email", "scores" ("puzzle<index>:<top score>" of each level changed since the last upload,
// joined by "~"), "force_progress" ("0"), "progress" and "sign": the SHA-1 (lower-case hex) of the
// other eight as "name=value&" in ascending name order followed by "secretKey=" and the password,
// values as sent before form escaping. The password is the service key "scoreUploadPassword";
// without it nothing can be signed, so nothing is sent and the upload fails (logged).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Value.h"
#include "model/KPServerSettings.h"
#include "services/KPServerRequestQueue.h"

namespace zel {

class KivoPuzzlePlayerMe;

class KPDatabaseConnectionManager {
public:
    // The default of the settings' "scoreServer" (KPServerSettings), which requests use.
    static constexpr const char* kBaseAddress = KPServerSettings::kDefaultScoreServer;
    static constexpr const char* kSubmitScoresPath = "/api/puzzles/submit-fb-player-ios-data-authenticated";
    static constexpr const char* kUploadIdfaPath = "/api/puzzles/upload-idfa";

    using ReplyHandler = std::function<void(const plat::Value& reply)>;

    static KPDatabaseConnectionManager& sharedClient();

    // nullptr: no server (every request fails).
    void setTransport(KPServerTransport transport) { queue_.setTransport(std::move(transport)); }

    // Builds, signs and sends the score upload of the local player; `success` gets the decoded
    // reply (an object), `failure` runs on every other outcome.
    void sendHighScoresWithSuccess(ReplyHandler success, std::function<void()> failure);
    // Posts the advertising identifier as "idfa". Without a sendable identifier (none, or
    // tracking limited) nothing is sent and `failure` runs on the next run-loop pass.
    void sendIDFAWithSuccess(std::function<void()> success, std::function<void()> failure);
    // Every request still waiting for its answer ends in its failure handler, now.
    void cancelAllRequests() { queue_.cancelAll(); }

    // The "scores" field: each changed level in list order as "puzzle<index>:<top score>", joined by "~".
    static std::string serializeDictionaryToString(const KivoPuzzlePlayerMe& player);
    // The eight signed fields of the score upload, in ascending name order.
    static KPFormFields scoreUploadFields(const KivoPuzzlePlayerMe& player, const std::string& password);
    // The text whose SHA-1 is the "sign" field.
    static std::string signatureText(const KPFormFields& sortedFields, const std::string& password);
    // The access token encrypted for the "fb_token" field; "" without a token.
    static std::string encryptedToken(const std::optional<std::string>& token, const std::string& password);

private:
    KPServerRequestQueue queue_;
};

}  // namespace zel
