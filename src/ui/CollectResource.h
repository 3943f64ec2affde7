// The swarm of ten spinning resource icons that flies from where a reward was collected to its
// counter on the score bar, fading out on arrival. The caller creates it, adds it to the island
// layer, a panel or the HUD, and forgets it: it removes itself once its last icon is gone. It only
// shows the gain; crediting it is the caller's work.
//
// Timing: the icons leave 0.05 s apart from 0.05 s on, each flies 1 s and fades for 0.25 s from
// 1.01 s after its start, so the swarm is over about 1.75 s after it began. A free spin (type -1)
// shows a rising "+1 Spin" for one second instead. A swarm whose icon file does not exist shows
// nothing and removes itself at the first icon.
#pragma once

#include <string>

#include "engine/node.h"
#include "engine/types.h"

namespace engine {
class Sprite;
}

class DBChallenge;
class DBChallengeResources;

class CollectResource : public engine::Node {
  public:
    static constexpr int kIconCount = 10;
    // The type a challenge resource flies as: none of the score bar's counters.
    static constexpr int kChallengeType = 99;

    // From `from` (in the parent's space, where the node places itself) to the counter of the type.
    static CollectResource* create(int type, const engine::Vec2& from);
    // From `from` to `to`, both in the parent's space; the node stays at (0, 0).
    static CollectResource* create(int type, const engine::Vec2& from, const engine::Vec2& to);
    static CollectResource* create(const DBChallenge* challenge, const DBChallengeResources* resource,
                                   const engine::Vec2& from);

    using engine::Node::init;
    virtual bool init(int type, const engine::Vec2& from);
    virtual bool init(const DBChallenge* challenge, const DBChallengeResources* resource,
                      const engine::Vec2& from);
    virtual bool init(int type, const engine::Vec2& from, const engine::Vec2& to);

    void addAnimation();
    void addEndAnimation();
    void addResourceSprite();
    void addEndResourceSprite();
    void fadeOut(int index);
    void removeSprite(int index);

    // The icon of a resource type: the experience star for 0, "r-<type>.png" otherwise.
    static std::string iconImageForType(int type);

    std::string getTypeName() const override { return "CollectResource"; }

    int type = 0;
    std::string iconImage;
    engine::Vec2 from;
    engine::Vec2 to;
    int iconCount = 0;
    int iconsLeft = 0;
    engine::Sprite* icons[kIconCount] = {};
    // The bend of each icon's curve: its second control point less its start.
    engine::Vec2 iconBends[kIconCount];

  private:
    // Launches icon iconCount, starting at `start` with that scale and flying to `target` (in
    // the node's space); false when the icon file does not exist.
    bool launchIcon(const engine::Vec2& start, float iconScale, float zoom, const engine::Vec2& target);
    void removeSelf();
};
