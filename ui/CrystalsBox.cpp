/*
 * Shows the stored coin balance in a box pinned to the window's top-right corner, which can also
 * act as a button. Init builds the box, the number and, for a pressable box, a pulsing plus, then
 * calls updateCrystalBox for the first number. The box does not watch the store: code that changes
 * the balance has to call updateCrystalBox afterwards, as DailyLogin does when its reward is
 * shown.
 */
#include "ui/CrystalsBox.h"

#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/Fonts.h"

#include <string>

namespace {

constexpr engine::Vec2 kInset{20.0f, 10.0f}; // from the top-right corner
constexpr float kCountSize = 50.0f;
constexpr engine::Size kCountBox{130.0f, 70.0f};
constexpr engine::Vec2 kCountAt{84.0f, 32.0f};
constexpr engine::Color4B kCoinYellow{246, 253, 36, 255};
constexpr int kCountOutline = 2;
constexpr float kPlusHeightShare = 0.55f;

} // namespace

CrystalsBox* CrystalsBox::createCrystalsBox(bool pressable, const engine::MenuCallback& onPress) {
    auto* box = new CrystalsBox();
    if (!box->initCrystalsBox(pressable, onPress)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool CrystalsBox::initCrystalsBox(bool pressable, const engine::MenuCallback& onPress) {
    if (!initWithNormalSprite(Utils::createSprite("box_coins.png"), nullptr, nullptr, onPress)) {
        return false;
    }
    // Position and scale both work from the top-right corner, so the margins stay 20 and 10 points
    // whatever kScale is. In an 800 by 600 window that corner sits at 780, 590.
    setAnchorPoint(engine::Vec2(1.0f, 1.0f));
    setScale(kScale);
    layout_ = std::make_unique<ScreenLayout>();
    layout_->fit(
        [this](const engine::Size& w) { setPosition(w.width - kInset.x, w.height - kInset.y); });

    countLabel =
        Utils::createWithTTF("0", Fonts::kText, kCountSize, kCountBox,
                             engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (!countLabel) {
        countLabel = engine::Label::create();
    }
    // Keeps a balance with many digits inside the 130 by 70 box.
    countLabel->setOverflow(engine::Label::Overflow::SHRINK);
    countLabel->setAnchorPoint(engine::Vec2::ZERO);
    countLabel->setTextColor(kCoinYellow);
    countLabel->enableOutline(engine::Color4B::BLACK, kCountOutline);
    countLabel->setPosition(kCountAt);
    addChild(countLabel);

    if (pressable) {
        const engine::Size size = getContentSize();
        // The position is in the box's own unscaled points. Its x is the full width, so half of
        // the plus hangs over the right edge. On a box that cannot be pressed plusSign stays null.
        plusSign = Utils::createSprite("box_coins_add.png");
        plusSign->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        plusSign->setPosition(size.width, kPlusHeightShare * size.height);
        addChild(plusSign);
        plusSign->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(kPulseSeconds, kPulseScale),
                                      engine::ScaleTo::create(kPulseSeconds, 1.0f)})));
    }
    setEnabled(pressable);
    updateCrystalBox();
    return true;
}

void CrystalsBox::updateCrystalBox() {
    const int coins =
        engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_COINS, 0);
    countLabel->setString(std::to_string(coins));
}
