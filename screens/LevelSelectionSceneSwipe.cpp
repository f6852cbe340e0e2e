// Turning the level map's pages with a horizontal swipe.
#include "engine/input/Touch.h"
#include "engine/scene/MenuItemSprite.h"
#include "screens/LevelSelectionScene.h"
#include "services/Utils.h"

// Returning true claims the touch, so that its moves and its end are reported here.
bool LevelSelectionScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    strokeStartPoint = touch->getLocation();
    lastTouchPoint = strokeStartPoint;
    strokeStartTime = Utils::hiresTime();
    return true;
}

void LevelSelectionScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 now = touch->getLocation();
    // A stroke that turns back counts only from where it turned.
    if ((now.x - lastTouchPoint.x) * (lastTouchPoint.x - strokeStartPoint.x) < 0.0f) {
        // From 100 to 200 and back to 180 the product is -20 x 100, so the stroke starts afresh at
        // 180, with a new time.
        strokeStartPoint = now;
        strokeStartTime = Utils::hiresTime();
    }
    lastTouchPoint = now;
    moved = true;
}

void LevelSelectionScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // A stroke to the left turns forward. A hidden arrow marks the first or last page, so there
    // the swipe makes no sound and rebuilds nothing.
    if (moved && Utils::hiresTime() - strokeStartTime > kMinStrokeSeconds) {
        if (touch->getLocation().x - strokeStartPoint.x < 0.0f) {
            if (nextArrow->isVisible()) {
                menuPressed(kCodeNext);
            }
        } else if (previousArrow->isVisible()) {
            menuPressed(kCodePrevious);
        }
    }
    moved = false;
}
