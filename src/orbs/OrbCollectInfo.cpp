/*
 * Lays out the gather strip for one orb and one dragon and starts the gathering. After init has
 * checked both indexes, loadOrbCollectInfo builds the nodes; from then on plusMinusCallBack
 * changes the amount and updatePlusMinus derives cost, time and button states from it.
 * gatherOrbCallBack writes the start into the owned orb's row and removes the parent panel.
 * orbIndex is used in both orbCatalogue and ownedOrbs, dragonIndex in both dragonProducts and
 * dragonObjects, so those lists have to keep their order while the strip is open.
 */
#include "orbs/OrbCollectInfo.h"

#include <algorithm>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBMyProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "habitats/ProductHabitat.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "orbs/DBMyOrb.h"
#include "orbs/DBOrbs.h"
#include "orbs/PortalPanel.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// The content size leaves out the node's own scale: 200 wide at scale 0.5 takes up 100.
engine::Size scaled(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return {size.width * node->getScaleX(), size.height * node->getScaleY()};
}

// With the menu at 0,0 the item's position reads in the coordinates of the node that holds the
// menu.
engine::Menu* menuOf(engine::MenuItemSprite* item, const char* name) {
    auto* menu = engine::Menu::create(item);
    menu->setName(name);
    menu->setPosition(0, 0);
    return menu;
}

}  // namespace

OrbCollectInfo::~OrbCollectInfo() = default;

OrbCollectInfo* OrbCollectInfo::create(int orbIndex, int dragonIndex) {
    return engine::createWith<OrbCollectInfo>(orbIndex, dragonIndex);
}

// The orb has to be in both orb lists, hence the smaller size: with 10 in the catalogue and 8
// owned, indexes 0 to 7 pass. The fields are set before loadOrbCollectInfo, which reads them
// without checking again.
bool OrbCollectInfo::init(int orb, int dragon) {
    GameApplication* a = app();
    if (!a || orb < 0 || static_cast<size_t>(orb) >= std::min(a->orbCatalogue.size(), a->ownedOrbs.size()) ||
        dragon < 0 || static_cast<size_t>(dragon) >= a->dragonProducts.size())
        return false;
    if (!initWithCustomContentSize()) return false;
    setName("OrbCollectInfo");
    orbIndex = orb;
    dragonIndex = dragon;
    loadOrbCollectInfo();
    return true;
}

void OrbCollectInfo::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
}

// Falls back to 1 when the list no longer reaches the dragon, which limits the amount to a single
// orb.
int OrbCollectInfo::dragonLevel() const {
    GameApplication* a = app();
    if (!a || static_cast<size_t>(dragonIndex) >= a->dragonProducts.size()) return 1;
    return Objects::getProductLevel(a->dragonProducts[static_cast<size_t>(dragonIndex)].get());
}

// The background's drawn height gives the strip its height, and the other nodes are placed from
// its edges.
void OrbCollectInfo::loadOrbCollectInfo() {
    GameApplication* a = app();
    const DBOrbs& orb = *a->orbCatalogue[static_cast<size_t>(orbIndex)];
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    amount = 1;

    auto* bg = engine::Sprite::create(GlobalConstants::SpecialObjectsOrbsPath + "bg-orb-gather.png");
    bg->setScale(s);
    const engine::Size box = scaled(bg);
    bg->setPosition(win.width / 2, box.height / 2);
    setContentSize(engine::Size(win.width, box.height));
    setPosition(0, 0);
    loadBackGroundColor();
    setTouchEnable();
    addChild(bg, 1);

    auto* gather = createButton(GlobalConstants::SpecialObjectsOrbsPath + "btn-orb-gather.png");
    gather->setName("btnOrbGather");
    gather->setScale(s);
    gather->setTag(0);
    gather->setCallback([this](engine::Ref* sender) { gatherOrbCallBack(sender); });
    const engine::Size g = scaled(gather);
    // The button's top edge lies 15 s below the strip's: at s = 1, a strip 200 high and a button
    // 60 high, its centre is at 200 - 15 - 30 = 155.
    const engine::Vec2 at(win.width / 2, box.height - 15 * s - g.height / 2);
    gather->setPosition(at);
    addChild(menuOf(gather, "menuOrbGather"), 2);

    // On the button, in its own unscaled coordinates.
    const engine::Size inner = gather->getContentSize();
    gatherLabel = createLabelForGoal("Gather x" + std::to_string(amount), 16);
    gatherLabel->setName("lblGather");
    gatherLabel->setDimensions(inner.width, inner.height);
    gatherLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    gatherLabel->setColor(engine::Color3B::WHITE);
    gatherLabel->setPosition(inner.width / 2, inner.height / 2 + 20);
    gather->addChild(gatherLabel, 1);
    costNode = loadRewardNode(orb.gatherCostItem(), true, 4);
    costNode->setName("nodeCost");
    // Found by name inside the reward node. When there is no such label the pointer stays null,
    // and updatePlusMinus leaves the cost as it is.
    costLabel = dynamic_cast<engine::Label*>(costNode->getChildByName("lblReward"));
    if (costLabel) costLabel->setColor(engine::Color3B::WHITE);
    costNode->setPosition(inner.width / 2 - costNode->getContentSize().width / 2, inner.height / 2 - 15);
    gather->addChild(costNode, 1);

    plusButton = createButton(GlobalConstants::SpecialObjectsOrbsPath + "btn-orb-plus.png");
    plusButton->setName("btnOrbPlus");
    plusButton->setScale(s);
    plusButton->setTag(1);
    plusButton->setCallback([this](engine::Ref* sender) { plusMinusCallBack(sender); });
    // Half of each width plus 20 leaves a gap of 20 between the two buttons; the minus button
    // mirrors this on the left.
    plusButton->setPosition(at.x + g.width / 2 + scaled(plusButton).width / 2 + 20, at.y);
    addChild(menuOf(plusButton, "menuOrbPlus"), 2);
    minusButton = createButton(GlobalConstants::SpecialObjectsOrbsPath + "btn-orb-minus.png");
    minusButton->setName("btnOrbMinus");
    minusButton->setScale(s);
    minusButton->setTag(2);
    minusButton->setCallback([this](engine::Ref* sender) { plusMinusCallBack(sender); });
    minusButton->setPosition(at.x - g.width / 2 - scaled(minusButton).width / 2 - 20, at.y);
    addChild(menuOf(minusButton, "menuOrbMinus"), 2);

    timeLabel = createLabelForGoal("", 20 * s);
    timeLabel->setName("lblGatherTime");
    // A line of the label's size is 1.2 times its size high.
    timeLabel->setDimensions(win.width, 24 * s);
    timeLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    timeLabel->setColor(engine::Color3B::WHITE);
    timeLabel->setPosition(win.width / 2, 15 * s);
    addChild(timeLabel, 2);
    // Comes last because it uses both buttons and the time label without a null check; it also
    // gives the empty time label its first text.
    updatePlusMinus();
}

