/*
 * Runs the layer above the island: it opens panels by number, starts battles, and handles purchase
 * prompts and interstitial ads. loadStorePanel checks a number against a name table, then prefers
 * an opener given to registerPanel over the built-in switch. startBattle prepares the opponents,
 * fills the player's team through setFighter and adds the fight scene last. The application's
 * currentHud and the director's overlay slot hold one HUD at a time, so the destructor and onExit
 * clear them only while they still point at this one.
 */
#include "island/GameHud.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyFighter.h"
#include "battle/TowerOblivion.h"
#include "book/DragonBookPanel.h"
#include "bridges/AppTrackingManager.h"
#include "bridges/ApplicationWrapper.h"
#include "bridges/MoreAppsManager.h"
#include "bridges/VELKFirebaseManager.h"
#include "bridges/ads/AdsPackChest.h"
#include "bridges/config/TagManager.h"
#include "campaign/MapList_2.h"
#include "campaign/MapSubList_2.h"
#include "campaign/TowerOblivionPanel.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBResources.h"
#include "core/db/ReadTransaction.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "fight/FightDragon_2.h"
#include "fight/FightDragon_Auto.h"
#include "goals/DailyBonusNode.h"
#include "goals/DailyBonusPanel.h"
#include "goals/Goal.h"
#include "goals/GoalList_2.h"
#include "goals/GoalPanel.h"
#include "island/HudPanels.h"
#include "island/Objects.h"
#include "orbs/PortalPanel.h"
#include "orbs/ShipPanel.h"
#include "panels/CrossBreedPanel.h"
#include "panels/FarmProductList.h"
#include "panels/InstantPanel.h"
#include "panels/StandInsBattle.h"
#include "panels/StandInsCatalogue.h"
#include "panels/StandInsIsland.h"
#include "panels/StandInsStore.h"
#include "rewards/SpinPanel.h"
#include "store/AdsAnimation.h"
#include "ui/HudFeatureNode.h"
#include "ui/LevelUpdatePanel.h"
#include "ui/MovieTheaterPanel.h"
#include "ui/ParticleEffects.h"
#include "ui/PlayerProfile.h"
#include "ui/RateUsPanel.h"
#include "ui/SelectAvatar.h"
#include "ui/SettingsPanel.h"
#include "ui/UiMetrics.h"
#include "ui/VELKMenu.h"
#include "ui/VELKScoreBar.h"

