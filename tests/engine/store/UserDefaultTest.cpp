/*
 * Exercises the key-value store through its singleton and its SQLite file, in the folder that
 * StoreTest makes for every test. Setters change values in memory, where getters see them at once;
 * flush() writes the pending changes to the file; reopen() destroys the instance and loads a new
 * one, so reads after it can only come from disk. The same check made before flush() and after
 * reopen() therefore tests memory first and the file second. Since reopen() ends the life of the
 * old instance, the pointer it returns has to replace any held before.
 */
#include "StoreTestDir.h"
#include "tests/support/LogCapture.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>

using engine::UserDefault;
using tolvane::test::LogCapture;

namespace {

// One row per stored type: what is written, and a check that reads it back.
struct RoundTrip {
    // Shown in the trace and also appended to the key, so two rows with the same name would share
    // one key and overwrite each other.
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing; the key has to
    // come in as an argument.
    void (*write)(UserDefault*, const std::string& key);
    // The default given to the getter must differ from the value written, or a lost value would
    // pass: false is read back with default true, INT_MAX with default 0.
    void (*check)(UserDefault*, const std::string& key);
};

const RoundTrip kRoundTrips[] = {
    {"bool true", [](UserDefault* u, const std::string& k) { u->setBoolForKey(k, true); },
     [](UserDefault* u, const std::string& k) { EXPECT_TRUE(u->getBoolForKey(k, false)); }},
    {"bool false", [](UserDefault* u, const std::string& k) { u->setBoolForKey(k, false); },
     [](UserDefault* u, const std::string& k) { EXPECT_FALSE(u->getBoolForKey(k, true)); }},
    {"int max", [](UserDefault* u, const std::string& k) { u->setIntegerForKey(k, INT_MAX); },
     [](UserDefault* u, const std::string& k) { EXPECT_EQ(u->getIntegerForKey(k, 0), INT_MAX); }},
    {"int min", [](UserDefault* u, const std::string& k) { u->setIntegerForKey(k, INT_MIN); },
     [](UserDefault* u, const std::string& k) { EXPECT_EQ(u->getIntegerForKey(k, 0), INT_MIN); }},
    {"float", [](UserDefault* u, const std::string& k) { u->setFloatForKey(k, -0.3f); },
     [](UserDefault* u, const std::string& k) { EXPECT_EQ(u->getFloatForKey(k, 0), -0.3f); }},
    {"double", [](UserDefault* u, const std::string& k) { u->setDoubleForKey(k, 0.1 + 0.2); },
     [](UserDefault* u, const std::string& k) { EXPECT_EQ(u->getDoubleForKey(k, 0), 0.1 + 0.2); }},
    {"string utf8",
     [](UserDefault* u, const std::string& k) { u->setStringForKey(k, "Żółw ёж 亀 ٰسلحفاة"); },
     [](UserDefault* u, const std::string& k) {
         EXPECT_EQ(u->getStringForKey(k, "x"), "Żółw ёж 亀 ٰسلحفاة");
     }},
    {"empty string", [](UserDefault* u, const std::string& k) { u->setStringForKey(k, ""); },
     [](UserDefault* u, const std::string& k) { EXPECT_EQ(u->getStringForKey(k, "x"), ""); }},
    {"string with NUL",
     [](UserDefault* u, const std::string& k) { u->setStringForKey(k, std::string("a\0b", 3)); },
     [](UserDefault* u, const std::string& k) {
         // The length 3 is needed on both sides: built from the bare literal, the string would
         // stop at the NUL and hold just "a".
         EXPECT_EQ(u->getStringForKey(k, ""), std::string("a\0b", 3));
     }},
};

// Keys are caller text too: quotes and SQL must be stored as plain text.
const char* const kKeys[] = {"saved_max_level", "it's", "'; DROP TABLE kv; --", ""};

} // namespace

