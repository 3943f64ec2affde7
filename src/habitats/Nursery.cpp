/*
 * Runs the nursery object on the island: its picture, the eggs in its slots, their hatch timers,
 * the button bar and the upgrade. Init reads the owned row and the catalogue row at one index,
 * then turns the eggs whose link names this nursery into pictures and timers. A pressed slot
 * button leads to the egg store, to finishing the hatch at once, or to placing the dragon. The egg
 * position and slot remembered at that press are what the later panel and video callbacks work on.
 * Timers, pictures and buttons go by slot, while eggList goes by position, so code crossing
 * between them uses getSlotIndex or eggPositionInSlot.
 */
#include "habitats/Nursery.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "battle/Elements.h"
#include "bridges/LocalNotificationManager.h"
#include "bridges/VELKFirebaseManager.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/ResourceString.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "goals/GoalAssistAnimation.h"
#include "habitats/DragonPlacement.h"
#include "habitats/HabitatShared.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/VELKTiledMap.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// Hands out a borrowed pointer from a list of smart pointers, and null for an index out of range.
// Callers can therefore pass -1 and test just the result. The pointer is good until the list is
// rebuilt.
template <class List>
auto* at(List& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].get()
                                                                  : nullptr;
}

// Links already reported as unreadable, so each is logged once.
std::set<std::string>& reportedLinks() {
    static std::set<std::string> links;
    return links;
}

// Reads "nursery,slot"; false (and a log line, once a link) when it is not two numbers.
bool readLink(const DBMyProduct* egg, int& nursery, int& slot) {
    // Both numbers start at -1, so a caller that ignores the result still sees a link that fits no
    // slot.
    nursery = slot = -1;
    if (!egg) return false;
    const auto parts = GameApplication::componentSeparatedByString(egg->my_product_id, ",");
    const auto number = [](const std::string& text, int& out) {
        // An empty part has to be refused by hand: strtol would return 0 for it and stop at the
        // terminator, which would pass as the number 0.
        if (text.empty()) return false;
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "3x" leaves end at the x and is
        // refused. A minus sign is accepted, which is why callers check the slot's range
        // themselves.
        if (*end != '\0') return false;
        out = static_cast<int>(value);
        return true;
    };
    if (parts.size() == 2 && number(parts[0], nursery) && number(parts[1], slot)) return true;
    // The first number may have been written before the second one failed, as in "4,x", so both
    // are set back.
    nursery = slot = -1;
    // insert reports true just for a link text not seen before, which keeps repeated scans of the
    // same egg from filling the log.
    if (reportedLinks().insert(egg->my_product_id).second)
        engine::logLine("Nursery: egg " + std::to_string(egg->my_productid) + " has the link \"" +
                        egg->my_product_id + "\", which names no nursery slot");
    return false;
}

// Where and how large an egg is drawn in one slot. The offsets and the scale are multiplied by
// UiMetrics::scale() when the picture is placed, so the tables hold unscaled values.
struct EggPlace {
    float scale;
    float dx;  // from the nursery's middle, in points
    float y;
    bool positioned;
};

// Slots 0 to 4, for the variants 2 and 3 and for every other one. Slot 4 mirrors slot 3.
constexpr EggPlace kEggPlacesTall[] = {{0.5f, -62.5f, 225, true},
                                       {0.5f, 5, 250, true},
                                       {0.5f, 80, 205, true},
                                       {0.65f, 100, 100, true},
                                       {0.65f, -100, 100, true}};
constexpr EggPlace kEggPlaces[] = {{0.65f, -30, 185, true},
                                   {0.55f, 20, 135, true},
                                   {0.6f, -95, 160, true},
                                   {0.65f, 100, 100, true},
                                   {0.65f, -100, 100, true}};

}  // namespace

Nursery* Nursery::create(int index) {
    return engine::createWith<Nursery>(index);
}

void Nursery::createAll(engine::Node* layer) {
    GameApplication* a = app();
    if (!a || !layer) return;
    // The loop counts catalogue rows, but init also needs the owned row at the same index. A
    // nursery that lacks either one is logged and skipped, and the others are still made.
    for (size_t i = 0; i < a->nurseryProductInfos.size(); ++i) {
        Nursery* nursery = create(static_cast<int>(i));
        if (!nursery) {
            engine::logLine("Nursery: the nursery at " + std::to_string(i) + " could not be made");
            continue;
        }
        layer->addChild(nursery);
        nursery->setObjectZOrder();
    }
}

// Looked up anew on each call instead of being kept, because a rebuild of the application's lists
// would leave a stored row pointer dangling.
DBMyProduct* Nursery::owned() const {
    return app() ? rowAtIndex(app()->nurseryProducts) : nullptr;
}

DBProduct* Nursery::info() const {
    return app() ? rowAtIndex(app()->nurseryProductInfos) : nullptr;
}

