/*
 * Grows crops on the island's farm plots and runs the upgrades of plots and farm house. The stored
 * row is the source: a crop id with its start time, or the start time of an upgrade, from which
 * the pictures and timer slot 0 are worked out again at each start. startCrop takes the price and
 * starts the timer, its end reaches progressBarFinished through subClassFunction, and a tap on the
 * action icon leads to finishCrop, which pays the yield and clears the land. Gems or a video
 * shorten a timer by moving the stored start back. Paid changes to a plot run in db::runStep with
 * putBackPlot as the way back, so pictures and timers follow only once the step is stored.
 */
#include "farm/Farm.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "bridges/LocalNotificationManager.h"
#include "bridges/VELKFirebaseManager.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/db/DBCategories.h"
#include "core/db/DBLevel.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StoredNumbers.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "farm/ObjectSteps.h"
#include "goals/DBGoals.h"
#include "goals/DailyTaskManager.h"
#include "goals/Goal.h"
#include "goals/GoalAssistAnimation.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/GameNodeHooks.h"
#include "island/VELKTiledMap.h"
#include "panels/FarmProductList.h"
#include "rewards/PiggyBankManager.h"
#include "ui/CollectResource.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// Side of one square growth frame in a crop picture. The frames lie side by side, so addFoodSprite
// cuts at x = 0, 85 or 170.
constexpr float kCropFrame = 85;

// Gives 0 when there is no user row; setObjectMenu then looks up level 0 and must cope with
// finding none.
int playerLevel() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    return user ? user->levelid : 0;
}

// Null for an index past the end as well as for an object that is not a Farm, so callers can loop
// over the whole list and need only test the result.
Farm* farmAt(size_t i) {
    GameApplication* a = app();
    if (!a || i >= a->farmObjects.size()) return nullptr;
    return dynamic_cast<Farm*>(a->farmObjects[i]);
}

// A farm step that is not stored puts its object back as it was: the row, the crop drawn from it
// and its action. Both are found again by the row's id, since a step inside a larger one (harvest
// all) is put back only when that one ends.
std::function<void()> putBackPlot(const DBMyProduct& before, int actionKind) {
    // The row is captured by value. The closure is built as an argument of runStep, before the
    // step's own lambda changes the row, so the copy holds the old crop, level and start times.
    return [before, actionKind] {
        GameApplication* a = app();
        if (!a) return;
        for (const auto& row : a->farmProducts)
            if (row && row->my_productid == before.my_productid) *row = before;
        // Runs after the rows are restored, because hasCrop and addFoodSprite read the row: in the
        // other order the crop would be drawn from the values being undone.
        for (Objects* object : a->farmObjects) {
            auto* farm = dynamic_cast<Farm*>(object);
            const DBMyProduct* row = farm ? farm->owned() : nullptr;
            if (!row || row->my_productid != before.my_productid) continue;
            farm->addFoodSprite();
            farm->actionKind = actionKind;
        }
    };
}

}  // namespace

Farm* Farm::create(int index) {
    return engine::createWith<Farm>(index);
}

void Farm::createAll(engine::Node* layer) {
    FarmProductList::registerPanel();
    // A plot bought and placed comes to the island through the layer's placing.
    GameNodeHooks::shared().answerCategory(1, [](int index) -> Objects* { return create(index); });
    if (GameApplication* a = app()) object_steps::createAll<Farm>(layer, a->farmProducts.size(), "Farm");
}

Farm::~Farm() = default;

// Looked up again on each call instead of being kept as a member. The result can be null, and
// callers here test it before use.
DBMyProduct* Farm::owned() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->farmProducts) : nullptr;
}

// Uses the same index as owned(), so farmProducts and farmProductInfos must stay in step: entry i
// of one belongs to entry i of the other.
DBProduct* Farm::info() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->farmProductInfos) : nullptr;
}

// The crop is stored as text that begins with its product id. "0", which clearCropLand writes,
// means empty land; a missing row counts as empty too.
bool Farm::hasCrop() const {
    const DBMyProduct* row = owned();
    return row && db::leadingInt(row->my_product_id) != 0;
}

std::string Farm::linkedProductText() const {
    const DBMyProduct* row = owned();
    return row ? row->my_product_id : "0";
}

// Builds the object from its stored row. The order matters: the level is needed to read the crop's
// rows, and the crop's grow time is needed by both the picture and the timer. Without a row or a
// product it fails before anything is drawn or listed.
bool Farm::init(int index) {
    if (!Objects::init(index)) return false;
    DBMyProduct* row = owned();
    DBProduct* product = info();
    if (!row || !product) {
        engine::logLine("Farm: no farm row at " + std::to_string(index));
        return false;
    }
    setName("Farm");
    takeRows(*row, *product);
    // The row holds four times the level, so a stored 8 is level 2. finishLevelUpdate writes it in
    // the same form.
    currentLevel = row->my_level / 4;
    // Plots take the farm house's level rows as well, so the number of these rows is the highest
    // level for both kinds.
    levelRows = DBProductsLevel::levelsForProductId(kFarmHouseId);
    if (hasCrop()) readCropRows(db::leadingInt(row->my_product_id));
    objectType = 1;
    harvestAtOnce = false;
    makeRed();
    addFarmSprite();
    addFoodSprite();
    setObjectPosition();
    if (GameNode::isTouchEnable()) installTouchListener();
    setPreMoveComponent();
    // Joins the shared list only here, after the checks above have passed, so a farm that failed
    // to load is not met by the loops over farmObjects.
    if (GameApplication* a = app()) a->farmObjects.push_back(this);
    // A crop that ripened while the game was closed has no time left, and then no notification is
    // planned for it.
    if (hasCrop()) {
        setProgressBar(static_cast<int>(row->time_stamp), cropTime, 0, true);
        if (slots[0].running && slots[0].secondsLeft > 0) notifyCropEnd();
    }
    // An upgrade uses slot 0 just as a crop does. The button bar keeps them apart: it offers no
    // upgrade while a crop stands and opens no crop list during an upgrade.
    if (row->level_time_stamp != 0)
        setProgressBar(static_cast<int>(row->level_time_stamp), getUpdateTime(), 0, true);
    return true;
}

