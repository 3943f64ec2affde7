/*
 * Shows the result of a finished battle, stores a win with its reward, and sends the player back
 * to the place the battle came from. A factory keeps the fight scene and waits hidden for two
 * seconds; loadAll then reads the fight type, has recordWin write a win as one database step, and
 * builds the layout for that type. Recording comes first because it sets the flags and the paid
 * reward that the layouts and the return paths read later. Buttons end in returnHomeCallBack,
 * which takes the panel down through leave and then opens the next screen by fight type. The
 * closed_ flag keeps late taps, videos and alerts from doing this twice.
 */
#include "battle/FightWinLoosePanel.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "battle/DBMyFighter.h"
#include "battle/DailyFightManager.h"
#include "battle/FightScene.h"
#include "battle/TowerOblivion.h"
#include "bridges/VELKFirebaseManager.h"
#include "challenges/Challenge.h"
#include "challenges/Challenge1MapList.h"
#include "challenges/Challenge2.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "goals/DailyTaskManager.h"
#include "goals/Goal.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "rewards/PiggyBankManager.h"
#include "rewards/SpinPanel.h"
#include "skeleton/skeleton.h"
#include "ui/HudFeatureNode.h"
#include "ui/PanelButtons.h"
#include "ui/PanelHooks.h"
#include "ui/SpeakerPanel.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

// Seconds the panel stays hidden and idle after its creation; nothing is recorded or paid before
// they have passed.
constexpr float kLoadDelay = 2.0f;
constexpr float kMapFinishDelay = 2.0f;
constexpr int kCampaign = 1;
constexpr int kChallenge1 = 1001;
constexpr int kChallenge2 = 1002;
constexpr int kTower = 1101;
constexpr int kDaily = 1201;
constexpr int kChallengeObjectType = 2003;
constexpr int kBattleWonGoal = 104;
constexpr int kBattleClosedGoal = 105;
// The same number as kChallenge1 but another range: this one is the type part of a reward item and
// marks a product id where an amount would stand.
constexpr int kChallengeDragonItem = 1001;
// Rewards are written as type,amount pairs joined by semicolons: here 200 of type 1, drawn as
// coins, and 50 of type 3, drawn as food.
constexpr char kChallenge2Reward[] = "1,200;3,50";
constexpr char kWinSound[] = "Sound/battle-win.mp3";

// Gives a reference to the shared slot, so callers can assign through it. Those who clear it first
// check that it still names their own panel; otherwise an old panel going away would wipe the
// entry of a newer one.
FightWinLoosePanel*& onScreen() {
    return PanelButtons::shownPanel<FightWinLoosePanel>("FightWinLoosePanel");
}

std::string image(const std::string& file) {
    return GlobalConstants::FightWinLoosePath + file;
}

// The challenge the selection names: object type 2003 first, its index in the running list second.
Challenge* selectedChallenge() {
    GameApplication* app = GameApplication::sharedApplication();
    // The size is tested first, because entries 0 and 1 are read right after it.
    if (!app || app->selectedObjectIds.size() < 2 || app->selectedObjectIds[0] != kChallengeObjectType)
        return nullptr;
    const int index = app->selectedObjectIds[1];
    if (index < 0 || static_cast<size_t>(index) >= app->challengeObjects.size()) return nullptr;
    return app->challengeObjects[static_cast<size_t>(index)];
}

// The points of the reward strip: cell i of n, for a frame `step` apart.
float cellX(float winWidth, float step, size_t n, size_t i, float frameWidth, float s) {
    // With a window 1000 wide, a step of 115, frames of 100 and s of 1, two cells land at 435 and
    // 550; three land at 392.5, 507.5 and 622.5, the odd count's shift of 15 included.
    float x = winWidth / 2 - step * static_cast<float>(n) / 2 + static_cast<float>(i) * step + frameWidth / 2;
    if (n % 2 == 1) x += 15 * s;
    return x;
}

std::string iconOfType(int type) {
    switch (type) {
        case 0:
            return "reward-icon-xp.png";
        case 1:
            return "reward-icon-coin.png";
        case 2:
            return "reward-icon-buck.png";
        // Type 3 has no case of its own and relies on this default, so a new type shows the food
        // icon until it gets a case.
        default:
            return "reward-icon-food.png";
    }
}

}  // namespace

