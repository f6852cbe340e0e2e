// Building the level from its two files: the tile map and the object file of records.
#include "actors/Actor.h"
#include "actors/BalanceEnemy.h"
#include "actors/BrakkEnemy.h"
#include "actors/DulvoEnemy.h"
#include "actors/FrogEnemy.h"
#include "actors/GooseEnemy.h"
#include "actors/HarrekEnemy.h"
#include "actors/KorrelEnemy.h"
#include "actors/MebbinEnemy.h"
#include "actors/Player.h"
#include "actors/PlinnaEnemy.h"
#include "actors/PolicemanEnemy.h"
#include "actors/PomfoEnemy.h"
#include "actors/StumpingEnemy.h"
#include "actors/TuffleEnemy.h"
#include "actors/WyssaEnemy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/core/Log.h"
#include "engine/media/SpriteFrame.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/system/FileUtils.h"
#include "game/GameScene.h"
#include "game/LevelFile.h"
#include "game/LevelRecord.h"
#include "services/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Materials as (density, restitution, friction).
constexpr engine::PhysicsMaterial kFloorMaterial{10.0f, 0.7f, 0.7f};
constexpr engine::PhysicsMaterial kWallMaterial{9999.0f, 0.0f, 0.0f};
constexpr engine::PhysicsMaterial kActorMaterial{10.0f, 0.0f, 0.7f};

// Drawing order inside the map.
constexpr int kItemZ = 5;
constexpr int kPlatformZ = 6;
constexpr int kEnemyZ = 7;
constexpr int kPitZ = 16;
constexpr int kSpokeZ = -1;
constexpr int kSpokeTag = 776;

constexpr float kAnimDelay = 0.05f;      // seconds per frame of the record animations
constexpr float kSlowFrame = 1.0f;       // seconds: platform blink, still pictures
constexpr float kWarnFrame = 0.5f;       // seconds: platform warning blink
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
constexpr engine::Vec2 kSpokePin{47.0f, 29.0f}; // the platform's centre, in its pixels
constexpr float kHubScale = 0.3f;
constexpr float kHubLift = 7.0f;
constexpr float kPitHoleLift = 47.0f;
constexpr float kPitFillDepth = 400.0f;
const engine::Color4B kPitFill{73, 73, 77, 255};
constexpr float kBorderThickness = 20.0f;
constexpr float kBottomThickness = 30.0f;
constexpr float kEdgeMass = 100.0f;
constexpr int kEnemyKind = 1;
constexpr int kPlatformKind = 4;

int cycleOrDefault(int param8) {
    return param8 == 0 ? kDefaultCycle : param8;
}

bool isEnemyType(int type) {
    return (type >= 40 && type <= 43) || (type >= 49 && type <= 52) || (type >= 59 && type <= 62) ||
           type == 69;
}

bool isPlatformType(int type) {
    return type >= 10 && type <= 14;
}

// Box size and offset of a record actor, as shares of its content size (w, h), added to the
// trim offset of its picture.
struct BoxRule {
    float w, h;   // size
    float ox, oy; // offset
};

BoxRule boxRuleFor(int type) {
    switch (type) {
    case 10:
    case 11:
    case 13:
    case 14:
        return {0.9f, 0.2f, 0.0f, 0.0f};
    case 12:
        return {0.7f, 0.1f, -0.2f, -0.3f};
    case 16:
        return {0.8f, 0.6f, -0.1f, -0.1f};
    case 17:
        return {0.6f, 0.6f, -0.25f, -0.1f};
    case 20:
        return {0.4f, 0.4f, -0.35f, -0.3f};
    case 21:
    case 25:
    case 26:
        return {0.45f, 0.4f, -0.3f, -0.35f};
    case 22:
        return {0.9f, 0.6f, 0.0f, -0.2f};
    case 27:
        return {0.9f, 0.8f, 0.0f, 0.0f};
    case 40:
        return {1.0f, 0.6f, -0.3f, -0.1f};
    case 41:
    case 43:
        return {1.0f, 0.6f, 0.0f, -0.1f};
    case 49:
    case 50:
    case 52:
    case 61:
    case 69:
        return {0.4f, 0.8f, -0.3f, -0.1f};
    case 51:
    case 60:
        return {0.6f, 1.0f, -0.2f, 0.0f};
    case 59:
        return {0.6f, 0.6f, -0.3f, -0.1f};
    case 62:
        return {0.6f, 0.8f, -0.2f, -0.1f};
    case 80:
        return {0.6f, 0.6f, 0.0f, 0.0f};
    default:
        return {1.0f, 1.0f, 0.0f, 0.0f};
    }
}