// The farm's own pictures are let go first, since the object may no longer exist once the base
// call returns.
void Farm::removeFromParentAndCleanup(bool cleanup) {
    dropPicture(farmSprite);
    removeCropSprites();
    Objects::removeFromParentAndCleanup(cleanup);
}

// ---- pictures

void Farm::addFarmSprite() {
    if (farmSprite) farmSprite->removeFromParentAndCleanup(true);
    // The path is kept in imageName because onTouchBegan hands it to detect_alpha to test taps
    // against this same picture.
    imageName = "Images/Farm/p" + std::to_string(productId) + ".png";
    farmSprite = addFootprintPicture(true);
}

void Farm::removeCropSprites() {
    // Taken by reference so that the array entries themselves become null; the loops for colour,
    // opacity and highlight skip null entries.
    for (engine::Sprite*& crop : cropSprites) {
        if (crop && crop->getParent() == this) removeChild(crop, true);
        crop = nullptr;
    }
}

// Redraws the crop for its present age, and leaves the plot bare when nothing is planted. With a
// grow time of 100 s, an age of 49 shows the first frame, 50 to 99 the second and 100 or more the
// third. It relies on cropTime, so readCropRows must have run for this crop.
void Farm::addFoodSprite() {
    removeCropSprites();
    const DBMyProduct* row = owned();
    if (!row || !hasCrop()) return;
    const int64_t elapsed = GameApplication::getTime() - row->time_stamp;
    // Starts from the ripe frame; the tests below go back to a younger one. A grow time of 0
    // therefore shows as ripe at once.
    float x = 2 * kCropFrame;
    if (elapsed < cropTime / 2)
        x = 0;
    else if (elapsed < cropTime)
        x = kCropFrame;
    const std::string picture = "Images/Farm/p" + std::to_string(db::leadingInt(row->my_product_id)) + ".png";
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    const engine::Vec2 places[3] = {{size.width / 2 + 42.5f * s, size.height / 2 - 28 * s},
                                    {size.width / 2 - 54 * s, size.height / 2 - 32 * s},
                                    {size.width / 2 - 3 * s, size.height / 2 - 52 * s}};
    for (int i = 0; i < 3; ++i) {
        auto* crop = engine::Sprite::create(picture, engine::Rect(x, 0, kCropFrame, kCropFrame));
        crop->setName("crop");
        crop->setScale(s);
        // The two outer sprites are mirrored and the middle one is not, so the three copies of one
        // frame look less alike.
        crop->setFlippedX(i != 1);
        crop->setPosition(places[i]);
        addChild(crop);
        cropSprites[i] = crop;
    }
    // Read from a new sprite before any highlight or red tint touches it. The three share one
    // picture, so one colour serves to restore them all.
    cropColor = cropSprites[0]->getColor();
}

// ---- crops

int Farm::getFarmHouseLevel() {
    // Answers for the farm now selected, whichever it is, and gives 1 when the selection is not a
    // farm. selectedObjectIds holds the object type first (1, as init sets it) and the index
    // second; a negative index is raised to 0 before the cast to size_t.
    GameApplication* a = app();
    if (a && a->selectedObjectIds.size() >= 2 && a->selectedObjectIds[0] == 1)
        if (Farm* farm = farmAt(static_cast<size_t>(std::max(0, a->selectedObjectIds[1]))))
            return farm->currentLevel;
    return 1;
}

// Loads what a planted crop needs at this farm's level. When the level row is missing it returns
// false and leaves the product, grow time and level row of the previous crop untouched.
bool Farm::readCropRows(int cropId) {
    auto level = DBProductsLevel::levelsForProductIdAndLevelId(cropId, currentLevel);
    if (!level) {
        engine::log("Farm: crop %d has no level row at level %d", cropId, currentLevel);
        return false;
    }
    cropProduct = DBProduct::getProductInfo(cropId);
    // Must come before the move below, which leaves level empty.
    cropTime = getStringTimeInSecond(level->growTime);
    cropLevelRow = std::move(level);
    return true;
}

// Refreshes the level row that sets yield and experience at harvest. cropTime is left alone, so a
// crop already growing keeps the length its timer was started with. If no row is found, the old
// one stays.
void Farm::updateCropProductsLevel() {
    const DBMyProduct* row = owned();
    if (!row || !hasCrop()) return;
    const int cropId = db::leadingInt(row->my_product_id);
    if (auto level = DBProductsLevel::levelsForProductIdAndLevelId(cropId, currentLevel))
        cropLevelRow = std::move(level);
}

// Each plot reads its crop's row again at its own currentLevel; the farm house is skipped because
// it grows nothing.
void Farm::updateFarmHouseLevel() {
    GameApplication* a = app();
    if (!a) return;
    for (size_t i = 0; i < a->farmObjects.size(); ++i)
        if (Farm* farm = farmAt(i))
            if (!farm->isFarmHouse()) farm->updateCropProductsLevel();
}

// Reads the seconds left in slot 0, so it has to follow setProgressBar. Callers first check that
// the timer runs and has time left.
void Farm::notifyCropEnd() {
    LocalNotificationManager::sharedManager()->addNewNotification(
        3003, slots[0].secondsLeft, LocalNotificationManager::kTitle, LocalNotificationManager::kMessage,
        LocalNotificationManager::loadingBackground(), false);
}