bool Nursery::init(int index) {
    if (!Objects::init(index)) return false;
    const DBMyProduct* row = owned();
    const DBProduct* product = info();
    if (!row || !product) {
        engine::logLine("Nursery: no nursery row at " + std::to_string(index));
        return false;
    }
    setName("Nursery");
    takeRows(*row, *product);
    // The level has to be known before the picture name is built from it: product 7 at level 2
    // gives "Images/Nursery/p7-2.png".
    currentLevel = getProductLevel(row);
    objectType = 11;
    imageName = "Images/Nursery/p" + std::to_string(productId) + "-" + std::to_string(currentLevel) + ".png";
    newEggPending = true;
    makeRed();
    addSprite();
    setObjectPosition();
    installTouchListener();
    setPreMoveComponent();
    eggList.clear();
    loadActiveProductEgg();
    // Registered last, so a nursery whose init failed never enters the list that
    // setAllPossibleNursery and showEggRemoved walk. The list holds plain pointers.
    if (GameApplication* a = app()) a->nurseryObjects.push_back(this);
    return true;
}

void Nursery::addSprite() {
    // The old picture goes first, so an upgrade swaps the picture instead of laying a second one
    // over it.
    if (mainSprite) mainSprite->removeFromParentAndCleanup(true);
    addFootprintPicture(true);
}

void Nursery::removeFromParentAndCleanup(bool cleanup) {
    dropPicture(mainSprite);
    Objects::removeFromParentAndCleanup(cleanup);
}

// ---- slots and eggs

int Nursery::getNurseryId(const DBMyProduct* egg) {
    int nursery = -1, slot = -1;
    readLink(egg, nursery, slot);
    return nursery;
}

int Nursery::getSlotIndex(const DBMyProduct* egg) {
    int nursery = -1, slot = -1;
    readLink(egg, nursery, slot);
    return slot;
}

// Without a catalogue row the result is 0. The level is then never below it, so the bar offers no
// upgrade.
int Nursery::highestLevel() const {
    const DBProduct* product = info();
    return std::min(product ? product->maxLevel : 0, static_cast<int>(kSlots));
}

int Nursery::freeSlotIndex(int nurseryIndex) {
    GameApplication* a = app();
    const DBMyProduct* nursery = a ? at(a->nurseryProducts, nurseryIndex) : nullptr;
    if (!nursery) return -1;
    // The level is the number of usable slots, cut to kSlots because the taken array below has no
    // room for more.
    const int level = std::min(getProductLevel(nursery), static_cast<int>(kSlots));
    if (level <= 0) return -1;
    // One look at each egg: the slots of this nursery that are taken.
    const std::string prefix = std::to_string(nursery->my_productid) + ",";
    std::array<bool, kSlots> taken{};
    for (const auto& egg : a->eggProducts) {
        // The prefix includes the comma, so nursery 1 does not pick up an egg linked "12,0". Eggs
        // of other nurseries are passed over here without their links being parsed.
        if (!egg || egg->my_product_id.compare(0, prefix.size(), prefix) != 0) continue;
        int id = -1, slot = -1;
        // The slot is checked against kSlots and not against the level: an egg in a slot above the
        // level is marked, but the search below does not look that far.
        if (readLink(egg.get(), id, slot) && id == nursery->my_productid && slot >= 0 && slot < kSlots)
            taken[static_cast<size_t>(slot)] = true;
    }
    // With level 3 and slots 0 and 2 taken this returns 1; with 0, 1 and 2 taken it falls through
    // to -1.
    for (int slot = 0; slot < level; ++slot)
        if (!taken[static_cast<size_t>(slot)]) return slot;
    return -1;
}

int Nursery::freeSlotIndex() const {
    return freeSlotIndex(objectIndex);
}

namespace {

// A link of the plain form "nursery,slot": two numbers of at most nine digits without a sign or
// a leading zero. Most links are, and they read without splitting the text; anything else is
// left to readLink.
bool readPlainLink(const std::string& link, int& nursery, int& slot) {
    const auto number = [&](size_t from, size_t to, int& out) {
        // Nine digits reach at most 999999999, which fits an int, so the sum below cannot
        // overflow. "0" passes, while "01" is left to readLink.
        if (to == from || to - from > 9 || (link[from] == '0' && to - from > 1)) return false;
        out = 0;
        for (size_t i = from; i < to; ++i) {
            if (link[i] < '0' || link[i] > '9') return false;
            // Builds the number digit by digit: for "37" out becomes 3, then 3 * 10 + 7 = 37. A
            // failure further on leaves a partial value, so out counts only when the result is
            // true.
            out = out * 10 + (link[i] - '0');
        }
        return true;
    };
    // The split is at the first comma. In "3,1,2" the slot part would be "1,2", whose comma fails
    // the digit test, so such a link goes to readLink and is refused there.
    const size_t comma = link.find(',');
    return comma != std::string::npos && number(0, comma, nursery) && number(comma + 1, link.size(), slot);
}

}  // namespace

