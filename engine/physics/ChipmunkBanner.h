#pragma once

struct cpSpace;

namespace engine {

// Debian's Chipmunk is a debug build: the first cpSpaceNew of a process prints a two-line
// banner on stdout. Every space is created through here, which points stdout at /dev/null
// for that one call, so the banner never reaches the game's output.
cpSpace* newQuietChipmunkSpace();

} // namespace engine
