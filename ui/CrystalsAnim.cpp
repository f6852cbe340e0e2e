/*
 * Plays the coin reward burst as a layer that removes itself. Init builds the tap area and the
 * message, credits the stored balance if asked, and schedules animTimer, which throws a few coins
 * per tick until the countdown ends and the layer fades. The last tick and a tap are two ways out
 * that share the running flag: whichever comes first clears it through stopTicking, and the other
 * then does nothing. layoutFor keeps the centre, from which throwCoin starts its coins, in step
 * with the window.
 */
#include "ui/CrystalsAnim.h"

#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "services/SavedKeys.h"
#include "services/SavedRange.h"
#include "services/Utils.h"

#include <cmath>
#include <numbers>

namespace {

constexpr const char* kTickKey = "crystals_anim_tick";
constexpr int kCoinTag = 4701; // the thrown coins among the children
constexpr float kTapAreaOfWindow = 3.0f;
constexpr float kMessageSize = 40.0f;
constexpr float kMessageMargin = 80.0f; // the box is the window width less this
constexpr float kMessageBoxHeight = 40.0f;
constexpr int kMessageOutline = 2;
constexpr float kStartScale = 0.1f;
constexpr float kMessageFadeIn = 0.5f;
constexpr float kGrowSeconds = 0.75f;
constexpr float kShrinkSeconds = 0.5f;
constexpr float kBigScale = 1.2f;
constexpr float kSmallScale = 0.8f;
constexpr int kMinCoinsPerTick = 1;
constexpr int kMaxCoinsPerTick = 6;
constexpr int kMinDistance = 50; // points from the centre
constexpr int kDistanceSpread = 200;
constexpr float kCoinFadeIn = 0.2f;
constexpr float kCoinFly = 0.4f;
constexpr float kCoinGrow = 0.3f;
constexpr float kCoinScale = 1.5f;
constexpr float kCoinSpin = 0.4f;
constexpr int kMinSpinDegrees = 360;
constexpr float kCoinFadeOut = 0.3f;

} // namespace

CrystalsAnim* CrystalsAnim::createCrystalsAnim(const std::string& text, int amount, bool credit) {
    auto* anim = new CrystalsAnim();
    if (!anim->initCrystalsAnim(text, amount, credit)) {
        delete anim;
        return nullptr;
    }
    anim->autorelease();
    return anim;
}

bool CrystalsAnim::initCrystalsAnim(const std::string& text, int amount, bool credit) {
    if (!Layer::init()) {
        return false;
    }
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true); // the closing fade takes the coins and message along
    const engine::Size w = engine::Director::getInstance()->getVisibleSize();

    tapArea_ = engine::MenuItem::create([this](engine::Ref*) { closeAnim(); });
    tapArea_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Menu* menu = engine::Menu::create(tapArea_);
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu);

    messageLabel =
        Utils::createWithTTF(text, "fonts/Blogger_Sans-Bold.otf", kMessageSize,
                             engine::Size(w.width - kMessageMargin, kMessageBoxHeight),
                             engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // If no label could be made with the font, a plain one takes its place, because layoutFor and
    // the calls below dereference it.
    if (!messageLabel) {
        messageLabel = engine::Label::create();
    }
    messageLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    messageLabel->setTextColor(engine::Color4B::WHITE);
    messageLabel->enableOutline(engine::Color4B::BLACK, kMessageOutline);
    layout_ = std::make_unique<ScreenLayout>();
    // layoutFor uses tapArea_ and messageLabel, so both must exist before it is registered. It
    // also sets the centre that the first coins need.
    layout_->fit([this](const engine::Size& visible) { layoutFor(visible); });
    messageLabel->setScale(kStartScale);
    messageLabel->setOpacity(0);
    addChild(messageLabel, kMessageZ);
    // These steps add up to 3.75 seconds, longer than the layer lives. Its 30 ticks take about 3.0
    // seconds and the fade 0.2 more, so the last growth has only just begun when the layer goes.
    messageLabel->runAction(engine::Sequence::create(
        {engine::FadeIn::create(kMessageFadeIn), engine::ScaleTo::create(kGrowSeconds, kBigScale),
         engine::ScaleTo::create(kShrinkSeconds, kSmallScale),
         engine::ScaleTo::create(kGrowSeconds, kBigScale),
         engine::ScaleTo::create(kShrinkSeconds, kSmallScale),
         engine::ScaleTo::create(kGrowSeconds, kBigScale)}));

    ticksLeft = kTicks;
    // The credit is stored before any coin flies, so ending the burst early does not lose it. A
    // caller whose coins are already stored, such as DailyLogin, passes false, or they would be
    // counted twice.
    if (credit) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setIntegerForKey(
            SavedKeys::SAVED_COINS,
            SavedRange::sum(store->getIntegerForKey(SavedKeys::SAVED_COINS, 0), amount));
        store->flush();
    }
    running = true;
    schedule([this](float dt) { animTimer(dt); }, kTickSeconds, kTickKey);
    Utils::playSound("sfx_chimes.mp3");
    return true;
}