// Plants the crop chosen in the panel. It does nothing on a plot that already has one, so a second
// call cannot charge again or restart the growth.
void Farm::startCrop() {
    DBMyProduct* row = owned();
    if (!row || !chosenCrop || !chosenCrop->product || hasCrop()) return;
    const std::string price = chosenCrop->price;
    if (!DBResources::isResourcesAvailable(price, true)) return;
    const int cropId = chosenCrop->product->productid;
    // Checked before the price is taken: without a level row there would be no grow time or yield
    // for the crop just paid for.
    if (!DBProductsLevel::levelsForProductIdAndLevelId(cropId, currentLevel)) {
        engine::log("Farm: crop %d has no level row at level %d; nothing is planted", cropId, currentLevel);
        return;
    }
    // The price and the crop planted are one step.
    const bool stored = db::runStep(
        [&] {
            row->my_product_id = std::to_string(cropId);
            row->time_stamp = GameApplication::getTime();
            row->updateDatabase(row->my_productid);
            DBResources::updateResourceFromBuy(price);
        },
        putBackPlot(*row, actionKind));
    if (!stored) {
        engine::log("Farm: crop %d was not planted; nothing is charged", cropId);
        return;
    }
    // First of the steps after storing, because it sets the cropTime that both the picture and the
    // timer use.
    readCropRows(cropId);
    addFoodSprite();
    setProgressBar(static_cast<int>(row->time_stamp), cropTime, 0, true);
    if (slots[0].running && slots[0].secondsLeft > 0) notifyCropEnd();
    // Has to come before setNextFarmObject: it empties selectedObjectIds and would otherwise wipe
    // out the selection of the next plot.
    resetHighLightSelf();
    setNextFarmObject();
    Goal::checkGoalCompletion(32, "0", 1);
    int type = 0;
    int amount = 0;
    // Only the first item of the price is reported, even if the price names several.
    if (firstItem(price, type, amount))
        reportSpent(type, amount, "CropStart", cropProduct ? cropProduct->name : "", cropId);
}

// Moves the selection on so that planting can continue. The first empty plot in list order is
// taken; its highlight rebuilds the button bar, which opens the crop list again. With no empty
// plot left, the farm house is selected and the crop list closed, and without a farm house the
// selection is simply dropped.
void Farm::setNextFarmObject() {
    GameApplication* a = app();
    if (!a) return;
    Farm* next = nullptr;
    for (size_t i = 0; i < a->farmObjects.size() && !next; ++i)
        if (Farm* farm = farmAt(i); farm && farm->isCropAddPossible()) next = farm;
    if (!next) {
        for (size_t i = 0; i < a->farmObjects.size() && !next; ++i)
            if (Farm* farm = farmAt(i); farm && farm->isFarmHouse()) next = farm;
        if (next && FarmProductList::sharedManager()) FarmProductList::removeFarmProductList();
    }
    if (!next) {
        callFunctionSelectedObject(ObjectProtocolCode::Deselect);
        if (a->currentHud) a->currentHud->resetScoreBar();
        return;
    }
    next->setSelectedObjectSelf();
    next->highLightSelf();
    next->setFocus(true);
}

// True for a plot that is empty and not being upgraded. setNextFarmObject and getFarmIndex both
// choose by this rule.
bool Farm::isCropAddPossible() const {
    const DBMyProduct* row = owned();
    return row && !isFarmHouse() && row->level_time_stamp == 0 && !hasCrop();
}

// Index in farmObjects of the first plot that can be planted, or -1 when there is none.
int Farm::getFarmIndex() {
    GameApplication* a = app();
    if (!a) return -1;
    for (size_t i = 0; i < a->farmObjects.size(); ++i)
        if (Farm* farm = farmAt(i); farm && farm->isCropAddPossible()) return static_cast<int>(i);
    return -1;
}

// Slot 0 serves crops and upgrades alike, so the row decides which of them has ended: a
// level_time_stamp other than 0 means the upgrade. A ripe crop is redrawn and then waits for a
// tap.
void Farm::progressBarFinished() {
    const DBMyProduct* row = owned();
    if (!row) return;
    GameApplication* a = app();
    const bool deselect = isSelectObjectSelf() && a && a->touchMode == 1;
    if (row->level_time_stamp != 0) {
        if (deselect) {
            resetHighLightSelf();
            if (a->currentHud) a->currentHud->resetScoreBar();
        }
        // Kind 8 sends a tap on the action icon to finishLevelUpdate, as kind 1 sends it to
        // finishCrop; see subClassFunction.
        actionKind = 8;
        finishLevelUpdate();
        return;
    }
    if (!hasCrop()) return;
    if (deselect) {
        resetHighLightSelf();
        if (a->currentHud) a->currentHud->resetScoreBar();
    }
    addFoodSprite();
    actionKind = 1;
    // Set by harvestAllCallBack: the crop is taken in without waiting for a tap. The flag is
    // dropped first so that the next crop on this plot waits for one again.
    if (harvestAtOnce) {
        harvestAtOnce = false;
        finishCrop();
    }
}

