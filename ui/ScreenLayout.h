#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class ActionInterval;
class Node;
class VisibleSizeFollower;
} // namespace engine

// Where a screen's pieces go for a visible size, kept so that the screen is laid out again, as
// at its creation, when the window changes size. Each piece is placed by a rule run at creation
// and after every change; a piece sliding in keeps sliding and ends at its new place.
class ScreenLayout {
public:
    using Point = std::function<engine::Vec2(const engine::Size& visible)>;
    using Fit = std::function<void(const engine::Size& visible)>;
    using Ease = std::function<engine::ActionInterval*(engine::ActionInterval* move)>;

    // Reads the visible size now and follows its changes while it lives.
    ScreenLayout();
    ~ScreenLayout();
    ScreenLayout(const ScreenLayout&) = delete;
    ScreenLayout& operator=(const ScreenLayout&) = delete;

    const engine::Size& visible() const { return visible_; }

    // Puts the node at its point now and after each change; returns the point.
    engine::Vec2 place(engine::Node* node, Point point);
    // Like place, for a node that moves about its point by itself (by relative moves): a
    // resize carries it along by as much as its point moved.
    engine::Vec2 placeMoving(engine::Node* node, Point point);
    // Puts the node at `start`, then after `delay` moves it to its point over `seconds`
    // (through `ease` when given).
    void slide(engine::Node* node, Point point, const engine::Vec2& start, float delay,
               float seconds, const Ease& ease = nullptr);
    // Runs now and after each change: sizes of stretched pictures and of text boxes.
    void fit(Fit fit);
    // The node is laid out no more (it left the screen).
    void forget(engine::Node* node);

    // Lays every piece out for `visible`: the sizes first, then the places. A piece in the
    // middle of its slide is moved by as much as its place moved, so the slide ends there.
    void follow(const engine::Size& visible);

    static constexpr int kSlideTag = 4801;

private:
    struct Piece {
        engine::RefPtr<engine::Node> node;
        Point point;
        bool carried = false; // moved along, not put back: it slides or moves by itself
    };
    Piece& pieceFor(engine::Node* node, Point point);
    void land(engine::Node* node);

    engine::Size visible_;
    std::vector<Piece> pieces_;
    std::vector<Fit> fits_;
    std::unique_ptr<engine::VisibleSizeFollower> follower_;
    // Slides that end after the layout is gone find it expired.
    std::shared_ptr<ScreenLayout*> self_;
};
