/*
 * Serves HTTP on a loopback port picked by the system, with canned routes for redirects, slow or
 * large bodies and echoes. An acceptor thread starts one thread per connection, which reads a
 * single request, replies and closes. The mutex guards the routes, the path counts and the list of
 * open sockets, and the stop flag is set under it too. Shutdown relies on waking threads blocked
 * on a socket or on the condition variable, then joining them.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool sendAll(int fd, const std::string& s) {
    return sendAll(fd, s.data(), s.size());
}

// The extra text must hold whole header lines, each with its own line ending, because the closing
// header follows it directly.
std::string head(int code, const char* reason, const std::string& extra) {
    return "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\n" + extra +
           "Connection: close\r\n\r\n";
}

void sendSimple(int fd, int code, const char* reason, const std::string& body) {
    sendAll(fd, head(code, reason, "Content-Length: " + std::to_string(body.size()) + "\r\n"));
    sendAll(fd, body);
}

sockaddr_in loopback(uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

uint16_t boundPort(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Port 0 lets the system choose a free one, which is read back after binding.
    sockaddr_in addr = loopback(0);
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd_, 16) != 0) {
        throw std::runtime_error("loopback server: cannot listen");
    }
    port_ = boundPort(listenFd_);
    // Started last, since the loop uses the listening socket.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Setting the flag and shutting the sockets under one lock leaves no gap for a new
        // connection to slip through. The shutdown wakes threads blocked in recv, but closing
        // stays with the serving threads.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int fd : openFds_) {
            shutdown(fd, SHUT_RDWR);
        }
    }
    stopped_.notify_all();
    // Wakes the acceptor from its blocking accept. It is joined before the connection threads
    // because it is the one that adds to that list.
    shutdown(listenFd_, SHUT_RDWR);
    close(listenFd_);
    acceptor_.join();
    for (auto& t : connections_) {
        t.join();
    }
}

uint16_t LoopbackHttpServer::closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = loopback(0);
    // Unbound, the port would read as 0, which refuses every connection for another reason.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        throw std::runtime_error("loopback server: no port to leave closed");
    }
    uint16_t port = boundPort(fd);
    close(fd); // bound but never listening: connecting is refused
    return port;
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::setRoute(const std::string& path, int status, const std::string& body) {
    std::lock_guard lock(mutex_);
    routes_[path] = Route{status, body};
}

int LoopbackHttpServer::requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = pathCounts_.find(path);
    return it == pathCounts_.end() ? 0 : it->second;
}

void LoopbackHttpServer::acceptLoop() {
    for (;;) {
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (stopping_) {
                return;
            }
            continue;
        }
        std::lock_guard lock(mutex_);
        // Checked again under the lock: a connection accepted while the destructor ran would miss
        // its shutdown pass, and joining its thread could then hang.
        if (stopping_) {
            close(fd);
            return;
        }
        openFds_.push_back(fd);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHttpServer::serve(int fd) {
    std::string in;
    char buf[4096];
    size_t headerEnd;
    // Headers may arrive in pieces, so reading goes on until the blank line. If the peer leaves
    // earlier, nothing is counted or answered.
    while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            break;
        }
        in.append(buf, static_cast<size_t>(n));
    }
    if (headerEnd != std::string::npos) {
        ++requests_;
        std::string line = in.substr(0, in.find("\r\n"));
        std::string method = line.substr(0, line.find(' '));
        // For "GET /ok HTTP/1.1" the path starts at 4 and the next space is at 7, giving the three
        // characters "/ok".
        size_t p1 = line.find(' ') + 1;
        std::string path = line.substr(p1, line.find(' ', p1) - p1);
        size_t length = 0;
        std::string lower = in.substr(0, headerEnd);
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        if (size_t cl = lower.find("content-length:"); cl != std::string::npos) {
            // The header name with its colon is 15 characters long, and stoul skips the blank
            // after it.
            length = std::stoul(lower.substr(cl + 15));
        }
        // The reads above may already have taken in part of the body, so only the rest is awaited.
        std::string body = in.substr(headerEnd + 4);
        while (body.size() < length) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                break;
            }
            body.append(buf, static_cast<size_t>(n));
        }
        reply(fd, method, path, body);
    }
    std::lock_guard lock(mutex_);
    // Removed from the list before closing, under the lock, so the destructor cannot shut down a
    // descriptor number the system has reused.
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    close(fd);
}

void LoopbackHttpServer::reply(int fd, const std::string& method, const std::string& path,
                               const std::string& body) {
    auto startsWith = [&](const char* prefix) { return path.rfind(prefix, 0) == 0; };
    std::optional<Route> route;
    {
        // The route is copied so that the lock is free while sending. Otherwise a slow client
        // would hold up setRoute and the destructor.
        std::lock_guard lock(mutex_);
        // Counted before the reply goes out, so a client that has its answer finds the request in
        // the count.
        ++pathCounts_[path];
        if (const auto it = routes_.find(path); it != routes_.end()) {
            route = it->second;
        }
    }
    // A route set by the test wins over a built-in one with the same path.
    if (route) {
        sendSimple(fd, route->status, route->status == 200 ? "OK" : "Status", route->body);
    } else if (path == "/ok") {
        sendSimple(fd, 200, "OK", "hello from loopback");
    } else if (path == "/missing") {
        sendSimple(fd, 404, "Not Found", "no such page");
    } else if (startsWith("/to/")) {
        // The text after "/to/" becomes the scheme of the redirect, so "/to/ftp" points to an ftp
        // address on this port.
        std::string scheme = path.substr(4);
        std::string target = scheme == "file"
                                 ? "file:///etc/hostname"
                                 : scheme + "://127.0.0.1:" + std::to_string(port_) + "/ok";
        sendAll(fd, head(302, "Found", "Location: " + target + "\r\nContent-Length: 0\r\n"));
    } else if (startsWith("/away/")) {
        // To the same server under another host name (and the path after it, else /ok):
        // followed, it would answer.
        const std::string rest = path.substr(6);
        // "/away/localhost/hop/2" splits at 9 into host "localhost" and path "/hop/2".
        const size_t slash = rest.find('/');
        const std::string host = rest.substr(0, slash);
        const std::string to = slash == std::string::npos ? "/ok" : rest.substr(slash);
        const std::string target = "http://" + host + ":" + std::to_string(port_) + to;
        sendAll(fd, head(302, "Found", "Location: " + target + "\r\nContent-Length: 0\r\n"));
    } else if (startsWith("/drip/")) {
        // A body that never ends, one byte every <ms> milliseconds, until the peer gives up.
        const int ms = std::max(1, std::stoi(path.substr(6)));
        sendAll(fd, head(200, "OK", "Content-Length: 1000000\r\n"));
        // Ends when the peer goes away or the server stops, which is noticed after at most one
        // sleep.
        while (!stopping_.load() && sendAll(fd, "{")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    } else if (startsWith("/hop/")) {
        // The number is how many redirects remain: "/hop/2" leads to 1, then 0, which answers
        // "landed".
        int n = std::stoi(path.substr(5));
        if (n <= 0) {
            sendSimple(fd, 200, "OK", "landed");
        } else {
            sendAll(fd,
                    head(302, "Found",
                         "Location: /hop/" + std::to_string(n - 1) + "\r\nContent-Length: 0\r\n"));
        }
    } else if (path == "/slow") {
        std::unique_lock lock(mutex_);
        // Holds the reply until the server is destroyed. The wait releases the mutex meanwhile, so
        // other requests go on, and the flag test covers a stop that came first.
        stopped_.wait(lock, [&] { return stopping_.load(); });
        lock.unlock();
        sendSimple(fd, 200, "OK", "too late");
    } else if (startsWith("/bytes/")) {
        size_t n = std::stoul(path.substr(7));
        sendAll(fd, head(200, "OK", "Content-Length: " + std::to_string(n) + "\r\n"));
        std::string block(64 * 1024, 'b');
        for (size_t sent = 0; sent < n;) {
            // The last block may be short: 100000 bytes go out as 65536 and then 34464.
            size_t part = std::min(block.size(), n - sent);
            if (!sendAll(fd, block.data(), part)) {
                return;
            }
            sent += part;
        }
    } else if (startsWith("/chunked/")) {
        size_t n = std::stoul(path.substr(9));
        sendAll(fd, head(200, "OK", "Transfer-Encoding: chunked\r\n"));
        std::string block(64 * 1024, 'c');
        for (size_t sent = 0; sent < n;) {
            size_t part = std::min(block.size(), n - sent);
            char size[32];
            // Chunk sizes are written in hexadecimal, so a full block of 65536 is announced as
            // 10000.
            std::snprintf(size, sizeof size, "%zx\r\n", part);
            if (!sendAll(fd, size) || !sendAll(fd, block.data(), part) || !sendAll(fd, "\r\n")) {
                return;
            }
            sent += part;
        }
        // The zero-sized chunk marks the end of the body, and is all that is sent when n is 0.
        sendAll(fd, "0\r\n\r\n");
    } else if (path == "/echo") {
        sendSimple(fd, 200, "OK", method + " " + body);
    } else {
        sendSimple(fd, 404, "Not Found", "unknown route");
    }
}
