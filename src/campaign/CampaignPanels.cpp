/*
 * Helper functions the campaign panels call at fixed moments: when they open, when they close and
 * when they need their rows or a notice. loadMapList is the largest: it reads the valleys and the
 * player's progress, creates missing progress rows in one transaction and returns two lists that
 * match by index. The others hold no state of their own; they work on the panel passed in, the
 * application root or the current HUD.
 */
#include "campaign/CampaignPanels.h"

#include <cstdlib>
#include <unordered_map>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "core/GameApplication.h"
#include "core/SpareTexts.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/layer_color.h"
#include "goals/DBGoals.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "ui/AlertView.h"
#include "ui/PanelHooks.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace CampaignPanels {

// Null without an application or while no HUD is set; the callers here test it before use.
GameHud* hud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

void startTutorialBattle(StorePanel* panel, const std::function<void(const std::string&)>& startBattle) {
    if (!fightTutorialRunning()) return;
    panel->setVisible(false);
    // The callback is captured by value because it runs after this call has returned, when the
    // caller's function object may be gone.
    panel->scheduleOnce([startBattle](float) { startBattle("0,0"); }, 0.1f, "startTutorialBattle");
}

void closeMapList(StorePanel* panel, engine::Ref* sender) {
    // The close may drop the last reference to the panel, so it is held until the HUD has been
    // asked.
    panel->retain();
    // The qualified name calls the base close directly; a virtual call could lead back into an
    // override that comes here.
    panel->StorePanel::crossCallBack(sender);
    if (GameHud* h = hud()) h->showInterstitialAd(false);
    panel->release();
}

bool fightTutorialRunning() {
    PanelHooks::TutorialGoal goal;
    if (!PanelHooks::firstTutorialGoal(goal)) return false;
    // A temporary row that carries just the goal type, since the fight test takes a row.
    DBGoals row;
    row.goal_type = goal.goalType;
    return Goal::isGoalFightType(&row);
}

void offerInterstitialOnReturn() {
    GameApplication* app = GameApplication::sharedApplication();
    // While a tutorial goal is pending the flag is left set, so the offer is postponed and not
    // lost.
    if (!app || PanelHooks::isTutorialGoalPending() || !app->interstitialOnReturn) return;
    // Cleared before the show, so one return from battle gives one offer, even when there is no
    // HUD to make it.
    app->interstitialOnReturn = false;
    if (GameHud* h = hud()) h->showInterstitialAd(true);
}

void loadMapList(std::vector<std::unique_ptr<DBMapInfo>>& maps,
                 std::vector<std::unique_ptr<DBMyMap>>& myMaps) {
    myMaps.clear();
    maps = DBMapInfo::loadAllMap(1);
    auto stored = firstRowOfEach(DBMyMap::loadAllMyMap(), &DBMyMap::mapid);
    // A valley met for the first time gets its row and one row per battle, the first valley's
    // first battle unlocked; all of them are stored in one step, each table's rows with one insert.
    std::vector<DBMyMap> freshMaps;
    std::vector<DBMyBattle> freshBattles;
    std::unordered_map<int, std::vector<std::unique_ptr<DBBattleInfo>>> battles;
    for (size_t i = 0; i < maps.size(); ++i) {
        if (stored.count(maps[i]->mapid) != 0) continue;
        // The battles are read once, at the first valley without a row; when nothing is missing
        // they are not read at all.
        if (freshMaps.empty()) battles = DBBattleInfo::loadAllBattleByMapId();
        DBMyMap row;
        row.mapid = maps[i]->mapid;
        row.isunlocked = i == 0 ? 1 : 0;
        setTextsToZero(row);
        freshMaps.push_back(row);
        // A valley without battles gets an empty list here and so adds no battle rows.
        const auto& list = battles[maps[i]->mapid];
        for (size_t j = 0; j < list.size(); ++j)
            freshBattles.push_back(DBMyBattle::freshRow(list[j]->battleid, i == 0 && j == 0));
    }
    if (!freshMaps.empty()) {
        db::runStep(db::Transaction::Kind::Ordinary, [&] {
            DBMyMap::insertRows(pointersTo(freshMaps));
            DBMyBattle::insertRows(pointersTo(freshBattles));
        });
        // Read back after the commit, so the list shows what is stored.
        stored = firstRowOfEach(DBMyMap::loadAllMyMap(), &DBMyMap::mapid);
    }
    // myMaps gets exactly one entry per valley, in the order of maps, because callers pair the two
    // by index. A valley still without a row, for instance after a failed insert, gets a
    // placeholder marked as missing.
    for (const auto& map : maps) {
        auto found = stored.find(map->mapid);
        if (found != stored.end()) {
            myMaps.push_back(std::move(found->second));
            stored.erase(found);
        } else {
            auto missing = DBMyMap::create();
            db::setMissingRow(*missing);
            myMaps.push_back(std::move(missing));
        }
    }
}

void addTopStrip(StorePanel* panel) {
    const float s = UiMetrics::scale();
    const engine::Size size = panel->getContentSize();
    auto* strip = engine::LayerColor::create(engine::Color4B(0, 0, 0, 127), size.width, 60 * s);
    strip->setName("layerTopStrip");
    strip->setPosition(0, size.height - 60 * s);
    panel->addChild(strip, 1);
}

void showNotice(const std::string& title, const std::string& message, int tag, AlertViewDelegate* delegate) {
    AlertView* alert = AlertView::create(title, message, delegate);
    alert->alertTag = tag;
    alert->addButtonWithTitle("OK");
    alert->show();
}

bool readIndices(const std::string& text, int& first, int& second) {
    const size_t comma = text.find(',');
    // Refuses a text without a comma and an empty part on either side, such as ",3" or "3,".
    if (comma == std::string::npos || comma == 0 || comma + 1 >= text.size()) return false;
    char* end = nullptr;
    const std::string a = text.substr(0, comma);
    const std::string b = text.substr(comma + 1);
    const long x = std::strtol(a.c_str(), &end, 10);
    // Parsing has to stop at the end of the part: "1,2,3" leaves "2,3" as the second part, stops
    // at its comma and is refused. The outputs are written after both tests, so a refused text
    // leaves them untouched.
    if (*end != '\0') return false;
    const long y = std::strtol(b.c_str(), &end, 10);
    if (*end != '\0') return false;
    first = static_cast<int>(x);
    second = static_cast<int>(y);
    return true;
}

}  // namespace CampaignPanels
