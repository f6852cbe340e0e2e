#pragma once

#include "services/AnalyticsBridge.h"

#include <jni.h>
#include <map>
#include <string>

class WrapperXDelegate;

// The bridge to the Java activity "com/quillmoor/FullActivity": static void calls into it, and
// the exported native functions it calls back, which go to `delegate`.
class WrapperX : public AnalyticsBridge {
public:
    static constexpr const char* kActivityClass = "com/quillmoor/FullActivity";

    static WrapperX* sharedWrapperX();
    static void purgeWrapperX();
    // Clears `delegate` when it is this one; does not create the bridge.
    static void forgetDelegate(const WrapperXDelegate* gone);
    // The bridge if it exists, without creating it.
    static WrapperX* existing();

    void showInterstitial();
    void requestInterstitial();
    void requestOffers();
    void showOffers();
    void openUrl(const char* url);
    void gotoInvite();
    void checkRate();
    void registerForPushNotifications();
    void sendFlurry(const std::string& event, std::map<std::string, std::string> params) override;
    // Advertising start-up and analytics shut-down hooks; nothing to do on this platform.
    void fyberInit() {}
    void closeFlurry() override {}

    // Not owned; whichever stored itself last receives the callbacks.
    WrapperXDelegate* delegate = nullptr;

    WrapperX(const WrapperX&) = delete;
    WrapperX& operator=(const WrapperX&) = delete;
    ~WrapperX() override;

private:
    WrapperX();
};

// What the activity calls; each does nothing without a delegate. Call them on the main thread.
extern "C" {
JNIEXPORT void JNICALL Java_com_quillmoor_FullActivity_watchedVideo(JNIEnv* env, jclass cls,
                                                                    jint value);
JNIEXPORT void JNICALL Java_com_quillmoor_FullActivity_interstitialMsg(JNIEnv* env, jclass cls,
                                                                       jint value);
JNIEXPORT void JNICALL Java_com_quillmoor_FullActivity_videoMsg(JNIEnv* env, jclass cls,
                                                                jint value);
JNIEXPORT void JNICALL Java_com_quillmoor_FullActivity_rewardedVideoCallBack(JNIEnv* env,
                                                                             jclass cls,
                                                                             jint value);
JNIEXPORT void JNICALL Java_com_quillmoor_FullActivity_closeInterstitialCallBack(JNIEnv* env,
                                                                                 jclass cls);
}
