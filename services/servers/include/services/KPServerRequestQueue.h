#pragma once
// The queue of one server client's requests: sends through the client's transport and keeps what is
// still waiting for an answer, so that cancelling ends every waiting request in its failure branch
// (an answer of none) at once. A request with a time-out also ends there when no answer came within
// its seconds on the game clock, whatever the transport does. Either way the transport is told to
// abort the transfer. Each request's answer runs exactly once; an answer that the transport
// delivers after a cancellation or time-out is dropped.
#include <memory>
#include <optional>
#include <vector>

#include "platform/RunLoop.h"
#include "services/KPServerTransport.h"

namespace zel {

class KPServerRequestQueue {
public:
    KPServerRequestQueue();

    // nullptr: no server (every request fails on the next run-loop pass).
    void setTransport(KPServerTransport transport) { transport_ = std::move(transport); }

    void send(const KPServerRequest& request, KPServerReply answer);
    void cancelAll();

private:
    struct Waiting {
        KPServerReply answer;
        std::optional<plat::CallId> timeout;
        KPServerCancel abort;
    };
    using WaitingList = std::vector<std::shared_ptr<Waiting>>;

    // Takes `entry` off `list` and gives it `response`; nothing when it was no longer waiting.
    static void finish(WaitingList& list, const std::shared_ptr<Waiting>& entry, std::optional<KPServerResponse> response);
    // Ends `entry` with no answer, aborting its transfer.
    static void abandon(WaitingList& list, const std::shared_ptr<Waiting>& entry);

    KPServerTransport transport_;
    std::shared_ptr<WaitingList> waiting_;
};

}  // namespace zel
