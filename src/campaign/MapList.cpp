/*
 * Shows the campaign maps as a horizontal table with a dot for each battle that has a layout
 * point, and starts the battle that is tapped. The map rows are loaded first, then the battle rows
 * for each map, then the table that draws them; the lists run in parallel, so one map index and
 * one battle index address a battle and its progress. A dot keeps both indices in its name, and a
 * tap sends that text to startBattle, which the tutorial uses too. There the energy, the map's
 * lock and the battle's lock are checked in turn before the panel closes and the HUD takes over.
 */
#include "campaign/MapList.h"

#include "bridges/VELKFirebaseManager.h"
#include "campaign/CampaignPanels.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/RowAccess.h"
#include "core/db/Transaction.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

namespace {

// Each string holds ten "x,y" points parted by semicolons, in battle order and unscaled, measured
// from the cell's lower left corner. An eleventh battle on a map would get no dot.
const char* const kLayouts[5] = {
    "109,48;200,77;112,146;183,165;297,138;344,96;305,49;412,69;525,124;433,175",
    "288,124;248,152;185,168;138,192;226,225;299,195;375,190;415,235;479,223;457,187",
    "241,105;184,163;123,233;223,231;286,176;366,141;457,165;481,234;384,242;309,283",
    "56,146;161,151;192,231;278,137;290,43;392,83;474,30;546,97;443,216;509,280",
    "136,116;198,190;286,256;393,228;325,160;282,55;387,91;476,97;571,164;520,247",
};

std::string mapImage(const std::string& file) {
    return GlobalConstants::FightPath + "Map/" + file;
}

}  // namespace

MapList::MapList()
    : CampaignEnergy(Style{false, "Refill : ", "Refill: ", false, 50, 100000, "MapList_Energy"}) {}

MapList* MapList::create() {
    return engine::createWith<MapList>();
}

// Layouts repeat every five maps: index 7, if below kLayoutCount, takes 7 % 5 = 2, the third
// string. An index outside the range yields no points, so that map shows no dots.
std::vector<engine::Vec2> MapList::layoutForMap(int mapIndex) {
    std::vector<engine::Vec2> points;
    if (mapIndex < 0 || mapIndex >= kLayoutCount) return points;
    const std::string text = kLayouts[mapIndex % 5];
    size_t start = 0;
    // The last point has no semicolon after it, so its end is the text's length and the next start
    // lies past it. For "109,48;200,77" the pieces begin at 0 and 7, then start becomes 14, beyond
    // the length of 13, and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        int x = 0;
        int y = 0;
        // A piece that can't be read is left out, which moves every later point one battle
        // forward.
        if (CampaignPanels::readIndices(text.substr(start, end - start), x, y))
            points.emplace_back(static_cast<float>(x), static_cast<float>(y));
        start = end + 1;
    }
    return points;
}

bool MapList::init() {
    if (!StorePanel::init()) return false;
    setName("MapList");
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("MapList::Open", "0", "0", 1);
    CampaignPanels::offerInterstitialOnReturn();
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    const engine::Rect safe = UiMetrics::safeArea();

    loadBackGround(mapImage("bg-map-list.png"));
    const float width = background->getContentSize().width;
    if (width > 0) background->setScale(size.width / width);
    CampaignPanels::addTopStrip(this);
    loadCrossButton();
    crossButton->setName("btnCross");
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    const engine::Size cross(crossButton->getContentSize().width * s,
                             crossButton->getContentSize().height * s);
    // The item stands in window points: its menu keeps the window's corner as origin.
    if (engine::Node* menu = crossButton->getParent()) {
        menu->setPosition(engine::Vec2::ZERO);
        // The button hangs from the right edge of the safe area, taken as centred in the window.
        // With a window of 1000, a safe width of 900, a button of 60 and scale 1, its centre is at
        // 500 + 450 - 30 - 10 = 910.
        crossButton->setPosition(size.width / 2 + safe.size.width / 2 - cross.width / 2 - 10 * s,
                                 size.height - cross.height / 2 - 15 * s);
    }
    // Needs the close button in its final place, because the info button's position is worked out
    // from it.
    loadInfoButton();
    loadEnergy();
    loadMapList();
    loadBattleList();
    loadTableView();

    // Comes after the lists are loaded, since startBattle checks the text against them.
    CampaignPanels::startTutorialBattle(this, [this](const std::string& text) { startBattle(text); });
    return true;
}

// Callbacks are unscheduled first, whatever cleanup says, so none stays scheduled on a panel that
// has left the screen.
void MapList::removeFromParentAndCleanup(bool cleanup) {
    unscheduleAllCallbacks();
    StorePanel::removeFromParentAndCleanup(cleanup);
}

void MapList::crossCallBack(engine::Ref* sender) {
    CampaignPanels::closeMapList(this, sender);
}