// Must agree with asking freeSlotIndex of each nursery in turn; a change to how links are matched
// or slots are counted belongs in both. Going through the eggs once avoids a full scan of them for
// each nursery.
int Nursery::getNurseryIndex() {
    GameApplication* a = app();
    if (!a) return -1;
    // One look at each egg for every nursery at once: the slots each nursery's eggs take, then the
    // first nursery in order with a free slot, as asking each nursery in turn finds it.
    std::map<int, std::array<bool, kSlots>> taken;
    for (const auto& nursery : a->nurseryProducts)
        if (nursery) taken.emplace(nursery->my_productid, std::array<bool, kSlots>{});
    std::map<std::string, int> idOfLink;  // "id," of each nursery, for the links of another form
    for (const auto& egg : a->eggProducts) {
        if (!egg) continue;
        int id = -1, slot = -1;
        // Links of another form take the slower way. "5,01" fails the plain reading for its
        // leading zero, is found under "5," and read as nursery 5, slot 1. "05,1" matches no
        // nursery's prefix and is skipped, just as the prefix test in freeSlotIndex skips it.
        if (!readPlainLink(egg->my_product_id, id, slot)) {
            // Only a link that starts with a nursery's "id," is read as the nursery's.
            if (idOfLink.empty())
                for (const auto& [known, slots] : taken)
                    idOfLink.emplace(std::to_string(known) + ",", known);
            const size_t comma = egg->my_product_id.find(',');
            if (comma == std::string::npos) continue;
            const auto owner = idOfLink.find(egg->my_product_id.substr(0, comma + 1));
            // The lookup comes before readLink, so a link that starts with no known nursery is
            // dropped without a log line. The id is compared as well, so the prefix and the parsed
            // number must name the same nursery.
            if (owner == idOfLink.end() || !readLink(egg.get(), id, slot) || id != owner->second) continue;
        }
        const auto held = taken.find(id);
        // An egg whose nursery is not owned, or whose slot lies outside the array, takes up no
        // place.
        if (held != taken.end() && slot >= 0 && slot < kSlots) held->second[static_cast<size_t>(slot)] = true;
    }
    for (size_t i = 0; i < a->nurseryProducts.size(); ++i) {
        const DBMyProduct* nursery = a->nurseryProducts[i].get();
        if (!nursery) continue;
        const int level = std::min(getProductLevel(nursery), static_cast<int>(kSlots));
        // The entry exists already, since the first loop made one for each nursery row, so the
        // lookup adds nothing to the map.
        const auto& held = taken[nursery->my_productid];
        // A level of 0 or less skips the loop, so that nursery counts as full. What is returned is
        // the index in the list, not the nursery's id.
        for (int slot = 0; slot < level; ++slot)
            if (!held[static_cast<size_t>(slot)]) return static_cast<int>(i);
    }
    return -1;
}

// Goes in two steps: the position gives an index in eggList, and that index gives the row. Both
// are range checked, but an outdated index that is still in range would yield a different egg,
// hence the reload after a deletion.
DBMyProduct* Nursery::eggAt(int position) const {
    if (!app() || position < 0 || static_cast<size_t>(position) >= eggList.size()) return nullptr;
    return at(app()->eggProducts, eggList[static_cast<size_t>(position)]);
}

DBProduct* Nursery::eggInfoAt(int position) const {
    if (!app() || position < 0 || static_cast<size_t>(position) >= eggList.size()) return nullptr;
    return at(app()->eggProductInfos, eggList[static_cast<size_t>(position)]);
}

// An egg whose row is missing reads as slot -1 and so cannot match a real slot. If two eggs name
// the same slot, the first in eggList is found.
int Nursery::eggPositionInSlot(int slot) const {
    for (size_t p = 0; p < eggList.size(); ++p)
        if (getSlotIndex(eggAt(static_cast<int>(p))) == slot) return static_cast<int>(p);
    return -1;
}

// Hatched means that the time left is negative, not zero. The instant ways of hatching therefore
// set secondsLeft to -1.
bool Nursery::hatched(int slot) const {
    return slot >= 0 && slot < kSlots && slots[static_cast<size_t>(slot)].secondsLeft < 0;
}

void Nursery::addNurseryObjectAtIndex(int eggIndex) {
    GameApplication* a = app();
    if (!a) return;
    // The index is stored before the checks, so an egg without a catalogue row or with a slot out
    // of range still has a position in eggList. It just gets no picture and no timer.
    eggList.push_back(eggIndex);
    const DBMyProduct* egg = at(a->eggProducts, eggIndex);
    const DBProduct* kind = at(a->eggProductInfos, eggIndex);
    const int slot = getSlotIndex(egg);
    if (!egg || !kind || slot < 0 || slot >= kSlots) return;
    const float s = UiMetrics::scale();
    const bool tall = a->appVariant == 2 || a->appVariant == 3;
    const EggPlace& place = (tall ? kEggPlacesTall : kEggPlaces)[slot];
    auto* picture = engine::Sprite::create(getEggName(kind->productid));
    picture->setName("egg-" + std::to_string(slot));
    picture->setScale(0.65f * s);
    picture->setScale(place.scale * s);
    // On a nursery 200 wide at scale 1, slot 0 of the tall table lands at x = 100 - 62.5 = 37.5
    // and y = 225.
    if (place.positioned) picture->setPosition(getContentSize().width / 2 + place.dx * s, place.y * s);
    if (engine::Sprite* old = eggSprites[static_cast<size_t>(slot)])
        if (old->getParent() == this) old->removeFromParentAndCleanup(true);
    addChild(picture, 10);
    eggSprites[static_cast<size_t>(slot)] = picture;
    // Has to run before secondsLeft is read below, since it is given the egg's start time and
    // hatching time for this slot.
    setProgressBar(static_cast<int>(egg->time_stamp), getStringTimeInSecond(kind->buildTime), slot, false);
    const int left = slots[static_cast<size_t>(slot)].secondsLeft;
    // A notification is asked for just while time is left; an egg that has already hatched adds
    // none.
    if (left > 0)
        LocalNotificationManager::sharedManager()->addNewNotification(
            3001, left, LocalNotificationManager::kTitle, LocalNotificationManager::kMessage,
            LocalNotificationManager::loadingBackground(), false);
}