// The new panel is autoreleased, so the caller must add it to a parent to keep it. The three
// factories differ just in the member that holds the scene; scene() hides that difference from the
// rest of the class.
FightWinLoosePanel* FightWinLoosePanel::createWithFightDragon(FightScene* scene, int result) {
    auto* panel = new FightWinLoosePanel();
    if (panel->initWithFightDragon(scene, result)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

FightWinLoosePanel* FightWinLoosePanel::createWithFightDragon_Auto(FightScene* scene, int result) {
    auto* panel = new FightWinLoosePanel();
    if (panel->initWithFightDragon_Auto(scene, result)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

FightWinLoosePanel* FightWinLoosePanel::createWithFightDragon_2(FightScene* scene, int result) {
    auto* panel = new FightWinLoosePanel();
    if (panel->initWithFightDragon_2(scene, result)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

// Without a scene loadAll falls back to the campaign type, and a result of 0 makes this the
// campaign's defeat screen.
FightWinLoosePanel* FightWinLoosePanel::create() {
    return createWithFightDragon(nullptr, 0);
}

FightWinLoosePanel* FightWinLoosePanel::sharedManager() {
    return onScreen();
}

FightWinLoosePanel::~FightWinLoosePanel() {
    if (onScreen() == this) onScreen() = nullptr;
}

bool FightWinLoosePanel::initWithFightDragon(FightScene* scene, int fightResult) {
    fightDragon = scene;
    return initWithScene(scene, fightResult);
}

bool FightWinLoosePanel::initWithFightDragon_Auto(FightScene* scene, int fightResult) {
    fightDragonAuto = scene;
    return initWithScene(scene, fightResult);
}

bool FightWinLoosePanel::initWithFightDragon_2(FightScene* scene, int fightResult) {
    fightDragon2 = scene;
    return initWithScene(scene, fightResult);
}

// The scene parameter is unnamed because the caller has already stored it; later code reads it
// through scene(). The real work is left to loadAll after the delay.
bool FightWinLoosePanel::initWithScene(FightScene*, int fightResult) {
    if (!Node::init()) return false;
    setName("FightWinLoosePanel");
    result = fightResult;
    // From here on sharedManager returns this panel, even while it is still hidden and has no
    // content.
    onScreen() = this;
    setVisible(false);
    runAction(engine::Sequence::create(engine::DelayTime::create(kLoadDelay),
                                       engine::CallFunc::create([this] { loadAll(); })));
    return true;
}

// Each factory fills one of the three members, so the order of the tests does not matter. The
// result is null when the panel was made through create().
FightScene* FightWinLoosePanel::scene() const {
    if (fightDragon) return fightDragon;
    if (fightDragonAuto) return fightDragonAuto;
    return fightDragon2;
}

void FightWinLoosePanel::removeFromParentAndCleanup(bool cleanup) {
    // Cleared before the base call, because that call may drop the last reference to this panel.
    if (onScreen() == this) onScreen() = nullptr;
    Node::removeFromParentAndCleanup(cleanup);
}

void FightWinLoosePanel::onExit() {
    if (onScreen() == this) onScreen() = nullptr;
    Node::onExit();
}

// Guards the recording and the layouts. A new fight type has to be added here and in the switches
// of winReward, updateWinLooseData, loadWinPanel, loadLoosePanel and returnHome; missing here, it
// gets the plain defeat look and stores no win.
bool FightWinLoosePanel::isKnownFightType() const {
    return fightType == kCampaign || fightType == kChallenge1 || fightType == kChallenge2 ||
           fightType == kTower || fightType == kDaily;
}

// Runs once, when the delay ends. The order matters: type and flags, then size and touch handling,
// then the recording, then the layout, as each stage reads what the earlier ones set.
void FightWinLoosePanel::loadAll() {
    FightScene* fight = scene();
    fightType = fight ? fight->fightType : kCampaign;
    // The recording only ever raises these for what it finds, so they have to start out false.
    spinEarned = dailyAllDone = nextMapUnlocked = challenge1SeriesDone = false;

    const engine::Size win = UiMetrics::winSize();
    // Set before the recording, since updateChallenge1WinLooseData places its reward by this size,
    // and loadCommon sizes the colour layer by it.
    setContentSize(win);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setPosition(win.width / 2, win.height / 2);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Claiming each touch and swallowing it keeps taps from reaching what lies beneath the panel;
    // the buttons sit above it in the scene graph and are asked first.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);

    GameApplication* app = GameApplication::sharedApplication();
    const std::string key = app ? app->battleKey : "";
    battleId_ = FightScene::battleIdOfKey(key);

    if (!isKnownFightType()) {
        // Static, so the message is logged once per run of the program and not once per fight.
        static bool logged = false;
        if (!logged) {
            logged = true;
            engine::log("FightWinLoosePanel: fight type %d is no battle kind; nothing is recorded",
                        fightType);
        }
        // Set even for a result of 1 or more, so loadCommon draws the defeat look and no reward is
        // shown. The return button then just closes, because returnHome has no case for such a
        // type.
        isWin = false;
        // Such a fight stores nothing of its own; its goal is counted as every fight counts it.
        if (result >= 1 && reportsWinGoal)
            Goal::checkGoalCompletion(kBattleWonGoal, std::to_string(battleId_), 1);
        setVisible(SpeakerPanel::sharedManager() == nullptr);
        loadCommon();
        addButton("btn-return.png", "", -230, &FightWinLoosePanel::returnHomeCallBack);
        return;
    }

    // The result is also the star count of the campaign layout: 0 is a loss, 2 is a win with two
    // of the three stars lit.
    isWin = result >= 1;
    const std::string outcome = isWin ? "Win" : "Loose";
    // For battle 12 and a win the event is named FightDragon_12_Win. It goes out before the win is
    // stored, so it reports the fight's outcome and not the success of the write.
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(
        "FightDragon_" + std::to_string(battleId_) + "_" + outcome, outcome, key, 0);
    if (isWin) {
        const bool stored = recordWin();
        // The win's goal may have brought the tutorial's next speaker, which the panel waits under.
        setVisible(SpeakerPanel::sharedManager() == nullptr);
        if (!stored) {
            // Nothing of the win was kept: no reward is shown, the player fights it again.
            isWin = false;
            loadCommon();
            addButton("btn-return.png", "", -230, &FightWinLoosePanel::returnHomeCallBack);
            return;
        }
        loadWinPanel();
    } else {
        setVisible(SpeakerPanel::sharedManager() == nullptr);
        loadLoosePanel();
    }
}

bool FightWinLoosePanel::recordWin() {
    // Remembered so that, if the step fails, only a speaker brought up by this win is taken away
    // and one that was already there stays.
    engine::Node* speakerBefore = SpeakerPanel::sharedManager();
    // The win's rows, its reward, the bank's gems, the tower's floor, the first win's free
    // spin and the goal the win completes are one step: a kill keeps all of them or none, so
    // a restart never finds the goal paid for a battle still to be won.
    const bool stored = db::runStep([&] {
        PiggyBankManager::sharedManager()->addGemsInPiggyBankGems(5, 1);
        // Has to run before winReward and the spin below: it sets challenge2ProductWon, which
        // decides whether a reward string is paid at all, and spinEarned.
        updateWinLooseData();
        if (reportsWinGoal) Goal::checkGoalCompletion(kBattleWonGoal, std::to_string(battleId_), 1);
        // Worked out once: the reward's own experience may raise the level the daily amounts
        // rest on, and the screen must show what was paid.
        paidReward_ = winReward();
        // An empty string means there is nothing to add here, as when a challenge 2 win grants a
        // dragon instead.
        if (!paidReward_.empty()) DBResources::addResource(paidReward_);
        if (fightType == kTower) updateTowerOblivionWinLooseData();
        if (spinEarned) SpinPanel::addSpin(1);
    });
    if (!stored) {
        engine::log("FightWinLoosePanel: the win of battle %d was not stored", battleId_);
        // The database has dropped the writes, but objects in memory have already moved on. The
        // spin flag, the piggy bank's gems and the goals are brought back here to what is stored,
        // so that the screen does not offer a spin that was never granted.
        spinEarned = false;
        PiggyBankManager::sharedManager()->loadPiggyBankGems();
        if (reportsWinGoal) restoreGoalsAfterLostWin(speakerBefore);
    }
    return stored;
}

// Called after a failed step when this fight reports the win goal. Speakers are compared by
// pointer: if the one on screen is the one seen before the step, it is left alone, and just the
// goals are loaded again.
void FightWinLoosePanel::restoreGoalsAfterLostWin(engine::Node* speakerBefore) {
    Goal* goals = Goal::sharedManager();
    if (!goals) return;
    // The goal's payment went with the win: its speaker goes, and the tutorial's step is the one
    // stored, which the next win of the battle completes.
    if (SpeakerPanel* speaker = SpeakerPanel::sharedManager(); speaker && speaker != speakerBefore)
        speaker->removeFromParentAndCleanup(true);
    goals->findAllGoal();
    goals->loadGoalTutorial();
}

// Must be called after updateWinLooseData, because the challenge 2 case reads
// challenge2ProductWon. An empty result means that no resources are paid.
std::string FightWinLoosePanel::winReward() const {
    FightScene* fight = scene();
    switch (fightType) {
        case kCampaign:
        case kChallenge1:
        case kTower:
            return fight ? fight->battleInfo->reward_value : "";
        case kChallenge2:
            return challenge2ProductWon ? "" : kChallenge2Reward;
        case kDaily:
            return dailyFightReward(fight ? fight->battleInfo->battle_order : 0,
                                    HudFeatureNode::playerLevel());
        default:
            return "";
    }
}

// Both halvings are integer divisions, so orders 4 and 5 share a factor, as do levels 10 and 11.
// Order 5 at level 11 gives h 2 and level 5, which makes "1,11500;3,950;2,3;0,700". Order 1, or a
// player at level 1, brings a factor of 0, and just the type 2 item is left: "2,2".
std::string FightWinLoosePanel::dailyFightReward(int battleOrder, int playerLevel) {
    const int h = battleOrder / 2;
    const int level = playerLevel / 2;
    const std::pair<int, double> items[] = {
        {1, static_cast<double>(h) * 1150 * level},
        {3, static_cast<double>(h) * 95 * level},
        {2, battleOrder == 5 ? 3.0 : 2.0},
        {0, static_cast<double>(h) * 70 * level},
    };
    std::string reward;
    for (const auto& [type, amount] : items) {
        const long long rounded = static_cast<long long>(std::floor(amount + 0.5));
        // Drops items that come to zero, which would otherwise show as empty cells in the reward
        // strip.
        if (rounded < 1) continue;
        reward += (reward.empty() ? "" : ";") + std::to_string(type) + "," + std::to_string(rounded);
    }
    return reward;
}

// Runs inside recordWin's step, so the rows its helpers write are kept or dropped together with
// the reward. Each helper may rely on scene() being set, as it is tested here.
void FightWinLoosePanel::updateWinLooseData() {
    if (!isWin || !scene()) return;
    switch (fightType) {
        case kCampaign:
            updateCampaignWinLooseData();
            break;
        case kChallenge1:
            updateChallenge1WinLooseData();
            break;
        case kChallenge2:
            updateChallenge2WinLooseData();
            break;
        case kDaily:
            updateDailyFightWinLooseData();
            break;
        default:
            // The tower's floor is in the settings and rises after the rows are stored.
            break;
    }
}

// Each win raises the battle's count, but only the first one opens something new: the next battle
// of the map or, after the map's last battle, the next map with its first battle and its opponent.
void FightWinLoosePanel::updateCampaignWinLooseData() {
    FightScene* fight = scene();
    DBMyBattle& myBattle = *fight->myBattle;
    // A battle whose row its map could not store (a refused write) is stored with its win.
    if (myBattle.battleid == 0) {
        myBattle.battleid = fight->battleInfo->battleid;
        myBattle.isunlocked = 1;
    }
    myBattle.completed_count += 1;
    myBattle.storeDatabase();
    // The count was raised just above, so 1 means the first win. Replays reach 2 and more, and
    // therefore unlock nothing and earn no spin.
    if (myBattle.completed_count == 1) {
        const auto battles = DBBattleInfo::loadAllBattleForMapId(fight->mapInfo->mapid);
        size_t at = battles.size();
        for (size_t i = 0; i < battles.size(); ++i)
            if (battles[i]->battleid == fight->battleInfo->battleid) {
                at = i;
                break;
            }
        // In a map of ten battles, winning index 3 opens index 4; winning index 9 has no successor
        // and finishes the map in the other branch.
        if (at + 1 < battles.size()) {
            spinEarned = true;
            auto next = DBMyBattle::createWithBattleId(battles[at + 1]->battleid);
            // The id is written explicitly, so the row is stored under the right battle whatever
            // the lookup filled in.
            next->battleid = battles[at + 1]->battleid;
            next->isunlocked = 1;
            next->storeDatabase();
        } else {
            DBMyMap& myMap = *fight->myMap;
            myMap.completed_count += 1;
            myMap.updateDatabase(myMap.my_mapid);
            nextMapUnlocked = false;
            const auto maps = DBMapInfo::loadAllMap(1);
            size_t mapAt = maps.size();
            for (size_t i = 0; i < maps.size(); ++i)
                if (maps[i]->mapid == fight->mapInfo->mapid) {
                    mapAt = i;
                    break;
                }
            if (mapAt + 1 < maps.size()) {
                const DBMapInfo* nextMap = maps[mapAt + 1].get();
                // Read again on the way out: returnBattleCampaign opens a different panel when a
                // new map has just been unlocked.
                nextMapUnlocked = true;
                spinEarned = true;
                auto nextMyMap = DBMyMap::createWithMapId(nextMap->mapid);
                nextMyMap->isunlocked = 1;
                nextMyMap->updateDatabase(nextMyMap->my_mapid);
                const auto nextBattles = DBBattleInfo::loadAllBattleForMapId(nextMap->mapid);
                if (!nextBattles.empty()) {
                    auto first = DBMyBattle::createWithBattleId(nextBattles.front()->battleid);
                    first->isunlocked = 1;
                    first->updateDatabase(first->my_battleid);
                }
                DBMyFighter::insertCampaignOpponent(nextMap);
            } else {
                // Last battle of the last map. The alert is put off because the recording runs
                // before the win layout is built; this first win earns no free spin.
                runAction(engine::Sequence::create(engine::DelayTime::create(kMapFinishDelay),
                                                   engine::CallFunc::create([this] { mapFinishAlert(); })));
            }
        }
    }
    // This and the call after it stand outside the first-win branch, so replays count here too.
    DailyTaskManager::updateDailyTaskComplete(2, false);
    Challenge::addRewardValueIndex(8, nullptr, engine::Vec2(0, 0), 1);
}

// The map row's completed_count is the progress through the series. With five battles, the fifth
// win makes it 5, which pays the series reward and puts the count back to 0 for a new round.
void FightWinLoosePanel::updateChallenge1WinLooseData() {
    FightScene* fight = scene();
    challenge1SeriesDone = false;
    DBMyMap& myMap = *fight->myMap;
    myMap.completed_count += 1;
    const size_t battles = DBBattleInfo::loadAllBattleForMapId(kChallenge1).size();
    if (static_cast<size_t>(myMap.completed_count) == battles) {
        myMap.completed_count = 0;
        challenge1SeriesDone = true;
        const engine::Size size = getContentSize();
        Challenge::addRewardValueIndex(
            3, this, engine::Vec2(size.width / 2, size.height / 2 + 16 * UiMetrics::scale()), 1);
    }
    // Written after the test above, so a finished series is stored as 0 and never as the full
    // count.
    myMap.updateDatabase(myMap.my_mapid);
}

// Closes the unit just won, opens the next waiting one and, if the unit carries a product, hands
// that dragon to the island. It also settles which reward winReward will return.
void FightWinLoosePanel::updateChallenge2WinLooseData() {
    FightScene* fight = scene();
    fight->myBattle->completed_count = 0;
    fight->myBattle->updateDatabase(fight->myBattle->my_battleid);
    // Cleared ahead of the early returns, so that a win without a selected challenge or a started
    // unit falls back to the fixed reward.
    challenge2ProductWon = false;
    Challenge* challenge = selectedChallenge();
    if (!challenge) return;
    DBChallengeUnit* finished = challenge->getChallenge2CurrentUnit();
    if (!finished) {
        engine::log("FightWinLoosePanel: challenge %d has no started battle",
                    challenge->challenge->challengeid);
        return;
    }
    // Marked before the search below, which looks for units whose unit_status is still 0.
    finished->unit_status = 1;
    finished->updateDatabase(finished->unit_id);
    for (int index : challenge->getActiveChallengeUnitIndex()) {
        if (index < 0 || static_cast<size_t>(index) >= challenge->units.size()) continue;
        DBChallengeUnit* unit = challenge->units[static_cast<size_t>(index)].get();
        // An empty ext2 reads as 0 too. The loop stops at the first match, so one win opens one
        // unit: unplayed units with ext2 of 1, 0, 0 become 1, 1, 0.
        if (std::atoi(unit->ext2.c_str()) == 0 && unit->unit_status == 0) {
            unit->ext2 = "1";
            unit->updateDatabase(unit->unit_id);
            break;
        }
    }
    // From 1 up the value is a product id and the dragon replaces the fixed reward; below that the
    // fixed reward is paid.
    if (finished->unit_resource >= 1) {
        challenge2ProductWon = true;
        challenge2Product = DBProduct::getProductInfo(finished->unit_resource);
        const int component = challenge->getActiveComponent();
        // No null test is needed: selectedChallenge found a challenge, so the application exists
        // and its selection has at least two entries. The use of selection[1] further down rests
        // on the same fact.
        GameApplication* app = GameApplication::sharedApplication();
        app->inventoryNoticePending = false;
        app->touchMode = 10;
        // Emptied first, so that the dragon just won is the single product waiting to be placed.
        app->pendingPlacementList.clear();
        app->pendingPlacementList.push_back(DBProduct::getProductInfo(finished->unit_resource));
        // The island needs the challenge's place in the running list: that is what it prices the
        // reward by and settles the component of when the grant ends.
        if (app->currentGameNode) {
            // The grant ends by deselecting the island's object; the return to the battle path
            // still needs the challenge selected.
            const std::vector<int> selection = app->selectedObjectIds;
            app->currentGameNode->createChallengeOption(selection[1], component, -1, true);
            app->selectedObjectIds = selection;
        } else
            engine::log("FightWinLoosePanel: no island to take challenge %d's dragon",
                        challenge->challengeId());
    }
}

void FightWinLoosePanel::updateTowerOblivionWinLooseData() {
    TowerOblivion::updateTowerOblivionLevel();
}

// The progress lives in the manager's own map row, not in the scene's. When the count reaches the
// number of today's battles the day is closed, and dailyAllDone keeps the return from opening the
// daily fights again.
void FightWinLoosePanel::updateDailyFightWinLooseData() {
    dailyAllDone = false;
    DailyFightManager* daily = DailyFightManager::sharedManager();
    DBMyMap& myMap = *daily->myMap;
    myMap.completed_count += 1;
    myMap.updateDatabase(myMap.my_mapid);
    if (static_cast<size_t>(myMap.completed_count) == daily->battles.size()) {
        dailyAllDone = true;
        daily->setCompleteDailyFight();
    }
}

// Layouts.

void FightWinLoosePanel::loadWinPanel() {
    switch (fightType) {
        case kCampaign:
            loadCampaignWinPanel();
            break;
        case kChallenge1:
            loadChallenge1WinPanel();
            break;
        case kChallenge2:
            loadChallenge2WinPanel();
            break;
        case kTower:
            loadTowerOblivionWinPanel();
            break;
        case kDaily:
            loadDailyFightWinPanel();
            break;
        default:
            break;
    }
}

void FightWinLoosePanel::loadLoosePanel() {
    switch (fightType) {
        case kCampaign:
            loadCampaignLoosePanel();
            break;
        case kChallenge1:
            loadChallenge1LoosePanel();
            break;
        case kChallenge2:
            loadChallenge2LoosePanel();
            break;
        case kTower:
            loadTowerOblivionLoosePanel();
            break;
        case kDaily:
            loadDailyFightLoosePanel();
            break;
        default:
            break;
    }
}

// The shared base of the layouts, called first by them. It follows isWin, which loadAll sets back
// to false when a win could not be stored. Depths: colour 0, glow 1, background 2, badge, texts
// and buttons 3, stars 4.
void FightWinLoosePanel::loadCommon() {
    rewardDoubled = false;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Size size = getContentSize();
    auto* colour =
        isWin ? engine::LayerColor::create(engine::Color4B(46, 37, 33, 255), size.width, size.height)
              : engine::LayerColor::create(engine::Color4B(131, 127, 124, 255), size.width, size.height);
    colour->setName("layerColour");
    addChild(colour);

    auto* background = engine::Sprite::create(image(isWin ? "bg-win.png" : "bg-defeat.png"));
    background->setName(isWin ? "imgBgWin" : "imgBgDefeat");
    // The width is stretched to fill the window whatever its shape, while the height just follows
    // the interface scale.
    background->setScaleX(win.width / background->getContentSize().width);
    background->setScaleY(s);
    background->setPosition(win.width / 2, win.height / 2 - 70 * s);
    addChild(background, 2);

    if (isWin) {
        glowSprite = engine::Sprite::create(image("win-glow-light-effect.png"));
        glowSprite->setName("imgGlow");
        glowSprite->setScale(s);
        glowSprite->setPosition(win.width / 2, win.height / 2 + 80 * s);
        addChild(glowSprite, 1);
        engine::Sprite* glow = glowSprite;
        // RotateTo aims at absolute angles, so the sprite has to be put back to 0 after 180;
        // without that the next round would turn backwards to 90. The captured pointer is the
        // sprite that runs the action itself.
        glowSprite->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::RotateTo::create(1, 90), engine::RotateTo::create(1, 180),
                                     engine::CallFunc::create([glow] { glow->setRotation(0); }))));
        // If the animation cannot be created the panel goes on without a badge.
        if (SpineObject* badge = SpineObject::create(image("victory-badge"), 0.4f)) {
            badge->setName("spineVictoryBadge");
            addChild(badge, 3);
            const engine::Rect box = badge->skeleton ? badge->skeleton->getBoundingBox() : engine::Rect();
            badge->setPosition(win.width / 2, win.height / 2 + box.size.height / 2 - 70 * s);
            badge->startAnimation(10);
        }
    } else {
        auto* badge = engine::Sprite::create(image("bg-defeat-badge.png"));
        badge->setName("imgDefeatBadge");
        badge->setScale(s);
        // Half the badge's scaled height is added so that its lower edge rests 70 units below the
        // middle, the line on which showRewardValue centres its frames.
        badge->setPosition(win.width / 2, win.height / 2 + badge->getContentSize().height * s / 2 - 70 * s);
        addChild(badge, 3);
    }
}

// The offset dy is in unscaled units from the window's middle, negative for lower. An empty
// caption gives a button with its picture alone. The layouts call this once each, and the button
// is kept in claimButton for the code that follows.
engine::MenuItemSprite* FightWinLoosePanel::addButton(const std::string& file, const std::string& caption,
                                                      float dy,
                                                      void (FightWinLoosePanel::*handler)(engine::Ref*)) {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    engine::MenuItemSprite* button = caption.empty()
                                         ? StorePanel::createButton(image(file))
                                         : StorePanel::createButtonWithLabel(image(file), caption, 24 * s, 1);
    button->setName("btnClaim");
    button->setScale(s);
    button->setCallback([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    auto* menu = engine::Menu::create(button);
    menu->setName("menuClaim");
    menu->setPosition(win.width / 2, win.height / 2 + dy * s);
    addChild(menu, 3);
    claimButton = button;
    return button;
}

void FightWinLoosePanel::addCentreText(const std::string& text) {
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    engine::Label* label = StorePanel::createLabel(text, 30 * s);
    label->setName("lblResult");
    // One line of the text's size is 1.2 times its size high.
    label->setDimensions(size.width, 36 * s);
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setColor(engine::Color3B::WHITE);
    label->setPosition(size.width / 2, size.height / 2);
    addChild(label, 3);
}

void FightWinLoosePanel::addLossTexts() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const struct {
        const char* text;
        const char* name;
        engine::Color3B colour;
        float dy;
    } lines[] = {
        {"You've lost the battle", "lblLost", engine::Color3B(239, 115, 25), -100},
        {"Level up your dragons or get new for highter damage", "lblAdvice", engine::Color3B::WHITE, -140},
    };
    // The boxes are 100 high but their middles are just 40 apart, so they overlap; the centred
    // text inside is what keeps the two lines separate.
    for (const auto& line : lines) {
        engine::Label* label = StorePanel::createBattleLabel(line.text, 28 * s);
        label->setName(line.name);
        label->setDimensions(win.width, 100 * s);
        label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        label->setColor(line.colour);
        label->setPosition(win.width / 2, win.height / 2 + line.dy * s);
        addChild(label, 3);
    }
}

void FightWinLoosePanel::playWinSound() {
    engine::AudioEngine::getInstance()->playEffect(kWinSound, false, 1, 0, 1);
}

// Shows the battle's own reward string, which is also what winReward paid. Besides the claim it
// may offer a second button that doubles the reward for a video.
void FightWinLoosePanel::loadCampaignWinPanel() {
    loadCommon();
    FightScene* fight = scene();
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    showRewardValue(fight ? fight->battleInfo->reward_value : "0");
    playWinSound();

    addButton("btn-claim.png", "", -230, &FightWinLoosePanel::returnHomeCallBack);
    // addButton has just set claimButton, and its parent is the menu created there; that is what
    // makes the cast to Menu below valid.
    engine::Node* menu = claimButton->getParent();
    // Read after the reward was paid, so a level gained through this win's experience already
    // counts.
    if (HudFeatureNode::playerLevel() >= 5) {
        doubleButton = StorePanel::createButton(image("btn-claim-double.png"));
        doubleButton->setName("btnClaimDouble");
        doubleButton->setScale(s);
        doubleButton->setCallback([this](engine::Ref* sender) { addDoubleRewardCallBack(sender); });
        auto* pair = static_cast<engine::Menu*>(menu);
        pair->addChild(doubleButton);
        pair->alignItemsHorizontallyWithPadding(10 * s);
    }

    for (int i = 0; i < 3; ++i) {
        // The three stars stand at -55, 5 and 65 from the middle, the second one 20 higher. A back
        // is drawn for each place and a front over the first ones up to the result.
        const float x = win.width / 2 + (-55 + 60 * i) * s;
        const float y = win.height / 2 + 125 * s + (i == 1 ? 20 * s : 0);
        auto* back = engine::Sprite::create(image("star-back.png"));
        back->setName("imgStarBack");
        back->setScale(s);
        back->setPosition(x, y);
        addChild(back, 4);
        if (i < result) {
            auto* front = engine::Sprite::create(image("star-front.png"));
            front->setName("imgStarFront");
            front->setScale(s);
            front->setPosition(x, y);
            addChild(front, 4);
        }
    }

    // The arrow appears when the tutorial's first goal is the closing of a battle, which is the
    // goal that returnHomeCallBack reports when this button is tapped.
    if (spinEarned) {
        PanelHooks::TutorialGoal goal;
        if (PanelHooks::firstTutorialGoal(goal) && goal.goalType == kBattleClosedGoal)
            addTutorialArrow(claimButton);
    }
}

void FightWinLoosePanel::addTutorialArrow(engine::MenuItemSprite* button) {
    auto* arrow = engine::Sprite::create(GlobalConstants::StorePath + "down-arrow.png");
    arrow->setName("imgTutorialArrow");
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    // Its tip bounces 20 points right and down from here: it starts 10 left of the claim's middle
    // so that the whole bounce points at the claim, not at its edge.
    const engine::Vec2 at(button->getContentSize().width / 2 - 10, button->getContentSize().height - 5);
    arrow->setPosition(at);
    arrow->setRotation(315);
    button->addChild(arrow);
    // Kept so that the squash below can return to the exact scale it started from; otherwise the
    // change would build up with each round.
    const float sx = arrow->getScaleX(), sy = arrow->getScaleY();
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(0.25f, at), engine::DelayTime::create(0),
        engine::MoveTo::create(0.25f, at + engine::Vec2(20, -20)),
        engine::ScaleTo::create(0.2f, sx * 1.25f, sy * 0.7f), engine::ScaleTo::create(0.2f, sx, sy))));
    // This round lasts 0.55 + 0.15 + 0.15 + 0.05 = 0.9 seconds, the same as the bounce with 0.25 +
    // 0.25 + 0.2 + 0.2. Change one duration and the other sequence must follow, or the flash
    // drifts away from the squash.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.55f), engine::TintTo::create(0.15f, 255, 155, 0),
        engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f))));
}

