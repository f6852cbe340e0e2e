// The daily calendar, the options page in Arabic and the help book at page 5, drawn by the
// software renderer: a few pixels are checked where the picture must show something, and the
// frames are saved (in TOLVANE_PICTURE_DIR when set) for whoever wants to look at them.
#include "ScreensPictureTestBase.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "screens/HelpScene.h"
#include "screens/MenuScene.h"
#include "screens/OptionsScene.h"
#include "services/SavedKeys.h"
#include "ui/DailyLogin.h"
#include "ui/ToastAlert.h"

#include <gtest/gtest.h>
#include <vector>

namespace tolvane::test {
namespace {

class CalendarHelpOptionsPictureTest : public ScreensPictureTestBase {
protected:
    void TearDown() override {
        ToastAlert::finalize();
        ScreensPictureTestBase::TearDown();
    }
    // The middle of a node's drawn box, in the window.
    static engine::Vec2 worldCentre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    }
};

TEST_F(CalendarHelpOptionsPictureTest, TheDailyCalendarOnDayTwo) {
    store()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1);
    store()->setIntegerForKey(SavedKeys::SAVED_DELAY_REWARD, 1);
    store()->setIntegerForKey(SavedKeys::DAILY_LOGIN_START_DATE, Utils::getDaysFrom1900() - 1);
    store()->setIntegerForKey(SavedKeys::DAILY_LOGIN_NUM_DAYS, 1);
    store()->flush();
    director()->replaceScene(MenuScene::createScene());
    step();
    stepSeconds(1.0);
    DailyLogin* login = find<DailyLogin>();
    ASSERT_NE(login, nullptr);
    save("daily-calendar.png");

    std::vector<engine::Sprite*> icons;
    for (engine::Node* child : login->board->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
            sprite && !sprite->getChildren().size()) {
            icons.push_back(sprite);
        }
    }
    ASSERT_GE(icons.size(), 5u);
    for (int day = 0; day < 2; ++day) { // gold coins on the days reached
        const Rgb coin = pixel(worldCentre(icons[day]));
        EXPECT_GT(coin.r, 200) << day;
        EXPECT_GT(coin.g, 140) << day;
        EXPECT_LT(coin.b, 110) << day;
    }
    for (int day = 2; day < 5; ++day) { // purple question marks after them
        const Rgb question = pixel(worldCentre(icons[day]) + engine::Vec2(-12.0f, 0.0f));
        EXPECT_GT(question.b, question.g + 60) << day;
        EXPECT_GT(question.r, question.g + 30) << day;
    }
}

TEST_F(CalendarHelpOptionsPictureTest, TheOptionsPageInArabic) {
    ForceLanguage(12);
    ToastAlert::initialize();
    push(OptionsScene::createScene());
    auto* page = find<OptionsScene>();
    ASSERT_NE(page, nullptr);
    stepSeconds(2.2);
    save("options-ar.png");
    // The switches' green and the language button's yellow, beside their captions.
    const engine::Vec2 edge(-0.42f * page->soundOnButton->getBoundingBox().size.width, 0.0f);
    const Rgb on = pixel(centreOf(page->soundOnButton) + edge);
    EXPECT_GT(on.g, on.r + 40);
    EXPECT_GT(on.g, on.b + 40);
    const Rgb language = pixel(centreOf(page->languageButton) + edge);
    EXPECT_GT(language.r, 200);
    EXPECT_GT(language.g, 150);
    EXPECT_LT(language.b, 90);
}

TEST_F(CalendarHelpOptionsPictureTest, TheHelpBookAtPageFive) {
    push(HelpScene::createScene());
    auto* help = find<HelpScene>();
    ASSERT_NE(help, nullptr);
    stepSeconds(0.6);
    for (int page = 1; page <= 5; ++page) {
        tap(480.0f, 320.0f);
        stepSeconds(0.6);
    }
    ASSERT_EQ(help->pageCounter, 5);
    save("help-page-5.png");
    // The fifth picture lies on top of the collage, where it landed: its pale sky, not the
    // orange evening of the backdrop.
    engine::Sprite* picture = help->pictures[5];
    const engine::Vec2 sky =
        picture->getPosition() + engine::Vec2(0.0f, 0.35f * picture->getContentSize().height);
    const Rgb seen = pixel(sky);
    EXPECT_GT(seen.b, 200);
    EXPECT_GT(seen.g, 200);
    EXPECT_LT(seen.r, seen.b);
}

} // namespace
} // namespace tolvane::test
