#include "engine/system/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/system/Director.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <curl/curl.h>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

namespace {

std::unique_ptr<HttpClient> instance;
// Bumped when the client goes away, so completions still queued on the main thread for an
// old client are dropped instead of reaching a dead object.
std::atomic<uint64_t> generation{0};

// Everything the worker needs, copied on the main thread: the worker never touches
// reference counts, which are not thread-safe.
struct Job {
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectMs = 0;
    long totalMs = 0;
    HttpResponse* response = nullptr; // owned reference, released on the main thread
};

struct Transfer {
    std::vector<char>* body = nullptr;
    bool overCap = false;
    const std::atomic<bool>* stopping = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body->size() + n > HttpClient::kMaxBodyBytes) {
        t->overCap = true;
        return 0; // aborts the transfer
    }
    t->body->insert(t->body->end(), data, data + n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

long toMs(double seconds) {
    return seconds <= 0 ? 0 : static_cast<long>(seconds * 1000.0 + 0.5);
}

bool isRedirect(long code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

// The scheme and host of an absolute address, lower case; false when it has neither.
bool schemeAndHost(const std::string& address, std::string& scheme, std::string& host) {
    CURLU* url = curl_url();
    bool ok = url != nullptr && curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK;
    for (auto [part, out] :
         {std::pair{CURLUPART_SCHEME, &scheme}, std::pair{CURLUPART_HOST, &host}}) {
        char* text = nullptr;
        if (ok && curl_url_get(url, part, &text, 0) == CURLUE_OK && text != nullptr) {
            *out = text;
            for (char& c : *out) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        } else {
            ok = false;
        }
        curl_free(text);
    }
    curl_url_cleanup(url);
    return ok;
}

// Why a redirect from `from` to `to` is not followed; empty when it may be. A redirect stays
// on the host that was asked (a server cannot hand the game content from a host it did not
// choose), on http or https, and never from https down to http.
std::string refuseRedirect(const std::string& from, const std::string& to) {
    std::string fromScheme, fromHost, toScheme, toHost;
    if (!schemeAndHost(from, fromScheme, fromHost) || !schemeAndHost(to, toScheme, toHost)) {
        return "redirect to \"" + to + "\" refused: not a web address";
    }
    if (toScheme != "http" && toScheme != "https") {
        return "redirect to " + toScheme + " refused: only http and https are followed";
    }
    if (fromScheme == "https" && toScheme == "http") {
        return "redirect from https to http refused";
    }
    if (toHost != fromHost) {
        return "redirect to another host (" + toHost + ") refused";
    }
    return {};
}

} // namespace

struct HttpClient::Worker {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::vector<Job> aborted;
    size_t pending = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;
    double connectTimeout = kConnectTimeoutSeconds;
    double totalTimeout = kTotalTimeoutSeconds;
    MainThreadDispatcher dispatcher;
    HttpClient* owner = nullptr;

    void run();
    void perform(Job& job);
    void deliver(Job& job);
};

void HttpClient::Worker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping.load() || !queue.empty(); });
            if (stopping.load()) {
                return;
            }
            job = std::move(queue.front());
            queue.pop_front();
        }
        perform(job);
        std::lock_guard lock(mutex);
        --pending;
        if (stopping.load()) {
            // Released by the destructor on the main thread.
            aborted.push_back(std::move(job));
            return;
        }
        deliver(job);
    }
}

void HttpClient::Worker::perform(Job& job) {
    HttpResponse* response = job.response;
    std::vector<char>& body = *response->getResponseData();
    char errorText[CURL_ERROR_SIZE] = {0};
    Transfer transfer{&body, false, &stopping};

    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response->setErrorBuffer("cannot start a transfer");
        return;
    }
    curl_slist* headers = nullptr;
    for (const auto& h : job.headers) {
        headers = curl_slist_append(headers, h.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one hop at a time, so that each can be checked first.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.connectMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // Refuses early when the server announces a body over the cap.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tolvane/0.1");
    if (headers != nullptr) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    if (job.type == HttpRequest::Type::POST) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(job.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.empty() ? "" : job.body.data());
    }

    // The total time-out covers the whole chain of redirects.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(job.totalMs);
    std::string url = job.url;
    std::string refused;
    CURLcode rc = CURLE_OK;
    long code = 0;
    for (long hop = 0;; ++hop) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (job.totalMs > 0 && left <= 0) {
            rc = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.totalMs > 0 ? static_cast<long>(left) : 0L);
        body.clear();
        rc = curl_easy_perform(curl);
        code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        char* next = nullptr;
        if (rc != CURLE_OK || !isRedirect(code) ||
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || next == nullptr) {
            break; // a redirect without a place to go is handed on as the answer it is
        }
        if (hop == kMaxRedirects) {
            refused = "more than " + std::to_string(kMaxRedirects) + " redirects";
            break;
        }
        refused = refuseRedirect(url, next);
        if (!refused.empty()) {
            break;
        }
        url = next;
        if (code == 303 || ((code == 301 || code == 302) && job.type == HttpRequest::Type::POST)) {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); // what browsers do after a POST
        }
    }
    response->setResponseCode(code);
    if (!refused.empty()) {
        body.clear();
        body.shrink_to_fit();
        response->setSucceed(false);
        response->setErrorBuffer(refused);
    } else if (rc == CURLE_OK) {
        response->setSucceed(code >= 200 && code < 300);
        if (code < 200 || code >= 300) {
            response->setErrorBuffer("HTTP status " + std::to_string(code));
        }
    } else {
        // Nothing partial is handed on.
        body.clear();
        body.shrink_to_fit();
        response->setSucceed(false);
        if (transfer.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
            response->setErrorBuffer("response body larger than " + std::to_string(kMaxBodyBytes) +
                                     " bytes");
        } else {
            response->setErrorBuffer(errorText[0] != '\0' ? errorText : curl_easy_strerror(rc));
        }
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}

