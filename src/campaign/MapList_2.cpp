/*
 * Shows the campaign's valleys as a horizontal strip and leads from the current valley to its
 * battle list. Opening first pairs the catalogue's maps and battles with the player's progress
 * rows; that pass also settles currentMapIndex and currentBattleIndex, and the table callbacks go
 * by the map index for cell size, locks and taps. The data must therefore be loaded before the
 * table is built. maps, battlesByMap and myBattlesByMap share one index, which is also the cell's.
 * A tap passes the map id on through the application object, while the tutorial path goes past the
 * strip and starts a battle directly.
 */
#include "campaign/MapList_2.h"

#include "campaign/CampaignPanels.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "ui/PanelHooks.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

constexpr int kBattleListPanel = 116;

std::string mapImage(const std::string& file) {
    return GlobalConstants::FightPath + "Map/" + file;
}

}  // namespace

MapList_2::MapList_2()
    : CampaignEnergy(Style{false, "Refill:", "Refill:", false, 50, 100000, "MapList_2_Energy"}) {}

MapList_2* MapList_2::create() {
    return engine::createWith<MapList_2>();
}

bool MapList_2::init() {
    if (!StorePanel::init()) return false;
    setName("MapList_2");
    if (application) application->currentPanelName = "MapList_2";
    PanelHooks::updateUserInfo("MapList_2");

    loadBackGroundColor();
    if (colorBackground) {
        colorBackground->setColor(engine::Color3B(50, 49, 47));
        colorBackground->setOpacity(255);
    }
    CampaignPanels::addTopStrip(this);
    loadCrossButton();
    crossButton->setName("btnCross");
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    loadTitle("Quest");

    // The order matters: the battle pass walks maps, and the table asks for its cell count and the
    // current index as soon as it reloads.
    loadMapList();
    loadBattleList();
    loadTableView();

    CampaignPanels::startTutorialBattle(this, [this](const std::string& text) { startBattle(text); });
    return true;
}

void MapList_2::removeFromParentAndCleanup(bool cleanup) {
    // Callbacks scheduled on the panel are dropped before the base class takes it out, so none is
    // left to run on a removed panel.
    unscheduleAllCallbacks();
    StorePanel::removeFromParentAndCleanup(cleanup);
}

void MapList_2::crossCallBack(engine::Ref* sender) {
    CampaignPanels::closeMapList(this, sender);
}

// Repeats the loading half of init. It does not touch mapTable, so a strip already on screen keeps
// its old cells until the table is reloaded.
void MapList_2::loadData() {
    loadMapList();
    loadBattleList();
}

void MapList_2::loadMapList() {
    CampaignPanels::loadMapList(maps, myMaps);
}

