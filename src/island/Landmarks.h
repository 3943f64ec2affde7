// The four special buildings (type 13), told apart by their catalogue id: 131 the movie theatre,
// 132 the ship yard, 133 the portal and 134 the tower. They earn nothing and level up nothing;
// selecting one opens the door behind it.
//
// Rules it keeps:
// - A building whose catalogue marks it as not yet available only says so, whatever its id.
// - The theatre puts a movie offer on one habitat or farm able to carry it, drawn uniformly,
//   3 s after it is made; with none able it looks again every 300 s. Only a tap on the offer
//   arms it again (after 300 s); a pending tutorial step at that moment stops the offers until
//   the next tap or island start.
// - The ship yard docks the current order and moves it on with timer slot 0: the fill time, then
//   a six-hour voyage. The ship's 10-s moves away and back take no taps.
// - Bringing the ship back early charges the gems and ends the voyage in one step of the
//   database: a crash in between neither loses the gems nor keeps the ship away.
// - Removing the node stops every timer of the building, the movie offer's included.
#pragma once

#include <memory>
#include <string>

#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class DBOrders;
class DBMyProduct;
class DBProduct;

class SpecialObjects : public Objects, public ButtonCallBackDelegate, public AlertViewDelegate {
  public:
    static constexpr int kMovieTheater = 131;
    static constexpr int kShipYard = 132;
    static constexpr int kPortal = 133;
    static constexpr int kTower = 134;
    // Where the ship sails to and comes back from: beyond the island's edge.
    static constexpr float kFarTileX = 500;
    static constexpr float kFarTileY = 216;
    static constexpr float kShipMoveSeconds = 10;
    static constexpr const char* kVoyage = "6h";

    static SpecialObjects* create(int index);
    // Makes every owned special building, after every other kind of object.
    static void createAll(engine::Node* layer);
    ~SpecialObjects() override;
    using Objects::init;
    bool init(int index) override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void subClassFunction(ObjectProtocolCode code) override;
    void instantshipCastOff();
    void loadShipYard();
    void loadMovieTheaterIcon(float dt);
    // Arms the movie offer to come after that many seconds (a second arming replaces the first).
    void scheduleMovieTheaterIcon(float delay);
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void menuCallBack(engine::Ref* sender) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void addSprite();
    void setTouchEnable();
    void highLightSelf();
    void resetHighLightSelf();
    void setObjectMenu();
    void setSellComponent();
    void sellMySelf();
    void removeObjectMySelf();
    void setMove();

    void addShipSprite();
    void addShipInfo();
    void shipCastOffStart();
    void shipCastOffFinish();
    void shipReturnStart();
    void shipReturnFinish();
    void loadShipMenu();
    void instantShipReturn();

    std::string getTypeName() const override { return "SpecialObjects"; }

    // The building's rows in the application root's lists, at its index (zeros when out of step).
    DBMyProduct* ownedRow() const;
    DBProduct* catalogueRow() const;
    // The ship's position at the dock and beyond the island's edge, in the building's space.
    engine::Vec2 dockPosition() const;
    engine::Vec2 farPosition() const;

    DBMyProduct* activeSpecialObjects = nullptr;
    DBProduct* productInfo = nullptr;
    engine::Sprite* objectSprite = nullptr;
    DBOrders* currentOrder = nullptr;
    engine::Sprite* shipSprite = nullptr;
    engine::Color3B shipOriginalColor{255, 255, 255};
    bool isShipMoving = false;
    // The ship panel stored the cast-off; the bar's end sends the ship off without writing.
    bool castOffStored = false;
    engine::Node* theaterSkeleton = nullptr;

  private:
    void readRows();
    std::string shipImageName() const;
    std::unique_ptr<DBMyProduct> missingOwned_;
    std::unique_ptr<DBProduct> missingInfo_;
};
