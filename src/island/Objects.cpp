/*
 * Gives the island's objects their common behaviour: selection, touch and moving, timers, button
 * menus, sale, and the rules for times, prices, levels and icon names. Orders travel as
 * ObjectProtocolCode values, which are sent to a type and an index, looked up in the application
 * root's lists and answered by the subclass found there. The objects share the root's touchMode (1
 * when idle, 7 while one is moved), selectedObjectIds and objectTouchTaken, so the order in which
 * these are written matters. A timer slot is filled by setProgressBar, counted down by stepSlots
 * and closed by endSlot, which sends TimerFinished. The object lists and the row lists are matched
 * by index and must lose the same entry together.
 */
#include "island/Objects.h"

#include <cxxabi.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "bridges/VELKFirebaseManager.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBProductsLevel.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StoredNumbers.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "goals/Goal.h"
#include "goals/GoalAssistAnimation.h"
#include "goals/GoalPanel.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/Landmarks.h"
#include "island/ObjectPlaces.h"
#include "island/VELKTiledMap.h"
#include "panels/FarmProductList.h"
#include "ui/AlertView.h"
#include "ui/SettingsPanel.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"
#include "ui/VELKMenu.h"
#include "ui/VELKScoreBar.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// Without an application root this gives 0, which is neither idle (1) nor moving (7), so the menus
// built from it stay empty.
int state() {
    return app() ? app()->touchMode : 0;
}

std::string twoDigits(int v) {
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

// A timer counts down to -1 before it ends, and its label is written at that point too, so
// negative seconds are shown as 00.
std::string secondsPart(int t) {
    return t < 0 ? "00" : twoDigits(t);
}

const char* kActionFolder = "Images/Action/";

}  // namespace

Objects* Objects::create(int index) {
    return engine::createWith<Objects>(index);
}

// ObjectPlaces holds plain pointers, so an object that may have joined it has to be taken out
// before its memory goes. An object without a listener never joined.
Objects::~Objects() {
    if (listener_) ObjectPlaces::shared().forget(this);
}

// Puts the slots and the touch state back to their resting values. Subclasses call this before
// they fill in the type, the rows and the picture.
bool Objects::init(int index) {
    if (!Node::init()) return false;
    objectIndex = index;
    for (TimerSlot& slot : slots) {
        slot.barShown = false;
        slot.running = false;
        slot.menuShown = false;
    }
    touchMoved = false;
    isMovable = false;
    isLocked = false;
    actionKind = 0;
    instantSlot = 0;
    return true;
}

// ---- dispatch and selection

std::vector<Objects*>* Objects::objectListForType(int type) {
    GameApplication* a = app();
    if (!a) return nullptr;
    // These numbers are the objectType values used throughout for dispatch and selection. A type
    // not named here has no list, and its codes are dropped by the caller.
    switch (type) {
        case 0:
            return &a->otherObjects;
        case 1:
            return &a->farmObjects;
        case 2:
            return &a->productionObjects;
        case 3:
            return &a->habitatObjects;
        case 5:
            return &a->dragonObjects;
        case 8:
            return &a->decorObjects;
        case 9:
            return &a->obstacleObjects;
        case 11:
            return &a->nurseryObjects;
        case 12:
            return &a->breedLabObjects;
        case 13:
            return &a->specialObjects;
        case 2002:
            return &a->islandLockObjects;
        default:
            return nullptr;
    }
}

// A negative index, an index past the end, an unknown type or an empty entry is passed over in
// silence, so callers may send a code to a selection that no longer exists.
void Objects::callSubClassFunction(int type, int index, ObjectProtocolCode code) {
    if (index < 0) return;
    // Challenges are kept in a list of their own, which objectListForType does not give.
    if (type == 2003) {
        GameApplication* a = app();
        if (a && static_cast<size_t>(index) < a->challengeObjects.size() &&
            a->challengeObjects[static_cast<size_t>(index)])
            a->challengeObjects[static_cast<size_t>(index)]->subClassFunction(code);
        return;
    }
    std::vector<Objects*>* list = objectListForType(type);
    if (!list || static_cast<size_t>(index) >= list->size()) return;
    if (Objects* object = (*list)[static_cast<size_t>(index)]) object->subClassFunction(code);
}

// Takes the object out only when the entry at its index really is this object, so a second call
// cannot remove a neighbour.
void Objects::removeFromObjectList() {
    std::vector<Objects*>* list = objectListForType(objectType);
    if (!list || objectIndex < 0 || static_cast<size_t>(objectIndex) >= list->size() ||
        (*list)[static_cast<size_t>(objectIndex)] != this)
        return;
    list->erase(list->begin() + objectIndex);
    // The later objects move down by one and have to be told, as they find their rows and receive
    // their codes by index. With five objects and index 2 removed, those at 3 and 4 become 2 and
    // 3.
    for (size_t i = static_cast<size_t>(objectIndex); i < list->size(); ++i)
        if ((*list)[i]) (*list)[i]->updateObjectAtIndex(static_cast<int>(i));
}

// Sends the code through the lists rather than straight to this object. It therefore arrives only
// while objectType and objectIndex lead back here, which has to hold before the first code is
// sent.
void Objects::callFunctionSelf(ObjectProtocolCode code) {
    if (code == ObjectProtocolCode::Deselect) removeSharedPanel();
    callSubClassFunction(objectType, objectIndex, code);
}

// The same for whichever object is selected. With fewer than two numbers in selectedObjectIds
// nothing is selected and the code goes nowhere, though the panels are still closed on Deselect.
void Objects::callFunctionSelectedObject(ObjectProtocolCode code) {
    if (code == ObjectProtocolCode::Deselect) removeSharedPanel();
    GameApplication* a = app();
    if (!a || a->selectedObjectIds.size() < 2) return;
    callSubClassFunction(a->selectedObjectIds[0], a->selectedObjectIds[1], code);
}

// Closes what may lie over the island when the selection changes: the farm product list, the
// settings, the goal panel and the goal's assist arrow.
void Objects::removeSharedPanel() {
    if (FarmProductList::sharedManager()) FarmProductList::removeFarmProductList();
    if (SettingsPanel* settings = SettingsPanel::sharedManager()) settings->removeSettingsPanel();
    if (GoalPanel::sharedManager()) GoalPanel::removeGoalPanel();
    takeDownAssistArrow();
}

// Moves the selection to this object. Selecting the one already selected runs Deselect and Select
// again, which builds its menu and highlight afresh.
void Objects::setObjectSelected() {
    removeSharedPanel();
    GameApplication* a = app();
    // The old object must be deselected before the new ids are stored, because answering Deselect
    // empties selectedObjectIds. The other way round, the new selection would be wiped.
    if (a && a->selectedObjectIds.size() >= 2)
        callSubClassFunction(a->selectedObjectIds[0], a->selectedObjectIds[1], ObjectProtocolCode::Deselect);
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->hideMovingScoreBar();
    // Stored before Select is sent, so that the code that builds the menu already finds this
    // object selected.
    setSelectedObjectSelf();
    callFunctionSelf(ObjectProtocolCode::Select);
    setGoalTutorial();
}

void Objects::setSelectedObjectSelf() {
    GameApplication* a = app();
    if (!a) return;
    a->selectedObjectIds.clear();
    a->selectedObjectIds.push_back(objectType);
    a->selectedObjectIds.push_back(objectIndex);
}

bool Objects::isSelectObjectSelf() const {
    GameApplication* a = app();
    return a && a->selectedObjectIds.size() >= 2 && a->selectedObjectIds[0] == objectType &&
           a->selectedObjectIds[1] == objectIndex;
}

// Points the goal's arrow at the menu button that the current goal asks for, once this object is
// selected. A tutorial goal comes before the goal picked from the list; with neither, nothing
// happens.
void Objects::setGoalTutorial() {
    Goal* goal = Goal::sharedManager();
    if (!goal) return;
    const DBGoals* current = nullptr;
    if (!goal->tutorialGoals.empty())
        current = goal->currentTutorialGoal();
    else if (goal->listGoal)
        current = goal->listGoal->goalInfo.get();
    if (!current) return;
    const int type = current->goal_type;
    // atoi gives 0 for an empty text or one without digits as well, so all of these count as
    // nothing linked.
    const bool linkedZero = std::atoi(linkedProductText().c_str()) == 0;
    // A target of -1 means that no goal type matched. restart marks the habitat case in which the
    // arrow keeps its earlier target and only its animation is started again.
    int target = -1;
    bool restart = false;
    // Each pair of object type and goal type has its own target. A farm with goal type 31, for
    // example, gets 13 while nothing is linked to it and 6 otherwise; a breeding lab with goal
    // type 52 gets 4 or 13 by the same test.
    switch (objectType) {
        case 1:
            if (type == 31) target = linkedZero ? 13 : 6;
            if (type == 32) target = 0;
            if (type == 33) target = linkedZero ? 0 : 8;
            if (type == 35) target = 8;
            break;
        case 3:
            if (type == 12)
                target = 13;
            else if (type == 13)
                target = 12;
            else if (type == 41)
                target = 9;
            else
                restart = true;
            break;
        case 9:
            if (type == 61) target = 14;
            if (type == 62) target = 8;
            break;
        case 11:
            target = 6;
            break;
        case 12:
            // A breeding lab subclass that holds a breeding points the player at its result.
            if (type >= 51 && type <= 54) target = linkedZero ? 4 : 13;
            break;
        default:
            return;
    }
    if (target < 0 && !restart) return;
    // The arrow is left alone unless this object is the one the tutorial goal or the list goal is
    // about.
    if (!isGoalProductFound() && !isGoalListProductFound()) return;
    removeArrowSprite();
    if (target >= 0) goal->arrowTarget = target;
    goal->setAnimation();
}

