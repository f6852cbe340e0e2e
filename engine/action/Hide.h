/*
 * Declares an instant action without fields of its own, whose reverse may be a different instant
 * class.
 */
#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

// Hides the target.
class Hide : public ActionInstant {
public:
    static Hide* create();
    ActionInstant* reverse() const override;
    Hide* clone() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

} // namespace engine
