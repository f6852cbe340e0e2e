#include "app/soak/LevelInvariants.h"

#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/PhysicsCategory.h"
#include "actors/Player.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/system/Director.h"
#include "game/GameScene.h"
#include "game/HeroControls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace {

constexpr float kLeadReach = 3.0f;  // map pixels ahead of the hero that count as in his way
constexpr float kJumpAway = 100.0f; // map pixels in one frame: a respawn, not a move

// "the floor box at (x, y)", "the actor of record type 40 at (x, y)": what an invariant names.
std::string describe(const engine::Node& node, const engine::Node* hero) {
    char text[120];
    const auto* actor = dynamic_cast<const Actor*>(&node);
    const engine::PhysicsBody* body = node.getPhysicsBody();
    const int category = body ? body->getCategoryBitmask() : 0;
    if (&node == hero) {
        std::snprintf(text, sizeof text, "the hero at (%.0f, %.0f)", node.getPositionX(),
                      node.getPositionY());
    } else if (actor) {
        std::snprintf(text, sizeof text, "the actor of record type %d at (%.0f, %.0f)",
                      actor->recordType, node.getPositionX(), node.getPositionY());
    } else {
        std::snprintf(text, sizeof text, "the %s box from (%.0f, %.0f)",
                      category == PhysicsCategory::Wall ? "wall" : "floor", node.getPositionX(),
                      node.getPositionY());
    }
    return text;
}

} // namespace

GameScene* LevelInvariants::runningLevel() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* level = dynamic_cast<GameScene*>(child); level && level->player && level->map) {
            return level;
        }
    }
    return nullptr;
}

// The node's body as a box in its parent's coordinates (the map's), mirrored as the node is.
bool LevelInvariants::bodyBox(const engine::Node& node, Box& out) {
    const engine::PhysicsBody* body = node.getPhysicsBody();
    if (!body || body->getShapes().empty()) {
        return false;
    }
    const float sx = node.getScaleX();
    const float sy = node.getScaleY();
    bool first = true;
    for (const auto& shape : body->getShapes()) {
        const float r = shape->getRadius();
        for (const engine::Vec2& p : shape->getPoints()) {
            const float x = node.getPositionX() + p.x * sx;
            const float y = node.getPositionY() + p.y * sy;
            if (first) {
                out = {x - r, y - r, x + r, y + r};
                first = false;
            }
            out.minX = std::min(out.minX, x - r);
            out.maxX = std::max(out.maxX, x + r);
            out.minY = std::min(out.minY, y - r);
            out.maxY = std::max(out.maxY, y + r);
        }
    }
    return !first;
}

std::string LevelInvariants::check(double dt) {
    GameScene* level = runningLevel();
    if (failed_ || !level) {
        return {};
    }
    if (level != level_) {
        *this = LevelInvariants();
        level_ = level;
    }
    Box hero{};
    if (!level->isRunning() || level->paused || level->player->currentAnim == AnimSlot::Death ||
        !bodyBox(*level->player, hero)) {
        sunkFor_ = 0.0;
        stuckFor_ = 0.0;
        stuckAt_ = level->player->getPosition();
        return {};
    }
    std::string broken = checkSunk(*level, hero, dt);
    if (broken.empty()) {
        broken = checkStuck(*level, hero, dt);
    }
    if (broken.empty()) {
        broken = checkGone(*level, dt);
    }
    failed_ = !broken.empty();
    return broken;
}

// Sunk: his feet inside a floor's or a platform's box, below its top, or his body inside a
// wall. Passing under a floor (his feet below its bottom) is how the one-way floors work.
std::string LevelInvariants::checkSunk(GameScene& level, const Box& hero, double dt) {
    const engine::Node* deepest = nullptr;
    float depth = 0.0f;
    for (engine::Node* child : level.map->getChildren()) {
        const engine::PhysicsBody* body = child->getPhysicsBody();
        if (!body || child == level.player || !child->isVisible()) {
            continue;
        }
        const int category = body->getCategoryBitmask();
        if (category == PhysicsCategory::Platform) {
            const auto* platform = dynamic_cast<const Actor*>(child);
            if (!platform || !platform->active || level.carrier == platform) {
                continue;
            }
        } else if (category != PhysicsCategory::Floor && category != PhysicsCategory::Wall) {
            continue;
        }
        Box box{};
        if (!bodyBox(*child, box)) {
            continue;
        }
        const float across = std::min(hero.maxX, box.maxX) - std::max(hero.minX, box.minX);
        if (across <= kFewPixels) {
            continue;
        }
        float sunk = 0.0f;
        if (category == PhysicsCategory::Wall) {
            const float upright = std::min(hero.maxY, box.maxY) - std::max(hero.minY, box.minY);
            sunk = std::min(across, upright);
        } else if (hero.minY > box.minY) {
            sunk = box.maxY - hero.minY;
        }
        if (sunk > depth) {
            depth = sunk;
            deepest = child;
        }
    }
    if (!deepest || depth <= kFewPixels) {
        sunkFor_ = 0.0;
        return {};
    }
    sunkFor_ += dt;
    if (sunkFor_ <= kSunkSeconds) {
        return {};
    }
    char text[240];
    std::snprintf(text, sizeof text,
                  "the hero at (%.0f, %.0f) has been %.0f px deep in %s for "
                  "%.1f s",
                  level.player->getPositionX(), level.player->getPositionY(), depth,
                  describe(*deepest, level.player).c_str(), sunkFor_);
    return text;
}

