/*
 * Reads a sprite sheet's property list into a list of named frames. The XML is parsed first, then
 * the metadata settles the format number, and that number picks which of two readers handles each
 * frame's dictionary. Both readers look values up by key and pass them through strict number
 * parsing, so a malformed value ends the whole parse with an error naming the frame. Optional
 * values get their defaults before the lookup, which works because the parsing helpers write their
 * output only on success.
 */
#include "engine/media/PlistParser.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

namespace engine {

namespace {

// Sheets are at most a few thousand texels wide; anything far past that is a corrupt number.
constexpr float kMaxCoordinate = 65536.0f;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Takes the whole text as one number, blanks around it aside, and leaves out untouched on failure.
bool parseNumber(std::string_view text, float& out) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1); // from_chars takes no plus sign
    }
    if (text.empty()) {
        return false;
    }
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached as well, or "12px" would pass as 12.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    // from_chars also accepts "inf" and "nan", which the finite test turns away.
    if (!std::isfinite(value) || std::fabs(value) > kMaxCoordinate) {
        return false;
    }
    out = value;
    return true;
}

// Collects the numbers of a brace-and-comma text such as "{{1,2},{3,4}}". The braces must
// balance and there must be exactly `count` numbers.
bool parseNumberList(std::string_view text, float* out, int count) {
    // What came last: a separator may only follow a number or a closing brace.
    enum class Last { Start, Open, Value, Comma } last = Last::Start;
    int depth = 0;
    int found = 0;
    size_t start = std::string_view::npos;
    // Ends the number in progress, if there is one. With none open it succeeds and leaves last as
    // it was, which lets the caller tell "}," from ",,".
    auto flush = [&](size_t end) {
        if (start == std::string_view::npos) {
            return true;
        }
        std::string_view token = text.substr(start, end - start);
        start = std::string_view::npos;
        last = Last::Value;
        // Tested before the write, so a surplus number cannot run past the end of out.
        if (found >= count) {
            return false;
        }
        return parseNumber(token, out[found++]);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{') {
            // A brace may not open in the middle of a number or straight after a value: "{1{2}}"
            // and "{{1,2}{3,4}}" are both refused.
            if (start != std::string_view::npos || last == Last::Value) {
                return false;
            }
            ++depth;
            last = Last::Open;
        } else if (c == '}' || c == ',') {
            if (!flush(i)) {
                return false;
            }
            if (last != Last::Value) {
                return false; // "{}", "{1,}" or ",,"
            }
            if (c == '}') {
                if (--depth < 0) {
                    return false;
                }
                // A closed group counts as a value, so in "{{1,2},{3,4}}" the comma after the
                // first group is allowed.
                last = Last::Value;
            } else {
                if (depth == 0) {
                    // Refuses a comma outside the braces, as in "{1,2},".
                    return false;
                }
                last = Last::Comma;
            }
        } else if (start == std::string_view::npos) {
            if (isBlank(c)) {
                continue;
            }
            if (last == Last::Value || depth == 0) {
                return false;
            }
            // Blanks before a number were skipped above; later ones stay in the token. "{1 ,2}"
            // works because parseNumber trims the end, while "{1 2}" fails as one bad number.
            start = i;
        }
    }
    if (start != std::string_view::npos) {
        return false; // a number outside any brace
    }
    // Only balance and count are tested, not the nesting, so "{1,2,3,4}" reads like
    // "{{1,2},{3,4}}".
    return depth == 0 && found == count;
}

// The element after a <key>, past any comments between them.
pugi::xml_node elementAfter(pugi::xml_node key) {
    pugi::xml_node value = key.next_sibling();
    while (value && value.type() != pugi::node_element) {
        value = value.next_sibling();
    }
    return value;
}

// Searches the direct children in order, so the first of duplicate keys wins. The result is a null
// node when the key is missing, or when no element follows it.
pugi::xml_node findValue(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
        if (std::strcmp(child.name(), "key") == 0 && std::strcmp(child.child_value(), key) == 0) {
            return elementAfter(child);
        }
    }
    return {};
}

