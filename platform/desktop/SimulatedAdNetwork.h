#pragma once

#include "engine/core/RefPtr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

// The desktop stand-in for the activity's ad network. Loads report back through the exported
// native entry points on a later frame; a shown ad covers the screen, above every scene, until it
// times out or is tapped away, then the closing callbacks follow as the activity would send them.
// As on the phone, showing an ad sends the application to the background and closing it brings
// it back, before the closing callback.
class SimulatedAdNetwork {
public:
    enum class Mode {
        None,    // nothing ever loads
        Instant, // loads on the next frame
        Slow,    // loads after kSlowLoadSeconds
    };
    enum class Showing { Nothing, Interstitial, Video };

    static constexpr float kSlowLoadSeconds = 2.5f;
    static constexpr float kInterstitialSeconds = 3.0f;
    static constexpr float kVideoSeconds = 5.0f;

    static bool parseMode(std::string_view text, Mode& mode);

    SimulatedAdNetwork();
    ~SimulatedAdNetwork();
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    void setMode(Mode mode) { mode_ = mode; }
    Mode getMode() const { return mode_; }

    void requestInterstitial();
    void requestOffers();
    void showInterstitial();
    void showOffers();

    // A tap on the shown ad: closes an interstitial, ends a video early (no reward).
    void tap();

    // Advances the loads by one frame; driven by the Director's scheduler.
    void update(float dt);

    bool isInterstitialLoaded() const { return interstitialLoaded_; }
    bool isVideoLoaded() const { return videoLoaded_; }
    Showing showing() const { return showing_; }
    engine::Node* overlay() const { return overlay_.get(); }

private:
    struct Pending {
        float secondsLeft;
        std::function<void()> fire;
    };

    void ensureScheduled();
    void later(float seconds, std::function<void()> fire);
    void show(Showing what, float seconds);
    // The shown ad's own clock, run by the Director also while the game is stopped.
    void stepShowing(float dt);
    void close(bool byTap);
    void removeOverlay();

    Mode mode_ = Mode::Instant;
    bool interstitialLoaded_ = false;
    bool videoLoaded_ = false;
    bool interstitialLoading_ = false;
    bool videoLoading_ = false;
    Showing showing_ = Showing::Nothing;
    float showSecondsLeft_ = 0.0f;
    std::vector<Pending> pending_;
    engine::RefPtr<engine::Node> overlay_;
    // Tasks handed to the next frame check this, so none outlives the network.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
