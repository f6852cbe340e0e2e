// One page of the level map: the boxes with their stars, the path between them, the arrows.
#include "engine/action/Actions.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "screens/LevelSelectionScene.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/Fonts.h"
#include "ui/MenuFocus.h"

#include <string>
#include <vector>

namespace {

// Box centres in a 960 x 640 frame with y growing downward, index = level - 1.
struct MapPoint {
    // The centres lie in the design frame; levelPoint turns y over and scales both axes to the
    // window.
    float x;
    float y;
};
constexpr MapPoint kLevelMap[LevelSelectionScene::kLastLevel] = {
    {104, 525}, {495, 549}, {766, 353}, {283, 320}, {579, 180}, {527, 199}, {711, 156},
    {871, 279}, {733, 374}, {519, 385}, {341, 296}, {157, 378}, {237, 529}, {441, 557},
    {677, 525}, {104, 525}, {289, 513}, {495, 549}, {674, 498}, {766, 353}, {535, 322},
    {283, 320}, {357, 170}, {579, 180}, {804, 164}, {177, 164}, {355, 215}, {570, 172},
    {705, 290}, {496, 350}, {289, 344}, {124, 450}, {347, 535}, {591, 496}, {799, 444},
};
constexpr float kMapWidth = 960.0f;
constexpr float kMapHeight = 640.0f;

// The fifth entry is one past the last level and belongs to no page. It lets lastLevelOfPage
// subtract in the same way for page 3: 36 - 1 = 35. Pages outside 0 to 3 have no answer here.
constexpr int kFirstLevelOfPage[LevelSelectionScene::kPageCount + 1] = {1, 6, 16, 26, 36};

constexpr float kBackdropSlideSeconds = 0.5f;
constexpr float kPathLineWidth = 2.0f;
constexpr float kPathShowSeconds = 1.0f;
constexpr float kBandHalfWidth = 3.0f; // points to each side of the centre line
const engine::Color4F kBandColour{246.0f / 255.0f, 253.0f / 255.0f, 36.0f / 255.0f, 0.7f};

// The number's box and the star positions below are in the unscaled picture's points, so on the
// screen they come out at half size: the 152-point number box covers 76.
constexpr float kBoxScale = 0.5f;
constexpr float kNumberFontSize = 60.0f;
constexpr engine::Size kNumberBox{152.0f, 64.0f};
constexpr engine::Vec2 kNumberAt{18.0f, 45.0f};
constexpr engine::Vec2 kStarAt[3] = {{47.0f, 120.0f}, {95.0f, 132.0f}, {143.0f, 120.0f}};
constexpr float kWobbleStepSeconds = 0.2f;
constexpr float kFadeSeconds = 0.2f;
constexpr float kFadeWaitSeconds = 0.5f;
constexpr float kFadeWaitPerBox = 0.05f;

const char* boxFrame(LevelSelectionScene::LevelState state) {
    switch (state) {
    case LevelSelectionScene::LevelState::Playable:
        return "box_stars_on.png";
    case LevelSelectionScene::LevelState::Unlockable:
        return "box_stars_pay.png";
    case LevelSelectionScene::LevelState::Locked:
        break;
    }
    return "box_stars_off.png";
}

} // namespace

int LevelSelectionScene::firstLevelOfPage(int page) {
    return kFirstLevelOfPage[page];
}

int LevelSelectionScene::lastLevelOfPage(int page) {
    return kFirstLevelOfPage[page + 1] - 1;
}

// Takes levels 1 to 35 only, as the level indexes the table directly. Level 1 lies at (104, 525)
// in the table, which gives (104, 115) in a 960 x 640 window and (208, 230) in one twice that
// size. The axes scale separately, so the path keeps filling windows of other shapes.
engine::Vec2 LevelSelectionScene::levelPoint(int level, float width, float height) {
    const MapPoint& p = kLevelMap[level - 1];
    return engine::Vec2(width * p.x / kMapWidth, height * (kMapHeight - p.y) / kMapHeight);
}

// Rebuilds all that depends on the page. It runs at the end of init and after each accepted arrow
// press or swipe, even when the page number stayed the same.
void LevelSelectionScene::refreshScene() {
    const int page = Utils::sharedUtils()->levelPage;
    previousArrow->setVisible(page != 0);
    nextArrow->setVisible(page < kPageCount - 1);

    // A slide still running from the last page turn would pull the backdrop against the new one.
    backdrop->stopAllActions();
    // The forest scrolls a third of what it has beyond the window per page.
    engine::Sprite* forest = backdrop;
    layout->slide(
        backdrop,
        [forest, page](const engine::Size& v) {
            // The bounding box includes the scale, unlike the content size. With a forest 1500
            // points wide in a 960-point window, 540 are hidden: page 1 puts x at -180 and page 3
            // at -540, where the right edges meet. The 3 is the number of page turns, one less
            // than kPageCount.
            const float backdropWidth = forest->getBoundingBox().size.width;
            return engine::Vec2(-(backdropWidth - v.width) / 3.0f * static_cast<float>(page),
                                v.height / 2.0f);
        },
        backdrop->getPosition(), 0.0f, kBackdropSlideSeconds);

    if (pathDrawing) {
        pathDrawing->removeFromParent();
        pathDrawing = nullptr;
    }
    for (engine::Node* box : boxes_) {
        // The layout still has a placement for the box, so it must let go of the pointer before
        // the box leaves its parent.
        layout->forget(box);
        box->removeFromParent();
    }
    boxes_.clear();

    pathDrawing = engine::DrawNode::create(kPathLineWidth);
    // Drawn at once but kept hidden until the action at the end of this method shows it, about
    // when the last boxes fade in.
    pathDrawing->setVisible(false);
    addChild(pathDrawing, kPathZ);

    const int maxLevel =
        engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 0);
    const int first = firstLevelOfPage(page);
    for (int level = first; level <= lastLevelOfPage(page); ++level) {
        addLevelBox(level, level - first, maxLevel);
    }
    drawPath(layout->visible());
    // Registered once for the scene's life. The callback looks up the current drawing and page
    // when it runs, so it serves later pages too; registering on each refresh would pile up
    // repeated drawing.
    if (!pathFollows_) {
        pathFollows_ = true;
        layout->fit([this](const engine::Size& v) { drawPath(v); });
    }
    pathDrawing->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kPathShowSeconds), engine::Show::create()}));
}

