/*
 * Supplies the animation data that sets one enemy class apart from another: each table function
 * pairs a kind number with rows saying which frames fill which slot, how fast and how often. A
 * table is a function-local static, built on the first call and handed out by const reference from
 * then on, so actors of one class share it and later calls allocate nothing. The rows go through
 * two short local helpers, and the long stun sequences are computed as name lists by the reel
 * functions. A slot that a table does not mention has no animation, so its duration reads as 0.
 */
#include "actors/EnemyTables.h"

#include "actors/ActorKind.h"

#include <cstdio>

namespace EnemyTables {
namespace {

constexpr int LOOP = AnimRow::kLoop;
constexpr int ONCE = AnimRow::kOnce;
// With the 29 frames of stunReel this gives a stun of 29 * 0.2 = 5.8 seconds.
constexpr float kStunDelay = 0.2f; // seconds per frame of the stun reel
constexpr float kSlowDelay = 0.1f; // seconds per frame of the slower animations

// Forwards to the row type's own factory so that the tables stay short; both ends of the range
// count, so 1, 15 means fifteen frames.
AnimRow range(int slot, const char* pattern, int first, int last, int loops,
              float delay = AnimRow::kFrameDelay) {
    return AnimRow::range(slot, pattern, first, last, loops, delay);
}

// The names are taken by value and moved on, so a temporary list is not copied again, while a
// named list passed in stays intact for further rows.
AnimRow list(int slot, std::vector<std::string> names, int loops,
             float delay = AnimRow::kFrameDelay) {
    return AnimRow::list(slot, std::move(names), loops, delay);
}

// Pads to two digits to match the "%02d" patterns of the range rows: prefix "korrel_die_" and 4
// give "korrel_die_04.png". The buffer holds seven characters and the terminator, ample for the
// reels' numbers, which stop at 65.
std::string numbered(const std::string& prefix, int n) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", n);
    return prefix + digits + ".png";
}

} // namespace

std::vector<std::string> stunReel(const std::string& prefix) {
    std::vector<std::string> names;
    for (int n = 1; n <= 5; ++n) {
        names.push_back(numbered(prefix, n));
    }
    // The run above ends on 05 and each pair starts on 04 and ends on 05, so neither seam shows a
    // frame twice in a row. The count is 5 + 20 + 4 = 29.
    for (int i = 0; i < 10; ++i) {
        names.push_back(numbered(prefix, 4));
        names.push_back(numbered(prefix, 5));
    }
    for (int n = 4; n >= 1; --n) {
        names.push_back(numbered(prefix, n));
    }
    return names;
}

std::vector<std::string> tuffleStunReel() {
    const std::string prefix = "tuffle_stun_";
    // Numbers 03 to 07 are not part of the reel; it goes straight from 02 to the repeated stretch.
    std::vector<std::string> names = {numbered(prefix, 1), numbered(prefix, 2)};
    // Each pass adds 51 names, so the total is 2 + 3 * 51 + 7 = 162, or 8.1 seconds at the default
    // 0.05 per frame.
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
    // A 1, 1 range is a one-frame animation: the standing pose is the first walk frame, held by
    // looping.
    static const EnemyTable table{ActorKind::Enemy, {
        range(AnimSlot::Stand, "frog_walk_%02d.png", 1, 1, LOOP),
        range(AnimSlot::Walk, "frog_walk_%02d.png", 1, 15, LOOP),
        range(AnimSlot::Death, "frog_die_%02d.png", 1, 13, ONCE),
    }};
    return table;
}

const EnemyTable& goose() {
    static const EnemyTable table{ActorKind::Enemy, {
        range(AnimSlot::Stand, "goose_walk_%02d.png", 1, 1, LOOP),
        range(AnimSlot::Walk, "goose_walk_%02d.png", 1, 12, LOOP),
        range(AnimSlot::Death, "goose_die_%02d.png", 1, 17, ONCE),
        range(AnimSlot::Hit, "goose_stun_%02d.png", 1, 49, ONCE),
    }};
    return table;
}

const EnemyTable& pomfo() {
    // Must be declared before the table, whose initializer reads it; the two rows each get their
    // own copy. The list starts and ends on 01, so when it loops that frame stays up for two
    // delays, 0.1 seconds.
    static const std::vector<std::string> backAndForth = {
        "pomfo_shoot_01.png", "pomfo_shoot_02.png", "pomfo_shoot_03.png", "pomfo_shoot_04.png",
        "pomfo_shoot_03.png", "pomfo_shoot_02.png", "pomfo_shoot_01.png"};
    static const EnemyTable table{ActorKind::Enemy, {
        list(AnimSlot::Stand, backAndForth, LOOP),
        list(AnimSlot::Walk, backAndForth, LOOP),
        range(AnimSlot::Shoot, "pomfo_shoot_%02d.png", 1, 30, ONCE),
    }};
    return table;
}

