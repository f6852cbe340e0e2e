#pragma once

#include "platform/WrapperX.h"

#include <string_view>

namespace tolvane::test {

// Plays the Java activity calling the game's exported entry points, as it would on the main
// thread. Returns false for a name that is not one of the five.
inline bool javaCallsNative(std::string_view name, int value = 0) {
    if (name == "watchedVideo") {
        Java_com_quillmoor_FullActivity_watchedVideo(nullptr, nullptr, value);
    } else if (name == "interstitialMsg") {
        Java_com_quillmoor_FullActivity_interstitialMsg(nullptr, nullptr, value);
    } else if (name == "videoMsg") {
        Java_com_quillmoor_FullActivity_videoMsg(nullptr, nullptr, value);
    } else if (name == "rewardedVideoCallBack") {
        Java_com_quillmoor_FullActivity_rewardedVideoCallBack(nullptr, nullptr, value);
    } else if (name == "closeInterstitialCallBack") {
        Java_com_quillmoor_FullActivity_closeInterstitialCallBack(nullptr, nullptr);
    } else {
        return false;
    }
    return true;
}

} // namespace tolvane::test
