// The cross-promotion downloads against a loopback server the test starts itself.
#include "engine/core/Clock.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"
#include "services/PromoConfig.h"
#include "services/PromoIcon.h"
#include "services/PromoServer.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventCounter.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/PromoTestServer.h"

#include <gtest/gtest.h>
#include <memory>

using tolvane::test::EventCounter;
using tolvane::test::PromoTestServer;

namespace {

// Fixture for the download tests. It gives each test its own loopback server and a counter of icon
// notices. A test may put an earlier picture in place with savedEarlier(), tells the server what
// to answer, calls fetch(), and then compares the file, the store, the server's request counts and
// notices().
class RemoteContentTest : public tolvane::test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Counting starts before the test body can fetch anything, so notices() is a total over
        // all the fetches of one test.
        iconNotices_ = std::make_unique<EventCounter>(PromoServer::kNotifUpdateZubIcon);
        server = std::make_unique<PromoTestServer>();
    }
    void TearDown() override {
        // Both members were built after the base fixture was set up, so they are released before
        // it is torn down.
        iconNotices_.reset();
        server.reset();
        HeadlessTest::TearDown();
    }

    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // An absent key reads as "" here and as 0 in number(), so these helpers do not tell a missing
    // value from an empty or zero one.
    std::string text(const char* key) { return store()->getStringForKey(key, ""); }
    int number(const char* key) { return store()->getIntegerForKey(key, 0); }
    // The same clock the saved stamp is compared with, narrowed to int because the store holds the
    // stamp as an integer.
    int now() { return static_cast<int>(Utils::lowresTime()); }

    // Fetches the configuration and whatever it leads to.
    void fetch() {
        // handleJson() gets the request going and pump() then calls step() to move the engine on
        // while the server answers. What the replies lead to, such as the picture's own download,
        // has to happen within this pump.
        Utils::handleJson(PromoServer::configAddress().c_str());
        // A failed ASSERT in a helper returns from the helper alone, so the calling test still
        // runs its own checks afterwards.
        ASSERT_TRUE(server->pump([this] { step(); }));
    }
    // A picture saved by an earlier start, for `iconAddress`, confirmed `age` seconds ago.
    void savedEarlier(const std::string& iconAddress, int age) {
        // The file and the keys below belong together: a test that changed just one of them would
        // start from a state that a completed download does not leave.
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(
            PromoTestServer::pngBytes(8, 8, 0xffff0000), PromoIcon::filePath()));
        // SAVED_ZUB_ICON holds the remote address the picture came from, which is what a new
        // configuration is compared with. SAVED_ZUB_ICON_URL holds the path of the local file.
        store()->setStringForKey(SavedKeys::SAVED_ZUB_ICON, iconAddress);
        store()->setStringForKey(SavedKeys::SAVED_ZUB_ICON_URL, PromoIcon::filePath());
        store()->setStringForKey(SavedKeys::SAVED_ZUB_GAME, "older");
        // The tests pass an age of 500000 seconds. That is beyond the five days (432000 seconds)
        // that PromoIcon::isStale() allows, so the saved picture starts out stale.
        store()->setIntegerForKey(SavedKeys::SAVED_ZUB_LAST_UPDATE, now() - age);
        store()->flush();
    }
    std::string savedFile() {
        // Raw bytes, so that a test notices any rewriting of the file and not just a different
        // picture.
        return engine::FileUtils::getInstance()->getStringFromFile(PromoIcon::filePath());
    }

    std::unique_ptr<PromoTestServer> server;
    int notices() const { return iconNotices_->count(); }

private:
    std::unique_ptr<EventCounter> iconNotices_;
};

// Nothing is saved beforehand, so every value checked here must come from this one fetch.
TEST_F(RemoteContentTest, FirstStartSavesThePictureAndAnnouncesIt) {
    const std::string png = PromoTestServer::pngBytes(64, 64);
    server->serveConfig(server->config());
    server->serveIcon(png);
    fetch();

    EXPECT_EQ(server->configRequests(), 1);
    EXPECT_EQ(server->iconRequests(), 1);
    EXPECT_EQ(savedFile(), png);
    EXPECT_EQ(text(SavedKeys::SAVED_ZUB_URL), "https://games.example.com/next");
    EXPECT_EQ(text(SavedKeys::SAVED_ZUB_ICON), server->url(PromoTestServer::kIconPath));
    EXPECT_EQ(text(SavedKeys::SAVED_ZUB_ICON_URL), PromoIcon::filePath());
    EXPECT_EQ(text(SavedKeys::SAVED_ZUB_GAME), "tlv2");
    // One second of slack, because now() is read again after the fetch and the clock may have
    // moved on.
    EXPECT_NEAR(number(SavedKeys::SAVED_ZUB_LAST_UPDATE), now(), 1);
    EXPECT_EQ(notices(), 1);
    // Equal bytes show that the file was written; this shows that the game can also load it as a
    // picture.
    EXPECT_NE(PromoIcon::load(), nullptr);
}