void FightWinLoosePanel::loadChallenge1WinPanel() {
    loadCommon();
    addButton("btn-claim.png", "", -180, &FightWinLoosePanel::returnHomeCallBack);
}

void FightWinLoosePanel::loadChallenge2WinPanel() {
    loadCommon();
    // The pair built here is for display: type 1001 tells showRewardValue to draw the product
    // itself. It is not paid as a resource, since the dragon was granted during the recording.
    if (challenge2ProductWon && challenge2Product)
        showRewardValue(std::to_string(kChallengeDragonItem) + "," +
                        std::to_string(challenge2Product->productid));
    else
        showRewardValue(kChallenge2Reward);
    addButton("btn-claim.png", "", -230, &FightWinLoosePanel::challenge2ClaimCallBack);
}

void FightWinLoosePanel::loadTowerOblivionWinPanel() {
    loadCommon();
    addCentreText("You win");
    addButton("btn-win-loose.png", "OK", -180, &FightWinLoosePanel::returnHomeCallBack);
}

void FightWinLoosePanel::loadDailyFightWinPanel() {
    loadCommon();
    addCentreText("You win");
    addButton("btn-claim.png", "", -230, &FightWinLoosePanel::returnHomeCallBack);
    showRewardValue(paidReward_);
    playWinSound();
}

