// Touch dispatch as menus and panels rely on it: reverse draw order, swallowing, hidden nodes.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/event.h"
#include "graphics_env.h"

namespace graphics_test {
namespace {

using engine::Vec2;

// Every call of every listener lands in one vector in the order it came, so comparing that vector
// as a whole checks both who heard a touch and who did not. Touches go straight to the dispatcher,
// always with id 1, so press, move and release belong to one finger.
class DispatchTest : public GraphicsTest {
  protected:
    // A full-window node with a listener that notes every call as "name:phase".
    engine::Node* listening(const std::string& name, bool swallow, bool claim = true, int z = 0,
                            engine::Node* parent = nullptr) {
        // The node goes into the scene before its listener is registered. With equal z, a later
        // call gives a node drawn above the earlier ones.
        auto* node = engine::Layer::create();
        (parent ? parent : scene_)->addChild(node, z);
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // `name` is copied into the closure because the parameter is a reference that may die with
        // this call, while `this` must outlive the listener. `claim` is the answer to the began
        // call: false means the listener wants nothing further of the touch.
        l->onTouchBegan = [this, name, claim](engine::Touch*, engine::Event*) {
            calls.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](engine::Touch*, engine::Event*) { calls.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](engine::Touch*, engine::Event*) { calls.push_back(name + ":ended"); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                                      node);
        return node;
    }

    void press(Vec2 p) { engine::Director::getInstance()->getEventDispatcher()->touchBegan(1, p); }
    void move(Vec2 p) { engine::Director::getInstance()->getEventDispatcher()->touchMoved(1, p); }
    void release(Vec2 p) { engine::Director::getInstance()->getEventDispatcher()->touchEnded(1, p); }

    std::vector<std::string> calls;
};

// Both nodes have z 0, so the one added later lies on top. It claims and swallows the touch, which
// keeps "first" from hearing either the began or the ended.
TEST_F(DispatchTest, OfTwoSwallowingListenersOnlyTheOneOnTopGetsTheTouch) {
    listening("first", true);
    listening("later", true);
    press(Vec2(10, 10));
    release(Vec2(10, 10));
    EXPECT_EQ(calls, (std::vector<std::string>{"later:began", "later:ended"}));

    // A higher z beats a later addition.
    calls.clear();
    listening("high", true, true, 5);
    listening("latest", true);
    press(Vec2(10, 10));
    EXPECT_EQ(calls, std::vector<std::string>{"high:began"});
}

// Two ways of being hidden are tried: the node's own flag, and a visible node inside a hidden
// parent. Both lie above "below" and would swallow the touch, so if either were still asked,
// "below" would be absent from the calls.
TEST_F(DispatchTest, HiddenNodesGetNothing) {
    engine::Node* below = listening("below", true);
    engine::Node* hidden = listening("hidden", true);
    hidden->setVisible(false);
    engine::Node* holder = engine::Layer::create();
    scene_->addChild(holder);
    listening("inHidden", true, true, 0, holder);
    holder->setVisible(false);

    press(Vec2(10, 10));
    EXPECT_EQ(calls, std::vector<std::string>{"below:began"});
    (void)below;
}

// Claiming and swallowing are separate. "button" claims without swallowing, so "table" under it
// can claim the same touch, and both then hear each phase, the upper one first.
TEST_F(DispatchTest, NonSwallowingListenerAboveAClaimingOneLetsItMove) {
    listening("table", true);
    listening("button", false);
    press(Vec2(10, 10));
    move(Vec2(10, 40));
    release(Vec2(10, 40));
    EXPECT_EQ(calls, (std::vector<std::string>{"button:began", "table:began", "button:moved", "table:moved",
                                               "button:ended", "table:ended"}));
}

// The upper listener hears its began and returns false. It drops out of the later phases while the
// touch goes on to "below", which alone gets the moved and the ended.
TEST_F(DispatchTest, AListenerThatRefusesBeganHearsNoMore) {
    listening("below", true);
    listening("refuses", false, false);
    press(Vec2(10, 10));
    move(Vec2(20, 20));
    release(Vec2(20, 20));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"refuses:began", "below:began", "below:moved", "below:ended"}));
}

// The expected order is not written out by hand for the tree: it comes from the scene's own draw
// walk, read backwards, so the test holds the dispatcher to whatever order drawing uses.
TEST_F(DispatchTest, EveryListenerHearsABeganInReverseDrawOrderThenByPriority) {
    // A tree with children below and above their parents, reordered after the listeners came,
    // two listeners on one node, and fixed priorities on both sides of the scene graph.
    auto* disp = engine::Director::getInstance()->getEventDispatcher();
    auto note = [&](const std::string& name) {
        auto* l = engine::EventListenerTouchOneByOne::create();
        // Returning false leaves the touch unclaimed, so it travels on through the whole list and
        // each listener is noted once.
        l->onTouchBegan = [this, name](engine::Touch*, engine::Event*) {
            calls.push_back(name);
            return false;
        };
        return l;
    };
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 12; ++i) {
        auto* n = engine::Node::create();
        // The first three nodes hang from the scene and the rest from one of those three: node 7
        // goes under node 1, since 7 % 3 is 1. Nodes 0 to 2 therefore have to exist before `nodes`
        // is indexed.
        engine::Node* parent = i < 3 ? scene_ : nodes[static_cast<size_t>(i % 3)];
        // The z runs from -2 to 2: node 5 gets 35 % 5 - 2 = -2 and node 7 gets 49 % 5 - 2 = 2.
        parent->addChild(n, (i * 7) % 5 - 2);
        nodes.push_back(n);
        disp->addEventListenerWithSceneGraphPriority(note("n" + std::to_string(i)), n);
    }
    disp->addEventListenerWithSceneGraphPriority(note("n4 again"), nodes[4]);
    // The fixed listeners are added out of order on purpose of the check: +2 comes in before -1
    // and +1, yet is expected last.
    disp->addEventListenerWithFixedPriority(note("fixed +2"), 2);
    disp->addEventListenerWithFixedPriority(note("fixed -1"), -1);
    disp->addEventListenerWithFixedPriority(note("fixed +1"), 1);
    nodes[7]->setLocalZOrder(9);
    nodes[0]->getParent()->reorderChild(nodes[0], -5);

    // A negative priority is heard before the scene graph listeners, a positive one after them.
    std::vector<std::string> expected = {"fixed -1"};
    std::vector<engine::Node*> drawn;
    scene_->visitInDrawOrder([&](engine::Node* n) { drawn.push_back(n); });
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        auto at = std::find(nodes.begin(), nodes.end(), *it);
        // A visited node that is not in `nodes` has no listener here and adds nothing to the
        // expectation.
        if (at == nodes.end()) continue;
        int i = static_cast<int>(at - nodes.begin());
        // Of two listeners on the same node, the one registered later is heard first.
        if (i == 4) expected.push_back("n4 again");
        expected.push_back("n" + std::to_string(i));
    }
    expected.push_back("fixed +1");
    expected.push_back("fixed +2");
    press(Vec2(10, 10));
    EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace graphics_test
