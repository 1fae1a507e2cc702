#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <chrono>
#include <stdexcept>

namespace zeltest {

// One accepted connection, plain or over TLS; reads wait at most a few seconds.
struct LoopbackConnection {
    // The accepted socket; the connection thread's lambda in acceptLoop closes it, not this
    // struct.
    int fd = -1;
    // Non-null only when TLS is on and the handshake succeeded; serve frees it.
    SSL* ssl = nullptr;

    // Returns a positive byte count, 0 at end of stream, or a negative value on error or when the
    // 5-second receive timeout set in serve expires; readRequest treats anything non-positive as
    // failure.
    long read(char* buffer, std::size_t size) const {
        if (ssl) return SSL_read(ssl, buffer, static_cast<int>(size));
        return static_cast<long>(::recv(fd, buffer, size, 0));
    }
    // Over TLS one SSL_write is issued, and an empty string counts as sent without any call. Plain
    // sockets loop until every byte is out, and MSG_NOSIGNAL keeps a vanished peer from raising
    // SIGPIPE.
    bool write(const std::string& bytes) const {
        if (ssl) return bytes.empty() || SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())) > 0;
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
};

namespace {

// The acceptor and delayed replies recheck stopping_ at this interval, so shutdown lags by up to
// about 20 ms.
constexpr int kStepMilliseconds = 20;
// A 1 MiB cap on buffered request data. It is checked before each read, so the buffer can pass it
// by up to one 4096-byte read.
constexpr std::size_t kMaxRequestBytes = 1 << 20;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Strips spaces and tabs from both ends, and all-blank input gives "". For example, "
// text/plain\t" becomes "text/plain".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Binding port 0 lets the kernel choose a port, and getsockname writes the chosen one back into
// port. Up to 16 connections may wait to be accepted.
int listeningSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("loopback server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // the system picks a free port
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}


// Reads one request: the head up to the blank line, then Content-Length bytes of body.
bool readRequest(const LoopbackConnection& connection, LoopbackRequest& request) {
    std::string data;
    char buffer[4096];
    // Stays npos until the blank line arrives; after that the head has been parsed and is never
    // parsed again.
    std::size_t headEnd = std::string::npos;
    std::size_t bodyLength = 0;
    while (true) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                // The request line runs up to the first CRLF. For example, "GET /a?x=1 HTTP/1.1"
                // gives method "GET", path "/a" and query "x=1".
                std::size_t lineStart = data.find("\r\n") + 2;
                const std::string requestLine = data.substr(0, lineStart - 2);
                const auto space1 = requestLine.find(' ');
                const auto space2 = requestLine.find(' ', space1 + 1);
                request.method = requestLine.substr(0, space1);
                const std::string target = requestLine.substr(space1 + 1, space2 - space1 - 1);
                const auto mark = target.find('?');
                request.path = target.substr(0, mark);
                if (mark != std::string::npos) request.query = target.substr(mark + 1);
                while (lineStart < headEnd) {
                    const auto lineEnd = data.find("\r\n", lineStart);
                    const std::string line = data.substr(lineStart, lineEnd - lineStart);
                    const auto colon = line.find(':');
                    if (colon != std::string::npos) {
                        // Names are lowercased so that header() lookups ignore case. A repeated
                        // name keeps only its last value, and lines without a colon are skipped.
                        request.headers[lowerCase(line.substr(0, colon))] = trimmed(line.substr(colon + 1));
                    }
                    lineStart = lineEnd + 2;
                }
                const std::string length = request.header("content-length");
                // Without a Content-Length header the request has no body.
                bodyLength = length.empty() ? 0 : std::stoul(length);
            }
        }
        // The request is complete once the buffer holds the head, the 4-byte blank line and
        // bodyLength bytes; any bytes beyond that are dropped. For example, with headEnd 40 and
        // Content-Length 5, 49 bytes are needed.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) {
            request.body = data.substr(headEnd + 4, bodyLength);
            return true;
        }
        if (data.size() > kMaxRequestBytes) return false;
        const long n = connection.read(buffer, sizeof(buffer));
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

// Gives the reason phrase for the status line; any code not listed gets the generic "Status".
std::string reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// A key and a self-signed certificate for 127.0.0.1 and localhost, valid for a day.
struct Credentials {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
};

// Builds an extension from OpenSSL's configuration-string syntax, with the certificate acting as
// both issuer and subject, then appends it.
void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

