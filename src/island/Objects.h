// The base of every object placed on the island: its identity (type and list index), its footprint
// on the tile map, the command protocol, selection, touches and moving, the five timer slots with
// their bars and button labels, the action icon, and the duration, price, level and icon rules
// every object shares.
//
// Rules it keeps:
// - Every request to an object is a code sent through callSubClassFunction(type, index, code); a
//   type without a list or an index outside it drops the request.
// - One object is selected at a time: selecting sends Deselect to the previous selection (even when
//   it is this object), then Select to this one.
// - A timer slot counts down by one per island tick and is never recomputed from the stored start
//   until it is set again. It ends when it falls below 0 (code 9, lastFinishedSlot set); a slot set
//   already below 0 ends 0.02 s later by an action. A farm hears code 8 once half its time is gone.
// - Texts are the object layer's own formats (the clock counts minutes up to 60 before it shows an
//   hour, unlike the panels' clock).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/label.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/types.h"

class DBGoals;
class DBMyProduct;
class DBProduct;
#include "core/db/DBProductsLevel.h"

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
class Touch;
class Event;
class EventListenerTouchOneByOne;
}  // namespace engine

// What the island asks of an object (callSubClassFunction); each kind of object answers the codes it
// knows and passes over the others.
enum class ObjectProtocolCode : int {
    Select = 1,             // build the button bar, start the highlight blink
    Deselect = 2,           // stop the blink, restore the colour, empty the selection
    Opacity = 3,            // the object's opacity on its main picture
    RebuildButtonBar = 4,   // the button bar again, for the island's present state
    NormalColour = 5,       // the main picture in its own colour
    Red = 6,                // the main picture tinted red (no place for it there)
    Sell = 7,               // credit the sell reward and remove the object
    FarmHalfTime = 8,       // half the farm's time has gone
    TimerFinished = 9,      // a timer slot ended (lastFinishedSlot)
    ActionIconTapped = 10,  // the pending action was tapped
    Remove = 11,            // remove the object without reward
    DropAfterMoving = 12,   // put down after moving
    HabitatCoinTick = 13,   // the island tick's coins of a habitat
};

// One countdown of an object with its bar over the object and its labels on a bar button.
struct TimerSlot {
    int secondsLeft = 0;
    int totalSeconds = 0;
    // The clock second after which the timer has ended (0 before a bar was set): the 1-s tick
    // that ends it may lag the clock by up to a second.
    int64_t endsAt = 0;
    float inverseTotal = 0;
    bool barShown = false;
    bool running = false;
    // Held, so a bar or a menu that went away leaves a node that can still be asked for its parent.
    engine::RefPtr<engine::ProgressTimer> progressBar;
    engine::RefPtr<engine::Sprite> barBackground;
    engine::RefPtr<engine::Label> barTimeLabel;
    int menuButtonIndex = 0;
    engine::RefPtr<engine::Label> menuPriceLabel;
    engine::RefPtr<engine::Label> menuTimeLabel;
    bool menuShown = false;
};

class ButtonCallBackDelegate;
class AlertViewDelegate;

class Objects : public engine::Node {
  public:
    static constexpr int kSlots = 5;

    static Objects* create(int index);
    using engine::Node::init;
    virtual bool init(int index);
    ~Objects() override;

    // The command handler of the object's kind; the base handles nothing.
    virtual void subClassFunction(ObjectProtocolCode code) { (void)code; }

    // ---- dispatch and selection
    // The live objects of a type (2002 the island locks); null for a type without a list.
    static std::vector<Objects*>* objectListForType(int type);
    static void callSubClassFunction(int type, int index, ObjectProtocolCode code);
    void callFunctionSelf(ObjectProtocolCode code);
    static void callFunctionSelectedObject(ObjectProtocolCode code);
    // Closes the panels that must not stay open over a changed selection.
    static void removeSharedPanel();
    void setObjectSelected();
    void setSelectedObjectSelf();
    bool isSelectObjectSelf() const;
    void setGoalTutorial();
    void updateObjectAtIndex(int index) { objectIndex = index; }
    // Takes the object out of its type's live list; every later object moves down one index.
    // The subclass erases its record and catalogue row at the same index.
    void removeFromObjectList();
    // Subclasses tell the tutorial hook whether they are a goal's product.
    virtual bool isGoalProductFound() { return false; }
    virtual bool isGoalListProductFound() { return false; }
    // The farm's linked text, read by the tutorial hook (the farm gives its own).
    virtual std::string linkedProductText() const { return ""; }

