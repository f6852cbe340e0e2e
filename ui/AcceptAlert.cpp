/*
 * Builds the terms-acceptance popup on top of GenericAlert's frame and stores the player's
 * agreement. The base supplies the backdrop, panel, button menu and layout; this code adds two
 * link buttons and replaces the base's callbacks, so the backdrop and the main button both run
 * acceptAlert. That starts the closing slide, saves the flag and registers for push notifications.
 * The links open web pages and leave the popup and the stored flag as they are.
 */
#include "ui/AcceptAlert.h"

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "platform/WrapperX.h"
#include "services/LocalizedString.h"
#include "services/PromoConfig.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/Fonts.h"

namespace {

constexpr float kCaptionSize = 35.0f;
constexpr engine::Size kCaptionBox{227.0f, 55.0f};
constexpr engine::Vec2 kCaptionAt{7.0f, 17.0f};

// The caption is a child of the button, so the button's 0.8 scale shrinks it too: its 227 by 55
// box covers about 182 by 44 points on screen. The caller still has to place the button and add it
// to a menu.
engine::MenuItemSprite* makeLink(const char* key, const char* english,
                                 engine::MenuCallback onPress) {
    auto* button = engine::MenuItemSprite::create(Utils::createSprite("button_rect.png"),
                                                  Utils::createSprite("button_rect_pressed.png"),
                                                  std::move(onPress));
    button->setScale(AcceptAlert::kLinkScale);
    button->setVisible(true);
    engine::Label* caption =
        Utils::createWithTTF(LocalizedString(key, english), Fonts::kText, kCaptionSize, kCaptionBox,
                             engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    caption->setTextColor(engine::Color4B::BLACK);
    caption->setAnchorPoint(engine::Vec2::ZERO);
    caption->setPosition(kCaptionAt);
    button->addChild(caption);
    return button;
}

// The addresses come from the language files; only web pages go to the browser.
void openWebPage(const char* address) {
    if (!isWebAddress(address)) {
        Utils::DebugFile("aaa terms: \"%s\" is not a web address, not opened", address);
        return;
    }
    WrapperX::sharedWrapperX()->openUrl(address);
}

} // namespace

AcceptAlert* AcceptAlert::createAcceptAlert() {
    auto* alert = new AcceptAlert();
    if (!alert->initAcceptAlert()) {
        delete alert;
        return nullptr;
    }
    alert->autorelease();
    return alert;
}

bool AcceptAlert::initAcceptAlert() {
    const std::string text = LocalizedString(
        "0107", "By using this app, you agree to Marrowind's Terms of Use and Privacy Policy.");
    const std::string accept = LocalizedString("0108", "Accept");
    // This has to succeed first: it creates layout, buttonMenu, backdropItem and mainButton, which
    // the rest of the method uses.
    if (!initGenericAlert("", text, accept)) {
        return false;
    }
    // The two links one link's height above and below the centre.
    const auto aroundCentre = [](float dy) {
        return [dy](const engine::Size& v) {
            return engine::Vec2(v.width / 2.0f, v.height / 2.0f + dy);
        };
    };
    termsButton = makeLink("0310", "Terms", [this](engine::Ref*) { gotoTerms(); });
    // The bounding box includes the scale, so the offset is the height as drawn. With links 60
    // points high in a 600 point window, Terms lands at y 360 and Policy at 240.
    layout->place(termsButton, aroundCentre(termsButton->getBoundingBox().size.height));
    buttonMenu->addChild(termsButton);

    policyButton = makeLink("0308", "Policy", [this](engine::Ref*) { gotoPolicy(); });
    layout->place(policyButton, aroundCentre(-policyButton->getBoundingBox().size.height));
    buttonMenu->addChild(policyButton);

    // Tapping anywhere outside the panel accepts as well.
    backdropItem->setCallback([this](engine::Ref*) { acceptAlert(kTagBackdrop); });
    mainButton->setCallback([this](engine::Ref*) { acceptAlert(kTagMainButton); });
    return true;
}

void AcceptAlert::acceptAlert(int tag) {
    // The base close only starts a slide-out, so the popup still exists for the lines below. A
    // close that removed it at once, as DailyLogin's does, would need a reference held here.
    GenericAlert::closeAlert(nullptr, tag);
    // Flushed at once: left for the next writer, an exit before any flush lost the acceptance
    // and the terms came back at the next start.
    engine::UserDefault::getInstance()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1);
    engine::UserDefault::getInstance()->flush();
    WrapperX::sharedWrapperX()->registerForPushNotifications();
}

void AcceptAlert::gotoTerms() {
    Utils::playSound("sfx_push_button.mp3");
    openWebPage(LocalizedString("0311", "https://www.example.com/en/terms"));
}

void AcceptAlert::gotoPolicy() {
    Utils::playSound("sfx_push_button.mp3");
    openWebPage(LocalizedString("0309", "https://www.example.com/en/privacy"));
}
