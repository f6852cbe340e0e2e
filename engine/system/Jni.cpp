/*
 * Forwards static Java calls to the one installed back end, and builds the signature text that
 * describes a call's arguments.
 */
#include "engine/system/Jni.h"

namespace engine {

namespace {
// Null until setBackend is called; calls return false meanwhile.
JniBackend* gBackend = nullptr;
}

void Jni::setBackend(JniBackend* backend) {
    gBackend = backend;
}

JniBackend* Jni::getBackend() {
    return gBackend;
}

bool Jni::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                               const std::string& signature, const std::vector<JniArg>& args) {
    if (gBackend == nullptr) {
        return false;
    }
    return gBackend->callStaticVoidMethod(className, methodName, signature, args);
}

// Appends one type code per argument, in order: a string followed by an int gives
// "(Ljava/lang/String;I)V", and no arguments give "()V".
std::string Jni::voidSignatureFor(const std::vector<JniArg>& args) {
    std::string sig = "(";
    for (const JniArg& arg : args) {
        if (std::holds_alternative<std::string>(arg)) {
            sig += "Ljava/lang/String;";
        } else if (std::holds_alternative<JniStringMap>(arg)) {
            sig += "Ljava/util/HashMap;";
        } else if (std::holds_alternative<int32_t>(arg)) {
            sig += "I";
        }
    }
    sig += ")V";
    return sig;
}

} // namespace engine
