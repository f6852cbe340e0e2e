#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace engine {

// The persistent key-value store, one SQLite file ("store.sqlite") in the writable folder.
// Sets change the store in memory; flush() writes every pending change in one transaction, so
// a crash loses at most the unflushed writes and never corrupts the file. Main thread only.
// When the writable folder is set to another folder, the next getInstance() flushes the old
// store and opens the one there.
class UserDefault {
public:
    static constexpr const char* kFileName = "store.sqlite";

    static UserDefault* getInstance();
    // Closes the store without flushing; the next getInstance() opens it again from the
    // writable folder as it is then.
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Writes every pending change in one transaction. Returns false (and keeps the changes
    // pending) when the write fails; the first failure of an outage is warned about, the
    // following ones are not, until a write succeeds again.
    bool flush();
    size_t pendingCount() const;
    // Once each frame: a flush that failed (another program held the file for a moment) is
    // tried again every kRetrySeconds until it succeeds, so nothing waits for the next save.
    static void retryFailedFlush();
    // At the end of the run: flushes, waiting up to kExitWaitSeconds for a lock to go. When
    // the changes still cannot be written, says so once, naming the keys left unsaved, and
    // returns false. True when nothing is left unsaved (or no store was opened).
    static bool flushAtExit();
    static constexpr double kRetrySeconds = 0.25;
    static constexpr int kExitWaitSeconds = 3;
    // Called after every flush that wrote changes, once they are committed (the crash trials
    // journal what reached the file). Null for none.
    static void setFlushListener(std::function<void()> listener);

    // A rule applied to every stored int handed out by getIntegerForKey (defaults are the
    // caller's and pass as given): the game brings each key's value into its range with it.
    // Null for none.
    using IntegerRule = std::function<int(const std::string& key, int value)>;
    static void setIntegerRule(IntegerRule rule);

    // Full path of the database file in use.
    const std::string& getFilePath() const;
    // Where a damaged file was moved at open; empty when the file was sound.
    const std::string& getMovedAsidePath() const;

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;
    ~UserDefault();

private:
    using Value = std::variant<int64_t, double, std::string>;
    struct State;

    UserDefault();
    const Value* find(const std::string& key) const;
    void put(const std::string& key, Value value);

    std::unique_ptr<State> state_;
};

} // namespace engine
