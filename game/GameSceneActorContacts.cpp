// The hero touching a record actor: enemies and stomps, hazards, items and power-ups, the
// checkpoint and the exit flag with the level won.
#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/Player.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/media/FontRenderer.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "levelformat/LevelRecord.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr float kWyssaBounce = 384.0f;   // upward velocity after touching a Wyssa from above
constexpr float kSuperjump = 960.0f;     // upward velocity from the shoes
constexpr float kFadeSeconds = 0.3f;     // items and beaten enemies fading away
constexpr float kCheckpointLift = 40.0f; // map pixels above the fries
constexpr float kStepTimerLead = 0.3f;   // seconds: a hit enemy's pattern resumes this early
constexpr int kHitStep = 98;             // the step of an enemy that has just been hit
constexpr int kBossStepMin = -1;         // bosses count their steps from 0
constexpr int64_t kStarSeconds = 5;
constexpr int64_t kOutfitSeconds = 10;
const engine::Color4B kWhite{255, 255, 255, 255};
const engine::Color4B kYellow{255, 255, 0, 255};
const engine::Color4B kRed{255, 0, 0, 255};

// The counter of record-29 items still to collect, under the coin box.
constexpr float kItemsLeftSize = 32.0f;
constexpr float kItemsLeftInset = 20.0f; // from the coin box's right edge
constexpr float kItemsLeftGap = 2.0f;
constexpr float kItemsLeftIconScale = 0.3f;
const engine::Color4B kItemsLeftColor{246, 253, 36, 255};

// Plays the item's taken animation, then fades it out and takes it away.
void takeItem(Actor* item) {
    // The item stays in the scene while its animation and fade run, unlike removeFromLevel(),
    // which drops a node at once. With a 0.5 s animation it is gone after about 0.8 s.
    item->startAnim(AnimSlot::ItemTaken);
    item->runAction(engine::Sequence::create(
        {engine::DelayTime::create(item->getAnimDuration(AnimSlot::ItemTaken)),
         engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()}));
}

bool isBoss(int recordType) {
    return recordType == RecordType::BossHarrek || recordType == RecordType::BossMebbin ||
           recordType == RecordType::BossBrakk;
}

} // namespace

// The result answers the physics contact that heroContact() passes on: true makes the actor solid
// for the hero, false lets him move through it. Kinds without a case of their own are passed
// through.
bool GameScene::actorContact(Actor* actor) {
    Utils::DebugFile("aaa collision actor");
    // Hidden actors neither act nor block. An exit flag that is hidden until showBossHitPoints()
    // reveals it therefore cannot win the level early.
    if (!actor->isVisible()) {
        return false;
    }
    switch (actor->kind) {
    case ActorKind::Enemy:
        return enemyContact(actor);
    case ActorKind::Checkpoint:
        Utils::playSound("sfx_cookie.mp3");
        // Stored even when the animation below is skipped, so going back to an earlier checkpoint
        // makes that one current again.
        checkpointPos = actor->getPosition() + engine::Vec2(0.0f, kCheckpointLift);
        if (actor->currentAnim == AnimSlot::Stand) {
            actor->startAnimSequence(AnimSlot::ItemTaken, AnimSlot::Walk);
            // Only the fries taken last keep their lit animation.
            for (engine::Node* child : map->getChildren()) {
                auto* fries = dynamic_cast<Actor*>(child);
                if (fries && fries != actor && fries->recordType == RecordType::Checkpoint &&
                    fries->currentAnim == AnimSlot::Walk) {
                    fries->startAnim(AnimSlot::Stand);
                }
            }
        }
        return false;
    case ActorKind::ExitFlag:
        // The exit waits for every record-29 item.
        if (coinTotal <= 0) {
            winLevel();
        }
        return false;
    case ActorKind::SuperjumpShoes:
        if (falling) {
            Utils::playSound("sfx_superjump.mp3");
            // Only the vertical speed is replaced, so the hero keeps his run. Returning false
            // afterwards stops the contact from being resolved as a landing.
            if (engine::PhysicsBody* body = player->getPhysicsBody()) {
                body->setVelocity(engine::Vec2(body->getVelocity().x, kSuperjump));
            }
            return false;
        }
        return true; // solid from the side and from below
    case ActorKind::CoinPickup:
        Utils::playSound("sfx_key.mp3");
        removeFromLevel(actor);
        // Clamped at 0, the value that opens the exit. Picking up the last item takes 1 to 0, and
        // showItemsLeft() then hides the counter.
        coinTotal = std::max(coinTotal - 1, 0);
        showItemsLeft();
        return false;
    case ActorKind::Burger:
        lives = std::min(lives + 1, kMaxLives);
        engine::UserDefault::getInstance()->setIntegerForKey(SavedKeys::SAVED_LIVES, lives);
        engine::UserDefault::getInstance()->flush();
        for (size_t k = 0; k < lifeIcons.size(); ++k) {
            if (lifeIcons[k]) {
                lifeIcons[k]->setVisible(lives >= static_cast<int>(k) + 1);
            }
        }
        Utils::playSound("sfx_cookie.mp3");
        removeFromLevel(actor);
        return false;
    case ActorKind::VikingHelmet:
        // 0 seconds leaves blinkUntil alone at pickup; for this look isProtected() sets it when
        // the helmet takes a hit.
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
        return actor->active == 1;
    case ActorKind::Treasure:
        if (actor->recordType == RecordType::Chest) {
            // Opened chests count down to the star that winLevel() gives for a chestTotal below 1;
            // other treasure only adds its amount.
            chestTotal -= 1;
        }
        addCoins(actor->amount);
        Utils::playSound("sfx_key.mp3");
        removeFromLevel(actor);
        return false;
    default:
        return false;
    }
}

