/*
 * Keeps one process-wide opener that setUrlOpener replaces; openURL logs each address and hands it
 * to that opener, returning false when none is installed.
 */
#include "platform/UrlOpener.h"

#include "platform/Log.h"

namespace plat {
namespace {

UrlOpener& installedOpener() {
    static UrlOpener opener;
    return opener;
}

}  // namespace

void setUrlOpener(UrlOpener opener) { installedOpener() = std::move(opener); }

bool openURL(const std::string& url) {
    const UrlOpener& opener = installedOpener();
    if (!opener) {
        logInfo("open address (no opener installed): {}", url);
        return false;
    }
    logInfo("open address: {}", url);
    return opener(url);
}

}  // namespace plat
