/*
 * Sends a request through the given transport; with none installed, the reply receives nullopt on
 * a later main run-loop pass.
 */
#include "services/KPServerTransport.h"

#include "platform/RunLoop.h"

namespace zel {

void sendServerRequest(const KPServerTransport& transport, const KPServerRequest& request, KPServerReply reply) {
    if (transport) {
        transport(request, std::move(reply));
        return;
    }
    plat::RunLoop::main().post([reply = std::move(reply)] { reply(std::nullopt); });
}

}  // namespace zel
