// Building the level from its two files: the tile map and the object file of records.
#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/PhysicsCategory.h"
#include "actors/Player.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/core/Log.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/system/FileUtils.h"
#include "game/ConveyorBelt.h"
#include "game/GameScene.h"
#include "game/HazardBehaviour.h"
#include "game/RecordTable.h"
#include "levelformat/HeroRoom.h"
#include "levelformat/LevelFile.h"
#include "levelformat/LevelRecord.h"
#include "services/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Materials as (density, restitution, friction).
constexpr engine::PhysicsMaterial kFloorMaterial{10.0f, 0.7f, 0.7f};
// Zero friction, so a body pressed against one of these surfaces isn't held there by rubbing. The
// world edge, the bottom strip, the terrain walls and the superjump shoes share it.
constexpr engine::PhysicsMaterial kWallMaterial{9999.0f, 0.0f, 0.0f};
constexpr engine::PhysicsMaterial kActorMaterial{10.0f, 0.0f, 0.7f};

// Drawing order inside the map (record actors take theirs from the record table).
constexpr int kPitZ = 16;
// Negative, so a spoke is drawn behind the platform it is a child of.
constexpr int kSpokeZ = -1;
constexpr int kSpokeTag = 776;

// One above the ring platforms, so the hub covers the place where the three spokes, drawn with
// their platforms, meet.
constexpr int kRingHubZ = 7;
constexpr int kRingPlatformZ = 6; // and the track pipes
constexpr int kBeltZ = 5;
constexpr float kSlowFrame = 1.0f;       // seconds: the ring platforms' still picture
constexpr float kBeltFrame = 0.1f;       // seconds per conveyor frame
constexpr float kFlagLift = 20.0f;       // map pixels
constexpr float kLowered = 20.0f;        // map pixels: shoes and spikes
constexpr float kEnemyDrop = 40.0f;      // map pixels: enemies stand on the low floor's grass
constexpr float kWaypointDrop = 40.0f;   // map pixels
constexpr float kCheckpointLift = 40.0f; // map pixels above the start
constexpr float kSpikedBallTurn = 6.0f;  // seconds per full turn
constexpr int kDefaultCycle = 100;       // twentieths of a second when the record says 0
constexpr float kPipeLength = 137.0f;    // pixels of the pipe picture
constexpr float kSpokeLength = 140.0f;   // pixels a spoke of scale 1 reaches
// A child's position is measured from its parent's lower-left corner, so this must follow the
// platform picture if its size changes.
constexpr engine::Vec2 kSpokePin{47.0f, 29.0f}; // the platform's centre, in its pixels
constexpr float kHubScale = 0.3f;
constexpr float kHubLift = 7.0f;
constexpr float kPitHoleLift = 47.0f;
constexpr float kPitFillDepth = 400.0f;
const engine::Color4B kPitFill{73, 73, 77, 255};
constexpr float kBorderThickness = 20.0f;
// Both thicknesses are halved when the shapes are made, and both shapes run along y = 0. The
// deadly strip therefore reaches up to y = 15 and the border only to y = 10, so something coming
// down meets the deadly one first.
constexpr float kBottomThickness = 30.0f;
constexpr float kEdgeMass = 100.0f;

// A record that leaves the byte at 0 gets 100 twentieths, a cycle of five seconds, instead of a
// cycle with no length. A value such as 40 passes through and means two seconds.
int cycleOrDefault(int param8) {
    return param8 == 0 ? kDefaultCycle : param8;
}

// Types without a row in the record table, such as the terrain ones, count as not enemies.
bool isEnemyType(int type) {
    const RecordRow* row = RecordTable::find(type);
    return row && row->kind == ActorKind::Enemy;
}

// A sprite of the map's furniture (pipes, spokes, the ring hub), or null with a log line when
// its frame is missing.
engine::Sprite* furniture(const char* frame) {
    // Looking the frame up first turns a missing picture into a null the callers test for. Each of
    // them has to do so before using the sprite.
    if (!engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) {
        engine::log("GameScene: frame \"%s\" is missing; the level goes on without it", frame);
        return nullptr;
    }
    return Utils::createSprite(frame);
}

// "level%02d.tmx" or "level%02d.bin": the level's map and its object file.
std::string levelFileName(int level, const char* extension) {
    // The 02 is a minimum width: level 7 gives level07.tmx, while level 100 gives level100.tmx.
    // Even the longest int fits in 32 bytes.
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.%s", level, extension);
    return name;
}

