/*
 * Carries a locked island from its sign to open land. The object stores no row pointers: it looks
 * its rows up by objectIndex in lockedIslands and lockedIslandInfos, which must stay in the same
 * order. A button press enters through menuCallBack, the payment writes a start time into the row
 * and starts the bar, and the timer's end comes back through subClassFunction to
 * removeObjectMySelf. A time_stamp of 0 means that no countdown is under way, so the methods test
 * it before they finish or restart anything.
 */
#include "island/IsLandUnlock.h"

#include <cstdlib>

#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/db/DBIslandInfo.h"
#include "core/db/DBMyIsland.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/audio.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/VELKTiledMap.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

int playerLevel() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    return user ? user->levelid : 0;
}

}  // namespace

IsLandUnlock* IsLandUnlock::create(int index) {
    return engine::createWith<IsLandUnlock>(index);
}

IsLandUnlock::~IsLandUnlock() = default;

DBMyIsland* IsLandUnlock::islandRow() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->lockedIslands) : nullptr;
}

DBIslandInfo* IsLandUnlock::islandInfo() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->lockedIslandInfos) : nullptr;
}

// The duration is stored as text in text4 and converted on each call; without a catalogue row it
// is 0.
int IsLandUnlock::unlockSeconds() const {
    const DBIslandInfo* info = islandInfo();
    return info ? getStringTimeInSecond(info->text4) : 0;
}

bool IsLandUnlock::init(int index) {
    if (!Objects::init(index)) return false;
    const DBMyIsland* row = islandRow();
    const DBIslandInfo* info = islandInfo();
    if (!row || !info) {
        engine::log("IsLandUnlock: no locked island at index %d", index);
        return false;
    }
    // The tile is stored as text: "12,30" puts the 4 by 4 rectangle at column 12, row 30. A
    // missing number is logged and read as 0, and atoi also gives 0 for text that does not start
    // with a number.
    const auto fields = GameApplication::componentSeparatedByString(info->lockTile, ",");
    if (fields.size() < 2)
        engine::log("IsLandUnlock: lock tile \"%s\" of island %d has fewer than two numbers; 0 stands in",
                    info->lockTile.c_str(), info->islandid);
    const int x = fields.empty() ? 0 : std::atoi(fields[0].c_str());
    const int y = fields.size() < 2 ? 0 : std::atoi(fields[1].c_str());
    tileRect = engine::Rect(static_cast<float>(x), static_cast<float>(y), 4, 4);
    objectType = 2002;
    imageName = "Images/TiledMap/bg-island-unlock.png";
    addSprite();
    setObjectPosition();
    setTouchEnable();
    // A countdown begun in an earlier session is resumed. The bar gets the stored start and the
    // full duration, not the seconds that are left.
    if (row->time_stamp != 0) setProgressBar(static_cast<int>(row->time_stamp), unlockSeconds(), 0, true);
    // updateIslandCallBack uses an index into lockedIslands to find a sign in this list, so signs
    // must be created in the order of the rows.
    if (GameApplication* a = app()) a->islandLockObjects.push_back(this);
    return true;
}

void IsLandUnlock::addSprite() {
    lockSprite = addFootprintPicture(false);
}

void IsLandUnlock::setTouchEnable() {
    if (GameNode::isTouchEnable()) installTouchListener();
}

bool IsLandUnlock::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!Objects::onTouchBegan(touch, event)) return false;
    GameApplication* a = app();
    const DBIslandInfo* info = islandInfo();
    if (!a || !info) return false;
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    const engine::Vec2 tile = map->tilePosFromLocation(touch->getLocation());
    const int island = map->getIslandId(tile);
    if (a->objectTouchTaken) return false;
    // The cheap rectangle test comes first; the picture's pixels are read only if the touch is
    // inside it and not on the sign's own tiles.
    const bool onSign = lockSprite && checkSpriteTouch(lockSprite, touch->getLocation()) &&
                        (isTiledTouched(tile) || detect_alpha(lockSprite, touch->getLocation(), imageName));
    const bool selected = a->touchMode == 7 && isSelectObjectSelf();
    if (onSign || island == info->islandid) {
        if (a->touchMode == 1 || selected) {
            a->objectTouchTaken = true;
            return true;
        }
        return false;
    }
    // A sign selected in mode 7 keeps receiving touches that land elsewhere, but leaves
    // objectTouchTaken unset so that another object can still claim them.
    return selected;
}