// Stuck: the keys push him one way, he stays where he is, and it is not that he stands
// against something in his way.
std::string LevelInvariants::checkStuck(GameScene& level, const Box& hero, double dt) {
    const engine::Vec2 at = level.player->getPosition();
    const HeroIntent& intent = level.controls().intent();
    const bool pushed =
        (intent.keysHeld & (HeroControls::kKeyLeft | HeroControls::kKeyRight)) != 0 &&
        std::fabs(intent.power) > 0.1f && !level.carrier;
    if (!pushed || at.distance(stuckAt_) > kJumpAway) {
        stuckFor_ = 0.0;
        stuckAt_ = at;
        return {};
    }
    const bool right = intent.power > 0.0f;
    const float lead = right ? hero.maxX : hero.minX;
    const engine::Size mapSize(level.map->getMapSize().width * level.map->getTileSize().width,
                               level.map->getMapSize().height * level.map->getTileSize().height);
    // The map's border is an edge with a thickness: it stops him that far inside the map.
    const engine::PhysicsBody* edge = level.border();
    const float border = edge && edge->getFirstShape() ? edge->getFirstShape()->getRadius() : 0.0f;
    bool blocked =
        right ? lead >= mapSize.width - border - kLeadReach : lead <= border + kLeadReach;
    for (engine::Node* child : level.map->getChildren()) {
        if (blocked) {
            break;
        }
        if (child == level.player || !child->isVisible() || !child->getPhysicsBody()) {
            continue;
        }
        const int category = child->getPhysicsBody()->getCategoryBitmask();
        if (category == PhysicsCategory::Deadly || category == PhysicsCategory::Conveyor ||
            category == PhysicsCategory::Projectile || category == PhysicsCategory::Border) {
            continue;
        }
        Box box{};
        if (!bodyBox(*child, box)) {
            continue;
        }
        const float upright = std::min(hero.maxY, box.maxY) - std::max(hero.minY, box.minY);
        if (upright <= kFewPixels) {
            continue;
        }
        blocked = right ? (box.minX <= lead + kLeadReach && box.maxX > lead)
                        : (box.maxX >= lead - kLeadReach && box.minX < lead);
    }
    // Only standing on something counts as blocked: hanging on a face in mid-air, never
    // resting, he can neither jump nor fall.
    if ((blocked && level.isResting()) || at.distance(stuckAt_) > kStuckDistance) {
        stuckFor_ = 0.0;
        stuckAt_ = at;
        return {};
    }
    stuckFor_ += dt;
    if (stuckFor_ <= kStuckSeconds) {
        return {};
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  "the hero at (%.0f, %.0f) has been pushed %s for %.1f s with nothing in his "
                  "way and has not moved",
                  at.x, at.y, right ? "right" : "left", stuckFor_);
    return text;
}

// Gone: an actor outside the map (and a margin) for longer than anything of a level may be,
// such as a boss dropping out of sight to come back elsewhere.
std::string LevelInvariants::checkGone(GameScene& level, double dt) {
    const float width = level.map->getMapSize().width * level.map->getTileSize().width;
    const float height = level.map->getMapSize().height * level.map->getTileSize().height;
    std::unordered_set<const engine::Node*> seen;
    for (engine::Node* child : level.map->getChildren()) {
        const auto* actor = dynamic_cast<const Actor*>(child);
        if (!actor) {
            continue;
        }
        const engine::Vec2 p = actor->getPosition();
        const bool outside = p.x < -kMapMargin || p.x > width + kMapMargin || p.y < -kMapMargin ||
                             p.y > height + kMapMargin || !std::isfinite(p.x) ||
                             !std::isfinite(p.y);
        if (!outside) {
            continue;
        }
        seen.insert(actor);
        double& time = outsideFor_[actor];
        time += dt;
        if (time > kGoneSeconds) {
            char text[200];
            std::snprintf(text, sizeof text, "%s has been outside the map for %.0f s",
                          describe(*actor, level.player).c_str(), time);
            return text;
        }
    }
    std::erase_if(outsideFor_, [&](const auto& entry) { return !seen.contains(entry.first); });
    return {};
}