// The centre of a clip node's content, from its anchor: where the stamping ball is drawn.
engine::Vec2 ballCentre(const engine::Node* clip) {
    // Measured from the anchor point: with a content size of 100 by 200 and an anchor of (0.5, 0),
    // the centre lies at (0, 100).
    const engine::Size size = clip->getContentSize();
    const engine::Vec2 anchor = clip->getAnchorPoint();
    return {(0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height};
}

// How far the visible part of a trimmed picture lies from the middle of its untrimmed frame.
// Bodies add it to their offset so that the box covers what is drawn. A sprite without a frame
// gives zero.
engine::Vec2 trimOffset(const engine::Sprite* sprite) {
    const engine::SpriteFrame* frame = sprite->getSpriteFrame();
    return frame ? frame->getOffset() : engine::Vec2::ZERO;
}

} // namespace

// Zero without a map, and tileH and mapPixelSize do the same, so sizes worked out from them
// collapse to zero instead of reading through a null pointer.
float GameScene::tileW() const {
    return map ? map->getTileSize().width : 0.0f;
}

float GameScene::tileH() const {
    return map ? map->getTileSize().height : 0.0f;
}

engine::Size GameScene::mapPixelSize() const {
    if (!map) {
        return engine::Size::ZERO;
    }
    const engine::Size tiles = map->getMapSize();
    return {tiles.width * tileW(), tiles.height * tileH()};
}

float GameScene::rowFromLine(int line) const {
    const float mapH = map ? map->getMapSize().height : 0.0f;
    return std::trunc(mapH - 1.0f - static_cast<float>(line));
}

// A map in the writable folder takes precedence over the packaged one of the same name. One that
// exists but fails to load is logged and passed over. The result can still be null, when the
// packaged map does not load either, and the rest of this code tests for that.
engine::TMXTiledMap* GameScene::loadMap(int level) {
    const std::string name = levelFileName(level, "tmx");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string own = files->getWritablePath() + name;
    if (files->isFileExist(own)) {
        if (engine::TMXTiledMap* map = engine::TMXTiledMap::create(own)) {
            return map;
        }
        engine::log("GameScene: %s in the writable folder does not load; trying the packaged one",
                    name.c_str());
    }
    return engine::TMXTiledMap::create(name);
}

// Lists the pictures a level needs without building its map: the three background strips first,
// then the tile images. The tile images are looked up in the same order as in loadMap, writable
// folder before package, so the two must be changed together or the list may not fit the map that
// is loaded.
std::vector<std::string> GameScene::picturesOf(int level) {
    std::vector<std::string> pictures = {kFarStrip, kMiddleStrip, nearStripForLevel(level)};
    const std::string name = levelFileName(level, "tmx");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string own = files->getWritablePath() + name;
    std::vector<std::string> tiles;
    if (files->isFileExist(own)) {
        tiles = engine::TMXTiledMap::imagesOf(own);
    }
    // Reached with an empty list both when there is no map of that name in the writable folder and
    // when the one there yields no images.
    if (tiles.empty()) {
        tiles = engine::TMXTiledMap::imagesOf(name);
    }
    pictures.insert(pictures.end(), tiles.begin(), tiles.end());
    return pictures;
}

// Returns the raw bytes of the level's records; the caller parses them. The order is the writable
// folder's file, then the packaged one, then an empty result. Load the map first, because its size
// in tiles is part of the test that decides whether a file can be played.
std::vector<uint8_t> GameScene::readLevelFile(int level) const {
    const std::string name = levelFileName(level, "bin");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const int mapW = map ? static_cast<int>(map->getMapSize().width) : 0;
    const int mapH = map ? static_cast<int>(map->getMapSize().height) : 0;
    // Only as far as a count can reach: a huge file costs no more than a sound one.
    auto read = [&](const std::string& path) {
        return files->getDataFromFile(path, LevelFile::kMaxBytes);
    };
    auto problem = [&](const std::vector<uint8_t>& data) {
        return LevelFile::unplayable(LevelFile::parse(data), mapW, mapH);
    };
    const std::string own = files->getWritablePath() + name;
    const std::string packaged = files->fullPathForFilename(name);
    std::vector<uint8_t> data;
    if (files->isFileExist(own)) {
        data = read(own);
        // An empty file is not tested for playability. It counts as no file at all and falls
        // through to the packaged one without a warning.
        const std::string_view why = data.empty() ? std::string_view() : problem(data);
        // A faulty file is dropped only when there is a packaged one to replace it. Without a
        // replacement it is used as it stands.
        if (!why.empty() && !packaged.empty()) {
            engine::logWarning("level file %s cannot be played (%.*s); the game's own %s is used",
                               own.c_str(), static_cast<int>(why.size()), why.data(), name.c_str());
            data.clear();
        }
        if (!data.empty()) {
            warnOfHeroInTerrain(own, data);
            return data;
        }
    }
    if (packaged.empty()) {
        engine::log("GameScene: %s not found; the level has no records", name.c_str());
        return data;
    }
    return read(packaged);
}

