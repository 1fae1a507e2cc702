// The HTTP client against a server on 127.0.0.1 in this process: answers of every kind, the
// failures in transit (no server, a closed connection, a body over the cap, a time-out) and
// cancellation, each ending its request exactly once on the main run loop.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "platform/TestSandbox.h"

namespace {

using zeltest::LoopbackReply;
using zeltest::LoopbackRequest;
using zeltest::LoopbackServer;

// A bound of the wall clock for a hung transfer only: one on the loopback interface ends long
// before it, however loaded the machine; nothing here waits longer.
constexpr double kWallClockBoundSeconds = 60.0;

class HttpClientTest : public ::testing::Test {
protected:
    struct Ending {
        int calls = 0;
        std::optional<plat::HttpResponse> response;
    };

    // Runs the main run loop until `ending` came (or the bound passed); then a little longer, so a
    // second call would be seen.
    void waitFor(const Ending& ending) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWallClockBoundSeconds);
        while (ending.calls == 0 && std::chrono::steady_clock::now() < end) {
            plat::RunLoop::main().runDue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int pass = 0; pass < 5; ++pass) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            plat::RunLoop::main().runDue();
        }
    }

    plat::HttpClient::RequestId send(plat::HttpRequest request, Ending& ending) {
        return client.send(std::move(request), [&ending](std::optional<plat::HttpResponse> response) {
            ++ending.calls;
            ending.response = std::move(response);
        });
    }

    static plat::HttpRequest get(const std::string& url) {
        plat::HttpRequest request;
        request.url = url;
        return request;
    }

    plat::TestSandbox sandbox;
    plat::HttpClient client;
};

TEST_F(HttpClientTest, AnswersCarryStatusContentTypeAndBodyOnTheMainRunLoop) {
    LoopbackServer server([](const LoopbackRequest& request) {
        if (request.path == "/missing") return LoopbackReply{404, "text/html", "<p>none</p>"};
        return LoopbackReply{200, "application/json; charset=utf-8", "{\"echo\":\"" + request.body + "\"}"};
    });
    plat::HttpRequest post;
    post.method = "POST";
    post.url = server.baseAddress() + "/api/x?y=1";
    post.contentType = "application/x-www-form-urlencoded; charset=utf-8";
    post.body = "a=%2B&b=c";
    Ending posted;
    send(post, posted);
    EXPECT_EQ(posted.calls, 0) << "never inside send()";
    waitFor(posted);
    ASSERT_EQ(posted.calls, 1);
    ASSERT_TRUE(posted.response);
    EXPECT_EQ(posted.response->status, 200);
    EXPECT_EQ(posted.response->contentType, "application/json; charset=utf-8");
    EXPECT_EQ(posted.response->body, "{\"echo\":\"a=%2B&b=c\"}");
    const LoopbackRequest seen = server.requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/api/x");
    EXPECT_EQ(seen.query, "y=1");
    EXPECT_EQ(seen.header("content-type"), "application/x-www-form-urlencoded; charset=utf-8");

    Ending missing;
    send(get(server.baseAddress() + "/missing"), missing);
    waitFor(missing);
    ASSERT_TRUE(missing.response) << "a status is an answer; what it means is the caller's";
    EXPECT_EQ(missing.response->status, 404);
    EXPECT_EQ(missing.response->contentType, "text/html");
    EXPECT_EQ(client.requestsUnderWay(), 0u);
}

// Every way a transfer fails in transit ends it once, with no answer.
TEST_F(HttpClientTest, FailuresInTransitEndTheRequestOnceWithNoAnswer) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        double timeoutSeconds;
        std::size_t maxBodyBytes;
    };
    const Case cases[] = {
        {"closed mid-body", {200, "application/json", std::string(10000, 'x'), 0.0, true}, 0.0, 0},
        {"over the cap", {200, "application/json", std::string(5000, 'x')}, 0.0, 4096},
        // Held past the end of the case: the server answers only once the time-out has ended it.
        {"slower than the time-out", {200, "application/json", "{}", 0.0, false, {}, true}, 0.3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&c](const LoopbackRequest&) { return c.reply; });
        plat::HttpRequest request = get(server.baseAddress() + "/");
        request.timeoutSeconds = c.timeoutSeconds;
        request.maxBodyBytes = c.maxBodyBytes;
        Ending ending;
        send(request, ending);
        waitFor(ending);
        EXPECT_EQ(ending.calls, 1);
        EXPECT_FALSE(ending.response);
    }

    Ending down;
    send(get(LoopbackServer::addressWithNoServer() + "/"), down);
    waitFor(down);
    EXPECT_EQ(down.calls, 1) << "no server";
    EXPECT_FALSE(down.response);
}

