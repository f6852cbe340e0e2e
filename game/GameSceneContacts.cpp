// The contact rules: what happens when the hero (or a projectile) begins to touch something,
// decided once per contact.
#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/PhysicsCategory.h"
#include "actors/Player.h"
#include "engine/action/MoveTo.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactPreSolve.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

namespace Cat = PhysicsCategory;

constexpr float kFloorPassShare = 0.6f; // of the hero's height below his centre
constexpr float kCarrierMove = 0.14f;   // seconds to settle onto a platform
constexpr int64_t kVikingSeconds = 2;

// A missing shape, body or node gives null, which callers have to check.
engine::Node* ownerOf(const engine::PhysicsShape* shape) {
    const engine::PhysicsBody* body = shape ? shape->getBody() : nullptr;
    return body ? body->getNode() : nullptr;
}

// The highest or lowest y a body's shapes reach, relative to its node (unscaled).
float bodyExtentY(const engine::PhysicsBody* body, bool top) {
    float extent = 0.0f;
    // The first point seeds the extent whatever its sign. For a body lying between -30 and -10 the
    // top is then -10, not the starting 0. A body without points reports 0.
    bool first = true;
    for (const auto& shape : body->getShapes()) {
        for (const engine::Vec2& p : shape->getPoints()) {
            const float y = top ? p.y + shape->getRadius() : p.y - shape->getRadius();
            if (first || (top ? y > extent : y < extent)) {
                extent = y;
                first = false;
            }
        }
    }
    return extent;
}

// The pattern must take exactly one int; level 7 through %02d ends in 07. Text beyond 31
// characters is cut off.
std::string levelNumber(const char* pattern, int level) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, level);
    return text;
}

} // namespace

// The result decides whether the two bodies collide (true) or pass through each other (false).
// Sorting the categories makes the order of the two shapes irrelevant, and the rules rely on their
// numeric order: the hero's value must be below that of whatever he meets. The node in other is
// the owner of the higher category.
bool GameScene::onContactBegin(engine::PhysicsContact& contact) {
    const int catA = contact.getShapeA()->getCategoryBitmask();
    const int catB = contact.getShapeB()->getCategoryBitmask();
    const int lo = std::min(catA, catB);
    const int hi = std::max(catA, catB);
    engine::Node* other = ownerOf(catA > catB ? contact.getShapeA() : contact.getShapeB());

    // Filled before the rules run, because die() reports these values together with the cause.
    contactParams = {
        {"curlev", std::to_string(Utils::sharedUtils()->currentLevel)},
        {"maxlev", std::to_string(engine::UserDefault::getInstance()->getIntegerForKey(
                       SavedKeys::SAVED_MAX_LEVEL, 0))},
        {"time", std::to_string(static_cast<int>(timeLeft))},
    };

    if (lo == Cat::Floor && hi == Cat::Projectile) {
        // Projectiles pass up through floors and land on them.
        const engine::PhysicsBody* body = other ? other->getPhysicsBody() : nullptr;
        // Only upward motion lets it through; a projectile at rest, falling or without a body
        // collides with the floor.
        return !(body && body->getVelocity().y > 0.0f);
    }
    if (lo == Cat::Wall && hi == Cat::Projectile) {
        // A hidden projectile stays in the level, yet the wall ignores it all the same.
        if (other && other->isVisible()) {
            removeFromLevel(other);
        }
        return false;
    }
    // Pairs without the hero end here. heroContact and its helpers rely on this check and use
    // player and other without testing them again.
    if (lo != Cat::Hero || !other || !player) {
        return false;
    }
    return heroContact(hi, other, contact);
}

