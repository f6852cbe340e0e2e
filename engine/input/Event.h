#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something handed to listeners. A listener may stop it from reaching the ones after it.
class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM, GAMEPAD };

    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the scene-graph listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }
    void resetStopped() { _stopped = false; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

} // namespace engine
