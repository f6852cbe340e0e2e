/*
 * Implements the scene tree that the layers and menu items build on. A parent holds one reference
 * to each child and keeps _children sorted by z, which both insertion and drawing rely on.
 * Entering and leaving the stage travel down the tree, resuming or pausing timers, actions and
 * listeners on the way. Transforms are cached per node and rebuilt on demand, while displayed
 * colour and opacity are pushed down when they change. Walks that run callbacks use a snapshot and
 * recheck the parent where moved nodes matter.
 */
#include "engine/scene/Node.h"

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

namespace engine {

namespace {
// A snapshot of the children, each kept alive, for walks during which callbacks may remove
// nodes.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}
} // namespace

Node::Node() = default;

Node::~Node() {
    for (Node* child : _children) {
        // A child held elsewhere outlives this node, so its parent pointer must not be left
        // dangling.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    physicsDetach();
    // Each step tests for null, so a node destroyed when there is no director or manager still
    // tears down. What was registered with this raw pointer must go before the memory does.
    if (Director* director = Director::peekInstance()) {
        if (ActionManager* actions = director->getActionManager()) {
            actions->removeAllActionsFromTarget(this);
        }
        if (Scheduler* scheduler = director->getScheduler()) {
            scheduler->unscheduleAllForTarget(this);
        }
        if (EventDispatcher* dispatcher = director->getEventDispatcher()) {
            dispatcher->removeEventListenersForTarget(this);
        }
    }
}

Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() {
    return true;
}

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}
EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

std::string Node::getDescription() const {
    return "Node";
}

// ---------------------------------------------------------------------------------------------
// Children

void Node::addChild(Node* child) {
    // Keeps the z the child already has; the null test only protects this read, as the overload
    // below ignores null.
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        return;
    }
    // The node itself or one of its ancestors as its child would make the tree a loop.
    if (child->contains(this)) {
        log("Node: a node cannot become a child of itself or of its own subtree");
        return;
    }
    // A node moving between parents stays alive across the hop.
    RefPtr<Node> keep(child);
    // Also true when the child is already here: it leaves and comes back behind its equals in z.
    // Without cleanup its actions and timers survive the move.
    if (child->_parent) {
        child->removeFromParentAndCleanup(false);
    }
    insertChild(child, localZOrder);
    // The child takes on the parent's displayed values if they cascade; 255 and white are the
    // neutral factors otherwise.
    child->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
    // On a running parent the child enters at once, after it has been linked, so its callbacks can
    // already reach the parent. Otherwise it waits for this node's onEnter.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        child->setTag(tag);
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->setName(name);
    }
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    // This reference belongs to the tree and is given back in detachChild or the destructor.
    child->retain();
    child->_parent = this;
    placeChild(child, z);
}

void Node::placeChild(Node* child, int z) {
    // The binary search needs _children sorted, so the z of a child in the list must not be
    // changed in place. With z values 0, 0, 1, a new 0 goes in at index 2.
    child->_localZOrder = z;
    // After every child of equal z: equal z keeps insertion order.
    auto at = std::upper_bound(_children.begin(), _children.end(), z,
                               [](int zz, const Node* n) { return zz < n->_localZOrder; });
    _children.insert(at, child);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Exit and cleanup run while the child is still linked, so its callbacks can use the parent.
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The node may have been moved by its own exit callbacks; find it again.
    if (index >= _children.size() || _children[index] != child) {
        auto it = std::find(_children.begin(), _children.end(), child);
        // A callback has already detached the child and released the tree's reference; releasing
        // again would drop one that belongs to someone else.
        if (it == _children.end()) {
            return;
        }
        index = static_cast<size_t>(it - _children.begin());
    }
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->_parent = nullptr;
    // Comes last, as it may destroy the child.
    child->release();
}

// The by-tag, by-name, from-parent and remove-all paths arrive here through a virtual call, so an
// override such as Menu's sees those removals too. A node that is not a child is ignored.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        return;
    }
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) {
        return;
    }
    detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) {
        _parent->removeChild(this, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    auto children = snapshot(_children);
    for (auto& child : children) {
        // An exit callback of an earlier sibling may have removed or moved this child.
        if (child->_parent == this) {
            removeChild(child.get(), cleanup);
        }
    }
}

// With duplicate tags the first in z order is returned, the one furthest back.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    // A node in a tree has to be moved within the parent's sorted list; one without a parent just
    // stores the value for a later addChild.
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) {
        return;
    }
    // Erased and placed again without exit, enter or a reference change. Setting the same z moves
    // the child in front of its equals.
    _children.erase(it);
    placeChild(child, localZOrder);
}

