/*
 * Plays a turn-based duel between two dragon teams as a chain of timed actions and animation
 * callbacks, with one dragon of each side on stage. The player's last spent point starts a blow,
 * or ends the turn when no attack was chosen. A blow runs through fight, strikeAnimation,
 * powerAnimation, hit, moveBack and reset, with fall added when the target dies. fightCompleted
 * then judges the result, brings in a replacement or passes the turn. Health is kept in two lists
 * indexed like the teams, while turn, mayChoose and fightOver decide what may still happen.
 */
#include "fight/FightDragon_2.h"

#include <algorithm>
#include <cstdlib>

#include "battle/FightCalculation.h"
#include "battle/FightWinLoosePanel.h"
#include "bridges/VELKFirebaseManager.h"
#include "campaign/CampaignEnergy.h"
#include "challenges/Challenge.h"
#include "challenges/Challenge1MapList.h"
#include "challenges/Challenge2.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"
#include "ui/StorePanel.h"
#include "ui/TouchHandlers.h"
#include "ui/UiMetrics.h"

namespace {

const std::string kBattle = "Images/Fight/Battle/";
const std::string kPowerEffect = "Images/Fight/Battle/Power/Animation/power-";
const std::string kDeathEffect = "Images/Fight/Battle/Animation/other-8202";
constexpr char kBattleMusic[] = "Sound/background-battle-1.mp3";
constexpr char kIslandMusic[] = "Sound/background-music-1.wav";
constexpr char kHitSound[] = "Sound/hit.wav";
// Most points a side can carry over through stock in one turn. With kMaxPoints it bounds a turn at
// 4 + 4 = 8 points, because nextTurnPoints adds the stock on top of the capped base.
constexpr int kMaxStock = 4;
constexpr int kMaxPoints = 4;
constexpr float kEntryTime = 0.5f;
// Must outlast the opponent's entry in loadOpponentFighter, which takes 0.5 s of movement and a
// 0.1 s pause before loadOthers runs. At 0.65 s the follow-up finds the new dragon in place; a
// longer kEntryTime needs a longer wait here.
constexpr float kNextFighterWait = 0.65f;

float s() {
    return UiMetrics::scale();
}
engine::Size win() {
    return UiMetrics::winSize();
}
engine::Rect safe() {
    return UiMetrics::safeArea();
}

engine::Sprite* sprite(const std::string& name) {
    return engine::Sprite::create(kBattle + name);
}

// Size after the node's own scale, without that of its parents. A mirrored node has a negative x
// scale and so gives a negative width, which a caller placing things by it must allow for.
engine::Size scaledSize(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return engine::Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

engine::Label* label(const std::string& text, float size, engine::TextHAlignment align) {
    engine::Label* l = StorePanel::createBattleLabel(text, size);
    l->setHorizontalAlignment(align);
    l->setVerticalAlignment(engine::TextVAlignment::Center);
    l->setColor(engine::Color3B(255, 255, 255));
    return l;
}

// Looks at one side's health only, so callers ask once per side. An empty list has no living
// fighter and gives false.
bool bothHaveLiving(const std::vector<int>& hp) {
    return std::any_of(hp.begin(), hp.end(), [](int v) { return v >= 1; });
}

// Returns the list's size when nobody lives. loadOwnedFighter takes that out-of-range index as a
// lost fight, and loadOpponentFighter brings nobody in.
int lowestLiving(const std::vector<int>& hp) {
    for (size_t i = 0; i < hp.size(); ++i)
        if (hp[i] > 0) return static_cast<int>(i);
    return static_cast<int>(hp.size());
}

}  // namespace

// ---- Rules ------------------------------------------------------------------------------------

int FightDragon_2::nextTurnPoints(int points, int stock) {
    // The stock is added after the cap, so it helps for one turn only. Going from 4 points with 2
    // stocked gives 2 + min(5, 4) = 6; with nothing stocked the turn after that falls back to
    // min(7, 4) = 4.
    return stock + std::min(points + 1, kMaxPoints);
}

// Only attack points beyond the target's defence count, each worth one base hit. The base is
// limited to the health left before it is multiplied, so the result can still exceed the health:
// hit 80, hp 50, 3 attack against 1 defence gives 50 * 2 = 100. hit() turns such a surplus into
// exactly 0 health. Equal or stronger defence gives 0, which hit() shows as a block.
int FightDragon_2::strikeDamage(int hit, int hp, int attackPoints, int defencePoints) {
    const int base = std::min(hit, hp);
    const int k = attackPoints - defencePoints;
    if (k <= 0 || base <= 0) return 0;
    return base * k;
}

// Splits the points with two random numbers, in the order attack, defence, stock. Attack gets at
// least 1, and defence at least 1 if anything is left. With 5 points, r1 = 7 and r2 = 4, attack is
// 7 % 5 + 1 = 3, defence is 4 % 2 + 1 = 1 and the last point goes to stock. With the random
// numbers as arguments the result is repeatable for given input.
FightDragon_2::OpponentChoice FightDragon_2::opponentChoice(int points, uint32_t r1, uint32_t r2) {
    OpponentChoice choice;
    if (points < 1) return choice;
    choice.attack = static_cast<int>(r1 % static_cast<uint32_t>(points)) + 1;
    const int rest = points - choice.attack;
    if (rest >= 1) {
        choice.defence = static_cast<int>(r2 % static_cast<uint32_t>(rest)) + 1;
        const int rest2 = rest - choice.defence;
        // A remainder above the cap is lost: 8 points split 1 and 1 leave 6, of which 4 are
        // stocked.
        if (rest2 >= 1) choice.stock = std::min(rest2, kMaxStock);
    }
    return choice;
}

int FightDragon_2::hpPercent(int hp, int maxHp) {
    if (maxHp <= 0) return 0;
    // Widened before the multiplication so that large health values do not overflow an int. The
    // division drops the fraction: 199 of 200 gives 99, and 100 needs full health.
    return static_cast<int>(static_cast<long long>(hp) * 100 / maxHp);
}

// ---- Set-up -----------------------------------------------------------------------------------

FightDragon_2* FightDragon_2::create() {
    return engine::createWith<FightDragon_2>();
}

FightDragon_2::~FightDragon_2() = default;

// Prepares everything that does not need the HUD and ends with both dragons dropping in. The order
// matters: the battle id picks the opponent's rows, the rows give the stats, and loadFighter
// copies the starting health from the stats. The HUD waits for loadOthers at the end of the
// opponent's entry.
bool FightDragon_2::init() {
    if (!engine::Node::init()) return false;
    setName("FightDragon_2");
    GameApplication* app = GameApplication::sharedApplication();
    if (app) {
        app->currentPanelName = "FightDragon_2";
        if (app->currentHud) app->currentHud->updateUserInfo("FightDragon_2");
    }
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    engine::AudioEngine::getInstance()->playBackgroundMusic(kBattleMusic, true);

    const std::string key = app ? app->battleKey : "";
    mapId = mapIdOfKey(key);
    battleId = battleIdOfKey(key);

    setContentSize(win());
    // The scene swallows every touch of its own, so nothing under it hears one.
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListenersForTarget(this);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    listener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    ownedIndex = opponentIndex = -1;
    iconMode = 1;
    mayChoose = false;
    reserveIconMenus.clear();
    swapButtons.clear();

    loadBattleRows();
    const DBGoals* goal = tutorialGoal();
    // Only fight type 1 costs campaign energy, and not while the current tutorial goal is a fight
    // goal.
    if (fightType == 1 && (!goal || !Goal::isGoalFightType(goal))) {
        // The point spent and the refill clock restarted, together.
        db::runStep([] {
            CampaignEnergy::setEnergyTime(GameApplication::getTime());
            CampaignEnergy::setEnergyAmount(CampaignEnergy::getEnergyAmount() - 1);
        });
    }
    reportGoal(101);

    hudBuilt = false;
    loadOwnedData();
    loadOpponentData();

    fightLayer = engine::Node::create();
    addChild(fightLayer, 0);
    loadBackGround();
    loadFighter();

    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(
        "FightDragon_" + std::to_string(battleId) + "_StartFight", "StartFight", key, 0);
    return true;
}

// Null means that no tutorial step restricts the player. Callers fetch the goal each time instead
// of keeping it, since a reported goal may change which one is current.
const DBGoals* FightDragon_2::tutorialGoal() const {
    Goal* goal = Goal::sharedManager();
    if (!goal || goal->tutorialGoals.empty()) return nullptr;
    return goal->currentTutorialGoal();
}

void FightDragon_2::reportGoal(int type) {
    Goal::checkGoalCompletion(type, std::to_string(battleId), 1);
}

void FightDragon_2::loadOwnedData() {
    ownedTeam = DBMyFighter::teamMemberOwned(fightType);
    // Ordered before the lists below are filled: they run parallel to the team, and one index must
    // mean the same dragon in all of them and in ownedHp.
    DBMyFighter::setOrderFighterList(ownedTeam, fightType);
    ownedProducts.clear();
    ownedRecords.clear();
    ownedAttributes.clear();
    ownedStats.clear();
    for (const auto& fighter : ownedTeam) {
        ownedProducts.push_back(DBProduct::getProductInfo(fighter->productid));
        ownedRecords.push_back(DBMyProduct::create(fighter->my_productid));
        ownedAttributes.push_back(DBFighterAttributes::create(fighter->productid));
        ownedStats.push_back(FighterCalAttributes::create(fighter->my_fighterid));
    }
}

void FightDragon_2::loadOpponentData() {
    opponentTeam.clear();
    for (auto& row : DBMyFighter::teamMemberBattleid(2, battleId))
        opponentTeam.push_back(std::shared_ptr<DBMyFighter>(std::move(row)));
    DBMyFighter::setOrderFighterList(opponentTeam, fightType);
    opponentProducts.clear();
    opponentAttributes.clear();
    opponentStats.clear();
    for (const auto& fighter : opponentTeam) {
        opponentProducts.push_back(DBProduct::getProductInfo(fighter->productid));
        opponentAttributes.push_back(DBFighterAttributes::create(fighter->productid));
        opponentStats.push_back(FighterCalAttributes::create(fighter->my_fighterid));
    }
}

void FightDragon_2::loadBackGround() {
    const std::string id = fightType == 1101 ? "1" : std::to_string(mapId);
    stageBackground = sprite("StageBackground/battle-stage-background-" + id + ".png");
    const engine::Size& size = stageBackground->getContentSize();
    if (size.width > 0 && size.height > 0)
        stageBackground->setScale(win().width / size.width, win().height / size.height);
    stageBackground->setPosition(engine::Vec2(win().width / 2, win().height / 2));
    fightLayer->addChild(stageBackground);
}

// Home place of a side: 280 scaled units right of the centre for side 2, left of it otherwise, and
// 100 below. moveBack returns a striker to it, so the two dragons stand 560 units apart between
// blows.
engine::Vec2 FightDragon_2::getFighterPosition(int side) const {
    const float dx = side == 2 ? 280 * s() : -280 * s();
    return engine::Vec2(win().width / 2 + dx, win().height / 2 - 100 * s());
}

// Starts every fighter at the full health in its stats. From here on ownedHp and opponentHp hold
// the current values, while the hp in the stats serves as the maximum for the bars. With an empty
// player team loadOwnedFighter ends the fight at once, and the opponent's entry then builds no
// HUD.
void FightDragon_2::loadFighter() {
    ownedHp.clear();
    opponentHp.clear();
    for (const auto& stats : ownedStats)
        ownedHp.push_back(stats->hp);
    for (const auto& stats : opponentStats)
        opponentHp.push_back(stats->hp);
    ownedIndex = 0;
    opponentIndex = 0;
    loadOwnedFighter();
    loadOpponentFighter();
}

// The number is stored even without an actor, because setDragonAnimation reads it at the end of an
// animation to choose the next one, and loadOthers replays it.
void FightDragon_2::startOwned(int animation) {
    ownedAnimationNumber = animation;
    if (ownedActor) ownedActor->startAnimation(ownedIndex, animation, false);
}

void FightDragon_2::startOpponent(int animation) {
    opponentAnimationNumber = animation;
    if (opponentActor) opponentActor->startAnimation(opponentIndex, animation, false);
}

// Replaces the dragon on stage with the one at ownedIndex. Holder and actor are dropped together,
// since the actor is the holder's child. It serves the first entry, the replacement of a fallen
// dragon and the swap; the caller sets ownedIndex first and refreshes bars and icons after the
// entry.
void FightDragon_2::loadOwnedFighter() {
    if (ownedHolder) {
        ownedHolder->removeFromParentAndCleanup(true);
        ownedHolder = nullptr;
        ownedActor = nullptr;
    }
    if (ownedIndex < 0 || static_cast<size_t>(ownedIndex) >= ownedTeam.size()) {
        // No fighter of the player's is left: the fight is lost.
        for (size_t i = 0; i < opponentTeam.size(); ++i)
            if (opponentActor) opponentActor->startAnimation(static_cast<int>(i), 3, false);
        opponentAnimationNumber = 3;
        fightOver = true;
        if (FightWinLoosePanel* panel = FightWinLoosePanel::createWithFightDragon_2(this, 0))
            addChild(panel, 1000);
        return;
    }
    const size_t i = static_cast<size_t>(ownedIndex);
    ownedAnimationNumber = 5;
    ownedHolder = engine::Node::create();
    const DBProduct* product = ownedProducts[i].get();
    const float scale = 2 * SpineObject::getScaleValue(product, Objects::getAgeValue(ownedRecords[i].get()));
    ownedActor = SpineObject::create(product, ownedRecords[i].get(), scale);
    ownedHolder->addChild(ownedActor);
    ownedActor->addShadow();
    // Mirrored so that it faces the opponent, who is drawn unmirrored on the right.
    ownedActor->setScale(-1, 1);
    ownedActor->startAnimation(ownedIndex, 5, false);
    const engine::Vec2 home = getFighterPosition(1);
    ownedHolder->setPosition(engine::Vec2(home.x, home.y + win().height));
    fightLayer->addChild(ownedHolder, 10);
    SpineObject* actor = ownedActor;
    // The completion callback keeps the dragon moving, as setDragonAnimation starts the follow-up
    // each time. The actor is captured so that a callback from a dragon already replaced can be
    // told from one of the current dragon.
    if (actor->skeleton)
        actor->skeleton->setCompleteListener(
            [this, actor](skeleton::TrackEntry* e) { setDragonAnimation(actor, e->getTrackIndex()); });
    ownedHolder->runAction(engine::MoveTo::create(kEntryTime, home));
}

// Counterpart of loadOwnedFighter, but an index past the team simply leaves the stage empty,
// because a win is declared in setWinLoose.
void FightDragon_2::loadOpponentFighter() {
    if (opponentHolder) {
        opponentHolder->removeFromParentAndCleanup(true);
        opponentHolder = nullptr;
        opponentActor = nullptr;
    }
    if (opponentIndex < 0 || static_cast<size_t>(opponentIndex) >= opponentTeam.size()) return;
    const size_t i = static_cast<size_t>(opponentIndex);
    opponentAnimationNumber = 5;
    opponentHolder = engine::Node::create();
    // Age comes from the level alone. Age 0 is raised to 1, so an opponent is never shown at age
    // 0.
    int age = Objects::getAgeValue(opponentTeam[i]->fighter_level);
    if (age == 0) age = 1;
    const DBProduct* product = opponentProducts[i].get();
    opponentActor = SpineObject::create(product, age, true, 2 * SpineObject::getScaleValue(product, age));
    opponentHolder->addChild(opponentActor);
    opponentActor->addShadow();
    opponentActor->setScale(1, 1);
    opponentActor->startAnimation(opponentIndex, 5, false);
    const engine::Vec2 home = getFighterPosition(2);
    opponentHolder->setPosition(engine::Vec2(home.x, home.y + win().height));
    fightLayer->addChild(opponentHolder, 10);
    SpineObject* actor = opponentActor;
    if (actor->skeleton)
        actor->skeleton->setCompleteListener(
            [this, actor](skeleton::TrackEntry* e) { setDragonAnimation(actor, e->getTrackIndex()); });
    opponentHolder->runAction(engine::Sequence::create(engine::MoveTo::create(kEntryTime, home),
                                                       engine::DelayTime::create(0.1f),
                                                       engine::CallFunc::create([this] { loadOthers(); })));
}

// Runs after each opponent entry, but builds the HUD and the turn state only the first time; later
// entries must not reset the points. The HUD comes before updateFightOption, which writes into its
// labels, and mayChoose opens the controls once they exist.
void FightDragon_2::loadOthers() {
    if (fightOver) return;
    if (!hudBuilt) {
        loadFightHud();
        loadFightOption();
        updateFightOption();
        mayChoose = true;
        loadTutorial();
        hudBuilt = true;
    }
    if (ownedActor) ownedActor->startAnimation(ownedIndex, ownedAnimationNumber, false);
    if (opponentActor) opponentActor->startAnimation(opponentIndex, opponentAnimationNumber, false);
}

// Opening state: the player moves first with 1 point, the opponent follows with 2. Outside the
// tutorial and without stock, the player's turns then have 1, 2, 3, 4, 4 points and the opponent's
// 2, 3, 4, 4.
void FightDragon_2::loadFightOption() {
    ownedPoints = 1;
    opponentPoints = 2;
    ownedAttackPoints = ownedDefencePoints = ownedStockPoints = ownedSwapCount = 0;
    opponentAttackPoints = opponentDefencePoints = opponentStockPoints = 0;
    turn = 1;
}

// The icons must come before the health blocks: loading them stores the big icon sizes by which
// buildHpBlock places its bars. All parts go into hudLayer, so it is created first.
void FightDragon_2::loadFightHud() {
    hudLayer = engine::Node::create();
    addChild(hudLayer, 1);
    swapSpacing = engine::Size(60 * s(), 60 * s());
    loadOwnedFighterIcon();
    loadOpponentFighterIcon();
    loadOwnedProgressBar();
    loadOpponentProgressBar();
    loadOwnedFightButtons();
    loadOwnedSelectedFightSButtons();
    loadOpponentFightButtons();
    choosingPanel->setVisible(true);
    chosenPanel->setVisible(false);
    if (faceOff) {
        faceOff->removeFromParentAndCleanup(true);
        faceOff = nullptr;
    }
}

// Leaving the scene also restores the island music and goes back to where the fight was started
// from. During a tutorial nothing is reopened.
void FightDragon_2::removeFromParentAndCleanup(bool cleanup) {
    // Removal may drop the last reference, and members are still read after it; the retain keeps
    // the object alive until the release at the end.
    retain();
    engine::Node::removeFromParentAndCleanup(cleanup);
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    engine::AudioEngine::getInstance()->playBackgroundMusic(kIslandMusic, true);
    if (!tutorialGoal()) {
        GameApplication* app = GameApplication::sharedApplication();
        Challenge* challenge = nullptr;
        // With a first id of 2003 the second id is an index into challengeObjects, and it is
        // range-checked before use.
        if (app && app->selectedObjectIds.size() >= 2 && app->selectedObjectIds[0] == 2003) {
            const int index = app->selectedObjectIds[1];
            if (index >= 0 && static_cast<size_t>(index) < app->challengeObjects.size())
                challenge = app->challengeObjects[static_cast<size_t>(index)];
        }
        // A fight that ended in the results panel goes back the results panel's way; the
        // challenge panels come back here only for a fight left without results.
        GameHud* hud = app && !fightOver ? app->currentHud : nullptr;
        // hud is null after a finished fight, so the challenge branches are skipped then, but
        // fight type 1 still stores its map id.
        if (fightType == 1002 && challenge && hud) {
            if (Challenge2* panel = Challenge2::create(challenge)) hud->addChild(panel, 2);
        } else if (fightType == 1001 && challenge && hud) {
            if (Challenge1MapList* strip = Challenge1MapList::create(challenge)) hud->addChild(strip, 2);
        } else if (fightType == 1 && app)
            app->selectedMapId = mapId;
    }
    release();
}

void FightDragon_2::loadCrossButton() {
    engine::MenuItemSprite* button = StorePanel::createButton(GlobalConstants::StorePath + "btn-cross.png");
    button->setScale(s());
    button->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    const engine::Size size = scaledSize(button);
    button->setPosition(engine::Vec2(safe().size.width / 2 - 5 * s() - size.width / 2,
                                     win().height / 2 - 5 * s() - size.height / 2));
    quitMenu = engine::Menu::create(button);
    quitMenu->setPosition(engine::Vec2(win().width / 2, win().height / 2));
    if (hudLayer) hudLayer->addChild(quitMenu, 1);
}

void FightDragon_2::crossCallBack(engine::Ref*) {
    const DBGoals* goal = tutorialGoal();
    if (goal && Goal::isGoalFightType(goal)) return;
    askQuit(this);
}

// Only button 1 of alert 1 leaves the fight; any other answer lets it go on. fightOver is not set
// here, so an abandoned challenge fight takes the way back to its challenge panel.
void FightDragon_2::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag == 1 && buttonIndex == 1) removeFromParentAndCleanup(true);
}

