/*
 * Runs a breeding lab on the island, from a pair of dragons being shown together to their egg
 * waiting for the nursery. The lab keeps no breeding of its own: `activeBreed` finds the row in
 * the application's shared list by the lab's `my_productid`, and much of the code starts from that
 * lookup. `setBreedLabProduct` draws a running breeding and starts its timer,
 * `progressBarFinished` turns it into an egg through `finishBreeding`, and `movetoNurseryCallBack`
 * hands the egg over for placing. Gems or a video shorten the wait by moving the row's
 * `time_stamp` back. `breedShown` tells whether a running breeding is drawn, and `actionKind` 4
 * that an egg waits. The parent indexes are positions in the dragon lists, so
 * `setBreedingProducts` has to run before they are used.
 */
#include "farm/BreedLab.h"

#include <algorithm>
#include <cstdlib>

#include "battle/DBFighterAttributes.h"
#include "bridges/LocalNotificationManager.h"
#include "bridges/VELKFirebaseManager.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyBreed.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/audio.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "farm/ObjectSteps.h"
#include "goals/DBGoals.h"
#include "goals/Goal.h"
#include "goals/GoalAssistAnimation.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/GameNodeHooks.h"
#include "island/VELKTiledMap.h"
#include "panels/CrossBreedPanel.h"
#include "rewards/PiggyBankManager.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// Both ends count: 51 and 54 are breeding goals, 50 and 55 are not. The touch, tutorial and goal
// list checks below share this range.
bool isBreedingGoal(int type) {
    return type >= 51 && type <= 54;
}

// The -1 used here for "not found" fails for every list, so callers can pass a parent index
// without testing it first.
template <class List>
bool within(int index, const List& list) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

BreedLab* BreedLab::create(int index) {
    return engine::createWith<BreedLab>(index);
}

// The hooks are set before the labs are built and even when there is no application, so each
// lambda asks for the application again when it is called.
void BreedLab::createAll(engine::Node* layer) {
    CrossBreedPanel::registerPanel();
    // A lab bought and placed, and a bred egg's grant, come through the layer.
    GameNodeHooks& hooks = GameNodeHooks::shared();
    hooks.answerCategory(12, [](int index) -> Objects* { return create(index); });
    // The answer is a position in `activeBreeds`, not a lab index. It is -1 for an index out of
    // range, an entry that is not a `BreedLab`, or a lab with no breeding.
    hooks.getActiveBreedIndex = [](int labIndex) {
        GameApplication* a = app();
        if (!a || labIndex < 0 || static_cast<size_t>(labIndex) >= a->breedLabObjects.size()) return -1;
        auto* lab = dynamic_cast<BreedLab*>(a->breedLabObjects[static_cast<size_t>(labIndex)]);
        return lab ? lab->getActiveBreedIndex() : -1;
    };
    hooks.showBreedAction = [](int labIndex) {
        GameApplication* a = app();
        if (!a || labIndex < 0 || static_cast<size_t>(labIndex) >= a->breedLabObjects.size()) return;
        if (auto* lab = dynamic_cast<BreedLab*>(a->breedLabObjects[static_cast<size_t>(labIndex)]))
            lab->showBreedAction();
    };
    if (GameApplication* a = app())
        object_steps::createAll<BreedLab>(layer, a->breedLabProducts.size(), "BreedLab");
}

BreedLab::~BreedLab() = default;

// The row stays owned by the application's list and is borrowed here. Null means there is no
// application or no row at this lab's index.
DBMyProduct* BreedLab::owned() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->breedLabProducts) : nullptr;
}

DBProduct* BreedLab::info() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->breedLabProductInfos) : nullptr;
}

// With no breeding the text is "0", not empty.
std::string BreedLab::linkedProductText() const {
    const DBMyBreed* breed = activeBreed();
    return breed ? std::to_string(breed->result_productid) : "0";
}