void LevelSelectionScene::addLevelBox(int level, int indexOnPage, int maxLevel) {
    const LevelState state = levelState(level, maxLevel);
    auto* box = engine::MenuItemSprite::create(Utils::createSprite(boxFrame(state)), nullptr,
                                               [this, level](engine::Ref*) { gotoLevel(level); });

    if (engine::Label* number =
            Utils::createWithTTF(std::to_string(level), Fonts::kText, kNumberFontSize, kNumberBox,
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER)) {
        number->setTextColor(engine::Color4B(0, 0, 0, 255));
        number->setAnchorPoint(engine::Vec2::ZERO);
        number->setPosition(kNumberAt);
        box->addChild(number);
    }

    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->place(box,
                  [level](const engine::Size& v) { return levelPoint(level, v.width, v.height); });
    box->setScale(kBoxScale);
    box->setTag(level);

    const int stars = Utils::getStarsForLevel(level);
    for (int k = 0; k < 3; ++k) {
        engine::Sprite* star = Utils::createSprite("star.png");
        star->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        star->setPosition(kStarAt[k]);
        star->setVisible(stars > k);
        box->addChild(star);
    }

    if (level == maxLevel + 1) {
        if (MenuFocus* focus = MenuFocus::in(this)) {
            focus->setMain(box);
        }
        box->setOpacity(255);
        box->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(kWobbleStepSeconds, 0.4f, 0.6f),
             engine::ScaleTo::create(kWobbleStepSeconds, kBoxScale, kBoxScale),
             engine::ScaleTo::create(kWobbleStepSeconds, 0.6f, 0.4f),
             engine::ScaleTo::create(kWobbleStepSeconds, kBoxScale, kBoxScale)})));
    } else {
        box->setOpacity(0);
        box->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kFadeWaitSeconds +
                                       static_cast<float>(indexOnPage) * kFadeWaitPerBox),
             engine::FadeIn::create(kFadeSeconds)}));
    }

    box->setEnabled(state != LevelState::Locked);
    buttonMenu->addChild(box);
    boxes_.push_back(box);
}

void LevelSelectionScene::drawPath(const engine::Size& visible) {
    if (!pathDrawing) {
        return;
    }
    // A resize draws into the same node again, so the old bands have to go first.
    pathDrawing->clear();
    const int page = Utils::sharedUtils()->levelPage;
    engine::Vec2 previous;
    for (int level = firstLevelOfPage(page); level <= lastLevelOfPage(page); ++level) {
        const engine::Vec2 point = levelPoint(level, visible.width, visible.height);
        if (level > firstLevelOfPage(page)) {
            addBand(previous, point);
        } else if (page != 0) {
            // Later pages begin with a level band from the left edge, as if the path came over
            // from the page before. Page 0 starts at its first box.
            addBand(engine::Vec2(1.0f, point.y), point);
        }
        previous = point;
    }
    addBandToRightEdge(previous, visible.width);
}

// Widens the line by shifting its ends 3 points both ways along a diagonal, with signs chosen so
// that the shift goes across the direction of travel. From (100, 100) to (200, 150) the corners
// are (97, 103), (103, 97), (203, 147) and (197, 153). With the same signs for a falling line, the
// shift would run along it and the band would grow thin.
void LevelSelectionScene::addBand(const engine::Vec2& from, const engine::Vec2& to) {
    const float dx = from.x < to.x ? kBandHalfWidth : -kBandHalfWidth;
    const float dy = to.y > from.y ? kBandHalfWidth : -kBandHalfWidth;
    const engine::Vec2 corners[4] = {from + engine::Vec2(-dx, dy), from + engine::Vec2(dx, -dy),
                                     to + engine::Vec2(dx, -dy), to + engine::Vec2(-dx, dy)};
    pathDrawing->drawSolidPoly(corners, 4, kBandColour);
}

// A level band 6 points high with slanted ends. From (900, 200) in a 960-point window it runs from
// (897, 197) to (957, 197) below and from (903, 203) to (963, 203) above.
void LevelSelectionScene::addBandToRightEdge(const engine::Vec2& from, float w) {
    const float h = kBandHalfWidth;
    const engine::Vec2 corners[4] = {{from.x - h, from.y - h},
                                     {w - h, from.y - h},
                                     {w + h, from.y + h},
                                     {from.x + h, from.y + h}};
    pathDrawing->drawSolidPoly(corners, 4, kBandColour);
}