// Ends the fight without a blow: 1 or more wins, anything lower loses. The beaten side's health is
// emptied first so that bars and lists agree with the result. A call after the end does nothing.
void FightDragon_2::endFight(int result) {
    if (fightOver) return;
    std::vector<int>& beaten = result >= 1 ? opponentHp : ownedHp;
    std::fill(beaten.begin(), beaten.end(), 0);
    if (hudBuilt) updateProgressBar();
    loadWinloosePanel(result >= 1);
}

// ---- Points -----------------------------------------------------------------------------------

namespace {

// A point button, its normal and selected images by its kind.
engine::MenuItemSprite* pointButton(const std::string& kind, bool selectedOnly, float scale, int tag) {
    const std::string normal = kBattle + "fight-" + kind + (selectedOnly ? "-selected.png" : "-normal.png");
    const std::string selected = kBattle + "fight-" + kind + "-selected.png";
    engine::MenuItemSprite* button = StorePanel::createButton(normal, selected);
    button->setScale(scale);
    button->setTag(tag);
    return button;
}

}  // namespace

// Builds the row the player taps while choosing. The tags 1 for attack, 2 for defence and 3 for
// stock are what ownedFightCallBack goes by, so they must stay in step with it. The labels hold
// placeholders until updateFightOption fills them.
void FightDragon_2::loadOwnedFightButtons() {
    if (choosingPanel) choosingPanel->removeFromParentAndCleanup(true);
    choosingPanel = engine::Node::create();
    hudLayer->addChild(choosingPanel, 3);
    engine::Sprite* info = sprite("turn-info.png");
    info->setScale(s());
    info->setPosition(engine::Vec2(safe().origin.x + scaledSize(info).width / 2 + 5 * s(), 170 * s()));
    choosingPanel->addChild(info);
    const engine::Size infoSize = info->getContentSize();
    remainingLabel = label("0", 30, engine::TextHAlignment::Center);
    remainingLabel->setName("lblRemainingPoints");
    remainingLabel->setPosition(engine::Vec2(infoSize.width / 2, infoSize.height / 2));
    info->addChild(remainingLabel);

    const char* kinds[3] = {"stock", "defence", "attack"};
    const int tags[3] = {3, 2, 1};
    engine::Label** counters[3] = {&stockLabel, &defenceLabel, &attackLabel};
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < 3; ++i) {
        engine::MenuItemSprite* button = pointButton(kinds[i], false, s(), tags[i]);
        button->setName(std::string("btnFight_") + kinds[i]);
        button->setCallback([this](engine::Ref* sender) { ownedFightCallBack(sender); });
        const engine::Size size = button->getContentSize();
        engine::Sprite* counter = sprite(std::string("fight-") + kinds[i] + "-info.png");
        const float gap = tags[i] == 1 ? 75 : 25;
        counter->setPosition(engine::Vec2(size.width + gap, size.height / 2));
        button->addChild(counter);
        const engine::Size csize = counter->getContentSize();
        *counters[i] = label("0/0", 25, engine::TextHAlignment::Center);
        (*counters[i])->setPosition(engine::Vec2(tags[i] == 1 ? 30 : csize.width / 2, csize.height / 2));
        counter->addChild(*counters[i]);
        if (tags[i] == 1) {
            engine::Sprite* icon = sprite("icon-attack.png");
            icon->setPosition(engine::Vec2(csize.width / 2 - 25, csize.height / 2));
            counter->addChild(icon);
            // The count ends just left of the icon: centred at 30 it would sit under the icon.
            (*counters[i])->setAnchorPoint(engine::Vec2(1, 0.5f));
            (*counters[i])
                ->setPosition(engine::Vec2(icon->getPositionX() - icon->getContentSize().width / 2 - 2,
                                           csize.height / 2));
            previewLabel = label("0 > 22", 20, engine::TextHAlignment::Left);
            previewLabel->setDimensions(csize.width, csize.height);
            previewLabel->setPosition(engine::Vec2(csize.width - 5, csize.height / 2));
            counter->addChild(previewLabel);
        }
        items.push_back(button);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(75 * s());
    menu->setPosition(engine::Vec2(safe().origin.x + 240 * s(), scaledSize(items[2]).height / 2 + 20 * s()));
    choosingPanel->addChild(menu);
}

