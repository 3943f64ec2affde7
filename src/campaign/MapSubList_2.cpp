/*
 * Builds one valley's battle panel from the map id that the application object carries, and starts
 * its current battle or leads on to another panel. loadData settles currentBattleIndex; the locks,
 * the scroll position, the preview and the fight button go by it through hasCurrentBattle.
 * Handlers that leave the panel retain it, remove it, open what comes next and then release it,
 * because removal could otherwise destroy the object in the middle of its own method. The preview
 * starts at the end of loadTeamMember and from there keeps itself going through actions and
 * animation callbacks.
 */
#include "campaign/MapSubList_2.h"

#include "bridges/VELKFirebaseManager.h"
#include "campaign/CampaignPanels.h"
#include "campaign/ChooseTeamMember_2.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "ui/PanelHooks.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

namespace {

constexpr int kMapListPanel = 103;
// The same team number that the preview loads through teamMemberOwned(1); the two must agree, or
// the preview would show another team than the one being chosen.
constexpr int kCampaignTeam = 1;
constexpr int kOwnerBattleList = 3;

std::string mapImage(const std::string& file) {
    return GlobalConstants::FightPath + "Map/" + file;
}

}  // namespace

MapSubList_2::MapSubList_2()
    : CampaignEnergy(Style{true, "Refill : ", "Refill: ", true, 30, 100, "MapSubList_2_Energy"}) {}

MapSubList_2::~MapSubList_2() = default;

MapSubList_2* MapSubList_2::create() {
    return engine::createWith<MapSubList_2>();
}

bool MapSubList_2::init() {
    if (!StorePanel::init()) return false;
    setName("MapSubList_2");
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("MapSubList_2::Open", "0", "0", 1);
    CampaignPanels::offerInterstitialOnReturn();

    loadBackGround(mapImage("bg-sub-map-list.png"));
    CampaignPanels::addTopStrip(this);
    loadCrossButton();
    crossButton->setName("btnCross");
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });

    // Comes first because the title dereferences mapInfo, and the preview and the strip need
    // battles and currentBattleIndex.
    loadData();
    loadTitle(mapInfo->map_name);
    loadEnergy();
    loadTeamMember();
    loadBattleList();
    return true;
}

void MapSubList_2::crossCallBack(engine::Ref* sender) {
    retain();
    StorePanel::crossCallBack(sender);
    PanelHooks::openPanel(kMapListPanel);
    release();
}

void MapSubList_2::chooseTeamCallBack(engine::Ref*) {
    retain();
    removeFromParentAndCleanup(true);
    // The removed list is the chooser's owner; the chooser never reads it for this kind.
    if (ChooseTeamMember_2* chooser = ChooseTeamMember_2::create(this, kCampaignTeam, kOwnerBattleList)) {
        if (GameHud* hud = CampaignPanels::hud()) hud->addChild(chooser, 1000);
    }
    release();
}

void MapSubList_2::fightCallBack(engine::Ref*) {
    if (!hasCurrentBattle()) return;
    // Energy is only compared here, not reduced. The hud is given pointers owned by this panel, so
    // the release has to wait until startBattle has returned.
    if (getEnergyAmount() > 0) {
        retain();
        removeFromParentAndCleanup(true);
        if (GameHud* hud = CampaignPanels::hud())
            hud->startBattle(1, mapInfo.get(), battles[static_cast<size_t>(currentBattleIndex)].get(),
                             currentBattleIndex);
        release();
        return;
    }
    // The panel stays open in this case; as the alert's delegate it gets the answer in
    // alertViewCallBack.
    showEnergyAlert(this);
}

void MapSubList_2::alertViewCallBack(int alertTag, int buttonIndex) {
    // Button 0 leaves everything as it is, and any other button goes on to the video. The tag test
    // keeps answers to other alerts from adding energy.
    if (alertTag == kEnergyAlertTag && buttonIndex != 0) addVideoEnergy();
}

// Fills the panel's data for the selected map, or for map 0 when there is no application object.
// myBattles ends at the current battle, so it can be shorter than battles: with ten battles and
// the first three won, it holds four rows and currentBattleIndex is 3. Don't index it with an
// arbitrary battle index.
void MapSubList_2::loadData() {
    const int mapId = application ? application->selectedMapId : 0;
    mapInfo = DBMapInfo::create(mapId);
    myMap = DBMyMap::createWithMapId(mapId);
    battles = DBBattleInfo::loadAllBattleForMapId(mapId);
    myBattles.clear();
    currentBattleIndex = -1;
    for (size_t i = 0; i < battles.size(); ++i) {
        myBattles.push_back(DBMyBattle::createWithBattleId(battles[i]->battleid));
        const DBMyBattle* row = myBattles.back().get();
        if (row->isunlocked != 0 && row->completed_count == 0) {
            currentBattleIndex = static_cast<int>(i);
            break;
        }
    }
}