// Harvests the crop. All values are copied into locals before the step, since clearCropLand resets
// the row and the effects afterwards still need the yield and its type.
void Farm::finishCrop() {
    DBMyProduct* row = owned();
    if (!row || !hasCrop()) return;
    // Tries once more to find the level row. If it is still missing, yield and experience are 0
    // and the plot is cleared all the same.
    if (!cropLevelRow) updateCropProductsLevel();
    const int yield = cropLevelRow ? cropLevelRow->capacity : 0;
    const int experience = cropLevelRow ? cropLevelRow->experience : 0;
    const int cropId = cropLevelRow ? cropLevelRow->productid : db::leadingInt(row->my_product_id);
    const int yieldType = cropProduct ? cropProduct->yieldType : 3;
    Goal::checkGoalCompletion(33, "0", yield);
    Goal::checkGoalCompletion(34, std::to_string(cropId), yield);
    if (PiggyBankManager* piggy = PiggyBankManager::sharedManager()) piggy->addGemsInPiggyBankGems(3, 4);
    // The yield, its experience and the cleared land are one step.
    const bool stored = db::runStep(
        [&] {
            // Resources are passed as "type,amount", so 50 of type 3 becomes "3,50".
            DBResources::addResource(std::to_string(yieldType) + "," + std::to_string(yield));
            if (DBUserInfo* user = DBUserInfo::sharedManager()) {
                user->experience += experience;
                user->updateUserDatabase(user->uid);
            }
            // Called inside the step because it writes the row itself. Outside it, a failure could
            // leave the yield paid with the crop still standing.
            clearCropLand();
        },
        putBackPlot(*row, actionKind));
    if (!stored) {
        engine::log("Farm: the harvest of crop %d was not stored; it stays on the plot", cropId);
        return;
    }
    if (tutorialPending()) removeArrowSprite();
    GameApplication* a = app();
    // In world coordinates, because the flying icons are added to the HUD and not to the map.
    const engine::Vec2 centre =
        convertToWorldSpace(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    if (a && a->currentHud) {
        if (CollectResource* fly = CollectResource::create(yieldType, centre))
            a->currentHud->addChild(fly, 10000);
        if (CollectResource* fly = CollectResource::create(0, centre)) a->currentHud->addChild(fly, 10000);
    }
    engine::AudioEngine::getInstance()->playEffect("Sound/collect-food.wav", false);
    const float s = UiMetrics::scale();
    // The same centre, a little lower, in the parent's coordinates this time, as the reward is
    // shown in getParent().
    const engine::Vec2 at(getPositionX() + getContentSize().width / 2,
                          getPositionY() + getContentSize().height / 2 - 16 * s);
    Challenge::addRewardValueIndex(4, getParent(), at, yield);
    DailyTaskManager::sharedManager()->updateDailyTaskComplete(6, false);
}

// Empties the plot in memory, in the database and on screen. cropProduct and cropLevelRow keep the
// old crop's values, which is why highLightSelf tests time_stamp before it uses the crop's name.
void Farm::clearCropLand() {
    DBMyProduct* row = owned();
    if (!row) return;
    row->my_product_id = "0";
    row->time_stamp = 0;
    row->updateDatabase(row->my_productid);
    removeCropSprites();
    removeAction();
}

// Ends the growth for gems. A crop that is already ripe is harvested without charge.
void Farm::instantCropFinish() {
    DBMyProduct* row = owned();
    if (!row || !hasCrop()) return;
    if (actionKind == 1) {
        finishCrop();
        return;
    }
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), true)) return;
    reportSpent(2, price, "CropInstant", cropProduct ? cropProduct->name : "",
                db::leadingInt(row->my_product_id));
    const bool stored = db::runStep(
        [&] {
            DBResources::addResource(2, -price);
            // Puts the start far enough back that the crop counts as ripe, with 5 s to spare. At
            // time 1000 with a grow time of 300 the start becomes 695, an age of 305, so the crop
            // is also ripe when the row is loaded again.
            row->time_stamp = GameApplication::getTime() - cropTime - 5;
            row->updateDatabase(row->my_productid);
        },
        putBackPlot(*row, actionKind));
    if (!stored) {
        engine::log("Farm: the crop finished for %d gems was not stored; it grows on", price);
        // Without this the crop would harvest itself when its timer later ran out, although the
        // harvest of all plots had failed.
        harvestAtOnce = false;
        return;
    }
    // Harvest all ends the timer directly; a single finish first lets the bar run to its end as an
    // animation.
    if (harvestAtOnce)
        progressBarTimeFinish(0);
    else
        instantProgressBarAnimation(0);
    engine::AudioEngine::getInstance()->playEffect("Sound/instant.wav", false);
}

// Tag 106 brings the answer back to alertViewCallBack, which calls instantCropFinish. The price is
// worked out again there from the time then left, so it can differ from the one in the question.
void Farm::instantCropAlert() {
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    object_steps::askYesNo(this, "Instant Finish???",
                           "Do you want to Instant finish " +
                               (cropProduct ? cropProduct->name : std::string()) + " for " +
                               std::to_string(price) + " bucks",
                           106);
}

void Farm::instantFoodAds() {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    if (!ads || !ads->isVideoAdsAvailable()) return;
    // Both kinds of video end in provideContentForViewAdd, and this value tells it what to
    // shorten: 1 the crop, 2 the upgrade.
    videoKind = 1;
    ads->placementTag = "Farm_InstantFoods";
    ads->showVideoAds(this);
}

// Gives the reward of a watched video: 600 s off the crop or the upgrade. Nothing happens if the
// timer stopped while the video played.
void Farm::provideContentForViewAdd(std::string) {
    DBMyProduct* row = owned();
    if (!row || (videoKind != 1 && videoKind != 2)) return;
    // A reference to the chosen start field, so the step below serves both kinds and writes into
    // the row itself.
    int64_t& start = videoKind == 1 ? row->time_stamp : row->level_time_stamp;
    const int duration = videoKind == 1 ? cropTime : getUpdateTime();
    TimerSlot& slot = slots[static_cast<size_t>(instantSlot)];
    if (!slot.running) return;
    // With 600 s or less left the reward covers the rest and the timer ends. With 1500 s left the
    // start moves back by 600 and 900 s remain.
    const bool finished = slot.secondsLeft < 601;
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        if (finished)
            start = GameApplication::getTime() - duration - 5;
        else
            start -= 600;
        row->updateDatabase(row->my_productid);
    });
    if (finished) {
        if (harvestAtOnce)
            progressBarTimeFinish(instantSlot);
        else
            instantProgressBarAnimation(instantSlot);
        return;
    }
    // The running counter has to drop by the same 600 s as the stored start, or the bar would
    // disagree with the row until the next load.
    slot.secondsLeft -= 600;
    updateProgressBar();
}

// Adds up the price of each growing crop on the other farms. Prices are taken plot by plot, not
// from the summed time, because instantCropFinish charges them that way. Ripe crops add nothing.
int Farm::getHarvestAllBucks() const {
    GameApplication* a = app();
    if (!a) return 0;
    int price = 0;
    for (size_t i = 0; i < a->farmObjects.size(); ++i) {
        Farm* farm = farmAt(i);
        if (!farm || farm == this || !farm->hasCrop() || !farm->slots[0].running ||
            farm->slots[0].secondsLeft <= 0)
            continue;
        price += bucksValueOfTime(farm->slots[0].secondsLeft);
    }
    return price;
}

