// Opens a store file built from the input: either the raw bytes, or a sound store with
// patches laid over it (so the fuzzer reaches damaged pages, not just a bad header).
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <vector>

using engine::UserDefault;
namespace fs = std::filesystem;

namespace {

const std::string& workDir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/tolvane-fuzz-store-XXXXXX";
        std::string d = mkdtemp(tmpl);
        engine::FileUtils::getInstance()->setWritablePath(d);
        return d;
    }();
    return dir;
}

void clearDir() {
    for (const auto& e : fs::directory_iterator(workDir())) {
        fs::remove_all(e.path());
    }
}

const std::vector<uint8_t>& soundStore() {
    static const std::vector<uint8_t> bytes = [] {
        clearDir();
        UserDefault* u = UserDefault::getInstance();
        for (int i = 0; i < 60; ++i) {
            u->setIntegerForKey("saved_level_" + std::to_string(i), i);
            u->setStringForKey("saved_name_" + std::to_string(i), std::string(80, 'n'));
        }
        u->setDoubleForKey("saved_time", 1.5);
        u->flush();
        UserDefault::destroyInstance(); // folds the log back into the file
        std::ifstream in(workDir() + "/" + UserDefault::kFileName, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file;
    if (size > 0 && (data[0] & 1) == 0) {
        file.assign(data + 1, data + size);
    } else {
        file = soundStore();
        // Patches: 3-byte offset, 1-byte length, then that many bytes.
        size_t pos = 1;
        while (pos + 4 <= size && !file.empty()) {
            size_t offset =
                (size_t{data[pos]} | size_t{data[pos + 1]} << 8 | size_t{data[pos + 2]} << 16) %
                file.size();
            size_t len = data[pos + 3];
            pos += 4;
            for (size_t i = 0; i < len && pos < size && offset + i < file.size(); ++i, ++pos) {
                file[offset + i] = data[pos];
            }
        }
    }
    clearDir();
    {
        std::ofstream out(workDir() + "/" + UserDefault::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }

    UserDefault* u = UserDefault::getInstance();
    for (const char* key : {"saved_level_3", "saved_name_7", "saved_time", "absent"}) {
        (void)u->getBoolForKey(key, false);
        (void)u->getIntegerForKey(key, 0);
        (void)u->getFloatForKey(key, 0.0f);
        (void)u->getDoubleForKey(key, 0.0);
        (void)u->getStringForKey(key, "");
    }
    // Whatever the file was, the store that opened must take a write and keep it.
    u->setIntegerForKey("fuzz_probe", 1234);
    bool flushed = u->flush();
    UserDefault::destroyInstance();
    if (flushed && UserDefault::getInstance()->getIntegerForKey("fuzz_probe", 0) != 1234) {
        __builtin_trap();
    }
    UserDefault::destroyInstance();
    return 0;
}