    // ---- placement, touch and moving
    engine::Vec2 footprintOrigin() const;
    engine::Size footprintSize() const;
    void setObjectPosition();
    // Also names the object by what and where it is ("habitat-5001@125,143"): its depth and its
    // name both follow its tile.
    void setObjectZOrder();
    void makeRed();
    void makeGreen();
    void setIsLandOption();
    void setPreMoveComponent();
    void setUnderSpriteVisibleTo(bool visible);
    void setUnderSpriteGreen();
    void setUnderSpriteRed();
    void setRedObjectVariable();
    void setMoveComponent();
    void resetMove();
    void menuCallBack(engine::Ref* sender);
    void alertViewCallBack(int alertTag, int buttonIndex);
    // Binds the four touch handlers below to a listener on this node. An object that takes only
    // touches on its picture is found by its place on the island, not asked on every touch.
    void installTouchListener();
    engine::EventListenerTouchOneByOne* touchListener() const { return listener_; }
    // Whether the object takes a touch only on touchPicture() (or on its action icon), and
    // anywhere else only while it is the object being moved: the island then finds it by place.
    virtual bool touchedOnPicture() const { return false; }
    virtual engine::Node* touchPicture() { return nullptr; }
    // Where the object can take a touch may have changed: it and the objects it holds (a
    // habitat's dragons) are placed again before the next touch.
    void touchPlaceChanged();
    void setPosition(const engine::Vec2& p) override;
    using engine::Node::setPosition;
    void setScale(float s) override;
    void setContentSize(const engine::Size& s) override;
    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // The common touch test of the objects: true when this object takes the touch.
    bool touchTest(engine::Touch* touch, engine::Sprite* sprite);
    // Any non-zero byte of the touched pixel is a hit; coordinates wrap around the picture.
    static bool detect_alpha(engine::Node* sprite, const engine::Vec2& world, const std::string& imageFile);
    static bool checkSpriteTouch(engine::Node* sprite, const engine::Vec2& world);
    bool isTiledTouched(const engine::Vec2& tile) const;
    void setFocus(bool always);
    void showArrowSprite();
    void removeArrowSprite();
    static void hightLightSprite(engine::Node* sprite);
    void loadObjectInfo();
    // The object's main picture; subclasses that have one set it.
    engine::Sprite* mainSprite = nullptr;

