/*
 * Reads the numbered sprite sheet plists of an asset directory into one index of sheets and frame
 * names. PackIndex::load takes the files in order and has readSheet parse each one, which looks up
 * values by key and turns the brace-style number strings into lists. The first problem stops the
 * whole load, and its message, starting with the file's path, ends up in the index.
 */
#include "PackIndex.h"

#include <cstdlib>
#include <pugixml.hpp>

namespace artgen {

// Flattens nested braces and reads the numbers between the commas: "{{1,2},{3,4}}" gives 1, 2, 3,
// 4. The nesting is lost, so callers check the count. Empty text or an empty item gives false, and
// out may then hold the numbers read before the failure.
bool parseNumberList(const std::string& text, std::vector<double>& out) {
    out.clear();
    std::string cleaned;
    for (char c : text) {
        cleaned += (c == '{' || c == '}') ? ' ' : c;
    }
    size_t pos = 0;
    while (pos < cleaned.size()) {
        size_t comma = cleaned.find(',', pos);
        std::string part =
            cleaned.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        char* end = nullptr;
        double v = std::strtod(part.c_str(), &end);
        if (end == part.c_str()) {
            return false;
        }
        // Nothing but spaces may follow a number, so "12px" is refused rather than read as 12.
        for (const char* p = end; *p; ++p) {
            if (*p != ' ') {
                return false;
            }
        }
        out.push_back(v);
        if (comma == std::string::npos) {
            break;
        }
        pos = comma + 1;
    }
    return !out.empty();
}

namespace {

// A plist dict lists each key element followed by its value as a sibling. A missing key gives an
// empty node, whose child_value is an empty string, so lookups can be chained without checks.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.child_value()) == key) {
            return k.next_sibling();
        }
    }
    return {};
}

bool readSheet(const std::string& path, SheetInfo& sheet, std::string& error) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        error = path + ": not readable XML";
        return false;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueOf(root, "frames");
    pugi::xml_node meta = valueOf(root, "metadata");
    if (!frames || !meta) {
        error = path + ": no frames or metadata";
        return false;
    }
    // A missing format reads as 0 and a missing texture name as empty; neither counts as an error
    // here.
    sheet.format = std::atoi(valueOf(meta, "format").child_value());
    sheet.texture = valueOf(meta, "textureFileName").child_value();
    std::vector<double> n;
    if (!parseNumberList(valueOf(meta, "size").child_value(), n) || n.size() != 2) {
        error = path + ": bad size";
        return false;
    }
    sheet.width = int(n[0]);
    sheet.height = int(n[1]);
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node d = k.next_sibling();
        SheetInfo::Frame f;
        f.name = k.child_value();
        std::vector<double> r, o, s;
        // The rotated flag and the colour rectangle must be present, but their values are not
        // kept.
        if (!parseNumberList(valueOf(d, "frame").child_value(), r) || r.size() != 4 ||
            !parseNumberList(valueOf(d, "offset").child_value(), o) || o.size() != 2 ||
            !parseNumberList(valueOf(d, "sourceSize").child_value(), s) || s.size() != 2 ||
            !valueOf(d, "rotated") || !valueOf(d, "sourceColorRect")) {
            error = path + ": bad frame " + f.name;
            return false;
        }
        f.x = int(r[0]);
        f.y = int(r[1]);
        f.w = int(r[2]);
        f.h = int(r[3]);
        // Offsets stay fractional, while the positions and sizes are cut to whole pixels.
        f.offsetX = o[0];
        f.offsetY = o[1];
        f.sourceW = int(s[0]);
        f.sourceH = int(s[1]);
        sheet.frames.push_back(f);
    }
    return true;
}

} // namespace

// The ok flag is set once all count sheets have been read, so a caller must check it first: after
// a failure the index still holds the sheets that came before. A count of zero succeeds with an
// empty index.
PackIndex PackIndex::load(const std::string& assetDir, int count) {
    PackIndex index;
    for (int i = 0; i < count; ++i) {
        SheetInfo sheet;
        sheet.plist = "main-" + std::to_string(i) + ".plist";
        if (!readSheet(assetDir + "/" + sheet.plist, sheet, index.error)) {
            return index;
        }
        // Names are collected before the sheet is moved into the index, since the move leaves
        // nothing dependable behind.
        for (const SheetInfo::Frame& f : sheet.frames) {
            index.frames.insert(f.name);
        }
        index.sheets.push_back(std::move(sheet));
    }
    index.ok = true;
    return index;
}

} // namespace artgen
