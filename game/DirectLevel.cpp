/*
 * Starts a level without the menus, tells beforehand whether its map can be found, and describes
 * the running level in one line. The summary searches the children of the director's running
 * scene, so it must be asked for while that scene still holds the level; otherwise the string is
 * empty.
 */
#include "game/DirectLevel.h"

#include "actors/GameSheets.h"
#include "actors/Player.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/FileUtils.h"
#include "game/GameScene.h"
#include "services/Utils.h"

#include <cmath>
#include <cstdio>

engine::Scene* createDirectLevelScene(int level) {
    // A sheet that fails is logged; the level is built with the frames there are.
    GameSheets::load();
    return GameScene::createScene(level);
}

bool directLevelExists(int level) {
    char name[32];
    // Two digits at least: 7 gives level07.tmx and 12 gives level12.tmx.
    std::snprintf(name, sizeof name, "level%02d.tmx", level);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    return files->isFileExist(files->getWritablePath() + name) ||
           !files->fullPathForFilename(name).empty();
}

std::string runningLevelSummary() {
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (scene == nullptr) {
        return {};
    }
    for (engine::Node* child : scene->getChildren()) {
        auto* level = dynamic_cast<GameScene*>(child);
        // A level without its hero has no position to report and is passed over.
        if (level == nullptr || level->player == nullptr) {
            continue;
        }
        const engine::Vec2 hero = level->player->getPosition();
        // As the timer shows it, also before its first update.
        const int seconds = static_cast<int>(std::fabs(level->timeLeft));
        char time[16];
        // Fractions of a second are dropped: 75.9 prints as 1:15 left, and -75.9 as 1:15 over.
        std::snprintf(time, sizeof time, "%d:%02d", seconds / 60, seconds % 60);
        char line[200];
        std::snprintf(line, sizeof line,
                      "level %d: %llu frames, hero at (%.0f, %.0f), %d lives, %d coins, time %s %s",
                      Utils::sharedUtils()->currentLevel,
                      static_cast<unsigned long long>(director->getTotalFrames()), hero.x, hero.y,
                      level->lives, level->coins, time,
                      level->timeLeft >= 0.0f ? "left" : "over"); // the timer shows both alike
        return line;
    }
    return {};
}