// The stored address equals the configured one, so the picture is kept and its stamp moves from
// 500000 seconds ago to now. That makes a stale picture current again without a download.
TEST_F(RemoteContentTest, SameIconRenewsTheTimeWithoutDownloading) {
    const std::string iconAddress = server->url(PromoTestServer::kIconPath);
    savedEarlier(iconAddress, 500000);
    const std::string before = savedFile();
    server->serveConfig(server->config());
    // A 16 by 16 picture, unlike the saved 8 by 8 one, so a needless download would also show up
    // as changed file contents.
    server->serveIcon(PromoTestServer::pngBytes(16, 16));
    fetch();

    EXPECT_EQ(server->iconRequests(), 0);
    EXPECT_EQ(savedFile(), before);
    EXPECT_NEAR(number(SavedKeys::SAVED_ZUB_LAST_UPDATE), now(), 1);
    // The notice goes out although no byte of the picture changed.
    EXPECT_EQ(notices(), 1);
}

// The saved address differs from the configured one, and that difference is what leads to the
// download. The file is replaced and the new address stored, so the next fetch would find them
// equal.
TEST_F(RemoteContentTest, ANewIconAddressDownloadsTheNewPicture) {
    savedEarlier(server->url("/zub_cdn/old.png"), 500000);
    const std::string png = PromoTestServer::pngBytes(32, 32);
    server->serveConfig(server->config());
    server->serveIcon(png);
    fetch();

    EXPECT_EQ(server->iconRequests(), 1);
    EXPECT_EQ(savedFile(), png);
    EXPECT_EQ(text(SavedKeys::SAVED_ZUB_ICON), server->url(PromoTestServer::kIconPath));
    EXPECT_EQ(notices(), 1);
}

TEST_F(RemoteContentTest, ConfigurationWithoutGameKeepsTheStoredGame) {
    savedEarlier(server->url(PromoTestServer::kIconPath), 500000);
    // No icon is served: the configured address is the stored one, so none is requested. The url
    // is still taken from the configuration while the game keeps its stored value.
    server->serveConfig(server->config(PromoTestServer::kIconPath, ""));
    fetch();
    EXPECT_EQ(text(SavedKeys::SAVED_ZUB_GAME), "older");
    EXPECT_EQ(text(SavedKeys::SAVED_ZUB_URL), "https://games.example.com/next");
}