void GameScene::warnOfHeroInTerrain(const std::string& path,
                                    const std::vector<uint8_t>& data) const {
    // The packaged levels were checked by the compiler; one from the writable folder (a level
    // being made) is told once, as it is loaded, where it puts the hero into the terrain.
    const std::vector<LevelRecord> records = LevelFile::parse(data);
    const int mapH = map ? static_cast<int>(map->getMapSize().height) : 0;
    std::string where;
    // All traps are joined into one message with semicolons between them, so a file with several
    // faults gives a single warning. It only informs: the level is built from the same data either
    // way.
    for (const HeroRoom::Trap& trap : HeroRoom::traps(records, tileW(), tileH(), mapH)) {
        where += (where.empty() ? "" : "; ") + HeroRoom::describe(trap, records);
    }
    if (!where.empty()) {
        engine::logWarning("level file %s: %s", path.c_str(), where.c_str());
    }
}

// Puts two fixed bodies around the map, each on its own node at the map's origin. The map must be
// loaded, since both nodes are added to it.
void GameScene::buildWorldEdge() {
    const engine::Size size = mapPixelSize();
    const float width = size.width;
    const float height = size.height;

    // The points run down the left side, along the bottom and up the right side. A chain is not
    // closed, so no edge joins the last point to the first.
    const std::vector<engine::Vec2> border{
        {0.0f, height}, {0.0f, 0.0f}, {width, 0.0f}, {width, height}};
    engine::PhysicsBody* chain =
        engine::PhysicsBody::createEdgeChain(border, kWallMaterial, kBorderThickness / 2.0f);
    chain->setDynamic(false);
    chain->setMass(kEdgeMass);
    chain->setCategoryBitmask(PhysicsCategory::Border);
    chain->setCollisionBitmask(PhysicsCategory::kHeroOnlyMask);
    chain->setContactTestBitmask(PhysicsCategory::kHeroOnlyMask);
    engine::Node* borderNode = engine::Node::create();
    borderNode->setPosition(engine::Vec2::ZERO);
    borderNode->setPhysicsBody(chain);
    map->addChild(borderNode);
    // Kept so that the border can be reached after it is built; the deadly bottom is not kept.
    worldEdge = chain;

    // The bottom of the map is deadly; the top stays open.
    engine::PhysicsBody* bottom = engine::PhysicsBody::createEdgeSegment(
        engine::Vec2::ZERO, engine::Vec2(width, 0.0f), kWallMaterial, kBottomThickness / 2.0f);
    bottom->setDynamic(false);
    bottom->setMass(kEdgeMass);
    bottom->setCategoryBitmask(PhysicsCategory::Deadly);
    bottom->setCollisionBitmask(PhysicsCategory::kHeroOnlyMask);
    bottom->setContactTestBitmask(PhysicsCategory::kHeroOnlyMask);
    engine::Node* bottomNode = engine::Node::create();
    bottomNode->setPosition(engine::Vec2::ZERO);
    bottomNode->setPhysicsBody(bottom);
    map->addChild(bottomNode);
}

// Runs in a fixed order: reset the state, build the records, place the hero, then pose everything
// once. The reset has to come first because the records themselves fill the coin count, the
// waypoints, the exit flag and the checkpoint.
void GameScene::initLevel(int level) {
    Utils::DebugFile("aaa77 init lev %d", level);

    sendLevelEvent("LevelStart");

    coinTotal = 0;
    paused = false;
    levelRunning = false;
    blinkUntil = 0;
    // Stays at the not-set mark unless a HeroStart record gives it a place.
    checkpointPos = engine::Vec2(kNotSet, kNotSet);
    fireEnabled = true;
    exitFlag = nullptr;
    waypoints.clear();
    // Must come before the records, because a boss record tells the HUD to show its head and an
    // exit flag record asks the HUD whether a boss is shown.
    hud_.levelStarted();

    // With a negative level or no map, no records are built, but the hero, the music and the start
    // sound are still handled.
    if (level >= 0 && map) {
        const std::vector<uint8_t> data = readLevelFile(level);
        for (const LevelRecord& record : LevelFile::parse(data)) {
            buildRecord(record);
        }
    }

    // Done after the records because startPos comes from the HeroStart record, which may stand
    // anywhere in the file. Without such a record, startPos keeps the value it had.
    if (player) {
        player->setPosition(startPos);
        player->startAnim(0);
    }
    levelRunning = true;
    // Everything takes its starting pose before the first frame.
    if (player && map) {
        handlePlayer(0.0f);
    }
    handleActors(0.0f);
    Utils::playLevelMusic(Utils::sharedUtils()->currentLevel, true);
    Utils::playSound("sfx_level_start.mp3");
    paused = false;
}