std::vector<int> Nursery::eggsLyingHere() const {
    std::vector<int> eggs;
    GameApplication* a = app();
    const DBMyProduct* row = owned();
    if (!a || !row) return eggs;
    // Goes through getNurseryId, so an egg with an unreadable link yields -1 instead of a
    // nursery's id. The ascending order of the indexes becomes the order of positions in eggList.
    for (size_t e = 0; e < a->eggProducts.size(); ++e)
        if (getNurseryId(a->eggProducts[e].get()) == row->my_productid) eggs.push_back(static_cast<int>(e));
    return eggs;
}

void Nursery::loadActiveProductEgg() {
    eggList.clear();
    // The loop runs over a separate list, because addNurseryObjectAtIndex appends to eggList and
    // would upset a loop over eggList itself.
    for (int e : eggsLyingHere())
        addNurseryObjectAtIndex(e);
}

void Nursery::reloadProductObject() {
    // Refreshes just the indexes. Pictures and timers go by slot and stay as they are. If this
    // nursery's eggs were at 2 and 5 and the row at 3 is deleted, the list becomes 2 and 4.
    eggList = eggsLyingHere();
}

void Nursery::setHatchComplete(int slot) {
    for (size_t p = 0; p < eggList.size(); ++p) {
        const DBMyProduct* egg = eggAt(static_cast<int>(p));
        // The state is checked again here, so a call for a slot whose time is not yet negative
        // counts no goal and starts no wobble.
        if (getSlotIndex(egg) != slot || !hatched(slot)) continue;
        Goal::checkGoalCompletion(22, std::to_string(egg->productid), 1);
        runEggSlotAnimation(static_cast<int>(p));
        break;
    }
    if (isSelectObjectSelf()) setObjectSelected();
}

void Nursery::runEggSlotAnimation(int position) {
    const int slot = getSlotIndex(eggAt(position));
    if (slot < 0 || slot >= kSlots) return;
    if (engine::Sprite* picture = eggSprites[static_cast<size_t>(slot)]) loadEggAnimation(picture);
}

void Nursery::loadEggAnimation(engine::Node* sprite) {
    if (!sprite) return;
    // Earlier actions are stopped first, so a second call for the same sprite does not stack two
    // wobbles.
    sprite->stopAllActions();
    const float s = UiMetrics::scale();
    // The two loops have different lengths, 1.2 seconds for the hop and 2.25 for the tilt, so they
    // drift against each other. The hop moves up and down by the same amount and ends where it
    // began.
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(0.25f, engine::Vec2(0, 10 * s)),
         engine::MoveBy::create(0.25f, engine::Vec2(0, -10 * s)), engine::DelayTime::create(0.7f)})));
    sprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::RotateTo::create(0.25f, 15), engine::RotateTo::create(0.25f, -15),
                                  engine::RotateTo::create(0.25f, 0), engine::DelayTime::create(1.5f)})));
}

// ---- the button bar

