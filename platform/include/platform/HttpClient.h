#pragma once
// HTTP and HTTPS requests, run on one worker thread of the client's own, answered on the main thread
// (through plat::RunLoop::main().post, so an answer runs in a later frame, never inside send()).
//
// Every request ends exactly once: with the status, content type and body of the server's answer
// (whatever the status), or with none when it failed in transit: no connection, a time-out, a body
// over the request's cap (the transfer stops there, so memory stays bounded), a connection closed
// before the whole body came, or a cancellation. A failure in transit is logged once, naming the
// address; a cancelled request is not logged and its late bytes are dropped.
//
// TLS certificates are always verified, against the system's certificate store or the CA file of
// the settings (tests); there is no way to switch verification off. Loopback addresses never go
// through a proxy.
//
// Redirects (301, 302, 303, 307 and 308) are followed by the client itself, at most
// kMaxRedirects in a row, each one checked against the request's `redirects` before anything is
// sent there: by default only to HTTPS on the request's own host and port, so a request of the
// game's servers never leaves them. A redirect that is refused, or one too many, ends the request
// without an answer (one log line naming where it led). 303, and 301 or 302 after a POST, go on
// as a GET without the body; 307 and 308 repeat the request as it was. The request's time-out is
// one deadline for all its hops: a redirect does not start it again.
//
// libcurl is loaded by the worker when the first request comes, not at the program's start; where
// it cannot be loaded, every request ends without an answer and the log line says why.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {

// Where a request may be redirected to.
enum class HttpRedirects {
    SameHostHttps,  // HTTPS on the request's own host and port only
    HttpOrHttps,    // HTTP or HTTPS on any host (pictures)
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string contentType;  // of the body; empty when there is none
    std::string body;
    double timeoutSeconds = 0.0;  // the whole request from send(), redirects included; 0: the client's default
    std::size_t maxBodyBytes = 0;  // the answer's body; 0: the client's default
    HttpRedirects redirects = HttpRedirects::SameHostHttps;
};

struct HttpResponse {
    int status = 0;
    std::string contentType;  // as the server sent it, parameters included; empty when none
    std::string body;
};

using HttpCompletion = std::function<void(std::optional<HttpResponse>)>;

class HttpClient {
public:
    static constexpr double kDefaultTimeoutSeconds = 30.0;
    static constexpr std::size_t kDefaultMaxBodyBytes = 4 * 1024 * 1024;
    static constexpr int kMaxRedirects = 5;

    struct Settings {
        // PEM file of the certificate authorities to trust instead of the system's; empty: the system's.
        std::string caFile;
    };

    using RequestId = std::uint64_t;

    explicit HttpClient(Settings settings = {});
    // Stops the worker; transfers still running are dropped and their completions never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread only.
    RequestId send(HttpRequest request, HttpCompletion completion);
    // Aborts the transfer; its completion runs with none on the next run-loop pass, unless it
    // had already ended. Main thread only.
    void cancel(RequestId id);

    // Requests sent and not yet ended (main thread's view).
    std::size_t requestsUnderWay() const;

private:
    class Worker;
    struct Waiting;
    std::shared_ptr<Waiting> waiting_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace plat
