/*
 * Builds the full-screen ad layer in two steps: create() allocates it, then initWith() sizes it to
 * the visible area, adds the caption and registers the touch listener that reports taps. A caller
 * gets an autoreleased overlay, which it must retain to keep, or null when the layer could not be
 * set up.
 */
#include "platform/desktop/AdOverlay.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/system/Director.h"

namespace {
constexpr float kCaptionSize = 48.0f; // points
constexpr const char* kCaptionFont = "fonts/Blogger_Sans-Bold.otf";
} // namespace

AdOverlay* AdOverlay::create(const char* caption, std::function<void()> onTap) {
    auto* overlay = new AdOverlay();
    if (overlay->initWith(caption, std::move(onTap))) {
        overlay->autorelease();
        return overlay;
    }
    // Not handed to autorelease yet, so the failed overlay is still owned here and deleted
    // directly.
    delete overlay;
    return nullptr;
}

bool AdOverlay::initWith(const char* caption, std::function<void()> onTap) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    if (!engine::LayerColor::initWithColor(engine::Color4B(10, 10, 20, 235), visible.width,
                                           visible.height)) {
        return false;
    }
    setPosition(director->getVisibleOrigin());
    caption_ = caption;
    onTap_ = std::move(onTap);

    // If no label can be made, the overlay still goes up and takes taps, just without its caption.
    if (engine::Label* label = engine::Label::createWithTTF(caption_, kCaptionFont, kCaptionSize)) {
        label->setPosition(visible.width / 2, visible.height / 2);
        addChild(label);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims a touch wherever it lands, so a tap anywhere on the screen ends in onTouchEnded.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        // The network removes this overlay; keep the callback alive while it runs.
        std::function<void()> tap = onTap_;
        if (tap) {
            tap();
        }
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}
