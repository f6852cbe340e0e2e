// The level scene itself: strips, time limits, timer, camera, falling blocks, lives, controls.
#include "actors/GameSheets.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "levelformat/HeroRoom.h"
#include "services/LocalizedString.h"
#include "services/SavedKeys.h"
#include "tests/game/GameSceneTestBase.h"
#include "tests/game/GameSceneTestSeam.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSceneRouter.h"

#include <cmath>
#include <filesystem>

namespace tolvane::test {
namespace {

// Tests a level scene by building it from small map and object files and then reading its state
// through the scene, its HUD, its controls and the test seam. Saved values and files have to be in
// place before the build, since the scene takes them in while it is made. Where exact numbers
// matter, the tests call checkCollisions, updateCamera or update themselves with a chosen time
// step instead of running frames. The missing-map tests go through createScene and the director,
// because there the result is which scene ends up running.
class GameSceneTest : public GameSceneTestBase {};

// The levels sit on both sides of the change: 15 still has the first picture and 16 already has
// the second. The far strip, index 0, has the same picture at these four levels.
TEST_F(GameSceneTest, NearStripChangesAtLevelSixteen) {
    const struct {
        int level;
        const char* image;
    } cases[] = {
        {1, "cespuglio.webp"}, {15, "cespuglio.webp"}, {16, "case.webp"}, {35, "case.webp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        GameScene* game = buildWith({}, c.level);
        ASSERT_NE(game, nullptr);
        // Textures are compared by pointer, which works because the cache hands back the texture
        // it already holds under a name.
        engine::Texture2D* expected = engine::TextureCache::getInstance()->addImage(c.image);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(seam(game).backgrounds[2]->getTexture(), expected);
        // The strip is wider than the visible area, so its picture has to repeat sideways to fill
        // it.
        EXPECT_TRUE(expected->isRepeatX());
        EXPECT_EQ(seam(game).backgrounds[0]->getTexture(),
                  engine::TextureCache::getInstance()->addImage("montagne.webp"));
    }
}

TEST_F(GameSceneTest, ThePicturesOfALevelAreAllItAsksForBesideTheSheets) {
    // A packaged level of the city: its tile set and its three strips.
    auto* cache = engine::TextureCache::getInstance();
    const std::vector<std::string> names = GameScene::picturesOf(16);
    EXPECT_EQ(names.size(), 4u);
    // The sheets are loaded before the count is taken; otherwise their textures could show up as
    // new ones during the build.
    GameSheets::load();
    // The references keep the pictures alive until the level is built, so the cache cannot drop
    // them and decode them again.
    std::vector<engine::RefPtr<engine::Texture2D>> held;
    for (const std::string& name : names) {
        held.emplace_back(cache->addImage(name));
        ASSERT_NE(held.back(), nullptr) << name;
    }
    const size_t before = cache->getTextureCount();
    // Built without writing any files, so that the packaged map, with its real tile set, is the
    // one loaded.
    GameScene* game = build(16);
    ASSERT_NE(game, nullptr);
    // Nothing decoded anew: the level took the held pictures under the same names.
    EXPECT_EQ(cache->getTextureCount(), before);
    EXPECT_EQ(seam(game).backgrounds[2]->getTexture(), cache->getTextureForKey("case.webp"));
}

TEST_F(GameSceneTest, StripsRepeatAcrossTheirWidths) {
    GameScene* game = buildWith({});
    ASSERT_NE(game, nullptr);
    const engine::Size v = director()->getVisibleSize();
    // Widths and heights are shares of the visible size. At 960 x 640 the strips are 1440, 1680
    // and 1920 wide and stand at y 256, 64 and -128.
    const float widths[3] = {1.5f, 1.75f, 2.0f};
    const float ys[3] = {0.4f, 0.1f, -0.2f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(seam(game).backgrounds[i]->getContentSize().width, widths[i] * v.width);
        EXPECT_FLOAT_EQ(seam(game).backgrounds[i]->getPositionY(), ys[i] * v.height);
        // The height is the picture's own pixel height and does not grow with the window, so the
        // picture repeats in x alone.
        EXPECT_FLOAT_EQ(
            seam(game).backgrounds[i]->getContentSize().height,
            static_cast<float>(seam(game).backgrounds[i]->getTexture()->getPixelsHigh()));
    }
}

TEST_F(GameSceneTest, TimeLimitTable) {
    // Both ends of each range are listed, so a limit moved by one level is caught. Levels outside
    // 1 to 35, here 0 and 36, give 0.
    const struct {
        int level;
        int seconds;
    } cases[] = {{1, 120},  {5, 120},  {6, 300},  {15, 300}, {16, 360},
                 {25, 360}, {26, 480}, {35, 480}, {36, 0},   {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameScene::timeLimitForLevel(c.level), c.seconds) << c.level;
    }
}

TEST_F(GameSceneTest, TimeLimitIsTheLevelsWhenTheSceneIsMade) {
    GameScene* game = buildWith({}, 6);
    ASSERT_NE(game, nullptr);
    // Level 30 would have 480 seconds. Staying near 300 shows that the limit was taken at
    // creation; the tolerance covers the time of the three frames.
    Utils::sharedUtils()->currentLevel = 30; // a later change does not matter
    step(3);
    EXPECT_NEAR(game->timeLeft, 300.0f, 0.1f);
}

TEST_F(GameSceneTest, TimerTurnsRedAndCountsTheOverrunUp) {
    GameScene* game = buildWith({}, 1);
    ASSERT_NE(game, nullptr);
    game->timeLeft = 75.9f;
    // A zero step refreshes the label without using up time. 75.9 is cut down to 75 whole seconds,
    // which reads 1:15, and is not rounded up.
    game->checkCollisions(0.0f);
    EXPECT_EQ(game->hud().timeLabel()->getString(), "1:15");
    EXPECT_EQ(game->hud().timeLabel()->getTextColor(), engine::Color4B(0, 0, 0, 255));

    game->timeLeft = 0.5f;
    // 0.5 - 6.0 leaves -5.5. The label shows the size of the overrun cut to whole seconds, 0:05,
    // and only the red colour tells it from time left.
    game->checkCollisions(6.0f); // 5.5 s over
    EXPECT_EQ(game->hud().timeLabel()->getString(), "0:05");
    EXPECT_EQ(game->hud().timeLabel()->getTextColor(), engine::Color4B(255, 0, 0, 255));
}

TEST_F(GameSceneTest, CameraClampsAtTheFourEdges) {
    GameScene* game = buildWith({});
    ASSERT_NE(game, nullptr);
    const engine::Size v = director()->getVisibleSize();
    // The world is drawn at 0.8 of its size, so the 4800 x 1920 map covers 3840 x 1536 points. In
    // a 960 x 640 view the layer's position then runs from 0 down to -2880 in x and to -896 in y.
    const float L = kMapW * kTile;
    const float H = kMapH * kTile;
    const struct {
        const char* edge;
        engine::Vec2 hero;
        float tx, ty;
    } cases[] = {
        {"left and bottom", {100, 50}, 0, 0},
        {"right and top", {L - 10, H - 10}, v.width - 0.8f * L, v.height - 0.8f * H},
        {"middle", {L / 2, H / 2}, v.width / 2 - 0.8f * L / 2, v.height / 2 - 0.8f * H / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        game->player->setPosition(c.hero);
        // The camera eases from where the layer stands, so the layer goes back to zero to give
        // every case the same starting point.
        seam(game).worldLayer->setPosition(engine::Vec2::ZERO);
        const engine::Vec2 t = game->cameraTarget();
        EXPECT_FLOAT_EQ(t.x, c.tx);
        EXPECT_FLOAT_EQ(t.y, c.ty);
        // cameraTarget gives the aim, while updateCamera moves the layer half of the remaining
        // way. With an aim of -2880 the layer goes to -1440 and, on the second call, to -2160.
        game->updateCamera();
        // Half way, floored, per frame.
        EXPECT_FLOAT_EQ(seam(game).worldLayer->getPositionX(), std::floor(c.tx * 0.5f));
        EXPECT_FLOAT_EQ(seam(game).worldLayer->getPositionY(), std::floor(c.ty * 0.5f));
        game->updateCamera();
        EXPECT_FLOAT_EQ(
            seam(game).worldLayer->getPositionX(),
            std::floor(std::floor(c.tx * 0.5f) + (c.tx - std::floor(c.tx * 0.5f)) * 0.5f));
        // Strips follow the aim and not the eased layer. At 960 points with an aim of -2880, the
        // 1440 wide strip stands at 480 * -2880 / 4800 = -288 and the 1920 wide one at -576, so
        // wider strips slide faster.
        for (engine::Sprite* strip : seam(game).backgrounds) {
            EXPECT_FLOAT_EQ(strip->getPositionX(),
                            (strip->getContentSize().width - v.width) * c.tx / L);
        }
    }
}

TEST_F(GameSceneTest, SmallMapIsPinnedByTheFarBound) {
    // The map is written here because buildWith would put the usual 30 x 12 map in its place.
    writeMap(kTestLevel, 4, 2);
    writeLevel(kTestLevel, {});
    GameScene* game = build(kTestLevel);
    ASSERT_NE(game, nullptr);
    const engine::Size v = director()->getVisibleSize();
    game->player->setPosition(100, 100);
    const engine::Vec2 t = game->cameraTarget();
    // Drawn at 0.8, four tiles cover 512 points, less than a 960 point view. The near bound asks
    // for 0 and the far one for 960 - 512 = 448; the far bound wins, so the map sits against the
    // right and top edges.
    EXPECT_FLOAT_EQ(t.x, v.width - 0.8f * 4 * kTile);
    EXPECT_FLOAT_EQ(t.y, v.height - 0.8f * 2 * kTile);
}

TEST_F(GameSceneTest, FallingBlockTriggersOnlyInsideItsStrictBounds) {
    // dx and dy tell how far the block is to the right of the hero and above him. It triggers when
    // dx is strictly between -60 and 60 and dy strictly between 0 and 350, so the limits
    // themselves are listed as misses.
    const struct {
        float dx, dy;
        bool triggered;
    } cases[] = {{59, 349, true},  {-59, 349, true}, {0, 1, true},  {60, 349, false},
                 {59, 350, false}, {-60, 10, false}, {0, 0, false}, {0, -10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "/" + std::to_string(c.dy));
        // A new level for each row, because a triggered block keeps its active state and timer.
        GameScene* game = buildWith({rec(81, 10, 2, 0, 0, 0, 30)});
        ASSERT_NE(game, nullptr);
        Actor* block = actorsOfType(game, 81)[0];
        ASSERT_EQ(block->active, 0);
        game->player->setPosition(block->getPosition() - engine::Vec2(c.dx, c.dy));
        // The zero step lets cycleTimer be read at its full starting value of 60.
        game->checkCollisions(0.0f);
        EXPECT_EQ(block->active, c.triggered ? 1 : 0);
        EXPECT_FLOAT_EQ(block->cycleTimer, c.triggered ? 60.0f : 0.0f);
    }
}

TEST_F(GameSceneTest, EveryLevelStartsWithThreeLives) {
    // A saved count below, or above, three must not carry over: the level starts with three and
    // also writes three back to the store.
    for (int saved : {0, 1, 7}) {
        SCOPED_TRACE(saved);
        engine::UserDefault::getInstance()->setIntegerForKey(SavedKeys::SAVED_LIVES, saved);
        GameScene* game = buildWith({});
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->lives, 3);
        // The fallback of 0 makes a missing key fail here, so this proves that the value was
        // written.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_LIVES, 0),
                  3);
        for (engine::Sprite* icon : game->hud().lifeIcons()) {
            EXPECT_TRUE(icon->isVisible());
        }
    }
}

TEST_F(GameSceneTest, LifeIconsLineUpAfterTheTimeBox) {
    GameScene* game = buildWith({});
    ASSERT_NE(game, nullptr);
    const engine::Rect timeBounds = game->hud().timeBox()->getBoundingBox();
    // The first icon starts 5 points after the time box, whose left edge is at 20. A box 100 wide
    // would put it at 125.
    EXPECT_FLOAT_EQ(game->hud().lifeIcons()[0]->getPositionX(),
                    20.0f + timeBounds.size.width + 5.0f);
    EXPECT_FLOAT_EQ(game->hud().lifeIcons()[0]->getPositionY(),
                    90.0f - 0.2f * timeBounds.size.height);
    for (int k = 1; k < 3; ++k) {
        // Each further icon is placed from the one before it, by its width as drawn plus a gap of
        // 5. Bounding boxes are used because they include the scale.
        EXPECT_FLOAT_EQ(game->hud().lifeIcons()[k]->getPositionX(),
                        game->hud().lifeIcons()[k - 1]->getPositionX() +
                            game->hud().lifeIcons()[k - 1]->getBoundingBox().size.width + 5.0f);
    }
}

TEST_F(GameSceneTest, CoinsComeFromTheStore) {
    // The store is filled before the build because the level reads its coins while it is made.
    engine::UserDefault::getInstance()->setIntegerForKey(SavedKeys::SAVED_COINS, 345);
    GameScene* game = buildWith({});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->coins, 345);
    EXPECT_EQ(game->hud().coinLabel()->getString(), "345");
}

TEST_F(GameSceneTest, SwipeControlsHideTheSideButtonsOnly) {
    const struct {
        int saved;
        bool sides;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        engine::UserDefault::getInstance()->setIntegerForKey(SavedKeys::SAVED_CONTROLS, c.saved);
        GameScene* game = buildWith({});
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->controls().swipeControls(), !c.sides);
        EXPECT_EQ(game->controls().padLeft()->isVisible(), c.sides);
        EXPECT_EQ(game->controls().padRight()->isVisible(), c.sides);
        // The jump button stays in both modes; swiping replaces only the left and right ones.
        EXPECT_TRUE(game->controls().padUp()->isVisible());
        // A scale of -1 mirrors the button sideways, and hiding it must not disturb that.
        EXPECT_FLOAT_EQ(game->controls().padRight()->getScaleX(), -1.0f);
    }
}

