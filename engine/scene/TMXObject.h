#pragma once

#include "engine/scene/TMXProperties.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One object of an object group, in map pixels as Tiled stores them (y down).
struct TMXObject {
    enum class Shape { Rectangle, Ellipse, Point, Polygon, Polyline, Tile, Text };
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    int id = 0;
    std::string name;
    std::string type; // "type", or "class" in newer files
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float rotation = 0.0f; // degrees, clockwise
    uint32_t gid = 0;      // raw, flags included; 0 unless a tile object
    bool visible = true;
    Shape shape = Shape::Rectangle;
    std::vector<Point> points; // polygon / polyline, relative to (x, y)
    std::string text;          // text objects
    TMXProperties properties;
};

} // namespace engine
