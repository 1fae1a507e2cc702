#include "platform/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CurlLibrary.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"

namespace plat {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How a transfer ended, as the worker hands it to the main thread.
struct Outcome {
    std::optional<HttpResponse> response;
    std::string failure;  // why there is no response
};

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The request that follows a redirect of `status` to `target`: 303, and 301 or 302 after a POST,
// become a GET without the body (what servers expect of every client); 307 and 308 keep all.
HttpRequest redirected(HttpRequest request, long status, const std::string& target) {
    request.url = target;
    const bool asGet = status == 303 ? request.method != "GET" && request.method != "HEAD"
                                     : (status == 301 || status == 302) && request.method == "POST";
    if (asGet) {
        request.method = "GET";
        request.body.clear();
        request.contentType.clear();
    }
    return request;
}

// The request's whole time allowed, redirects included.
double secondsAllowed(const HttpRequest& request) {
    return request.timeoutSeconds > 0.0 ? request.timeoutSeconds : HttpClient::kDefaultTimeoutSeconds;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// The main thread's side: the completions of the requests under way. Only the main thread touches it.
struct HttpClient::Waiting {
    struct Entry {
        std::string description;  // "METHOD url", for the log
        HttpCompletion completion;
    };
    std::unordered_map<RequestId, Entry> entries;
    RequestId nextId = 1;

    // Runs the completion of `id` once; nothing when the request was cancelled meanwhile.
    void deliver(RequestId id, Outcome outcome) {
        const auto found = entries.find(id);
        if (found == entries.end()) return;
        Entry entry = std::move(found->second);
        entries.erase(found);
        if (!outcome.response) logWarning("HTTP {} failed: {}", entry.description, outcome.failure);
        entry.completion(std::move(outcome.response));
    }
};

class HttpClient::Worker {
public:
    Worker(Settings settings, std::weak_ptr<Waiting> waiting)
        : settings_(std::move(settings)), waiting_(std::move(waiting)) {
        thread_ = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake();
        thread_.join();
        if (multi_ == nullptr) return;
        for (auto& [id, transfer] : running_) drop(*transfer);
        curl_->multiCleanup(multi_);
    }

    void add(RequestId id, HttpRequest request) {
        // One deadline for the whole request, from when it was sent: every redirect hop gets only
        // what is left of it.
        const auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                       std::chrono::duration<double>(secondsAllowed(request)));
        {
            std::lock_guard lock(mutex_);
            toStart_.push_back(Starting{id, std::move(request), deadline});
        }
        wake();
    }

    void abort(RequestId id) {
        {
            std::lock_guard lock(mutex_);
            toAbort_.push_back(id);
        }
        wake();
    }

private:
    struct Starting {
        RequestId id = 0;
        HttpRequest request;
        SteadyClock::time_point deadline;
    };

    struct Transfer {
        RequestId id = 0;
        HttpRequest request;
        SteadyClock::time_point deadline;  // of the whole request, the same for every hop
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string body;
        std::size_t maxBodyBytes = 0;
        int redirectsFollowed = 0;
        bool overCap = false;
        char error[CURL_ERROR_SIZE] = {};
    };

    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* context) {
        auto& transfer = *static_cast<Transfer*>(context);
        const std::size_t bytes = size * count;
        if (transfer.body.size() + bytes > transfer.maxBodyBytes) {
            transfer.overCap = true;
            return 0;  // stops the transfer: nothing past the cap is kept
        }
        transfer.body.append(data, bytes);
        return bytes;
    }

    // Wakes the worker: from its wait for the first request, or from curl's poll.
    void wake() {
        std::lock_guard lock(mutex_);
        if (multi_ != nullptr) {
            curl_->multiWakeup(multi_);
        } else {
            firstRequest_.notify_one();
        }
    }