TEST_F(GameSceneTest, SceneHasGravityAndSubstepsAndRemembersTheLevel) {
    writeMap(4);
    writeLevel(4, {});
    // The scene is made but not run, so the physics settings and the current level must be in
    // place as soon as createScene returns.
    engine::Scene* scene = GameScene::createScene(4);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getPhysicsWorld(), nullptr);
    EXPECT_FLOAT_EQ(scene->getPhysicsWorld()->getGravity().y, -784.0f);
    EXPECT_EQ(scene->getPhysicsWorld()->getSubsteps(), 8);
    EXPECT_EQ(Utils::sharedUtils()->currentLevel, 4);
}

TEST_F(GameSceneTest, HintOfLevelOneIsShownAsAToast) {
    GameScene* game = buildWith({}, 1);
    ASSERT_NE(game, nullptr);
    ToastAlert* toast = ToastAlert::getInstance();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getParent(), game);
    EXPECT_TRUE(toast->showing);
    EXPECT_NE(toast->messageLabel->getString().find(" "), std::string::npos);
    // The hint is two localized strings joined by a space, which is also why the toast's text has
    // to contain one. A level without a hint gives an empty string.
    EXPECT_EQ(GameScene::levelHint(1),
              std::string(LocalizedString("0501", "")) + " " + LocalizedString("0502", ""));
    EXPECT_TRUE(GameScene::levelHint(6).empty());
}

