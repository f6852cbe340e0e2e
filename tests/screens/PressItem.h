#pragma once

#include "engine/core/Rect.h"
#include "engine/scene/Node.h"

namespace tolvane::test {

// The world point at the middle of a node's box, where a tap presses it.
inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
}

} // namespace tolvane::test
