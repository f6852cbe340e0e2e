#pragma once

// The kind numbers of actors (the value of Actor::kind), shared by the level builder, the
// contact rules and the per-frame behaviour.
namespace ActorKind {
enum : int {
    Hero = 0,
    Enemy = 1,
    StrongEnemy = 2,
    InvicibleEnemy = 3,
    Platform = 4,
    Checkpoint = 5,
    ExitFlag = 6,
    SuperjumpShoes = 7,
    CoinPickup = 8, // record 29: counted by the level, worth no coins
    Burger = 9,
    VikingHelmet = 10,
    Star = 11,
    SportOutfit = 12,
    TrendyTrousers = 13,
    WallHazard = 14, // bamboo wall and spikes
    PitTile = 15,
    FallingBlock = 16,
    JumpingHazard = 17,
    StampingBall = 18,
    SpikedBall = 19,
    ConveyorSegment = 20,
    Treasure = 21, // chest, coin bag, big coin: worth `amount` coins
    Projectile = 22,
};
} // namespace ActorKind

// Animation slot numbers, shared across kinds so that any actor can be asked for its death or
// its shot.
namespace AnimSlot {
enum : int {
    Stand = 0, // projectiles: flight
    Walk = 1,  // projectiles: launch
    Death = 2,
    Hit = 3,
    Shoot = 4,
    JumpUp = 6,
    JumpDown = 7,
    ItemTaken = 8,
    Warning = 10,
    Alarm = 11,
    ShootDown = 14,
    ShootStraight = 15,
    ShootUp = 16,
    Special = 17,
};
} // namespace AnimSlot
