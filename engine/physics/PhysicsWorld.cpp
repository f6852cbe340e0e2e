/*
 * Runs a scene's Chipmunk space: each step places the bodies from their nodes, advances the space
 * in equal substeps, and lets the bodies finish the step against freshly computed parent frames.
 * While _locked is set, adding, removing or changing a body is queued in _pending and carried out
 * in order once the step is over; at other times it happens at once. Membership is kept in
 * _bodies, with each body storing its own index there. The filter tables record which categories
 * listen for which, and a new entry marks the filters for rebuilding.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/ChipmunkBanner.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <bit>
#include <chipmunk/chipmunk.h>
#include <cmath>

namespace engine {

PhysicsWorld* PhysicsWorld::create(Scene* scene) {
    auto* world = new PhysicsWorld(scene);
    // A world without a space is not handed out, so methods such as setGravity and step can use
    // _space unchecked.
    if (!world->_space) {
        delete world;
        return nullptr;
    }
    world->autorelease();
    return world;
}

PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene) {
    _space = newQuietChipmunkSpace();
    if (!_space) {
        log("physics: could not create a Chipmunk space");
        return;
    }
    cpSpaceSetUserData(_space, this);
    cpSpaceSetGravity(_space, cpv(_gravity.x, _gravity.y));
    installHandler();
}

PhysicsWorld::~PhysicsWorld() {
    // Taking the shapes out ends every contact (Chipmunk calls separate, which frees them);
    // nobody hears of it any more.
    _shuttingDown = true;
    for (auto& pending : _pending) {
        // A body queued for adding already points here though it is not in _bodies; the loop below
        // would miss it and leave it with a dangling world pointer.
        if (pending.body->_world == this && !inWorld(pending.body.get())) {
            pending.body->_world = nullptr;
        }
    }
    _pending.clear();
    for (auto& body : _bodies) {
        body->_removalPending = true;
        body->destroyChipmunkObjects();
        body->_world = nullptr;
        body->_removalPending = false;
    }
    _bodies.clear();
    _listeners.clear();
    if (_space) {
        cpSpaceFree(_space);
    }
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        return;
    }
    _gravity = gravity;
    cpSpaceSetGravity(_space, cpv(gravity.x, gravity.y));
}

void PhysicsWorld::setSubsteps(int substeps) {
    _substeps = std::max(1, substeps);
}

void PhysicsWorld::setSpeed(float speed) {
    // NaN or infinity becomes 0, which stops the world, as a negative speed does.
    _speed = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
}

std::vector<PhysicsBody*> PhysicsWorld::getAllBodies() const {
    std::vector<PhysicsBody*> out;
    out.reserve(_bodies.size());
    for (const auto& b : _bodies) {
        if (!b->_removalPending) {
            out.push_back(b.get());
        }
    }
    return out;
}

std::vector<PhysicsShape*> PhysicsWorld::getShapesAtPoint(const Vec2& point) const {
    std::vector<PhysicsShape*> out;
    const Vec2 origin = frameOrigin();
    auto collect = [](cpShape* shape, cpVect, cpFloat, cpVect, void* data) {
        if (auto* s = static_cast<PhysicsShape*>(cpShapeGetUserData(shape))) {
            static_cast<std::vector<PhysicsShape*>*>(data)->push_back(s);
        }
    };
    // A maximum distance of 0 finds just the shapes that contain the point. With the frame origin
    // at (100, 0), scene point (130, 20) is looked up at (30, 20).
    cpSpacePointQuery(_space, cpv(point.x - origin.x, point.y - origin.y), 0.0, CP_SHAPE_FILTER_ALL,
                      collect, &out);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Step

void PhysicsWorld::step(float dt) {
    // Written as !(dt > 0) so that NaN is turned away too.
    if (_speed <= 0.0f || !(dt > 0.0f) || !std::isfinite(dt)) {
        return;
    }
    const float stepTime = dt * _speed;
    updateFrame();
    if (_filtersDirty) {
        refreshFilters();
    }

    clearParentCache();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        PhysicsBody* body = _bodies[i].get();
        if (body->_node) {
            body->syncFromNode(parentFrame(body->_node->getParent()), stepTime, _frameChanged);
        }
    }
    _frameChanged = false;
    // New shapes may have widened who listens to whom.
    if (_filtersDirty) {
        refreshFilters();
    }

    // The list is gathered after the bodies are synced and emptied before applyPending, so
    // contacts ended by the syncing or by the queued changes reach no listener.
    collectListeners();
    _locked = true;
    // The scaled time is shared out: dt 0.02 at speed 0.5 with 2 substeps gives two steps of
    // 0.005.
    const cpFloat substep = static_cast<cpFloat>(stepTime) / _substeps;
    for (int i = 0; i < _substeps; ++i) {
        cpSpaceStep(_space, substep);
    }
    // Callbacks may have moved nodes above the bodies: work the frames out afresh.
    clearParentCache();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        PhysicsBody* body = _bodies[i].get();
        if (body->_node && !body->_removalPending) {
            body->finishStep(parentFrame(body->_node->getParent()));
        }
    }
    _locked = false;
    _listeners.clear();
    applyPending();
}

// ---------------------------------------------------------------------------------------------
// Bodies

bool PhysicsWorld::inWorld(const PhysicsBody* body) const {
    // The index can be stale or belong to another world, so the slot must also hold this very
    // body.
    return body->_worldIndex < _bodies.size() && _bodies[body->_worldIndex].get() == body;
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body) {
        return;
    }
    if (body->_world && body->_world != this) {
        body->_world->removeBody(body);
    }
    if (_locked) {
        // Setting the world now lets a removeBody later in the same step recognise the body and
        // queue its removal.
        body->_world = this;
        _pending.push_back({PendingKind::ADD, RefPtr<PhysicsBody>(body)});
        return;
    }
    if (!inWorld(body)) {
        insertBody(body);
    }
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body || body->_world != this) {
        return;
    }
    if (_locked) {
        // From now on no callback names it; Chipmunk lets go of it after the step.
        body->_removalPending = true;
        _pending.push_back({PendingKind::REMOVE, RefPtr<PhysicsBody>(body)});
        return;
    }
    if (inWorld(body)) {
        eraseBody(body);
    } else {
        body->_world = nullptr;
    }
}

void PhysicsWorld::bodyChanged(PhysicsBody* body) {
    if (_locked) {
        _pending.push_back({PendingKind::UPDATE, RefPtr<PhysicsBody>(body)});
        return;
    }
    body->applyPendingChanges();
}

void PhysicsWorld::insertBody(PhysicsBody* body) {
    body->_world = this;
    body->_removalPending = false;
    body->_placed = false;
    body->_worldIndex = _bodies.size();
    _bodies.emplace_back(body);
    noteNewBody(body);
}

void PhysicsWorld::eraseBody(PhysicsBody* body) {
    // Puts off the body's possible destruction until _bodies and the stored indices agree again.
    RefPtr<PhysicsBody> keep(body);
    // With the flag up, visible() is false for its shapes, so the separations caused by taking
    // them out are not reported.
    body->_removalPending = true;
    body->destroyChipmunkObjects();
    body->_removalPending = false;
    body->_world = nullptr;
    const size_t index = body->_worldIndex;
    // The last body fills the gap, which is quick but does not keep the order: taking A from [A,
    // B, C] leaves [C, B], with C's index set to 0.
    if (index + 1 < _bodies.size()) {
        _bodies[index] = std::move(_bodies.back());
        _bodies[index]->_worldIndex = index;
    }
    _bodies.pop_back();
    if (_bodies.empty()) {
        _frameNode = nullptr;
    }
}

void PhysicsWorld::applyPending() {
    // In the order asked for; applying may not queue more, since the world is unlocked.
    std::vector<Pending> pending;
    pending.swap(_pending);
    for (auto& p : pending) {
        PhysicsBody* body = p.body.get();
        switch (p.kind) {
        case PendingKind::ADD:
            // A removal queued before this add has already let go of the body.
            if (!inWorld(body) && body->_node && (!body->_world || body->_world == this)) {
                insertBody(body);
            } else if (!inWorld(body) && body->_world == this) {
                // The body has no node by the time the add is carried out, so it must not go on
                // claiming a world it never entered.
                body->_world = nullptr;
            }
            break;
        case PendingKind::REMOVE:
            if (inWorld(body)) {
                eraseBody(body);
            } else if (body->_world == this) {
                // Added and taken out again within the step: it never went in.
                body->_world = nullptr;
                body->_removalPending = false;
            }
            break;
        case PendingKind::UPDATE:
            if (inWorld(body) && !body->_removalPending) {
                body->applyPendingChanges();
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Filters

void PhysicsWorld::noteFilter(uint32_t category, uint32_t contactTest) {
    // Each round clears the lowest set bit. Category 0x2 with contact test 0x5 visits bits 0 and 2
    // and adds 0x2 to both entries, after which listenersOf(0x4) includes 0x2. Categories already
    // recorded leave the flag alone, so repeated calls cause no rebuild.
    for (uint32_t bits = contactTest; bits; bits &= bits - 1) {
        uint32_t& listeners = _listenersOfBit[static_cast<size_t>(std::countr_zero(bits))];
        if ((listeners | category) != listeners) {
            listeners |= category;
            _filtersDirty = true;
        }
    }
}

uint32_t PhysicsWorld::listenersOf(uint32_t category) const {
    uint32_t out = 0;
    for (uint32_t bits = category; bits; bits &= bits - 1) {
        out |= _listenersOfBit[static_cast<size_t>(std::countr_zero(bits))];
    }
    return out;
}

void PhysicsWorld::refreshFilters() {
    // A listener noted while the filters are rebuilt leaves the flag set for the next step.
    _filtersDirty = false;
    for (auto& body : _bodies) {
        body->updateShapeFilters();
    }
}

// Bits are added here and not taken away. Once a body with category 0x1 and reach 0x1 is admitted,
// staticAllowed refuses a second one with the same values, since 0x1 & 0x1 is not 0.
void PhysicsWorld::staticAdmitted(uint32_t category, uint32_t reach) {
    _staticCategories |= category;
    _staticReach |= reach;
}

bool PhysicsWorld::staticAllowed(uint32_t category, uint32_t reach) const {
    // Chipmunk never pairs two static bodies, so a body may be static only if no static body
    // could ever need to collide with it or report it.
    return (category & _staticReach) == 0 && (_staticCategories & reach) == 0;
}

} // namespace engine
