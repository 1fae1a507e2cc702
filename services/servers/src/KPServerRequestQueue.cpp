/*
 * Each send adds a shared entry to a shared waiting list; the transport's reply, the time-out
 * timer and cancelAll all race to end it, and whichever takes it off the list first runs its
 * answer. The callbacks hold only weak references, so one that fires after the queue is destroyed
 * or the entry is gone does nothing.
 */
#include "services/KPServerRequestQueue.h"

#include <algorithm>

#include "platform/Log.h"

namespace zel {

KPServerRequestQueue::KPServerRequestQueue() : waiting_(std::make_shared<WaitingList>()) {}

void KPServerRequestQueue::finish(WaitingList& list, const std::shared_ptr<Waiting>& entry,
                                  std::optional<KPServerResponse> response) {
    const auto at = std::find(list.begin(), list.end(), entry);
    if (at == list.end()) return;  // cancelled, timed out or already answered
    list.erase(at);
    // Stops the timer so it cannot later abandon an entry that already has its answer.
    if (entry->timeout) plat::RunLoop::main().cancel(*entry->timeout);
    entry->answer(std::move(response));
}

void KPServerRequestQueue::abandon(WaitingList& list, const std::shared_ptr<Waiting>& entry) {
    // Moved out and cleared before it runs, so this entry's transfer is aborted at most once.
    const KPServerCancel abort = std::move(entry->abort);
    entry->abort = nullptr;
    if (abort) abort();
    finish(list, entry, std::nullopt);
}

void KPServerRequestQueue::send(const KPServerRequest& request, KPServerReply answer) {
    auto entry = std::make_shared<Waiting>(Waiting{std::move(answer), std::nullopt, nullptr});
    waiting_->push_back(entry);
    std::weak_ptr<WaitingList> list = waiting_;
    std::weak_ptr<Waiting> weakEntry = entry;
    if (request.timeoutSeconds > 0.0) {
        // Armed before the transport is called, so the time-out holds even when the transport
        // never answers.
        entry->timeout = plat::RunLoop::main().performAfterDelay(
            request.timeoutSeconds, [list, weakEntry, url = request.url, seconds = request.timeoutSeconds] {
                const auto waiting = list.lock();
                const auto found = weakEntry.lock();
                if (!waiting || !found) return;
                found->timeout.reset();  // this call is the one running
                plat::logInfo("server request timed out after {} s: {}", seconds, url);
                abandon(*waiting, found);
            });
    }
    KPServerCancel abort =
        sendServerRequest(transport_, request, [list, weakEntry](std::optional<KPServerResponse> response) {
            const auto waiting = list.lock();
            const auto found = weakEntry.lock();
            if (waiting && found) finish(*waiting, found, std::move(response));
        });
    // A transport may answer at once; there is nothing left to abort then.
    if (std::find(waiting_->begin(), waiting_->end(), entry) != waiting_->end()) entry->abort = std::move(abort);
}

void KPServerRequestQueue::cancelAll() {
    // Taken out first: a failure branch may send a new request, which must not be cancelled too.
    WaitingList cancelled;
    // The swap leaves the queue's list empty before any answer runs.
    cancelled.swap(*waiting_);
    for (const auto& entry : cancelled) {
        // Each entry's timer is stopped and its transfer aborted before its answer runs with none.
        if (entry->timeout) plat::RunLoop::main().cancel(*entry->timeout);
        if (entry->abort) entry->abort();
        entry->answer(std::nullopt);
    }
}

}  // namespace zel
