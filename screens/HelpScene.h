#pragma once

#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"
#include "ui/ScreenLayout.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Label;
class Menu;
class Scene;
class Sprite;
} // namespace engine

// The picture book that teaches the game: twelve illustrations spin in one per tap and stay,
// building a collage, while a text box at the bottom dips and shows each page's line. The tap
// after the last page, the Back button and the Back key close it by popping the scene.
class HelpScene : public engine::Layer {
public:
    static constexpr int kPageCount = 12;
    static constexpr int kBackButtonTag = -99;
    static constexpr float kOffscreen = 200.0f;     // points beyond an edge
    static constexpr float kTextBoxRestY = 80.0f;   // points above the bottom
    static constexpr float kSpinSeconds = 0.5f;     // a picture's flight
    static constexpr float kSpinDegrees = 720.0f;   // turned during it
    static constexpr float kTextFadeSeconds = 0.3f; // one text out, the next in
    static constexpr float kBoxMoveSeconds = 0.2f;  // each half of the box's dip
    static constexpr float kBackMargin = 10.0f;     // the Back button from the corner
    static constexpr uint8_t kTextBoxOpacity = 200;

    // A new scene holding the help layer, ready to be pushed.
    static engine::Scene* createScene();
    static HelpScene* create();

    bool init() override;

    // The Back button's and the Back key's handler.
    void closeIntro();
    // One tap anywhere the Back button does not take.
    void turnPage();

    // Where picture `page` waits off screen, and where it lands, for a window of `size`.
    static engine::Vec2 waitingPosition(int page, const engine::Size& size);
    static engine::Vec2 landingPosition(int page, const engine::Size& size);

    std::array<engine::Sprite*, kPageCount> pictures{};
    std::array<engine::Label*, kPageCount> texts{};
    engine::Sprite* textBox = nullptr;
    int32_t pageCounter = 0; // taps so far
    // Places the backdrop, the title, the pictures and the text box for the window's size.
    std::unique_ptr<ScreenLayout> layout;
    static constexpr int kDipTag = 4803; // the text box's dip between two pages

protected:
    HelpScene() = default;

private:
    void addBackdrop();
    void addBackButton();
    void addPictures();
    void addTextBox();
    // The desktop's keys on a dark band under the title (the pages show only touches).
    void addKeyHint();
    void addListeners();
    void openBook();
    void showPage(int page);
    void leave(const char* event);
    // The text box goes down to below the edge, if it is not there, and back up to its rest.
    void dipTextBox(bool down);

    engine::Menu* backMenu_ = nullptr;
};
