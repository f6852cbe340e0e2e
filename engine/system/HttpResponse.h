#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/system/HttpRequest.h"

#include <string>
#include <vector>

namespace engine {

// The outcome of one request. A failed request (transport error, refused scheme, timeout,
// body over the cap) carries an error text and no body.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : _request(request) {}

    HttpRequest* getHttpRequest() const { return _request.get(); }
    // Status of the last response received, 0 when none arrived.
    long getResponseCode() const { return _code; }
    std::vector<char>* getResponseData() { return &_data; }
    // True for a completed transfer with a 2xx status.
    bool isSucceed() const { return _succeed; }
    const char* getErrorBuffer() const { return _error.c_str(); }

    void setResponseCode(long code) { _code = code; }
    void setSucceed(bool succeed) { _succeed = succeed; }
    void setErrorBuffer(const std::string& error) { _error = error; }

private:
    RefPtr<HttpRequest> _request;
    long _code = 0;
    bool _succeed = false;
    std::vector<char> _data;
    std::string _error;
};

} // namespace engine
