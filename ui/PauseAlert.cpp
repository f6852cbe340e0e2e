/*
 * Adds four buttons to the generic popup and turns each press into an action on the paused level.
 * All presses meet in closeAlert, which chooses by code: leave for the menu, restart, open help,
 * switch the audio, or close and resume. Each path asks the click guard once before it acts, and a
 * refused click changes nothing. The level goes on when the unpause event is sent, which happens
 * after Continue and after a replay, but not for abort, help or audio.
 */
#include "ui/PauseAlert.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionSlideInL.h"
#include "engine/scene/TransitionSlideInR.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "platform/AdsHandler.h"
#include "services/LocalizedString.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/PopupHooks.h"
#include "ui/PopupText.h"

#include <string>

namespace {

constexpr const char* kSoundOnFrame = "button_sound_on_pressed.png";
constexpr const char* kSoundOffFrame = "button_sound_off.png";
// Kept as the audio button's node tag, which is how toggleAudio knows the present state.
constexpr int kAudioOn = 1;
constexpr int kAudioOff = 0;

std::string levelTitle() {
    return fillIn(LocalizedString("0202", "Level %d"), Utils::sharedUtils()->currentLevel);
}

} // namespace

PauseAlert* PauseAlert::createPauseAlert() {
    auto* alert = new PauseAlert();
    if (!alert->initPauseAlert()) {
        delete alert;
        return nullptr;
    }
    alert->autorelease();
    return alert;
}

bool PauseAlert::initPauseAlert() {
    // Must succeed before addButtonRow, which uses the frame's layout and buttonMenu; both start
    // out null.
    if (!initGenericAlert(LocalizedString("0205", "PAUSED"), levelTitle(),
                          LocalizedString("0206", "Continue"))) {
        return false;
    }
    addButtonRow();
    return true;
}

void PauseAlert::addButtonRow() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // One of the two is enough: with sound off and music on the button shows the "on" picture, and
    // the first press silences both.
    const bool audioOn = store->getBoolForKey(SavedKeys::SAVED_SOUND, true) ||
                         store->getBoolForKey(SavedKeys::SAVED_MUSIC, true);

    // `button` is a reference to the member pointer, so the loop below fills abortButton and the
    // others directly.
    struct Slot {
        engine::MenuItemSprite*& button;
        const char* normal;
        const char* pressed; // null: no pressed picture
        float slot;          // slot offset from the centre, in button widths
        int code;
    };
    const Slot slots[] = {
        {abortButton, "button_abort.png", "button_abort_pressed.png", -1.5f, kCodeAbort},
        {replayButton, "button_replay.png", "button_replay_pressed.png", -0.5f, kCodeReplay},
        {helpButton, "button_help.png", "button_help_pressed.png", 0.5f, kCodeHelp},
        {audioButton, audioOn ? kSoundOnFrame : kSoundOffFrame, nullptr, 1.5f, kCodeAudio},
    };
    // The slots take their width from the Abort picture; the gaps are kSlotGap wide.
    const float slotWidth = Utils::createSprite("button_abort.png")->getContentSize().width;
    for (const Slot& s : slots) {
        // Copied for the callback, since the slots array is gone by the time a button is pressed.
        const int code = s.code;
        s.button = engine::MenuItemSprite::create(
            Utils::createSprite(s.normal), s.pressed ? Utils::createSprite(s.pressed) : nullptr,
            [this, code](engine::Ref* sender) { closeAlert(sender, code); });
        s.button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // With a picture 100 points wide and a gap of 10 the centres lie at -165, -55, 55 and 165
        // from the middle.
        const float offset = s.slot * (slotWidth + kSlotGap); // 1.5 slots out: 15 points of gap
        layout->place(s.button, [offset](const engine::Size& v) {
            return engine::Vec2(v.width / 2.0f + offset, v.height / 2.0f);
        });
        buttonMenu->addChild(s.button);
    }
    // Has to follow the loop, which creates the button.
    audioButton->setTag(audioOn ? kAudioOn : kAudioOff);
}

void PauseAlert::closeAlert(engine::Ref* sender, int action) {
    const std::map<std::string, std::string> params = Utils::levelParams();
    switch (action) {
    case kCodeAbort:
        abortToMenu(params);
        break;
    case kCodeReplay:
        // replayLevel has already asked the click guard, so the popup leaves by slideOut; the base
        // closeAlert would ask a second time and could refuse.
        if (replayLevel(params)) {
            // Then as Continue: the old level resumes under the transition and leaves with it.
            slideOut();
            postUnpause();
        }
        break;
    case kCodeHelp:
        openHelp(params);
        break;
    case kCodeAudio:
        if (Utils::clickDelayer()) {
            Utils::sendFlurry("PauseAudio", params);
            toggleAudio();
        }
        break;
    default:
        closeAndResume(sender, action);
        break;
    }
}

