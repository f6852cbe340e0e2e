/*
 * Creates autoreleased belt nodes; one whose init fails is deleted at once.
 */
#include "game/ConveyorBelt.h"

ConveyorBelt* ConveyorBelt::create(int speed) {
    auto* belt = new ConveyorBelt(speed);
    if (!belt->init()) {
        delete belt;
        return nullptr;
    }
    belt->autorelease();
    return belt;
}