Credentials makeCredentials() {
    Credentials made;
    made.key = EVP_EC_gen("P-256");
    made.certificate = X509_new();
    X509_set_version(made.certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(made.certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(made.certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(made.certificate), 24 * 3600);
    X509_set_pubkey(made.certificate, made.key);
    X509_NAME* name = X509_get_subject_name(made.certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(made.certificate, name);
    addExtension(made.certificate, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(made.certificate, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    X509_sign(made.certificate, made.key, EVP_sha256());
    return made;
}

// Writes the certificate as PEM into a memory BIO and copies that text into the string before the
// BIO is freed.
std::string pemOf(X509* certificate) {
    BIO* memory = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(memory, certificate);
    char* data = nullptr;
    const long length = BIO_get_mem_data(memory, &data);
    std::string pem(data, static_cast<std::size_t>(length));
    BIO_free(memory);
    return pem;
}

}  // namespace

// Owns the server's SSL_CTX and frees it on destruction; it exists only when TLS is on.
struct LoopbackServer::TlsContext {
    SSL_CTX* context = nullptr;
    ~TlsContext() { SSL_CTX_free(context); }
};

// The name must already be lowercase. A missing header gives an empty string, the same as a header
// with an empty value.
std::string LoopbackRequest::header(const std::string& lowerCaseName) const {
    const auto found = headers.find(lowerCaseName);
    return found == headers.end() ? std::string() : found->second;
}

LoopbackServer::LoopbackServer(Handler handler, Tls tls) : handler_(std::move(handler)) {
    if (tls == Tls::On) {
        // A client that gives up mid-answer must not end the test process through SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        const Credentials credentials = makeCredentials();
        tls_ = std::make_unique<TlsContext>();
        tls_->context = SSL_CTX_new(TLS_server_method());
        // The context keeps its own references to the certificate and key, so the local ones are
        // freed once the PEM for clients has been saved.
        SSL_CTX_use_certificate(tls_->context, credentials.certificate);
        SSL_CTX_use_PrivateKey(tls_->context, credentials.key);
        certificatePem_ = pemOf(credentials.certificate);
        X509_free(credentials.certificate);
        EVP_PKEY_free(credentials.key);
    }
    listener_ = listeningSocket(port_);
    // The acceptor starts last, after tls_, port_ and listener_ are set, because acceptLoop and
    // serve read them.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// Order matters here. stopping_ is set first, so the acceptor exits within one poll step and held
// or delayed replies give up. The acceptor is joined before connections_ is swapped out, so no
// thread can be added after the swap.
LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    acceptor_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& connection : connections) connection.join();
    ::close(listener_);
}

std::string LoopbackServer::baseAddress() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::string LoopbackServer::baseAddressByName() const {
    return (tls_ ? "https://localhost:" : "http://localhost:") + std::to_string(port_);
}

// Returns a copy made under the lock, so callers can read it while connection threads keep
// appending.
std::vector<LoopbackRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void LoopbackServer::releaseHeldReplies() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

// Returns false if fewer than count requests arrived within boundSeconds; the condition is checked
// again on each notify.
bool LoopbackServer::waitForRequests(std::size_t count, double boundSeconds) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(boundSeconds), [&] { return requests_.size() >= count; });
}

// Counts replies whose write was attempted, whether or not it succeeded. Held or delayed replies
// abandoned at shutdown are not counted.
bool LoopbackServer::waitForRepliesEnded(std::size_t count, double boundSeconds) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(boundSeconds), [&] { return repliesEnded_ >= count; });
}

// Binds a free port and closes it at once, giving an address where nothing was listening at that
// moment.
std::string LoopbackServer::addressWithNoServer() {
    int port = 0;
    ::close(listeningSocket(port));
    return "http://127.0.0.1:" + std::to_string(port);
}

void LoopbackServer::acceptLoop() {
    while (!stopping_) {
        pollfd readable{listener_, POLLIN, 0};
        // A 20 ms poll timeout, rather than a blocking accept, lets the loop notice stopping_.
        if (::poll(&readable, 1, kStepMilliseconds) <= 0) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        std::lock_guard lock(mutex_);
        // Each connection thread closes its own socket after serve returns, including after a
        // failed handshake or an abandoned reply.
        connections_.emplace_back([this, connection] {
            serve(connection);
            ::close(connection);
        });
    }
}

// Sleeps in 20 ms steps. It returns false as soon as stopping_ is seen, and true if the full time
// passes without a stop.
bool LoopbackServer::waitUnlessStopping(double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMilliseconds));
    }
    return !stopping_;
}

void LoopbackServer::serve(int fd) {
    // Bounds each read at 5 seconds, so a silent client cannot keep this thread, and with it the
    // destructor, waiting forever.
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    LoopbackConnection connection{fd, nullptr};
    if (tls_) {
        connection.ssl = SSL_new(tls_->context);
        SSL_set_fd(connection.ssl, fd);
        // A failed handshake drops the connection without recording a request. ERR_clear_error
        // empties this thread's OpenSSL error queue.
        if (SSL_accept(connection.ssl) <= 0) {  // the client did not trust us
            SSL_free(connection.ssl);
            ERR_clear_error();
            return;
        }
    }
    answer(connection);
    if (connection.ssl) {
        SSL_shutdown(connection.ssl);
        SSL_free(connection.ssl);
    }
}

void LoopbackServer::answer(const LoopbackConnection& connection) {
    LoopbackRequest request;
    // An incomplete, oversized or timed-out request is neither recorded nor answered.
    if (!readRequest(connection, request)) return;
    {
        std::lock_guard lock(mutex_);
        // The request is recorded and waiters notified before the handler runs, so waitForRequests
        // sees it even when its reply is held.
        requests_.push_back(request);
    }
    changed_.notify_all();
    const LoopbackReply reply = handler_(request);
    if (reply.held) {
        std::unique_lock lock(mutex_);
        // released_ is never reset, so after releaseHeldReplies every later held reply goes out at
        // once.
        changed_.wait(lock, [this] { return released_ || stopping_; });
        if (stopping_) return;
    }
    if (reply.delaySeconds > 0.0 && !waitUnlessStopping(reply.delaySeconds)) return;
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
    if (!reply.contentType.empty()) head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    // Content-Length always gives the full body size. A closeMidBody reply therefore sends half
    // and closes, leaving the client short: a 10-byte body advertises 10 and sends 5.
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    const std::string body = reply.closeMidBody ? reply.body.substr(0, reply.body.size() / 2) : reply.body;
    // Head and body go out in a single write. The result is not checked, and the reply counts as
    // ended either way.
    connection.write(head + body);
    {
        std::lock_guard lock(mutex_);
        ++repliesEnded_;
    }
    changed_.notify_all();
}

}  // namespace zeltest