void PauseAlert::abortToMenu(const std::map<std::string, std::string>& params) {
    if (!Utils::clickDelayer()) {
        return;
    }
    Utils::playSound("sfx_menu_close.mp3");
    Utils::sendFlurry("PauseQuit", params);
    AdsHandler::getShared()->showInterstitial();
    // The popup leaves with the level scene.
    if (engine::Scene* menu = createMainMenuSceneForPopup()) {
        engine::Director::getInstance()->replaceScene(
            engine::TransitionSlideInL::create(kSceneSlide, menu));
    }
}

// True means the click was accepted, not that a scene was made. If no level scene came back, the
// caller still slides the popup out and the old level carries on.
bool PauseAlert::replayLevel(const std::map<std::string, std::string>& params) {
    if (!Utils::clickDelayer()) {
        return false;
    }
    Utils::playSound("sfx_menu_open.mp3");
    Utils::sendFlurry("LevelRetry", params);
    AdsHandler::getShared()->showInterstitial();
    if (engine::Scene* level = createLevelSceneForPopup(Utils::sharedUtils()->currentLevel)) {
        engine::Director::getInstance()->replaceScene(
            engine::TransitionSlideInR::create(kSceneSlide, level));
    }
    return true;
}

void PauseAlert::openHelp(const std::map<std::string, std::string>& params) {
    if (!Utils::clickDelayer()) {
        return;
    }
    Utils::playSound("sfx_menu_open.mp3");
    Utils::sendFlurry("PauseHelp", params);
    // The popup stays open over the paused level while the help book is on top.
    if (engine::Scene* help = createHelpSceneForPopup()) {
        // Pushed rather than replaced, so the level and this popup are still there when help is
        // left.
        engine::Director::getInstance()->pushScene(
            engine::TransitionSlideInR::create(kSceneSlide, help));
    }
}

void PauseAlert::closeAndResume(engine::Ref* sender, int action) {
    // Without this check a second press during the slide would find isClosing() true below and
    // send the unpause event again.
    if (isClosing()) {
        return;
    }
    GenericAlert::closeAlert(sender, action);
    // A close refused by the click guard leaves the popup up, so the level stays paused under
    // it rather than running behind a popup that says PAUSED.
    if (isClosing()) {
        postUnpause();
    }
}

void PauseAlert::postUnpause() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        kUnpauseNotification);
}

void PauseAlert::toggleAudio() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Goes by the button's tag rather than the stored settings, so the picture and the action
    // agree.
    if (audioButton->getTag() != kAudioOff) {
        audioButton->setNormalImage(Utils::createSprite(kSoundOffFrame));
        audioButton->setTag(kAudioOff);
        // The current pair is saved before the two writes that switch it off; in the other order
        // two offs would be remembered.
        store->setBoolForKey(SavedKeys::SAVED_MUTE_SOUND,
                             store->getBoolForKey(SavedKeys::SAVED_SOUND, true));
        store->setBoolForKey(SavedKeys::SAVED_MUTE_MUSIC,
                             store->getBoolForKey(SavedKeys::SAVED_MUSIC, true));
        store->setBoolForKey(SavedKeys::SAVED_SOUND, false);
        store->setBoolForKey(SavedKeys::SAVED_MUSIC, false);
        Utils::stopMusic();
    } else {
        audioButton->setNormalImage(Utils::createSprite(kSoundOnFrame));
        audioButton->setTag(kAudioOn);
        // Remembered sound on and music off gives sound = on || on and music = off || off, the
        // same pair again. Two offs turn into two ons, and so does a pair that was never saved,
        // because both reads default to true.
        const bool ms = store->getBoolForKey(SavedKeys::SAVED_MUTE_SOUND, true);
        const bool mm = store->getBoolForKey(SavedKeys::SAVED_MUTE_MUSIC, true);
        // The pair remembered at switch-off comes back; two offs would leave no audio at all.
        store->setBoolForKey(SavedKeys::SAVED_SOUND, ms || !mm);
        store->setBoolForKey(SavedKeys::SAVED_MUSIC, mm || !ms);
        Utils::playLevelMusic(Utils::sharedUtils()->currentLevel, true);
    }
    // Covers both branches, so the new settings and the remembered pair are written out together.
    store->flush();
}