TEST_F(GameSceneTest, HeroStartsOnItsStartWithItsBody) {
    GameScene* game = buildWith({rec(5, 3, 8)});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->player->getParent(), game->map);
    EXPECT_EQ(game->player->getLocalZOrder(), 15);
    engine::PhysicsBody* body = game->player->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_EQ(body->getCategoryBitmask(), 1);
    // 510 is 2 + 4 + 8 + 16 + 32 + 64 + 128 + 256: the eight bits above the hero's own category,
    // 1, which is left out.
    EXPECT_EQ(body->getCollisionBitmask(), 510);
    EXPECT_EQ(game->controls().walkSpeed(), 20);
    EXPECT_EQ(seam(game).jumpSpeed, 27);
    EXPECT_FLOAT_EQ(game->carrierRange, 30.0f);
    EXPECT_TRUE(seam(game).levelRunning);
}

// A level in the data folder whose start puts the hero into the floor (his feet inside it: he
// falls through it before any input) is told of once, naming the records; its start one line
// up is not.
TEST_F(GameSceneTest, AStartInsideTheFloorIsToldOnceAsTheLevelLoads) {
    const struct {
        int startLine;
        bool told;
    } cases[] = {{8, true}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startLine);
        // The capture has to exist before the build, as the warning comes while the level loads.
        // Being local to the loop, it counts afresh for each row.
        LogCapture logs;
        GameScene* game = buildWith(
            {rec(RecordType::FloorLow, 0, 8, 29, 8), rec(RecordType::HeroStart, 3, c.startLine)});
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(
            logs.countAt(engine::LogLevel::Warning,
                         "hero_start (3, 8) leaves the hero 40 px inside floor_low (0..29, 8)"),
            c.told ? 1u : 0u);
        // The check's hero is the game's: his body where the start puts him.
        const engine::PhysicsBody* body = game->player->getPhysicsBody();
        // The load check measures the box from HeroRoom while the game moves the physics body. If
        // the two drifted apart, the warning would speak of a hero of another size or place.
        const HeroRoom::Box expected = HeroRoom::heroAt(game->startPos.x, game->startPos.y);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        // Shape points are relative to the body, so the start is added to each. startPos is used
        // because the hero's own position changes once he falls.
        for (const engine::Vec2& p : body->getFirstShape()->getPoints()) {
            minX = std::min(minX, game->startPos.x + p.x);
            maxX = std::max(maxX, game->startPos.x + p.x);
            minY = std::min(minY, game->startPos.y + p.y);
            maxY = std::max(maxY, game->startPos.y + p.y);
        }
        EXPECT_NEAR(minX, expected.minX, 0.5);
        EXPECT_NEAR(maxX, expected.maxX, 0.5);
        EXPECT_NEAR(minY, expected.minY, 0.5);
        EXPECT_NEAR(maxY, expected.maxY, 0.5);
    }
}

