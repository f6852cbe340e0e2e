/*
 * Places nodes by rules that are kept and run again when the visible size changes. place,
 * placeMoving and slide register one piece per node through pieceFor; follow, called by the size
 * follower, reruns the fits and then moves the pieces. The carried flag decides whether a piece is
 * put on its point or shifted along with it, and land clears it when a slide ends.
 */
#include "ui/ScreenLayout.h"

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"
#include "engine/system/Director.h"
#include "engine/system/VisibleSizeFollower.h"

#include <algorithm>

ScreenLayout::ScreenLayout()
    : visible_(engine::Director::getInstance()->getVisibleSize()),
      follower_(std::make_unique<engine::VisibleSizeFollower>(
          [this](const engine::Size& visible) { follow(visible); })),
      self_(std::make_shared<ScreenLayout*>(this)) {}

// Defined here because the header only declares VisibleSizeFollower, and unique_ptr needs the full
// type to delete it.
ScreenLayout::~ScreenLayout() = default;

// A known node gets its rule replaced, not a second entry. The reference holds only until pieces_
// next grows or shrinks.
ScreenLayout::Piece& ScreenLayout::pieceFor(engine::Node* node, Point point) {
    auto found = std::find_if(pieces_.begin(), pieces_.end(),
                              [node](const Piece& piece) { return piece.node.get() == node; });
    if (found == pieces_.end()) {
        pieces_.push_back(Piece{engine::RefPtr<engine::Node>(node), std::move(point), false});
        return pieces_.back();
    }
    found->point = std::move(point);
    found->carried = false;
    return *found;
}

engine::Vec2 ScreenLayout::place(engine::Node* node, Point point) {
    Piece& piece = pieceFor(node, std::move(point));
    // A slide still running would go on moving the node away from the point set below.
    node->stopActionByTag(kSlideTag);
    const engine::Vec2 at = piece.point(visible_);
    node->setPosition(at);
    return at;
}

engine::Vec2 ScreenLayout::placeMoving(engine::Node* node, Point point) {
    Piece& piece = pieceFor(node, std::move(point));
    piece.carried = true;
    const engine::Vec2 at = piece.point(visible_);
    node->setPosition(at);
    return at;
}

void ScreenLayout::slide(engine::Node* node, Point point, const engine::Vec2& start, float delay,
                         float seconds, const Ease& ease) {
    Piece& piece = pieceFor(node, std::move(point));
    piece.carried = true;
    node->stopActionByTag(kSlideTag);
    node->setPosition(start);
    // A move by, not to: a change of size shifts the node and its path together.
    engine::ActionInterval* move = engine::MoveBy::create(seconds, piece.point(visible_) - start);
    if (ease) {
        move = ease(move);
    }
    std::weak_ptr<ScreenLayout*> layout = self_;
    // The end lands exactly on the point, as a piece made in place would stand.
    auto* land = engine::CallFunc::create([layout, node] {
        if (auto alive = layout.lock()) {
            (*alive)->land(node);
        }
    });
    engine::Action* steps =
        delay > 0.0f ? engine::Sequence::create({engine::DelayTime::create(delay), move, land})
                     : engine::Sequence::create({move, land});
    // The tag sits on the whole sequence, so stopping it cancels the delay and the landing too.
    steps->setTag(kSlideTag);
    node->runAction(steps);
}

void ScreenLayout::land(engine::Node* node) {
    for (Piece& piece : pieces_) {
        // A node forgotten during its slide matches no piece and is left where it is.
        if (piece.node.get() == node) {
            piece.carried = false;
            node->setPosition(piece.point(visible_));
        }
    }
}

void ScreenLayout::fit(Fit fit) {
    fit(visible_);
    fits_.push_back(std::move(fit));
}

void ScreenLayout::forget(engine::Node* node) {
    std::erase_if(pieces_, [node](const Piece& piece) { return piece.node.get() == node; });
}

void ScreenLayout::follow(const engine::Size& visible) {
    // Carried pieces need the old size as well, to tell how far their point moved.
    const engine::Size before = visible_;
    visible_ = visible;
    for (const Fit& fit : fits_) {
        fit(visible_);
    }
    for (Piece& piece : pieces_) {
        if (piece.carried) {
            // If a point at half the width goes from 320 to 400, a node now at x 100 goes to 180
            // and keeps its distance from the point.
            piece.node->setPosition(piece.node->getPosition() + piece.point(visible_) -
                                    piece.point(before));
        } else {
            piece.node->setPosition(piece.point(visible_));
        }
    }
}