// The base must accept the index before `owned` and `info` are asked for the rows. A lab lacking
// either row is refused before it has joined `breedLabObjects`. `setBreedLabProduct` comes last
// because it measures the lab and adds children to it, and may go on to mark it as selected.
bool BreedLab::init(int index) {
    if (!Objects::init(index)) return false;
    DBMyProduct* row = owned();
    DBProduct* product = info();
    if (!row || !product) {
        engine::logLine("BreedLab: no lab row at " + std::to_string(index));
        return false;
    }
    setName("BreedLab");
    takeRows(*row, *product);
    objectType = 12;
    makeRed();
    imageName = "Images/BreedLab/p" + std::to_string(productId) + ".png";
    labSprite = addFootprintPicture(true);
    setObjectPosition();
    if (GameNode::isTouchEnable()) installTouchListener();
    setPreMoveComponent();
    if (GameApplication* a = app()) a->breedLabObjects.push_back(this);
    setBreedLabProduct();
    return true;
}

void BreedLab::removeFromParentAndCleanup(bool cleanup) {
    dropPicture(labSprite);
    Objects::removeFromParentAndCleanup(cleanup);
}

// ---- the offspring rule

BreedLab::ElementPair BreedLab::elementPair(const DBProduct* dragon) {
    // A missing product becomes {0, 0}. Otherwise the second value is the first entry of
    // `extraElements`: element 4 with "7,9" gives {4, 7}, and the 9 plays no part. With no entries
    // the second value is 0.
    if (!dragon) return {0, 0};
    const auto further = GameApplication::componentSeparatedByString(dragon->extraElements, ",");
    return {dragon->element, further.empty() ? 0 : db::leadingInt(further.front())};
}

// Answers positions in `candidates`, in their order. The first pass wants one value from each
// parent, and 0 is compared like any other value: parents {1, 0} and {2, 0} keep {1, 2} and {2,
// 1}, but also {1, 0}, because its 0 equals the second parent's 0. {1, 3} is dropped.
std::vector<size_t> BreedLab::breedMatches(ElementPair parent1, ElementPair parent2,
                                           const std::vector<ElementPair>& candidates) {
    // Plain copies: a lambda may not capture structured bindings in every compiler we build with.
    const int t = parent1.first, a = parent1.second;
    const int u = parent2.first, c = parent2.second;
    auto pick = [&](auto&& qualifies) {
        std::vector<size_t> kept;
        for (size_t i = 0; i < candidates.size(); ++i)
            if (qualifies(candidates[i].first, candidates[i].second)) kept.push_back(i);
        return kept;
    };
    // One value from each parent's pair, in either order.
    auto first = pick([&](int e, int b) {
        return ((e == t || e == a) && (b == u || b == c)) || ((e == u || e == c) && (b == t || b == a));
    });
    // The second pass runs only when the first found nothing. Parents {1, 3} and {2, 4} with
    // candidates {1, 3} and {5, 6} fail the first pass, since neither candidate mixes the two
    // parents; the second then keeps position 0, an exact copy of the first parent in the same
    // order.
    if (!first.empty() || candidates.empty()) return first;
    // Otherwise a candidate just like one of the parents.
    return pick([&](int e, int b) { return (e == t && b == a) || (e == u && b == c); });
}

std::vector<std::unique_ptr<DBProduct>> BreedLab::posibleBreedProducts(const DBProduct* parent1,
                                                                       const DBProduct* parent2) {
    std::vector<std::unique_ptr<DBProduct>> candidates;
    std::vector<ElementPair> pairs;
    for (const auto& row : DBFighterAttributes::loadBreedProduct()) {
        if (!row) continue;
        // The two lists grow together, so a position answered by `breedMatches` for `pairs` also
        // fits `candidates`.
        candidates.push_back(DBProduct::getProductInfo(row->productid));
        pairs.push_back(elementPair(candidates.back().get()));
    }
    std::vector<std::unique_ptr<DBProduct>> kept;
    for (size_t i : breedMatches(elementPair(parent1), elementPair(parent2), pairs)) {
        // The id is copied out before the product is moved into `kept`. Several rows can name the
        // same product, and the first one found is kept. Moving out of `candidates` is possible
        // because `breedMatches` answers a position at most once.
        const int id = candidates[i]->productid;
        const bool seen =
            std::any_of(kept.begin(), kept.end(), [id](const auto& k) { return k->productid == id; });
        if (!seen) kept.push_back(std::move(candidates[i]));
    }
    return kept;
}

