#pragma once
// The queue of one server client's requests: sends through the client's transport and keeps what is
// still waiting for an answer, so that cancelling ends every waiting request in its failure branch
// (an answer of none) at once. Each request's answer runs exactly once; an answer that the transport
// delivers after a cancellation is dropped.
#include <cstddef>
#include <memory>
#include <vector>

#include "services/KPServerTransport.h"

namespace zel {

class KPServerRequestQueue {
public:
    KPServerRequestQueue();

    // nullptr: no server (every request fails on the next run-loop pass).
    void setTransport(KPServerTransport transport) { transport_ = std::move(transport); }

    void send(const KPServerRequest& request, KPServerReply answer);
    void cancelAll();
    std::size_t waitingCount() const { return waiting_->size(); }

private:
    struct Waiting {
        KPServerReply answer;
    };
    using WaitingList = std::vector<std::shared_ptr<Waiting>>;

    KPServerTransport transport_;
    std::shared_ptr<WaitingList> waiting_;
};

}  // namespace zel
