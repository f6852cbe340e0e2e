// The terms popup: accepting by the button or the backdrop, and links that leave it open.
#include "ui/AcceptAlert.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/system/UserDefault.h"
#include "platform/WrapperX.h"
#include "services/LocalizedString.h"
#include "services/SavedKeys.h"
#include "tests/support/JavaCallRecorder.h"
#include "tests/ui/UiTestBase.h"

#include <memory>

namespace tolvane::test {
namespace {

// Opens one popup per test in SetUp, already slid in, and records the Java calls it causes.
// Accepting is observed in three places: the stored flag, the recorded calls and the popup's
// parent.
class AcceptAlertTest : public UiTestBase {
protected:
    void SetUp() override {
        UiTestBase::SetUp();
        ClearLocalizedCache();
        // The recorder must exist before the wrapper is created, and TearDown purges the wrapper
        // before dropping the recorder, so the wrapper never outlives what it calls into.
        java_ = std::make_unique<JavaCallRecorder>();
        WrapperX::sharedWrapperX();
        Utils::setAnalyticsBridge(&analytics_);
        open();
    }
    void open() {
        alert = AcceptAlert::createAcceptAlert();
        ASSERT_NE(alert, nullptr);
        keep_ = alert; // looked at after it has gone
        scene_->addChild(alert, 15);
        stepSeconds(0.3); // slid in
    }
    void TearDown() override {
        // Lets go of the popup first, while the wrapper and the scene are still there for whatever
        // its destruction touches.
        keep_.reset();
        WrapperX::purgeWrapperX();
        java_.reset();
        ClearLocalizedCache();
        UiTestBase::TearDown();
    }

    // The default of 0 makes a flag that was never stored read as not accepted.
    int accepted() {
        return engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_ACCEPT, 0);
    }
    // Still valid after the popup has closed, because keep_ holds a reference; the raw pointer
    // alone would dangle once the scene lets go.
    bool isOpen() const { return alert->getParent() == scene_; }
    void press(engine::Node* button) { tapNode(button); }
    // Keeps call order, so a test can check which page was opened first.
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const auto& call : java_->calls) {
            if (call.method == "openUrl") {
                out.push_back(std::get<std::string>(call.args.at(0)));
            }
        }
        return out;
    }

    AcceptAlert* alert = nullptr;
    std::unique_ptr<JavaCallRecorder> java_;
    engine::RefPtr<AcceptAlert> keep_;
};

TEST_F(AcceptAlertTest, ShowsTheTermsTextWithTwoLinksAboveAndBelowTheCentre) {
    EXPECT_EQ(alert->titleLabel->getString(), "");
    EXPECT_EQ(alert->textLabel->getString(),
              "By using this app, you agree to Marrowind's Terms of Use and Privacy Policy.");
    EXPECT_EQ(alert->buttonLabel->getString(), "Accept");
    EXPECT_EQ(alert->termsButton->getParent(), alert->buttonMenu);
    EXPECT_EQ(alert->policyButton->getParent(), alert->buttonMenu);
    // One height serves for both offsets, so the links sit 2 * h apart, evenly about the centre.
    const float h = alert->termsButton->getBoundingBox().size.height;
    EXPECT_EQ(alert->termsButton->getPosition(),
              engine::Vec2(window().width / 2.0f, window().height / 2.0f + h));
    EXPECT_EQ(alert->policyButton->getPosition(),
              engine::Vec2(window().width / 2.0f, window().height / 2.0f - h));
}

// The backdrop and the button both accept, store it, ask for consent and close.
TEST_F(AcceptAlertTest, TheBackdropAcceptsLikeTheButton) {
    // The first round uses the popup from SetUp. The second clears the flag and the recorded
    // calls, then opens a new popup, so both rounds expect the same single consent call.
    for (bool backdrop : {true, false}) {
        SCOPED_TRACE(backdrop ? "backdrop" : "button");
        if (!backdrop) {
            engine::UserDefault::getInstance()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 0);
            java_->clear();
            open();
            // Without this the press below could be refused because of the tap in the first round.
            pastClickGuard();
        }
        if (backdrop) {
            tap(30.0f, window().height - 30.0f); // the dimmed corner, clear of the panel's buttons
        } else {
            press(alert->mainButton);
        }
        EXPECT_EQ(accepted(), 1);
        EXPECT_EQ(java_->count("consentGDPR"), 1u);
        engine::UserDefault::destroyInstance(); // closed without a flush, as a killed app
        // This read goes through a newly created instance, so 1 here shows that the flag was
        // written out when the popup was accepted; the earlier read could have come from memory.
        EXPECT_EQ(accepted(), 1);
        stepSeconds(0.3);
        EXPECT_EQ(alert->getParent(), nullptr);
        // Sounds are not cleared between rounds, so the second close brings the count to 2.
        EXPECT_EQ(played("sfx_menu_close.mp3"), backdrop ? 1u : 2u);
    }
}

TEST_F(AcceptAlertTest, LinksOpenTheirPagesAndLeaveThePopupOpen) {
    press(alert->termsButton);
    // A second click within the guard's 0.1 s would be refused, and the privacy page would not
    // open.
    pastClickGuard();
    press(alert->policyButton);
    stepSeconds(0.3);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(accepted(), 0);
    EXPECT_EQ(java_->count("consentGDPR"), 0u);
    EXPECT_EQ(urls(), (std::vector<std::string>{"https://www.example.com/en/terms",
                                                "https://www.example.com/en/privacy"}));
    EXPECT_EQ(played("sfx_push_button.mp3"), 2u);
}

TEST_F(AcceptAlertTest, ATapRefusedByTheClickGuardStillAccepts) {
    // A true result also arms the guard, which is what makes the next press come too early.
    ASSERT_TRUE(Utils::clickDelayer()); // some button's click accepted just now
    press(alert->mainButton);           // within 0.1 s: refused by the guard
    stepSeconds(0.3);
    EXPECT_TRUE(isOpen());
    // The refused tap has stored the acceptance and asked for consent, but left the popup open.
    // Both are read before the second press, so they belong to this tap alone.
    EXPECT_EQ(accepted(), 1);
    EXPECT_EQ(java_->count("consentGDPR"), 1u);
    // The 0.3 s step has outlasted the guard, so this press closes the popup.
    press(alert->mainButton);
    stepSeconds(0.3);
    EXPECT_FALSE(isOpen());
}

} // namespace
} // namespace tolvane::test
