#pragma once

#include "ui/GenericAlert.h"

// Asks the player to accept the terms of use and the privacy policy before the daily rewards
// start. Accepting (the button, or a tap on the dimmed backdrop) stores the acceptance and asks
// the Java side for consent to data use; the two links open their pages and leave it open.
class AcceptAlert : public GenericAlert {
public:
    static constexpr float kLinkScale = 0.8f;

    // The main menu adds it at drawing order 15.
    static AcceptAlert* createAcceptAlert();

    void acceptAlert(int tag);
    void gotoTerms();
    void gotoPolicy();

    engine::MenuItemSprite* termsButton = nullptr;
    engine::MenuItemSprite* policyButton = nullptr;

protected:
    AcceptAlert() = default;

private:
    bool initAcceptAlert();
};
