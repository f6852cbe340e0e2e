// Contact callbacks: Chipmunk's collision handler, the exact mask rules, and delivery to the
// contact listeners of the world's scene.
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactPostSolve.h"
#include "engine/physics/PhysicsContactPreSolve.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

#include <chipmunk/chipmunk.h>
#include <memory>

namespace engine {

// Chipmunk takes plain C function pointers, so these static members turn each call back into one
// on the world that installHandler stored as userData. As a friend of PhysicsWorld the struct can
// reach the private handlers.
struct PhysicsWorldCallbacks {
    static cpBool begin(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        return static_cast<PhysicsWorld*>(data)->onBegin(arbiter) ? cpTrue : cpFalse;
    }
    static cpBool preSolve(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        return static_cast<PhysicsWorld*>(data)->onPreSolve(arbiter) ? cpTrue : cpFalse;
    }
    static void postSolve(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        static_cast<PhysicsWorld*>(data)->onPostSolve(arbiter);
    }
    static void separate(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        static_cast<PhysicsWorld*>(data)->onSeparate(arbiter);
    }
};

void PhysicsWorld::installHandler() {
    // The default handler serves the pairs that have no handler for their own collision types.
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(_space);
    handler->beginFunc = PhysicsWorldCallbacks::begin;
    handler->preSolveFunc = PhysicsWorldCallbacks::preSolve;
    handler->postSolveFunc = PhysicsWorldCallbacks::postSolve;
    handler->separateFunc = PhysicsWorldCallbacks::separate;
    handler->userData = this;
}

void PhysicsWorld::collectListeners() {
    _listeners.clear();
    for (EventListenerPhysicsContact* listener : EventListenerPhysicsContact::all()) {
        if (!listener->isRegistered()) {
            continue;
        }
        const Node* node = listener->getSceneGraphNode();
        // A listener with no node hears the contacts of any scene's world; one tied to a node
        // hears just those of that node's scene.
        if (!node || node->getScene() == _scene) {
            // The RefPtr keeps the listener alive while the list is in use, even if a callback
            // lets go of it.
            _listeners.emplace_back(listener);
        }
    }
}

// The handlers ask this afresh before each listener's callback, because an earlier one may have
// removed a body or detached it from its node.
bool PhysicsWorld::visible(const PhysicsShape* a, const PhysicsShape* b) const {
    auto alive = [this](const PhysicsShape* s) {
        const PhysicsBody* body = s->getBody();
        return body && body->_world == this && !body->_removalPending && body->_node;
    };
    return !_shuttingDown && alive(a) && alive(b);
}

namespace {

void shapesOf(cpArbiter* arbiter, PhysicsShape*& a, PhysicsShape*& b) {
    cpShape* sa = nullptr;
    cpShape* sb = nullptr;
    cpArbiterGetShapes(arbiter, &sa, &sb);
    a = static_cast<PhysicsShape*>(cpShapeGetUserData(sa));
    b = static_cast<PhysicsShape*>(cpShapeGetUserData(sb));
}

// Each listener is called; the pair goes on only if none said no.
template <typename Call>
bool askAll(const std::vector<RefPtr<EventListenerPhysicsContact>>& listeners, Call call) {
    bool answer = true;
    for (const auto& listener : listeners) {
        if (listener->isListening()) {
            // The call stands left of &&, so a listener is asked even after another said no:
            // answers false then true call both and give false.
            answer = call(*listener) && answer;
        }
    }
    return answer;
}

} // namespace

bool PhysicsWorld::onBegin(cpArbiter* arbiter) {
    PhysicsShape* a = nullptr;
    PhysicsShape* b = nullptr;
    shapesOf(arbiter, a, b);
    if (!a || !b || !visible(a, b)) {
        return false;
    }
    // Collision needs both masks to agree, a report just one. With categories 1 and 2, a collision
    // mask of 2 on a and 0 on b does not collide, but a contact test of 2 on a still reports.
    // Chipmunk's own filter also lets through pairs that are merely listened for, so the exact
    // rule is applied here.
    const bool collides = (a->_category & b->_collision) && (b->_category & a->_collision);
    const bool reports = (a->_category & b->_contactTest) || (b->_category & a->_contactTest);
    if (!collides && !reports) {
        return false;
    }
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
    delete contact;
    contact = new PhysicsContact(this, a, b, collides, reports);
    cpArbiterSetUserData(arbiter, contact);
    // A silent pair keeps its contact as well: onPreSolve reads _collides from it and would refuse
    // the pair without one.
    if (!reports) {
        return true;
    }
    contact->enter(arbiter, PhysicsContact::EventCode::BEGIN);
    const bool accepted = askAll(_listeners, [&](EventListenerPhysicsContact& l) {
        // A missing callback or a pair no longer visible counts as yes here; the visible test
        // after the loop then settles the second case.
        return !l.onContactBegin || !visible(a, b) || l.onContactBegin(*contact);
    });
    contact->leave();
    contact->_accepted = accepted && visible(a, b);
    // A pair that is only heard, not solid, still begins: its pre-solve keeps it apart.
    return contact->_accepted;
}

bool PhysicsWorld::onPreSolve(cpArbiter* arbiter) {
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
    if (!contact || !contact->_accepted) {
        return false;
    }
    if (!visible(contact->_shapeA, contact->_shapeB)) {
        return false;
    }
    if (!contact->_reports) {
        return contact->_collides;
    }
    contact->enter(arbiter, PhysicsContact::EventCode::PRESOLVE);
    PhysicsContactPreSolve solve(arbiter);
    const bool ok = askAll(_listeners, [&](EventListenerPhysicsContact& l) {
        return !l.onContactPreSolve || !visible(contact->_shapeA, contact->_shapeB) ||
               l.onContactPreSolve(*contact, solve);
    });
    contact->leave();
    // A false answer skips the solver for the present substep; the pair is asked about again in
    // the next, unlike after a refused begin.
    return ok && contact->_collides && visible(contact->_shapeA, contact->_shapeB);
}

void PhysicsWorld::onPostSolve(cpArbiter* arbiter) {
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
    if (!contact || !contact->_reports || !visible(contact->_shapeA, contact->_shapeB)) {
        return;
    }
    // Runs once per substep in which the pair was solved, so with 3 substeps a listener can hear
    // of the same pair three times in one frame.
    contact->enter(arbiter, PhysicsContact::EventCode::POSTSOLVE);
    const PhysicsContactPostSolve solve(arbiter);
    for (const auto& listener : _listeners) {
        if (listener->isListening() && listener->onContactPostSolve &&
            visible(contact->_shapeA, contact->_shapeB)) {
            listener->onContactPostSolve(*contact, solve);
        }
    }
    contact->leave();
}

void PhysicsWorld::onSeparate(cpArbiter* arbiter) {
    // Ownership passes from the arbiter to the unique_ptr, so the contact is freed on each way
    // out, and a listener must not keep a pointer to it after this callback.
    std::unique_ptr<PhysicsContact> contact(
        static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter)));
    cpArbiterSetUserData(arbiter, nullptr);
    if (!contact || !contact->_reports) {
        return;
    }
    // Separate follows a refused begin too; it is not heard for shapes whose node has gone.
    contact->enter(arbiter, PhysicsContact::EventCode::SEPARATE);
    for (const auto& listener : _listeners) {
        if (listener->isListening() && listener->onContactSeparate &&
            visible(contact->_shapeA, contact->_shapeB)) {
            listener->onContactSeparate(*contact);
        }
    }
    contact->leave();
}

} // namespace engine