TEST_F(HttpClientTest, AnAnswerOfExactlyTheCapFits) {
    LoopbackServer server([](const LoopbackRequest&) { return LoopbackReply{200, "image/jpeg", std::string(4096, 'j')}; });
    plat::HttpRequest request = get(server.baseAddress() + "/p");
    request.maxBodyBytes = 4096;
    Ending ending;
    send(request, ending);
    waitFor(ending);
    ASSERT_TRUE(ending.response);
    EXPECT_EQ(ending.response->body.size(), 4096u);
}

// A cancel during the transfer: the failure once, on the next pass, and nothing when the server's
// late bytes come.
TEST_F(HttpClientTest, ACancelDuringTheTransferEndsItOnceAndDropsTheLateAnswer) {
    LoopbackReply held{200, "application/json", "{}"};
    held.held = true;  // until the transfer was cancelled
    LoopbackServer server([&held](const LoopbackRequest&) { return held; });
    Ending ending;
    const auto id = send(get(server.baseAddress() + "/slow"), ending);
    ASSERT_TRUE(server.waitForRequests(1, kWallClockBoundSeconds)) << "the transfer is under way";
    ASSERT_EQ(server.requestCount(), 1u);
    client.cancel(id);
    EXPECT_EQ(ending.calls, 0) << "the failure comes on the next pass, not inside cancel()";
    client.cancel(id);
    plat::RunLoop::main().runDue();
    EXPECT_EQ(ending.calls, 1);
    EXPECT_FALSE(ending.response);
    EXPECT_EQ(client.requestsUnderWay(), 0u);

    server.releaseHeldReplies();
    ASSERT_TRUE(server.waitForRepliesEnded(1, kWallClockBoundSeconds)) << "the late answer was sent";
    waitFor(ending);
    EXPECT_EQ(ending.calls, 1) << "the late answer is dropped";
}

// Verification is always on: a server whose certificate no system trusts is refused, and accepted
// only by a client given that certificate as its CA file.
TEST_F(HttpClientTest, TlsServersAreVerifiedAgainstTheSystemOrTheGivenCaFile) {
    LoopbackServer server([](const LoopbackRequest&) { return LoopbackReply{200, "application/json", "{\"tls\":1}"}; },
                          LoopbackServer::Tls::On);
    Ending untrusted;
    send(get(server.baseAddress() + "/"), untrusted);
    waitFor(untrusted);
    EXPECT_EQ(untrusted.calls, 1);
    EXPECT_FALSE(untrusted.response);

    const std::string caFile = sandbox.dataDirectory() + "/loopback-ca.pem";
    ASSERT_TRUE(plat::writeFileAtomically(caFile, server.certificatePem()));
    plat::HttpClient trusting({caFile});
    Ending trusted;
    trusting.send(get(server.baseAddress() + "/"), [&trusted](std::optional<plat::HttpResponse> response) {
        ++trusted.calls;
        trusted.response = std::move(response);
    });
    waitFor(trusted);
    ASSERT_TRUE(trusted.response);
    EXPECT_EQ(trusted.response->body, "{\"tls\":1}");
}