// ---- placement, touch and moving

engine::Vec2 Objects::footprintOrigin() const {
    // tileRect.origin is the footprint's highest tile on both axes, and the footprint runs down
    // from it. An object at (60,66) of size 4 by 3 covers columns 57 to 60 and rows 64 to 66, so
    // this gives (57,64).
    return engine::Vec2(tileRect.origin.x - tileRect.size.width + 1,
                        tileRect.origin.y - tileRect.size.height + 1);
}

engine::Size Objects::footprintSize() const {
    return tileRect.size;
}

void Objects::setObjectPosition() {
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    engine::Vec2 p = map->positionForTileLocation(tileRect.origin);
    // Shifts the object left by half the width of its tiles, as its place is counted from the
    // origin tile. With a size of 4 and tiles 64 wide the shift is 128.
    p.x -= tileRect.size.width * map->tileWidth / 2;
    setPosition(p);
}

namespace {

// "habitat" for a Habitat: the class, lower case, without its namespace.
std::string kindOfType(const char* raw) {
    int status = 0;
    // The demangled text is allocated with malloc and belongs to the caller, hence the free below.
    // On failure the pointer is null, which free accepts, and the kind falls back to "object".
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string kind = status == 0 && demangled ? demangled : "object";
    std::free(demangled);
    if (const size_t colons = kind.rfind("::"); colons != std::string::npos) kind = kind.substr(colons + 2);
    for (char& c : kind)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The cast to unsigned char above is needed because tolower is undefined for negative values,
    // which a plain char may hold.
    return kind;
}

// Worked out once per kind of object: every object of a big island is named at its start.
const std::string& kindOf(const Objects& object) {
    // Keyed by the object's actual class, since typeid on a reference to a class with virtual
    // methods looks at the object itself. The reference handed out stays valid when the map grows.
    static std::unordered_map<std::type_index, std::string> kinds;
    const std::type_index type(typeid(object));
    auto it = kinds.find(type);
    if (it == kinds.end()) it = kinds.emplace(type, kindOfType(type.name())).first;
    return it->second;
}

}  // namespace

void Objects::setObjectZOrder() {
    // "habitat-3001@60,66": written in one piece, as each object of a big island is named.
    const std::string& kind = kindOf(*this);
    std::string name;
    // Room for the kind, three numbers of at most 11 characters and three separators, 36 in all,
    // so the name grows without a second allocation.
    name.reserve(kind.size() + 40);
    auto appendNumber = [&name](int value) {
        char digits[16];
        const char* written = std::to_chars(digits, digits + sizeof digits, value).ptr;
        name.append(digits, static_cast<size_t>(written - digits));
    };
    name.append(kind);
    name += '-';
    appendNumber(productId);
    name += '@';
    appendNumber(static_cast<int>(tileRect.origin.x));
    name += ',';
    appendNumber(static_cast<int>(tileRect.origin.y));
    setName(name);
    // The depth is the sum of the coordinates of the footprint's middle, so objects further along
    // either axis are drawn in front. At (60,66) with a size of 4 by 4 it is 66 + 58 - 2 = 122.
    const float depth =
        tileRect.origin.y + (tileRect.origin.x - tileRect.size.width / 2) - tileRect.size.height / 2;
    // A parent has to hear of the new order to sort its children again. Before the object has a
    // parent, storing the order is enough.
    if (getParent())
        getParent()->reorderChild(this, static_cast<int>(depth));
    else
        setLocalZOrder(static_cast<int>(depth));
}

// Marks the footprint's tiles as occupied. Types 9 and 2001 write tile id 2 themselves, while the
// other types leave the choice to the map, so objectType has to be set before this is called.
void Objects::makeRed() {
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    if (objectType == 9 || objectType == 2001)
        map->setGameTileGID(2, footprintOrigin(), footprintSize());
    else
        map->setGameTileGIDRedObject(footprintOrigin(), footprintSize());
}

// The counterpart of makeRed: gives the footprint tile id 1, as is also done when the object is
// lifted for a move.
void Objects::makeGreen() {
    VELKTiledMap::sharedManager()->setGameTileGID(1, footprintOrigin(), footprintSize());
}

// isLocked is decided by the origin tile alone. While it is set, onTouchBegan refuses touches on
// the object.
void Objects::setIsLandOption() {
    makeRed();
    isLocked = VELKTiledMap::sharedManager()->isIsLandLockedTilePosition(tileRect.origin);
}

namespace {

const std::string kUnderTilePicture = "Images/TiledMap/object-under-set.png";

// A hidden green mark under one tile of a moved object.
engine::Sprite* makeUnderTileMark(float scale) {
    engine::Sprite* mark = engine::Sprite::create(kUnderTilePicture);
    mark->setScale(scale);
    mark->setColor(engine::Color3B::GREEN);
    mark->setVisible(false);
    return mark;
}

}  // namespace

// Makes the object movable and settles where the marks under its tiles belong. It may be called
// again after the object has moved: marks already made are put in their new places, and places
// still waiting are worked out afresh.
void Objects::setPreMoveComponent() {
    isMovable = true;
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    const float s = UiMetrics::scale();
    // The limit of 20 keeps i and j between 0 and 19 as indices into underTileSprites. A larger
    // footprint gets marks for its first 20 columns and rows only.
    const int w = std::min(20, static_cast<int>(tileRect.size.width));
    const int h = std::min(20, static_cast<int>(tileRect.size.height));
    // The first mark is made first, whichever way they are made.
    const bool made = w > 0 && h > 0 && underTileSprites[0][0] != nullptr;
    // Until a move shows them the marks are only their places, worked out now as they would be
    // made now; once made they are placed again here as before.
    if (!made) {
        // Without this a second call before the first move would add its places to the old ones.
        waitingMarks_.clear();
        waitingColumns_ = w;
        waitingRows_ = h;
    }
    // Every mark has the size of the one picture.
    engine::Size markSize;
    if (!made && w > 0 && h > 0) {
        // The picture's own size, as a sprite of it would take, without making one.
        if (engine::Texture2D* picture =
                engine::Director::getInstance()->getTextureCache()->addImage(kUnderTilePicture))
            markSize = picture->getContentSize();
    }
    const engine::Vec2 origin = footprintOrigin();
    if (!made) waitingMarks_.reserve(static_cast<size_t>(std::max(0, w) * std::max(0, h)));
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) {
            engine::Sprite** mark = nullptr;
            if (made) {
                mark = &underTileSprites[static_cast<size_t>(i)][static_cast<size_t>(j)];
                // A mark that is missing or no longer hangs on this object is made again, so the
                // loop also repairs a partly filled grid.
                if (!*mark || (*mark)->getParent() != this) {
                    *mark = makeUnderTileMark(s);
                    addChild(*mark, -1);
                }
            }
            const engine::Vec2 tile(origin.x + static_cast<float>(i), origin.y + static_cast<float>(j));
            engine::Vec2 p = map->positionForTileLocation(tile);
            // Raises the mark by half its drawn height above the tile's point. A picture 32 high
            // at scale 0.5 moves up by 8.
            p.y += (mark ? (*mark)->getContentSize() : markSize).height * s / 2;
            // The tile's point is in the parent's space while the mark needs one in the object's
            // own. With a parent the way leads through world space; without one, taking off the
            // object's position is enough, so the position must already be set.
            const engine::Vec2 world = getParent() ? getParent()->convertToWorldSpace(p) : p;
            const engine::Vec2 place = getParent() ? convertToNodeSpace(world) : p - getPosition();
            if (mark)
                (*mark)->setPosition(place);
            else
                waitingMarks_.push_back(place);
        }
}

// Turns the waiting places into sprites the first time a move needs them. The list is emptied at
// the end, so later calls do nothing.
void Objects::makeWaitingMarks() {
    if (waitingMarks_.empty()) return;
    const float s = UiMetrics::scale();
    size_t at = 0;
    // Walks in the same order in which the places were stored, column by column. With 3 columns of
    // 2 rows, the place at index 3 belongs to column 1, row 1.
    for (int i = 0; i < waitingColumns_; ++i)
        for (int j = 0; j < waitingRows_ && at < waitingMarks_.size(); ++j) {
            engine::Sprite* mark = makeUnderTileMark(s);
            addChild(mark, -1);
            mark->setPosition(waitingMarks_[at++]);
            underTileSprites[static_cast<size_t>(i)][static_cast<size_t>(j)] = mark;
        }
    waitingMarks_.clear();
}

// Showing makes the marks first if need be, whereas hiding marks that were never made costs
// nothing. They go back to green so that an earlier red does not show at the next move.
void Objects::setUnderSpriteVisibleTo(bool visible) {
    if (visible) makeWaitingMarks();
    for (auto& column : underTileSprites)
        for (engine::Sprite* mark : column)
            if (mark) {
                mark->setColor(engine::Color3B::GREEN);
                mark->setVisible(visible);
            }
}

void Objects::setUnderSpriteGreen() {
    makeWaitingMarks();
    for (auto& column : underTileSprites)
        for (engine::Sprite* mark : column)
            if (mark) mark->setColor(engine::Color3B::GREEN);
}