// ---- the running breeding

int BreedLab::getActiveBreedIndex() const {
    // A lab is tied to its breeding by `my_productid`, the id of the owned row, not by the
    // product's kind, so two labs of the same kind stay apart. If several rows name this lab, the
    // first in the list wins.
    GameApplication* a = app();
    const DBMyProduct* row = owned();
    if (!a || !row) return -1;
    for (size_t i = 0; i < a->activeBreeds.size(); ++i)
        if (a->activeBreeds[i] && a->activeBreeds[i]->my_productid_lab == row->my_productid)
            return static_cast<int>(i);
    return -1;
}

// The list keeps ownership of the row. The pointer is looked up afresh at each call and is not
// held in a member, as the list can be reloaded.
DBMyBreed* BreedLab::activeBreed() const {
    const int index = getActiveBreedIndex();
    GameApplication* a = app();
    return index >= 0 && a ? a->activeBreeds[static_cast<size_t>(index)].get() : nullptr;
}

int BreedLab::breedingSeconds(int id) const {
    return getStringTimeInSecond(DBProduct::getProductInfo(id)->breedTime);
}

// Stores positions, not ids, and the same position is used in `dragonProducts`,
// `dragonProductInfos` and `dragonObjects`. The results go stale when those lists change, which is
// why `finishBreeding` and `instantBreedFinish` call this again first.
void BreedLab::setBreedingProducts() {
    // A parent that is not in the list touches no other dragon.
    parentIndex1 = -1;
    parentIndex2 = -1;
    const DBMyBreed* breed = activeBreed();
    GameApplication* a = app();
    if (!breed || !a) return;
    for (size_t i = 0; i < a->dragonProducts.size(); ++i) {
        const DBMyProduct* dragon = a->dragonProducts[i].get();
        if (!dragon) continue;
        if (dragon->my_productid == breed->my_productid_1) parentIndex1 = static_cast<int>(i);
        if (dragon->my_productid == breed->my_productid_2) parentIndex2 = static_cast<int>(i);
    }
}

// Checks ranges only, against both the row and the info lists. It is false when either parent is
// -1, so one missing parent is enough to skip the goals and the analytics that need both.
bool BreedLab::parentsInOwnedList() const {
    GameApplication* a = app();
    return a && within(parentIndex1, a->dragonProducts) && within(parentIndex2, a->dragonProducts) &&
           within(parentIndex1, a->dragonProductInfos) && within(parentIndex2, a->dragonProductInfos);
}

// `parentsInOwnedList` also covers a missing application, which is why `a` is used after it
// without a test of its own. The text holds the kinds of the dragons, such as "3005,3010", not
// their owned ids.
std::string BreedLab::parentsText() const {
    GameApplication* a = app();
    if (!parentsInOwnedList()) return "";
    return std::to_string(a->dragonProducts[static_cast<size_t>(parentIndex1)]->productid) + "," +
           std::to_string(a->dragonProducts[static_cast<size_t>(parentIndex2)]->productid);
}

// Both positions must be valid or neither dragon is touched, so one parent is never hidden alone
// because the other is out of range.
void BreedLab::setParentsVisible(bool visible) {
    GameApplication* a = app();
    if (!a || !within(parentIndex1, a->dragonObjects) || !within(parentIndex2, a->dragonObjects)) return;
    for (int index : {parentIndex1, parentIndex2})
        if (Objects* dragon = a->dragonObjects[static_cast<size_t>(index)]) dragon->setVisible(visible);
}

