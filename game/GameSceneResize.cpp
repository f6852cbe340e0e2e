// The level scene on a desktop whose window changes size: laid out again as at its creation,
// for the new visible size, so no black band shows at the new edges and the HUD keeps to its
// corners.
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/system/VisibleSizeFollower.h"
#include "game/GameScene.h"

#include <cmath>

void GameScene::followVisibleSize() {
    sizeFollower = std::make_unique<engine::VisibleSizeFollower>(
        [this](const engine::Size& visible) { layoutForVisibleSize(visible); });
}

void GameScene::layoutForVisibleSize(const engine::Size& visible) {
    setContentSize(visible);
    if (worldLayer) {
        worldLayer->setContentSize(visible);
    }
    if (sky) {
        sky->setContentSize(visible);
    }
    layoutBackgrounds(visible);
    hud_.layout(visible);
    controls_.layout(visible);
    drawIrisDot(visible);
    // A paused level runs no frame to move its camera: it is put where the frames would take
    // it, so a wider window does not show past the map's edge meanwhile.
    if (player && map) {
        const engine::Vec2 target = cameraTarget();
        worldLayer->setPosition(std::floor(target.x), std::floor(target.y));
        updateCamera();
    }
}
