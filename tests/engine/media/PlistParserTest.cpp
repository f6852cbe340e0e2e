/*
 * Checks that sheet texts turn into frames, or are refused with a reason. A generated sheet is
 * parsed under the key names of formats 2 and 3, and a handwritten one covers format 0. Many
 * refusal cases damage a single spot of the generated sheet, so the rest stays valid and the
 * reason can be tied to that spot. The brace texts that hold rectangles, points and sizes are also
 * parsed on their own.
 */
#include "engine/media/PlistParser.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A sheet with two frames (one turned, one trimmed) in either key vocabulary.
std::string sheet(int format, const std::string& texture = "main-0.webp") {
    // Only 3 selects the newer key names; another number gets the format 2 keys, while the
    // metadata still carries the number passed in.
    const bool v3 = format == 3;
    auto frame = [&](const char* name, const char* rect, const char* offset, bool rotated,
                     const char* source, const char* colorRect) {
        std::string s = std::string("<key>") + name + "</key><dict>";
        s += std::string("<key>") + (v3 ? "textureRect" : "frame") + "</key><string>" + rect +
             "</string>";
        s += std::string("<key>") + (v3 ? "spriteOffset" : "offset") + "</key><string>" + offset +
             "</string>";
        s += std::string("<key>") + (v3 ? "textureRotated" : "rotated") + "</key>" +
             (rotated ? "<true/>" : "<false/>");
        s += std::string("<key>") + (v3 ? "spriteSourceSize" : "sourceSize") + "</key><string>" +
             source + "</string>";
        if (!v3) {
            s += std::string("<key>sourceColorRect</key><string>") + colorRect + "</string>";
        } else {
            // Format 3 extras that must not disturb the result: a parser that took the frame size
            // from this {1,1} would fail the 30 x 40 check.
            s += "<key>spriteSize</key><string>{1,1}</string><key>aliases</key><array/>";
        }
        return s + "</dict>";
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<plist version=\"1.0\"><dict><key>frames</key><dict>";
    xml +=
        frame("brakk_walk_01.png", "{{2,4},{30,40}}", "{-3,5}", true, "{48,52}", "{{6,1},{30,40}}");
    // The blanks inside these braces are deliberate input: the rectangle must still read as (100,
    // 0, 16, 16). The turned frame is written first, and the tests rely on finding it at index 0.
    xml += frame("coin_stand_01.png", "{{100, 0}, {16, 16}}", "{0,0}", false, "{16,16}",
                 "{{0,0},{16,16}}");
    xml += "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture +
           "</string><key>size</key><string>{256,256}</string></dict></dict></plist>";
    return xml;
}

// Both formats must give equal frames from different keys. The turned frame keeps its rectangle as
// written, 30 x 40, with the rotation reported only by the flag; width and height are not swapped
// by the parser.
TEST(PlistParser, Formats2And3GiveTheSameFrames) {
    for (int format : {2, 3}) {
        SCOPED_TRACE(format);
        PlistResult r = parsePlistSheet(sheet(format));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.sheet.format, format);
        EXPECT_EQ(r.sheet.textureFileName, "main-0.webp");
        ASSERT_EQ(r.sheet.frames.size(), 2u);
        const PlistFrame& turned = r.sheet.frames[0];
        EXPECT_EQ(turned.name, "brakk_walk_01.png");
        EXPECT_EQ(turned.rect, Rect(2, 4, 30, 40));
        EXPECT_TRUE(turned.rotated);
        EXPECT_EQ(turned.offset, Vec2(-3, 5));
        EXPECT_EQ(turned.originalSize, Size(48, 52));
        const PlistFrame& plain = r.sheet.frames[1];
        EXPECT_EQ(plain.rect, Rect(100, 0, 16, 16));
        EXPECT_FALSE(plain.rotated);
        EXPECT_EQ(plain.offset, Vec2::ZERO);
    }
}

// This sheet has no metadata, so the format must come out as 0. Integers and reals are both
// accepted, as the height 12.5 shows, and a negative original size loses its sign: -14 becomes 14.
// Offsets keep theirs, so -2 stays -2.
TEST(PlistParser, Format0UsesSeparateNumbers) {
    const char* xml = R"(<plist><dict><key>frames</key><dict>
        <key>a.png</key><dict><key>x</key><integer>3</integer><key>y</key><integer>4</integer>
        <key>width</key><integer>10</integer><key>height</key><real>12.5</real>
        <key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>
        <key>originalWidth</key><integer>-14</integer><key>originalHeight</key><integer>16</integer>
        </dict></dict></dict></plist>)";
    PlistResult r = parsePlistSheet(xml);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.sheet.format, 0);
    ASSERT_EQ(r.sheet.frames.size(), 1u);
    EXPECT_EQ(r.sheet.frames[0].rect, Rect(3, 4, 10, 12.5f));
    EXPECT_EQ(r.sheet.frames[0].offset, Vec2(1, -2));
    EXPECT_EQ(r.sheet.frames[0].originalSize, Size(14, 16));
}

