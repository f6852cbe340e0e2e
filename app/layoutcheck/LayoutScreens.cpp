/*
 * Builds the table of screens for the layout check on first use and hands it out by reference. An
 * entry holds callbacks, so no scene is made and no value saved until the entry is run: prepare,
 * then open, then after. That order matters, because several entries open the same menu scene and
 * differ only in what was saved beforehand. Level popups are put on the scene while it is opened;
 * those of the menu and the map are raised later, through the layer's own method.
 */
#include "app/layoutcheck/LayoutScreens.h"

#include "actors/GameSheets.h"
#include "app/PopupPreview.h"
#include "engine/scene/Scene.h"
#include "engine/system/UserDefault.h"
#include "game/DirectLevel.h"
#include "screens/GameoverScene.h"
#include "screens/HelpScene.h"
#include "screens/LevelSelectionScene.h"
#include "screens/LogoScene.h"
#include "screens/MenuScene.h"
#include "screens/OptionsScene.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"

namespace {

constexpr float kPopupAt = 1.0f;     // seconds: the screen under it has come in
// Settle times count from the start of the scene, so a popup entry adds this to kPopupAt: opened
// at 1.0 s, its picture is taken at 3.0 s.
constexpr float kPopupSettle = 2.0f; // seconds: the popup has slid in
constexpr int kRevivePrice = 500;    // coins: what the revive offer's coin row asks
constexpr int kHelpPages = HelpScene::kPageCount;

// Looks through the scene's direct children only and returns the first of type T, or null when
// there is none; the callers test for null before using it.
template <typename T> T* layerOf(engine::Scene* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// The terms accepted and the first status check behind: the menu comes up bare.
void pastTerms() {
    store()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1);
    store()->flush();
}

// A day later: the daily reward is due.
void rewardDue() {
    pastTerms();
    store()->setIntegerForKey(SavedKeys::SAVED_DELAY_REWARD, 1);
    store()->flush();
}

engine::Scene* menu() {
    GameSheets::load();
    return MenuScene::createScene();
}

// For screens whose createScene takes no arguments: the sheets are loaded before the scene is
// built.
engine::Scene* withSheets(engine::Scene* (*create)()) {
    GameSheets::load();
    return create();
}

engine::Scene* levelWith(const char* popup) {
    engine::Scene* level = createDirectLevelScene(kFirstLevel);
    return popup ? withPopupPreview(level, popup) : level;
}

std::vector<LayoutScreen> makeScreens() {
    // Fields go by position: name, prepare, open, after, afterSeconds, settleSeconds. The name is
    // also what --screen matches and what the picture file is called, so keep each one distinct.
    std::vector<LayoutScreen> screens = {
        {"logo", {}, [] { return LogoScene::createScene(); }, {}, 0.0f, 1.0f},
        {"terms", {}, menu, {}, 0.0f, 2.0f},
        {"menu", pastTerms, menu, {}, 0.0f, 2.0f},
        {"daily reward", rewardDue, menu, {}, 0.0f, 2.5f},
        {"quit", pastTerms, menu,
         [](engine::Scene* scene) {
             if (auto* layer = layerOf<MenuScene>(scene)) {
                 layer->onBackKey();
             }
         },
         kPopupAt, kPopupAt + kPopupSettle},
        {"level map",
         pastTerms,
         [] { return withSheets(LevelSelectionScene::createScene); },
         {},
         0.0f,
         1.5f},
        {"skip", pastTerms, [] { return withSheets(LevelSelectionScene::createScene); },
         [](engine::Scene* scene) {
             if (auto* map = layerOf<LevelSelectionScene>(scene)) {
                 // Same map and same call as the loading entry below; only the level asked for
                 // differs, here the one after the first.
                 map->gotoLevel(kFirstLevel + 1);
             }
         },
         kPopupAt, kPopupAt + kPopupSettle},
        {"loading", pastTerms, [] { return withSheets(LevelSelectionScene::createScene); },
         [](engine::Scene* scene) {
             if (auto* map = layerOf<LevelSelectionScene>(scene)) {
                 map->gotoLevel(kFirstLevel);
             }
         },
         kPopupAt, kPopupAt + 0.5f},
        {"options",
         pastTerms,
         [] { return withSheets(OptionsScene::createScene); },
         {},
         0.0f,
         2.0f},
        {"results won",
         [] { Utils::sharedUtils()->currentLevel = kFirstLevel; },
         [] {
             GameSheets::load();
             return GameoverScene::createScene(1, 3);
         },
         {},
         0.0f,
         3.0f},
        {"results lost",
         [] { Utils::sharedUtils()->currentLevel = kFirstLevel; },
         [] {
             GameSheets::load();
             return GameoverScene::createScene(0, 0);
         },
         {},
         0.0f,
         3.0f},
        {"level", pastTerms, [] { return levelWith(nullptr); }, {}, 0.0f, 2.0f},
        {"pause", pastTerms, [] { return levelWith("pause"); }, {}, 0.0f, 2.0f},
        {"revive",
         [] {
             pastTerms();
             // 600 coins, so the price of 500 is covered with 100 to spare.
             store()->setIntegerForKey(SavedKeys::SAVED_COINS, kRevivePrice + 100);
             store()->flush();
         },
         [] { return levelWith("revive"); },
         {},
         0.0f,
         2.0f},
        {"coin burst", pastTerms, [] { return levelWith("burst"); }, {}, 0.0f, 1.5f},
    };
    for (int page = 1; page <= kHelpPages; ++page) {
        // The page number is captured by value because the callback runs long after this loop has
        // ended. Page 1 turns nothing, page 3 turns twice.
        screens.push_back({"help page " + std::to_string(page), pastTerms,
                           [] { return withSheets(HelpScene::createScene); },
                           [page](engine::Scene* scene) {
                               if (auto* help = layerOf<HelpScene>(scene)) {
                                   for (int turn = 1; turn < page; ++turn) {
                                       help->turnPage();
                                   }
                               }
                           },
                           kPopupAt, kPopupAt + 1.5f});
    }
    return screens;
}

} // namespace

const std::vector<LayoutScreen>& layoutScreens() {
    // Built once and never changed, so pointers to its entries, such as LayoutCase::screen, stay
    // valid for the whole run.
    static const std::vector<LayoutScreen> screens = makeScreens();
    return screens;
}
