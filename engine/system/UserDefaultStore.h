#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The SQLite side of UserDefault: one open connection with prepared statements, a full read at
// open, and batched writes in one transaction. WAL with synchronous=NORMAL: a process that is
// killed loses only the writes it had not flushed; a power cut may also roll back the last
// flushes, but never leaves the file damaged. Only a file that SQLite calls corrupt or not a
// database, or that fails its quick check, is moved aside for a fresh one; a file that is
// locked, busy, read-only, on a full disk or failing with an I/O error is left alone: its
// values are read if they can be, and changes stay in memory for the run.
class UserDefaultStore {
public:
    using Value = std::variant<int64_t, double, std::string>;
    // A pending change: a value to write, or nullopt to delete the key.
    using Change = std::pair<std::string, std::optional<Value>>;

    // Another process holding the file gets this long before a write gives up and stays
    // pending; a write happens inside a frame, so the wait is kept short.
    static constexpr int kWriteBusyTimeoutMs = 50;

    explicit UserDefaultStore(std::string path);
    ~UserDefaultStore();
    UserDefaultStore(const UserDefaultStore&) = delete;
    UserDefaultStore& operator=(const UserDefaultStore&) = delete;

    // Every row as it was at open.
    std::unordered_map<std::string, Value> takeLoaded() { return std::move(loaded_); }

    // Writes all changes in one transaction; on failure nothing is written and `reason` says
    // why.
    bool write(const std::vector<Change>& changes, std::string& reason);
    // How long a write waits for another process's lock before it fails.
    void setBusyTimeout(int milliseconds);

    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    // Where the last damaged file was moved; empty when none was.
    const std::string& movedAsidePath() const { return movedAside_; }

private:
    enum class OpenResult { Ok, Damaged, Failed };

    OpenResult tryOpen(std::string& reason);
    OpenResult fail(std::string& reason);
    bool queryText(const char* sql, std::string& out);
    bool loadReadOnly();
    bool exec(const char* sql, std::string& reason);
    bool prepareStatements(std::string& reason);
    bool loadAll(std::string& reason);
    void close();
    bool moveAside();
    void rollback();
    void nameForOpen();

    std::string path_;
    // The name SQLite opens and its file system: the path itself, or for a path longer than
    // SQLite takes, the file through a descriptor of its folder.
    std::string openName_;
    const char* vfs_ = nullptr;
    int folderFd_ = -1;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::unordered_map<std::string, Value> loaded_;
};

} // namespace engine
