#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"
#include "platform/AdsListener.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class DrawNode;
class Event;
class LayerColor;
class Label;
class Menu;
class MenuItem;
class PhysicsBody;
class PhysicsWorld;
class Ref;
class PhysicsContact;
class PhysicsContactPostSolve;
class PhysicsContactPreSolve;
class Scene;
class Sprite;
class TMXTiledMap;
class Touch;
class VisibleSizeFollower;
} // namespace engine

class Actor;
class PauseAlert;
class Player;
class ReviveAlert;
struct LevelRecord;
struct RecordRow;

// The level being played: builds the world from the level's two files, runs the frame in its
// fixed order, and keeps the camera, the timer and the head-up display. Later work (controls,
// contact rules, lives and the level end) reads and writes the members below by name.
class GameScene : public engine::Layer, public AdsListener {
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
    static constexpr float kCarrierLift = 65.0f;      // map pixels, when a body is missing
    static constexpr int kWalkSpeed = 20;
    static constexpr int kJumpSpeed = 27;
    static constexpr int kStartLives = 3;
    static constexpr float kNotSet = -9999.0f; // checkpointPos before a checkpoint exists
    static constexpr int kPauseCode = 90;
    static constexpr int kHeroZ = 15;
    static constexpr int kIrisZ = 999;
    static constexpr int kPopupZ = 200;
    static constexpr int kDefaultLook = 41;

    // A new scene with a physics world holding the level layer for `level`. When the level
    // cannot be built (no map in either place) it is a scene that leads back at once.
    static engine::Scene* createScene(int level);
    // The layer alone; null when it cannot be set up.
    static GameScene* create();

    // The rules tables of the levels.
    static int timeLimitForLevel(int level); // seconds; 0 outside 1..35
    static std::string levelHint(int level); // empty when the level has none
    static constexpr const char* kFarStrip = "montagne.webp";
    static constexpr const char* kMiddleStrip = "bosco.webp";
    static const char* nearStripForLevel(int level);
    // "level%02d.tmx" from the writable folder first, then the packaged assets.
    static engine::TMXTiledMap* loadMap(int level);
    // The pictures of the level's own: its tile sets and the three strips (the shared sheets
    // aside), by the names the level asks the texture cache for.
    static std::vector<std::string> picturesOf(int level);

    ~GameScene() override;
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
    // The level's falling blocks, for the frame's trigger (no walk over every map child).
    std::vector<engine::RefPtr<Actor>> fallingBlocks;

    // --- The hero's movement (GameSceneHero.cpp) ---
    static constexpr float kRunFactor = 115.2f;  // velocity per unit of power
    static constexpr float kJumpFactor = 19.2f;  // velocity per unit of jumpSpeed
    static constexpr float kSportJump = 1.5f;    // jump boost of the sport outfit
    static constexpr float kCarriedWalk = 45.0f; // carrier offset per unit of power and second
    static constexpr double kDetachDelay = 0.2;  // seconds before a carrier can catch again
    static constexpr float kVelocityLimit = 2000.0f;
    static constexpr float kJumpMaxRise = 100.0f; // no jump while rising faster than this
    static constexpr int kBlinkTag = 778;
    float jumpVelocity() const;
    void updateMotionFlags(const engine::Vec2& velocity);
    void chooseHeroAnimation();
    void updateTimedLooks();

    // --- The contact rules (GameSceneContacts.cpp, GameSceneActorContacts.cpp) ---
    bool onContactBegin(engine::PhysicsContact& contact);
    bool onContactPreSolve(engine::PhysicsContact& contact, engine::PhysicsContactPreSolve& solve);
    void onContactPostSolve(engine::PhysicsContact& contact,
                            const engine::PhysicsContactPostSolve& solve);
    void onContactSeparate(engine::PhysicsContact& contact);
    // The hero touches a category; `other` owns the shape of the larger category.
    bool heroContact(int category, engine::Node* other, engine::PhysicsContact& contact);
    bool floorContact(const engine::Node* floor);
    bool attachToPlatform(engine::Node* other, engine::PhysicsContact& contact);
    // How far above a platform's centre the hero rides it.
    float carrierLift(const Actor& platform) const;
    bool actorContact(Actor* actor);
    bool enemyContact(Actor* enemy);
    bool hazardContact(Actor* hazard);
    bool powerUpContact(Actor* item, int look, int64_t seconds);
    void stomp(Actor* enemy);
    void showBossHitPoints(Actor* boss);
    void winLevel();
    // True when the hero is not harmed: the star or an ongoing death; the viking helmet saves
    // him too, and starts its two seconds of blinking.
    bool isProtected();
    // A death decided here: the analytics line with what killed him, then lostLife.
    void die(const std::string& cause);
    // Takes an item out of the level (a picked item, a spent projectile).
    static void removeFromLevel(engine::Node* node);
    // The record-29 items still to collect: shown while any remain (the exit waits for them).
    void showItemsLeft();
    // Under the coin box, at creation and after a resize.
    void placeItemsLeft();
    engine::Label* itemsLeftLabel = nullptr;
    engine::Sprite* itemsLeftIcon = nullptr;
    std::map<std::string, std::string> contactParams; // curlev, maxlev, time of this contact

