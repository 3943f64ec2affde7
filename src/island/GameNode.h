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
// - Placing (island state 3) shows one ghost at a time; a drag never confirms its place, "set" or a
//   plain tap on a valid place does, and a place that is not valid cannot be confirmed.
// - A new object's rows and its charge are written in one transaction, never held across the
//   ghost's wait or a notice; the rows come first when an object is placed, the charge first when
//   it is sent to the inventory.
// - Every placing and grant ends in resetMove, which leaves the island in state 1 and settles the
//   grant once; a grant that gave nothing is dropped unsettled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/types.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class VELKTiledMap;
class DBProduct;
class GameApplication;
class GameHud;
namespace engine {
class Sprite;
}

class GameNode : public engine::Layer,
                 public engine::ScrollViewDelegate,
                 public AlertViewDelegate,
                 public ButtonCallBackDelegate {
  public:
    ~GameNode() override;
    // The island scene: sky, background, the layer in its scroll view, the HUD at depth 2. The
    // new layer becomes the application root's current game node and the HUD its current HUD.
    static engine::Scene* createScene();
    static GameNode* create();
    bool init() override;

    // ---- the layer built a part at a time (see IslandSceneBuild)
    struct InParts {};
    // The layer with its tile map and stage pictures, and no object yet.
    static GameNode* createInParts();
    bool init(InParts);
    // Makes at most `budget` more of the island's objects, in the order init makes them; true
    // once every object is made.
    bool buildObjects(size_t budget);
    // What init does once the objects are made: the placing answers, the first timers, the
    // volumes and the reminders.
    void finishInit();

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

    // ---- placing a new object
    // Starts placing the first row of the pending-placement list: on the map a ghost of it on the
    // first free place near the screen centre with "reset" and "set" buttons (island state 3); in
    // states 10, 11 and 13, and 14 for an egg or a dragon, no ghost (the caller goes on to
    // createObject).
    void createObjectInit();
    // The first valid place for a footprint, searched in growing squares around the middle of the
    // screen (lowest row first, each row from the left); else the tile under the screen centre.
    engine::Vec2 getBlankPointForTileSize(const engine::Size& size) const;
    // Whether a footprint whose largest corner is at `tile` lies on the map on free land.
    bool isPlaceValid(const engine::Vec2& tile, const engine::Size& size) const;
    // The ghost picture of a product by its main category (8 and 5 before the builder's hut).
    static std::string ghostPictureFor(int mainCategory, int categoryId, int productId);
    // "reset" ends placing; "set" confirms a valid place. During a tutorial only "set" works, and
    // only while the tutorial places its object.
    void menuCallBack(engine::Ref* sender) override;
    // Writes the rows, charges the price, reports the goals and makes the live object. The rows
    // and the charge are one transaction, so that a crash leaves both or neither.
    void createObject();
    // Ends every placing: the ghost goes, the island returns to state 1, and each grant that
    // started it is settled once (its flag is cleared after).
    void resetMove();
    // Inside the step that stores a granted object: what the grant settles is recorded with it
    // (today's offer taken, a challenge's component and a puzzle completed by their dragon).
    void recordGrantInStep();
    // A hatched dragon tapped into a habitat, an egg ended on a nursery: the three steps at once.
    void createProductHabitat();
    void createProductNursery();
    void setUnderSpriteRed();
    void setUnderSpriteGreen();
    void setCreateRedObject();
    bool isTiledTouched(const engine::Vec2& tile) const;
    // On a valid place: createObject, then resetMove.
    void setMove();

    // ---- records and price of a new object
    // The new object's my_product row (and a hatched dragon's my_fighter row), the breeding that
    // made an egg deleted, and the lists rebuilt.
    void createObjectDatabase();
    // The price by the first rule that applies, charged with one analytics event per item, and
    // the object's experience.
    void createObjectResource();
    // The price createObjectResource charges, and whether the object is free.
    std::string priceForPendingObject(bool& free) const;
    // The worker that comes with a builder's hut.
    void createBuilder();
    // The nicknames of second and later copies of a dragon.
    static const std::vector<std::string>& nicknames();

    // ---- granting objects
    // The nursery road: the first nursery with a free slot takes the egg or dragon (the caller has
    // set state 10, or 14 for an inventory item). With no free slot nothing is written and the
    // grant is dropped unsettled. True when the object went in.
    bool createNurseryOption();
    // The inventory road: the object becomes an inventory item (price first, then the row); the
    // first such item of a run is announced.
    void createObjectSentToInventory();
    void createTodaysOfferOption(bool toInventory);
    void createTodaysOfferOptionFree(bool toInventory);
    void createCampaignOfferOption(bool toInventory);
    void createChallengeOption(int challenge, int component, int extra, bool toInventory);
    void createBreedOption(int labIndex);
    // A jigsaw dragon goes free, as an egg, into the first nursery with a free slot.
    void createObjectFromJigsaw(int index);
    // A product of the in-app collection, or a watch-ads chest's dragon: into a nursery when it
    // is an egg and a slot is free, else into the inventory.
    void createFreeProduct(int productId);
    void createObjectFromAdsPackChest(const std::string& chestId);
    // Takes the inventory item at that index out: eggs and dragons through a nursery, every other
    // object placed by the player with a ghost. Free; the item leaves the inventory only once the
    // object is made.
    void createObjectFromInventory(int index);
    // Highlights the habitats that can take the pending dragon and shows a "reset" bar.
    void createProHabitatOption();
    void createCropOption();
    void createProHabitatFeedOption();

    // 1 and 6 open the inventory; 3 is the quit question ("YES" ends the game).
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    std::string getTypeName() const override { return "GameNode"; }

    static constexpr int kQuitAlertTag = 3;

    VELKTiledMap* tiledMap = nullptr;
    bool isDragging = false;
    bool touchMoved = false;
    bool touchOnGhost = false;
    AlertView* quitAlert = nullptr;
    int pendingProductId = 0;
    int pendingMainCategory = 0;
    std::shared_ptr<DBProduct> pendingProduct;
    std::string ghostImageName;
    engine::Size ghostSize;
    engine::Node* ghostNode = nullptr;
    engine::Sprite* ghostSprite = nullptr;
    // The corner tile with the largest coordinates; (-1, -1) while the place is not valid.
    engine::Vec2 ghostTile;
    engine::Color3B ghostColor{0, 0, 0};
    // Column i, row j from the footprint's smallest corner.
    std::array<std::array<engine::Sprite*, 20>, 20> underTileSprites{};
    bool breedPending = false;
    int breedLabIndex = -1;
    bool todaysOfferPending = false;
    bool todaysOfferFreePending = false;
    bool campaignOfferPending = false;
    bool fromInventory = false;
    bool freeProductPending = false;
    bool adsPackChestPending = false;
    bool jigsawPending = false;
    bool challengePending = false;
    int inventoryIndex = -1;
    std::string adsPackChestId;
    int jigsawId = -1;
    int challengeIndex = -1;
    int challengeComponentIndex = -1;
    int challengeExtra = -1;

    engine::ScrollView* scrollView = nullptr;

  private:
    // Clears every grant flag without settling it: the grant gave nothing.
    void dropGrant();
    // The ghost depth on a valid place.
    int ghostDepth() const;
    // A free product or a chest's dragon: into a nursery when it can, else into the inventory.
    void grantProduct(int productId);
    void showSingleResetBar();

    int64_t backgroundTime_ = 0;
    // The key of the row the current createObject wrote; 0 before it wrote one.
    int newRowId_ = 0;
    // Where buildObjects goes on: the kind of object, and how many of that kind are made.
    static constexpr int kObjectKinds = 9;
    int objectKind_ = 0;
    size_t objectsMade_ = 0;
    // The challenge whose dragon was stored is over: its running set is rebuilt once resetMove
    // settles the grant.
    bool challengeCompleted_ = false;
};