    // ---- timers, bars and action icons
    void setProgressBar(int start, int duration, int slot, bool showBar);
    void updateProgressBar();
    void updateProgressBarSchudle();
    // Time spent away from the game: every running slot takes the seconds at once, with the
    // tick's end rules.
    void advanceProgressBar(int seconds);
    void loadProgressBar(int slot);
    void removeProgressBar();
    void progressBarTimeFinish(int slot);
    void instantProgressBarAnimation(int slot);
    void loadProgressBarMenuItemInfo(int buttonIndex, int slot, bool showPrice);
    // One watched video takes 600 s off the instant slot: `start` is that timer's stored start,
    // which moves 600 s earlier (or to now - duration - 5 when 600 s or less were left, which
    // finishes the timer); `save` writes the record before the slot moves on.
    void videoCutInstantSlot(int64_t& start, int duration, const std::function<void()>& save);
    int getInstantTimeLeft() const { return slots[static_cast<size_t>(instantSlot)].secondsLeft; }
    // Whether the instant slot's timer has ended by the clock, even when its tick has not run yet:
    // a finish then has nothing left to pay for.
    bool instantSlotEnded() const;
    int getInstantTotalTime() const { return slots[static_cast<size_t>(instantSlot)].totalSeconds; }
    float getInstantProgressBarScaleFactor() const {
        return slots[static_cast<size_t>(instantSlot)].inverseTotal;
    }
    void addAction(int kind);
    void addAction();
    // The breeding lab also takes its egg away.
    virtual void removeAction();
    void loadMovieTheater();
    void loadPriceMenuItemInfo(int buttonIndex, const std::string& price);
    void loadCenterImageMenuButton(int buttonIndex, const std::string& image);
    void loadUpperTextMenuButton(int buttonIndex, const std::string& text);
    void loadUpperTextMenuButtonForProduct(int buttonIndex, const std::string& text);
    void loadCentreTextMenuButton(int buttonIndex, const std::string& text);
    void loadLowerTextMenuButton(int buttonIndex, const std::string& text);
    // The codes that every picture-drawn object answers alike, on its main picture: 2 deselect
    // (the picture back to its colour, the bar's slots and caption gone, the selection emptied),
    // 3 opacity, 5 its own colour, 6 red. False for any other code.
    bool answerPictureCode(engine::Sprite* picture, ObjectProtocolCode code);
    // The bar of an object whose one action runs on a timer (an obstacle's removal, an island's
    // unlock), in island state 1 only: while it runs, the gem finish `instantName` with its price
    // and clock and the video finish `adsName`; before, the start button `startName` with
    // "Level N Requried" below the required level, else the price.
    void loadTimedActionMenu(ButtonCallBackDelegate* delegate, bool running, const std::string& startImage,
                             const std::string& startName, const std::string& instantName,
                             const std::string& adsName, int requiredLevel, int playerLevel,
                             const std::string& price);
    virtual void loadMenuItemInfo(int buttonIndex) { (void)buttonIndex; }
    // Takes the product id, categories and footprint from the object's rows: the stored far corner,
    // the catalogue's two sizes, swapped when the row is rotated.
    void takeRows(const DBMyProduct& record, const DBProduct& product);
    // The main picture from imageName, scaled by the UI scale, centred in a node as wide as the
    // footprint and as high as the picture (scaled, or at its own height); its colour becomes
    // baseColor.
    engine::Sprite* addFootprintPicture(bool scaledHeight);
    // The bar of an object that is only moved and sold: in island state 1 the buttons given (image
    // base name under "Images/Button/", button name), while it is moved "reset" and "set", and in
    // any other state none.
    void loadMoveSellMenu(ButtonCallBackDelegate* delegate,
                          const std::vector<std::pair<std::string, std::string>>& idleButtons);
    // The row at the object's index in one of its type's lists; null when the lists are out of step.
    template <class Row>
    Row* rowAtIndex(const std::vector<std::shared_ptr<Row>>& rows) const {
        if (objectIndex < 0 || static_cast<size_t>(objectIndex) >= rows.size()) return nullptr;
        return rows[static_cast<size_t>(objectIndex)].get();
    }
    // The sell question of a plain object (tag 1, "NO" and "YES"): the first item of its sell
    // reward names the amount, in coins for type 1 and in bucks for any other type. A reward
    // without a type and an amount shows nothing and says so in the log.
    bool showSellQuestion(AlertViewDelegate* delegate, const std::string& name,
                          const std::string& sellReward);
    // The same question for the catalogue product `id`, asked from anywhere.
    static bool showSellQuestion(AlertViewDelegate* delegate, const std::string& name,
                                 const std::string& sellReward, int id);
    // A confirmed move: the drop tile becomes the stored position and the footprint, and the move
    // ends. False, leaving the object moving, while there is no valid drop tile.
    bool storeDropTile(DBMyProduct* record);
    // The end of a plain object: later objects of its type move down one index, its tiles are freed,
    // its row is deleted, its entries leave the three lists of its type, the score bar comes back
    // (with `idleAfter`, the island is idle and nothing selected first) and the node leaves the
    // island. The node lives on to the end of the caller's frame.
    void removeOwnedObject(std::vector<std::shared_ptr<DBMyProduct>>& records,
                           std::vector<std::shared_ptr<DBProduct>>& products, bool idleAfter);
    // The sale of a plain object: its catalogue row's sell reward is credited and the object ends as
    // removeOwnedObject says, in one transaction. Nothing happens while the lists are out of step.
    void sellOwnedObject(std::vector<std::shared_ptr<DBMyProduct>>& records,
                         std::vector<std::shared_ptr<DBProduct>>& products, bool idleAfter);
    // The bar button a plain object answers itself: the name of the pressed button, or empty while
    // a tutorial runs, for a sender that is no node, and for "move" and "reset", which the base
    // takes here.
    std::string ownMenuName(engine::Ref* sender);
    // The end of an object's own picture as the node leaves the island: its callbacks stop, the
    // picture leaves it and is no longer its main picture.
    void dropPicture(engine::Sprite*& picture);

