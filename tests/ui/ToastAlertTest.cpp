// The one transient message the level shows its hints with.
#include "engine/core/Clock.h"
#include "engine/scene/Label.h"
#include "tests/ui/UiTestBase.h"

namespace tolvane::test {
namespace {

class ToastAlertTest : public UiTestBase {
protected:
    void SetUp() override {
        UiTestBase::SetUp();
        ToastAlert::initialize();
    }
    ToastAlert* toast() const { return ToastAlert::getInstance(); }
    void show(const std::string& text) {
        ASSERT_TRUE(toast()->showToastAlert(text));
        scene_->addChild(toast());
    }
    void stepSeconds(double seconds) { step(static_cast<int>(seconds / kFrameSeconds + 0.5)); }
};

TEST_F(ToastAlertTest, OneInstanceUntilFinalized) {
    ToastAlert* first = toast();
    ASSERT_NE(first, nullptr);
    ToastAlert::initialize();
    EXPECT_EQ(toast(), first);
    ToastAlert::finalize();
    EXPECT_EQ(toast(), nullptr);
}

TEST_F(ToastAlertTest, SecondMessageWithinFiveSecondsIsRefused) {
    show("first");
    stepSeconds(3.0);
    EXPECT_FALSE(toast()->showToastAlert("second"));
    EXPECT_EQ(toast()->messageLabel->getString(), "first");
    // The message slides away by itself after five seconds.
    stepSeconds(3.0);
    EXPECT_FALSE(toast()->showing);
    EXPECT_EQ(toast()->getParent(), nullptr);
    EXPECT_TRUE(toast()->showToastAlert("third"));
    EXPECT_EQ(toast()->messageLabel->getString(), "third");
}

TEST_F(ToastAlertTest, SlidesUpToItsRestingPlace) {
    show("hello");
    EXPECT_LT(toast()->getPositionY(), 0.0f);
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(toast()->getPositionY(), ToastAlert::kRestY);
    EXPECT_FLOAT_EQ(toast()->getPositionX(), director()->getVisibleSize().width / 2.0f);
}

TEST_F(ToastAlertTest, TappedAwayAndShownAgainSoonAfter) {
    show("hello");
    stepSeconds(0.5);
    engine::Clock::advance(0.2); // past the click guard
    toast()->closeAlert(ToastAlert::kTagTapped);
    stepSeconds(0.5);
    EXPECT_FALSE(toast()->showing);
    stepSeconds(1.0);
    EXPECT_TRUE(toast()->showToastAlert("again"));
}

TEST_F(ToastAlertTest, ATimerFiringRightAfterAnAcceptedClickLeavesTheMessageUpUntilTapped) {
    show("hello");
    stepSeconds(4.95);
    ASSERT_TRUE(Utils::clickDelayer()); // some button elsewhere was pressed
    stepSeconds(0.1);                   // the five-second timer fires within the delay
    stepSeconds(1.0);
    EXPECT_TRUE(toast()->showing);
    EXPECT_EQ(toast()->getParent(), scene_);
    EXPECT_FLOAT_EQ(toast()->getPositionY(), ToastAlert::kRestY);
    // Still up after the five seconds, it gives way to the next message.
    EXPECT_TRUE(toast()->showToastAlert("next"));
    scene_->addChild(toast());
    EXPECT_EQ(toast()->messageLabel->getString(), "next");

    // A tap on the box slides it away.
    stepSeconds(0.5);
    pastClickGuard();
    tap(window().width / 2.0f, ToastAlert::kRestY + 20.0f);
    stepSeconds(0.5);
    EXPECT_FALSE(toast()->showing);
    EXPECT_EQ(toast()->getParent(), nullptr);
}

TEST_F(ToastAlertTest, FinalizeDetachesTheShownToast) {
    show("hello");
    engine::RefPtr<ToastAlert> held(toast());
    ToastAlert::finalize();
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(held->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace tolvane::test