void Farm::loadHarvestAllMenuItemInfo(int buttonIndex) {
    GameApplication* a = app();
    VELKMenu* menu = VELKMenu::sharedManager();
    engine::Node* button = menu ? menu->buttonAtIndex(buttonIndex) : nullptr;
    if (!a || !button) return;
    // Stays -1 when no other crop is growing; showHarvestAllState then shows "Free".
    harvestAllIndex = -1;
    int longest = 0;
    for (size_t i = 0; i < a->farmObjects.size(); ++i) {
        Farm* farm = farmAt(i);
        if (!farm || farm == this || !farm->hasCrop() || !farm->slots[0].running) continue;
        // Remembers the plot with the most time left, whose clock the button shows. The refresh
        // reuses this index and does not search again; of equal times the first is kept.
        if (farm->slots[0].secondsLeft > longest) {
            longest = farm->slots[0].secondsLeft;
            harvestAllIndex = static_cast<int>(i);
        }
    }
    harvestAllButton = button;
    const engine::Size b = button->getContentSize();
    harvestAllIcon = engine::Sprite::create("Images/Resources/r-2.png");
    harvestAllIcon->setName("harvest-all-icon");
    // Scales the icon to 16 wide, so a picture 64 wide gets 0.25. The test avoids dividing by 0
    // when the picture has no size.
    if (harvestAllIcon->getContentSize().width > 0)
        harvestAllIcon->setScale(16 / harvestAllIcon->getContentSize().width);
    const float iconWidth = harvestAllIcon->getContentSize().width * harvestAllIcon->getScaleX();
    harvestAllIcon->setPosition(b.width - iconWidth / 2 - 8, b.height / 2);
    button->addChild(harvestAllIcon);
    harvestAllPriceLabel = StorePanel::createBattleLabel("", 12);
    harvestAllPriceLabel->setName("harvest-all-price");
    harvestAllPriceLabel->setDimensions(b.width, b.height);
    button->addChild(harvestAllPriceLabel);
    harvestAllClockLabel = StorePanel::createBattleLabel("", 12);
    harvestAllClockLabel->setName("harvest-all-clock");
    harvestAllClockLabel->setDimensions(b.width, b.height);
    harvestAllClockLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Top);
    harvestAllClockLabel->setPosition(b.width / 2, b.height / 2 + 15);
    button->addChild(harvestAllClockLabel);
    showHarvestAllState();
    // Tells stopHarvestAllRefresh that there is a scheduled refresh to cancel.
    harvestAllRefresh = true;
    schedule([this](float dt) { updateHarvestAll(dt); }, 1.0f, "updateHarvestAll");
}

// Draws the price and the clock from the present timers; called once when the button is made and
// then each second. The icon is hidden and not removed, so the pointer stays usable for later
// refreshes.
void Farm::showHarvestAllState() {
    if (!harvestAllPriceLabel || !harvestAllClockLabel || !harvestAllIcon || !harvestAllButton) return;
    const engine::Size b = harvestAllButton->getContentSize();
    const int price = getHarvestAllBucks();
    Farm* longest = harvestAllIndex >= 0 ? farmAt(static_cast<size_t>(harvestAllIndex)) : nullptr;
    if (price <= 0 || !longest) {
        harvestAllPriceLabel->setString("Free");
        harvestAllPriceLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        harvestAllPriceLabel->setPosition(b.width / 2, b.height / 2);
        harvestAllClockLabel->setString("");
        harvestAllIcon->setVisible(false);
        return;
    }
    const float iconWidth = harvestAllIcon->getContentSize().width * harvestAllIcon->getScaleX();
    harvestAllPriceLabel->setString("-" + std::to_string(price));
    harvestAllPriceLabel->setAlignment(engine::TextHAlignment::Right, engine::TextVAlignment::Center);
    // The label is as wide as the button and aligned right, so moving its centre moves the end of
    // the text. On a button 100 wide with an icon of 16, the icon covers 76 to 92 and the text
    // ends at 74.
    harvestAllPriceLabel->setPosition(b.width / 2 - iconWidth - 10, b.height / 2);
    harvestAllClockLabel->setString(convertTimeToClockString(std::max(0, longest->slots[0].secondsLeft)));
    harvestAllIcon->setVisible(true);
}

void Farm::updateHarvestAll(float) {
    // The button lives only as long as the bar that holds it.
    VELKMenu* menu = VELKMenu::sharedManager();
    // harvestAllButton may point to a button that is gone, so it is only compared with the buttons
    // of the present bar and not used until a match is found.
    bool shown = false;
    for (size_t i = 0; menu && harvestAllButton && i < menu->buttonCount(); ++i)
        if (menu->buttonAtIndex(static_cast<int>(i)) == harvestAllButton) shown = true;
    if (shown) showHarvestAllState();
}

// Checks the whole sum first, so the gems should not run out halfway; the charge itself is made
// plot by plot in instantCropFinish.
void Farm::harvestAllCallBack() {
    GameApplication* a = app();
    const DBProduct* product = info();
    if (!a || !product) return;
    const int price = getHarvestAllBucks();
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), true)) return;
    engine::AudioEngine::getInstance()->playEffect("Sound/instant.wav", false);
    reportSpent(2, price, "CropInstantAll", product->name, productId);
    // Every plot's price and harvest, or none of them.
    db::runStep([&] {
        // A plot may leave the list while it is harvested; walk a copy.
        const std::vector<Objects*> farms = a->farmObjects;
        for (Objects* object : farms) {
            auto* farm = dynamic_cast<Farm*>(object);
            if (!farm || farm == this || !farm->hasCrop()) continue;
            // Must be set before the call below, which reads it to choose how the timer ends;
            // progressBarFinished reads it to harvest at once.
            farm->harvestAtOnce = true;
            farm->instantCropFinish();
        }
    });
    // Rebuilds the bar, since the harvest-all button is offered only while another farm has a
    // crop.
    setObjectMenu();
}

// Only forgets the icon and labels without removing them: they are children of the button and go
// with it. It can be called when no refresh is running.
void Farm::stopHarvestAllRefresh() {
    if (harvestAllRefresh) unschedule("updateHarvestAll");
    harvestAllRefresh = false;
    harvestAllButton = nullptr;
    harvestAllIcon = nullptr;
    harvestAllPriceLabel = nullptr;
    harvestAllClockLabel = nullptr;
}

void Farm::loadFarmList() {
    if (!FarmProductList::sharedManager()) FarmProductList::openFromHud();
}

void Farm::actionCallBack() {
    subClassFunction(ObjectProtocolCode::ActionIconTapped);
}

// ---- protocol

