#pragma once

#include "engine/system/Jni.h"

#include <jni.h>

namespace engine {

// Static Java calls through a real JVM. Every local reference made for a call is deleted
// before the call returns, and a Java exception raised by a lookup or a call is cleared.
class JniJavaVm : public JniBackend {
public:
    explicit JniJavaVm(JavaVM* vm) : vm_(vm) {}

    bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature,
                              const std::vector<JniArg>& args) override;

    // The calling thread's environment, attaching the thread when needed; null on failure.
    JNIEnv* getEnv() const;
    JavaVM* getJavaVM() const { return vm_; }

private:
    jobject newHashMap(JNIEnv* env, const JniStringMap& entries) const;

    JavaVM* vm_;
};

} // namespace engine
