#pragma once

#include "ui/GenericAlert.h"

// The main menu's "do you really want to quit" popup: Cancel, and the quit button that ends the
// application.
class QuitAlert : public GenericAlert {
public:
    static QuitAlert* createQuitAlert();

    // The quit button: ends the application in order, unless the click guard refuses.
    void yesPressed(engine::Ref* sender);
    // The main menu's Back key: reports the refusal, then closes as the frame does.
    virtual void closeAlert(int action);
    using GenericAlert::closeAlert;

    engine::MenuItemSprite* quitButton = nullptr;

protected:
    QuitAlert() = default;
    bool initQuitAlert();
};
