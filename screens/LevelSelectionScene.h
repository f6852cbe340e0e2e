#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/media/Texture2D.h"
#include "engine/scene/Layer.h"
#include "platform/AdsListener.h"
#include "platform/WrapperXDelegate.h"
#include "services/SavedRange.h"
#include "ui/ScreenLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class DrawNode;
class Event;
class Menu;
class MenuItemSprite;
class Scene;
class Sprite;
class Touch;
} // namespace engine

class SkipAlert;

// The level map: the 35 levels as boxes on a forest, four pages of it, with the stars earned.
// Levels up to one past the highest completed one are open; the one after that (from level 7
// on) can be unlocked for coins. Swipes and the arrows turn the page; Back pops the scene.
class LevelSelectionScene : public engine::Layer, public WrapperXDelegate, public AdsListener {
public:
    static constexpr int kCodeBack = -99;
    static constexpr int kCodeNext = -98;
    static constexpr int kCodePrevious = -97;
    static constexpr int kPageCount = 4;
    static constexpr int kLastLevel = SavedRange::kLevels;
    static constexpr int kFirstUnlockableLevel = 7;
    static constexpr int kButtonMenuZ = 90;
    static constexpr int kPathZ = 70;
    static constexpr int kSkipAlertZ = 99;
    static constexpr int kLoadingZ = 190;
    static constexpr double kMinStrokeSeconds = 0.1;

    // What a level's box offers, by the highest completed level.
    enum class LevelState { Playable, Unlockable, Locked };
    static LevelState levelState(int level, int maxLevel);
    // The first and last level of a page.
    static int firstLevelOfPage(int page);
    static int lastLevelOfPage(int page);
    // The page that holds the level last played.
    static int pageForLevel(int savedCurLevel);
    // The box centre of a level on a visible area of that size.
    static engine::Vec2 levelPoint(int level, float width, float height);

    static engine::Scene* createScene();
    static LevelSelectionScene* create();

    bool init() override;

    void menuPressed(int code);
    void refreshScene();
    void gotoLevel(int level);
    void startLevel(int level);
    // Decodes these pictures one a frame (the loading overlay shows meanwhile) and holds them,
    // so that the level built next finds them cached instead of decoding them all in the frame
    // of the change; they go with the map if no level takes them.
    void preloadPictures(std::vector<std::string> names);

    engine::Sprite* backdrop = nullptr;
    engine::MenuItemSprite* previousArrow = nullptr;
    engine::MenuItemSprite* nextArrow = nullptr;
    engine::MenuItemSprite* backButton = nullptr;
    engine::Menu* buttonMenu = nullptr;
    SkipAlert* skipAlert = nullptr;
    engine::DrawNode* pathDrawing = nullptr;
    engine::Vec2 strokeStartPoint;
    engine::Vec2 lastTouchPoint;
    double strokeStartTime = 0.0; // seconds
    bool moved = false;
    // Set once a level is chosen (its loading overlay opened): the boxes take no more taps.
    bool levelChosen = false;
    // Set once the chosen level is made: it is made once.
    bool levelStarted = false;
    // Places the map, the boxes, the path and the arrows for the window's size.
    std::unique_ptr<ScreenLayout> layout;

protected:
    LevelSelectionScene() = default;

private:
    std::vector<engine::RefPtr<engine::Texture2D>> preloaded;

    void addBackdrop();
    void addButtons();
    void addTitle();
    void addListeners();
    void onBackKey();
    void addLevelBox(int level, int indexOnPage, int maxLevel);
    // The page's path: a band from box to box, from the left edge after the first page, and
    // on to the right edge.
    void drawPath(const engine::Size& visible);
    void addBand(const engine::Vec2& from, const engine::Vec2& to);
    void addBandToRightEdge(const engine::Vec2& from, float width);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void openLoadingOverlay(int level);
    void openSkipOffer(int level);

    std::vector<engine::Node*> boxes_; // the page's boxes, laid out by `layout`
    bool pathFollows_ = false;         // drawPath runs again after a resize
};
