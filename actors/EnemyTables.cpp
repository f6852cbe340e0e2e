/*
 * Holds, for each enemy class, its kind and the rows that fill its animation slots. Each accessor
 * builds its table on the first call and returns the same object from then on, so the reference
 * stays valid while the program runs normally. A factory hands the rows to Actor::loadAnims, where
 * the slot numbers are those of AnimSlot. A slot without a row stays empty, and asking for it
 * later does nothing.
 */
#include "actors/EnemyTables.h"

#include <cstdio>

namespace EnemyTables {
namespace {

constexpr int LOOP = AnimRow::kLoop;
constexpr int ONCE = AnimRow::kOnce;
constexpr float kStunDelay = 0.2f; // seconds per frame of the stun reel
constexpr float kSlowDelay = 0.1f; // seconds per frame of the slower animations

AnimRow range(int slot, const char* pattern, int first, int last, int loops,
              float delay = AnimRow::kFrameDelay) {
    return AnimRow::range(slot, pattern, first, last, loops, delay);
}

AnimRow list(int slot, std::vector<std::string> names, int loops,
             float delay = AnimRow::kFrameDelay) {
    return AnimRow::list(slot, std::move(names), loops, delay);
}

// Yields the same names as the "%02d.png" patterns: "korrel_die_" and 4 give "korrel_die_04.png".
// Callers here pass 1 to 65, well within the buffer.
std::string numbered(const std::string& prefix, int n) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", n);
    return prefix + digits + ".png";
}

} // namespace

// The parts add up to 5 + 20 + 4 = 29 frames; at kStunDelay that is 5.8 seconds.
std::vector<std::string> stunReel(const std::string& prefix) {
    std::vector<std::string> names;
    for (int n = 1; n <= 5; ++n) {
        names.push_back(numbered(prefix, n));
    }
    for (int i = 0; i < 10; ++i) {
        names.push_back(numbered(prefix, 4));
        names.push_back(numbered(prefix, 5));
    }
    for (int n = 4; n >= 1; --n) {
        names.push_back(numbered(prefix, n));
    }
    return names;
}

// The count is 2 + 3 * 51 + 7 = 162 frames, 8.1 seconds at the default delay. Frames 03 to 07 are
// not used.
std::vector<std::string> tuffleStunReel() {
    const std::string prefix = "tuffle_stun_";
    std::vector<std::string> names = {numbered(prefix, 1), numbered(prefix, 2)};
    for (int pass = 0; pass < 3; ++pass) {
        for (int n = 8; n <= 58; ++n) {
            names.push_back(numbered(prefix, n));
        }
    }
    for (int n = 59; n <= 65; ++n) {
        names.push_back(numbered(prefix, n));
    }
    return names;
}

// clang-format off
const EnemyTable& frog() {
    // Slot 0 loops the first walk frame alone, which serves as a standing pose; several tables
    // below do the same. There is no row for slot 3, so the frog has no hit reel.
    static const EnemyTable table{1, {
        range(0, "frog_walk_%02d.png", 1, 1, LOOP),
        range(1, "frog_walk_%02d.png", 1, 15, LOOP),
        range(2, "frog_die_%02d.png", 1, 13, ONCE),
    }};
    return table;
}

const EnemyTable& goose() {
    // The stun in slot 3 lasts 49 * 0.05 = 2.45 seconds.
    static const EnemyTable table{1, {
        range(0, "goose_walk_%02d.png", 1, 1, LOOP),
        range(1, "goose_walk_%02d.png", 1, 12, LOOP),
        range(2, "goose_die_%02d.png", 1, 17, ONCE),
        range(3, "goose_stun_%02d.png", 1, 49, ONCE),
    }};
    return table;
}

const EnemyTable& pomfo() {
    // Seven frames, 0.35 seconds a pass. It begins and ends on frame 01, so that frame shows twice
    // in a row at each loop.
    static const std::vector<std::string> backAndForth = {
        "pomfo_shoot_01.png", "pomfo_shoot_02.png", "pomfo_shoot_03.png", "pomfo_shoot_04.png",
        "pomfo_shoot_03.png", "pomfo_shoot_02.png", "pomfo_shoot_01.png"};
    // Standing and walking look the same. With no row for slot 2, a death start returns before
    // runAnim and never sets the death lock.
    static const EnemyTable table{1, {
        list(0, backAndForth, LOOP),
        list(1, backAndForth, LOOP),
        range(4, "pomfo_shoot_%02d.png", 1, 30, ONCE),
    }};
    return table;
}

