/*
 * Fills a rectangle with one colour. Each create overload ends in the three-argument
 * initWithColor, which lets Layer::init set the visible size, then replaces that size and splits
 * the colour into node colour and node opacity. During a visit, draw gets both back through its
 * state, already multiplied by cascading parents, so fading such a parent fades the fill.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/system/Director.h"

namespace engine {

namespace {
// Settles ownership of a fresh layer: a failed one has not been autoreleased yet, so it is deleted
// directly.
LayerColor* make(LayerColor* layer, bool ok) {
    if (ok) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}
} // namespace

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    return make(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return make(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return make(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would reach LayerColor::init, which leads back
    // here without end.
    if (!Layer::init()) {
        return false;
    }
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, _contentSize.height));
}
void LayerColor::changeHeight(float height) {
    setContentSize(Size(_contentSize.width, height));
}
void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& toWorld, const DrawState& state) {
    if (state.opacity == 0) {
        return;
    }
    renderer.fillRect(toWorld, Rect(Vec2::ZERO, _contentSize), Color4B(state.color, state.opacity));
}

std::string LayerColor::getDescription() const {
    return "LayerColor";
}

} // namespace engine