namespace {

// The map is built on first use, so a registration made early in the program's start finds it
// ready.
std::map<int, GameHud::PanelOpener>& openers() {
    static std::map<int, GameHud::PanelOpener> map;
    return map;
}

GameApplication* app() {
    return GameApplication::sharedApplication();
}

bool tutorialGoalRunning() {
    return HudFeatureNode::firstTutorialGoal() != nullptr;
}

template <class Panel>
void addNew(GameHud* hud, int depth) {
    // A panel whose create returns null is skipped without a message, so the HUD simply stays as
    // it was.
    if (Panel* panel = Panel::create()) hud->addChild(panel, depth);
}

MainStorePanel* storeShellOn(GameHud* hud) {
    MainStorePanel* shell = MainStorePanel::sharedManager();
    // The store shell is a shared object that may already be on screen. It is added only when it
    // has no parent, and an open shell is reused with its depth unchanged.
    if (!shell->getParent()) hud->addChild(shell, 1);
    return shell;
}

// The fight scene of the build variant; none for a variant outside 1 to 5.
void addFightScene(GameHud* hud) {
    GameApplication* a = app();
    const int variant = a ? a->appVariant : 0;
    if (variant == 1 || variant == 5)
        addNew<FightDragon_2>(hud, 1);
    else if (variant >= 2 && variant <= 4)
        addNew<FightDragon_Auto>(hud, 1);
}

// The challenge object the selection names, when it names one.
Challenge* selectedChallenge() {
    GameApplication* a = app();
    // A challenge selection is the pair 2003 and an index: {2003, 1} names challengeObjects[1].
    // The size is checked first, so reading both entries is valid.
    if (!a || a->selectedObjectIds.size() < 2 || a->selectedObjectIds[0] != 2003) return nullptr;
    const int index = a->selectedObjectIds[1];
    if (index < 0 || static_cast<size_t>(index) >= a->challengeObjects.size()) return nullptr;
    return a->challengeObjects[static_cast<size_t>(index)];
}

// The panels of the router's table by the name they go by; null for an id outside it.
const char* panelName(int id) {
    // This table is also the gate of loadStorePanel: an id without a name here is dropped before
    // openers or the switch are asked. A new panel therefore needs an entry here as well as a case
    // or a registered opener.
    static const std::map<int, const char*> names = {
        {1, "MainStorePanel"},       {2, "MainStorePanel"},     {8, "MainStorePanel"},
        {9, "MainStorePanel"},       {103, "MapList_2"},        {104, "FightDragon"},
        {105, "ProductFeedPanel_2"}, {106, "ProductInfoPanel"}, {107, "FarmProductList"},
        {108, "CrossBreedPanel"},    {109, "GoalList_2"},       {110, "SettingsPanel"},
        {111, "LevelUpdatePanel"},   {112, "DailyBonusPanel"},  {113, "GoalPanel"},
        {114, "RateUsPanel"},        {115, "EggHatchPanel"},    {116, "MapSubList_2"},
        {301, "MovieTheaterPanel"},  {302, "PortalPanel"},      {303, "ShipPanel"},
        {304, "TowerOblivionPanel"}, {401, "InstantPanel"},     {402, "InventoryPanel"},
        {501, "SpinPanel"},          {601, "AdsPackChest"},     {602, "InAppCollection"},
        {603, "InAppSmallPanel"},    {604, "InAppPack2"},       {701, "DragonBookPanel"},
        {901, "MoreAppsPanel"},      {902, "PlayerProfile"},    {903, "SelectAvatar"},
    };
    auto found = names.find(id);
    return found == names.end() ? nullptr : found->second;
}

// Opens an id of the router's table.
void openRouted(GameHud* hud, int id) {
    switch (id) {
        case 1:
            storeShellOn(hud);
            break;
        case 2:
        case 8:
        case 9:
            // The three ids share one shell, and the id tells it which of its panels to show; id 1
            // opens the shell without choosing one.
            storeShellOn(hud)->loadSelectedPanel(id);
            break;
        case 103:
            addNew<MapList_2>(hud, 1);
            break;
        case 104:
            addFightScene(hud);
            break;
        case 105:
            addNew<ProductFeedPanel_2>(hud, 1);
            break;
        case 106:
            addNew<ProductInfoPanel>(hud, 1);
            break;
        case 107:
            if (!FarmProductList::sharedManager()) addNew<FarmProductList>(hud, 1);
            break;
        case 108:
            addNew<CrossBreedPanel>(hud, 1);
            break;
        case 109:
            // The goal list sits at depth 3, above the usual depth 1. Panels that must cover it
            // ask depthAboveGoalList for their depth, as 114 and 604 do.
            addNew<GoalList_2>(hud, 3);
            break;
        case 110:
            // One strip at a time, also while the old one slides out.
            if (!SettingsPanel::sharedManager()) addNew<SettingsPanel>(hud, 2);
            break;
        case 111:
            // While a tutorial goal runs, the request is dropped, not postponed: nothing here
            // opens the panel later.
            if (!tutorialGoalRunning()) addNew<LevelUpdatePanel>(hud, 1);
            break;
        case 112:
            addNew<DailyBonusPanel>(hud, 1);
            break;
        case 113:
            // An open goal panel is kept as it is. The check comes before the deselection and the
            // hiding of the bar, so a repeated request changes neither.
            if (GoalPanel::sharedManager()) break;
            Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
            if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->hideMovingScoreBar();
            addNew<GoalPanel>(hud, 2);
            break;
        case 114:
            VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("RateUsPanel", "0", "0", 1);
            addNew<RateUsPanel>(hud, hud->depthAboveGoalList(1));
            break;
        case 115:
            addNew<EggHatchPanel>(hud, 1);
            break;
        case 116:
            addNew<MapSubList_2>(hud, 1);
            break;
        case 301:
            addNew<MovieTheaterPanel>(hud, 1000);
            break;
        case 302:
            addNew<PortalPanel>(hud, 1);
            break;
        case 303:
            addNew<ShipPanel>(hud, 1);
            break;
        case 304:
            addNew<TowerOblivionPanel>(hud, 1);
            break;
        case 401:
            addNew<InstantPanel>(hud, 1);
            break;
        case 402:
            addNew<InventoryPanel>(hud, 1);
            break;
        case 501:
            addNew<SpinPanel>(hud, 1);
            break;
        case 601:
            addNew<AdsPackChest>(hud, 1);
            break;
        case 602:
            addNew<InAppCollection>(hud, 1);
            break;
        case 603:
            addNew<InAppSmallPanel>(hud, 1);
            break;
        case 604:
            addNew<InAppPack2>(hud, hud->depthAboveGoalList(1));
            break;
        case 701:
            // Unlike the goal panel, an open dragon book is taken down and built afresh, so a
            // second request shows a new book.
            if (DragonBookPanel* open = DragonBookPanel::sharedManager())
                open->removeFromParentAndCleanup(true);
            addNew<DragonBookPanel>(hud, 1);
            break;
        case 901:
            addNew<MoreAppsPanel>(hud, 1);
            break;
        case 902:
            addNew<PlayerProfile>(hud, 1);
            break;
        case 903:
            addNew<SelectAvatar>(hud, 1);
            break;
        default:
            break;
    }
}

}  // namespace

