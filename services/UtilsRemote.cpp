// The cross-promotion downloads: the configuration, then the picture it names.
#include "engine/input/EventDispatcher.h"
#include "engine/system/Director.h"
#include "engine/system/FileUtils.h"
#include "engine/system/HttpClient.h"
#include "engine/system/UserDefault.h"
#include "services/PromoConfig.h"
#include "services/PromoIcon.h"
#include "services/PromoServer.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"

#include <string>

namespace {

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// Both downloads finish in the same callback, so the tag is what tells the completion which of
// them it is handling.
void sendGet(const std::string& address, const char* tag) {
    auto* request = new engine::HttpRequest();
    request->setUrl(address);
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setTag(tag);
    request->setResponseCallback(&Utils::onHttpRequestCompleted);
    engine::HttpClient::getInstance()->send(request);
    request->release(); // the client holds the request until its completion has run
}

void announceIcon() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        PromoServer::kNotifUpdateZubIcon);
}

// Records when the picture was last known to be current, in the seconds of lowresTime(). It does
// not flush; callers do that together with their other keys.
void stampIconNow() {
    store()->setIntegerForKey(SavedKeys::SAVED_ZUB_LAST_UPDATE,
                              static_cast<int>(Utils::lowresTime()));
}

// Stores the promotion's link, then either confirms the saved picture or starts the download of a
// new one. A configuration that does not parse changes nothing in the store.
void handleConfig(const std::string& tag, const std::vector<char>& body) {
    const std::string text(body.begin(), body.end());
    Utils::DebugFile("TAG: %s", tag.c_str());
    // The server's text is passed as an argument, not as the format, so percent signs in it are
    // not read as conversions.
    Utils::DebugFile("%s", ("Response message: " + text).c_str());

    const PromoConfig::Result parsed = PromoConfig::parse(text);
    if (!parsed.config) {
        Utils::DebugFile("aaa promo configuration refused: %s", parsed.error.c_str());
        return;
    }
    const PromoConfig& config = *parsed.config;
    Utils::DebugFile("url %s icon %s", config.url.c_str(), config.icon.c_str());

    // SAVED_ZUB_ICON holds the address the picture came from, SAVED_ZUB_ICON_URL the path of the
    // saved file.
    const std::string oldIcon = store()->getStringForKey(SavedKeys::SAVED_ZUB_ICON, "");
    const std::string oldPath = store()->getStringForKey(SavedKeys::SAVED_ZUB_ICON_URL, "");
    store()->setStringForKey(SavedKeys::SAVED_ZUB_URL, config.url);
    // A configuration without a game leaves the stored one as it was.
    if (config.game) {
        store()->setStringForKey(SavedKeys::SAVED_ZUB_GAME, *config.game);
    }
    // The picture's address is remembered once the picture itself is saved: a download that
    // fails must not leave the old picture standing for the new address.
    store()->flush();

    // The same address as last time means the saved picture is still the right one: its age
    // restarts from now and no download is made. A missing address or path counts as no picture
    // and forces the fetch.
    if (!oldIcon.empty() && !oldPath.empty() && oldIcon == config.icon) {
        stampIconNow();
        store()->flush();
        announceIcon();
        return;
    }
    sendGet(config.icon, PromoServer::kTagIcon);
}

// Checks and writes the picture first and updates the keys after, so an early return leaves the
// old address, path and time in place, and the next configuration with a new address tries the
// download again.
void handleIcon(const std::string& address, const std::vector<char>& body) {
    if (const std::string why = PromoIcon::refuse(body); !why.empty()) {
        Utils::DebugFile("aaa promo picture from %s not saved: %s", address.c_str(), why.c_str());
        return;
    }
    const std::string path = PromoIcon::filePath();
    Utils::DebugFile("Save %s", path.c_str());
    // Written whole or not at all, so a failure keeps the picture saved before.
    if (!engine::FileUtils::getInstance()->writeBytesToFile(body.data(), body.size(), path)) {
        Utils::DebugFile("aaa promo picture not saved: cannot write %s", path.c_str());
        return;
    }
    store()->setStringForKey(SavedKeys::SAVED_ZUB_ICON, address);
    store()->setStringForKey(SavedKeys::SAVED_ZUB_ICON_URL, path);
    stampIconNow();
    store()->flush();
    // Announced last, so a listener finds the file and its keys already written.
    announceIcon();
}

} // namespace

void Utils::handleJson(const char* address) {
    if (address == nullptr || *address == '\0') {
        DebugFile("aaa promo configuration not fetched: no address");
        return;
    }
    sendGet(address, PromoServer::kTagJson);
}

// Single completion for both downloads. Only status 200 goes further; a failure is logged and
// leaves the stored promotion untouched.
void Utils::onHttpRequestCompleted(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (response == nullptr || response->getHttpRequest() == nullptr) {
        return;
    }
    const engine::HttpRequest* request = response->getHttpRequest();
    if (response->getResponseCode() != 200) {
        DebugFile("aaa promo download %s ignored: status %ld %s", request->getUrl().c_str(),
                  response->getResponseCode(), response->getErrorBuffer());
        return;
    }
    // A configuration leads to a second request with the icon tag, which comes back here; an
    // unknown tag is ignored.
    const std::string& tag = request->getTag();
    if (tag == PromoServer::kTagJson) {
        handleConfig(tag, *response->getResponseData());
    } else if (tag == PromoServer::kTagIcon) {
        handleIcon(request->getUrl(), *response->getResponseData());
    }
}