bool GameScene::heroContact(int category, engine::Node* other, engine::PhysicsContact& contact) {
    // The rising flag dates from the last updateMotionFlags call, so it can lag behind the body's
    // present velocity.
    if ((rising || carrier) && (category == Cat::Floor || category == Cat::Platform)) {
        // Up through floors and platforms; no second platform catches a riding hero.
        const engine::PhysicsBody* body = player->getPhysicsBody();
        Utils::DebugFile("aaa collision platform -> skip joint %d vel %f", carrier ? 1 : 0,
                         body ? body->getVelocity().y : 0.0f);
        return false;
    }
    switch (category) {
    case Cat::Floor:
        return floorContact(other);
    case Cat::Wall:
        Utils::DebugFile("aaa collision wall");
        return true;
    case Cat::Deadly:
        Utils::DebugFile("aaa collision die");
        die("die"); // deadly zones kill whatever protects the hero
        return false;
    case Cat::Platform:
        return attachToPlatform(other, contact);
    case Cat::RecordActor: {
        auto* actor = dynamic_cast<Actor*>(other);
        if (!actor && dynamic_cast<engine::ClippingRectangleNode*>(other)) {
            // The stamping ball's body sits on its clip node.
            actor = dynamic_cast<Actor*>(other->getParent());
            if (!actor) {
                return false;
            }
        }
        return actor ? actorContact(actor) : false;
    }
    case Cat::Border:
        Utils::DebugFile("aaa collision bounds");
        return true;
    case Cat::Projectile: {
        Utils::DebugFile("aaa collision bullet");
        // Read before the removal, which may release the node. A hidden projectile is still taken
        // away but does not kill.
        const bool wasVisible = other->isVisible();
        removeFromLevel(other);
        if (wasVisible && !isProtected()) {
            die("bullet");
        }
        return false;
    }
    case Cat::Conveyor:
        Utils::DebugFile("aaa collision escalator");
        // The conveyor node's tag holds its speed in units per second, the sign giving the
        // direction. handlePlayer applies it each frame until onContactSeparate sets it back to
        // zero.
        escalatorSpeed = other->getTag();
        return false;
    default:
        return false;
    }
}

bool GameScene::floorContact(const engine::Node* floor) {
    // One-way: a floor whose bottom is above the hero's lower part lets him through.
    Utils::DebugFile("aaa collision floor");
    const float floorY = floor->getPositionY();
    // For a hero at y 100 and 50 high the line lies at 70: a floor at 80 lets him through, one at
    // 60 or exactly 70 holds him.
    const float heroY = player->getPositionY() - kFloorPassShare * player->getContentSize().height;
    if (floorY > heroY) {
        Utils::DebugFile("aaa check player %f < floor %f -> no collision", heroY, floorY);
        return false;
    }
    Utils::DebugFile("aaa check player %f < floor %f -> continue", heroY, floorY);
    return true;
}

// Returns true only when the hero has really been attached. From then on carrier and carrierOffset
// describe his ride, and handleKeys moves him by changing the offset.
bool GameScene::attachToPlatform(engine::Node* other, engine::PhysicsContact& contact) {
    Utils::DebugFile("aaa collision platform");
    auto* platform = dynamic_cast<Actor*>(other);
    // Despite its name, detachTime is a deadline: until it has passed no platform catches him, so
    // one he has just left cannot grab him back at once.
    if (!platform || carrier || Utils::hiresTime() < detachTime) {
        return false;
    }
    if (!platform->active) {
        Utils::DebugFile("aaa collision platform not valid");
        return false;
    }
    // Running actions stop first; otherwise one that changes visibility or opacity could undo the
    // values set below.
    platform->stopAllActions();
    platform->startAnim(AnimSlot::Stand);
    platform->setVisible(true);
    platform->setOpacity(255);
    player->startAnim(AnimSlot::Stand);
    if (engine::PhysicsBody* body = player->getPhysicsBody()) {
        body->resetForces();
    }
    carrier = platform;
    // Only a positive breakDelay starts the countdown; other platforms are not armed here.
    if (platform->breakDelay > 0) {
        Utils::DebugFile("aaa fragile add joint");
        platform->breakArmed = platform->breakDelay;
        platform->breakTimer = static_cast<float>(platform->breakDelay);
    }
    Utils::DebugFile("aaa collision add joint");
    // The delay is also set on boarding, so losing this carrier early does not let another catch
    // him within that time.
    detachTime = Utils::hiresTime() + kDetachDelay;
    // The lift is the vertical part. The horizontal part stays 0, the platform's middle, unless
    // contact points are reported below.
    carrierOffset = engine::Vec2(0.0f, carrierLift(*platform));

    const engine::PhysicsContactData* data = contact.getContactData();
    if (data && data->count > 0) {
        float cx = 0.0f;
        for (int i = 0; i < data->count; ++i) {
            cx += data->points[i].x;
        }
        // The mean of the contact points tells where he landed. Contact points are in world space,
        // hence the conversion of the platform's position before the two are compared.
        cx /= static_cast<float>(data->count);
        const engine::Node* parent = platform->getParent();
        const float px = parent ? parent->convertToWorldSpace(platform->getPosition()).x
                                : platform->getPositionX();
        float diff = cx - px;
        // The clamp ends one unit inside the range, because handleKeys drops a walking hero once
        // he is past it. With a range of 40, a diff of 55 becomes 39 and -55 becomes -39.
        if (diff > carrierRange) {
            diff = carrierRange - 1.0f;
        }
        if (diff < -carrierRange) {
            diff = 1.0f - carrierRange;
        }
        carrierOffset.x = diff;
        Utils::DebugFile("aaa contact %f platform %f diff %f off %f", cx, px, cx - px, diff);
    }
    player->runAction(
        engine::MoveTo::create(kCarrierMove, platform->getPosition() + carrierOffset));
    return true;
}

