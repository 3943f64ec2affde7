/*
 * Keeps a retained tree of nodes and turns it into draw order, transforms and running state.
 * Adding or reordering a child only marks the list dirty, and the sort waits until getChildren()
 * is called. Entering and leaving spread down from a running parent, and actions, timers and
 * listeners run only while a node is both running and not paused. Transforms, opacity and colour
 * are worked out on request by climbing the parents, so no cached value has to be kept in step.
 * Every change of shape or order also moves the shared tree version.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "engine/scheduler.h"

namespace engine {
namespace {
// Shared by all parents. Each add or reorder takes the next number, which breaks ties between
// children of equal z.
unsigned gArrival = 0;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Node::Node() = default;

// Children are released without onExit or cleanup. Clearing parent_ first matters because a child
// retained elsewhere outlives this node and would otherwise point to a destroyed parent.
Node::~Node() {
    auto* director = Director::getInstance();
    if (director->getOverlayLayer() == this) director->setOverlayLayer(nullptr);
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    ++treeVersion_;
    auto* d = Director::getInstance();
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
}

Node* Node::create() {
    return createWith<Node>();
}

bool Node::init() {
    return true;
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int z) {
    // A child that already has a parent is left where it is, not moved: remove it from the old
    // parent first.
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++gArrival;
    children_.push_back(child);
    childrenDirty_ = true;
    ++treeVersion_;
    // Runs once the child is linked, so its onEnter can use its parent. Under a parent that isn't
    // running, the child waits for the parent's own onEnter.
    if (running_) {
        child->onEnter();
    }
    onChildrenChanged();
    Director::getInstance()->notifyChildChange(this, child, true);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    // Set before the add, so the child's onEnter can already read the tag.
    child->setTag(tag);
    addChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, z);
}

// Sorting on demand lets a run of adds cost one sort. Children added with z 0, 0 and -1 get rising
// arrivals and come out as third, first, second.
void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // Each child's arrival is its own, so the order is total and a plain sort gives the one
    // order there is, without the buffer a stable sort takes for each node of a big island.
    std::sort(children_.begin(), children_.end(), [](Node* a, Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// This is the live list, not a copy: adding or removing children while looping over it invalidates
// the loop. Code that calls back into nodes should copy it first.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

// With duplicate names the first in draw order wins, which is the one drawn lowest.
Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::findDescendant(const std::string& name) const {
    // The queue starts with this node, but only children are compared, so a node never finds
    // itself. A nearer match wins over a deeper one.
    std::deque<const Node*> queue{this};
    while (!queue.empty()) {
        const Node* n = queue.front();
        queue.pop_front();
        for (Node* c : n->getChildren()) {
            if (c->name_ == name) return c;
            queue.push_back(c);
        }
    }
    return nullptr;
}

// For "a//b" the first pass takes "a" from the direct children and stops at position 1. The second
// sees "//", skips to 3 and searches the whole subtree of that child for "b". A step that finds
// nothing ends the loop with null, and an empty path returns this node.
Node* Node::findByPath(const std::string& path) const {
    const Node* cur = this;
    size_t pos = 0;
    while (cur && pos < path.size()) {
        bool deep = path.compare(pos, 2, "//") == 0;
        if (deep)
            pos += 2;
        else if (path[pos] == '/')
            ++pos;
        size_t end = path.find('/', pos);
        std::string part = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? path.size() : end;
        // A trailing slash leaves an empty part, so "a/" gives the same node as "a".
        if (part.empty()) continue;
        cur = deep ? cur->findDescendant(part) : cur->getChildByName(part);
    }
    return const_cast<Node*>(cur);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Keep the child alive until the end of the frame: it may be removing itself from inside
    // its own callback.
    child->retain();
    child->autorelease();
    // Exit and cleanup run while the child still has its parent. Without cleanup its timers and
    // actions stay paused and go on when it is added again.
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    children_.erase(it);
    child->parent_ = nullptr;
    ++treeVersion_;
    Director::getInstance()->notifyChildChange(this, child, false);
    // Gives back the reference addChild took. If that was the only one, the count went from 1 to 2
    // at the retain and is 1 again here, until the autorelease drops it.
    child->release();
    onChildrenChanged();
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // removeChild erases from children_, so the loop needs its own list. A child that has already
    // left is skipped by removeChild's parent check.
    std::vector<Node*> kids = children_;
    for (Node* c : kids)
        removeChild(c, cleanup);
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = z;
    // A new arrival puts the child above its equals even when z stays the same: with arrivals 1
    // and 2 at z 0, reordering the first gives it 3 and it now draws last.
    child->orderOfArrival_ = ++gArrival;
    childrenDirty_ = true;
    ++treeVersion_;
}

void Node::setLocalZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

// Climbs to the root, and gives null when the root is not a Scene, as for a detached subtree.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::onEnter() {
    // Set before the children are visited, so that a child added by one of their onEnter calls is
    // entered by addChild, though it is missing from the copy.
    running_ = true;
    ++treeVersion_;
    // Iterate over a copy: onEnter of a child may add or remove children. Most nodes have a few,
    // copied on the stack: a whole island enters at once.
    const std::vector<Node*>& children = getChildren();
    Node* few[16];
    std::vector<Node*> many;
    Node** kids = few;
    const size_t count = children.size();
    if (count <= std::size(few)) {
        std::copy(children.begin(), children.end(), few);
    } else {
        many = children;
        kids = many.data();
    }
    for (size_t i = 0; i < count; ++i) {
        Node* c = kids[i];
        c->retain();
        // Skips a child that a sibling's onEnter has removed or already entered.
        if (c->parent_ == this && !c->running_) c->onEnter();
        c->release();
    }
    // The node's own timers, actions and listeners start after its children have entered. A node
    // paused by hand stays paused, since resume() would clear that flag.
    if (!paused_) resume();
}

void Node::onExit() {
    ++treeVersion_;
    // Leaving the tree pauses timers, actions and listeners; re-adding resumes them.
    auto* d = Director::getInstance();
    // Pauses the three managers directly instead of calling pause(), which would set paused_ and
    // keep onEnter from resuming the node later.
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
    running_ = false;
    std::vector<Node*> kids = getChildren();
    for (Node* c : kids)
        if (c->running_) c->onExit();
}

// Covers the whole subtree but leaves the parent and child links and the running state alone.
void Node::cleanup() {
    auto* d = Director::getInstance();
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* c : getChildren())
        c->cleanup();
}

void Node::setPosition(const Vec2& p) {
    position_ = p;
}
void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
}
void Node::setContentSize(const Size& s) {
    contentSize_ = s;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

Affine Node::getNodeToParentTransform() const {
    // parent = T(position) * R * S * T(-anchorInPoints)
    Vec2 ap = ignoreAnchor_ ? Vec2::ZERO : getAnchorPointInPoints();
    float rad = -rotation_ * kPi / 180.0f;  // positive rotation turns clockwise
    float c = std::cos(rad), s = std::sin(rad);
    // Gives exact values to unrotated nodes, the common case, instead of a negative zero from the
    // sine.
    if (rotation_ == 0) c = 1, s = 0;
    Affine t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Places the anchor point on the position. With size 100x50, anchor (0.5, 0.5), scale 2 and
    // position (200, 100), the corner lands at (200 - 2 * 50, 100 - 2 * 25) = (100, 50), and the
    // anchor point (50, 25) maps back to (200, 100).
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return getNodeToWorldTransform().inverse().apply(world);
}
Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return getNodeToWorldTransform().apply(local);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    // Measures from the anchor point: in a 100x50 node anchored at its middle, local (50, 25)
    // becomes (0, 0). The anchor counts here even when it is ignored for the position.
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch gives (0, 0), which looks the same as a touch on the node's corner.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    float o = opacity_;
    // The climb ends at the first ancestor that doesn't cascade, so cascading ancestors above it
    // have no effect. Opacity 128 under a cascading parent of 128 gives 64.25, drawn as 64;
    // rounding once at the end avoids adding up errors.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_)
        o = o * p->opacity_ / 255.0f;
    return static_cast<uint8_t>(std::lround(o));
}

Color3B Node::getDisplayedColor() const {
    float r = color_.r, g = color_.g, b = color_.b;
    // Follows the same rule as the opacity, with its own flag and for each channel: red 200 under
    // a cascading red of 100 gives 78.
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255.0f;
        g = g * p->color_.g / 255.0f;
        b = b * p->color_.b / 255.0f;
    }
    return Color3B(static_cast<uint8_t>(std::lround(r)), static_cast<uint8_t>(std::lround(g)),
                   static_cast<uint8_t>(std::lround(b)));
}

Action* Node::runAction(Action* action) {
    // An action given to a node that is paused or outside the running scene is added paused and
    // waits for resume().
    Director::getInstance()->getActionManager()->addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* a) {
    Director::getInstance()->getActionManager()->removeAction(a);
}
void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(TimerCallback cb, const std::string& key) {
    schedule(std::move(cb), 0, kRepeatForever, 0, key);
}

void Node::schedule(TimerCallback cb, float interval, const std::string& key) {
    schedule(std::move(cb), interval, kRepeatForever, 0, key);
}

void Node::schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key) {
    // The timer starts paused under the same condition as an action, so it can be set up before
    // the node enters.
    Director::getInstance()->getScheduler()->schedule(std::move(cb), this, interval, repeat, delay,
                                                      !running_ || paused_, key);
}

void Node::scheduleOnce(TimerCallback cb, float delay, const std::string& key) {
    // Zero repeats after the first firing means it fires once, when the delay has passed.
    schedule(std::move(cb), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}
void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::scheduleUpdate() {
    // The callback holds a bare pointer to this node, so it relies on the destructor unscheduling
    // it. The key shares its space with named timers, so reusing it would replace this one.
    schedule([this](float dt) { update(dt); }, "__update");
}
void Node::unscheduleUpdate() {
    unschedule("__update");
}

// Affects this node only; its children keep running.
void Node::pause() {
    paused_ = true;
    auto* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    // Outside the running scene only the flag changes, and onEnter does the actual resuming.
    if (!running_) return;
    auto* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

void Node::visitInDrawOrder(const std::function<void(Node*)>& fn) {
    // Relies on the sorted list, where negative z comes first: children at -1, 0 and 2 give -1,
    // this node, 0, 2. The list is live, so fn must not add or remove children during the walk.
    const auto& kids = getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder_ < 0; ++i)
        kids[i]->visitInDrawOrder(fn);
    fn(this);
    for (; i < kids.size(); ++i)
        kids[i]->visitInDrawOrder(fn);
}

Scene* Scene::create() {
    return createWith<Scene>();
}

bool Scene::init() {
    // The window size is read once, here.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() {
    return createWith<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