GameHud::~GameHud() {
    GameApplication* a = app();
    // A newer HUD may have taken over currentHud before this one is freed; without the comparison
    // its pointer and ready flag would be wiped.
    if (a && a->currentHud == this) {
        a->currentHud = nullptr;
        a->hudReady = false;
    }
    auto* director = engine::Director::getInstance();
    if (director->getOverlayLayer() == this) director->setOverlayLayer(nullptr);
}

GameHud* GameHud::create() {
    return engine::createWith<GameHud>();
}

bool GameHud::init() {
    if (!Layer::init()) return false;
    setName("GameHud");
    // The openers are registered before anything can ask this HUD for a panel.
    HudPanels::registerAll();
    if (VELKScoreBar* bar = VELKScoreBar::create()) addChild(bar, 0);
    // The coin bubble and the double-coins button float over the island of every HUD.
    AdsAnimation* ads = AdsAnimation::sharedManager();
    // The ads node is shared between HUDs and can have one parent at a time, so it must leave the
    // old HUD before it joins this one.
    if (ads->getParent()) ads->removeFromParentAndCleanup(false);
    addChild(ads, 0);
    if (GameApplication* a = app()) a->hudReady = true;
    scheduleOnce([this](float elapsed) { callAfterTime(elapsed); }, 0.2f, "callAfterTime");
    engine::Director::getInstance()->setOverlayLayer(this);
    return true;
}

void GameHud::onEnter() {
    Layer::onEnter();
    // The island scene starts the goals right after it adds the HUD; a HUD that enters a scene
    // without them starts them itself, so the score bar always gets its moving part.
    if (!getChildByName("Goal")) startGoal();
}

void GameHud::onExit() {
    auto* director = engine::Director::getInstance();
    if (director->getOverlayLayer() == this) director->setOverlayLayer(nullptr);
    GameApplication* a = app();
    if (a && a->currentHud == this) {
        a->currentHud = nullptr;
        a->hudReady = false;
    }
    Layer::onExit();
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    // The bar is shared too. By the time this HUD exits it may hang on another one, so it is
    // removed only while this HUD is its parent.
    if (bar && bar->getParent() == this) bar->removeScoreBar();
}