void MapList_2::loadBattleList() {
    battlesByMap.clear();
    myBattlesByMap.clear();
    // With -1 no cell index can equal the current one and each is greater, so a pass that finds no
    // current battle leaves the whole strip locked.
    currentMapIndex = -1;
    currentBattleIndex = 0;
    auto battles = DBBattleInfo::loadAllBattleByMapId();
    auto stored = CampaignPanels::firstRowOfEach(DBMyBattle::readAllMyBattle(), &DBMyBattle::battleid);
    // One list is pushed per map, which keeps battlesByMap on the same index as maps.
    for (const auto& map : maps)
        battlesByMap.push_back(std::move(battles[map->mapid]));
    // A battle new to the catalogue gets its row: unlocked when it is its valley's first, or when
    // no battle before it is still to be won, so it carries the campaign on. All such rows are
    // stored with one insert, then read back after the commit.
    std::vector<DBMyBattle> fresh;
    // Tells whether an unlocked battle without a win has been met so far, over all valleys and not
    // per valley. Example: after two won battles, two new ones follow in the same valley; the
    // first is created unlocked and sets the flag, the second is created locked.
    bool currentFound = false;
    for (const auto& list : battlesByMap) {
        for (size_t j = 0; j < list.size(); ++j) {
            auto found = stored.find(list[j]->battleid);
            if (found == stored.end()) {
                fresh.push_back(DBMyBattle::freshRow(list[j]->battleid, j == 0 || !currentFound));
                if (fresh.back().isunlocked != 0) currentFound = true;
            } else if (found->second->isunlocked != 0 && found->second->completed_count == 0) {
                currentFound = true;
            }
        }
    }
    if (!fresh.empty()) {
        db::runStep(db::Transaction::Kind::Ordinary,
                    [&] { DBMyBattle::insertRows(CampaignPanels::pointersTo(fresh)); });
        stored = CampaignPanels::firstRowOfEach(DBMyBattle::readAllMyBattle(), &DBMyBattle::battleid);
    }
    for (size_t i = 0; i < battlesByMap.size(); ++i) {
        myBattlesByMap.emplace_back();
        const auto& list = battlesByMap[i];
        for (size_t j = 0; j < list.size(); ++j) {
            auto found = stored.find(list[j]->battleid);
            std::unique_ptr<DBMyBattle> row;
            if (found != stored.end() && found->second) {
                // The row is moved out of the lookup. Should a battleid be listed twice, the
                // second find meets an emptied pointer and takes the branch below, so
                // myBattlesByMap still gets one entry per battle.
                row = std::move(found->second);
            } else {
                row = DBMyBattle::create();
                db::setMissingRow(*row);
            }
            // There is no break, so a later match overwrites an earlier one. If valley 0 is fully
            // won and valley 1 has a won, an unlocked unwon and a locked battle, the result is map
            // 1, battle 1.
            if (row->isunlocked != 0 && row->completed_count == 0) {
                currentMapIndex = static_cast<int>(i);
                currentBattleIndex = static_cast<int>(j);
            }
            myBattlesByMap.back().push_back(std::move(row));
        }
    }
}

// Stops at the first locked map, even if unlocked ones follow: flags 1, 1, 0, 1 give 1. An empty
// list or a locked first map gives 0. It reads the map rows and not currentMapIndex.
size_t MapList_2::leadingUnlockedMap() const {
    size_t last = 0;
    for (size_t i = 0; i < myMaps.size() && myMaps[i]->isunlocked != 0; ++i)
        last = i;
    return last;
}

void MapList_2::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    const engine::Size win = UiMetrics::winSize();
    mapTable = engine::TableView::create(this, engine::Size(safe.size.width - 10 * s, 550 * s));
    mapTable->setName("mapTable");
    mapTable->setDirection(engine::ScrollView::Direction::Horizontal);
    mapTable->setDelegate(this);
    // Half of the 550 height is taken off the window's middle, which centres the strip vertically;
    // the 5 on the left matches the 10 taken off the width.
    mapTable->setPosition(safe.origin.x + 5 * s, win.height / 2 - 275 * s);
    addChild(mapTable, 14);
    mapTable->reloadData();
    mapTable->scrollToCell(static_cast<ssize_t>(leadingUnlockedMap()), true);
}

engine::Size MapList_2::tableCellSizeForIndex(engine::TableView*, ssize_t idx) {
    const float s = UiMetrics::scale();
    if (idx == currentMapIndex) return engine::Size(250 * s, 550 * s);
    return engine::Size(230 * s, 600 * s);
}

// The single size is that of cell 0, so it is 250 wide while the first valley is current and 230
// otherwise.
engine::Size MapList_2::cellSizeForTable(engine::TableView* table) {
    return tableCellSizeForIndex(table, 0);
}

ssize_t MapList_2::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(maps.size());
}

