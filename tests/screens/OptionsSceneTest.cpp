/*
 * Opens the options page over another scene and presses its buttons as a player would, then reads
 * the result from the store, the audio and analytics recorders and the recorded Java calls. The
 * fixture waits for the rows to fly in before a test starts, except where the flight itself is
 * measured. A language press rebuilds the contents of the same page object, so buttons must be
 * read from the page again after it. The last test checks the language order alone, without a
 * page.
 */
#include "screens/OptionsScene.h"

#include "ScreensTestBase.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/system/FileUtils.h"
#include "services/SavedKeys.h"
#include "ui/ToastAlert.h"

#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

// Holds the page under test. open() must come before press(), and anything the page reads while it
// is built, such as stored switches or the language, must be set before open().
class OptionsSceneTest : public ScreensTestBase {
protected:
    // A finished move lands within float rounding of its target.
    static void expectAt(engine::Vec2 got, engine::Vec2 want) {
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
    }
    void TearDown() override {
        ToastAlert::finalize();
        ScreensTestBase::TearDown();
    }

    // Opens the page and waits until every row has arrived.
    void open(double settleSeconds = 2.1) {
        // The toast has to exist before the page is used, since a language press makes it again.
        // TearDown drops it.
        ToastAlert::initialize();
        scene = OptionsScene::createScene();
        ASSERT_NE(scene, nullptr);
        // The reference keeps the scene, and with it the page, alive after Back pops it, until the
        // next open() or the end of the test.
        keep_ = scene;
        push(scene);
        page = findByType<OptionsScene>(scene);
        ASSERT_NE(page, nullptr);
        stepSeconds(settleSeconds);
    }
    // The visibility check matters because each switch is a pair of buttons in one place: a tap on
    // the hidden one would land on its partner. The step afterwards lets the press take effect
    // before the test looks.
    void press(engine::MenuItemSprite* button) {
        ASSERT_TRUE(button->isVisible());
        tapNode(button);
        step();
    }
    // Returns the text of the first label child. A button without one gives an empty string, so
    // the comparison fails instead of crashing.
    static std::string caption(engine::MenuItemSprite* button) {
        for (engine::Node* child : button->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                return label->getString();
            }
        }
        return {};
    }
    int storedLanguage() {
        return store()->getIntegerForKey(SavedKeys::SAVED_LANGUAGE, SavedKeys::DEFAULT_LANGUAGE);
    }

    engine::Scene* scene = nullptr;
    OptionsScene* page = nullptr;

private:
    engine::RefPtr<engine::Scene> keep_;
};

TEST_F(OptionsSceneTest, SoundSwitchShowsAndStoresTheOtherState) {
    // Stored as off, so the OFF button is the one shown: a button names the present state, and
    // pressing it changes to the other.
    store()->setBoolForKey(SavedKeys::SAVED_SOUND, false);
    store()->flush();
    open();
    EXPECT_TRUE(page->soundOffButton->isVisible());
    EXPECT_FALSE(page->soundOnButton->isVisible());
    EXPECT_EQ(caption(page->soundOffButton), "Audio OFF");

    press(page->soundOffButton);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check. The later reads of the switches do the same.
    EXPECT_TRUE(store()->getBoolForKey(SavedKeys::SAVED_SOUND, false));
    EXPECT_TRUE(page->soundOnButton->isVisible());
    EXPECT_FALSE(page->soundOffButton->isVisible());
    EXPECT_EQ(caption(page->soundOnButton), "Audio ON");
    EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect), 0u); // the toggle is silent

    press(page->soundOnButton);
    EXPECT_FALSE(store()->getBoolForKey(SavedKeys::SAVED_SOUND, true));
    EXPECT_TRUE(page->soundOffButton->isVisible());
}

TEST_F(OptionsSceneTest, MusicSwitchPausesAndRestartsTheMenuMusic) {
    open();
    ASSERT_TRUE(page->musicOnButton->isVisible());
    press(page->musicOnButton);
    EXPECT_FALSE(store()->getBoolForKey(SavedKeys::SAVED_MUSIC, true));
    EXPECT_TRUE(page->musicOffButton->isVisible());
    EXPECT_EQ(audio->count(AudioRecorder::Op::PauseMusic), 1u);

    // Cleared so that the music found below can only come from the second press.
    audio->clear();
    press(page->musicOffButton);
    EXPECT_TRUE(store()->getBoolForKey(SavedKeys::SAVED_MUSIC, false));
    EXPECT_TRUE(page->musicOnButton->isVisible());
    EXPECT_EQ(audio->lastMusic(), "music_main.mp3");
    EXPECT_TRUE(audio->isMusicPlaying());
    // Stays false if no music was started, and otherwise takes the flag of the last start.
    bool looping = false;
    for (const auto& call : audio->calls()) {
        if (call.op == AudioRecorder::Op::PlayMusic) {
            looping = call.loop;
        }
    }
    EXPECT_TRUE(looping);
}

