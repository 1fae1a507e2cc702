/*
 * Wires one shared HTTP client into the server-config client, the database client and the avatar
 * downloader, and tears them down again. install always uninstalls first, then either stays
 * offline per the settings or creates the client. Each user gets a transport or downloader holding
 * only a weak reference, and the internet is marked reachable. Because of those weak references,
 * once the client is released a transport still held elsewhere answers each request with an empty
 * reply, and the downloader sends nothing.
 */
#include "services/KPNetworkServices.h"

#include <utility>

#include "model/KPServerSettings.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "services/KPDatabaseConnectionManager.h"
#include "services/KPNetworkReachability.h"
#include "services/ServerConfigManager.h"

namespace zel {
namespace {

std::shared_ptr<plat::HttpClient>& installedClient() {
    // A function-local static holding the one installed client; it is empty while uninstalled.
    static std::shared_ptr<plat::HttpClient> client;
    return client;
}

// rfind from position 0 only tests the prefix: "image/png" passes, while "text/html" and
// "IMAGE/png" do not.
bool isImageType(const std::string& contentType) { return contentType.rfind("image/", 0) == 0; }

}  // namespace

void KPNetworkServices::install(plat::HttpClient::Settings settings) {
    uninstall();
    // Offline by the settings: after the uninstall above, reachability stays false and no
    // transport or downloader is set.
    if (KPServerSettings::fromSettings().offline) {
        plat::logInfo("network: offline by the settings; no request is sent");
        return;
    }
    auto client = std::make_shared<plat::HttpClient>(std::move(settings));
    installedClient() = client;
    ServerConfigManager::sharedClient().setTransport(serverTransport(client));
    KPDatabaseConnectionManager::sharedClient().setTransport(serverTransport(client));
    KivoPlayerAvatar::setDownloader(pictureDownloader(client));
    KPNetworkReachability::setInternetReachable(true);
}

void KPNetworkServices::uninstall() {
    // Reachability goes false even when nothing was installed; only the rest of the teardown needs
    // a client.
    KPNetworkReachability::setInternetReachable(false);
    if (!installedClient()) return;
    // Requests are cancelled while the transports are still set. The transports and downloader are
    // removed next, and only then is the client released.
    ServerConfigManager::sharedClient().cancelAllRequests();
    KPDatabaseConnectionManager::sharedClient().cancelAllRequests();
    ServerConfigManager::sharedClient().setTransport(nullptr);
    KPDatabaseConnectionManager::sharedClient().setTransport(nullptr);
    KivoPlayerAvatar::setDownloader(nullptr);
    installedClient().reset();
}

bool KPNetworkServices::isInstalled() { return installedClient() != nullptr; }

std::size_t KPNetworkServices::requestsUnderWay() {
    return installedClient() ? installedClient()->requestsUnderWay() : 0;
}

KPServerTransport KPNetworkServices::serverTransport(const std::shared_ptr<plat::HttpClient>& client) {
    std::weak_ptr<plat::HttpClient> weakClient = client;
    // Each call returns a cancel function, or null when the client is already gone.
    return [weakClient](const KPServerRequest& request, KPServerReply reply) -> KPServerCancel {
        const auto http = weakClient.lock();
        if (!http) {
            // With the client gone the reply is still given, empty, and is posted to the main run
            // loop rather than answered inside the caller.
            plat::RunLoop::main().post([reply = std::move(reply)] { reply(std::nullopt); });
            return nullptr;
        }
        plat::HttpRequest sent{request.method, request.url, request.contentType, request.body,
                               request.timeoutSeconds, kServerReplyMaxBytes};
        const auto id = http->send(std::move(sent), [reply = std::move(reply)](std::optional<plat::HttpResponse> got) {
            if (!got) {
                reply(std::nullopt);
                return;
            }
            // Any HTTP status counts as a reply here; judging the status is left to the one who
            // sent the request.
            reply(KPServerResponse{got->status, std::move(got->body), std::move(got->contentType)});
        });
        // The cancel holds only the weak client and the request id, so it does nothing once the
        // client is gone.
        return [weakClient, id] {
            if (const auto alive = weakClient.lock()) alive->cancel(id);
        };
    };
}

KivoPlayerAvatar::Downloader KPNetworkServices::pictureDownloader(const std::shared_ptr<plat::HttpClient>& client) {
    std::weak_ptr<plat::HttpClient> weakClient = client;
    return [weakClient](const std::string& url, std::function<void(const std::vector<std::uint8_t>&)> success) {
        const auto http = weakClient.lock();
        // Without a client nothing is sent and success is never called; this downloader has no
        // failure callback.
        if (!http) return;
        plat::HttpRequest request;
        request.url = url;
        request.maxBodyBytes = kPictureMaxBytes;
        // The picture host answers with a redirect to wherever the picture is kept; the cache file
        // stays named after the address asked for, whatever the hops.
        request.redirects = plat::HttpRedirects::HttpOrHttps;
        http->send(std::move(request), [url, success = std::move(success)](std::optional<plat::HttpResponse> got) {
            if (!got) return;  // failed in transit: the client has logged it
            // Only a 2xx status with an image content type counts; a 404, or a 200 carrying HTML,
            // is logged and dropped.
            if (got->status < 200 || got->status > 299 || !isImageType(got->contentType)) {
                plat::logInfo("avatar: no picture at {} (status {}, content type \"{}\")", url, got->status,
                              got->contentType);
                return;
            }
            success(std::vector<std::uint8_t>(got->body.begin(), got->body.end()));
        });
    };
}

}  // namespace zel