void loadPlatformAnims(Actor* actor) {
    actor->loadAnim(0, std::vector<std::string>{"platform_on.png", "platform_off.png"}, kSlowFrame,
                    Actor::kLoopForever, false);
    actor->loadAnim(10, std::vector<std::string>{"platform_yellow.png", "platform_off.png"},
                    kWarnFrame, Actor::kLoopForever, false);
    actor->loadAnim(11, std::vector<std::string>{"platform_red.png", "platform_off.png"},
                    kWarnFrame, Actor::kLoopForever, false);
}

void loadStillAnim(Actor* actor, const char* frame) {
    actor->loadAnim(0, std::vector<std::string>{frame}, kSlowFrame, Actor::kLoopForever, false);
}

void loadLoop(Actor* actor, int slot, const char* pattern, int first, int last) {
    actor->loadAnim(slot, pattern, first, last, kAnimDelay, Actor::kLoopForever, false);
}

void loadOnce(Actor* actor, int slot, const char* pattern, int first, int last) {
    actor->loadAnim(slot, pattern, first, last, kAnimDelay, Actor::kLoopOnce, false);
}

// "level%02d.tmx" or "level%02d.bin": the level's map and its object file.
std::string levelFileName(int level, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.%s", level, extension);
    return name;
}

engine::Vec2 trimOffset(const engine::Sprite* sprite) {
    const engine::SpriteFrame* frame = sprite->getSpriteFrame();
    return frame ? frame->getOffset() : engine::Vec2::ZERO;
}

} // namespace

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

std::vector<uint8_t> GameScene::readLevelFile(int level) const {
    const std::string name = levelFileName(level, "bin");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string own = files->getWritablePath() + name;
    if (files->isFileExist(own)) {
        std::vector<uint8_t> data = files->getDataFromFile(own);
        if (!data.empty()) {
            return data;
        }
    }
    const std::string packaged = files->fullPathForFilename(name);
    if (packaged.empty()) {
        engine::log("GameScene: %s not found; the level has no records", name.c_str());
        return {};
    }
    return files->getDataFromFile(packaged);
}

void GameScene::buildWorldEdge() {
    const engine::Size size = mapPixelSize();
    const float width = size.width;
    const float height = size.height;

    const std::vector<engine::Vec2> border{
        {0.0f, height}, {0.0f, 0.0f}, {width, 0.0f}, {width, height}};
    engine::PhysicsBody* chain =
        engine::PhysicsBody::createEdgeChain(border, kWallMaterial, kBorderThickness / 2.0f);
    chain->setDynamic(false);
    chain->setMass(kEdgeMass);
    chain->setCategoryBitmask(CatBorder);
    chain->setCollisionBitmask(CatHero);
    chain->setContactTestBitmask(CatHero);
    engine::Node* borderNode = engine::Node::create();
    borderNode->setPosition(engine::Vec2::ZERO);
    borderNode->setPhysicsBody(chain);
    map->addChild(borderNode);
    worldEdge = chain;

    // The bottom of the map is deadly; the top stays open.
    engine::PhysicsBody* bottom = engine::PhysicsBody::createEdgeSegment(
        engine::Vec2::ZERO, engine::Vec2(width, 0.0f), kWallMaterial, kBottomThickness / 2.0f);
    bottom->setDynamic(false);
    bottom->setMass(kEdgeMass);
    bottom->setCategoryBitmask(CatDeadly);
    bottom->setCollisionBitmask(CatHero);
    bottom->setContactTestBitmask(CatHero);
    engine::Node* bottomNode = engine::Node::create();
    bottomNode->setPosition(engine::Vec2::ZERO);
    bottomNode->setPhysicsBody(bottom);
    map->addChild(bottomNode);
}