// Takes one record through creation, placing and completion, and then adds the actor to the map.
// Placing comes before completion because the facing of enemies, the track pipes and the ring are
// all worked out from pointA and pointB.
void GameScene::buildRecord(const LevelRecord& record) {
    const float row = rowFromLine(record.y);
    const float row2 = rowFromLine(record.y2);
    const RecordRow* recordRow = RecordTable::find(record.type);
    // Null for types without a table row, and also when the picture is missing or the actor could
    // not be created.
    Actor* actor = recordRow ? createRecordActor(*recordRow, record, row) : nullptr;
    if (actor) {
        placeRecordActor(actor, *recordRow, record, row, row2);
    }
    // Called even without an actor, because terrain records are built in there and need none.
    completeRecord(actor, record, row, row2);
    if (actor) {
        actor->recordType = record.type;
        map->addChild(actor, recordRow->z);
        if (actor->kind == ActorKind::FallingBlock) {
            fallingBlocks.emplace_back(actor); // the frame's trigger looks at these only
        }
    }
    // These points are added in file order to the same list as the bosses' own starting places, so
    // the order of the records decides the index of each waypoint.
    if (record.type == RecordType::BossPoint || record.type == RecordType::BossPoint2 ||
        record.type == RecordType::BossPoint3) {
        waypoints.emplace_back(tileW() * record.x + tileW() / 2.0f, tileH() * row - kWaypointDrop);
    }
}

Actor* GameScene::createRecordActor(const RecordRow& recordRow, const LevelRecord& record,
                                    float row) {
    // A missing picture would give a body of no size in the wrong place: no actor at all.
    if (!engine::SpriteFrameCache::getInstance()->hasSpriteFrame(recordRow.frame)) {
        engine::log("GameScene: record type %d at (%d, %d) needs frame \"%s\", which is missing; "
                    "no actor",
                    record.type, record.x, record.y, recordRow.frame);
        return nullptr;
    }
    // A row with its own maker gets the actor from that; the other rows use the plain one. What
    // follows treats both alike.
    Actor* a = recordRow.make ? recordRow.make(recordRow.kind, recordRow.frame)
                              : Actor::createActor(recordRow.kind, recordRow.frame);
    if (!a) {
        engine::log("GameScene: record type %d at (%d, %d) could not be created; no actor",
                    record.type, record.x, record.y);
        return nullptr;
    }
    a->loadAnims(recordRow.anims);
    a->startAnim(recordRow.startSlot);

    // Runs only once the actor exists, so a coin or chest whose picture is missing is not counted
    // in the totals.
    switch (record.type) {
    case RecordType::Chest:
        ++chestTotal;
        break;
    case RecordType::Coin:
        ++coinTotal;
        break;
    case RecordType::BossHarrek:
        a->stepTimer = 5.0f;
        setUpBoss(a, record, row, "head_harrek.png", "+8");
        break;
    case RecordType::BossMebbin:
        a->stepTimer = 0.5f;
        setUpBoss(a, record, row, "head_mebbin.png", "+10");
        break;
    case RecordType::BossBrakk:
        a->stepTimer = 2.0f;
        a->waypointIndex = 1;
        setUpBoss(a, record, row, "head_brakk.png", "+12");
        break;
    case RecordType::SpikedBall:
        // The turning is an endless action on the actor itself, separate from the pathPos and
        // speed that completeRecord sets for its way along the track.
        a->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(kSpikedBallTurn, 360.0f)));
        break;
    default:
        break;
    }
    return a;
}

void GameScene::setUpBoss(Actor* boss, const LevelRecord& record, float row, const char* head,
                          const char* label) {
    // Shared by the three bosses. It adds the boss's own tile to the waypoints, at the middle of
    // the column and 40 pixels below the row's bottom edge, and shows its head and label in the
    // HUD.
    boss->step = 0;
    waypoints.emplace_back(tileW() * record.x + tileW() / 2.0f, tileH() * row - kWaypointDrop);
    hud_.bossShown(head, label);
    // The flag waits for the boss, whichever record came first.
    if (exitFlag) {
        exitFlag->setVisible(false);
    }
}

