#pragma once

#include "engine/core/AffineTransform.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicsBody.h"

#include <array>
#include <cstdint>
#include <vector>

struct cpArbiter;
struct cpSpace;

namespace engine {

class EventListenerPhysicsContact;
class Node;
class PhysicsContact;
class PhysicsShape;
class Scene;

// The physics world of a scene, on Chipmunk. It works in scene coordinates (points, y up):
// before each step every body is placed from its node's world transform, and after it the
// dynamic bodies write back into their nodes.
//
// Internally Chipmunk's coordinates are those of the scene shifted by the world position of
// the deepest node that holds every body (the level's map): moving a camera layer above it
// changes nothing inside Chipmunk, so static terrain is never re-indexed for it. Contact
// points and body positions are shifted back before anyone sees them.
class PhysicsWorld : public Ref {
public:
    static constexpr float DEFAULT_GRAVITY_Y = -980.0f;

    static PhysicsWorld* create(Scene* scene);
    ~PhysicsWorld() override;

    void setGravity(const Vec2& gravity);
    const Vec2& getGravity() const { return _gravity; }
    // The frame's time is split into this many equal Chipmunk steps.
    void setSubsteps(int substeps);
    int getSubsteps() const { return _substeps; }
    // Scales time; 0 stops the world (no stepping, no callbacks).
    void setSpeed(float speed);
    float getSpeed() const { return _speed; }

    // One frame: place the bodies, step, write back, then apply what callbacks asked for.
    void step(float dt);

    Scene* getScene() const { return _scene; }
    std::vector<PhysicsBody*> getAllBodies() const;
    // The shapes under a point in scene coordinates.
    std::vector<PhysicsShape*> getShapesAtPoint(const Vec2& point) const;
    // True inside step(): changes to bodies and shapes then wait for the step to end.
    bool isLocked() const { return _locked; }

    // Called by nodes (NodePhysics.cpp) and bodies.
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    void bodyChanged(PhysicsBody* body);
    // Where the Chipmunk origin lies in the scene right now.
    Vec2 frameOrigin() const;
    Vec2 toScene(double x, double y) const;
    void noteFilter(uint32_t category, uint32_t contactTest);
    uint32_t listenersOf(uint32_t category) const;
    void staticAdmitted(uint32_t category, uint32_t reach);
    bool staticAllowed(uint32_t category, uint32_t reach) const;
    cpSpace* getSpace() const { return _space; }

private:
    explicit PhysicsWorld(Scene* scene);

    enum class PendingKind { ADD, REMOVE, UPDATE };
    struct Pending {
        PendingKind kind;
        RefPtr<PhysicsBody> body;
    };

    // PhysicsWorldFrame.cpp
    void updateFrame();
    Node* commonAncestor() const;
    void noteNewBody(const PhysicsBody* body);
    // Valid until the next call.
    const PhysicsBody::ParentFrame& parentFrame(const Node* parent);
    PhysicsBody::ParentFrame computeParentFrame(const Node* parent) const;
    void clearParentCache();

    bool inWorld(const PhysicsBody* body) const;
    void insertBody(PhysicsBody* body);
    void eraseBody(PhysicsBody* body);
    void applyPending();
    void refreshFilters();

    // PhysicsWorldContacts.cpp
    void installHandler();
    void collectListeners();
    bool visible(const PhysicsShape* a, const PhysicsShape* b) const;
    bool onBegin(cpArbiter* arbiter);
    bool onPreSolve(cpArbiter* arbiter);
    void onPostSolve(cpArbiter* arbiter);
    void onSeparate(cpArbiter* arbiter);
    friend struct PhysicsWorldCallbacks;

    Scene* _scene;
    cpSpace* _space = nullptr;
    Vec2 _gravity{0.0f, DEFAULT_GRAVITY_Y};
    int _substeps = 1;
    float _speed = 1.0f;
    bool _locked = false;
    bool _shuttingDown = false;

    std::vector<RefPtr<PhysicsBody>> _bodies;
    std::vector<Pending> _pending;
    std::vector<RefPtr<EventListenerPhysicsContact>> _listeners;

    // The frame: the node whose world position is Chipmunk's origin, and the part of its
    // world transform that is not translation. Not retained (it may be the scene, which owns
    // the world); it is an ancestor of every body's node, so it lives while any body does.
    Node* _frameNode = nullptr;
    bool _frameChanged = true;
    AffineTransform _frameLinear;
    float _frameRotation = 0.0f;
    float _frameScaleX = 1.0f;
    float _frameScaleY = 1.0f;
    Vec2 _frameOriginAtStep;
    struct CachedParent {
        const Node* node = nullptr;
        PhysicsBody::ParentFrame frame;
    };
    std::array<CachedParent, 8> _parentCache{};
    size_t _parentCacheNext = 0;
    size_t _parentCacheHit = 0;
    PhysicsBody::ParentFrame _rootFrame;

    // For each category bit, the categories whose contact-test masks include it: those must
    // pass Chipmunk's filter even where the masks alone would not let them.
    std::array<uint32_t, 32> _listenersOfBit{};
    bool _filtersDirty = false;
    // Categories and masks of the bodies held as static, which must never need each other.
    uint32_t _staticCategories = 0;
    uint32_t _staticReach = 0;
};

} // namespace engine
