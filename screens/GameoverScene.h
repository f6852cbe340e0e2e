#pragma once

#include "engine/scene/Layer.h"
#include "services/SavedRange.h"
#include "ui/ScreenLayout.h"

#include <array>
#include <memory>

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Ref;
class Scene;
class Sprite;
} // namespace engine

// The results of a level: a turning backdrop, the hero's win or lose animation, a pulsing
// title, the stars flying in (won levels only) and the Abort, Replay and Continue buttons
// sliding up. Built new for every level end.
class GameoverScene : public engine::Layer {
public:
    static constexpr int kCodeAbort = 11;
    static constexpr int kCodeReplay = 12;
    static constexpr int kCodeContinue = 13;
    static constexpr int kLastLevel = SavedRange::kLevels;
    static constexpr float kTurnSeconds = 6.0f; // one full turn of one of the two turns

    // A new scene holding the results for a won (1, stars 1..3) or lost (0, 0) level.
    static engine::Scene* createScene(int won, int stars);
    static GameoverScene* create();

    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    void startScene(int won, int stars);
    void menuPressed(engine::Ref* sender, int action);
    void playSound(const char* file);

    engine::Sprite* backdrop = nullptr;
    engine::Sprite* hero = nullptr;
    std::array<engine::Sprite*, 3> stars{}; // left, middle, right
    engine::MenuItemSprite* abortButton = nullptr;
    engine::MenuItemSprite* replayButton = nullptr;
    engine::MenuItemSprite* continueButton = nullptr;
    engine::Menu* buttonMenu = nullptr;
    engine::Label* titleLabel = nullptr;
    int won = 0;
    int starCount = 0;
    // Places every piece about the window's centre, now and after a resize.
    std::unique_ptr<ScreenLayout> layout;

protected:
    GameoverScene() = default;
    ~GameoverScene() override = default;

private:
    void startWon();
    void startLost();
    void flyStar(int index);
    void showHero(const char* pattern, int frames);
    void pulseTitle();
    void slideButtonsUp();
    // The rest place of a button, offset from the centre (the slide starts below the edge).
    static ScreenLayout::Point buttonPlace(float fromCentre);
    std::array<float, 3> buttonOffsets_{}; // abort, replay, continue, from the centre
};