// Visits the node before its children and stops the whole walk as soon as fn returns true.
bool Node::enumerate(const std::function<bool(Node*)>& fn) {
    if (fn(this)) {
        return true;
    }
    auto children = snapshot(_children);
    for (auto& child : children) {
        if (child->enumerate(fn)) {
            return true;
        }
    }
    return false;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) {
        node = node->_parent;
    }
    // The root may be something other than a Scene when the subtree is not on stage; the result is
    // then null.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// Climbs from the given node instead of searching the subtree, so the cost is its depth. A node
// contains itself, and null gives false.
bool Node::contains(const Node* node) const {
    for (const Node* n = node; n; n = n->_parent) {
        if (n == this) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Geometry

void Node::markTransformDirty() {
    _transformDirty = true;
}

void Node::setPosition(const Vec2& position) {
    _position = position;
    // Marks only this node's own matrix. Descendants need no mark, because world transforms are
    // put together from the parents on each request.
    _transformDirty = true;
}

void Node::getPosition(float* x, float* y) const {
    if (x) {
        *x = _position.x;
    }
    if (y) {
        *y = _position.y;
    }
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    // Cached product of size and anchor, which setContentSize must refresh as well: 200 by 100
    // with anchor 0.5 gives (100, 50).
    _anchorPointInPoints = {_contentSize.width * anchor.x, _contentSize.height * anchor.y};
    _transformDirty = true;
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _anchorPointInPoints = {size.width * _anchorPoint.x, size.height * _anchorPoint.y};
    _transformDirty = true;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    _transformDirty = true;
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, _scaleY);
}
void Node::setScaleY(float scaleY) {
    setScale(_scaleX, scaleY);
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    _transformDirty = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    _transformDirty = true;
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!_transformDirty) {
        return _transform;
    }
    float s = 0.0f;
    float c = 1.0f;
    if (_rotation != 0.0f) {
        // At 90 degrees s is 1 and c is 0, so the x axis maps to (0, -1): clockwise with y
        // pointing up.
        const float radians = _rotation * std::numbers::pi_v<float> / 180.0f;
        s = std::sin(radians);
        c = std::cos(radians);
    }
    // Scale, then rotate clockwise, about the anchor point; the anchor lands on the position
    // (or, ignoring the anchor, the bottom-left corner does).
    AffineTransform t{c * _scaleX, -s * _scaleX, s * _scaleY, c * _scaleY, 0, 0};
    Vec2 place = _position;
    if (_ignoreAnchorPointForPosition) {
        place += _anchorPointInPoints;
    }
    // For size 100 by 50, anchor 0.5, scale 2 and position (200, 100), tx is 200 - 2 * 50 = 100
    // and ty is 100 - 2 * 25 = 50. Ignoring the anchor adds (50, 25) to place first, which at
    // scale 1 cancels out and leaves the corner on the position.
    t.tx = place.x - (t.a * _anchorPointInPoints.x + t.c * _anchorPointInPoints.y);
    t.ty = place.y - (t.b * _anchorPointInPoints.x + t.d * _anchorPointInPoints.y);
    _transform = t;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().invert();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) {
        // The order matters: the node's own transform applies first, then each parent's going
        // outwards.
        t = t.concat(p->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    // Needs an invertible transform, so no zero scale on the node or its ancestors.
    return getNodeToWorldTransform().invert();
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The AR variants measure from the anchor point instead of the bottom-left corner.
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Vec2::ZERO, _contentSize));
}

// ---------------------------------------------------------------------------------------------
// Colour

