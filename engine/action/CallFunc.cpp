#include "engine/action/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->_function = std::move(function);
    action->autorelease();
    return action;
}

CallFunc* CallFunc::clone() const {
    return create(_function);
}

void CallFunc::update(float t) {
    ActionInstant::update(t);
    if (_function) {
        // A copy: the call may release this action.
        auto function = _function;
        function();
    }
}

} // namespace engine