void IsLandUnlock::onTouchCancelled(engine::Touch*, engine::Event*) {}

void IsLandUnlock::subClassFunction(ObjectProtocolCode code) {
    if (answerPictureCode(lockSprite, code)) return;
    switch (code) {
        case ObjectProtocolCode::Select:
            highLightSelf();
            break;
        case ObjectProtocolCode::RebuildButtonBar:
            setObjectMenu();
            break;
        case ObjectProtocolCode::TimerFinished:
            // A timer that ends while time_stamp is 0 must not open the island, since no paid
            // countdown stands behind it.
            if (const DBMyIsland* row = islandRow(); row && row->time_stamp != 0) {
                actionKind = 10;
                removeObjectMySelf();
            }
            break;
        case ObjectProtocolCode::Remove:
            removeObjectMySelf();
            break;
        default:
            break;
    }
}

void IsLandUnlock::highLightSelf() {
    setObjectMenu();
    hightLightSprite(lockSprite);
    // While slot 0 shows its bar, the name caption is left out.
    if (slots[0].barShown) return;
    loadObjectInfo();
    if (const DBIslandInfo* info = islandInfo()) captionNameLabel->setString(info->name);
    captionLevelLabel->setString("");
}

void IsLandUnlock::setObjectMenu() {
    const DBMyIsland* row = islandRow();
    const DBIslandInfo* info = islandInfo();
    if (!row || !info) return;
    // The three button names passed here are the ones menuCallBack compares, so they have to
    // change together.
    loadTimedActionMenu(this, row->time_stamp != 0, "Images/Button/btn-island-expantion", "island-expantion",
                        "instant-unlock", "instant-unlock-ads", info->unlockLevel, playerLevel(),
                        info->unlockPrice);
}

void IsLandUnlock::menuCallBack(engine::Ref* sender) {
    Goal* goal = Goal::sharedManager();
    if (goal && !goal->tutorialGoals.empty()) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string name = node->getName();
    if (name == "island-expantion") {
        updateIslandCallBack();
    } else if (name == "instant-unlock") {
        instantUnlockFinish();
    } else if (name == "instant-unlock-ads") {
        VideoAdsManager* ads = VideoAdsManager::sharedManager();
        if (!ads->isVideoAdsAvailable()) return;
        // The tag is set before the video starts. This object is passed as the delegate, and the
        // reward arrives in provideContentForViewAdd.
        ads->placementTag = "IsLandUnlock_InstantUnlock";
        ads->showVideoAds(this);
    }
}

void IsLandUnlock::updateIslandCallBack() {
    GameApplication* a = app();
    const DBIslandInfo* info = islandInfo();
    if (!a || !info) return;
    if (playerLevel() >= info->unlockLevel) {
        unlockIsLand();
        return;
    }
    size_t lowest = static_cast<size_t>(objectIndex);
    int level = info->unlockLevel;
    // The search starts from this island's own level and replaces it only with a strictly lower
    // one. With levels 10, 6 and 8 and a tap on the first, it settles on index 1; on a tie the
    // earlier find, or this island, stays.
    for (size_t i = 0; i < a->lockedIslands.size() && i < a->lockedIslandInfos.size(); ++i)
        if (a->lockedIslands[i]->isunlock == 0 && a->lockedIslandInfos[i]->unlockLevel < level) {
            level = a->lockedIslandInfos[i]->unlockLevel;
            lowest = i;
        }
    if (lowest != static_cast<size_t>(objectIndex) && lowest < a->islandLockObjects.size() &&
        a->islandLockObjects[lowest]) {
        // The other sign is selected as if it had been tapped. There is no real touch to pass, so
        // its handler has to accept null for both arguments.
        a->islandLockObjects[lowest]->onTouchEnded(nullptr, nullptr);
        return;
    }
    AlertView* alert = AlertView::create(
        "Can't unlock island?",
        "You need level " + std::to_string(info->unlockLevel) + " to unlock this island", this);
    alert->addButtonWithTitle("OK");
    alert->setTag(101);
    alert->alertTag = 101;
    alert->show();
}

