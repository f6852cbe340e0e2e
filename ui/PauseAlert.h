#pragma once

#include "ui/GenericAlert.h"

#include <map>
#include <string>

// The level's pause popup: Continue, and a row of Abort, Replay, Help and the audio switch.
// It reports back by posting kUnpauseNotification when it closes.
class PauseAlert : public GenericAlert {
public:
    static constexpr const char* kUnpauseNotification = "notif_unpause_game";
    static constexpr int kCodeAbort = 11;
    static constexpr int kCodeReplay = 12;
    static constexpr int kCodeHelp = 13;
    static constexpr int kCodeAudio = 14;
    static constexpr float kSlotGap = 10.0f;   // points between the buttons of the row
    static constexpr float kSceneSlide = 0.5f; // seconds

    static PauseAlert* createPauseAlert();

    // Every button of the popup, by its code.
    void closeAlert(engine::Ref* sender, int action) override;

    engine::MenuItemSprite* abortButton = nullptr;
    engine::MenuItemSprite* replayButton = nullptr;
    engine::MenuItemSprite* helpButton = nullptr;
    engine::MenuItemSprite* audioButton = nullptr; // its tag: 1 audio on, 0 off

protected:
    PauseAlert() = default;
    bool initPauseAlert();

private:
    void addButtonRow();
    void toggleAudio();
    void abortToMenu(const std::map<std::string, std::string>& params);
    // True when the click was accepted (the new level is on its way).
    bool replayLevel(const std::map<std::string, std::string>& params);
    void openHelp(const std::map<std::string, std::string>& params);
    // The frame's close, then the unpause for the level, when the close goes ahead.
    void closeAndResume(engine::Ref* sender, int action);
    void postUnpause();
};
