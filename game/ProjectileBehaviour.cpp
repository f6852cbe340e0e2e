/*
 * Makes thrown objects and flies them by hand, frame by frame. create() sets up the actor,
 * attachCircle() gives it a body as a separate step, and step() then moves it by its stored
 * velocity until its life runs out or it leaves the map sideways.
 */
#include "game/ProjectileBehaviour.h"

#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/PhysicsCategory.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/TMXTiledMap.h"
#include "game/LevelContext.h"

namespace {

constexpr engine::PhysicsMaterial kShotMaterial{10.0f, 1.0f, 0.7f};

} // namespace

Actor* ProjectileBehaviour::create(const std::string& frame, float lifeTime, const engine::Vec2& at,
                                   const engine::Vec2& velocity) {
    Actor* shot = Actor::createActor(ActorKind::Projectile, frame);
    if (!shot) {
        return nullptr;
    }
    shot->lifeTime = lifeTime;
    shot->pointA = at;
    shot->setPosition(at);
    shot->velocity = velocity;
    return shot;
}

// The body is not dynamic and ignores gravity, so step() alone decides the path. If no body can be
// made, the projectile is left without one.
void ProjectileBehaviour::attachCircle(Actor& projectile, float radius,
                                       const engine::Vec2& offset) {
    engine::PhysicsBody* body = engine::PhysicsBody::createCircle(radius, kShotMaterial, offset);
    if (!body) {
        return;
    }
    body->setDynamic(false);
    body->setGravityEnable(false);
    body->setRotationEnable(false);
    body->setCategoryBitmask(PhysicsCategory::Projectile);
    body->setCollisionBitmask(PhysicsCategory::kProjectileMask);
    body->setContactTestBitmask(PhysicsCategory::kProjectileMask);
    projectile.bodyOffset = offset;
    projectile.setPhysicsBody(body);
}

// A projectile with zero velocity does not age here, so its lifeTime never ends it.
PassStep ProjectileBehaviour::step(Actor& projectile, float dt) {
    // Still waiting to be shown, or an effect that stays where it was left.
    if (!projectile.isVisible() || projectile.velocity == engine::Vec2::ZERO) {
        return PassStep::Continue;
    }
    projectile.lifeTime -= dt;
    // lifeTime stays negative in the frames after, so without the tag check each would start
    // another fade. The projectile flies on while it fades.
    if (projectile.lifeTime < 0.0f && !projectile.getActionByTag(kFadeTag)) {
        auto* fade = engine::Sequence::create(
            {engine::FadeOut::create(kFade), engine::RemoveSelf::create()});
        fade->setTag(kFadeTag);
        projectile.runAction(fade);
    }
    projectile.setPosition(projectile.getPosition() + projectile.velocity * dt);

    const float x = projectile.getPositionX();
    // Tiles across times tile width: 100 tiles of 32 give 3200.
    const float width =
        level_.map ? level_.map->getMapSize().width * level_.map->getTileSize().width : 0.0f;
    if (x < 0.0f || x > width) {
        // Gone past a side of the map: at once, and the child list has changed.
        projectile.removeFromParent();
        // The projectile may be freed by now and must not be touched again; End tells the caller
        // so.
        return PassStep::End;
    }
    return PassStep::Continue;
}
