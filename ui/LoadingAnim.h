#pragma once

#include "engine/scene/Layer.h"
#include "ui/ScreenLayout.h"

#include <functional>
#include <memory>

// A short full-screen hand-over: the logo spins in, "Loading ..." fades in, and after
// kSeconds the callback runs once and the overlay removes itself.
class LoadingAnim : public engine::Layer {
public:
    static constexpr float kSeconds = 1.0f;

    // The caller adds it to its scene; onDone may be empty.
    static LoadingAnim* createLoadingAnim(std::function<void()> onDone);

    // Runs onDone (once, however often it is called) and removes the overlay.
    void closeAnim();

    std::function<void()> onDone;

protected:
    LoadingAnim() = default;
    bool initLoadingAnim(std::function<void()> done);

private:
    bool done = false;
    std::unique_ptr<ScreenLayout> layout_;
};
