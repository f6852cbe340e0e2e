/*
 * Turns eight raw bytes into a record and back, and maps record type numbers to source names and
 * back. Decoding and encoding mirror each other byte for byte, so a record survives the round trip
 * unchanged. Both name lookups scan the same table, so a number without a row there has no name.
 * Nothing here checks ranges or keeps mutable state.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// One 8-byte record of a level object file ("levelNN.bin"). Header-only so that the level
// compiler can share it without linking the game.
struct LevelRecord {
    // Any signed byte is accepted here, since decoding does not look the number up.
    int8_t type = 0;
    int8_t x = 0;
    int8_t y = 0;
    // Second cell, for records that span cells. Nothing orders it against x and y, so code that
    // needs a range takes the minimum and maximum.
    int8_t x2 = 0;
    int8_t y2 = 0;
    uint16_t param16 = 0; // little-endian in the file
    int8_t param8 = 0;

    static constexpr int kSize = 8;

    // A record from wider integers, each cut to its field's width (callers check ranges).
    static LevelRecord of(int type, int x, int y, int x2 = 0, int y2 = 0, int param16 = 0,
                          int param8 = 0) {
        LevelRecord r;
        // The casts wrap silently: an unchecked x of 200 would become -56, and a param16 of 65536
        // would become 0.
        r.type = static_cast<int8_t>(type);
        r.x = static_cast<int8_t>(x);
        r.y = static_cast<int8_t>(y);
        r.x2 = static_cast<int8_t>(x2);
        r.y2 = static_cast<int8_t>(y2);
        r.param16 = static_cast<uint16_t>(param16);
        r.param8 = static_cast<int8_t>(param8);
        return r;
    }

    // Reads exactly kSize bytes without a check, so the caller must make sure that eight are
    // there.
    static LevelRecord decode(const uint8_t* bytes) {
        LevelRecord r;
        r.type = static_cast<int8_t>(bytes[0]);
        r.x = static_cast<int8_t>(bytes[1]);
        r.y = static_cast<int8_t>(bytes[2]);
        r.x2 = static_cast<int8_t>(bytes[3]);
        r.y2 = static_cast<int8_t>(bytes[4]);
        // Low byte first: 0x34 followed by 0x12 gives 0x34 | 0x1200 = 0x1234. The source bytes are
        // unsigned, so a low byte of 0x80 or more cannot spill sign bits into the high one.
        r.param16 = static_cast<uint16_t>(bytes[5] | (bytes[6] << 8));
        r.param8 = static_cast<int8_t>(bytes[7]);
        return r;
    }

    // Goes field by field instead of copying the struct, because param16 follows five single bytes
    // and is normally padded to an even offset, while the file has no gap there.
    std::array<uint8_t, kSize> encode() const {
        return {static_cast<uint8_t>(type),
                static_cast<uint8_t>(x),
                static_cast<uint8_t>(y),
                static_cast<uint8_t>(x2),
                static_cast<uint8_t>(y2),
                static_cast<uint8_t>(param16 & 0xff),
                static_cast<uint8_t>(param16 >> 8),
                static_cast<uint8_t>(param8)};
    }

    bool operator==(const LevelRecord&) const = default;
};

// The record types a level can hold, with the readable names level designers use in the
// level sources. Types missing from this table create nothing in the game.
namespace RecordType {
// Unscoped and based on int, so the values compare directly with a record's type byte. The numbers
// are stored in level files, so changing one changes what existing files mean.
enum : int {
    FloorLow = 1,
    FloorHigh = 2,
    WallLeft = 3,
    WallRight = 4,
    HeroStart = 5,
    ExitFlag = 6,
    PlatformOnOff = 10,
    PlatformCycling = 11,
    PlatformFragile = 12,
    PlatformRing = 13,
    PlatformTrack = 14,
    Conveyor = 15,
    SuperjumpShoes = 16,
    Checkpoint = 17,
    Star = 20,
    VikingHelmet = 21,
    Chest = 22,
    CoinBag = 23,
    BigCoin = 24,
    SportOutfit = 25,
    TrendyTrousers = 26,
    Burger = 27,
    Coin = 29,
    EnemyFrog = 40,
    EnemyGoose = 41,
    EnemyPomfo = 42,
    EnemyTuffle = 43,
    BossPoint = 48,
    BossHarrek = 49,
    EnemyPoliceman = 50,
    EnemyWyssa = 51,
    EnemyBalance = 52,
    BossPoint2 = 58,
    BossMebbin = 59,
    EnemyKorrel = 60,
    EnemyDulvo = 61,
    EnemyPlinna = 62,
    BossPoint3 = 68,
    BossBrakk = 69,
    SpikedBall = 80,
    FallingBlock = 81,
    JumpingHazard = 82,
    StampingBall = 83,
    BambooWall = 84,
    Spikes = 85,
    JumpingHazard2 = 86,
    DeadlyStrip = 87,
    Pit = 88,
};

struct Name {
    int type;
    std::string_view name;
};

// Numbers and names are unique here; with a duplicate, the first row would win. A new type needs a
// row too, or the level compiler rejects its name.
inline constexpr Name kNames[] = {
    {FloorLow, "floor_low"},
    {FloorHigh, "floor_high"},
    {WallLeft, "wall_left"},
    {WallRight, "wall_right"},
    {HeroStart, "hero_start"},
    {ExitFlag, "exit_flag"},
    {PlatformOnOff, "platform_onoff"},
    {PlatformCycling, "platform_cycling"},
    {PlatformFragile, "platform_fragile"},
    {PlatformRing, "platform_ring"},
    {PlatformTrack, "platform_track"},
    {Conveyor, "conveyor"},
    {SuperjumpShoes, "superjump_shoes"},
    {Checkpoint, "checkpoint"},
    {Star, "star"},
    {VikingHelmet, "viking_helmet"},
    {Chest, "chest"},
    {CoinBag, "coin_bag"},
    {BigCoin, "big_coin"},
    {SportOutfit, "sport_outfit"},
    {TrendyTrousers, "trendy_trousers"},
    {Burger, "burger"},
    {Coin, "coin"},
    {EnemyFrog, "enemy_frog"},
    {EnemyGoose, "enemy_goose"},
    {EnemyPomfo, "enemy_pomfo"},
    {EnemyTuffle, "enemy_tuffle"},
    {BossPoint, "boss_point"},
    {BossHarrek, "boss_harrek"},
    {EnemyPoliceman, "enemy_policeman"},
    {EnemyWyssa, "enemy_wyssa"},
    {EnemyBalance, "enemy_balance"},
    {BossPoint2, "boss_point_2"},
    {BossMebbin, "boss_mebbin"},
    {EnemyKorrel, "enemy_korrel"},
    {EnemyDulvo, "enemy_dulvo"},
    {EnemyPlinna, "enemy_plinna"},
    {BossPoint3, "boss_point_3"},
    {BossBrakk, "boss_brakk"},
    {SpikedBall, "spiked_ball"},
    {FallingBlock, "falling_block"},
    {JumpingHazard, "jumping_hazard"},
    {StampingBall, "stamping_ball"},
    {BambooWall, "bamboo_wall"},
    {Spikes, "spikes"},
    {JumpingHazard2, "jumping_hazard_2"},
    {DeadlyStrip, "deadly_strip"},
    {Pit, "pit"},
};

// The match is exact and case-sensitive: "star" gives 20, "Star" gives nothing.
inline std::optional<int> fromName(std::string_view name) {
    for (const auto& n : kNames) {
        if (n.name == name) {
            return n.type;
        }
    }
    return std::nullopt;
}

// The records that place an enemy of kind 1: the ten ordinary enemies and the three bosses.
constexpr bool isEnemy(int type) {
    // The ranges rely on the numbering: 40..43, 49..52, 59..62 and 69 leave out the boss points
    // 48, 58 and 68. A new type numbered inside a range would count as an enemy.
    return (type >= EnemyFrog && type <= EnemyTuffle) ||
           (type >= BossHarrek && type <= EnemyBalance) ||
           (type >= BossMebbin && type <= EnemyPlinna) || type == BossBrakk;
}

// An empty view marks an unknown number; otherwise the view points at a literal and stays valid.
inline std::string_view nameOf(int type) {
    for (const auto& n : kNames) {
        if (n.type == type) {
            return n.name;
        }
    }
    return {};
}
} // namespace RecordType
