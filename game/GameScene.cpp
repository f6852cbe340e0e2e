/*
 * Builds a playable level as a physics scene holding one layer, wires input and contact events to
 * the layer's parts, and runs the frame. The level number travels through the shared Utils object:
 * createScene stores it, then init reads it to choose the map, the time limit and the hint. A
 * false from init makes create return null, and createScene then answers with the scene that leads
 * back. Once the level runs, update takes input, collisions, actors and the hero in a fixed order,
 * and swaps the hero's physics body last.
 */
#include "game/GameScene.h"

#include "actors/Player.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "engine/system/VisibleSizeFollower.h"
#include "game/GameSceneWayBack.h"
#include "services/LocalizedString.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/ToastAlert.h"

#include <cstdio>

namespace {

constexpr float kIrisLineWidth = 2.0f;
// A multiple of the visible width, measured in map pixels because the dot is a child of the map: a
// width of 1000 gives a radius of 1500, which the 0.8 map scale shrinks to 1200.
constexpr float kIrisRadiusOfWidth = 1.5f; // the dot covers the screen from anywhere on it

struct TimeLimit {
    int lastLevel;
    int seconds;
};
// Rows must stay in ascending order of lastLevel, since the first row that reaches the level wins:
// level 5 gets 120 seconds, level 6 gets 300.
constexpr TimeLimit kTimeLimits[] = {{5, 120}, {15, 300}, {25, 360}, {35, 480}};

struct HintPart {
    const char* key;
    const char* english;
};

} // namespace

engine::Scene* GameScene::createScene(int level) {
    engine::Scene* scene = engine::Scene::createWithPhysics();
    if (!scene) {
        return nullptr;
    }
    scene->getPhysicsWorld()->setGravity(engine::Vec2(0.0f, kGravityY));
    scene->getPhysicsWorld()->setSubsteps(kPhysicsSubsteps);
    // Must come before create, because init reads the level number from here and takes no
    // parameter.
    Utils::sharedUtils()->currentLevel = level;
    GameScene* layer = GameScene::create();
    if (!layer) {
        return createWayBackScene(level);
    }
    scene->addChild(layer);
    return scene;
}

GameScene* GameScene::create() {
    // Members start zeroed by their initialisers; init() gives the level's values.
    auto* layer = new GameScene();
    // Until init succeeds the layer belongs to nobody else, so a failure deletes it directly.
    // Afterwards autorelease hands it to the pool, and the caller keeps it alive by adding it to a
    // parent.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Levels below 1 and above 35 fall through to 0; level 16, for example, passes the rows for 5 and
// 15 and gets 360 seconds.
int GameScene::timeLimitForLevel(int level) {
    if (level < 1) {
        return 0;
    }
    for (const auto& limit : kTimeLimits) {
        if (level <= limit.lastLevel) {
            return limit.seconds;
        }
    }
    return 0;
}

// The parts appear in the order listed, which is not the order of their keys, joined by single
// spaces. A level without a case gives an empty string, which showLevelHint takes as no toast.
std::string GameScene::levelHint(int level) {
    std::vector<HintPart> parts;
    switch (level) {
    case 1:
        parts = {{"0501", "Avoid the enemies, navigate the obstacles and get to the exit."},
                 {"0502", "Find the treasure chest to get bonus coins and an extra star!"}};
        break;
    case 2:
        parts = {{"0505", "There are different kinds of platforms. Be ready for them!"},
                 {"0503", "Complete the level quickly to get another star."}};
        break;
    case 3:
        parts = {{"0510", "Find all the bonuses: shoes to jump higher, trendy trousers to run "
                          "faster, stars to become temporarily immortal."}};
        break;
    case 4:
        parts = {{"0508", "Keep an eye out for the objects falling from above..."},
                 {"0509", "...and rising from below!"},
                 {"0511", "Collect as many coins as possible to buy additional lives."}};
        break;
    case 5:
        parts = {{"0507", "Pomfo, Balance, Dulvo and Korrel are throwing objects in your "
                          "direction. Avoid them or use the Viking Elm."}};
        break;
    default:
        break;
    }
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) {
            text += ' ';
        }
        text += LocalizedString(part.key, part.english);
    }
    return text;
}