void FightWinLoosePanel::loadCampaignLoosePanel() {
    loadCommon();
    addLossTexts();
    addButton("btn-return.png", "", -230, &FightWinLoosePanel::returnHomeCallBack);
}

void FightWinLoosePanel::loadChallenge1LoosePanel() {
    loadCampaignLoosePanel();
}

void FightWinLoosePanel::loadChallenge2LoosePanel() {
    loadCampaignLoosePanel();
}

void FightWinLoosePanel::loadDailyFightLoosePanel() {
    loadCampaignLoosePanel();
}

void FightWinLoosePanel::loadTowerOblivionLoosePanel() {
    loadCommon();
    addCentreText("You Loose");
    addButton("btn-win-loose.png", "Go Back", -180, &FightWinLoosePanel::returnHomeCallBack);
}

// Splits the string at semicolons and draws one frame per item: "1,200;3,50" gives a coin cell
// with 200 and a food cell with 50. A single 1001 item in challenge 2 is drawn as the dragon
// instead.
void FightWinLoosePanel::showRewardValue(const std::string& rewardString) {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const float baseLine = win.height / 2 - 70 * s;
    const auto items = GameApplication::componentSeparatedByString(rewardString, ";");
    if (fightType == kChallenge2 && items.size() == 1) {
        const auto parts = GameApplication::componentSeparatedByString(items[0], ",");
        if (parts.size() == 2 && std::atoi(parts[0].c_str()) == kChallengeDragonItem) {
            auto product = DBProduct::getProductInfo(std::atoi(parts[1].c_str()));
            if (SpineObject* dragon = SpineObject::create(product.get())) {
                dragon->setName("spineRewardDragon");
                dragon->addShadow();
                dragon->startAnimation(1);
                dragon->setPosition(win.width / 2, baseLine - 50 * s);
                addChild(dragon, 1000);
            }
            // Returns even when the dragon could not be created; going on would draw a food cell
            // with the product id as its amount.
            return;
        }
    }
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        const auto parts = GameApplication::componentSeparatedByString(items[i], ",");
        const int type = std::atoi(parts[0].c_str());
        const std::string amount = parts.size() > 1 ? parts[1] : "0";
        auto* frame = engine::Sprite::create(image("victory-reward-border.png"));
        frame->setName("imgRewardFrame");
        frame->setScale(s);
        const engine::Size frameSize = frame->getContentSize();
        // The distance from one frame to the next: its scaled width plus a gap of 15 scaled units.
        const float step = frameSize.width * frame->getScaleX() + 15 * s;
        frame->setPosition(cellX(win.width, step, n, i, frameSize.width, s), baseLine);
        addChild(frame, 3);

        auto* icon = engine::Sprite::create(image(iconOfType(type)));
        icon->setName("imgRewardIcon");
        icon->setPosition(frameSize.width / 2, frameSize.height / 2 + 10 * s);
        frame->addChild(icon);
        // The label is a child of the frame and takes its scale from it, so the text size is given
        // unscaled.
        engine::Label* label = StorePanel::createBattleLabel(amount, 15);
        label->setName("lblRewardAmount");
        label->setDimensions(frameSize.width, frameSize.height);
        label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        label->setColor(engine::Color3B(189, 127, 15));
        label->setPosition(frameSize.width / 2, 20);
        frame->addChild(label);
    }
}

