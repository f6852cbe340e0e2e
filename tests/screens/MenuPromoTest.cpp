// The menu's cross-promotion icon against a loopback server the test starts itself.
#include "ScreensTestBase.h"
#include "engine/core/Clock.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/system/FileUtils.h"
#include "platform/WrapperX.h"
#include "screens/MenuScene.h"
#include "services/PromoIcon.h"
#include "services/SavedKeys.h"
#include "tests/support/PromoTestServer.h"
#include "ui/ToastAlert.h"

#include <gtest/gtest.h>
#include <memory>

namespace tolvane::test {
namespace {

// Each test has a server of its own. A test saves an icon or leaves the store without one, sets
// what the server answers, opens the menu and pumps until the requests are done, then reads the
// button, the store and the server's request counters.
class MenuPromoTest : public ScreensTestBase {
protected:
    void SetUp() override {
        ScreensTestBase::SetUp();
        server = std::make_unique<PromoTestServer>();
        store()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1); // no terms popup in the way
        store()->flush();
    }
    void TearDown() override {
        ToastAlert::finalize();
        server.reset();
        ScreensTestBase::TearDown();
    }

    int now() { return static_cast<int>(Utils::lowresTime()); }
    // An icon saved by an earlier start and confirmed `age` seconds ago.
    void savedIcon(int64_t age) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(
            PromoTestServer::pngBytes(40, 40), PromoIcon::filePath()));
        // SAVED_ZUB_ICON holds the picture's address on the server and SAVED_ZUB_ICON_URL the path
        // of the local file, which are easy to mix up. SAVED_ZUB_URL is the page the icon leads
        // to.
        store()->setStringForKey(SavedKeys::SAVED_ZUB_ICON,
                                 server->url(PromoTestServer::kIconPath));
        store()->setStringForKey(SavedKeys::SAVED_ZUB_ICON_URL, PromoIcon::filePath());
        store()->setStringForKey(SavedKeys::SAVED_ZUB_URL, "https://games.example.com/next");
        store()->setIntegerForKey(SavedKeys::SAVED_ZUB_LAST_UPDATE, static_cast<int>(now() - age));
        store()->flush();
    }
    void openMenu() {
        menu = openMenuScene();
        ASSERT_NE(menu, nullptr);
    }
    // Answers come in while frames run, so the server is pumped together with the scene.
    bool settle() {
        return server->pump([this] { step(); });
    }

    std::unique_ptr<PromoTestServer> server;
    MenuScene* menu = nullptr;
};

// How old the saved icon is decides whether the menu shows it or fetches again.
TEST_F(MenuPromoTest, FiveDaysOnUnsignedValues) {
    struct Age {
        const char* name;
        int64_t age;
        bool fetches;
    };
    // Five days are 5 * 86400 = 432000 s, and that age itself still counts as fresh; one second
    // more fetches. A time in the future gives -3600, which wraps to a huge number when taken as
    // unsigned and therefore fetches as well.
    for (const Age a : {Age{"432000 s", 432000, false}, Age{"432001 s", 432001, true},
                        Age{"in the future", -3600, true}, Age{"just now", 0, false}}) {
        SCOPED_TRACE(a.name);
        // The server goes on counting across the rounds, so this round's requests are the
        // difference.
        const int before = server->configRequests();
        savedIcon(a.age);
        server->serveConfig(server->config()); // the same icon: confirmed, not downloaded
        openMenu();
        ASSERT_TRUE(settle());
        EXPECT_EQ(server->configRequests() - before, a.fetches ? 1 : 0);
        EXPECT_EQ(server->iconRequests(), 0);
        // Either way the saved picture ends up on the menu (confirmed after the fetch).
        ASSERT_NE(menu->zubButton, nullptr);
        EXPECT_EQ(menu->zubButton->getParent(), menu->buttonMenu);
        EXPECT_EQ(menu->zubButton->getPosition(), engine::Vec2(15.0f, 15.0f));
    }
}

TEST_F(MenuPromoTest, FirstStartFetchesShowsTheIconAndReportsIt) {
    store()->setIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 3);
    store()->flush();
    server->serveConfig(server->config());
    server->serveIcon(PromoTestServer::pngBytes(48, 48));
    openMenu();
    // No icon is saved yet, so the button cannot appear before the answers have come in.
    EXPECT_EQ(menu->zubButton, nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server->iconRequests(), 1);
    ASSERT_NE(menu->zubButton, nullptr);
    EXPECT_EQ(menu->zubButton->getContentSize(), engine::Size(48, 48));
    ASSERT_EQ(analytics.count("ZubUrl"), 1u);
    // The whole map is compared, so an additional parameter would fail the test as well.
    EXPECT_EQ(*analytics.last("ZubUrl"),
              (std::map<std::string, std::string>{{"value", "https://games.example.com/next"},
                                                  {"maxlev", "3"}}));
    EXPECT_NEAR(store()->getIntegerForKey(SavedKeys::SAVED_ZUB_LAST_UPDATE, 0), now(), 2);
}

