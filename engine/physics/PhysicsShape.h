#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"

#include <cstdint>
#include <vector>

struct cpShape;

namespace engine {

class PhysicsBody;

// One collision shape of a body. Its geometry is kept in the node's own units, relative to the
// body's origin (the node's position), and mapped through the node's world scale whenever the
// body is placed, so the Chipmunk shape always matches what is drawn.
class PhysicsShape : public Ref {
public:
    enum class Type { CIRCLE, BOX, POLYGON, EDGESEGMENT };

    static constexpr uint32_t ALL_BITS = 0xffffffffu;

    Type getType() const { return _type; }
    PhysicsBody* getBody() const { return _body; }

    const PhysicsMaterial& getMaterial() const { return _material; }
    void setMaterial(const PhysicsMaterial& material);
    float getDensity() const { return _material.density; }
    void setDensity(float density);
    float getRestitution() const { return _material.restitution; }
    void setRestitution(float restitution);
    float getFriction() const { return _material.friction; }
    void setFriction(float friction);

    // A pair collides when each one's category meets the other's collision mask; the contact
    // listeners hear of it when either one's category meets the other's contact-test mask.
    int getCategoryBitmask() const { return static_cast<int>(_category); }
    void setCategoryBitmask(int bitmask);
    int getCollisionBitmask() const { return static_cast<int>(_collision); }
    void setCollisionBitmask(int bitmask);
    int getContactTestBitmask() const { return static_cast<int>(_contactTest); }
    void setContactTestBitmask(int bitmask);

    // Geometry before the node's scale: polygon corners, the two ends of an edge, or a
    // circle's centre; plus the circle's radius or the edge's half thickness.
    const std::vector<Vec2>& getPoints() const { return _points; }
    float getRadius() const { return _radius; }
    // The bounds of the shape as the world holds it, in scene coordinates.
    Rect getBoundingBox() const;

    ~PhysicsShape() override;

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;

    PhysicsShape(Type type, std::vector<Vec2> points, float radius,
                 const PhysicsMaterial& material);
    void filterChanged();
    void materialChanged();

    Type _type;
    PhysicsBody* _body = nullptr;
    std::vector<Vec2> _points;
    float _radius = 0.0f;
    PhysicsMaterial _material;
    uint32_t _category = ALL_BITS;
    uint32_t _collision = ALL_BITS;
    uint32_t _contactTest = 0;
    cpShape* _cpShape = nullptr;
};

} // namespace engine
