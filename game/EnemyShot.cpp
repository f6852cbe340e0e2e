#include "game/EnemyShot.h"

#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/scene/TMXTiledMap.h"
#include "game/LevelContext.h"
#include "game/ProjectileBehaviour.h"
#include "levelformat/LevelRecord.h"
#include "services/Utils.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kFrameDelay = 0.05f; // seconds per projectile frame
constexpr float kLifeTime = 4.0f;    // seconds of flight
constexpr double kAimedSplit = 30.0 * std::numbers::pi / 180.0;

// Where a projectile starts, relative to its thrower looking left, for each throw slot.
struct Offsets {
    engine::Vec2 up;       // slot 16
    engine::Vec2 down;     // slot 14
    engine::Vec2 straight; // slot 15, or slot 4 of a thrower that throws straight ahead
};

struct ThrowerRow {
    int recordType;
    const char* firstFrame;
    const char* pattern;     // of the projectile's frames
    std::vector<int> flight; // frame numbers of slot 0, looping
    int launchFirst;         // frames of slot 1 (launch), played once; none when 0
    int launchLast;
    bool aimed;  // thrown along the aim; else straight ahead
    float speed; // map pixels per second
    Offsets offsets;
    float radiusFactor; // of half the projectile's width
    float shiftForward; // map pixels the body sits ahead of the picture
    float showDelay;    // seconds hidden before it flies
};

std::vector<int> numbers(int first, int last) {
    std::vector<int> out;
    for (int n = first; n <= last; ++n) {
        out.push_back(n);
    }
    return out;
}

const std::vector<ThrowerRow>& throwerTable() {
    // clang-format off
    static const std::vector<ThrowerRow> table = {
        // type, first frame, pattern, flight frames, launch frames,
        // aimed, speed, offsets (up, down, straight), radius factor, shift, shown after
        {RecordType::EnemyPomfo, "pomfo_shot_01.png", "pomfo_shot_%02d.png", numbers(1, 30), 0, 0,
         false, 160.0f, {{}, {}, {-53.0f, 65.0f}}, 0.5f, 25.0f, 0.75f},
        {RecordType::EnemyBalance, "balance_ball_01.png", "balance_ball_%02d.png", numbers(1, 11),
         0, 0, true, 200.0f, {{-66.0f, 115.0f}, {-92.0f, 0.0f}, {-106.0f, 66.0f}}, 1.0f, 0.0f,
         0.65f},
        {RecordType::EnemyKorrel, "korrel_shot_01.png", "korrel_shot_%02d.png", numbers(11, 15),
         1, 10, true, 150.0f, {{-16.0f, 100.0f}, {-48.0f, 100.0f}, {-48.0f, 108.0f}}, 0.6f, 0.0f,
         0.85f},
        {RecordType::EnemyDulvo, "dulvo_smoke_01.png", "dulvo_smoke_%02d.png",
         std::vector<int>{4, 5, 6, 7, 8, 7, 6, 5}, 1, 3, false, 150.0f, {{}, {}, {-66.0f, 92.0f}},
         0.8f, 0.0f, 0.55f},
    };
    // clang-format on
    return table;
}

const ThrowerRow* rowFor(int recordType) {
    for (const ThrowerRow& row : throwerTable()) {
        if (row.recordType == recordType) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<std::string> frameNames(const char* pattern, const std::vector<int>& numbers) {
    std::vector<std::string> names;
    names.reserve(numbers.size());
    char name[Actor::kMaxFrameName];
    for (int n : numbers) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // The table's own patterns, each with one %02d.
        std::snprintf(name, sizeof name, pattern, n);
#pragma GCC diagnostic pop
        names.emplace_back(name);
    }
    return names;
}

} // namespace

namespace EnemyShot {

bool throws(int recordType) {
    return rowFor(recordType) != nullptr;
}

int aimedSlot(double angle) {
    if (angle > kAimedSplit) {
        return AnimSlot::ShootUp;
    }
    if (angle < -kAimedSplit) {
        return AnimSlot::ShootDown;
    }
    return AnimSlot::ShootStraight;
}

PassStep throwFrom(LevelContext& level, Actor& thrower, double angle, bool looksLeft) {
    const ThrowerRow* row = rowFor(thrower.recordType);
    if (!row || !level.map) {
        return PassStep::Continue;
    }
    int slot = AnimSlot::Shoot;
    engine::Vec2 offset = row->offsets.straight;
    engine::Vec2 velocity;
    const float mirror = looksLeft ? 1.0f : -1.0f;
    if (row->aimed) {
        slot = aimedSlot(angle);
        offset = slot == AnimSlot::ShootUp     ? row->offsets.up
                 : slot == AnimSlot::ShootDown ? row->offsets.down
                                               : row->offsets.straight;
        // The aim already points the right way.
        velocity = engine::Vec2(static_cast<float>(row->speed * std::cos(angle)),
                                static_cast<float>(row->speed * std::sin(angle)));
    } else {
        velocity = engine::Vec2(-row->speed * mirror, 0.0f);
    }
    if (thrower.recordType == RecordType::EnemyBalance) {
        Utils::DebugFile("aaa3 shoot angle %f anim %d", angle * 180.0 / std::numbers::pi, slot);
    }
    offset.x *= mirror;

    Actor* shot = ProjectileBehaviour::create(row->firstFrame, kLifeTime,
                                              thrower.getPosition() + offset, velocity);
    if (!shot) {
        return PassStep::Continue;
    }
    if (row->launchLast >= row->launchFirst && row->launchFirst > 0) {
        shot->loadAnim(AnimSlot::Walk, row->pattern, row->launchFirst, row->launchLast, kFrameDelay,
                       Actor::kLoopOnce, false);
    }
    shot->loadAnim(AnimSlot::Stand, frameNames(row->pattern, row->flight), kFrameDelay,
                   Actor::kLoopForever, false);
    shot->setScaleX(looksLeft ? 1.0f : -1.0f);
    // The picture faces left like its thrower, so "forward" is -x in its own frame; mirroring
    // carries the shift to the right for a right-looking throw.
    ProjectileBehaviour::attachCircle(*shot,
                                      row->radiusFactor * shot->getContentSize().width * 0.5f,
                                      engine::Vec2(-row->shiftForward, 0.0f));
    const bool launches = shot->getAnim(AnimSlot::Walk) != nullptr;
    if (!launches) {
        shot->startAnim(AnimSlot::Stand);
    }
    shot->setVisible(false);
    level.map->addChild(shot, ProjectileBehaviour::kZ);

    thrower.startAnimSequence(slot, AnimSlot::Stand);

    Actor* self = shot;
    shot->runAction(
        engine::Sequence::create({engine::DelayTime::create(row->showDelay), engine::Show::create(),
                                  engine::CallFunc::create([self, launches] {
                                      if (launches) {
                                          self->startAnimSequence(AnimSlot::Walk, AnimSlot::Stand);
                                      }
                                  })}));
    return PassStep::End;
}

} // namespace EnemyShot