void GameHud::removeFromParentAndCleanup(bool cleanup) {
    GameApplication* a = app();
    if (a && a->currentHud == this) a->currentHud = nullptr;
    // The menu, score bar and goal are reached through shared pointers of their own, so they are
    // taken down first, while this layer is still in the scene.
    if (VELKMenu* menu = VELKMenu::sharedManager()) menu->removeMenu();
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->removeScoreBar();
    if (Goal::sharedManager()) Goal::removeGoal();
    Layer::removeFromParentAndCleanup(cleanup);
}

void GameHud::callAfterTime(float) {
    loggedUser();
    DailyBonusNode* bonus = DailyBonusNode::sharedManager();
    // The bonus node is a shared object as well; it joins this HUD only when no other node holds
    // it.
    if (!bonus->getParent()) addChild(bonus, 0);
    AppTrackingManager::sharedManager()->decideToShowPopUp();
}

void GameHud::loggedUser() {
    ApplicationWrapper* wrapper = ApplicationWrapper::sharedManager();
    wrapper->setUserIdentifier(wrapper->getDeviceUDID());
    const int sessions = engine::UserDefault::getInstance()->getIntegerForKey("numberOfSessionPlayed", 0);
    wrapper->setString("SessionNo", std::to_string(sessions));
}

void GameHud::startGoal() {
    if (Goal* goal = Goal::create()) addChild(goal);
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->loadMovingScoreBar();
}

void GameHud::registerPanel(int panelId, PanelOpener opener) {
    static bool armed = false;
    if (!armed) {
        armed = true;
        // The reset is added to the registry once, at the first registration. It empties the map
        // and also lowers the armed flag, so the first registration after a reset adds it again.
        engine::Registry::add("GameHud panels", [] {
            openers().clear();
            armed = false;
        });
    }
    // A second registration for the same id replaces the first.
    openers()[panelId] = std::move(opener);
}

int GameHud::depthAboveGoalList(int depth) const {
    // With the goal list open at depth 3, a request for depth 1 gives 4; without the list it stays
    // 1. A depth already higher than the list is kept.
    for (const engine::Node* child : getChildren())
        if (dynamic_cast<const GoalList_2*>(child)) depth = std::max(depth, child->getLocalZOrder() + 1);
    return depth;
}

void GameHud::loadStorePanel(int panelId) {
    const char* name = panelName(panelId);
    if (!name) return;
    engine::log("GameHud: panel %d (%s)", panelId, name);
    // What a panel reads as it opens, in one snapshot of each database: the file locks are taken
    // once, not for each statement. A step inside that pays or records a claim ends them and runs
    // in its own transaction.
    db::ReadTransaction reference(db::referenceDatabase());
    db::ReadTransaction player(db::userDatabase());
    // A registered opener wins over the built-in route, so a panel can be replaced without
    // touching the switch.
    auto found = openers().find(panelId);
    if (found != openers().end() && found->second) {
        // A copy: the opener may register again while it runs.
        PanelOpener opener = found->second;
        opener(this);
        return;
    }
    openRouted(this, panelId);
}

// ---- battles

void GameHud::startBattle(int fightType, DBMapInfo* map, DBBattleInfo* battle, int battleIndex) {
    GameApplication* a = app();
    if (!a || !map || !battle) {
        engine::log("GameHud: a battle needs its map and its battle; nothing starts");
        return;
    }
    // These opponents are written before the snapshots below are opened, so the team reads find
    // them. Other fight types get theirs in setFighter, when the battle has none stored.
    if (fightType == 1101) {
        TowerOblivion::sharedManager()->insertTowerOblivionOpponent();
    } else if (fightType == 1001 || fightType == 1002) {
        // With no challenge selected nothing is inserted here, but the battle still goes on to
        // setFighter.
        if (Challenge* challenge = selectedChallenge()) {
            if (fightType == 1002)
                challenge->insertChallenge2Opponent();
            else
                challenge->insertChallenge1Opponent(battleIndex);
        }
    }
    // The team's and the opponents' reads in one snapshot of each database, as a panel's opening.
    db::ReadTransaction reference(db::referenceDatabase());
    db::ReadTransaction player(db::userDatabase());
    setFighter(fightType, map, battle, battleIndex);
    // Map 3 and battle 12 give "3,12". The key is kept on the application because updateUserInfo
    // reports it later.
    a->battleKey = std::to_string(map->mapid) + "," + std::to_string(battle->battleid);
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("gaeStageSelect", "StageSelect", a->battleKey,
                                                             0);
    // The scene comes last, once the team is stored and the battle key is set.
    addFightScene(this);
}

