#pragma once
// The program's way onto the network: one plat::HttpClient that carries the requests of the score
// server's and the configuration server's clients and the avatars' picture downloads. Installed,
// the network counts as reachable; when the settings say offline nothing is installed. Not
// installed (the default, and what tests start from), every server request fails on the next
// run-loop pass, no picture is fetched and the network counts as unreachable.
//
// Caps on an answer's body: a server's reply may carry thousands of friends; a picture is small.
#include <cstddef>
#include <memory>

#include "platform/HttpClient.h"
#include "services/KPServerTransport.h"
#include "services/KivoPlayerAvatar.h"

namespace zel {

class KPNetworkServices {
public:
    static constexpr std::size_t kServerReplyMaxBytes = kMaxServerReplyBytes;
    static constexpr std::size_t kPictureMaxBytes = 1024 * 1024;

    // Reads KPServerSettings: offline, nothing is installed and the network is unreachable.
    static void install(plat::HttpClient::Settings settings = {});
    // Back to no network: requests under way end in their failure branch, later ones fail at once.
    static void uninstall();
    static bool isInstalled();
    // Transfers sent through the installed client and not yet ended; 0 when none is installed.
    static std::size_t requestsUnderWay();

    // The server clients' transport over `client`.
    static KPServerTransport serverTransport(const std::shared_ptr<plat::HttpClient>& client);
    // The avatars' downloader over `client`: a picture counts when its status is 2xx and its
    // content type an image; anything else is logged and leaves the placeholder.
    static KivoPlayerAvatar::Downloader pictureDownloader(const std::shared_ptr<plat::HttpClient>& client);
};

}  // namespace zel