// Buttons and navigation.

void FightWinLoosePanel::leave() {
    closed_ = true;
    // Both go now; the panel lives on until this call ends.
    retain();
    if (FightScene* fight = scene())
        if (engine::Node* node = fight->sceneNode()) node->removeFromParentAndCleanup(true);
    if (getParent()) removeFromParentAndCleanup(true);
    if (onScreen() == this) onScreen() = nullptr;
    // Balances the retain above, but later than a plain release would: returnHomeCallBack still
    // reads fightType, isWin and battleId_ after this method returns.
    autorelease();
}

// The common way out for buttons, the video and the inventory alert; the closed_ test makes a
// second call do nothing. While a tutorial goal is pending no panel is opened from here, and a
// stored campaign win reports its closing goal instead.
void FightWinLoosePanel::returnHomeCallBack(engine::Ref*) {
    if (closed_) return;
    leave();
    if (!PanelHooks::isTutorialGoalPending()) {
        returnHome();
    } else if (fightType == kCampaign && isWin) {
        // Only a stored win is claimed: the return of a lost one closes no battle.
        PanelHooks::checkGoalCompletion(kBattleClosedGoal, std::to_string(battleId_), 1);
    }
}

// Runs after leave has removed the fight's node, so the helpers work from this panel's flags, the
// application and the managers, and not from scene(). Keep it that way when adding a type.
void FightWinLoosePanel::returnHome() {
    switch (fightType) {
        case kCampaign:
            returnBattleCampaign();
            break;
        case kChallenge1:
            returnBattleChallenge1();
            break;
        case kChallenge2:
            returnBattleChallenge2();
            break;
        case kTower:
            returnBattleTowerOblivion();
            break;
        case kDaily:
            returnBattleDailyFight();
            break;
        default:
            break;
    }
}