// Smaller row shown in place of choosingPanel while a blow plays. Its buttons have empty
// callbacks, so taps on them spend nothing.
void FightDragon_2::loadOwnedSelectedFightSButtons() {
    if (chosenPanel) chosenPanel->removeFromParentAndCleanup(true);
    chosenPanel = engine::Node::create();
    hudLayer->addChild(chosenPanel, 3);
    engine::Sprite* info = sprite("turn-info.png");
    info->setScale(s());
    info->setPosition(engine::Vec2(safe().origin.x + scaledSize(info).width / 2 + 5 * s(), 140 * s()));
    chosenPanel->addChild(info);
    chosenRemainingLabel = label("0", 30, engine::TextHAlignment::Center);
    chosenRemainingLabel->setPosition(
        engine::Vec2(info->getContentSize().width / 2, info->getContentSize().height / 2));
    info->addChild(chosenRemainingLabel);
    const char* kinds[3] = {"stock", "defence", "attack"};
    const int tags[3] = {3, 2, 1};
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < 3; ++i) {
        engine::MenuItemSprite* button = pointButton(kinds[i], true, 0.7f * s(), tags[i]);
        button->setCallback([](engine::Ref*) {});
        items.push_back(button);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(5 * s());
    menu->setPosition(engine::Vec2(safe().origin.x + 130 * s(), scaledSize(items[0]).height / 2 + 20 * s()));
    chosenPanel->addChild(menu);
}