// Sets the two ends of the actor's path, stands it at the first, and gives it a body sized by its
// table row. The body is fixed and weightless: it does not fall, turn or give way when the hero
// runs into it.
void GameScene::placeRecordActor(Actor* actor, const RecordRow& recordRow,
                                 const LevelRecord& record, float row, float row2) {
    const float tw = tileW();
    const float th = tileH();
    // Middle of the column, bottom edge of the row. With tiles 70 wide and high, column 3 and row
    // 2 give (245, 140).
    actor->pointA = engine::Vec2(tw * record.x + tw / 2.0f, th * row);
    actor->pointB = engine::Vec2(tw * record.x2 + tw / 2.0f, th * row2);
    switch (record.type) {
    case RecordType::SuperjumpShoes:
    case RecordType::Spikes:
        actor->pointA.y -= kLowered;
        break;
    case RecordType::ExitFlag:
        actor->pointA.y += kFlagLift;
        break;
    default:
        break;
    }
    // Both ends go down by the same amount, so a level path stays level. Lowering just the first
    // would tilt it.
    if (actor->kind == ActorKind::Enemy) {
        actor->pointA.y -= kEnemyDrop;
        actor->pointB.y -= kEnemyDrop;
    }
    // Set after the shifts above, so that the actor's position and pointA agree.
    actor->setPosition(actor->pointA);

    const engine::Size size = actor->getContentSize();
    const engine::Vec2 trim = trimOffset(actor);
    // The rule gives fractions of the picture's size. On a picture of 100 by 60, w = 0.5 and h =
    // 0.5 make a box of 50 by 30, or 50 by 50 with squareOfWidth, which takes the height from the
    // width as well.
    const BoxRule& rule = recordRow.box;
    const engine::Size box(rule.w * size.width,
                           (rule.squareOfWidth ? rule.h * size.width : rule.h * size.height));
    engine::Vec2 offset(trim.x + rule.ox * size.width, trim.y + rule.oy * size.height);
    if (record.type == RecordType::StampingBall && actor->clipNode) {
        // The box rides on the clip node, on the ball drawn inside it: the ball is seen where
        // it hits. (Below the clip node's foot nothing can be drawn.)
        offset += ballCentre(actor->clipNode.get());
    }
    // Keeps the offset on the actor, including the shift to the ball where there is one, so it can
    // be read later without working it out again.
    actor->bodyOffset = offset;
    const engine::PhysicsMaterial material =
        record.type == RecordType::SuperjumpShoes ? kWallMaterial : kActorMaterial;
    engine::PhysicsBody* body = engine::PhysicsBody::createBox(box, material, offset);
    // Without a body the actor stays in the level as a picture that nothing touches.
    if (!body) {
        return;
    }
    body->setDynamic(false);
    body->setGravityEnable(false);
    body->setRotationEnable(false);
    // Platforms get a category of their own so that contacts can tell them from the other record
    // actors. The masks are the same for both.
    const int category = actor->kind == ActorKind::Platform ? PhysicsCategory::Platform
                                                            : PhysicsCategory::RecordActor;
    body->setCategoryBitmask(category);
    body->setCollisionBitmask(PhysicsCategory::kHeroOnlyMask);
    body->setContactTestBitmask(PhysicsCategory::kHeroOnlyMask);
    // The same test as for the offset above. The two must agree, because the offset is measured
    // from the node that carries the body.
    if (record.type == RecordType::StampingBall && actor->clipNode) {
        actor->clipNode->setPhysicsBody(body);
    } else {
        actor->setPhysicsBody(body);
    }
}

// Fills in what depends on the record's parameters, after the actor has been placed. The same two
// fields mean different things by type: param16 is a speed for enemies and platforms but an amount
// for chests and coins, and param8 can be a cycle, a break delay or a firing time.
void GameScene::completeRecord(Actor* actor, const LevelRecord& record, float row, float row2) {
    const int type = record.type;
    if (isEnemyType(type)) {
        if (!actor) {
            return;
        }
        actor->pathPos = 0.0f;
        // Enemy pictures face left; one that starts walking right is turned round.
        if (actor->pointB.x > actor->pointA.x) {
            actor->setScale(-1.0f, 1.0f);
        }
        actor->speed = record.param16;
        // The one byte serves twice, as the amount and as the first value of the fire timer.
        actor->amount = record.param8;
        actor->fireTimer = static_cast<float>(record.param8);
        if (const RecordRow* recordRow = RecordTable::find(type)) {
            actor->hitPoints = recordRow->hitPoints;
        }
        return;
    }
    switch (type) {
    case RecordType::PlatformOnOff:
    case RecordType::PlatformCycling:
    case RecordType::PlatformFragile:
    case RecordType::PlatformRing:
    case RecordType::PlatformTrack:
    case RecordType::SpikedBall:
        if (!actor) {
            return;
        }
        // Platforms move at a quarter of the number in the record, while enemies take theirs
        // whole.
        actor->speed = record.param16 / 4;
        // Exactly one type uses each of these two. The others get a break delay of 0 and a cycle
        // time of -1, which marks a platform that does not cycle. A cycling platform takes its
        // byte as it is, without the default for 0.
        actor->breakDelay = type == RecordType::PlatformFragile ? record.param8 : 0;
        actor->cycleTime = type == RecordType::PlatformCycling ? record.param8 : -1;
        actor->pathPos = 0.0f;
        actor->cycleTimer = 0.0f;
        actor->breakArmed = 0;
        actor->breakTimer = 0.0f;
        actor->active = 1;
        Utils::DebugFile("aaa platform %f %f", actor->getPositionX(), actor->getPositionY());
        // Last of the steps, because buildRing copies the fields set above to the other two
        // platforms.
        if (type == RecordType::PlatformTrack || type == RecordType::SpikedBall) {
            buildTrackPipes(actor);
        } else if (type == RecordType::PlatformRing) {
            buildRing(actor);
        }
        break;
    case RecordType::Chest:
    case RecordType::CoinBag:
    case RecordType::BigCoin:
        if (actor) {
            actor->amount = record.param16;
        }
        break;
    case RecordType::FallingBlock:
        if (actor) {
            actor->cycleTimer = 0.0f;
            actor->active = FallingBlockPhase::Waiting;
            actor->cycleTime = cycleOrDefault(record.param8);
        }
        break;
    case RecordType::JumpingHazard:
    case RecordType::StampingBall:
    case RecordType::JumpingHazard2:
        if (actor) {
            actor->cycleTimer = 0.0f;
            actor->cycleTime = cycleOrDefault(record.param8);
            actor->active = 1;
            actor->phase = StampingPhase::Wait; // the jumping hazards' Throw
        }
        break;
    case RecordType::BambooWall:
    case RecordType::Spikes:
        // The kind is tested as well as the type, since the table decides what sort of actor a
        // record becomes. One that is not a wall hazard keeps the values it was created with.
        if (actor && actor->kind == ActorKind::WallHazard) {
            actor->cycleTimer = 0.0f;
            actor->active = 1;
            actor->cycleTime = cycleOrDefault(record.param8);
        }
        break;
    case RecordType::ExitFlag:
        if (actor) {
            // The other half of the test in setUpBoss: this one covers a boss record read before
            // the flag, that one a flag read before the boss.
            if (hud_.showsBoss()) {
                actor->setVisible(false);
            }
            exitFlag = actor;
        }
        break;
    case RecordType::FloorLow:
    case RecordType::FloorHigh:
    case RecordType::WallLeft:
    case RecordType::WallRight:
    case RecordType::HeroStart:
    case RecordType::Conveyor:
    case RecordType::DeadlyStrip:
    case RecordType::Pit:
        buildTerrain(record, row, row2);
        break;
    default:
        break;
    }
}

