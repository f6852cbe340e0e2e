/*
 * Answers the game's static Java calls on the desktop. A call is checked against the activity's
 * class name, then against a table of method names and signatures, then against the signature its
 * arguments imply. Only after that does it reach the ad network, the URL opener, the analytics log
 * or a plain log line; a call that fails a check returns false and has no effect.
 */
#include "platform/desktop/DesktopActivity.h"

#include "engine/core/Log.h"
#include "platform/WrapperX.h"

#include <cstring>

namespace {

enum class Method {
    ShowInterstitial,
    RequestInterstitial,
    RequestOffers,
    ShowOffers,
    OpenUrl,
    Invite,
    CheckRate,
    ConsentGDPR,
    SendFlurryMap,
};

struct MethodEntry {
    const char* name;
    const char* signature;
    Method method;
};

// Names and signatures must match what WrapperX passes character for character, or the call is
// turned away. A new method needs a row here, a Method value and a case in callStaticVoidMethod().
constexpr MethodEntry kMethods[] = {
    {"showInterstitial", "()V", Method::ShowInterstitial},
    {"requestInterstitial", "()V", Method::RequestInterstitial},
    {"requestOffers", "()V", Method::RequestOffers},
    {"showOffers", "()V", Method::ShowOffers},
    {"openUrl", "(Ljava/lang/String;)V", Method::OpenUrl},
    {"invite", "()V", Method::Invite},
    {"checkRate", "()V", Method::CheckRate},
    {"consentGDPR", "()V", Method::ConsentGDPR},
    {"sendFlurryMap", "(Ljava/lang/String;Ljava/util/HashMap;)V", Method::SendFlurryMap},
};

const MethodEntry* findMethod(const std::string& name, const std::string& signature) {
    for (const MethodEntry& entry : kMethods) {
        if (name == entry.name && signature == entry.signature) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

DesktopActivity::~DesktopActivity() {
    // Another back end may have been installed since; that one is left in place.
    if (engine::Jni::getBackend() == this) {
        engine::Jni::setBackend(nullptr);
    }
}

void DesktopActivity::install() {
    engine::Jni::setBackend(this);
}

bool DesktopActivity::callStaticVoidMethod(const std::string& className,
                                           const std::string& methodName,
                                           const std::string& signature,
                                           const std::vector<engine::JniArg>& args) {
    if (className != WrapperX::kActivityClass) {
        return false;
    }
    const MethodEntry* entry = findMethod(methodName, signature);
    // A JVM would not have let arguments of other types through this signature either.
    if (entry == nullptr || engine::Jni::voidSignatureFor(args) != signature) {
        return false;
    }
    switch (entry->method) {
    case Method::ShowInterstitial:
        ads_.showInterstitial();
        break;
    case Method::RequestInterstitial:
        ads_.requestInterstitial();
        break;
    case Method::RequestOffers:
        ads_.requestOffers();
        break;
    case Method::ShowOffers:
        ads_.showOffers();
        break;
    case Method::OpenUrl:
        // The signature check above has already established a single string argument; the index
        // and std::get rely on it.
        urls_.open(std::get<std::string>(args[0]));
        break;
    case Method::Invite:
        engine::log("activity: invite friends");
        break;
    case Method::CheckRate:
        engine::log("activity: ask for a rating");
        break;
    case Method::ConsentGDPR:
        engine::log("activity: ask for consent to data use");
        break;
    case Method::SendFlurryMap:
        analytics_.append(std::get<std::string>(args[0]), std::get<engine::JniStringMap>(args[1]));
        break;
    }
    // True means that the method was found, not that its work succeeded: a refused address or an
    // event that could not be written still ends here.
    return true;
}