// Colours each mark by its own tile, so the player sees which part of the footprint is blocked. It
// reads dropTile, which must still hold the tile under the finger.
void Objects::setUnderSpriteRed() {
    makeWaitingMarks();
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    const int w = std::min(20, static_cast<int>(tileRect.size.width));
    const int h = std::min(20, static_cast<int>(tileRect.size.height));
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) {
            engine::Sprite* mark = underTileSprites[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (!mark) continue;
            const engine::Vec2 tile(dropTile.x - tileRect.size.width + 1 + static_cast<float>(i),
                                    dropTile.y - tileRect.size.height + 1 + static_cast<float>(j));
            // The range is tested first, so that tile ids are looked up only for tiles inside the
            // map.
            const bool free = map->isTiledRangeOkAt(tile) && map->isTiledGIDOk(tile, engine::Size(1, 1));
            mark->setColor(free ? engine::Color3B::GREEN : engine::Color3B::RED);
        }
}

// Shows that the object cannot stand here. The marks are coloured before dropTile is cleared,
// since they are worked out from it.
void Objects::setRedObjectVariable() {
    callFunctionSelf(ObjectProtocolCode::Red);
    setUnderSpriteRed();
    // (-1,-1) stands for no place to drop on; storeDropTile refuses it, so "set" has no effect
    // until the object is over free tiles again.
    dropTile = engine::Vec2(-1, -1);
    // A very high order keeps the object in front of its neighbours while it overlaps them.
    if (getParent()) getParent()->reorderChild(this, 100000);
}

// Lifts the object for a move. Mode 7 is set first because the button bar rebuilt further down is
// chosen by it and should offer reset and set.
void Objects::setMoveComponent() {
    if (!isMovable) return;
    if (app()) app()->touchMode = 7;
    dragTile = tileRect.origin;
    // Starting from its own tile means that "set" pressed before any drag stores the old place
    // again.
    dropTile = tileRect.origin;
    removeSharedPanel();
    callFunctionSelf(ObjectProtocolCode::Deselect);
    setUnderSpriteVisibleTo(true);
    // About half of the full 255, passed on to the subclass's picture by the Opacity code.
    objectOpacity = 128;
    callFunctionSelf(ObjectProtocolCode::Opacity);
    // The object's own tiles are given up for the time of the move, so that they do not block it
    // from being put down on or partly over its old place.
    VELKTiledMap::sharedManager()->setGameTileGID(1, footprintOrigin(), footprintSize());
    callFunctionSelf(ObjectProtocolCode::RebuildButtonBar);
    // Has to come after Deselect, which emptied the selection. Without it the object would not
    // count as the one being moved and would take no drag.
    setSelectedObjectSelf();
}

// Ends a move, both when it is called off and after storeDropTile has written a new
// tileRect.origin: in either case the object goes to the place tileRect names.
void Objects::resetMove() {
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    engine::Vec2 p = map->positionForTileLocation(tileRect.origin);
    p.x -= getContentSize().width / 2;
    setPosition(p);
    // Back to idle before setObjectSelected below, so that the menu it builds holds the idle
    // buttons and not those of the move.
    if (app()) app()->touchMode = 1;
    dropTile = engine::Vec2(-1, -1);
    objectOpacity = 255;
    setUnderSpriteVisibleTo(false);
    callFunctionSelf(ObjectProtocolCode::Opacity);
    callFunctionSelf(ObjectProtocolCode::NormalColour);
    // Takes back the tiles that setMoveComponent gave up.
    makeRed();
    setObjectSelected();
    // Replaces the high order an object may have been given over blocked tiles.
    setObjectZOrder();
}

// Answers the two buttons that concern moving and leaves other names to the subclasses. While a
// tutorial step is pending, buttons do nothing here.
void Objects::menuCallBack(engine::Ref* sender) {
    if (tutorialPending()) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    if (node->getName() == "move") setMoveComponent();
    if (node->getName() == "reset") resetMove();
}

void Objects::alertViewCallBack(int alertTag, int buttonIndex) {
    // Tag 1 is the sell question from showSellQuestion. Its NO was added first and so has index 0;
    // YES sends the Sell code, and NO sets the island idle.
    if (alertTag != 1) return;
    if (buttonIndex != 0)
        callFunctionSelf(ObjectProtocolCode::Sell);
    else if (app())
        app()->touchMode = 1;
}

// Puts up a single listener however often it is called. It forwards to virtual methods, so a
// subclass changes the behaviour by overriding them.
void Objects::installTouchListener() {
    if (listener_) return;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    // An object that takes touches on its picture alone is entered in the grid, so it is asked
    // only about touches near it or while it is the selected one.
    if (touchedOnPicture()) {
        listener_->setPlaces(&ObjectPlaces::shared());
        ObjectPlaces::shared().join(this);
    }
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                                  this);
}

void Objects::touchPlaceChanged() {
    // An object out of the scene takes no touch; entering, it tells its place (see onEnter).
    if (!listener_ || !isRunning()) return;
    ObjectPlaces::shared().moved(this);
    // Objects held inside this one, such as a dragon in its habitat, move along with it, so their
    // cells are out of date too.
    for (engine::Node* child : getChildren())
        if (auto* held = dynamic_cast<Objects*>(child)) held->touchPlaceChanged();
}

// This and the two overrides below keep the touch grid in step with the object. Changing the
// picture itself does not pass through here, so such code has to call touchPlaceChanged, as
// addFootprintPicture does.
void Objects::setPosition(const engine::Vec2& p) {
    engine::Node::setPosition(p);
    touchPlaceChanged();
}

void Objects::setScale(float s) {
    engine::Node::setScale(s);
    touchPlaceChanged();
}

void Objects::setContentSize(const engine::Size& s) {
    engine::Node::setContentSize(s);
    touchPlaceChanged();
}

void Objects::onEnter() {
    engine::Node::onEnter();
    // The objects it holds entered just before, each telling its own place: only this one's is
    // left to tell (a whole island enters at once, and the walk below each object was repeated
    // for each object above it).
    if (listener_) ObjectPlaces::shared().moved(this);
}

// Off the scene the object must not be found by a touch. Its entry stays, and onEnter has it
// placed again.
void Objects::onExit() {
    if (listener_) ObjectPlaces::shared().left(this);
    engine::Node::onExit();
}

bool Objects::onTouchBegan(engine::Touch*, engine::Event*) {
    return !tutorialPending() && !isLocked;
}

// Decides whether this object takes a touch and claims it through objectTouchTaken, so that no
// second object does. An object being moved also accepts touches beside its picture, but without
// the claim, and onTouchMoved drags nothing then.
bool Objects::touchTest(engine::Touch* touch, engine::Sprite* sprite) {
    if (!Objects::onTouchBegan(touch, nullptr)) return false;
    GameApplication* a = app();
    if (!a || a->objectTouchTaken) return false;
    // The cheap refusals come first: only the island's own mode, or the object being moved, can
    // take a touch at all, and the tile under the finger is worked out only for a touch inside
    // the picture.
    const bool moving = a->touchMode == 7 && isSelectObjectSelf();
    if (a->touchMode != 1 && !moving) return false;
    const engine::Vec2 world = touch->getLocation();
    // Inside the picture's box a touch counts on a footprint tile or on a visible pixel. The pixel
    // test loads the image file, so it comes last and runs only when the tile test fails.
    if (sprite && checkSpriteTouch(sprite, world) &&
        (isTiledTouched(VELKTiledMap::sharedManager()->tilePosFromLocation(world)) ||
         detect_alpha(sprite, world, imageName))) {
        a->objectTouchTaken = true;
        return true;
    }
    return moving;
}

void Objects::onTouchMoved(engine::Touch* touch, engine::Event*) {
    GameApplication* a = app();
    if (!a) return;
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    const engine::Vec2 tile = map->tilePosFromLocation(touch->getLocation());
    const engine::Vec2 d = touch->getLocation() - touch->getPreviousLocation();
    // Small movements are passed over so that an unsteady finger still makes a tap. With a
    // scaleFactor of 2, a step of (1,1) is 1.41 long and ignored, while (2,1) is 2.24 and counts.
    if (std::hypot(d.x, d.y) < a->scaleFactor) return;
    if (a->touchMode == 1 || a->touchMode == 7) touchMoved = true;
    // From here on it is a drag of the object itself: mode 7, this object selected, and the touch
    // begun on its picture.
    if (a->touchMode != 7 || !a->objectTouchTaken || !isSelectObjectSelf()) return;
    engine::Vec2 p = map->positionForTileLocation(tile);
    p.x -= getContentSize().width / 2;
    setPosition(p);
    // Set before the tests below because the red marks are worked out from it; a blocked place
    // clears it again.
    dropTile = tile;
    // Unlike dropTile this follows the finger over blocked tiles too, so isTiledTouched can find
    // the object wherever it hangs.
    dragTile = tile;
    const engine::Vec2 corner(tile.x - tileRect.size.width + 1, tile.y - tileRect.size.height + 1);
    // The corner and the finger's tile are the two opposite ends of the footprint, so with both
    // inside the map the tiles between them are as well.
    if (map->isTiledRangeOkAt(corner) && map->isTiledRangeOkAt(tile)) {
        if (map->isTiledGIDOk(corner, tileRect.size)) {
            setUnderSpriteGreen();
            callFunctionSelf(ObjectProtocolCode::NormalColour);
            // The same depth as in setObjectZOrder, taken from whole tiles. At (60.7, 66.2) with a
            // size of 4 by 4 it is 58 + 64 = 122.
            const float depth = (std::trunc(tile.x) - tileRect.size.width / 2) +
                                (std::trunc(tile.y) - tileRect.size.height / 2);
            if (getParent()) getParent()->reorderChild(this, static_cast<int>(depth));
        } else {
            setRedObjectVariable();
        }
    } else {
        // Beyond the map's edge the object is treated as over taken tiles: red, in front, and with
        // no tile to drop on.
        callFunctionSelf(ObjectProtocolCode::Red);
        setUnderSpriteRed();
        dropTile = engine::Vec2(-1, -1);
        if (getParent()) getParent()->reorderChild(this, 100000);
    }
}

