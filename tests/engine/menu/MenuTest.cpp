/*
 * Drives a menu with simulated touches and checks which item is shown as pressed, which callback
 * runs and which touches pass through to what lies behind. The fixture builds a running scene with
 * two items in one menu and a listener behind it, then sends touches through the director's event
 * dispatcher. Callbacks record their sender in a shared list, so a test sees both how many presses
 * happened and on which item. The scene has to be running before the first touch, which is why the
 * setup ends with one pass of the main loop.
 */
#include "engine/scene/Menu.h"

#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/ResolutionPolicy.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

using Code = EventTouch::EventCode;

// A bare sized node is enough as an item's image, since the tests look at visibility, parent, size
// and colour but draw no picture.
Node* picture(float w, float h) {
    Node* node = Node::create();
    node->setContentSize(Size(w, h));
    return node;
}

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Director* director = Director::getInstance();
        director->reset();
        // Frame and design size are equal, so touch positions can be written directly in scene
        // coordinates.
        director->setFrameSize(960, 640);
        director->setDesignResolutionSize(960, 640, ResolutionPolicy::FIXED_HEIGHT);
        scene_ = Scene::create();
        menu_ = Menu::create();
        scene_->addChild(menu_, 10);

        normal_ = picture(50, 40);
        selected_ = picture(50, 40);
        disabled_ = picture(50, 40);
        item_ = MenuItemSprite::create(normal_, selected_, disabled_,
                                       [this](Ref* sender) { presses_.push_back(sender); });
        item_->setPosition(100, 100); // anchored at its centre: covers 75..125 x 80..120
        item_->setTag(7);
        menu_->addChild(item_);

        // Covers 275..325 x 80..120, which leaves a gap between x 125 and 275 where a touch is on
        // neither item. It has no disabled image.
        other_ = MenuItemSprite::create(picture(50, 40), picture(50, 40),
                                        [this](Ref* sender) { presses_.push_back(sender); });
        other_->setPosition(300, 100);
        menu_->addChild(other_);

        // Something behind the menu that hears every touch the menu lets through.
        behind_ = EventListenerTouchOneByOne::create();
        // Returning true claims the touch. The counter goes up only for touches the menu has not
        // swallowed, so it tells a claimed touch from one let through.
        behind_->onTouchBegan = [this](Touch*, Event*) {
            ++behindBegan_;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(behind_, 1);
        director->runWithScene(scene_);
        // One pass without elapsed time lets the director enter the scene; the check after it
        // stops a test early if the menu is not yet active.
        director->mainLoop(0.0f);
        ASSERT_TRUE(menu_->isRunning());
    }

    void TearDown() override {
        Director::getInstance()->reset();
        Director::destroyInstance();
    }

    void touch(Code code, float x, float y) {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(code, 1, Vec2(x, y));
    }

public:
    // Public, like the fields below, because the setup functions of the parameterised cases are
    // not members of the fixture and reach into it from outside.
    void tap(float x, float y) {
        touch(Code::BEGAN, x, y);
        touch(Code::ENDED, x, y);
    }
    // True only if the given image is visible and the other two are hidden, so showing two images
    // at once fails as well.
    bool showsOnly(Node* image) const {
        for (Node* each : {normal_, selected_, disabled_}) {
            if (each->isVisible() != (each == image)) {
                return false;
            }
        }
        return true;
    }

    Scene* scene_ = nullptr;
    Menu* menu_ = nullptr;
    MenuItemSprite* item_ = nullptr;
    MenuItemSprite* other_ = nullptr;
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
    EventListenerTouchOneByOne* behind_ = nullptr;
    int behindBegan_ = 0;
    // Senders in the order of their callbacks; empty means no press took place.
    std::vector<Ref*> presses_;
};

// The press and the release are at slightly different points, both inside the item: a small
// movement of the finger still counts as a tap. The selected image appears at the press, but the
// callback waits for the release.
TEST_F(MenuFixture, TapOnItemShowsSelectedImageThenCallsBackWithTheItem) {
    EXPECT_TRUE(showsOnly(normal_));
    touch(Code::BEGAN, 110, 95);
    EXPECT_TRUE(item_->isSelected());
    EXPECT_TRUE(showsOnly(selected_));
    EXPECT_EQ(menu_->getSelectedItem(), item_);
    EXPECT_TRUE(presses_.empty()) << "the callback waits for the release";
    touch(Code::ENDED, 112, 97);
    ASSERT_EQ(presses_.size(), 1u);
    EXPECT_EQ(presses_[0], item_);
    EXPECT_EQ(static_cast<MenuItem*>(presses_[0])->getTag(), 7);
    EXPECT_FALSE(item_->isSelected());
    EXPECT_TRUE(showsOnly(normal_));
    EXPECT_EQ(behindBegan_, 0) << "a claimed touch is swallowed";
}

