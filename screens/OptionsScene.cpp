#include "screens/OptionsScene.h"

#include "engine/action/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "platform/WrapperX.h"
#include "services/LocalizedString.h"
#include "services/PromoConfig.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/Fonts.h"
#include "ui/MenuFocus.h"
#include "ui/ToastAlert.h"

#include <algorithm>
#include <map>
#include <string>

#ifndef TOLVANE_STORE_ADDRESS
#define TOLVANE_STORE_ADDRESS ""
#endif

namespace {

constexpr const char* kTitleFont = Fonts::kBold;
constexpr float kBackMargin = 10.0f;
constexpr float kTitleSize = 36.0f;
constexpr float kTitleLift = 5.0f;
constexpr int kTitleOutline = 2;
constexpr float kCaptionSize = 35.0f;
constexpr engine::Size kCaptionBox{192.0f, 55.0f};
constexpr engine::Vec2 kCaptionAt{7.0f, 17.0f};
constexpr float kCreditsSize = 20.0f;
constexpr float kCreditsSideMargin = 20.0f; // each side
constexpr float kCreditsHeight = 70.0f;
constexpr float kCreditsY = 10.0f;
constexpr int kCreditsOutline = 2; // thick enough to read white on the pale sky

// The maker's developer page in the app store, a setting of the build.
constexpr const char* kStoreAddress = TOLVANE_STORE_ADDRESS;

enum class Side { Left, Right };

// One row of the fly-in: where its buttons rest and which side they come from.
struct Row {
    float xOfWidth; // final x, as a share of the window width
    float belowTop; // final y, points below the top edge
    Side from;
    float delaySeconds;
};

// The rows lie 45 points apart and start 0.2 seconds after one another, from alternating sides.
constexpr Row kRows[] = {
    {0.7f, 160.0f, Side::Right, 0.5f}, // sound pair
    {0.3f, 205.0f, Side::Left, 0.7f},  // music pair
    {0.7f, 250.0f, Side::Right, 0.9f}, // language
    {0.3f, 295.0f, Side::Left, 1.1f},  // policy
    {0.7f, 340.0f, Side::Right, 1.3f}, // terms
    {0.3f, 385.0f, Side::Left, 1.5f},  // invite
    {0.7f, 430.0f, Side::Right, 1.7f}, // more games
};

// One button of the page: its member, pictures, caption, handler and row.
struct Button {
    // A pointer to member lets one loop fill, slide or forget these fields without naming them.
    engine::MenuItemSprite* OptionsScene::*member;
    const char* image;
    const char* pressed;
    const char* key;
    const char* english;
    void (OptionsScene::*handler)();
    // The two buttons of a switch share a row, so they lie exactly on top of each other and only
    // one may be visible.
    int row; // index into kRows
};

constexpr Button kButtons[] = {
    {&OptionsScene::soundOnButton, "button_rect_on.png", "button_rect_on.png", "0302", "Audio ON",
     &OptionsScene::handleSound, 0},
    {&OptionsScene::soundOffButton, "button_rect_off.png", "button_rect_off.png", "0301",
     "Audio OFF", &OptionsScene::handleSound, 0},
    {&OptionsScene::musicOnButton, "button_rect_on.png", "button_rect_on.png", "0304", "Music ON",
     &OptionsScene::handleMusic, 1},
    {&OptionsScene::musicOffButton, "button_rect_off.png", "button_rect_off.png", "0303",
     "Music OFF", &OptionsScene::handleMusic, 1},
    {&OptionsScene::languageButton, "button_rect.png", "button_rect.png", "0313", "English",
     &OptionsScene::changeLang, 2},
    {&OptionsScene::policyButton, "button_rect.png", "button_rect_pressed.png", "0308", "Policy",
     &OptionsScene::gotoPolicy, 3},
    {&OptionsScene::termsButton, "button_rect.png", "button_rect_pressed.png", "0310", "Terms",
     &OptionsScene::gotoTerms, 4},
    {&OptionsScene::inviteButton, "button_rect.png", "button_rect_pressed.png", "0307", "Invite",
     &OptionsScene::gotoInvite, 5},
    {&OptionsScene::moreGamesButton, "button_rect.png", "button_rect_pressed.png", "0305",
     "More Games", &OptionsScene::gotoMoreGames, 6},
};

// Where a row's buttons rest for a window size.
engine::Vec2 restOf(const Row& row, const engine::Size& size) {
    // In a window of 320 by 480 the first row rests at (224, 320) and the second at (96, 275).
    return {row.xOfWidth * size.width, size.height - row.belowTop};
}

// Keeps one button width free on both sides, so that the title stays centred in the window: a
// width of 320 and a button of 60 by 60 give a box of 200 by 60.
engine::Size titleBox(const engine::Size& size, const engine::Size& backButton) {
    return {size.width - 2.0f * backButton.width, backButton.height};
}

// A window 320 wide gives a box of 280 by 70.
engine::Size creditsBox(const engine::Size& size) {
    return {size.width - 2.0f * kCreditsSideMargin, kCreditsHeight};
}

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// A player with no saved level is reported as level 0.
std::map<std::string, std::string> maxlevParam() {
    return {{"maxlev", std::to_string(store()->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 0))}};
}

