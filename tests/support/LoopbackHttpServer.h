#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests that fetch. One thread per connection.
// Routes set with setRoute come first; then the built-in ones:
//   /ok                    200 "hello from loopback"
//   /missing               404 "no such page"
//   /to/<scheme>           302 to <scheme>://127.0.0.1:<port>/ok (ftp, file, http...)
//   /hop/<n>               302 to /hop/<n-1>; /hop/0 answers 200 "landed"
//   /away/<host>[/<path>]  302 to http://<host>:<port>/<path> (default /ok): this server under
//                          another name
//   /drip/<ms>             200, then one byte every <ms> milliseconds until the peer leaves
//   /slow                  answers only when the server stops
//   /bytes/<n>             200 with n bytes and a Content-Length
//   /chunked/<n>           200 with n bytes in chunks and no length
//   /echo                  200 with "<method> <body>"
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t port() const { return port_; }
    std::string url(const std::string& path) const;
    // Requests the server has read so far.
    int requestCount() const { return requests_.load(); }
    // Requests read so far for one path.
    int requestCount(const std::string& path) const;

    // Answers `path` with this status and body from now on.
    void setRoute(const std::string& path, int status, const std::string& body);

    // A port on 127.0.0.1 that nothing listens on.
    static uint16_t closedPort();

private:
    void acceptLoop();
    void serve(int fd);
    void reply(int fd, const std::string& method, const std::string& path, const std::string& body);

    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread acceptor_;
    struct Route {
        int status;
        std::string body;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> pathCounts_;
    std::condition_variable stopped_;
    std::vector<std::thread> connections_;
    std::vector<int> openFds_;
};
