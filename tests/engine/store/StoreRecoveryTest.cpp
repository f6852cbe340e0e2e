#include "StoreTestDir.h"
#include "engine/core/Clock.h"
#include "tests/support/LogCapture.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
};

} // namespace

TEST_F(StoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    for (const auto& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        startEmpty();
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

// A damaged store whose log holds committed rows, while another connection keeps the log from
// being folded in at close: the log goes aside with the file, or the fresh store would take its
// rows (or be found damaged in turn).
TEST_F(StoreTest, TheLogOfADamagedStoreGoesAsideWithIt) {
    startEmpty();
    UserDefault::destroyInstance();
    fs::remove(storePath());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    // Many pages in the file, then one row in the log alone (the first page unchanged).
    for (const char* sql :
         {"PRAGMA journal_mode=WAL",
          "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
          "INSERT INTO kv SELECT 'key' || i, printf('%.300c', 'a') FROM n",
          "PRAGMA wal_checkpoint(TRUNCATE)", "PRAGMA wal_autocheckpoint=0",
          "INSERT INTO kv VALUES('old', 7)"}) {
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    ASSERT_TRUE(fs::exists(storePath() + "-wal"));
    {
        std::fstream f(storePath(), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(4096 * 3);
        const std::string junk = randomBytes(4096 * 8);
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }

    UserDefault* u = UserDefault::getInstance();
    const std::string aside = u->getMovedAsidePath();
    ASSERT_NE(aside, "");
    EXPECT_TRUE(fs::exists(aside + "-wal"));
    EXPECT_FALSE(u->hasKey("old"));
    u->setIntegerForKey("after", 11);
    EXPECT_TRUE(u->flush());
    UserDefault::destroyInstance();
    sqlite3_close(other);
    LogCapture logs;
    u = UserDefault::getInstance();
    EXPECT_FALSE(u->hasKey("old"));
    EXPECT_EQ(u->getIntegerForKey("after", 0), 11);
    EXPECT_EQ(u->getMovedAsidePath(), "");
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

namespace {

// Another program (a second copy of the game, a save editor) holding the file.
struct Holder {
    const char* name;
    const char* journalMode; // the mode the holder switches the file to, or null
    const char* takeLock;
};

const Holder kHolders[] = {
    {"exclusive locking mode", nullptr,
     "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value = value; COMMIT"},
    {"rollback-journal exclusive transaction", "PRAGMA journal_mode=DELETE", "BEGIN EXCLUSIVE"},
};

void saveCoins(int coins) {
    UserDefault* u = UserDefault::getInstance();
    u->setIntegerForKey("coins", coins);
    ASSERT_TRUE(u->flush());
    UserDefault::destroyInstance();
}

// Runs `body` in a child process that cannot write to the folder even as root (it becomes
// nobody there), and returns the child's exit status.
int runInChild(const std::function<int()>& body) {
    UserDefault::destroyInstance(); // no connection may cross the fork
    pid_t pid = fork();
    if (pid == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(90);
        }
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

} // namespace

// A lock is not damage: the file is kept as it is, the run goes on in memory with one warning,
// and the next start finds the player's progress.
TEST_F(StoreTest, ALockedStoreIsNeverMovedAside) {
    for (const auto& holder : kHolders) {
        SCOPED_TRACE(holder.name);
        startEmpty();
        saveCoins(250);

        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
        if (holder.journalMode != nullptr) {
            ASSERT_EQ(sqlite3_exec(other, holder.journalMode, nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        ASSERT_EQ(sqlite3_exec(other, holder.takeLock, nullptr, nullptr, nullptr), SQLITE_OK);
        {
            LogCapture logs;
            UserDefault* u = UserDefault::getInstance();
            EXPECT_EQ(u->getMovedAsidePath(), "");
            EXPECT_EQ(logs.count("moved"), 0u);
            EXPECT_EQ(logs.countAt(engine::LogLevel::Warning, "in memory only"), 1u);
            u->setIntegerForKey("coins", 5); // the run goes on with what it has
            EXPECT_EQ(u->getIntegerForKey("coins", 0), 5);
            EXPECT_FALSE(u->flush());
            EXPECT_EQ(logs.countAt(engine::LogLevel::Warning), 1u); // warned once
        }
        sqlite3_close(other);
        EXPECT_EQ(reopen()->getIntegerForKey("coins", 0), 250);
        for (const auto& entry : fs::directory_iterator(dir_)) {
            EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos);
        }
    }
}

// A folder the game may not write to, or a full disk, still shows the saved progress; changes
// stay in memory for the run with one warning, and the file is not touched.
TEST_F(StoreTest, AStoreThatCannotBeWrittenIsReadAndKept) {
    struct Case {
        const char* name;
        fs::perms folder;
        bool noGrowth; // as on a full disk: no file may grow, so no log or shared memory
    };
    const Case cases[] = {
        {"read-only folder", fs::perms(0555), false},
        {"full disk", fs::perms(0755), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startEmpty();
        fs::permissions(dir_, fs::perms(0755));
        saveCoins(250);
        fs::remove(storePath() + "-shm");
        fs::permissions(storePath(), fs::perms(0644));
        const auto before = fs::file_size(storePath());
        fs::permissions(dir_, c.folder);
        const int status = runInChild([noGrowth = c.noGrowth] {
            if (noGrowth) {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit none{0, 0};
                setrlimit(RLIMIT_FSIZE, &none);
            }
            LogCapture logs;
            UserDefault* u = UserDefault::getInstance();
            if (u->getIntegerForKey("coins", 0) != 250) {
                return 1;
            }
            if (!u->getMovedAsidePath().empty() || logs.count("moved") != 0) {
                return 2;
            }
            u->setIntegerForKey("coins", 300);
            if (u->flush() || u->getIntegerForKey("coins", 0) != 300) {
                return 3;
            }
            return logs.countAt(engine::LogLevel::Warning, "in memory only") == 1 &&
                           logs.countAt(engine::LogLevel::Warning) == 1
                       ? 0
                       : 4;
        });
        fs::permissions(dir_, fs::perms(0755));
        EXPECT_EQ(status, 0) << "1 values lost, 2 moved aside, 3 write claimed, 4 warnings";
        EXPECT_EQ(fs::file_size(storePath()), before);
        EXPECT_EQ(reopen()->getIntegerForKey("coins", 0), 250);
    }
}

// Something in the file's place that is not a file is not the game's to move.
TEST_F(StoreTest, AFolderInTheStoresPlaceIsLeftAlone) {
    fs::create_directory(storePath());
    LogCapture logs;
    UserDefault* u = UserDefault::getInstance();
    EXPECT_EQ(u->getMovedAsidePath(), "");
    EXPECT_TRUE(fs::is_directory(storePath()));
    EXPECT_EQ(logs.countAt(engine::LogLevel::Warning, "in memory only"), 1u);
    u->setIntegerForKey("coins", 5);
    EXPECT_EQ(u->getIntegerForKey("coins", 0), 5);
}