void MapList::loadInfoButton() {
    const float s = UiMetrics::scale();
    auto* info = createButton(mapImage("btn-map-info.png"));
    info->setName("btnMapInfo");
    info->setScale(s);
    info->setTag(0);
    info->setCallback([this](engine::Ref* sender) { infoCallBack(sender); });
    auto* menu = engine::Menu::create(info);
    menu->setName("menuMapInfo");
    engine::Node* crossMenu = crossButton ? crossButton->getParent() : nullptr;
    const float crossHalf = crossButton ? crossButton->getContentSize().width * s / 2 : 0;
    // Menu and button positions are added to get the close button's centre in the panel's points.
    // Without a close button the panel's right edge at height 0 serves instead.
    const engine::Vec2 cross = crossMenu ? crossMenu->getPosition() + crossButton->getPosition()
                                         : engine::Vec2(getContentSize().width, 0);
    // Leaves a gap of 5 between the two buttons. With the close button's centre at 910, half its
    // width 30, an info button 50 wide and scale 1, the centre is 910 - 30 - 5 - 25 = 850.
    menu->setPosition(cross.x - crossHalf - 5 * s - info->getContentSize().width * s / 2, cross.y);
    addChild(menu, 15);
}

// Maps go first because the battle lists are built by walking them. Only the rows are refreshed
// here; the table is not told to redraw.
void MapList::loadData() {
    loadMapList();
    loadBattleList();
}

void MapList::loadMapList() {
    CampaignPanels::loadMapList(maps, myMaps);
}

void MapList::loadBattleList() {
    // Both lists are emptied so that a second load replaces the rows instead of adding them after
    // the old ones, which would break the match with the map indices.
    battlesByMap.clear();
    myBattlesByMap.clear();
    for (const auto& map : maps) {
        battlesByMap.push_back(DBBattleInfo::loadAllBattleForMapId(map->mapid));
        // An entry is added even for a map without battles, so the outer index stays equal to the
        // map's index.
        myBattlesByMap.emplace_back();
        for (const auto& battle : battlesByMap.back())
            myBattlesByMap.back().push_back(DBMyBattle::createWithBattleId(battle->battleid));
    }
}

void MapList::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    mapTable = engine::TableView::create(this, engine::Size(safe.size.width - 10 * s, 512 * s));
    mapTable->setName("mapTable");
    mapTable->setDirection(engine::ScrollView::Direction::Horizontal);
    mapTable->setDelegate(this);
    mapTable->setPosition(safe.origin.x + 5 * s, 25 * s);
    addChild(mapTable, 14);
    // The cells must be laid out before the table can scroll to one of them.
    mapTable->reloadData();
    // Finds the end of the unbroken run of unlocked maps from the front. Flags 1, 1, 0, 1 give
    // index 1, as the loop stops at the first locked map; with none unlocked it stays 0.
    size_t last = 0;
    for (size_t i = 0; i < myMaps.size() && myMaps[i]->isunlocked != 0; ++i)
        last = i;
    mapTable->scrollToCell(static_cast<ssize_t>(last), true);
}

engine::Size MapList::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size MapList::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(620 * s, 520 * s);
}

ssize_t MapList::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(maps.size());
}

engine::TableViewCell* MapList::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A recycled cell still holds the picture and dots of the map it showed before, so it is
    // emptied before anything is added.
    cell->removeAllChildrenWithCleanup(true);
    if (idx < 0 || static_cast<size_t>(idx) >= maps.size()) return cell;
    const float s = UiMetrics::scale();
    // The picture is chosen by the map's id, while the dots below go by its place in the list.
    auto* picture = engine::Sprite::create(mapImage(
        "Background/map-background-" + std::to_string(maps[static_cast<size_t>(idx)]->mapid) + ".png"));
    picture->setName("imgBuyImage");
    picture->setScale(s);
    picture->setPosition(picture->getContentSize().width * s / 2, picture->getContentSize().height * s / 2);
    cell->addChild(picture);
    setBattlePostionInCell(cell, static_cast<int>(idx));
    return cell;
}

