#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen container: its size is the visible size and it positions from its corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    std::string getDescription() const override;

protected:
    Layer() = default;
};

} // namespace engine
