/*
 * Assembles an actor from three sprites: its own frame, a ball and a flipped copy of that ball.
 * Both balls hang in a clipping node the size of one ball, itself a child of the actor, so they
 * move with it. If any sprite is missing, creation yields null.
 */
#include "actors/StumpingEnemy.h"

namespace {

constexpr const char* kBallFrame = "ball.png";
const engine::Vec2 kClipAnchor(0.5f, 0.05f); // the ball's foot sits on the shadow

} // namespace

StumpingEnemy* StumpingEnemy::createActor(int kind, const std::string& frame) {
    StumpingEnemy* enemy = setUpActor(new StumpingEnemy(), kind, frame, nullptr);
    if (!enemy) {
        return nullptr;
    }
    enemy->ball = engine::Sprite::createWithSpriteFrameName(kBallFrame);
    enemy->ballMirror = engine::Sprite::createWithSpriteFrameName(kBallFrame);
    if (!enemy->ball || !enemy->ballMirror) {
        return nullptr; // autoreleased: the pool takes it
    }
    enemy->ball->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    enemy->ball->setPosition(0.0f, 0.0f);

    // Upside down and standing on the ball's top edge.
    enemy->ballMirror->setScale(1.0f, -1.0f);
    enemy->ballMirror->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    // The flip turns about the sprite's top edge, so for a ball of height h the mirror fills h to
    // 2h. The clipping region covers 0 to h, so at first only the upright ball shows.
    enemy->ballMirror->setPosition(0.0f, enemy->ballMirror->getContentSize().height);

    const engine::Size ballSize = enemy->ball->getContentSize();
    enemy->clipNode = engine::ClippingRectangleNode::create();
    enemy->clipNode->setContentSize(ballSize);
    enemy->clipNode->setAnchorPoint(kClipAnchor);
    enemy->clipNode->setClippingRegion(engine::Rect(0.0f, 0.0f, ballSize.width, ballSize.height));
    enemy->clipNode->addChild(enemy->ball);
    enemy->clipNode->addChild(enemy->ballMirror);
    enemy->clipNode->setVisible(true);
    enemy->addChild(enemy->clipNode);
    return enemy;
}

void StumpingEnemy::Hit() {}