// Draws the rectangle the actor travels round. It also reorders the actor's two points, so that
// pointA is the lower-left corner and pointB the upper-right one, whichever corners the record
// named.
void GameScene::buildTrackPipes(Actor* actor) {
    const engine::Vec2 lo(std::min(actor->pointA.x, actor->pointB.x),
                          std::min(actor->pointA.y, actor->pointB.y));
    const engine::Vec2 hi(std::max(actor->pointA.x, actor->pointB.x),
                          std::max(actor->pointA.y, actor->pointB.y));
    actor->pointA = lo;
    actor->pointB = hi;
    // Anticlockwise from the lower left. Each pipe starts at its corner and is turned a further
    // quarter, so the four run right, up, left and down.
    const engine::Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int k = 0; k < 4; ++k) {
        engine::Sprite* pipe = furniture("pipe.png");
        // All four pipes use the same frame, so if one is missing the rest would be too. The
        // points have already been put in order by then.
        if (!pipe) {
            return;
        }
        pipe->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        pipe->setPosition(corners[k]);
        pipe->setRotation(-90.0f * static_cast<float>(k));
        // Even sides are horizontal and odd ones vertical. A width of 274 gives a scale of 274 /
        // 137 = 2. If both points lie on one row, the vertical pipes shrink to nothing and the two
        // horizontal ones lie over each other.
        const float length = (k % 2 == 0) ? hi.x - lo.x : hi.y - lo.y;
        pipe->setScale(length / kPipeLength, 1.0f);
        map->addChild(pipe, kRingPlatformZ);
    }
}

