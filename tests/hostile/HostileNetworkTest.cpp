// Remote content against a hostile server: garbage and bottomless JSON, a 100 MB body with and
// without a length, a slow drip, a server that never answers, redirects to file://, to other
// hosts and without end, addresses that are not web pages, and icons that are not pictures (or
// that claim a gigabyte of pixels). The configuration and its icon are the game's only HTTP
// traffic (the web pages, the rating prompt, analytics and ads go through the activity).
// Nothing crashes, nothing is saved, no notice goes out, and the main menu still runs and
// answers afterwards, its own fetch from the same server included.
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
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>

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

    // The writable folder's files with their sizes.
    std::map<std::string, long long> writableFiles() const {
        std::map<std::string, long long> files;
        if (DIR* d = opendir(writablePath().c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string n = e->d_name;
                struct stat st {};
                // The store and its log are the game's own; they may be touched by the flush.
                if (n != "." && n != ".." && n.rfind(engine::UserDefault::kFileName, 0) != 0 &&
                    ::stat((writablePath() + "/" + n).c_str(), &st) == 0) {
                    files[n] = static_cast<long long>(st.st_size);
                }
            }
            closedir(d);
        }
        return files;
    }

    // Every saved key of the catalogue that is set, with its value.
    static std::map<std::string, std::string> savedValues() {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        std::map<std::string, std::string> values;
        for (const char* key : SavedKeys::ALL) {
            if (store->hasKey(key)) {
                values[key] = store->getStringForKey(key);
            }
        }
        return values;
    }

    // What the cross-promotion keys hold now ("none" when unset).
    static std::map<std::string, std::string> promoValues() {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        std::map<std::string, std::string> values;
        for (const char* key :
             {SavedKeys::SAVED_ZUB_URL, SavedKeys::SAVED_ZUB_GAME, SavedKeys::SAVED_ZUB_ICON,
              SavedKeys::SAVED_ZUB_ICON_URL, SavedKeys::SAVED_ZUB_LAST_UPDATE}) {
            values[key] = store->getStringForKey(key, "none");
        }
        return values;
    }

    std::unique_ptr<PromoTestServer> server;
    int notices() const { return iconNotices_->count(); }

private:
    std::unique_ptr<EventCounter> iconNotices_;
};

TEST_P(HostileNetworkTest, NothingIsSavedAndTheMenuStillWorks) {
    const Hostile& c = GetParam();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const auto filesBefore = writableFiles();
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
    // Where the server's own, sound configuration comes through, its "url" and "game" are
    // taken before the icon is asked for; a hostile icon must leave it at that.
    const bool soundConfig = c.config == "ICON" && c.configPath.empty();
    std::map<std::string, std::string> expected = savedValues();
    if (soundConfig) {
        expected[SavedKeys::SAVED_ZUB_URL] = "https://games.example.com/next";
        expected[SavedKeys::SAVED_ZUB_GAME] = "tlv2";
    }
    Utils::handleJson(address.c_str());
    ASSERT_TRUE(server->pump([this] { step(); })) << "a transfer never ended";

    EXPECT_EQ(notices(), 0);
    EXPECT_EQ(writableFiles(), filesBefore) << "a file was saved or changed";
    EXPECT_EQ(savedValues(), expected) << "the store was written";

    // The menu is made, runs, and still answers Back: the quit path opens ("QuitEnter").
    store->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1); // past the terms popup
    store->flush();
    const std::map<std::string, std::string> promoBefore = promoValues();
    engine::Scene* menuScene = MenuScene::createScene();
    ASSERT_NE(menuScene, nullptr);
    runScene(menuScene);
    step(90);
    ASSERT_NE(dynamic_cast<MenuScene*>(runningScene()->getChildByTag(MenuScene::kTag)), nullptr);
    key(6);
    step(2);
    EXPECT_EQ(analytics.count("QuitEnter"), 1u) << "the menu did not answer Back";
    // The menu asked the configuration address again when it was built. Where that is what
    // was hostile, its answer saves nothing either; elsewhere it is the server's sound one.
    ASSERT_TRUE(server->pump([this] { step(); })) << "the menu's transfer never ended";
    EXPECT_EQ(server->configRequests(), c.configPath.empty() ? 2 : 1);
    if (c.configPath.empty() || c.config.empty()) {
        EXPECT_EQ(promoValues(), promoBefore);
        EXPECT_EQ(notices(), 0);
        EXPECT_EQ(writableFiles(), filesBefore);
    }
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
        Hostile{"redirects without end", "", "/hop/100", "", ""},
        Hostile{"a server that never answers", "", "/slow", "", ""},
        Hostile{"addresses that are not web pages",
                "{\"url\":\"javascript:alert(1)\",\"icon\":\"file:///etc/hostname\"}", "", "", ""},
        Hostile{"an icon address that is a file",
                "{\"url\":\"https://games.example.com/next\",\"icon\":\"file:///etc/hostname\"}",
                "", "", ""},
        Hostile{"a three megabyte game name",
                "{\"url\":\"https://games.example.com/next\",\"icon\":\"http://127.0.0.1:1/x.png\","
                "\"game\":\"" +
                    std::string(3'000'000, 'g') + "\"}",
                "", "", ""},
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
        Hostile{"an icon behind redirects without end", "ICON", "", "", "/hop/100"},
        Hostile{"an icon that never comes", "ICON", "", "", "/slow"},
        Hostile{"an icon redirected to another host", "ICON", "", PromoTestServer::pngBytes(8, 8),
                "/away/localhost/zub_cdn/icon.png"}),
    CaseName());

} // namespace
} // namespace tolvane::test