    // Until the first request there is nothing to load libcurl for; once it came, the library is
    // loaded on this thread. Without it every request ends unanswered, saying why. False when the
    // client stopped first.
    bool awaitCurl() {
        std::unique_lock lock(mutex_);
        firstRequest_.wait(lock, [this] { return stopping_ || !toStart_.empty(); });
        if (stopping_) return false;
        lock.unlock();
        std::string error;
        const CurlLibrary* curl = CurlLibrary::shared(error);
        CURLM* multi = curl != nullptr ? curl->multiInit() : nullptr;
        if (curl != nullptr && multi == nullptr) error = "libcurl made no transfer set";
        lock.lock();
        if (multi == nullptr) {
            unavailable_ = error;
            return true;
        }
        curl_ = curl;
        multi_ = multi;
        return true;
    }

    // Every request ends without an answer while there is no libcurl.
    void failWithoutCurl() {
        while (true) {
            std::vector<Starting> starting;
            {
                std::unique_lock lock(mutex_);
                firstRequest_.wait(lock, [this] { return stopping_ || !toStart_.empty(); });
                if (stopping_) return;
                starting.swap(toStart_);
                toAbort_.clear();
            }
            for (const Starting& request : starting) post(request.id, Outcome{std::nullopt, unavailable_});
        }
    }

