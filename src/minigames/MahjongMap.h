// A second way of choosing a mahjong level: a wide map of four pictures with one marker per level
// along a path. Nothing in the game opens it; the level picker is the screen in use. On opening it
// jumps to the level played last (when there is one) and glides to the unlocked level at 1500
// points a second.
#pragma once

#include <string>

#include "engine/types.h"
#include "ui/StorePanel.h"

namespace engine {
class Event;
class ScrollView;
class Touch;
}  // namespace engine

class MahjongMap : public StorePanel {
  public:
    static MahjongMap* create();
    ~MahjongMap() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadAllLevel();
    // The point of a level on the map, scaled; (0, 0) for a level outside 1 to 20.
    static engine::Vec2 getLocationForLevel(int level);
    void playCallBack(engine::Ref* sender);
    void crossCallBack(engine::Ref* sender);
    void setTouchEnable();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch*, engine::Event*) {}
    void onTouchEnded(engine::Touch*, engine::Event*) {}
    void onTouchCancelled(engine::Touch*, engine::Event*) {}

    std::string getTypeName() const override { return "MahjongMap"; }

    engine::ScrollView* scrollView = nullptr;

  private:
    engine::Vec2 centredOffset(int level) const;
};