// Can be called again while a breeding is drawn: skeletons still attached to the lab are kept and
// not doubled. `breedShown` is cleared first, so a lab without a breeding leaves with it false.
void BreedLab::setBreedLabProduct() {
    breedShown = false;
    const DBMyBreed* breed = activeBreed();
    GameApplication* a = app();
    if (!breed || !a) return;
    breedShown = true;
    setBreedingProducts();
    offspring = DBProduct::getProductInfo(breed->result_productid);
    const engine::Size size = getContentSize();
    // Pointers to the members, so that a skeleton created in the loop is stored in the lab itself
    // and `finishBreeding` can remove it later.
    SpineObject** skeletons[2] = {&parentSkeleton1, &parentSkeleton2};
    const int parents[2] = {parentIndex1, parentIndex2};
    for (int i = 0; i < 2; ++i) {
        SpineObject*& skeleton = *skeletons[i];
        if (skeleton && skeleton->getParent() == this) continue;
        const int p = parents[i];
        // A parent that is not in the lists is skipped on its own; the other one is still drawn.
        if (!within(p, a->dragonProducts) || !within(p, a->dragonProductInfos)) continue;
        const DBProduct* kind = a->dragonProductInfos[static_cast<size_t>(p)].get();
        skeleton = SpineObject::create(kind, a->dragonProducts[static_cast<size_t>(p)].get());
        if (!skeleton) continue;
        skeleton->startAnimation(3);
        skeleton->addShadow();
        addChild(skeleton);
        // The dragon walks in the lower half of the lab: a lab of 400 by 300 gives it an area of
        // 400 by 150, starting at the lab's corner.
        skeleton->setSpineObjectMove(engine::Rect(0, 0, size.width, size.height / 2),
                                     kind ? kind->walkSpeed : "1");
    }
    if (!breedingSkeleton || breedingSkeleton->getParent() != this) {
        breedingSkeleton = SpineObject::create("Images/BreedLab/breeding", 0.2f);
        if (breedingSkeleton) {
            breedingSkeleton->setPosition(size.width / 2, 0);
            breedingSkeleton->startAnimation(10);
            addChild(breedingSkeleton);
        }
    }
    // The real dragons are hidden while their copies walk in the lab. `finishBreeding` shows them
    // again.
    setParentsVisible(false);
    setProgressBar(static_cast<int>(breed->time_stamp), breedingSeconds(breed->result_productid), 0, true);
    // A breeding with no time left asks for no notification.
    if (slots[0].running && slots[0].secondsLeft > 0)
        LocalNotificationManager::sharedManager()->addNewNotification(
            3002, slots[0].secondsLeft, LocalNotificationManager::kTitle, LocalNotificationManager::kMessage,
            LocalNotificationManager::loadingBackground(), false);
    if (isSelectObjectSelf()) setObjectSelected();
}

// `breedShown` is true only until `finishBreeding` clears it, so a second call does not end the
// breeding again. `actionKind` becomes 4 before the base's `addAction` runs, and for a selected
// lab it also decides between going straight to the nursery and resetting the score bar.
void BreedLab::progressBarFinished() {
    if (breedShown) {
        actionKind = 4;
        finishBreeding();
    }
    Objects::addAction();
    if (isSelectObjectSelf()) {
        if (actionKind == 4)
            movetoNurseryCallBack();
        else if (GameApplication* a = app(); a && a->currentHud)
            a->currentHud->resetScoreBar();
    }
}