// Falls back to the fixed kCarrierLift when either side has no body to measure.
float GameScene::carrierLift(const Actor& platform) const {
    // The hero's feet on the platform's top, whatever the two pictures' sizes: a fixed lift
    // drew him hovering over platforms of our art.
    const engine::PhysicsBody* ride = platform.getPhysicsBody();
    const engine::PhysicsBody* hero = player->getPhysicsBody();
    if (!ride || !hero) {
        return kCarrierLift;
    }
    // With a platform top at 10 and the hero's lowest point at -30, his node rides 40 above the
    // platform's.
    return bodyExtentY(ride, true) - bodyExtentY(hero, false);
}

bool GameScene::onContactPreSolve(engine::PhysicsContact& contact,
                                  engine::PhysicsContactPreSolve& solve) {
    // A hero running into the side of a floor pushes against it every frame; with the floor's
    // friction that push holds him up on the face, never resting, so he could never jump
    // again. Side faces let him slide down; tops keep their grip.
    const int catA = contact.getShapeA()->getCategoryBitmask();
    const int catB = contact.getShapeB()->getCategoryBitmask();
    if (std::min(catA, catB) == Cat::Hero) {
        const engine::PhysicsContactData* data = contact.getContactData();
        // A normal that is more horizontal than vertical marks a side face: (0.8, 0.6) loses its
        // friction, (0, 1) keeps it, and so does an exact diagonal.
        if (data && data->count > 0 && std::fabs(data->normal.x) > std::fabs(data->normal.y)) {
            solve.setFriction(0.0f);
        }
    }
    return true;
}

void GameScene::onContactPostSolve(engine::PhysicsContact& /*contact*/,
                                   const engine::PhysicsContactPostSolve& /*solve*/) {}

void GameScene::onContactSeparate(engine::PhysicsContact& contact) {
    const int catA = contact.getShapeA()->getCategoryBitmask();
    const int catB = contact.getShapeB()->getCategoryBitmask();
    // Speed 0 is what handlePlayer takes as no drift.
    if (std::max(catA, catB) == Cat::Conveyor) {
        escalatorSpeed = 0;
        Utils::DebugFile("aaa separate escalator %d %d", catA, catB);
    }
}

// More than a query: a hit in the Viking look moves blinkUntil to two seconds from now, after
// which updateTimedLooks takes the look away. Call it only for a real hit. The star look and a
// death already running return earlier and leave the timer alone.
bool GameScene::isProtected() {
    const int look = Utils::sharedUtils()->playerLook;
    if (look == Player::kLookStar || player->currentAnim == AnimSlot::Death) {
        return true;
    }
    if (look == Player::kLookViking) {
        blinkUntil = static_cast<int64_t>(Utils::lowresTime()) + kVikingSeconds;
        return true;
    }
    return false;
}

void GameScene::die(const std::string& cause) {
    // Works on a copy, so the cause does not stay behind in the shared contactParams.
    std::map<std::string, std::string> params = contactParams;
    params["value"] = cause;
    Utils::sendFlurry(levelNumber("LevelGameOver%02d", Utils::sharedUtils()->currentLevel), params);
    lostLife();
}

// Null and nodes already detached are ignored.
void GameScene::removeFromLevel(engine::Node* node) {
    if (node && node->getParent()) {
        node->removeFromParent();
    }
}
