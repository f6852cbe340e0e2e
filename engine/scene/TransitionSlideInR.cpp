/*
 * Places the incoming scene one visible width to the side, eases it to the origin and then ends
 * the transition.
 */
#include "engine/scene/TransitionSlideInR.h"

#include "engine/action/CallFunc.h"
#include "engine/action/EaseRate.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/system/Director.h"

namespace engine {

namespace {
// The slide decelerates into place.
constexpr float kSlideEaseRate = 2.0f;
} // namespace

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
    auto* transition = new TransitionSlideInR();
    if (transition->initWithDuration(duration, scene)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

void TransitionSlideInR::startTransition() {
    const float width = Director::getInstance()->getVisibleSize().width;
    _inScene->setPosition(width * startSide(), 0.0f);
    // The move cancels the starting offset: at width 960, side 1 goes from 960 by -960, and side
    // -1 from -960 by 960.
    auto* slide = MoveBy::create(_duration, Vec2(-width * startSide(), 0.0f));
    auto* carry = Sequence::create(
        {EaseOut::create(slide, kSlideEaseRate), CallFunc::create([this] { finish(); })});
    // The tag lets onExit stop slide and callback together, so a transition cut short does not
    // call finish.
    carry->setTag(kSlideActionTag);
    _inScene->runAction(carry);
}

} // namespace engine