void BreedLab::finishBreeding() {
    // The end's goal, piggy-bank gems, challenge count and its "reported" mark go together.
    db::runStep([&] {
        // The positions are refreshed before anything uses them: both showing the dragons and the
        // text for goal 52 depend on them.
        setBreedingProducts();
        if (breedShown) {
            // A skeleton that hangs elsewhere is not removed, but its pointer is cleared all the
            // same, so the next breeding draws new ones.
            for (SpineObject** skeleton : {&parentSkeleton1, &parentSkeleton2, &breedingSkeleton}) {
                if (*skeleton && (*skeleton)->getParent() == this)
                    (*skeleton)->removeFromParentAndCleanup(true);
                *skeleton = nullptr;
            }
        }
        setParentsVisible(true);
        DBMyBreed* breed = activeBreed();
        // The end is reported once; a lab that still holds its egg at the next start only draws it.
        const bool reported = breed && breed->ext1 == "1";
        if (!reported) {
            if (parentsInOwnedList()) Goal::checkGoalCompletion(52, parentsText(), 1);
            if (PiggyBankManager* piggy = PiggyBankManager::sharedManager())
                piggy->addGemsInPiggyBankGems(5, 2);
        }
        if (breed) {
            // This can run while an egg is already shown, so the old sprite goes first and the lab
            // has one egg at a time.
            if (eggSprite && eggSprite->getParent() == this) removeChild(eggSprite, true);
            eggSprite = engine::Sprite::create(getEggName(breed->result_productid));
            eggSprite->setName("egg");
            eggSprite->setPosition(getContentSize().width * 0.5f, 120 * UiMetrics::scale());
            eggSprite->setScale(0.65f);
            addChild(eggSprite, 1002);
        }
        breedShown = false;
        if (!reported) {
            Challenge::addRewardValueIndex(7, nullptr, engine::Vec2(0, 0), 1);
            if (breed) {
                // The mark is stored with the row and not in the lab, so it outlives this object.
                // It is written after the rewards but within the same step.
                breed->ext1 = "1";
                breed->updateDatabase(breed->my_breedid);
            }
        }
    });
}

// The labels are forgotten here and not removed by this method; `highLightSelf` tests the name and
// level pointers before it writes to them.
void BreedLab::deselectVisually() {
    answerPictureCode(labSprite, ObjectProtocolCode::Deselect);
    captionNameLabel = nullptr;
    captionLevelLabel = nullptr;
}

void BreedLab::movetoNurseryCallBack() {
    GameApplication* a = app();
    const DBMyBreed* breed = activeBreed();
    if (!a || !breed) return;
    std::unique_ptr<DBProduct> egg = DBProduct::getProductInfo(breed->result_productid);
    // Product 3001 stands in when the result's product is missing or has id 0, so that there is
    // something to place.
    if (!egg || egg->productid == 0) egg = DBProduct::getProductInfo(3001);
    // The nursery is checked before anything is hidden or `touchMode` changes, so a refusal leaves
    // the egg on the lab, ready to be tapped again.
    if (Nursery::getNurseryIndex() < 0) {
        object_steps::tell(this, "Can't place???", "Your nursery is Full.", 101);
        return;
    }
    // Hidden, not removed: `showBreedAction` brings the same sprites back, while `removeAction`
    // drops them for good.
    if (actionSprite) actionSprite->setVisible(false);
    if (eggSprite) eggSprite->setVisible(false);
    deselectVisually();
    // `createBreedOption` is given just the lab's index, so the mode and the egg must be in place
    // before it is called. The list is cleared first so that it holds this egg alone.
    a->touchMode = 10;
    a->pendingPlacementList.clear();
    a->pendingPlacementList.push_back(std::shared_ptr<DBProduct>(std::move(egg)));
    // Keeps the lab alive until `release` below, since the calls between can change the island and
    // the members are still used after them.
    retain();
    if (a->currentGameNode) a->currentGameNode->createBreedOption(objectIndex);
    if (tutorialPending()) {
        removeArrowSprite();
        callFunctionSelectedObject(ObjectProtocolCode::Deselect);
        if (a->currentHud) a->currentHud->resetScoreBar();
    }
    release();
}