// Every one of these leaves the earlier picture, its keys and the menu alone.
struct RefusedDownload {
    std::string name;
    int configStatus;
    std::string config; // "ICON" stands for the configuration naming the server's icon
    int iconStatus;
    std::string icon;   // "PNG" stands for a real picture
    bool configApplies; // "url" and "game" are taken even though the picture is refused
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages. Without it the whole struct would be dumped as bytes.
void PrintTo(const RefusedDownload& c, std::ostream* os) {
    *os << c.name;
}

// The parameter comes on top of the whole fixture, so each case runs with a new server and a new
// notice counter.
class RefusedDownloadTest : public RemoteContentTest,
                            public ::testing::WithParamInterface<RefusedDownload> {};

// An earlier picture is in place and the server then gives one faulty answer. The file, both icon
// keys and the stamp must stay exactly as they were, whichever of the two downloads was refused.
TEST_P(RefusedDownloadTest, ChangesNothingOfThePicture) {
    const RefusedDownload& c = GetParam();
    const std::string oldIcon = server->url("/zub_cdn/old.png");
    savedEarlier(oldIcon, 500000);
    const std::string before = savedFile();
    // Read back and compared for equality, without the one second of slack used elsewhere, because
    // here the stamp must not be renewed at all.
    const int stamp = number(SavedKeys::SAVED_ZUB_LAST_UPDATE);
    // A value unlike the served one, so that keeping the old url and taking the new one give
    // different results below.
    store()->setStringForKey(SavedKeys::SAVED_ZUB_URL, "https://old.example.com/");
    store()->flush();
    // The placeholders are replaced here and not in the table, because the configuration names the
    // server's own address and the server exists only once the fixture is set up.
    server->serveConfig(c.config == "ICON" ? server->config() : c.config, c.configStatus);
    server->serveIcon(c.icon == "PNG" ? PromoTestServer::pngBytes(8, 8) : c.icon, c.iconStatus);
    fetch();

    EXPECT_EQ(savedFile(), before);
    EXPECT_EQ(text(SavedKeys::SAVED_ZUB_ICON), oldIcon);
    EXPECT_EQ(text(SavedKeys::SAVED_ZUB_ICON_URL), PromoIcon::filePath());
    EXPECT_EQ(number(SavedKeys::SAVED_ZUB_LAST_UPDATE), stamp);
    // The url and game are stored independently of the picture's fate. In the "icon 404" case the
    // new url and "tlv2" are in the store while SAVED_ZUB_ICON still names the old icon, and that
    // mismatch is what makes a later fetch try again.
    EXPECT_EQ(text(SavedKeys::SAVED_ZUB_URL),
              c.configApplies ? "https://games.example.com/next" : "https://old.example.com/");
    EXPECT_EQ(text(SavedKeys::SAVED_ZUB_GAME), c.configApplies ? "tlv2" : "older");
    EXPECT_EQ(notices(), 0);
}

// One byte over the limit but still a decodable picture, so its size is the one reason left to
// refuse it.
const std::string kBigPng = [] {
    std::string png = PromoTestServer::pngBytes(8, 8);
    png.resize(PromoIcon::kMaxBytes + 1, '\0'); // trailing bytes still decode as the picture
    return png;
}();

// Each case has a single fault: where the configuration is bad, the icon would be served properly,
// and the other way round. "no icon" and "icon not text" carry a usable new url and still expect
// the old one, because a configuration is taken whole or not at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDownloadTest,
    ::testing::Values(
        RefusedDownload{"config 404", 404, "ICON", 200, "PNG", false},
        RefusedDownload{"config 500", 500, "ICON", 200, "PNG", false},
        RefusedDownload{"not json", 200, "{\"url\":", 200, "PNG", false},
        RefusedDownload{"not an object", 200, "[\"url\",\"icon\"]", 200, "PNG", false},
        RefusedDownload{"no icon", 200, "{\"url\":\"https://games.example.com/next\"}", 200, "PNG",
                        false},
        RefusedDownload{"icon not text", 200,
                        "{\"url\":\"https://games.example.com/next\",\"icon\":7}", 200, "PNG",
                        false},
        RefusedDownload{"icon 404", 200, "ICON", 404, "PNG", true},
        RefusedDownload{"icon not a picture", 200, "ICON", 200, "<html>sorry</html>", true},
        RefusedDownload{"icon empty", 200, "ICON", 200, "", true},
        RefusedDownload{"icon over 1 MiB", 200, "ICON", 200, kBigPng, true}),
    tolvane::test::CaseName());

// A refused picture must not be remembered as fetched. The first round leaves the old address in
// the store, so the second round, with the same configuration, again sees a different address and
// downloads.
TEST_F(RemoteContentTest, PictureRefusedOnceIsFetchedAgainNextTime) {
    savedEarlier(server->url("/zub_cdn/old.png"), 500000);
    server->serveConfig(server->config());
    server->serveIcon("not a picture");
    fetch();
    ASSERT_EQ(server->iconRequests(), 1);

    const std::string png = PromoTestServer::pngBytes(24, 24);
    // Replaces the bad answer; the configuration set earlier goes on being served.
    server->serveIcon(png);
    fetch();
    // The server's count runs over both rounds, one request in each.
    EXPECT_EQ(server->iconRequests(), 2);
    EXPECT_EQ(savedFile(), png);
    // The refused round sent no notice, so the one counted here belongs to the second.
    EXPECT_EQ(notices(), 1);
}

// The limit is inclusive: kMaxBytes is saved, while the "icon over 1 MiB" case with one byte more
// is refused.
TEST_F(RemoteContentTest, APictureAtExactlyTheSizeLimitIsSaved) {
    std::string png = PromoTestServer::pngBytes(8, 8);
    png.resize(PromoIcon::kMaxBytes, '\0');
    server->serveConfig(server->config());
    server->serveIcon(png);
    fetch();
    EXPECT_EQ(savedFile().size(), PromoIcon::kMaxBytes);
    EXPECT_EQ(notices(), 1);
}