// The point (200, 100) lies in the gap between the items. Leaving the item deselects it at once,
// before the release.
TEST_F(MenuFixture, MovingOffDeselectsAndReleasingElsewhereDoesNothing) {
    touch(Code::BEGAN, 100, 100);
    touch(Code::MOVED, 200, 100);
    EXPECT_FALSE(item_->isSelected());
    EXPECT_TRUE(showsOnly(normal_));
    touch(Code::ENDED, 200, 100);
    EXPECT_TRUE(presses_.empty());
    EXPECT_EQ(menu_->getSelectedItem(), nullptr);
}

// Leaving does not end the press: the menu still follows the touch, so coming back restores the
// selected state and the release counts.
TEST_F(MenuFixture, MovingBackOnSelectsAgainAndReleasePresses) {
    touch(Code::BEGAN, 100, 100);
    touch(Code::MOVED, 200, 100);
    touch(Code::MOVED, 101, 101);
    EXPECT_TRUE(showsOnly(selected_));
    touch(Code::ENDED, 101, 101);
    ASSERT_EQ(presses_.size(), 1u);
    EXPECT_EQ(presses_[0], item_);
}

// The touch belongs to the item it began on. Sliding onto the centre of the other item must not
// select that one, and releasing there calls neither callback.
TEST_F(MenuFixture, ReleaseOverAnotherItemPressesNeither) {
    touch(Code::BEGAN, 100, 100);
    touch(Code::MOVED, 300, 100);
    EXPECT_FALSE(other_->isSelected());
    touch(Code::ENDED, 300, 100);
    EXPECT_TRUE(presses_.empty());
}

// The touch is cancelled on the item itself, where a normal release would have pressed it.
TEST_F(MenuFixture, CancelledTouchPressesNothing) {
    touch(Code::BEGAN, 100, 100);
    touch(Code::CANCELLED, 100, 100);
    EXPECT_FALSE(item_->isSelected());
    EXPECT_TRUE(presses_.empty());
}

// One situation in which the menu must not claim a touch: setUp prepares it, and x and y say where
// to tap. A plain function pointer is enough because the lambdas capture nothing and get the
// fixture as an argument.
struct UnclaimedCase {
    const char* name;
    void (*setUp)(MenuFixture&);
    float x, y;
};

class UnclaimedTouches : public MenuFixture, public ::testing::WithParamInterface<UnclaimedCase> {};

TEST_P(UnclaimedTouches, AreLeftToTheNodesBehind) {
    // Runs after the fixture's own SetUp, so the change is made to a menu that is already running.
    GetParam().setUp(*this);
    tap(GetParam().x, GetParam().y);
    EXPECT_TRUE(presses_.empty());
    EXPECT_EQ(behindBegan_, 1) << "the touch should reach the node behind";
    EXPECT_FALSE(item_->isSelected());
}

// The edge case taps at x 126, one unit past the item's right edge at 125. The cases after it tap
// the item's centre, so only the changed state can keep the menu from claiming the touch; it may
// be that of the item, the menu or the scene above them.
INSTANTIATE_TEST_SUITE_P(
    Menu, UnclaimedTouches,
    ::testing::Values(UnclaimedCase{"beside_every_item", [](MenuFixture&) {}, 500, 500},
                      UnclaimedCase{"just_outside_the_edge", [](MenuFixture&) {}, 126, 100},
                      UnclaimedCase{"disabled_item",
                                    [](MenuFixture& f) { f.item_->setEnabled(false); }, 100, 100},
                      UnclaimedCase{"invisible_item",
                                    [](MenuFixture& f) { f.item_->setVisible(false); }, 100, 100},
                      UnclaimedCase{"disabled_menu",
                                    [](MenuFixture& f) { f.menu_->setEnabled(false); }, 100, 100},
                      UnclaimedCase{"invisible_menu",
                                    [](MenuFixture& f) { f.menu_->setVisible(false); }, 100, 100},
                      UnclaimedCase{"hidden_parent",
                                    [](MenuFixture& f) { f.scene_->setVisible(false); }, 100, 100}),
    tolvane::test::CaseName{});

TEST_F(MenuFixture, DisabledItemShowsItsDisabledImage) {
    item_->setEnabled(false);
    EXPECT_TRUE(showsOnly(disabled_));
    item_->setEnabled(true);
    EXPECT_TRUE(showsOnly(normal_));
}

// The shared node must be added as a child once, not twice, and must stay visible in both states:
// hiding the image of one role may not hide it for the other. When the selected image is replaced,
// the node stays as the normal image, so the item then has 2 children.
TEST_F(MenuFixture, OneNodeMayBeBothNormalAndPressedImage) {
    Node* box = picture(40, 40);
    MenuItemSprite* item =
        MenuItemSprite::create(box, box, [this](Ref* s) { presses_.push_back(s); });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getChildrenCount(), 1u);
    item->setPosition(700, 500);
    menu_->addChild(item);
    touch(Code::BEGAN, 700, 500);
    EXPECT_TRUE(box->isVisible());
    touch(Code::ENDED, 700, 500);
    EXPECT_TRUE(box->isVisible());
    ASSERT_EQ(presses_.size(), 1u);
    // Replacing one role keeps the node for the other.
    item->setSelectedImage(picture(40, 40));
    EXPECT_EQ(box->getParent(), item);
    EXPECT_EQ(item->getChildrenCount(), 2u);
}

