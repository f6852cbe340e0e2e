// The world built from a level's object file: every record type, terrain, rings, tracks,
// bosses and the odd files.
#include "actors/ActorKind.h"
#include "engine/action/Animation.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/RecordTable.h"
#include "services/SavedKeys.h"
#include "tests/game/GameSceneTestBase.h"
#include "tests/game/GameSceneTestSeam.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tolvane::test {
namespace {

// Tolerance in map pixels for boxes and offsets that come out of sums on picture sizes. Places and
// settings expected to come out as written are compared with EXPECT_FLOAT_EQ instead.
constexpr float kEps = 0.01f;

// One record type and the actor it must give. The numbers are literals, so a change to a kind, a
// category or a box in the builder's table shows up as a failing row.
struct RecordCase {
    int type;
    // Compared with Actor::kind as a plain number, so renumbering the kinds fails here too.
    int kind;
    const char* frame; // the picture the actor is made with (its box comes from it)
    // Local z order in the map: 7 for the enemies, 6 for the platforms and the spiked ball, 5 for
    // the rest.
    int z;
    // Category bit of the body: 16 for the platforms, 32 for the other rows.
    int category;
    float density, restitution, friction;
    // ox and oy move the centre of the box away from the centre of the picture, with y upwards.
    // For type 12 a picture 200 wide gives a box 0.7 x 200 = 140 wide, its centre 0.2 x 200 = 40
    // to the left; the trim offset of the picture comes on top.
    float w, h, ox, oy; // box as shares of the picture's size
};

// Straight from the level designers' table of record types and boxes.
const RecordCase kRecordCases[] = {
    {6, 6, "flag_stand_01.png", 5, 32, 10, 0, 0.7f, 1, 1, 0, 0},
    {10, 4, "platform_off.png", 6, 16, 10, 0, 0.7f, 0.9f, 0.2f, 0, 0},
    {11, 4, "platform_off.png", 6, 16, 10, 0, 0.7f, 0.9f, 0.2f, 0, 0},
    {12, 4, "fragile_die_01.png", 6, 16, 10, 0, 0.7f, 0.7f, 0.1f, -0.2f, -0.3f},
    {14, 4, "platform_on.png", 6, 16, 10, 0, 0.7f, 0.9f, 0.2f, 0, 0},
    {16, 7, "superjump_stand_01.png", 5, 32, 9999, 0, 0, 0.8f, 0.6f, -0.1f, -0.1f},
    {17, 5, "fries_stand_01.png", 5, 32, 10, 0, 0.7f, 0.6f, 0.6f, -0.25f, -0.1f},
    {20, 11, "star_stand_01.png", 5, 32, 10, 0, 0.7f, 0.4f, 0.4f, -0.35f, -0.3f},
    {21, 10, "viking_stand_01.png", 5, 32, 10, 0, 0.7f, 0.45f, 0.4f, -0.3f, -0.35f},
    {22, 21, "chest_stand_01.png", 5, 32, 10, 0, 0.7f, 0.9f, 0.6f, 0, -0.2f},
    {23, 21, "bag_stand_01.png", 5, 32, 10, 0, 0.7f, 1, 1, 0, 0},
    {24, 21, "coin_stand_01.png", 5, 32, 10, 0, 0.7f, 1, 1, 0, 0},
    {25, 12, "sport_stand_01.png", 5, 32, 10, 0, 0.7f, 0.45f, 0.4f, -0.3f, -0.35f},
    {26, 13, "trendy_stand_01.png", 5, 32, 10, 0, 0.7f, 0.45f, 0.4f, -0.3f, -0.35f},
    {27, 9, "burger_stand_01.png", 5, 32, 10, 0, 0.7f, 0.9f, 0.8f, 0, 0},
    {29, 8, "coin_stand_01.png", 5, 32, 10, 0, 0.7f, 1, 1, 0, 0},
    {40, 1, "frog_walk_01.png", 7, 32, 10, 0, 0.7f, 1, 0.6f, -0.3f, -0.1f},
    {41, 1, "goose_stun_01.png", 7, 32, 10, 0, 0.7f, 1, 0.6f, 0, -0.1f},
    {42, 1, "pomfo_shoot_01.png", 7, 32, 10, 0, 0.7f, 1, 1, 0, 0},
    {43, 1, "tuffle_walk_01.png", 7, 32, 10, 0, 0.7f, 1, 0.6f, 0, -0.1f},
    {49, 1, "harrek_stand_01.png", 7, 32, 10, 0, 0.7f, 0.4f, 0.8f, -0.3f, -0.1f},
    {50, 1, "policeman_walk_01.png", 7, 32, 10, 0, 0.7f, 0.4f, 0.8f, -0.3f, -0.1f},
    {51, 1, "wyssa_walk_01.png", 7, 32, 10, 0, 0.7f, 0.6f, 1, -0.2f, 0},
    {52, 1, "balance_walk_sx_01.png", 7, 32, 10, 0, 0.7f, 0.4f, 0.8f, -0.3f, -0.1f},
    {59, 1, "mebbin_stand_01.png", 7, 32, 10, 0, 0.7f, 0.6f, 0.6f, -0.3f, -0.1f},
    {60, 1, "korrel_walk_01.png", 7, 32, 10, 0, 0.7f, 0.6f, 1, -0.2f, 0},
    {61, 1, "dulvo_walk_01.png", 7, 32, 10, 0, 0.7f, 0.4f, 0.8f, -0.3f, -0.1f},
    {62, 1, "plinna_walk_01.png", 7, 32, 10, 0, 0.7f, 0.6f, 0.8f, -0.2f, -0.1f},
    {69, 1, "brakk_stand_01.png", 7, 32, 10, 0, 0.7f, 0.4f, 0.8f, -0.3f, -0.1f},
    {80, 19, "spiked_ball.png", 6, 32, 10, 0, 0.7f, 0.6f, 0.6f, 0, 0},
    {81, 16, "falling.png", 5, 32, 10, 0, 0.7f, 1, 1, 0, 0},
    {82, 17, "jumping.png", 5, 32, 10, 0, 0.7f, 1, 1, 0, 0},
    {84, 14, "wall_bamboo.png", 5, 32, 10, 0, 0.7f, 1, 1, 0, 0},
    {85, 14, "spikes_stand_01.png", 5, 32, 10, 0, 0.7f, 1, 1, 0, 0},
    {86, 17, "jumping.png", 5, 32, 10, 0, 0.7f, 1, 1, 0, 0},
};

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class LevelRecordsTest : public GameSceneTestBase {};

// Builds a fresh level for each row and checks the one actor it gives. Types 13 and 83 can't be
// rows here: 13 makes three platforms and 83 carries its body on its clip node, so the checks
// below would fail for both. They have tests of their own further down.
TEST_F(LevelRecordsTest, EveryRecordTypeMakesItsActorWithItsBody) {
    for (const RecordCase& c : kRecordCases) {
        SCOPED_TRACE("record type " + std::to_string(c.type));
        GameScene* game = buildWith({rec(5, 1, 9), rec(c.type, 10, 5, 12, 5, 40, 8)});
        ASSERT_NE(game, nullptr);
        const auto actors = actorsOfType(game, c.type);
        // Exactly one actor: a type that made a second one, or none, stops the test here before
        // actors[0] is read.
        ASSERT_EQ(actors.size(), 1u);
        Actor* a = actors[0];
        EXPECT_EQ(a->kind, c.kind);
        EXPECT_EQ(a->getLocalZOrder(), c.z);
        engine::SpriteFrame* made = frame(c.frame);
        ASSERT_NE(made, nullptr) << c.frame;
        // The size before trimming. The shares in the table refer to it, not to the smaller
        // rectangle that may be stored in the texture.
        const engine::Size size = made->getOriginalSize();
        EXPECT_FLOAT_EQ(a->getContentSize().width, size.width);
        EXPECT_FLOAT_EQ(a->getContentSize().height, size.height);

        engine::PhysicsBody* body = a->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        // Not dynamic, so gravity and collisions don't move it. The jumping hazard relies on this
        // as its resting state and turns dynamic when it is thrown.
        EXPECT_FALSE(body->isDynamic());
        EXPECT_EQ(body->getCategoryBitmask(), c.category);
        // Both masks hold the lowest bit alone for each type in the table; only the category
        // differs between them.
        EXPECT_EQ(body->getCollisionBitmask(), 1);
        EXPECT_EQ(body->getContactTestBitmask(), 1);
        // Type 16 is the one row with its own material (density 9999, friction 0); the others
        // share 10, 0 and 0.7.
        const engine::PhysicsMaterial& m = body->getFirstShape()->getMaterial();
        EXPECT_FLOAT_EQ(m.density, c.density);
        EXPECT_FLOAT_EQ(m.restitution, c.restitution);
        EXPECT_FLOAT_EQ(m.friction, c.friction);

        const engine::Rect b = box(body);
        EXPECT_NEAR(b.size.width, c.w * size.width, kEps);
        EXPECT_NEAR(b.size.height, c.h * size.height, kEps);
        // Where the trimmed picture's centre lies relative to the untrimmed one. It is added to
        // the table's share so that the box stays on what is drawn.
        const engine::Vec2 trim = made->getOffset();
        EXPECT_NEAR(b.getMidX(), trim.x + c.ox * size.width, kEps);
        // The stored offset must agree with the shape, because hazards that go out of reach are
        // put back from bodyOffset when they become active again.
        EXPECT_NEAR(a->bodyOffset.x, b.getMidX(), kEps);
        // Checked against the formula rather than against the box, since the goose's shape is
        // displaced at the start while its bodyOffset keeps the height used in play.
        EXPECT_NEAR(a->bodyOffset.y, trim.y + c.oy * size.height, kEps);
        // The goose's first pose is dazed at A, its shape out of reach below it.
        const bool dazed = c.type == RecordType::EnemyGoose;
        EXPECT_NEAR(b.getMidY(), dazed ? Actor::kOutOfPlayOffsetY : a->bodyOffset.y, kEps);
    }
}

// One animation slot of a record actor: its first and last pictures, how many, how fast, and
// whether it loops for ever (else it plays once).
struct SlotCase {
    int type;
    // Index passed to getAnim. The same numbers appear in currentAnim while a slot plays.
    int slot;
    // Only the two end pictures and the count are compared; a wrong picture in the middle of a
    // sequence would go unnoticed.
    const char* first;
    const char* last;
    size_t frames;
    // With the count it gives the length of one pass: type 12, slot 3 has 30 pictures at 0.05 s,
    // which makes 1.5 s.
    float delay; // seconds per picture
    // True expects the largest unsigned value as the loop count, false expects exactly 1.
    bool forever;
};

// The count usually equals the number in the last picture's name. The exceptions are the
// two-picture platform blinks and slot 11 of type 85, which starts at picture 37: 43 - 37 + 1 = 7.
const SlotCase kSlotCases[] = {
    {6, 0, "flag_stand_01.png", "flag_stand_24.png", 24, 0.05f, true},
    {10, 0, "platform_on.png", "platform_off.png", 2, 1.0f, true},
    {10, 10, "platform_yellow.png", "platform_off.png", 2, 0.5f, true},
    {10, 11, "platform_red.png", "platform_off.png", 2, 0.5f, true},
    {11, 0, "platform_on.png", "platform_off.png", 2, 1.0f, true},
    {11, 10, "platform_yellow.png", "platform_off.png", 2, 0.5f, true},
    {11, 11, "platform_red.png", "platform_off.png", 2, 0.5f, true},
    {12, 3, "fragile_die_01.png", "fragile_die_30.png", 30, 0.05f, true},
    {12, 0, "fragile_die_01.png", "fragile_die_01.png", 1, 1.0f, true},
    {13, 0, "platform_on.png", "platform_on.png", 1, 1.0f, true},
    {14, 0, "platform_on.png", "platform_on.png", 1, 1.0f, true},
    {16, 0, "superjump_stand_01.png", "superjump_stand_20.png", 20, 0.05f, true},
    {17, 0, "fries_stand_01.png", "fries_stand_35.png", 35, 0.05f, true},
    {17, 8, "fries_got_01.png", "fries_got_40.png", 40, 0.05f, false},
    {17, 1, "fries_hit_01.png", "fries_hit_35.png", 35, 0.05f, true},
    {20, 8, "star_got_01.png", "star_got_33.png", 33, 0.05f, false},
    {20, 0, "star_stand_01.png", "star_stand_50.png", 50, 0.05f, true},
    {21, 0, "viking_stand_01.png", "viking_stand_50.png", 50, 0.05f, true},
    {21, 8, "viking_got_01.png", "viking_got_33.png", 33, 0.05f, false},
    {22, 0, "chest_stand_01.png", "chest_stand_49.png", 49, 0.05f, true},
    {23, 0, "bag_stand_01.png", "bag_stand_49.png", 49, 0.05f, true},
    {24, 0, "coin_stand_01.png", "coin_stand_49.png", 49, 0.05f, true},
    {25, 8, "sport_got_01.png", "sport_got_33.png", 33, 0.05f, false},
    {25, 0, "sport_stand_01.png", "sport_stand_50.png", 50, 0.05f, true},
    {26, 8, "trendy_got_01.png", "trendy_got_33.png", 33, 0.05f, false},
    {26, 0, "trendy_stand_01.png", "trendy_stand_50.png", 50, 0.05f, true},
    {27, 0, "burger_stand_01.png", "burger_stand_49.png", 49, 0.05f, true},
    {29, 0, "coin_stand_01.png", "coin_stand_49.png", 49, 0.05f, true},
    {85, 0, "spikes_stand_01.png", "spikes_stand_10.png", 10, 0.05f, false},
    {85, 11, "spikes_stand_37.png", "spikes_stand_43.png", 7, 0.05f, false},
};

// Puts the 18 types into one level, then looks up each slot by type. A type added to kSlotCases
// must be added to this list as well, or its lookup finds no actor.
TEST_F(LevelRecordsTest, RecordActorsCarryTheirAnimationsAndPlayTheirFirstSlot) {
    const int types[] = {6, 10, 11, 12, 13, 14, 16, 17, 20, 21, 22, 23, 24, 25, 26, 27, 29, 85};
    std::vector<LevelRecord> records{rec(5, 1, 9)};
    // Column 1 holds the hero's start, so the types take columns 2 to 19, one each.
    int column = 2;
    for (int type : types) {
        // Both cells are the same, so tracks and the ring have no length here; only the animations
        // matter in this test.
        records.push_back(rec(type, column, 5, column, 5, 40, 8));
        column += 1;
    }
    GameScene* game = buildWith(records);
    ASSERT_NE(game, nullptr);
    for (const SlotCase& c : kSlotCases) {
        SCOPED_TRACE("record type " + std::to_string(c.type) + " slot " + std::to_string(c.slot));
        const auto actors = actorsOfType(game, c.type);
        ASSERT_FALSE(actors.empty());
        // For type 13 the last actor is the record's own platform, the two extra ones being added
        // to the map before it. For the other types there is just one.
        engine::Animation* anim = actors.back()->getAnim(c.slot);
        ASSERT_NE(anim, nullptr);
        ASSERT_EQ(anim->getFrameCount(), c.frames);
        // Compares pointers: the animation must hold the very frame that the name gives, not
        // merely one that looks the same.
        EXPECT_EQ(anim->getFrames().front().get(), frame(c.first));
        EXPECT_EQ(anim->getFrames().back().get(), frame(c.last));
        EXPECT_FLOAT_EQ(anim->getDelayPerUnit(), c.delay);
        EXPECT_EQ(anim->getLoops(), c.forever ? std::numeric_limits<unsigned>::max() : 1u);
    }
    // Every one plays slot 0, except the spikes, which start with their alarm, and the cycling
    // platform, whose first pose (its countdown at 0) is the red warning before it switches off.
    for (int type : types) {
        SCOPED_TRACE("record type " + std::to_string(type));
        for (Actor* a : actorsOfType(game, type)) {
            // The conditional takes the whole "or" as its test: 11 for types 85 and 11, 0 for the
            // others.
            EXPECT_EQ(a->currentAnim, type == 85 || type == 11 ? 11 : 0);
        }
    }
}

// The amount comes from the record's 16-bit parameter, which is unsigned: 65535 must stay 65535
// and not turn into -1. Type 29 ignores the parameter, so its 77 leaves the amount at 0.
TEST_F(LevelRecordsTest, CoinItemsAreWorthTheirAmount) {
    GameScene* game = buildWith({rec(5, 1, 9), rec(22, 3, 5, 3, 5, 25), rec(23, 4, 5, 4, 5, 300),
                                 rec(24, 5, 5, 5, 5, 65535), rec(29, 6, 5, 6, 5, 77)});
    ASSERT_NE(game, nullptr);
    const struct {
        int type;
        int amount;
    } cases[] = {{22, 25}, {23, 300}, {24, 65535}, {29, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto actors = actorsOfType(game, c.type);
        ASSERT_EQ(actors.size(), 1u);
        EXPECT_EQ(actors[0]->amount, c.amount);
    }
    // Types 23 and 24 carry an amount but count in neither total: only 22 is a chest and only 29 a
    // coin, even though 24 is drawn with the coin picture.
    EXPECT_EQ(game->chestTotal, 1);
    EXPECT_EQ(game->coinTotal, 1);
}

// The ball itself has no body. Code that moves the shape or switches it must go through clipNode,
// which is what falls and rises while the actor stays at the shadow's place.
TEST_F(LevelRecordsTest, StampingBallHangsItsSquareBoxOnTheClipNode) {
    GameScene* game = buildWith({rec(83, 10, 5, 10, 5, 0, 0)});
    ASSERT_NE(game, nullptr);
    const auto balls = actorsOfType(game, 83);
    ASSERT_EQ(balls.size(), 1u);
    Actor* ball = balls[0];
    EXPECT_EQ(ball->kind, 18);
    EXPECT_EQ(ball->getPhysicsBody(), nullptr);
    ASSERT_TRUE(ball->clipNode);
    engine::PhysicsBody* body = ball->clipNode->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    const float w = frame("ball_shadow.png")->getOriginalSize().width;
    const engine::Rect b = box(body);
    // The side is 1.6 times the width of the shadow's picture, not the ball's, and the height uses
    // the same width, which makes the box square.
    EXPECT_NEAR(b.size.width, 1.6f * w, kEps);
    EXPECT_NEAR(b.size.height, 1.6f * w, kEps);
    // Centred on the ball inside the clip node (anchored 5 % above the ball's foot).
    const float ballH = frame("ball.png")->getOriginalSize().height;
    EXPECT_NEAR(b.getMidX(), 0.0f, kEps);
    // Half the height less the 5 % of the anchor: 0.50 - 0.05 = 0.45 of the ball's height.
    EXPECT_NEAR(b.getMidY(), 0.45f * ballH, kEps);
    EXPECT_EQ(body->getCategoryBitmask(), 32);
    // The record's cycle byte is 0, which stands for the default of 100 ticks.
    EXPECT_EQ(ball->cycleTime, 100);
    EXPECT_EQ(ball->active, 1);
}

TEST_F(LevelRecordsTest, BoxFollowsTheTrimmedPictureOffset) {
    // A chest picture trimmed off-centre: the box moves with what is drawn.
    auto* cache = engine::SpriteFrameCache::getInstance();
    // The RefPtr keeps the real frame alive while another one takes its name in the cache; without
    // it the frame could be freed before it is put back.
    engine::RefPtr<engine::SpriteFrame> real = frame("chest_stand_01.png");
    ASSERT_TRUE(real);
    const engine::Vec2 trim(6.0f, -4.0f);
    // Same texture, rectangle and original size as the real frame, not rotated; only the trim
    // offset differs, so any shift of the box comes from that alone.
    auto* shifted = engine::SpriteFrame::createWithTexture(real->getTexture(), real->getRect(),
                                                           false, trim, real->getOriginalSize());
    cache->addSpriteFrame(shifted, "chest_stand_01.png");

    GameScene* game = buildWith({rec(22, 10, 5, 0, 0, 25)});
    // Put back before the first ASSERT after the build. A failing ASSERT leaves the test at once,
    // and the shifted frame would then stay in the shared cache for later tests.
    cache->addSpriteFrame(real.get(), "chest_stand_01.png");
    ASSERT_NE(game, nullptr);
    const auto chests = actorsOfType(game, 22);
    ASSERT_EQ(chests.size(), 1u);
    const engine::Size size = real->getOriginalSize();
    const engine::Rect b = box(chests[0]->getPhysicsBody());
    EXPECT_NEAR(b.getMidX(), trim.x, kEps);
    // The two shifts add up: the trim of -4 and the chest's own share of -0.2 of the height.
    EXPECT_NEAR(b.getMidY(), trim.y - 0.2f * size.height, kEps);
    EXPECT_NEAR(chests[0]->bodyOffset.x, trim.x, kEps);
    EXPECT_EQ(chests[0]->amount, 25);
    EXPECT_EQ(game->chestTotal, 1);
}

// The lift is added to the centre of the cell, y upwards: -20 sets an actor lower, 20 higher. The
// path ends carry the lift too, so an actor that returns to pointA comes back to the height it
// started at.
TEST_F(LevelRecordsTest, ActorsStandOnTheirCellWithTheirLifts) {
    GameScene* game = buildWith(
        {rec(29, 4, 6), rec(16, 5, 6), rec(85, 6, 6), rec(6, 7, 6), rec(40, 8, 6, 3, 6, 30, 12)});
    ASSERT_NE(game, nullptr);
    const struct {
        int type;
        int x;
        float lift;
    } cases[] = {{29, 4, 0}, {16, 5, -20}, {85, 6, -20}, {6, 7, 20}, {40, 8, -40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto actors = actorsOfType(game, c.type);
        ASSERT_EQ(actors.size(), 1u);
        const engine::Vec2 at = cell(c.x, 6) + engine::Vec2(0.0f, c.lift);
        EXPECT_FLOAT_EQ(actors[0]->getPositionX(), at.x);
        EXPECT_FLOAT_EQ(actors[0]->getPositionY(), at.y);
        // The stored end of the path must include the lift, or the actor would jump by it on its
        // first move.
        EXPECT_FLOAT_EQ(actors[0]->pointA.y, at.y);
    }
    Actor* frog = actorsOfType(game, 40)[0];
    EXPECT_FLOAT_EQ(frog->pointB.y, cell(3, 6).y - 40.0f); // both ends of an enemy's path drop
    EXPECT_EQ(frog->speed, 30);
    // For an enemy the amount is the record's last byte, here 12, which also seeds fireTimer; the
    // 16-bit parameter, 30, becomes the speed. Coin items take their amount from the 16-bit
    // parameter instead.
    EXPECT_EQ(frog->amount, 12);
    EXPECT_FLOAT_EQ(frog->fireTimer, 12.0f);
    EXPECT_EQ(frog->hitPoints, 1);
    EXPECT_EQ(game->coinTotal, 1);
    EXPECT_EQ(game->exitFlag, actorsOfType(game, 6)[0]);
}

// The direction comes from the two columns: 5 to 9 is right, 12 to 8 is left. This is the reverse
// of the hero, whose scale is -1 when he faces left.
TEST_F(LevelRecordsTest, EnemyWalkingRightIsMirroredAndOneWalkingLeftIsNot) {
    GameScene* game = buildWith({rec(40, 5, 6, 9, 6), rec(43, 12, 6, 8, 6)});
    ASSERT_NE(game, nullptr);
    Actor* right = actorsOfType(game, 40)[0];
    Actor* left = actorsOfType(game, 43)[0];
    EXPECT_FLOAT_EQ(right->getScaleX(), -1.0f);
    EXPECT_FLOAT_EQ(right->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(left->getScaleX(), 1.0f);
    EXPECT_EQ(left->hitPoints, 3);
}

// The level compiler knows enemies by record type alone; it must name the same ones the
// builder's table makes kind-1 enemies of.
TEST_F(LevelRecordsTest, TheCompilersEnemyTypesAreTheTablesEnemies) {
    // Covers the whole range of a signed byte, since that is how a record stores its type. A type
    // without a row in the table gives a null row, which counts as no enemy.
    for (int type = -128; type <= 127; ++type) {
        const RecordRow* row = RecordTable::find(type);
        EXPECT_EQ(RecordType::isEnemy(type), row && row->kind == ActorKind::Enemy) << type;
    }
}

// The order of the records matters: 69 comes last, so its 12 hit points are what the label shows
// at the end, replacing those of 49 and 59.
TEST_F(LevelRecordsTest, HitPointsOfTheStrongerEnemies) {
    GameScene* game = buildWith({rec(50, 3, 6), rec(49, 6, 6), rec(59, 9, 6), rec(69, 12, 6)});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(actorsOfType(game, 50)[0]->hitPoints, 999);
    EXPECT_EQ(actorsOfType(game, 49)[0]->hitPoints, 8);
    EXPECT_EQ(actorsOfType(game, 59)[0]->hitPoints, 10);
    Actor* brakk = actorsOfType(game, 69)[0];
    EXPECT_EQ(brakk->hitPoints, 12);
    // Index 0 is where the boss stands, because a boss's own cell is added to the waypoints; it
    // starts out towards the next one.
    EXPECT_EQ(brakk->waypointIndex, 1);
    EXPECT_FLOAT_EQ(brakk->stepTimer, 2.0f);
    EXPECT_FLOAT_EQ(actorsOfType(game, 49)[0]->stepTimer, 5.0f);
    // Mebbin stands at an end of its path (a path of one cell): its first pose has already
    // ended the opening run and landed, for 2 s.
    EXPECT_EQ(actorsOfType(game, 59)[0]->step, 1);
    EXPECT_FLOAT_EQ(actorsOfType(game, 59)[0]->stepTimer, 2.0f);
    // The last boss read names the head icon.
    EXPECT_EQ(game->hud().bossLabel()->getString(), "+12");
}

// The first floor is given from right to left on purpose of the check: the ends are put in order
// first, and both columns count, so 7 - 3 + 1 = 5 tiles, or 800 pixels.
TEST_F(LevelRecordsTest, FloorOverColumnsThreeToSevenIsOneBoxFiveTilesWide) {
    GameScene* game = buildWith({rec(1, 7, 8, 3, 8), rec(2, 10, 4, 11, 4)});
    ASSERT_NE(game, nullptr);
    const auto floors = bodiesOfCategory(game, 2);
    ASSERT_EQ(floors.size(), 2u);
    // Lines are counted from the top of the map while y grows upwards, so a line is turned round
    // with kMapH - 1 - line.
    const float row8 = kTile * (kMapH - 1 - 8);
    const struct {
        // Both floor types begin 16 pixels below their row. Type 1 is 104 high and type 2 is 144,
        // so their tops lie 88 and 128 pixels above the row's lower edge.
        float x, y, w, h;
    } expected[] = {{3 * kTile, row8 - 16.0f, 5 * kTile, 104.0f},
                    {10 * kTile, kTile * (kMapH - 1 - 4) - 16.0f, 2 * kTile, 144.0f}};
    // Relies on the bodies coming back in the order of the records in the file.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        engine::Node* node = floors[i];
        EXPECT_FLOAT_EQ(node->getPositionX(), expected[i].x);
        EXPECT_FLOAT_EQ(node->getPositionY(), expected[i].y);
        const engine::Rect b = box(node->getPhysicsBody());
        EXPECT_NEAR(b.size.width, expected[i].w, kEps);
        EXPECT_NEAR(b.size.height, expected[i].h, kEps);
        // The lower-left corner of the box is the node's place.
        EXPECT_NEAR(b.getMinX(), 0.0f, kEps);
        EXPECT_NEAR(b.getMinY(), 0.0f, kEps);
        // 129 is 128 + 1: terrain collides with one more category bit than the actors, whose mask
        // is 1.
        EXPECT_EQ(node->getPhysicsBody()->getCollisionBitmask(), 129);
        EXPECT_FLOAT_EQ(node->getPhysicsBody()->getFirstShape()->getRestitution(), 0.7f);
    }
}

TEST_F(LevelRecordsTest, WallsTakeHalfAColumnAndSpanTheirLinesPlusOne) {
    GameScene* game = buildWith({rec(3, 4, 3, 4, 6), rec(4, 6, 6, 6, 6)});
    ASSERT_NE(game, nullptr);
    const auto walls = bodiesOfCategory(game, 4);
    ASSERT_EQ(walls.size(), 2u);
    const float minRow = kMapH - 1 - 6;
    EXPECT_FLOAT_EQ(walls[0]->getPositionX(), 4 * kTile);
    EXPECT_FLOAT_EQ(walls[0]->getPositionY(), kTile * minRow - 80.0f);
    EXPECT_NEAR(box(walls[0]->getPhysicsBody()).size.width, 80.0f, kEps);
    EXPECT_NEAR(box(walls[0]->getPhysicsBody()).size.height, kTile * 5, kEps);
    EXPECT_FLOAT_EQ(walls[1]->getPositionX(), 6 * kTile + 80.0f);
    EXPECT_NEAR(box(walls[1]->getPhysicsBody()).size.height, kTile * 2, kEps);
    EXPECT_FLOAT_EQ(walls[0]->getPhysicsBody()->getFirstShape()->getDensity(), 9999.0f);
}

TEST_F(LevelRecordsTest, DeadlyStripAndPitAreDeadlyWithTheirPictures) {
    GameScene* game = buildWith({rec(87, 2, 9, 4, 9), rec(88, 8, 9, 9, 9)});
    ASSERT_NE(game, nullptr);
    const auto deadly = bodiesOfCategory(game, 8);
    // The map's bottom edge is deadly too.
    ASSERT_EQ(deadly.size(), 3u);
    const float row9 = kTile * (kMapH - 1 - 9);
    std::vector<engine::Node*> records;
    for (engine::Node* n : deadly) {
        // Tells the two records from the map's bottom edge, whose shape is not a box.
        if (n->getPhysicsBody()->getFirstShape()->getType() == engine::PhysicsShape::Type::BOX) {
            records.push_back(n);
        }
    }
    ASSERT_EQ(records.size(), 2u);
    // The strip is 32 high and starts 64 above the lower edge of its row, while the pit starts at
    // that edge.
    EXPECT_FLOAT_EQ(records[0]->getPositionY(), row9 + 64.0f);
    EXPECT_NEAR(box(records[0]->getPhysicsBody()).size.width, 3 * kTile, kEps);
    EXPECT_NEAR(box(records[0]->getPhysicsBody()).size.height, 32.0f, kEps);
    EXPECT_FLOAT_EQ(records[1]->getPositionX(), 8 * kTile);
    EXPECT_FLOAT_EQ(records[1]->getPositionY(), row9);

    // The pit's pictures are actors of kind 15. The second stands at the centre of column 9: 9 x
    // 160 + 80 = 1520.
    const auto holes = actorsOfKind(game, 15);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_EQ(holes[0]->getLocalZOrder(), 16);
    EXPECT_FLOAT_EQ(holes[1]->getPositionX(), 9 * kTile + 80.0f);
    EXPECT_FLOAT_EQ(holes[1]->getPositionY(), row9 + 47.0f);
    // Without this flag the loop would pass even if no fill had been made, since its checks run
    // only on a layer that is found.
    bool filled = false;
    for (engine::Node* child : game->map->getChildren()) {
        if (auto* fill = dynamic_cast<engine::LayerColor*>(child)) {
            filled = true;
            EXPECT_FLOAT_EQ(fill->getPositionX(), 8 * kTile);
            EXPECT_FLOAT_EQ(fill->getPositionY(), row9 - 400.0f);
            EXPECT_FLOAT_EQ(fill->getContentSize().width, 2 * kTile);
            EXPECT_EQ(fill->getLocalZOrder(), 16);
        }
    }
    EXPECT_TRUE(filled);
}

// The record's two columns give the direction and its parameter the size. The belt's node keeps
// both in its tag, so 120 from column 6 to column 3 becomes -120.
TEST_F(LevelRecordsTest, ConveyorSignAndPicturesFollowItsDirection) {
    const struct {
        int x, x2;
        const char* picture;
        int tag;
    } cases[] = {{3, 6, "tapis_dx_01.png", 120}, {6, 3, "tapis_sx_01.png", -120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        GameScene* game = buildWith({rec(15, c.x, 8, c.x2, 8, 120)});
        ASSERT_NE(game, nullptr);
        const auto belts = bodiesOfCategory(game, 256);
        ASSERT_EQ(belts.size(), 1u);
        EXPECT_EQ(belts[0]->getTag(), c.tag);
        // The belt starts at the lower column in both directions; only the tag and the pictures
        // tell which way it runs.
        EXPECT_FLOAT_EQ(belts[0]->getPositionX(), 3 * kTile);
        EXPECT_FLOAT_EQ(belts[0]->getPositionY(), kTile * (kMapH - 1 - 8) + 96.0f);
        // Both end columns count: 3 to 6 is four tiles, 640 pixels, with one picture segment for
        // each.
        EXPECT_NEAR(box(belts[0]->getPhysicsBody()).size.width, 4 * kTile, kEps);
        const auto segments = actorsOfKind(game, 20);
        ASSERT_EQ(segments.size(), 4u);
        for (Actor* s : segments) {
            EXPECT_EQ(s->getAnim(1)->getFrames().front().get(), frame(c.picture));
        }
        EXPECT_FLOAT_EQ(segments[0]->getPositionX(), 3 * kTile + 80.0f);
    }
}

TEST_F(LevelRecordsTest, OddFilesBuildAnEmptyLevelOrOnlyTheWholeRecords) {
    const LevelRecord coin = rec(29, 4, 6);
    // The file is one count byte followed by eight bytes a record, so two coins take 17 bytes.
    const std::vector<uint8_t> one = LevelFile::write({coin, coin});
    std::vector<uint8_t> promisingMore = one;
    // The count now says nine, but after the four bytes added below the file ends at 21 bytes. The
    // reader has to stop after the second coin instead of trusting the count or building from half
    // a record.
    promisingMore[0] = 9; // two records and half of a third are present
    promisingMore.insert(promisingMore.end(), {29, 5, 6, 0});
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t coins;
    } cases[] = {{"empty file", {}, 0},
                 {"count of 0", {0, 29, 4, 6, 0, 0, 0, 0, 0}, 0},
                 {"count promising more", promisingMore, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeMap(kTestLevel);
        // Raw bytes go to the level's file, because LevelFile::write would produce only
        // well-formed ones.
        writeBytes(kTestLevel, c.bytes);
        GameScene* game = build(kTestLevel);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(actorsOfKind(game, 8).size(), c.coins);
        // A level without records still starts; an empty or cut file is not treated as a failure
        // to load.
        EXPECT_TRUE(seam(game).levelRunning);
        // With no start record the hero is left at the origin.
        if (c.coins == 0) {
            EXPECT_FLOAT_EQ(game->player->getPositionX(), 0.0f);
            EXPECT_FLOAT_EQ(game->player->getPositionY(), 0.0f);
        }
    }
}

// The object file does exist and holds a coin and a start, so their absence from the scene shows
// that the file was not read, not that it was empty.
TEST_F(LevelRecordsTest, NegativeLevelSkipsTheObjectFile) {
    writeMap(-3);
    writeLevel(-3, {rec(29, 4, 6), rec(5, 2, 2)});
    GameScene* game = build(-3);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(actorsOfKind(game, 8).empty());
    // The start record would have set this, as in LaterStartWins.
    EXPECT_FLOAT_EQ(game->checkpointPos.x, GameScene::kNotSet);
    EXPECT_TRUE(seam(game).levelRunning);
}

// Each start record overwrites the one before. The checkpoint follows it, 40 pixels above the
// start: column 7 gives x = 7 x 160 + 80 = 1200 for both.
TEST_F(LevelRecordsTest, LaterStartWins) {
    GameScene* game = buildWith({rec(5, 2, 9), rec(5, 7, 3)});
    ASSERT_NE(game, nullptr);
    const engine::Vec2 start(7 * kTile + 80.0f, kTile * (kMapH - 1 - 3) + 80.0f);
    EXPECT_FLOAT_EQ(game->startPos.x, start.x);
    EXPECT_FLOAT_EQ(game->startPos.y, start.y);
    EXPECT_FLOAT_EQ(game->checkpointPos.x, start.x);
    EXPECT_FLOAT_EQ(game->checkpointPos.y, start.y + 40.0f);
}

// The flag may be built before or after the boss is known, so hiding it must not depend on which
// record comes first. The flag still exists and is kept in exitFlag; it is just not visible.
TEST_F(LevelRecordsTest, BossHidesTheFlagInEitherOrder) {
    const std::vector<std::vector<LevelRecord>> orders = {{rec(49, 5, 6), rec(6, 12, 6)},
                                                          {rec(6, 12, 6), rec(49, 5, 6)}};
    for (const auto& records : orders) {
        SCOPED_TRACE(records[0].type);
        GameScene* game = buildWith(records);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->exitFlag, nullptr);
        EXPECT_FALSE(game->exitFlag->isVisible());
        EXPECT_TRUE(game->hud().bossHead()->isVisible());
        EXPECT_EQ(game->hud().bossHead()->getSpriteFrame(), frame("head_harrek.png"));
        EXPECT_EQ(game->hud().bossLabel()->getString(), "+8");
        // The boss's own cell is its first path point, lowered by 40 like the boss itself.
        ASSERT_EQ(seam(game).waypoints.size(), 1u);
        EXPECT_FLOAT_EQ(seam(game).waypoints[0].y, cell(5, 6).y - 40.0f);
    }
}

// The three path-point types go into one list in the order of the file, whatever their numbers, so
// moving records about changes the route. They don't count as bosses: the head stays hidden and
// the flag shows.
TEST_F(LevelRecordsTest, FlagWithoutBossShowsAndPathPointsKeepFileOrder) {
    GameScene* game = buildWith({rec(58, 9, 2), rec(6, 12, 6), rec(48, 3, 4), rec(68, 5, 1)});
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->exitFlag->isVisible());
    EXPECT_FALSE(game->hud().bossHead()->isVisible());
    ASSERT_EQ(seam(game).waypoints.size(), 3u);
    EXPECT_FLOAT_EQ(seam(game).waypoints[0].x, cell(9, 2).x);
    EXPECT_FLOAT_EQ(seam(game).waypoints[1].x, cell(3, 4).x);
    EXPECT_FLOAT_EQ(seam(game).waypoints[2].y, cell(5, 1).y - 40.0f);
}

// Collects the track pipes among the map's direct children, leaving out actors, in the order in
// which the map holds them. The callers count on that order to match pipes to corners. The
// pointers are not owned and last only as long as the scene.
std::vector<engine::Sprite*> pipes(GameScene* game) {
    std::vector<engine::Sprite*> out;
    engine::SpriteFrame* pipe =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("pipe.png");
    for (engine::Node* child : game->map->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && !dynamic_cast<Actor*>(child) && sprite->getSpriteFrame() == pipe) {
            out.push_back(sprite);
        }
    }
    return out;
}

TEST_F(LevelRecordsTest, TrackPipesDrawTheNormalisedRectangle) {
    GameScene* game = buildWith({rec(14, 9, 3, 4, 6, 200)});
    ASSERT_NE(game, nullptr);
    Actor* platform = actorsOfType(game, 14)[0];
    const engine::Vec2 lo(cell(4, 6));
    const engine::Vec2 hi(cell(9, 3));
    EXPECT_FLOAT_EQ(platform->pointA.x, lo.x);
    EXPECT_FLOAT_EQ(platform->pointA.y, lo.y);
    EXPECT_FLOAT_EQ(platform->pointB.x, hi.x);
    EXPECT_FLOAT_EQ(platform->pointB.y, hi.y);
    // A quarter of the record's parameter: 200 / 4 = 50. The ring's 80 gives 20 and the spiked
    // ball's 240 gives 60 by the same rule.
    EXPECT_EQ(platform->speed, 50);
    EXPECT_EQ(platform->cycleTime, -1);
    EXPECT_EQ(platform->active, 1);
    const auto p = pipes(game);
    ASSERT_EQ(p.size(), 4u);
    // Anticlockwise from the lower left. Each pipe starts at its corner and runs towards the next,
    // which is why it turns a further -90 degrees each time.
    const engine::Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(p[k]->getPositionX(), corners[k].x);
        EXPECT_FLOAT_EQ(p[k]->getPositionY(), corners[k].y);
        EXPECT_FLOAT_EQ(p[k]->getRotation(), -90.0f * k);
        // Pipes 0 and 2 are level and span 5 tiles, 800 pixels; pipes 1 and 3 are upright and span
        // 3 tiles, 480 pixels.
        const float span = k % 2 == 0 ? hi.x - lo.x : hi.y - lo.y;
        // At scale 1 a pipe covers 137 pixels, so the level ones are stretched about 5.84 times
        // and the upright ones about 3.50 times.
        EXPECT_FLOAT_EQ(p[k]->getScaleX(), span / 137.0f);
        EXPECT_EQ(p[k]->getLocalZOrder(), 6);
    }
}

