/*
 * Uploads the advertising identifier through the shared client's transport. When there is no
 * identifier to send, failure is answered later on the main run loop.
 */
#include "services/KPDatabaseConnectionManager.h"

#include "platform/RunLoop.h"
#include "services/KPAdvertisingInfo.h"

namespace zel {

KPDatabaseConnectionManager& KPDatabaseConnectionManager::sharedClient() {
    static KPDatabaseConnectionManager client;
    return client;
}

void KPDatabaseConnectionManager::sendIDFAWithSuccess(std::function<void()> success, std::function<void()> failure) {
    const auto identifier = KPAdvertisingInfo::current().sendableIdentifier();
    if (!identifier) {
        plat::RunLoop::main().post([failure = std::move(failure)] {
            if (failure) failure();
        });
        return;
    }
    // generation_ is captured here, so a reply that arrives after generation_ has changed is
    // dropped and neither callback runs.
    const unsigned generation = generation_;
    KPServerRequest request{kUploadIdfaPath, {{"idfa", *identifier}}, 0.0};
    sendServerRequest(transport_, request,
                      [this, generation, success = std::move(success), failure = std::move(failure)](auto reply) {
                          if (generation != generation_) return;
                          // A reply that tests false, such as an empty one, takes the failure
                          // branch; a null callback is skipped.
                          const auto& done = reply ? success : failure;
                          if (done) done();
                      });
}

}  // namespace zel
