/*
 * A relative rotation that tracks its own last result in order to notice other turns.
 */
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Rotates the target by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    RotateBy* reverse() const override;
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;

    float _deltaAngle = 0.0f;
    float _startAngle = 0.0f;
    // The angle this action set last, or the start angle before the first update; any difference
    // from the current angle came from elsewhere.
    float _previousAngle = 0.0f;
};

} // namespace engine