void FightWinLoosePanel::returnBattleCampaign() {
    GameApplication* app = GameApplication::sharedApplication();
    // An interstitial is requested for the return unless the player has already watched a video to
    // double the reward.
    if (!rewardDoubled && app) app->interstitialOnReturn = true;
    const int list = nextMapUnlocked ? 103 : 116;
    engine::log("FightWinLoosePanel: back to panel %d", list);
    PanelHooks::openPanel(list);
    // Needs both the spin earned by this win and the spin panel's own consent; the battle list has
    // been opened before it in either case.
    if (isWin && spinEarned && SpinPanel::isStartUpEnable()) {
        if (app) app->spinOpenedFromHud = false;
        engine::log("FightWinLoosePanel: the free spin opens panel 501");
        PanelHooks::openPanel(501);
    }
}

void FightWinLoosePanel::returnBattleChallenge1() {
    Challenge* challenge = selectedChallenge();
    if (!challenge) return;
    // After the last battle of the series the challenge itself is selected again; in between, the
    // strip of its battles is put back on the HUD.
    if (challenge1SeriesDone) {
        challenge->setObjectSelected();
        return;
    }
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->currentHud)
        if (Challenge1MapList* strip = Challenge1MapList::create(challenge))
            app->currentHud->addChild(strip, 2);
}