    // --- The hero's controls (GameSceneControls.cpp) ---
    // Key bits of keysHeld, keysPressed and each touch slot.
    static constexpr int kKeyLeft = 1;
    static constexpr int kKeyRight = 2;
    static constexpr int kKeyJump = 4;
    static constexpr int kTouchSlots = 8;
    // What a touch means: its key bits, and the run power it gives before scaling (a reading
    // that sets no power leaves the current one).
    struct ControlReading {
        int keys = 0;
        bool setsPower = false;
        float power = 0.0f;
        bool scale = false; // the power is scaled by the run speed
    };
    // The button scheme at a touch position (design points).
    ControlReading readButtons(const engine::Vec2& at) const;
    // The swipe scheme: a swipe of `dist` points at `angle` degrees (0 right, 90 up), held
    // for `held` seconds, by a hero facing right or not.
    static ControlReading readSwipe(float dist, float angle, double held, bool facingRight);
    // The run power scaled by the run speed (faster in the trendy trousers).
    float scaledPower(float raw) const;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // Keyboard and gamepad: arrows, A/D, the stick and the d-pad run at full power; Space, Up,
    // W and the gamepad's A jump. Released: the Back key pauses or closes the pause popup.
    void onKeyPressed(int keyCode, engine::Event* event);
    void onKeyReleased(int keyCode, engine::Event* event);
    // The key bits a keyboard or gamepad key stands for (0 for other keys).
    static int desktopKeyBits(int keyCode);
    std::vector<int> desktopKeysDown; // key codes held, oldest first
    int desktopKeys = 0;              // the bits they hold in keysHeld
    void applyDesktopKeys();
    static int touchSlot(const engine::Touch* touch);
    void showPads(const char* left, const char* right);

    // --- The level's life cycle (GameSceneLife.cpp): pause, death, lives, coins, level end ---
    static constexpr float kDeathFadeSeconds = 0.3f;
    static constexpr float kWipeGrowDelay = 0.2f; // after the death animation, seconds
    static constexpr float kWipeSeconds = 0.3f;
    static constexpr float kWipeSmallScale = 0.1f;
    static constexpr float kRestartHold = 0.1f; // seconds of full black before the level runs
    static constexpr float kVibrateSeconds = 0.05f;
    static constexpr float kProjectileFadeSeconds = 0.1f;
    static constexpr int64_t kStarLookSeconds = 2;
    static constexpr int kMaxLives = 3;
    static constexpr int kHeroFadeTag = 2501;
    // Pauses with the pause popup (code 90: the pause button, the Back key, the background).
    // A level that is already stopped (a death, the revive offer, the pause popup) stays so.
    void menuPressed(engine::Ref* sender, int code);
    void unpauseGame();
    // The Back key with the pause popup open: as the popup's Continue.
    void closePauseAlert();
    void addCoins(int n);
    // A death decided by the contact rules: the death sequence, then a restart or the offer.
    void lostLife();
    void checkGameover();
    void restartCheckpoint();
    void rewardedCheckpoint();
    static void gotoGameover();
    // Pushes the results scene over the level (won 1 or 0, with the stars), sliding in from
    // the right; the level scene stays underneath.
    static void pushResultsScene(int won, int stars);
    // The rewarded-video callbacks (the advertising listener's interface).
    void onRewardLoaded(bool loaded) override;
    void onRewardResult(bool earned) override;
    // Life icon k (1 to 3) shows while lives >= k.
    void updateLifeIcons();
    // The level stops: no frame step, no physics, `paused` set.
    void stopLevel();
    void storeLives();
    // The revive offer over the paused level; Give up and the backdrop lead to the results.
    void openReviveAlert();
    // Closes an open revive offer as its main button would, with the click guard reset.
    void closeReviveAlert();
    void fadeOutProjectiles();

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
    PauseAlert* pauseAlert = nullptr;
    ReviveAlert* reviveAlert = nullptr;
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
    engine::LayerColor* sky = nullptr;
    std::unique_ptr<engine::VisibleSizeFollower> sizeFollower;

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
    // A window resize: the sky, the strips, the HUD and the wipe follow the new visible size.
    void followVisibleSize();
    void layoutForVisibleSize(const engine::Size& visible);
    void layoutBackgrounds(const engine::Size& visible);
    void layoutHud(const engine::Size& visible);
    void drawIrisDot(const engine::Size& visible);
    void showLevelHint();

    // One level record through the creation, placement and completion steps.
    void buildRecord(const LevelRecord& record);
    Actor* createRecordActor(const RecordRow& recordRow, const LevelRecord& record, float row);
    void placeRecordActor(Actor* actor, const RecordRow& recordRow, const LevelRecord& record,
                          float row, float row2);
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
    // One warning line when the records put the hero into a floor or a wall at his start or
    // at a checkpoint.
    void warnOfHeroInTerrain(const std::string& path, const std::vector<uint8_t>& data) const;
    float rowFromLine(int line) const;
    float tileW() const;
    float tileH() const;
    // The map's size in map pixels (tiles times tile size); zero without a map.
    engine::Size mapPixelSize() const;
};
