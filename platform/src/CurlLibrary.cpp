#include "CurlLibrary.h"

#include "platform/SharedLibrary.h"

namespace plat {

namespace {

// The library's ABI name: the one the build's headers describe.
constexpr const char* kLibCurl = "libcurl.so.4";

struct Loaded {
    CurlLibrary functions;
    std::string error;  // empty once loaded
};

Loaded load() {
    Loaded loaded;
    static SharedLibrary library(kLibCurl);
    CurlLibrary& f = loaded.functions;
    decltype(&curl_global_init) globalInit = nullptr;
    const bool bound = library.bind(globalInit, "curl_global_init") && library.bind(f.easyInit, "curl_easy_init") &&
                       library.bind(f.easySetopt, "curl_easy_setopt") &&
                       library.bind(f.easyGetinfo, "curl_easy_getinfo") &&
                       library.bind(f.easyCleanup, "curl_easy_cleanup") &&
                       library.bind(f.easyStrerror, "curl_easy_strerror") &&
                       library.bind(f.multiInit, "curl_multi_init") &&
                       library.bind(f.multiAddHandle, "curl_multi_add_handle") &&
                       library.bind(f.multiRemoveHandle, "curl_multi_remove_handle") &&
                       library.bind(f.multiPerform, "curl_multi_perform") &&
                       library.bind(f.multiPoll, "curl_multi_poll") &&
                       library.bind(f.multiWakeup, "curl_multi_wakeup") &&
                       library.bind(f.multiInfoRead, "curl_multi_info_read") &&
                       library.bind(f.multiCleanup, "curl_multi_cleanup") &&
                       library.bind(f.slistAppend, "curl_slist_append") &&
                       library.bind(f.slistFreeAll, "curl_slist_free_all") && library.bind(f.urlNew, "curl_url") &&
                       library.bind(f.urlSet, "curl_url_set") && library.bind(f.urlGet, "curl_url_get") &&
                       library.bind(f.urlCleanup, "curl_url_cleanup") && library.bind(f.free, "curl_free");
    if (!bound) {
        loaded.error = library.error();
        return loaded;
    }
    // Called on the HTTP worker's thread: libcurl 7.84 and later make its global set-up thread-safe
    // (the build asks for 7.85 or later).
    if (const CURLcode result = globalInit(CURL_GLOBAL_DEFAULT); result != CURLE_OK) {
        loaded.error = kLibCurl + std::string(" cannot start: ") + f.easyStrerror(result);
    }
    return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::shared(std::string& error) {
    // Made once, under the language's guard for statics: concurrent first callers wait for it.
    static const Loaded loaded = load();
    error = loaded.error;
    return loaded.error.empty() ? &loaded.functions : nullptr;
}

}  // namespace plat
