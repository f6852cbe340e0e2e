#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something a node does over time. The ActionManager starts it on its target, steps it once
// per frame and removes it when it is done; stop() is called when it ends that way.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy that has not started; null for actions that cannot be copied.
    virtual Action* clone() const { return nullptr; }

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // dt is the frame time in seconds.
    virtual void step(float dt);
    // t runs from 0 to 1 over the action's length.
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

} // namespace engine