const EnemyTable& tuffle() {
    // The stun skips frames and repeats a stretch, which a first..last range cannot express, hence
    // the list row.
    static const EnemyTable table{1, {
        range(0, "tuffle_walk_%02d.png", 1, 1, LOOP),
        range(1, "tuffle_walk_%02d.png", 1, 12, LOOP),
        range(2, "tuffle_die_%02d.png", 1, 11, ONCE),
        list(3, tuffleStunReel(), ONCE),
    }};
    return table;
}

const EnemyTable& harrek() {
    // Slots 0 and 1 share one reel, so this enemy looks the same standing or moving. Row order
    // does not matter here because no slot appears twice.
    static const EnemyTable table{1, {
        range(0, "harrek_stand_%02d.png", 1, 21, LOOP),
        range(1, "harrek_stand_%02d.png", 1, 21, LOOP),
        range(2, "harrek_die_%02d.png", 1, 10, ONCE),
        range(4, "harrek_shoot_%02d.png", 1, 21, ONCE),
        range(3, "harrek_hit_%02d.png", 1, 24, ONCE),
    }};
    return table;
}

const EnemyTable& policeman() {
    // No row for slot 2, so the death lock cannot set; the stun runs 58 * 0.05 = 2.9 seconds.
    static const EnemyTable table{1, {
        range(0, "policeman_walk_%02d.png", 1, 1, LOOP),
        range(1, "policeman_walk_%02d.png", 1, 18, LOOP),
        range(3, "policeman_stun_%02d.png", 1, 58, ONCE),
    }};
    return table;
}

const EnemyTable& wyssa() {
    // Neither a death nor a hit reel; besides standing and walking there is only the alarm in slot
    // 11, 1.05 seconds long.
    static const EnemyTable table{1, {
        range(0, "wyssa_walk_%02d.png", 1, 1, LOOP),
        range(1, "wyssa_walk_%02d.png", 1, 23, LOOP),
        range(11, "wyssa_alarm_%02d.png", 1, 21, ONCE),
    }};
    return table;
}

const EnemyTable& balance() {
    // Slots 4 and 15 hold the same shot to the right, while 16 aims up and 14 down. All four last
    // 1.15 seconds, so timing does not depend on the aim. Slot 3 holds the warning frames.
    static const EnemyTable table{1, {
        range(0, "balance_walk_sx_%02d.png", 1, 1, LOOP),
        range(1, "balance_walk_sx_%02d.png", 1, 24, LOOP),
        range(2, "balance_die_%02d.png", 1, 10, ONCE),
        range(4, "balance_shoot_right_%02d.png", 1, 23, ONCE),
        range(15, "balance_shoot_right_%02d.png", 1, 23, ONCE),
        range(16, "balance_shoot_up_%02d.png", 1, 23, ONCE),
        range(14, "balance_shoot_down_%02d.png", 1, 23, ONCE),
        range(3, "balance_warning_%02d.png", 1, 19, ONCE),
    }};
    return table;
}

const EnemyTable& mebbin() {
    // The looping special starts at frame 05 and has 31 frames. Slots 6 and 7 play the last two
    // hit frames in opposite order, 0.2 seconds each.
    static const EnemyTable table{1, {
        range(0, "mebbin_stand_%02d.png", 1, 45, LOOP),
        range(2, "mebbin_die_%02d.png", 1, 12, ONCE),
        range(3, "mebbin_hit_%02d.png", 1, 28, ONCE),
        range(1, "mebbin_run_%02d.png", 1, 8, LOOP),
        range(17, "mebbin_special_%02d.png", 5, 35, LOOP),
        list(6, {"mebbin_hit_27.png", "mebbin_hit_28.png"}, ONCE, kSlowDelay),
        list(7, {"mebbin_hit_28.png", "mebbin_hit_27.png"}, ONCE, kSlowDelay),
    }};
    return table;
}