// Acts only on a tap, that is when onTouchMoved saw no real movement. While moving, the tap
// becomes DropAfterMoving for the object being moved.
void Objects::onTouchEnded(engine::Touch*, engine::Event*) {
    GameApplication* a = app();
    if (a && !touchMoved) {
        if (a->touchMode == 7) {
            if (isSelectObjectSelf()) callFunctionSelf(ObjectProtocolCode::DropAfterMoving);
        } else if (a->touchMode == 1) {
            // A waiting action comes before selection, so the first tap collects and a later one
            // opens the menu. A farm or an island lock that is already selected is not selected
            // again.
            if (actionKind != 0) {
                callFunctionSelf(ObjectProtocolCode::ActionIconTapped);
            } else if (!((objectType == 1 || objectType == 2002) && isSelectObjectSelf())) {
                if (objectType == 3) removeArrowSprite();
                setObjectSelected();
                setFocus(true);
            }
        }
    }
    // Released after a drag as well as after a tap, as touchTest refuses new touches while the
    // claim stands.
    if (a) a->objectTouchTaken = false;
    touchMoved = false;
}

void Objects::onTouchCancelled(engine::Touch*, engine::Event*) {}

// Tells whether the picture has anything visible under the finger. The image is read from its file
// at each call, so callers should try cheaper tests first.
bool Objects::detect_alpha(engine::Node* sprite, const engine::Vec2& world, const std::string& imageFile) {
    if (!sprite || imageFile.empty()) return false;
    const engine::Vec2 local = sprite->convertToNodeSpace(world);
    engine::Image image;
    if (!image.initWithImageFile(engine::FileUtils::getInstance()->fullPathForFilename(imageFile)))
        return false;
    const int w = image.getWidth();
    const int h = image.getHeight();
    if (w <= 0 || h <= 0) return false;
    // The column and row are kept inside the image by the lower limit of 0 and the remainder.
    const int col = std::max(0, static_cast<int>(local.x)) % w;
    // Image rows count from the top while the node's y counts from the bottom: in an image 100
    // high, y = 30 is row 70.
    const int row = std::max(0, static_cast<int>(static_cast<float>(h) - local.y)) % h;
    unsigned char px[4] = {0, 0, 0, 0};
    if (!image.getPixel(col, row, px)) return false;
    // One channel that is not zero is enough; a pixel counts as empty when colour and alpha are
    // all zero.
    return px[0] || px[1] || px[2] || px[3];
}

bool Objects::checkSpriteTouch(engine::Node* sprite, const engine::Vec2& world) {
    if (!sprite) return false;
    const engine::Vec2 p = sprite->convertToNodeSpace(world);
    const engine::Size s = sprite->getContentSize();
    return p.x > 0 && p.x < s.width && p.y > 0 && p.y < s.height;
}

// The footprint is open at its low end and closed at the origin. With an origin of (60,66) and a
// size of 4 by 3, x must lie above 56 and up to 60, y above 63 and up to 66. During a move the
// tile under the finger replaces the origin.
bool Objects::isTiledTouched(const engine::Vec2& tile) const {
    const engine::Vec2 corner = state() == 7 ? dragTile : tileRect.origin;
    return tile.x > corner.x - tileRect.size.width && tile.x <= corner.x &&
           tile.y > corner.y - tileRect.size.height && tile.y <= corner.y;
}

void Objects::setFocus(bool always) {
    GameApplication* a = app();
    if (!a || !a->currentGameNode) return;
    // Aims at the middle of the footprint rather than at its origin, which is a corner.
    const engine::Vec2 tile(tileRect.origin.x - tileRect.size.width / 2,
                            tileRect.origin.y - tileRect.size.height / 2);
    a->currentGameNode->setFocusOnPoint(VELKTiledMap::sharedManager()->positionForTileLocation(tile), 0.2f,
                                        always);
}

// Hangs a bouncing arrow over the object; a second call while it is there changes nothing.
void Objects::showArrowSprite() {
    if (arrowSprite && arrowSprite->getParent() == this) return;
    const float s = UiMetrics::scale();
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    auto* arrow = engine::Sprite::create("Images/Store/down-arrow.png");
    arrow->setScale(s);
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    arrow->setPosition(tileRect.size.width * map->tileWidth * 0.5f,
                       map->tileHeight * 2 * tileRect.size.height / 3);
    addChild(arrow, 1001);
    const float up = 70 * s;
    // One round lasts 0.35 + 0.25 + 0.2 + 0.2 = 1 second: up, down, squashed on landing and back
    // to shape.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(0.35f, engine::Vec2(0, up)), engine::DelayTime::create(0),
         engine::MoveBy::create(0.25f, engine::Vec2(0, -up)),
         engine::ScaleTo::create(0.2f, s * 1.25f, s * 0.7f), engine::ScaleTo::create(0.2f, s, s)})));
    // The flash is a second endless action of the same length, 0.65 + 0.15 + 0.15 + 0.05 = 1
    // second, so it stays in step with the landing. Changing one sum without the other would let
    // them drift apart.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.65f), engine::TintTo::create(0.15f, 255, 155, 0),
         engine::TintTo::create(0.15f, engine::Color3B::WHITE), engine::DelayTime::create(0.05f)})));
    arrowSprite = arrow;
}

// The pointer is cleared even when the arrow has already left this object, so that showArrowSprite
// can make a new one.
void Objects::removeArrowSprite() {
    if (arrowSprite && arrowSprite->getParent() == this) removeChild(arrowSprite, true);
    arrowSprite = nullptr;
}

void Objects::hightLightSprite(engine::Node* sprite) {
    if (!sprite) return;
    // The colour to return to is read now, so an earlier pulse has to be stopped and its colour
    // restored first, which Deselect does. Otherwise a darkened shade would become the resting
    // colour.
    const engine::Color3B back = sprite->getColor();
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::TintTo::create(0.7f, 100, 100, 100), engine::TintTo::create(0.3f, back)})));
}

// Builds the caption once and keeps both labels in fields. Deselect takes the whole caption down
// by removing captionNode.
void Objects::loadObjectInfo() {
    if (captionNode && captionNode->getParent() == this) return;
    const float s = UiMetrics::scale();
    captionNode = engine::Node::create();
    captionNameLabel = StorePanel::createBattleLabel("NAME", 16 * s);
    captionLevelLabel = StorePanel::createBattleLabel("LEVEL", 12 * s);
    captionLevelLabel->setPosition(0, -20 * s);
    captionNode->addChild(captionNameLabel);
    captionNode->addChild(captionLevelLabel);
    captionNode->setPosition(getContentSize().width / 2, getContentSize().height / 2 + 15 * s);
    addChild(captionNode, 5);
}

// ---- timers, bars and action icons

void Objects::setProgressBar(int start, int duration, int slotIndex, bool showBar) {
    if (slotIndex < 0 || slotIndex >= kSlots) return;
    TimerSlot& slot = slots[static_cast<size_t>(slotIndex)];
    slot.totalSeconds = duration;
    // Added in 64 bits, so a late start and a long duration cannot overflow. A start at 1000 with
    // a duration of 300 ends at 1300; at 1100 there are 200 seconds left.
    slot.endsAt = static_cast<int64_t>(start) + duration;
    slot.secondsLeft = static_cast<int>(slot.endsAt - GameApplication::getTime());
    // The time ran out before the timer was set, for instance while the game was closed. The
    // finish is sent from an action and so arrives after this call has returned. Exactly 0 seconds
    // left still runs and ends on the next step.
    if (slot.secondsLeft < 0) {
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.02f),
             engine::CallFunc::create([this, slotIndex] { progressBarTimeFinish(slotIndex); })}));
        return;
    }
    // Kept as a factor for the percentage in stepSlots; a duration of 0 would otherwise be divided
    // by.
    slot.inverseTotal = duration > 0 ? 1.0f / static_cast<float>(duration) : 0;
    slot.barShown = showBar;
    if (showBar) loadProgressBar(slotIndex);
    slot.running = true;
}

// Guards an instant finish against a timer that is already over. The clock is compared too,
// because it can pass the end before the next tick has counted it.
bool Objects::instantSlotEnded() const {
    if (instantSlot < 0 || instantSlot >= kSlots) return true;
    const TimerSlot& slot = slots[static_cast<size_t>(instantSlot)];
    if (!slot.running || slot.secondsLeft < 0) return true;
    return slot.endsAt != 0 && GameApplication::getTime() > slot.endsAt;
}

void Objects::updateProgressBar() {
    stepSlots(1);
}

// Counts down several seconds in one step; zero or negative values are ignored, so a timer cannot
// run backwards.
void Objects::advanceProgressBar(int seconds) {
    if (seconds > 0) stepSlots(seconds);
}

