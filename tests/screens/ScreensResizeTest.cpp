// Every screen and popup after the window changes size: laid out as one made at the new size,
// even when the change comes in the middle of its slides, with nothing black at the new edges.
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "screens/GameoverScene.h"
#include "screens/HelpScene.h"
#include "screens/LevelSelectionScene.h"
#include "screens/LogoScene.h"
#include "screens/MenuScene.h"
#include "screens/OptionsScene.h"
#include "services/SavedKeys.h"
#include "tests/screens/ScreensTestBase.h"
#include "tests/support/FramePicture.h"
#include "ui/AcceptAlert.h"
#include "ui/CrystalsAnim.h"
#include "ui/CrystalsBox.h"
#include "ui/DailyLogin.h"
#include "ui/LoadingAnim.h"
#include "ui/PauseAlert.h"
#include "ui/QuitAlert.h"
#include "ui/ReviveAlert.h"
#include "ui/SkipAlert.h"
#include "ui/ToastAlert.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tolvane::test {
namespace {

// Where one node of a scene stands and how big it is drawn, in window points.
struct Placed {
    std::string what;
    engine::Vec2 at;
    engine::Size size;
    float scaleX, scaleY;
    engine::Size box; // a label's text box
    bool visible;
};

void collect(engine::Node* node, const std::string& path, std::vector<Placed>& out) {
    const engine::Node* parent = node->getParent();
    const engine::Vec2 at =
        parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    const auto* label = dynamic_cast<const engine::Label*>(node);
    out.push_back({path + "/" + node->getDescription(), at, node->getContentSize(),
                   node->getScaleX(), node->getScaleY(),
                   label ? label->getDimensions() : engine::Size(), node->isVisible()});
    int index = 0;
    for (engine::Node* child : node->getChildren()) {
        collect(child, path + "/" + std::to_string(index++), out);
    }
}

constexpr float kPlaceTolerance = 0.01f; // points

void expectSameLayout(const std::vector<Placed>& resized, const std::vector<Placed>& fresh) {
    ASSERT_EQ(resized.size(), fresh.size()) << "a different number of nodes";
    for (size_t i = 0; i < fresh.size(); ++i) {
        const Placed& r = resized[i];
        const Placed& f = fresh[i];
        SCOPED_TRACE(f.what);
        EXPECT_EQ(r.what, f.what);
        EXPECT_NEAR(r.at.x, f.at.x, kPlaceTolerance);
        EXPECT_NEAR(r.at.y, f.at.y, kPlaceTolerance);
        // A menu's own size plays no part: its items take the touches.
        if (f.what.ends_with("/Menu")) {
            continue;
        }
        EXPECT_NEAR(r.size.width, f.size.width, kPlaceTolerance);
        EXPECT_NEAR(r.size.height, f.size.height, kPlaceTolerance);
        EXPECT_NEAR(r.scaleX, f.scaleX, 1e-4f);
        EXPECT_NEAR(r.scaleY, f.scaleY, 1e-4f);
        EXPECT_NEAR(r.box.width, f.box.width, kPlaceTolerance);
        EXPECT_EQ(r.visible, f.visible);
    }
}

class ScreensResizeTest : public ScreensTestBase {
protected:
    void SetUp() override {
        ScreensTestBase::SetUp();
        store()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1); // no terms popup unless asked
        store()->setIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 12);
        store()->setIntegerForKey(SavedKeys::SAVED_CUR_LEVEL, 12); // the map opens on page 1
        store()->setIntegerForKey(SavedKeys::SAVED_COINS, 700);
        store()->flush();
    }
    void TearDown() override {
        ToastAlert::finalize();
        ScreensTestBase::TearDown();
    }

    // Builds the screen the same way each time from the same start: the same draws, a new toast,
    // a closed click guard and the level played last.
    engine::Scene* build(const std::function<engine::Scene*()>& make) {
        engine::Random::seed(kSeed);
        ToastAlert::finalize();
        ToastAlert::initialize();
        Utils::sharedUtils()->currentLevel = 12;
        engine::Clock::advance(1.0);
        // Each entry's status check then only marks that one has run: no reward unless asked.
        store()->setIntegerForKey(SavedKeys::SAVED_DELAY_REWARD, 0);
        engine::Scene* scene = make();
        EXPECT_NE(scene, nullptr);
        runScene(scene);
        return scene;
    }

    // The layout of a screen made at `width` x `height` after `seconds`, and of one made at
    // 960 x 640 and resized to that after `resizeAt` of those seconds.
    void compareWithFresh(const std::function<engine::Scene*()>& make, float width, float height,
                          double resizeAt, double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrameSeconds));
        const int framesBefore = static_cast<int>(std::lround(resizeAt / kFrameSeconds));
        setWindowSize(width, height);
        engine::Scene* fresh = build(make);
        step(frames);
        std::vector<Placed> expected;
        collect(fresh, "", expected);
        EXPECT_EQ(fresh->getContentSize(), director()->getVisibleSize());

        setWindowSize(960, 640);
        engine::Scene* resized = build(make);
        step(framesBefore);
        setWindowSize(width, height);
        step(frames - framesBefore);
        std::vector<Placed> got;
        collect(resized, "", got);
        expectSameLayout(got, expected);
        setWindowSize(960, 640);
    }

