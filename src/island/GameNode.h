// The island layer, inside the island's zoomable scroll view, and the island scene around it:
// sky, background picture, the scroll view with the layer, and the HUD above.
//
// Rules it keeps:
// - The layer lays out the tile map and its eight stage pictures before any object is made, so
//   the map's base grid never holds object marks.
// - Its one-second tick (only when the application root's view mode is 1) steps every live object
//   of the types 0, 2, 1, 3, 5, 9, 11, 12, 2002 and 13 in that order, reading each list's length
//   again after every object; decorations and challenge objects are never ticked.
// - Touches reach it after the objects' own listeners; 0.2 s after it starts it listens for
//   touches and the back key. During a tutorial it refuses every touch except those that place
//   the tutorial's object.
// - Coming back to the foreground, every running timer takes the time spent away at once.
#pragma once

#include <cstdint>

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/types.h"
#include "ui/AlertView.h"

class VELKTiledMap;

class GameNode : public engine::Layer, public engine::ScrollViewDelegate, public AlertViewDelegate {
  public:
    ~GameNode() override;
    // The island scene: sky, background, the layer in its scroll view, the HUD at depth 2. The
    // new layer becomes the application root's current game node and the HUD its current HUD.
    static engine::Scene* createScene();
    static GameNode* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    // Called on the new layer right after the scene switch.
    void gameScenceLoadCompleted();

    void updateProgressBar(float elapsed);
    void callAfterTime(float elapsed);
    void callAfterTimeForAds(float elapsed) { (void)elapsed; }
    void setUpBackGround();
    void removeTankAllObject();
    // The stage picture n (1 to 8) for a local date (month from 1): the snow picture from
    // 14 December to 14 January when the assets hold it.
    static std::string stagePictureName(int n, int month, int day);

    // Input and camera.
    void setTouchEnable();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    static bool isTouchEnable() { return true; }
    // Scrolls so that the layer's point comes to the middle of the view; only a move of more
    // than 200 points unless forced. A negative duration takes the distance at 1500 points a
    // second.
    void setFocusOnPoint(const engine::Vec2& point, float duration, bool force);
    void setScaleWithAnimation(float scale, float duration);
    void stopScrolling();
    void startScrolling();

    // Time away from the game: the timers take it when the game comes back.
    void didEnterBackground();
    void willEnterForeground();

    // Grants. A jigsaw dragon goes free, as an egg, into the first nursery with a free slot;
    // the caller has set the island state to 10, put the dragon's catalogue row first in the
    // pending-placement list and made sure a nursery has a free slot.
    void createObjectFromJigsaw(int index);
    void createNurseryOption();
    // Ends a placing: the island back to normal play, and the grant that started it settled once.
    void resetMove();

    // 1 and 6 open the inventory; 3 is the quit question ("YES" ends the game).
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    std::string getTypeName() const override { return "GameNode"; }

    static constexpr int kQuitAlertTag = 3;

    VELKTiledMap* tiledMap = nullptr;
    bool isDragging = false;
    bool touchMoved = false;
    bool touchOnGhost = false;
    AlertView* quitAlert = nullptr;
    engine::Vec2 ghostTile;
    bool breedPending = false;
    bool todaysOfferPending = false;
    bool todaysOfferFreePending = false;
    bool campaignOfferPending = false;
    bool fromInventory = false;
    bool freeProductPending = false;
    bool adsPackChestPending = false;
    bool jigsawPending = false;
    bool challengePending = false;

    engine::ScrollView* scrollView = nullptr;
    int jigsawId = -1;

  private:
    int64_t backgroundTime_ = 0;
};