void Nursery::setObjectMenu() {
    GameApplication* a = app();
    if (!a) return;
    const char* folder = "Images/Button/";
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    const int mode = a->touchMode;
    const int slotCount = std::min(currentLevel, static_cast<int>(kSlots));
    int updateIndex = -1;
    if (mode == 7) {
        items.push_back(VELKButtonItem::create(std::string(folder) + "btn-reset", "reset"));
        items.push_back(VELKButtonItem::create(std::string(folder) + "btn-set", "set"));
    } else if (mode == 1) {
        // The slot buttons come first, so button i stands for slot i. The code below and the names
        // read in menuCallBack rely on that order; the update button's index is remembered because
        // it depends on the level.
        for (int i = 0; i < slotCount; ++i)
            items.push_back(VELKButtonItem::create(std::string(folder) + "btn-nursery-slot",
                                                   "nursery-slot-" + std::to_string(i)));
        if (currentLevel < highestLevel()) {
            updateIndex = static_cast<int>(items.size());
            items.push_back(
                VELKButtonItem::create(std::string(folder) + "btn-update-level", "nursery-update"));
        }
        items.push_back(VELKButtonItem::create(std::string(folder) + "btn-move", "move"));
    }
    VELKMenu* menu = VELKMenu::create(items);
    if (!menu) return;
    menu->delegate = this;
    // Just mode 1 has slot and update buttons to dress; past this point index i would hit the
    // wrong buttons in another mode.
    if (mode != 1) return;
    for (int i = 0; i < slotCount; ++i) {
        engine::MenuItemSprite* button = menu->buttonAtIndex(i);
        if (!button) continue;
        const int position = eggPositionInSlot(i);
        if (position < 0) {
            loadLowerTextMenuButton(i, "BUY EGGS");
            auto* picture = engine::Sprite::create("Images/Button/btn-buy-egg.png");
            // Fits the picture to a width of 60, so one 120 wide is scaled by 0.5. The test avoids
            // dividing by zero when the picture has no size.
            if (picture->getContentSize().width > 0) picture->setScale(60 / picture->getContentSize().width);
            picture->setPosition(button->getContentSize().width / 2,
                                 button->getContentSize().height / 2 + 14);
            button->addChild(picture);
        } else if (!hatched(i)) {
            loadProgressBarMenuItemInfo(i, i, false);
            loadLowerTextMenuButton(i, "INSTANT");
            StorePanel::setButtonSprite(button, "Images/Button/btn-instant.png",
                                        "Images/Button/btn-instant.png", "Images/Button/btn-instant.png");
        } else {
            loadLowerTextMenuButton(i, "HATCH");
            const DBProduct* kind = eggInfoAt(position);
            auto* picture = engine::Sprite::create(getEggName(kind ? kind->productid : 0));
            picture->setName("imgEgg");
            if (picture->getContentSize().width > 0) picture->setScale(64 / picture->getContentSize().width);
            picture->setPosition(button->getContentSize().width / 2,
                                 button->getContentSize().height / 2 + 14);
            button->addChild(picture);
            loadEggAnimation(picture);
        }
    }
    if (updateIndex >= 0) {
        loadLowerTextMenuButton(updateIndex, "UPDATE");
        loadPriceMenuItemInfo(updateIndex, getUpdatePrice());
    }
    if (newEggPending) {
        // Cleared before the bar is built again; otherwise the nested call would find the flag
        // still set and recurse without end.
        newEggPending = false;
        setObjectMenu();
    }
}

void Nursery::menuCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string name = node->getName();
    Goal* goal = Goal::sharedManager();
    // While tutorial goals are pending, a press counts just when the current goal is of type 22 or
    // 23, its egg lies here and the button is a slot. Other presses are dropped before they change
    // anything.
    if (goal && !goal->tutorialGoals.empty()) {
        const DBGoals* first = goal->currentTutorialGoal();
        const bool allowed = first && (first->goal_type == 22 || first->goal_type == 23) &&
                             checkGoalTutorial(first) && name.find("nursery-slot-") != std::string::npos;
        if (!allowed) return;
        goal->arrowTarget = 0;
        goal->setAnimation();
    } else {
        takeDownAssistArrow();
    }
    if (name == "set") {
        setMove();
    } else if (name == "reset" || name == "move") {
        // The base's own press refuses during a tutorial; the nursery's tutorial presses are slots.
        Objects::menuCallBack(sender);
    } else if (name == "sell") {
        setSellComponent();
    } else if (name.find("nursery-slot-") != std::string::npos) {
        // "nursery-slot-2" splits into "nursery", "slot" and "2", so the slot number is the third
        // part.
        const auto parts = GameApplication::componentSeparatedByString(name, "-");
        if (parts.size() == 3) activeProductCallBack(std::atoi(parts[2].c_str()));
    } else if (name == "nursery-update") {
        updateNursery();
    }
}

// Decides by the state of the slot: empty leads to the store, hatched to placing the dragon, and
// still hatching to finishing early. During a tutorial the last two act at once, without opening a
// panel.
void Nursery::activeProductCallBack(int slot) {
    GameApplication* a = app();
    if (!a) return;
    const int position = eggPositionInSlot(slot);
    if (position < 0) {
        subClassFunction(ObjectProtocolCode::Deselect);
        if (a->currentHud) {
            a->currentHud->resetScoreBar();
            a->currentHud->loadStorePanel(8);
        }
        return;
    }
    // Remembered because placeCallBack, deleteHatchedEgg and showEggRemoved take no argument and
    // read the egg from here.
    placeEggPosition = position;
    if (hatched(slot)) {
        if (tutorialPending()) {
            placeCallBack();
        } else {
            a->selectedObjectIds = {11, objectIndex, position};
            if (a->currentHud) a->currentHud->loadStorePanel(115);
        }
        return;
    }
    // Position and slot are both kept, as instantHatchFinish and the video's callback run later
    // and have nothing else to tell them which egg was meant.
    instantEggPosition = position;
    instantSlot = slot;
    if (tutorialPending()) {
        hatchInstantCallback(position);
    } else {
        if (VideoAdsManager* ads = VideoAdsManager::sharedManager())
            ads->placementTag = "Nursery_InstantHatch";
        if (a->currentHud) a->currentHud->loadStorePanel(401);
    }
}

// ---- placing or giving up a hatched dragon