public:
    static MenuScene* menuOf(engine::Scene* scene) {
        auto* menu = dynamic_cast<MenuScene*>(scene->getChildByTag(MenuScene::kTag));
        EXPECT_NE(menu, nullptr);
        if (menu) {
            menu->paradeDraw = [](int low, int) { return low; }; // nobody walks
        }
        return menu;
    }
    // The main menu with something opened over it.
    static engine::Scene* menuWith(const std::function<engine::Node*(MenuScene*)>& open) {
        engine::Scene* scene = MenuScene::createScene();
        if (MenuScene* menu = menuOf(scene)) {
            if (engine::Node* popup = open(menu)) {
                menu->addChild(popup, MenuScene::kQuitPopupZ);
            }
        }
        return scene;
    }
    // Level 1 with something opened over it.
    static engine::Scene* levelWith(const std::function<void(GameScene*)>& open) {
        engine::Scene* scene = GameScene::createScene(1);
        for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>{}) {
            if (auto* game = dynamic_cast<GameScene*>(child)) {
                open(game);
            }
        }
        return scene;
    }
    // A plain scene with a popup over it.
    static engine::Scene* plainWith(engine::Node* popup) {
        engine::Scene* scene = engine::Scene::create();
        if (popup) {
            scene->addChild(popup);
        }
        return scene;
    }
};

struct ScreenCase {
    const char* name;
    std::function<engine::Scene*()> make;
    double resizeAt; // seconds after the start, during the slides
    double seconds;  // when both are compared
};

// Screens and popups, each resized during its opening moves.
using Fixture = ScreensResizeTest;

