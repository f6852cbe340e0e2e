#pragma once

#include "platform/WrapperXDelegate.h"

#include <cstdint>

class AdsListener;

// Decides when an interstitial or a rewarded video may be shown, asks the activity to load and
// show them, and tells the screen that asked for a video whether the reward was earned. An ad
// counts as fresh for kFreshSeconds after it loaded; a stale one is never shown.
class AdsHandler : public WrapperXDelegate {
public:
    static constexpr uint64_t kFreshSeconds = 300;

    static AdsHandler* getShared();
    // Takes a listener that is going away out of both slots; does not create the handler.
    static void forgetListener(const AdsListener* gone);
    // Drops the instance (tests start from a fresh one).
    static void purgeShared();

    // Fresh when never stamped (0 or below), or stamped at most kFreshSeconds before now,
    // the difference taken unsigned so that a stamp in the future counts as stale.
    static bool isFresh(int64_t stamp, uint64_t now);

    bool isInterstitialAvailable();
    void cacheInterstitial();
    bool showInterstitial();
    bool isRewardedVideoAvailable();
    bool cacheRewardedVideo(AdsListener* listener);
    bool showRewardedVideo(AdsListener* listener);

    void interstitialMsg(int code) override;
    void rewardedVideoMsg(int code) override;
    void rewardedVideoCallBack(int code) override;
    void closeInterstitialCallBack() override;

    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
    AdsListener* loadListener = nullptr;   // not owned
    AdsListener* rewardListener = nullptr; // not owned
    bool showWhenLoaded = false;

    ~AdsHandler() override = default;

private:
    AdsHandler() = default;
    void becomeDelegate();
};
