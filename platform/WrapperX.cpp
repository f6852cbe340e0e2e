/*
 * Carries calls both ways between the game and the Java activity. Outgoing methods name a static
 * void method with its JNI signature and pass both to engine::Jni, while the exported functions at
 * the end forward the activity's callbacks to the current delegate. The single instance is created
 * on first request; it holds that delegate and stays registered with Utils as the analytics bridge
 * until it is destroyed or replaced there.
 */
#include "platform/WrapperX.h"

#include "engine/system/Jni.h"
#include "platform/WrapperXDelegate.h"
#include "services/Utils.h"

#include <memory>

namespace {

std::unique_ptr<WrapperX> gShared;

void callActivity(const char* method, const char* signature,
                  const std::vector<engine::JniArg>& args = {}) {
    // A method the activity lacks is simply not called.
    engine::Jni::callStaticVoidMethod(WrapperX::kActivityClass, method, signature, args);
}

// Goes through existing(), so a callback that arrives before the bridge is made or after it is
// purged is dropped instead of creating a bridge.
WrapperXDelegate* currentDelegate() {
    WrapperX* bridge = WrapperX::existing();
    return bridge != nullptr ? bridge->delegate : nullptr;
}

} // namespace

WrapperX::WrapperX() {
    Utils::setAnalyticsBridge(this);
}

WrapperX::~WrapperX() {
    // Another bridge may have been registered since; only this object's own registration is
    // cleared.
    if (Utils::getAnalyticsBridge() == this) {
        Utils::setAnalyticsBridge(nullptr);
    }
}

WrapperX* WrapperX::sharedWrapperX() {
    if (!gShared) {
        // Plain new, because std::make_unique cannot reach the private constructor.
        gShared.reset(new WrapperX());
    }
    return gShared.get();
}

// Pointers obtained from sharedWrapperX() dangle after this. The next sharedWrapperX() call builds
// a bridge with no delegate, so the delegate has to be stored again.
void WrapperX::purgeWrapperX() {
    gShared.reset();
}

WrapperX* WrapperX::existing() {
    return gShared.get();
}

void WrapperX::forgetDelegate(const WrapperXDelegate* gone) {
    if (gShared && gShared->delegate == gone) {
        gShared->delegate = nullptr;
    }
}

void WrapperX::showInterstitial() {
    callActivity("showInterstitial", "()V");
}

void WrapperX::requestInterstitial() {
    callActivity("requestInterstitial", "()V");
}

void WrapperX::requestOffers() {
    callActivity("requestOffers", "()V");
}

void WrapperX::showOffers() {
    callActivity("showOffers", "()V");
}

void WrapperX::openUrl(const char* url) {
    // A null url is sent as an empty string, because std::string must not be built from a null
    // pointer.
    callActivity("openUrl", "(Ljava/lang/String;)V", {std::string(url != nullptr ? url : "")});
}

void WrapperX::gotoInvite() {
    callActivity("invite", "()V");
}

void WrapperX::checkRate() {
    callActivity("checkRate", "()V");
}

void WrapperX::registerForPushNotifications() {
    callActivity("consentGDPR", "()V");
}

void WrapperX::sendFlurry(const std::string& event, std::map<std::string, std::string> params) {
    callActivity("sendFlurryMap", "(Ljava/lang/String;Ljava/util/HashMap;)V",
                 {event, std::move(params)});
}

extern "C" {

JNIEXPORT void JNICALL Java_com_quillmoor_FullActivity_watchedVideo(JNIEnv*, jclass, jint value) {
    if (WrapperXDelegate* d = currentDelegate()) {
        d->watchedVideo(value);
    }
}

JNIEXPORT void JNICALL Java_com_quillmoor_FullActivity_interstitialMsg(JNIEnv*, jclass,
                                                                       jint value) {
    if (WrapperXDelegate* d = currentDelegate()) {
        d->interstitialMsg(value);
    }
}

JNIEXPORT void JNICALL Java_com_quillmoor_FullActivity_videoMsg(JNIEnv*, jclass, jint value) {
    if (WrapperXDelegate* d = currentDelegate()) {
        d->rewardedVideoMsg(value);
    }
}

JNIEXPORT void JNICALL Java_com_quillmoor_FullActivity_rewardedVideoCallBack(JNIEnv*, jclass,
                                                                             jint value) {
    if (WrapperXDelegate* d = currentDelegate()) {
        d->rewardedVideoCallBack(value);
    }
}

JNIEXPORT void JNICALL Java_com_quillmoor_FullActivity_closeInterstitialCallBack(JNIEnv*, jclass) {
    if (WrapperXDelegate* d = currentDelegate()) {
        d->closeInterstitialCallBack();
    }
}

} // extern "C"
