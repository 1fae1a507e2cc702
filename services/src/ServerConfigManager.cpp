/*
 * Fetches two server settings through an installable transport: the A/B test variant for this
 * install's group, and the latest app version. Replies arrive through sendServerRequest, so with
 * no transport both calls fail on a later main run-loop pass. A variant reply updates the stored
 * defaults and the crash reporter, and the analytics variant dimension is refreshed on success and
 * on failure alike. A version reply sets appHasNewerVersion_.
 */
#include "services/ServerConfigManager.h"

#include "model/KPDefaultHelper.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "services/CrashReporter.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPDeviceHelper.h"

namespace zel {
namespace {

void run(const ServerConfigManager::Block& block) {
    if (block) block();
}

void takeVariant(const plat::Value& reply) {
    // Each field is taken only when it is present with the right type, so a reply holding only a
    // name updates the name and leaves the stored number as it was.
    if (const plat::Value* number = reply.find("variantVersionNumber"); number && number->isNumber()) {
        KPDefaultHelper::setVariantVersionNumber(static_cast<long>(number->asInteger()));
    }
    if (const plat::Value* name = reply.find("variantVersionName"); name && name->isString()) {
        KPDefaultHelper::setVariantVersionName(name->asString());
        CrashReporter::sharedReporter().setObjectValue(name->asString(), "Variant");
    }
}

// With or without an answer, analytics reports the variant now stored (an earlier run's, or none).
void refreshVariantDimension() { LocalyticsEventsManager::sharedManager().setCustomDimensionTestingVariant(); }

}  // namespace

ServerConfigManager& ServerConfigManager::sharedClient() {
    static ServerConfigManager client;
    return client;
}

void ServerConfigManager::reset() {
    transport_ = nullptr;
    appHasNewerVersion_ = false;
    hasShownNewVersionMessage_ = false;
    requestsSent_ = 0;
}

// Only a strictly higher latest version counts, so an equal version is not reported as newer.
bool ServerConfigManager::isNewerVersion(const std::string& latest, const std::string& running) {
    return KPDeviceHelper::compareVersions(latest, running) > 0;
}

void ServerConfigManager::getABTestTagWithSuccess(Block success, Block failure) {
    ++requestsSent_;
    KPServerRequest request{kVariantPath, {{"group", KPDefaultHelper::getVariantGroup()}}, kVariantTimeoutSeconds};
    sendServerRequest(transport_, request, [success = std::move(success), failure = std::move(failure)](auto reply) {
        // A reply that is not a map is handled the same way as no reply at all.
        if (!reply || !reply->isMap()) {
            plat::logInfo("configuration: no variant answer");
            refreshVariantDimension();
            run(failure);
            return;
        }
        takeVariant(*reply);
        refreshVariantDimension();
        run(success);
    });
}

void ServerConfigManager::getVersionInfoWithSuccess(Block success, Block failure) {
    ++requestsSent_;
    KPServerRequest request{kVersionPath, {}, kVersionTimeoutSeconds};
    sendServerRequest(transport_, request, [this, success = std::move(success), failure = std::move(failure)](auto reply) {
        // A missing reply, a missing key or a non-string version all clear appHasNewerVersion_, so
        // an earlier positive result does not outlast a failed check.
        const plat::Value* version = reply ? reply->find("version") : nullptr;
        if (!version || !version->isString()) {
            appHasNewerVersion_ = false;
            run(failure);
            return;
        }
        appHasNewerVersion_ = isNewerVersion(version->asString(), plat::appShortVersion());
        run(success);
    });
}

}  // namespace zel
