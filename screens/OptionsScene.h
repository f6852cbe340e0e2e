#pragma once

#include "engine/scene/Layer.h"
#include "platform/WrapperXDelegate.h"
#include "ui/ScreenLayout.h"

#include <array>
#include <memory>

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Scene;
} // namespace engine

// The options page: sound and music switches, the language cycle, the policy, terms, invite
// and more-games links, and the credits. Rows of buttons fly in from alternate sides; a
// language change rebuilds the whole page in the new language.
class OptionsScene : public engine::Layer, public WrapperXDelegate {
public:
    static constexpr int kBackButtonTag = -99;
    static constexpr float kButtonScale = 0.8f;
    static constexpr float kMenuHiddenSeconds = 0.5f;
    static constexpr float kFlySeconds = 0.3f;
    static constexpr float kCreditsFadeSeconds = 0.5f;
    static constexpr int kPageMenuZ = 1;

    // The languages in the order the language button walks through them.
    static constexpr std::array<int, 8> kLanguageCycle = {0, 2, 3, 4, 5, 11, 7, 12};
    // The language after `number`; one the game does not offer leads to English.
    static int nextLanguage(int number);

    // A new scene holding the options page, ready to be pushed.
    static engine::Scene* createScene();
    static OptionsScene* create();

    bool init() override;

    // Builds every member; `flyIn` false puts them at rest at once (a change of language: the
    // player is looking at the page, and a second fly-in would hide its rows for a second).
    void refreshPage(bool flyIn = true);
    void backToMenu();
    void handleSound();
    void handleMusic();
    void changeLang();
    void gotoPolicy();
    void gotoTerms();
    void gotoInvite();
    void gotoMoreGames();

    engine::MenuItemSprite* backButton = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::MenuItemSprite* soundOnButton = nullptr;
    engine::MenuItemSprite* soundOffButton = nullptr;
    engine::MenuItemSprite* musicOnButton = nullptr;
    engine::MenuItemSprite* musicOffButton = nullptr;
    engine::MenuItemSprite* languageButton = nullptr;
    engine::MenuItemSprite* policyButton = nullptr;
    engine::MenuItemSprite* termsButton = nullptr;
    engine::MenuItemSprite* inviteButton = nullptr;
    engine::MenuItemSprite* moreGamesButton = nullptr;
    engine::Label* creditsLabel = nullptr;
    engine::Menu* pageMenu = nullptr;
    // Places the background, the title, the rows and the credits for the window's size.
    std::unique_ptr<ScreenLayout> layout;

protected:
    OptionsScene() = default;

private:
    void addBackground();
    void addBackButtonAndTitle();
    void addButtons();
    void addCredits();
    void showSwitches();
    void flyIn();
    void removeMembers();
};