// Turns one platform record into three platforms on a circle, with a spoke for each and a hub in
// the middle. The platform from the record is the first; the other two are made here. pointB is
// the centre, and pointA gives the distance from it.
void GameScene::buildRing(Actor* first) {
    // The larger of the two distances, not the diagonal: points 140 apart across and 70 apart in
    // height give a radius of 140.
    const float radius = std::max(std::fabs(first->pointB.x - first->pointA.x),
                                  std::fabs(first->pointB.y - first->pointA.y));
    const float circumference = 2.0f * std::numbers::pi_v<float> * radius;

    std::array<Actor*, 3> riders{first, nullptr, nullptr};
    for (int i = 1; i < 3; ++i) {
        // These two do not pass through buildRecord, so their animation, body, record type and
        // place in the map are all set here. The first one gets its own from the usual steps.
        Actor* rider = Actor::createActor(ActorKind::Platform, "platform_on.png");
        if (!rider) {
            continue;
        }
        rider->loadAnim(AnimSlot::Stand, std::vector<std::string>{"platform_on.png"}, kSlowFrame,
                        Actor::kLoopForever, false);
        rider->startAnim(0);
        rider->pointA = first->pointA;
        rider->pointB = first->pointB;
        rider->setPosition(rider->pointA);
        const engine::Size size = rider->getContentSize();
        const engine::Vec2 offset = trimOffset(rider);
        rider->bodyOffset = offset;
        if (engine::PhysicsBody* body = engine::PhysicsBody::createBox(
                engine::Size(0.9f * size.width, 0.2f * size.height), kActorMaterial, offset)) {
            body->setDynamic(false);
            body->setGravityEnable(false);
            body->setRotationEnable(false);
            body->setCategoryBitmask(PhysicsCategory::Platform);
            body->setCollisionBitmask(PhysicsCategory::kHeroOnlyMask);
            body->setContactTestBitmask(PhysicsCategory::kHeroOnlyMask);
            rider->setPhysicsBody(body);
        }
        // The first platform must already have its settings from completeRecord, or the three
        // would move differently.
        rider->breakDelay = first->breakDelay;
        rider->speed = first->speed;
        rider->pathPos = first->pathPos;
        rider->cycleTime = first->cycleTime;
        rider->cycleTimer = first->cycleTimer;
        rider->breakArmed = first->breakArmed;
        rider->breakTimer = first->breakTimer;
        rider->active = first->active;
        rider->recordType = RecordType::PlatformRing;
        map->addChild(rider, kRingPlatformZ);
        riders[i] = rider;
    }
    // A third of the way round from each other.
    if (riders[1]) {
        riders[1]->pathPos = 0.0f;
    }
    if (riders[2]) {
        riders[2]->pathPos = circumference / 3.0f;
    }
    first->pathPos = 2.0f * circumference / 3.0f;

    for (Actor* rider : riders) {
        if (!rider) {
            continue;
        }
        engine::Sprite* spoke = furniture("pipe.png");
        if (!spoke) {
            // The same picture is wanted for each spoke, so there is no use in trying again. The
            // hub has a different one and is still attempted.
            break;
        }
        // Anchored at its right end, so that the end pinned to the platform stays put when the
        // spoke is scaled or turned.
        spoke->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        spoke->setPosition(kSpokePin);
        // Stretched along its length alone, to reach the centre: a radius of 210 gives 210 / 140 =
        // 1.5.
        spoke->setScale(radius / kSpokeLength, 1.0f);
        rider->addChild(spoke, kSpokeZ, kSpokeTag);
    }
    engine::Sprite* hub = furniture("star_off.png");
    if (!hub) {
        return;
    }
    hub->setScale(kHubScale);
    hub->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    hub->setPosition(first->pointB.x, first->pointB.y + kHubLift);
    map->addChild(hub, kRingHubZ);
}

// Makes one fixed box and adds it to the map. The mask sets both what the box stops and what it
// reports contact with. A caller may pass its own node to carry the body, as the conveyor does;
// otherwise a plain one is made. Null means that no body could be made and nothing was added.
engine::PhysicsBody* GameScene::terrainBox(const engine::Vec2& at, const engine::Size& size,
                                           int category, int mask, bool wallMaterial,
                                           engine::Node* node) {
    // The box's lower-left corner sits on the node's position.
    const engine::Vec2 offset(std::floor(size.width / 2.0f), std::floor(size.height / 2.0f));
    engine::PhysicsBody* body =
        engine::PhysicsBody::createBox(size, wallMaterial ? kWallMaterial : kFloorMaterial, offset);
    if (!body) {
        return nullptr;
    }
    body->setDynamic(false);
    body->setGravityEnable(false);
    body->setRotationEnable(false);
    body->setCategoryBitmask(category);
    body->setCollisionBitmask(mask);
    body->setContactTestBitmask(mask);
    if (!node) {
        node = engine::Node::create();
    }
    // With the anchor at zero, the node's position and its lower-left corner are the same point,
    // which the offset above relies on.
    node->setAnchorPoint(engine::Vec2::ZERO);
    node->setPosition(at);
    node->setPhysicsBody(body);
    map->addChild(node);
    return body;
}