const EnemyTable& korrel() {
    // The stun is built from the death frames, slowed to 0.2 seconds each. The four shot slots
    // each have 50 frames, 2.5 seconds, whatever the aim.
    static const EnemyTable table{1, {
        range(0, "korrel_walk_%02d.png", 1, 1, LOOP),
        range(1, "korrel_walk_%02d.png", 1, 22, LOOP),
        range(2, "korrel_die_%02d.png", 1, 13, ONCE),
        list(3, stunReel("korrel_die_"), ONCE, kStunDelay),
        range(4, "korrel_shoot_right_%02d.png", 1, 50, ONCE),
        range(15, "korrel_shoot_right_%02d.png", 1, 50, ONCE),
        range(16, "korrel_shoot_up_%02d.png", 1, 50, ONCE),
        range(14, "korrel_shoot_down_%02d.png", 1, 50, ONCE),
    }};
    return table;
}

const EnemyTable& dulvo() {
    // One jump strip is split between two slots: 01 to 12 going up, 13 to 23 coming down, so
    // playing 6 and then 7 shows it whole.
    static const EnemyTable table{1, {
        range(0, "dulvo_walk_%02d.png", 1, 1, LOOP),
        range(1, "dulvo_walk_%02d.png", 1, 22, LOOP),
        range(2, "dulvo_die_%02d.png", 1, 12, ONCE),
        list(3, stunReel("dulvo_die_"), ONCE, kStunDelay),
        range(4, "dulvo_shoot_%02d.png", 1, 30, ONCE),
        range(6, "dulvo_jump_%02d.png", 1, 12, ONCE),
        range(7, "dulvo_jump_%02d.png", 13, 23, ONCE),
    }};
    return table;
}

const EnemyTable& plinna() {
    // At kSlowDelay the 36 alarm frames take 3.6 seconds; the default delay would halve that.
    static const EnemyTable table{1, {
        range(0, "plinna_walk_%02d.png", 1, 1, LOOP),
        range(1, "plinna_walk_%02d.png", 1, 11, LOOP),
        range(2, "plinna_die_%02d.png", 1, 13, ONCE),
        range(11, "plinna_alarm_%02d.png", 1, 36, ONCE, kSlowDelay),
    }};
    return table;
}

const EnemyTable& brakk() {
    // Slots 4 and 17 draw on the same shoot strip: the first stops after 20 frames, 1 second, the
    // other runs on to frame 59, 2.95 seconds.
    static const EnemyTable table{1, {
        range(0, "brakk_stand_%02d.png", 1, 25, LOOP),
        range(1, "brakk_walk_%02d.png", 1, 23, LOOP),
        range(2, "brakk_die_%02d.png", 1, 70, ONCE),
        range(3, "brakk_hit_%02d.png", 1, 19, ONCE),
        range(4, "brakk_shoot_%02d.png", 1, 20, ONCE),
        range(17, "brakk_shoot_%02d.png", 1, 59, ONCE),
        range(10, "brakk_warning_%02d.png", 1, 33, ONCE),
    }};
    return table;
}

const EnemyTable& normal() {
    // Slot 4 loops the standing frame, so a shot shows no movement of its own but still has an
    // animation to start.
    static const EnemyTable table{1, {
        list(0, {"normal_walk_01.png"}, LOOP),
        range(1, "normal_walk_%02d.png", 1, 21, LOOP),
        range(2, "normal_die_%02d.png", 1, 11, ONCE),
        list(4, {"normal_walk_01.png"}, LOOP),
    }};
    return table;
}

const EnemyTable& strong() {
    // Kind 2 rather than 1, and drawn with harrek's frames, so a change to that art shows up here
    // too.
    static const EnemyTable table{2, {
        list(0, {"harrek_stand_01.png"}, LOOP),
        range(1, "harrek_stand_%02d.png", 1, 21, LOOP),
        range(2, "harrek_die_%02d.png", 1, 11, ONCE),
        list(3, stunReel("harrek_die_"), ONCE, kStunDelay),
        range(4, "harrek_shoot_%02d.png", 1, 21, ONCE),
    }};
    return table;
}

const EnemyTable& invicible() {
    // Kind 3, with only standing and walking. The frame names are spelled "invincible", unlike the
    // function, and must match the sheets.
    static const EnemyTable table{3, {
        list(0, {"invincible_walk_01.png"}, LOOP, kSlowDelay),
        range(1, "invincible_walk_%02d.png", 1, 21, LOOP, kSlowDelay),
    }};
    return table;
}
// clang-format on

} // namespace EnemyTables
