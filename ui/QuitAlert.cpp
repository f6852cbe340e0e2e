/*
 * Adds a quit button to the generic popup frame and handles both answers. The button goes to
 * yesPressed, which ends the application through the Director; the one-argument closeAlert reports
 * the refusal and then lets the frame close.
 */
#include "ui/QuitAlert.h"

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "services/LocalizedString.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"

#include <string>

QuitAlert* QuitAlert::createQuitAlert() {
    auto* alert = new QuitAlert();
    if (!alert->initQuitAlert()) {
        // Init failed before autorelease, so the object is deleted here.
        delete alert;
        return nullptr;
    }
    alert->autorelease();
    return alert;
}

bool QuitAlert::initQuitAlert() {
    if (!initGenericAlert(LocalizedString("0105", "QUIT"),
                          LocalizedString("0106", "Do you really want to quit now?"),
                          LocalizedString("0102", "Cancel"))) {
        return false;
    }
    quitButton = engine::MenuItemSprite::create(
        Utils::createSprite("button_quit.png"), Utils::createSprite("button_quit_pressed.png"),
        [this](engine::Ref* sender) { yesPressed(sender); });
    quitButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The layout keeps this rule and centres the button again whenever the window changes size.
    layout->place(quitButton, [](const engine::Size& v) {
        return engine::Vec2(v.width / 2.0f, v.height / 2.0f);
    });
    buttonMenu->addChild(quitButton);
    return true;
}

void QuitAlert::yesPressed(engine::Ref* /*sender*/) {
    // A click the guard refuses leaves the popup open and the application running.
    if (!Utils::clickDelayer()) {
        return;
    }
    engine::Director::getInstance()->end();
}

void QuitAlert::closeAlert(int action) {
    const int maxLevel =
        engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 0);
    Utils::sendFlurry("QuitRefuse", {{"maxlev", std::to_string(maxLevel)}});
    // No button was pressed on this path, so the frame gets a null sender along with the action
    // code.
    GenericAlert::closeAlert(nullptr, action);
}