TEST_F(MenuPromoTest, ANewPictureReplacesTheShownOne) {
    savedIcon(0);
    openMenu();
    ASSERT_NE(menu->zubButton, nullptr);
    EXPECT_EQ(menu->zubButton->getContentSize(), engine::Size(40, 40));
    engine::MenuItemSprite* button = menu->zubButton;

    // A later configuration names another picture.
    server->serveConfig(server->config("/zub_cdn/new.png"));
    server->serveIcon(PromoTestServer::pngBytes(64, 32), 200, "/zub_cdn/new.png");
    // The saved icon is fresh and the menu does not fetch by itself, so the test starts the fetch.
    Utils::handleJson(PromoServer::configAddress().c_str());
    ASSERT_TRUE(settle());
    // The button stays the same object and changes its image, from 40 x 40 to 64 x 32, so pointers
    // to it remain valid.
    EXPECT_EQ(menu->zubButton, button);
    EXPECT_EQ(menu->zubButton->getContentSize(), engine::Size(64, 32));
    EXPECT_EQ(analytics.count("ZubUrl"), 1u);
}

TEST_F(MenuPromoTest, ASavedPictureThatDoesNotLoadIsFetchedAgainNextTime) {
    savedIcon(0);
    ASSERT_TRUE(
        engine::FileUtils::getInstance()->writeStringToFile("broken", PromoIcon::filePath()));
    openMenu();
    EXPECT_EQ(menu->zubButton, nullptr);
    EXPECT_EQ(store()->getStringForKey(SavedKeys::SAVED_ZUB_ICON_URL, "x"), "");
    // The failed load does not start a fetch during the same opening; the next opening does,
    // although the saved time is still recent.
    EXPECT_EQ(server->configRequests(), 0);

    server->serveConfig(server->config());
    server->serveIcon(PromoTestServer::pngBytes(16, 16));
    openMenu();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server->iconRequests(), 1); // the old address no longer counts as saved
    EXPECT_NE(menu->zubButton, nullptr);
}

TEST_F(MenuPromoTest, FailedDownloadsLeaveTheMenuWithoutAnIcon) {
    struct Failure {
        const char* name;
        int configStatus;
        std::string icon;
    };
    // The failures come at different stages: the first at the configuration, the second when the
    // downloaded bytes turn out not to be a picture. PNG is a marker that is swapped for generated
    // picture bytes below.
    for (const Failure& f : {Failure{"config 404", 404, "PNG"},
                             Failure{"not a picture", 200, "GIF89a-but-not-really"}}) {
        SCOPED_TRACE(f.name);
        server->serveConfig(server->config(), f.configStatus);
        server->serveIcon(f.icon == "PNG" ? PromoTestServer::pngBytes(8, 8) : f.icon);
        openMenu();
        ASSERT_TRUE(settle());
        EXPECT_EQ(menu->zubButton, nullptr);
        EXPECT_EQ(store()->getStringForKey(SavedKeys::SAVED_ZUB_ICON_URL, ""), "");
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(PromoIcon::filePath()));
    }
}

TEST_F(MenuPromoTest, WithoutAServerNothingIsFetched) {
    PromoServer::setHost("");
    openMenu();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server->configRequests(), 0);
    EXPECT_EQ(menu->zubButton, nullptr);
}

TEST_F(MenuPromoTest, PressingTheIconOpensOnlyAWebAddress) {
    savedIcon(0);
    openMenu();
    ASSERT_NE(menu->zubButton, nullptr);
    struct Press {
        const char* url;
        bool opens;
    };
    for (const Press p : {Press{"", false}, Press{"javascript:alert(1)", false},
                          Press{"https://games.example.com/next", true}}) {
        SCOPED_TRACE(p.url);
        // Calls, events and delegate are reset for each address, so the checks cover this press
        // alone.
        java->clear();
        analytics.events.clear();
        WrapperX::sharedWrapperX()->delegate = nullptr;
        // The address changes after the menu has opened, which works because gotoNewGame goes by
        // the stored value at the time of the press.
        store()->setStringForKey(SavedKeys::SAVED_ZUB_URL, p.url);
        menu->gotoNewGame();
        EXPECT_EQ(urlsOpened().size(), p.opens ? 1u : 0u);
        EXPECT_EQ(analytics.count("ZubIcon"), p.opens ? 1u : 0u);
        // The menu makes itself the delegate when a page opens; for a refused address the null set
        // above must remain.
        EXPECT_EQ(WrapperX::sharedWrapperX()->delegate,
                  p.opens ? static_cast<WrapperXDelegate*>(menu) : nullptr);
    }
    // The recorder was cleared before the last press, so the list holds that one address.
    EXPECT_EQ(urlsOpened(), std::vector<std::string>{"https://games.example.com/next"});
    EXPECT_EQ(analytics.last("ZubIcon")->at("value"), "https://games.example.com/next");
}

} // namespace
} // namespace tolvane::test