void Farm::subClassFunction(ObjectProtocolCode code) {
    // Entry point for what the island asks of this object. Codes not listed are ignored.
    switch (code) {
        case ObjectProtocolCode::Select:
            highLightSelf();
            break;
        case ObjectProtocolCode::Deselect:
            resetHighLightSelf();
            break;
        case ObjectProtocolCode::Opacity:
            if (farmSprite) farmSprite->setOpacity(static_cast<uint8_t>(objectOpacity));
            for (engine::Sprite* crop : cropSprites)
                if (crop) crop->setOpacity(static_cast<uint8_t>(objectOpacity));
            break;
        case ObjectProtocolCode::RebuildButtonBar:
            setObjectMenu();
            break;
        case ObjectProtocolCode::NormalColour:
            if (farmSprite) farmSprite->setColor(baseColor);
            for (engine::Sprite* crop : cropSprites)
                if (crop) crop->setColor(cropColor);
            break;
        case ObjectProtocolCode::Red:
            if (farmSprite) farmSprite->setColor(engine::Color3B::RED);
            for (engine::Sprite* crop : cropSprites)
                if (crop) crop->setColor(engine::Color3B::RED);
            break;
        case ObjectProtocolCode::Sell:
            sellMySelf();
            break;
        case ObjectProtocolCode::FarmHalfTime:
            // Halfway through the growth the age passes cropTime / 2, so drawing again moves the
            // crop to its second frame.
            addFoodSprite();
            break;
        case ObjectProtocolCode::TimerFinished:
            progressBarFinished();
            break;
        case ObjectProtocolCode::ActionIconTapped:
            // actionKind says what the icon over the farm stands for at this moment; a kind not
            // named here does nothing on a tap.
            if (actionKind == 1)
                finishCrop();
            else if (actionKind == 8)
                finishLevelUpdate();
            else if (actionKind == 11)
                loadMovieTheater();
            break;
        case ObjectProtocolCode::Remove:
            removeObjectMySelf();
            break;
        case ObjectProtocolCode::DropAfterMoving:
            setMove();
            break;
        default:
            break;
    }
}

// ---- selection and the bar

void Farm::highLightSelf() {
    setObjectMenu();
    if (farmSprite) hightLightSprite(farmSprite);
    for (engine::Sprite* crop : cropSprites)
        if (crop) hightLightSprite(crop);
    // With a timer bar already on this farm the caption is left out.
    if (slots[0].barBackground && slots[0].barBackground->getParent() == this) return;
    loadObjectInfo();
    const DBMyProduct* row = owned();
    const DBProduct* product = info();
    std::string name = product ? product->name : "";
    // A growing plot is captioned with its crop. The start time is tested because cropProduct
    // outlives the harvest.
    if (!isFarmHouse() && row && row->time_stamp != 0 && cropProduct) name = cropProduct->name;
    if (captionNameLabel) captionNameLabel->setString(name);
    if (captionLevelLabel) captionLevelLabel->setString("Level " + std::to_string(currentLevel));
}

// Undoes highLightSelf. It empties the whole shared selection, not just this farm's entry, so a
// new selection has to be made after this call.
void Farm::resetHighLightSelf() {
    for (TimerSlot& slot : slots)
        slot.menuShown = false;
    if (farmSprite) {
        // The highlight's actions are stopped before the colour is set, or they could tint the
        // sprite again afterwards.
        farmSprite->stopAllActions();
        farmSprite->setColor(baseColor);
    }
    for (engine::Sprite* crop : cropSprites)
        if (crop) {
            crop->stopAllActions();
            crop->setColor(cropColor);
        }
    stopHarvestAllRefresh();
    if (captionNode && captionNode->getParent() == this) removeChild(captionNode, true);
    captionNode = nullptr;
    captionNameLabel = nullptr;
    captionLevelLabel = nullptr;
    if (GameApplication* a = app()) a->selectedObjectIds.clear();
}

// Puts the upgrade price on the button, or the user level needed when the upgrade is not open yet.
// With no next level row the button stays plain.
void Farm::loadUpdateDecoration(int buttonIndex) {
    if (isUpdatePossible()) {
        loadPriceMenuItemInfo(buttonIndex, getUpdatePrice());
    } else if (const DBProductsLevel* next = getLevelForLevel(currentLevel + 1)) {
        loadCentreTextMenuButton(buttonIndex, "Level " + std::to_string(next->requiredLevel) + " Requried");
    }
}

// Builds the button bar for the present touch mode and state of the farm. Mode 7 offers reset and
// set, mode 1 the normal buttons, and in other modes the bar is empty. It runs again after an
// upgrade starts or a harvest of all plots, so it reads everything from the row afresh.
void Farm::setObjectMenu() {
    GameApplication* a = app();
    const DBMyProduct* row = owned();
    const DBProduct* product = info();
    if (!a || !row || !product) return;
    const std::string folder = "Images/Button/";
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    const int mode = a->touchMode;
    const bool upgrading = row->level_time_stamp != 0;
    const bool canUpgrade = currentLevel < static_cast<int>(levelRows.size());
    // Decorations go on by button index once the bar exists.
    int harvestAllAt = -1, instantLevelAt = -1, updateAt = -1, plotBuyAt = -1, instantFoodAt = -1;
    bool openCropList = false;
    // Returns the new button's index, which the decoration calls further down need.
    auto add = [&](const std::string& image, const std::string& name) {
        items.push_back(VELKButtonItem::create(folder + image, name));
        return static_cast<int>(items.size()) - 1;
    };
    if (mode == 7) {
        add("btn-reset", "reset");
        add("btn-set", "set");
    } else if (mode == 1 && isFarmHouse()) {
        bool otherCrop = false;
        // Ripe crops count too, so the button also appears when the harvest is free.
        for (size_t i = 0; i < a->farmObjects.size(); ++i)
            if (Farm* farm = farmAt(i); farm && farm != this && farm->hasCrop()) otherCrop = true;
        if (otherCrop) harvestAllAt = add("btn-farm-harvest-all", "harvest-all");
        if (upgrading)
            instantLevelAt = add("btn-instant", "instant-level");
        else if (canUpgrade)
            updateAt = add("btn-update-level", "update-level");
        add("btn-move", "move");
    } else if (mode == 1) {
        std::shared_ptr<DBLevel> level = DBLevel::sharedLevelWithId(playerLevel());
        // One object is left out of the count. With a farmLimit of 5 the button shows at 5 objects
        // (4 < 5) and is gone at 6.
        if (level && static_cast<int>(a->farmObjects.size()) - 1 < level->farmLimit)
            plotBuyAt = add("btn-farm-plot-buy", "farm-plot-buy");
        if (hasCrop()) {
            instantFoodAt = add("btn-instant", "instant-food");
            add("btn-instant-ads", "instant-food-ads");
            add("btn-move", "move");
        } else if (upgrading) {
            instantLevelAt = add("btn-instant", "instant-level");
            add("btn-instant-ads", "instant-level-ads");
        } else {
            if (canUpgrade) updateAt = add("btn-update-level", "update-level");
            add("btn-move", "move");
            openCropList = true;
        }
    }
    // A new bar drops the old one, and with it the harvest-all button.
    stopHarvestAllRefresh();
    VELKMenu* menu = VELKMenu::create(items);
    menu->delegate = this;
    // The price is left off while the current tutorial goal is aimed at this farm.
    const bool showPrice = !isGoalProductFound();
    if (harvestAllAt >= 0) loadHarvestAllMenuItemInfo(harvestAllAt);
    if (plotBuyAt >= 0) loadPriceMenuItemInfo(plotBuyAt, product->price);
    if (instantFoodAt >= 0) loadProgressBarMenuItemInfo(instantFoodAt, 0, showPrice);
    if (instantLevelAt >= 0) loadProgressBarMenuItemInfo(instantLevelAt, 0, showPrice);
    if (updateAt >= 0) loadUpdateDecoration(updateAt);
    if (openCropList) {
        // If a crop list is still open, the question is put off by 0.2 s; loadFarmList then opens
        // a new one only if the old one has gone by that time.
        if (FarmProductList::sharedManager())
            scheduleOnce([this](float) { loadFarmList(); }, 0.2f, "loadFarmList");
        else
            FarmProductList::openFromHud();
    }
}

