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
    l->slot_ = listeners_.size();
    listeners_.push_back(l);
    live_.insert(l);
    node->eventListeners_.push_back(l);
    ++registrations_;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
    if (!l || l->registered_ || priority == 0) return;
    l->retain();
    l->registered_ = true;
    l->node_ = nullptr;
    l->fixedPriority_ = priority;
    l->seq_ = ++seq_;
    l->slot_ = listeners_.size();
    listeners_.push_back(l);
    live_.insert(l);
    ++registrations_;
}

void EventDispatcher::removeEventListener(EventListener* l) {
    if (!l || live_.count(l) == 0) return;
    if (!l->registered_ || l->slot_ >= listeners_.size() || listeners_[l->slot_] != l) return;
    live_.erase(l);
    listeners_[l->slot_] = nullptr;
    ++holes_;
    ++registrations_;
    if (Node* n = l->node_) {
        auto& own = n->eventListeners_;
        auto it = std::find(own.begin(), own.end(), l);
        if (it != own.end()) own.erase(it);
    }
    l->registered_ = false;
    if (l->touch_) {
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        t->claimed_.clear();
        holders_.erase(std::remove(holders_.begin(), holders_.end(), t), holders_.end());
    }
    l->node_ = nullptr;
    // A listener may be removed from inside its own handler: release at the end of the frame.
    l->autorelease();
    // No walk of the list calls out of the dispatcher, so the list may shrink here.
    if (holes_ > 32 && holes_ * 2 > listeners_.size()) compact();
}

void EventDispatcher::compact() {
    size_t kept = 0;
    for (auto* l : listeners_)
        if (l) {
            l->slot_ = kept;
            listeners_[kept++] = l;
        }
    listeners_.resize(kept);
    holes_ = 0;
}

std::vector<EventListener*> EventDispatcher::listenersOf(const Node* node, bool recursive) const {
    if (!recursive) return node->eventListeners_;
    std::vector<EventListener*> out;
    std::vector<const Node*> pending{node};
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        out.insert(out.end(), n->eventListeners_.begin(), n->eventListeners_.end());
        for (const Node* c : n->getChildren())
            pending.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](EventListener* a, EventListener* b) { return a->seq_ < b->seq_; });
    return out;
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node || (!recursive && node->eventListeners_.empty())) return;
    for (auto* l : listenersOf(node, recursive))
        removeEventListener(l);
}

void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
    if (!node) return;
    if (!recursive) {
        for (auto* l : node->eventListeners_)
            l->paused_ = paused;
        return;
    }
    for (auto* l : listenersOf(node, true))
        l->paused_ = paused;
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, false);
}

void EventDispatcher::removeAllEventListeners() {
    auto all = std::move(listeners_);
    listeners_.clear();
    live_.clear();
    holes_ = 0;
    ++registrations_;
    ++clears_;
    beganOrder_.clear();
    beganValid_ = false;
    holders_.clear();
    for (auto* l : all)
        if (l && l->node_) l->node_->eventListeners_.clear();
    for (auto* l : all) {
        if (!l) continue;
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
    touches_.clear();
}

size_t EventDispatcher::listenerCount() const {
    return listeners_.size() - holes_;
}

std::vector<EventListener*> EventDispatcher::listenersForNode(const Node* node) const {
    return node ? node->eventListeners_ : std::vector<EventListener*>{};
}

void EventDispatcher::numberInDrawOrder(Node* node, uint64_t walk, uint32_t& index) {
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(kids[i], walk, index);
    node->dispatchWalk_ = walk;
    node->drawIndex_ = index++;
    for (; i < kids.size(); ++i)
        numberInDrawOrder(kids[i], walk, index);
}

uint64_t EventDispatcher::currentWalk() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return 0;
    if (scene != numberedScene_ || Node::treeVersion() != numberedTree_ || walk_ == 0) {
        ++walk_;
        ++numberings_;
        uint32_t index = 0;
        numberInDrawOrder(scene, walk_, index);
        numberedScene_ = scene;
        numberedTree_ = Node::treeVersion();
    }
    return walk_;
}

