// The camera that follows the hero and the parallax strips behind the map.
#include "actors/Player.h"
#include "engine/core/Log.h"
#include "engine/media/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/system/Director.h"
#include "game/GameScene.h"
#include "services/Utils.h"

#include <algorithm>
#include <cmath>

namespace {

struct StripSpec {
    float yOfHeight;     // share of the visible height
    float widthOfScreen; // share of the visible width
};
constexpr StripSpec kStrips[3] = {{0.4f, 1.5f}, {0.1f, 1.75f}, {-0.2f, 2.0f}};

} // namespace

void GameScene::addBackgrounds(const engine::Size& visible) {
    const char* images[3] = {kFarStrip, kMiddleStrip,
                             nearStripForLevel(Utils::sharedUtils()->currentLevel)};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* strip = engine::Sprite::create(images[i]);
        if (!strip) {
            engine::log("GameScene: background %s is missing", images[i]);
            // An empty sprite keeps the slot filled, because layoutBackgrounds uses the three
            // entries without a null check.
            strip = engine::Sprite::create();
        }
        strip->setAnchorPoint(engine::Vec2::ZERO);
        if (engine::Texture2D* texture = strip->getTexture()) {
            // Repeat wrapping lets layoutBackgrounds ask for a texture rectangle wider than the
            // image and get it tiled.
            texture->setTexParameters({engine::Texture2D::Filter::Nearest,
                                       engine::Texture2D::Wrap::Repeat,
                                       engine::Texture2D::Wrap::Repeat});
        }
        addChild(strip);
        backgrounds[i] = strip;
    }
    layoutBackgrounds(visible);
}

// Needs the three slots filled. It sets only height and width; the horizontal position belongs to
// updateCamera.
void GameScene::layoutBackgrounds(const engine::Size& visible) {
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* strip = backgrounds[i];
        strip->setPositionY(kStrips[i].yOfHeight * visible.height);
        if (engine::Texture2D* texture = strip->getTexture()) {
            strip->setTextureRect(engine::Rect(0.0f, 0.0f, kStrips[i].widthOfScreen * visible.width,
                                               static_cast<float>(texture->getPixelsHigh())));
        } else {
            // Without a texture the strip still gets its width, so the parallax sum in
            // updateCamera works on the same figures.
            strip->setContentSize(engine::Size(kStrips[i].widthOfScreen * visible.width, 0.0f));
        }
    }
}

// Gives the layer position that centres the hero, held back at the map's edges. With a visible
// width of 800, a scaled hero x of 1000 asks for -600, but a scaled map width of 1200 allows no
// less than -400. The caller must have checked player and map.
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
    // Rounding down keeps the layer on whole coordinates while it eases.
    worldLayer->setPosition(std::floor(at.x + (target.x - at.x) * kCameraEase),
                            std::floor(at.y + (target.y - at.y) * kCameraEase));

    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    const float mapWidth = mapPixelSize().width;
    // The width is the divisor below, so an empty map leaves the strips where they are.
    if (mapWidth <= 0.0f) {
        return;
    }
    for (engine::Sprite* strip : backgrounds) {
        if (strip) {
            // Follows the target, not the eased layer position. A strip 1200 wide on an 800 screen
            // has 400 to spare; with a target of -1000 on a map 2000 wide it moves to -200.
            strip->setPositionX((strip->getContentSize().width - visibleWidth) * target.x /
                                mapWidth);
        }
    }
}
