#include "engine/event.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

void Touch::setTouchInfo(int id, Vec2 location) {
    id_ = id;
    previous_ = started_ ? location_ : location;
    if (!started_) start_ = location;
    started_ = true;
    location_ = location;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createWith<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createWith<EventListenerKeyboard>();
}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
    if (!l || !node || l->registered_) return;
    l->retain();
    l->registered_ = true;
    l->node_ = node;
    l->fixedPriority_ = 0;
    l->seq_ = ++seq_;
    l->paused_ = !node->isRunning() || node->isPaused();
    listeners_.push_back(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
    if (!l || l->registered_ || priority == 0) return;
    l->retain();
    l->registered_ = true;
    l->node_ = nullptr;
    l->fixedPriority_ = priority;
    l->seq_ = ++seq_;
    listeners_.push_back(l);
}

void EventDispatcher::removeEventListener(EventListener* l) {
    auto it = std::find(listeners_.begin(), listeners_.end(), l);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    l->registered_ = false;
    l->node_ = nullptr;
    // A listener may be removed from inside its own handler: release at the end of the frame.
    l->autorelease();
}

namespace {
bool isUnder(const Node* n, const Node* root) {
    for (; n; n = n->getParent())
        if (n == root) return true;
    return false;
}
}  // namespace

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    std::vector<EventListener*> doomed;
    for (auto* l : listeners_)
        if (l->node_ && (l->node_ == node || (recursive && isUnder(l->node_, node)))) doomed.push_back(l);
    for (auto* l : doomed)
        removeEventListener(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (auto* l : listeners_)
        if (l->node_ && (l->node_ == node || (recursive && isUnder(l->node_, node)))) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (auto* l : listeners_)
        if (l->node_ && (l->node_ == node || (recursive && isUnder(l->node_, node)))) l->paused_ = false;
}

void EventDispatcher::removeAllEventListeners() {
    auto all = std::move(listeners_);
    listeners_.clear();
    for (auto* l : all) {
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
    touches_.clear();
}

size_t EventDispatcher::listenerCount() const {
    return listeners_.size();
}

std::vector<EventListener*> EventDispatcher::listenersForNode(const Node* node) const {
    std::vector<EventListener*> out;
    for (auto* l : listeners_)
        if (l->node_ == node) out.push_back(l);
    return out;
}

std::vector<EventListener*> EventDispatcher::orderedTouchListeners() const {
    // Negative fixed priorities first, then the scene graph in reverse draw order (the node drawn
    // on top first; several listeners of one node: the later registered first), then positive.
    std::vector<EventListener*> out;
    std::vector<EventListener*> fixed;
    for (auto* l : listeners_)
        if (!l->node_ && dynamic_cast<EventListenerTouchOneByOne*>(l)) fixed.push_back(l);
    std::stable_sort(fixed.begin(), fixed.end(), [](EventListener* a, EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    });
    for (auto* l : fixed)
        if (l->fixedPriority_ < 0) out.push_back(l);
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        std::vector<Node*> order;
        scene->visitInDrawOrder([&](Node* n) { order.push_back(n); });
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            std::vector<EventListener*> mine;
            for (auto* l : listeners_)
                if (l->node_ == *it && dynamic_cast<EventListenerTouchOneByOne*>(l)) mine.push_back(l);
            for (auto lit = mine.rbegin(); lit != mine.rend(); ++lit)
                out.push_back(*lit);
        }
    }
    for (auto* l : fixed)
        if (l->fixedPriority_ > 0) out.push_back(l);
    return out;
}

Touch* EventDispatcher::touchFor(int id, bool create) {
    for (auto& t : touches_)
        if (t->getId() == id) return t.get();
    if (!create) return nullptr;
    touches_.push_back(std::make_unique<Touch>());
    return touches_.back().get();
}

namespace {
bool canReceive(EventListener* l) {
    if (!l->isRegistered() || !l->isEnabled() || l->isPaused()) return false;
    if (Node* n = l->getNode()) return n->isRunning() && n->isVisibleInTree();
    return true;
}
}  // namespace

