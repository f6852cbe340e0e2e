// What each record type of a level file creates, one row per type.
#include "game/RecordTable.h"

#include "actors/ActorKind.h"
#include "actors/BalanceEnemy.h"
#include "actors/BrakkEnemy.h"
#include "actors/DulvoEnemy.h"
#include "actors/FrogEnemy.h"
#include "actors/GooseEnemy.h"
#include "actors/HarrekEnemy.h"
#include "actors/KorrelEnemy.h"
#include "actors/MebbinEnemy.h"
#include "actors/PlinnaEnemy.h"
#include "actors/PolicemanEnemy.h"
#include "actors/PomfoEnemy.h"
#include "actors/StumpingEnemy.h"
#include "actors/TuffleEnemy.h"
#include "actors/WyssaEnemy.h"
#include "levelformat/LevelRecord.h"

namespace {

using namespace AnimSlot;
namespace K = ActorKind;
namespace T = RecordType;

// Drawing order inside the map.
constexpr int kItemZ = 5;
// Platforms are drawn over the items at 5 and under the enemies at 7. The spiked ball uses this
// layer too, while the other hazards share the items' layer.
constexpr int kPlatformZ = 6;
// Each row of kind Enemy has this layer, bosses included, so they pass in front of platforms and
// items.
constexpr int kEnemyZ = 7;

// Each picture of a blinking pair stays this long, so one full on and off takes 2 seconds. For a
// single still picture the length makes no visible difference.
constexpr float kSlowFrame = 1.0f; // seconds: platform blink, still pictures
// A pair takes 1 second here, twice as fast as the calm blink. Warning and Alarm share this pace
// and differ only in the colour of their lit picture.
constexpr float kWarnFrame = 0.5f; // seconds: platform warning blink

// Gives each enemy class's createActor the one signature that the factory column holds. The kind
// is ignored because the class named in the row already settles what is made. An enemy class used
// here needs a static createActor that takes the frame and returns a pointer convertible to
// Actor*.
template <typename Enemy> Actor* makeEnemy(int /*kind*/, const std::string& frame) {
    return Enemy::createActor(frame);
}
// Unlike makeEnemy it hands the kind on, because this createActor asks for it. In the table that
// is the StampingBall kind of its row.
Actor* makeStamping(int kind, const std::string& frame) {
    return StumpingEnemy::createActor(kind, frame);
}

// The pattern is a printf format that takes the picture number: 1 to 24 with "flag_stand_%02d.png"
// runs from flag_stand_01.png to flag_stand_24.png. No frame time is passed, unlike in the rows
// made with AnimRow::list.
AnimRow loop(int slot, const char* pattern, int first, int last) {
    return AnimRow::range(slot, pattern, first, last, AnimRow::kLoop);
}
// For changes that happen once, such as an item being taken or spikes moving in or out. The first
// number need not be 1: the spikes draw in with pictures 37 to 43 of the same series they come out
// with.
AnimRow once(int slot, const char* pattern, int first, int last) {
    return AnimRow::range(slot, pattern, first, last, AnimRow::kOnce);
}
// A single picture filed as a looping Stand animation, so code that starts Stand also works for a
// platform that does not blink. The fragile platform relies on it: when it returns,
// PlatformBehaviour starts Stand to show it whole instead of the last crumbling picture.
AnimRow still(const char* frame) {
    return AnimRow::list(Stand, {frame}, AnimRow::kLoop, kSlowFrame);
}
// The three slots are the ones PlatformBehaviour::cycle picks from by the ticks left: Stand above
// 50, Warning from 50 down, Alarm from 20 down. Each pairs a lit picture with the same dark one,
// so only the colour and the pace tell the player how near the switch is. Both the on/off and the
// cycling rows use this set, so a change here shows on both.
std::vector<AnimRow> platformBlink() {
    return {
        AnimRow::list(Stand, {"platform_on.png", "platform_off.png"}, AnimRow::kLoop, kSlowFrame),
        AnimRow::list(Warning, {"platform_yellow.png", "platform_off.png"}, AnimRow::kLoop,
                      kWarnFrame),
        AnimRow::list(Alarm, {"platform_red.png", "platform_off.png"}, AnimRow::kLoop, kWarnFrame)};
}

// Empty braces take the defaults of BoxRule, so a change to those defaults reaches all the rows
// that name kWhole, from the flag and the coins to the walls and spikes.
constexpr BoxRule kWhole{};
// Shared by the on/off, cycling, ring and track platforms; the fragile one has a box of its own in
// its row.
constexpr BoxRule kPlatformBox{0.9f, 0.2f, 0.0f, 0.0f};
// Shared by the helmet, the sport outfit and the trousers. The superjump shoes have their own
// values.
constexpr BoxRule kPowerUpBox{0.45f, 0.4f, -0.3f, -0.35f};
// Shared by Harrek, the policeman, Balance, Dulvo and Brakk, so a change made to suit one boss
// also alters the ordinary enemies.
constexpr BoxRule kTallEnemyBox{0.4f, 0.8f, -0.3f, -0.1f};
// Shared by Wyssa and Korrel.
constexpr BoxRule kThinEnemyBox{0.6f, 1.0f, -0.2f, 0.0f};
// Shared by the goose and Tuffle. The frog starts with the same two values but differs in the
// third, so its box is written out in its row.
constexpr BoxRule kWideEnemyBox{1.0f, 0.6f, 0.0f, -0.1f};

// Several types may share a kind: chest, bag and big coin are all Treasure, and both jumping
// hazard types build the same thing. Rows without a factory hold null, and rows that are not
// enemies leave out the hit points, which then take the default of RecordRow. Enemy rows list no
// animations. The bamboo wall must not get an Alarm animation, since HazardBehaviour fades a wall
// only when that slot is empty. Spikes begin in Alarm, the animation HazardBehaviour starts when a
// wall draws in.
std::vector<RecordRow> buildRows() {
    // clang-format off
    return {
    // type               kind                frame                        factory                    animations                                                                          start   box                                          z            hit points
    {T::ExitFlag,         K::ExitFlag,        "flag_stand_01.png",         nullptr,                   {loop(Stand, "flag_stand_%02d.png", 1, 24)},                                        Stand,  kWhole,                                      kItemZ},
    {T::PlatformOnOff,    K::Platform,        "platform_off.png",          nullptr,                   platformBlink(),                                                                    Stand,  kPlatformBox,                                kPlatformZ},
    {T::PlatformCycling,  K::Platform,        "platform_off.png",          nullptr,                   platformBlink(),                                                                    Stand,  kPlatformBox,                                kPlatformZ},
    {T::PlatformFragile,  K::Platform,        "fragile_die_01.png",        nullptr,                   {loop(Hit, "fragile_die_%02d.png", 1, 30), still("fragile_die_01.png")},            Stand,  {0.7f, 0.1f, -0.2f, -0.3f},                  kPlatformZ},
    {T::PlatformRing,     K::Platform,        "platform_on.png",           nullptr,                   {still("platform_on.png")},                                                         Stand,  kPlatformBox,                                kPlatformZ},
    {T::PlatformTrack,    K::Platform,        "platform_on.png",           nullptr,                   {still("platform_on.png")},                                                         Stand,  kPlatformBox,                                kPlatformZ},
    {T::SuperjumpShoes,   K::SuperjumpShoes,  "superjump_stand_01.png",    nullptr,                   {loop(Stand, "superjump_stand_%02d.png", 1, 20)},                                   Stand,  {0.8f, 0.6f, -0.1f, -0.1f},                  kItemZ},
    {T::Checkpoint,       K::Checkpoint,      "fries_stand_01.png",        nullptr,                   {loop(Stand, "fries_stand_%02d.png", 1, 35), once(ItemTaken, "fries_got_%02d.png", 1, 40),
                                                                                                       loop(Walk, "fries_hit_%02d.png", 1, 35)},                                          Stand,  {0.6f, 0.6f, -0.25f, -0.1f},                 kItemZ},
    {T::Star,             K::Star,            "star_stand_01.png",         nullptr,                   {once(ItemTaken, "star_got_%02d.png", 1, 33), loop(Stand, "star_stand_%02d.png", 1, 50)}, Stand, {0.4f, 0.4f, -0.35f, -0.3f},             kItemZ},
    {T::VikingHelmet,     K::VikingHelmet,    "viking_stand_01.png",       nullptr,                   {loop(Stand, "viking_stand_%02d.png", 1, 50), once(ItemTaken, "viking_got_%02d.png", 1, 33)}, Stand, kPowerUpBox,                       kItemZ},
    {T::Chest,            K::Treasure,        "chest_stand_01.png",        nullptr,                   {loop(Stand, "chest_stand_%02d.png", 1, 49)},                                       Stand,  {0.9f, 0.6f, 0.0f, -0.2f},                   kItemZ},
    {T::CoinBag,          K::Treasure,        "bag_stand_01.png",          nullptr,                   {loop(Stand, "bag_stand_%02d.png", 1, 49)},                                         Stand,  kWhole,                                      kItemZ},
    {T::BigCoin,          K::Treasure,        "coin_stand_01.png",         nullptr,                   {loop(Stand, "coin_stand_%02d.png", 1, 49)},                                        Stand,  kWhole,                                      kItemZ},
    {T::SportOutfit,      K::SportOutfit,     "sport_stand_01.png",        nullptr,                   {once(ItemTaken, "sport_got_%02d.png", 1, 33), loop(Stand, "sport_stand_%02d.png", 1, 50)}, Stand, kPowerUpBox,                         kItemZ},
    {T::TrendyTrousers,   K::TrendyTrousers,  "trendy_stand_01.png",       nullptr,                   {once(ItemTaken, "trendy_got_%02d.png", 1, 33), loop(Stand, "trendy_stand_%02d.png", 1, 50)}, Stand, kPowerUpBox,                       kItemZ},
    {T::Burger,           K::Burger,          "burger_stand_01.png",       nullptr,                   {loop(Stand, "burger_stand_%02d.png", 1, 49)},                                      Stand,  {0.9f, 0.8f, 0.0f, 0.0f},                    kItemZ},
    {T::Coin,             K::CoinPickup,      "coin_stand_01.png",         nullptr,                   {loop(Stand, "coin_stand_%02d.png", 1, 49)},                                        Stand,  kWhole,                                      kItemZ},
    {T::EnemyFrog,        K::Enemy,           "frog_walk_01.png",          makeEnemy<FrogEnemy>,      {},                                                                                 Stand,  {1.0f, 0.6f, -0.3f, -0.1f},                  kEnemyZ,     1},
    {T::EnemyGoose,       K::Enemy,           "goose_stun_01.png",         makeEnemy<GooseEnemy>,     {},                                                                                 Stand,  kWideEnemyBox,                               kEnemyZ,     1},
    {T::EnemyPomfo,       K::Enemy,           "pomfo_shoot_01.png",        makeEnemy<PomfoEnemy>,     {},                                                                                 Stand,  kWhole,                                      kEnemyZ,     1},
    {T::EnemyTuffle,      K::Enemy,           "tuffle_walk_01.png",        makeEnemy<TuffleEnemy>,    {},                                                                                 Stand,  kWideEnemyBox,                               kEnemyZ,     3},
    {T::BossHarrek,       K::Enemy,           "harrek_stand_01.png",       makeEnemy<HarrekEnemy>,    {},                                                                                 Stand,  kTallEnemyBox,                               kEnemyZ,     8},
    {T::EnemyPoliceman,   K::Enemy,           "policeman_walk_01.png",     makeEnemy<PolicemanEnemy>, {},                                                                                 Stand,  kTallEnemyBox,                               kEnemyZ,   999},
    {T::EnemyWyssa,       K::Enemy,           "wyssa_walk_01.png",         makeEnemy<WyssaEnemy>,     {},                                                                                 Stand,  kThinEnemyBox,                               kEnemyZ,     1},
    {T::EnemyBalance,     K::Enemy,           "balance_walk_sx_01.png",    makeEnemy<BalanceEnemy>,   {},                                                                                 Stand,  kTallEnemyBox,                               kEnemyZ,     1},
    {T::BossMebbin,       K::Enemy,           "mebbin_stand_01.png",       makeEnemy<MebbinEnemy>,    {},                                                                                 Stand,  {0.6f, 0.6f, -0.3f, -0.1f},                  kEnemyZ,    10},
    {T::EnemyKorrel,      K::Enemy,           "korrel_walk_01.png",        makeEnemy<KorrelEnemy>,    {},                                                                                 Stand,  kThinEnemyBox,                               kEnemyZ,     1},
    {T::EnemyDulvo,       K::Enemy,           "dulvo_walk_01.png",         makeEnemy<DulvoEnemy>,     {},                                                                                 Stand,  kTallEnemyBox,                               kEnemyZ,     1},
    {T::EnemyPlinna,      K::Enemy,           "plinna_walk_01.png",        makeEnemy<PlinnaEnemy>,    {},                                                                                 Stand,  {0.6f, 0.8f, -0.2f, -0.1f},                  kEnemyZ,     1},
    {T::BossBrakk,        K::Enemy,           "brakk_stand_01.png",        makeEnemy<BrakkEnemy>,     {},                                                                                 Stand,  kTallEnemyBox,                               kEnemyZ,    12},
    {T::SpikedBall,       K::SpikedBall,      "spiked_ball.png",           nullptr,                   {},                                                                                 Stand,  {0.6f, 0.6f, 0.0f, 0.0f},                    kPlatformZ},
    {T::FallingBlock,     K::FallingBlock,    "falling.png",               nullptr,                   {},                                                                                 Stand,  kWhole,                                      kItemZ},
    {T::JumpingHazard,    K::JumpingHazard,   "jumping.png",               nullptr,                   {},                                                                                 Stand,  kWhole,                                      kItemZ},
    {T::StampingBall,     K::StampingBall,    "ball_shadow.png",           makeStamping,              {},                                                                                 Stand,  {1.6f, 1.6f, 0.0f, 0.0f, true},              kItemZ},
    {T::BambooWall,       K::WallHazard,      "wall_bamboo.png",           nullptr,                   {},                                                                                 Stand,  kWhole,                                      kItemZ},
    {T::Spikes,           K::WallHazard,      "spikes_stand_01.png",       nullptr,                   {once(Stand, "spikes_stand_%02d.png", 1, 10), once(Alarm, "spikes_stand_%02d.png", 37, 43)}, Alarm, kWhole,                               kItemZ},
    {T::JumpingHazard2,   K::JumpingHazard,   "jumping.png",               nullptr,                   {},                                                                                 Stand,  kWhole,                                      kItemZ},
    };
    // clang-format on
}

} // namespace

namespace RecordTable {

// The table is built at the first call and never changed afterwards, so references to it and
// pointers to its rows stay valid while the program runs.
const std::vector<RecordRow>& rows() {
    static const std::vector<RecordRow> table = buildRows();
    return table;
}

// Searches from the top, which is enough for a table this short: T::Coin is found at the
// seventeenth row. The pointer belongs to the table and must not be deleted.
const RecordRow* find(int type) {
    // Bound by reference, because the address of a copy would dangle once the loop moves on.
    for (const RecordRow& row : rows()) {
        // The first match wins, so a second row with the same type would never be reached.
        if (row.type == type) {
            return &row;
        }
    }
    // A type with no row gives null, so callers have to check before they read the row.
    return nullptr;
}

} // namespace RecordTable