// A track on a single line still gets its four pipes; the uprights have no length and so a scale
// of 0. Code that looks pipes up by index can go on counting to four.
TEST_F(LevelRecordsTest, FlatTrackGivesZeroScaleUprights) {
    GameScene* game = buildWith({rec(80, 9, 5, 3, 5, 100)});
    ASSERT_NE(game, nullptr);
    Actor* ball = actorsOfType(game, 80)[0];
    EXPECT_LT(ball->pointA.x, ball->pointB.x);
    EXPECT_GT(ball->getNumberOfRunningActions(), 0); // it turns
    const auto p = pipes(game);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_FLOAT_EQ(p[1]->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(p[3]->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(p[0]->getScaleX(), 6 * kTile / 137.0f);
}

// Only 0 is replaced by the default of 100. A negative byte is kept as it stands, so -5 reaches
// the actor and the code that counts with cycleTime has to cope with it.
TEST_F(LevelRecordsTest, CycleTimeOfHazardsDefaultsOnlyForZero) {
    for (int param8 : {0, -5}) {
        SCOPED_TRACE(param8);
        GameScene* game =
            buildWith({rec(81, 3, 5, 0, 0, 0, param8), rec(82, 5, 5, 0, 0, 0, param8),
                       rec(83, 7, 5, 0, 0, 0, param8), rec(84, 9, 5, 0, 0, 0, param8),
                       rec(85, 11, 5, 0, 0, 0, param8), rec(86, 13, 5, 0, 0, 0, param8)});
        ASSERT_NE(game, nullptr);
        const int expected = param8 == 0 ? 100 : -5;
        for (int type : {81, 82, 83, 84, 85, 86}) {
            SCOPED_TRACE(type);
            const auto a = actorsOfType(game, type);
            ASSERT_EQ(a.size(), 1u);
            EXPECT_EQ(a[0]->cycleTime, expected);
            // A countdown at 0 is already over, so cycling hazards change state on the first frame
            // of play rather than after a full cycle.
            EXPECT_FLOAT_EQ(a[0]->cycleTimer, 0.0f);
            // The falling block, type 81, starts inactive because it waits for the hero; the other
            // hazards start dangerous.
            EXPECT_EQ(a[0]->active, type == 81 ? 0 : 1);
        }
    }
}

TEST_F(LevelRecordsTest, RingOfThreePlatformsWithSpokesAndHub) {
    // Centre at column 10, line 5; the first cell two lines higher: radius 2 tiles.
    GameScene* game = buildWith({rec(13, 10, 3, 10, 5, 80, 0)});
    ASSERT_NE(game, nullptr);
    const auto ring = actorsOfType(game, 13);
    ASSERT_EQ(ring.size(), 3u);
    const float r = 2 * kTile;
    // pathPos is a distance in pixels along the circle, not an angle. With r = 320 the circle is
    // about 2010.6 long, so the platforms stand about 670.2 apart: at 0, 670.2 and 1340.4.
    const float around = 2.0f * std::numbers::pi_v<float> * r;
    // Map order: the two extra platforms are added first, the record's own last.
    Actor* own = ring.back();
    const std::vector<Actor*> extra(ring.begin(), ring.end() - 1);
    EXPECT_NEAR(extra[0]->pathPos, 0.0f, 0.01f);
    EXPECT_NEAR(extra[1]->pathPos, around / 3.0f, 0.01f);
    EXPECT_NEAR(own->pathPos, 2.0f * around / 3.0f, 0.01f);
    for (Actor* a : ring) {
        EXPECT_EQ(a->kind, 4);
        EXPECT_EQ(a->speed, 20);
        EXPECT_EQ(a->getLocalZOrder(), 6);
        // For a ring pointB is the centre, not the far end of a path as it is for an enemy.
        EXPECT_FLOAT_EQ(a->pointB.x, cell(10, 5).x);
        EXPECT_FLOAT_EQ(a->pointB.y, cell(10, 5).y);
        ASSERT_NE(a->getPhysicsBody(), nullptr);
        EXPECT_EQ(a->getPhysicsBody()->getCategoryBitmask(), 16);
        engine::Node* spoke = a->getChildByTag(776);
        ASSERT_NE(spoke, nullptr);
        // The spoke is stretched to reach the hub: 320 / 140, about 2.29.
        EXPECT_FLOAT_EQ(spoke->getScaleX(), r / 140.0f);
        EXPECT_FLOAT_EQ(spoke->getPositionX(), 47.0f);
        EXPECT_FLOAT_EQ(spoke->getPositionY(), 29.0f);
        // A negative order among the children draws the spoke behind its platform.
        EXPECT_EQ(spoke->getLocalZOrder(), -1);
    }
    bool hub = false;
    for (engine::Node* child : game->map->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(child);
        if (s && s->getSpriteFrame() == frame("star_off.png")) {
            hub = true;
            EXPECT_FLOAT_EQ(s->getPositionY(), cell(10, 5).y + 7.0f);
            EXPECT_FLOAT_EQ(s->getScale(), 0.3f);
            // One above the platforms' 6, so the hub covers the ends of the spokes.
            EXPECT_EQ(s->getLocalZOrder(), 7);
        }
    }
    EXPECT_TRUE(hub);
}

// Takes 0, a negative number, one past the last type in use and some gaps between types. Such
// records are passed over without stopping the build.
TEST_F(LevelRecordsTest, UnknownTypesCreateNothing) {
    GameScene* game = buildWith(
        {rec(0, 3, 5), rec(7, 3, 5), rec(44, 3, 5), rec(89, 3, 5), rec(-12, 3, 5), rec(70, 3, 5)});
    ASSERT_NE(game, nullptr);
    for (engine::Node* child : game->map->getChildren()) {
        auto* a = dynamic_cast<Actor*>(child);
        // The hero is an Actor on the map too, so he is let through; other children need not be
        // actors at all.
        EXPECT_TRUE(!a || a == game->player) << a->getDescription();
    }
}

// A record whose picture is missing makes no actor (a body of no size would sit in the wrong
// place); the line says which record and frame, and the rest of the level is built.
TEST_F(LevelRecordsTest, MissingFrameGivesALogLineAndNoActor) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    // Holds the frame while it is out of the cache, so that it can be added again after the build.
    engine::RefPtr<engine::SpriteFrame> kept(frame("frog_walk_01.png"));
    ASSERT_NE(kept, nullptr);
    cache->removeSpriteFrameByName("frog_walk_01.png");
    LogCapture log;
    GameScene* game = buildWith({rec(RecordType::EnemyFrog, 3, 5), rec(RecordType::Burger, 4, 5)});
    // Restored ahead of the ASSERT below, which could otherwise leave the cache without the
    // picture for the tests that follow.
    cache->addSpriteFrame(kept.get(), "frog_walk_01.png");
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(actorsOfType(game, RecordType::EnemyFrog).empty());
    EXPECT_EQ(actorsOfType(game, RecordType::Burger).size(), 1u);
    EXPECT_EQ(log.count("record type 40 at (3, 5) needs frame \"frog_walk_01.png\""), 1u);
}

// The border has three segments because the bottom is a separate body: falling out of the map must
// be deadly (category 8), while the other edges have category 64.
TEST_F(LevelRecordsTest, MapBorderAndBottomEdge) {
    GameScene* game = buildWith({});
    ASSERT_NE(game, nullptr);
    ASSERT_NE(seam(game).worldEdge, nullptr);
    EXPECT_EQ(seam(game).worldEdge->getCategoryBitmask(), 64);
    EXPECT_EQ(seam(game).worldEdge->getShapes().size(), 3u);
    EXPECT_FLOAT_EQ(seam(game).worldEdge->getFirstShape()->getRadius(), 10.0f);
    EXPECT_EQ(bodiesOfCategory(game, 64).size(), 1u);
    const auto deadly = bodiesOfCategory(game, 8);
    ASSERT_EQ(deadly.size(), 1u);
    EXPECT_FLOAT_EQ(deadly[0]->getPhysicsBody()->getFirstShape()->getRadius(), 15.0f);
}

// The saved maximum, 6, differs from the level played, 7, so a mix-up of the two parameters would
// be noticed.
TEST_F(LevelRecordsTest, LevelStartIsAnnouncedWithMusic) {
    RecordingAnalytics analytics;
    Utils::setAnalyticsBridge(&analytics);
    engine::UserDefault::getInstance()->setIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 6);
    GameScene* game = buildWith({rec(5, 2, 9)}, 7);
    // The bridge points to a local object, so it is taken away before the first ASSERT can end the
    // test and leave Utils with a dangling pointer.
    Utils::setAnalyticsBridge(nullptr);
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].first, "LevelStart");
    const std::map<std::string, std::string> params{{"curlev", "7"}, {"maxlev", "6"}};
    EXPECT_EQ(analytics.events[0].second, params);
    ASSERT_NE(game, nullptr);
    const auto effects = audio_->effectsPlayed();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "sfx_level_start.mp3"), effects.end());
    EXPECT_EQ(audio_->lastMusic(), Utils::musicForLevel(7));
    EXPECT_TRUE(seam(game).fireEnabled);
    EXPECT_FALSE(game->paused);
}

} // namespace
} // namespace tolvane::test