void Nursery::placeCallBack() {
    GameApplication* a = app();
    const DBProduct* kind = eggInfoAt(placeEggPosition);
    if (!a || !kind) return;
    a->touchMode = 11;
    a->pendingPlacementList.clear();
    // A copy of the catalogue row is queued, so it does not depend on the nursery's own lists
    // staying in place.
    a->pendingPlacementList.push_back(std::make_shared<DBProduct>(*kind));
    a->movingDragon = {objectIndex};
    DragonPlacement::createProHabitatOption();
    if (!a->habitatOptions.empty()) {
        subClassFunction(ObjectProtocolCode::Deselect);
        return;
    }
    // No habitat can take the dragon, so the placing mode is left again before the player is
    // asked.
    a->touchMode = 1;
    Elements* elements = Elements::sharedManager();
    const auto nameOf = [elements](int id) {
        const DBElements* element = elements ? elements->elementForElementId(id) : nullptr;
        return element ? element->element_name : std::string();
    };
    // Joins the main element and the known extra ones: with Fire as the main element and Water as
    // an extra, the alert asks for a "Fire or Water" habitat. Empty parts and unknown ids are left
    // out.
    std::string names = nameOf(kind->element);
    for (const std::string& part : GameApplication::componentSeparatedByString(kind->extraElements, ","))
        if (!part.empty() && elements && elements->elementForElementId(std::atoi(part.c_str())))
            names += " or " + nameOf(std::atoi(part.c_str()));
    AlertView* alert =
        AlertView::create("Can't Place!", "You need " + names + " habitat to place this Dragon", this);
    alert->addButtonWithTitle("Later");
    alert->addButtonWithTitle("Buy Habitat");
    // alertViewCallBack recognises this alert by the tag and takes button index 1 as the wish to
    // buy a habitat.
    alert->alertTag = 101;
    alert->show();
}

void Nursery::sellCallBack() {
    removeProductFromNursery();
    GameApplication* a = app();
    if (a && a->touchMode == 1) {
        setObjectSelected();
        setFocus(true);
    }
}

void Nursery::removeProductFromNursery() {
    bool deleted = false;
    // Two results matter: whether there was an egg to delete and whether the step went through. If
    // either failed, the lists and the picture stay as they were, and the challenges read their
    // rows again because the hatch may already have been counted.
    const bool stored = db::runStep([&] { deleted = deleteHatchedEgg(); });
    if (deleted && stored)
        showEggRemoved();
    else
        Challenge::reloadStoredRows();
}

bool Nursery::deleteHatchedEgg() {
    // Relies on placeEggPosition naming a hatched egg; just a missing row is refused. The egg
    // stays in the lists in memory, which lets showEggRemoved still find its slot afterwards.
    const DBMyProduct* egg = eggAt(placeEggPosition);
    if (!app() || !egg) return false;
    DBMyProduct::deleteProduct(egg->my_productid);
    Challenge::addRewardValueIndex(6, nullptr, engine::Vec2(0, 0), 1);
    return true;
}

void Nursery::showEggRemoved() {
    GameApplication* a = app();
    const DBMyProduct* egg = eggAt(placeEggPosition);
    if (!a || !egg) return;
    // The slot is read before reloadObjects, because the egg pointer must not be used once the
    // lists are rebuilt.
    const int slot = getSlotIndex(egg);
    a->reloadObjects();
    // The other nurseries reload too, since removing one row shifts the indexes of the eggs behind
    // it.
    for (Objects* object : a->nurseryObjects)
        if (auto* nursery = dynamic_cast<Nursery*>(object)) nursery->reloadProductObject();
    if (slot >= 0 && slot < kSlots) {
        // A reference, so that setting it to null below clears the array entry and not a local
        // copy.
        engine::Sprite*& picture = eggSprites[static_cast<size_t>(slot)];
        if (picture && picture->getParent() == this) picture->removeFromParentAndCleanup(true);
        picture = nullptr;
    }
    // With the position cleared, a repeated call finds no egg and does nothing.
    placeEggPosition = -1;
}

// ---- finishing a hatch at once

void Nursery::hatchInstantCallback(int position) {
    DBMyProduct* egg = eggAt(position);
    const int slot = getSlotIndex(egg);
    if (!egg || slot < 0 || slot >= kSlots) return;
    TimerSlot& timer = slots[static_cast<size_t>(slot)];
    // The price follows from the time still left, so it is worked out before the timer is changed;
    // the same amount is then checked, taken and reported.
    const int price = bucksValueOfTime(timer.secondsLeft);
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), true)) return;
    // Payment and hatching share one step, so the gems and the egg's new start time belong
    // together.
    db::runStep([&] {
        DBResources::addResource(2, -price);
        // Moves the start back so that the hatch ended 10 seconds ago: at time 10000 with 3600
        // seconds in total it becomes 6390, and 6390 + 3600 = 9990. Read back later, the egg still
        // counts as finished.
        egg->time_stamp = GameApplication::getTime() - timer.totalSeconds - 10;
        egg->updateDatabase(egg->my_productid);
    });
    engine::AudioEngine::getInstance()->playEffect("Sound/instant.wav");
    timer.secondsLeft = -1;
    timer.running = false;
    instantProgressBarAnimation(slot);
    HabitatShared::reportSpent(2, price, "HatchInstant", info());
}

