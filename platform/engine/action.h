// Action base classes and the action manager. The concrete actions are in actions.h.
//
// Rules:
// - an action started at time t (the time of the frame it is started in, or of the last frame
//   when started between frames, from a touch handler say) ends at the first frame at or after
//   t + its duration, wherever it was started, as a timer of the same length does: it is stepped
//   from the next frame on, and every step, the first included, adds the frame's time;
// - an interval action ends exactly on its end value when its time is up (update(1) runs last);
// - instant actions complete in the step that reaches them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    // Progress from 0 to 1.
    virtual void update(float t) {}
    virtual bool isDone() const = 0;
    virtual Action* clone() const = 0;
    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* t) { target_ = t; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

  protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;

  protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
  public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;

  protected:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;

  protected:
    bool done_ = false;
};

// Runs the actions of every node, once per frame after the timers. A frame's step costs the
// running actions and nothing more: each target's entry is found once per frame.
class ActionManager {
  public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAllActions();
    // Opens a frame: the actions running now are the ones its update steps; those started later
    // in the frame (by a timer or a posted task) wait for the next one.
    void beginFrame();
    void update(float dt);

  private:
    struct Entry {
        Node* node = nullptr;          // retained while it has an entry
        std::vector<Action*> actions;  // retained; null where one was removed during a frame
        bool paused = false;
        // Set when actions are added while a frame runs: the frame steps the first `ready`.
        uint64_t readyFrame = 0;
        size_t ready = 0;
        // Order of the first action, so that frames are deterministic.
        uint64_t serial = 0;
        Entry* prev = nullptr;
        Entry* next = nullptr;
        bool holed = false;  // listed in holed_
        size_t slot = 0;     // index in entries_
    };
    void removeByTag(int tag, Node* target, bool all);
    Entry* find(const Node* target) const;
    void unlink(Entry* e);
    // Entries stay where they are while a frame runs, however many targets are added. Those of
    // targets whose actions all ended are kept for the next targets, with their lists' room.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_;
    // The entries in order of their first action; a frame ends at the last one it began with.
    Entry* head_ = nullptr;
    Entry* tail_ = nullptr;
    Entry* lastReady_ = nullptr;
    uint64_t serials_ = 0;
    // Entries that lost an action since the lists were last compacted: a frame where a few
    // actions end tidies those few, whatever the island holds.
    std::vector<Entry*> holed_;
    void stopAndRelease(Entry* e, Action*& slot);
    uint64_t frame_ = 0;
    bool frameOpen_ = false;
    bool updating_ = false;
};

}  // namespace engine