void GameScene::initLevel(int level) {
    Utils::DebugFile("aaa77 init lev %d", level);

    sendLevelEvent("LevelStart");

    coinTotal = 0;
    paused = false;
    levelRunning = false;
    blinkUntil = 0;
    checkpointPos = engine::Vec2(kNotSet, kNotSet);
    fireEnabled = true;
    exitFlag = nullptr;
    waypoints.clear();
    if (bossLabel) {
        bossLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
    }

    if (level >= 0 && map) {
        const std::vector<uint8_t> data = readLevelFile(level);
        for (const LevelRecord& record : LevelFile::parse(data)) {
            buildRecord(record);
        }
    }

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

void GameScene::buildRecord(const LevelRecord& record) {
    const float row = rowFromLine(record.y);
    const float row2 = rowFromLine(record.y2);
    Actor* actor = createRecordActor(record, row);
    if (actor) {
        placeRecordActor(actor, record, row, row2);
    }
    completeRecord(actor, record, row, row2);
    if (actor) {
        actor->recordType = record.type;
        const int z =
            isEnemyType(record.type)
                ? kEnemyZ
                : (isPlatformType(record.type) || record.type == 80 ? kPlatformZ : kItemZ);
        map->addChild(actor, z);
    }
}

Actor* GameScene::createRecordActor(const LevelRecord& record, float row) {
    Actor* a = nullptr;
    switch (record.type) {
    case 6:
        a = Actor::createActor(6, "flag_stand_01.png");
        loadLoop(a, 0, "flag_stand_%02d.png", 1, 24);
        break;
    case 10:
    case 11:
        a = Actor::createActor(kPlatformKind, "platform_off.png");
        loadPlatformAnims(a);
        break;
    case 12:
        a = Actor::createActor(kPlatformKind, "fragile_die_01.png");
        loadLoop(a, 3, "fragile_die_%02d.png", 1, 30);
        loadStillAnim(a, "fragile_die_01.png");
        break;
    case 13:
    case 14:
        a = Actor::createActor(kPlatformKind, "platform_on.png");
        loadStillAnim(a, "platform_on.png");
        break;
    case 16:
        a = Actor::createActor(7, "superjump_stand_01.png");
        loadLoop(a, 0, "superjump_stand_%02d.png", 1, 20);
        break;
    case 17:
        a = Actor::createActor(5, "fries_stand_01.png");
        loadLoop(a, 0, "fries_stand_%02d.png", 1, 35);
        loadOnce(a, 8, "fries_got_%02d.png", 1, 40);
        loadLoop(a, 1, "fries_hit_%02d.png", 1, 35);
        break;
    case 20:
        a = Actor::createActor(11, "star_stand_01.png");
        loadOnce(a, 8, "star_got_%02d.png", 1, 33);
        loadLoop(a, 0, "star_stand_%02d.png", 1, 50);
        break;
    case 21:
        a = Actor::createActor(10, "viking_stand_01.png");
        loadLoop(a, 0, "viking_stand_%02d.png", 1, 50);
        loadOnce(a, 8, "viking_got_%02d.png", 1, 33);
        break;
    case 22:
        a = Actor::createActor(21, "chest_stand_01.png");
        loadLoop(a, 0, "chest_stand_%02d.png", 1, 49);
        ++chestTotal;
        break;
    case 23:
        a = Actor::createActor(21, "bag_stand_01.png");
        loadLoop(a, 0, "bag_stand_%02d.png", 1, 49);
        break;
    case 24:
        a = Actor::createActor(21, "coin_stand_01.png");
        loadLoop(a, 0, "coin_stand_%02d.png", 1, 49);
        break;
    case 25:
        a = Actor::createActor(12, "sport_stand_01.png");
        loadOnce(a, 8, "sport_got_%02d.png", 1, 33);
        loadLoop(a, 0, "sport_stand_%02d.png", 1, 50);
        break;
    case 26:
        a = Actor::createActor(13, "trendy_stand_01.png");
        loadOnce(a, 8, "trendy_got_%02d.png", 1, 33);
        loadLoop(a, 0, "trendy_stand_%02d.png", 1, 50);
        break;
    case 27:
        a = Actor::createActor(9, "burger_stand_01.png");
        loadLoop(a, 0, "burger_stand_%02d.png", 1, 49);
        break;
    case 29:
        a = Actor::createActor(8, "coin_stand_01.png");
        loadLoop(a, 0, "coin_stand_%02d.png", 1, 49);
        ++coinTotal;
        break;
    case 40:
        a = FrogEnemy::createActor("frog_walk_01.png");
        break;
    case 41:
        a = GooseEnemy::createActor("goose_stun_01.png");
        break;
    case 42:
        a = PomfoEnemy::createActor("pomfo_shoot_01.png");
        break;
    case 43:
        a = TuffleEnemy::createActor("tuffle_walk_01.png");
        break;
    case 48:
    case 58:
    case 68:
        waypoints.emplace_back(tileW() * record.x + tileW() / 2.0f, tileH() * row - kWaypointDrop);
        break;
    case 49:
        a = HarrekEnemy::createActor("harrek_stand_01.png");
        if (a) {
            a->stepTimer = 5.0f;
            setUpBoss(a, record, row, "head_harrek.png", "+8");
        }
        break;
    case 50:
        a = PolicemanEnemy::createActor("policeman_walk_01.png");
        break;
    case 51:
        a = WyssaEnemy::createActor("wyssa_walk_01.png");
        break;
    case 52:
        a = BalanceEnemy::createActor("balance_walk_sx_01.png");
        break;
    case 59:
        a = MebbinEnemy::createActor("mebbin_stand_01.png");
        if (a) {
            a->stepTimer = 0.5f;
            setUpBoss(a, record, row, "head_mebbin.png", "+10");
        }
        break;
    case 60:
        a = KorrelEnemy::createActor("korrel_walk_01.png");
        break;
    case 61:
        a = DulvoEnemy::createActor("dulvo_walk_01.png");
        break;
    case 62:
        a = PlinnaEnemy::createActor("plinna_walk_01.png");
        break;
    case 69:
        a = BrakkEnemy::createActor("brakk_stand_01.png");
        if (a) {
            a->stepTimer = 2.0f;
            a->waypointIndex = 1;
            setUpBoss(a, record, row, "head_brakk.png", "+12");
        }
        break;
    case 80:
        a = Actor::createActor(19, "spiked_ball.png");
        if (a) {
            a->runAction(
                engine::RepeatForever::create(engine::RotateBy::create(kSpikedBallTurn, 360.0f)));
        }
        break;
    case 81:
        a = Actor::createActor(16, "falling.png");
        break;
    case 82:
    case 86:
        a = Actor::createActor(17, "jumping.png");
        break;
    case 83:
        a = StumpingEnemy::createActor(18, "ball_shadow.png");
        break;
    case 84:
        a = Actor::createActor(14, "wall_bamboo.png");
        break;
    case 85:
        a = Actor::createActor(14, "spikes_stand_01.png");
        if (a) {
            loadOnce(a, 0, "spikes_stand_%02d.png", 1, 10);
            loadOnce(a, 11, "spikes_stand_%02d.png", 37, 43);
            a->startAnim(11);
        }
        return a;
    default:
        break;
    }
    if (a) {
        a->startAnim(0);
    }
    return a;
}

void GameScene::setUpBoss(Actor* boss, const LevelRecord& record, float row, const char* head,
                          const char* label) {
    boss->step = 0;
    waypoints.emplace_back(tileW() * record.x + tileW() / 2.0f, tileH() * row - kWaypointDrop);
    if (bossLabel) {
        bossLabel->setString(label);
    }
    if (bossHead) {
        bossHead->setSpriteFrame(head);
        bossHead->setVisible(true);
    }
    // The flag waits for the boss, whichever record came first.
    if (exitFlag) {
        exitFlag->setVisible(false);
    }
}

void GameScene::placeRecordActor(Actor* actor, const LevelRecord& record, float row, float row2) {
    const float tw = tileW();
    const float th = tileH();
    actor->pointA = engine::Vec2(tw * record.x + tw / 2.0f, th * row);
    actor->pointB = engine::Vec2(tw * record.x2 + tw / 2.0f, th * row2);
    switch (record.type) {
    case 16:
    case 85:
        actor->pointA.y -= kLowered;
        break;
    case 6:
        actor->pointA.y += kFlagLift;
        break;
    default:
        break;
    }
    if (actor->kind == kEnemyKind) {
        actor->pointA.y -= kEnemyDrop;
        actor->pointB.y -= kEnemyDrop;
    }
    actor->setPosition(actor->pointA);

    const engine::Size size = actor->getContentSize();
    const engine::Vec2 trim = trimOffset(actor);
    engine::Size box;
    engine::Vec2 offset;
    if (record.type == 83) {
        // Square from the shadow's width; the ball hangs above its shadow in the clip node.
        box = engine::Size(1.6f * size.width, 1.6f * size.width);
        offset = engine::Vec2(trim.x, trim.y - 175.0f);
    } else {
        const BoxRule rule = boxRuleFor(record.type);
        box = engine::Size(rule.w * size.width, rule.h * size.height);
        offset = engine::Vec2(trim.x + rule.ox * size.width, trim.y + rule.oy * size.height);
    }
    actor->bodyOffset = offset;
    const engine::PhysicsMaterial material = record.type == 16 ? kWallMaterial : kActorMaterial;
    engine::PhysicsBody* body = engine::PhysicsBody::createBox(box, material, offset);
    if (!body) {
        return;
    }
    body->setDynamic(false);
    body->setGravityEnable(false);
    body->setRotationEnable(false);
    const int category = isPlatformType(record.type) ? CatPlatform : CatActor;
    body->setCategoryBitmask(category);
    body->setCollisionBitmask(CatHero);
    body->setContactTestBitmask(CatHero);
    if (record.type == 83 && actor->clipNode) {
        actor->clipNode->setPhysicsBody(body);
    } else {
        actor->setPhysicsBody(body);
    }
}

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
        actor->amount = record.param8;
        actor->fireTimer = static_cast<float>(record.param8);
        switch (type) {
        case 43:
            actor->hitPoints = 3;
            break;
        case 49:
            actor->hitPoints = 8;
            break;
        case 50:
            actor->hitPoints = 999;
            break;
        case 59:
            actor->hitPoints = 10;
            break;
        case 69:
            actor->hitPoints = 12;
            break;
        default:
            actor->hitPoints = 1;
            break;
        }
        return;
    }
    switch (type) {
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 80:
        if (!actor) {
            return;
        }
        actor->speed = record.param16 / 4;
        actor->breakDelay = type == 12 ? record.param8 : 0;
        actor->cycleTime = type == 11 ? record.param8 : -1;
        actor->pathPos = 0.0f;
        actor->cycleTimer = 0.0f;
        actor->breakArmed = 0;
        actor->breakTimer = 0.0f;
        actor->active = 1;
        Utils::DebugFile("aaa platform %f %f", actor->getPositionX(), actor->getPositionY());
        if (type == 14 || type == 80) {
            buildTrackPipes(actor);
        } else if (type == 13) {
            buildRing(actor);
        }
        break;
    case 22:
    case 23:
    case 24:
        if (actor) {
            actor->amount = record.param16;
        }
        break;
    case 81:
        if (actor) {
            actor->cycleTimer = 0.0f;
            actor->active = 0;
            actor->cycleTime = cycleOrDefault(record.param8);
        }
        break;
    case 82:
    case 83:
    case 86:
        if (actor) {
            actor->cycleTimer = 0.0f;
            actor->cycleTime = cycleOrDefault(record.param8);
            actor->active = 1;
            actor->phase = 0;
        }
        break;
    case 84:
    case 85:
        if (actor && actor->kind == 14) {
            actor->cycleTimer = 0.0f;
            actor->active = 1;
            actor->cycleTime = cycleOrDefault(record.param8);
        }
        break;
    case 6:
        if (actor) {
            if (bossHead && bossHead->isVisible()) {
                actor->setVisible(false);
            }
            exitFlag = actor;
        }
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 15:
    case 87:
    case 88:
        buildTerrain(record, row, row2);
        break;
    default:
        break;
    }
}

