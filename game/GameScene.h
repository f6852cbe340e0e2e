#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"
#include "game/ContactRules.h"
#include "game/HeroControls.h"
#include "game/LevelContext.h"
#include "game/LevelHud.h"
#include "platform/AdsListener.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class DrawNode;
class LayerColor;
class Label;
class PhysicsBody;
class PhysicsWorld;
class Ref;
class Scene;
class Sprite;
class TMXTiledMap;
class VisibleSizeFollower;
} // namespace engine

class Actor;
class PauseAlert;
class Player;
class ReviveAlert;
struct LevelRecord;
struct RecordRow;
class GameSceneTestSeam;

// The level being played: builds the world from the level's two files, runs the frame in its
// fixed order and keeps the level's life (pause, deaths, lives, coins, the level end). Its
// parts have their own classes: the head-up display (LevelHud), the input (HeroControls) and
// the contact rules (ContactRules); the actors' behaviours see the level through a
// LevelContext.
class GameScene : public engine::Layer, public AdsListener {
public:
    // Tuning of the scene, in points unless said otherwise.
    static constexpr float kGravityY = -784.0f; // points per second squared
    static constexpr int kPhysicsSubsteps = 8;
    static constexpr float kMapScale = 0.8f;
    static constexpr float kCameraEase = 0.5f;        // share of the distance closed each frame
    static constexpr float kFallingTriggerY = 350.0f; // map pixels above the hero
    static constexpr float kFallingTriggerX = 60.0f;  // map pixels to either side
    static constexpr float kCarrierRange = 30.0f;     // map pixels
    static constexpr int kJumpSpeed = 27;
    static constexpr int kStartLives = 3;
    static constexpr float kNotSet = -9999.0f; // checkpointPos before a checkpoint exists
    static constexpr int kPauseCode = 90;
    static constexpr int kHeroZ = 15;
    static constexpr int kIrisZ = 999;
    static constexpr int kPopupZ = 200;
    static constexpr int kDefaultLook = 41;
    static constexpr double kDetachDelay = 0.2; // seconds before a carrier can catch again
    static constexpr int kMaxLives = 3;
    static constexpr int kBlinkTag = 778;
    static constexpr int kHeroFadeTag = 2501;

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
    void switchPlayerBody();
    // The last stage of handlePlayer: the camera and the parallax strips.
    void updateCamera();
    // Where the camera is heading this frame (world layer position), for the parallax.
    engine::Vec2 cameraTarget() const;

    void initLevel(int level);
    void createPlayerBody(bool dynamic);

    // --- The level's life cycle (GameSceneLife.cpp): pause, death, lives, coins, level end ---
    // Pauses with the pause popup (code 90: the pause button, the Back key, the background).
    // A level that is already stopped (a death, the revive offer, the pause popup) stays so.
    void menuPressed(engine::Ref* sender, int code);
    // The level stops: no frame step, no physics, `paused` set.
    void stopLevel();
    void addCoins(int n);
    // Stores `lives` and shows them.
    void storeLives();
    // A death decided by the contact rules: the death sequence, then a restart or the offer.
    void lostLife();
    // The revive offer over the paused level; Give up and the backdrop lead to the results.
    void openReviveAlert();
    // The hero reached the exit: the progress, the stars and the coins are stored and the
    // results scene comes up.
    void winLevel();
    // The rewarded-video callbacks (the advertising listener's interface).
    void onRewardLoaded(bool loaded) override;
    void onRewardResult(bool earned) override;

    // The scene's parts.
    LevelHud& hud() { return hud_; }
    const LevelHud& hud() const { return hud_; }
    HeroControls& controls() { return controls_; }
    ContactRules& contacts() { return contacts_; }
    // What the actors' behaviours see of the level, for this frame's pass.
    LevelContext levelContext();

    // For what watches a level run (the soak's invariants): whether its frames run, whether
    // the hero rests (no vertical motion two frames running), and the map's border.
    bool isRunning() const { return levelRunning; }
    bool isResting() const { return resting; }
    const engine::PhysicsBody* border() const { return worldEdge; }

    // Whether the two actors' content boxes, centred on their positions, meet; touching edges
    // count. False when either is missing.
    bool checkCollision(const Actor* a, const Actor* b) const;

