#pragma once

#include <string>

// The game's eight sprite sheets, "main-0.plist" .. "main-7.plist": together they hold every
// frame the game names. The main menu loads them at its start; a level started directly, the
// tests and the benchmarks load them here.
namespace GameSheets {

constexpr int kCount = 8;

// Adds every sheet to the frame cache; false when one of them did not load (each is logged).
// Sheets whose pictures are still decoding in the background wait for them.
bool load();

// Starts decoding the eight sheets' pictures on worker threads, so that load() later only has
// to read the frame lists and upload. Nothing changes for load() if this was never called.
void startDecoding();

// The picture file of sheet i, "main-i.webp".
std::string textureName(int index);

} // namespace GameSheets