void Objects::stepSlots(int seconds) {
    // An object may remove itself when it hears that a timer ended; it stays alive to the end of
    // the step.
    retain();
    for (size_t i = 0; i < slots.size(); ++i) {
        TimerSlot& slot = slots[i];
        if (!slot.running) continue;
        // Kept for the half-time test below, which needs the values on both sides of the step.
        const int before = slot.secondsLeft;
        slot.secondsLeft -= seconds;
        if (slot.barShown && slot.barBackground && slot.barBackground->getParent() == this) {
            // The parent tests make sure the bar's parts are still in place before they are
            // written to. With 300 seconds in all and 75 left, the bar stands at 225 / 300 = 75
            // percent.
            if (slot.progressBar && slot.progressBar->getParent() == slot.barBackground.get())
                slot.progressBar->setPercentage(
                    slot.inverseTotal * static_cast<float>(slot.totalSeconds - slot.secondsLeft) * 100);
            if (slot.barTimeLabel && slot.barTimeLabel->getParent() == slot.barBackground.get())
                slot.barTimeLabel->setString(convertTimeToString(slot.secondsLeft));
        }
        // The menu is shared by all objects, so its labels are written only while this object is
        // selected, and only if they still hang on the button that was filled for this slot.
        if (slot.menuShown && isSelectObjectSelf())
            if (VELKMenu* menu = VELKMenu::sharedManager())
                if (engine::Node* button = menu->buttonAtIndex(slot.menuButtonIndex)) {
                    if (slot.menuPriceLabel && slot.menuPriceLabel->getParent() == button)
                        slot.menuPriceLabel->setString("-" +
                                                       std::to_string(bucksValueOfTime(slot.secondsLeft)));
                    if (slot.menuTimeLabel && slot.menuTimeLabel->getParent() == button)
                        slot.menuTimeLabel->setString(convertTimeToClockString(slot.secondsLeft));
                }
        // The slot ends below zero, not at zero: one second left becomes 0 on this step and ends
        // on the next.
        if (slot.secondsLeft < 0) endSlot(i);
        // A farm hears half time on the tick that reaches it; a long absence may cross it in one
        // step.
        const int half = slot.totalSeconds / 2;
        // With 300 seconds in all the half is 150, and the step from 150 to 149 sends the code;
        // one from 151 to 150 does not yet. A jump from 200 to 100 crosses it as well, and no step
        // crosses it twice.
        if (objectType == 1 && half <= before && half >= slot.secondsLeft + 1)
            callFunctionSelf(ObjectProtocolCode::FarmHalfTime);
    }
    release();
}

// Closes the slot and tells the object. lastFinishedSlot is set before the code is sent, since the
// code itself does not say which slot ended.
void Objects::endSlot(size_t i) {
    TimerSlot& slot = slots[i];
    lastFinishedSlot = static_cast<int>(i);
    slot.menuShown = false;
    slot.barShown = false;
    // Has to be cleared before removeProgressBar, which passes over running slots. As everything
    // is cleared before TimerFinished, the object may start the same slot again in its answer.
    slot.running = false;
    removeProgressBar();
    callFunctionSelf(ObjectProtocolCode::TimerFinished);
}

// The regular tick: one second for the slots and, for a habitat, a tick for its coins.
void Objects::updateProgressBarSchudle() {
    updateProgressBar();
    if (objectType == 3) callFunctionSelf(ObjectProtocolCode::HabitatCoinTick);
}

void Objects::loadProgressBar(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= kSlots) return;
    // Takes away bars left from stopped slots. setProgressBar marks its slot as running only after
    // this call, so an old bar of a stopped slot goes before the new one is made.
    removeProgressBar();
    TimerSlot& slot = slots[static_cast<size_t>(slotIndex)];
    const float s = UiMetrics::scale();
    slot.barBackground = engine::Sprite::create("Images/Store/time-progress-bar-background.png");
    slot.barBackground->setScale(s);
    slot.barBackground->setPosition(getContentSize().width / 2, getContentSize().height / 2 + 10 * s);
    addChild(slot.barBackground.get(), 10);
    const engine::Size bg = slot.barBackground->getContentSize();
    slot.barTimeLabel = StorePanel::createBattleLabel(convertTimeToString(slot.secondsLeft), 12);
    slot.barTimeLabel->setDimensions(2 * bg.width, bg.height);
    slot.barTimeLabel->setHorizontalAlignment(engine::TextHAlignment::Center);
    slot.barTimeLabel->setPosition(bg.width / 2, bg.height / 2 + 2.5f);
    slot.barBackground->addChild(slot.barTimeLabel.get(), 1);
    slot.progressBar =
        engine::ProgressTimer::create(engine::Sprite::create("Images/Store/time-progress-bar.png"));
    slot.progressBar->setType(engine::ProgressTimer::Type::Bar);
    slot.progressBar->setMidpoint(engine::Vec2(0, 0));
    // Midpoint 0 and a change rate of 1 in width alone make the bar fill from left to right at
    // full height.
    slot.progressBar->setBarChangeRate(engine::Vec2(1, 0));
    slot.progressBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    slot.progressBar->setPosition(bg.width / 2, bg.height / 2);
    slot.barBackground->addChild(slot.progressBar.get(), 0);
}

// Clears the bars of all slots that no longer run and leaves the others alone. The three pointers
// go together, because the label and the filling are children of the background.
void Objects::removeProgressBar() {
    for (TimerSlot& slot : slots) {
        if (slot.running || !slot.barBackground) continue;
        if (slot.barBackground->getParent() == this) removeChild(slot.barBackground.get(), true);
        slot.barBackground = nullptr;
        slot.progressBar = nullptr;
        slot.barTimeLabel = nullptr;
    }
}

// Ends the slot however many seconds are left, which is what an instant finish needs.
void Objects::progressBarTimeFinish(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= kSlots) return;
    endSlot(static_cast<size_t>(slotIndex));
}

// Plays the end of a timer that was cut short. The menu is closed first, as its buttons offer to
// finish the very timer that is ending.
void Objects::instantProgressBarAnimation(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= kSlots) return;
    if (VELKMenu* menu = VELKMenu::sharedManager()) menu->removeMenu();
    TimerSlot& slot = slots[static_cast<size_t>(slotIndex)];
    slot.menuShown = false;
    auto finish = engine::CallFunc::create([this, slotIndex] { progressBarTimeFinish(slotIndex); });
    // With a bar on show it fills up in 0.2 seconds and the slot ends after that; without one, a
    // short delay takes the place of the animation.
    if (slot.barShown && slot.progressBar)
        slot.progressBar->runAction(
            engine::Sequence::create({engine::ProgressTo::create(0.2f, 100), finish}));
    else
        runAction(engine::Sequence::create({engine::DelayTime::create(0.02f), finish}));
}

// Writes the remaining time and the price of finishing now onto a menu button. The menu must be
// open already, so call this after VELKMenu::create; without the button nothing is stored.
void Objects::loadProgressBarMenuItemInfo(int buttonIndex, int slotIndex, bool showPrice) {
    if (slotIndex < 0 || slotIndex >= kSlots) return;
    VELKMenu* menu = VELKMenu::sharedManager();
    engine::Node* button = menu ? menu->buttonAtIndex(buttonIndex) : nullptr;
    if (!button) return;
    TimerSlot& slot = slots[static_cast<size_t>(slotIndex)];
    slot.menuButtonIndex = buttonIndex;
    const engine::Size b = button->getContentSize();
    slot.menuPriceLabel =
        StorePanel::createLabelForGoal("-" + std::to_string(bucksValueOfTime(slot.secondsLeft)), 15);
    slot.menuPriceLabel->setPosition(b.width / 2 + 12, b.height / 2 - 14);
    button->addChild(slot.menuPriceLabel.get());
    auto* gem = engine::Sprite::create("Images/Resources/r-2.png");
    // Brings the gem to a width of 24 whatever its picture's size. A width of 0 would be divided
    // by, so it is passed over.
    if (gem->getContentSize().width > 0) gem->setScale(24 / gem->getContentSize().width);
    gem->setPosition(-12, 10);
    slot.menuPriceLabel->addChild(gem);
    // The label is made even when the price is not to be seen, so stepSlots can treat all slots
    // alike.
    slot.menuPriceLabel->setVisible(showPrice);
    slot.menuTimeLabel = StorePanel::createBattleLabel(convertTimeToClockString(slot.secondsLeft), 15);
    slot.menuTimeLabel->setDimensions(b.width, b.height);
    slot.menuTimeLabel->setHorizontalAlignment(engine::TextHAlignment::Center);
    slot.menuTimeLabel->setPosition(b.width / 2, b.height / 2 + 20);
    button->addChild(slot.menuTimeLabel.get());
    // Set last: from now on stepSlots keeps both labels up to date.
    slot.menuShown = true;
}

// Takes ten minutes off the timer in instantSlot. The caller passes the start time held in its row
// by reference, together with the code that saves it, so the row and the running slot change
// together.
void Objects::videoCutInstantSlot(int64_t& start, int duration, const std::function<void()>& save) {
    if (instantSlot < 0 || instantSlot >= kSlots) return;
    TimerSlot& slot = slots[static_cast<size_t>(instantSlot)];
    if (slot.secondsLeft > 600) {
        // The stored start and the slot's own two values move by the same 600 seconds; if one were
        // left out, the timer would differ after the next load. The start does not go below 0.
        start = start > 600 ? start - 600 : 0;
        slot.secondsLeft -= 600;
        slot.endsAt -= 600;
        // The video's minutes taken off the clock.
        if (save) db::runStep(save);
        updateProgressBar();
        return;
    }
    // With 600 seconds or less left the timer ends now. The start is put back so that the end lies
    // 5 seconds in the past: at 10000 with a duration of 3600 it becomes 6395, and the end 9995.
    // If the game closes during the animation, the next start finds the timer over.
    start = GameApplication::getTime() - duration - 5;
    if (save) db::runStep(save);
    instantProgressBarAnimation(instantSlot);
}