// Enables both buttons first, since the last press may have moved the amount away from a limit.
// For a level 5 dragon, amount 5 turns plus off and amount 4 turns it on again.
void OrbCollectInfo::updatePlusMinus() {
    GameApplication* a = app();
    if (!a) return;
    const DBOrbs& orb = *a->orbCatalogue[static_cast<size_t>(orbIndex)];
    plusButton->setEnabled(true);
    minusButton->setEnabled(true);
    if (amount == 1)
        minusButton->setEnabled(false);
    else if (amount == dragonLevel())
        plusButton->setEnabled(false);
    // The cost is read as two fields, the second being the amount for one orb: with 50 there, 3
    // orbs show 150. Any other number of fields shows 0. The second field has to be numeric, as
    // std::stoll throws otherwise.
    const auto fields = GameApplication::componentSeparatedByString(orb.gatherCostItem(), ",");
    const long long each = fields.size() == 2 ? std::stoll(fields[1]) : 0;
    if (costLabel) costLabel->setString(std::to_string(each * amount));
    // Multiplied in 64 bits and then capped, because the converter is given an int: 3600 seconds
    // for 3 orbs make 10800.
    const long long seconds = static_cast<long long>(orb.gatherSeconds()) * amount;
    timeLabel->setString(
        Objects::convertTimeToString(static_cast<int>(std::min<long long>(seconds, INT32_MAX))));
}

// The amount is clamped here and does not depend on the buttons being disabled. The inner max
// keeps the upper limit at 1 or more.
void OrbCollectInfo::plusMinusCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    if (node->getTag() == 2)
        amount = std::max(1, amount - 1);
    else if (node->getTag() == 1)
        amount = std::min(std::max(1, dragonLevel()), amount + 1);
    gatherLabel->setString("Gather x" + std::to_string(amount));
    updatePlusMinus();
}

void OrbCollectInfo::gatherOrbCallBack(engine::Ref*) {
    GameApplication* a = app();
    if (!a) return;
    const size_t d = static_cast<size_t>(dragonIndex);
    // The object may be null or of another class; the busy check is then passed over and the
    // gathering can still start.
    Objects* object = d < a->dragonObjects.size() ? a->dragonObjects[d] : nullptr;
    auto* dragon = dynamic_cast<ProductHabitat*>(object);
    if (dragon && dragon->getWorkStatus() != 0) {
        dragon->showBusyAlert();
        return;
    }
    DBMyOrb& row = *a->ownedOrbs[static_cast<size_t>(orbIndex)];
    if (row.isGathering()) {
        engine::log("OrbCollectInfo: orb %d is being gathered already; the start is refused", row.orbid);
        return;
    }
    const DBMyProduct* owned = d < a->dragonProducts.size() ? a->dragonProducts[d].get() : nullptr;
    // Tested before the object is hidden, so that leaving here changes nothing.
    if (!owned) return;
    if (object) object->setVisible(false);
    // The gathering starts with its dragon sent, one step.
    db::runStep([&] {
        // The row is the shared one of ownedOrbs: the fields change in memory first, and
        // updateDatabase then stores them.
        row.collcet_time_stamp = GameApplication::getTime();
        row.collcet_orb_number = amount;
        row.my_productid = owned->my_productid;
        row.updateDatabase(row.my_orbid);
    });
    engine::log("OrbCollectInfo: %d orb(s) of orb %d to gather", amount, row.orbid);
    // Removing the panel can destroy this strip, so the lines after it work with locals alone.
    GameHud* hud = a->currentHud;
    // The orb panel goes, and this strip with it.
    if (engine::Node* panel = getParent()) panel->removeFromParentAndCleanup(true);
    if (hud) hud->loadStorePanel(PortalPanel::kPanelId);
}