engine::TableViewCell* MapList_2::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A reused cell still holds another valley's picture, lock or sword; without this they would
    // show beneath the new content.
    cell->removeAllChildrenWithCleanup(true);
    if (idx < 0 || static_cast<size_t>(idx) >= maps.size()) return cell;
    const float s = UiMetrics::scale();
    const bool current = idx == currentMapIndex;

    auto* picture = engine::Sprite::create(mapImage(
        "Background/map-background-" + std::to_string(maps[static_cast<size_t>(idx)]->mapid) + ".png"));
    picture->setName("imgBuyImage");
    picture->setScale(current ? s * 1.1f : s);
    const engine::Size shown(picture->getContentSize().width * picture->getScaleX(),
                             picture->getContentSize().height * picture->getScaleY());
    // The x follows the scaled picture, so its left edge meets the cell's. The y is fixed at half
    // the table's 550 height, so enlarged and plain pictures share one middle line.
    const engine::Vec2 centre(shown.width / 2, 275 * s);
    picture->setPosition(centre);
    cell->addChild(picture);

    // Locking goes by position relative to the current valley, not by the map's own row. With
    // current index 2, cells 3 and up are grey, cell 2 has the sword, and cells 0 and 1 stay
    // plain.
    if (idx > currentMapIndex) {
        picture->setColor(engine::Color3B::GRAY);
        auto* lock = engine::Sprite::create(mapImage("btn-sub-map-locked.png"));
        lock->setName("imgLock");
        lock->setScale(s);
        lock->setPosition(centre);
        cell->addChild(lock, 1);
        engine::Label* text = createLabel("This valley has not been unlocked yet", 30 * s);
        text->setName("lblLocked");
        text->setDimensions(shown.width - 20 * s, shown.height);
        text->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        text->setTextColor(engine::Color4B::WHITE);
        text->enableOutline(engine::Color4B::BLACK, 1);
        text->setPosition(centre.x, centre.y - 75 * s);
        cell->addChild(text, 2);
    } else if (current) {
        SpineObject* sword = SpineObject::create("Images/OtherAnimation/map-sword", 0.1f);
        sword->setName("spineSword");
        sword->setPosition(centre.x, centre.y - 100 * s);
        cell->addChild(sword, 1);
        sword->startAnimation(10, true);
    }
    return cell;
}

void MapList_2::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // The last test matters when there is no current valley: a cell whose index is also -1 would
    // pass the comparison and maps would be read out of range.
    if (!cell || cell->getIdx() != currentMapIndex || currentMapIndex < 0) return;
    const int mapId = maps[static_cast<size_t>(currentMapIndex)]->mapid;
    retain();
    removeFromParentAndCleanup(true);
    // Must be set before the panel opens, because the battle list reads selectedMapId while it
    // initialises.
    if (application) application->selectedMapId = mapId;
    PanelHooks::openPanel(kBattleListPanel);
    release();
}

void MapList_2::startBattle(const std::string& text) {
    int mapIndex = 0;
    int battleIndex = 0;
    // The tests run left to right, so mapIndex is known to be in range before battlesByMap is
    // indexed with it. Neither the lock nor the energy is checked here.
    if (!CampaignPanels::readIndices(text, mapIndex, battleIndex) || mapIndex < 0 ||
        static_cast<size_t>(mapIndex) >= maps.size() || battleIndex < 0 ||
        static_cast<size_t>(battleIndex) >= battlesByMap[static_cast<size_t>(mapIndex)].size()) {
        engine::log("MapList_2: no battle '%s' to start", text.c_str());
        return;
    }
    // The map and battle pointers handed to the hud belong to this panel's vectors, so the panel
    // must outlive the call.
    retain();
    removeFromParentAndCleanup(true);
    if (GameHud* hud = CampaignPanels::hud())
        hud->startBattle(1, maps[static_cast<size_t>(mapIndex)].get(),
                         battlesByMap[static_cast<size_t>(mapIndex)][static_cast<size_t>(battleIndex)].get(),
                         battleIndex);
    release();
}

void MapList_2::loadTowerOblivion() {
    const float s = UiMetrics::scale();
    auto* button = createButtonWithLabel("Images/SpecialObjects/TowerOblivion/btn-tower-oblivion-hud.png",
                                         "Zoraz udoraviv", 16 * s, 1);
    button->setName("btnTowerOblivion");
    button->setScale(s);
    button->setCallback([this](engine::Ref* sender) { towerOblivionCallBack(sender); });
    auto* menu = engine::Menu::create(button);
    menu->setName("menuTowerOblivion");
    menu->setPosition(getContentSize().width / 2, button->getContentSize().height * s / 2 + 10 * s);
    addChild(menu, 1);
}
