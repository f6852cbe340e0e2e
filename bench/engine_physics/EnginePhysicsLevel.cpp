/*
 * Builds a physics level from the shared layout out of engine nodes and bodies, then plays it one
 * scripted frame at a time. The constructor creates the bodies and the contact listener and makes
 * the scene the running one. Each frame then places the movers, sets velocities, pans the camera
 * and steps the world. The listener decides which touching pairs collide and counts pre-solve
 * calls for the contact average. Call warmUp() first to keep the settling frames out of that
 * average.
 */
#include "bench/engine_physics/EnginePhysicsLevel.h"

#include "engine/input/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"

#include <cmath>

namespace bench {

using namespace engine;

namespace {

constexpr int kWarmUpFrames = 600;

Node* place(Node* parent, float x, float y, PhysicsBody* body) {
    Node* node = Node::create();
    node->setPosition(x, y);
    node->setPhysicsBody(body);
    parent->addChild(node);
    return node;
}

void setMasks(PhysicsBody* body, uint32_t category, uint32_t mask) {
    body->setCategoryBitmask(static_cast<int>(category));
    body->setCollisionBitmask(static_cast<int>(mask));
    body->setContactTestBitmask(static_cast<int>(mask));
}

} // namespace

EnginePhysicsLevel::EnginePhysicsLevel() : layout_(makeLevelLayout()) {
    Director* director = Director::getInstance();
    scene_ = Scene::createWithPhysics();
    PhysicsWorld* world = scene_->getPhysicsWorld();
    world->setGravity(Vec2(0, kGravityY));
    world->setSubsteps(kSubsteps);
    camera_ = Layer::create();
    scene_->addChild(camera_);
    map_ = Node::create();
    map_->setScale(kMapScale);
    camera_->addChild(map_);

    for (const TerrainBox& t : layout_.terrain) {
        const bool wall = t.category == kWall;
        // The offset moves the box so that the node's position marks its lower-left corner. Half
        // sizes are rounded down: a 192 x 41.6 ground floor gets (96, 20), not (96, 20.8).
        PhysicsBody* body = PhysicsBody::createBox(
            Size(t.w, t.h), wall ? PhysicsMaterial(9999, 0, 0) : PhysicsMaterial(10, 0.7f, 0.7f),
            Vec2(std::floor(t.w / 2), std::floor(t.h / 2)));
        body->setDynamic(false);
        setMasks(body, t.category, t.mask);
        place(map_, t.x, t.y, body);
    }
    for (const MovingBox& m : layout_.movers) {
        PhysicsBody* body = PhysicsBody::createBox(Size(m.w, m.h), PhysicsMaterial(10, 0, 0.7f));
        body->setDynamic(false);
        setMasks(body, m.category, 1);
        movers_.push_back(place(map_, m.x, m.y, body));
    }
    {
        const std::vector<float> outline = heroOutline(layout_.heroW, layout_.heroH);
        std::vector<Vec2> points;
        for (size_t i = 0; i + 1 < outline.size(); i += 2) {
            points.emplace_back(outline[i], outline[i + 1]);
        }
        PhysicsBody* body = PhysicsBody::createPolygon(points, PhysicsMaterial(10, 0, 0.7f));
        body->setRotationEnable(false);
        // 510 is the sum of the bits from 2 to 256, so the mask covers everything but the hero's
        // own category.
        setMasks(body, kHero, 510);
        hero_ = place(map_, layout_.heroX, layout_.heroY, body);
    }
    for (const Circle& c : layout_.circles) {
        PhysicsBody* body = PhysicsBody::createCircle(c.radius, PhysicsMaterial(10, 1, 0.7f));
        // 7 is hero, floor and wall. The projectile bit, 128, is absent, so circles do not hit one
        // another.
        setMasks(body, kProjectile, 7);
        circles_.push_back(place(map_, c.x, c.y, body));
    }

    listener_ = EventListenerPhysicsContact::create();
    Node* hero = hero_;
    const float heroHeight = layout_.heroH;
    listener_->onContactBegin = [hero, heroHeight](PhysicsContact& contact) {
        PhysicsShape* a = contact.getShapeA();
        PhysicsShape* b = contact.getShapeB();
        // Sorting the two shapes by category lets the tests below handle a pair once, lower bit
        // first, whichever way round it arrives.
        if (a->getCategoryBitmask() > b->getCategoryBitmask()) {
            std::swap(a, b);
        }
        const int low = a->getCategoryBitmask();
        const int high = b->getCategoryBitmask();
        // A rising circle passes through floors and is held only when it falls or rests, so a kick
        // can carry it up through a floor.
        if (low == static_cast<int>(kFloor) && high == static_cast<int>(kProjectile)) {
            return b->getBody()->getVelocity().y <= 0.0f;
        }
        if (low != static_cast<int>(kHero)) {
            return false;
        }
        switch (static_cast<uint32_t>(high)) {
        // With a height of 150 the margin is 45. At its starting y of 161.6 the hero is held by
        // floors whose node lies at 116.6 or lower: the ground at 0 qualifies, an upper floor at
        // 192 does not.
        case kFloor:
            // One-way: only a floor whose bottom lies below the hero's feet holds it.
            return b->getBody()->getNode()->getPositionY() <=
                   hero->getPositionY() - 0.3f * heroHeight;
        case kPlatform:
            return a->getBody()->getVelocity().y <= 0.5f;
        case kActor:
        case kConveyor:
        case kDeadly:
            return false;
        default:
            return true;
        }
    };
    listener_->onContactPreSolve = [this](PhysicsContact&, PhysicsContactPreSolve&) {
        ++preSolves_;
        return true;
    };
    listener_->onContactPostSolve = [](PhysicsContact&, const PhysicsContactPostSolve&) {};
    listener_->onContactSeparate = [](PhysicsContact&) {};
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                           scene_.get());
    director->runWithScene(scene_.get());
    director->mainLoop(0.0f);
}

