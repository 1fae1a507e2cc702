#pragma once
// An HTTP/1.1 server on 127.0.0.1 and a free port, run on threads of the test process. Each request
// gets the reply its handler gives, and the reply can be told to fail: wait before answering, send
// a body of any size or type, or close the connection part way through the body. One request per
// connection. The server stops, and its threads end, when it goes. A reply can also be held until
// the test lets it go (a server slower than anything the test does meanwhile, however loaded the
// machine), and the test can wait until the server has sent its replies (a late answer is then
// known to have come, and to have been dropped or not).
//
// Over TLS (`Tls::On`) it shows a certificate for 127.0.0.1 that it made for itself at its start,
// so no system trusts it: a client trusts it only through `certificatePem()` as its CA file.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zeltest {

struct LoopbackConnection;

struct LoopbackRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // after "?", as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    std::string header(const std::string& lowerCaseName) const;
};

struct LoopbackReply {
    int status = 200;
    std::string contentType = "application/json";  // empty: no Content-Type header
    std::string body;
    double delaySeconds = 0.0;  // wall clock, before anything is sent
    bool closeMidBody = false;  // announces the whole length, sends half of it, closes
    std::vector<std::pair<std::string, std::string>> headers = {};  // further header lines (a Location)
    bool held = false;  // nothing is sent before releaseHeldReplies() (nor ever, if the server stops first)
};

class LoopbackServer {
public:
    using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;
    enum class Tls { Off, On };

    explicit LoopbackServer(Handler handler, Tls tls = Tls::Off);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port>", or "https://..." over TLS.
    std::string baseAddress() const;
    // The same with the host name "localhost" (the certificate names it too): another host to a
    // client, the same server.
    std::string baseAddressByName() const;
    // The server's own certificate in PEM form (over TLS; empty otherwise).
    const std::string& certificatePem() const { return certificatePem_; }
    int port() const { return port_; }

    // The requests received so far, in order.
    std::vector<LoopbackRequest> requests() const;
    std::size_t requestCount() const;

    // Held replies go: those waiting now and any held later.
    void releaseHeldReplies();
    // Waits until `count` requests have come; false when that took longer than `boundSeconds` of the
    // wall clock (a bound for a hung peer only: the requests come long before it).
    bool waitForRequests(std::size_t count, double boundSeconds = 60.0) const;
    // Waits until `count` replies have ended: sent (in full, or cut as told), or failed to send
    // because the client had gone; false past `boundSeconds`, as above.
    bool waitForRepliesEnded(std::size_t count, double boundSeconds = 60.0) const;

    // An address on 127.0.0.1 where nothing listens (a port that was free a moment ago).
    static std::string addressWithNoServer();

private:
    void acceptLoop();
    void serve(int fd);
    // Reads the request on the connection and sends the handler's reply.
    void answer(const LoopbackConnection& connection);
    // Sleeps `seconds`, in short steps, unless the server stops meanwhile; false when it stopped.
    bool waitUnlessStopping(double seconds) const;

    struct TlsContext;

    Handler handler_;
    std::unique_ptr<TlsContext> tls_;
    std::string certificatePem_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;  // a request come, held replies released, a reply ended, the server stopping
    std::vector<LoopbackRequest> requests_;  // guarded by mutex_
    bool released_ = false;                  // guarded by mutex_
    std::size_t repliesEnded_ = 0;           // guarded by mutex_
    std::vector<std::thread> connections_;   // guarded by mutex_
    std::thread acceptor_;
};

}  // namespace zeltest
