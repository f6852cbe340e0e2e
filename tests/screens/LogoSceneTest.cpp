/*
 * Checks the start-up logo: the order of its fades, the sheets decoding behind it and the change
 * to the menu after three seconds. The texture and frame caches are emptied before the logo is
 * created, so the decoding has to come from the logo itself. Frames are then stepped to chosen
 * moments, where opacities, caches and the running scene are compared. The caches are shared with
 * the other tests, so the fixture fills them again at the end.
 */
#include "screens/LogoScene.h"

#include "ScreensTestBase.h"
#include "actors/GameSheets.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "platform/AdsHandler.h"
#include "screens/MenuScene.h"
#include "services/SavedKeys.h"

#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

// Starts with empty caches, as a launch does: the logo is what starts the sheets decoding.
class LogoSceneTest : public ScreensTestBase {
protected:
    void SetUp() override {
        ScreensTestBase::SetUp();
        dropSheets();
        AdsHandler::purgeShared();
        store()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1);
        store()->flush();
        scene = LogoScene::createScene();
        ASSERT_NE(scene, nullptr);
        logo = findByType<LogoScene>(scene);
        ASSERT_NE(logo, nullptr);
        director()->replaceScene(scene);
        // This frame already counts towards the logo's running time, which is why the timeline
        // test starts at 1/60 s.
        step();
    }
    // The reload has to come last, since dropSheets destroys both caches and would throw away
    // sheets loaded before it.
    void TearDown() override {
        AdsHandler::purgeShared();
        ScreensTestBase::TearDown();
        dropSheets();
        GameSheets::load(); // the suite's other tests find the sheets as the fixture left them
    }
    // The pool is cleared first, so that objects waiting in it give up their references to frames
    // and textures before the caches go.
    static void dropSheets() {
        engine::AutoreleasePool::current()->clear();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
    }

    // An opacity in the middle of a fade.
    static constexpr int kPart = -1;
    // kPart accepts 1 to 254. As -1 it lies outside the range of an opacity and cannot be mistaken
    // for one.
    static bool matches(uint8_t opacity, int expected) {
        return expected == kPart ? opacity > 0 && opacity < 255 : opacity == expected;
    }

    engine::Scene* scene = nullptr;
    LogoScene* logo = nullptr;
};

TEST_F(LogoSceneTest, FollowsItsTimelineThenBecomesTheMenuAtThreeSeconds) {
    ASSERT_NE(logo->loadingText, nullptr);
    EXPECT_EQ(logo->loadingText->getString(), LocalizedString("0101", "Loading ..."));
    EXPECT_LT(logo->firstLogo->getLocalZOrder(), 2);
    EXPECT_GT(logo->frontCover->getLocalZOrder(), logo->backCover->getLocalZOrder());
    const struct {
        double at;
        int first, front, second, text;
    } timeline[] = {
        {0.25, 255, 255, 0, 0},   {1.15, 255, 255, 0, 0}, {1.30, kPart, 255, 0, 0},
        {1.50, 0, kPart, 0, 0},   {1.65, 0, 0, 0, 0},     {1.75, 0, 0, 0, 0},
        {1.90, 0, 0, kPart, 0},   {2.05, 0, 0, 255, 0},   {2.15, 0, 0, 255, 0},
        {2.30, 0, 0, 255, kPart}, {2.45, 0, 0, 255, 255}, {2.95, 0, 0, 255, 255},
    };
    double now = 1.0 / 60.0;
    for (const auto& row : timeline) {
        // The rows hold times since the start, while stepSeconds takes a duration: from 0.25 to
        // 1.15 it steps 0.9 s.
        stepSeconds(row.at - now);
        now = row.at;
        EXPECT_TRUE(matches(logo->firstLogo->getOpacity(), row.first)) << row.at;
        EXPECT_TRUE(matches(logo->frontCover->getOpacity(), row.front)) << row.at;
        EXPECT_TRUE(matches(logo->secondLogo->getOpacity(), row.second)) << row.at;
        EXPECT_TRUE(matches(logo->loadingText->getOpacity(), row.text)) << row.at;
        EXPECT_EQ(runningScene(), scene) << row.at;
    }
    EXPECT_EQ(logo->backCover->getOpacity(), 255);
    // Goes from 2.95 to 3.05 s, just across the moment of the change.
    stepSeconds(0.1);
    engine::Node* menu = runningScene()->getChildByTag(MenuScene::kTag);
    ASSERT_NE(dynamic_cast<MenuScene*>(menu), nullptr); // at once, no transition
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    // The advertising layer is asked for an interstitial and a video for the menu.
    AdsHandler* ads = AdsHandler::getShared();
    EXPECT_EQ(ads->loadListener, static_cast<AdsListener*>(dynamic_cast<MenuScene*>(menu)));
    size_t interstitials = 0;
    for (const auto& call : java->calls) {
        interstitials += call.method == "requestInterstitial" ? 1 : 0;
    }
    EXPECT_EQ(interstitials, 1u);
}

TEST_F(LogoSceneTest, TheSheetsDecodeDuringTheLogoAndTheMenuTakesThem) {
    auto* textures = engine::TextureCache::getInstance();
    // After a single frame the count still equals the number of sheets: they have been requested
    // and none is finished.
    EXPECT_EQ(textures->getDecodingCount(), static_cast<size_t>(GameSheets::kCount));
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("cave.png"));
    stepSeconds(3.1);
    ASSERT_NE(runningScene()->getChildByTag(MenuScene::kTag), nullptr);
    EXPECT_EQ(textures->getDecodingCount(), 0u);
    for (int i = 0; i < GameSheets::kCount; ++i) {
        EXPECT_NE(textures->getTextureForKey(GameSheets::textureName(i)), nullptr) << i;
    }
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("cave.png"));
}

} // namespace
} // namespace tolvane::test