// Sets the waiting action and shows its icon. In a habitat kinds 8 and 9 come before the movie
// offer, 11: the offer does not replace them, but they replace it.
void Objects::addAction(int kind) {
    if (objectType == 3) {
        if (kind == 11 && (actionKind == 8 || actionKind == 9)) return;
        if ((kind == 8 || kind == 9) && actionKind == 11) removeAction();
    }
    actionKind = kind;
    addAction();
}

void Objects::addAction() {
    std::string icon;
    switch (actionKind) {
        case 4:
            icon = "action-breed-complete.png";
            break;
        case 7:
        case 9:
            icon = "action-collect-resource.png";
            break;
        case 11:
            icon = "action-movie-theater.png";
            break;
        default:
            // Kinds without an icon end here with actionKind still set, so a tap is still answered
            // as an action rather than as a selection.
            return;
    }
    const float s = UiMetrics::scale();
    actionSprite = engine::Sprite::create(kActionFolder + icon);
    actionSprite->setScale(s);
    actionSprite->setPosition(getContentSize().width / 2, getContentSize().height / 2 + 12 * s);
    addChild(actionSprite, 10);
    // A habitat takes a touch on its action icon too.
    touchPlaceChanged();
}

// Besides taking the icon down this sets actionKind to 0, which lets taps select the object again.
void Objects::removeAction() {
    if (actionSprite && actionSprite->getParent() == this) removeChild(actionSprite, true);
    actionSprite = nullptr;
    actionKind = 0;
}

// Answers a tap on the movie offer: the icon goes, the store panel opens, and the theatre is armed
// to make its next offer after 300 seconds.
void Objects::loadMovieTheater() {
    removeAction();
    GameApplication* a = app();
    if (a && a->currentHud) a->currentHud->loadStorePanel(301);
    if (!a) return;
    for (Objects* building : a->specialObjects)
        if (auto* theater = dynamic_cast<SpecialObjects*>(building);
            theater && theater->productId == SpecialObjects::kMovieTheater)
            theater->scheduleMovieTheaterIcon(300.0f);
}

namespace {

// Null when no menu is open or it has no such button. The helpers below then do nothing, so they
// have to be called after the menu has been made.
engine::Node* openButton(int index) {
    VELKMenu* menu = VELKMenu::sharedManager();
    return menu ? menu->buttonAtIndex(index) : nullptr;
}

}  // namespace

// The price is written as "type,amount": "1,500" shows picture r-1.png beside 500. With fewer than
// two fields the button stays as it is.
void Objects::loadPriceMenuItemInfo(int buttonIndex, const std::string& price) {
    engine::Node* button = openButton(buttonIndex);
    if (!button) return;
    const auto items = GameApplication::componentSeparatedByString(price, ",");
    if (items.size() < 2) return;
    const engine::Size b = button->getContentSize();
    auto* label =
        StorePanel::createLabelForGoal(StorePanel::getStringFromValue(std::atoi(items[1].c_str())), 15);
    label->setPosition(b.width / 2 + 12, b.height / 2 + 7.5f);
    button->addChild(label);
    auto* icon = engine::Sprite::create("Images/Resources/r-" + items[0] + ".png");
    if (icon->getContentSize().width > 0) icon->setScale(24 / icon->getContentSize().width);
    icon->setPosition(-12, 10);
    label->addChild(icon);
}

void Objects::loadCenterImageMenuButton(int buttonIndex, const std::string& image) {
    engine::Node* button = openButton(buttonIndex);
    if (!button) return;
    auto* picture = engine::Sprite::create(image);
    picture->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2 + 14);
    button->addChild(picture);
}

void Objects::loadUpperTextMenuButton(int buttonIndex, const std::string& text) {
    engine::Node* button = openButton(buttonIndex);
    if (!button) return;
    const engine::Size b = button->getContentSize();
    auto* label = StorePanel::createBattleLabel(text, 12);
    label->setDimensions(b.width, b.height);
    label->setHorizontalAlignment(engine::TextHAlignment::Center);
    label->setPosition(b.width / 2, b.height / 2 + 15);
    button->addChild(label);
}

void Objects::loadUpperTextMenuButtonForProduct(int buttonIndex, const std::string& text) {
    engine::Node* button = openButton(buttonIndex);
    if (!button) return;
    const engine::Size b = button->getContentSize();
    auto* label = StorePanel::createLabelForGoal(text, 18);
    label->setDimensions(b.width, b.height);
    label->setPosition(b.width / 2 + 15, b.height / 2 - 10);
    button->addChild(label);
}

void Objects::loadCentreTextMenuButton(int buttonIndex, const std::string& text) {
    engine::Node* button = openButton(buttonIndex);
    if (!button) return;
    const engine::Size b = button->getContentSize();
    auto* label = StorePanel::createBattleLabel(text, 15);
    label->setDimensions(b.width, b.height);
    // Centred in its box: a text that wraps to two lines at the box's top rises above the button.
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setPosition(b.width / 2, b.height / 2 + 7.5f);
    button->addChild(label);
}

// Answers the codes that are alike for all objects with one picture and returns true for them.
// False hands the code back to the subclass. The picture may be null, and the other state is reset
// all the same.
bool Objects::answerPictureCode(engine::Sprite* picture, ObjectProtocolCode code) {
    switch (code) {
        case ObjectProtocolCode::Deselect:
            if (picture) {
                picture->stopAllActions();
                picture->setColor(baseColor);
            }
            // The labels belong to a menu that is about to be replaced, so the countdown stops
            // writing to them.
            for (TimerSlot& slot : slots)
                slot.menuShown = false;
            if (captionNode && captionNode->getParent() == this) removeChild(captionNode, true);
            captionNode = nullptr;
            // This clears the selection whichever object holds it, so a new selection has to be
            // stored after Deselect and not before.
            if (app()) app()->selectedObjectIds.clear();
            return true;
        case ObjectProtocolCode::Opacity:
            if (picture) picture->setOpacity(static_cast<uint8_t>(objectOpacity));
            return true;
        case ObjectProtocolCode::NormalColour:
            if (picture) picture->setColor(baseColor);
            return true;
        case ObjectProtocolCode::Red:
            if (picture) picture->setColor(engine::Color3B::RED);
            return true;
        default:
            return false;
    }
}

// Builds the menu of an object that works on timer slot 0. When idle it offers either the start
// button or, while the timer runs, the two ways to shorten it. In any other mode the menu is made
// without buttons.
void Objects::loadTimedActionMenu(ButtonCallBackDelegate* delegate, bool running,
                                  const std::string& startImage, const std::string& startName,
                                  const std::string& instantName, const std::string& adsName,
                                  int requiredLevel, int playerLevel, const std::string& price) {
    GameApplication* a = app();
    if (!a) return;
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    const bool idle = a->touchMode == 1;
    if (idle && running) {
        items.push_back(VELKButtonItem::create("Images/Button/btn-instant", instantName));
        items.push_back(VELKButtonItem::create("Images/Button/btn-instant-ads", adsName));
    } else if (idle) {
        items.push_back(VELKButtonItem::create(startImage, startName));
    }
    VELKMenu* menu = VELKMenu::create(items);
    menu->delegate = delegate;
    if (!idle) return;
    // What the first button says follows the same order: the countdown and its price while
    // running, then the missing level, and the start price only for a player who may pay it.
    if (running)
        loadProgressBarMenuItemInfo(0, 0, true);
    else if (playerLevel < requiredLevel)
        loadCentreTextMenuButton(0, "Level " + std::to_string(requiredLevel) + " Requried");
    else
        loadPriceMenuItemInfo(0, price);
}

// Fills the ids and the footprint: the place comes from the owned row, the size from the
// catalogue.
void Objects::takeRows(const DBMyProduct& record, const DBProduct& product) {
    productId = product.productid;
    mainCategoryId = DBCategories::getMainCategory(product.categoryid);
    categoryId = product.categoryid;
    float w = static_cast<float>(product.sizeX);
    float h = static_cast<float>(product.sizeY);
    // A rotated object has its sides exchanged, so 4 by 2 covers 2 by 4 tiles.
    if (record.is_rotate != 0) std::swap(w, h);
    tileRect = engine::Rect(static_cast<float>(record.tileposx), static_cast<float>(record.tileposy), w, h);
}

// Needs imageName and tileRect, so it follows takeRows. scaledHeight tells whether the object's
// height counts the picture as drawn or at its own size.
engine::Sprite* Objects::addFootprintPicture(bool scaledHeight) {
    auto* picture = engine::Sprite::create(imageName);
    mainSprite = picture;
    picture->setScale(UiMetrics::scale());
    addChild(picture);
    const float tw = VELKTiledMap::sharedManager()->tileWidth;
    const float height = picture->getContentSize().height;
    // On the slanted map a footprint is as wide as half the sum of its sides: 4 by 2 on tiles 64
    // wide gives 64 * 6 / 2 = 192.
    setContentSize(engine::Size(tw * (tileRect.size.width + tileRect.size.height) / 2,
                                scaledHeight ? picture->getScale() * height : height));
    picture->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // The colour that Deselect and NormalColour go back to after a highlight or a red mark.
    baseColor = picture->getColor();
    touchPlaceChanged();
    return picture;
}