TEST_F(GameSceneTest, HeroBodySwitchesWithItsCarrier) {
    GameScene* game = buildWith({rec(5, 3, 8), rec(10, 6, 8)});
    ASSERT_NE(game, nullptr);
    game->carrier = actorsOfType(game, 10)[0];
    // update compares the carrier with the state of the body: while he is carried the body is not
    // dynamic, so physics does not pull him off.
    game->update(0.0f);
    EXPECT_FALSE(game->player->getPhysicsBody()->isDynamic());
    game->carrier = nullptr;
    // The velocity waits here until the body is dynamic again. update then hands it over and
    // clears it, so that it is not applied a second time.
    seam(game).pendingVelocity = engine::Vec2(30.0f, 40.0f);
    game->update(0.0f);
    EXPECT_TRUE(game->player->getPhysicsBody()->isDynamic());
    EXPECT_FLOAT_EQ(game->player->getPhysicsBody()->getVelocity().x, 30.0f);
    EXPECT_FLOAT_EQ(seam(game).pendingVelocity.x, 0.0f);
}

TEST_F(GameSceneTest, PauseStopsTheLevelAndTheNotificationResumesIt) {
    GameScene* game = buildWith({rec(5, 3, 8)}, 1);
    ASSERT_NE(game, nullptr);
    // The physics world belongs to the scene, not to the level layer inside it, so it is fetched
    // from the running scene.
    engine::PhysicsWorld* world = runningScene()->getPhysicsWorld();
    game->menuPressed(nullptr, GameScene::kPauseCode);
    EXPECT_TRUE(game->paused);
    // Pausing has to stop two things: the world, through its speed, and the level's own clock,
    // which the ten frames below test.
    EXPECT_FLOAT_EQ(world->getSpeed(), 0.0f);
    const float stopped = game->timeLeft;
    step(10);
    EXPECT_FLOAT_EQ(game->timeLeft, stopped);

    postCustomEvent("notif_unpause_game");
    EXPECT_FALSE(game->paused);
    EXPECT_FLOAT_EQ(world->getSpeed(), 1.0f);
    step(10);
    EXPECT_LT(game->timeLeft, stopped);
}

