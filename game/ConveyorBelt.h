#pragma once

#include "engine/scene/Node.h"

// The body node of a conveyor: it carries the speed the belt gives the hero standing on it.
class ConveyorBelt : public engine::Node {
public:
    // Null when the node cannot be set up.
    static ConveyorBelt* create(int speed);

    int speed() const { return speed_; } // map pixels per second; negative runs left

private:
    explicit ConveyorBelt(int speed) : speed_(speed) {}

    int speed_ = 0;
};