EventDispatcher::TouchListeners EventDispatcher::inDispatchOrder(TouchListeners listeners, bool keepOutside) {
    if (keepOutside && listeners.size() <= 1) return listeners;
    bool anyNode = std::any_of(listeners.begin(), listeners.end(), [](EventListener* l) { return l->node_; });
    const uint64_t walk = anyNode ? currentWalk() : 0;
    TouchListeners before, graph, after, outside;
    for (auto* l : listeners) {
        if (!l->node_)
            (l->fixedPriority_ < 0 ? before : after).push_back(l);
        else if (walk && l->node_->dispatchWalk_ == walk)
            graph.push_back(l);
        else if (keepOutside)
            outside.push_back(l);
    }
    auto byPriority = [](EventListener* a, EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    std::sort(graph.begin(), graph.end(), [](EventListener* a, EventListener* b) {
        if (a->node_->drawIndex_ != b->node_->drawIndex_) return a->node_->drawIndex_ > b->node_->drawIndex_;
        return a->seq_ > b->seq_;
    });
    TouchListeners out = std::move(before);
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), after.begin(), after.end());
    out.insert(out.end(), outside.begin(), outside.end());
    return out;
}

EventDispatcher::TouchListeners EventDispatcher::claimedBy(int id) const {
    TouchListeners out;
    for (auto* t : holders_)
        if (std::find(t->claimed_.begin(), t->claimed_.end(), id) != t->claimed_.end()) out.push_back(t);
    std::sort(out.begin(), out.end(), [](EventListener* a, EventListener* b) { return a->seq_ < b->seq_; });
    return out;
}

void EventDispatcher::claim(EventListenerTouchOneByOne* t, int id) {
    if (t->claimed_.empty()) holders_.push_back(t);
    t->claimed_.push_back(id);
}

void EventDispatcher::dropClaim(EventListenerTouchOneByOne* t, int id) {
    auto it = std::find(t->claimed_.begin(), t->claimed_.end(), id);
    if (it == t->claimed_.end()) return;
    t->claimed_.erase(it);
    if (t->claimed_.empty()) holders_.erase(std::remove(holders_.begin(), holders_.end(), t), holders_.end());
}

std::vector<Node*> EventDispatcher::nodesHoldingTouch(int id) const {
    std::vector<Node*> out;
    for (auto* t : claimedBy(id))
        if (t->node_) out.push_back(t->node_);
    return out;
}

bool EventDispatcher::isTouchDown(int id) const {
    return std::any_of(touches_.begin(), touches_.end(), [id](const auto& t) { return t->getId() == id; });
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

template <class List>
void retainAll(const List& ls) {
    for (auto* l : ls)
        l->retain();
}
template <class List>
void releaseAll(const List& ls) {
    for (auto* l : ls)
        l->release();
}
}  // namespace

void EventDispatcher::setAskEveryListener(bool every) {
    askEveryListener_ = every;
    beganValid_ = false;
}

