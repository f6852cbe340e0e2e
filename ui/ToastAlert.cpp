/*
 * Runs the single toast: showToastAlert rebuilds its contents, starts the slide in and arms a
 * timer. A tap or that timer goes through closeAlert and its click guard to dismiss, whose slide
 * out ends in toastOut, which detaches the node but keeps it for the next message. The showing
 * flag and shownAt decide whether a new message is accepted.
 */
#include "ui/ToastAlert.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "engine/system/VisibleSizeFollower.h"
#include "services/Utils.h"
#include "ui/Fonts.h"

namespace {

constexpr uint8_t kBoxOpacity = 200;
constexpr float kFontSize = 22.0f;
constexpr engine::Size kTextBox{410.0f, 95.0f};
constexpr float kTextLift = 7.0f;
constexpr float kHiddenBoxWidths = -1.5f;
constexpr int kCloseActionTag = 4801;

engine::RefPtr<ToastAlert>& instance() {
    static engine::RefPtr<ToastAlert> toast;
    return toast;
}

} // namespace

void ToastAlert::initialize() {
    if (instance()) {
        return;
    }
    auto* toast = new ToastAlert();
    if (!toast->init()) {
        delete toast;
        return;
    }
    instance() = toast; // the instance keeps its own reference
    toast->release();
    // Its slides move by the difference, so one in flight ends centred too.
    toast->sizeFollower_ =
        std::make_unique<engine::VisibleSizeFollower>([toast](const engine::Size& visible) {
            // Half the change in width keeps the centre: from 800 to 1000 points, x goes from 400
            // to 500.
            toast->setPositionX(toast->getPositionX() + (visible.width - toast->centredOn_) / 2.0f);
            toast->centredOn_ = visible.width;
        });
}

// Defined here, where VisibleSizeFollower is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
ToastAlert::~ToastAlert() = default;

void ToastAlert::finalize() {
    if (instance()) {
        instance()->stopAllActions();
        instance()->removeFromParentAndCleanup(true);
        instance().reset();
    }
}

ToastAlert* ToastAlert::getInstance() {
    return instance().get();
}

float ToastAlert::hiddenY() const {
    const float width = box ? box->getContentSize().width : 0.0f;
    // The box's width sets the depth: 400 points wide gives -600. Without a box it is 0.
    return kHiddenBoxWidths * width;
}

bool ToastAlert::showToastAlert(const std::string& text) {
    const uint64_t now = Utils::lowresTime();
    if (showing) {
        // In whole seconds, a toast shown at 100 blocks others through 105; from 106 a toast still
        // marked as showing is replaced.
        if (shownAt + kShowSeconds >= now) {
            return false;
        }
        showing = false;
    }

    // Built anew each time, so a change of language or font is picked up.
    stopAllActions();
    // The old menu takes its timer with it, so a toast tapped away early cannot close the next
    // one.
    if (menu) {
        menu->stopAllActions();
        menu->removeFromParentAndCleanup(true);
    }
    box = Utils::createSprite("box_text.png");
    box->setOpacity(kBoxOpacity);
    boxItem =
        engine::MenuItemSprite::create(box, box, [this](engine::Ref*) { closeAlert(kTagTapped); });
    boxItem->setAnchorPoint(engine::Vec2::ZERO);
    boxItem->setPosition(engine::Vec2::ZERO);
    messageLabel =
        Utils::createWithTTF(text, Fonts::kText, kFontSize, kTextBox,
                             engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (!messageLabel) {
        messageLabel = engine::Label::create();
    }
    messageLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
    const engine::Size boxSize = box->getContentSize();
    messageLabel->setPosition(boxSize.width / 2.0f, boxSize.height / 2.0f + kTextLift);
    boxItem->addChild(messageLabel);
    menu = engine::Menu::create(boxItem);
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu);
    setContentSize(boxSize);
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));

    showing = true;
    shownAt = now;
    // The fallback label was created without text and receives it here.
    messageLabel->setString(text);

    const float w = engine::Director::getInstance()->getVisibleSize().width;
    centredOn_ = w;
    setPosition(w / 2.0f, hiddenY());
    runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(w / 2.0f, kRestY)));
    menu->runAction(
        engine::Sequence::create({engine::DelayTime::create(static_cast<float>(kShowSeconds)),
                                  engine::CallFunc::create([this] { closeAlert(kTagTimer); })}));
    return true;
}

void ToastAlert::closeAlert(int /*tag*/) {
    if (!Utils::clickDelayer()) {
        return;
    }
    dismiss();
}

void ToastAlert::dismiss() {
    // A second close during the slide out is ignored, so toastOut is not queued twice.
    if (!showing || getActionByTag(kCloseActionTag)) {
        return;
    }
    const float w = engine::Director::getInstance()->getVisibleSize().width;
    auto* slide = engine::Sequence::create(
        {engine::MoveTo::create(kSlideSeconds, engine::Vec2(w / 2.0f, hiddenY())),
         engine::CallFunc::create([this] { toastOut(); })});
    slide->setTag(kCloseActionTag);
    runAction(slide);
}

void ToastAlert::toastOut() {
    showing = false;
    // No cleanup: this runs inside the toast's own slide action, and the children stay until the
    // next message replaces them.
    removeFromParentAndCleanup(false);
}
