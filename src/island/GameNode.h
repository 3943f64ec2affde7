// The island layer, inside the island's scroll view, and the island scene around it with the HUD
// above. The island world itself comes later; for now the layer reports the player it was built
// for and the camera can be moved to a point.
#pragma once

#include "engine/scene.h"
#include "engine/types.h"
#include "ui/AlertView.h"

namespace engine {
class ScrollView;
}

class GameNode : public engine::Layer, public AlertViewDelegate {
  public:
    ~GameNode() override;
    // The island scene: the layer in its scroll view at depth 1, the HUD at depth 2. The new
    // layer becomes the application root's current game node and the HUD its current HUD.
    static engine::Scene* createScene();
    static GameNode* create();
    bool init() override;
    // Called on the new layer right after the scene switch.
    void gameScenceLoadCompleted();
    // Scrolls so that the layer's point comes to the middle of the view; only a move of more
    // than 200 points unless forced. A negative duration takes the distance at 1500 points a
    // second.
    void setFocusOnPoint(const engine::Vec2& point, float duration, bool force);

    // Any answer to the new-look notice opens the inventory.
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    std::string getTypeName() const override { return "GameNode"; }

    engine::ScrollView* scrollView = nullptr;
};
