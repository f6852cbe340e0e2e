#pragma once

#include "actors/Actor.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tolvane::test {

// A running scene with the game's eight sheets in the frame cache. Frames the pack lacks are
// added per test with addFixtureFrame and taken out again afterwards.
class ActorTestBase : public HeadlessTest {
protected:
    static void SetUpTestSuite() {
        auto* cache = engine::SpriteFrameCache::getInstance();
        bool ok = true;
        for (int i = 0; i < 8; ++i) {
            ok = cache->addSpriteFramesWithFile("main-" + std::to_string(i) + ".plist") && ok;
        }
        sheetsLoaded_ = ok;
    }
    static void TearDownTestSuite() {
        engine::AutoreleasePool::current()->clear();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AutoreleasePool::current()->clear();
    }

    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(sheetsLoaded_) << "the asset pack's sheets must load";
        scene_ = engine::Scene::createWithPhysics();
        runScene(scene_);
    }
    void TearDown() override {
        for (const auto& name : fixtureFrames_) {
            engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
        HeadlessTest::TearDown();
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

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->hasSpriteFrame(name)
                   ? engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)
                   : nullptr;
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
    // Steps whole frames until `seconds` of virtual time have gone by.
    void stepSeconds(double seconds) { step(static_cast<int>(seconds / kFrameSeconds + 0.5)); }

private:
    static inline bool sheetsLoaded_ = false;
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> fixtureFrames_;
};

} // namespace tolvane::test
