#pragma once

// Told about rewarded videos by the advertising handler. A listener that goes away takes itself
// out of the handler's slots, so no callback ever reaches a destroyed screen.
class AdsListener {
public:
    virtual ~AdsListener();
    // The video was closed; earned is true when the reward was earned.
    virtual void onRewardResult(bool /*earned*/) {}
    // A rewarded video finished loading (true) or none is available (false).
    virtual void onRewardLoaded(bool /*loaded*/) {}

protected:
    AdsListener() = default;
    AdsListener(const AdsListener&) = default;
    AdsListener& operator=(const AdsListener&) = default;
};
