/*
 * Keeps one element per target, holding its actions, and steps them in update. The vector gives
 * the stepping order and owns the elements, while the map finds them by target. Removal empties
 * slots and marks an element dead once nothing is left in it; purge later compacts both
 * structures. While _updating is set, purging waits, so indices and element pointers stay valid
 * even when an action changes the manager from inside its step.
 */
#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

struct ActionManager::Element {
    RefPtr<Node> target;
    // Removed actions leave a null slot until the next purge.
    std::vector<RefPtr<Action>> actions;
    // Number of non-null slots in actions, which can be lower than its size until the purge.
    size_t liveCount = 0;
    bool paused = false;
    bool dead = false;
};

// Defined here because destroying the vector of unique_ptr needs the complete Element type.
ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Released outside the structures: a target's destructor calls back in.
    auto elements = std::move(_elements);
    // With the map empty, a callback that looks up its target finds nothing and returns.
    _byTarget.clear();
    elements.clear();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

ActionManager::Element* ActionManager::findOrCreate(Node* target, bool paused) {
    if (Element* element = find(target)) {
        if (!element->dead) {
            return element;
        }
        // Emptied during this update; bring it back rather than making a second one.
        element->dead = false;
        element->paused = paused;
        return element;
    }
    auto element = std::make_unique<Element>();
    element->target = target;
    element->paused = paused;
    Element* raw = element.get();
    _elements.push_back(std::move(element));
    // The raw pointer stays good when _elements grows, since only the unique_ptr moves and not the
    // Element.
    _byTarget[target] = raw;
    return raw;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    Element* element = findOrCreate(target, paused);
    for (const auto& a : element->actions) {
        if (a.get() == action) {
            return; // already running
        }
    }
    // Holds the action through startWithTarget, which runs after the bookkeeping and could lead to
    // its removal.
    RefPtr<Action> keep(action);
    element->actions.push_back(keep);
    ++element->liveCount;
    action->startWithTarget(target);
}

void ActionManager::purgeSoon() {
    _needsPurge = true;
    if (!_updating) {
        purge();
    }
}

// Outside an update the purge runs at once and may destroy the element, so callers must not touch
// it after this returns unless they have set _updating.
void ActionManager::removeActionAt(Element& element, size_t index) {
    if (!element.actions[index]) {
        return;
    }
    // Released only after the bookkeeping: its destructor may call back in.
    RefPtr<Action> removed = std::move(element.actions[index]);
    --element.liveCount;
    if (element.liveCount == 0) {
        element.dead = true;
    }
    purgeSoon();
}

void ActionManager::clearElement(Element& element) {
    for (auto& a : element.actions) {
        a = nullptr;
    }
    element.liveCount = 0;
    element.dead = true;
}

void ActionManager::removeAllActions() {
    for (auto& element : _elements) {
        clearElement(*element);
    }
    purgeSoon();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element || element->dead) {
        return;
    }
    clearElement(*element);
    purgeSoon();
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    // Looked up by the original target because stop() clears the current one. An action that was
    // never started has none, so nothing is found.
    Element* element = find(action->getOriginalTarget());
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i].get() == action) {
            removeActionAt(*element, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeActionAt(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    const bool wasUpdating = _updating;
    // Holding back the purge also keeps the element and its slot indices valid through the loop,
    // even when its last action goes. The old value is restored afterwards, so a call made from
    // within update leaves the purge to update.
    _updating = true; // one purge at the end
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeActionAt(*element, i);
        }
    }
    _updating = wasUpdating;
    if (!_updating && _needsPurge) {
        purge();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) {
        return nullptr;
    }
    for (const auto& a : element->actions) {
        if (a && a->getTag() == tag) {
            return a.get();
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    return element ? element->liveCount : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& element : _elements) {
        n += element->liveCount;
    }
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Targets and actions added during this update are first stepped next frame.
    const size_t elementCount = _elements.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element* element = _elements[e].get();
        // Pause is read once per target: pausing it from one of its own actions still lets the
        // rest of its list run this frame.
        if (element->paused || element->dead) {
            continue;
        }
        // Indices rather than iterators, because an action added to this target during a step can
        // reallocate the vector.
        const size_t actionCount = element->actions.size();
        for (size_t i = 0; i < actionCount && !element->dead; ++i) {
            if (!element->actions[i]) {
                continue;
            }
            // This extra reference keeps the action alive if its own step removes it.
            RefPtr<Action> action = element->actions[i];
            action->step(dt);
            // The slot is compared as well as the flag: if the step empties the target and then
            // adds a new action, dead is false again but this slot is null.
            if (element->dead || element->actions[i].get() != action.get()) {
                continue; // removed while it ran
            }
            if (action->isDone()) {
                // Called only on finishing; actions removed earlier are dropped without stop().
                action->stop();
                removeActionAt(*element, i);
            }
        }
    }
    _updating = false;
    if (_needsPurge) {
        purge();
    }
}

void ActionManager::purge() {
    // Cleared first, so that a removal made by a destructor below can ask for a purge of its own.
    _needsPurge = false;
    std::vector<std::unique_ptr<Element>> deadElements;
    size_t keep = 0;
    for (size_t e = 0; e < _elements.size(); ++e) {
        auto& element = _elements[e];
        if (element->dead) {
            _byTarget.erase(element->target.get());
            deadElements.push_back(std::move(element));
            continue;
        }
        auto& actions = element->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        // Survivors slide down in order: with A, dead B and C, C moves from slot 2 to slot 1, keep
        // ends at 2 and the resize drops the emptied tail.
        if (keep != e) {
            _elements[keep] = std::move(element);
        }
        ++keep;
    }
    _elements.resize(keep);
    // Targets released last, when the structures are consistent again: their destructors
    // may call back into this manager.
    deadElements.clear();
}

} // namespace engine