// Chooses between a stomp and a hurt hero by whether he is falling and whether the enemy is in its
// guarded animation. The result is true only after a Wyssa has hurt him.
bool GameScene::enemyContact(Actor* enemy) {
    // An enemy already dying or reeling can neither hurt the hero nor be stomped again, so one
    // landing takes off one hit point even if several contacts begin.
    if (enemy->currentAnim == AnimSlot::Death || enemy->currentAnim == AnimSlot::Hit) {
        return false;
    }
    if (enemy->recordType == RecordType::EnemyWyssa) {
        // This one cannot be stomped: it throws the hero back up and hurts.
        if (falling) {
            if (engine::PhysicsBody* body = player->getPhysicsBody()) {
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
    // The guarded animation depends on the type: Alarm for the others, Special for BossMebbin,
    // which can be stomped during Alarm. Falling on a guarded enemy counts as being hit by it.
    const bool guarded = (enemy->currentAnim == AnimSlot::Alarm && !mebbin) ||
                         (enemy->currentAnim == AnimSlot::Special && mebbin);
    if (falling && !guarded) {
        stomp(enemy);
    } else if (!isProtected()) {
        die(std::to_string(enemy->recordType));
    }
    return false;
}

// Takes one hit point, or plays the death and fade when fewer than two are left. A boss with 3
// points goes to 2, then 1, then 0, and its label reads +2, +1 and +0.
void GameScene::stomp(Actor* enemy) {
    Utils::playSound("sfx_enemy_kill.mp3");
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
        // Collisions stay off for the whole hit animation, while the step timer below is set
        // shorter by kStepTimerLead: a 0.5 s animation gives a stepTimer of 0.2.
        enemy->invalidateCollisions();
        enemy->runAction(engine::Sequence::create(
            {engine::DelayTime::create(hitTime),
             engine::CallFunc::create([enemy] { enemy->restoreCollisions(); })}));
        enemy->step = kHitStep;
        enemy->stepTimer = hitTime - kStepTimerLead;
    }
    // A surviving boss passes the step test because its step was just set to kHitStep. One beaten
    // by this stomp keeps its old step, which must be -1 or more for the label to change.
    if (enemy->step >= kBossStepMin && isBoss(enemy->recordType)) {
        showBossHitPoints(enemy);
    }
}

void GameScene::showBossHitPoints(Actor* boss) {
    if (!bossLabel) {
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "+%d", boss->hitPoints);
    bossLabel->setString(text);
    // White is the default for 4 or more; it is set first on each call, and the branches below
    // recolour 2 and 3 yellow and 1 red.
    bossLabel->setTextColor(kWhite);
    if (boss->hitPoints <= 0) {
        if (bossHead) {
            bossHead->setVisible(false);
        }
        if (exitFlag) {
            exitFlag->setVisible(true);
        }
    } else if (boss->hitPoints == 1) {
        bossLabel->setTextColor(kRed);
    } else if (boss->hitPoints <= 3) {
        bossLabel->setTextColor(kYellow);
    }
}

bool GameScene::hazardContact(Actor* hazard) {
    if (!hazard->active) {
        return false; // the hero passes
    }
    // Read before die() runs, so the answer reflects what the hero wore at the touch. A viking
    // hero walks through an active hazard; a star hero is unhurt too, but the hazard stays solid
    // for him.
    const bool viking = Utils::sharedUtils()->playerLook == Player::kLookViking;
    if (!isProtected()) {
        die(std::to_string(hazard->recordType));
    }
    return !viking;
}

bool GameScene::powerUpContact(Actor* item, int look, int64_t seconds) {
    if (Utils::sharedUtils()->playerLook == look) {
        return false; // already worn: the item stays
    }
    Utils::playSound("sfx_shield.mp3");
    takeItem(item);
    player->changeAnims(look);
    if (seconds > 0) {
        blinkUntil = static_cast<int64_t>(Utils::lowresTime()) + seconds;
    }
    return false;
}

void GameScene::winLevel() {
    player->setPosition(startPos);
    const int level = Utils::sharedUtils()->currentLevel;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The larger value is kept, so replaying level 3 after reaching 7 leaves 7 saved.
    store->setIntegerForKey(
        SavedKeys::SAVED_MAX_LEVEL,
        std::max(store->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 1), level));
    store->setIntegerForKey(SavedKeys::SAVED_COINS, coins);
    store->flush();

    // Between 1 and 3: one for finishing, one for time not below zero and one for no chest left.
    // With 12 s left and one chest missed, the level earns 2.
    const int stars = 1 + (timeLeft >= 0.0f ? 1 : 0) + (chestTotal < 1 ? 1 : 0);
    Utils::setStarsForLevel(level, stars);

    std::map<std::string, std::string> params = contactParams;
    params["stars"] = std::to_string(stars);
    char event[32];
    std::snprintf(event, sizeof event, "LevelSuccess%02d", level);
    Utils::sendFlurry(event, params);

    pushResultsScene(1, stars);
}

// Creates the counter on the first call that finds items left and the HUD in place, then reuses
// it. A later call with 0 items hides the label and icon without destroying them.
void GameScene::showItemsLeft() {
    // While record-29 items remain, a counter under the coin box says how many.
    if (!itemsLeftLabel && coinBox && hudLayer && coinTotal > 0) {
        itemsLeftLabel = Utils::createWithTTF("", "fonts/Blogger_Sans-Bold.otf", kItemsLeftSize,
                                              engine::Size::ZERO, engine::TextHAlignment::RIGHT,
                                              engine::TextVAlignment::CENTER);
        if (itemsLeftLabel) {
            // Anchored at its top right corner, the number keeps its right edge in place and grows
            // to the left when it gains a digit.
            itemsLeftLabel->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
            itemsLeftLabel->setTextColor(kItemsLeftColor);
            itemsLeftLabel->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
            hudLayer->addChild(itemsLeftLabel);
            itemsLeftIcon = Utils::createSprite("coin_stand_01.png");
            if (itemsLeftIcon) {
                itemsLeftIcon->setScale(kItemsLeftIconScale);
                itemsLeftIcon->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
                hudLayer->addChild(itemsLeftIcon);
            }
        }
    }
    if (!itemsLeftLabel) {
        return;
    }
    itemsLeftLabel->setString(std::to_string(coinTotal));
    itemsLeftLabel->setVisible(coinTotal > 0);
    if (itemsLeftIcon) {
        itemsLeftIcon->setVisible(coinTotal > 0);
    }
    // Must follow setString(), since the icon's place depends on the width of the new text.
    placeItemsLeft();
}

void GameScene::placeItemsLeft() {
    if (!itemsLeftLabel || !coinBox) {
        return;
    }
    const engine::Rect box = coinBox->getBoundingBox();
    itemsLeftLabel->setPosition(box.getMaxX() - kItemsLeftInset, box.getMinY() - kItemsLeftGap);
    if (itemsLeftIcon) {
        // Just left of the number, whatever its width.
        const engine::Rect text = itemsLeftLabel->getBoundingBox();
        itemsLeftIcon->setPosition(text.getMinX() - kItemsLeftGap, text.getMidY());
    }
}
