/*
 * Shows the help pages as a growing collage: each tap flies one more picture in with a spin,
 * cross-fades the text and dips the text box out of sight and back. init builds the pictures and
 * texts up front, then openBook brings in the first page. From there turnPage advances
 * pageCounter, which indexes both the pictures and the texts, and showPage starts the movements.
 * Waiting and landing places are computed from the window size, so the layout can repeat them
 * after a resize. Finishing the last page and going back both end in leave, which reports the
 * event and pops the scene.
 */
#include "screens/HelpScene.h"

#include "engine/action/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "services/LocalizedString.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/Fonts.h"

#include <cmath>
#include <map>
#include <string>

namespace {

constexpr const char* kTitleFont = Fonts::kBold;
constexpr float kTitleSize = 36.0f;
constexpr float kTitleLift = 5.0f; // points below the top edge
constexpr int kTitleOutline = 2;
constexpr float kTextSize = 22.0f;
// Fixed size of a page's text in points, used for every language; it has to fit inside the box
// picture.
constexpr engine::Size kTextArea{410.0f, 95.0f};
constexpr float kTextLift = 7.0f;
constexpr float kKeyHintSize = 18.0f;
constexpr float kKeyHintHeight = 28.0f;    // points
constexpr float kKeyHintBelowTop = 145.0f; // points from the top edge to the band's foot
constexpr float kKeyHintSideMargin = 10.0f;
constexpr uint8_t kKeyHintBandAlpha = 170;
constexpr int kKeyHintOutline = 2;

// Where a picture waits, along one axis.
enum class Wait { Before, Middle, After }; // -200, the truncated centre, size + 200

// One help page: its picture, its text as a key with the English wording, where the picture waits
// and where it lands. No page waits at Middle on both axes, since that picture would start in the
// centre instead of off to a side.
struct Page {
    const char* frame;
    const char* key;
    const char* english;
    Wait waitX;
    Wait waitY;
    int landX; // added to the truncated centre
    int landY;
};

// clang-format off
constexpr Page kPages[HelpScene::kPageCount] = {
    {"help00.png", "0501", "Avoid the enemies, navigate the obstacles and get to the exit.", Wait::Before, Wait::Before, 0, 0},
    {"help01.png", "0502", "Find the treasure chest to get bonus coins and an extra star!", Wait::After, Wait::After, -137, -32},
    {"help02.png", "0503", "Complete the level quickly to get another star.", Wait::Before, Wait::Middle, -280, -68},
    {"help03.png", "0504", "Use platforms to move between levels.", Wait::After, Wait::Middle, -51, 61},
    {"help04.png", "0505", "There are different kinds of platforms. Be ready for them!", Wait::Before, Wait::After, 117, 49},
    {"help05.png", "0506", "Avoid enemies or jump on their heads to make them disappear. Watch out for Wyssa. She cannot be defeated!", Wait::After, Wait::Before, -130, -48},
    {"help06.png", "0507", "Pomfo, Balance, Dulvo and Korrel are throwing objects in your direction. Avoid them or use the Viking Elm.", Wait::Middle, Wait::After, 13, 124},
    {"help07.png", "0508", "Keep an eye out for the objects falling from above...", Wait::Middle, Wait::Before, 29, 73},
    {"help08.png", "0509", "...and rising from below!", Wait::After, Wait::After, -158, 39},
    {"help09.png", "0510", "Find all the bonuses: shoes to jump higher, trendy trousers to run faster, stars to become temporarily immortal.", Wait::Before, Wait::Before, 147, -12},
    {"help10.png", "0511", "Collect as many coins as possible to buy additional lives.", Wait::After, Wait::After, -41, -23},
    {"help11.png", "0512", "Don\u2019t forget to eat the fries! When you lose a life, you can restart where you pick up the fries instead of at the beginning of the level.", Wait::Before, Wait::Middle, 217, -74},
};
// clang-format on

float truncatedHalf(float extent) {
    // Drops the half point of an odd size, so 641 gives 320 and the landing offsets are added to a
    // whole number.
    return std::trunc(extent / 2.0f);
}

// For an extent of 960 the three results are -200, 480 and 1160. The distance must exceed half a
// picture's size for it to be out of sight, as it is measured to the picture's position.
float waitAt(Wait wait, float extent) {
    switch (wait) {
    case Wait::Before:
        return -HelpScene::kOffscreen;
    case Wait::Middle:
        return truncatedHalf(extent);
    case Wait::After:
        return extent + HelpScene::kOffscreen;
    }
    // Reached only by a value outside the enumeration; the switch returns for its three names.
    return 0.0f;
}

engine::Size windowSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

// Analytics parameters are strings, so the number is converted. A player with nothing saved is
// reported as "0".
std::map<std::string, std::string> maxlevParam() {
    const int maxLevel =
        engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 0);
    return {{"maxlev", std::to_string(maxLevel)}};
}

} // namespace

