/*
 * Destroying a delegate clears the bridge's pointer if it still names it.
 */
#include "platform/WrapperXDelegate.h"

#include "platform/WrapperX.h"

WrapperXDelegate::~WrapperXDelegate() {
    WrapperX::forgetDelegate(this);
}