void FightDragon_2::loadOpponentFightButtons() {
    if (opponentPanel) opponentPanel->removeFromParentAndCleanup(true);
    opponentPanel = engine::Node::create();
    hudLayer->addChild(opponentPanel, 3);
    engine::Sprite* info = sprite("turn-info.png");
    info->setScale(s());
    info->setPosition(engine::Vec2(safe().getMaxX() - scaledSize(info).width / 2 - 5 * s(), 130 * s()));
    opponentPanel->addChild(info);
    opponentPointsLabel = label("0", 30, engine::TextHAlignment::Center);
    opponentPointsLabel->setPosition(
        engine::Vec2(info->getContentSize().width / 2, info->getContentSize().height / 2));
    info->addChild(opponentPointsLabel);
    const char* kinds[3] = {"attack", "defence", "stock"};
    const int tags[3] = {1, 2, 3};
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < 3; ++i) {
        engine::MenuItemSprite* button = pointButton(kinds[i], true, 0.7f * s(), tags[i]);
        button->setCallback([](engine::Ref*) {});
        engine::Label* counter = label("", 25, engine::TextHAlignment::Center);
        counter->setPosition(
            engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        button->addChild(counter);
        opponentCounterLabels[i] = counter;
        items.push_back(button);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(5 * s());
    menu->setPosition(engine::Vec2(safe().getMaxX() - 130 * s(), scaledSize(items[0]).height / 2 + 20 * s()));
    opponentPanel->addChild(menu);
}

// Spends one point per tap. Taps count only in the player's turn, outside swap mode and while no
// blow runs. The tap that uses up the points starts the blow, or without attack points goes
// straight to fightCompleted. With 2 points, attack then defence strikes once after the second
// tap.
void FightDragon_2::ownedFightCallBack(engine::Ref* sender) {
    if (!mayChoose || iconMode == 2 || turn != 1 || fightOver) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    const int tag = node ? node->getTag() : 0;
    if (const DBGoals* goal = tutorialGoal()) {
        const int type = goal->goal_type;
        // A running tutorial lets through only what its goal asks for: 104 any button, 106 attack,
        // 107 defence. Under other goal types, such as 108 for the swap, no point can be spent
        // here.
        const bool admitted = type == 104 || (type == 106 && tag == 1) || (type == 107 && tag == 2);
        if (!admitted) return;
    }
    // Taken before the tap, so the tap itself makes it used + 1 below. A swap counts as a spent
    // point.
    const int used = ownedAttackPoints + ownedDefencePoints + ownedStockPoints + ownedSwapCount;
    if (used >= ownedPoints) return;
    if (tag == 3) {
        // Counts up to kMaxStock and stays there: 2 becomes 3, 3 becomes 4, 4 stays 4.
        ownedStockPoints = ownedStockPoints >= 3 ? kMaxStock : ownedStockPoints + 1;
    } else if (tag == 2) {
        ++ownedDefencePoints;
        reportGoal(107);
    } else if (tag == 1) {
        ++ownedAttackPoints;
        reportGoal(106);
    }
    updateFightOption();
    if (used + 1 < ownedPoints) {
        loadTutorial();
        return;
    }
    if (tutorialLayer) tutorialLayer->setVisible(false);
    mayChoose = false;
    if (ownedAttackPoints > 0)
        fight(1);
    else
        fightCompleted();
}

// Does nothing without a HUD. In the opponent's turn the remaining count shows 0, because
// ownedPoints already holds the player's points for the next turn by then.
void FightDragon_2::updateFightOption() {
    if (!hudLayer) return;
    const int used = ownedAttackPoints + ownedDefencePoints + ownedStockPoints + ownedSwapCount;
    const std::string remaining = turn == 1 ? std::to_string(ownedPoints - used) : "0";
    if (remainingLabel) remainingLabel->setString(remaining);
    if (chosenRemainingLabel) chosenRemainingLabel->setString(remaining);
    if (stockLabel) stockLabel->setString(std::to_string(ownedStockPoints));
    if (defenceLabel) defenceLabel->setString(std::to_string(ownedDefencePoints));
    if (attackLabel) attackLabel->setString(std::to_string(ownedAttackPoints));
    if (previewLabel) {
        const int a = ownedIndex >= 0 && static_cast<size_t>(ownedIndex) < ownedStats.size()
                          ? ownedStats[static_cast<size_t>(ownedIndex)]->attack
                          : 0;
        // The dragon's attack times the chosen points, now and with one more, before any defence
        // or power: attack 22 with 1 point gives 22 > 44.
        previewLabel->setString(std::to_string(a * ownedAttackPoints) + " > " +
                                std::to_string(a * (ownedAttackPoints + 1)));
    }
    if (opponentPointsLabel) opponentPointsLabel->setString(std::to_string(opponentPoints));
    for (engine::Label* counter : opponentCounterLabels)
        if (counter) counter->setString("");
}

// Must run after resetOwnedFight, which clears opponentDefencePoints; the defence chosen here has
// to last through the player's next turn. In a tutorial fight the opponent attacks with exactly 1
// point. Under any other tutorial goal it keeps the zeros left by the resets and so passes its
// turn.
void FightDragon_2::setOpponentFightOption() {
    if (const DBGoals* goal = tutorialGoal()) {
        if (Goal::isGoalFightType(goal)) {
            opponentPoints = 1;
            opponentAttackPoints = 1;
        }
        return;
    }
    const uint32_t r1 = engine::arc4random();
    const uint32_t r2 = engine::arc4random();
    const OpponentChoice choice = opponentChoice(opponentPoints, r1, r2);
    opponentAttackPoints = choice.attack;
    if (choice.defence > 0) opponentDefencePoints = choice.defence;
    if (choice.stock > 0) opponentStockPoints = choice.stock;
}

// Called when the player's turn ends. It keeps ownedDefencePoints, since they have to meet the
// coming attack, and drops the opponent's defence, which has served. The next turn's points are
// worked out first, while the stock is still there.
void FightDragon_2::resetOwnedFight() {
    ownedPoints = nextTurnPoints(ownedPoints, ownedStockPoints);
    ownedAttackPoints = ownedStockPoints = ownedSwapCount = 0;
    opponentDefencePoints = 0;
    updateFightOption();
    // Open already, but turn is 2 by now, so taps are still refused until the opponent has
    // finished.
    mayChoose = true;
}

// The mirror of resetOwnedFight at the end of the opponent's turn: its defence stays for the
// player's attack, and the player's defence ends.
void FightDragon_2::resetOpponentFight() {
    opponentPoints = nextTurnPoints(opponentPoints, opponentStockPoints);
    opponentAttackPoints = opponentStockPoints = 0;
    ownedDefencePoints = 0;
    updateFightOption();
    mayChoose = true;
}

// The order is binding. turn changes first because the labels and runFight read it, the reset
// clears the old defence, and only then does the opponent choose anew and strike.
void FightDragon_2::ownedFightCompleted() {
    turn = 2;
    resetOwnedFight();
    setOpponentFightOption();
    runFight();
}

// turn is set before the reset so that the remaining count shows the player's new points. From
// here the game waits for a tap.
void FightDragon_2::opponentFightCompleted() {
    turn = 1;
    resetOpponentFight();
    if (tutorialLayer) tutorialLayer->setVisible(true);
    loadTutorial();
}

// A side without attack points does not walk up; its turn goes straight to fightCompleted.
void FightDragon_2::runFight() {
    if (turn == 1) {
        if (ownedAttackPoints > 0)
            fight(1);
        else
            fightCompleted();
    } else {
        if (opponentAttackPoints > 0)
            fight(2);
        else
            fightCompleted();
    }
}

// Swaps the choosing row for the small one and shows the two numbers that decide the blow: attack
// on the striker's side, defence on the target's, with the player on the left. With 3 against 1
// the hit counts twice in strikeDamage.
void FightDragon_2::setFightOptionDuringFight() {
    if (!hudLayer) return;
    choosingPanel->setVisible(false);
    chosenPanel->setVisible(true);
    if (faceOff) faceOff->removeFromParentAndCleanup(true);
    faceOff = engine::Node::create();
    faceOff->setName("faceOff");
    hudLayer->addChild(faceOff, 4);
    struct Side {
        const char* image;
        int value;
    };
    const Side left = turn == 1 ? Side{"fight-attack-normal.png", ownedAttackPoints}
                                : Side{"fight-defence-normal.png", ownedDefencePoints};
    const Side right = turn == 1 ? Side{"fight-defence-normal.png", opponentDefencePoints}
                                 : Side{"fight-attack-normal.png", opponentAttackPoints};
    const Side sides[2] = {left, right};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* image = sprite(sides[i].image);
        image->setScale(s());
        const engine::Vec2 at(win().width / 2 + (i == 0 ? -100 : 100) * s(), 80 * s());
        image->setPosition(at);
        faceOff->addChild(image);
        const engine::Size size = scaledSize(image);
        engine::Label* value =
            label(std::to_string(sides[i].value), 25 * s(), engine::TextHAlignment::Center);
        value->setPosition(engine::Vec2(at.x + size.width / 2 - 5 * s(), at.y + size.height / 2 - 5 * s()));
        faceOff->addChild(value, 1);
    }
}

void FightDragon_2::resetFightOptionDuringFight() {
    if (!hudLayer) return;
    choosingPanel->setVisible(true);
    chosenPanel->setVisible(false);
    if (faceOff) {
        faceOff->removeFromParentAndCleanup(true);
        faceOff = nullptr;
    }
}

// ---- Attacks ----------------------------------------------------------------------------------

// Side 1 is the player's, side 2 the opponent's.
int FightDragon_2::otherSide(int side) {
    return side == 1 ? 2 : 1;
}

engine::Node* FightDragon_2::holderOf(int side) const {
    return side == 1 ? ownedHolder : opponentHolder;
}

SpineObject* FightDragon_2::actorOf(int side) const {
    return side == 1 ? ownedActor : opponentActor;
}

void FightDragon_2::startSide(int side, int animation) {
    if (side == 1)
        startOwned(animation);
    else
        startOpponent(animation);
}

