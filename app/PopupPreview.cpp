/*
 * Opens one named popup over a running level, so that it can be looked at without playing up to
 * it. withPopupPreview asks for a rewarded video, then schedules a one-shot callback on the
 * level's scene. When it fires, the callback finds the GameScene among the scene's children and
 * hands it to open(), which picks the popup by name. Names need checking with isPopupPreviewName
 * first, as open() shows no popup for one it does not know.
 */
#include "app/PopupPreview.h"

#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "platform/AdsHandler.h"
#include "services/LocalizedString.h"
#include "services/Utils.h"
#include "ui/CrystalsAnim.h"
#include "ui/PopupText.h"
#include "ui/SkipAlert.h"
#include "ui/ToastAlert.h"

#include <array>

namespace {

// Each name needs its own branch in open(); without one it would pass the check and then open
// nothing.
constexpr std::array<const char*, 4> kNames = {"pause", "revive", "skip", "burst"};
constexpr float kOpenAfter = 0.5f; // seconds: the level and the ad network have settled
constexpr int kBurstCoins = 50;
constexpr int kSkipZ = GameScene::kPopupZ; // over the level, as the map shows it over itself
constexpr int kBurstZ = 15;

// Looks at direct children only; on null the scheduled callback does nothing.
GameScene* levelIn(engine::Scene* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* game = dynamic_cast<GameScene*>(child)) {
            return game;
        }
    }
    return nullptr;
}

void open(GameScene* game, const std::string& name) {
    // The level's hint would lie over the picture.
    if (ToastAlert* toast = ToastAlert::getInstance()) {
        toast->removeFromParent();
    }
    if (name == "pause") {
        game->menuPressed(nullptr, GameScene::kPauseCode);
    } else if (name == "revive") {
        game->stopLevel();
        game->openReviveAlert();
    } else if (name == "skip") {
        game->stopLevel();
        game->addChild(SkipAlert::createSkipAlert(Utils::sharedUtils()->currentLevel + 1, {}),
                       kSkipZ);
    } else if (name == "burst") {
        game->stopLevel();
        game->addChild(
            CrystalsAnim::createCrystalsAnim(
                fillIn(LocalizedString("0134", "+%d Coins!"), kBurstCoins), kBurstCoins, false),
            kBurstZ);
    }
}

} // namespace

bool isPopupPreviewName(const std::string& name) {
    for (const char* known : kNames) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

engine::Scene* withPopupPreview(engine::Scene* level, const std::string& name) {
    if (!level) {
        return level;
    }
    // The revive offer shows its video row once the ad network has one ready.
    AdsHandler::getShared()->cacheRewardedVideo(nullptr);
    // The name is copied into the callback, because the caller's string may be gone by the time it
    // runs.
    level->scheduleOnce(
        [level, name](float) {
            if (GameScene* game = levelIn(level)) {
                open(game, name);
            }
        },
        kOpenAfter, "popup_preview");
    return level;
}
