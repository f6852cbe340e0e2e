#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <vector>

using engine::UserDefault;

namespace {

// A store in a fresh folder, as the game has it: connection open, keys already present.
class StoreFixture {
public:
    StoreFixture() {
        char tmpl[] = "/tmp/tolvane-bench-XXXXXX";
        dir_ = mkdtemp(tmpl);
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        UserDefault::destroyInstance();
        for (int i = 0; i < 30; ++i) {
            keys_.push_back("saved_key_" + std::to_string(i));
        }
    }
    ~StoreFixture() {
        UserDefault::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    const std::vector<std::string>& keys() const { return keys_; }

private:
    std::string dir_;
    std::vector<std::string> keys_;
};

// One flush of 30 changed keys (the sets themselves are in memory and included).
void BM_StoreFlush30(benchmark::State& state) {
    StoreFixture fixture;
    UserDefault* u = UserDefault::getInstance();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const auto& key : fixture.keys()) {
            u->setIntegerForKey(key, round);
        }
        if (!u->flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
}
BENCHMARK(BM_StoreFlush30)->Unit(benchmark::kMicrosecond);

// The single-key case the game hits after most writes.
void BM_StoreFlush1(benchmark::State& state) {
    StoreFixture fixture;
    UserDefault* u = UserDefault::getInstance();
    int round = 0;
    for (auto _ : state) {
        u->setIntegerForKey(fixture.keys()[0], ++round);
        if (!u->flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
}
BENCHMARK(BM_StoreFlush1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
