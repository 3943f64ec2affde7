/*
 * Routes window touches and key presses to the listeners that nodes or fixed priorities register
 * here. A began touch is offered along one merged order, built from a cached list of the listeners
 * outside families and from the few members each family finds at the place. Those that claim it
 * are kept in holders_, and moves, ends and cancels go to them alone. Registrations, removals and
 * tree changes only make the cached order stale, and the next began touch works it out again.
 * Handlers may add, remove or hide listeners while a touch is delivered, so claims, retains and
 * receive checks are renewed around the calls.
 */
#include "engine/event.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

// The first call sets start, previous and current to the same point, so the delta begins at zero.
// Later calls shift current into previous: after (10,10) then (15,10) the delta is (5,0) and the
// start is still (10,10).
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

// A null argument or a listener already registered is ignored. The listener is retained but its
// node is only pointed to. It starts paused unless the node is running and not paused, and then
// hears nothing until it is resumed.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
    if (!l || !node || l->registered_) return;
    l->retain();
    l->registered_ = true;
    l->node_ = node;
    l->fixedPriority_ = 0;
    l->seq_ = ++seq_;
    l->paused_ = !node->isRunning() || node->isPaused();
    // The index is stored before the push, so it names the entry the listener is about to fill and
    // a removal can blank that entry directly.
    l->slot_ = listeners_.size();
    listeners_.push_back(l);
    live_.insert(l);
    node->eventListeners_.push_back(l);
    ++registrations_;
}

// Unlike the scene-graph variant this leaves paused_ as the caller set it, since there is no node
// to take it from. A priority of 0 is refused without registering anything.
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

// Takes the listener out of each place that names it: the live set, its slot, its node's list and
// the holders. The new registration count makes the next touchBegan rebuild its cached order,
// which may still contain the pointer.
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
        // The claims go without a cancel being sent. touchMoved and finishTouch look at claimed_
        // again before each call, so a listener removed by an earlier handler is passed over.
        t->claimed_.clear();
        holders_.erase(std::remove(holders_.begin(), holders_.end(), t), holders_.end());
    }
    l->node_ = nullptr;
    // A listener may be removed from inside its own handler: release at the end of the frame.
    l->autorelease();
    // No walk of the list calls out of the dispatcher, so the list may shrink here.
    if (holes_ > 32 && holes_ * 2 > listeners_.size()) compact();
}

// Closes the holes in place and keeps the order of registration. [A, null, B] becomes [A, B], and
// B's slot_ goes from 2 to 1; a stale slot would make removeEventListener refuse B. The caller
// waits for more than 32 holes that fill over half the list: 33 holes among 65 entries compact,
// among 66 they do not.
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

// Returns a copy, so the caller may remove listeners while it walks the result. The node must not
// be null.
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
    // The stack visits the subtree in an order unrelated to registration, so the sequence numbers
    // restore it.
    std::sort(out.begin(), out.end(), [](EventListener* a, EventListener* b) { return a->seq_ < b->seq_; });
    return out;
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node || (!recursive && node->eventListeners_.empty())) return;
    // removeEventListener erases from the node's own list, so this loop must run over the copy.
    for (auto* l : listenersOf(node, recursive))
        removeEventListener(l);
}

// Only flags change and the cached touch order stays valid, because canReceive reads the pause at
// delivery and not when the order is built.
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