// The island scene built over several frames, so that no frame of the loading scene builds all of
// it: the scene with its sky, its background, the layer's tile map and a first batch of objects;
// then the other objects a batch a part; then the layer's timers, its scroll view and the HUD;
// then the goals.
//
// Rules it keeps:
// - Each part runs whole in the call that builds it: no transaction, read snapshot or memo of
//   the catalogue lives from one part into the next.
// - Until the last part the scene is not running: nothing of it shows, and its timers and actions
//   wait. It is handed over whole; the effects come in the order one build in one frame has them.
// - The build holds the scene (and the layer until the scroll view takes it); a build given up
//   half way releases what it made.
class IslandSceneBuild {
  public:
    // Objects a part makes: on the big island a hundred habitats and dragons are about 3 M
    // instructions, a hundred decorations well under 1 M.
    static constexpr size_t kObjectsPerPart = 100;
    explicit IslandSceneBuild(size_t objectsPerPart = kObjectsPerPart);
    ~IslandSceneBuild();
    IslandSceneBuild(const IslandSceneBuild&) = delete;
    IslandSceneBuild& operator=(const IslandSceneBuild&) = delete;

    // Builds the next part; true once the scene is whole.
    bool buildNextPart();
    bool whole() const { return part_ == Part::Done; }
    // The scene being built (null before the first part), held by the build while it lives.
    engine::Scene* scene() const { return scene_; }

  private:
    enum class Part { Background, Objects, Layer, Hud, Goals, Done };
    // Builds the part it is at and moves on to the next.
    void buildPart(GameApplication* a);
    Part part_ = Part::Background;
    size_t objectsPerPart_;
    engine::Scene* scene_ = nullptr;
    GameNode* layer_ = nullptr;
    GameHud* hud_ = nullptr;
};