TEST_F(OptionsSceneTest, EightLanguagePressesWalkTheCycleBackToEnglish) {
    // Fixes the start of the cycle. From 0 the presses give 2, 3, 4, 5, 11, 7, 12 and 0 again, so
    // the numbers are not in plain order.
    ForceLanguage(0);
    open();
    const std::pair<int, const char*> expected[] = {
        {2, "fr"}, {3, "it"}, {4, "de"}, {5, "es"}, {11, "pt"}, {7, "ru"}, {12, "ar"}, {0, "en"},
    };
    for (const auto& [number, code] : expected) {
        // Kept only to compare addresses. The old button may be gone after the press, so it must
        // not be used.
        engine::MenuItemSprite* before = page->languageButton;
        press(page->languageButton);
        EXPECT_EQ(storedLanguage(), number);
        EXPECT_EQ(Utils::sharedUtils()->languageCode, code);
        // The page was built again, in the new language, at rest at once: no row is away
        // flying in while the player reads it.
        EXPECT_NE(page->languageButton, before);
        EXPECT_EQ(caption(page->languageButton), LocalizedString("0313", "English")) << code;
        EXPECT_EQ(page->titleLabel->getString(), LocalizedString("0104", "OPTIONS"));
        step();
        EXPECT_TRUE(page->pageMenu->isVisible());
        // Rows that fly in start a full screen width away from their place, so a position between
        // 0 and the width shows that they did not start over.
        for (const engine::Node* row : {page->policyButton, page->termsButton}) {
            EXPECT_GT(row->getPositionX(), 0.0f) << code;
            EXPECT_LT(row->getPositionX(), director()->getVisibleSize().width) << code;
        }
        stepSeconds(0.2); // past the click guard
    }
    // The loop compares with the strings of the current language; this pins the literal text at
    // the end of the cycle.
    EXPECT_EQ(caption(page->languageButton), "English");
}

TEST_F(OptionsSceneTest, AStoredLanguageOfOneLeadsToEnglish) {
    store()->setIntegerForKey(SavedKeys::SAVED_LANGUAGE, 1);
    store()->flush();
    open();
    EXPECT_EQ(caption(page->languageButton), "English"); // 1 reads as English
    // 1 is not part of the cycle, so the press leads to 0 and not to 2. The caption stays the
    // same, and only the next press moves on to 2.
    press(page->languageButton);
    EXPECT_EQ(storedLanguage(), 0);
    EXPECT_EQ(caption(page->languageButton), "English");
    stepSeconds(2.1);
    press(page->languageButton);
    EXPECT_EQ(storedLanguage(), 2);
}

TEST_F(OptionsSceneTest, TheToastIsMadeAgainUnderTheNewLanguage) {
    ForceLanguage(7); // Russian; Arabic comes next
    open();
    press(page->languageButton);
    ASSERT_EQ(storedLanguage(), 12);
    ToastAlert* toast = ToastAlert::getInstance();
    ASSERT_NE(toast, nullptr);
    // The new toast exists but is attached to nothing until it is shown.
    EXPECT_EQ(toast->getParent(), nullptr);
    ASSERT_TRUE(toast->showToastAlert(LocalizedString("0101", "Loading ...")));
    EXPECT_EQ(toast->messageLabel->getFontFile(), "fonts/A_Nefel_Botan.ttf");
    EXPECT_EQ(caption(page->languageButton), "\u0627\u0644\u0639\u0631\u0628\u064a\u0629");
    EXPECT_EQ(page->creditsLabel->getFontFile(), "fonts/A_Nefel_Botan.ttf");
}

