#pragma once

#include "actors/AnimRow.h"

#include <string>
#include <vector>

class Actor;

// Box of a record actor's body, as shares of its content size (w, h), added to the trim offset
// of its picture.
struct BoxRule {
    float w = 1.0f, h = 1.0f;   // size
    float ox = 0.0f, oy = 0.0f; // offset
    bool squareOfWidth = false; // both sides from the width (the stamping ball, whose box is
                                // centred on the ball inside its clip node)
};

// One record type that creates an actor: what it is made of and where it goes. Types without
// a row (terrain, the hero's start, boss path points) create no actor.
struct RecordRow {
    using Factory = Actor* (*)(int kind, const std::string& frame);

    int type = 0;
    int kind = 0;
    const char* frame = "";
    Factory make = nullptr; // an enemy class; null for a plain actor
    std::vector<AnimRow> anims;
    int startSlot = 0;
    BoxRule box;
    int z = 0;
    int hitPoints = 0; // enemies; 0 for everything else
};

namespace RecordTable {
// The row of a record type, or null when the type creates no actor.
const RecordRow* find(int type);
const std::vector<RecordRow>& rows();
} // namespace RecordTable
