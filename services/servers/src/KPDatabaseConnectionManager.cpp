/*
 * Builds the score server's two POSTs and hands them to the client's queue. For the score upload
 * the player's fields are listed in ascending name order, so signatureText can join them as given,
 * and "sign" is added after the signature is computed; formEncode then sorts all nine for the
 * body. Both answers pass through decodeServerReply before a handler is picked. A missing password
 * or advertising identifier never reaches the queue and fails through the run loop instead.
 */
#include "services/KPDatabaseConnectionManager.h"

#include <algorithm>

#include "model/KPDeviceHelper.h"
#include "model/KPServerSettings.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Base64.h"
#include "platform/Digest.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "services/KPAdvertisingInfo.h"
#include "services/KPServiceKeys.h"
#include "services/SHA1EncryptionHelper.h"

namespace zel {

namespace {

// Posted rather than called, so the caller's failure handler never runs inside the send call
// itself; a null handler is skipped.
void failOnNextPass(std::function<void()> failure) {
    plat::RunLoop::main().post([failure = std::move(failure)] {
        if (failure) failure();
    });
}

}  // namespace

// Function-local static, built on first use: one client, and so one request queue, for the whole
// process.
KPDatabaseConnectionManager& KPDatabaseConnectionManager::sharedClient() {
    static KPDatabaseConnectionManager client;
    return client;
}

// A level listed more than once is written once, at its first position: changed indices 3, 7, 3
// with top scores 120 and 45 give "puzzle3:120~puzzle7:45". No changed level gives "".
std::string KPDatabaseConnectionManager::serializeDictionaryToString(const KivoPuzzlePlayerMe& player) {
    std::string text;
    std::vector<int> listed;
    for (const int index : player.puzzlesChangedDuringSession()) {
        if (std::find(listed.begin(), listed.end(), index) != listed.end()) continue;
        listed.push_back(index);
        if (!text.empty()) text += '~';
        text += "puzzle" + std::to_string(index) + ":" + std::to_string(player.getTopScoreViaGlobalPuzzleIndex(index));
    }
    return text;
}

std::string KPDatabaseConnectionManager::encryptedToken(const std::optional<std::string>& token,
                                                        const std::string& password) {
    // A player without an access token sends an empty "fb_token", which is still part of the
    // signed text.
    if (!token) return "";
    // The 32-byte SHA-256 of the password is the AES-256 key and the IV is 16 zero bytes, so the
    // same token and password always give the same text.
    const plat::Bytes key = plat::sha256(password);
    return plat::base64Encode(plat::aes256CbcEncrypt(key, plat::Bytes(16, 0), *token));
}

KPFormFields KPDatabaseConnectionManager::scoreUploadFields(const KivoPuzzlePlayerMe& player,
                                                            const std::string& password) {
    // An empty device hash is sent as "0", so the field is never empty.
    std::string deviceId = KPDeviceHelper::getUDIDHash(false);
    if (deviceId.empty()) deviceId = "0";
    // Written in ascending name order because signatureText does not sort and the server checks
    // the signature over the fields in that order.
    return {
        {"device_id", deviceId},
        {"email", player.facebookEmail().value_or("")},
        {"fb_id", player.facebookId().value_or("")},
        {"fb_name", player.facebookName().value_or("")},
        {"fb_token", encryptedToken(player.facebookAccessToken(), password)},
        {"force_progress", "0"},
        {"progress", std::to_string(player.getProgress())},
        {"scores", serializeDictionaryToString(player)},
    };
}

std::string KPDatabaseConnectionManager::signatureText(const KPFormFields& sortedFields, const std::string& password) {
    std::string text;
    // Every pair ends in "&", so the password follows the last field directly: fields a=1 and b=2
    // with password p give "a=1&b=2&secretKey=p". Values go in unescaped.
    for (const auto& [name, value] : sortedFields) text += name + "=" + value + "&";
    return text + "secretKey=" + password;
}

void KPDatabaseConnectionManager::sendHighScoresWithSuccess(ReplyHandler success, std::function<void()> failure) {
    const std::string password = KPServiceKeys::fromSettings().scoreUploadPassword;
    if (password.empty()) {
        plat::logError("score server: no \"scoreUploadPassword\" among the service keys; the upload is not sent");
        failOnNextPass(std::move(failure));
        return;
    }
    // Player data is read at send time, so the upload carries the scores and progress as they are
    // at this call.
    const auto player = KivoPuzzlePlayerManager::sharedManager().playerMe();
    KPFormFields fields = scoreUploadFields(*player, password);
    // The signature covers the eight fields before "sign" is added; "sign" sorts after "scores",
    // so it is also last in the body.
    fields.emplace_back("sign", SHA1EncryptionHelper::sha1(signatureText(fields, password)));
    // Read on every send, so a changed "scoreServer" setting applies from the next upload; a
    // time-out of 0 sets no timer in the queue.
    const std::string base = KPServerSettings::fromSettings().scoreServer;
    queue_.send(makeFormPostRequest(base, kSubmitScoresPath, std::move(fields), 0.0),
                [success = std::move(success), failure = std::move(failure)](auto response) {
                    const auto reply = decodeServerReply(response, "score server: score upload");
                    // A JSON answer that is not an object, such as an array or a number, is logged
                    // here and then goes to failure.
                    if (reply && !reply->isMap()) plat::logWarning("score server: the upload's answer is not an object");
                    if (reply && reply->isMap()) {
                        if (success) success(*reply);
                    } else if (failure) {
                        failure();
                    }
                });
}

void KPDatabaseConnectionManager::sendIDFAWithSuccess(std::function<void()> success, std::function<void()> failure) {
    const auto identifier = KPAdvertisingInfo::current().sendableIdentifier();
    if (!identifier) {
        failOnNextPass(std::move(failure));
        return;
    }
    // The reply's content is not read, but it must still be a 2xx JSON answer to count as success.
    const std::string base = KPServerSettings::fromSettings().scoreServer;
    queue_.send(makeFormPostRequest(base, kUploadIdfaPath, {{"idfa", *identifier}}, 0.0),
                [success = std::move(success), failure = std::move(failure)](auto response) {
                    // Only whether the answer decodes decides the handler; what the decoded JSON
                    // holds, object or not, is not looked at.
                    const auto& done = decodeServerReply(response, "score server: advertising identifier")
                                           ? success
                                           : failure;
                    if (done) done();
                });
}

}  // namespace zel