bool EventDispatcher::touchBegan(int id, Vec2 location) {
    // A new touch with the id of an unfinished one replaces it.
    for (auto it = touches_.begin(); it != touches_.end(); ++it)
        if ((*it)->getId() == id) {
            touches_.erase(it);
            break;
        }
    for (auto* l : listeners_)
        if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l))
            t->claimed_.erase(std::remove(t->claimed_.begin(), t->claimed_.end(), id), t->claimed_.end());
    Touch* touch = touchFor(id, true);
    touch->setTouchInfo(id, location);
    bool claimedAny = false;
    auto ordered = orderedTouchListeners();
    for (auto* l : ordered)
        l->retain();
    for (auto* l : ordered) {
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        if (!canReceive(t) || !t->onTouchBegan) continue;
        Event ev;
        bool claimed = t->onTouchBegan(touch, &ev);
        if (claimed) {
            claimedAny = true;
            if (t->isRegistered()) t->claimed_.push_back(id);
            if (t->swallow_) break;
        }
        if (ev.isStopped()) break;
    }
    for (auto* l : ordered)
        l->release();
    return claimedAny;
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    Touch* touch = touchFor(id, false);
    if (!touch) return;
    touch->setTouchInfo(id, location);
    auto ordered = orderedTouchListeners();
    for (auto* l : ordered)
        l->retain();
    for (auto* l : ordered) {
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        if (std::find(t->claimed_.begin(), t->claimed_.end(), id) == t->claimed_.end()) continue;
        if (!canReceive(t)) continue;
        Event ev;
        if (t->onTouchMoved) t->onTouchMoved(touch, &ev);
        if (t->swallow_ || ev.isStopped()) break;
    }
    for (auto* l : ordered)
        l->release();
}

void EventDispatcher::touchEnded(int id, Vec2 location) {
    finishTouch(id, location, false);
}

void EventDispatcher::touchCancelled(int id, Vec2 location) {
    finishTouch(id, location, true);
}

void EventDispatcher::finishTouch(int id, Vec2 location, bool cancelled) {
    Touch* touch = touchFor(id, false);
    if (!touch) return;
    touch->setTouchInfo(id, location);
    auto ordered = orderedTouchListeners();
    for (auto* l : ordered)
        l->retain();
    for (auto* l : ordered) {
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        auto it = std::find(t->claimed_.begin(), t->claimed_.end(), id);
        if (it == t->claimed_.end()) continue;
        t->claimed_.erase(it);
        if (!canReceive(t)) continue;
        Event ev;
        auto& handler = cancelled ? t->onTouchCancelled : t->onTouchEnded;
        if (handler) handler(touch, &ev);
        // A cancel reaches every listener that holds the touch; an end stops at a swallower.
        if (!cancelled && (t->swallow_ || ev.isStopped())) break;
    }
    for (auto* l : ordered)
        l->release();
    for (auto it = touches_.begin(); it != touches_.end(); ++it)
        if ((*it)->getId() == id) {
            touches_.erase(it);
            break;
        }
}

void EventDispatcher::keyPressed(KeyCode key) {
    std::vector<EventListener*> ks;
    for (auto* l : listeners_)
        if (dynamic_cast<EventListenerKeyboard*>(l) && canReceive(l)) ks.push_back(l);
    for (auto* l : ks)
        l->retain();
    for (auto it = ks.rbegin(); it != ks.rend(); ++it) {
        auto* k = static_cast<EventListenerKeyboard*>(*it);
        Event ev;
        if (k->isRegistered() && k->onKeyPressed) k->onKeyPressed(key, &ev);
        if (ev.isStopped()) break;
    }
    for (auto* l : ks)
        l->release();
}

void EventDispatcher::keyReleased(KeyCode key) {
    std::vector<EventListener*> ks;
    for (auto* l : listeners_)
        if (dynamic_cast<EventListenerKeyboard*>(l) && canReceive(l)) ks.push_back(l);
    for (auto* l : ks)
        l->retain();
    for (auto it = ks.rbegin(); it != ks.rend(); ++it) {
        auto* k = static_cast<EventListenerKeyboard*>(*it);
        Event ev;
        if (k->isRegistered() && k->onKeyReleased) k->onKeyReleased(key, &ev);
        if (ev.isStopped()) break;
    }
    for (auto* l : ks)
        l->release();
}

}  // namespace engine