void IsLandUnlock::unlockIsLand() {
    GameApplication* a = app();
    DBMyIsland* row = islandRow();
    const DBIslandInfo* info = islandInfo();
    if (!a || !row || !info) return;
    if (!DBResources::isResourcesAvailable(info->unlockPrice, true)) return;
    // Charging the price and storing the start belong together: separated, a failure could take
    // the payment without a countdown, or start one for free.
    db::runStep([&] {
        DBResources::updateResourceFromBuy(info->unlockPrice);
        row->time_stamp = GameApplication::getTime();
        row->updateDatabase(row->my_islandid);
    });
    setProgressBar(static_cast<int>(row->time_stamp), unlockSeconds(), 0, true);
    setObjectMenu();
}

void IsLandUnlock::instantUnlockFinish() {
    GameApplication* a = app();
    DBMyIsland* row = islandRow();
    const DBIslandInfo* info = islandInfo();
    if (!a || !row || !info || row->time_stamp == 0) return;
    const int n = bucksValueOfTime(slots[0].secondsLeft);
    // Prices are written as "type,amount", so 7 gems become "2,7".
    if (!DBResources::isResourcesAvailable("2," + std::to_string(n), true)) return;
    engine::AudioEngine::getInstance()->playEffect("Sound/instant.wav", false);
    std::shared_ptr<DBResources> gems = DBResources::resourceForType(2);
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(
        "gae" + GameApplication::capitalize(gems ? gems->resource_name : "") + "Spent", "UpdateInstant",
        info->name + "," + std::to_string(info->islandid) + "," + std::to_string(n), n);
    db::runStep([&] {
        DBResources::addResource(2, -n);
        // The start is moved back past the whole duration. At time 10000 with 3600 seconds to wait
        // it becomes 6395, so 3605 seconds have passed and a restart before the bar ends finds the
        // wait already over. It must not become 0, or TimerFinished would ignore it.
        row->time_stamp = GameApplication::getTime() - unlockSeconds() - 5;
        row->updateDatabase(row->my_islandid);
    });
    instantProgressBarAnimation(0);
}

void IsLandUnlock::provideContentForViewAdd(std::string) {
    DBMyIsland* row = islandRow();
    // The countdown may have ended while the video played; then there is nothing left to shorten.
    if (!row || !slots[0].running) return;
    videoCutInstantSlot(row->time_stamp, unlockSeconds(), [row] { row->updateDatabase(row->my_islandid); });
}

void IsLandUnlock::removeObjectMySelf() {
    GameApplication* a = app();
    DBMyIsland* row = islandRow();
    if (!a || !row) return;
    // Leaving the parent could drop the last reference while this method is still running, so one
    // is held until the end.
    retain();
    // The id is copied because the row leaves its list below, while the map still needs the id
    // afterwards.
    const int islandId = row->islandid;
    // The island unlocked when its clock ran out.
    db::runStep([&] {
        row->time_stamp = 0;
        row->level = 1;
        row->isunlock = 1;
        row->updateDatabase(row->my_islandid);
    });
    // Both lists lose the same index to stay parallel. As an unsigned value, a negative index
    // becomes huge and fails the size checks.
    const size_t index = static_cast<size_t>(objectIndex);
    if (index < a->lockedIslands.size()) a->lockedIslands.erase(a->lockedIslands.begin() + objectIndex);
    if (index < a->lockedIslandInfos.size())
        a->lockedIslandInfos.erase(a->lockedIslandInfos.begin() + objectIndex);
    a->reloadIsLandUnlock();
    removeFromObjectList();
    VELKTiledMap::sharedManager()->setTileMapForUnlockIsLand(islandId);
    a->selectedObjectIds.clear();
    // Mode 1 is the one in which onTouchBegan accepts a tap on a sign that is not selected, so the
    // other signs can be tapped again.
    a->touchMode = 1;
    if (a->currentHud) a->currentHud->resetScoreBar();
    removeFromParentAndCleanup(true);
    release();
}

void IsLandUnlock::alertViewCallBack(int alertTag, int buttonIndex) {
    // The level notice has only an OK button and needs no answer; other tags go to the base class.
    if (alertTag == 101) return;
    Objects::alertViewCallBack(alertTag, buttonIndex);
}
