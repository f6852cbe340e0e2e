/*
 * Keeps track of whether an interstitial and a rewarded video are ready, and asks WrapperX to load
 * or show them. Being ready takes both a loaded flag in this object and a stored time stamp that
 * has not expired. The message callbacks update flags and stamps, and the callbacks that end an ad
 * request the next one. Listeners are held as raw pointers, so one must be forgotten before it is
 * destroyed.
 */
#include "platform/AdsHandler.h"

#include "engine/system/UserDefault.h"
#include "platform/AdsListener.h"
#include "platform/WrapperX.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"

#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<AdsHandler>& instance() {
    static std::unique_ptr<AdsHandler> handler;
    return handler;
}

// A key never written gives 0, which isFresh accepts.
int64_t storedStamp(const char* key) {
    return engine::UserDefault::getInstance()->getIntegerForKey(key, 0);
}

void storeStampNow(const char* key) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The stamps live in 32-bit keys; seconds since 2000 fit until 2068.
    store->setIntegerForKey(key, static_cast<int>(Utils::lowresTime()));
    store->flush();
}

// The age the debug lines show, as the unsigned difference truncated to an int.
int ageOf(int64_t stamp) {
    return static_cast<int>(Utils::lowresTime() - static_cast<uint64_t>(stamp));
}

} // namespace

AdsHandler* AdsHandler::getShared() {
    if (!instance()) {
        instance().reset(new AdsHandler());
    }
    return instance().get();
}

// Reads the slot directly instead of calling getShared, so a listener that goes away after a purge
// does not create a new handler.
void AdsHandler::forgetListener(const AdsListener* gone) {
    AdsHandler* handler = instance().get();
    if (!handler || !gone) {
        return;
    }
    // One object can sit in both slots, because a show that falls back to loading stores it in
    // each.
    if (handler->loadListener == gone) {
        handler->loadListener = nullptr;
    }
    if (handler->rewardListener == gone) {
        handler->rewardListener = nullptr;
    }
}

// Pointers obtained from getShared dangle after this; the next getShared builds a new handler.
void AdsHandler::purgeShared() {
    instance().reset();
}

// With no stamp, the loaded flag alone decides. The subtraction is unsigned, so a stamp ahead of
// the clock, say 110 against 100, wraps to a huge age and counts as expired.
bool AdsHandler::isFresh(int64_t stamp, uint64_t now) {
    return stamp <= 0 || now - static_cast<uint64_t>(stamp) <= kFreshSeconds;
}

void AdsHandler::becomeDelegate() {
    WrapperX::sharedWrapperX()->delegate = this;
}

bool AdsHandler::isInterstitialAvailable() {
    const int64_t stamp = storedStamp(SavedKeys::SAVED_INTERSTITIAL_LAST_UPDATE);
    const bool fresh = isFresh(stamp, Utils::lowresTime());
    if (fresh && interstitialLoaded) {
        Utils::DebugFile("aaa interstitial available");
        return true;
    }
    // This query has a side effect: finding a loaded but expired ad makes the next successful load
    // show itself.
    if (!fresh && interstitialLoaded) {
        showWhenLoaded = true;
    }
    Utils::DebugFile("aaa interstitial not available expired %d", ageOf(stamp));
    return false;
}

void AdsHandler::cacheInterstitial() {
    if (isInterstitialAvailable()) {
        return;
    }
    Utils::DebugFile("aaa cache interstitial");
    becomeDelegate();
    WrapperX::sharedWrapperX()->requestInterstitial();
}

bool AdsHandler::showInterstitial() {
    if (isInterstitialAvailable()) {
        Utils::DebugFile("aaa show interstitial");
        becomeDelegate();
        WrapperX::sharedWrapperX()->showInterstitial();
        return true;
    }
    Utils::DebugFile("aaa show interstitial not available");
    cacheInterstitial();
    return false;
}

bool AdsHandler::isRewardedVideoAvailable() {
    const int64_t stamp = storedStamp(SavedKeys::SAVED_REWARDED_VIDEO_LAST_UPDATE);
    if (isFresh(stamp, Utils::lowresTime()) && rewardedLoaded) {
        Utils::DebugFile("aaa rewarded video available");
        return true;
    }
    Utils::DebugFile("aaa rewarded video not available expired %d", ageOf(stamp));
    return false;
}

// True means a video is ready now, and the listener is then neither stored nor called. After false
// it hears the outcome through rewardedVideoMsg.
bool AdsHandler::cacheRewardedVideo(AdsListener* listener) {
    if (isRewardedVideoAvailable()) {
        return true;
    }
    loadListener = listener;
    Utils::DebugFile("aaa cache rewarded video");
    becomeDelegate();
    WrapperX::sharedWrapperX()->requestOffers();
    return false;
}

bool AdsHandler::showRewardedVideo(AdsListener* listener) {
    // Stored before the check, so the listener stays registered even when only a load is started.
    rewardListener = listener;
    if (isRewardedVideoAvailable()) {
        Utils::DebugFile("aaa show rewarded video");
        becomeDelegate();
        WrapperX::sharedWrapperX()->showOffers();
        return true;
    }
    Utils::DebugFile("aaa show rewarded video not available");
    cacheRewardedVideo(listener);
    return false;
}

void AdsHandler::interstitialMsg(int code) {
    Utils::DebugFile("aaa interstitial message %d", code);
    if (code == 1) {
        // Stamp and flag must be set before showInterstitial, which tests both.
        storeStampNow(SavedKeys::SAVED_INTERSTITIAL_LAST_UPDATE);
        interstitialLoaded = true;
        if (showWhenLoaded) {
            showInterstitial();
        }
        showWhenLoaded = false;
    } else {
        interstitialLoaded = false;
    }
}

void AdsHandler::closeInterstitialCallBack() {
    Utils::DebugFile("aaa cache interstitial closed");
    // Cleared first; otherwise cacheInterstitial could still find the closed ad available and
    // request nothing.
    interstitialLoaded = false;
    cacheInterstitial();
}

void AdsHandler::rewardedVideoMsg(int code) {
    Utils::DebugFile("aaa rewarded video message %d", code);
    // Any code but 0 means loaded, whereas the interstitial needs exactly 1. The load listener
    // stays set and hears later messages too.
    if (code != 0) {
        if (loadListener) {
            loadListener->onRewardLoaded(true);
        }
        storeStampNow(SavedKeys::SAVED_REWARDED_VIDEO_LAST_UPDATE);
        rewardedLoaded = true;
    } else {
        if (loadListener) {
            loadListener->onRewardLoaded(false);
        }
        rewardedLoaded = false;
    }
}

void AdsHandler::rewardedVideoCallBack(int code) {
    Utils::DebugFile("aaa rewarded video callback %d (listener %lX)", code,
                     static_cast<unsigned long>(reinterpret_cast<uintptr_t>(rewardListener)));
    // The listener may replace its own scene while it is told; read the slot once.
    AdsListener* listener = rewardListener;
    // Codes other than 0 and 1 are logged but not passed on.
    if (listener && (code == 0 || code == 1)) {
        listener->onRewardResult(code == 1);
    }
    rewardedLoaded = false;
    // Reads the slot again, because the listener may have been forgotten or replaced during the
    // call above. The current one also becomes the load listener if a request is needed.
    cacheRewardedVideo(rewardListener);
}
