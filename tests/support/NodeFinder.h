#pragma once

#include "engine/core/Rect.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace tolvane::test {

// The world point at the middle of a node's box, where a tap presses it.
inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
}

// Searches a subtree (the root included), depth first in child order.
engine::Node* findNode(engine::Node* root, const std::function<bool(engine::Node*)>& match);
std::vector<engine::Node*> findAllNodes(engine::Node* root,
                                        const std::function<bool(engine::Node*)>& match);
engine::Node* findByTag(engine::Node* root, int tag);
engine::Node* findByName(engine::Node* root, const std::string& name);

template <typename T> T* findByType(engine::Node* root) {
    return static_cast<T*>(
        findNode(root, [](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
}

template <typename T> std::vector<T*> findAllByType(engine::Node* root) {
    std::vector<T*> out;
    for (engine::Node* n :
         findAllNodes(root, [](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; })) {
        out.push_back(static_cast<T*>(n));
    }
    return out;
}

} // namespace tolvane::test