void GameScene::buildTrackPipes(Actor* actor) {
    const engine::Vec2 lo(std::min(actor->pointA.x, actor->pointB.x),
                          std::min(actor->pointA.y, actor->pointB.y));
    const engine::Vec2 hi(std::max(actor->pointA.x, actor->pointB.x),
                          std::max(actor->pointA.y, actor->pointB.y));
    actor->pointA = lo;
    actor->pointB = hi;
    const engine::Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int k = 0; k < 4; ++k) {
        engine::Sprite* pipe = Utils::createSprite("pipe.png");
        pipe->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        pipe->setPosition(corners[k]);
        pipe->setRotation(-90.0f * static_cast<float>(k));
        const float length = (k % 2 == 0) ? hi.x - lo.x : hi.y - lo.y;
        pipe->setScale(length / kPipeLength, 1.0f);
        map->addChild(pipe, kPlatformZ);
    }
}

void GameScene::buildRing(Actor* first) {
    const float radius = std::max(std::fabs(first->pointB.x - first->pointA.x),
                                  std::fabs(first->pointB.y - first->pointA.y));
    const float circumference = 2.0f * std::numbers::pi_v<float> * radius;

    std::array<Actor*, 3> riders{first, nullptr, nullptr};
    for (int i = 1; i < 3; ++i) {
        Actor* rider = Actor::createActor(kPlatformKind, "platform_on.png");
        if (!rider) {
            continue;
        }
        loadStillAnim(rider, "platform_on.png");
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
            body->setCategoryBitmask(CatPlatform);
            body->setCollisionBitmask(CatHero);
            body->setContactTestBitmask(CatHero);
            rider->setPhysicsBody(body);
        }
        rider->breakDelay = first->breakDelay;
        rider->speed = first->speed;
        rider->pathPos = first->pathPos;
        rider->cycleTime = first->cycleTime;
        rider->cycleTimer = first->cycleTimer;
        rider->breakArmed = first->breakArmed;
        rider->breakTimer = first->breakTimer;
        rider->active = first->active;
        rider->recordType = 13;
        map->addChild(rider, kPlatformZ);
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
        engine::Sprite* spoke = Utils::createSprite("pipe.png");
        spoke->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        spoke->setPosition(kSpokePin);
        spoke->setScale(radius / kSpokeLength, 1.0f);
        rider->addChild(spoke, kSpokeZ, kSpokeTag);
    }
    engine::Sprite* hub = Utils::createSprite("star_off.png");
    hub->setScale(kHubScale);
    hub->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    hub->setPosition(first->pointB.x, first->pointB.y + kHubLift);
    map->addChild(hub, kEnemyZ);
}