std::vector<ScreenCase> screenCases() {
    return {
        {"logo", [] { return LogoScene::createScene(); }, 0.5, 1.5},
        {"menu",
         [] { return Fixture::menuWith([](MenuScene*) -> engine::Node* { return nullptr; }); }, 0.5,
         2.5},
        // Compared while the buttons still slide: they slide on from where the change put them.
        {"menu, buttons sliding",
         [] { return Fixture::menuWith([](MenuScene*) -> engine::Node* { return nullptr; }); }, 0.3,
         0.9},
        {"quit popup over the menu",
         [] { return Fixture::menuWith([](MenuScene*) { return QuitAlert::createQuitAlert(); }); },
         0.1, 1.0},
        {"terms over the menu",
         [] {
             return Fixture::menuWith([](MenuScene*) { return AcceptAlert::createAcceptAlert(); });
         },
         0.1, 1.0},
        {"daily reward over the menu",
         [] {
             return Fixture::menuWith([](MenuScene* menu) {
                 return DailyLogin::createDailyLogin(40000, 3, menu, menu->coinBox);
             });
         },
         0.1, 1.0},
        {"level map, page 1", [] { return LevelSelectionScene::createScene(); }, 0.25, 1.5},
        {"skip offer over the map",
         [] {
             engine::Scene* scene = LevelSelectionScene::createScene();
             scene->addChild(SkipAlert::createSkipAlert(14, [](int) {}));
             return scene;
         },
         0.15, 1.0},
        {"results, won with two stars", [] { return GameoverScene::createScene(1, 2); }, 1.5, 4.0},
        {"results, buttons sliding up", [] { return GameoverScene::createScene(1, 2); }, 1.05, 1.2},
        {"results, lost", [] { return GameoverScene::createScene(0, 0); }, 1.1, 2.5},
        {"help at page 4",
         [] {
             engine::Scene* scene = HelpScene::createScene();
             auto* help = dynamic_cast<HelpScene*>(scene->getChildren().front());
             for (int k = 0; k < 3 && help; ++k) {
                 help->turnPage();
             }
             return scene;
         },
         0.1, 1.0},
        {"options", [] { return OptionsScene::createScene(); }, 0.8, 2.5},
        {"pause popup", [] { return Fixture::plainWith(PauseAlert::createPauseAlert()); }, 0.1,
         1.0},
        {"pause popup over level 1",
         [] {
             return Fixture::levelWith(
                 [](GameScene* game) { game->menuPressed(nullptr, GameScene::kPauseCode); });
         },
         0.1, 1.0},
        {"revive offer over level 1",
         [] {
             return Fixture::levelWith([](GameScene* game) {
                 game->stopLevel();
                 game->openReviveAlert();
             });
         },
         0.15, 1.0},
        {"revive offer",
         [] {
             return Fixture::plainWith(
                 ReviveAlert::createReviveAlert([](ScrollItem*) {}, [](ScrollItem*) {}));
         },
         0.15, 1.0},
        {"loading overlay",
         [] { return Fixture::plainWith(LoadingAnim::createLoadingAnim(nullptr)); }, 0.2, 0.8},
        {"toast",
         [] {
             engine::Scene* scene = engine::Scene::create();
             if (ToastAlert* toast = ToastAlert::getInstance();
                 toast && toast->showToastAlert("hint")) {
                 toast->removeFromParentAndCleanup(false);
                 scene->addChild(toast);
             }
             return scene;
         },
         0.1, 1.0},
    };
}

TEST_F(ScreensResizeTest, EveryScreenResizedIsLaidOutAsOneMadeAtTheNewSize) {
    // Wider (1138 and 1366 points) and narrower (800 points) than the design.
    const struct { float w, h; } sizes[] = {{1920, 1080}, {1280, 600}, {800, 640}};
    for (const ScreenCase& screen : screenCases()) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message() << screen.name << " at " << size.w << "x" << size.h);
            compareWithFresh(screen.make, size.w, size.h, screen.resizeAt, screen.seconds);
        }
    }
}

// The map after a resize: a swipe still turns the page, the arrows and the boxes answer where
// they are drawn now.
TEST_F(ScreensResizeTest, TheLevelMapAnswersAtItsNewPlaces) {
    engine::Scene* scene = build([] { return LevelSelectionScene::createScene(); });
    auto* map = dynamic_cast<LevelSelectionScene*>(scene->getChildren().front());
    ASSERT_NE(map, nullptr);
    int& page = Utils::sharedUtils()->levelPage;
    ASSERT_EQ(page, 1);
    stepSeconds(1.0);
    setWindowSize(1920, 1080); // 1138 points wide
    stepSeconds(0.5);

    // Along the top, over no box: leftwards for a quarter of a second.
    drag({800.0f, 600.0f}, {300.0f, 600.0f}, 5, 3);
    EXPECT_EQ(page, 2);
    stepSeconds(1.0);
    // The forest stands where a map made at this width shows page 2.
    const float forestWidth = map->backdrop->getBoundingBox().size.width;
    EXPECT_NEAR(map->backdrop->getPositionX(), -(forestWidth - 1138.0f) / 3.0f * 2.0f, 0.01f);

    const engine::Rect previous = map->previousArrow->getBoundingBox();
    EXPECT_GT(previous.getMidX(), 960.0f); // in the strip the wider window added
    tap(previous.getMidX(), previous.getMidY());
    EXPECT_EQ(page, 1);
    stepSeconds(1.5);

    const engine::Vec2 box = LevelSelectionScene::levelPoint(10, 1138.0f, 640.0f);
    tap(box.x, box.y);
    bool loading = false;
    for (engine::Node* child : map->getChildren()) {
        loading = loading || dynamic_cast<LoadingAnim*>(child) != nullptr;
    }
    EXPECT_TRUE(loading) << "a tap on level 10's box at its new place did not open the level";
    setWindowSize(960, 640);
}

