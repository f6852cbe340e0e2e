/*
 * Checks the contrast formula on known colour pairs, then runs the whole layout check on small
 * scenes. The fixture starts a scene for the test, and its helpers fill that scene with labels and
 * one-item menus. faults() draws the scene without its labels, passes the frame and the node tree
 * to the check and flattens the result to strings, which the tests search for a telling phrase.
 */
#include "app/layoutcheck/LayoutCheck.h"

#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "tests/support/FramePicture.h"
#include "tests/support/HeadlessTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tolvane::test::HeadlessTest;

constexpr const char* kFont = "fonts/Blogger_Sans.otf";
const engine::Rect kWindow(0, 0, 960, 640);

// The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so black and white give
// 1.05 / 0.05 = 21 and the order of the arguments must not matter.
TEST(LayoutContrast, FollowsTheWcagFormula) {
    struct Case {
        unsigned a, b;
        double expected;
    };
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 21.0}, // the extremes
        {0xFFFFFF, 0xFFFFFF, 1.0},  // no difference
        {0x777777, 0xFFFFFF, 4.48}, // the grey that just fails AA on white
        {0xFFFFFF, 0x767676, 4.54}, // the one that just passes, either order
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LayoutCheck::contrastRatio(c.a, c.b), c.expected, 0.01)
            << std::hex << c.a << " on " << c.b;
    }
}

// The members are public because the case table's lambdas reach them through a LayoutCheckTest&,
// which protected access would refuse even inside a derived test.
class LayoutCheckTest : public HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        scene = engine::Scene::create();
        runScene(scene);
    }

    engine::Label* text(const std::string& words, engine::Color4B colour, engine::Vec2 at,
                        engine::Node* parent) {
        engine::Label* label = engine::Label::createWithTTF(words, kFont, 30);
        label->setTextColor(colour);
        label->setPosition(at);
        parent->addChild(label);
        return label;
    }

    // With the anchor and the menu both at zero, the box is in scene coordinates from its corner.
    // Each button gets a menu of its own, so overlapping buttons in a test are not siblings.
    engine::MenuItem* button(engine::Rect box) {
        engine::MenuItem* item = engine::MenuItem::create();
        item->setContentSize(box.size);
        item->setAnchorPoint(engine::Vec2::ZERO);
        item->setPosition(box.origin);
        engine::Menu* menu = engine::Menu::create(item);
        menu->setPosition(engine::Vec2::ZERO);
        scene->addChild(menu);
        return item;
    }

    // The faults' texts, after a frame drawn with the labels hidden, as the program does.
    std::vector<std::string> faults() {
        // Without the labels the frame holds only what lies behind the text. They must be shown
        // again before check() walks the scene.
        const auto hidden = LayoutCheck::hideLabels(scene);
        const auto frame = tolvane::test::drawFrame();
        LayoutCheck::showAgain(hidden);
        std::vector<std::string> lines;
        for (const auto& fault : LayoutCheck::check(scene, frame.get(), kWindow)) {
            lines.push_back(fault.node + ": " + fault.what);
        }
        return lines;
    }

    engine::Scene* scene = nullptr;
};

// Matches a substring; with no lines at all the answer is false, whatever the part.
bool anyHas(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(LayoutCheckTest, AReadableTextInsideItsButtonPasses) {
    scene->addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255)));
    engine::MenuItem* play = button(engine::Rect(100, 100, 300, 80));
    text("Play", engine::Color4B(0, 0, 0, 255), engine::Vec2(150, 40), play);
    // The streamed front() is evaluated only when the expectation fails, so it is not called on an
    // empty list; it then runs the check a second time.
    EXPECT_TRUE(faults().empty()) << faults().front();
}

TEST_F(LayoutCheckTest, FindsEachFaultAPlayerWouldSee) {
    struct Case {
        const char* name;
        // A plain function pointer suffices since the lambdas capture nothing; they get the
        // fixture as their argument.
        void (*build)(LayoutCheckTest&);
        const char* expected;
    };
    const Case cases[] = {
        {"white on cream",
         [](LayoutCheckTest& t) {
             // Cream has a luminance of about 0.87, so white on it reaches only about 1.14.
             t.scene->addChild(engine::LayerColor::create(engine::Color4B(250, 240, 210, 255)));
             t.text("Spend 500 coins", engine::Color4B(255, 255, 255, 255), {480, 320}, t.scene);
         },
         "contrast"},
        {"a word longer than its button",
         [](LayoutCheckTest& t) {
             // The label is centred in a box 60 wide, so its excess spills over both sides.
             engine::MenuItem* more = t.button(engine::Rect(100, 100, 60, 60));
             t.text("More games", engine::Color4B(255, 255, 255, 255), {30, 30}, more);
         },
         "runs out of its button (left, right)"},
        {"a title cut by the window's edge",
         [](LayoutCheckTest& t) {
             t.text("TOLVANE", engine::Color4B(255, 255, 255, 255), {0, 320}, t.scene);
         },
         "runs past the window (left)"},
        {"two buttons on each other",
         [](LayoutCheckTest& t) {
             t.button(engine::Rect(100, 100, 200, 80));
             // Spans x 250 to 450 and y 150 to 230, sharing a 50 by 30 corner with the first
             // button.
             t.button(engine::Rect(250, 150, 200, 80));
         },
         "button overlaps"},
    };
    for (const Case& c : cases) {
        // The cases share one scene, so the last case's nodes must go or their faults would count
        // here too.
        scene->removeAllChildren();
        c.build(*this);
        const auto lines = faults();
        EXPECT_TRUE(anyHas(lines, c.expected)) << c.name;
    }
}

} // namespace