// Five days are 5 * 86400 = 432000 seconds. Exactly that age is still current and one second more
// is stale.
TEST(PromoIconAge, FiveDaysOnUnsignedValues) {
    const uint64_t now = 850000000;
    EXPECT_FALSE(PromoIcon::isStale(now, now));
    EXPECT_FALSE(PromoIcon::isStale(now, now - 432000));
    EXPECT_TRUE(PromoIcon::isStale(now, now - 432001));
    // In unsigned arithmetic now - (now + 1) wraps round to the largest value, which is far over
    // the limit, so a stamp from the future counts as stale and not as new.
    EXPECT_TRUE(PromoIcon::isStale(now, now + 1)); // stored in the future
    EXPECT_TRUE(PromoIcon::isStale(now, 0));
}

TEST(PromoServerAddress, FromTheHostSetting) {
    // The host is shared by the whole process, so the earlier value is kept and put back for the
    // tests that follow.
    const std::string saved = PromoServer::host();
    // An empty host gives an empty address, a bare host gets the https scheme, and a trailing
    // slash is not doubled. A scheme already present is recognised in either case and kept as
    // written.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"promo.example.com", "https://promo.example.com/zub_cdn/tlv.json"},
        {"promo.example.com/", "https://promo.example.com/zub_cdn/tlv.json"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/zub_cdn/tlv.json"},
        {"HTTPS://promo.example.com", "HTTPS://promo.example.com/zub_cdn/tlv.json"},
    };
    for (const auto& [host, address] : cases) {
        PromoServer::setHost(host);
        // EXPECT and not ASSERT, so that a failing case still reaches the line that restores the
        // host.
        EXPECT_EQ(PromoServer::configAddress(), address) << host;
    }
    PromoServer::setHost(saved);
}

TEST(PromoConfigAddresses, OnlyWebAddressesOpen) {
    // The scheme must be http or https in either case, start at the very first character and be
    // followed by something. Hence a single letter after it is enough, while a bare scheme or a
    // leading space is refused.
    const std::pair<const char*, bool> cases[] = {
        {"https://games.example.com/x", true},
        {"http://a", true},
        {"HTTP://A", true},
        {"https://", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://x#Intent;end", false},
        {"market://details?id=x", false},
        {"", false},
        {" https://a", false},
    };
    for (const auto& [address, web] : cases) {
        EXPECT_EQ(isWebAddress(address), web) << address;
    }
}

// The server is not ours: a configuration whose addresses are not web addresses, hold a control
// character, or whose members run past the length limit is refused whole.
TEST(PromoConfigParse, TakesOnlySaneWebAddresses) {
    // Filler that brings the ten-character prefix to exactly kMaxTextBytes, so one more "x" makes
    // the address one byte too long.
    const std::string limit(PromoConfig::kMaxTextBytes - std::string("https://a/").size(), 'x');
    const auto config = [](const std::string& url, const std::string& icon,
                           const std::string& game = "tlv2") {
        return "{\"url\":\"" + url + "\",\"icon\":\"" + icon + "\",\"game\":\"" + game + "\"}";
    };
    const std::string web = "https://games.example.com/next";
    const std::string png = "https://cdn.example.com/icon.png";
    // Url, icon and game are each tried one byte over the limit while the other members are good,
    // so each length check is tested on its own.
    const std::pair<std::string, bool> cases[] = {
        {config(web, png), true},
        {config("https://a/" + limit, png), true}, // exactly at the limit
        {config(web, png, std::string(PromoConfig::kMaxTextBytes, 'g')), true},
        {config("https://a/" + limit + "x", png), false},
        {config(web, "https://a/" + limit + "x"), false},
        {config(web, png, std::string(PromoConfig::kMaxTextBytes + 1, 'g')), false},
        {config("javascript:alert(1)", png), false},
        {config(web, "file:///etc/hostname"), false},
        {config("intent://x#Intent;end", png), false},
        {config(web, "ftp://cdn.example.com/icon.png"), false},
        {config("https://a/\\u0000.evil", png), false},
        {config(web, "https://cdn.example.com/\\nicon.png"), false},
        {config(web, "https://cdn.example.com/\\u007f"), false},
    };
    for (const auto& [json, taken] : cases) {
        const PromoConfig::Result r = PromoConfig::parse(json);
        // A config and an error exclude each other: a taken text has an empty error, and a refused
        // one has no config and a filled error. The messages are cut to 120 characters because
        // some of these texts are very long.
        EXPECT_EQ(r.config.has_value(), taken) << json.substr(0, 120);
        EXPECT_EQ(r.error.empty(), taken) << json.substr(0, 120);
    }
}

} // namespace
