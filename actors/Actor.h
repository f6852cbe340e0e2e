#pragma once

#include "actors/AnimRow.h"
#include "engine/action/Animation.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Sprite.h"

#include <array>
#include <string>
#include <vector>

// Every object a level places or spawns: an animated sprite with a table of animation slots
// and a fixed set of numeric members whose meaning depends on `kind`. Behaviour lives in the
// level scene, which reads and writes the members each frame.
class Actor : public engine::Sprite {
public:
    static constexpr int kSlotCount = 21;
    static constexpr int kAnimTag = 777;      // every animation action, and a pending sequence
    static constexpr int kDeathSlot = 2;      // once started, never replaced (the death lock)
    static constexpr int kMaxFrameName = 100; // characters, with the terminator
    static constexpr float kFacingDeadBand = 0.01f;      // points per second
    static constexpr float kOutOfPlayOffsetY = -5000.0f; // points below the actor
    static constexpr int kLoopForever = -1;
    static constexpr int kLoopOnce = 1;

    // Null when the engine sprite cannot be set up; so is every actor class's createActor.
    static Actor* createActor(int kind, const std::string& frame);

    // The common set-up after construction: first frame, centred anchor, origin, kind, empty
    // slots, recordType and currentAnim 0, step -99.
    void initActor(int kind, const std::string& frame);

    // Frames first..last of a printf-style pattern with one integer conversion ("%02d").
    // first > last gives no frames, so the slot ends up empty. Names of 100 characters or
    // more are left out, and a pattern with any other conversion is refused (a log line each).
    void loadAnim(int slot, const std::string& pattern, int first, int last, float delay, int loops,
                  bool restore);
    // Exactly these frames, in order; a frame the cache does not know is left out, with a
    // log line. A list with no known frame leaves the slot empty.
    void loadAnim(int slot, const std::vector<std::string>& frames, float delay, int loops,
                  bool restore);
    // Loads every row of a table, in order (the enemy classes).
    void loadAnims(const std::vector<AnimRow>& table);
    // Empties one slot (slot out of range: nothing).
    void clearAnim(int slot);

    void startAnim(int slot);
    // Slot first, then after one pass of it, slot then (as startAnim).
    void startAnimSequence(int first, int then);
    // Seconds of one pass; 0 for an empty slot or a slot out of range.
    float getAnimDuration(int slot) const;
    engine::Animation* getAnim(int slot) const;

    // Moves the physics shape 5000 points down, out of reach; the sprite stays put.
    void invalidateCollisions();
    void restoreCollisions();
    void startBullet(const engine::Vec2& velocity);

    // Mirrors the sprite to face the way its body moves. The dt is not used.
    void update(float dt) override;

    virtual void Pause();
    virtual void Resume();
    // Gives up one reference; an actor only its parent holds leaves the parent instead.
    virtual void onDestroy();

    // Members, in the order the level code knows them. Unset ones start at zero.
    std::array<engine::RefPtr<engine::Animation>, kSlotCount> anims;
    engine::Vec2 pointA;
    engine::Vec2 pointB;
    engine::Vec2 bodyOffset;
    int kind = 0;
    int recordType = 0;
    int currentAnim = 0;
    int speed = 0;         // points per second along the path; the sign is the direction
    float pathPos = 0.0f;  // fraction 0..1, or points along a closed path
    engine::Vec2 velocity; // projectile flight, points per second
    float lifeTime = 0.0f; // seconds
    int hitPoints = 0;
    int amount = 0;
    int waypointIndex = 0;
    int active = 0;
    int phase = 0;
    float fireTimer = 0.0f; // twentieths of a second
    int cycleTime = 0;      // twentieths of a second; -1 = does not cycle
    float cycleTimer = 0.0f;
    int breakDelay = 0;
    int breakArmed = 0;
    float breakTimer = 0.0f;
    int step = 0;
    float stepTimer = 0.0f;                                 // seconds
    engine::RefPtr<engine::ClippingRectangleNode> clipNode; // stamping ball only

    std::string getDescription() const override;

protected:
    Actor() = default;

    // Constructs-and-sets-up for the factories: null (object destroyed) when the sprite
    // cannot be set up; otherwise autoreleased, initActor run and the table loaded.
    template <typename T>
    static T* setUpActor(T* actor, int kind, const std::string& frame,
                         const std::vector<AnimRow>* table);

private:
    bool validSlot(int slot, const char* what) const;
    void runAnim(int slot);
};

template <typename T>
T* Actor::setUpActor(T* actor, int kind, const std::string& frame,
                     const std::vector<AnimRow>* table) {
    if (!actor->init()) {
        delete actor;
        return nullptr;
    }
    actor->autorelease();
    actor->initActor(kind, frame);
    if (table) {
        actor->loadAnims(*table);
    }
    return actor;
}