// Addresses come from the language files; only web pages go to the browser.
void openWebPage(const char* address) {
    // A refused address is logged and nothing else happens, so the callers need no check of their
    // own.
    if (!isWebAddress(address)) {
        Utils::DebugFile("aaa options: \"%s\" is not a web address, not opened", address);
        return;
    }
    WrapperX::sharedWrapperX()->openUrl(address);
}

engine::MenuItemSprite* makeButton(const char* image, const char* pressed, const char* key,
                                   const char* english, engine::MenuCallback onPress) {
    auto* button = engine::MenuItemSprite::create(Utils::createSprite(image),
                                                  Utils::createSprite(pressed), std::move(onPress));
    button->setScale(OptionsScene::kButtonScale);
    engine::Label* caption =
        Utils::createWithTTF(LocalizedString(key, english), Fonts::kText, kCaptionSize, kCaptionBox,
                             engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    caption->setTextColor(engine::Color4B(0, 0, 0, 255));
    // All of it on the button's face: "Plus de jeux" shrinks instead of reaching its rim.
    caption->setShrinkOverhangsLastLine(false);
    caption->setAnchorPoint(engine::Vec2::ZERO);
    caption->setPosition(kCaptionAt);
    button->addChild(caption);
    return button;
}

} // namespace

// Steps through kLanguageCycle and wraps at its end; a number that is not in the cycle starts it
// over. If the cycle were 1, 4, 2, then 4 would give 2, while both 2 and 9 would give 1.
int OptionsScene::nextLanguage(int number) {
    const auto* it = std::find(kLanguageCycle.begin(), kLanguageCycle.end(), number);
    if (it == kLanguageCycle.end()) {
        return kLanguageCycle.front();
    }
    ++it;
    return it == kLanguageCycle.end() ? kLanguageCycle.front() : *it;
}

engine::Scene* OptionsScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    OptionsScene* page = scene ? OptionsScene::create() : nullptr;
    // Covers a failure of the scene as well as of the page, so a caller gets either a filled scene
    // or null.
    if (page == nullptr) {
        return nullptr;
    }
    scene->addChild(page);
    return scene;
}

OptionsScene* OptionsScene::create() {
    auto* page = new OptionsScene();
    if (!page->init()) {
        // Deleted by hand, because autorelease has not been called yet and nothing else owns the
        // page.
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool OptionsScene::init() {
    if (!Layer::init()) {
        return false;
    }
    layout = std::make_unique<ScreenLayout>();
    addBackground();
    // The page's texts are made again on a change of language: the boxes follow the members.
    layout->fit([this](const engine::Size& size) {
        setContentSize(size);
        if (titleLabel && backButton) {
            const engine::Size box = titleBox(size, backButton->getContentSize());
            titleLabel->setDimensions(box.width, box.height);
        }
        if (creditsLabel) {
            creditsLabel->setDimensions(creditsBox(size).width, creditsBox(size).height);
        }
    });
    refreshPage();
    addChild(MenuFocus::create({soundOnButton, soundOffButton}));
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) {
            backToMenu();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, this);
    return true;
}

void OptionsScene::addBackground() {
    engine::Sprite* background = Utils::createSprite("city.png");
    layout->fit([background](const engine::Size& size) {
        const engine::Size frame = background->getContentSize();
        // Keeps a picture without a size from causing a division by zero. The two scales are
        // independent, so the picture fills the window even at other proportions: 640 by 960 in a
        // window of 320 by 600 gives 0.5 and 0.625.
        if (frame.width > 0 && frame.height > 0) {
            background->setScaleX(size.width / frame.width);
            background->setScaleY(size.height / frame.height);
        }
    });
    layout->place(background, [](const engine::Size& size) {
        return engine::Vec2(size.width / 2.0f, size.height / 2.0f);
    });
    addChild(background);
}

void OptionsScene::refreshPage(bool flying) {
    addBackButtonAndTitle();
    addButtons();
    addCredits();
    showSwitches();

    pageMenu = engine::Menu::createWithArray(
        {backButton, soundOnButton, soundOffButton, musicOnButton, musicOffButton, languageButton,
         policyButton, termsButton, inviteButton, moreGamesButton});
    pageMenu->setPosition(engine::Vec2::ZERO);
    addChild(pageMenu, kPageMenuZ);
    if (!flying) {
        for (const Button& button : kButtons) {
            const Row& row = kRows[button.row];
            layout->place(this->*button.member,
                          [&row](const engine::Size& v) { return restOf(row, v); });
        }
        creditsLabel->setOpacity(255);
        return;
    }
    pageMenu->setVisible(false);
    pageMenu->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kMenuHiddenSeconds), engine::Show::create()}));
    flyIn();
    creditsLabel->runAction(engine::FadeIn::create(kCreditsFadeSeconds));
}

