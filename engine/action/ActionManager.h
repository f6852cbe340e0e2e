#pragma once

#include "engine/core/RefPtr.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per frame, target by target in the order targets first got
// an action. An action may stop itself, stop its target's other actions or remove its target
// while it runs: removed entries are only marked during the update, and each target is kept
// alive until the update is over.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target; paused targets keep it without stepping it.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element;

    Element* find(const Node* target) const;
    Element* findOrCreate(Node* target, bool paused);
    void removeActionAt(Element& element, size_t index);
    // Empties the element's action list and marks it for the purge.
    void clearElement(Element& element);
    // Purges now, or at the end of the update when one is running.
    void purgeSoon();
    void purge();

    std::vector<std::unique_ptr<Element>> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    bool _updating = false;
    bool _needsPurge = false;
};

} // namespace engine
