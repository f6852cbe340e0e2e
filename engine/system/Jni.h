#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Arguments a static Java call can carry: a java.lang.String, a java.util.HashMap of strings,
// or an int.
using JniStringMap = std::map<std::string, std::string>;
using JniArg = std::variant<std::string, JniStringMap, int32_t>;

// Where static Java calls go: a real JVM, or the desktop stand-in for the activity.
class JniBackend {
public:
    virtual ~JniBackend() = default;
    // Looks up className.methodName with the JNI signature and calls it. Returns false, having
    // done nothing, when the class or the method is not there.
    virtual bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                      const std::string& signature,
                                      const std::vector<JniArg>& args) = 0;
};

class Jni {
public:
    // The back end in use; not owned. Without one every lookup fails.
    static void setBackend(JniBackend* backend);
    static JniBackend* getBackend();

    static bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature,
                                     const std::vector<JniArg>& args = {});

    // The JNI signature of a void method taking these arguments, e.g. "(Ljava/lang/String;)V".
    static std::string voidSignatureFor(const std::vector<JniArg>& args);
};

} // namespace engine
