#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Label;
class VisibleSizeFollower;
class Menu;
class MenuItemSprite;
class Sprite;
} // namespace engine

// The one transient message: slides up from the bottom edge, stays five seconds, slides away.
// One process-wide instance, re-attached by whichever scene shows the next message.
class ToastAlert : public engine::Node {
public:
    static constexpr uint64_t kShowSeconds = 5;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kRestY = 10.0f;
    static constexpr int kTagTapped = 1;
    static constexpr int kTagTimer = 2;

    static void initialize();
    static void finalize();
    static ToastAlert* getInstance();

    // True when shown; the caller then adds the instance to its scene.
    bool showToastAlert(const std::string& text);
    virtual void closeAlert(int tag);
    // Slides a showing toast out at once, without the click guard (a popup opens over it).
    void dismiss();
    void toastOut();

    engine::Sprite* box = nullptr;
    engine::MenuItemSprite* boxItem = nullptr;
    engine::Label* messageLabel = nullptr;
    engine::Menu* menu = nullptr;
    bool showing = false;
    uint64_t shownAt = 0; // whole seconds

protected:
    ToastAlert() = default;
    ~ToastAlert() override;

private:
    float hiddenY() const;
    // Keeps the toast centred when the window changes size, sliding or not.
    std::unique_ptr<engine::VisibleSizeFollower> sizeFollower_;
    float centredOn_ = 0.0f; // the visible width it was centred for
};
