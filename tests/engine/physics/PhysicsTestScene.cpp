/*
 * Sets up a running physics scene for a test and turns the contacts heard there into lines of text
 * that can be counted. Bodies made by box enter through addBody, the listener appends to events as
 * frames are stepped, and count and countFor search that list. The listener looks up beginAnswer
 * and preSolveAnswer at each callback, so a test may set or change them after SetUp.
 */
#include "tests/engine/physics/PhysicsTestScene.h"

#include "engine/input/EventDispatcher.h"

namespace tolvane::test {

using namespace engine;

namespace {
std::string nameOf(const Node* node) {
    return node ? node->getName() : std::string();
}
} // namespace

void PhysicsTest::SetUp() {
    HeadlessTest::SetUp();
    _scene = Scene::createWithPhysics();
    ASSERT_NE(_scene, nullptr);
    world()->setGravity(Vec2(0, kGravityY));
    world()->setSubsteps(kSubsteps);
    _camera = Layer::create();
    _scene->addChild(_camera);
    _map = Node::create();
    _camera->addChild(_map);

    _listener = EventListenerPhysicsContact::create();
    auto record = [this](const std::string& kind, PhysicsContact& c) {
        // A missing node gives an empty name but keeps its space, so a separation whose first node
        // is gone reads "separate", two spaces, then the second name.
        events.push_back(kind + " " + nameOf(c.getNodeA()) + " " + nameOf(c.getNodeB()));
    };
    _listener->onContactBegin = [this, record](PhysicsContact& c) {
        record("begin", c);
        return beginAnswer ? beginAnswer(c) : true;
    };
    _listener->onContactPreSolve = [this, record](PhysicsContact& c, PhysicsContactPreSolve&) {
        record("pre", c);
        return preSolveAnswer ? preSolveAnswer(c) : true;
    };
    _listener->onContactPostSolve = [record](PhysicsContact& c, const PhysicsContactPostSolve&) {
        record("post", c);
    };
    _listener->onContactSeparate = [record](PhysicsContact& c) { record("separate", c); };
    _scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, _scene);
    runScene(_scene);
}

void PhysicsTest::TearDown() {
    events.clear();
    HeadlessTest::TearDown();
}

Node* PhysicsTest::addBody(const std::string& name, const Vec2& position, PhysicsBody* body,
                           Node* parent) {
    Node* node = Node::create();
    node->setName(name);
    node->setPosition(position);
    node->setPhysicsBody(body);
    (parent ? parent : _map)->addChild(node);
    return node;
}

PhysicsBody* PhysicsTest::box(float w, float h, bool dynamic, int category, int mask,
                              const PhysicsMaterial& material) {
    PhysicsBody* body = PhysicsBody::createBox(Size(w, h), material);
    body->setDynamic(dynamic);
    body->setRotationEnable(false);
    body->setCategoryBitmask(category);
    body->setCollisionBitmask(mask);
    // The same mask serves collision and contact tests, so one argument limits both; the default
    // of -1 has every bit set.
    body->setContactTestBitmask(mask);
    return body;
}

int PhysicsTest::count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : events) {
        // The space closes the kind, so a longer word that merely starts with it is not counted.
        n += e.rfind(kind + " ", 0) == 0 ? 1 : 0;
    }
    return n;
}

int PhysicsTest::countFor(const std::string& kind, const std::string& name) const {
    int n = 0;
    for (const auto& e : events) {
        if (e.rfind(kind + " ", 0) != 0) {
            continue;
        }
        // Padding both ends lets a name match only as a whole word: "box" is found in " floor box
        // " but not in " boxes floor ". A line adds one at most, even when both nodes carry the
        // name.
        const std::string rest = " " + e.substr(kind.size() + 1) + " ";
        n += rest.find(" " + name + " ") != std::string::npos ? 1 : 0;
    }
    return n;
}

} // namespace tolvane::test