// Either of two key names (the old one and the format-3 one).
pugi::xml_node findValue(pugi::xml_node dict, const char* key, const char* alternative) {
    pugi::xml_node value = findValue(dict, key);
    // The second name is tried only if the first gives no element; a malformed value under the
    // first is not replaced.
    return value ? value : findValue(dict, alternative);
}

bool readNumberValue(pugi::xml_node value, float& out) {
    if (!value) {
        return false;
    }
    const char* name = value.name();
    // Numbers written as strings are accepted too; the text decides whether they parse.
    if (std::strcmp(name, "integer") != 0 && std::strcmp(name, "real") != 0 &&
        std::strcmp(name, "string") != 0) {
        return false;
    }
    return parseNumber(value.child_value(), out);
}

// A number the dictionary may leave out (out keeps its default then); false, with "bad <key>"
// in error, when it is there but not a number.
bool readOptionalNumber(pugi::xml_node dict, const char* key, float& out, std::string& error) {
    pugi::xml_node value = findValue(dict, key);
    if (value && !readNumberValue(value, out)) {
        error = std::string("bad ") + key;
        return false;
    }
    return true;
}

bool readBoolValue(pugi::xml_node value, bool& out) {
    if (!value) {
        out = false; // a missing flag means not rotated
        return true;
    }
    if (std::strcmp(value.name(), "true") == 0) {
        out = true;
        return true;
    }
    if (std::strcmp(value.name(), "false") == 0) {
        out = false;
        return true;
    }
    // Any other element is an error and does not count as false.
    return false;
}

// Gives an empty view for a missing value or another element type. The number list parsers refuse
// empty text, so a required value needs no separate presence check. The view points into the XML
// document and is valid only while that lives.
std::string_view stringValue(pugi::xml_node value) {
    if (!value || std::strcmp(value.name(), "string") != 0) {
        return {};
    }
    return value.child_value();
}

bool readFormat0(pugi::xml_node dict, PlistFrame& frame, std::string& error) {
    float x, y, w, h;
    // The order matters: w and h are compared only after both reads succeeded, as they have no
    // value before that.
    if (!readNumberValue(findValue(dict, "x"), x) || !readNumberValue(findValue(dict, "y"), y) ||
        !readNumberValue(findValue(dict, "width"), w) ||
        !readNumberValue(findValue(dict, "height"), h) || w < 0 || h < 0) {
        error = "bad rectangle";
        return false;
    }
    frame.rect = Rect(x, y, w, h);
    float ox = 0, oy = 0;
    // Without an original size the frame counts as untrimmed and keeps its own width and height.
    float ow = w, oh = h;
    if (!readOptionalNumber(dict, "offsetX", ox, error) ||
        !readOptionalNumber(dict, "offsetY", oy, error) ||
        !readOptionalNumber(dict, "originalWidth", ow, error) ||
        !readOptionalNumber(dict, "originalHeight", oh, error)) {
        return false;
    }
    frame.offset = Vec2(ox, oy);
    // The sign is dropped, so an original width of -30 is stored as 30.
    frame.originalSize = Size(std::fabs(ow), std::fabs(oh));
    return true;
}

bool readFormat1To3(pugi::xml_node dict, PlistFrame& frame, std::string& error) {
    // The rectangle is required: if both keys are missing, empty text reaches the parser and
    // fails.
    if (!parsePlistRect(stringValue(findValue(dict, "frame", "textureRect")), frame.rect)) {
        error = "bad frame rectangle";
        return false;
    }
    pugi::xml_node offset = findValue(dict, "offset", "spriteOffset");
    frame.offset = Vec2::ZERO;
    // An absent offset keeps zero, but one that is present must parse; a value that is not a
    // string fails as well.
    if (offset && !parsePlistPoint(stringValue(offset), frame.offset)) {
        error = "bad offset";
        return false;
    }
    if (!readBoolValue(findValue(dict, "rotated", "textureRotated"), frame.rotated)) {
        error = "bad rotated flag";
        return false;
    }
    pugi::xml_node source = findValue(dict, "sourceSize", "spriteSourceSize");
    // Must come after the rectangle has been read, since its size is the default here.
    frame.originalSize = frame.rect.size;
    if (source && !parsePlistSize(stringValue(source), frame.originalSize)) {
        error = "bad source size";
        return false;
    }
    pugi::xml_node colorRect = findValue(dict, "sourceColorRect");
    // The rectangle is checked for form only; its numbers are not kept in the frame.
    Rect ignored;
    if (colorRect && !parsePlistRect(stringValue(colorRect), ignored)) {
        error = "bad sourceColorRect";
        return false;
    }
    return true;
}

} // namespace

