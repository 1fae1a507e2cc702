#include "services/KPServerRequestQueue.h"

#include <algorithm>

namespace zel {

KPServerRequestQueue::KPServerRequestQueue() : waiting_(std::make_shared<WaitingList>()) {}

void KPServerRequestQueue::send(const KPServerRequest& request, KPServerReply answer) {
    auto entry = std::make_shared<Waiting>(Waiting{std::move(answer)});
    waiting_->push_back(entry);
    std::weak_ptr<WaitingList> list = waiting_;
    std::weak_ptr<Waiting> weakEntry = entry;
    sendServerRequest(transport_, request, [list, weakEntry](std::optional<KPServerResponse> response) {
        const auto waiting = list.lock();
        const auto found = weakEntry.lock();
        if (!waiting || !found) return;
        const auto at = std::find(waiting->begin(), waiting->end(), found);
        if (at == waiting->end()) return;  // cancelled, or already answered
        waiting->erase(at);
        found->answer(std::move(response));
    });
}

void KPServerRequestQueue::cancelAll() {
    // Taken out first: a failure branch may send a new request, which must not be cancelled too.
    WaitingList cancelled;
    cancelled.swap(*waiting_);
    for (const auto& entry : cancelled) entry->answer(std::nullopt);
}

}  // namespace zel
