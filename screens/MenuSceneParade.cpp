// The enemy parade: now and then one walker of a kind crosses the cave behind the hero.
#include "engine/action/Actions.h"
#include "engine/action/Animate.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "screens/FrameAnimation.h"
#include "screens/MenuScene.h"
#include "services/Utils.h"

#include <cstdio>

namespace {

struct Walker {
    const char* frames; // printf pattern, numbered from 1
    int count;
    // Seconds for the whole path of 2.8 window widths, so a walker moves faster in a wider window.
    float crossingSeconds;
};

// Index = kind; kinds 0 and 12 send nobody.
constexpr Walker kWalkers[] = {
    {nullptr, 0, 0.0f},
    {"balance_walk_sx_%02d.png", 24, 25.0f},
    {"brakk_walk_%02d.png", 23, 25.0f},
    {"tuffle_walk_%02d.png", 12, 25.0f},
    {"dulvo_walk_%02d.png", 22, 25.0f},
    {"frog_walk_%02d.png", 15, 25.0f},
    {"wyssa_walk_%02d.png", 23, 45.0f},
    {"goose_walk_%02d.png", 12, 25.0f},
    {"mebbin_run_%02d.png", 8, 15.0f},
    {"policeman_walk_%02d.png", 18, 35.0f},
    {"plinna_walk_%02d.png", 11, 35.0f},
    {"korrel_walk_%02d.png", 22, 25.0f},
};
// Also the upper bound of the draw and one past the last index of kWalkers (11), so this kind has
// to be turned away before the table is read.
constexpr int kLastKind = 12;
constexpr int kBusyWaitSeconds = 3; // a kind already walking
constexpr int kMinWaitSeconds = 3;  // plus 0 to 3
constexpr int kExtraWaitSeconds = 3;
constexpr float kFrameSeconds = 0.05f;
constexpr float kStartOfWidths = 1.4f;
constexpr float kRightY = 170.0f; // points
constexpr float kLeftY = 165.0f;
constexpr int kRightZ = 5;
constexpr int kLeftZ = 6;

} // namespace

void MenuScene::updateParade(float dt) {
    paradeTimer -= dt;
    if (paradeTimer >= 0.0f) {
        return;
    }
    // The draws come in a fixed order, wait, kind and then direction, which a scripted paradeDraw
    // has to follow. The wait comes to 3 to 6 seconds.
    auto draw = paradeDraw ? paradeDraw : Utils::randVal;
    paradeTimer = static_cast<float>(kMinWaitSeconds + draw(0, kExtraWaitSeconds));
    const int kind = draw(0, kLastKind);
    // A walker's tag is its kind, and the cast passes over children of other types that carry the
    // same number. A busy kind ends the step before a direction is drawn.
    for (engine::Node* child : getChildren()) {
        if (child->getTag() == kind && dynamic_cast<engine::Sprite*>(child) != nullptr) {
            paradeTimer = static_cast<float>(kBusyWaitSeconds);
            return;
        }
    }
    const int direction = draw(0, 1);
    if (kind == 0 || kind == kLastKind) {
        return;
    }
    sendWalker(kind, direction == 1);
}

void MenuScene::sendWalker(int kind, bool fromRight) {
    const Walker& walker = kWalkers[kind];
    const float w = engine::Director::getInstance()->getVisibleSize().width;
    char name[64];
    std::snprintf(name, sizeof name, walker.frames, 1);
    engine::Sprite* sprite = Utils::createSprite(name);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    sprite->setTag(kind);
    // The sign sets the starting edge, the mirroring and, through the scale, the way cross sends
    // the walker. At a width of 320 a walker from the left starts at -448 with scale -1.
    const float side = fromRight ? 1.0f : -1.0f;
    const float y = fromRight ? kRightY : kLeftY;
    sprite->setScale(side, 1.0f);
    sprite->setPosition(side * kStartOfWidths * w, y);
    addChild(sprite, fromRight ? kRightZ : kLeftZ);
    sprite->runAction(engine::RepeatForever::create(
        engine::Animate::create(frameAnimation(walker.frames, walker.count, kFrameSeconds))));
    cross(sprite, side * kStartOfWidths * w, walker.crossingSeconds);
}

void MenuScene::cross(engine::Node* walker, float fromX, float seconds) {
    // Ends a crossing begun for the old width; the frame animation does not carry this tag and
    // runs on.
    walker->stopActionByTag(kWalkTag);
    walker->setPositionX(fromX);
    // A walker from the right is drawn unmirrored and heads left.
    const float toX = -walker->getScaleX() * kStartOfWidths * paradeWidth_;
    // RemoveSelf takes the walker out of the children, which frees its kind for updateParade.
    engine::Action* walk = engine::Sequence::create(
        {engine::MoveTo::create(seconds, engine::Vec2(toX, walker->getPositionY())),
         engine::RemoveSelf::create()});
    walk->setTag(kWalkTag);
    walker->runAction(walk);
}

void MenuScene::stretchParade(const engine::Size& visible) {
    const float before = paradeWidth_;
    paradeWidth_ = visible.width;
    // The first call only records the width, which cross needs for its target.
    if (before <= 0.0f || before == paradeWidth_) {
        return;
    }
    // Each walker keeps the share of its crossing still to go, at the new width.
    const float stretch = paradeWidth_ / before;
    for (engine::Node* child : getChildren()) {
        const int kind = child->getTag();
        if (kind <= 0 || kind >= kLastKind || !child->getActionByTag(kWalkTag)) {
            continue;
        }
        const float x = child->getPositionX();
        const float facing = child->getScaleX(); // 1 for walkers from the right
        // Falls from 1 to 0 for walkers from the right and rises from -1 to 0 for the others, so
        // the factor facing makes the time positive. From width 320 to 480, a walker from the
        // right at 224 has (224 + 448) / 896 = 0.75 left: it moves to 336 and gets 18.75 of 25
        // seconds.
        const float left =
            (x + facing * kStartOfWidths * before) / (2.0f * kStartOfWidths * before);
        cross(child, x * stretch, kWalkers[kind].crossingSeconds * facing * left);
    }
}
