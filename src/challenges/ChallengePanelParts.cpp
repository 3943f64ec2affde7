/*
 * Ties each open challenge panel to the challenge it shows, and gives those panels their common
 * messages, map rows, reward claim and offer layout. A shown panel enters a list through
 * watchPanel; closePanelsOf and forgetPanelsOf find it there by challenge, while forgetPanel drops
 * it by its own pointer. The list retains nothing, so forgetPanel has to run before a panel is
 * freed. A claim runs from closeThenGrant to grantReward, which passes the product to the island
 * through the application's pending-placement list.
 */
#include "challenges/ChallengePanelParts.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/db/DBCategories.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/table_view.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/Objects.h"
#include "skeleton/skeleton.h"
#include "ui/AlertView.h"
#include "ui/SpineObject.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace ChallengePanelParts {

namespace {

// Neither pointer is owned, and the challenge is only compared, never read through.
struct WatchedPanel {
    StorePanel* panel;
    const Challenge* challenge;
};

// The list is built on the first call, so it is ready whichever file uses it first.
std::vector<WatchedPanel>& watched() {
    static std::vector<WatchedPanel> panels;
    return panels;
}

}  // namespace

void watchPanel(StorePanel* panel, const Challenge* challenge, int panelId) {
    watched().push_back({panel, challenge});
    GameApplication* app = GameApplication::sharedApplication();
    // With the default id of -1 the panel is watched but the open-panel slot stays with its
    // present holder; any other id takes the slot over from that holder.
    if (app && panelId != -1) {
        app->resourcePromptPanel = panel;
        app->resourcePromptPanelId = panelId;
    }
}

void leaveOpenPanelSlot(const StorePanel* panel) {
    GameApplication* app = GameApplication::sharedApplication();
    // The slot is cleared only for its own holder, so a panel that closes late cannot wipe out a
    // newer one that has taken the slot since.
    if (app && app->resourcePromptPanel == panel) {
        app->resourcePromptPanel = nullptr;
        app->resourcePromptPanelId = -1;
    }
}

// Removes every entry of the panel. A second call finds nothing and does no harm, which matters
// because closePanelsOf calls this before the panel's destructor does.
void forgetPanel(const StorePanel* panel) {
    leaveOpenPanelSlot(panel);
    auto& list = watched();
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const WatchedPanel& w) { return w.panel == panel; }),
        list.end());
}

// Drops the list entries only: the panels stay in the scene, and the open-panel slot is left for
// forgetPanel to give back.
void forgetPanelsOf(const Challenge* challenge) {
    auto& list = watched();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const WatchedPanel& w) { return w.challenge == challenge; }),
               list.end());
}

void closePanelsOf(const Challenge* challenge) {
    // The panels are copied out first, because forgetPanel erases from the watched list and would
    // upset a loop running over it.
    std::vector<StorePanel*> closing;
    for (const WatchedPanel& w : watched())
        if (w.challenge == challenge) closing.push_back(w.panel);
    for (StorePanel* panel : closing) {
        // Forgotten before the removal, which may free the panel. A panel without a parent is not
        // removed, but its entry and its slot still end here.
        forgetPanel(panel);
        if (panel->getParent()) {
            engine::log("Challenge: a panel of challenge %d closes with it", challenge->challengeId());
            panel->removeFromParentAndCleanup(true);
        }
    }
}

void loadMapRows(int mapId, std::unique_ptr<DBMapInfo>& map, std::unique_ptr<DBMyMap>& myMap,
                 std::vector<std::unique_ptr<DBBattleInfo>>& battles,
                 std::vector<std::unique_ptr<DBMyBattle>>& myBattles) {
    map = DBMapInfo::create(mapId);
    myMap = DBMyMap::createWithMapId(mapId);
    // An id of 0 means the player has no row for this map yet. It is inserted and then read again,
    // so that myMap holds the stored row.
    if (myMap->my_mapid == 0) {
        DBMyMap::insertMyMapData(map.get(), 1, true);
        myMap = DBMyMap::createWithMapId(mapId);
    }
    battles = DBBattleInfo::loadAllBattleForMapId(map->mapid);
    // Built in step with battles: myBattles[i] is the player's row of battles[i], so neither list
    // may be sorted or filtered alone.
    myBattles.clear();
    for (const auto& battle : battles)
        myBattles.push_back(DBMyBattle::createWithBattleId(battle->battleid));
}

