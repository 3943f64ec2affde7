// Touch and key input. One-by-one touch listeners are offered a touch in reverse draw order
// (the node drawn on top first), then fixed-priority listeners in ascending priority. A listener
// that claims a touch in began gets its moves and end; a swallowing one stops the touch there.
// Listeners of nodes that are hidden (in the tree), paused or not running receive nothing; one
// that claimed a touch and can no longer receive when the touch ends (hidden, paused, disabled,
// its node taken out of the scene) gets a cancel in place of the end, so it never waits for an
// end that would not come. The order is worked out from each listener's line of parents, never
// from a walk of the whole scene: a change of the tree costs the next touch the listeners that
// are not in a family, and a move or end only the listeners that hold it. A node knows its own
// listeners, so entering, leaving and cleaning up a node costs its own listeners, not all of them.
// Listeners that belong to a family of touch places (the objects of an island, each taking only
// touches on its own picture) are offered a new touch only when their family finds them at its
// place, in the same order and with the same swallowing as if each were asked in turn: a touch on
// a big island costs the few objects under the finger, not all of them.
#pragma once

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

class Node;

class Touch {
  public:
    int getId() const { return id_; }
    // Window space, y up.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void setTouchInfo(int id, Vec2 location);

  private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
    bool started_ = false;
};

class Event {
  public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    void reset() { stopped_ = false; }

  private:
    bool stopped_ = false;
};

class EventListenerTouchOneByOne;

// A family of touch listeners that knows where its members can take a touch. Each member keeps
// its own place in the dispatch order; a member the family leaves out of a place must refuse
// every touch that begins there, as it would if it were asked.
class TouchPlaces {
  public:
    virtual ~TouchPlaces() = default;
    // Appends the members that may claim a touch beginning at `location` (window space).
    virtual void listenersAt(Vec2 location, std::vector<EventListenerTouchOneByOne*>& out) = 0;
};

class EventListener : public Ref {
  public:
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }
    void setPaused(bool p) { paused_ = p; }
    bool isPaused() const { return paused_; }

  protected:
    friend class EventDispatcher;
    bool touch_ = false;  // a one-by-one touch listener
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;  // for scene-graph priority; not retained
    int fixedPriority_ = 0;
    uint64_t seq_ = 0;
    size_t slot_ = 0;  // place in the dispatcher's list of registrations
};

class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() { touch_ = true; }
    bool init() { return true; }
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    // The family this listener belongs to; set it before the listener is registered. The family
    // must outlive the listener's registration.
    void setPlaces(TouchPlaces* places) { places_ = places; }
    TouchPlaces* getPlaces() const { return places_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;  // ids of the touches this listener claimed
    TouchPlaces* places_ = nullptr;
};

enum class KeyCode { Back, Menu, Other };

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    bool init() { return true; }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventDispatcher {
  public:
    ~EventDispatcher();
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Fixed priorities must not be 0 (that is the scene graph's); lower runs first.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    size_t listenerCount() const;
    std::vector<EventListener*> listenersForNode(const Node* node) const;

    // Whether a touch of that id is down (began and not yet ended or cancelled).
    bool isTouchDown(int id) const;
    // The nodes whose listeners hold a touch of that id (claimed it in began), in order of
    // registration; a layout check asks which node a touch reached.
    std::vector<Node*> nodesHoldingTouch(int id) const;

    // Input, in window space. Returns whether some listener claimed the touch (began).
    bool touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    // How many times the order of the listeners outside a family was worked out again: once
    // after each change of the tree or of the listeners that a new touch meets, never again while
    // both stay as they are.
    uint64_t treeNumberings() const { return numberings_; }
    // How many listeners the last new touch was offered to (their began handler called).
    size_t listenersOfferedLastTouch() const { return offered_; }
    // With `every`, each listener is offered a new touch in turn as if no family knew its places;
    // a check compares the listener that takes a touch both ways.
    void setAskEveryListener(bool every);

  private:
    using TouchListeners = std::vector<EventListenerTouchOneByOne*>;
    // A listener with what places it in the dispatch order: negative fixed priorities first,
    // then the scene graph in reverse draw order (the node drawn on top first; several listeners
    // of one node: the later registered first), then positive ones, then (when kept) the
    // listeners of nodes outside the running scene. A scene-graph listener's node is placed by
    // its line of parents, kept in a shared pool from the running scene down to the node.
    struct Placed {
        EventListenerTouchOneByOne* listener;
        int group;
        uint32_t line;  // first of its line in the pool
        uint32_t depth;
    };
    using Lines = std::vector<const Node*>;
    // Placed for the order; false when its node is outside the running scene and not kept.
    static bool place(EventListenerTouchOneByOne* l, const Node* scene, bool keepOutside, Lines& lines,
                      Placed& out);
    static bool offeredBefore(const Placed& a, const Placed& b, const Lines& lines);
    TouchListeners inDispatchOrder(const TouchListeners& listeners, bool keepOutside);
    TouchListeners claimedBy(int id) const;
    void claim(EventListenerTouchOneByOne* listener, int id);
    void dropClaim(EventListenerTouchOneByOne* listener, int id);
    void finishTouch(int id, Vec2 location, bool cancelled);
    // The node's own listeners, or with `recursive` those of its whole subtree, in order of
    // registration.
    std::vector<EventListener*> listenersOf(const Node* node, bool recursive) const;
    void setPausedForTarget(Node* node, bool recursive, bool paused);
    void compact();
    // Retained, in order of registration; a removed one leaves a hole (nullptr) until the list
    // is compacted, so a removal does not search the list.
    std::vector<EventListener*> listeners_;
    size_t holes_ = 0;
    // The listeners registered now. A removal asks here before it touches the listener: a caller
    // may still hold the pointer of one it never retained and that is gone since.
    std::unordered_set<const EventListener*> live_;
    std::vector<std::unique_ptr<Touch>> touches_;
    uint64_t seq_ = 0;
    uint64_t numberings_ = 0;
    // Moves with every registration and removal.
    uint64_t registrations_ = 0;
    // The touch listeners outside a family placed in the order a new touch is offered in, kept
    // while the listeners, the tree and the running scene stay; and the families of the others,
    // in order of their first registered member, each asked where a touch begins.
    std::vector<Placed> singles_;
    Lines singleLines_;
    std::vector<TouchPlaces*> families_;
    bool singlesValid_ = false;
    bool singlesHaveNode_ = false;
    uint64_t singlesRegistrations_ = 0;
    uint64_t singlesTree_ = 0;
    const Node* singlesScene_ = nullptr;
    bool askEveryListener_ = false;
    size_t offered_ = 0;
    // Moves when every listener is removed at once.
    uint64_t clears_ = 0;
    // The touch listeners that hold at least one touch, so that a touch asks only them.
    TouchListeners holders_;
    Touch* touchFor(int id, bool create);
};

}  // namespace engine