void Farm::menuCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string name = node->getName();
    // While a tutorial step is pending, only the button it asks for works: buying a plot for type
    // 31, the instant finish for type 33. Other taps are dropped.
    if (tutorialPending()) {
        const int type = tutorialType();
        const bool allowed =
            (type == 31 && name == "farm-plot-buy") || (type == 33 && name == "instant-food");
        if (!allowed) return;
    } else {
        takeDownAssistArrow();
    }
    if (name == "move" || name == "reset")
        Objects::menuCallBack(sender);
    else if (name == "set")
        setMove();
    else if (name == "sell")
        setSellComponent();
    else if (name == "instant-food")
        instantCropFinish();
    else if (name == "instant-food-ads")
        instantFoodAds();
    else if (name == "update-level")
        updateLevelCallBack();
    else if (name == "instant-level")
        instantLevelFinish();
    else if (name == "instant-level-ads")
        instantLevelAds();
    else if (name == "farm-plot-buy")
        buyPlotCallBack();
    else if (name == "harvest-all")
        harvestAllCallBack();
}

void Farm::alertViewCallBack(int alertTag, int buttonIndex) {
    // Button 0 declines, any other accepts. Tags 103 to 105 need no action here, and unknown tags
    // go on to the base class.
    switch (alertTag) {
        case 102:
            if (buttonIndex != 0) instantLevelFinish();
            break;
        case 103:
        case 104:
        case 105:
            break;
        case 106:
            if (buttonIndex != 0) instantCropFinish();
            break;
        default:
            Objects::alertViewCallBack(alertTag, buttonIndex);
            break;
    }
}

// ---- upgrades

void Farm::updateLevelCallBack() {
    // Starts the upgrade if it is open to the player; otherwise it explains why not. Price and
    // start time are stored together before the timer begins.
    DBMyProduct* row = owned();
    const DBProduct* product = info();
    if (!row || !product) return;
    if (isUpdatePossible()) {
        const std::string price = getUpdatePrice();
        if (!DBResources::isResourcesAvailable(price, true)) return;
        const bool stored = db::runStep(
            [&] {
                DBResources::updateResourceFromBuy(price);
                row->level_time_stamp = GameApplication::getTime();
                row->updateDatabase(row->my_productid);
            },
            putBackPlot(*row, actionKind));
        if (!stored) {
            engine::log("Farm: the upgrade of farm %d was not stored; nothing is charged", productId);
            return;
        }
        setProgressBar(static_cast<int>(row->level_time_stamp), getUpdateTime(), 0, true);
        setObjectMenu();
        int type = 0;
        int amount = 0;
        if (firstItem(price, type, amount))
            reportSpent(type, amount, "UpdateStart", product->name, productId);
        return;
    }
    const DBProductsLevel* next = getLevelForLevel(currentLevel + 1);
    // Without a next level row the farm is at its highest level. Otherwise the row names the user
    // level still missing.
    if (currentLevel == static_cast<int>(levelRows.size()) || !next)
        object_steps::tell(this, "Max Level???", "You have reached max level.", 103);
    else
        object_steps::tell(this, "Can't update???",
                           "User Level " + std::to_string(next->requiredLevel) + " Requried.", 104);
}

void Farm::finishLevelUpdate() {
    DBMyProduct* row = owned();
    if (!row) return;
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        // Stores four times the new level: from level 2 it writes 12, which reads back as 3. The
        // sum is made in 64 bits so that adding 1 cannot overflow before the clamp.
        row->my_level = db::clampedProduct(4, int64_t{currentLevel} + 1);
        row->level_time_stamp = 0;
        row->updateDatabase(row->my_productid);
    });
    removeAction();
    // Read back from the row, so the level in memory matches what was stored even if the product
    // was clamped.
    currentLevel = row->my_level / 4;
    updateFarmHouseLevel();
    GameApplication* a = app();
    if (isSelectObjectSelf() && a && a->touchMode == 1) {
        // Selecting the farm again rebuilds bar and caption, which show currentLevel; it therefore
        // has to be updated by now.
        resetHighLightSelf();
        setObjectSelected();
    }
    // Reaching level 1 is reported as a finished purchase and counts for no upgrade goal. Later
    // levels count for goal 35, and the analytics event carries the level before the upgrade.
    if (currentLevel == 1) {
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("gaeFarmBuyComplete",
                                                                 std::to_string(productId) + ",0", "0", 1);
    } else {
        Goal::checkGoalCompletion(35, std::to_string(productId) + "," + std::to_string(currentLevel), 1);
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(
            "gaeFarmUpdateComplete", std::to_string(productId) + "," + std::to_string(currentLevel - 1), "0",
            1);
    }
}