// The dispatcher's lists are emptied before the first release, so code run by a listener's
// destructor finds no entry left. The changed clears_ tells a touchBegan in progress to stop
// walking pointers that may now be gone.
void EventDispatcher::removeAllEventListeners() {
    auto all = std::move(listeners_);
    listeners_.clear();
    live_.clear();
    holes_ = 0;
    ++registrations_;
    ++clears_;
    singles_.clear();
    singleLines_.clear();
    families_.clear();
    singlesValid_ = false;
    holders_.clear();
    // This pass is finished before any listener is released: a release may free one, and no node's
    // list may still name it then.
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

// Sorts a listener into group 0 (negative priority), 1 (in the running scene), 2 (positive
// priority) or 3 (outside). For a node C under B under scene S it appends S, B, C to the pool and
// records where they begin and a depth of 3.
bool EventDispatcher::place(EventListenerTouchOneByOne* l, const Node* scene, bool keepOutside, Lines& lines,
                            Placed& out) {
    out = {l, 0, 0, 0};
    if (!l->node_) {
        out.group = l->fixedPriority_ < 0 ? 0 : 2;
        return true;
    }
    const size_t start = lines.size();
    const Node* n = l->node_;
    for (; n && n != scene; n = n->parent_)
        lines.push_back(n);
    // The walk ran off the root without meeting the running scene, or there is none. The partial
    // line is cut off again so that the pool holds only lines in use.
    if (!n || !scene) {
        lines.resize(start);
        out.group = 3;
        return keepOutside;
    }
    // The loop stops short of the scene, so it is added here. Reversing makes the line read from
    // the scene downwards, which lets offeredBefore compare two lines index by index.
    lines.push_back(scene);
    std::reverse(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.end());
    out.group = 1;
    out.line = static_cast<uint32_t>(start);
    out.depth = static_cast<uint32_t>(lines.size() - start);
    return true;
}

// Strict ordering for the sorts and the merge; both lines must lie in the given pool. Sequence
// numbers or arrival order settle ties.
bool EventDispatcher::offeredBefore(const Placed& a, const Placed& b, const Lines& lines) {
    if (a.group != b.group) return a.group < b.group;
    const uint64_t seqA = a.listener->seq_, seqB = b.listener->seq_;
    if (a.group != 1) {
        // Fixed priorities in ascending order, then in order of registration, as is the outside.
        if (a.group != 3 && a.listener->fixedPriority_ != b.listener->fixedPriority_)
            return a.listener->fixedPriority_ < b.listener->fixedPriority_;
        return seqA < seqB;
    }
    // Both lines start at the running scene: below where they part, the branch drawn later is
    // offered first. A node draws after the branches of its children below z 0 and before the rest.
    const Node* const* x = lines.data() + a.line;
    const Node* const* y = lines.data() + b.line;
    const uint32_t common = std::min(a.depth, b.depth);
    // Finds the first index where the lines differ. With S, A, X against S, B it is 1, so A and B
    // alone decide: if A has z 2 and B has z 1, the listener on X goes first whatever X's own z
    // is.
    uint32_t p = 0;
    while (p < common && x[p] == y[p])
        ++p;
    if (p == a.depth && p == b.depth) return seqA > seqB;  // one node: the later registered first
    if (p == a.depth) return y[p]->localZOrder_ < 0;       // b below a: drawn before a when below z 0
    // The mirror case, a below b: a is drawn after b, and so offered first, when its branch has z
    // 0 or more.
    if (p == b.depth) return x[p]->localZOrder_ >= 0;
    const Node* u = x[p];
    const Node* v = y[p];
    if (u->localZOrder_ != v->localZOrder_) return u->localZOrder_ > v->localZOrder_;
    return u->orderOfArrival_ > v->orderOfArrival_;
}

// A lone listener needs no ordering, but the shortcut is taken only with keepOutside; otherwise it
// must still be checked against the running scene.
EventDispatcher::TouchListeners EventDispatcher::inDispatchOrder(const TouchListeners& listeners,
                                                                 bool keepOutside) {
    if (keepOutside && listeners.size() <= 1) return listeners;
    const Node* scene = Director::getInstance()->getRunningScene();
    Lines lines;
    std::vector<Placed> placed;
    placed.reserve(listeners.size());
    for (auto* l : listeners) {
        Placed p;
        if (place(l, scene, keepOutside, lines, p)) placed.push_back(p);
    }
    std::sort(placed.begin(), placed.end(),
              [&](const Placed& a, const Placed& b) { return offeredBefore(a, b, lines); });
    TouchListeners out;
    out.reserve(placed.size());
    for (const Placed& p : placed)
        out.push_back(p.listener);
    return out;
}

// Reads holders_ instead of all registrations. holders_ is in the order of first claims, so the
// result is sorted back into order of registration.
EventDispatcher::TouchListeners EventDispatcher::claimedBy(int id) const {
    TouchListeners out;
    for (auto* t : holders_)
        if (std::find(t->claimed_.begin(), t->claimed_.end(), id) != t->claimed_.end()) out.push_back(t);
    std::sort(out.begin(), out.end(), [](EventListener* a, EventListener* b) { return a->seq_ < b->seq_; });
    return out;
}

// A listener enters holders_ with its first claim and dropClaim takes it out with its last, so one
// holding touches 1 and 2 stands there once and stays when touch 1 is dropped.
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

// Each touch is its own allocation, so the pointer survives growth of the list, for example when a
// handler begins another touch. A created touch has no id until setTouchInfo is called.
Touch* EventDispatcher::touchFor(int id, bool create) {
    for (auto& t : touches_)
        if (t->getId() == id) return t.get();
    if (!create) return nullptr;
    touches_.push_back(std::make_unique<Touch>());
    return touches_.back().get();
}

namespace {
// Touch delivery asks this just before each handler, because an earlier handler may have hidden,
// paused or disabled the listener. One without a node needs only the flags.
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

// The switch moves family members into or out of the cached singles, so the cache cannot be kept.
void EventDispatcher::setAskEveryListener(bool every) {
    askEveryListener_ = every;
    singlesValid_ = false;
}

// Refreshes the cached order if it is stale, places the family members found here, merges both and
// offers the touch until it is stopped. An unclaimed touch stays recorded as down.
bool EventDispatcher::touchBegan(int id, Vec2 location) {
    // A new touch with the id of an unfinished one replaces it.
    for (auto it = touches_.begin(); it != touches_.end(); ++it)
        if ((*it)->getId() == id) {
            touches_.erase(it);
            break;
        }
    // Walks a copy because dropClaim erases from holders_. The old holders get no cancel for the
    // replaced touch.
    for (auto* t : TouchListeners(holders_))
        dropClaim(t, id);
    Touch* touch = touchFor(id, true);
    touch->setTouchInfo(id, location);
    bool claimedAny = false;
    // The order of the listeners outside a family rests only on them, the tree and the running
    // scene: a tap on an island that did not change since the last one takes the order that one
    // worked out. A family's members are placed at each touch, only those it finds under the
    // finger, so a change of a big island costs the next touch its few listeners outside a family.
    const Node* scene = Director::getInstance()->getRunningScene();
    // The tree version counts only when some single has a node: fixed priorities alone do not
    // depend on the tree.
    if (!singlesValid_ || singlesRegistrations_ != registrations_ || singlesScene_ != scene ||
        (singlesHaveNode_ && singlesTree_ != Node::treeVersion())) {
        singles_.clear();
        singleLines_.clear();
        families_.clear();
        singlesHaveNode_ = false;
        for (auto* l : listeners_) {
            if (!l || !l->touch_) continue;
            auto* t = static_cast<EventListenerTouchOneByOne*>(l);
            if (t->places_ && !askEveryListener_) {
                if (std::find(families_.begin(), families_.end(), t->places_) == families_.end())
                    families_.push_back(t->places_);
                continue;
            }
            // Set even when place then leaves the listener out, since a later tree change may
            // bring its node into the running scene.
            singlesHaveNode_ = singlesHaveNode_ || t->node_;
            Placed p;
            if (place(t, scene, false, singleLines_, p)) singles_.push_back(p);
        }
        std::sort(singles_.begin(), singles_.end(),
                  [this](const Placed& a, const Placed& b) { return offeredBefore(a, b, singleLines_); });
        if (singlesHaveNode_) ++numberings_;
        singlesRegistrations_ = registrations_;
        singlesTree_ = Node::treeVersion();
        singlesScene_ = scene;
        singlesValid_ = true;
    }
    // What each family finds under the finger, placed and in order, retained while the touch is
    // offered; a member the family lists that is gone or outside the running scene is left out.
    // Their lines go after the singles' in the same pool, for this touch only.
    Lines& lines = singleLines_;
    // Placed stores an index into the pool and not a pointer, so appending the members' lines may
    // move the storage without harming the singles.
    const size_t singleLines = lines.size();
    std::vector<Placed> found;
    for (TouchPlaces* family : families_) {
        TouchListeners members;
        family->listenersAt(location, members);
        for (auto* t : members) {
            // The live_ lookup must come before places_ is read, as it compares the pointer
            // without following it.
            if (!t || live_.count(t) == 0 || t->places_ != family) continue;
            Placed p;
            if (place(t, scene, false, lines, p)) found.push_back(p);
        }
    }
    std::sort(found.begin(), found.end(),
              [&](const Placed& a, const Placed& b) { return offeredBefore(a, b, lines); });
    // A listener named twice would be offered the touch twice. Sorting has put equal entries side
    // by side, where unique finds them.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Placed& a, const Placed& b) { return a.listener == b.listener; }),
                found.end());
    TouchListeners order;
    order.reserve(singles_.size() + found.size());
    {
        // Both lists are already sorted, so one pass merges them. Singles s1, s2 and a member f1
        // that belongs before s2 give s1, f1, s2.
        size_t i = 0, j = 0;
        while (i < singles_.size() || j < found.size()) {
            const bool member =
                i == singles_.size() || (j < found.size() && offeredBefore(found[j], singles_[i], lines));
            order.push_back(member ? found[j++].listener : singles_[i++].listener);
        }
    }
    // Cut back only after the merge, whose comparisons read the members' lines. The cached singles
    // keep theirs for the next touch.
    lines.resize(singleLines);
    for (const Placed& p : found)
        p.listener->retain();
    // A listener removed by a handler stays alive to the end of the frame, so the order may be
    // walked on; only a removal of every listener ends the walk.
    const uint64_t clears = clears_;
    offered_ = 0;
    for (auto* t : order) {
        if (!canReceive(t) || !t->onTouchBegan) continue;
        // Keeps the listener alive through its own handler, even if that removes every listener.
        t->retain();
        ++offered_;
        Event ev;
        bool claimed = t->onTouchBegan(touch, &ev);
        const bool cleared = clears != clears_;
        // A claim counts for the result even if the handler removed its own listener, but it is
        // recorded only while registered, so holders_ never takes in an unregistered one here.
        if (claimed) {
            claimedAny = true;
            if (t->isRegistered()) claim(t, id);
        }
        // Read before the release, which may free the listener.
        const bool swallow = t->swallow_;
        t->release();
        // Swallowing stops the touch only together with a claim; a stopped event ends the offer
        // either way.
        if (cleared || (claimed && swallow) || ev.isStopped()) break;
    }
    for (const Placed& p : found)
        p.listener->release();
    return claimedAny;
}

// A move for an id that is not down is ignored.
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
        // A swallowing listener ends the walk even without a move handler; one that cannot receive
        // was skipped above and blocks nobody.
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

// Serves both end and cancel. The walk goes on after a swallower so that every holder loses its
// claim. If A swallows and B also holds the touch, an end reaches A only and B is just released
// from it, while a cancel reaches both.
void EventDispatcher::finishTouch(int id, Vec2 location, bool cancelled) {
    Touch* touch = touchFor(id, false);
    if (!touch) return;
    touch->setTouchInfo(id, location);
    auto ordered = inDispatchOrder(claimedBy(id), true);
    retainAll(ordered);
    bool stopped = false;
    for (auto* t : ordered) {
        if (std::find(t->claimed_.begin(), t->claimed_.end(), id) == t->claimed_.end()) continue;
        // Dropped before the handler runs, so a handler that asks who holds the touch no longer
        // finds this listener.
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
    // The record is erased last, because the handlers were given a pointer to it. It is looked up
    // again by id, as they may have changed the list.
    for (auto it = touches_.begin(); it != touches_.end(); ++it)
        if ((*it)->getId() == id) {
            touches_.erase(it);
            break;
        }
}

// Keys ignore priorities and draw order: the latest registered listener is asked first. Of K1, K2
// and K3, K3 hears the key first and can stop it for the others.
void EventDispatcher::keyPressed(KeyCode key) {
    std::vector<EventListener*> ks;
    for (auto* l : listeners_)
        if (l && dynamic_cast<EventListenerKeyboard*>(l) && canReceive(l)) ks.push_back(l);
    // The retained snapshot lets handlers add or remove listeners during the walk. One added now
    // misses this key, and one removed fails the isRegistered check.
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

// Same walk as keyPressed. Nothing records who took the press, so a release is offered to each
// listener that can receive now, until one stops it.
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
