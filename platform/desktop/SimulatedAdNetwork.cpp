#include "platform/desktop/SimulatedAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/system/Application.h"
#include "engine/system/Director.h"
#include "engine/system/Scheduler.h"
#include "platform/WrapperX.h"
#include "platform/desktop/AdOverlay.h"

bool SimulatedAdNetwork::parseMode(std::string_view text, Mode& mode) {
    if (text == "none") {
        mode = Mode::None;
    } else if (text == "instant") {
        mode = Mode::Instant;
    } else if (text == "slow") {
        mode = Mode::Slow;
    } else {
        return false;
    }
    return true;
}

SimulatedAdNetwork::SimulatedAdNetwork() = default;

SimulatedAdNetwork::~SimulatedAdNetwork() {
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getScheduler()->unscheduleUpdate(this);
    }
    removeOverlay();
}

void SimulatedAdNetwork::removeOverlay() {
    engine::Director* director = engine::Director::peekInstance();
    if (overlay_ && director && director->getNotificationNode() == overlay_.get()) {
        director->setNotificationNode(nullptr);
    }
    overlay_.reset();
}

void SimulatedAdNetwork::ensureScheduled() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (!scheduler->isUpdateScheduled(this)) {
        scheduler->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
    }
}

void SimulatedAdNetwork::later(float seconds, std::function<void()> fire) {
    // Like the activity's callbacks, reports arrive with the main-thread tasks of a later
    // frame, never inside the request.
    std::weak_ptr<bool> alive = alive_;
    engine::Director::getInstance()->runOnMainThread(
        [this, alive, seconds, fire = std::move(fire)]() mutable {
            if (alive.expired()) {
                return;
            }
            if (seconds <= 0.0f) {
                fire();
                return;
            }
            ensureScheduled();
            pending_.push_back({seconds, std::move(fire)});
        });
}

void SimulatedAdNetwork::requestInterstitial() {
    if (interstitialLoading_) {
        return;
    }
    interstitialLoading_ = true;
    const Mode mode = mode_;
    later(mode == Mode::Slow ? kSlowLoadSeconds : 0.0f, [this, mode] {
        interstitialLoading_ = false;
        interstitialLoaded_ = mode != Mode::None;
        Java_com_quillmoor_FullActivity_interstitialMsg(nullptr, nullptr,
                                                        interstitialLoaded_ ? 1 : 0);
    });
}

void SimulatedAdNetwork::requestOffers() {
    if (videoLoading_) {
        return;
    }
    videoLoading_ = true;
    const Mode mode = mode_;
    later(mode == Mode::Slow ? kSlowLoadSeconds : 0.0f, [this, mode] {
        videoLoading_ = false;
        videoLoaded_ = mode != Mode::None;
        Java_com_quillmoor_FullActivity_videoMsg(nullptr, nullptr, videoLoaded_ ? 1 : 0);
    });
}

void SimulatedAdNetwork::showInterstitial() {
    if (!interstitialLoaded_ || showing_ != Showing::Nothing) {
        engine::log("ads: no interstitial to show");
        return;
    }
    interstitialLoaded_ = false;
    show(Showing::Interstitial, kInterstitialSeconds);
}

void SimulatedAdNetwork::showOffers() {
    if (!videoLoaded_ || showing_ != Showing::Nothing) {
        engine::log("ads: no rewarded video to show");
        return;
    }
    videoLoaded_ = false;
    show(Showing::Video, kVideoSeconds);
}

void SimulatedAdNetwork::show(Showing what, float seconds) {
    showing_ = what;
    showSecondsLeft_ = seconds;
    // Above the scenes, not in one: Abort and Replay change the scene as the ad opens. The
    // ad keeps its own clock: the game's frames stop while it covers the game.
    AdOverlay* overlay = AdOverlay::create(what == Showing::Video ? AdOverlay::kVideoText
                                                                  : AdOverlay::kInterstitialText,
                                           [this] { tap(); });
    if (overlay != nullptr) {
        overlay_ = overlay;
        engine::Director::getInstance()->setNotificationNode(overlay,
                                                             [this](float dt) { stepShowing(dt); });
    }
    engine::log("ads: showing %s", what == Showing::Video ? "sponsored video" : "advertisement");
    // On the phone the ad is an activity of its own in front of the game's, which goes to
    // the background under it.
    if (engine::Application* app = engine::Application::getInstance()) {
        app->setCovered(true);
    }
}

void SimulatedAdNetwork::stepShowing(float dt) {
    if (showing_ == Showing::Nothing) {
        return;
    }
    showSecondsLeft_ -= dt;
    if (showSecondsLeft_ <= 0.0f) {
        close(false);
    }
}

void SimulatedAdNetwork::tap() {
    if (showing_ != Showing::Nothing) {
        close(true);
    }
}

void SimulatedAdNetwork::close(bool byTap) {
    const Showing was = showing_;
    showing_ = Showing::Nothing;
    removeOverlay();
    // The game's activity comes back to the front before the ad's closing callback reaches
    // it, as on the phone.
    if (engine::Application* app = engine::Application::getInstance()) {
        app->setCovered(false);
    }
    switch (was) {
    case Showing::Interstitial:
        Java_com_quillmoor_FullActivity_closeInterstitialCallBack(nullptr, nullptr);
        break;
    case Showing::Video:
        // Watched to the end earns the reward; a tap ends it early without one.
        Java_com_quillmoor_FullActivity_rewardedVideoCallBack(nullptr, nullptr, byTap ? 0 : 1);
        break;
    case Showing::Nothing:
        break;
    }
}

void SimulatedAdNetwork::update(float dt) {
    // Callbacks may request again; take the due ones out first.
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        it->secondsLeft -= dt;
        if (it->secondsLeft <= 0.0f) {
            due.push_back(std::move(it->fire));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& fire : due) {
        fire();
    }
}