// Four prefixes times nine rows give 36 distinct keys, each checked in memory and then from a new
// instance. The last loop reads them all again from one instance, which catches a later write that
// damaged an earlier row.
TEST_F(StoreTest, EveryTypeRoundTripsThroughTheFile) {
    for (const char* key : kKeys) {
        for (const auto& row : kRoundTrips) {
            SCOPED_TRACE(std::string(row.name) + " key=" + key);
            std::string k = std::string(key) + row.name;
            row.write(UserDefault::getInstance(), k);
            row.check(UserDefault::getInstance(), k); // visible before the flush
            ASSERT_TRUE(UserDefault::getInstance()->flush());
            row.check(reopen(), k);
        }
    }
    // Every key and type landed in the file as its own row.
    UserDefault* u = reopen();
    // Empty means the file was opened as it stood, not set aside as damaged and replaced by a
    // fresh store.
    EXPECT_EQ(u->getMovedAsidePath(), "");
    for (const char* key : kKeys) {
        for (const auto& row : kRoundTrips) {
            row.check(u, std::string(key) + row.name);
        }
    }
}

TEST_F(StoreTest, MissingKeysGiveTheCallersDefault) {
    UserDefault* u = UserDefault::getInstance();
    u->setIntegerForKey("present", 5);
    // Asked with both defaults, since an answer fixed at true or false would pass one of the two
    // checks.
    EXPECT_TRUE(u->getBoolForKey("absent", true));
    EXPECT_FALSE(u->getBoolForKey("absent", false));
    EXPECT_EQ(u->getIntegerForKey("absent", -7), -7);
    EXPECT_EQ(u->getFloatForKey("absent", 2.5f), 2.5f);
    EXPECT_EQ(u->getDoubleForKey("absent", -1e300), -1e300);
    EXPECT_EQ(u->getStringForKey("absent", "dflt"), "dflt");
    // Comes after the getters on purpose: reading with a default must not create the key.
    EXPECT_FALSE(u->hasKey("absent"));
    EXPECT_TRUE(u->hasKey("present"));
}

TEST_F(StoreTest, OnlyFlushedWritesReachTheFile) {
    UserDefault* u = UserDefault::getInstance();
    u->setIntegerForKey("a", 1);
    u->setStringForKey("s", "first");
    // Counts changed keys, here "a" and "s".
    EXPECT_EQ(u->pendingCount(), 2u);
    ASSERT_TRUE(u->flush());
    EXPECT_EQ(u->pendingCount(), 0u);

    u->setIntegerForKey("a", 2);
    u->setStringForKey("s", "second");
    u->setBoolForKey("new", true);
    // Destroying the instance drops its three unflushed changes, so what loads is the state of the
    // first flush.
    u = reopen();
    EXPECT_EQ(u->getIntegerForKey("a", 0), 1);
    EXPECT_EQ(u->getStringForKey("s", ""), "first");
    EXPECT_FALSE(u->hasKey("new"));

    // Many sets of one key between flushes are one pending change with the last value.
    for (int i = 0; i < 100; ++i) {
        u->setIntegerForKey("a", i);
    }
    EXPECT_EQ(u->pendingCount(), 1u);
    ASSERT_TRUE(u->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("a", 0), 99);
}

TEST_F(StoreTest, DeletedKeysStayDeletedAfterFlush) {
    UserDefault* u = UserDefault::getInstance();
    u->setIntegerForKey("gone", 3);
    u->setIntegerForKey("kept", 4);
    ASSERT_TRUE(u->flush());
    u->deleteValueForKey("gone");
    // The deletion shows in memory before it is flushed; the check after reopen() shows that it
    // reached the file as well.
    EXPECT_EQ(u->getIntegerForKey("gone", -1), -1);
    ASSERT_TRUE(u->flush());
    u = reopen();
    EXPECT_FALSE(u->hasKey("gone"));
    EXPECT_EQ(u->getIntegerForKey("kept", 0), 4);

    // A key set and deleted before any flush never reaches the file.
    u->setIntegerForKey("brief", 1);
    u->deleteValueForKey("brief");
    ASSERT_TRUE(u->flush());
    EXPECT_FALSE(reopen()->hasKey("brief"));
}