bool parsePlistRect(std::string_view text, Rect& out) {
    float v[4];
    // Negative positions are allowed, negative sizes are not; a zero size passes. The numbers go
    // to a local array first, so a failure halfway leaves out unchanged.
    if (!parseNumberList(text, v, 4) || v[2] < 0 || v[3] < 0) {
        return false;
    }
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool parsePlistPoint(std::string_view text, Vec2& out) {
    float v[2];
    if (!parseNumberList(text, v, 2)) {
        return false;
    }
    out = Vec2(v[0], v[1]);
    return true;
}

bool parsePlistSize(std::string_view text, Size& out) {
    float v[2];
    if (!parseNumberList(text, v, 2) || v[0] < 0 || v[1] < 0) {
        return false;
    }
    out = Size(v[0], v[1]);
    return true;
}

PlistResult parsePlistSheet(std::string_view xml) {
    PlistResult result;
    pugi::xml_document doc;
    // load_buffer works on its own copy of the text, so the view needs no terminating zero and is
    // not modified.
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!parsed) {
        result.error = std::string("not XML: ") + parsed.description();
        return result;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    if (!root) {
        result.error = "no plist dictionary";
        return result;
    }
    PlistSheet& sheet = result.sheet;
    pugi::xml_node metadata = findValue(root, "metadata");
    if (metadata) {
        if (std::strcmp(metadata.name(), "dict") != 0) {
            result.error = "metadata is not a dictionary";
            return result;
        }
        pugi::xml_node format = findValue(metadata, "format");
        // Metadata without a format number means format 0.
        float formatNumber = 0;
        if (format && !readNumberValue(format, formatNumber)) {
            result.error = "bad format number";
            return result;
        }
        sheet.format = static_cast<int>(formatNumber);
        if (sheet.format < 0 || sheet.format > 3 ||
            static_cast<float>(sheet.format) != formatNumber) {
            result.error = "unsupported format " + std::string(format.child_value());
            return result;
        }
        pugi::xml_node texture = findValue(metadata, "textureFileName", "realTextureFileName");
        sheet.textureFileName = stringValue(texture);
    }
    pugi::xml_node frames = findValue(root, "frames");
    if (!frames || std::strcmp(frames.name(), "dict") != 0) {
        result.error = "no frames dictionary";
        return result;
    }
    // Steps over the keys only and fetches each value through elementAfter. Repeated names are all
    // kept, in file order, and an empty dictionary gives a sheet with no frames.
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        PlistFrame frame;
        frame.name = key.child_value();
        pugi::xml_node dict = elementAfter(key);
        if (frame.name.empty()) {
            result.error = "frame without a name";
            return result;
        }
        if (!dict || std::strcmp(dict.name(), "dict") != 0) {
            result.error = "frame '" + frame.name + "' is not a dictionary";
            return result;
        }
        std::string error;
        bool ok = sheet.format == 0 ? readFormat0(dict, frame, error)
                                    : readFormat1To3(dict, frame, error);
        if (!ok) {
            result.error = "frame '" + frame.name + "': " + error;
            return result;
        }
        sheet.frames.push_back(std::move(frame));
    }
    // Set only once each frame has been read. An earlier return may leave the frames read so far
    // in result.sheet, so callers go by ok before using them.
    result.ok = true;
    return result;
}

} // namespace engine
