/*
 * Shows the four portal slots of a player, counts down the orb gathering in each and completes it
 * when its time runs out. Opening the panel fills a slot record for each region, builds its nodes
 * from that record and then starts a one-second timer. The timer and the paid instant finish both
 * end in finishOrbBuyForSlot, which updates the owned-orb row, looks for another gathering of that
 * region and rebuilds the slot. A tap on an unlocked slot either asks about the instant finish or
 * replaces this panel with the region's OrbPanel. The records share their order with the slots, so
 * they must be filled before any slot is drawn or touched.
 */
#include "orbs/PortalPanel.h"

#include <algorithm>
#include <cstdint>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "orbs/DBMyOrb.h"
#include "orbs/DBOrbs.h"
#include "orbs/OrbPanel.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

namespace {

struct SlotRow {
    const char* name;
    int unlockLevel;
};
// Indexed by slot, counting from 0, while regions count from 1: row 2 is region 3. A player of
// level 5 has slots 0 and 1 open, since the level only has to reach the number given here.
constexpr SlotRow kSlotRows[PortalPanel::kSlots] = {
    {"Birar Flats", 1}, {"Climmerverse", 5}, {"Silverfalls Corge", 6}, {"The Zephyrlands", 7}};

GameApplication* app() {
    return GameApplication::sharedApplication();
}

bool isSlot(int slot) {
    return slot >= 0 && slot < PortalPanel::kSlots;
}

std::string slotNodeName(int slot) {
    return "nodeSingleSlot-" + std::to_string(slot);
}

}  // namespace

std::unique_ptr<PortalSlotInfo> PortalSlotInfo::create() {
    auto info = std::make_unique<PortalSlotInfo>();
    if (!info->init()) return nullptr;
    return info;
}

PortalPanel::~PortalPanel() = default;

PortalPanel* PortalPanel::create() {
    return engine::createWith<PortalPanel>();
}

std::string PortalPanel::getSlotName(int slot) {
    return isSlot(slot) ? kSlotRows[slot].name : "";
}

int PortalPanel::getUnlockLevel(int slot) {
    return isSlot(slot) ? kSlotRows[slot].unlockLevel : 0;
}

// Finds the first orb of the slot's region that is being gathered, or -1 when there is none. The
// catalogue and the owned orbs are parallel lists, so one index serves both, and the search stops
// at the end of the shorter one.
int PortalPanel::getOrbsIndexForSlot(int slot) {
    GameApplication* a = app();
    if (!a || !isSlot(slot)) return -1;
    const size_t n = std::min(a->orbCatalogue.size(), a->ownedOrbs.size());
    for (size_t j = 0; j < n; ++j)
        if (a->orbCatalogue[j]->region == slot + 1 && a->ownedOrbs[j]->isGathering())
            return static_cast<int>(j);
    return -1;
}

bool PortalPanel::init() {
    if (!StorePanel::init()) return false;
    setName("PortalPanel");
    const float s = UiMetrics::scale();
    loadSmallBackground(GlobalConstants::SpecialObjectsPortalPath + "bg-portal.png");
    loadCrossButton();
    // Both sizes are measured after scaling, and only once the background and the cross button
    // have been loaded, because the position below is worked out from them.
    const engine::Size box(background->getContentSize().width * background->getScaleX(),
                           background->getContentSize().height * background->getScaleY());
    const engine::Size cross(crossButton->getContentSize().width * crossButton->getScaleX(),
                             crossButton->getContentSize().height * crossButton->getScaleY());
    // Menu items count from the window's centre, which is the background's.
    crossButton->setPosition((box.width - cross.width) / 2 - 10 * s,
                             box.height / 2 - 1.5f * cross.height - 15 * s);
    loadSlots();
    return true;
}

void PortalPanel::loadSlots() {
    // The records come first: loadSingleSlot returns at once for a slot that has no record.
    loadSlotInfo();
    for (int i = 0; i < kSlots; ++i)
        loadSingleSlot(i);
    // Dropping the earlier timer of the same key keeps a repeated call from counting two seconds
    // per tick.
    unschedule("updateSlotTime");
    schedule([this](float) { updateSlotTime(); }, 1.0f, "updateSlotTime");
}