    // The level's state, under the names every part of the game uses.
    Actor* exitFlag = nullptr;
    int coinTotal = 0;
    int lives = 0;
    int coins = 0;
    int chestTotal = 0;
    engine::Vec2 startPos;
    engine::Vec2 checkpointPos;
    float timeLeft = 0.0f; // seconds
    float carrierRange = 0.0f;
    double detachTime = 0.0; // seconds, wall clock
    engine::Vec2 carrierOffset;
    int64_t blinkUntil = 0; // whole seconds
    bool paused = false;
    bool rising = false;
    bool falling = false;
    int escalatorSpeed = 0; // map pixels per second
    engine::TMXTiledMap* map = nullptr;
    Player* player = nullptr;
    Actor* carrier = nullptr;

protected:
    GameScene() = default;

private:
    friend class GameSceneTestSeam;

    // --- The hero's movement (GameSceneHero.cpp) ---
    static constexpr float kRunFactor = 115.2f;  // velocity per unit of power
    static constexpr float kJumpFactor = 19.2f;  // velocity per unit of jumpSpeed
    static constexpr float kSportJump = 1.5f;    // jump boost of the sport outfit
    static constexpr float kCarriedWalk = 45.0f; // carrier offset per unit of power and second
    static constexpr float kVelocityLimit = 2000.0f;
    static constexpr float kJumpMaxRise = 100.0f; // no jump while rising faster than this
    float jumpVelocity() const;
    void updateMotionFlags(const engine::Vec2& velocity);
    void chooseHeroAnimation();
    void updateTimedLooks();

    // --- The level's life cycle ---
    static constexpr float kDeathFadeSeconds = 0.3f;
    static constexpr float kWipeGrowDelay = 0.2f; // after the death animation, seconds
    static constexpr float kWipeSeconds = 0.3f;
    static constexpr float kWipeSmallScale = 0.1f;
    static constexpr float kRestartHold = 0.1f; // seconds of full black before the level runs
    static constexpr float kVibrateSeconds = 0.05f;
    static constexpr float kProjectileFadeSeconds = 0.1f;
    static constexpr int64_t kStarLookSeconds = 2;
    void unpauseGame();
    // The Back key: as the pause popup's Continue when it is open, else the pause button.
    void backPressed();
    // The Back key with the pause popup open: as the popup's Continue.
    void closePauseAlert();
    void checkGameover();
    void restartCheckpoint();
    void rewardedCheckpoint();
    static void gotoGameover();
    // Pushes the results scene over the level (won 1 or 0, with the stars), sliding in from
    // the right; the level scene stays underneath.
    static void pushResultsScene(int won, int stars);
    // Closes an open revive offer as its main button would, with the click guard reset.
    void closeReviveAlert();
    void fadeOutProjectiles();

    // Set-up pieces, in the order init runs them.
    void addBackgrounds(const engine::Size& visible);
    void buildWorldEdge();
    void buildHud(const engine::Size& visible);
    void registerListeners();
    // A window resize: the sky, the strips, the HUD and the wipe follow the new visible size.
    void followVisibleSize();
    void layoutForVisibleSize(const engine::Size& visible);
    void layoutBackgrounds(const engine::Size& visible);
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
    // A static box in the map on `node` (a new plain node when null).
    engine::PhysicsBody* terrainBox(const engine::Vec2& at, const engine::Size& size, int category,
                                    int mask, bool wallMaterial, engine::Node* node = nullptr);
    engine::PhysicsWorld* physicsWorld() const;
    // An analytics event with the level being played and the highest one completed.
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

    LevelHud hud_;
    HeroControls controls_;
    ContactRules contacts_{*this};

    engine::Vec2 lastVelocity;
    engine::Vec2 pendingVelocity;
    bool levelRunning = false;
    bool fireEnabled = false;
    bool walking = false;
    bool resting = false;
    int jumpSpeed = 0;
    std::vector<engine::Vec2> waypoints;
    // The level's falling blocks, for the frame's trigger (no walk over every map child).
    std::vector<engine::RefPtr<Actor>> fallingBlocks;
    engine::Layer* worldLayer = nullptr;
    std::array<engine::Sprite*, 3> backgrounds{};
    engine::Label* loadingLabel = nullptr;
    engine::DrawNode* irisDot = nullptr;
    PauseAlert* pauseAlert = nullptr;
    ReviveAlert* reviveAlert = nullptr;
    engine::PhysicsBody* worldEdge = nullptr;
    engine::LayerColor* sky = nullptr;
    std::unique_ptr<engine::VisibleSizeFollower> sizeFollower;
};
