/*
 * Builds the common popup frame and runs it from slide-in to removal. A dimmed backdrop stays in
 * place behind a panel that holds the title, text and button menu; only the panel slides. Both
 * callbacks go through the virtual closeAlert, so a subclass can take over closing, while the base
 * version leads through slideOut to alertOut, which takes the popup off its parent. Subclasses
 * call initGenericAlert first and then add their own parts to panel, buttonMenu and layout.
 */
#include "ui/GenericAlert.h"

#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "services/Utils.h"
#include "ui/Fonts.h"
#include "ui/MenuFocus.h"
#include "ui/PopupText.h"
#include "ui/ScreenLayout.h"
#include "ui/ToastAlert.h"

namespace {

constexpr const char* kTitleFont = Fonts::kBold;
constexpr float kTitleSize = 40.0f;
constexpr float kTitleBoxWidthOfW = 0.6f;
constexpr float kTitleBoxHeight = 50.0f;
constexpr float kTitleFromTop = 50.0f;
constexpr int kTitleOutline = 2;
constexpr float kTextSize = 30.0f;
constexpr float kTextBoxWidthOfW = 0.8f;
constexpr float kTextBoxHeight = 70.0f;
constexpr float kTextFromTop = 100.0f;
constexpr int kTextOutline = 1;
constexpr float kButtonY = 50.0f;
constexpr float kButtonScale = 0.8f;
constexpr float kButtonTextSize = 35.0f;
constexpr engine::Size kButtonTextBox{227.0f, 55.0f};
constexpr engine::Vec2 kButtonTextAt{7.0f, 17.0f};
constexpr int kSlideActionTag = 4800;

engine::Size windowSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

} // namespace

// After a failed init nobody else holds the object, so it is deleted directly. Otherwise it goes
// to the autorelease pool, and the caller has to add it to a parent to keep it.
GenericAlert* GenericAlert::createGenericAlert(const std::string& title, const std::string& text,
                                               const std::string& buttonText) {
    auto* alert = new GenericAlert();
    if (!alert->initGenericAlert(title, text, buttonText)) {
        delete alert;
        return nullptr;
    }
    alert->autorelease();
    return alert;
}