void OptionsScene::addBackButtonAndTitle() {
    const engine::Size size = layout->visible();
    backButton = engine::MenuItemSprite::create(Utils::createSprite("button_back.png"),
                                                Utils::createSprite("button_back_pressed.png"),
                                                [this](engine::Ref*) { backToMenu(); });
    backButton->setTag(kBackButtonTag);
    backButton->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    backButton->setPosition(kBackMargin, size.height - kBackMargin);

    // The placing function below keeps its own copy of this size and so does not depend on
    // backButton, which removeMembers clears.
    const engine::Size button = backButton->getContentSize();
    titleLabel = Utils::createWithTTF(LocalizedString("0104", "OPTIONS"), kTitleFont, kTitleSize,
                                      titleBox(size, button), engine::TextHAlignment::CENTER,
                                      engine::TextVAlignment::CENTER);
    titleLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
    titleLabel->enableOutline(engine::Color4B(0, 0, 0, 255), kTitleOutline);
    // In a window 480 high with a button 60 high, the centre is at 480 - 5 - 30 = 445. That is 5
    // points above the centre of the button, whose top edge is at 470.
    layout->place(titleLabel, [button](const engine::Size& v) {
        return engine::Vec2(v.width / 2.0f, v.height - kTitleLift - button.height / 2.0f);
    });
    addChild(titleLabel);
}

void OptionsScene::addButtons() {
    for (const Button& button : kButtons) {
        const auto handler = button.handler;
        // The closure holds a copy of the handler pointer and calls it on this page. The button
        // itself has no parent until refreshPage puts it in the menu.
        this->*button.member = makeButton(button.image, button.pressed, button.key, button.english,
                                          [this, handler](engine::Ref*) { (this->*handler)(); });
    }
}