void BreedLab::removeAction() {
    // Goal 53 is counted before `actionKind` is cleared, and the clearing keeps a second call from
    // counting it again.
    if (actionKind == 4 && parentsInOwnedList()) Goal::checkGoalCompletion(53, parentsText(), 1);
    actionKind = 0;
    if (actionSprite && actionSprite->getParent() == this) removeChild(actionSprite, true);
    actionSprite = nullptr;
    if (eggSprite && eggSprite->getParent() == this) removeChild(eggSprite, true);
    eggSprite = nullptr;
}

void BreedLab::showBreedAction() {
    if (actionSprite) actionSprite->setVisible(true);
    if (eggSprite) eggSprite->setVisible(true);
}

// ---- finishing early

void BreedLab::instantBreedFinish() {
    GameApplication* a = app();
    DBMyBreed* breed = activeBreed();
    if (!a || !breed) return;
    // The price follows the time left at this moment, so it can be lower than the one
    // `instantBreedAlert` showed earlier.
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), true)) return;
    // The gems and the breeding's end moved to now are one step.
    const bool stored = db::runStep(
        [&] {
            DBResources::addResource(2, -price);
            // The start moves back by the whole duration and ten seconds more, so the end is
            // already past. A start of 100000 with a duration of 3600 becomes 96390, which ends at
            // 99990, ten seconds before the old start.
            breed->time_stamp = breed->time_stamp - breedingSeconds(breed->result_productid) - 10;
            breed->updateDatabase(breed->my_breedid);
        },
        [a, id = breed->my_breedid, before = breed->time_stamp] {
            // Puts the old time back in memory when the step is not stored. The id and the time
            // were copied before the step ran, and the row is searched by id, so this does not
            // lean on the `breed` pointer.
            for (const auto& row : a->activeBreeds)
                if (row && row->my_breedid == id) row->time_stamp = before;
        });
    if (!stored) {
        engine::log("BreedLab: the breeding finished for %d gems was not stored; it runs on", price);
        return;
    }
    engine::AudioEngine::getInstance()->playEffect("Sound/instant.wav", false);
    // The list is reloaded only after the step is stored. `breed` is not used from here on, and
    // the parents are looked up again for the analytics text.
    a->reloadActiveBreed();
    setBreedingProducts();
    if (parentsInOwnedList()) {
        std::shared_ptr<DBResources> gems = DBResources::resourceForType(2);
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(
            "gae" + GameApplication::capitalize(gems ? gems->resource_name : "") + "Spent", "BreedInstant",
            parentsText() + "," + std::to_string(price), price);
    }
    instantProgressBarAnimation(0);
}

void BreedLab::instantBreedAds() {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    if (!ads) return;
    // The tag is set before the video is asked for, so that the request goes out under it. The lab
    // passes itself along, and `provideContentForViewAdd` holds what a watched video gives.
    ads->placementTag = "BreedLab_InstantBreed";
    ads->showVideoAds(this);
}

// Tag 102 leads the answer to `alertViewCallBack`, where button 1 buys the finish.
void BreedLab::instantBreedAlert() {
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    object_steps::askYesNo(this, "Instant Finish???",
                           "Do you want to instant Breed for " + std::to_string(price) + " bucks", 102);
}

void BreedLab::provideContentForViewAdd(std::string) {
    DBMyBreed* breed = activeBreed();
    if (!breed) return;
    TimerSlot& slot = slots[static_cast<size_t>(instantSlot)];
    // The video's minutes taken off the breeding, a step of its own.
    db::runStep([&] {
        // More than 600 seconds left: 1500 becomes 900 and the breeding runs on, with the row and
        // the slot moved by the same amount so the bar agrees with the stored time. Exactly 600
        // does not pass and takes the finishing branch below. The `return` leaves only the lambda.
        if (slot.secondsLeft > 600) {
            // Held at 0, so a small time does not go below it.
            breed->time_stamp = breed->time_stamp > 600 ? breed->time_stamp - 600 : 0;
            breed->updateDatabase(breed->my_breedid);
            slot.secondsLeft -= 600;
            updateProgressBar();
            return;
        }
        // `offspring` was set when the breeding was drawn; without it the duration counts as 0 and
        // the start moves back by ten seconds only.
        const int duration = offspring ? getStringTimeInSecond(offspring->breedTime) : 0;
        breed->time_stamp = breed->time_stamp - duration - 10;
        breed->updateDatabase(breed->my_breedid);
        deselectVisually();
        instantProgressBarAnimation(instantSlot);
    });
}