std::vector<std::shared_ptr<DBMyFighter>> GameHud::setFighter(int fightType, DBMapInfo* map,
                                                              DBBattleInfo* battle, int battleIndex) {
    GameApplication* a = app();
    if (!a || !map || !battle) return {};
    // Opponents are inserted only when this battle has none, so starting the same battle again
    // does not double them.
    if (DBMyFighter::teamMemberBattleid(2, battle->battleid).empty())
        DBMyFighter::insertCampaignOpponent(map, battle, battleIndex);
    auto teamCount = [&] { return static_cast<int>(DBMyFighter::teamMemberOwned(fightType).size()); };
    // A full team is returned untouched, which keeps the player's own choice; the loop below fills
    // empty places only.
    if (teamCount() >= a->teamSize) return DBMyFighter::teamMemberOwned(fightType);
    // Only the first team-size dragons are looked at; both counts are read again at every step,
    // and a full team takes no more. The team is stored as one step.
    db::runStep([&] {
        for (size_t i = 0;; ++i) {
            // With 40 dragons and a team size of 3, only the first 3 are considered. If one of
            // them does not qualify, the team stays short and the fourth is not tried. The max
            // with 0 keeps a negative team size from becoming a huge unsigned limit.
            const size_t limit =
                std::min(a->dragonProducts.size(), static_cast<size_t>(std::max(a->teamSize, 0)));
            if (i >= limit || teamCount() >= a->teamSize) break;
            const DBMyProduct* dragon = a->dragonProducts[i].get();
            // Dragon i and fighter i belong together by index. A fighter list that is too short
            // gives null, and that dragon is skipped.
            DBMyFighter* fighter = i < a->dragonFighters.size() ? a->dragonFighters[i].get() : nullptr;
            if (!dragon || !fighter) continue;
            // Dragons below level 4 cannot join, and one already in this team must not be added
            // twice.
            if (Objects::getProductLevel(dragon) < 4 || DBMyFighter::isInteam(fighter, fightType)) continue;
            DBMyFighter::addFighterInTeam(fighter, fightType);
            // The order is the dragon's place in the list, not a running count: when the first is
            // skipped, the second still gets 2.
            DBMyFighter::setFighterOrder(fighter, fightType, static_cast<int>(i) + 1);
            fighter->updateDatabase();
        }
    });
    return DBMyFighter::teamMemberOwned(fightType);
}

// ---- the object bar, purchases, ads

void GameHud::resetScoreBar() {
    // Returns the screen to the state with nothing selected: the object menu goes, the moving
    // score bar comes back, and the selected object is told to deselect.
    if (VELKMenu* bar = VELKMenu::sharedManager()) bar->removeMenu();
    if (VELKScoreBar* scoreBar = VELKScoreBar::sharedManager()) scoreBar->showMovingScoreBar();
    Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
    if (tutorialGoalRunning()) {
        Goal* goal = Goal::sharedManager();
        // The arrow's target is cleared before the step is run again, so the tutorial does not go
        // on from the object that was just deselected.
        goal->arrowTarget = 0;
        goal->goalFullStep();
    }
}

void GameHud::inAppPurchaseCallBack(std::string cost) {
    // The random number is drawn here and passed on, so the overload below gives the same result
    // for the same number.
    inAppPurchaseCallBack(cost, engine::arc4random());
}

