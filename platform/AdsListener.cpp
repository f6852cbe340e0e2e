/*
 * Destroying a listener clears the handler slots that still point to it.
 */
#include "platform/AdsListener.h"

#include "platform/AdsHandler.h"

AdsListener::~AdsListener() {
    AdsHandler::forgetListener(this);
}