void CrystalsAnim::layoutFor(const engine::Size& w) {
    // The old centre must be read before it is overwritten, since coins shift by new centre minus
    // old. Going from 800 to 1000 points wide moves centreX from 400 to 500 and each coin 100 to
    // the right. On the first call there are no coins yet, so the initial 0, 0 does not matter.
    const engine::Vec2 before(static_cast<float>(centreX), static_cast<float>(centreY));
    centreX = static_cast<int>(w.width / 2.0f);
    centreY = static_cast<int>(w.height / 2.0f);
    const engine::Vec2 centre(static_cast<float>(centreX), static_cast<float>(centreY));
    setContentSize(w);
    // Three times the window each way: around an 800 point wide window it reaches from -800 to
    // 1600.
    tapArea_->setContentSize(engine::Size(kTapAreaOfWindow * w.width, kTapAreaOfWindow * w.height));
    tapArea_->setPosition(w.width / 2.0f, w.height / 2.0f);
    messageLabel->setDimensions(w.width - kMessageMargin, kMessageBoxHeight);
    messageLabel->setPosition(centre);
    // Coins fly by a distance from where they were thrown: they follow the centre.
    for (engine::Node* child : getChildren()) {
        if (child->getTag() == kCoinTag) {
            child->setPosition(child->getPosition() + centre - before);
        }
    }
}

void CrystalsAnim::animTimer(float /*dt*/) {
    if (!running) {
        return;
    }
    // The count is taken before the decrement. Starting from 30, the values 30 down to 2 throw
    // coins, which makes 29 ticks, and the value 1 ends the burst.
    const int before = ticksLeft--;
    if (before <= 1) {
        // The last tick makes no coins: the burst fades and goes.
        stopTicking();
        runAction(engine::Sequence::create(
            {engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()}));
        return;
    }
    const int n = Utils::randVal(kMinCoinsPerTick, kMaxCoinsPerTick);
    for (int i = 0; i < n; ++i) {
        throwCoin();
    }
}

void CrystalsAnim::throwCoin() {
    engine::Sprite* coin = Utils::createSprite("coins_1.png");
    const engine::Vec2 centre(static_cast<float>(centreX), static_cast<float>(centreY));
    coin->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    coin->setPosition(centre);
    coin->setScale(kStartScale);
    coin->setOpacity(0);
    coin->setTag(kCoinTag);
    addChild(coin, kCoinZ);

    // A roll of 100 gives a distance of 150; with an angle of 90 degrees the coin then flies 150
    // points straight up.
    const float distance = static_cast<float>(Utils::randVal(0, kDistanceSpread) + kMinDistance);
    const float angle =
        static_cast<float>(Utils::randVal(0, 360)) * std::numbers::pi_v<float> / 180.0f;
    const engine::Vec2 target =
        centre + engine::Vec2(distance * std::cos(angle), distance * std::sin(angle));
    const float spin = static_cast<float>(Utils::randVal(0, 360) + kMinSpinDegrees);
    // The move is an offset, not a target point, which is what lets layoutFor shift a coin in
    // mid-flight. The spawn lasts as long as its longest parts, 0.4 seconds, and the fade-out 0.3
    // more. Faded coins stay as invisible children until the layer goes.
    coin->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::FadeIn::create(kCoinFadeIn),
                                engine::MoveBy::create(kCoinFly, target - centre),
                                engine::ScaleTo::create(kCoinGrow, kCoinScale),
                                engine::RotateBy::create(kCoinSpin, spin)}),
         engine::FadeOut::create(kCoinFadeOut)}));
}

void CrystalsAnim::stopTicking() {
    running = false;
    unschedule(kTickKey);
}

void CrystalsAnim::closeAnim() {
    // A tap during the closing fade finds running already false and is ignored; RemoveSelf then
    // takes the layer away.
    if (!running) {
        return;
    }
    // The tap callback that leads here belongs to an item inside this layer. Removal may drop the
    // layer's last reference, so this one keeps it alive until the method returns.
    engine::RefPtr<CrystalsAnim> keep(this);
    stopTicking();
    removeFromParentAndCleanup(true);
}
