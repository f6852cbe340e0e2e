#pragma once

#include "engine/scene/LayerColor.h"

#include <functional>

// The full-screen stand-in for an ad: a dark layer with its caption that swallows every touch;
// a tap is handed to the network.
class AdOverlay : public engine::LayerColor {
public:
    static constexpr const char* kInterstitialText = "advertisement";
    static constexpr const char* kVideoText = "sponsored video";

    static AdOverlay* create(const char* caption, std::function<void()> onTap);

    const std::string& getCaption() const { return caption_; }

protected:
    AdOverlay() = default;
    bool initWith(const char* caption, std::function<void()> onTap);

private:
    std::string caption_;
    std::function<void()> onTap_;
};
