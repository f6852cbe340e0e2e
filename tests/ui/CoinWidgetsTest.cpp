// The loading overlay, the coin box and the coin reward burst.
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/system/UserDefault.h"
#include "services/SavedKeys.h"
#include "tests/ui/UiTestBase.h"
#include "ui/CrystalsAnim.h"
#include "ui/CrystalsBox.h"
#include "ui/LoadingAnim.h"

namespace tolvane::test {
namespace {

// Coin balances go through the stored value, as in the game, so a test sees what a widget really
// saved and not just what it displays.
class CoinWidgetsTest : public UiTestBase {
protected:
    static void storeCoins(int coins) {
        engine::UserDefault::getInstance()->setIntegerForKey(SavedKeys::SAVED_COINS, coins);
    }
    static int storedCoins() {
        return engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_COINS, 0);
    }
    // Coins the burst has thrown so far.
    static size_t coinsIn(const CrystalsAnim* anim) {
        // A child has to match in both z-order and type, which leaves out the burst's label and
        // other decoration. Thrown coins are counted for as long as they remain children.
        size_t n = 0;
        for (engine::Node* child : anim->getChildren()) {
            n += child->getLocalZOrder() == CrystalsAnim::kCoinZ &&
                         dynamic_cast<engine::Sprite*>(child)
                     ? 1
                     : 0;
        }
        return n;
    }
};

TEST_F(CoinWidgetsTest, TheLoadingOverlayCallsBackExactlyOnceAfterOneSecond) {
    int calls = 0;
    LoadingAnim* anim = LoadingAnim::createLoadingAnim([&calls] { ++calls; });
    ASSERT_NE(anim, nullptr);
    // The overlay removes itself from the scene; this reference keeps it alive for the checks and
    // the late call that follow.
    engine::RefPtr<LoadingAnim> keep(anim);
    scene_->addChild(anim);
    // The two steps bracket the second: nothing at 0.95 s, done at 1.05 s.
    stepSeconds(0.95);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(anim->getParent(), scene_);
    stepSeconds(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(anim->getParent(), nullptr);
    anim->closeAnim(); // a late second close runs nothing
    stepSeconds(1.0);
    EXPECT_EQ(calls, 1);
}

// An empty std::function throws when called, so the overlay has to get through its end without
// calling it.
TEST_F(CoinWidgetsTest, TheLoadingOverlayWithoutACallbackOnlyRemovesItself) {
    LoadingAnim* anim = LoadingAnim::createLoadingAnim({});
    ASSERT_NE(anim, nullptr);
    engine::RefPtr<LoadingAnim> keep(anim);
    scene_->addChild(anim);
    stepSeconds(1.1);
    EXPECT_EQ(anim->getParent(), nullptr);
}

TEST_F(CoinWidgetsTest, TheCoinBoxShowsTheBalanceAndPulsesOnlyWhenPressable) {
    storeCoins(1234);
    CrystalsBox* box = CrystalsBox::createCrystalsBox(true);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->countLabel->getString(), "1234");
    EXPECT_TRUE(box->isEnabled());
    ASSERT_NE(box->plusSign, nullptr);
    // The box pulses as part of the scene, so it is added through a menu before time is stepped.
    scene_->addChild(engine::Menu::create(box));
    stepSeconds(1.0);
    // The plus sign is largest after one second and back to normal after two, so a full pulse
    // takes two seconds. The tolerance allows for the animation not landing exactly on a step.
    EXPECT_NEAR(box->plusSign->getScale(), CrystalsBox::kPulseScale, 0.02f);
    stepSeconds(1.0);
    EXPECT_NEAR(box->plusSign->getScale(), 1.0f, 0.02f);

    storeCoins(7);
    // The balance changed in storage behind the box's back; this call makes the label read it
    // again.
    box->updateCrystalBox();
    EXPECT_EQ(box->countLabel->getString(), "7");

    CrystalsBox* plain = CrystalsBox::createCrystalsBox(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_EQ(plain->plusSign, nullptr);
}

TEST_F(CoinWidgetsTest, TheBurstCreditsAtOnceOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool credit;
        int after;
    };
    for (const Case& c : {Case{"credit", true, 150}, Case{"no_credit", false, 100}}) {
        SCOPED_TRACE(c.name);
        storeCoins(100);
        CrystalsAnim* anim = CrystalsAnim::createCrystalsAnim("+50", 50, c.credit);
        ASSERT_NE(anim, nullptr);
        // The burst is never added to the scene and no time passes, so the 100 + 50 = 150 must
        // come from creation itself.
        EXPECT_EQ(storedCoins(), c.after) << "before the first tick";
        EXPECT_EQ(coinsIn(anim), 0u);
    }
}

TEST_F(CoinWidgetsTest, ABurstLeftAloneThrowsCoinsOnTwentyNineTicksAndGoesAfterAboutThreeSeconds) {
    CrystalsAnim* anim = CrystalsAnim::createCrystalsAnim("Daily reward", 50, false);
    ASSERT_NE(anim, nullptr);
    engine::RefPtr<CrystalsAnim> keep(anim);
    scene_->addChild(anim);
    // Checked before any time is stepped, so the chime belongs to the burst's appearance and not
    // to its coins.
    EXPECT_EQ(played("sfx_chimes.mp3"), 1u);
    // Ticks come every 0.1 s, so exactly one has passed, and a tick throws 1 to 6 coins.
    stepSeconds(0.15);
    const size_t first = coinsIn(anim);
    EXPECT_GE(first, 1u);
    EXPECT_LE(first, 6u);
    stepSeconds(2.9); // past 3.0 s: the thirtieth tick started the fade and made no coins
    const size_t total = coinsIn(anim);
    // Twenty-nine ticks of 1 to 6 coins give 29 to 174. Coins from the early ticks must still be
    // children to reach the lower bound.
    EXPECT_GE(total, 29u);
    EXPECT_LE(total, 174u);
    EXPECT_FALSE(anim->running);
    EXPECT_EQ(anim->getParent(), scene_) << "still fading";
    // The fade starts at about 3.0 s. The burst is still there at 3.15 s and gone at 3.25 s, and
    // throws nothing more meanwhile.
    stepSeconds(0.1);
    EXPECT_EQ(coinsIn(anim), total);
    EXPECT_EQ(anim->getParent(), scene_);
    stepSeconds(0.1);
    EXPECT_EQ(anim->getParent(), nullptr);
}

TEST_F(CoinWidgetsTest, ATapAnywhereEndsTheBurstAndTheCreditStays) {
    storeCoins(10);
    CrystalsAnim* anim = CrystalsAnim::createCrystalsAnim("+50", 50, true);
    ASSERT_NE(anim, nullptr);
    engine::RefPtr<CrystalsAnim> keep(anim);
    scene_->addChild(anim);
    stepSeconds(0.5);
    tap(5.0f, window().height - 5.0f);
    EXPECT_FALSE(anim->running);
    // No time is stepped after the tap: unlike the burst that runs out, a tapped one leaves at
    // once without a fade.
    EXPECT_EQ(anim->getParent(), nullptr);
    // 10 + 50, credited at creation; ending early neither takes it back nor pays it a second time.
    EXPECT_EQ(storedCoins(), 60);
}

} // namespace
} // namespace tolvane::test
