#pragma once

#include "engine/system/Jni.h"

#include <set>
#include <string>
#include <vector>

namespace tolvane::test {

// Records every static Java call (class, method, signature, arguments) while it lives, then
// passes it on to the back end that was installed before it (the desktop activity, say).
// Without one it answers as a Java class that has every method, unless the method is listed
// in `missing`.
class JavaCallRecorder : public engine::JniBackend {
public:
    struct Call {
        std::string className;
        std::string method;
        std::string signature;
        std::vector<engine::JniArg> args;
    };

    JavaCallRecorder() : next_(engine::Jni::getBackend()) { engine::Jni::setBackend(this); }
    ~JavaCallRecorder() override {
        if (engine::Jni::getBackend() == this) {
            engine::Jni::setBackend(next_);
        }
    }
    JavaCallRecorder(const JavaCallRecorder&) = delete;
    JavaCallRecorder& operator=(const JavaCallRecorder&) = delete;

    bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature,
                              const std::vector<engine::JniArg>& args) override {
        calls.push_back({className, methodName, signature, args});
        if (missing.count(methodName) != 0) {
            return false;
        }
        return next_ != nullptr
                   ? next_->callStaticVoidMethod(className, methodName, signature, args)
                   : true;
    }

    // Method names of the calls so far, in order.
    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            out.push_back(c.method);
        }
        return out;
    }
    size_t count(const std::string& method) const {
        size_t n = 0;
        for (const Call& c : calls) {
            n += c.method == method ? 1 : 0;
        }
        return n;
    }
    const Call* last(const std::string& method) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->method == method) {
                return &*it;
            }
        }
        return nullptr;
    }
    void clear() { calls.clear(); }

    std::vector<Call> calls;
    std::set<std::string> missing;

private:
    engine::JniBackend* next_;
};

} // namespace tolvane::test