void OptionsScene::addCredits() {
    creditsLabel = Utils::createWithTTF(
        LocalizedString("0312", "Credits"), kTitleFont, kCreditsSize, creditsBox(layout->visible()),
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // Anchored at the middle of its bottom edge, so kCreditsY is the gap below the box.
    creditsLabel->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    layout->place(creditsLabel,
                  [](const engine::Size& v) { return engine::Vec2(v.width / 2.0f, kCreditsY); });
    creditsLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
    creditsLabel->enableOutline(engine::Color4B(0, 0, 0, 255), kCreditsOutline);
    creditsLabel->setOpacity(0);
    addChild(creditsLabel);
}

void OptionsScene::showSwitches() {
    // Both settings count as on when nothing is saved; the handlers use the same default, so the
    // first press switches off.
    const bool sound = store()->getBoolForKey(SavedKeys::SAVED_SOUND, true);
    const bool music = store()->getBoolForKey(SavedKeys::SAVED_MUSIC, true);
    soundOnButton->setVisible(sound);
    soundOffButton->setVisible(!sound);
    musicOnButton->setVisible(music);
    musicOffButton->setVisible(!music);
}

void OptionsScene::flyIn() {
    const engine::Size size = layout->visible();
    for (const Button& button : kButtons) {
        const Row& row = kRows[button.row];
        // In a window 320 wide the sound pair starts at 224 + 320 = 544 and the music pair at 96 -
        // 320 = -224, both already at their final height.
        const engine::Vec2 rest = restOf(row, size);
        // One window width outside the screen, on the row's side.
        const float startX = rest.x + (row.from == Side::Right ? size.width : -size.width);
        // The resting place is passed as a function, so it can be worked out again for another
        // window size. Capturing row by reference is fine because kRows lives as long as the
        // program.
        layout->slide(
            this->*button.member, [&row](const engine::Size& v) { return restOf(row, v); },
            engine::Vec2(startX, rest.y), row.delaySeconds, kFlySeconds);
    }
}

// Shared by the back button and the Back key. The page has to have been pushed over another scene,
// as popScene returns to the one below it.
void OptionsScene::backToMenu() {
    Utils::playSound("sfx_menu_close.mp3");
    engine::Director::getInstance()->popScene();
}

void OptionsScene::handleSound() {
    // The new value comes from the saved setting and not from the button pressed, which is why
    // both buttons of the pair can share this handler.
    const bool sound = !store()->getBoolForKey(SavedKeys::SAVED_SOUND, true);
    store()->setBoolForKey(SavedKeys::SAVED_SOUND, sound);
    store()->flush();
    soundOnButton->setVisible(sound);
    soundOffButton->setVisible(!sound);
}

void OptionsScene::handleMusic() {
    const bool music = !store()->getBoolForKey(SavedKeys::SAVED_MUSIC, true);
    store()->setBoolForKey(SavedKeys::SAVED_MUSIC, music);
    store()->flush();
    musicOnButton->setVisible(music);
    musicOffButton->setVisible(!music);
    // The music starts or stops at once, whereas handleSound only saves its setting and swaps its
    // buttons.
    if (music) {
        Utils::playMusic("music_main.mp3", true);
    } else {
        Utils::stopMusic();
    }
}

void OptionsScene::changeLang() {
    const int current =
        store()->getIntegerForKey(SavedKeys::SAVED_LANGUAGE, SavedKeys::DEFAULT_LANGUAGE);
    ForceLanguage(nextLanguage(current));
    removeMembers();
    // The toast keeps labels made under the old language; make it again.
    ToastAlert::finalize();
    ToastAlert::initialize();
    refreshPage(false);
    if (MenuFocus* focus = MenuFocus::in(this)) {
        focus->setMain(languageButton); // where the player was
    }
}

void OptionsScene::removeMembers() {
    // The buttons leave with their menu; the handler running now belongs to one of them, and
    // the menu's own reference keeps it alive until the press has been handled.
    for (const Button& button : kButtons) {
        // Done while the members still point to the buttons, so that a later resize does not reach
        // a node that has left the page.
        layout->forget(this->*button.member);
    }
    for (engine::Node* member :
         {static_cast<engine::Node*>(pageMenu), static_cast<engine::Node*>(titleLabel),
          static_cast<engine::Node*>(creditsLabel)}) {
        if (member != nullptr) {
            layout->forget(member);
            member->removeFromParentAndCleanup(true);
        }
    }
    // Taking out the menu took its buttons along, so these pointers must not be used again. The
    // size callback set in init also relies on null here to skip labels that are gone.
    backButton = soundOnButton = soundOffButton = musicOnButton = musicOffButton = nullptr;
    languageButton = policyButton = termsButton = inviteButton = moreGamesButton = nullptr;
    titleLabel = creditsLabel = nullptr;
    pageMenu = nullptr;
}

void OptionsScene::gotoPolicy() {
    Utils::playSound("sfx_push_button.mp3");
    // The address is looked up like any other text, so each language can lead to its own page. The
    // sound has played by then, even if the address is refused.
    openWebPage(LocalizedString("0309", "https://www.example.com/en/privacy"));
}

void OptionsScene::gotoTerms() {
    Utils::playSound("sfx_push_button.mp3");
    openWebPage(LocalizedString("0311", "https://www.example.com/en/terms"));
}

void OptionsScene::gotoInvite() {
    Utils::sendFlurry("InviteFriendsEnter", maxlevParam());
    Utils::playSound("sfx_push_button.mp3");
    WrapperX::sharedWrapperX()->gotoInvite();
}

void OptionsScene::gotoMoreGames() {
    // Sent for every press, before openWebPage decides whether the store address may be opened.
    Utils::sendFlurry("MoreGamesEnter", maxlevParam());
    Utils::playSound("sfx_menu_open.mp3");
    openWebPage(kStoreAddress);
}
