#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Node;
class PhysicsContact;
class PhysicsContactPostSolve;
class PhysicsContactPreSolve;
} // namespace engine

class Actor;
class GameScene;

// The contact rules: what happens when the hero (or a projectile) begins to touch something,
// decided once per contact, by family: terrain (floors, walls, deadly zones, the map border,
// conveyors), riding platforms, projectiles, and the record actors (enemies and stomps,
// hazards, items, power-ups, the checkpoint and the exit flag).
class ContactRules {
public:
    explicit ContactRules(GameScene& scene) : scene_(scene) {}

    // The four physics callbacks. Begin answers whether the two shapes collide.
    bool onContactBegin(engine::PhysicsContact& contact);
    bool onContactPreSolve(engine::PhysicsContact& contact, engine::PhysicsContactPreSolve& solve);
    void onContactPostSolve(engine::PhysicsContact& contact,
                            const engine::PhysicsContactPostSolve& solve);
    void onContactSeparate(engine::PhysicsContact& contact);

    // The hero touches a floor: one-way, from above only.
    bool floorContact(const engine::Node* floor);
    // The hero touches a record actor (category 32), by the actor's kind.
    bool actorContact(Actor* actor);

    // Takes an item out of the level (a picked item, a spent projectile).
    static void removeFromLevel(engine::Node* node);

private:
    // The hero touches a category; `other` owns the shape of the larger category.
    bool heroContact(int category, engine::Node* other, engine::PhysicsContact& contact);
    bool projectileContact(engine::Node* projectile);
    bool attachToPlatform(engine::Node* other, engine::PhysicsContact& contact);
    bool checkpointContact(Actor* fries);
    bool enemyContact(Actor* enemy);
    void stomp(Actor* enemy);
    bool hazardContact(Actor* hazard);
    bool powerUpContact(Actor* item, int look, int64_t seconds);
    bool treasureContact(Actor* treasure);
    // True when the hero is not harmed: the star or an ongoing death; the viking helmet saves
    // him too, and starts its two seconds of blinking.
    bool isProtected();
    // A death decided here: the analytics line with what killed him, then the level's lostLife.
    void die(const std::string& cause);

    GameScene& scene_;
};