// The side's fighter draws one of its powers and walks up to the other side's.
void FightDragon_2::fight(int side) {
    if (fightOver || !ownedHolder || !opponentHolder) return;
    if (side == 2 && !opponentsTurnText && hudLayer) {
        opponentsTurnText = sprite("text-opponents-turn.png");
        opponentsTurnText->setName("imgOpponentsTurn");
        opponentsTurnText->setScale(s());
        opponentsTurnText->setPosition(
            engine::Vec2(win().width / 2 + 210 * s(), win().height / 2 + 140 * s()));
        hudLayer->addChild(opponentsTurnText, 10);
    }
    setFightOptionDuringFight();
    auto& powers = side == 1 ? ownedPowers : opponentPowers;
    const auto& team = side == 1 ? ownedTeam : opponentTeam;
    // The list is fetched for each attack, as the dragon on stage may have changed. An empty list
    // gives powerIndex 0, which is out of range for it, so powerAnimation goes straight to hit,
    // and hit finds no power and shows a block.
    powers = DBPowerInfo::powerListForProduct(
        team[static_cast<size_t>(side == 1 ? ownedIndex : opponentIndex)]->productid);
    powerIndex = powers.empty() ? 0 : static_cast<int>(engine::arc4random() % powers.size());
    // The striker stops 120 scaled units short of its target, on its own side of it.
    const engine::Vec2 target =
        holderOf(otherSide(side))->getPosition() + engine::Vec2((side == 1 ? -120 : 120) * s(), 0);
    holderOf(side)->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.3f, target), engine::DelayTime::create(0.1f),
                                 engine::CallFunc::create([this, side] { strikeAnimation(side); })));
}

// The attacker strikes and its target reels; the opponent's blow sounds before its power shows.
void FightDragon_2::strikeAnimation(int side) {
    startSide(side, 6);
    startSide(otherSide(side), 7);
    if (side == 2) engine::AudioEngine::getInstance()->playEffect(kHitSound, false, 1, 0, 1);
    powerAnimation(side);
    if (side == 1) engine::AudioEngine::getInstance()->playEffect(kHitSound, false, 1, 0, 1);
}

// The drawn power's effect plays over the target; its end is the blow. Without a power the blow
// lands at once.
void FightDragon_2::powerAnimation(int side) {
    const auto& powers = side == 1 ? ownedPowers : opponentPowers;
    if (powerIndex < 0 || static_cast<size_t>(powerIndex) >= powers.size()) {
        hit(side);
        return;
    }
    SpineObject* effect = SpineObject::create(
        kPowerEffect + std::to_string(powers[static_cast<size_t>(powerIndex)]->powerid), 0.2f);
    (side == 1 ? ownedPowerEffect : opponentPowerEffect) = effect;
    effect->setPosition(holderOf(otherSide(side))->getPosition());
    fightLayer->addChild(effect, 40);
    effect->startAnimation(0, 9, false);
    if (effect->skeleton)
        effect->skeleton->setCompleteListener(
            [this, effect](skeleton::TrackEntry* e) { setDragonAnimation(effect, e->getTrackIndex()); });
}

// Receives the end of the dragons' animations and of the power effects. An effect's end lands the
// blow; a dragon's end starts its next animation, so it does not freeze. A callback from a dragon
// that has been replaced matches neither actor and is ignored.
void FightDragon_2::setDragonAnimation(SpineObject* actor, int) {
    // The end of a power's effect is its blow.
    for (int side : {1, 2}) {
        SpineObject*& effect = side == 1 ? ownedPowerEffect : opponentPowerEffect;
        if (actor != effect) continue;
        // Emptied before the blow, so a second completion of the same effect cannot strike again.
        effect = nullptr;
        hit(side);
        actor->removeSpineObject();
        return;
    }
    // 3, the winner's animation, and 5 repeat themselves; a strike or a reel, 6 or 7, falls back
    // to 5.
    auto follow = [](int number) { return number == 3 || number == 5 ? number : 5; };
    if (actor == ownedActor) {
        const int n = ownedAnimationNumber;
        if (n == 3 || n == 5 || n == 6 || n == 7 || n == 8) startOwned(follow(n));
    } else if (actor == opponentActor) {
        const int n = opponentAnimationNumber;
        if (n == 3 || n == 5 || n == 6 || n == 7 || n == 8) startOpponent(follow(n));
    }
}

void FightDragon_2::showBlockText(bool overOpponent) {
    removeBlockText();
    if (!hudLayer) return;
    blockText = sprite("text-block.png");
    blockText->setName("imgBlock");
    blockText->setScale(s());
    blockText->setPosition(
        engine::Vec2(win().width / 2 + (overOpponent ? 210 : -210) * s(), win().height / 2));
    hudLayer->addChild(blockText, 10);
}

void FightDragon_2::removeBlockText() {
    if (blockText) {
        blockText->removeFromParentAndCleanup(true);
        blockText = nullptr;
    }
}

// The blow of the side's attacker: its attack points against the target's defence points; a
// blow that takes nothing shows the block over the target, a target left without health falls.
void FightDragon_2::hit(int side) {
    if (fightOver) return;
    const size_t o = static_cast<size_t>(ownedIndex), p = static_cast<size_t>(opponentIndex);
    const auto& powers = side == 1 ? ownedPowers : opponentPowers;
    const DBPowerInfo* power = static_cast<size_t>(powerIndex) < powers.size()
                                   ? powers[static_cast<size_t>(powerIndex)].get()
                                   : nullptr;
    int& targetHp = side == 1 ? opponentHp[p] : ownedHp[o];
    int damage = 0;
    if (power) {
        // hpMinusForFight gets the striker's side and gives the base hit; strikeDamage scales it
        // by attack less defence. A hit of 30 on 100 health with 3 attack against 1 defence takes
        // 60.
        auto calculation = FightCalculation::create(ownedStats[o].get(), opponentStats[p].get());
        damage = side == 1 ? strikeDamage(calculation->hpMinusForFight(1, power), targetHp, ownedAttackPoints,
                                          opponentDefencePoints)
                           : strikeDamage(calculation->hpMinusForFight(2, power), targetHp,
                                          opponentAttackPoints, ownedDefencePoints);
    }
    // Damage 0 comes from enough defence, a hit of 0 or less, or a missing power; all show as a
    // block.
    if (damage == 0) showBlockText(side == 1);
    // Health does not go below 0 here, and fightCompleted tests for exactly 0.
    targetHp = damage >= targetHp ? 0 : targetHp - damage;
    if (side == 1)
        updateOpponentProgressBar();
    else
        updateOwnedProgressBar();
    if (targetHp > 0) {
        moveBack(side);
    } else {
        const int fallen = otherSide(side);
        runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                           engine::CallFunc::create([this, fallen] { fall(fallen); })));
    }
}

namespace {

// The death effect at a fallen fighter's place; it stays in the fight layer.
void playDeath(engine::Node* layer, engine::Node* holder, std::function<void()> then) {
    SpineObject* death = SpineObject::create(kDeathEffect, 0.2f);
    death->setName("imgDeath");
    death->setPosition(holder->getPosition());
    layer->addChild(death, 40);
    death->startAnimation(0, 10, false);
    if (death->skeleton)
        death->skeleton->setCompleteListener([then](skeleton::TrackEntry*) {
            if (then) then();
        });
}

}  // namespace

// The side's fighter who was hit falls; then the other side's attacker walks back.
void FightDragon_2::fall(int side) {
    engine::Node* holder = holderOf(side);
    if (fightOver || !holder) return;
    // Paused and hidden, not removed: its position is still read for the death effect, and the
    // next loadOwnedFighter or loadOpponentFighter takes the holder away.
    if (SpineObject* actor = actorOf(side)) actor->pause();
    holder->setVisible(false);
    playDeath(fightLayer, holder, [this, side] { moveBack(otherSide(side)); });
}

// Brings the striker home, whether its target lives or has fallen; both ways meet here. 0.6 s
// later reset ends the blow.
void FightDragon_2::moveBack(int side) {
    engine::Node* holder = holderOf(side);
    if (fightOver || !holder) return;
    // Turned away for the walk home.
    if (SpineObject* actor = actorOf(side)) actor->setScale(side == 1 ? 1 : -1, 1);
    holder->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, getFighterPosition(side)),
                                               engine::DelayTime::create(0.1f),
                                               engine::CallFunc::create([this, side] { reset(side); })));
}

// Clears what the blow put on screen and restores facing and animation before fightCompleted,
// which may bring in a new dragon or start the opponent's blow at once.
void FightDragon_2::reset(int side) {
    removeBlockText();
    resetFightOptionDuringFight();
    if (SpineObject* actor = actorOf(side)) actor->setScale(side == 1 ? -1 : 1, 1);
    startSide(side, 5);
    if (side == 2 && opponentsTurnText) {
        opponentsTurnText->removeFromParentAndCleanup(true);
        opponentsTurnText = nullptr;
    }
    fightCompleted();
}

// Assumes the end and takes it back while both sides have somebody alive. The opponent's list
// alone decides between win and loss, which suffices because a blow takes health from one side
// only.
void FightDragon_2::setWinLoose() {
    fightOver = true;
    if (bothHaveLiving(ownedHp) && bothHaveLiving(opponentHp)) {
        fightOver = false;
        return;
    }
    loadWinloosePanel(!bothHaveLiving(opponentHp));
}

