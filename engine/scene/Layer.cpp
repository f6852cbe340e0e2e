/*
 * Makes a container the size of the visible area whose position places its bottom-left corner,
 * while the centred anchor remains the pivot for scale and rotation.
 */
#include "engine/scene/Layer.h"

#include "engine/system/Director.h"

namespace engine {

Layer* Layer::create() {
    Layer* layer = new Layer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

std::string Layer::getDescription() const {
    return "Layer";
}

} // namespace engine