// Its coins fly out at random: the burst is checked on its own, the coins in flight move with
// the centre.
TEST_F(ScreensResizeTest, ACoinBurstFollowsTheCentreWithItsCoinsInFlight) {
    engine::Scene* scene = build(
        [] { return Fixture::plainWith(CrystalsAnim::createCrystalsAnim("+50", 50, false)); });
    auto* burst = dynamic_cast<CrystalsAnim*>(scene->getChildren().front());
    ASSERT_NE(burst, nullptr);
    stepSeconds(0.35);
    std::vector<std::pair<engine::Node*, engine::Vec2>> coins;
    for (engine::Node* child : burst->getChildren()) {
        if (dynamic_cast<engine::Sprite*>(child) && child->getNumberOfRunningActions() > 0) {
            coins.emplace_back(child, child->getPosition());
        }
    }
    ASSERT_FALSE(coins.empty());
    setWindowSize(1920, 1080); // 1138 points: the centre moves 89 points right
    EXPECT_EQ(burst->centreX, 569);
    EXPECT_EQ(burst->messageLabel->getPosition(), engine::Vec2(569.0f, 320.0f));
    EXPECT_FLOAT_EQ(burst->messageLabel->getDimensions().width, 1138.0f - 80.0f);
    for (const auto& [coin, before] : coins) {
        EXPECT_FLOAT_EQ(coin->getPositionX(), before.x + 89.0f);
        EXPECT_FLOAT_EQ(coin->getPositionY(), before.y);
    }
    setWindowSize(960, 640);
}

TEST_F(ScreensResizeTest, NoBlackBandAtTheRightEdgeOfAWiderWindow) {
    const ScreenCase cases[] = {
        {"menu",
         [] { return Fixture::menuWith([](MenuScene*) -> engine::Node* { return nullptr; }); }, 0.5,
         2.5},
        {"level map", [] { return LevelSelectionScene::createScene(); }, 0.3, 1.0},
        {"results", [] { return GameoverScene::createScene(1, 3); }, 0.5, 2.0},
        {"options", [] { return OptionsScene::createScene(); }, 0.5, 2.5},
    };
    // A third of 2400 x 1080: 1423 points wide, drawn small for speed.
    constexpr int kW = 800;
    constexpr int kH = 360;
    for (const ScreenCase& screen : cases) {
        SCOPED_TRACE(screen.name);
        setWindowSize(960, 640);
        build(screen.make);
        stepSeconds(screen.resizeAt);
        setWindowSize(kW, kH);
        stepSeconds(screen.seconds - screen.resizeAt);
        auto renderer = engine::OffscreenRenderer::create(kW, kH);
        ASSERT_NE(renderer, nullptr);
        director()->setRenderer(renderer.get());
        step(1);
        director()->setRenderer(nullptr);
        EXPECT_EQ(tolvane::test::blackDownTheRightEdge(*renderer, kW, kH, {1, 3, 30}), 0)
            << "black pixels down the right edge after the window grew";
    }
    setWindowSize(960, 640);
}

} // namespace
} // namespace tolvane::test