// Lines of `log` that contain `text`.
std::size_t linesWith(const plat::LogCapture& log, const std::string& text) {
    std::size_t count = 0;
    for (const auto& line : log.lines()) count += line.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// A request of the game's servers never leaves HTTPS on its own host: every redirect elsewhere is
// refused before anything is sent there, with one log line; one to the same host over HTTPS is
// followed, as a GET after 301/302/303 and as sent after 307/308; a loop ends after the limit.
TEST_F(HttpClientTest, ServerRequestsFollowRedirectsOnlyToHttpsOnTheirOwnHost) {
    const auto recorder = [](const char* name) {
        return [name](const LoopbackRequest&) { return LoopbackReply{200, "application/json", name}; };
    };
    LoopbackServer plainElsewhere(recorder("\"plain elsewhere\""));
    LoopbackServer tlsElsewhere(recorder("\"tls elsewhere\""), LoopbackServer::Tls::On);
    std::string redirectTo;  // the Location of the origin's "/start"; set per case, read by its thread
    int status = 0;
    std::mutex caseMutex;
    LoopbackServer origin(
        [&](const LoopbackRequest& request) {
            if (request.path == "/same") return LoopbackReply{200, "application/json", "\"same host\""};
            std::lock_guard lock(caseMutex);
            LoopbackReply reply{status, "text/html", "<p>moved</p>"};
            reply.headers = {{"Location", redirectTo}};
            return reply;
        },
        LoopbackServer::Tls::On);
    const std::string caFile = sandbox.dataDirectory() + "/loopback-ca.pem";
    ASSERT_TRUE(plat::writeFileAtomically(caFile, origin.certificatePem() + tlsElsewhere.certificatePem()));
    plat::HttpClient trusting({caFile});

    enum class Expect { Refused, SameHost, Loop };
    struct Target {
        const char* name;
        std::string location;
        Expect expect;
    };
    const Target targets[] = {
        {"http on another host", plainElsewhere.baseAddressByName() + "/steal", Expect::Refused},
        {"https on another host", tlsElsewhere.baseAddressByName() + "/steal", Expect::Refused},
        {"http on another port of the same address", plainElsewhere.baseAddress() + "/steal", Expect::Refused},
        {"http on the same host and port", "http://127.0.0.1:" + std::to_string(origin.port()) + "/same",
         Expect::Refused},
        {"a file", "file:///etc/passwd", Expect::Refused},
        {"https on the same host", origin.baseAddress() + "/same", Expect::SameHost},
        {"https on the same host, relative", "/same", Expect::SameHost},
        {"a loop", origin.baseAddress() + "/start", Expect::Loop},
    };
    for (const int code : {301, 302, 303, 307, 308}) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::to_string(code) + " to " + target.name);
            {
                std::lock_guard lock(caseMutex);
                status = code;
                redirectTo = target.location;
            }
            const std::size_t originBefore = origin.requestCount();
            plat::HttpRequest post;
            post.method = "POST";
            post.url = origin.baseAddress() + "/start";
            post.contentType = "application/x-www-form-urlencoded; charset=utf-8";
            post.body = "email=a%40b.c&sign=0123";
            Ending ending;
            plat::LogCapture log;
            trusting.send(post, [&ending](std::optional<plat::HttpResponse> response) {
                ++ending.calls;
                ending.response = std::move(response);
            });
            waitFor(ending);
            ASSERT_EQ(ending.calls, 1);
            EXPECT_EQ(plainElsewhere.requestCount(), 0u) << "nothing reaches another host";
            EXPECT_EQ(tlsElsewhere.requestCount(), 0u) << "nothing reaches another host";
            switch (target.expect) {
                case Expect::Refused: {
                    EXPECT_FALSE(ending.response);
                    EXPECT_EQ(linesWith(log, "failed"), 1u);
                    EXPECT_EQ(linesWith(log, "was refused"), 1u);
                    EXPECT_EQ(origin.requestCount(), originBefore + 1);
                    break;
                }
                case Expect::SameHost: {
                    ASSERT_TRUE(ending.response);
                    EXPECT_EQ(ending.response->body, "\"same host\"");
                    EXPECT_EQ(log.lines().size(), 0u);
                    const LoopbackRequest followed = origin.requests().back();
                    const bool keeps = code == 307 || code == 308;
                    EXPECT_EQ(followed.method, keeps ? "POST" : "GET");
                    EXPECT_EQ(followed.body, keeps ? post.body : "");
                    break;
                }
                case Expect::Loop: {
                    EXPECT_FALSE(ending.response);
                    EXPECT_EQ(linesWith(log, "redirects in a row"), 1u);
                    EXPECT_EQ(origin.requestCount(), originBefore + 1 + plat::HttpClient::kMaxRedirects);
                    break;
                }
            }
        }
    }
}

// Pictures may be redirected across hosts, over HTTP or HTTPS, and nowhere else.
TEST_F(HttpClientTest, PictureRequestsFollowRedirectsOverHttpOrHttpsAnywhere) {
    LoopbackServer pictures([](const LoopbackRequest&) { return LoopbackReply{200, "image/jpeg", "jpeg"}; });
    std::string redirectTo;
    std::mutex caseMutex;
    LoopbackServer host([&](const LoopbackRequest&) {
        std::lock_guard lock(caseMutex);
        LoopbackReply reply{302, "text/html", ""};
        reply.headers = {{"Location", redirectTo}};
        return reply;
    });
    struct Case {
        const char* name;
        std::string location;
        bool followed;
    };
    const Case cases[] = {
        {"http on another host", pictures.baseAddressByName() + "/p.jpg", true},
        {"a file", "file:///etc/passwd", false},
        {"another scheme", "ftp://127.0.0.1/p.jpg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(caseMutex);
            redirectTo = c.location;
        }
        plat::HttpRequest request = get(host.baseAddress() + "/123/picture");
        request.redirects = plat::HttpRedirects::HttpOrHttps;
        Ending ending;
        plat::LogCapture log;
        send(request, ending);
        waitFor(ending);
        ASSERT_EQ(ending.calls, 1);
        EXPECT_EQ(ending.response.has_value(), c.followed);
        if (ending.response) {
            EXPECT_EQ(ending.response->body, "jpeg");
        }
        EXPECT_EQ(linesWith(log, "was refused"), c.followed ? 0u : 1u);
    }
}

