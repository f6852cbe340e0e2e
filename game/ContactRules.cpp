/*
 * Decides what each touch in the level does and answers true when the two shapes should collide.
 * onContactBegin sorts the pair by category bits, settles projectile hits on terrain itself and
 * passes hero pairs to heroContact, which picks a handler by category; actorContact then splits
 * record actors by kind. The handlers work on the shared GameScene (carrier, coinTotal, lives,
 * blinkUntil) and read the hero's look from Utils. Harm is checked with isProtected before die,
 * except in deadly zones, and die ends in the scene's lostLife.
 */
#include "game/ContactRules.h"

#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/PhysicsCategory.h"
#include "actors/Player.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/TMXTiledMap.h"
#include "game/ConveyorBelt.h"
#include "game/GameScene.h"
#include "levelformat/LevelRecord.h"
#include "services/Utils.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

namespace Cat = PhysicsCategory;

constexpr float kFloorPassShare = 0.6f; // of the hero's height below his centre
constexpr float kCarrierLift = 65.0f;   // map pixels above the platform's centre
constexpr float kCarrierMove = 0.14f;   // seconds to settle onto a platform
constexpr int64_t kVikingSeconds = 2;
constexpr float kWyssaBounce = 384.0f;   // upward velocity after touching a Wyssa from above
constexpr float kSuperjump = 960.0f;     // upward velocity from the shoes
constexpr float kFadeSeconds = 0.3f;     // items and beaten enemies fading away
constexpr float kCheckpointLift = 40.0f; // map pixels above the fries
constexpr float kStepTimerLead = 0.3f;   // seconds: a hit enemy's pattern resumes this early
constexpr int kHitStep = 98;             // the step of an enemy that has just been hit
constexpr int kBossStepMin = -1;         // bosses count their steps from 0
constexpr int64_t kStarSeconds = 5;
constexpr int64_t kOutfitSeconds = 10;

// Null when the shape, its body or the body's node is missing, so callers test the result before
// using it.
engine::Node* ownerOf(const engine::PhysicsShape* shape) {
    const engine::PhysicsBody* body = shape ? shape->getBody() : nullptr;
    return body ? body->getNode() : nullptr;
}

// Plays the item's taken animation, then fades it out and takes it away.
void takeItem(Actor* item) {
    item->startAnim(AnimSlot::ItemTaken);
    // The item stays in the map for the whole sequence: with a 0.5 second animation and the 0.3
    // second fade it goes after 0.8 seconds.
    item->runAction(engine::Sequence::create(
        {engine::DelayTime::create(item->getAnimDuration(AnimSlot::ItemTaken)),
         engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()}));
}

bool isBoss(int recordType) {
    return recordType == RecordType::BossHarrek || recordType == RecordType::BossMebbin ||
           recordType == RecordType::BossBrakk;
}

} // namespace

// --- The handlers ---

bool ContactRules::onContactBegin(engine::PhysicsContact& contact) {
    const int catA = contact.getShapeA()->getCategoryBitmask();
    const int catB = contact.getShapeB()->getCategoryBitmask();
    // Ordering the two bits lets each pair be tested once, whichever shape the engine reports
    // first.
    const int lo = std::min(catA, catB);
    const int hi = std::max(catA, catB);
    // Matches `hi`: the projectile in the two terrain cases, the thing touched in a hero contact.
    engine::Node* other = ownerOf(catA > catB ? contact.getShapeA() : contact.getShapeB());

    if (lo == Cat::Floor && hi == Cat::Projectile) {
        // Projectiles pass up through floors and land on them.
        const engine::PhysicsBody* body = other ? other->getPhysicsBody() : nullptr;
        // With no body to ask for a velocity the answer is true, and the floor stops it.
        return !(body && body->getVelocity().y > 0.0f);
    }
    if (lo == Cat::Wall && hi == Cat::Projectile) {
        // Hidden projectiles are left in place; either way the wall gives no physical push.
        if (other && other->isVisible()) {
            removeFromLevel(other);
        }
        return false;
    }
    // From here on the hero must hold the smaller bit. Pairs without him, and touches while there
    // is no player, do not collide.
    if (lo != Cat::Hero || !other || !scene_.player) {
        return false;
    }
    return heroContact(hi, other, contact);
}

