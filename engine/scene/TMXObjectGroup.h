#pragma once

#include "engine/scene/TMXObject.h"
#include "engine/scene/TMXProperties.h"

#include <string>
#include <vector>

namespace engine {

// An object layer, kept for tools (the level compiler reads its records from one).
struct TMXObjectGroup {
    std::string name;
    float opacity = 1.0f;
    bool visible = true;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    TMXProperties properties;
    std::vector<TMXObject> objects;

    const TMXObject* objectNamed(const std::string& objectName) const {
        for (const TMXObject& object : objects) {
            if (object.name == objectName) {
                return &object;
            }
        }
        return nullptr;
    }
};

} // namespace engine
