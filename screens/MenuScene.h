#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "platform/AdsListener.h"
#include "platform/WrapperXDelegate.h"
#include "ui/ScreenLayout.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Menu;
class MenuItemSprite;
class Scene;
class Sprite;
} // namespace engine

class CrystalsBox;

// The hub of the game: the cave with the swaying logo and title, the hero, the enemy parade,
// the coin box and the four buttons (Quit, Options, Help, Play). Each entry runs the status
// check (terms, daily reward) half a second later.
class MenuScene : public engine::Layer, public WrapperXDelegate, public AdsListener {
public:
    static constexpr int kTag = 999; // other code finds the menu layer in its scene by it
    static constexpr int kButtonMenuZ = 10;
    static constexpr int kQuitPopupZ = 10;
    static constexpr int kHeroZ = 8;
    static constexpr float kTransitionSeconds = 0.5f;
    static constexpr float kStatusDelaySeconds = 0.5f;
    static constexpr float kFirstParadeSeconds = 1.0f;

    // The menu codes of the four buttons, also their index in the name table.
    enum Code : int { CodeQuit = 0, CodeOptions = 1, CodeHelp = 2, CodePlay = 3 };
    static constexpr std::array<const char*, 4> kButtonNames = {"button_quit", "button_options",
                                                                "button_help", "button_play"};

    // A new scene whose child with tag 999 is the menu layer.
    static engine::Scene* createScene();
    static MenuScene* create();

    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    // The buttons' handler, and the Back key's (code 0).
    void gotoMenu(int code);
    void onBackKey();

    // The status check run 0.5 s after each entry: the terms first, then the daily reward.
    void checkStatus();
    // The cross-promotion icon: shows it, or starts a refresh of it.
    void addZUBIcon();
    // The cross-promotion icon's press handler.
    void gotoNewGame();

    // One step of the enemy parade, with the frame time in seconds.
    void updateParade(float dt);
    // The parade's draws, inclusive bounds; Utils::randVal unless a test scripts them.
    std::function<int(int, int)> paradeDraw;

    engine::Sprite* backdrop = nullptr;
    engine::Sprite* logo = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* hero = nullptr;
    std::vector<engine::RefPtr<engine::MenuItemSprite>> buttons; // in the name table's order
    CrystalsBox* coinBox = nullptr;
    engine::Menu* buttonMenu = nullptr;
    engine::MenuItemSprite* zubButton = nullptr;
    // Set when Play is pressed, cleared on each entry: no daily reward is offered meanwhile.
    bool leaving = false;
    float paradeTimer = 0.0f; // seconds until the next walker may be sent
    // Places the cave, the logo, the title, the hero and the buttons for the window's size.
    std::unique_ptr<ScreenLayout> layout;
    static constexpr int kWalkTag = 4802; // a walker's crossing

protected:
    MenuScene() = default;
    ~MenuScene() override;

private:
    void addBackdrop();
    void addLogoAndTitle();
    void addHero();
    void addButtons();
    void addCoinBox();
    void addListeners();
    void pushOver(engine::Scene* scene);
    void openQuitPopup();
    // True when a quit popup was open and is now closing.
    bool closeQuitPopup();
    void refreshCoinBox();
    void sendWalker(int kind, bool fromRight);
    // Walkers cross the width of the window: after a resize they go on across the new one.
    void stretchParade(const engine::Size& visible);
    void cross(engine::Node* walker, float fromX, float seconds);
    float paradeWidth_ = 0.0f; // the visible width the walkers cross

    // --- status check and cross-promotion (MenuSceneStatus.cpp, MenuScenePromo.cpp) ---
    void checkDailyReward();
};