// ---- the bar

void BreedLab::setObjectMenu() {
    GameApplication* a = app();
    if (!a) return;
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    const std::string folder = "Images/Button/";
    if (a->touchMode == 7) {
        items.push_back(VELKButtonItem::create(folder + "btn-reset", "reset"));
        items.push_back(VELKButtonItem::create(folder + "btn-set", "set"));
    } else if (a->touchMode == 1 && breedShown) {
        items.push_back(VELKButtonItem::create(folder + "btn-instant", "instant-breed"));
        items.push_back(VELKButtonItem::create(folder + "btn-instant-ads", "instant-breed-ads"));
        items.push_back(VELKButtonItem::create(folder + "btn-move", "move"));
    } else if (a->touchMode == 1) {
        items.push_back(VELKButtonItem::create(folder + "btn-breed-start", "breed-start"));
        items.push_back(VELKButtonItem::create(folder + "btn-move", "move"));
    }
    VELKMenu* menu = VELKMenu::create(items);
    menu->delegate = this;
    if (a->touchMode == 1 && breedShown) loadProgressBarMenuItemInfo(0, 0, true);
}

void BreedLab::menuCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string name = node->getName();
    if (tutorialPending()) {
        // During a tutorial one button passes: "breed-start" for type 51, "instant-breed" for 52
        // and 53. For 54, though a breeding goal, every button is ignored, as for types outside
        // the range.
        const int type = tutorialType();
        const bool allowed =
            (type == 51 && name == "breed-start") || ((type == 52 || type == 53) && name == "instant-breed");
        if (!allowed) return;
    } else {
        takeDownAssistArrow();
    }
    if (name == "move" || name == "reset") {
        Objects::menuCallBack(sender);
    } else if (name == "set") {
        setMove();
    } else if (name == "sell") {
        setSellComponent();
    } else if (name == "breed-start") {
        // The lab is made the selected object before the panel opens.
        setSelectedObjectSelf();
        if (GameApplication* a = app(); a && a->currentHud) CrossBreedPanel::openFromHud();
    } else if (name == "instant-breed") {
        instantBreedFinish();
    } else if (name == "instant-breed-ads") {
        instantBreedAds();
    }
}

void BreedLab::alertViewCallBack(int alertTag, int buttonIndex) {
    // Tag 102 ends here whichever button was pressed, so a "no" does not reach the base. 101 and
    // 103 are this lab's plain notices and need no answer; other tags belong to the base.
    if (alertTag == 102) {
        if (buttonIndex == 1) instantBreedFinish();
        return;
    }
    if (alertTag == 101 || alertTag == 103) return;
    Objects::alertViewCallBack(alertTag, buttonIndex);
}

void BreedLab::setSellComponent() {
    const DBProduct* product = info();
    object_steps::tell(this, "Sell???", "You can't sell " + (product ? product->name : std::string()), 103);
}

// ---- protocol, moving and leaving

void BreedLab::highLightSelf() {
    setObjectMenu();
    hightLightSprite(labSprite);
    // While slot 0's bar hangs on the lab, the caption is not loaded.
    if (slots[0].barBackground && slots[0].barBackground->getParent() == this) return;
    loadObjectInfo();
    if (const DBProduct* product = info(); product && captionNameLabel)
        captionNameLabel->setString(product->name);
    if (captionLevelLabel) captionLevelLabel->setString("");
}