// The idle buttons come from the caller, as pairs of picture and name, and appear in mode 1. In
// mode 7 they give way to reset and set, whose names menuCallBack and the subclasses look for.
void Objects::loadMoveSellMenu(ButtonCallBackDelegate* delegate,
                               const std::vector<std::pair<std::string, std::string>>& idleButtons) {
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    if (state() == 1)
        for (const auto& [image, name] : idleButtons)
            items.push_back(VELKButtonItem::create("Images/Button/" + image, name));
    if (state() == 7) {
        items.push_back(VELKButtonItem::create("Images/Button/btn-reset", "reset"));
        items.push_back(VELKButtonItem::create("Images/Button/btn-set", "set"));
    }
    VELKMenu::create(items)->delegate = delegate;
}

bool Objects::showSellQuestion(AlertViewDelegate* delegate, const std::string& name,
                               const std::string& sellReward) {
    return showSellQuestion(delegate, name, sellReward, productId);
}

bool Objects::showSellQuestion(AlertViewDelegate* delegate, const std::string& name,
                               const std::string& sellReward, int id) {
    int type = 0;
    int amount = 0;
    // A reward that cannot be read stops the sale here, before the player is asked about an amount
    // that does not exist.
    if (!firstItem(sellReward, type, amount)) {
        engine::logLine("Objects: the sell reward \"" + sellReward + "\" of " + std::to_string(id) +
                        " has no type and amount; no sell question");
        return false;
    }
    AlertView* alert = AlertView::create(
        "Sell???",
        "Do you want to sell " + name + " for " + std::to_string(amount) + (type == 1 ? " coins" : " bucks"),
        delegate);
    // The order of the two buttons fixes their index, 0 for NO and 1 for YES, and
    // alertViewCallBack relies on it together with tag 1.
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = 1;
    alert->setTag(1);
    alert->show();
    return true;
}

// Writes the new place and ends the move. False means there was no row or no free tile under the
// object; it then stays in the move.
bool Objects::storeDropTile(DBMyProduct* record) {
    if (!record || dropTile.x < 0 || dropTile.y < 0) return false;
    // The object's new place, inside the move's step when there is one.
    db::runStep([&] {
        record->tileposx = static_cast<int>(dropTile.x);
        record->tileposy = static_cast<int>(dropTile.y);
        record->updateDatabase(record->my_productid);
    });
    // Taken from the row, so it holds the whole tile that was stored even if the drag ended on a
    // fraction. It must be set before resetMove, which puts the object at tileRect.origin.
    tileRect.origin =
        engine::Vec2(static_cast<float>(record->tileposx), static_cast<float>(record->tileposy));
    resetMove();
    return true;
}

// Takes the object out of the database, the three lists and the scene. All three lists lose the
// same index, which keeps the later objects beside their own rows.
void Objects::removeOwnedObject(std::vector<std::shared_ptr<DBMyProduct>>& records,
                                std::vector<std::shared_ptr<DBProduct>>& products, bool idleAfter) {
    GameApplication* a = app();
    // A negative index turns into a huge number here and fails the test against the size.
    const size_t index = static_cast<size_t>(objectIndex);
    const DBMyProduct* record = index < records.size() ? records[index].get() : nullptr;
    if (!a || !record) return;
    // Keeps the object alive while the lists and the parent let go of it; the autorelease at the
    // end balances it.
    retain();
    makeGreen();
    // Uses the row before it is erased from its list below, after which record must not be
    // touched.
    DBMyProduct::deleteProduct(record->my_productid);
    removeFromObjectList();
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < products.size()) products.erase(products.begin() + static_cast<std::ptrdiff_t>(index));
    if (idleAfter) {
        a->touchMode = 1;
        a->selectedObjectIds.clear();
    }
    if (a->currentHud) a->currentHud->resetScoreBar();
    removeFromParentAndCleanup(true);
    // The alert or button that asked for the removal still runs on this object.
    autorelease();
}

void Objects::sellOwnedObject(std::vector<std::shared_ptr<DBMyProduct>>& records,
                              std::vector<std::shared_ptr<DBProduct>>& products, bool idleAfter) {
    const DBProduct* product = rowAtIndex(products);
    if (!product) return;
    // Copied, because removing the object erases the product's row from the list.
    const std::string reward = product->sellPrice;
    // The reward and the removal share one step, so the database does not end up with one and not
    // the other.
    db::runStep([&] {
        DBResources::addResource(reward);
        removeOwnedObject(records, products, idleAfter);
    });
}

// Gives a subclass the name of the button pressed, or an empty text when there is nothing left for
// it to do: a pending tutorial, a sender that is no node, or a move button already answered here.
std::string Objects::ownMenuName(engine::Ref* sender) {
    if (tutorialPending()) return "";
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return "";
    const std::string name = node->getName();
    if (name != "move" && name != "reset") return name;
    // Named with its class on purpose. A virtual call would go to the subclass's menuCallBack,
    // which calls ownMenuName, and the two would call each other without end.
    Objects::menuCallBack(sender);
    return "";
}

// Callbacks are stopped first so that none runs on an object without its picture. The pointer
// comes by reference, so the subclass's own field becomes null as well.
void Objects::dropPicture(engine::Sprite*& picture) {
    unscheduleAllCallbacks();
    if (picture && picture->getParent() == this) removeChild(picture, true);
    picture = nullptr;
    mainSprite = nullptr;
}

void Objects::loadLowerTextMenuButton(int buttonIndex, const std::string& text) {
    VELKMenu* menu = VELKMenu::sharedManager();
    if (engine::MenuItemSprite* button = menu ? menu->buttonAtIndex(buttonIndex) : nullptr)
        VELKMenu::setButtonName(button, text);
}

// ---- durations, prices, levels, ages and icon names

bool Objects::tutorialPending() {
    Goal* goal = Goal::sharedManager();
    return goal && !goal->tutorialGoals.empty();
}

// 0 stands for no current goal, so callers can compare the result without testing for null.
int Objects::tutorialType() {
    Goal* goal = Goal::sharedManager();
    const DBGoals* current = goal ? goal->currentTutorialGoal() : nullptr;
    return current ? current->goal_type : 0;
}

// The test is called only with a goal that exists, so it need not check for null.
bool Objects::isTutorialStep(const std::function<bool(const DBGoals*)>& test) {
    Goal* goal = Goal::sharedManager();
    return goal && goal->currentTutorialGoal() && test(goal->currentTutorialGoal());
}

// Asking uses up listGoalPending: the first call runs the test, and later ones give false until
// the flag is set again. Here the test may be handed null and has to allow for it.
bool Objects::isGoalListStep(const std::function<bool(const DBGoals*)>& test) {
    Goal* goal = Goal::sharedManager();
    if (!goal || !goal->listGoalPending) return false;
    goal->listGoalPending = false;
    return test(goal->listGoal ? goal->listGoal->goalInfo.get() : nullptr);
}

void Objects::takeDownAssistArrow() {
    Goal* goal = Goal::sharedManager();
    if (!goal || !goal->assistArrowShown) return;
    // The flag is lowered with the arrow, so repeated calls, as on every change of selection, end
    // at the test above.
    goal->assistArrowShown = false;
    GoalAssistAnimation::sharedManager()->removeAnimation();
}

// The event's name is put together from the resource's name: a resource called gold gives
// gaeGoldSpent. The details are joined as name, id and amount.
void Objects::reportSpent(int type, int amount, const std::string& what, const std::string& name, int id) {
    std::shared_ptr<DBResources> resource = DBResources::resourceForType(type);
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(
        "gae" + GameApplication::capitalize(resource ? resource->resource_name : "") + "Spent", what,
        name + "," + std::to_string(id) + "," + std::to_string(amount), amount);
}

// Reads the first pair of a price list: "1,500,2,3" gives type 1 and amount 500, and the rest is
// not looked at. A field that does not begin with a number gives false, in which case type may
// already have been written.
bool Objects::firstItem(const std::string& price, int& type, int& amount) {
    const auto fields = GameApplication::componentSeparatedByString(price, ",");
    if (fields.size() < 2) return false;
    char* end = nullptr;
    type = static_cast<int>(std::strtol(fields[0].c_str(), &end, 10));
    if (end == fields[0].c_str()) return false;
    amount = static_cast<int>(std::strtol(fields[1].c_str(), &end, 10));
    return end != fields[1].c_str();
}

// Adds up parts separated by blanks, each a number and a unit letter: "1d 6h 30m" is 86400 + 21600
// + 1800 = 109800. Parts without a number or with an unknown unit add nothing, so an unreadable
// text gives 0.
int Objects::getStringTimeInSecond(const std::string& text) {
    int64_t total = 0;
    for (const std::string& part : GameApplication::componentSeparatedByString(text, " ")) {
        if (part.size() < 2) continue;
        const std::string number = part.substr(0, part.size() - 1);
        char* end = nullptr;
        const long value = std::strtol(number.c_str(), &end, 10);
        if (end == number.c_str()) continue;
        switch (part.back()) {
            case 'd':
                total += static_cast<int64_t>(value) * 86400;
                break;
            case 'h':
                total += static_cast<int64_t>(value) * 3600;
                break;
            case 'm':
                total += static_cast<int64_t>(value) * 60;
                break;
            case 's':
                total += value;
                break;
            default:
                break;
        }
    }
    return static_cast<int>(total);
}