void Farm::instantLevelFinish() {
    DBMyProduct* row = owned();
    const DBProduct* product = info();
    // The question may be answered after the upgrade has ended; with no upgrade running nothing is
    // charged.
    if (!row || !product || row->level_time_stamp == 0) return;
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), true)) return;
    engine::AudioEngine::getInstance()->playEffect("Sound/instant.wav", false);
    reportSpent(2, price, "UpdateInstant", product->name, productId);
    const bool stored = db::runStep(
        [&] {
            DBResources::addResource(2, -price);
            // Dated back past its end like a crop in instantCropFinish. The stamp stays other than
            // 0, which is how progressBarFinished knows that an upgrade has ended.
            row->level_time_stamp = GameApplication::getTime() - getUpdateTime() - 5;
            row->updateDatabase(row->my_productid);
        },
        putBackPlot(*row, actionKind));
    if (!stored) {
        engine::log("Farm: the upgrade finished for %d gems was not stored; it runs on", price);
        return;
    }
    instantProgressBarAnimation(0);
}

void Farm::instantLevelAds() {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    if (!ads || !ads->isVideoAdsAvailable()) return;
    videoKind = 2;
    ads->placementTag = "Farm_InstantLevel";
    ads->showVideoAds(this);
}

void Farm::instantLevelAlert() {
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    object_steps::askYesNo(this, "Instant Finish???",
                           "Do you want to instant level for " + std::to_string(price) + " bucks", 102);
}

// ---- plots, selling, moving

void Farm::buyPlotCallBack() {
    // Begins the placing of another plot of this farm's own product. Here the price is only
    // checked, not taken.
    GameApplication* a = app();
    const DBProduct* product = info();
    if (!a || !product) return;
    if (!DBResources::isResourcesAvailable(product->price, true)) return;
    callFunctionSelf(ObjectProtocolCode::Deselect);
    a->touchMode = 3;
    // Cleared first, so that this plot is the only product waiting to be placed.
    a->pendingPlacementList.clear();
    a->pendingPlacementList.push_back(std::shared_ptr<DBProduct>(DBProduct::getProductInfo(productId)));
    if (a->currentGameNode) a->currentGameNode->createObjectInit();
}

void Farm::setSellComponent() {
    if (const DBProduct* product = info()) showSellQuestion(this, product->name, product->sellPrice);
}

void Farm::sellMySelf() {
    // Both lists are handed over because they share one index; removing an entry from just one
    // would shift the others out of step.
    if (GameApplication* a = app()) sellOwnedObject(a->farmProducts, a->farmProductInfos, false);
}

void Farm::removeObjectMySelf() {
    if (GameApplication* a = app()) removeOwnedObject(a->farmProducts, a->farmProductInfos, false);
}

void Farm::setMove() {
    storeDropTile(owned());
}

// ---- touches and goal tests

bool Farm::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    GameApplication* a = app();
    if (!a || !touch) return false;
    const bool open = Objects::onTouchBegan(touch, event);
    // During a tutorial step a farm that is not its target lets the touch pass.
    if (!open && tutorialPending() && !isGoalProductFound()) return false;
    const engine::Vec2 world = touch->getLocation();
    const engine::Vec2 tile = VELKTiledMap::sharedManager()->tilePosFromLocation(world);
    // In move mode the selected farm keeps the touch even when the finger comes down beside it.
    const bool selectedWhileMoving = a->touchMode == 7 && isSelectObjectSelf();
    // A hit needs the sprite's area and then either one of the farm's tiles or a visible pixel of
    // the picture. objectTouchTaken lets just one object claim a touch when pictures overlap.
    if (a->objectTouchTaken || !checkSpriteTouch(farmSprite, world) ||
        (!isTiledTouched(tile) && !detect_alpha(farmSprite, world, imageName)))
        return selectedWhileMoving;
    if (selectedWhileMoving || a->touchMode == 1) {
        a->objectTouchTaken = true;
        return true;
    }
    return false;
}

void Farm::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // The base handler may lead to this object's removal; the extra reference keeps it alive until
    // the release below.
    retain();
    Objects::onTouchEnded(touch, event);
    if (Goal* goal = Goal::sharedManager()) goal->listGoalPending = false;
    release();
}

void Farm::onTouchCancelled(engine::Touch*, engine::Event*) {}

// Goal 35, counted on upgrades, belongs to the farm house. Goals 31, 32 and 33, for buying,
// planting and harvesting, belong to the plots.
bool Farm::checkGoalTutorial(const DBGoals* goal) const {
    if (!goal) return false;
    const int t = goal->goal_type;
    return isFarmHouse() ? t == 35 : (t == 31 || t == 32 || t == 33);
}

bool Farm::isGoalProductFound() {
    Goal* goal = Goal::sharedManager();
    if (!goal || goal->tutorialGoals.empty()) return false;
    return checkGoalTutorial(goal->currentTutorialGoal());
}

bool Farm::isGoalListProductFound() {
    Goal* goal = Goal::sharedManager();
    if (!goal || !goal->listGoalPending) return false;
    // The request is used up by the first call whatever the answer, so a second call gives false
    // until the flag is set again.
    goal->listGoalPending = false;
    return checkGoalTutorial((goal->listGoal ? goal->listGoal->goalInfo.get() : nullptr));
}

// Asks for the same state as isCropAddPossible: an empty plot with no upgrade running.
bool Farm::isEnableForMovieTheater() const {
    const DBMyProduct* row = owned();
    return row && !hasCrop() && row->level_time_stamp == 0 && !isFarmHouse();
}

// Counts stored rows with the plot's product id, not objects on the island, so farm rows with
// another id are left out.
int Farm::getNumberOfPlot() {
    GameApplication* a = app();
    if (!a) return 0;
    int plots = 0;
    for (const auto& row : a->farmProducts)
        if (row && row->productid == kPlotId) ++plots;
    return plots;
}
