/*
 * Keeps the promotion host in one process-wide string, seeded from the build setting, and derives
 * the configuration address from it on each call.
 */
#include "services/PromoServer.h"

#include "services/PromoConfig.h"

#ifndef TOLVANE_PROMO_HOST
#define TOLVANE_PROMO_HOST ""
#endif

namespace PromoServer {

namespace {
std::string& current() {
    static std::string value = TOLVANE_PROMO_HOST;
    return value;
}
} // namespace

const std::string& host() {
    return current();
}

void setHost(const std::string& value) {
    current() = value;
}

std::string configAddress() {
    std::string base = current();
    // The path brings its own slash, so "host//" becomes "host"; a value of slashes alone ends up
    // as no server.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    if (base.empty()) {
        return {};
    }
    if (!isWebAddress(base)) {
        base = "https://" + base;
    }
    return base + kConfigPath;
}

} // namespace PromoServer
