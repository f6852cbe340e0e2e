/*
 * Turns the XML of a Tiled map into a list of level records, with an error text when it cannot and
 * warnings for levels that compile but would play badly. Both entry points parse the document and
 * hand it to a new Compiler, which reads the tile size, picks the object layer and converts its
 * objects in document order. An error ends the work at once, while warnings pile up beside the
 * records. The checks on enemies and on the hero run last, over the complete list, since a floor
 * may be listed after whatever stands on it.
 */
#include "levelformat/LevelSource.h"

#include "levelformat/HeroRoom.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

namespace {

constexpr int kMaxRecords = 255; // the count is one unsigned byte
// Pixel positions and sizes past this could not give a byte-sized cell anyway; refusing them
// first keeps the cell arithmetic defined (no NaN or huge value is turned into an integer).
constexpr double kMaxPixels = 1.0e9;

// Accepts a decimal number only if it fills the whole text: "-7" gives -7, while "7px", " 7", "+7"
// and an empty text give none. A number too large for long comes back as an error code from
// from_chars and gives none too.
std::optional<long> parseInteger(std::string_view text) {
    long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || text.empty()) {
        return std::nullopt;
    }
    return value;
}

bool inRange(long v, long lo, long hi) {
    return v >= lo && v <= hi;
}

// Names an object for messages, for example: object 12 'gate'. The quoted part is left out when
// the name is missing or empty, and a missing id shows as a question mark.
std::string describe(const pugi::xml_node& object) {
    std::string where = "object " + std::string(object.attribute("id").as_string("?"));
    if (const char* name = object.attribute("name").as_string(); *name) {
        where += " '" + std::string(name) + "'";
    }
    return where;
}

// Property lookup: <properties><property name="x2" value="7"/></properties>.
std::optional<std::string> property(const pugi::xml_node& object, const char* name) {
    // The first property of that name wins. One without a value attribute returns an empty string
    // rather than none, so the caller reports it as a non-integer instead of quietly using the
    // default.
    for (const auto& p : object.child("properties").children("property")) {
        if (std::string_view(p.attribute("name").as_string()) == name) {
            return std::string(p.attribute("value").as_string());
        }
    }
    return std::nullopt;
}

// Compiles one document: result_ and places_ grow during run() and are never cleared, so each
// document needs its own instance.
class Compiler {
public:
    LevelSourceResult run(const pugi::xml_document& doc, const std::string& sourceName) {
        const auto map = doc.child("map");
        if (!map) {
            return fail(sourceName + ": not a Tiled map (no <map> element)");
        }
        // Missing or unreadable sizes become 0 and are refused below, because compileObject
        // divides by them. The map height is not checked: it moves the hero's box and the terrain
        // boxes by the same amount, so the depths compared later do not depend on it.
        tileW_ = map.attribute("tilewidth").as_int(0);
        tileH_ = map.attribute("tileheight").as_int(0);
        mapH_ = map.attribute("height").as_int(0);
        if (tileW_ <= 0 || tileH_ <= 0) {
            return fail(sourceName + ": the map has no tile size");
        }
        // Looks at direct children of the map element, so a layer nested inside a group is not
        // found. If several layers carry the name, the last one is used.
        pugi::xml_node layer;
        for (const auto& group : map.children("objectgroup")) {
            if (std::string_view(group.attribute("name").as_string()) == "records") {
                layer = group;
            }
        }
        if (!layer) {
            return fail(sourceName + ": no object layer named \"records\"");
        }
        // The first bad object stops the run. Records compiled before it stay in the result, so
        // callers must test ok() before using them.
        for (const auto& object : layer.children("object")) {
            if (!compileObject(object, sourceName)) {
                return result_;
            }
        }
        if (result_.records.size() > kMaxRecords) {
            return fail(sourceName + ": " + std::to_string(result_.records.size()) +
                        " records, at most " + std::to_string(kMaxRecords) + " fit the file");
        }
        warnEnemiesOverHighFloors();
        warnHeroInTerrain();
        return result_;
    }

private:
    LevelSourceResult fail(std::string message) {
        result_.error = std::move(message);
        return result_;
    }

