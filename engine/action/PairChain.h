#pragma once

#include "engine/action/FiniteTimeAction.h"

#include <vector>

namespace engine {

// Sequence and Spawn hold two actions each; a longer list becomes a left-leaning chain of
// pairs, ((a, b), c) and so on. Null entries are skipped; a single action is paired with
// `pad()`, and an empty list gives null.
template <typename Pair, typename MakePad>
Pair* chainPairs(const std::vector<FiniteTimeAction*>& list, MakePad pad) {
    std::vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* action : list) {
        if (action) {
            actions.push_back(action);
        }
    }
    if (actions.empty()) {
        return nullptr;
    }
    if (actions.size() == 1) {
        return Pair::createWithTwoActions(actions[0], pad());
    }
    Pair* chain = Pair::createWithTwoActions(actions[0], actions[1]);
    for (size_t i = 2; i < actions.size(); ++i) {
        chain = Pair::createWithTwoActions(chain, actions[i]);
    }
    return chain;
}

} // namespace engine