TEST_F(GameSceneTest, PauseIsAnnouncedWithTheLevelAndTheHighestCompleted) {
    engine::UserDefault::getInstance()->setIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 4);
    GameScene* game = buildWith({rec(5, 3, 8)}, 3);
    ASSERT_NE(game, nullptr);
    RecordingAnalytics analytics;
    // Installed after the build, so that only what the pause sends is recorded.
    Utils::setAnalyticsBridge(&analytics);
    game->menuPressed(nullptr, GameScene::kPauseCode);
    // Taken out before the assertions: the bridge is a bare pointer to a local object, and a
    // failed ASSERT leaves the function at once.
    Utils::setAnalyticsBridge(nullptr);
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].first, "GamePause");
    const std::map<std::string, std::string> params{{"curlev", "3"}, {"maxlev", "4"}};
    EXPECT_EQ(analytics.events[0].second, params);
}

TEST_F(GameSceneTest, HudPicturesComeFromTheSheetsAndAMissingOneLeavesAnEmptySprite) {
    engine::Sprite* box = Utils::createSprite("box_time.png");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getSpriteFrame(), frame("box_time.png"));
    // Makes sure the name really is absent from the sheets, or the next lines would test an
    // ordinary picture.
    ASSERT_EQ(frame("no_such_picture.png"), nullptr);
    // A missing picture gives a sprite of size zero and not null, so the HUD can still place it
    // and add it to a parent.
    engine::Sprite* gap = Utils::createSprite("no_such_picture.png");
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->getContentSize().width, 0.0f);
    EXPECT_EQ(gap->getContentSize().height, 0.0f);
}