engine::PhysicsBody* GameScene::terrainBox(const engine::Vec2& at, const engine::Size& size,
                                           int category, int mask, bool wallMaterial) {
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
    engine::Node* node = engine::Node::create();
    node->setAnchorPoint(engine::Vec2::ZERO);
    node->setPosition(at);
    node->setPhysicsBody(body);
    map->addChild(node);
    return body;
}

void GameScene::buildTerrain(const LevelRecord& record, float row, float row2) {
    const float tw = tileW();
    const float th = tileH();
    const int minX = std::min<int>(record.x, record.x2);
    const int maxX = std::max<int>(record.x, record.x2);
    const float minRow = std::min(row, row2);
    const float maxRow = std::max(row, row2);
    const int columns = maxX - minX + 1;
    const float spanW = tw * static_cast<float>(columns);

    switch (record.type) {
    case 1:
    case 2: {
        const float share = record.type == 1 ? 0.65f : 0.9f;
        terrainBox(engine::Vec2(tw * minX, th * row - 0.1f * th),
                   engine::Size(spanW, std::floor(share * th)), CatFloor, kTerrainMask, false);
        break;
    }
    case 3:
    case 4: {
        const float shift = record.type == 3 ? 0.0f : tw / 2.0f;
        terrainBox(engine::Vec2(tw * record.x + shift, th * minRow - 0.5f * th),
                   engine::Size(std::floor(tw / 2.0f), th * (maxRow - minRow + 2.0f)), CatWall,
                   kTerrainMask, true);
        break;
    }
    case 5:
        startPos = engine::Vec2(tw * record.x + tw / 2.0f, th * row + th / 2.0f);
        checkpointPos = startPos + engine::Vec2(0.0f, kCheckpointLift);
        break;
    case 15: {
        const bool runsLeft = record.x > record.x2;
        const char* first = runsLeft ? "tapis_sx_01.png" : "tapis_dx_01.png";
        const char* pattern = runsLeft ? "tapis_sx_%02d.png" : "tapis_dx_%02d.png";
        for (int c = minX; c <= maxX; ++c) {
            Actor* belt = Actor::createActor(20, first);
            if (!belt) {
                continue;
            }
            belt->loadAnim(1, pattern, 1, 10, kBeltFrame, Actor::kLoopForever, false);
            belt->startAnim(1);
            belt->setPosition(tw * c + tw / 2.0f, th * minRow + th / 2.0f);
            map->addChild(belt, kItemZ);
        }
        if (engine::PhysicsBody* body = terrainBox(engine::Vec2(tw * minX, th * minRow + 0.6f * th),
                                                   engine::Size(spanW, std::floor(0.2f * th)),
                                                   CatConveyor, CatHero, false)) {
            // The belt's speed rides on its node's tag, signed by its direction.
            const int speed = static_cast<int>(record.param16);
            body->getNode()->setTag(runsLeft ? -speed : speed);
        }
        break;
    }
    case 87:
        terrainBox(engine::Vec2(tw * minX, th * minRow + 0.4f * th),
                   engine::Size(spanW, std::floor(0.2f * th)), CatDeadly, CatHero, false);
        break;
    case 88: {
        for (int c = minX; c <= maxX; ++c) {
            Actor* hole = Actor::createActor(15, "hole.png");
            if (!hole) {
                continue;
            }
            hole->setPosition(tw * c + tw / 2.0f, std::floor(th * minRow + kPitHoleLift));
            map->addChild(hole, kPitZ);
        }
        if (auto* fill = engine::LayerColor::create(kPitFill, spanW, kPitFillDepth)) {
            fill->setAnchorPoint(engine::Vec2::ZERO);
            fill->setPosition(tw * minX, th * minRow - kPitFillDepth);
            map->addChild(fill, kPitZ);
        }
        terrainBox(engine::Vec2(tw * minX, th * minRow), engine::Size(spanW, std::floor(0.2f * th)),
                   CatDeadly, CatHero, false);
        break;
    }
    default:
        break;
    }
}
