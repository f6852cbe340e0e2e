#pragma once

#include "actors/Actor.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PackSheetsTest.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tolvane::test {

// The frame names of a numbered animation: prefix01.png .. for first..last.
inline std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d", n);
        out.push_back(prefix + digits + ".png");
    }
    return out;
}

// A running physics scene with the game's sheets loaded. Frames the pack lacks are added per
// test with addFixtureFrame and taken out again afterwards.
class ActorTestBase : public PackSheetsTest {
protected:
    void SetUp() override {
        PackSheetsTest::SetUp();
        scene_ = engine::Scene::createWithPhysics();
        runScene(scene_);
    }
    void TearDown() override {
        for (const auto& name : fixtureFrames_) {
            engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
        PackSheetsTest::TearDown();
    }

    engine::Scene* scene() const { return scene_; }

    template <typename T> T* add(T* actor, const engine::Vec2& at = {480, 320}) {
        EXPECT_NE(actor, nullptr);
        if (actor) {
            actor->setPosition(at);
            scene_->addChild(actor);
        }
        return actor;
    }

    static bool shows(const Actor* actor, const std::string& name) {
        engine::SpriteFrame* f = frame(name);
        return f && actor->getSpriteFrame() == f;
    }
    // A slot's frames, to compare with framesNamed(...).
    static std::vector<engine::SpriteFrame*> framesOf(const Actor* actor, int slot) {
        std::vector<engine::SpriteFrame*> out;
        if (engine::Animation* a = actor->getAnim(slot)) {
            for (const auto& f : a->getFrames()) {
                out.push_back(f.get());
            }
        }
        return out;
    }
    static std::vector<engine::SpriteFrame*> framesNamed(const std::vector<std::string>& names) {
        std::vector<engine::SpriteFrame*> out;
        for (const auto& n : names) {
            out.push_back(frame(n));
        }
        return out;
    }
    // A frame under a name the pack does not have, cut from a real picture.
    void addFixtureFrame(const std::string& name) {
        engine::SpriteFrame* real = frame("frog_walk_01.png");
        ASSERT_NE(real, nullptr);
        auto* f = engine::SpriteFrame::createWithTexture(real->getTexture(), real->getRect());
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(f, name);
        fixtureFrames_.push_back(name);
    }

private:
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> fixtureFrames_;
};

} // namespace tolvane::test