TEST_F(GameSceneTest, MissingMapPopsBackToTheSceneBelow) {
    LogCapture log;
    writeLevel(kTestLevel, {rec(5, 3, 8)}); // an object file alone is not a level
    engine::Scene* below = engine::Scene::create();
    // The scene below has to be running before the level is pushed, so that there is one to go
    // back to.
    runScene(below);
    engine::Scene* scene = GameScene::createScene(kTestLevel);
    // createScene gives a scene even without a map; the way back is taken once that scene runs,
    // within the three frames.
    ASSERT_NE(scene, nullptr);
    director()->pushScene(scene);
    step(3);
    EXPECT_EQ(runningScene(), below);
    EXPECT_EQ(find<GameScene>(), nullptr);
    EXPECT_GE(log.count("level77.tmx"), 1u);
    EXPECT_FALSE(director()->isEnded());
}

TEST_F(GameSceneTest, MissingMapGoesToTheInstalledWayBack) {
    engine::Scene* menu = engine::Scene::create();
    // The test keeps its own reference, because frames pass before the router hands the scene out
    // and an unowned scene would be released by then.
    menu->retain();
    {
        // The router lives in an inner block so that it is gone, together with the bare pointer in
        // its lambda, before the menu is released.
        TestSceneRouter router;
        router.mainMenu = [menu] { return menu; };
        runScene(GameScene::createScene(kTestLevel));
        step(3);
        EXPECT_EQ(runningScene(), menu);
    }
    menu->release();
}

TEST_F(GameSceneTest, MissingMapWithNothingBehindEndsTheRunInOrder) {
    runScene(GameScene::createScene(kTestLevel));
    step(3);
    // With no scene below and no router installed there is nowhere to go, so the director ends
    // instead of staying on an empty level.
    EXPECT_TRUE(director()->isEnded());
}

