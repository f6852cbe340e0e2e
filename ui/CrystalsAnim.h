#pragma once

#include "engine/scene/Layer.h"
#include "ui/ScreenLayout.h"

#include <memory>
#include <string>

namespace engine {
class Label;
class MenuItem;
} // namespace engine

// The coin reward burst: a pulsing message and coins flying out of the screen centre for
// kTicks ticks of kTickSeconds; a tap anywhere ends it early. It can credit the coins at once.
class CrystalsAnim : public engine::Layer {
public:
    static constexpr int kTicks = 30;
    static constexpr float kTickSeconds = 0.1f;
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr int kMessageZ = 10;
    static constexpr int kCoinZ = 1;

    // The caller adds it to its scene. With credit, amount is added to the stored coins now.
    static CrystalsAnim* createCrystalsAnim(const std::string& text, int amount, bool credit);

    void closeAnim();
    void animTimer(float dt);

    bool running = false;
    int centreX = 0;
    int centreY = 0;
    int ticksLeft = 0;
    engine::Label* messageLabel = nullptr;

protected:
    CrystalsAnim() = default;
    bool initCrystalsAnim(const std::string& text, int amount, bool credit);

private:
    // Centres the burst on the window, now and after a resize; coins in flight move along.
    void layoutFor(const engine::Size& visible);
    std::unique_ptr<ScreenLayout> layout_;
    engine::MenuItem* tapArea_ = nullptr;

    void stopTicking();
    void throwCoin();
};
