#include "engine/system/UserDefaultStore.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// At open nothing is drawn yet: a lock held by another process gets longer to go away before
// the values are kept in memory for the run.
constexpr int kOpenBusyTimeoutMs = 1000;

// Only these answers mean the file itself is damaged. Busy, locked, full, read-only and I/O
// errors say nothing about the file and never move it aside.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool pathExists(const std::string& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0;
}

// The real date even in a headless run on the virtual clock: the name tells the player when
// the file was moved.
std::string timestampSuffix() {
    std::tm tm = Clock::localTime(std::time(nullptr));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// SQLite's own file system takes paths of at most 512 bytes. A longer one is opened as
// /proc/self/fd/N/store.sqlite through a descriptor of its folder, on a copy of that file system
// that keeps the name as given: the original would follow the link back to the long path.
constexpr size_t kLongestSqlitePath = 480;
constexpr const char* kFolderFdVfs = "tolvane-folder-fd";

int nameAsGiven(sqlite3_vfs* /*vfs*/, const char* name, int size, char* out) {
    const size_t length = std::strlen(name);
    if (length + 1 > static_cast<size_t>(size)) {
        return SQLITE_CANTOPEN;
    }
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

const char* folderFdVfs() {
    static sqlite3_vfs vfs{};
    static bool registered = false;
    if (!registered) {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        if (base == nullptr) {
            return nullptr;
        }
        vfs = *base;
        vfs.zName = kFolderFdVfs;
        vfs.pNext = nullptr;
        vfs.xFullPathname = nameAsGiven;
        registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }
    return registered ? kFolderFdVfs : nullptr;
}

// Text is bound without a copy: the value must outlive the statement's step.
void bindValue(sqlite3_stmt* st, int column, const UserDefaultStore::Value& value) {
    if (const auto* n = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(st, column, *n);
    } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(st, column, *d);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text(st, column, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

} // namespace

void UserDefaultStore::nameForOpen() {
    openName_ = path_;
    const size_t slash = path_.rfind('/');
    if (path_.size() <= kLongestSqlitePath || slash == std::string::npos) {
        return;
    }
    const std::string folder = path_.substr(0, slash + 1);
    folderFd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    vfs_ = folderFdVfs();
    if (folderFd_ >= 0 && vfs_ != nullptr) {
        openName_ = "/proc/self/fd/" + std::to_string(folderFd_) + "/" + path_.substr(slash + 1);
    }
}

UserDefaultStore::UserDefaultStore(std::string path) : path_(std::move(path)) {
    nameForOpen();
    // SQLite would block opening a FIFO, and a device or folder is no store; none is moved.
    for (const std::string& file : {path_, path_ + "-wal", path_ + "-shm"}) {
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            logWarning("cannot open the store %s: %s is not a regular file; it is left as it is "
                       "and this run keeps its values in memory only",
                       path_.c_str(), file.c_str());
            return;
        }
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string reason;
        OpenResult r = tryOpen(reason);
        if (r == OpenResult::Ok) {
            sqlite3_busy_timeout(db_, kWriteBusyTimeoutMs);
            return;
        }
        close();
        loaded_.clear();
        if (attempt == 0 && r == OpenResult::Damaged && moveAside()) {
            logWarning("store %s is damaged (%s); moved aside to %s, starting a fresh one",
                       path_.c_str(), reason.c_str(), movedAside_.c_str());
            continue;
        }
        if (r == OpenResult::Failed && loadReadOnly()) {
            logWarning("cannot write the store %s (%s); using its saved values, changes made "
                       "in this run are kept in memory only",
                       path_.c_str(), reason.c_str());
        } else {
            loaded_.clear();
            logWarning("cannot open the store %s (%s); the file is left as it is and this run "
                       "keeps its values in memory only",
                       path_.c_str(), reason.c_str());
        }
        return;
    }
}

UserDefaultStore::~UserDefaultStore() {
    close();
    if (folderFd_ >= 0) {
        ::close(folderFd_);
    }
}

bool UserDefaultStore::exec(const char* sql, std::string& reason) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        reason = err != nullptr ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        return false;
    }
    return true;
}

UserDefaultStore::OpenResult UserDefaultStore::fail(std::string& reason) {
    reason = sqlite3_errmsg(db_);
    return isDamage(sqlite3_extended_errcode(db_)) ? OpenResult::Damaged : OpenResult::Failed;
}