    // ---- tutorial steps and spending reports
    // Whether a tutorial runs: its goal list is not empty.
    static bool tutorialPending();
    // The type of the first pending tutorial goal; 0 when none is pending.
    static int tutorialType();
    // The first running tutorial goal passes the test; false when none runs.
    static bool isTutorialStep(const std::function<bool(const DBGoals*)>& test);
    // When the goal list asked to go to a goal: the request is taken and its goal is tested.
    static bool isGoalListStep(const std::function<bool(const DBGoals*)>& test);
    // The guidance arrow that the goal list put up comes down.
    static void takeDownAssistArrow();
    // "gae" + the capitalised name of the resource + "Spent", for what was bought: the name, id
    // and amount joined by ",", and the amount.
    static void reportSpent(int type, int amount, const std::string& what, const std::string& name, int id);

    // ---- durations, prices, levels, ages and icon names
    static int getStringTimeInSecond(const std::string& text);
    // The first item of a price: its type and amount; false when the text has no two numbers.
    static bool firstItem(const std::string& price, int& type, int& amount);
    static std::string convertTimeToString(int seconds);
    static std::string convertTimeToStringSmall(int seconds);
    static std::string convertTimeToClockString(int seconds);
    static std::string convertTimeToClockMinString(int seconds);
    static std::string convertTimeToStringToInsert(int seconds);
    static int bucksValueOfTime(int seconds);
    // Owned products and workers store four times their level.
    static int getLevelFactor(int level);
    // The stored level factor divided by 4, toward zero: 0 to 3 are an egg.
    static int getProductLevel(const DBMyProduct* row);
    static int getCollectCoinAmount(const DBProduct* product, int level);
    // Age index of a dragon level: 1-3 young (0), 4-6 (1), anything else adult (2).
    static int getAgeValue(int level);
    static int getAgeValue(const DBMyProduct* owned);
    // "a", "b" or "c" for ages 0, 1 and 2; "b" for anything else.
    static std::string getAgeSuffix(int age);
    static std::string getIconName(int productId);
    // The icon picture of a catalogue product (folder included), at the adult stage for a dragon.
    static std::string getIconName(const DBProduct* product);
    // The icon at an age stage; only dragons have one per stage.
    static std::string getIconName(const DBProduct* product, int stage);
    static std::string getIconName(const DBProduct* product, const DBMyProduct* owned);
    static std::string getEggName(int productId);
    static bool isProductElemntId(const DBProduct* product, int elementId);
    static bool isProductElemntId(const DBProduct* product, const std::string& elementIds);
    const DBProductsLevel* getLevelForLevel(int level) const;
    bool isUpdatePossible() const;
    std::string getUpdatePrice() const;
    int getUpdateTime() const;

    std::string getTypeName() const override { return "Objects"; }

    int objectIndex = 0;
    int objectType = 0;
    std::string imageName;
    int productId = 0;
    int mainCategoryId = 0;
    int categoryId = 0;
    engine::Rect tileRect;  // origin: the footprint's tile with the largest coordinates
    engine::Color3B baseColor{0, 0, 0};
    bool touchMoved = false;
    engine::Node* arrowSprite = nullptr;
    bool isLocked = false;
    bool isMovable = false;
    engine::Vec2 dragTile;
    engine::Vec2 dropTile;
    int objectOpacity = 255;
    std::array<std::array<engine::Sprite*, 20>, 20> underTileSprites{};
    engine::Node* captionNode = nullptr;
    engine::Label* captionNameLabel = nullptr;
    engine::Label* captionLevelLabel = nullptr;
    int lastFinishedSlot = 0;
    std::array<TimerSlot, kSlots> slots{};
    engine::Sprite* actionSprite = nullptr;
    int actionKind = 0;
    int instantSlot = 0;
    std::vector<std::unique_ptr<DBProductsLevel>> levelRows;
    int currentLevel = 0;

  private:
    void endSlot(size_t slot);
    void stepSlots(int seconds);
    // The hidden marks under the tiles, made at the places setPreMoveComponent worked out for
    // them; nothing when they are made already or none are waiting.
    void makeWaitingMarks();
    engine::EventListenerTouchOneByOne* listener_ = nullptr;
    // Where each mark under the tiles goes (column by column), kept until a move first shows them:
    // a big island has thousands of them and moves few objects.
    std::vector<engine::Vec2> waitingMarks_;
    int waitingColumns_ = 0;
    int waitingRows_ = 0;
};
