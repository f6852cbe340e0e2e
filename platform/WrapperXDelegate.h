#pragma once

// Receives the Java activity's callbacks. Every operation does nothing unless overridden.
class WrapperXDelegate {
public:
    // A delegate that goes away stops being the bridge's delegate, so no callback reaches it.
    virtual ~WrapperXDelegate();
    virtual void watchedVideo(int /*value*/) {}
    virtual void interstitialMsg(int /*value*/) {}
    virtual void rewardedVideoMsg(int /*value*/) {}
    virtual void rewardedVideoCallBack(int /*value*/) {}
    virtual void closeInterstitialCallBack() {}
};
