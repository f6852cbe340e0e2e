#pragma once

#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/PhysicsCategory.h"
#include "actors/Player.h"
#include "engine/media/SpriteFrame.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "levelformat/LevelFile.h"
#include "levelformat/LevelRecord.h"
#include "services/Utils.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/PackSheetsTest.h"
#include "tests/support/RecordingAnalytics.h"
#include "ui/ToastAlert.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::test {

// A level scene built from files the test writes into the writable folder: a blank tile map
// of the size the test asks for (160-pixel tiles, as every level) and an object file of
// records, both taking the place of any packaged level of that number.
class GameSceneTestBase : public PackSheetsTest {
protected:
    static constexpr float kTile = 160.0f;
    static constexpr int kMapW = 30; // tiles
    static constexpr int kMapH = 12; // tiles

    void SetUp() override {
        PackSheetsTest::SetUp();
        Utils::purgeUtils();
        audio_ = std::make_unique<AudioRecorder>();
    }
    void TearDown() override {
        ToastAlert::finalize();
        audio_.reset();
        Utils::purgeUtils();
        PackSheetsTest::TearDown();
    }

    static std::string levelName(int level, const char* ext) {
        char name[32];
        std::snprintf(name, sizeof name, "level%02d.%s", level, ext);
        return name;
    }

    void writeMap(int level, int width = kMapW, int height = kMapH) {
        std::string csv;
        for (int i = 0; i < width * height; ++i) {
            csv += i ? ",0" : "0";
        }
        const std::string tmx =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
            std::to_string(width) + "\" height=\"" + std::to_string(height) +
            "\" tilewidth=\"160\" tileheight=\"160\" infinite=\"0\">\n"
            " <layer id=\"1\" name=\"ground\" width=\"" +
            std::to_string(width) + "\" height=\"" + std::to_string(height) +
            "\">\n  <data encoding=\"csv\">" + csv + "</data>\n </layer>\n</map>\n";
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(
            tmx, writablePath() + levelName(level, "tmx")));
    }
    void writeBytes(int level, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile(
            bytes, writablePath() + levelName(level, "bin")));
    }
    void writeLevel(int level, const std::vector<LevelRecord>& records) {
        writeBytes(level, LevelFile::write(records));
    }

    // Makes and runs the scene of `level`; the level layer, or null.
    GameScene* build(int level) {
        engine::Scene* scene = GameScene::createScene(level);
        EXPECT_NE(scene, nullptr);
        if (!scene) {
            return nullptr;
        }
        runScene(scene);
        return find<GameScene>();
    }
    // A level of the test map with these records.
    GameScene* buildWith(const std::vector<LevelRecord>& records, int level = kTestLevel) {
        writeMap(level);
        writeLevel(level, records);
        return build(level);
    }

    static LevelRecord rec(int type, int x, int y, int x2 = 0, int y2 = 0, int param16 = 0,
                           int param8 = 0) {
        return LevelRecord::of(type, x, y, x2, y2, param16, param8);
    }

    // Map children that are actors (the hero left out) made from records of this type, or of
    // this kind.
    static std::vector<Actor*> actorsOfType(GameScene* game, int type) {
        return actorsWhere(game, [type](const Actor* a) { return a->recordType == type; });
    }
    static std::vector<Actor*> actorsOfKind(GameScene* game, int kind) {
        return actorsWhere(game, [kind](const Actor* a) { return a->kind == kind; });
    }
    template <typename Pred> static std::vector<Actor*> actorsWhere(GameScene* game, Pred pred) {
        std::vector<Actor*> out;
        for (engine::Node* child : game->map->getChildren()) {
            auto* actor = dynamic_cast<Actor*>(child);
            if (actor && actor != game->player && pred(actor)) {
                out.push_back(actor);
            }
        }
        return out;
    }
    // Plain map children carrying a body of this category (terrain nodes).
    static std::vector<engine::Node*> bodiesOfCategory(GameScene* game, int category) {
        std::vector<engine::Node*> out;
        for (engine::Node* child : game->map->getChildren()) {
            engine::PhysicsBody* body = child->getPhysicsBody();
            if (body && !dynamic_cast<Actor*>(child) && body->getCategoryBitmask() == category) {
                out.push_back(child);
            }
        }
        return out;
    }
    static engine::Rect box(const engine::PhysicsBody* body) {
        return body->getFirstShape()->getBoundingBox();
    }
    // The map's cell reference point of column x, line y (from the top).
    static engine::Vec2 cell(int x, int y) {
        return {kTile * x + kTile / 2.0f, kTile * static_cast<float>(kMapH - 1 - y)};
    }

    // How many times this effect has played.
    size_t played(const std::string& effect) const {
        const auto effects = audio_->effectsPlayed();
        return static_cast<size_t>(std::count(effects.begin(), effects.end(), effect));
    }

    static constexpr int kTestLevel = 77;
    std::unique_ptr<AudioRecorder> audio_;
};

} // namespace tolvane::test