TEST_F(OptionsSceneTest, RowsFlyInOneAfterAnotherAndTheMenuWaitsHalfASecond) {
    // No settling time, so the steps below measure from the moment the page opens.
    open(0.0);
    const engine::Size w = director()->getVisibleSize();
    stepSeconds(0.45);
    EXPECT_FALSE(page->pageMenu->isVisible());
    // The Back button is in place but cannot be pressed yet.
    const engine::Rect back = page->backButton->getBoundingBox();
    tap(back.getMidX(), back.getMidY());
    step();
    // Had the tap reached the Back button, the opener would be running by now.
    EXPECT_EQ(runningScene(), scene);
    // Each row waits one screen width outside its column: 1.7 flies in to 0.7, and -0.7 to 0.3.
    // The columns alternate from row to row, and the rows are 45 apart, from 160 below the top to
    // 430.
    expectAt(page->soundOnButton->getPosition(), engine::Vec2(1.7f * w.width, w.height - 160));
    expectAt(page->musicOnButton->getPosition(), engine::Vec2(-0.7f * w.width, w.height - 205));
    stepSeconds(0.05);
    EXPECT_TRUE(page->pageMenu->isVisible());

    stepSeconds(1.35); // 1.9 s: the last row is still on its way
    // The margin of 1 is far wider than the rounding allowed by expectAt, so this row is truly
    // still moving.
    EXPECT_GT(page->moreGamesButton->getPositionX(), 0.7f * w.width + 1.0f);
    expectAt(page->inviteButton->getPosition(), engine::Vec2(0.3f * w.width, w.height - 385));
    stepSeconds(0.15); // 2.05 s
    expectAt(page->moreGamesButton->getPosition(), engine::Vec2(0.7f * w.width, w.height - 430));
    expectAt(page->soundOffButton->getPosition(), engine::Vec2(0.7f * w.width, w.height - 160));
    expectAt(page->policyButton->getPosition(), engine::Vec2(0.3f * w.width, w.height - 295));
    expectAt(page->termsButton->getPosition(), engine::Vec2(0.7f * w.width, w.height - 340));
    expectAt(page->languageButton->getPosition(), engine::Vec2(0.7f * w.width, w.height - 250));
    EXPECT_EQ(page->creditsLabel->getOpacity(), 255);
}

TEST_F(OptionsSceneTest, LinksOpenTheirPagesThroughTheJavaSide) {
    store()->setIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 4);
    // Language 2 is French, which is why the addresses below contain fr.
    ForceLanguage(2);
    open();
    press(page->policyButton);
    press(page->termsButton);
    press(page->moreGamesButton);
    const std::vector<std::string> urls = urlsOpened();
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0], "https://www.example.com/fr/privacy");
    EXPECT_EQ(urls[1], "https://www.example.com/fr/terms");
    // rfind with position 0 matches only at the very start, so this is a prefix test. The rest of
    // the address is left open.
    EXPECT_EQ(urls[2].rfind("https://", 0), 0u);
    EXPECT_EQ(analytics.last("MoreGamesEnter")->at("maxlev"), "4");

    // The invitation is a Java call of its own and adds no address.
    press(page->inviteButton);
    EXPECT_EQ(java->count("invite"), 1u);
    EXPECT_EQ(analytics.last("InviteFriendsEnter")->at("maxlev"), "4");
    // In order of the presses: policy, terms, more games, invite. More games has a sound of its
    // own.
    EXPECT_EQ(audio->effectsPlayed(),
              (std::vector<std::string>{"sfx_push_button.mp3", "sfx_push_button.mp3",
                                        "sfx_menu_open.mp3", "sfx_push_button.mp3"}));
    EXPECT_EQ(runningScene(), scene); // links leave the page open
}

TEST_F(OptionsSceneTest, ALinkThatIsNotAWebPageIsNotOpened) {
    // A language file without the address gives the key itself; that goes nowhere.
    auto* files = engine::FileUtils::getInstance();
    // The search paths are shared by the whole process, so they are put back before the test ends;
    // otherwise later tests would read this short language file.
    const std::vector<std::string> saved = files->getSearchPaths();
    const std::string dir = writablePath() + "/lang";
    files->createDirectory(dir);
    ASSERT_TRUE(files->writeStringToFile("\"0104\" = \"OPTIONS\";\n", dir + "/Localized_en"));
    // true puts the directory at the front, so this file is found before the regular one. It must
    // be in place before the language is set.
    files->addSearchPath(dir, true);
    ForceLanguage(0);
    open();
    press(page->policyButton);
    press(page->termsButton);
    files->setSearchPaths(saved);
    EXPECT_TRUE(urlsOpened().empty());
}

TEST_F(OptionsSceneTest, BackButtonAndBackKeyPopThePage) {
    open();
    press(page->backButton);
    EXPECT_EQ(runningScene(), opener);
    EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect, "sfx_menu_close.mp3"), 1u);

    // A new page is opened for the key. The recorder is not cleared in between, so the count of
    // close sounds goes from 1 to 2.
    open();
    key(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    EXPECT_EQ(runningScene(), opener);
    EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect, "sfx_menu_close.mp3"), 2u);
}

// A static function of one number, so it needs no fixture. The first eight pairs are the cycle;
// the numbers outside it (-1, 1, 6, 13) all lead to 0.
TEST(OptionsLanguageCycle, NextLanguage) {
    const std::pair<int, int> cases[] = {{0, 2},  {2, 3},  {3, 4},  {4, 5}, {5, 11}, {11, 7},
                                         {7, 12}, {12, 0}, {-1, 0}, {1, 0}, {6, 0},  {13, 0}};
    for (const auto& [from, to] : cases) {
        EXPECT_EQ(OptionsScene::nextLanguage(from), to) << from;
    }
}

} // namespace
} // namespace tolvane::test