// Finishes the remembered egg like hatchInstantCallback, but takes no gems and reports no
// spending.
void Nursery::instantHatchFinish() {
    DBMyProduct* egg = eggAt(instantEggPosition);
    if (!egg || instantSlot < 0 || instantSlot >= kSlots) return;
    TimerSlot& timer = slots[static_cast<size_t>(instantSlot)];
    db::runStep([&] {
        egg->time_stamp = GameApplication::getTime() - timer.totalSeconds - 10;
        egg->updateDatabase(egg->my_productid);
    });
    timer.secondsLeft = -1;
    timer.running = false;
    instantProgressBarAnimation(instantSlot);
}

void Nursery::instantHatchAds() {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    if (!ads) return;
    ads->placementTag = "Nursery_InstantHatch";
    ads->showVideoAds(this);
}

void Nursery::provideContentForViewAdd(std::string) {
    DBMyProduct* egg = eggAt(instantEggPosition);
    if (!egg || instantSlot < 0 || instantSlot >= kSlots) return;
    TimerSlot& timer = slots[static_cast<size_t>(instantSlot)];
    // A video is worth 600 seconds. With that much or less left the egg hatches outright; with
    // 1500 left it goes on with 900.
    if (timer.secondsLeft <= 600) {
        instantHatchFinish();
        return;
    }
    // The video's minutes taken off the hatching.
    db::runStep([&] {
        // The start is moved back instead of a remaining time being stored, and it is held at 0 so
        // that it cannot go below.
        egg->time_stamp = egg->time_stamp <= 600 ? 0 : egg->time_stamp - 600;
        egg->updateDatabase(egg->my_productid);
    });
    timer.secondsLeft = timer.secondsLeft <= 600 ? 0 : timer.secondsLeft - 600;
    // The running timer gets the same 600 seconds as the row, so the bar and a later reload agree.
    timer.endsAt -= 600;
    updateProgressBar();
}

// ---- the upgrade

std::string Nursery::getUpdatePrice() const {
    // The price depends on the level being left: 20 gems from level 2, 30 from level 3 and 5 from
    // any other.
    switch (currentLevel) {
        case 2:
            return "2,20";
        case 3:
            return "2,30";
        default:
            return "2,5";
    }
}

void Nursery::updateNursery() {
    DBMyProduct* row = owned();
    if (!row) return;
    // Taken before currentLevel changes, because afterwards getUpdatePrice would name the price of
    // the next upgrade.
    const std::string price = getUpdatePrice();
    if (!DBResources::isResourcesAvailable(price, true)) return;
    const int level = std::min(currentLevel + 1, highestLevel());
    db::runStep([&] {
        DBResources::updateResourceFromBuy(price);
        // The row stores four times the level, so reaching level 3 writes 12, while currentLevel
        // holds the plain 3.
        row->my_level = 4 * level;
        row->updateDatabase(row->my_productid);
    });
    // The highlight is taken off the old picture before addSprite replaces it; highLightSelf at
    // the end puts it on the new one and rebuilds the bar for the new level.
    subClassFunction(ObjectProtocolCode::Deselect);
    currentLevel = level;
    imageName = "Images/Nursery/p" + std::to_string(productId) + "-" + std::to_string(level) + ".png";
    addSprite();
    const auto items = ResourceString::items(price);
    if (!items.empty())
        HabitatShared::reportSpent(items.front().type, items.front().amount, "UpdateStart", info());
    highLightSelf();
}

// ---- alerts, moving, selling

void Nursery::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag != 101) {
        Objects::alertViewCallBack(alertTag, buttonIndex);
        return;
    }
    // Any button other than "Buy Habitat" ends here and leaves the selection as it is.
    if (buttonIndex != 1) return;
    GameApplication* a = app();
    if (!a) return;
    if (a->currentHud) a->currentHud->resetScoreBar();
    callFunctionSelectedObject(ObjectProtocolCode::Deselect);
    a->selectedObjectIds.clear();
    if (a->currentHud) a->currentHud->loadStorePanel(9);
}

void Nursery::setSellComponent() {
    HabitatShared::showSellQuestion(info(), this);
}

void Nursery::sellMySelf() {
    if (GameApplication* a = app()) sellOwnedObject(a->nurseryProducts, a->nurseryProductInfos, false);
}

void Nursery::removeObjectMySelf() {
    if (GameApplication* a = app()) removeOwnedObject(a->nurseryProducts, a->nurseryProductInfos, false);
}

void Nursery::setMove() {
    DBMyProduct* row = owned();
    // Two negative coordinates mean that there is no tile to drop on, so nothing is saved and the
    // move goes on.
    if (!row || (dropTile.x < 0 && dropTile.y < 0)) return;
    row->tileposx = static_cast<int>(dropTile.x);
    row->tileposy = static_cast<int>(dropTile.y);
    row->updateDatabase(row->my_productid);
    // Set from the row's whole numbers, not from dropTile, so the place in memory matches the
    // stored one.
    tileRect.origin = engine::Vec2(static_cast<float>(row->tileposx), static_cast<float>(row->tileposy));
    productId = row->productid;
    resetMove();
}