bool GenericAlert::initGenericAlert(const std::string& title, const std::string& text,
                                    const std::string& buttonText) {
    if (!Layer::init()) {
        return false;
    }
    // Created before the labels, whose first sizes are taken from layout->visible().
    layout = std::make_unique<ScreenLayout>();
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const auto centreAt = [](float y) {
        return [y](const engine::Size& v) { return engine::Vec2(v.width / 2.0f, y); };
    };
    const auto belowTop = [](float gap) {
        return
            [gap](const engine::Size& v) { return engine::Vec2(v.width / 2.0f, v.height - gap); };
    };

    // A hint shown over the screen would lie under the popup's buttons.
    if (ToastAlert* toast = ToastAlert::getInstance()) {
        toast->dismiss();
    }

    backdropMenu = engine::Menu::create();
    backdropMenu->setPosition(engine::Vec2::ZERO);
    addChild(backdropMenu);
    backdrop = engine::LayerColor::create(engine::Color4B(0, 0, 0, kBackdropAlpha));
    // The same layer serves as normal and pressed picture, so pressing the backdrop does not
    // change its look.
    backdropItem = engine::MenuItemSprite::create(
        backdrop, backdrop, [this](engine::Ref* sender) { closeAlert(sender, kTagBackdrop); });
    backdropItem->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    backdropMenu->addChild(backdropItem);

    panel = engine::Layer::create();
    // The panel starts one full window height below its resting place, at y -600 in a 600 point
    // window, and so out of sight. The MoveTo at the end of this method brings it up to 0.
    panel->setPosition(0.0f, hiddenPanelY());
    addChild(panel);

    titleLabel =
        popupLabel(title, kTitleFont, kTitleSize,
                   engine::Size(kTitleBoxWidthOfW * layout->visible().width, kTitleBoxHeight));
    titleLabel->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // In a narrow window a long title shrinks rather than hang onto the message below it.
    titleLabel->setShrinkOverhangsLastLine(false);
    titleLabel->setTextColor(engine::Color4B::WHITE);
    titleLabel->enableOutline(engine::Color4B::BLACK, kTitleOutline);
    panel->addChild(titleLabel);

    textLabel =
        popupLabel(text, Fonts::kText, kTextSize,
                   engine::Size(kTextBoxWidthOfW * layout->visible().width, kTextBoxHeight));
    textLabel->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    textLabel->setTextColor(engine::Color4B::WHITE);
    textLabel->enableOutline(engine::Color4B::BLACK, kTextOutline);
    panel->addChild(textLabel);

    // The callback uses the panel, the backdrop and both labels, so it is registered only once
    // they exist. In an 800 point wide window the title box becomes 480 wide and the text box 640.
    layout->fit([this](const engine::Size& v) {
        // The dimmed backdrop covers the whole window, whatever its size.
        setContentSize(v);
        panel->setContentSize(v);
        backdrop->setContentSize(v);
        backdropItem->setContentSize(v);
        titleLabel->setDimensions(kTitleBoxWidthOfW * v.width, kTitleBoxHeight);
        textLabel->setDimensions(kTextBoxWidthOfW * v.width, kTextBoxHeight);
    });
    layout->place(backdropItem, [](const engine::Size& v) {
        return engine::Vec2(v.width / 2.0f, v.height / 2.0f);
    });
    // Both labels hang from their top edge. The title starts 50 points below the window top and
    // its box is 50 high, so it ends at 100, exactly where the text begins; a change to one of
    // these numbers affects the others.
    layout->place(titleLabel, belowTop(kTitleFromTop));
    layout->place(textLabel, belowTop(kTextFromTop));

    mainButton = engine::MenuItemSprite::create(
        Utils::createSprite("button_rect.png"), Utils::createSprite("button_rect_pressed.png"),
        [this](engine::Ref* sender) { closeAlert(sender, kTagMainButton); });
    mainButton->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    layout->place(mainButton, centreAt(kButtonY));
    mainButton->setScale(kButtonScale);
    addChild(MenuFocus::create({mainButton}));

    buttonLabel = popupLabel(buttonText, Fonts::kText, kButtonTextSize, kButtonTextBox);
    buttonLabel->setTextColor(engine::Color4B::BLACK);
    buttonLabel->setAnchorPoint(engine::Vec2::ZERO);
    buttonLabel->setPosition(kButtonTextAt);
    mainButton->addChild(buttonLabel);

    buttonMenu = engine::Menu::create();
    // With the menu at the panel's origin, the positions that layout gives its buttons are window
    // positions once the panel has arrived at 0, 0.
    buttonMenu->setPosition(engine::Vec2::ZERO);
    panel->addChild(buttonMenu);
    buttonMenu->addChild(mainButton);

    panel->runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2::ZERO));
    return true;
}

float GenericAlert::hiddenPanelY() const {
    // Asked anew at each call, so a popup closed after a resize slides out by the current window
    // height.
    return -windowSize().height;
}

void GenericAlert::closeAlert(engine::Ref* /*sender*/, int /*tag*/) {
    if (!Utils::clickDelayer()) {
        return;
    }
    slideOut();
}

void GenericAlert::slideOut() {
    // closing is not reset anywhere here, so the popup leaves only once; a second call would
    // otherwise restart the slide.
    if (closing) {
        return;
    }
    closing = true;
    // An opening slide may still be running, and two moves would then both set the panel's
    // position. The closing move starts from wherever the panel has got to.
    panel->stopAllActions();
    auto* slide = engine::Sequence::create(
        {engine::MoveTo::create(kSlideSeconds, engine::Vec2(0.0f, hiddenPanelY())),
         engine::CallFunc::create([this] { alertOut(); })});
    slide->setTag(kSlideActionTag);
    panel->runAction(slide);
}

void GenericAlert::alertOut() {
    // The parent may hold the last reference; stay alive until the sound is asked for.
    engine::RefPtr<GenericAlert> keep(this);
    removeFromParentAndCleanup(true);
    Utils::playSound("sfx_menu_close.mp3");
}
