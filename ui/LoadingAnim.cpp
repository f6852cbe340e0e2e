/*
 * Plays a short overlay made of engine actions, which ends on its own timer. The init method
 * builds a veil, a logo and a text; the logo's action sequence finishes by calling closeAnim,
 * which runs the stored callback and takes the overlay off its parent. The layout member places
 * the pieces for the window's size.
 */
#include "ui/LoadingAnim.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/action/Spawn.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "services/LocalizedString.h"
#include "services/Utils.h"
#include "ui/Fonts.h"

#include <utility>

namespace {

constexpr engine::Color4B kVeil{156, 161, 61, 180};
constexpr float kLogoStartScale = 0.1f;
constexpr float kSpinSeconds = 0.5f;
// Four whole turns, so the logo stops upright.
constexpr float kSpinDegrees = 1440.0f;
constexpr float kRestSeconds = 0.1f;
constexpr float kSwellSeconds = 0.3f;
constexpr float kSwellScale = 1.2f;
constexpr float kTextDelay = 0.6f;
constexpr float kTextFade = 0.2f;
constexpr float kTextSize = 30.0f;
constexpr engine::Size kTextBox{500.0f, 80.0f};
constexpr int kTextOutline = 2;

} // namespace

LoadingAnim* LoadingAnim::createLoadingAnim(std::function<void()> onDone) {
    auto* anim = new LoadingAnim();
    if (!anim->initLoadingAnim(std::move(onDone))) {
        // Not yet in the autorelease pool, so a failed overlay is deleted by hand.
        delete anim;
        return nullptr;
    }
    anim->autorelease();
    return anim;
}

bool LoadingAnim::initLoadingAnim(std::function<void()> callback) {
    if (!Layer::init()) {
        return false;
    }
    onDone = std::move(callback);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout_ = std::make_unique<ScreenLayout>();
    const engine::Size w = layout_->visible();

    engine::LayerColor* veil = engine::LayerColor::create(kVeil);
    addChild(veil);
    layout_->fit([this, veil](const engine::Size& visible) {
        setContentSize(visible);
        veil->setContentSize(visible);
    });

    engine::Sprite* logo = Utils::createSprite("logo.png");
    logo->setScale(kLogoStartScale);
    logo->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(logo);
    layout_->slide(
        logo, [](const engine::Size& v) { return engine::Vec2(v.width / 2.0f, v.height / 2.0f); },
        engine::Vec2(w.width + logo->getContentSize().width, w.height / 2.0f), 0.0f, kSpinSeconds);
    // Spin 0.5 s, rest 0.1, swell 0.3 and rest 0.1 make 1.0 s, the header's kSeconds; a changed
    // step must keep that sum. The slide above also takes kSpinSeconds, so the logo reaches the
    // centre as it stops turning.
    logo->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::RotateBy::create(kSpinSeconds, kSpinDegrees),
                                engine::ScaleTo::create(kSpinSeconds, 1.0f)}),
         engine::DelayTime::create(kRestSeconds),
         engine::ScaleTo::create(kSwellSeconds, kSwellScale),
         engine::DelayTime::create(kRestSeconds),
         engine::CallFunc::create([this] { closeAnim(); })}));

    engine::Label* text = Utils::createWithTTF(LocalizedString("0101", "Loading ..."), Fonts::kBold,
                                               kTextSize, kTextBox, engine::TextHAlignment::CENTER,
                                               engine::TextVAlignment::CENTER);
    if (text) {
        text->enableOutline(engine::Color4B::BLACK, kTextOutline);
        layout_->place(text, [](const engine::Size& v) {
            return engine::Vec2(v.width / 2.0f, v.height / 10.0f);
        });
        text->setOpacity(0);
        // Show ends this after the delay and FadeIn then raises the opacity. The text is fully
        // there at 0.6 + 0.2 = 0.8 s, before the overlay closes.
        text->setVisible(false);
        addChild(text);
        text->runAction(
            engine::Sequence::create({engine::DelayTime::create(kTextDelay), engine::Show::create(),
                                      engine::FadeIn::create(kTextFade)}));
    }
    return true;
}

void LoadingAnim::closeAnim() {
    if (done) {
        return;
    }
    // Set before the callback runs, so an onDone that calls closeAnim again returns at once
    // instead of recursing.
    done = true;
    // The callback may drop the last other reference, for instance by changing the scene; this one
    // keeps the object alive for the removal below.
    engine::RefPtr<LoadingAnim> keep(this);
    if (onDone) {
        onDone();
    }
    removeFromParentAndCleanup(true);
}