void Nursery::highLightSelf() {
    setObjectMenu();
    if (mainSprite) hightLightSprite(mainSprite);
    // The caption is built just when none hangs on this nursery, so highlighting again, as after
    // an upgrade, does not add a second one.
    if (!captionNode || captionNode->getParent() != this) {
        loadObjectInfo();
        if (captionNameLabel && info()) captionNameLabel->setString(info()->name);
        if (captionLevelLabel) captionLevelLabel->setString("");
    }
}

void Nursery::resetHighLightSelf() {
    answerPictureCode(mainSprite, ObjectProtocolCode::Deselect);
    captionNameLabel = nullptr;
    captionLevelLabel = nullptr;
}

// ---- goals

bool Nursery::checkGoalTutorial(const DBGoals* goal) const {
    if (!goal || (goal->goal_type != 22 && goal->goal_type != 23)) return false;
    // The goal's target is a product id as text. The goal fits when an egg of that kind lies here,
    // whether or not it has hatched.
    return getProHabitatIndex(std::atoi(goal->goal_target.c_str())) >= 0;
}

bool Nursery::isGoalProductFound() {
    return isTutorialStep([this](const DBGoals* step) { return checkGoalTutorial(step); });
}

bool Nursery::isGoalListProductFound() {
    return isGoalListStep([this](const DBGoals* step) { return checkGoalTutorial(step); });
}

// Returns a position in eggList, not a slot. Of several eggs of the same kind the first is found.
int Nursery::getProHabitatIndex(int id) const {
    for (size_t p = 0; p < eggList.size(); ++p)
        if (const DBMyProduct* egg = eggAt(static_cast<int>(p)))
            if (egg->productid == id) return static_cast<int>(p);
    return -1;
}

void Nursery::setAllPossibleNursery() {
    GameApplication* a = app();
    if (!a) return;
    // Built from nothing each time, so a nursery that has filled up since the last call drops out.
    a->nurseryOptions.clear();
    for (Objects* object : a->nurseryObjects)
        if (auto* nursery = dynamic_cast<Nursery*>(object))
            if (nursery->freeSlotIndex() >= 0) a->nurseryOptions.push_back(nursery);
}

void Nursery::resetAllPossibleNursery() {
    GameApplication* a = app();
    if (!a) return;
    for (Objects* object : a->nurseryObjects)
        if (object) object->setScale(1);
}

// ---- touches and the protocol

bool Nursery::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    GameApplication* a = app();
    if (!a || !touch) return false;
    // The base may refuse the touch; it is still let through when the current tutorial goal is
    // about an egg lying in this nursery.
    if (!Objects::onTouchBegan(touch, event)) {
        Goal* goal = Goal::sharedManager();
        if (!goal || goal->tutorialGoals.empty() || !checkGoalTutorial(goal->currentTutorialGoal()))
            return false;
    }
    const int mode = a->touchMode;
    // While being moved, the selected nursery claims touches that miss its picture too, as each
    // later return hands back this value.
    const bool selectedWhileMoving = mode == 7 && isSelectObjectSelf();
    if (a->objectTouchTaken) return selectedWhileMoving;
    const engine::Vec2 world = touch->getLocation();
    const engine::Vec2 tile = VELKTiledMap::sharedManager()->tilePosFromLocation(world);
    // The picture must be hit first, then either one of its tiles or a pixel that passes the alpha
    // test. The mode has to be 1, 10, or 7 with this nursery selected.
    if (mainSprite && checkSpriteTouch(mainSprite, world) &&
        (isTiledTouched(tile) || detect_alpha(mainSprite, world, imageName)) &&
        (mode == 1 || selectedWhileMoving || mode == 10)) {
        // Marks the touch as taken, so another nursery asked about the same touch leaves it alone.
        a->objectTouchTaken = true;
        return true;
    }
    return selectedWhileMoving;
}

void Nursery::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    Objects::onTouchEnded(touch, event);
    // A new egg on its way to a nursery goes into this one when it has room.
    GameApplication* a = app();
    if (a && a->touchMode == 10 && freeSlotIndex() >= 0 && a->currentGameNode) {
        // createProductNursery takes no argument, so the chosen nursery has to be in
        // selectedObjectIds before the call.
        a->selectedObjectIds = {11, objectIndex};
        a->currentGameNode->createProductNursery();
    }
}

void Nursery::subClassFunction(ObjectProtocolCode code) {
    switch (code) {
        case ObjectProtocolCode::Select:
            highLightSelf();
            break;
        case ObjectProtocolCode::Deselect:
            resetHighLightSelf();
            break;
        case ObjectProtocolCode::RebuildButtonBar:
            setObjectMenu();
            break;
        case ObjectProtocolCode::Sell:
            sellMySelf();
            break;
        case ObjectProtocolCode::TimerFinished:
            // The code carries no slot, so lastFinishedSlot tells which of the timers has run out.
            setHatchComplete(lastFinishedSlot);
            break;
        case ObjectProtocolCode::Remove:
            removeObjectMySelf();
            break;
        case ObjectProtocolCode::DropAfterMoving:
            setMove();
            break;
        default:
            answerPictureCode(mainSprite, code);
            break;
    }
}
