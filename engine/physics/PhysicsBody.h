#pragma once

#include "engine/core/AffineTransform.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"

#include <vector>

struct cpBody;

namespace engine {

class Node;
class PhysicsWorld;

// A rigid body attached to one node. A dynamic body is moved by the world and writes its
// position (and rotation, when enabled) back to the node after each step; a body that is not
// dynamic is kinematic: it follows its node, and moving the node moves it.
class PhysicsBody : public Ref {
public:
    static PhysicsBody* create();
    static PhysicsBody* createBox(const Size& size,
                                  const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                  const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createCircle(float radius,
                                     const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                     const Vec2& offset = Vec2::ZERO);
    // A convex polygon; a concave outline is replaced by its convex hull.
    static PhysicsBody*
    createPolygon(const std::vector<Vec2>& points,
                  const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                  const Vec2& offset = Vec2::ZERO);
    static PhysicsBody*
    createPolygon(const Vec2* points, int count,
                  const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                  const Vec2& offset = Vec2::ZERO);
    // Edges are segments with rounded ends; border is their radius (half the thickness).
    static PhysicsBody*
    createEdgeSegment(const Vec2& a, const Vec2& b,
                      const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                      float border = 1.0f);
    static PhysicsBody*
    createEdgeChain(const std::vector<Vec2>& points,
                    const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                    float border = 1.0f);
    static PhysicsBody*
    createEdgeChain(const Vec2* points, int count,
                    const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                    float border = 1.0f);

    ~PhysicsBody() override;

    const std::vector<RefPtr<PhysicsShape>>& getShapes() const { return _shapes; }
    PhysicsShape* getFirstShape() const { return _shapes.empty() ? nullptr : _shapes[0].get(); }
    Node* getNode() const { return _node; }
    PhysicsWorld* getWorld() const { return _world; }

    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return _rotationEnabled; }
    void setGravityEnable(bool enable);
    bool isGravityEnabled() const { return _gravityEnabled; }
    // Overrides the mass the shapes' densities give; only dynamic bodies use it.
    void setMass(float mass);
    float getMass() const;

    // Velocities are in scene points per second; angular velocity in radians per second,
    // counter-clockwise.
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    void setAngularVelocity(float radiansPerSecond);
    float getAngularVelocity() const;
    void applyImpulse(const Vec2& impulse);
    void applyForce(const Vec2& force);
    void resetForces();

    // The masks of every shape at once; the getters read the first shape.
    void setCategoryBitmask(int bitmask);
    int getCategoryBitmask() const;
    void setCollisionBitmask(int bitmask);
    int getCollisionBitmask() const;
    void setContactTestBitmask(int bitmask);
    int getContactTestBitmask() const;

    // Where the shapes sit relative to the node's position. Setting it moves every shape by
    // the difference, all together (actors step out of collisions by moving it far away).
    void setPositionOffset(const Vec2& offset);
    const Vec2& getPositionOffset() const { return _positionOffset; }

    // The body's origin in scene coordinates, and its rotation in clockwise degrees.
    Vec2 getPosition() const;
    float getRotation() const;

private:
    friend class Node;
    friend class PhysicsWorld;
    friend class PhysicsShape;

    // How Chipmunk holds a body that is not dynamic: as a static body while it has not moved
    // (terrain stays in the static index, never re-indexed), as a kinematic one once it has.
    enum class Mode { NONE, STATIC, KINEMATIC, DYNAMIC };

    // The transform of the node's parent into the world's frame, with the rotation and
    // scale it carries (kept apart so that mirroring survives).
    struct ParentFrame {
        AffineTransform toFrame;
        float rotation = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
    };

    PhysicsBody();
    // Takes a shape fresh from new, with its one reference; false (and the shape is freed)
    // when a point is not finite.
    bool adoptShape(PhysicsShape* shape);

    void attachToNode(Node* node);
    void detachFromNode();

    // Chipmunk side (PhysicsBodyChipmunk.cpp).
    void createChipmunkObjects(Mode mode, const Vec2& position, float angle);
    void destroyChipmunkObjects();
    Mode wantedMode() const;
    void applyMode(Mode mode);
    void applyPendingChanges();
    void rebuildShapes();
    void updateMass();
    void updateShapeFilters();
    bool staticEligible() const;
    uint32_t combinedCategory() const;
    uint32_t combinedReach() const;

    // Node side (PhysicsBodySync.cpp).
    void syncFromNode(const ParentFrame& parent, float dt, bool frameChanged);
    void finishStep(const ParentFrame& parent);
    void placeAt(const Vec2& position, float angle);
    // A kinematic body stops carrying what stands on it.
    void stopMoving();

    std::vector<RefPtr<PhysicsShape>> _shapes;
    Node* _node = nullptr;
    PhysicsWorld* _world = nullptr;
    cpBody* _cpBody = nullptr;
    Mode _mode = Mode::NONE;

    bool _dynamic = true;
    bool _rotationEnabled = true;
    bool _gravityEnabled = true;
    float _mass = 0.0f; // 0: from the shapes' densities
    Vec2 _velocity;
    float _angularVelocity = 0.0f;
    Vec2 _positionOffset;

    // What the node looked like when the body was last placed or wrote back.
    bool _placed = false;
    AffineTransform _syncParent;
    Vec2 _syncPosition;
    float _syncRotation = 0.0f;
    float _syncScaleX = 1.0f;
    float _syncScaleY = 1.0f;
    // The world scale the shapes were built for.
    float _worldScaleX = 1.0f;
    float _worldScaleY = 1.0f;
    bool _shapesDirty = false;
    bool _modeDirty = false;
    // A kinematic body moving this step, and where the step must leave it.
    bool _moving = false;
    Vec2 _target;
    float _targetAngle = 0.0f;

    bool _reportedInvalid = false;

    // Set while the world is waiting for the end of a step to take the body out.
    bool _removalPending = false;
    size_t _worldIndex = 0;
};

} // namespace engine
