#pragma once

#include "engine/system/HttpRequest.h"
#include "engine/system/HttpResponse.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

// HTTP GET and POST through libcurl on one worker thread. Only http and https are allowed, on
// redirects too, with at most kMaxRedirects hops, each on the host first asked and never from
// https down to http; there are connect and total timeouts (the total one over the whole chain
// of redirects) and a cap on the body. The completion runs on the main thread, in a later frame.
class HttpClient {
public:
    static constexpr double kConnectTimeoutSeconds = 10.0;
    static constexpr double kTotalTimeoutSeconds = 30.0;
    static constexpr size_t kMaxBodyBytes = 4 * 1024 * 1024;
    static constexpr long kMaxRedirects = 5;

    using Task = std::function<void()>;
    using MainThreadDispatcher = std::function<void(Task)>;

    static HttpClient* getInstance();
    // Stops the worker (a transfer in progress is aborted); completions not yet delivered
    // are dropped.
    static void destroyInstance();

    // Takes its own reference to the request until the completion has run.
    void send(HttpRequest* request);

    void setTimeoutForConnect(double seconds);
    double getTimeoutForConnect() const;
    void setTimeoutForRead(double seconds); // the whole transfer
    double getTimeoutForRead() const;

    // Requests sent whose transfer has not finished yet.
    size_t getPendingCount() const;

    // How completions reach the main thread; the Director's queue unless replaced.
    void setMainThreadDispatcher(MainThreadDispatcher dispatcher);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

private:
    struct Worker;
    HttpClient();

    std::unique_ptr<Worker> _worker;
};

} // namespace engine