void BreedLab::subClassFunction(ObjectProtocolCode code) {
    // The picture gets the code first, and a code it answers never reaches the switch. Its labels
    // are therefore forgotten here on `Deselect`, as `deselectVisually` does.
    if (answerPictureCode(labSprite, code)) {
        if (code == ObjectProtocolCode::Deselect) captionNameLabel = captionLevelLabel = nullptr;
        return;
    }
    switch (code) {
        case ObjectProtocolCode::Select:
            highLightSelf();
            break;
        case ObjectProtocolCode::RebuildButtonBar:
            setObjectMenu();
            break;
        case ObjectProtocolCode::Sell:
            sellMySelf();
            break;
        case ObjectProtocolCode::TimerFinished:
            progressBarFinished();
            break;
        case ObjectProtocolCode::ActionIconTapped:
            if (actionKind == 4) movetoNurseryCallBack();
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

void BreedLab::actionCallBack() {
    subClassFunction(ObjectProtocolCode::ActionIconTapped);
}

void BreedLab::setMove() {
    DBMyProduct* row = owned();
    // Only -1 in both coordinates means that no tile was chosen; the row then stays as it was.
    if (!row || (dropTile.x == -1 && dropTile.y == -1)) return;
    row->tileposx = static_cast<int>(dropTile.x);
    row->tileposy = static_cast<int>(dropTile.y);
    row->updateDatabase(row->my_productid);
    // Built from the row's whole numbers and not from `dropTile`, so the lab stands where the
    // database says: 12.7 is stored as 12 and gives 12 here too.
    tileRect.origin = engine::Vec2(static_cast<float>(row->tileposx), static_cast<float>(row->tileposy));
    if (const DBProduct* product = info()) productId = product->productid;
    resetMove();
}

void BreedLab::sellMySelf() {
    // Both lists are handed over together because `owned` and `info` read them with the same
    // index; removing from one alone would pair rows with the wrong products.
    if (GameApplication* a = app()) sellOwnedObject(a->breedLabProducts, a->breedLabProductInfos, false);
}

void BreedLab::removeObjectMySelf() {
    if (GameApplication* a = app()) removeOwnedObject(a->breedLabProducts, a->breedLabProductInfos, false);
}

bool BreedLab::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    GameApplication* a = app();
    if (!a || !touch) return false;
    // The base sees each touch first, but its refusal counts only while a tutorial outside the
    // breeding goals is pending. Otherwise the lab goes on to its own test.
    if (!Objects::onTouchBegan(touch, event) && tutorialPending() && !isBreedingGoal(tutorialType()))
        return false;
    if (a->objectTouchTaken) return false;
    const engine::Vec2 world = touch->getLocation();
    const engine::Vec2 tile = VELKTiledMap::sharedManager()->tilePosFromLocation(world);
    const int mode = a->touchMode;
    // The touch must fall on the sprite and then either on the lab's tiles or on a visible part of
    // the picture. In mode 1 any lab can take it, in mode 7 only the selected one.
    // `objectTouchTaken` then keeps other labs from taking the same touch.
    if (checkSpriteTouch(labSprite, world) &&
        (isTiledTouched(tile) || detect_alpha(labSprite, world, imageName)) &&
        (mode == 1 || (mode == 7 && isSelectObjectSelf()))) {
        a->objectTouchTaken = true;
        return true;
    }
    // While being moved, the selected lab follows touches that miss its picture too, without
    // marking them as taken.
    return mode == 7 && isSelectObjectSelf();
}

void BreedLab::onTouchCancelled(engine::Touch*, engine::Event*) {}

bool BreedLab::checkGoalTutorial(const DBGoals* goal) {
    return goal && isBreedingGoal(goal->goal_type);
}

bool BreedLab::isGoalProductFound() {
    return tutorialPending() && isBreedingGoal(tutorialType());
}

bool BreedLab::isGoalListProductFound() {
    return isGoalListStep([](const DBGoals* step) { return checkGoalTutorial(step); });
}