const char* GameScene::nearStripForLevel(int level) {
    return level >= 16 ? "case.webp" : "cespuglio.webp";
}

// Defined here because sizeFollower is a unique_ptr to a type the header only forward-declares;
// destroying it needs the full type, which this file includes.
GameScene::~GameScene() = default;

void GameScene::drawIrisDot(const engine::Size& visible) {
    // A draw node accumulates its shapes, so the old dot has to go before one for a new visible
    // size is drawn.
    irisDot->clear();
    irisDot->drawDot(engine::Vec2::ZERO, kIrisRadiusOfWidth * visible.width,
                     engine::Color4F(0.0f, 0.0f, 0.0f, 1.0f));
}

bool GameScene::init() {
    if (!Layer::init()) {
        return false;
    }
    // While this is false update returns at once, so no frame step touches a half-built level.
    levelRunning = false;

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    sky = engine::LayerColor::create(engine::Color4B(197, 249, 245, 255));
    if (sky) {
        addChild(sky);
    }
    addBackgrounds(visible);

    worldLayer = engine::Layer::create();
    addChild(worldLayer);
    const int level = Utils::sharedUtils()->currentLevel;
    map = loadMap(level);
    if (!map) {
        // Without its grid the level cannot be placed; the factory leads back instead.
        engine::logWarning("level %d cannot be played: its map level%02d.tmx is missing or "
                           "damaged",
                           level, level);
        return false;
    }
    // Everything added to the map is placed in map pixels and shrunk with it: 100 map pixels span
    // 80 points.
    map->setScale(kMapScale);
    worldLayer->addChild(map);

    irisDot = engine::DrawNode::create(kIrisLineWidth);
    drawIrisDot(visible);
    irisDot->setVisible(false);
    irisDot->setAnchorPoint(engine::Vec2::ZERO);
    map->addChild(irisDot, kIrisZ);

    if (!worldEdge) {
        buildWorldEdge();
    }

    player = Player::createActor(kDefaultLook);
    if (!player) {
        return false;
    }
    player->setPosition(visible.width / 2.0f, 0.0f);
    createPlayerBody(true);

    // buildHud resets chestTotal, jumpSpeed and carrierRange, so it has to precede initLevel; run
    // later, it would overwrite whatever initLevel had set there. The remaining-items display
    // follows initLevel for the same reason, to show the final coinTotal.
    buildHud(visible);
    timeLeft = static_cast<float>(timeLimitForLevel(level));
    initLevel(level);
    hud_.itemsLeftChanged(coinTotal);

    map->addChild(player, kHeroZ);
    player->startAnim(0);

    registerListeners();
    followVisibleSize();
    scheduleUpdate();
    showLevelHint();
    return true;
}

void GameScene::buildHud(const engine::Size& visible) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    hud_.build(*this);

    // Lives start afresh at 3 with every level built and overwrite the stored count, while coins
    // carry over from the store, or 0 when none were saved.
    lives = kStartLives;
    store->setIntegerForKey(SavedKeys::SAVED_LIVES, lives);
    store->flush();
    hud_.livesChanged(lives);
    coins = store->getIntegerForKey(SavedKeys::SAVED_COINS, 0);
    hud_.coinsChanged(coins);

    chestTotal = 0;
    jumpSpeed = kJumpSpeed;
    carrierRange = kCarrierRange;

    // The pads lie under the pause button.
    controls_.build(*this, player, store->getIntegerForKey(SavedKeys::SAVED_CONTROLS, 0) != 0);
    hud_.addPauseButton(*this, [this](engine::Ref* sender) { menuPressed(sender, kPauseCode); });
    hud_.layout(visible);
    controls_.layout(visible);
}