void showNotice(const std::string& text) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !app->currentHud) return;
    const engine::Size win = UiMetrics::winSize();
    engine::Label* label = StorePanel::createLabelWithBold(text, 30);
    label->setName("lblChallengeNotice");
    label->setColor(engine::Color3B::YELLOW);
    label->setPosition(win.width / 2, win.height / 2);
    app->currentHud->addChild(label, 100);
    // The steps run one after another: two seconds of rising by 250, one second of fading, then
    // the label removes itself, so no caller has to keep it.
    label->runAction(engine::Sequence::create(
        {engine::EaseOut::create(engine::MoveBy::create(2, engine::Vec2(0, 250)), 1.5f),
         engine::FadeOut::create(1), engine::RemoveSelf::create()}));
}

void askNurseryFull(AlertViewDelegate* delegate, const std::string& productName) {
    GameApplication* app = GameApplication::sharedApplication();
    const std::string theme = app ? app->themeWord : "";
    AlertView* alert = AlertView::create(
        "Can't Buy?", "Your nursery is Full. Do you want to sent " + productName + " " + theme + "?",
        delegate);
    // The order of these two calls gives the button indices, NO as 0 and YES as 1.
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = kNurseryFullTag;
    alert->show();
}

std::shared_ptr<DBProduct> rewardProduct(const Challenge* challenge, int componentIndex) {
    // The negative check comes before the cast, since a negative index would turn into a huge
    // size_t.
    if (!challenge || componentIndex < 0 ||
        static_cast<size_t>(componentIndex) >= challenge->components.size())
        return nullptr;
    const int id = db::leadingInt(challenge->components[static_cast<size_t>(componentIndex)]->resource_id);
    std::shared_ptr<DBProduct> product = DBProduct::getProductInfo(id);
    // A row with productid 0 counts as not found, so callers have only null to test for.
    return product && product->productid != 0 ? product : nullptr;
}

void grantReward(Challenge* challenge, int componentIndex, bool toInventory) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !challenge) return;
    GameNode* island = app->currentGameNode;
    // This return comes before any application state is changed, so a claim without an island
    // leaves the touch mode and the pending list as they were.
    if (!island) {
        engine::log("Challenge: no island to take challenge %d's reward; the reward waits",
                    challenge->challengeId());
        return;
    }
    // The inventory road sets its own state.
    app->touchMode = 10;
    // Emptied first so that an earlier pending product cannot stand in front of the reward. When
    // the component has no product the list stays empty, and the island is still called.
    app->pendingPlacementList.clear();
    if (std::shared_ptr<DBProduct> product = rewardProduct(challenge, componentIndex))
        app->pendingPlacementList.push_back(std::move(product));
    island->createChallengeOption(challenge->objectIndex, componentIndex, -1, toInventory);
}

void closeThenGrant(StorePanel* panel, const std::function<void()>& close, Challenge* challenge,
                    int componentIndex, bool toInventory) {
    // Keeps the panel alive while close and the grant run, even if close drops its last other
    // reference. The challenge is not held, so close must not destroy it.
    if (panel) panel->retain();
    close();
    grantReward(challenge, componentIndex, toInventory);
    if (panel) panel->release();
}

engine::Size scaledSize(const engine::Node* node) {
    if (!node) return engine::Size();
    return engine::Size(node->getContentSize().width * node->getScaleX(),
                        node->getContentSize().height * node->getScaleY());
}