EnginePhysicsLevel::~EnginePhysicsLevel() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    Director::getInstance()->reset();
}

void EnginePhysicsLevel::warmUp() {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        frame();
    }
    measuredStart_ = preSolves_;
    measuredFrames_ = frame_;
}

// Divides by substeps as well as frames: 8,000 pre-solve calls over 100 frames give 8,000 / 800 =
// 10. With no measured frame the result is 0.
double EnginePhysicsLevel::contactsPerFrame() const {
    const long frames = frame_ - measuredFrames_;
    return frames > 0 ? static_cast<double>(preSolves_ - measuredStart_) /
                            static_cast<double>(frames * kSubsteps)
                      : 0.0;
}

void EnginePhysicsLevel::moveCamera() {
    // The game's camera: halfway to the hero each frame, in whole points.
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 p = hero_->getPosition();
    // The hero's position is in map pixels, so it is scaled first: at x 2600 in a view 960 wide
    // the target is 480 - 2080 = -1600.
    const float tx = visible.width / 2 - kMapScale * p.x;
    const float ty = std::min(0.0f, visible.height / 2 - kMapScale * p.y);
    const Vec2 at = camera_->getPosition();
    camera_->setPosition(std::floor(at.x + (tx - at.x) * 0.5f),
                         std::floor(at.y + (ty - at.y) * 0.5f));
}

void EnginePhysicsLevel::frame() {
    const float t = static_cast<float>(frame_ + 1) * kFrameSeconds;
    for (size_t i = 0; i < movers_.size(); ++i) {
        float x, y;
        moverPosition(layout_.movers[i], t, x, y);
        movers_[i]->setPosition(x, y);
    }
    PhysicsBody* hero = hero_->getPhysicsBody();
    const Vec2 v = hero->getVelocity();
    float vy = v.y;
    // A jump that falls due while the hero rises or falls at 100 or more is skipped, and the next
    // chance comes 50 frames later.
    if (Script::wantsJump(frame_) && std::fabs(vy) < 100.0f) {
        vy = Script::kJumpSpeed;
    }
    // The run speed is rewritten every frame, so a contact cannot slow the hero for longer than
    // one step. The vertical speed is carried over so that gravity and landings still act.
    hero->setVelocity(Vec2(Script::runVelocity(frame_), vy));
    if (Script::kicksCircles(frame_)) {
        const float heroX = hero_->getPositionX();
        for (Node* c : circles_) {
            const float dir = c->getPositionX() < heroX ? 1.0f : -1.0f;
            c->getPhysicsBody()->setVelocity(Vec2(dir * 120.0f, 420.0f));
        }
    }
    moveCamera();
    scene_->stepPhysics(kFrameSeconds);
    // Incremented last, so the movers, the jump and the kick above all work from the same frame
    // number.
    ++frame_;
}

} // namespace bench