// The callbacks capture this layer, so each listener is registered with the layer as its node and
// must not outlive it.
void GameScene::registerListeners() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        // The result decides whether this touch's later move and end events are delivered.
        return controls_.onTouchBegan(t);
    };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) { controls_.onTouchMoved(t); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) { controls_.onTouchEnded(t); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        controls_.onKeyPressed(static_cast<int>(code));
    };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        // A true result marks the released key as Back; acting on release means holding the key
        // triggers it once.
        if (controls_.onKeyReleased(static_cast<int>(code))) {
            backPressed();
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    auto* contacts = engine::EventListenerPhysicsContact::create();
    contacts->onContactBegin = [this](engine::PhysicsContact& c) {
        // The begin and pre-solve results go back to the physics engine, where false makes it
        // ignore the contact; the rules therefore decide what is solid.
        return contacts_.onContactBegin(c);
    };
    contacts->onContactPreSolve = [this](engine::PhysicsContact& c,
                                         engine::PhysicsContactPreSolve& s) {
        return contacts_.onContactPreSolve(c, s);
    };
    contacts->onContactPostSolve = [this](engine::PhysicsContact& c,
                                          const engine::PhysicsContactPostSolve& s) {
        contacts_.onContactPostSolve(c, s);
    };
    contacts->onContactSeparate = [this](engine::PhysicsContact& c) {
        contacts_.onContactSeparate(c);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(contacts, this);

    // Matched by name, so the sender needs no pointer to the scene, but both sides must use
    // exactly this string.
    auto* unpause = engine::EventListenerCustom::create(
        "notif_unpause_game", [this](engine::EventCustom*) { unpauseGame(); });
    dispatcher->addEventListenerWithSceneGraphPriority(unpause, this);
}

void GameScene::showLevelHint() {
    const std::string hint = levelHint(Utils::sharedUtils()->currentLevel);
    if (hint.empty()) {
        return;
    }
    // The main menu normally creates the toast; a level started directly has none yet.
    ToastAlert::initialize();
    ToastAlert* toast = ToastAlert::getInstance();
    if (toast && toast->showToastAlert(hint)) {
        // The toast is a shared instance that may still hang under another parent, and a node can
        // have only one. Passing false keeps its running actions alive through the move. It then
        // sits at 199, just below the popups.
        toast->removeFromParentAndCleanup(false);
        addChild(toast, kPopupZ - 1);
    }
}

void GameScene::update(float dt) {
    // Tested once per frame: a step that stops the level does not keep the later steps of the same
    // frame from running.
    if (!levelRunning) {
        return;
    }
    handleKeys(dt);
    checkCollisions(dt);
    handleActors(dt);
    handlePlayer(dt);
    switchPlayerBody();
}

// Rebuilds the body only when its kind disagrees with the carrier: a carried hero needs a
// non-dynamic body, a free one a dynamic body. Running last, it sees the carrier as the earlier
// steps left it and never swaps the body between them.
void GameScene::switchPlayerBody() {
    engine::PhysicsBody* body = player ? player->getPhysicsBody() : nullptr;
    if (!body) {
        return;
    }
    if (carrier && body->isDynamic()) {
        createPlayerBody(false);
    } else if (!carrier && !body->isDynamic()) {
        createPlayerBody(true);
        // The body fetched above is the replaced one, so the new one is fetched again. It gains
        // pendingVelocity on top of its own: (0, 0) plus a pending (50, 300) leaves at (50, 300).
        // Zeroing it afterwards keeps the next release from inheriting the same push.
        engine::PhysicsBody* rebuilt = player->getPhysicsBody();
        rebuilt->setVelocity(rebuilt->getVelocity() + pendingVelocity);
        pendingVelocity = engine::Vec2::ZERO;
    }
}

void GameScene::sendLevelEvent(const char* event) {
    Utils::sendFlurry(event, Utils::levelParams());
}

LevelContext GameScene::levelContext() {
    // The values are positional, so their order must follow the members of LevelContext.
    return {map, player, carrier, waypoints, fireEnabled, detachTime, carrierOffset};
}

// Null until createScene has added the layer to its scene, which includes the whole of init, so
// callers running during set-up must cope without a world.
engine::PhysicsWorld* GameScene::physicsWorld() const {
    auto* scene = dynamic_cast<engine::Scene*>(getParent());
    return scene ? scene->getPhysicsWorld() : nullptr;
}
