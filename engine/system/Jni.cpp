#include "engine/system/Jni.h"

namespace engine {

namespace {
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

std::string Jni::voidSignatureFor(const std::vector<JniArg>& args) {
    std::string sig = "(";
    for (const JniArg& arg : args) {
        switch (arg.index()) {
        case 0:
            sig += "Ljava/lang/String;";
            break;
        case 1:
            sig += "Ljava/util/HashMap;";
            break;
        case 2:
            sig += "I";
            break;
        default:
            break;
        }
    }
    sig += ")V";
    return sig;
}

} // namespace engine