engine::Scene* HelpScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // The layer is not attempted without a scene, so one test covers both failures.
    HelpScene* layer = scene ? HelpScene::create() : nullptr;
    if (layer == nullptr) {
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

// A failed init leaves the layer with no other holder, so it is deleted here; otherwise the
// autorelease pool keeps it until a parent takes it.
HelpScene* HelpScene::create() {
    auto* layer = new HelpScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The page is not checked and must lie from 0 to kPageCount - 1. In a 960 by 640 window, page 1
// waits at (1160, 840), beyond the top right corner.
engine::Vec2 HelpScene::waitingPosition(int page, const engine::Size& size) {
    const Page& p = kPages[page];
    return {waitAt(p.waitX, size.width), waitAt(p.waitY, size.height)};
}

// The same page 1 lands at (480 - 137, 320 - 32) = (343, 288). Offsets are in points and do not
// scale with the window.
engine::Vec2 HelpScene::landingPosition(int page, const engine::Size& size) {
    const Page& p = kPages[page];
    return {truncatedHalf(size.width) + static_cast<float>(p.landX),
            truncatedHalf(size.height) + static_cast<float>(p.landY)};
}

// The order matters. The layout comes first because the add methods register with it, children
// added later lie in front of earlier ones, and openBook comes last because it moves the first
// picture and the text box.
bool HelpScene::init() {
    if (!Layer::init()) {
        return false;
    }
    layout = std::make_unique<ScreenLayout>();
    layout->fit([this](const engine::Size& visible) { setContentSize(visible); });
    engine::LayerColor* clear = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    addChild(clear);
    layout->fit([clear](const engine::Size& visible) { clear->setContentSize(visible); });
    addBackdrop();
    addBackButton();
    addPictures();
    addTextBox();
    addKeyHint();
    addChild(backMenu_); // in front of the collage and the text box
    addListeners();
    openBook();
    return true;
}

void HelpScene::addBackdrop() {
    engine::Sprite* backdrop = Utils::createSprite("city.png");
    layout->fit([backdrop](const engine::Size& size) {
        const engine::Size frame = backdrop->getContentSize();
        // An empty frame keeps its scale instead of dividing by zero. The axes are scaled
        // separately, so the picture fills the window exactly and may be stretched: 480 by 320 in
        // 960 by 720 gives 2 and 2.25.
        if (frame.width > 0 && frame.height > 0) {
            backdrop->setScaleX(size.width / frame.width);
            backdrop->setScaleY(size.height / frame.height);
        }
    });
    layout->place(backdrop, [](const engine::Size& size) {
        return engine::Vec2(size.width / 2.0f, size.height / 2.0f);
    });
    addChild(backdrop);
}

void HelpScene::addBackButton() {
    const engine::Size size = windowSize();
    auto* back = engine::MenuItemSprite::create(Utils::createSprite("button_back.png"),
                                                Utils::createSprite("button_back_pressed.png"),
                                                [this](engine::Ref*) { closeIntro(); });
    back->setTag(kBackButtonTag);
    // Anchored at its top left corner, so kBackMargin is the distance from both edges of the
    // window.
    back->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    back->setPosition(kBackMargin, size.height - kBackMargin);

    const engine::Size button = back->getContentSize();
    engine::Label* title =
        Utils::createWithTTF(LocalizedString("0103", "HELP"), kTitleFont, kTitleSize,
                             engine::Size(size.width - 2.0f * button.width, button.height),
                             engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    title->setTextColor(engine::Color4B(255, 255, 255, 255));
    title->enableOutline(engine::Color4B(0, 0, 0, 255), kTitleOutline);
    layout->fit([title, button](const engine::Size& v) {
        title->setDimensions(v.width - 2.0f * button.width, button.height);
    });
    layout->place(title, [button](const engine::Size& v) {
        return engine::Vec2(v.width / 2.0f, v.height - kTitleLift - button.height / 2.0f);
    });
    addChild(title);

    // The menu is only created here; init adds it once the pictures and the text box are in place,
    // which keeps the button in front of them.
    backMenu_ = engine::Menu::create(back);
    backMenu_->setPosition(engine::Vec2::ZERO);
}

void HelpScene::addPictures() {
    for (int page = 0; page < kPageCount; ++page) {
        engine::Sprite* picture = Utils::createSprite(kPages[page].frame);
        // Waiting pictures are placed through the layout too, so after a resize their flights
        // still start from outside the new window.
        layout->place(picture, [page](const engine::Size& v) { return waitingPosition(page, v); });
        // Later pages stay hidden until showPage needs them; the first is about to fly in.
        picture->setVisible(page == 0);
        addChild(picture);
        pictures[page] = picture;
    }
}

void HelpScene::addKeyHint() {
    engine::LayerColor* band =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, kKeyHintBandAlpha));
    engine::Label* keys = Utils::createWithTTF(
        LocalizedString("0520", "Keys: the Left and Right arrows run, Space jumps, Escape pauses."),
        Fonts::kText, kKeyHintSize, engine::Size(layout->visible().width, kKeyHintHeight),
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    keys->setTextColor(engine::Color4B(255, 255, 255, 255));
    keys->enableOutline(engine::Color4B(0, 0, 0, 255), kKeyHintOutline);
    keys->setShrinkOverhangsLastLine(false); // one line, whatever the language
    keys->setAnchorPoint(engine::Vec2::ZERO);
    band->addChild(keys);
    // The band spans the window and the label keeps 10 points free at each end: 940 of 960. Both
    // sizes are set together so the text cannot outgrow its band.
    layout->fit([band, keys](const engine::Size& v) {
        band->setContentSize(engine::Size(v.width, kKeyHintHeight));
        keys->setDimensions(v.width - 2.0f * kKeyHintSideMargin, kKeyHintHeight);
        keys->setPosition(kKeyHintSideMargin, 0.0f);
    });
    // In a window 640 high, the band covers 495 to 523.
    layout->place(band, [](const engine::Size& v) {
        return engine::Vec2(0.0f, v.height - kKeyHintBelowTop);
    });
    addChild(band);
}

void HelpScene::addTextBox() {
    textBox = Utils::createSprite("box_text.png");
    textBox->setOpacity(kTextBoxOpacity);
    layout->placeMoving(
        textBox, [](const engine::Size& v) { return engine::Vec2(v.width / 2.0f, kTextBoxRestY); });
    // Set after the layout has been given the rest place, so the box begins below the window and
    // openBook can raise it.
    textBox->setPositionY(-kOffscreen);
    const engine::Size box = textBox->getContentSize();
    // The texts lie on top of each other in the box, with only the first opaque. Turning a page is
    // then just a fade, and as children they travel with the box when it dips.
    for (int page = 0; page < kPageCount; ++page) {
        engine::Label* text = Utils::createWithTTF(
            LocalizedString(kPages[page].key, kPages[page].english), Fonts::kText, kTextSize,
            kTextArea, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        text->setTextColor(engine::Color4B(0, 0, 0, 255));
        // All of a longer language's page inside the text box, none of it on the box's rim.
        text->setShrinkOverhangsLastLine(false);
        text->setPosition(box.width / 2.0f, box.height / 2.0f + kTextLift);
        text->setOpacity(page == 0 ? 255 : 0);
        textBox->addChild(text);
        texts[page] = text;
    }
    addChild(textBox);
}

void HelpScene::addListeners() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* keys = engine::EventListenerKeyboard::create();
    // Acts on release, so a key held down turns one page rather than a run of them.
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        using Key = engine::EventKeyboard::KeyCode;
        switch (code) {
        case Key::KEY_BACK:
        case Key::KEY_GAMEPAD_B:
            closeIntro();
            break;
        case Key::KEY_RETURN:
        case Key::KEY_ENTER:
        case Key::KEY_SPACE:
        case Key::KEY_RIGHT_ARROW:
            turnPage();
            break;
        default:
            break;
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    auto* touches = engine::EventListenerTouchOneByOne::create();
    // The touch has to be claimed here for its end to arrive, and the end is what turns the page.
    // The position is not looked at.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { turnPage(); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
}

// The first page has no predecessor to fade out, so it cannot go through showPage, which would
// read texts[-1].
void HelpScene::openBook() {
    layout->slide(
        pictures[0], [](const engine::Size& v) { return landingPosition(0, v); },
        pictures[0]->getPosition(), 0.0f, kSpinSeconds);
    pictures[0]->runAction(engine::RotateBy::create(kSpinSeconds, kSpinDegrees));
    // The box already waits below the edge, so it only needs to rise.
    dipTextBox(false);
}

void HelpScene::dipTextBox(bool down) {
    // Moves by, not to: a resize carries the box along to the new centre. A dip still running
    // from the previous tap gives way, so the box always comes to rest.
    textBox->stopActionByTag(kDipTag);
    // Read after the old dip has stopped, as the distances below are measured from where the box
    // really is.
    const float y = textBox->getPositionY();
    engine::Action* dip = nullptr;
    // The two steps add up to kTextBoxRestY - y, so the box ends at rest from any height. Caught
    // at -50, it moves down 150 to -200, then up by kTextBoxRestY + 200.
    if (down) {
        dip = engine::Sequence::create(
            {engine::MoveBy::create(kBoxMoveSeconds, engine::Vec2(0.0f, -kOffscreen - y)),
             engine::MoveBy::create(kBoxMoveSeconds,
                                    engine::Vec2(0.0f, kTextBoxRestY + kOffscreen))});
    } else {
        dip = engine::MoveBy::create(kBoxMoveSeconds, engine::Vec2(0.0f, kTextBoxRestY - y));
    }
    // Without the tag, the next call could not find this dip to stop it, and two movements would
    // add up.
    dip->setTag(kDipTag);
    textBox->runAction(dip);
}

void HelpScene::turnPage() {
    // No click guard: every tap counts, even during the previous page's flight.
    ++pageCounter;
    Utils::playSound("sfx_jump_start.mp3");
    if (pageCounter >= 1 && pageCounter < kPageCount) {
        showPage(pageCounter);
    } else if (pageCounter == kPageCount) {
        leave("MainHelpCompleted");
    }
}

// Needs a page from 1 to kPageCount - 1, because the text before it is faded out. turnPage checks
// this range.
void HelpScene::showPage(int page) {
    texts[page - 1]->runAction(engine::FadeOut::create(kTextFadeSeconds));
    texts[page]->runAction(engine::FadeIn::create(kTextFadeSeconds));

    engine::Sprite* picture = pictures[page];
    picture->setVisible(true);
    // The flight and the spin share kSpinSeconds, so the picture stops turning as it lands.
    // Earlier pictures are left where they are, which builds the collage.
    layout->slide(
        picture, [page](const engine::Size& v) { return landingPosition(page, v); },
        picture->getPosition(), 0.0f, kSpinSeconds);
    picture->runAction(engine::Spawn::create({engine::RotateBy::create(kSpinSeconds, kSpinDegrees),
                                              engine::ScaleTo::create(kSpinSeconds, 1.0f)}));
    dipTextBox(true);
}

void HelpScene::closeIntro() {
    // Going back is guarded, unlike turning a page, because a second press would pop the scene
    // underneath as well.
    if (!Utils::clickDelayer()) {
        return;
    }
    leave("MainHelpBack");
}

// Expects the help to have been pushed over another scene, to which the pop returns. Nothing after
// popScene touches a member of this layer.
void HelpScene::leave(const char* event) {
    Utils::sendFlurry(event, maxlevParam());
    engine::Director::getInstance()->popScene();
    Utils::playSound("sfx_menu_close.mp3");
}