const EnemyTable& tuffle() {
    static const EnemyTable table{ActorKind::Enemy, {
        range(AnimSlot::Stand, "tuffle_walk_%02d.png", 1, 1, LOOP),
        range(AnimSlot::Walk, "tuffle_walk_%02d.png", 1, 12, LOOP),
        range(AnimSlot::Death, "tuffle_die_%02d.png", 1, 11, ONCE),
        list(AnimSlot::Hit, tuffleStunReel(), ONCE),
    }};
    return table;
}

const EnemyTable& harrek() {
    // Stand and Walk use the same frames, so this enemy looks alike whether or not it moves.
    static const EnemyTable table{ActorKind::Enemy, {
        range(AnimSlot::Stand, "harrek_stand_%02d.png", 1, 21, LOOP),
        range(AnimSlot::Walk, "harrek_stand_%02d.png", 1, 21, LOOP),
        range(AnimSlot::Death, "harrek_die_%02d.png", 1, 10, ONCE),
        range(AnimSlot::Shoot, "harrek_shoot_%02d.png", 1, 21, ONCE),
        range(AnimSlot::Hit, "harrek_hit_%02d.png", 1, 24, ONCE),
    }};
    return table;
}

const EnemyTable& policeman() {
    static const EnemyTable table{ActorKind::Enemy, {
        range(AnimSlot::Stand, "policeman_walk_%02d.png", 1, 1, LOOP),
        range(AnimSlot::Walk, "policeman_walk_%02d.png", 1, 18, LOOP),
        range(AnimSlot::Hit, "policeman_stun_%02d.png", 1, 58, ONCE),
    }};
    return table;
}

const EnemyTable& wyssa() {
    static const EnemyTable table{ActorKind::Enemy, {
        range(AnimSlot::Stand, "wyssa_walk_%02d.png", 1, 1, LOOP),
        range(AnimSlot::Walk, "wyssa_walk_%02d.png", 1, 23, LOOP),
        range(AnimSlot::Alarm, "wyssa_alarm_%02d.png", 1, 21, ONCE),
    }};
    return table;
}

const EnemyTable& balance() {
    // Shoot and ShootStraight hold the same frames, and all four shot rows have 23 of them, so a
    // shot lasts 1.15 seconds whichever way it is aimed.
    static const EnemyTable table{ActorKind::Enemy, {
        range(AnimSlot::Stand, "balance_walk_sx_%02d.png", 1, 1, LOOP),
        range(AnimSlot::Walk, "balance_walk_sx_%02d.png", 1, 24, LOOP),
        range(AnimSlot::Death, "balance_die_%02d.png", 1, 10, ONCE),
        range(AnimSlot::Shoot, "balance_shoot_right_%02d.png", 1, 23, ONCE),
        range(AnimSlot::ShootStraight, "balance_shoot_right_%02d.png", 1, 23, ONCE),
        range(AnimSlot::ShootUp, "balance_shoot_up_%02d.png", 1, 23, ONCE),
        range(AnimSlot::ShootDown, "balance_shoot_down_%02d.png", 1, 23, ONCE),
        range(AnimSlot::Hit, "balance_warning_%02d.png", 1, 19, ONCE),
    }};
    return table;
}

const EnemyTable& mebbin() {
    // Rows carry their slot number, so their order here is free. Special begins at frame 5, giving
    // 31 frames per loop, and the two jump rows reuse the last two hit frames in opposite order.
    static const EnemyTable table{ActorKind::Enemy, {
        range(AnimSlot::Stand, "mebbin_stand_%02d.png", 1, 45, LOOP),
        range(AnimSlot::Death, "mebbin_die_%02d.png", 1, 12, ONCE),
        range(AnimSlot::Hit, "mebbin_hit_%02d.png", 1, 28, ONCE),
        range(AnimSlot::Walk, "mebbin_run_%02d.png", 1, 8, LOOP),
        range(AnimSlot::Special, "mebbin_special_%02d.png", 5, 35, LOOP),
        list(AnimSlot::JumpUp, {"mebbin_hit_27.png", "mebbin_hit_28.png"}, ONCE, kSlowDelay),
        list(AnimSlot::JumpDown, {"mebbin_hit_28.png", "mebbin_hit_27.png"}, ONCE, kSlowDelay),
    }};
    return table;
}

const EnemyTable& korrel() {
    // The stun borrows the first five death frames, so a change to that artwork shows in both
    // animations.
    static const EnemyTable table{ActorKind::Enemy, {
        range(AnimSlot::Stand, "korrel_walk_%02d.png", 1, 1, LOOP),
        range(AnimSlot::Walk, "korrel_walk_%02d.png", 1, 22, LOOP),
        range(AnimSlot::Death, "korrel_die_%02d.png", 1, 13, ONCE),
        list(AnimSlot::Hit, stunReel("korrel_die_"), ONCE, kStunDelay),
        range(AnimSlot::Shoot, "korrel_shoot_right_%02d.png", 1, 50, ONCE),
        range(AnimSlot::ShootStraight, "korrel_shoot_right_%02d.png", 1, 50, ONCE),
        range(AnimSlot::ShootUp, "korrel_shoot_up_%02d.png", 1, 50, ONCE),
        range(AnimSlot::ShootDown, "korrel_shoot_down_%02d.png", 1, 50, ONCE),
    }};
    return table;
}