// Works from the stored end time rather than from a running count, so time spent with the panel
// closed is included: an end of 1000 at time 940 gives 60. The result is zero or negative when the
// gathering is already over, and 0 for an index outside either list.
int PortalPanel::secondsLeftOf(int orbIndex) const {
    GameApplication* a = app();
    if (!a || orbIndex < 0 || static_cast<size_t>(orbIndex) >= a->ownedOrbs.size() ||
        static_cast<size_t>(orbIndex) >= a->orbCatalogue.size())
        return 0;
    const int64_t end = a->ownedOrbs[static_cast<size_t>(orbIndex)]->gatheringEnd(
        a->orbCatalogue[static_cast<size_t>(orbIndex)]->gatherSeconds());
    const int64_t left = end - static_cast<int64_t>(GameApplication::getTime());
    // The lower bound stays one above the smallest int because updateSlotTime subtracts 1 before
    // it tests the value.
    return static_cast<int>(std::max<int64_t>(INT32_MIN + 1, std::min<int64_t>(INT32_MAX, left)));
}

void PortalPanel::loadSlotInfo() {
    slots.clear();
    const DBUserInfo* user = DBUserInfo::sharedManager();
    // Without a user the level is 0, below the lowest unlock level, so all slots are locked.
    const int level = user ? user->levelid : 0;
    for (int i = 0; i < kSlots; ++i) {
        std::unique_ptr<PortalSlotInfo> info = PortalSlotInfo::create();
        info->slot = i;
        info->gatheringOrbIndex = getOrbsIndexForSlot(i);
        info->unlockLevel = getUnlockLevel(i);
        info->unlocked = level >= info->unlockLevel;
        slots.push_back(std::move(info));
    }
}

// Builds the slot's picture, cover and labels under one named node, so it can be called again at
// any time to redraw that slot alone.
void PortalPanel::loadSingleSlot(int i) {
    if (!isSlot(i) || static_cast<size_t>(i) >= slots.size()) return;
    PortalSlotInfo& info = *slots[static_cast<size_t>(i)];
    if (engine::Node* old = getChildByName(slotNodeName(i))) old->removeFromParentAndCleanup(true);
    auto* node = engine::Node::create();
    node->setName(slotNodeName(i));
    addChild(node, 5);
    // The old label went with the node removed above; the timer must not write to it.
    info.timeLabel = nullptr;

    const float s = UiMetrics::scale();
    ScrollableButton* button = createScrollableButton(GlobalConstants::SpecialObjectsPortalPath +
                                                      "portal-slot-" + std::to_string(i + 1) + ".png");
    if (!button) return;
    button->setName("btnPortalSlot-" + std::to_string(i));
    if (button->getSprite()) button->getSprite()->setName("imgPortalSlot-" + std::to_string(i));
    const engine::Size panel = getContentSize();
    const engine::Size b = button->getContentSize();
    // Slots fill two columns, row by row: i % 2 is the column and i / 2 the row, so slot 3 is at
    // the right of the second row. With a scale of 1, a panel 1000 wide and buttons 200 wide, the
    // column centres are 390 and 650, leaving a gap of 60.
    const engine::Vec2 at(
        panel.width / 2 - 10 * s - b.width / 2 + static_cast<float>(i % 2) * (b.width + 60 * s),
        panel.height / 2 + b.width / 2 - 35 * s - static_cast<float>(i / 2) * (b.height + 30 * s));
    button->setPosition(at);
    button->setTag(i);
    button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    node->addChild(button);

    // A locked slot's gathering counts down all the same, without a label.
    if (info.gatheringOrbIndex != -1) info.secondsLeft = secondsLeftOf(info.gatheringOrbIndex);
    if (!info.unlocked) {
        auto* cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 127), b.width, b.height);
        cover->setName("layerLocked");
        // The button is placed by its centre, the cover by its lower left corner, hence the half
        // sizes.
        cover->setPosition(at.x - b.width / 2, at.y - b.height / 2);
        node->addChild(cover, 1);
        engine::Label* lock =
            createBattleLabel("Unlock At Level " + std::to_string(info.unlockLevel), 15 * s);
        lock->setName("lblUnlock");
        lock->setDimensions(b.width, b.height);
        lock->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        lock->setColor(engine::Color3B::WHITE);
        lock->setPosition(at);
        node->addChild(lock, 2);
        return;
    }
    if (info.gatheringOrbIndex == -1) return;
    engine::Label* time = createLabel(Objects::convertTimeToString(info.secondsLeft), 16 * s);
    time->setName("lblSlotTime");
    time->setDimensions(b.width, b.height);
    time->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    time->setColor(engine::Color3B::BLACK);
    time->setPosition(at);
    node->addChild(time, 2);
    info.timeLabel = time;
}