// A request's time-out is one deadline for all its hops: six hops each just under it end the
// request when the deadline passes, not six time-outs later; six quick ones are answered.
TEST_F(HttpClientTest, OneDeadlineCoversEveryRedirectHop) {
    struct Case {
        const char* name;
        double hopSeconds;  // the server's wait before each answer
        double timeoutSeconds;
        bool answered;
    };
    const Case cases[] = {
        {"six hops each just under the time-out", 0.5, 0.6, false},
        // A deadline no loaded machine comes near: six hops answered at once all arrive within it.
        {"six quick hops", 0.0, 30.0, true},
    };
    constexpr int kLastHop = plat::HttpClient::kMaxRedirects;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&c](const LoopbackRequest& request) {
            const int hop = std::stoi(request.path.substr(std::string("/hop/").size()));
            if (hop == kLastHop) return LoopbackReply{200, "text/plain", "arrived", c.hopSeconds};
            LoopbackReply reply{307, "text/html", "", c.hopSeconds};
            reply.headers = {{"Location", "/hop/" + std::to_string(hop + 1)}};
            return reply;
        });
        plat::HttpRequest request = get(server.baseAddress() + "/hop/0");
        request.timeoutSeconds = c.timeoutSeconds;
        request.redirects = plat::HttpRedirects::HttpOrHttps;
        Ending ending;
        plat::LogCapture log;
        send(request, ending);
        waitFor(ending);
        ASSERT_EQ(ending.calls, 1);
        if (c.answered) {
            ASSERT_TRUE(ending.response);
            EXPECT_EQ(ending.response->body, "arrived");
            EXPECT_EQ(server.requestCount(), static_cast<std::size_t>(kLastHop + 1));
            continue;
        }
        EXPECT_FALSE(ending.response);
        // Started again at each hop, the time-out would let all six through, one after another. (No
        // span of the wall clock is held against it: a busy machine stretches every hop.)
        EXPECT_LE(server.requestCount(), 2u) << "ended at the deadline, not a hop's time-out later";
        EXPECT_EQ(linesWith(log, "no answer within the request's 0.6 s"), 1u);
    }
}

TEST_F(HttpClientTest, AClientThatGoesDropsItsRequestsWithoutCallingThem) {
    LoopbackReply held{200, "application/json", "{}"};
    held.held = true;  // until the client has gone
    LoopbackServer server([&held](const LoopbackRequest&) { return held; });
    Ending ending;
    {
        plat::HttpClient shortLived;
        shortLived.send(get(server.baseAddress() + "/"), [&ending](std::optional<plat::HttpResponse>) { ++ending.calls; });
        ASSERT_TRUE(server.waitForRequests(1, kWallClockBoundSeconds)) << "the transfer is under way when the client goes";
        ASSERT_EQ(server.requestCount(), 1u);
    }
    server.releaseHeldReplies();
    ASSERT_TRUE(server.waitForRepliesEnded(1, kWallClockBoundSeconds)) << "the answer was sent";
    plat::RunLoop::main().runDue();
    EXPECT_EQ(ending.calls, 0);
}

// Whether libcurl is mapped into this process.
bool curlLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("libcurl") != std::string::npos) return true;
    }
    return false;
}

// libcurl and the thirty-odd libraries under it are loaded for the first request, not for a
// client that has sent none (a program's start makes its client long before).
TEST(HttpClientLoading, LibcurlIsLoadedForTheFirstRequestOnly) {
    if (curlLoaded()) GTEST_SKIP() << "an earlier test in this process loaded libcurl";
    plat::TestSandbox sandbox;
    plat::HttpClient client;
    EXPECT_FALSE(curlLoaded());
    LoopbackServer server([](const LoopbackRequest&) { return LoopbackReply{200, "text/plain", "ok"}; });
    plat::HttpRequest request;
    request.url = server.baseAddress() + "/";
    std::optional<plat::HttpResponse> answer;
    bool ended = false;
    client.send(request, [&](std::optional<plat::HttpResponse> response) {
        ended = true;
        answer = std::move(response);
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWallClockBoundSeconds);
    while (!ended && std::chrono::steady_clock::now() < end) {
        plat::RunLoop::main().runDue();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "ok");
    EXPECT_TRUE(curlLoaded());
}

}  // namespace
