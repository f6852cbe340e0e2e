// The camera that follows the hero and the parallax strips behind the map.
#include "actors/Player.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/system/Director.h"
#include "game/GameScene.h"

#include <algorithm>
#include <cmath>

engine::Vec2 GameScene::cameraTarget() const {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 p = player->getPosition();
    const engine::Size mapSize = mapPixelSize();
    // The second bound wins, so a map smaller than the screen is pinned to its far edge.
    float tx = visible.width / 2.0f - kMapScale * p.x;
    tx = std::min(tx, 0.0f);
    tx = std::max(tx, visible.width - kMapScale * mapSize.width);
    float ty = visible.height / 2.0f - kMapScale * p.y;
    ty = std::min(ty, 0.0f);
    ty = std::max(ty, visible.height - kMapScale * mapSize.height);
    return {tx, ty};
}

void GameScene::updateCamera() {
    if (!player || !map) {
        return;
    }
    const engine::Vec2 target = cameraTarget();
    // Half the remaining distance each frame, whatever the frame time.
    const engine::Vec2 at = worldLayer->getPosition();
    worldLayer->setPosition(std::floor(at.x + (target.x - at.x) * kCameraEase),
                            std::floor(at.y + (target.y - at.y) * kCameraEase));

    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    const float mapWidth = mapPixelSize().width;
    if (mapWidth <= 0.0f) {
        return;
    }
    for (engine::Sprite* strip : backgrounds) {
        if (strip) {
            strip->setPositionX((strip->getContentSize().width - visibleWidth) * target.x /
                                mapWidth);
        }
    }
}