TEST_F(StoreTest, ValuesOfAnotherTypeConvertOrFallBackWithALogLine) {
    UserDefault* u = UserDefault::getInstance();
    u->setStringForKey("word", "abc");
    u->setStringForKey("num", "42");
    u->setStringForKey("half", "0.5");
    u->setDoubleForKey("big", 1e20);
    u->setIntegerForKey("seven", 7);
    ASSERT_TRUE(u->flush());
    // Reopened so that the conversions below start from values loaded from the file, not from
    // those just set.
    u = reopen();

    // Created after the setup, so that only lines logged by the reads below are counted.
    LogCapture logs;
    EXPECT_EQ(u->getIntegerForKey("num", 0), 42);
    EXPECT_EQ(u->getDoubleForKey("half", 0), 0.5);
    EXPECT_EQ(u->getDoubleForKey("seven", 0), 7.0);
    EXPECT_EQ(u->getStringForKey("seven", ""), "7");
    // Any number but zero would do here; 7 shows that true is not limited to a stored 1.
    EXPECT_TRUE(u->getBoolForKey("seven", false));
    EXPECT_EQ(logs.lines().size(), 0u);

    EXPECT_EQ(u->getIntegerForKey("word", -1), -1);
    EXPECT_EQ(u->getIntegerForKey("big", -1), -1); // out of int range
    EXPECT_EQ(u->getFloatForKey("word", 1.5f), 1.5f);
    EXPECT_TRUE(u->getBoolForKey("word", true));
    // One line for each of the four fallbacks above; the five conversions before them logged
    // nothing.
    EXPECT_EQ(logs.count("UserDefault"), 4u);
}

TEST_F(StoreTest, TheStoreFollowsTheWritableFolder) {
    UserDefault* u = UserDefault::getInstance();
    u->setIntegerForKey("where", 1);
    ASSERT_TRUE(u->flush());
    EXPECT_EQ(u->getFilePath(), storePath());
    EXPECT_TRUE(std::filesystem::exists(storePath()));
    u->setIntegerForKey("late", 2); // not flushed yet when the folder changes

    // Setting the same folder again keeps the open store.
    engine::FileUtils::getInstance()->setWritablePath(dir_);
    // An equal pointer alone could be a new instance at the same address; the pending change still
    // being there shows that the store was neither reopened nor flushed.
    EXPECT_EQ(UserDefault::getInstance(), u);
    EXPECT_EQ(u->pendingCount(), 1u);

    // Lies inside dir_, so the fixture's remove_all clears it too.
    std::string other = dir_ + "/elsewhere/deeper";
    // A real change of folder must save the pending "late" to the old file first, unlike
    // destroyInstance(), which drops unflushed changes.
    engine::FileUtils::getInstance()->setWritablePath(other);
    u = UserDefault::getInstance();
    EXPECT_EQ(u->getFilePath(), other + "/" + UserDefault::kFileName);
    EXPECT_FALSE(u->hasKey("where"));
    EXPECT_FALSE(u->hasKey("late"));

    // The first folder's store kept everything that was set in it.
    engine::FileUtils::getInstance()->setWritablePath(dir_);
    u = reopen();
    EXPECT_EQ(u->getIntegerForKey("where", 0), 1);
    EXPECT_EQ(u->getIntegerForKey("late", 0), 2);
}

TEST_F(StoreTest, AFailedFlushKeepsItsChangesForTheNextOne) {
    UserDefault* u = UserDefault::getInstance();
    u->setIntegerForKey("coins", 10);
    ASSERT_TRUE(u->flush());

    // Another connection holds the write lock, so the flush cannot get in.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    u->setIntegerForKey("coins", 25);
    u->setStringForKey("name", "hero");
    {
        LogCapture logs;
        EXPECT_FALSE(u->flush());
        // The capture spans just the failed flush, which must warn once and name the file.
        EXPECT_EQ(logs.countAt(engine::LogLevel::Warning, storePath()), 1u);
    }
    // Both "coins" and "name" are still waiting; a flush that cleared its list before the commit
    // succeeded would lose them.
    EXPECT_EQ(u->pendingCount(), 2u);
    EXPECT_EQ(u->getIntegerForKey("coins", 0), 25); // memory still has the new value
    // Releases the lock; the retry below would fail like the first flush if this came after it.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(u->flush());
    EXPECT_EQ(u->pendingCount(), 0u);
    u = reopen();
    EXPECT_EQ(u->getIntegerForKey("coins", 0), 25);
    EXPECT_EQ(u->getStringForKey("name", ""), "hero");
}
