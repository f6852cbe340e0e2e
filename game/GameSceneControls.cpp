// The hero's body and the input handlers of the level scene.
#include "actors/PhysicsCategory.h"
#include "actors/Player.h"
#include "engine/media/SpriteFrame.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/GameScene.h"

#include <vector>

namespace {

constexpr engine::PhysicsMaterial kHeroMaterial{10.0f, 0.0f, 0.7f};

// The hero's outline as shares of his content size, around the body's centre.
constexpr engine::Vec2 kHeroOutline[] = {{0.15f, 0.05f},  {0.225f, 0.3f},  {0.125f, 0.75f},
                                         {-0.05f, 0.75f}, {-0.125f, 0.3f}, {-0.025f, 0.05f}};
constexpr float kHeroShiftX = -0.35f; // of the width
constexpr float kHeroShiftY = -0.25f; // of the height

} // namespace

void GameScene::createPlayerBody(bool dynamic) {
    if (!player) {
        return;
    }
    const engine::Size size = player->getContentSize();
    std::vector<engine::Vec2> points;
    points.reserve(std::size(kHeroOutline));
    for (const auto& p : kHeroOutline) {
        points.emplace_back(p.x * size.width, p.y * size.height);
    }
    engine::Vec2 trim;
    if (engine::SpriteFrame* frame = player->getSpriteFrame()) {
        trim = frame->getOffset();
    }
    // The y of the trim offset enters turned round, as the hero's frames were laid out.
    const engine::Vec2 offset(trim.x + kHeroShiftX * size.width,
                              kHeroShiftY * size.height - trim.y);
    engine::PhysicsBody* body = engine::PhysicsBody::createPolygon(points, kHeroMaterial, offset);
    if (!body) {
        return;
    }
    body->setGravityEnable(true);
    body->setRotationEnable(false);
    body->setDynamic(dynamic);
    body->setCategoryBitmask(PhysicsCategory::Hero);
    body->setCollisionBitmask(PhysicsCategory::kHeroMask);
    body->setContactTestBitmask(PhysicsCategory::kHeroMask);
    player->setPhysicsBody(body);
}

bool GameScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // The scene claims every touch; the control schemes come with the hero's movement.
    onTouchMoved(touch, event);
    return true;
}

void GameScene::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void GameScene::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