// Shared end for setWinLoose and endFight. The winner's dragon goes into animation 3, and with
// that number stored setDragonAnimation repeats it behind the panel.
void FightDragon_2::loadWinloosePanel(bool win) {
    fightOver = true;
    mayChoose = false;
    if (win) {
        for (size_t i = 0; i < ownedTeam.size(); ++i)
            if (ownedActor) ownedActor->startAnimation(static_cast<int>(i), 3, false);
        ownedAnimationNumber = 3;
    } else {
        for (size_t i = 0; i < opponentTeam.size(); ++i)
            if (opponentActor) opponentActor->startAnimation(static_cast<int>(i), 3, false);
        opponentAnimationNumber = 3;
    }
    if (FightWinLoosePanel* panel = FightWinLoosePanel::createWithFightDragon_2(this, win ? 1 : 0))
        addChild(panel, 1000);
}

// The junction of the turn: blows and turns without an attack both end here. A decided fight stops
// first; otherwise a fallen target is replaced before the turn passes on, and the replacement's
// Finish method passes it.
void FightDragon_2::fightCompleted() {
    if (fightOver) return;
    setWinLoose();
    if (fightOver) return;
    if (turn == 1) {
        if (opponentHp[static_cast<size_t>(opponentIndex)] == 0)
            selectNextOpponentFighter();
        else
            ownedFightCompleted();
    } else {
        if (ownedHp[static_cast<size_t>(ownedIndex)] == 0)
            selectNextOwnedFighter();
        else
            opponentFightCompleted();
    }
}

// setWinLoose has just found a living opponent, so the index is valid. The wait runs on
// fightLayer, which outlives the holders.
void FightDragon_2::selectNextOpponentFighter() {
    opponentIndex = lowestLiving(opponentHp);
    loadOpponentFighter();
    fightLayer->runAction(
        engine::Sequence::create(engine::DelayTime::create(kNextFighterWait),
                                 engine::CallFunc::create([this] { nextOpponentFighterFinish(); })));
}

void FightDragon_2::selectNextOwnedFighter() {
    ownedIndex = lowestLiving(ownedHp);
    loadOwnedFighter();
    // loadOwnedFighter ends the fight itself when the index is past the team; no turn may follow
    // then.
    if (fightOver) return;
    fightLayer->runAction(
        engine::Sequence::create(engine::DelayTime::create(kNextFighterWait),
                                 engine::CallFunc::create([this] { nextOwnedFighterFinish(); })));
}

// The bars read opponentIndex, so they show the newcomer only after this refresh. The points stay
// as they were, since they belong to the side and not to a dragon. Then the player's finished turn
// is closed, and the newcomer may strike at once.
void FightDragon_2::nextOpponentFighterFinish() {
    if (fightOver) return;
    updateOpponentProgressBar();
    loadOpponentFighterIcon();
    startOpponent(opponentAnimationNumber);
    ownedFightCompleted();
}

void FightDragon_2::nextOwnedFighterFinish() {
    if (fightOver) return;
    updateOwnedProgressBar();
    loadOwnedFighterIcon();
    startOwned(ownedAnimationNumber);
    opponentFightCompleted();
}

// ---- Hp blocks --------------------------------------------------------------------------------

FightDragon_2::HpBlock FightDragon_2::buildHpBlock(bool isPlayerSide) {
    // The two blocks mirror each other. The bar and its background are mirrored by a negative x
    // scale; labels are aligned and anchored to the other edge instead, so that the text stays
    // readable.
    HpBlock block;
    block.background = sprite("fight-dragon-2-progress-bar-background.png");
    block.background->setScale(isPlayerSide ? s() : -s(), s());
    const engine::Size size = block.background->getContentSize();
    const float w = size.width * s(), h = size.height * s();
    // The bar starts beside the big icon. The opponent's stored icon width is negative, hence the
    // absolute value.
    const float x = isPlayerSide ? safe().origin.x + ownedBigIconSize.width + w / 2 + 11 * s()
                                 : safe().getMaxX() - std::abs(opponentBigIconSize.width) - w / 2 - 11 * s();
    const float y = win().height - h / 2 - 10 * s();
    block.background->setPosition(engine::Vec2(x, y));
    hudLayer->addChild(block.background);

    engine::Sprite* barSprite = sprite("fight-dragon-2-progress-bar-hp.png");
    block.bar = engine::ProgressTimer::create(barSprite);
    block.bar->setType(engine::ProgressTimer::Type::Bar);
    // Both bars fill from their own left end; the opponent's is mirrored by its scale, so it
    // fills from its right end on screen and drains towards the right edge.
    block.bar->setMidpoint(engine::Vec2(0, 0));
    block.bar->setBarChangeRate(engine::Vec2(1, 0));
    block.bar->setScale(isPlayerSide ? s() : -s(), s());
    block.bar->setPosition(engine::Vec2(x + (isPlayerSide ? -5 : 5) * s(), y + 17 * s()));
    block.bar->setName(isPlayerSide ? "barOwnedHp" : "barOpponentHp");
    hudLayer->addChild(block.bar, 1);

    const float iconX = isPlayerSide ? x - w / 2 + 15 * s() : x + w / 2 - 15 * s();
    engine::Sprite* hpIcon = sprite("icon-health.png");
    hpIcon->setScale(s());
    hpIcon->setPosition(engine::Vec2(iconX, y + 17.5f * s()));
    hudLayer->addChild(hpIcon, 2);
    engine::Sprite* attackIcon = sprite("icon-attack.png");
    attackIcon->setScale(s());
    attackIcon->setPosition(engine::Vec2(iconX, y + 17.5f * s() - 32.5f * s()));
    hudLayer->addChild(attackIcon, 2);

    block.hp =
        label("0", 16 * s(), isPlayerSide ? engine::TextHAlignment::Left : engine::TextHAlignment::Right);
    // Each text box is as large as the bar and hangs by its outer edge, so a longer number grows
    // towards the centre of the screen.
    block.hp->setDimensions(w, h);
    block.hp->setAnchorPoint(isPlayerSide ? engine::Vec2(0, 0.5f) : engine::Vec2(1, 0.5f));
    block.hp->setPosition(engine::Vec2(
        iconX + (isPlayerSide ? 10 : -10) * s() + (isPlayerSide ? 1 : -1) * scaledSize(hpIcon).width / 2,
        hpIcon->getPosition().y));
    block.hp->setName(isPlayerSide ? "lblOwnedHp" : "lblOpponentHp");
    hudLayer->addChild(block.hp, 2);
    block.attack = label("0", 16 * s(), engine::TextHAlignment::Left);
    block.attack->setDimensions(w, h);
    block.attack->setAnchorPoint(isPlayerSide ? engine::Vec2(0, 0.5f) : engine::Vec2(1, 0.5f));
    block.attack->setPosition(engine::Vec2(block.hp->getPosition().x, attackIcon->getPosition().y));
    if (!isPlayerSide) block.attack->setHorizontalAlignment(engine::TextHAlignment::Right);
    hudLayer->addChild(block.attack, 2);
    return block;
}

// Does nothing while the HUD is unbuilt. Without stats the maximum is 0, for which hpPercent
// returns 0.
void FightDragon_2::updateHpBlock(HpBlock& block, int hp, const FighterCalAttributes* stats) {
    if (!block.bar) return;
    const int maxHp = stats ? stats->hp : 0;
    block.bar->setPercentage(static_cast<float>(hpPercent(hp, maxHp)));
    block.hp->setString(std::to_string(hp));
    block.attack->setString(std::to_string(stats ? stats->attack : 0));
}

void FightDragon_2::loadOwnedProgressBar() {
    ownedBlock = buildHpBlock(true);
    updateOwnedProgressBar();
}

void FightDragon_2::loadOpponentProgressBar() {
    opponentBlock = buildHpBlock(false);
    updateOpponentProgressBar();
}

void FightDragon_2::updateOwnedProgressBar() {
    if (ownedIndex < 0 || static_cast<size_t>(ownedIndex) >= ownedHp.size()) return;
    const size_t i = static_cast<size_t>(ownedIndex);
    updateHpBlock(ownedBlock, ownedHp[i], ownedStats[i].get());
}

void FightDragon_2::updateOpponentProgressBar() {
    if (opponentIndex < 0 || static_cast<size_t>(opponentIndex) >= opponentHp.size()) return;
    const size_t i = static_cast<size_t>(opponentIndex);
    updateHpBlock(opponentBlock, opponentHp[i], opponentStats[i].get());
}

void FightDragon_2::updateProgressBar() {
    updateOwnedProgressBar();
    updateOpponentProgressBar();
}

// ---- Icons and the swap -----------------------------------------------------------------------