// The guard to use before indexing battles: it covers both the -1 of a map without a current
// battle and an empty list.
bool MapSubList_2::hasCurrentBattle() const {
    return currentBattleIndex >= 0 && static_cast<size_t>(currentBattleIndex) < battles.size();
}

void MapSubList_2::loadTeamMember() {
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    teamBackground = engine::Sprite::create(mapImage("bg-sub-map-team-member.png"));
    teamBackground->setName("imgTeamBackground");
    teamBackground->setScale(s);
    teamBackground->setPosition(size.width / 2, size.height / 2 + 70 * s);
    addChild(teamBackground);

    auto* choose = createButton(mapImage("btn-sub-map-choose-team.png"));
    choose->setName("btnChooseTeam");
    choose->setScale(s);
    choose->setTag(0);
    choose->setCallback([this](engine::Ref* sender) { chooseTeamCallBack(sender); });
    auto* chooseMenu = engine::Menu::create(choose);
    chooseMenu->setName("menuChooseTeam");
    chooseMenu->setPosition(size.width / 2 - 350 * s, size.height / 2 - 55 * s);
    addChild(chooseMenu, 1);

    auto* fight = createButton(mapImage("btn-sub-map-fight.png"));
    fight->setName("btnFight");
    fight->setScale(s);
    fight->setTag(0);
    fight->setCallback([this](engine::Ref* sender) { fightCallBack(sender); });
    auto* fightMenu = engine::Menu::create(fight);
    fightMenu->setName("menuFight");
    fightMenu->setPosition(size.width / 2 + 350 * s, size.height / 2 - 55 * s);
    addChild(fightMenu, 1);

    // Has to come after teamBackground is scaled and placed, since the fight view and the
    // fighters' positions are worked out from it.
    loadAllFighters();
}

void MapSubList_2::loadBattleList() {
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    auto* strip = engine::Sprite::create(mapImage("bg-sub-map-battle-list.png"));
    strip->setName("imgBattleList");
    strip->setScale(s);
    strip->setPosition(size.width / 2, size.height / 2 - 220 * s);
    addChild(strip);
    loadTableView();
}

void MapSubList_2::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    battleTable = engine::TableView::create(this, engine::Size(820 * s, 190 * s));
    battleTable->setName("battleTable");
    battleTable->setDirection(engine::ScrollView::Direction::Horizontal);
    battleTable->setDelegate(this);
    battleTable->setPosition(size.width / 2 - 410 * s, size.height / 2 - 280 * s);
    // The order 15 puts the table over the strip picture, which was added with the default order.
    addChild(battleTable, 15);
    battleTable->reloadData();
    // Scrolling needs the cells to be laid out, so it follows reloadData; without a current battle
    // the strip rests at its start.
    if (hasCurrentBattle()) battleTable->scrollToCell(currentBattleIndex, true);
}

engine::Size MapSubList_2::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size MapSubList_2::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(120 * s, 120 * s);
}

ssize_t MapSubList_2::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(battles.size());
}

engine::TableViewCell* MapSubList_2::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // Clears the button, number and lock that a reused cell brings from its former battle.
    cell->removeAllChildrenWithCleanup(true);
    if (idx < 0 || static_cast<size_t>(idx) >= battles.size()) return cell;
    const float s = UiMetrics::scale();
    ScrollableButton* button = createScrollableButton(mapImage("btn-sub-map-battle-cell.png"));
    // Without a button there is no size to place the number and lock by, so the cell stays empty.
    if (!button) return cell;
    button->setName("btnBattleCell");
    button->setTag(static_cast<int>(idx));
    button->setCallback([this](engine::Ref* sender) { battleCallBack(sender); });
    // The drag-tolerant button comes at the UI scale already.
    const engine::Size shown = button->getContentSize();
    button->setPosition(shown.width / 2, shown.height / 2);
    cell->addChild(button);

    // Battles are counted from 0 in the code and from 1 on screen: index 0 shows "1".
    engine::Label* number = createLabel(std::to_string(idx + 1), 30 * s);
    number->setName("lblBattleNumber");
    number->setDimensions(shown.width, shown.height);
    number->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    number->setTextColor(engine::Color4B::BLACK);
    number->setPosition(shown.width / 2, shown.height / 2);
    cell->addChild(number, 1);

    // Without a current battle every cell is open to the eye; no battle can start anyway.
    if (hasCurrentBattle() && idx > currentBattleIndex) {
        // With current index 2 of five battles, the cells numbered 4 and 5 get a lock. It is drawn
        // over the number, and unlike the button it has to be scaled here.
        auto* lock = engine::Sprite::create(mapImage("btn-sub-map-battle-locked.png"));
        lock->setName("imgBattleLocked");
        lock->setScale(s);
        lock->setPosition(shown.width / 2, shown.height / 2);
        cell->addChild(lock, 2);
    }
    return cell;
}