UserDefaultStore::OpenResult UserDefaultStore::tryOpen(std::string& reason) {
    int rc =
        sqlite3_open_v2(openName_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs_);
    if (rc != SQLITE_OK) {
        reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);

    // journal_mode answers with the mode in force; anything but wal means we could not get it.
    std::string mode;
    if (!queryText("PRAGMA journal_mode=WAL", mode)) {
        return fail(reason);
    }
    if (mode != "wal") {
        reason = "journal mode " + mode + " instead of wal";
        return OpenResult::Failed;
    }
    if (!exec("PRAGMA synchronous=NORMAL", reason)) {
        return fail(reason);
    }
    std::string check;
    if (!queryText("PRAGMA quick_check", check)) {
        return fail(reason);
    }
    if (check != "ok") {
        reason = "quick_check: " + check;
        return OpenResult::Damaged;
    }
    if (!exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
              reason) ||
        !prepareStatements(reason) || !loadAll(reason)) {
        return fail(reason);
    }
    return OpenResult::Ok;
}

bool UserDefaultStore::queryText(const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
        return false;
    }
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out = text != nullptr ? text : "";
    }
    // Finalizing would replace the step's error with its own answer; keep the step's.
    if (rc != SQLITE_ROW) {
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_ROW;
}

// A folder the game may not write to (or a full disk) still lets the saved values be read.
// The file is opened read-only, first as a normal reader, then as an unchanging file for a
// folder where not even the shared-memory file can be made; it is closed once read.
bool UserDefaultStore::loadReadOnly() {
    const std::string uri = "file:" + openName_;
    for (const std::string& name : {uri + "?mode=ro", uri + "?mode=ro&immutable=1"}) {
        close();
        loaded_.clear();
        if (sqlite3_open_v2(name.c_str(), &db_,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            vfs_) != SQLITE_OK) {
            continue;
        }
        sqlite3_busy_timeout(db_, kWriteBusyTimeoutMs);
        std::string check;
        std::string reason;
        if (queryText("PRAGMA quick_check", check) && check == "ok" && loadAll(reason)) {
            close();
            return true;
        }
    }
    close();
    loaded_.clear();
    return false;
}

bool UserDefaultStore::prepareStatements(std::string& reason) {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } table[] = {
        {&upsert_, "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&remove_, "DELETE FROM kv WHERE key = ?1"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (auto& entry : table) {
        if (sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.stmt,
                               nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool UserDefaultStore::loadAll(std::string& reason) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &st, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (k == nullptr) {
            continue;
        }
        std::string key(k, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER:
            loaded_[key] = static_cast<int64_t>(sqlite3_column_int64(st, 1));
            break;
        case SQLITE_FLOAT:
            loaded_[key] = sqlite3_column_double(st, 1);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* v = static_cast<const char*>(sqlite3_column_blob(st, 1));
            loaded_[key] = std::string(v != nullptr ? v : "",
                                       static_cast<size_t>(sqlite3_column_bytes(st, 1)));
            break;
        }
        default:
            break;
        }
    }
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

void UserDefaultStore::close() {
    for (sqlite3_stmt** st : {&upsert_, &remove_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool UserDefaultStore::moveAside() {
    std::string base = path_ + ".corrupt-" + timestampSuffix();
    std::string target = base;
    for (int n = 1; pathExists(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    if (std::rename(path_.c_str(), target.c_str()) != 0) {
        return false;
    }
    // A stale log must not be replayed into the fresh file; keep it with the damaged one.
    std::string wal = path_ + "-wal";
    if (pathExists(wal)) {
        std::rename(wal.c_str(), (target + "-wal").c_str());
    }
    unlink((path_ + "-shm").c_str());
    movedAside_ = target;
    return true;
}

void UserDefaultStore::rollback() {
    sqlite3_reset(rollback_);
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
}

void UserDefaultStore::setBusyTimeout(int milliseconds) {
    if (db_ != nullptr) {
        sqlite3_busy_timeout(db_, milliseconds);
    }
}

bool UserDefaultStore::write(const std::vector<Change>& changes, std::string& reason) {
    if (db_ == nullptr) {
        reason = "the store is not open";
        return false;
    }
    if (changes.empty()) {
        return true;
    }
    sqlite3_reset(begin_);
    if (sqlite3_step(begin_) != SQLITE_DONE) {
        reason = sqlite3_errmsg(db_);
        sqlite3_reset(begin_);
        return false;
    }
    sqlite3_reset(begin_);
    for (const auto& [key, value] : changes) {
        sqlite3_stmt* st = value ? upsert_ : remove_;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            bindValue(st, 2, *value);
        }
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            reason = "writing " + key + ": " + sqlite3_errmsg(db_);
            rollback();
            return false;
        }
    }
    sqlite3_reset(commit_);
    int rc = sqlite3_step(commit_);
    sqlite3_reset(commit_);
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(db_);
        rollback();
        return false;
    }
    return true;
}

} // namespace engine
