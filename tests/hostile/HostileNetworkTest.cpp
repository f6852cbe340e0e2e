// Remote content against a hostile server: garbage and bottomless JSON, a 100 MB body with and
// without a length, a slow drip, redirects to file:// and to other hosts, and icons that are
// not pictures (or that claim a gigabyte of pixels). Nothing crashes, nothing is saved, no
// notice goes out, and the main menu still runs and answers afterwards.
#include "engine/system/FileUtils.h"
#include "engine/system/HttpClient.h"
#include "engine/system/UserDefault.h"
#include "screens/MenuScene.h"
#include "services/PromoIcon.h"
#include "services/PromoServer.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "tests/screens/ScreensTestBase.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventCounter.h"
#include "tests/support/PromoTestServer.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <string>

namespace tolvane::test {
namespace {

// How long a drip may hold a transfer open here: the game's 30 s, shortened for the test.
constexpr double kTestTotalTimeout = 1.5; // seconds

std::string garbage(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) {
        c = static_cast<char>(rng());
    }
    return s;
}

struct Hostile {
    std::string name;
    // What answers the configuration: a body served at its path, or (when `configPath` is set)
    // the configuration address pointed at one of the server's built-in misbehaviours.
    std::string config;
    std::string configPath;
    // What answers at the icon address the configuration names.
    std::string icon;
    std::string iconPath;
};

void PrintTo(const Hostile& c, std::ostream* os) {
    *os << c.name;
}

// A PNG header that claims 16000 x 16000 pixels (a gigabyte once decoded) in a few bytes.
std::string pngBomb() {
    std::string png = PromoTestServer::pngBytes(1, 1);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>((16000 >> (24 - 8 * i)) & 0xff);
        png[20 + i] = static_cast<char>((16000 >> (24 - 8 * i)) & 0xff);
    }
    return png;
}

class HostileNetworkTest : public ScreensTestBase, public ::testing::WithParamInterface<Hostile> {
protected:
    void SetUp() override {
        ScreensTestBase::SetUp();
        iconNotices_ = std::make_unique<EventCounter>(PromoServer::kNotifUpdateZubIcon);
        server = std::make_unique<PromoTestServer>();
        engine::HttpClient::getInstance()->setTimeoutForRead(kTestTotalTimeout);
    }
    void TearDown() override {
        iconNotices_.reset();
        server.reset();
        ScreensTestBase::TearDown();
    }

    std::set<std::string> writableFiles() const {
        std::set<std::string> names;
        if (DIR* d = opendir(writablePath().c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string n = e->d_name;
                // The store and its log are the game's own; they may be touched by the flush.
                if (n != "." && n != ".." && n.rfind(engine::UserDefault::kFileName, 0) != 0) {
                    names.insert(n);
                }
            }
            closedir(d);
        }
        return names;
    }

    std::unique_ptr<PromoTestServer> server;
    int notices() const { return iconNotices_->count(); }

private:
    std::unique_ptr<EventCounter> iconNotices_;
};

TEST_P(HostileNetworkTest, NothingIsSavedAndTheMenuStillWorks) {
    const Hostile& c = GetParam();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::set<std::string> filesBefore = writableFiles();
    if (!c.config.empty()) {
        server->serveConfig(c.config == "ICON" ? server->config(c.iconPath) : c.config);
    }
    if (!c.icon.empty()) {
        // An icon behind a redirect is served where the redirect leads.
        const bool away = c.iconPath.rfind("/away/", 0) == 0;
        server->serveIcon(c.icon, 200,
                          away ? c.iconPath.substr(c.iconPath.find('/', 6)) : c.iconPath);
    }
    const std::string address =
        c.configPath.empty() ? PromoServer::configAddress() : server->url(c.configPath);
    Utils::handleJson(address.c_str());
    ASSERT_TRUE(server->pump([this] { step(); })) << "a transfer never ended";

    EXPECT_EQ(notices(), 0);
    EXPECT_EQ(writableFiles(), filesBefore) << "a file was saved";
    for (const char* key : {SavedKeys::SAVED_ZUB_ICON, SavedKeys::SAVED_ZUB_ICON_URL}) {
        EXPECT_EQ(store->getStringForKey(key, "none"), "none") << key;
    }
    EXPECT_EQ(store->getIntegerForKey(SavedKeys::SAVED_ZUB_LAST_UPDATE, -1), -1);

    // The menu is made, runs, and still answers Back: the quit path opens ("QuitEnter").
    store->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1); // past the terms popup
    store->flush();
    engine::Scene* menuScene = MenuScene::createScene();
    ASSERT_NE(menuScene, nullptr);
    runScene(menuScene);
    step(90);
    ASSERT_NE(dynamic_cast<MenuScene*>(runningScene()->getChildByTag(MenuScene::kTag)), nullptr);
    key(6);
    step(2);
    EXPECT_EQ(analytics.count("QuitEnter"), 1u) << "the menu did not answer Back";
}

const std::string kIconPath = PromoTestServer::kIconPath;

INSTANTIATE_TEST_SUITE_P(
    Server, HostileNetworkTest,
    ::testing::Values(
        Hostile{"garbage bytes as the configuration", garbage(64 * 1024, 1), "", "", ""},
        Hostile{"a bottomless array", std::string(2'000'000, '[') + std::string(2'000'000, ']'), "",
                "", ""},
        Hostile{"a bottomless object",
                [] {
                    std::string s;
                    for (int i = 0; i < 300'000; ++i) {
                        s += "{\"a\":";
                    }
                    return s + "1" + std::string(300'000, '}');
                }(),
                "", "", ""},
        Hostile{"a three megabyte address",
                "{\"url\":\"https://" + std::string(3'000'000, 'a') +
                    "\",\"icon\":\"http://127.0.0.1:1/x.png\"}",
                "", "", ""},
        Hostile{"nul bytes inside the text",
                "{\"url\":\"https://a" + std::string(1, '\0') +
                    "b\",\"icon\":\"http://127.0.0.1:1/" + std::string(1, '\0') + ".png\"}",
                "", "", ""},
        Hostile{"a 100 MB body with its length", "", "/bytes/104857600", "", ""},
        Hostile{"a 100 MB body in chunks", "", "/chunked/104857600", "", ""},
        Hostile{"a slow drip", "", "/drip/50", "", ""},
        Hostile{"a redirect to file", "", "/to/file", "", ""},
        Hostile{"a redirect to ftp", "", "/to/ftp", "", ""},
        // Followed, these would fetch a sound configuration and picture from "localhost".
        Hostile{"a redirect to another host", "ICON", "/away/localhost/zub_cdn/tlv.json",
                PromoTestServer::pngBytes(8, 8), kIconPath},
        Hostile{"an icon of garbage", "ICON", "", garbage(32 * 1024, 2), kIconPath},
        Hostile{"an icon that is a web page", "ICON", "", "<html><body>gone</body></html>",
                kIconPath},
        Hostile{"an icon that is an svg", "ICON", "",
                "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'><rect/></svg>",
                kIconPath},
        Hostile{"an icon that claims a gigabyte", "ICON", "", pngBomb(), kIconPath},
        Hostile{"an icon of 100 MB", "ICON", "", "", "/bytes/104857600"},
        Hostile{"an icon that drips", "ICON", "", "", "/drip/50"},
        Hostile{"an icon redirected to file", "ICON", "", "", "/to/file"},
        Hostile{"an icon redirected to another host", "ICON", "", PromoTestServer::pngBytes(8, 8),
                "/away/localhost/zub_cdn/icon.png"}),
    CaseName());

} // namespace
} // namespace tolvane::test