namespace tolvane::test {
namespace {

// The unnamed namespace reopened above is the same one within a source file, so the fixture and
// the constants from the first part can be used here.
TEST_F(LevelRecordsTest, RecordsAtTheExtremesArePlacedWhereTheirFormulasPutThem) {
    // Cells beyond the map and negative ones are not clamped; a ring of radius 0 and a track
    // of one cell are degenerate but harmless; the frame after still runs.
    std::vector<LevelRecord> records;
    for (int type : {1, 2, 3, 4, 6, 13, 14, 15, 22, 40, 49, 80, 83, 87, 88}) {
        // The ends of each field's range: signed bytes for the cells and the cycle, an unsigned
        // 16-bit parameter. The next record is the opposite case, with no length and zeros
        // throughout.
        records.push_back(rec(type, -128, 127, 127, -128, 65535, -128));
        records.push_back(rec(type, 5, 5, 5, 5, 0, 0));
    }
    records.push_back(rec(5, -128, -128));
    GameScene* game = buildWith(records);
    ASSERT_NE(game, nullptr);
    // 160 x -128 + 80 = -20400, far to the left of the map.
    EXPECT_FLOAT_EQ(game->startPos.x, kTile * -128 + kTile / 2.0f);
    EXPECT_FLOAT_EQ(game->startPos.y, kTile * (kMapH - 1 + 128) + kTile / 2.0f);
    const auto far = actorsOfType(game, 22);
    ASSERT_EQ(far.size(), 2u);
    EXPECT_FLOAT_EQ(far[0]->getPositionX(), kTile * -128 + kTile / 2.0f);
    EXPECT_EQ(far[0]->amount, 65535);
    for (Actor* ring : actorsOfType(game, 13)) {
        // The zero record makes a ring of radius 0 and so a circle of length 0; a division by that
        // length would give a value that is not finite, and the platform's position would be lost
        // with it.
        EXPECT_TRUE(std::isfinite(ring->pathPos));
    }
    // The build alone doesn't move anything. These frames run the behaviours on the extreme paths
    // and cycles as well.
    step(5);
    EXPECT_TRUE(seam(game).levelRunning);
}

} // namespace
} // namespace tolvane::test