void GameHud::inAppPurchaseCallBack(const std::string& cost, uint32_t draw) {
    // Only the first item counts, split on "," alone; the amount shown is the item's, not the
    // shortfall.
    const auto parts = GameApplication::componentSeparatedByString(cost, ",");
    // A cost of "3,500" gives type 3 and amount 500; without a second part the amount is 0.
    const int type = std::atoi(parts[0].c_str());
    const long amount = parts.size() > 1 ? std::strtol(parts[1].c_str(), nullptr, 10) : 0;
    // For type 2, four draws in five offer the movie theater instead of the question: 12 leaves 2
    // and opens it, 10 leaves 0 and goes on to the alert.
    if (type == 2 && draw % 5 != 0) {
        addNew<MovieTheaterPanel>(this, 1000);
        return;
    }
    auto row = DBResources::resourceForType(type);
    if (!row) {
        engine::log("GameHud: \"%s\" names no currency the player can buy", cost.c_str());
        return;
    }
    const std::string& name = row->resource_name;
    AlertView* alert = AlertView::create(
        "Can't Purchase!",
        "You don't have " + std::to_string(amount) + " " + name + ". Do you want to buy some " + name + "?",
        this);
    // The order of the buttons matters: alertViewCallBack treats index 0 as a refusal, so NO has
    // to be added first.
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = kPurchaseAlertTag;
    alert->show();
}

void GameHud::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag != kPurchaseAlertTag || buttonIndex == 0) return;
    GameApplication* a = app();
    // The panel that raised the prompt is closed before the store opens, so the two do not lie on
    // top of each other. A prompt from elsewhere closes nothing and goes straight to the store.
    if (a && a->resourcePromptPanelId == ProductFeedPanel::kOriginId)
        ProductFeedPanel::crossCallBack(nullptr);
    if (a && a->resourcePromptPanelId == ProductFeedPanel_2::kOriginId)
        ProductFeedPanel_2::crossCallBack(nullptr);
    if (a && a->resourcePromptPanelId == Challenge1::kOriginId) Challenge1::crossCallBack(nullptr);
    storeShellOn(this)->loadSelectedPanel(2);
}

void GameHud::showInterstitialAd(bool force) {
    showInterstitialAd(force, engine::arc4random());
}

void GameHud::showInterstitialAd(bool force, uint32_t draw) {
    if (tutorialGoalRunning()) return;
    const auto percentage = static_cast<uint32_t>(TagManager::getInterstitialPercentage());
    // With a percentage of 30, a draw of 129 leaves 29 and passes, while 130 leaves 30 and stops.
    // So 0 shows no unforced ad and 100 lets every draw pass. force skips this draw only; the
    // tutorial and availability checks still hold.
    if (!force && draw % 100 >= percentage) return;
    InterstitialAdsMaaager* ads = InterstitialAdsMaaager::sharedManager();
    if (!ads->isInterstitialAdsAvailable()) return;
    ads->placementTag = "Interstitial";
    ads->showInterstitialAds(this);
}

void GameHud::loadParticleRain() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    CustomParticleSnow* snow = CustomParticleSnow::createWithTotalParticles(300);
    if (!snow) return;
    snow->setScale(s);
    // The emitter sits at the middle of the window's top edge, and its depth of 115 puts it over
    // the panels at 1 to 3 but under the movie theater at 1000.
    snow->setPosition(win.width / 2, win.height);
    // The node removes itself when the effect ends, so no pointer to it is kept.
    snow->setAutoRemoveOnFinish(true);
    addChild(snow, 115);
}

void GameHud::updateUserInfo(std::string panelName) {
    GameApplication* a = app();
    ApplicationWrapper* wrapper = ApplicationWrapper::sharedManager();
    // These values stay as set until the next call, so this has to be called again when the panel,
    // tool, battle or level changes. Without an application the tool is stored as 0 and the battle
    // as an empty text.
    wrapper->setString("LastClass", panelName);
    wrapper->setString("SelectedTool", std::to_string(a ? a->touchMode : 0));
    wrapper->setString("SelectedBattle", a ? a->battleKey : "");
    wrapper->setString("UserLevel", std::to_string(HudFeatureNode::playerLevel()));
}