engine::Menu* FightDragon_2::iconMenu(int index, bool isPlayerSide, bool big, float x, float y) {
    engine::MenuItemSprite* button = StorePanel::createButton(kBattle + "btn-fighter-icon.png");
    const float scale = big ? 1.4f * s() : s();
    // The opponent's button is mirrored as a whole, so whatever loadProductIconInfo puts on it is
    // mirrored too, and text has to be flipped back there.
    button->setScale(isPlayerSide ? scale : -scale, scale);
    button->setTag(index);
    if (isPlayerSide)
        button->setCallback([this](engine::Ref* sender) { ownedFighterIconCallBack(sender); });
    else
        button->setCallback([this](engine::Ref* sender) { opponentFighterIconCallBack(sender); });
    button->setName(std::string(isPlayerSide ? "btnOwnedFighter_" : "btnOpponentFighter_") +
                    std::to_string(index));
    engine::Menu* menu = engine::Menu::create(button);
    menu->setPosition(engine::Vec2(x, y));
    loadProductIconInfo(button, index, isPlayerSide);
    return menu;
}

void FightDragon_2::loadFighterIcon() {
    swapSpacing = engine::Size(60 * s(), 60 * s());
    loadOwnedFighterIcon();
    loadOpponentFighterIcon();
}

// Rebuilds the column from scratch. The menu lists are emptied first, since they point into the
// layer that is removed next; loadTutorial places its arrow by them.
void FightDragon_2::loadOwnedFighterIcon() {
    if (!hudLayer) return;
    reserveIconMenus.clear();
    swapButtons.clear();
    if (ownedIconLayer) ownedIconLayer->removeFromParentAndCleanup(true);
    ownedIconLayer = engine::Node::create();
    hudLayer->addChild(ownedIconLayer, 2);
    const bool swapMode = iconMode == 2;
    const float e = swapMode ? swapSpacing.height : 0;

    engine::Sprite* probe = sprite("btn-fighter-icon.png");
    const engine::Size icon = probe->getContentSize();
    ownedBigIconSize = engine::Size(icon.width * 1.4f * s(), icon.height * 1.4f * s());
    const float bigY = win().height - ownedBigIconSize.height / 2 - 10 * s();
    ownedIconLayer->addChild(
        iconMenu(ownedIndex, true, true, safe().origin.x + ownedBigIconSize.width / 2 + 10 * s(), bigY));
    const float w = icon.width * s(), h = icon.height * s();
    // Counts the rows drawn, not the team index, so skipping the dragon on stage leaves no gap.
    int j = 0;
    for (size_t k = 0; k < ownedTeam.size(); ++k) {
        const int i = static_cast<int>(k);
        if (i == ownedIndex) continue;
        const float x = safe().origin.x + w / 2 + 10 * s();
        // In swap mode the rows move 60 scaled units further apart to make room for a button below
        // each. With icons 80 high at scale 1 the step grows from 95 to 155, and the button sits
        // 40 + 30 + 5 = 75 below the icon's centre.
        const float y = bigY - ownedBigIconSize.height - 10 * s() - j * (h + 15 * s() + e);
        engine::Menu* menu = iconMenu(i, true, false, x, y);
        ownedIconLayer->addChild(menu, 1);
        // A fallen dragon gets a death mark, no swap button and no place in reserveIconMenus, so
        // it cannot be swapped in.
        if (ownedHp[k] > 0) {
            if (swapMode) {
                engine::MenuItemSprite* swap = StorePanel::createButton(kBattle + "btn-fighter-switch.png");
                swap->setScale(s());
                swap->setName("btnChangeFighter");
                swap->setTag(i);
                swap->setCallback([this](engine::Ref* sender) { chagneOwnedFighterIconCallBack(sender); });
                engine::Menu* swapMenu = engine::Menu::create(swap);
                swapMenu->setPosition(engine::Vec2(x, y - (h / 2 + e / 2 + 5 * s())));
                ownedIconLayer->addChild(swapMenu, 2);
                swapButtons.push_back(swapMenu);
            }
            reserveIconMenus.push_back(menu);
            if (swapMode && !menu->getChildren().empty())
                loadProductIconProgressBar(menu->getChildren().front(), i, true);
        } else {
            engine::Sprite* death = sprite("fighter-death.png");
            death->setScale(s());
            death->setPosition(engine::Vec2(x, y));
            ownedIconLayer->addChild(death, 2);
        }
        ++j;
    }
}

void FightDragon_2::loadOpponentFighterIcon() {
    if (!hudLayer) return;
    if (opponentIconLayer) opponentIconLayer->removeFromParentAndCleanup(true);
    opponentIconLayer = engine::Node::create();
    hudLayer->addChild(opponentIconLayer, 2);
    const bool swapMode = iconMode == 2;
    const float e = swapMode ? swapSpacing.height : 0;
    engine::Sprite* probe = sprite("btn-fighter-icon.png");
    const engine::Size icon = probe->getContentSize();
    // Stored with a negative width, like the mirrored button; code that needs a distance uses bigW
    // or the absolute value.
    opponentBigIconSize = engine::Size(-icon.width * 1.4f * s(), icon.height * 1.4f * s());
    const float bigW = icon.width * 1.4f * s();
    const float bigY = win().height - opponentBigIconSize.height / 2 - 10 * s();
    opponentIconLayer->addChild(
        iconMenu(opponentIndex, false, true, safe().getMaxX() - bigW / 2 - 10 * s(), bigY));
    const float w = icon.width * s(), h = icon.height * s();
    int j = 0;
    for (size_t k = 0; k < opponentTeam.size(); ++k) {
        const int i = static_cast<int>(k);
        if (i == opponentIndex) continue;
        const float x = safe().getMaxX() - w / 2 - 10 * s();
        const float y = bigY - opponentBigIconSize.height - 10 * s() - j * (h + 15 * s() + e);
        engine::Menu* menu = iconMenu(i, false, false, x, y);
        opponentIconLayer->addChild(menu, 1);
        if (opponentHp[k] > 0) {
            if (swapMode && !menu->getChildren().empty())
                loadProductIconProgressBar(menu->getChildren().front(), i, false);
        } else {
            engine::Sprite* death = sprite("fighter-death.png");
            death->setScale(s());
            death->setPosition(engine::Vec2(x, y));
            opponentIconLayer->addChild(death, 2);
        }
        ++j;
    }
}

// Draws portrait, level and element tab in the button's own coordinates; an index outside the team
// leaves the button bare. The player's level and portrait come from the product record, the
// opponent's from the level in the fighter row.
void FightDragon_2::loadProductIconInfo(engine::Node* icon, int index, bool isPlayerSide) {
    if (index < 0) return;
    const size_t i = static_cast<size_t>(index);
    const engine::Size size = icon->getContentSize();
    std::string portrait;
    int level = 0;
    const DBProduct* product = nullptr;
    if (isPlayerSide) {
        if (i >= ownedProducts.size()) return;
        product = ownedProducts[i].get();
        portrait = Objects::getIconName(product, ownedRecords[i].get());
        level = Objects::getProductLevel(ownedRecords[i].get());
    } else {
        if (i >= opponentProducts.size()) return;
        product = opponentProducts[i].get();
        portrait = Objects::getIconName(product, Objects::getAgeValue(opponentTeam[i]->fighter_level));
        level = opponentTeam[i]->fighter_level;
    }
    engine::Sprite* image = engine::Sprite::create(portrait);
    const engine::Size p = image->getContentSize();
    // Fits the portrait to 64 by 64 and mirrors it: 128 pixels wide gives -0.5. On the opponent's
    // mirrored button this turns it back, so the portraits of the two sides face opposite ways.
    if (p.width > 0 && p.height > 0) image->setScale(-64 / p.width, 64 / p.height);
    image->setPosition(engine::Vec2(size.width / 2 + 5, size.height / 2 + 10));
    icon->addChild(image);
    engine::Label* levelLabel = label(std::to_string(level), 16, engine::TextHAlignment::Center);
    // Cancels the mirroring of the opponent's button so that the digits read normally.
    levelLabel->setScaleX(isPlayerSide ? 1 : -1);
    levelLabel->setPosition(engine::Vec2(15, 15));
    icon->addChild(levelLabel, 1);
    engine::Sprite* tab = engine::Sprite::create("Images/Fight/ElementTab/elemental-tab-" +
                                                 std::to_string(product ? product->element : 0) + ".png");
    const engine::Size t = tab->getContentSize();
    if (t.width > 0 && t.height > 0) tab->setScale(-25 / t.width, 25 / t.height);
    tab->setPosition(engine::Vec2(size.width - 10, 5));
    icon->addChild(tab, 1);
}