// Builds the records that have no actor of their own. Heights are given as shares of a tile, so
// the shapes follow the map's tile size.
void GameScene::buildTerrain(const LevelRecord& record, float row, float row2) {
    const float tw = tileW();
    const float th = tileH();
    // The two ends may come in either order. Sorting them keeps the widths and heights below from
    // turning negative.
    const int minX = std::min<int>(record.x, record.x2);
    const int maxX = std::max<int>(record.x, record.x2);
    const float minRow = std::min(row, row2);
    const float maxRow = std::max(row, row2);
    // Both end columns belong to the span: 3 to 7 is five columns, which at 70 pixels each is 350
    // wide.
    const int columns = maxX - minX + 1;
    const float spanW = tw * static_cast<float>(columns);

    switch (record.type) {
    case RecordType::FloorLow:
    case RecordType::FloorHigh: {
        // The box starts a tenth of a tile below the row. With tiles 100 high, a low floor runs
        // from -10 to 55 and a high one from -10 to 80, measured from the row's bottom edge. The
        // height comes from the record's first end alone.
        const float share = record.type == RecordType::FloorLow ? 0.65f : 0.9f;
        terrainBox(engine::Vec2(tw * minX, th * row - 0.1f * th),
                   engine::Size(spanW, std::floor(share * th)), PhysicsCategory::Floor,
                   PhysicsCategory::kTerrainMask, false);
        break;
    }
    case RecordType::WallLeft:
    case RecordType::WallRight: {
        // A wall fills half a column: the left half for WallLeft, the right half for WallRight.
        const float shift = record.type == RecordType::WallLeft ? 0.0f : tw / 2.0f;
        // Reaches half a tile beyond the rows at both ends. With tiles 70 high, rows 2 to 4 cover
        // 140 to 350 and the wall runs from 105 to 385.
        terrainBox(engine::Vec2(tw * record.x + shift, th * minRow - 0.5f * th),
                   engine::Size(std::floor(tw / 2.0f), th * (maxRow - minRow + 2.0f)),
                   PhysicsCategory::Wall, PhysicsCategory::kTerrainMask, true);
        break;
    }
    case RecordType::HeroStart:
        // The middle of the tile, unlike most records, which stand on its bottom edge. The
        // checkpoint begins just above it, so there is one from the start of the level.
        startPos = engine::Vec2(tw * record.x + tw / 2.0f, th * row + th / 2.0f);
        checkpointPos = startPos + engine::Vec2(0.0f, kCheckpointLift);
        break;
    case RecordType::Conveyor: {
        // Read from the record's own order and not the sorted one, because that order is the
        // direction. A belt one column wide runs right.
        const bool runsLeft = record.x > record.x2;
        const char* first = runsLeft ? "tapis_sx_01.png" : "tapis_dx_01.png";
        const char* pattern = runsLeft ? "tapis_sx_%02d.png" : "tapis_dx_%02d.png";
        // The segments are the moving picture and get no body here. One box across the whole span,
        // added below, does the carrying, so there are no joints between tiles.
        for (int c = minX; c <= maxX; ++c) {
            Actor* belt = Actor::createActor(ActorKind::ConveyorSegment, first);
            if (!belt) {
                continue;
            }
            belt->loadAnim(AnimSlot::Walk, pattern, 1, 10, kBeltFrame, Actor::kLoopForever, false);
            belt->startAnim(AnimSlot::Walk);
            belt->setPosition(tw * c + tw / 2.0f, th * minRow + th / 2.0f);
            map->addChild(belt, kBeltZ);
        }
        const int speed = static_cast<int>(record.param16);
        // The sign carries the direction: a record speed of 30 becomes -30 on a belt that runs
        // left. The belt is passed on as the node that holds the body, so a contact with the box
        // leads back to it.
        if (ConveyorBelt* belt = ConveyorBelt::create(runsLeft ? -speed : speed)) {
            terrainBox(engine::Vec2(tw * minX, th * minRow + 0.6f * th),
                       engine::Size(spanW, std::floor(0.2f * th)), PhysicsCategory::Conveyor,
                       PhysicsCategory::kHeroOnlyMask, false, belt);
        }
        break;
    }
    case RecordType::DeadlyStrip:
        // A thin band in the middle of the tile, from 0.4 to 0.6 of its height, where the belt's
        // box lies from 0.6 to 0.8.
        terrainBox(engine::Vec2(tw * minX, th * minRow + 0.4f * th),
                   engine::Size(spanW, std::floor(0.2f * th)), PhysicsCategory::Deadly,
                   PhysicsCategory::kHeroOnlyMask, false);
        break;
    case RecordType::Pit: {
        // The holes are pictures, one for each column. What kills is the single strip added at the
        // end of this case.
        for (int c = minX; c <= maxX; ++c) {
            Actor* hole = Actor::createActor(ActorKind::PitTile, "hole.png");
            if (!hole) {
                continue;
            }
            hole->setPosition(tw * c + tw / 2.0f, std::floor(th * minRow + kPitHoleLift));
            map->addChild(hole, kPitZ);
        }
        // Plain colour from the row's bottom edge down 400 pixels, so that the pit looks deep
        // below its row of holes.
        if (auto* fill = engine::LayerColor::create(kPitFill, spanW, kPitFillDepth)) {
            fill->setAnchorPoint(engine::Vec2::ZERO);
            fill->setPosition(tw * minX, th * minRow - kPitFillDepth);
            map->addChild(fill, kPitZ);
        }
        // Covers just the lowest fifth of the tile, so something has to drop well into the hole
        // before it touches the strip.
        terrainBox(engine::Vec2(tw * minX, th * minRow), engine::Size(spanW, std::floor(0.2f * th)),
                   PhysicsCategory::Deadly, PhysicsCategory::kHeroOnlyMask, false);
        break;
    }
    default:
        break;
    }
}
