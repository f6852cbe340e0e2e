// The common popup frame: slide-in, the virtual close with its click guard, and the way out.
#include "ui/GenericAlert.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "tests/ui/UiTestBase.h"

namespace tolvane::test {
namespace {

// Sees every close the frame routes through the virtual call.
class TagRecordingAlert : public GenericAlert {
public:
    // Two-phase construction: the object is built, initialised, and handed to the autorelease pool
    // only once the init has succeeded. A failed init deletes it here and yields null. The caller
    // owns no reference, so the alert must get a parent or a RefPtr before the pool drains.
    static TagRecordingAlert* create() {
        auto* alert = new TagRecordingAlert();
        if (!alert->initGenericAlert("T", "text", "OK")) {
            delete alert;
            return nullptr;
        }
        alert->autorelease();
        return alert;
    }
    // Records first and forwards afterwards, so a close that the click guard then refuses would
    // still show up in the lists. The forward keeps the real closing behaviour, which the test
    // checks through the parent.
    void closeAlert(engine::Ref* sender, int tag) override {
        tags.push_back(tag);
        senders.push_back(sender);
        GenericAlert::closeAlert(sender, tag);
    }
    // Filled in step with senders: the same index in both lists describes the same call.
    std::vector<int> tags;
    std::vector<engine::Ref*> senders;
};

class GenericAlertTest : public UiTestBase {
protected:
    // Uses EXPECT because ASSERT can't be used in a function that returns a value. The pointer is
    // not retained, so a test that looks at the alert after its slide-out must hold a RefPtr.
    GenericAlert* show() {
        GenericAlert* alert = GenericAlert::createGenericAlert("TITLE", "Some text", "OK");
        EXPECT_NE(alert, nullptr);
        scene_->addChild(alert);
        return alert;
    }
    // A point on the main button once the panel has slid in.
    engine::Vec2 buttonPoint() const { return {window().width / 2.0f, 70.0f}; }
};

TEST_F(GenericAlertTest, PanelSlidesUpFromBelowInAFifthOfASecond) {
    GenericAlert* alert = show();
    EXPECT_FLOAT_EQ(alert->panel->getPositionY(), -window().height);
    // Half of the 0.2 s slide, so the panel has to be strictly between its start at minus the
    // window height and its rest at zero.
    step(6); // 0.1 s
    EXPECT_LT(alert->panel->getPositionY(), 0.0f);
    EXPECT_GT(alert->panel->getPositionY(), -window().height);
    // Brings the total to 0.25 s, just past the end of the slide.
    stepSeconds(0.15);
    EXPECT_EQ(alert->panel->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(alert->titleLabel->getString(), "TITLE");
    EXPECT_EQ(alert->textLabel->getString(), "Some text");
    EXPECT_EQ(alert->buttonLabel->getString(), "OK");
    EXPECT_EQ(alert->backdrop->getOpacity(), GenericAlert::kBackdropAlpha);
}

TEST_F(GenericAlertTest, ButtonAndBackdropReachTheVirtualCloseWithTheirTags) {
    struct Case {
        const char* name;
        bool onButton;
        int tag;
    };
    for (const Case& c : {Case{"button", true, 1}, Case{"backdrop", false, 0}}) {
        SCOPED_TRACE(c.name);
        TagRecordingAlert* alert = TagRecordingAlert::create();
        ASSERT_NE(alert, nullptr);
        // At the end of the slide-out the alert leaves its parent; this reference keeps it alive
        // so that getParent can still be asked.
        engine::RefPtr<TagRecordingAlert> keep(alert);
        scene_->addChild(alert);
        stepSeconds(0.3);
        pastClickGuard();
        const engine::Vec2 at = c.onButton ? buttonPoint() : engine::Vec2(15.0f, 15.0f);
        tap(at.x, at.y);
        // Asserts rather than expects, because the next check reads senders[0] and needs exactly
        // one recorded call.
        ASSERT_EQ(alert->tags, std::vector<int>{c.tag});
        EXPECT_EQ(alert->senders[0], c.onButton ? static_cast<engine::Ref*>(alert->mainButton)
                                                : static_cast<engine::Ref*>(alert->backdropItem));
        stepSeconds(0.3);
        EXPECT_EQ(alert->getParent(), nullptr) << "closed like the button";
    }
}

TEST_F(GenericAlertTest, TwoPressesWithinTheClickDelayStartOneSlideOut) {
    GenericAlert* alert = show();
    engine::RefPtr<GenericAlert> keep(alert);
    stepSeconds(0.3);
    pastClickGuard();
    tap(buttonPoint().x, buttonPoint().y);
    step(3); // 0.05 s later
    tap(buttonPoint().x, buttonPoint().y);
    EXPECT_TRUE(alert->isClosing());
    // Now 0.15 s after the first tap: the panel is moving but has not left. Another 0.2 s finishes
    // the slide, and the single close sound shows that the second tap started nothing.
    stepSeconds(0.1);
    EXPECT_NE(alert->getParent(), nullptr) << "still sliding out";
    EXPECT_LT(alert->panel->getPositionY(), 0.0f);
    stepSeconds(0.2);
    EXPECT_EQ(alert->getParent(), nullptr);
    EXPECT_EQ(played("sfx_menu_close.mp3"), 1u);
}

TEST_F(GenericAlertTest, APressRefusedByTheClickGuardClosesNothing) {
    GenericAlert* alert = show();
    stepSeconds(0.3);
    // Setting the time directly puts the guard into its refusing state without pressing another
    // button first.
    Utils::sharedUtils()->lastClickTime = Utils::hiresTime(); // a click was just accepted
    alert->closeAlert(alert->mainButton, GenericAlert::kTagMainButton);
    // Long enough for a slide-out to have finished, had one begun.
    stepSeconds(0.5);
    EXPECT_FALSE(alert->isClosing());
    EXPECT_EQ(alert->getParent(), scene_);
    EXPECT_EQ(alert->panel->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(played("sfx_menu_close.mp3"), 0u);
}

TEST_F(GenericAlertTest, TheBackdropSwallowsTouchesMeantForTheSceneBelow) {
    bool below = false;
    auto* under = engine::MenuItemSprite::create(
        engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 100, 100), nullptr,
        [&below](engine::Ref*) { below = true; });
    // The same point is tapped below, and the menu is added before the popup, so it lies
    // underneath.
    under->setPosition(60.0f, 60.0f);
    scene_->addChild(engine::Menu::create(under));
    show();
    stepSeconds(0.3);
    pastClickGuard();
    tap(60.0f, 60.0f);
    EXPECT_FALSE(below);
}

} // namespace
} // namespace tolvane::test