bool EventDispatcher::touchBegan(int id, Vec2 location) {
    // A new touch with the id of an unfinished one replaces it.
    for (auto it = touches_.begin(); it != touches_.end(); ++it)
        if ((*it)->getId() == id) {
            touches_.erase(it);
            break;
        }
    for (auto* t : TouchListeners(holders_))
        dropClaim(t, id);
    Touch* touch = touchFor(id, true);
    touch->setTouchInfo(id, location);
    bool claimedAny = false;
    // The order rests only on the listeners and the numbering of the tree: a tap on an island
    // that did not change since the last one takes the order that one worked out, and only the
    // listeners it reaches are touched.
    if (!beganValid_ || beganRegistrations_ != registrations_ ||
        (beganHasNode_ && beganWalk_ != currentWalk())) {
        TouchListeners all;
        for (auto* l : listeners_)
            if (l && l->touch_) all.push_back(static_cast<EventListenerTouchOneByOne*>(l));
        beganHasNode_ = std::any_of(all.begin(), all.end(), [](EventListener* l) { return l->node_; });
        beganOrder_ = inDispatchOrder(std::move(all), false);
        beganWalk_ = beganHasNode_ ? currentWalk() : 0;
        beganRegistrations_ = registrations_;
        beganValid_ = true;
        ++beganStamp_;
        beganSteps_.clear();
        for (uint32_t i = 0; i < beganOrder_.size(); ++i) {
            EventListenerTouchOneByOne* t = beganOrder_[i];
            t->order_ = i;
            t->orderStamp_ = beganStamp_;
            TouchPlaces* places = askEveryListener_ ? nullptr : t->places_;
            if (places && !beganSteps_.empty() && beganSteps_.back().places == places &&
                beganSteps_.back().end == i) {
                beganSteps_.back().end = i + 1;
                continue;
            }
            beganSteps_.push_back({places ? nullptr : t, places, i, i + 1});
        }
    }
    // A listener removed by a handler stays alive to the end of the frame, so the kept order may
    // be walked on; only a removal of every listener ends the walk.
    const uint64_t clears = clears_;
    const uint64_t stamp = beganStamp_;
    const std::vector<BeganStep> steps = beganSteps_;
    offered_ = 0;
    // Offers the touch to one listener; true when the touch goes no further.
    auto offer = [&](EventListenerTouchOneByOne* t) {
        if (!canReceive(t) || !t->onTouchBegan) return false;
        t->retain();
        ++offered_;
        Event ev;
        bool claimed = t->onTouchBegan(touch, &ev);
        const bool cleared = clears != clears_;
        if (claimed) {
            claimedAny = true;
            if (t->isRegistered()) claim(t, id);
        }
        const bool swallow = t->swallow_;
        t->release();
        return cleared || (claimed && swallow) || ev.isStopped();
    };
    // Each family is asked once per touch; what it finds is kept in dispatch order, retained while
    // the touch is offered.
    std::vector<std::pair<TouchPlaces*, TouchListeners>> found;
    bool stopped = false;
    for (const BeganStep& step : steps) {
        if (step.single) {
            if ((stopped = offer(step.single))) break;
            continue;
        }
        auto it =
            std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.first == step.places; });
        if (it == found.end()) {
            TouchListeners members;
            step.places->listenersAt(location, members);
            members.erase(std::remove_if(members.begin(), members.end(),
                                         [stamp](EventListenerTouchOneByOne* t) {
                                             return !t || t->orderStamp_ != stamp;
                                         }),
                          members.end());
            std::sort(members.begin(), members.end(),
                      [](EventListenerTouchOneByOne* a, EventListenerTouchOneByOne* b) {
                          return a->order_ < b->order_;
                      });
            members.erase(std::unique(members.begin(), members.end()), members.end());
            retainAll(members);
            found.emplace_back(step.places, std::move(members));
            it = found.end() - 1;
        }
        for (auto* t : it->second)
            if (t->order_ >= step.begin && t->order_ < step.end && (stopped = offer(t))) break;
        if (stopped) break;
    }
    for (auto& f : found)
        releaseAll(f.second);
    return claimedAny;
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    Touch* touch = touchFor(id, false);
    if (!touch) return;
    touch->setTouchInfo(id, location);
    // Listeners outside the running scene cannot receive, so keeping them costs nothing and
    // spares a walk when one listener holds the touch.
    auto ordered = inDispatchOrder(claimedBy(id), true);
    retainAll(ordered);
    for (auto* t : ordered) {
        if (std::find(t->claimed_.begin(), t->claimed_.end(), id) == t->claimed_.end()) continue;
        if (!canReceive(t)) continue;
        Event ev;
        if (t->onTouchMoved) t->onTouchMoved(touch, &ev);
        if (t->swallow_ || ev.isStopped()) break;
    }
    releaseAll(ordered);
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
    auto ordered = inDispatchOrder(claimedBy(id), true);
    retainAll(ordered);
    bool stopped = false;
    for (auto* t : ordered) {
        if (std::find(t->claimed_.begin(), t->claimed_.end(), id) == t->claimed_.end()) continue;
        dropClaim(t, id);
        Event ev;
        if (!canReceive(t)) {
            // It can no longer hear the end: let it drop what it holds for this touch.
            if (t->isRegistered() && t->onTouchCancelled) t->onTouchCancelled(touch, &ev);
            continue;
        }
        if (stopped) continue;
        auto& handler = cancelled ? t->onTouchCancelled : t->onTouchEnded;
        if (handler) handler(touch, &ev);
        // A cancel reaches every listener that holds the touch; an end stops at a swallower.
        if (!cancelled && (t->swallow_ || ev.isStopped())) stopped = true;
    }
    releaseAll(ordered);
    for (auto it = touches_.begin(); it != touches_.end(); ++it)
        if ((*it)->getId() == id) {
            touches_.erase(it);
            break;
        }
}

void EventDispatcher::keyPressed(KeyCode key) {
    std::vector<EventListener*> ks;
    for (auto* l : listeners_)
        if (l && dynamic_cast<EventListenerKeyboard*>(l) && canReceive(l)) ks.push_back(l);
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
        if (l && dynamic_cast<EventListenerKeyboard*>(l) && canReceive(l)) ks.push_back(l);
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