engine::Label* boxLabel(const std::string& text, float fontSize, engine::Size box) {
    engine::Label* label = StorePanel::createLabelForGoal(text, fontSize);
    label->enableBold();
    label->setColor(engine::Color3B::WHITE);
    label->setDimensions(box.width, box.height);
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    return label;
}

engine::TableView* addOfferTable(StorePanel* panel, engine::TableViewDataSource* source,
                                 engine::TableViewDelegate* delegate, const std::string& name,
                                 const std::string& cellsName, float bottom) {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    engine::TableView* table = engine::TableView::create(source, engine::Size(950 * s, 375 * s));
    table->setName(name);
    table->getContainer()->setName(cellsName);
    table->setDirection(engine::ScrollView::Direction::Horizontal);
    table->setDelegate(delegate);
    // 475 is half the table's width of 950, which centres it across the window.
    table->setPosition(win.width / 2 - 475 * s, win.height / 2 - bottom * s);
    panel->addChild(table, 15);
    table->reloadData();
    return table;
}

engine::Size offerCellSize() {
    const float s = UiMetrics::scale();
    // As high as the table and 300 wide, so a little over three cells show at once in its 950.
    return engine::Size(300 * s, 375 * s);
}

std::string offerEndsText(int secondsLeft) {
    return "Offer ends in: " + Objects::convertTimeToString(secondsLeft);
}

// Returns the label so that the caller can renew its text with offerEndsText as time passes. Its
// order of 20 puts it over the table's 15.
engine::Label* addOfferCountdown(StorePanel* panel, int secondsLeft) {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    engine::Label* label = boxLabel(offerEndsText(secondsLeft), 25 * s, engine::Size(650 * s, 50 * s));
    label->setName("lblOfferEnds");
    label->setPosition(win.width / 2, win.height / 2 + 180 * s);
    panel->addChild(label, 20);
    return label;
}

void addOfferDragon(engine::Node* button, const DBProduct* product, const std::string& dragonName,
                    const std::string& labelName) {
    const float s = UiMetrics::scale();
    // The button's picture is centred on its origin.
    const engine::Size size = button->getContentSize();
    if (product && product->productid != 0 && !isDragon(product)) {
        // A building has no skeleton: its store picture stands where a dragon would.
        auto* picture = engine::Sprite::create(Objects::getIconName(product));
        picture->setName(dragonName);
        picture->setScale(1.75f * s);
        picture->setPosition(0, -80 * s);
        button->addChild(picture, 1);
    } else if (product && product->productid != 0) {
        // storeScale is stored as text; "0.4", for example, gives 0.4 * 1.75 = 0.7.
        const float scale = static_cast<float>(std::atof(product->storeScale.c_str())) * 1.75f;
        SpineObject* dragon = SpineObject::create(SpineObject::getFileName(product, 1), scale);
        dragon->setName(dragonName);
        dragon->setPosition(0, -80 * s);
        if (dragon->skeleton) dragon->skeleton->update(0);
        dragon->startAnimation(1);
        button->addChild(dragon, 1);
    }
    // The namespace is spelled out because the parameter dragonName hides the function of that
    // name. Without a product this label is all the button gets.
    engine::Label* name =
        boxLabel(ChallengePanelParts::dragonName(product), 25 * s, engine::Size(size.width, 50 * s));
    name->setName(labelName);
    name->setPosition(0, 150 * s);
    button->addChild(name, 2);
}

std::string dragonName(const DBProduct* product) {
    // Only a dragon's name takes the creature word; "Tower Dragon" would name no building.
    if (product && product->productid != 0 && !isDragon(product)) return product->name;
    GameApplication* app = GameApplication::sharedApplication();
    // A null product yields a blank and the creature word, and without the application the word is
    // empty.
    return (product ? product->name : "") + " " + (app ? app->themeWord : "");
}

bool isDragon(const DBProduct* product) {
    return product && DBCategories::getMainCategory(product->categoryid) == 3;
}

}  // namespace ChallengePanelParts
