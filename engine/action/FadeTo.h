/*
 * An interval action that stores its end opacity at creation and its start opacity when it gets a
 * target.
 */
#pragma once

#include "engine/action/ActionInterval.h"

#include <cstdint>

namespace engine {

// Fades the target's opacity to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;

    uint8_t _toOpacity = 255;
    // Overwritten at each start, so the default is not used for a started fade.
    uint8_t _fromOpacity = 255;
};

} // namespace engine