    bool compileObject(const pugi::xml_node& object, const std::string& sourceName) {
        const std::string where = sourceName + ": " + describe(object);
        auto error = [&](const std::string& problem) {
            result_.error = where + ": " + problem;
            return false;
        };

        std::string typeText = object.attribute("type").as_string();
        if (typeText.empty()) {
            typeText = object.attribute("class").as_string();
        }
        if (typeText.empty()) {
            return error("has no type (the record type, a number or a name)");
        }
        long type = 0;
        // A number is tried before a name. An unknown number still compiles, with a warning,
        // because it can be stored as it is; an unknown name is an error, as it gives no number to
        // store.
        if (auto number = parseInteger(typeText)) {
            type = *number;
            if (!inRange(type, -128, 127)) {
                return error("type " + typeText + " does not fit a signed byte");
            }
            if (RecordType::nameOf(static_cast<int>(type)).empty()) {
                result_.warnings.push_back(where + ": type " + typeText +
                                           " is not a known record type and creates nothing");
            }
        } else if (auto named = RecordType::fromName(typeText)) {
            type = *named;
        } else {
            return error("unknown record type \"" + typeText + "\"");
        }

        const double px = object.attribute("x").as_double(0);
        double py = object.attribute("y").as_double(0);
        const double w = object.attribute("width").as_double(0);
        const double h = object.attribute("height").as_double(0);
        for (double v : {px, py, w, h}) {
            if (!std::isfinite(v) || std::fabs(v) > kMaxPixels) {
                return error("position or size is not a usable number of pixels");
            }
        }
        if (object.attribute("gid")) {
            py -= h; // tile objects are anchored at their bottom-left corner
        }
        // Rounds down rather than toward zero, so an object 1 px left of the map lands in cell -1
        // and not in cell 0.
        long x = static_cast<long>(std::floor(px / tileW_));
        long y = static_cast<long>(std::floor(py / tileH_));
        // The rectangle's last cell: a span from cell x to cell x2, inclusive.
        long x2 = w > 0 ? static_cast<long>(std::ceil((px + w) / tileW_)) - 1 : x;
        long y2 = h > 0 ? static_cast<long>(std::ceil((py + h) / tileH_)) - 1 : y;
        long param16 = 0;
        long param8 = 0;

        struct Field {
            const char* name;
            long* value;
            long lo, hi;
        };
        // Each entry points at the local variable above, so a property that is present replaces
        // the value taken from the rectangle or the zero default.
        const Field fields[] = {{"x2", &x2, -128, 127},
                                {"y2", &y2, -128, 127},
                                {"param16", &param16, 0, 65535},
                                {"param8", &param8, -128, 127}};
        for (const auto& f : fields) {
            if (auto text = property(object, f.name)) {
                auto number = parseInteger(*text);
                if (!number) {
                    return error(std::string("property ") + f.name + " = \"" + *text +
                                 "\" is not an integer");
                }
                *f.value = *number;
            }
        }
        // Ranges are checked after the properties are applied: a rectangle reaching column 130
        // passes if its x2 property says 100. The copied entries share the same pointers and so
        // see the final values.
        const Field checked[] = {
            {"x", &x, -128, 127}, {"y", &y, -128, 127}, fields[0], fields[1], fields[2], fields[3]};
        for (const auto& f : checked) {
            if (!inRange(*f.value, f.lo, f.hi)) {
                return error(std::string(f.name) + " = " + std::to_string(*f.value) +
                             " is out of range " + std::to_string(f.lo) + ".." +
                             std::to_string(f.hi));
            }
        }

        // Both lists grow together, and only after every check has passed, so index i means the
        // same object in each. The warnings below rely on that.
        result_.records.push_back(LevelRecord::of(type, x, y, x2, y2, param16, param8));
        places_.push_back(where);
        return true;
    }

    // The game drops every enemy 40 px below its cell, onto a low floor's grass on the line
    // under it; over a high floor, whose top is 40 px higher, the enemy stands sunk into it.
    void warnEnemiesOverHighFloors() {
        for (size_t i = 0; i < result_.records.size(); ++i) {
            const LevelRecord& enemy = result_.records[i];
            if (!RecordType::isEnemy(enemy.type)) {
                continue;
            }
            const int lo = std::min<int>(enemy.x, enemy.x2);
            const int hi = std::max<int>(enemy.x, enemy.x2);
            for (const LevelRecord& floor : result_.records) {
                if (floor.type != RecordType::FloorHigh) {
                    continue;
                }
                const int floorLo = std::min<int>(floor.x, floor.x2);
                const int floorHi = std::max<int>(floor.x, floor.x2);
                const bool under = floor.y == enemy.y + 1 || floor.y == enemy.y2 + 1;
                if (under && floorLo <= hi && lo <= floorHi) {
                    result_.warnings.push_back(
                        places_[i] + ": " + std::string(RecordType::nameOf(enemy.type)) +
                        " stands over a high floor (line " + std::to_string(floor.y) +
                        ", columns " + std::to_string(floorLo) + ".." + std::to_string(floorHi) +
                        ") and sinks 40 px into it; enemies stand on low floors");
                    // One warning per enemy is enough; it names the first matching floor in record
                    // order.
                    break;
                }
            }
        }
    }

    // A start or a checkpoint that puts the hero inside a floor or a wall: he falls through the
    // floor, or is pushed out of the wall, before the player can do anything.
    void warnHeroInTerrain() {
        // The trap's place and terrain are indices into this same list, so they also select the
        // matching entries of places_, and the message names both objects.
        const auto& records = result_.records;
        for (const HeroRoom::Trap& trap : HeroRoom::traps(records, tileW_, tileH_, mapH_)) {
            result_.warnings.push_back(places_[trap.place] + ": " +
                                       HeroRoom::describe(trap, records) + " (" +
                                       places_[trap.terrain] + ")");
        }
    }

    int tileW_ = 0;
    int tileH_ = 0;
    int mapH_ = 0;
    LevelSourceResult result_;
    std::vector<std::string> places_; // the object behind each record, for messages
};

} // namespace

// The source name serves purely as a prefix for messages; nothing is opened under it.
LevelSourceResult LevelSource::compileText(const std::string& xml, const std::string& sourceName) {
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        LevelSourceResult r;
        r.error = sourceName + ": XML error at byte " + std::to_string(parsed.offset) + ": " +
                  parsed.description();
        return r;
    }
    return Compiler().run(doc, sourceName);
}

LevelSourceResult LevelSource::compileFile(const std::string& path) {
    pugi::xml_document doc;
    const auto parsed = doc.load_file(path.c_str());
    if (!parsed) {
        LevelSourceResult r;
        r.error = path + ": " +
                  (parsed.status == pugi::status_file_not_found
                       ? std::string("cannot be read")
                       : "XML error at byte " + std::to_string(parsed.offset) + ": " +
                             parsed.description());
        return r;
    }
    return Compiler().run(doc, path);
}
