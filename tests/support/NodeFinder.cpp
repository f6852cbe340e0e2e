/*
 * Walks a scene subtree in pre-order, testing each node before its children, and hands back raw
 * pointers to the matches. The tag and name lookups are only predicates passed to the same walk.
 */
#include "tests/support/NodeFinder.h"

namespace tolvane::test {

namespace {
void collect(engine::Node* node, const std::function<bool(engine::Node*)>& match,
             std::vector<engine::Node*>& out, bool firstOnly) {
    if (match(node)) {
        out.push_back(node);
        if (firstOnly) {
            return;
        }
    }
    for (engine::Node* child : node->getChildren()) {
        collect(child, match, out, firstOnly);
        // The return above leaves only the call that matched. Each caller up the recursion stops
        // here, so later siblings are not visited; this relies on out being empty at the start.
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}
} // namespace

engine::Node* findNode(engine::Node* root, const std::function<bool(engine::Node*)>& match) {
    if (!root) {
        return nullptr;
    }
    std::vector<engine::Node*> out;
    collect(root, match, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<engine::Node*> findAllNodes(engine::Node* root,
                                        const std::function<bool(engine::Node*)>& match) {
    std::vector<engine::Node*> out;
    if (root) {
        collect(root, match, out, false);
    }
    return out;
}

engine::Node* findByTag(engine::Node* root, int tag) {
    return findNode(root, [tag](engine::Node* n) { return n->getTag() == tag; });
}

engine::Node* findByName(engine::Node* root, const std::string& name) {
    return findNode(root, [&name](engine::Node* n) { return n->getName() == name; });
}

} // namespace tolvane::test