    void run() {
        if (!awaitCurl()) return;
        if (multi_ == nullptr) return failWithoutCurl();
        while (true) {
            std::vector<Starting> starting;
            std::vector<RequestId> aborting;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                starting.swap(toStart_);
                aborting.swap(toAbort_);
            }
            for (Starting& request : starting) start(std::move(request));
            for (const RequestId id : aborting) {
                const auto found = running_.find(id);
                if (found == running_.end()) continue;  // ended before the abort came
                drop(*found->second);
                running_.erase(found);
            }
            int stillRunning = 0;
            curl_->multiPerform(multi_, &stillRunning);
            collectFinished();
            // With no transfer under way nothing is due: the worker sleeps until a request, an abort
            // or the stop wakes it (curl_multi_wakeup), so an idle game's process does not wake.
            curl_->multiPoll(multi_, nullptr, 0, running_.empty() ? kIdleMilliseconds : kPollMilliseconds, nullptr);
        }
    }

    // Starts a hop of a request: the first, or one a redirect led to. Its time-out is what is left
    // of the request's deadline, the caller having checked that something is.
    void start(Starting request, int redirectsFollowed = 0) {
        auto transfer = std::make_unique<Transfer>();
        const RequestId id = request.id;
        transfer->id = id;
        transfer->request = std::move(request.request);
        transfer->deadline = request.deadline;
        transfer->redirectsFollowed = redirectsFollowed;
        transfer->maxBodyBytes = transfer->request.maxBodyBytes > 0 ? transfer->request.maxBodyBytes : kDefaultMaxBodyBytes;
        CURL* easy = curl_->easyInit();
        transfer->easy = easy;
        const HttpRequest& r = transfer->request;
        curl_->easySetopt(easy, CURLOPT_URL, r.url.c_str());
        curl_->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, one hop at a time, each checked before it is taken (follow).
        curl_->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_->easySetopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl_->easySetopt(easy, CURLOPT_TIMEOUT_MS, millisecondsLeft(transfer->deadline));
        curl_->easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_->easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!settings_.caFile.empty()) curl_->easySetopt(easy, CURLOPT_CAINFO, settings_.caFile.c_str());
        curl_->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxBodyBytes));
        curl_->easySetopt(easy, CURLOPT_WRITEFUNCTION, &Worker::receive);
        curl_->easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_->easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        // No "Expect: 100-continue" round trip before a body.
        transfer->headers = curl_->slistAppend(transfer->headers, "Expect:");
        if (!r.contentType.empty()) {
            transfer->headers = curl_->slistAppend(transfer->headers, ("Content-Type: " + r.contentType).c_str());
        }
        curl_->easySetopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        if (r.method == "GET") {
            curl_->easySetopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            if (r.method != "POST") curl_->easySetopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
            curl_->easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_->easySetopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        }
        curl_->multiAddHandle(multi_, easy);
        running_.emplace(id, std::move(transfer));
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_->multiInfoRead(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto found = std::find_if(running_.begin(), running_.end(),
                                            [&](const auto& entry) { return entry.second->easy == message->easy_handle; });
            if (found == running_.end()) continue;
            const std::unique_ptr<Transfer> transfer = std::move(found->second);
            running_.erase(found);
            const CURLcode result = message->data.result;
            long status = 0;
            curl_->easyGetinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            char* target = nullptr;
            if (result == CURLE_OK && !transfer->overCap && isRedirect(status)) {
                curl_->easyGetinfo(transfer->easy, CURLINFO_REDIRECT_URL, &target);
            }
            if (target == nullptr) {
                post(transfer->id, outcomeOf(*transfer, result));
                drop(*transfer);
                continue;
            }
            const std::string next = target;  // owned by the handle, which drop() frees
            drop(*transfer);
            follow(*transfer, status, next);
        }
    }

    // Starts the next hop of a redirected transfer under the same id, or ends the request when
    // the redirect is not one it may take.
    void follow(Transfer& transfer, long status, const std::string& target) {
        if (const auto refused = refusalOf(transfer.request, target)) {
            post(transfer.id, Outcome{std::nullopt, "the redirect to " + target + " was refused: " + *refused});
            return;
        }
        if (transfer.redirectsFollowed >= kMaxRedirects) {
            post(transfer.id, Outcome{std::nullopt, "more than " + std::to_string(kMaxRedirects) +
                                                        " redirects in a row, the last to " + target});
            return;
        }
        if (SteadyClock::now() >= transfer.deadline) {
            post(transfer.id, Outcome{std::nullopt, timedOut(transfer) + ", before the redirect to " + target});
            return;
        }
        start(Starting{transfer.id, redirected(std::move(transfer.request), status, target), transfer.deadline},
              transfer.redirectsFollowed + 1);
    }

    // The whole milliseconds until `deadline`, at least one (libcurl reads 0 as no time-out).
    static long millisecondsLeft(SteadyClock::time_point deadline) {
        const auto left = std::chrono::duration<double, std::milli>(deadline - SteadyClock::now()).count();
        return std::max(1L, static_cast<long>(std::ceil(left)));
    }

    // Said of a request whose deadline passed: its own time-out, not the last hop's.
    static std::string timedOut(const Transfer& transfer) {
        const double seconds = secondsAllowed(transfer.request);
        if (transfer.redirectsFollowed == 0) return format("no answer within the request's {} s", seconds);
        return format("no answer within the request's {} s over {} redirect{}", seconds, transfer.redirectsFollowed,
                      transfer.redirectsFollowed == 1 ? "" : "s");
    }

    struct Origin {
        std::string scheme;
        std::string host;
        std::string port;
    };

    // Scheme, host and port (the scheme's own when none is written) of an absolute address, in
    // lower case; nullopt when libcurl cannot read it.
    std::optional<Origin> originOf(const std::string& url) const {
        CURLU* handle = curl_->urlNew();
        if (handle == nullptr) return std::nullopt;
        std::optional<Origin> origin;
        Origin parts;
        if (curl_->urlSet(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            part(handle, CURLUPART_SCHEME, 0, parts.scheme) && part(handle, CURLUPART_HOST, 0, parts.host) &&
            part(handle, CURLUPART_PORT, CURLU_DEFAULT_PORT, parts.port)) {
            origin = std::move(parts);
        }
        curl_->urlCleanup(handle);
        return origin;
    }

    bool part(CURLU* handle, CURLUPart which, unsigned flags, std::string& out) const {
        char* text = nullptr;
        if (curl_->urlGet(handle, which, &text, flags) != CURLUE_OK || text == nullptr) return false;
        out = lowerCase(text);
        curl_->free(text);
        return true;
    }

    // Why `request` may not be redirected to `target`; nullopt when it may.
    std::optional<std::string> refusalOf(const HttpRequest& request, const std::string& target) const {
        const auto to = originOf(target);
        if (!to) return "it is not an address";
        if (request.redirects == HttpRedirects::HttpOrHttps) {
            if (to->scheme == "http" || to->scheme == "https") return std::nullopt;
            return "only http and https are followed";
        }
        const auto from = originOf(request.url);
        if (to->scheme != "https") return "only https on the same host is followed";
        if (!from || from->host != to->host || from->port != to->port) {
            return "it leads to another host; only https on the same host is followed";
        }
        return std::nullopt;
    }

    Outcome outcomeOf(Transfer& transfer, CURLcode result) const {
        Outcome outcome;
        if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED) {
            outcome.failure = "the answer is over the cap of " + std::to_string(transfer.maxBodyBytes) + " bytes";
            return outcome;
        }
        if (result == CURLE_OPERATION_TIMEDOUT) {
            outcome.failure = timedOut(transfer);
            return outcome;
        }
        if (result != CURLE_OK) {
            outcome.failure = transfer.error[0] != '\0' ? transfer.error : curl_->easyStrerror(result);
            return outcome;
        }
        HttpResponse response;
        long status = 0;
        curl_->easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        char* contentType = nullptr;
        curl_->easyGetinfo(transfer.easy, CURLINFO_CONTENT_TYPE, &contentType);
        if (contentType) response.contentType = contentType;
        response.body = std::move(transfer.body);
        outcome.response = std::move(response);
        return outcome;
    }

    void post(RequestId id, Outcome outcome) {
        RunLoop::main().post([waiting = waiting_, id, outcome = std::move(outcome)]() mutable {
            if (const auto alive = waiting.lock()) alive->deliver(id, std::move(outcome));
        });
    }

    void drop(Transfer& transfer) {
        curl_->multiRemoveHandle(multi_, transfer.easy);
        curl_->easyCleanup(transfer.easy);
        curl_->slistFreeAll(transfer.headers);
        transfer.easy = nullptr;
        transfer.headers = nullptr;
    }

    // A bound on how long the worker sleeps without a wake-up; curl's own time-outs wake it sooner.
    static constexpr int kPollMilliseconds = 1000;
    // Longer than any run of the game; curl_multi_wakeup ends it.
    static constexpr int kIdleMilliseconds = std::numeric_limits<int>::max();

    Settings settings_;
    std::weak_ptr<Waiting> waiting_;
    const CurlLibrary* curl_ = nullptr;  // set with multi_
    CURLM* multi_ = nullptr;             // set once, guarded by mutex_ until then
    std::string unavailable_;            // why there is no libcurl; worker thread only
    std::map<RequestId, std::unique_ptr<Transfer>> running_;  // worker thread only

    std::mutex mutex_;
    std::condition_variable firstRequest_;                    // waited on until multi_ is set
    std::vector<Starting> toStart_;                           // guarded by mutex_
    std::vector<RequestId> toAbort_;                          // guarded by mutex_
    bool stopping_ = false;                                   // guarded by mutex_
    std::thread thread_;
};

HttpClient::HttpClient(Settings settings) : waiting_(std::make_shared<Waiting>()) {
    worker_ = std::make_unique<Worker>(std::move(settings), waiting_);
}

HttpClient::~HttpClient() = default;

HttpClient::RequestId HttpClient::send(HttpRequest request, HttpCompletion completion) {
    const RequestId id = waiting_->nextId++;
    waiting_->entries.emplace(id, Waiting::Entry{request.method + " " + request.url, std::move(completion)});
    worker_->add(id, std::move(request));
    return id;
}

void HttpClient::cancel(RequestId id) {
    const auto found = waiting_->entries.find(id);
    if (found == waiting_->entries.end()) return;
    HttpCompletion completion = std::move(found->second.completion);
    waiting_->entries.erase(found);
    worker_->abort(id);
    RunLoop::main().post([completion = std::move(completion)] { completion(std::nullopt); });
}

std::size_t HttpClient::requestsUnderWay() const { return waiting_->entries.size(); }

}  // namespace plat
