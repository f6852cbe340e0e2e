// The store's open and recovery path on damaged files: the main file and its write-ahead log
// as a crash or a bad disk would leave them. The first byte chooses how the two are made:
//   bit 0 clear: the rest is the main file as it stands (no log);
//   bit 0 set:   a sound store whose log still holds unfolded commits (as after a kill), with
//                patches laid over it; bit 1 puts the patches on the log instead of the file,
//                bit 2 drops the log, bit 3 cuts the log after the patches.
// Patches are a 3-byte offset, a 1-byte length, then that many bytes. The folder is in memory
// (tmpfs), so the fuzzer measures SQLite and not the disk.
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using engine::UserDefault;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

const std::string& workDir() {
    static const std::string dir = [] {
        struct stat st {};
        const bool shm = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode);
        std::string tmpl = std::string(shm ? "/dev/shm" : "/tmp") + "/tolvane-fuzz-store-XXXXXX";
        if (!mkdtemp(tmpl.data())) {
            std::abort();
        }
        engine::FileUtils::getInstance()->setWritablePath(tmpl);
        return tmpl;
    }();
    return dir;
}

std::string storePath() {
    return workDir() + "/" + UserDefault::kFileName;
}

void clearDir() {
    for (const auto& e : fs::directory_iterator(workDir())) {
        fs::remove_all(e.path());
    }
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "seed store: %s: %s\n", sql, sqlite3_errmsg(db));
        std::abort();
    }
}

// A store the game wrote, folded into its main file, and then more commits that stayed in the
// log: the two files copied while the writer still had them open, as a SIGKILL leaves them.
struct CrashedStore {
    Bytes main;
    Bytes wal;
};

const CrashedStore& crashedStore() {
    static const CrashedStore store = [] {
        clearDir();
        UserDefault* u = UserDefault::getInstance();
        for (int i = 0; i < 60; ++i) {
            u->setIntegerForKey("saved_level_" + std::to_string(i), i);
            u->setStringForKey("saved_name_" + std::to_string(i), std::string(80, 'n'));
        }
        u->setDoubleForKey("saved_time", 1.5);
        u->flush();
        UserDefault::destroyInstance(); // folds the log back into the file

        sqlite3* db = nullptr;
        if (sqlite3_open(storePath().c_str(), &db) != SQLITE_OK) {
            std::abort();
        }
        exec(db, "PRAGMA journal_mode=WAL");
        exec(db, "PRAGMA wal_autocheckpoint=0");
        // The table is the store's own; read its name rather than guess it.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' LIMIT 1", -1, &st,
                           nullptr);
        std::string table = sqlite3_step(st) == SQLITE_ROW
                                ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                                : "";
        sqlite3_finalize(st);
        if (table.empty()) {
            std::abort();
        }
        for (int round = 0; round < 3; ++round) {
            const std::string sql = "INSERT OR REPLACE INTO \"" + table +
                                    "\"(key, value) VALUES('saved_level_" + std::to_string(round) +
                                    "', " + std::to_string(100 + round) + ")";
            exec(db, "BEGIN");
            exec(db, sql.c_str());
            exec(db, "COMMIT");
        }
        CrashedStore s{readFile(storePath()), readFile(storePath() + "-wal")};
        sqlite3_close(db);
        if (s.wal.empty()) {
            std::fprintf(stderr, "seed store: no write-ahead log was left\n");
            std::abort();
        }
        return s;
    }();
    return store;
}

void patch(Bytes& file, const uint8_t* data, size_t size, size_t& pos) {
    while (pos + 4 <= size && !file.empty()) {
        const size_t offset =
            (size_t{data[pos]} | size_t{data[pos + 1]} << 8 | size_t{data[pos + 2]} << 16) %
            file.size();
        const size_t len = data[pos + 3];
        pos += 4;
        for (size_t i = 0; i < len && pos < size && offset + i < file.size(); ++i, ++pos) {
            file[offset + i] = data[pos];
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t mode = data[0];
    Bytes main;
    Bytes wal;
    if ((mode & 1) == 0) {
        main.assign(data + 1, data + size);
    } else {
        main = crashedStore().main;
        wal = crashedStore().wal;
        size_t pos = 1;
        patch((mode & 2) ? wal : main, data, size, pos);
        if (mode & 4) {
            wal.clear();
        } else if ((mode & 8) && !wal.empty()) {
            wal.resize(wal.size() - (size_t{data[size - 1]} * 97) % wal.size());
        }
    }
    clearDir();
    writeFile(storePath(), main);
    if (!wal.empty()) {
        writeFile(storePath() + "-wal", wal);
    }

    UserDefault* u = UserDefault::getInstance();
    for (const char* key : {"saved_level_3", "saved_name_7", "saved_time", "absent"}) {
        (void)u->getBoolForKey(key, false);
        (void)u->getIntegerForKey(key, 0);
        (void)u->getFloatForKey(key, 0.0f);
        (void)u->getDoubleForKey(key, 0.0);
        (void)u->getStringForKey(key, "");
    }
    // Whatever the files were, the store that opened must take a write and keep it.
    u->setIntegerForKey("fuzz_probe", 1234);
    const bool flushed = u->flush();
    UserDefault::destroyInstance();
    if (flushed && UserDefault::getInstance()->getIntegerForKey("fuzz_probe", 0) != 1234) {
        __builtin_trap();
    }
    UserDefault::destroyInstance();
    return 0;
}
