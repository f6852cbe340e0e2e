// The menu's cross-promotion icon.
#include "engine/media/Texture2D.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/system/UserDefault.h"
#include "platform/WrapperX.h"
#include "screens/MenuScene.h"
#include "screens/SceneFlow.h"
#include "services/PromoConfig.h"
#include "services/PromoIcon.h"
#include "services/PromoServer.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"

#include <string>

namespace {

constexpr float kIconMargin = 15.0f; // points from the bottom-left corner

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// Adds value to the maxlev parameters, or replaces one already under that name.
std::map<std::string, std::string> withValue(const std::string& value) {
    std::map<std::string, std::string> params = SceneFlow::maxlevParams();
    params["value"] = value;
    return params;
}

} // namespace

// With no icon path saved, or a stale one, a call only asks for the configuration and draws
// nothing; the icon has to wait for a later call that finds a fresh path.
void MenuScene::addZUBIcon() {
    const std::string path = store()->getStringForKey(SavedKeys::SAVED_ZUB_ICON_URL, "");
    const int stored = store()->getIntegerForKey(SavedKeys::SAVED_ZUB_LAST_UPDATE, 0);
    // A negative time cast straight to uint64_t would become a huge one, -1 turning into
    // 18446744073709551615; as 0 it counts as the oldest possible.
    const uint64_t lastUpdate = stored < 0 ? 0 : static_cast<uint64_t>(stored);
    if (path.empty() || PromoIcon::isStale(Utils::lowresTime(), lastUpdate)) {
        const std::string address = PromoServer::configAddress();
        if (address.empty()) {
            Utils::DebugFile("aaa no cross-promotion server in this build");
            return;
        }
        Utils::handleJson(address.c_str());
        return;
    }

    engine::Texture2D* picture = PromoIcon::load();
    if (picture == nullptr) {
        // The next menu start fetches it again.
        store()->setStringForKey(SavedKeys::SAVED_ZUB_ICON_URL, "");
        store()->flush();
        return;
    }
    // A button already in the menu keeps its place and handler and only gets new pictures. Each
    // state takes a sprite of its own, as a node can have only one parent.
    if (zubButton != nullptr) {
        zubButton->setNormalImage(engine::Sprite::createWithTexture(picture));
        zubButton->setSelectedImage(engine::Sprite::createWithTexture(picture));
        return;
    }
    if (buttonMenu == nullptr) {
        return; // nowhere to show it yet
    }
    zubButton = engine::MenuItemSprite::create(engine::Sprite::createWithTexture(picture),
                                               engine::Sprite::createWithTexture(picture),
                                               [this](engine::Ref*) { gotoNewGame(); });
    zubButton->setAnchorPoint(engine::Vec2::ZERO);
    zubButton->setPosition(kIconMargin, kIconMargin);
    buttonMenu->addChild(zubButton);
    // Reached only when the button is first built, so a change of picture sends no second event.
    Utils::sendFlurry("ZubUrl", withValue(store()->getStringForKey(SavedKeys::SAVED_ZUB_URL, "")));
}

void MenuScene::gotoNewGame() {
    // Read at the press and not when the button is made, so an address saved since then is the one
    // opened.
    const std::string url = store()->getStringForKey(SavedKeys::SAVED_ZUB_URL, "");
    if (url.empty()) {
        return;
    }
    // The address comes from the server; only a web page may be opened.
    if (!isWebAddress(url)) {
        Utils::DebugFile("aaa cross-promotion address \"%s\" is not a web page, not opened",
                         url.c_str());
        return;
    }
    Utils::sendFlurry("ZubIcon", withValue(url));
    WrapperX* bridge = WrapperX::sharedWrapperX();
    // Set before the call, so this scene is already the delegate when the bridge acts.
    bridge->delegate = this;
    bridge->openUrl(url.c_str());
}