void PortalPanel::updateSlotTime() {
    for (int i = 0; i < kSlots && static_cast<size_t>(i) < slots.size(); ++i) {
        PortalSlotInfo& info = *slots[static_cast<size_t>(i)];
        if (info.gatheringOrbIndex == -1) continue;
        // The test uses the value before the subtraction, so the label shows zero for one tick
        // before the gathering completes: from 1, the first tick writes 0 and the next one
        // finishes. A gathering that ended earlier completes on the first tick after opening.
        const int a = info.secondsLeft;
        info.secondsLeft = a - 1;
        if (a <= 0)
            finishOrbBuyForSlot(i);
        else if (info.timeLabel)
            info.timeLabel->setString(Objects::convertTimeToString(a - 1));
    }
}

// Completes the slot's gathering whatever time is left; callers decide whether it is due or paid
// for. The dragon is matched and the amount logged before finishGathering changes the row they are
// read from.
void PortalPanel::finishOrbBuyForSlot(int i) {
    GameApplication* a = app();
    if (!a || !isSlot(i) || static_cast<size_t>(i) >= slots.size()) return;
    PortalSlotInfo& info = *slots[static_cast<size_t>(i)];
    const int index = info.gatheringOrbIndex;
    if (index < 0 || static_cast<size_t>(index) >= a->ownedOrbs.size()) return;
    DBMyOrb& row = *a->ownedOrbs[static_cast<size_t>(index)];
    // Completed meanwhile (by a second portal): nothing is counted twice.
    if (!row.isGathering()) {
        info.gatheringOrbIndex = getOrbsIndexForSlot(i);
        loadSingleSlot(i);
        return;
    }
    const size_t dragons = std::min(a->dragonProducts.size(), a->dragonObjects.size());
    for (size_t d = 0; d < dragons; ++d)
        if (a->dragonProducts[d] && a->dragonObjects[d] &&
            a->dragonProducts[d]->my_productid == row.my_productid)
            a->dragonObjects[d]->setVisible(true);
    engine::log("PortalPanel: %d orb(s) of orb %d gathered", row.collcet_orb_number, row.orbid);
    // The orbs counted and the gathering ended, inside the instant finish's step when it has one.
    db::runStep([&] { row.finishGathering(); });
    // Another orb of the same region may still be gathering; the slot then shows that one with its
    // own time, otherwise it becomes free.
    info.gatheringOrbIndex = getOrbsIndexForSlot(i);
    loadSingleSlot(i);
}

void PortalPanel::buttonClicked(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int i = node->getTag();
    if (!isSlot(i) || static_cast<size_t>(i) >= slots.size()) return;
    const PortalSlotInfo& info = *slots[static_cast<size_t>(i)];
    if (!info.unlocked) return;
    if (info.gatheringOrbIndex != -1) {
        // The countdown goes on while the question is open, so the slot and its orb are remembered
        // for the answer to be checked against.
        askedSlot = i;
        askedOrbIndex = info.gatheringOrbIndex;
        const int price = Objects::bucksValueOfTime(info.secondsLeft);
        AlertView* alert = AlertView::create(
            "Instant Finish???", "Do you want to finish gathering for " + std::to_string(price) + " bucks?",
            this);
        alert->addButtonWithTitle("NO");
        alert->addButtonWithTitle("YES");
        alert->alertTag = kInstantFinishTag;
        alert->show();
        return;
    }
    GameApplication* a = app();
    // The HUD is fetched before the panel is removed, as removal may destroy this object; from
    // there on only local values are used.
    GameHud* hud = a ? a->currentHud : nullptr;
    removeFromParentAndCleanup(true);
    if (!hud) return;
    if (OrbPanel* orbs = OrbPanel::create(i + 1)) hud->addChild(orbs, 1);
}

// Acts on YES only, the second button added.
void PortalPanel::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag != kInstantFinishTag || buttonIndex != 1) return;
    if (!isSlot(askedSlot) || static_cast<size_t>(askedSlot) >= slots.size()) return;
    const PortalSlotInfo& info = *slots[static_cast<size_t>(askedSlot)];
    // Completed meanwhile, or the slot now shows another gathering: nothing is asked of that one.
    if (info.gatheringOrbIndex == -1 || info.gatheringOrbIndex != askedOrbIndex) return;
    // The price is worked out again from the time left now, so a late answer can cost less than
    // the question said. It is taken before the finish, which may load another gathering's time
    // into the same record.
    const int price = Objects::bucksValueOfTime(info.secondsLeft);
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), false)) return;
    // Finishing and paying share one step, so that the orbs and the bucks are changed together.
    db::runStep([&] {
        finishOrbBuyForSlot(askedSlot);
        DBResources::addResource(2, -price);
    });
}

void PortalPanel::removeFromParentAndCleanup(bool cleanup) {
    // The timer's callback holds a pointer to this panel, so it is stopped before the panel can go
    // away.
    unscheduleAllCallbacks();
    StorePanel::removeFromParentAndCleanup(cleanup);
}