// Gives each unit that is reached, and the seconds in any case: 90061 becomes "1d 1h 1m 1s".
// Negative times give an empty text, which is what a bar shows on its last tick.
std::string Objects::convertTimeToString(int t) {
    if (t < 0) return "";
    // Written into one buffer: every shown bar formats its time each second.
    char text[48];
    char* at = text;
    auto put = [&](int value, char unit, bool blank) {
        if (blank) *at++ = ' ';
        at = std::to_chars(at, text + sizeof text - 1, value).ptr;
        *at++ = unit;
    };
    if (t > 86400) {
        put(t / 86400, 'd', false);
        t %= 86400;
    }
    if (t > 3600) {
        put(t / 3600, 'h', true);
        t %= 3600;
    }
    if (t > 60) {
        put(t / 60, 'm', true);
        t %= 60;
    }
    put(t, 's', true);
    return std::string(text, at);
}

// A shorter form that stops once a second unit has been written: 90061 becomes "1d 1h", and 125
// gives 2 minutes and 5 seconds.
std::string Objects::convertTimeToStringSmall(int t) {
    if (t < 0) return "";
    std::string text;
    bool days = false;
    bool hours = false;
    if (t > 86400) {
        text = std::to_string(t / 86400) + "d";
        t %= 86400;
        days = true;
    }
    if (t > 3600) {
        text += " " + std::to_string(t / 3600) + "h";
        if (days) return text;
        t %= 3600;
        hours = true;
    }
    if (t > 60) {
        text += " " + std::to_string(t / 60) + "m";
        t %= 60;
        if (days || hours) return text;
    }
    return text + " " + std::to_string(t) + "s";
}

// All three fields are filled, with 00 where a unit is not reached, so the label keeps its form as
// time runs down: 3661 is "01:01:01" and 59 is "00:00:59".
std::string Objects::convertTimeToClockString(int t) {
    std::string text;
    if (t > 3600) {
        text = twoDigits(t / 3600) + ":";
        t %= 3600;
    } else {
        text = "00:";
    }
    if (t > 60) {
        const int minutes = t / 60;
        text += twoDigits(minutes) + ":";
        t -= 60 * minutes;
    } else {
        text += "00:";
    }
    return text + secondsPart(t);
}

// Without a field for hours they are counted as minutes: 3725 is "62:05".
std::string Objects::convertTimeToClockMinString(int t) {
    std::string text;
    if (t > 60) {
        const int minutes = t / 60;
        text = twoDigits(minutes) + ":";
        t -= 60 * minutes;
    } else {
        text = "00:";
    }
    return text + secondsPart(t);
}

// Leaves out units that are empty and puts no blank in front, in a form getStringTimeInSecond can
// read back: 7500 becomes "2h 5m". Zero and negative times give an empty text.
std::string Objects::convertTimeToStringToInsert(int t) {
    std::vector<std::string> parts;
    if (t > 86400) {
        parts.push_back(std::to_string(t / 86400) + "d");
        t %= 86400;
    }
    if (t > 3600) {
        parts.push_back(std::to_string(t / 3600) + "h");
        t %= 3600;
    }
    if (t > 60) {
        parts.push_back(std::to_string(t / 60) + "m");
        t %= 60;
    }
    if (t >= 1) parts.push_back(std::to_string(t) + "s");
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

// One gem for each full three minutes and never less than one: 100 seconds cost 1, 400 cost 2, and
// six hours cost 120.
int Objects::bucksValueOfTime(int seconds) {
    return seconds < 180 ? 1 : seconds / 180;
}

// A stored level counts in quarters of a shown one: level 3 is 12, and getProductLevel divides by
// 4 to get back, so 13 to 15 still show as 3.
int Objects::getLevelFactor(int level) {
    return db::clampedProduct(level, 4);
}

int Objects::getProductLevel(const DBMyProduct* row) {
    return row ? row->my_level / 4 : 0;
}

// The rate counts per level, so a rate of 20 at level 3 brings 60; without a product there is
// nothing to earn.
int Objects::getCollectCoinAmount(const DBProduct* product, int level) {
    return product ? db::clampedProduct(level, product->coinRate) : 0;
}

// Levels 1 to 3 are age 0 and 4 to 6 age 1. Whatever lies outside gives 2, level 0 included, which
// is also what a missing row leads to.
int Objects::getAgeValue(int level) {
    if (level >= 1 && level <= 3) return 0;
    if (level >= 4 && level <= 6) return 1;
    return 2;
}

int Objects::getAgeValue(const DBMyProduct* owned) {
    return getAgeValue(getProductLevel(owned));
}

// Age 0 is "a", 1 is "b" and 2 is "c"; an unknown age falls back to the middle picture.
std::string Objects::getAgeSuffix(int age) {
    switch (age) {
        case 0:
            return "a";
        case 2:
            return "c";
        default:
            return "b";
    }
}

std::string Objects::getIconName(int id) {
    return GlobalConstants::AnimalIconPath + "i" + std::to_string(id) + "b.png";
}

// Without an owned row the middle age is shown. The stage matters for category 3 alone; the other
// categories have one picture per product.
std::string Objects::getIconName(const DBProduct* product) {
    return getIconName(product, 1);
}

std::string Objects::getIconName(const DBProduct* product, const DBMyProduct* owned) {
    return getIconName(product, getAgeValue(owned));
}

std::string Objects::getIconName(const DBProduct* product, int stage) {
    if (!product) return "";
    const std::string icon = "i" + std::to_string(product->productid);
    switch (product->categoryid) {
        case 1:
        case 101:
            return GlobalConstants::FarmIconPath + icon + ".png";
        case 3:
            return GlobalConstants::AnimalIconPath + icon + getAgeSuffix(stage) + ".png";
        case 5:
            return GlobalConstants::HabitatIconPath + icon + ".png";
        case 8:
            return GlobalConstants::DecorIconPath + icon + ".png";
        case 9:
            return GlobalConstants::OuterDecorIconPath + icon + ".png";
        case 11:
            return GlobalConstants::NurseryPath + icon + ".png";
        case 12:
            return GlobalConstants::BreedLabPath + icon + ".png";
        case 13:
            // The special buildings each keep their icon in their own folder.
            if (product->productid == 131)
                return GlobalConstants::SpecialObjectsMovieTheaterPath + icon + ".png";
            if (product->productid == 132) return GlobalConstants::SpecialObjectsShipPath + icon + ".png";
            if (product->productid == 133) return GlobalConstants::SpecialObjectsPortalPath + icon + ".png";
            return GlobalConstants::OuterDecorIconPath + icon + ".png";
        case 403:
            return GlobalConstants::HousePath + icon + ".png";
        default:
            return icon + ".png";
    }
}

std::string Objects::getEggName(int id) {
    const std::string egg = "Images/Animal/Egg/" + std::to_string(id) + "-egg.png";
    // Not every id has an egg picture of its own, so the file is looked for before its name is
    // handed out.
    return engine::FileUtils::getInstance()->isFileExist(egg) ? egg : "Images/Animal/Egg/default-egg.png";
}

// True when the id is the product's main element or among its extra ones. An extra list of "0"
// means there are none, and stopping there keeps an id of 0 from matching it.
bool Objects::isProductElemntId(const DBProduct* product, int elementId) {
    if (!product) return false;
    if (elementId == product->element) return true;
    if (product->extraElements == "0") return false;
    for (const std::string& item : GameApplication::componentSeparatedByString(product->extraElements, ","))
        if (std::atoi(item.c_str()) == elementId) return true;
    return false;
}

bool Objects::isProductElemntId(const DBProduct* product, const std::string& elementIds) {
    if (!product) return false;
    // The number of elements the product has, the main one included. The list asked for must be
    // just as long, so "1,3" fits element 1 with the extra "3" but not a product that has a third
    // element besides.
    const size_t count =
        product->extraElements == "0"
            ? 1
            : 1 + GameApplication::componentSeparatedByString(product->extraElements, ",").size();
    const auto items = GameApplication::componentSeparatedByString(elementIds, ",");
    if (items.size() != count) return false;
    for (const std::string& item : items)
        if (!isProductElemntId(product, std::atoi(item.c_str()))) return false;
    return true;
}

// Looks for the level's number rather than using it as an index, so the order of the rows does not
// matter and empty ones are passed over. The row still belongs to levelRows.
const DBProductsLevel* Objects::getLevelForLevel(int level) const {
    for (const auto& row : levelRows)
        if (row && row->levelid == level) return row.get();
    return nullptr;
}

// Tells whether the player may raise this object by one level now: it has levels at all, is not at
// the top, the next one has a row, and the player's own level is high enough.
bool Objects::isUpdatePossible() const {
    if (categoryId == 403 || levelRows.empty()) return false;
    // The number of rows serves as the top level, so this counts on one row per level.
    if (currentLevel == static_cast<int>(levelRows.size())) return false;
    const DBProductsLevel* next = getLevelForLevel(currentLevel + 1);
    if (!next) return false;
    DBUserInfo* user = DBUserInfo::sharedManager();
    return user && user->levelid >= next->requiredLevel;
}

// Without a next level this gives "1,5", in the same "type,amount" form as the stored prices, so
// callers can read it without a special case.
std::string Objects::getUpdatePrice() const {
    const DBProductsLevel* next = getLevelForLevel(currentLevel + 1);
    return next ? next->price : "1,5";
}

// In seconds; without a next level it is 300, five minutes.
int Objects::getUpdateTime() const {
    const DBProductsLevel* next = getLevelForLevel(currentLevel + 1);
    return next ? getStringTimeInSecond(next->duration) : 300;
}
