#include "StoreTestDir.h"
#include "engine/core/Clock.h"
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <random>

using engine::UserDefault;
using tolvane::test::LogCapture;
namespace fs = std::filesystem;

namespace {

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(size_t n) {
    std::mt19937 gen(1234);
    std::string s(n, '\0');
    for (auto& c : s) {
        c = static_cast<char>(gen());
    }
    return s;
}

// A store large enough to span many pages, closed so that its log is folded back in.
void makeBigStore(StoreTest&) {
    UserDefault* u = UserDefault::getInstance();
    for (int i = 0; i < 400; ++i) {
        u->setStringForKey("key" + std::to_string(i),
                           std::string(300, static_cast<char>('a' + i % 26)));
    }
    ASSERT_TRUE(u->flush());
    UserDefault::destroyInstance();
}

struct Damage {
    const char* name;
    void (*apply)(StoreTest& t, const std::string& path);
};

const Damage kDamages[] = {
    {"garbage bytes", [](StoreTest&, const std::string& p) { writeBytes(p, randomBytes(8192)); }},
    {"short garbage", [](StoreTest&, const std::string& p) { writeBytes(p, "not a database"); }},
    {"truncated to half",
     [](StoreTest& t, const std::string& p) {
         makeBigStore(t);
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"truncated header",
     [](StoreTest& t, const std::string& p) {
         makeBigStore(t);
         fs::resize_file(p, 60);
     }},
    {"pages overwritten",
     [](StoreTest& t, const std::string& p) {
         makeBigStore(t);
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(4096 * 3);
         std::string junk = randomBytes(4096 * 4);
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
     }},
    {"a folder in its place", [](StoreTest&, const std::string& p) { fs::create_directory(p); }},
};

} // namespace

TEST_F(StoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    for (const auto& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        UserDefault::destroyInstance();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        damage.apply(*this, storePath());

        LogCapture logs;
        UserDefault* u = UserDefault::getInstance();
        EXPECT_EQ(logs.count("moved aside"), 1u);
        std::string aside = u->getMovedAsidePath();
        ASSERT_NE(aside, "");
        EXPECT_EQ(aside.rfind(storePath() + ".corrupt-", 0), 0u) << aside;
        EXPECT_TRUE(fs::exists(aside));

        // The fresh store works and keeps what is flushed into it.
        EXPECT_FALSE(u->hasKey("key1"));
        u->setIntegerForKey("after", 11);
        ASSERT_TRUE(u->flush());
        logs.clear();
        u = reopen();
        EXPECT_EQ(u->getIntegerForKey("after", 0), 11);
        EXPECT_EQ(u->getMovedAsidePath(), "");
        EXPECT_EQ(logs.lines().size(), 0u);
    }
}

TEST_F(StoreTest, ASecondDamagedFileInTheSameSecondGetsItsOwnName) {
    engine::Clock::setVirtual(1'700'000'000.0);
    std::vector<std::string> asides;
    for (int i = 0; i < 2; ++i) {
        UserDefault::destroyInstance();
        writeBytes(storePath(), "garbage " + std::to_string(i));
        asides.push_back(UserDefault::getInstance()->getMovedAsidePath());
    }
    engine::Clock::useWallClock();
    ASSERT_EQ(asides.size(), 2u);
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_TRUE(fs::exists(asides[0]));
    EXPECT_TRUE(fs::exists(asides[1]));
}

TEST_F(StoreTest, AnEmptyFileIsAValidEmptyStore) {
    writeBytes(storePath(), "");
    LogCapture logs;
    UserDefault* u = UserDefault::getInstance();
    EXPECT_EQ(u->getMovedAsidePath(), "");
    u->setBoolForKey("b", true);
    ASSERT_TRUE(u->flush());
    EXPECT_TRUE(reopen()->getBoolForKey("b", false));
    EXPECT_EQ(logs.lines().size(), 0u);
}
