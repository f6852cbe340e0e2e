#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

// Removes the target from its parent, with cleanup by default.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;

    bool _cleanup = true;
};

} // namespace engine