void MapList::setBattlePostionInCell(engine::Node* cell, int mapIndex) {
    if (mapIndex < 0 || static_cast<size_t>(mapIndex) >= myBattlesByMap.size()) return;
    const float s = UiMetrics::scale();
    const auto points = layoutForMap(mapIndex);
    const auto& rows = myBattlesByMap[static_cast<size_t>(mapIndex)];
    // Stops at the shorter of the two lists, so a battle without a point is not drawn and a spare
    // point is ignored.
    for (size_t m = 0; m < rows.size() && m < points.size(); ++m) {
        const bool unlocked = rows[m]->isunlocked != 0;
        ScrollableButton* dot =
            createScrollableButton(mapImage(unlocked ? "dot-completed.png" : "dot-not-completed.png"));
        if (!dot) continue;
        const engine::Vec2 at(points[m].x * s, points[m].y * s);
        dot->setPosition(at);
        dot->setTag(mapIndex);
        // This name is the text startBattle reads back: "2,7" means the eighth battle of the third
        // map. Changing its form means changing what readIndices accepts.
        dot->setName(std::to_string(mapIndex) + "," + std::to_string(m));
        dot->setCallback([this](engine::Ref* sender) { batlleCallBack(sender); });
        cell->addChild(dot, 1);
        // The bouncing pointer marks battles that are open but not yet completed; others keep just
        // their dot.
        if (!unlocked || rows[m]->completed_count != 0) continue;

        auto* pointer = engine::Sprite::create(mapImage("map-pointer.png"));
        pointer->setName("imgMapPointer");
        pointer->setScale(s);
        pointer->setAnchorPoint(engine::Vec2(0.5f, 0));
        const float high = pointer->getContentSize().height * s / 2 + 15 * s;
        const engine::Vec2 top(at.x, at.y + high);
        pointer->setPosition(top);
        cell->addChild(pointer, 2);
        // One round lasts 0.25 + 0.25 + 0.2 + 0.2 = 0.9 seconds: back to the top, down by 40,
        // squashed flat and wide, then restored.
        pointer->runAction(
            engine::RepeatForever::create(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
                engine::MoveTo::create(0.25f, top), engine::DelayTime::create(0),
                engine::MoveTo::create(0.25f, engine::Vec2(top.x, top.y - 40 * s)),
                engine::ScaleTo::create(0.2f, s * 1.25f, s * 0.7f), engine::ScaleTo::create(0.2f, s, s)})));
        // The tint runs as a separate action beside the movement. Its steps also add up to 0.9
        // seconds (0.55 + 0.15 + 0.15 + 0.05), so the orange flash stays with the squash, which
        // begins at 0.5; changing one total alone would let them drift apart.
        pointer->runAction(
            engine::RepeatForever::create(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
                engine::DelayTime::create(0.55f), engine::TintTo::create(0.15f, 255, 155, 0),
                engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f)})));
    }
}

void MapList::batlleCallBack(engine::Ref* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) startBattle(node->getName());
}

// Takes "map,battle" from a dot or from the tutorial. The map index is tested before it is used to
// look up the battle list, so text that is unreadable or out of range ends in a log line.
void MapList::startBattle(const std::string& text) {
    int mapIndex = 0;
    int battleIndex = 0;
    if (!CampaignPanels::readIndices(text, mapIndex, battleIndex) || mapIndex < 0 ||
        static_cast<size_t>(mapIndex) >= maps.size() || battleIndex < 0 ||
        static_cast<size_t>(battleIndex) >= battlesByMap[static_cast<size_t>(mapIndex)].size()) {
        engine::log("MapList: no battle '%s' to start", text.c_str());
        return;
    }
    const size_t mi = static_cast<size_t>(mapIndex);
    const size_t bi = static_cast<size_t>(battleIndex);
    // Energy is tested before the locks, so a tap on a locked battle with no energy left brings
    // the energy alert. Nothing is deducted here.
    if (getEnergyAmount() <= 0) {
        showEnergyAlert(this);
        return;
    }
    if (myMaps[mi]->isunlocked != 1) {
        CampaignPanels::showNotice("Can't Battle???", "This map is locked. Fight battle to unlock this map.",
                                   1, this);
        return;
    }
    // A battle with no progress row counts as locked and falls through to the notice at the end.
    if (bi < myBattlesByMap[mi].size() && myBattlesByMap[mi][bi]->isunlocked == 1) {
        // The map and battle rows handed to the HUD are read from this panel's own lists after it
        // has left its parent. The extra reference keeps the panel, and so those lists, alive
        // until startBattle returns.
        retain();
        removeFromParentAndCleanup(true);
        if (GameHud* hud = CampaignPanels::hud())
            hud->startBattle(1, maps[mi].get(), battlesByMap[mi][bi].get(), battleIndex);
        release();
        return;
    }
    CampaignPanels::showNotice("Can't Battle???",
                               "This battle is locked. Fight battle to unlock this battle.", 2, this);
}

void MapList::setTouchEnable(engine::Node* sprite) {
    if (!sprite) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims every touch wherever it lands, and swallowing keeps it from listeners
    // of lower priority. The listener is bound to the sprite, so its priority follows the sprite's
    // place in the drawing order.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  sprite);
}

void MapList::alertViewCallBack(int alertTag, int buttonIndex) {
    // Button 0 turns the offer down; any other button goes on to addVideoEnergy. Answers to alerts
    // with another tag have no effect here.
    if (alertTag == kEnergyAlertTag && buttonIndex != 0) addVideoEnergy();
}