void FightWinLoosePanel::returnBattleChallenge2() {
    Challenge* challenge = selectedChallenge();
    GameApplication* app = GameApplication::sharedApplication();
    if (!challenge || !app || !app->currentHud) return;
    if (Challenge2* panel = Challenge2::create(challenge)) app->currentHud->addChild(panel, 2);
}

void FightWinLoosePanel::returnBattleTowerOblivion() {
    engine::log("FightWinLoosePanel: back to the tower, panel 304");
    TowerOblivion::loadTowerOblivionPanel();
}

void FightWinLoosePanel::returnBattleDailyFight() {
    if (!dailyAllDone) DailyFightManager::sharedManager()->dailyFightCallBack(nullptr);
}

// Nothing is paid here. The panel is passed along as the receiver, and the reward follows in
// provideContentForViewAdd.
void FightWinLoosePanel::addDoubleRewardCallBack(engine::Ref*) {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    ads->placementTag = "FightWinLoosePanel_DoubleReward";
    ads->showVideoAds(this);
}

// recordWin has already paid the reward once, so adding the same string again doubles it: 200
// coins become 400. A video that ends after the panel was closed pays nothing. rewardDoubled is
// set before the return, because returnBattleCampaign reads it to leave out the interstitial.
void FightWinLoosePanel::provideContentForViewAdd(std::string) {
    if (closed_) return;
    rewardDoubled = true;
    if (FightScene* fight = scene()) {
        // The video's second reward, every item of it or none.
        db::runStep([&] { DBResources::addResource(fight->battleInfo->reward_value); });
    }
    returnHomeCallBack(nullptr);
}