// The choice was made in onContactBegin, so nothing is filtered a second time here.
bool ContactRules::onContactPreSolve(engine::PhysicsContact& /*contact*/,
                                     engine::PhysicsContactPreSolve& /*solve*/) {
    return true;
}

void ContactRules::onContactPostSolve(engine::PhysicsContact& /*contact*/,
                                      const engine::PhysicsContactPostSolve& /*solve*/) {}

void ContactRules::onContactSeparate(engine::PhysicsContact& contact) {
    const int catA = contact.getShapeA()->getCategoryBitmask();
    const int catB = contact.getShapeB()->getCategoryBitmask();
    // The belt's speed holds from begin to separate; without this reset the hero would keep it
    // after stepping off.
    if (std::max(catA, catB) == Cat::Conveyor) {
        scene_.escalatorSpeed = 0;
        Utils::DebugFile("aaa separate escalator %d %d", catA, catB);
    }
}

bool ContactRules::heroContact(int category, engine::Node* other, engine::PhysicsContact& contact) {
    // Tested ahead of the switch so that neither floorContact nor attachToPlatform runs and the
    // current carrier stays as it is.
    if ((scene_.rising || scene_.carrier) &&
        (category == Cat::Floor || category == Cat::Platform)) {
        // Up through floors and platforms; no second platform catches a riding hero.
        const engine::PhysicsBody* body = scene_.player->getPhysicsBody();
        Utils::DebugFile("aaa collision platform -> skip joint %d vel %f", scene_.carrier ? 1 : 0,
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
    case Cat::Projectile:
        return projectileContact(other);
    case Cat::Conveyor:
        Utils::DebugFile("aaa collision escalator");
        // The belt itself does not collide; it only hands its signed speed to the scene until
        // onContactSeparate clears it.
        if (const auto* belt = dynamic_cast<const ConveyorBelt*>(other)) {
            scene_.escalatorSpeed = belt->speed();
        }
        return false;
    default:
        return false;
    }
}

// --- Terrain ---

bool ContactRules::floorContact(const engine::Node* floor) {
    // One-way: a floor whose bottom is above the hero's lower part lets him through.
    Utils::DebugFile("aaa collision floor");
    const Player* player = scene_.player;
    const float floorY = floor->getPositionY();
    // For a hero 100 high with his centre at y 200 the limit is 200 - 60 = 140: a floor at 150
    // lets him through, one at 130 holds him.
    const float heroY = player->getPositionY() - kFloorPassShare * player->getContentSize().height;
    if (floorY > heroY) {
        Utils::DebugFile("aaa check player %f < floor %f -> no collision", heroY, floorY);
        return false;
    }
    Utils::DebugFile("aaa check player %f < floor %f -> continue", heroY, floorY);
    return true;
}

// --- Projectiles ---

bool ContactRules::projectileContact(engine::Node* projectile) {
    Utils::DebugFile("aaa collision bullet");
    // Visibility is read before the removal, since the node may not outlive it.
    const bool wasVisible = projectile->isVisible();
    removeFromLevel(projectile);
    // The order of the two tests matters: isProtected starts the helmet's countdown, so a hidden
    // projectile must not get that far.
    if (wasVisible && !isProtected()) {
        die("bullet");
    }
    return false;
}

// --- Platforms ---

bool ContactRules::attachToPlatform(engine::Node* other, engine::PhysicsContact& contact) {
    Utils::DebugFile("aaa collision platform");
    auto* platform = dynamic_cast<Actor*>(other);
    // detachTime is moved forward at each catch below, so a new catch has to wait until that
    // moment has passed.
    if (!platform || scene_.carrier || Utils::hiresTime() < scene_.detachTime) {
        return false;
    }
    if (!platform->active) {
        Utils::DebugFile("aaa collision platform not valid");
        return false;
    }
    Player* player = scene_.player;
    // Stopping the actions can leave the platform half faded or in another animation, so the
    // picture, visibility and opacity are all put back by hand.
    platform->stopAllActions();
    platform->startAnim(AnimSlot::Stand);
    platform->setVisible(true);
    platform->setOpacity(255);
    player->startAnim(AnimSlot::Stand);
    if (engine::PhysicsBody* body = player->getPhysicsBody()) {
        // Clears forces still acting on the body, which would work against the move onto the
        // platform.
        body->resetForces();
    }
    // From here heroContact ignores floors and further platforms for as long as the carrier is
    // set.
    scene_.carrier = platform;
    if (platform->breakDelay > 0) {
        Utils::DebugFile("aaa fragile add joint");
        // Both the armed mark and the countdown start from breakDelay; a platform with a delay of
        // 0 is never armed here.
        platform->breakArmed = platform->breakDelay;
        platform->breakTimer = static_cast<float>(platform->breakDelay);
    }
    Utils::DebugFile("aaa collision add joint");
    scene_.detachTime = Utils::hiresTime() + GameScene::kDetachDelay;
    // Centred by default: without contact points the hero settles on the middle of the platform.
    scene_.carrierOffset = engine::Vec2(0.0f, kCarrierLift);

    const engine::PhysicsContactData* data = contact.getContactData();
    if (data && data->count > 0) {
        // The mean x of the contact points tells where he landed. Points at 310 and 330 give 320,
        // and with the platform at 300 he rides 20 to the right of its centre.
        float cx = 0.0f;
        for (int i = 0; i < data->count; ++i) {
            cx += data->points[i].x;
        }
        cx /= static_cast<float>(data->count);
        const engine::Node* parent = platform->getParent();
        // Contact points are in world space, so the platform's position is converted before the
        // two are compared.
        const float px = parent ? parent->convertToWorldSpace(platform->getPosition()).x
                                : platform->getPositionX();
        const float range = scene_.carrierRange;
        float diff = cx - px;
        // A landing past the edge is pulled one pixel inside the range: with a range of 50, a diff
        // of 60 becomes 49 and -60 becomes -49.
        if (diff > range) {
            diff = range - 1.0f;
        }
        if (diff < -range) {
            diff = 1.0f - range;
        }
        scene_.carrierOffset.x = diff;
        Utils::DebugFile("aaa contact %f platform %f diff %f off %f", cx, px, cx - px, diff);
    }
    // The target is computed once, from where the platform is at this moment; the move does not
    // follow it.
    player->runAction(
        engine::MoveTo::create(kCarrierMove, platform->getPosition() + scene_.carrierOffset));
    return true;
}

// --- Record actors ---

bool ContactRules::actorContact(Actor* actor) {
    Utils::DebugFile("aaa collision actor");
    // A hidden actor has no effect at all. This also keeps an exit flag that stomp has yet to
    // reveal from ending the level.
    if (!actor->isVisible()) {
        return false;
    }
    switch (actor->kind) {
    case ActorKind::Enemy:
        return enemyContact(actor);
    case ActorKind::Checkpoint:
        return checkpointContact(actor);
    case ActorKind::ExitFlag:
        // The exit waits for every record-29 item.
        if (scene_.coinTotal <= 0) {
            scene_.winLevel();
        }
        return false;
    case ActorKind::SuperjumpShoes:
        if (scene_.falling) {
            Utils::playSound("sfx_superjump.mp3");
            if (engine::PhysicsBody* body = scene_.player->getPhysicsBody()) {
                // Only the upward part is replaced, so the hero keeps his run through the jump.
                body->setVelocity(engine::Vec2(body->getVelocity().x, kSuperjump));
            }
            return false;
        }
        return true; // solid from the side and from below
    case ActorKind::CoinPickup:
        Utils::playSound("sfx_key.mp3");
        removeFromLevel(actor);
        // Counts down to the 0 that opens the exit, and is held there so that it cannot go
        // negative.
        scene_.coinTotal = std::max(scene_.coinTotal - 1, 0);
        scene_.hud().itemsLeftChanged(scene_.coinTotal);
        return false;
    case ActorKind::Burger:
        // At full lives the burger is still used up, but the count stays at the maximum.
        scene_.lives = std::min(scene_.lives + 1, GameScene::kMaxLives);
        scene_.storeLives();
        Utils::playSound("sfx_cookie.mp3");
        removeFromLevel(actor);
        return false;
    case ActorKind::VikingHelmet:
        // Zero seconds means no time limit from the pick-up; the helmet's countdown starts in
        // isProtected, at the first harm it stops.
        return powerUpContact(actor, Player::kLookViking, 0);
    case ActorKind::Star:
        return powerUpContact(actor, Player::kLookStar, kStarSeconds);
    case ActorKind::SportOutfit:
        return powerUpContact(actor, Player::kLookSport, kOutfitSeconds);
    case ActorKind::TrendyTrousers:
        return powerUpContact(actor, Player::kLookTrendy, kOutfitSeconds);
    case ActorKind::WallHazard:
    case ActorKind::FallingBlock:
    case ActorKind::JumpingHazard:
    case ActorKind::StampingBall:
    case ActorKind::SpikedBall:
        return hazardContact(actor);
    case ActorKind::PitTile:
        // Solid only while `active` is exactly 1; with other values the hero falls through.
        return actor->active == 1;
    case ActorKind::Treasure:
        return treasureContact(actor);
    default:
        return false;
    }
}

bool ContactRules::checkpointContact(Actor* fries) {
    Utils::playSound("sfx_cookie.mp3");
    // Set on every touch, even of fries already lit, so going back to earlier ones makes them the
    // checkpoint again. Fries at y 120 give a checkpoint at y 160.
    scene_.checkpointPos = fries->getPosition() + engine::Vec2(0.0f, kCheckpointLift);
    // Fries that are already lit are not in Stand, so touching them again does not restart the
    // animation or the search below.
    if (fries->currentAnim == AnimSlot::Stand) {
        fries->startAnimSequence(AnimSlot::ItemTaken, AnimSlot::Walk);
        // Only the fries taken last keep their lit animation.
        for (engine::Node* child : scene_.map->getChildren()) {
            auto* other = dynamic_cast<Actor*>(child);
            if (other && other != fries && other->recordType == RecordType::Checkpoint &&
                other->currentAnim == AnimSlot::Walk) {
                other->startAnim(AnimSlot::Stand);
            }
        }
    }
    return false;
}

bool ContactRules::enemyContact(Actor* enemy) {
    // Keeps one landing from counting twice, and keeps a beaten enemy from harming the hero while
    // it fades.
    if (enemy->currentAnim == AnimSlot::Death || enemy->currentAnim == AnimSlot::Hit) {
        return false;
    }
    // Handled before the guard test below, so her alarm makes no difference to the outcome.
    if (enemy->recordType == RecordType::EnemyWyssa) {
        // This one cannot be stomped: it throws the hero back up and hurts.
        if (scene_.falling) {
            if (engine::PhysicsBody* body = scene_.player->getPhysicsBody()) {
                body->setVelocity(engine::Vec2(body->getVelocity().x, kWyssaBounce));
            }
        }
        if (!isProtected()) {
            die("wyssa");
            return true;
        }
        return false;
    }
    const bool mebbin = enemy->recordType == RecordType::BossMebbin;
    // A guarded enemy hurts even a hero who lands on it. Alarm is the guard for everyone but
    // Mebbin, whose guard is Special.
    const bool guarded = (enemy->currentAnim == AnimSlot::Alarm && !mebbin) ||
                         (enemy->currentAnim == AnimSlot::Special && mebbin);
    if (scene_.falling && !guarded) {
        stomp(enemy);
    } else if (!isProtected()) {
        die(std::to_string(enemy->recordType));
    }
    return false;
}

void ContactRules::stomp(Actor* enemy) {
    Utils::playSound("sfx_enemy_kill.mp3");
    // The last point, or none at all, means death. The enemy stays for its death animation and the
    // fade before it is removed.
    if (enemy->hitPoints < 2) {
        enemy->hitPoints = 0;
        enemy->startAnim(AnimSlot::Death);
        enemy->runAction(engine::Sequence::create(
            {engine::DelayTime::create(enemy->getAnimDuration(AnimSlot::Death)),
             engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()}));
    } else {
        enemy->hitPoints -= 1;
        enemy->startAnimSequence(AnimSlot::Hit, AnimSlot::Walk);
        const float hitTime = enemy->getAnimDuration(AnimSlot::Hit);
        enemy->invalidateCollisions();
        // Collisions come back only through this action, so stopping the enemy's actions before it
        // has finished would leave them off.
        enemy->runAction(engine::Sequence::create(
            {engine::DelayTime::create(hitTime),
             engine::CallFunc::create([enemy] { enemy->restoreCollisions(); })}));
        enemy->step = kHitStep;
        // EnemyBehaviour counts stepTimer down during the Hit animation but acts on it only
        // afterwards. With a hit of 1.0 seconds the timer starts at 0.7 and is already below 0
        // when the animation ends, so a boss waiting on it goes on at once.
        enemy->stepTimer = hitTime - kStepTimerLead;
    }
    // Runs after the points are taken, so the display gets what is left: 3 points show as 2, and
    // the final stomp shows 0.
    if (enemy->step >= kBossStepMin && isBoss(enemy->recordType)) {
        scene_.hud().bossHit(enemy->hitPoints);
        // The flag shows once the boss is beaten.
        if (enemy->hitPoints <= 0 && scene_.exitFlag) {
            scene_.exitFlag->setVisible(true);
        }
    }
}

bool ContactRules::hazardContact(Actor* hazard) {
    if (!hazard->active) {
        return false; // the hero passes
    }
    // Read before die can run, so the answer below rests on what he wore at the moment of the
    // touch.
    const bool viking = Utils::sharedUtils()->playerLook == Player::kLookViking;
    if (!isProtected()) {
        die(std::to_string(hazard->recordType));
    }
    // Only the helmet lets him pass through. With the star he is unharmed, but the hazard still
    // blocks him.
    return !viking;
}

bool ContactRules::powerUpContact(Actor* item, int look, int64_t seconds) {
    if (Utils::sharedUtils()->playerLook == look) {
        return false; // already worn: the item stays
    }
    Utils::playSound("sfx_shield.mp3");
    takeItem(item);
    scene_.player->changeAnims(look);
    // Without a time limit blinkUntil is left alone. Otherwise it is in whole seconds: a star
    // taken at 100 lasts until 105.
    if (seconds > 0) {
        scene_.blinkUntil = static_cast<int64_t>(Utils::lowresTime()) + seconds;
    }
    return false;
}

bool ContactRules::treasureContact(Actor* treasure) {
    if (treasure->recordType == RecordType::Chest) {
        // Chests are counted apart, but their amount is paid out below like that of other
        // treasure.
        scene_.chestTotal -= 1;
    }
    scene_.addCoins(treasure->amount);
    Utils::playSound("sfx_key.mp3");
    removeFromLevel(treasure);
    return false;
}

// --- Deaths ---

bool ContactRules::isProtected() {
    const int look = Utils::sharedUtils()->playerLook;
    // Tested before the helmet, so a hero who is already dying does not start its countdown.
    if (look == Player::kLookStar || scene_.player->currentAnim == AnimSlot::Death) {
        return true;
    }
    if (look == Player::kLookViking) {
        // This question has a side effect: asking it uses the helmet. Call it only when harm is
        // really about to land, as each call sets the end to two seconds from now.
        scene_.blinkUntil = static_cast<int64_t>(Utils::lowresTime()) + kVikingSeconds;
        return true;
    }
    return false;
}

void ContactRules::die(const std::string& cause) {
    // The level's usual parameters come first, then the time left cut to whole seconds (42.9
    // becomes 42) and the cause: a word, or the record type of the killer.
    std::map<std::string, std::string> params = Utils::levelParams();
    params["time"] = std::to_string(static_cast<int>(scene_.timeLeft));
    params["value"] = cause;
    char event[32];
    // The level is padded to two digits, so level 3 gives LevelGameOver03.
    std::snprintf(event, sizeof event, "LevelGameOver%02d", Utils::sharedUtils()->currentLevel);
    Utils::sendFlurry(event, params);
    scene_.lostLife();
}

void ContactRules::removeFromLevel(engine::Node* node) {
    // A null node, or one that has no parent, is left alone.
    if (node && node->getParent()) {
        node->removeFromParent();
    }
}
