#pragma once

// The game's eight sprite sheets, "main-0.plist" .. "main-7.plist": together they hold every
// frame the game names. The main menu loads them at its start; a level started directly, the
// tests and the benchmarks load them here.
namespace GameSheets {

constexpr int kCount = 8;

// Adds every sheet to the frame cache; false when one of them did not load (each is logged).
bool load();

} // namespace GameSheets