// Three ways out: without a dragon it is a plain return; with a nursery the dragon is placed at
// once; without one an alert says that it went to the inventory, and the panel stays until that
// alert is answered.
void FightWinLoosePanel::challenge2ClaimCallBack(engine::Ref* sender) {
    if (!challenge2ProductWon) {
        returnHomeCallBack(sender);
        return;
    }
    if (Nursery::getNurseryIndex() != -1) {
        GameApplication* app = GameApplication::sharedApplication();
        // The last inventory entry is taken as the dragon just won. The index is worked out before
        // the return, and is -1 when there is no application or the list is empty.
        const int last = app ? static_cast<int>(app->inventoryProducts.size()) - 1 : -1;
        returnHomeCallBack(sender);
        if (app && app->currentGameNode) app->currentGameNode->createObjectFromInventory(last);
        return;
    }
    GameApplication* app = GameApplication::sharedApplication();
    const std::string theme = app && !app->themeWord.empty() ? app->themeWord : "Dragon";
    AlertView* alert = AlertView::create("Inventory", "Your " + theme + " sent to inventory", this);
    alert->addButtonWithTitle("OK");
    // The panel receives the answers of two alerts, and the tag tells them apart in
    // alertViewCallBack.
    alert->alertTag = kInventoryAlertTag;
    alert->show();
}

void FightWinLoosePanel::alertViewCallBack(int alertTag, int) {
    // The alert for finishing the last map also reports here, but it must not close the panel: the
    // player still has the reward to claim.
    if (alertTag != kInventoryAlertTag) return;
    returnHomeCallBack(nullptr);
    PanelHooks::openPanel(402);
}

void FightWinLoosePanel::mapFinishAlert() {
    AlertView* alert = AlertView::create("Congratulation???", "You finish the adventue.", this);
    alert->addButtonWithTitle("OK");
    alert->alertTag = kMapFinishAlertTag;
    alert->show();
}

// Pays for another try: "2,3" is three of type 2, the kind drawn with the buck icon. When the
// player has too little, the panel simply stays open.
void FightWinLoosePanel::continueCallBack(engine::Ref*) {
    if (closed_) return;
    const std::string cost = "2,3";
    if (!DBResources::isResourcesAvailable(cost, false)) return;
    db::runStep([&] { DBResources::updateResourceFromBuy(cost); });
    if (FightScene* fight = scene()) fight->fightReset();
    // Does not go through leave, which would also remove the fight's node; that fight has just
    // been reset and is to go on. The flag still blocks callbacks that arrive later.
    closed_ = true;
    removeFromParentAndCleanup(true);
}
