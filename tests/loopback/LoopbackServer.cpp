#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace zeltest {

namespace {

constexpr int kStepMilliseconds = 20;
constexpr std::size_t kMaxRequestBytes = 1 << 20;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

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

bool sendAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads one request: the head up to the blank line, then Content-Length bytes of body.
bool readRequest(int connection, LoopbackRequest& request) {
    std::string data;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    std::size_t bodyLength = 0;
    while (true) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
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
                        request.headers[lowerCase(line.substr(0, colon))] = trimmed(line.substr(colon + 1));
                    }
                    lineStart = lineEnd + 2;
                }
                const std::string length = request.header("content-length");
                bodyLength = length.empty() ? 0 : std::stoul(length);
            }
        }
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) {
            request.body = data.substr(headEnd + 4, bodyLength);
            return true;
        }
        if (data.size() > kMaxRequestBytes) return false;
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 5000) <= 0) return false;
        const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

std::string LoopbackRequest::header(const std::string& lowerCaseName) const {
    const auto found = headers.find(lowerCaseName);
    return found == headers.end() ? std::string() : found->second;
}

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = listeningSocket(port_);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    acceptor_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& connection : connections) connection.join();
    ::close(listener_);
}

std::string LoopbackServer::baseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<LoopbackRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::string LoopbackServer::addressWithNoServer() {
    int port = 0;
    ::close(listeningSocket(port));
    return "http://127.0.0.1:" + std::to_string(port);
}

void LoopbackServer::acceptLoop() {
    while (!stopping_) {
        pollfd readable{listener_, POLLIN, 0};
        if (::poll(&readable, 1, kStepMilliseconds) <= 0) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, connection] {
            serve(connection);
            ::close(connection);
        });
    }
}

bool LoopbackServer::waitUnlessStopping(double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMilliseconds));
    }
    return !stopping_;
}

void LoopbackServer::serve(int connection) {
    LoopbackRequest request;
    if (!readRequest(connection, request)) return;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    const LoopbackReply reply = handler_(request);
    if (reply.delaySeconds > 0.0 && !waitUnlessStopping(reply.delaySeconds)) return;
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
    if (!reply.contentType.empty()) head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    const std::string body = reply.closeMidBody ? reply.body.substr(0, reply.body.size() / 2) : reply.body;
    sendAll(connection, head + body);
}

}  // namespace zeltest
