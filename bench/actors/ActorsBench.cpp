// Building actors as a level does: every enemy class from its table, and the hero's look
// change (five animations, 79 frame look-ups). Reported per call.
#include "actors/BalanceEnemy.h"
#include "actors/BrakkEnemy.h"
#include "actors/DulvoEnemy.h"
#include "actors/FrogEnemy.h"
#include "actors/GameSheets.h"
#include "actors/GooseEnemy.h"
#include "actors/HarrekEnemy.h"
#include "actors/InvicibleEnemy.h"
#include "actors/KorrelEnemy.h"
#include "actors/MebbinEnemy.h"
#include "actors/NormalEnemy.h"
#include "actors/Player.h"
#include "actors/PlinnaEnemy.h"
#include "actors/PolicemanEnemy.h"
#include "actors/PomfoEnemy.h"
#include "actors/StrongEnemy.h"
#include "actors/StumpingEnemy.h"
#include "actors/TuffleEnemy.h"
#include "actors/WyssaEnemy.h"
#include "bench/support/HeadlessBench.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <vector>

namespace {

// With 1,000 calls per iteration, the milliseconds per iteration read as microseconds per call.
constexpr int kCallsPerIteration = 1000;

// The function-local static runs the lambda once, on the first call, and keeps its result. A
// failed load is remembered too, so later benchmarks skip themselves instead of trying again.
bool loadSheets() {
    static const bool loaded = [] {
        bench::useBuiltAssets();
        engine::Log::setSink([](std::string_view) {}); // debug lines are not what we measure
        return GameSheets::load();
    }();
    return loaded;
}

struct EnemyClass {
    const char* name;
    std::function<Actor*()> create;
};

// The position in this table is the benchmark's argument: 0 runs FrogEnemy and 16 runs
// InvicibleEnemy. The table is built on the first call and outlives it, so the returned reference
// stays valid.
const std::vector<EnemyClass>& enemyClasses() {
    static const std::vector<EnemyClass> classes = {
        {"FrogEnemy", [] { return FrogEnemy::createActor("frog_walk_01.png"); }},
        {"GooseEnemy", [] { return GooseEnemy::createActor("goose_stun_01.png"); }},
        {"PomfoEnemy", [] { return PomfoEnemy::createActor("pomfo_shoot_01.png"); }},
        {"TuffleEnemy", [] { return TuffleEnemy::createActor("tuffle_walk_01.png"); }},
        {"HarrekEnemy", [] { return HarrekEnemy::createActor("harrek_stand_01.png"); }},
        {"PolicemanEnemy", [] { return PolicemanEnemy::createActor("policeman_walk_01.png"); }},
        {"WyssaEnemy", [] { return WyssaEnemy::createActor("wyssa_walk_01.png"); }},
        {"BalanceEnemy", [] { return BalanceEnemy::createActor("balance_walk_sx_01.png"); }},
        {"MebbinEnemy", [] { return MebbinEnemy::createActor("mebbin_stand_01.png"); }},
        {"KorrelEnemy", [] { return KorrelEnemy::createActor("korrel_walk_01.png"); }},
        {"DulvoEnemy", [] { return DulvoEnemy::createActor("dulvo_walk_01.png"); }},
        {"PlinnaEnemy", [] { return PlinnaEnemy::createActor("plinna_walk_01.png"); }},
        {"BrakkEnemy", [] { return BrakkEnemy::createActor("brakk_stand_01.png"); }},
        {"StumpingEnemy", [] { return StumpingEnemy::createActor(18, "ball_shadow.png"); }},
        {"NormalEnemy", [] { return NormalEnemy::createActor("normal_walk_01.png"); }},
        {"StrongEnemy", [] { return StrongEnemy::createActor("harrek_stand_01.png"); }},
        {"InvicibleEnemy", [] { return InvicibleEnemy::createActor("invincible_walk_01.png"); }},
    };
    return classes;
}

// One enemy class, created 1,000 times per iteration; the pool is drained after each batch
// as the frame loop would.
void BM_CreateEnemies(benchmark::State& state) {
    if (!loadSheets()) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return has to follow.
        state.SkipWithError("cannot load the sheets");
        return;
    }
    // The index is not range-checked, so the registered range must stay within the table. The
    // lookup happens before the loop and costs no measured time.
    const EnemyClass& cls = enemyClasses()[static_cast<size_t>(state.range(0))];
    state.SetLabel(cls.name);
    for (auto _ : state) {
        for (int i = 0; i < kCallsPerIteration; ++i) {
            benchmark::DoNotOptimize(cls.create());
        }
        // The drain sits inside the timed loop, so whatever it releases counts towards the result,
        // and the pool does not grow from one iteration to the next.
        engine::AutoreleasePool::current()->clear();
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}
// DenseRange includes both ends, giving 17 runs for the 17 table rows. A class added at the end of
// the table is not measured until the upper bound grows with it.
BENCHMARK(BM_CreateEnemies)->DenseRange(0, 16)->Unit(benchmark::kMillisecond);

// The hero changing its look 1,000 times per iteration, through all five looks.
void BM_ChangeAnims(benchmark::State& state) {
    if (!loadSheets()) {
        state.SkipWithError("cannot load the sheets");
        return;
    }
    // The RefPtr holds its own reference, so the hero outlives the pool drains inside the loop.
    engine::RefPtr<Player> hero(Player::createActor(Player::kLookDefault));
    int look = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCallsPerIteration; ++i) {
            // Adding 0 to 4 to kLookDefault relies on the five look values being consecutive.
            hero->changeAnims(Player::kLookDefault + look);
            // 1,000 is a multiple of 5, so an iteration asks for each look 200 times and ends with
            // look back at 0, ready for the next one to repeat the same sequence.
            look = (look + 1) % 5;
        }
        engine::AutoreleasePool::current()->clear();
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}
BENCHMARK(BM_ChangeAnims)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
