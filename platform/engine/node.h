// The scene-graph node. Plain nodes are anchored at their corner (anchor (0, 0)); children draw
// in z order, then in order of addition (equal z: the later one on top).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

class Action;
class Scene;
class Touch;
class EventListener;

class Node : public Ref {
  public:
    Node();
    static Node* create();
    ~Node() override;
    virtual bool init();

    // Tree.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return parent_; }
    // Children in draw order (z, then order of addition).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    // A '/'-separated path of names below this node; each step searches the whole subtree
    // breadth-first when it starts with "//", otherwise the direct children.
    Node* findByPath(const std::string& path) const;
    // First node of that name anywhere below this node (breadth-first), or null.
    Node* findDescendant(const std::string& name) const;
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    bool isRunning() const { return running_; }
    Scene* getScene() const;

    // Life cycle.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, timers and listeners of this node and all its children.
    virtual void cleanup();

    // Transform.
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& s);
    // Virtual so that a node whose content is another node's (a scroll view's container) answers
    // the same whichever type the caller holds.
    virtual const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    virtual void setScaleX(float s) { scaleX_ = s; }
    virtual void setScaleY(float s) { scaleY_ = s; }
    // The uniform scale; when x and y differ, x.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    // Parent space <- node space.
    Affine getNodeToParentTransform() const;
    // World space <- node space.
    Affine getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    // A touch's location (window space) in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // Look.
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    // The opacity as drawn: cascaded from ancestors that cascade their opacity.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Identity.
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setUserData(void* d) { userData_ = d; }
    void* getUserData() const { return userData_; }

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers. A key names the callback; scheduling the same key again replaces the timer and
    // counts its interval from now. `repeat` is the number of firings after the first.
    using TimerCallback = std::function<void(float)>;
    void schedule(TimerCallback cb, const std::string& key);  // every frame
    void schedule(TimerCallback cb, float interval, const std::string& key);
    void schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(TimerCallback cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // The per-frame update() of a subclass.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // Pausing stops this node's actions, timers and touch listeners until resume(); timers,
    // actions and listeners the node gets while paused wait for the resume too.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // Moves whenever any tree changes its shape or its drawing order (a child added or removed, a
    // z order changed, a node entering or leaving the running scene), so that what is worked out
    // from the order of the running scene can be kept until it moves.
    static uint64_t treeVersion() { return treeVersion_; }

    // Order of traversal for drawing: children below z 0, the node, then the rest.
    void visitInDrawOrder(const std::function<void(Node*)>& fn);

    // For the scene dump: a type name and extra text (texture file, label text, ...).
    virtual std::string getTypeName() const { return "Node"; }
    virtual std::string describe() const { return ""; }

  protected:
    void sortChildrenIfNeeded() const;
    virtual void onChildrenChanged() {}

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    bool running_ = false;
    Vec2 position_;
    Vec2 anchor_;
    bool ignoreAnchor_ = false;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool cascadeColor_ = false;
    std::string name_;
    int tag_ = -1;
    void* userData_ = nullptr;
    bool paused_ = false;

  private:
    static inline uint64_t treeVersion_ = 0;
    friend class ActionManager;
    friend class EventDispatcher;
    // The action manager's entry of this node while it has actions, so that pausing and resuming
    // a node (every enter and exit) finds it without a lookup.
    const void* actionOwner_ = nullptr;
    void* actionEntry_ = nullptr;
    // The scene-graph listeners registered on this node, in order of registration (the
    // dispatcher owns them).
    std::vector<EventListener*> eventListeners_;
};

// Creates T with T::init() as the game's create() functions do.
template <class T>
T* createNode() {
    return createWith<T>();
}

}  // namespace engine
