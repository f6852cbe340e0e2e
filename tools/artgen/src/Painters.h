#pragma once

#include "Studio.h"

#include <string>

namespace artgen {

// Each painter draws one family of subjects.
void paintHeroFrames(Studio& studio);
void paintEnemyFrames(Studio& studio);
void paintItemFrames(Studio& studio);
void paintLevelFrames(Studio& studio);
void paintUiFrames(Studio& studio);
void paintSceneFrames(Studio& studio);

inline void paintAllFrames(Studio& studio) {
    paintHeroFrames(studio);
    paintEnemyFrames(studio);
    paintItemFrames(studio);
    paintLevelFrames(studio);
    paintUiFrames(studio);
    paintSceneFrames(studio);
}

// Files outside the sheets.
bool writeWholeImages(const std::string& dir);
bool writeTileSets(const std::string& dir);

} // namespace artgen