// Disabling takes effect in the middle of a press: the item is deselected immediately, and the
// later release on it is ignored.
TEST_F(MenuFixture, DisablingTheMenuMidPressCallsNothing) {
    touch(Code::BEGAN, 100, 100);
    menu_->setEnabled(false);
    EXPECT_FALSE(item_->isSelected());
    touch(Code::ENDED, 100, 100);
    EXPECT_TRUE(presses_.empty());
}

TEST_F(MenuFixture, ItemFollowsTheMenuAndParentTransforms) {
    // Menu moved and scaled: the item's touch area goes with it.
    menu_->setAnchorPoint(Vec2(0, 0)); // scale about the menu's origin
    menu_->setPosition(400, 200);
    menu_->setScale(2.0f);
    tap(100, 100); // where the item was
    EXPECT_TRUE(presses_.empty());
    // The item's centre is now at (600, 400) and its area 100 x 80, so it covers 550..650 x
    // 360..440. The tap at (645, 365) is 45 and 35 away from the centre, which is outside the
    // unscaled half sizes of 25 and 20: it hits only if the scale is applied.
    tap(400 + 2 * 100 + 45, 200 + 2 * 100 - 35); // inside the doubled area
    ASSERT_EQ(presses_.size(), 1u);
    EXPECT_EQ(presses_[0], item_);
}

// After the move the other item covers 85..135, so x 115 lies on both. The higher order puts it in
// front, and only the front one may be pressed.
TEST_F(MenuFixture, FrontMostOverlappingItemWins) {
    other_->setPosition(110, 100);
    menu_->reorderChild(other_, 5);
    tap(115, 100);
    ASSERT_EQ(presses_.size(), 1u);
    EXPECT_EQ(presses_[0], other_);
}

// The content size alone defines the area here. It is three times the 960 x 640 design size each
// way, and the order of 20 puts this menu in front of the fixture's, which has 10.
TEST_F(MenuFixture, ImagelessItemIsATouchArea) {
    MenuItem* area = MenuItem::create([this](Ref* sender) { presses_.push_back(sender); });
    area->setContentSize(Size(2880, 1920));
    area->setPosition(480, 320);
    Menu* full = Menu::create(area);
    scene_->addChild(full, 20);
    tap(900, 600);
    ASSERT_EQ(presses_.size(), 1u);
    EXPECT_EQ(presses_[0], area);
}

// The menu is taken out of the scene while it is still handling the release, so it and the item
// must outlast the callback. After that, menu_ and item_ must not be used. The first tap was
// claimed and the second was not, which makes the count behind exactly 1.
TEST_F(MenuFixture, CallbackMayRemoveTheMenu) {
    bool removed = false;
    item_->setCallback([this, &removed](Ref*) {
        menu_->removeFromParent();
        removed = true;
    });
    tap(100, 100);
    EXPECT_TRUE(removed);
    Director::getInstance()->mainLoop(0.0f);
    tap(100, 100); // the menu is gone: the touch goes behind
    EXPECT_EQ(behindBegan_, 1);
}

// Tags set beforehand, negative ones included, must survive and not be replaced by numbers for the
// position in the menu. A closing nullptr ends the list and adds no child.
TEST_F(MenuFixture, MenuFromItemsKeepsTheirTags) {
    MenuItem* a = MenuItem::create();
    a->setTag(-99);
    MenuItem* b = MenuItem::create();
    b->setTag(3);
    Menu* menu = Menu::create(a, b);
    EXPECT_EQ(menu->getChildByTag(-99), a);
    EXPECT_EQ(menu->getChildByTag(3), b);
    EXPECT_EQ(menu->getChildrenCount(), 2u);
    // The old terminator style still builds the same menu.
    Menu* terminated = Menu::create(MenuItem::create(), MenuItem::create(), nullptr);
    EXPECT_EQ(terminated->getChildrenCount(), 2u);
}

// A label item shows its state by scale and colour instead of by separate images. The release must
// bring the scale back to 1, and enabling must bring back the label's own colour, so the item has
// to remember it while the disabled colour is shown.
TEST_F(MenuFixture, LabelItemGrowsWhilePressedAndGreysWhenDisabled) {
    Node* label = picture(80, 20);
    label->setColor(Color3B(10, 20, 30));
    MenuItemLabel* item = MenuItemLabel::create(label, [this](Ref* s) { presses_.push_back(s); });
    item->setPosition(600, 300);
    menu_->addChild(item);
    touch(Code::BEGAN, 600, 300);
    EXPECT_FLOAT_EQ(item->getScale(), MenuItemLabel::kSelectedZoom);
    touch(Code::ENDED, 600, 300);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    ASSERT_EQ(presses_.size(), 1u);
    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), item->getDisabledColor());
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B(10, 20, 30));
}

} // namespace