void HttpClient::Worker::deliver(Job& job) {
    uint64_t gen = generation.load();
    HttpClient* client = owner;
    MainThreadDispatcher dispatch = dispatcher; // the caller holds the mutex
    Director* director = dispatch ? nullptr : Director::peekInstance();
    if (!dispatch && director == nullptr) {
        // No frame loop to hand it to; released with the client.
        log("HttpClient: no main loop to deliver %s to; dropped", job.url.c_str());
        aborted.push_back(std::move(job));
        return;
    }
    // Released where the task is destroyed, on the main thread, whether it ran or was dropped.
    std::shared_ptr<HttpResponse> response(job.response, [](HttpResponse* r) { r->release(); });
    auto task = [response = std::move(response), client, gen] {
        if (gen != generation.load()) {
            return; // the client that sent it is gone
        }
        if (!response->isSucceed()) {
            log("HttpClient: %s failed: %s", response->getHttpRequest()->getUrl().c_str(),
                response->getErrorBuffer());
        }
        const auto& callback = response->getHttpRequest()->getCallback();
        if (callback) {
            callback(client, response.get());
        }
    };
    if (dispatch) {
        dispatch(std::move(task));
    } else {
        director->runOnMainThread(std::move(task));
    }
}

HttpClient* HttpClient::getInstance() {
    if (!instance) {
        instance.reset(new HttpClient());
    }
    return instance.get();
}

void HttpClient::destroyInstance() {
    instance.reset();
}

HttpClient::HttpClient() : _worker(std::make_unique<Worker>()) {
    // Once per process, on the main thread, before any transfer.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curlReady) {
        log("HttpClient: libcurl failed to initialise");
    }
    _worker->owner = this;
}

HttpClient::~HttpClient() {
    ++generation;
    {
        std::lock_guard lock(_worker->mutex);
        _worker->stopping = true;
    }
    _worker->wake.notify_all();
    if (_worker->thread.joinable()) {
        _worker->thread.join();
    }
    // Requests that never started: their responses are ours to release, here on the main
    // thread.
    for (auto& job : _worker->queue) {
        job.response->release();
    }
    for (auto& job : _worker->aborted) {
        job.response->release();
    }
}

void HttpClient::send(HttpRequest* request) {
    if (request == nullptr) {
        return;
    }
    Job job;
    job.url = request->getUrl();
    job.type = request->getRequestType();
    job.body = request->getRequestData();
    job.headers = request->getHeaders();
    job.response = new HttpResponse(request);
    {
        std::lock_guard lock(_worker->mutex);
        job.connectMs = toMs(_worker->connectTimeout);
        job.totalMs = toMs(_worker->totalTimeout);
        _worker->queue.push_back(std::move(job));
        ++_worker->pending;
        if (!_worker->thread.joinable()) {
            _worker->thread = std::thread([w = _worker.get()] { w->run(); });
        }
    }
    _worker->wake.notify_one();
}

void HttpClient::setTimeoutForConnect(double seconds) {
    std::lock_guard lock(_worker->mutex);
    _worker->connectTimeout = seconds;
}

double HttpClient::getTimeoutForConnect() const {
    std::lock_guard lock(_worker->mutex);
    return _worker->connectTimeout;
}

void HttpClient::setTimeoutForRead(double seconds) {
    std::lock_guard lock(_worker->mutex);
    _worker->totalTimeout = seconds;
}

double HttpClient::getTimeoutForRead() const {
    std::lock_guard lock(_worker->mutex);
    return _worker->totalTimeout;
}

size_t HttpClient::getPendingCount() const {
    std::lock_guard lock(_worker->mutex);
    return _worker->pending;
}

void HttpClient::setMainThreadDispatcher(MainThreadDispatcher dispatcher) {
    std::lock_guard lock(_worker->mutex);
    _worker->dispatcher = std::move(dispatcher);
}

} // namespace engine
