/*
 * Holds the settings of one request as its own copies, to be filled in before HttpClient::send.
 * Sending copies the address, type, body and headers for the worker thread, while the callback is
 * read from this object when the completion runs.
 */
#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Declared only, since HttpResponse.h itself includes this header.
class HttpClient;
class HttpResponse;

// One HTTP request: what to fetch, and who hears about it on the main thread.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;

    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    // Copies size bytes, zero bytes included, so the caller's buffer may go afterwards. HttpClient
    // sends the body only with POST.
    void setRequestData(const char* data, size_t size) { _data.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return _data; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    // Extra header lines, "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    void setResponseCallback(Callback callback) { _callback = std::move(callback); }
    const Callback& getCallback() const { return _callback; }

private:
    std::string _url;
    Type _type = Type::GET;
    std::vector<char> _data;
    std::string _tag;
    std::vector<std::string> _headers;
    Callback _callback;
};

} // namespace engine