void Node::setOpacity(uint8_t opacity) {
    // The node's own value is stored apart from the displayed one, so it comes back in full when a
    // faded parent is restored.
    _realOpacity = opacity;
    uint8_t parentOpacity = 255;
    if (_parent && _parent->_cascadeOpacityEnabled) {
        parentOpacity = _parent->_displayedOpacity;
    }
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it does not overflow a byte: 200 under a parent at 128 is
    // 25600 / 255, truncated to 100. A node that does not cascade ends the spread here.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) {
            child->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) {
        return;
    }
    _cascadeOpacityEnabled = enabled;
    for (Node* child : _children) {
        // Switching off gives the children the neutral factor, so they return to their own
        // opacity.
        child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
    }
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->_cascadeColorEnabled) {
        parentColor = _parent->_displayedColor;
    }
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled like opacity; white as parent colour leaves it unchanged.
    _displayedColor = Color3B(static_cast<uint8_t>(_realColor.r * parentColor.r / 255),
                              static_cast<uint8_t>(_realColor.g * parentColor.g / 255),
                              static_cast<uint8_t>(_realColor.b * parentColor.b / 255));
    if (_cascadeColorEnabled) {
        for (Node* child : _children) {
            child->updateDisplayedColor(_displayedColor);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) {
        return;
    }
    _cascadeColorEnabled = enabled;
    for (Node* child : _children) {
        child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
    }
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void Node::onEnter() {
    // Children added by a child's onEnter enter too: repeat until every child is in.
    for (bool entered = true; entered;) {
        entered = false;
        auto children = snapshot(_children);
        for (auto& child : children) {
            // The loop ends only once each child is running, so an onEnter override must call the
            // base version, which sets _running.
            if (child->_parent == this && !child->_running) {
                child->onEnter();
                entered = true;
            }
        }
    }
    // Children have entered by now. This wakes timers and actions that were added paused while the
    // node was off stage.
    resume();
    // Stays false during the loop above, so addChild leaves new children for the loop to enter.
    _running = true;
    physicsOnEnter();
}

void Node::onEnterTransitionDidFinish() {
    auto children = snapshot(_children);
    for (auto& child : children) {
        if (child->_parent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    auto children = snapshot(_children);
    for (auto& child : children) {
        if (child->_parent == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    physicsOnExit();
    pause();
    // Cleared before the children leave, so a child added by an exit callback is not entered on a
    // node that is going off stage.
    _running = false;
    auto children = snapshot(_children);
    for (auto& child : children) {
        if (child->_parent == this && child->_running) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    // Unlike pause(), this removes actions, timers and listeners for good; adding the node again
    // does not bring them back.
    stopAllActions();
    unscheduleAllCallbacks(); // the update callback too
    getEventDispatcher()->removeEventListenersForTarget(this);
    auto children = snapshot(_children);
    for (auto& child : children) {
        child->cleanup();
    }
}

void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---------------------------------------------------------------------------------------------
// Actions

Action* Node::runAction(Action* action) {
    if (!action) {
        return nullptr;
    }
    // Off stage the action is added paused, and resume() in onEnter starts it.
    getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}
void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---------------------------------------------------------------------------------------------
// Scheduling

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // Held during the call: an update may remove its own node from the tree.
    getScheduler()->scheduleUpdate(this, priority, !_running, [this](float dt) {
        RefPtr<Node> keep(this);
        update(dt);
    });
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    // The callback captures a plain pointer, so a pending timer does not keep the node alive; the
    // destructor unschedules it instead. The reference inside lasts only for the call.
    getScheduler()->schedule(
        [this, callback = std::move(callback)](float dt) {
            RefPtr<Node> keep(this);
            callback(dt);
        },
        this, interval, repeat, delay, !_running, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, REPEAT_FOREVER, 0.0f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    // Takes the update callback too, as the scheduler keeps both per target.
    getScheduler()->unscheduleAllForTarget(this);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Node::draw(Renderer&, const AffineTransform&, const DrawState&) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                 const DrawState& parentState) {
    if (!_visible) {
        return;
    }
    (void)parentState;
    // The parent's matrix is handed down, so the walk avoids climbing to the root for each node. A
    // hidden node has already returned, and its whole subtree with it.
    const AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    // Taken from the stored values, which already include the cascading parents; multiplying by
    // parentState again would darken and fade twice.
    const DrawState state{_displayedOpacity, _displayedColor};
    size_t i = 0;
    // Children with negative z are drawn behind this node, the rest in front; for z values -1, 0
    // and 2 the node draws itself after the first. Both loops index the live list, so draw code
    // must not add or remove children, or siblings would be skipped or drawn twice.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) {
        _children[i]->visit(renderer, toWorld, state);
    }
    draw(renderer, toWorld, state);
    for (; i < _children.size(); ++i) {
        _children[i]->visit(renderer, toWorld, state);
    }
}

} // namespace engine
