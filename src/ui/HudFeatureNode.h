// The score bar's node of one feature (today's offer, lucky gift, piggy bank, the mini-games, the
// daily tasks ...). Each feature is a process-wide node made on first use and added to the score
// bar; its button is switched on once by a settings flag of its own and then moved on and off the
// screen with the rest of the HUD. Until a feature brings its button, the node only remembers
// where the button would be, on screen or off.
#pragma once

#include <string>

#include "engine/node.h"
#include "engine/registry.h"

class DBGoals;

class HudFeatureNode : public engine::Node {
  public:
    bool buttonShown = false;

    // The player's level, 0 before a player row exists.
    static int playerLevel();
    // The first pending tutorial goal, null when none is pending (no goal manager, or an empty
    // tutorial list).
    static const DBGoals* firstTutorialGoal();
    // Its goal type, 0 when no tutorial goal is pending.
    static int tutorialGoalType();
    static bool isFlagOn(const char* key);
    // The visibility flags only ever go from false to true, written without a flush.
    static void setFlagOn(const char* key);
    // The common rule of a feature's button: shown once its flag is on or the player is at
    // level 6 or above (which turns the flag on).
    static bool switchOnFromLevelSix(const char* key);
};

// The slot of one feature node: made on first use, kept alive while the score bars of several
// island scenes come and go, and released at a restart.
template <class T>
class HudFeatureSlot {
  public:
    explicit HudFeatureSlot(const char* name) : name_(name) {}
    T* get() {
        if (!node_) {
            node_ = T::create();
            node_->retain();
            engine::Registry::add(name_, [this] {
                if (node_) node_->release();
                node_ = nullptr;
            });
        }
        return node_;
    }
    T* peek() const { return node_; }
    // Forgets the node (it lives on while others hold it); the next get makes a new one.
    void drop() {
        if (node_) node_->release();
        node_ = nullptr;
    }

  private:
    const char* name_;
    T* node_ = nullptr;
};
