#include "app/soak/StoreJournal.h"

#include "engine/system/UserDefault.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace StoreJournal {

namespace {

// Runs a query on a connection of its own; each row's columns joined by `join`.
std::string query(const std::string& path, const char* sql, const char* join, const char* rowEnd,
                  int flags = SQLITE_OPEN_READONLY) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        out = std::string("cannot read: ") + sqlite3_errmsg(db);
    } else {
        bool first = true;
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!first) {
                out += rowEnd;
            }
            first = false;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c > 0) {
                    out += join;
                }
                const auto* text = sqlite3_column_text(st, c);
                out += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

} // namespace

std::string committedState(const std::string& path) {
    return query(path, "SELECT key, quote(value) FROM kv ORDER BY key", "=", "\t");
}

std::string integrity(const std::string& path) {
    // Read-write: a store left by a kill may need its log recovered first, which a read-only
    // connection cannot do (it would report "attempt to write a readonly database").
    return query(path, "PRAGMA integrity_check", "", "; ", SQLITE_OPEN_READWRITE);
}

void follow(const std::string& journalPath) {
    engine::UserDefault::setFlushListener([journalPath] {
        const std::string line =
            committedState(engine::UserDefault::getInstance()->getFilePath()) + "\n";
        const int fd = ::open(journalPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            (void)!::write(fd, line.data(), line.size());
            ::close(fd);
        }
    });
}

} // namespace StoreJournal
