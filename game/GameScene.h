#pragma once

#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class DrawNode;
class Event;
class Label;
class Menu;
class MenuItem;
class PhysicsBody;
class PhysicsWorld;
class Ref;
class Scene;
class Sprite;
class TMXTiledMap;
class Touch;
} // namespace engine

class Actor;
class Player;
struct LevelRecord;

// The level being played: builds the world from the level's two files, runs the frame in its
// fixed order, and keeps the camera, the timer and the head-up display. Later work (controls,
// contact rules, lives and the level end) reads and writes the members below by name.
class GameScene : public engine::Layer {
public:
    // Tuning of the scene, in points unless said otherwise.
    static constexpr float kGravityY = -784.0f; // points per second squared
    static constexpr int kPhysicsSubsteps = 8;
    static constexpr float kMapScale = 0.8f;
    static constexpr float kHudHeight = 100.0f;
    static constexpr float kCameraEase = 0.5f;        // share of the distance closed each frame
    static constexpr float kFallingTriggerY = 350.0f; // map pixels above the hero
    static constexpr float kFallingTriggerX = 60.0f;  // map pixels to either side
    static constexpr float kCarrierRange = 30.0f;     // map pixels
    static constexpr int kWalkSpeed = 20;
    static constexpr int kJumpSpeed = 27;
    static constexpr int kStartLives = 3;
    static constexpr float kNotSet = -9999.0f; // checkpointPos before a checkpoint exists
    static constexpr int kPauseCode = 90;
    static constexpr int kHeroZ = 15;
    static constexpr int kIrisZ = 999;
    static constexpr int kPopupZ = 200;
    static constexpr int kDefaultLook = 41;

    // Physics categories, one table for the whole game.
    enum Category : int {
        CatHero = 1,
        CatFloor = 2,
        CatWall = 4,
        CatDeadly = 8,
        CatPlatform = 16,
        CatActor = 32,
        CatBorder = 64,
        CatProjectile = 128,
        CatConveyor = 256,
    };
    static constexpr int kHeroMask = 510;
    static constexpr int kTerrainMask = 129; // the hero and projectiles
    static constexpr int kProjectileMask = 7;

    // A new scene with a physics world holding the level layer for `level`. When the level
    // cannot be built (no map in either place) it is a scene that leads back at once.
    static engine::Scene* createScene(int level);
    // The layer alone; null when it cannot be set up.
    static GameScene* create();

    // The rules tables of the levels.
    static int timeLimitForLevel(int level); // seconds; 0 outside 1..35
    static std::string levelHint(int level); // empty when the level has none
    static const char* nearStripForLevel(int level);
    // "level%02d.tmx" from the writable folder first, then the packaged assets.
    static engine::TMXTiledMap* loadMap(int level);

    ~GameScene() override = default;
    bool init() override;
    void update(float dt) override;

    // The frame, in order (see update).
    void handleKeys(float dt);
    void checkCollisions(float dt);
    void handleActors(float dt);
    void handlePlayer(float dt);
    void updateCamera();
    void switchPlayerBody();

    void initLevel(int level);
    void createPlayerBody(bool dynamic);

    // Input of the scene.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(int keyCode, engine::Event* event);

    void menuPressed(engine::Ref* sender, int code);
    void unpauseGame();
    // The rewarded-video callbacks (the advertising listener's interface).
    virtual void onRewardLoaded(bool loaded);
    virtual void onRewardResult(bool earned);

    // Members, under the names every part of the game uses.
    Actor* exitFlag = nullptr;
    int coinTotal = 0;
    int lives = 0;
    int coins = 0;
    int chestTotal = 0;
    engine::Vec2 startPos;
    engine::Vec2 checkpointPos;
    engine::Vec2 lastVelocity;
    float timeLeft = 0.0f; // seconds
    float carrierRange = 0.0f;
    double detachTime = 0.0; // seconds, wall clock
    engine::Vec2 carrierOffset;
    engine::Vec2 pendingVelocity;
    int64_t blinkUntil = 0; // whole seconds
    bool paused = false;
    bool levelRunning = false;
    bool fireEnabled = false;
    bool rising = false;
    bool falling = false;
    bool walking = false;
    bool resting = false;
    int escalatorSpeed = 0; // map pixels per second
    int walkSpeed = 0;
    int jumpSpeed = 0;
    std::vector<engine::Vec2> waypoints;
    engine::Layer* worldLayer = nullptr;
    engine::Layer* hudLayer = nullptr;
    engine::Sprite* coinBox = nullptr;
    engine::Sprite* timeBox = nullptr;
    engine::Sprite* padLeft = nullptr;
    engine::Sprite* padRight = nullptr;
    engine::Sprite* padUp = nullptr;
    std::array<engine::Sprite*, 3> lifeIcons{};
    engine::Sprite* bossHead = nullptr;
    std::array<engine::Sprite*, 3> backgrounds{};
    engine::Label* coinLabel = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::Label* bossLabel = nullptr;
    engine::Label* loadingLabel = nullptr;
    engine::Menu* pauseMenu = nullptr;
    engine::MenuItem* pauseButton = nullptr;
    engine::DrawNode* irisDot = nullptr;
    engine::Layer* pauseAlert = nullptr;
    engine::Layer* reviveAlert = nullptr;
    engine::TMXTiledMap* map = nullptr;
    Player* player = nullptr;
    bool swipeControls = false;
    std::array<engine::Vec2, 8> touchStart{};
    std::array<engine::Vec2, 8> touchLast{};
    std::array<double, 8> touchTime{};
    std::array<int, 8> touchKeys{};
    int keysPressed = 0;
    int keysHeld = 0;
    float power = 0.0f;
    engine::PhysicsBody* worldEdge = nullptr;
    Actor* carrier = nullptr;

    // --- Actor behaviour (GameSceneActors.cpp and the per-family files it calls) ---
    // Whether the two actors' content boxes, centred on their positions, meet; touching edges
    // count. False when either is missing.
    bool checkCollision(const Actor* a, const Actor* b) const;

    // Where the camera is heading this frame (world layer position), for the parallax.
    engine::Vec2 cameraTarget() const;

protected:
    GameScene() = default;

private:
    // Set-up pieces, in the order init runs them.
    void addBackgrounds(const engine::Size& visible);
    void buildWorldEdge();
    void buildHud(const engine::Size& visible);
    void registerListeners();
    void showLevelHint();

    // One level record through the creation, placement and completion steps.
    void buildRecord(const LevelRecord& record);
    Actor* createRecordActor(const LevelRecord& record, float row);
    void placeRecordActor(Actor* actor, const LevelRecord& record, float row, float row2);
    void completeRecord(Actor* actor, const LevelRecord& record, float row, float row2);
    void buildTerrain(const LevelRecord& record, float row, float row2);
    void buildTrackPipes(Actor* actor);
    void buildRing(Actor* first);
    void setUpBoss(Actor* boss, const LevelRecord& record, float row, const char* head,
                   const char* label);
    engine::PhysicsBody* terrainBox(const engine::Vec2& at, const engine::Size& size, int category,
                                    int mask, bool wallMaterial);
    engine::PhysicsWorld* physicsWorld() const;
    // An analytics event with the level being played ("curlev") and the highest one completed
    // ("maxlev").
    static void sendLevelEvent(const char* event);
    std::vector<uint8_t> readLevelFile(int level) const;
    float rowFromLine(int line) const;
    float tileW() const;
    float tileH() const;
    // The map's size in map pixels (tiles times tile size); zero without a map.
    engine::Size mapPixelSize() const;
};