const EnemyTable& dulvo() {
    // One numbered jump series is split in two: 01 to 12 going up, 13 to 23 coming down. Moving
    // the split means changing both rows together.
    static const EnemyTable table{ActorKind::Enemy, {
        range(AnimSlot::Stand, "dulvo_walk_%02d.png", 1, 1, LOOP),
        range(AnimSlot::Walk, "dulvo_walk_%02d.png", 1, 22, LOOP),
        range(AnimSlot::Death, "dulvo_die_%02d.png", 1, 12, ONCE),
        list(AnimSlot::Hit, stunReel("dulvo_die_"), ONCE, kStunDelay),
        range(AnimSlot::Shoot, "dulvo_shoot_%02d.png", 1, 30, ONCE),
        range(AnimSlot::JumpUp, "dulvo_jump_%02d.png", 1, 12, ONCE),
        range(AnimSlot::JumpDown, "dulvo_jump_%02d.png", 13, 23, ONCE),
    }};
    return table;
}

const EnemyTable& plinna() {
    // The alarm runs at the slower delay, so its 36 frames take 3.6 seconds instead of 1.8.
    static const EnemyTable table{ActorKind::Enemy, {
        range(AnimSlot::Stand, "plinna_walk_%02d.png", 1, 1, LOOP),
        range(AnimSlot::Walk, "plinna_walk_%02d.png", 1, 11, LOOP),
        range(AnimSlot::Death, "plinna_die_%02d.png", 1, 13, ONCE),
        range(AnimSlot::Alarm, "plinna_alarm_%02d.png", 1, 36, ONCE, kSlowDelay),
    }};
    return table;
}

const EnemyTable& brakk() {
    // Shoot is the opening 20 frames of the 59 that Special plays in full: 1 second against 2.95.
    static const EnemyTable table{ActorKind::Enemy, {
        range(AnimSlot::Stand, "brakk_stand_%02d.png", 1, 25, LOOP),
        range(AnimSlot::Walk, "brakk_walk_%02d.png", 1, 23, LOOP),
        range(AnimSlot::Death, "brakk_die_%02d.png", 1, 70, ONCE),
        range(AnimSlot::Hit, "brakk_hit_%02d.png", 1, 19, ONCE),
        range(AnimSlot::Shoot, "brakk_shoot_%02d.png", 1, 20, ONCE),
        range(AnimSlot::Special, "brakk_shoot_%02d.png", 1, 59, ONCE),
        range(AnimSlot::Warning, "brakk_warning_%02d.png", 1, 33, ONCE),
    }};
    return table;
}

const EnemyTable& normal() {
    static const EnemyTable table{ActorKind::Enemy, {
        list(AnimSlot::Stand, {"normal_walk_01.png"}, LOOP),
        range(AnimSlot::Walk, "normal_walk_%02d.png", 1, 21, LOOP),
        range(AnimSlot::Death, "normal_die_%02d.png", 1, 11, ONCE),
        list(AnimSlot::Shoot, {"normal_walk_01.png"}, LOOP),
    }};
    return table;
}

const EnemyTable& strong() {
    // Built from the same harrek frame names as harrek(), so renaming those frames affects both
    // tables; the kind number differs.
    static const EnemyTable table{ActorKind::StrongEnemy, {
        list(AnimSlot::Stand, {"harrek_stand_01.png"}, LOOP),
        range(AnimSlot::Walk, "harrek_stand_%02d.png", 1, 21, LOOP),
        range(AnimSlot::Death, "harrek_die_%02d.png", 1, 11, ONCE),
        list(AnimSlot::Hit, stunReel("harrek_die_"), ONCE, kStunDelay),
        range(AnimSlot::Shoot, "harrek_shoot_%02d.png", 1, 21, ONCE),
    }};
    return table;
}

const EnemyTable& invicible() {
    // Has only Stand and Walk, so its death, hit and shot slots stay empty. The frame prefix is
    // spelled unlike the function name, and it is a lookup key, not just a label.
    static const EnemyTable table{ActorKind::InvicibleEnemy, {
        list(AnimSlot::Stand, {"invincible_walk_01.png"}, LOOP, kSlowDelay),
        range(AnimSlot::Walk, "invincible_walk_%02d.png", 1, 21, LOOP, kSlowDelay),
    }};
    return table;
}
// clang-format on

} // namespace EnemyTables