// A level file in the data folder that cannot be played (no hero start, or one outside the
// map) is refused with one warning and the game's own file is used; a playable one is read
// only as far as its count reaches, however large the file.
TEST_F(GameSceneTest, AnUnplayableLevelFileInTheDataFolderGivesWayToTheGamesOwn) {
    engine::Size mapTiles;
    // Built before any level file is written, so this is the start from the game's own file. A
    // lambda that returns a value cannot use ASSERT, so (-1, -1) stands for a failed build and is
    // checked just after.
    const engine::Vec2 packagedStart = [&] {
        GameScene* game = build(1);
        if (game && game->map) {
            mapTiles = game->map->getMapSize();
        }
        return game ? game->startPos : engine::Vec2(-1, -1);
    }();
    ASSERT_NE(packagedStart, engine::Vec2(-1, -1));
    const int lastX = static_cast<int>(mapTiles.width) - 1;
    const int lastY = static_cast<int>(mapTiles.height) - 1;
    ASSERT_GT(lastX, 4);
    ASSERT_GT(lastY, 5);
    std::vector<uint8_t> noise(4096);
    // A fixed seed gives the same bytes on every run. The top byte of each number is taken because
    // the low bits of such a generator repeat after a short period.
    uint32_t seed = 12345;
    for (auto& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    // The first byte is the record count. 255 records of 8 bytes need 2041 bytes with the count,
    // so the 4096 bytes hold them all and the file is not refused for being short.
    noise[0] = 255;
    const auto bytesOf = [](const std::vector<LevelRecord>& records) {
        return LevelFile::write(records);
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool refused;
        engine::Vec2 start; // when taken
    };
    // The rows with fixed numbers count on the packaged map having fewer than 121 columns and 101
    // lines; the edge rows are worked out from its real size.
    const Case cases[] = {
        {"random bytes with a count of 255", noise, true, {}},
        {"255 empty records", std::vector<uint8_t>(1 + 255 * 8, 0), true, {}},
        {"floors but no hero start", bytesOf({rec(1, 0, 10, 8, 10)}), true, {}},
        {"start right of the map", bytesOf({rec(5, 120, 8)}), true, {}},
        {"start above the map", bytesOf({rec(5, 3, -3)}), true, {}},
        {"start below the map", bytesOf({rec(5, 3, 100)}), true, {}},
        // The map's edges: its last column and line hold a start, the next ones do not.
        {"start on the last column", bytesOf({rec(5, lastX, 5)}), false, {}},
        {"start one column past the map", bytesOf({rec(5, lastX + 1, 5)}), true, {}},
        {"start on the last line", bytesOf({rec(5, 4, lastY)}), false, {}},
        {"start one line past the map", bytesOf({rec(5, 4, lastY + 1)}), true, {}},
        {"a playable level", bytesOf({rec(5, 4, 5)}), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the object file is replaced. The map remains the packaged one, which is why the
        // edges above come from it.
        writeBytes(1, c.bytes);
        tolvane::test::LogCapture logs;
        GameScene* game = build(1);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(logs.countAt(engine::LogLevel::Warning, "level01.bin cannot be played"),
                  c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(game->startPos, packagedStart);
        } else {
            // A different start shows that the written file was used. This needs the packaged
            // start to differ from the playable rows, so moving it onto one of them would fail the
            // test.
            EXPECT_NE(game->startPos, packagedStart);
        }
    }

    // A sparse gigabyte behind a playable level: only the records are read.
    const std::string own = writablePath() + levelName(1, "bin");
    writeBytes(1, bytesOf({rec(5, 4, 5)}));
    // Growing the file adds a gigabyte of zeros without writing them out. A loader that took in
    // the whole file would need that much memory for a single record.
    std::filesystem::resize_file(own, 1ull << 30);
    GameScene* game = build(1);
    ASSERT_NE(game, nullptr);
    // 160 * 4 + 80 = 720, the middle of column 4: the record was still read correctly from the
    // huge file.
    EXPECT_FLOAT_EQ(game->startPos.x, kTile * 4 + kTile / 2);
}

} // namespace
} // namespace tolvane::test