// Each case must fail with an error that contains the expected reason; the match is on a part of
// the text, so the parser may add details such as a name around it. One bad frame is enough to
// refuse the whole sheet, even when the other frame is sound.
TEST(PlistParser, MalformedSheetsAreRefusedWithAReason) {
    std::string good = sheet(2);
    // Works on a fresh copy and changes the first match only. The text searched for must occur in
    // the sheet: otherwise find gives npos and replace throws std::out_of_range. A change to the
    // wording in sheet() therefore has to be carried over to the cases below.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The label goes into the trace of a failed check, the xml is what gets parsed, and the reason
    // is the text looked for in the error. In the last case an empty string becomes the value of
    // the coin key, which leaves the real dictionary after it without a key.
    struct Case {
        const char* what;
        std::string xml;
        const char* reason;
    } cases[] = {
        {"not XML", "<plist><dict>", "not XML"},
        {"empty", "", "not XML"},
        {"no dictionary", "<plist><array/></plist>", "no plist dictionary"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no frames"},
        {"frames not a dict", "<plist><dict><key>frames</key><array/></dict></plist>", "no frames"},
        {"bad rectangle", replaced("{{2,4},{30,40}}", "{{2,4},{30}}"), "bad frame rectangle"},
        {"letters in a number", replaced("{{2,4},{30,40}}", "{{2,x},{30,40}}"),
         "bad frame rectangle"},
        {"unbalanced braces", replaced("{{2,4},{30,40}}", "{{2,4},{30,40}"), "bad frame rectangle"},
        {"negative size", replaced("{{2,4},{30,40}}", "{{2,4},{-30,40}}"), "bad frame rectangle"},
        {"huge number", replaced("{{2,4},{30,40}}", "{{2,4},{1e30,40}}"), "bad frame rectangle"},
        {"rotated is text", replaced("<true/>", "<string>yes</string>"), "bad rotated"},
        {"bad offset", replaced("{-3,5}", "{-3}"), "bad offset"},
        {"bad source size", replaced("{48,52}", "48x52"), "bad source size"},
        {"unknown format", replaced("<integer>2</integer>", "<integer>7</integer>"),
         "unsupported format"},
        {"format 0 negative width",
         "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>x</key><integer>0"
         "</integer><key>y</key><integer>0</integer><key>width</key><integer>-3</integer>"
         "<key>height</key><integer>2</integer></dict></dict></dict></plist>",
         "bad rectangle"},
        {"format 0 offset not a number",
         "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>x</key><integer>0"
         "</integer><key>y</key><integer>0</integer><key>width</key><integer>3</integer>"
         "<key>height</key><integer>2</integer><key>offsetY</key><string>up</string>"
         "</dict></dict></dict></plist>",
         "bad offsetY"},
        {"format 0 original size not a number",
         "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>x</key><integer>0"
         "</integer><key>y</key><integer>0</integer><key>width</key><integer>3</integer>"
         "<key>height</key><integer>2</integer><key>originalHeight</key><true/>"
         "</dict></dict></dict></plist>",
         "bad originalHeight"},
        {"frame not a dict",
         replaced("<key>coin_stand_01.png</key><dict>",
                  "<key>coin_stand_01.png</key><string/><dict>"),
         "not a dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlistResult r = parsePlistSheet(c.xml);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

// Blanks around braces, numbers and commas are allowed, as is a leading plus sign, and a size of
// zero is valid. The refused texts cover missing braces, a missing or doubled comma, too many
// parts, and nan and inf, which common number readers such as strtof would accept.
TEST(PlistParser, BraceTexts) {
    Rect rect;
    Vec2 point;
    Size size;
    EXPECT_TRUE(parsePlistRect(" { {1.5, 2} , {3,4} } ", rect));
    EXPECT_EQ(rect, Rect(1.5f, 2, 3, 4));
    EXPECT_TRUE(parsePlistPoint("{-1,+2}", point));
    EXPECT_EQ(point, Vec2(-1, 2));
    EXPECT_TRUE(parsePlistSize("{0,0}", size));
    for (const char* bad : {"", "{}", "{1,2", "1,2}", "{1,,2}", "{{1,2},{3,4},{5,6}}", "{1 2}",
                            "{nan,1}", "{inf,1}"}) {
        SCOPED_TRACE(bad);
        // Only the return value is checked here; what a refused text leaves in point is not laid
        // down.
        EXPECT_FALSE(parsePlistPoint(bad, point));
    }
}

} // namespace