// Adds bar, health and attack beside a reserve icon in swap mode. Everything is placed to the
// right in the button's own coordinates, which the mirrored opponent button turns to the left on
// screen.
void FightDragon_2::loadProductIconProgressBar(engine::Node* icon, int index, bool isPlayerSide) {
    const size_t i = static_cast<size_t>(index);
    const auto& attributes = isPlayerSide ? ownedAttributes : opponentAttributes;
    const auto& hps = isPlayerSide ? ownedHp : opponentHp;
    if (i >= attributes.size() || i >= hps.size()) return;
    const engine::Size size = icon->getContentSize();
    engine::Sprite* background = sprite("fight-dragon-2-progress-bar-background.png");
    const engine::Size b = background->getContentSize();
    const engine::Vec2 at(size.width + b.width / 2, size.height - b.height / 2);
    background->setPosition(at);
    icon->addChild(background);
    auto* bar = engine::ProgressTimer::create(sprite("fight-dragon-2-progress-bar-hp.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint(engine::Vec2(0, 0));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setPosition(at + engine::Vec2(-5, 17));
    bar->setPercentage(static_cast<float>(hpPercent(hps[i], attributes[i]->hp)));
    icon->addChild(bar, 1);
    const float left = at.x - b.width / 2;
    engine::Sprite* hpIcon = sprite("icon-health.png");
    hpIcon->setPosition(engine::Vec2(left + 15, at.y + 17.5f));
    icon->addChild(hpIcon, 2);
    engine::Sprite* attackIcon = sprite("icon-attack.png");
    attackIcon->setPosition(engine::Vec2(left + 15, at.y + 17.5f - 32.5f));
    icon->addChild(attackIcon, 2);
    const auto align = isPlayerSide ? engine::TextHAlignment::Left : engine::TextHAlignment::Right;
    engine::Label* hpLabel = label(std::to_string(hps[i]), 16, align);
    hpLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    hpLabel->setScaleX(isPlayerSide ? 1 : -1);
    hpLabel->setPosition(engine::Vec2(left + 25, hpIcon->getPosition().y));
    icon->addChild(hpLabel, 2);
    engine::Label* attackLabelNode = label(std::to_string(attributes[i]->attack), 16, align);
    attackLabelNode->setAnchorPoint(engine::Vec2(0, 0.5f));
    attackLabelNode->setScaleX(isPlayerSide ? 1 : -1);
    attackLabelNode->setPosition(engine::Vec2(left + 25, attackIcon->getPosition().y));
    icon->addChild(attackLabelNode, 2);
}

// Switches swap mode on and off; the new dragon itself is picked with the swap buttons. Under a
// tutorial goal only type 108 allows it. Tapping the dragon on stage does nothing.
void FightDragon_2::ownedFighterIconCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    const int tag = node ? node->getTag() : -1;
    if (const DBGoals* goal = tutorialGoal())
        if (goal->goal_type != 108) return;
    if (tag == ownedIndex || !mayChoose || turn != 1 || fightOver) return;
    if (dimLayer) {
        dimLayer->removeFromParentAndCleanup(true);
        dimLayer = nullptr;
    }
    if (iconMode == 1) {
        dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 127), getContentSize().width,
                                              getContentSize().height);
        dimLayer->setName("dimLayer");
        // At z 1 the dim lies below the icon columns at 2 and the point rows at 3; taps on the
        // point buttons are refused through iconMode instead.
        hudLayer->addChild(dimLayer, 1);
        iconMode = 2;
    } else {
        iconMode = 1;
    }
    // Both columns are redrawn, since the spacing and the reserve bars depend on iconMode.
    // loadTutorial must follow, as it aims at the menus just made.
    loadFighterIcon();
    loadTutorial();
}

// Starts a swap. The point is charged only in changeOwnedFighterFinish, and mayChoose stays off
// until then. The dragon leaving keeps its health in ownedHp and can come back later.
void FightDragon_2::chagneOwnedFighterIconCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    const int tag = node ? node->getTag() : -1;
    if (tag == ownedIndex || fightOver) return;
    mayChoose = false;
    if (dimLayer) {
        dimLayer->removeFromParentAndCleanup(true);
        dimLayer = nullptr;
    }
    ownedIndex = tag;
    iconMode = 1;
    loadFighterIcon();
    swapText = sprite("text-dragon-swap.png");
    swapText->setScale(s());
    swapText->setPosition(engine::Vec2(win().width / 2 - 210 * s(), win().height / 2 + 140 * s()));
    hudLayer->addChild(swapText, 10);
    changeOwnedFighter();
}

void FightDragon_2::changeOwnedFighter() {
    loadOwnedFighter();
    fightLayer->runAction(
        engine::Sequence::create(engine::DelayTime::create(kNextFighterWait),
                                 engine::CallFunc::create([this] { changeOwnedFighterFinish(); })));
}

// Ends the swap and charges its point. If that was the last one, the turn closes as after a tap,
// and attack points chosen before the swap are struck by the new dragon: with 2 points, attack
// then swap makes the newcomer strike with 1. Swap mode opens only while a point is left, so the
// swap can be paid for.
void FightDragon_2::changeOwnedFighterFinish() {
    if (fightOver) return;
    if (swapText) {
        swapText->removeFromParentAndCleanup(true);
        swapText = nullptr;
    }
    updateOwnedProgressBar();
    loadOwnedFighterIcon();
    updateFightOption();
    startOwned(ownedAnimationNumber);
    ++ownedSwapCount;
    updateFightOption();
    if (ownedAttackPoints + ownedDefencePoints + ownedStockPoints + ownedSwapCount >= ownedPoints) {
        if (ownedAttackPoints >= 1)
            fight(1);
        else
            fightCompleted();
    } else {
        mayChoose = true;
    }
    reportGoal(108);
    loadTutorial();
}

// ---- Tutorial ---------------------------------------------------------------------------------

namespace {

// The tutorial text as the goal chain writes it in; its placeholders are the goal chain's own.
std::string tutorialText(const DBGoals* goal) {
    return goal ? Goal::convertedString(goal->goal_detail, goal) : "";
}

}  // namespace

// Shows or updates the hint for the current goal. Only goal types 106, 107 and 108 have one;
// anything else removes the layer. It has to be called after a step that may change the goal, the
// mode or the icons, as the arrow does not follow them by itself.
void FightDragon_2::loadTutorial() {
    const DBGoals* goal = tutorialGoal();
    auto removeLayer = [this] {
        if (tutorialLayer) {
            tutorialLayer->removeFromParentAndCleanup(true);
            tutorialLayer = nullptr;
            tutorialArrow = nullptr;
        }
    };
    if (!goal || !Goal::isGoalFightType(goal)) {
        removeLayer();
        return;
    }
    const int type = goal->goal_type;
    if (type != 106 && type != 107 && type != 108) {
        removeLayer();
        return;
    }
    if (!tutorialLayer) {
        tutorialLayer = engine::Node::create();
        tutorialLayer->setName("tutorialLayer");
        addChild(tutorialLayer, 20);
        engine::Sprite* box = sprite("bg-tutorial.png");
        box->setScale(s());
        box->setName("imgTutorialBackground");
        box->setPosition(engine::Vec2(win().width / 2, win().height - 160 * s()));
        tutorialLayer->addChild(box, 1);
        engine::Label* text = label("lblGoalDescription", 16 * s(), engine::TextHAlignment::Center);
        text->setName("lblGoalDescription");
        text->setDimensions(scaledSize(box).width - 40 * s(), scaledSize(box).height);
        text->setColor(engine::Color3B(0, 0, 0));
        text->setPosition(box->getPosition());
        tutorialLayer->addChild(text, 1);
        tutorialArrow = engine::Sprite::create(GlobalConstants::StorePath + "down-arrow.png");
        tutorialArrow->setName("imgTutorialArrow");
        tutorialArrow->setScale(s());
        // Remembered because the tint loop leaves the arrow in whatever colour it had when
        // stopped.
        tutorialArrowColor = tutorialArrow->getColor();
        tutorialLayer->addChild(tutorialArrow, 1);
    }
    tutorialLayer->setVisible(true);
    engine::Node* box = tutorialLayer->getChildByName("imgTutorialBackground");
    auto* text = dynamic_cast<engine::Label*>(tutorialLayer->getChildByName("lblGoalDescription"));
    if (text) text->setString(tutorialText(goal));
    // The old loops must end before the new position is set, or they would pull the arrow back to
    // the old target.
    tutorialArrow->stopAllActions();
    tutorialArrow->setColor(tutorialArrowColor);
    tutorialArrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    engine::Vec2 position;
    engine::Vec2 bounce;
    float rotation = 0;
    bool textShown = true;
    if (type == 106) {
        position = engine::Vec2(safe().origin.x + 420 * s(), 90 * s());
        bounce = engine::Vec2(0, 20 * s());
    } else if (type == 107) {
        // The row's menu is centred at 240, and defence is the middle button of the three.
        position = engine::Vec2(safe().origin.x + 241 * s(), 90 * s());
        bounce = engine::Vec2(0, 20 * s());
    } else {
        rotation = 90;
        bounce = engine::Vec2(20 * s(), 0);
        // First the arrow points at the last living reserve icon; once swap mode is open it points
        // at that dragon's swap button, and the text is hidden.
        const auto& targets = iconMode == 2 ? swapButtons : reserveIconMenus;
        if (!targets.empty()) position = targets.back()->getPosition() + engine::Vec2(40 * s(), 0);
        textShown = iconMode != 2;
    }
    tutorialArrow->setRotation(rotation);
    tutorialArrow->setPosition(position);
    tutorialArrow->setScale(s());
    if (box) box->setVisible(textShown);
    if (text) text->setVisible(textShown);
    // The bounce cycle takes 0.25 + 0.4 + 0.25 + 0.25 + 0.15 = 1.3 s and the colour cycle 0.55 +
    // 0.15 + 0.15 + 0.05 = 0.9 s, so the two run side by side without staying in step.
    tutorialArrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(0.25f, position + bounce), engine::DelayTime::create(0.4f),
        engine::MoveTo::create(0.25f, position), engine::ScaleTo::create(0.25f, 1.25f * s(), 0.7f * s()),
        engine::ScaleTo::create(0.15f, s(), s()))));
    tutorialArrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.55f), engine::TintTo::create(0.15f, 255, 155, 0),
        engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f))));
}
