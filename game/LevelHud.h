#pragma once

#include "engine/scene/MenuItem.h"

#include <array>

namespace engine {
class Label;
class Layer;
class Menu;
class Node;
class Sprite;
struct Size;
} // namespace engine

// The level's head-up display: the time box and the coin box with their labels, the life
// icons, the items-left counter under the coin box, the boss's head with his points, and the
// pause button. The level tells it what changed; nothing else writes to it.
class LevelHud {
public:
    // The top bar on `scene`; the pause button is added apart (see addPauseButton) so that it
    // draws over the controls' pads.
    void build(engine::Node& scene);
    void addPauseButton(engine::Node& scene, const engine::MenuCallback& pressed);
    // What hangs on the right edge, the top and the middle of the screen: placed again whenever
    // the visible size changes, so the HUD stays in its corners.
    void layout(const engine::Size& visible);

    // The events the level sends.
    void timeChanged(float timeLeft); // seconds; counted up from 0:00 once past the limit
    void coinsChanged(int coins);
    // Life icon k (1 to 3) shows while lives >= k.
    void livesChanged(int lives);
    // The record-29 items still to collect: shown while any remain (the exit waits for them).
    void itemsLeftChanged(int itemsLeft);
    // A boss is in the level: his head and his starting points.
    void bossShown(const char* head, const char* points);
    // A boss was hit and has this many points left; at none his head goes.
    void bossHit(int hitPoints);
    // A level starts with the boss points in white.
    void levelStarted();

    bool showsBoss() const;

    const engine::Layer* hudLayer() const { return hudLayer_; }
    const engine::Sprite* coinBox() const { return coinBox_; }
    const engine::Sprite* timeBox() const { return timeBox_; }
    const engine::Label* coinLabel() const { return coinLabel_; }
    const engine::Label* timeLabel() const { return timeLabel_; }
    const engine::Label* bossLabel() const { return bossLabel_; }
    const engine::Sprite* bossHead() const { return bossHead_; }
    const std::array<engine::Sprite*, 3>& lifeIcons() const { return lifeIcons_; }
    const engine::Label* itemsLeftLabel() const { return itemsLeftLabel_; }
    const engine::Sprite* itemsLeftIcon() const { return itemsLeftIcon_; }
    engine::MenuItem* pauseButton() const { return pauseButton_; }

private:
    void placeItemsLeft();

    engine::Layer* hudLayer_ = nullptr;
    engine::Sprite* coinBox_ = nullptr;
    engine::Sprite* timeBox_ = nullptr;
    std::array<engine::Sprite*, 3> lifeIcons_{};
    engine::Sprite* bossHead_ = nullptr;
    engine::Label* coinLabel_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    engine::Label* bossLabel_ = nullptr;
    engine::Label* itemsLeftLabel_ = nullptr;
    engine::Sprite* itemsLeftIcon_ = nullptr;
    engine::Menu* pauseMenu_ = nullptr;
    engine::MenuItem* pauseButton_ = nullptr;
};
