/*
 * Runs a turn-based fight between the player's team (side 1) and the opponents (side 2). init
 * loads rows, fighters and HUD, and the start sequence ends in startFight, which opens the first
 * turn. setFighterForFight takes the next "side,index" entry of turnList; the player then picks a
 * power by touch, while an opponent picks at random. Both go on through attack, strikeAnimation,
 * showPowerEffect, hit, fall if the target has no health left, moveBack and reset, back to
 * setFighterForFight. Health, stamina, nodes and spines of a side share one index, and touchState
 * says which input counts.
 */
#include "battle/FightDragon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/FightCalculation.h"
#include "battle/FightWinLoosePanel.h"
#include "bridges/VELKFirebaseManager.h"
#include "campaign/CampaignEnergy.h"
#include "campaign/ChooseTeamMember_2.h"
#include "challenges/Challenge.h"
#include "challenges/Challenge1MapList.h"
#include "challenges/Challenge2.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "fight/FightDragon_Auto.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

const std::string kBattle = "Images/Fight/Battle/";
const std::string kPower = "Images/Fight/Battle/Power/";
constexpr char kBattleMusic[] = "Sound/background-battle-1.mp3";
constexpr char kIslandMusic[] = "Sound/background-music-1.wav";
constexpr char kHitSound[] = "Sound/hit.wav";
constexpr float kTurnPause = 0.75f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kStaminaBlue(40, 113, 255);
const engine::Color3B kGrey(166, 166, 166);

float s() {
    return UiMetrics::scale();
}
engine::Size win() {
    return UiMetrics::winSize();
}

// The size as drawn. The absolute scale keeps it positive for a node mirrored by a negative scale.
engine::Size scaledSize(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return engine::Size(size.width * std::fabs(node->getScaleX()),
                        size.height * std::fabs(node->getScaleY()));
}

// The side and index of a turn entry; a side other than 1 is the opponent's.
std::pair<int, int> parseEntry(const std::string& text) {
    // "1,0" gives side 1, index 0, and "1101,0" gives side 2, index 0. Text without a comma gets
    // index -1, which has() turns away before a list is read.
    const auto parts = GameApplication::componentSeparatedByString(text, ",");
    const int side = parts.empty() ? 2 : std::atoi(parts[0].c_str());
    const int index = parts.size() < 2 ? -1 : std::atoi(parts[1].c_str());
    return {side == 1 ? 1 : 2, index};
}

// The guard used before a list is indexed. The indices of this class hold -1 for "none", so a
// false result covers both "nothing chosen" and "out of range".
template <class T>
bool has(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// Slot 0 of the turn strip is the wider, leading one. The widths are design units, still to be
// multiplied by s().
float slotWidth(int slot) {
    return slot == 0 ? 75 : 50;
}

}  // namespace

// ---- Rules ------------------------------------------------------------------------------------

int FightDragon::barPercent(int value, int full) {
    // A fighter without a full value shows an empty bar and the division by zero is avoided. The
    // division runs in double, since whole numbers would give 0 for a part of the full value: 45
    // of 120 is 37.5, cut to 37.
    if (full <= 0) return 0;
    return static_cast<int>(static_cast<double>(value) / full * 100);
}

engine::Vec2 FightDragon::powerButtonOffset(int count, int index) {
    // The arc beside the fighter by the number of its powers; 0 and more than 3 use the four places.
    static const std::vector<std::vector<engine::Vec2>> arcs = {
        {{110, 70}},
        {{110, 35}, {110, 105}},
        {{110, 0}, {140, 70}, {110, 140}},
        {{110, -35}, {140, 35}, {140, 105}, {110, 175}},
    };
    // Two powers take arcs[1]. The count is tested before the subtraction, so a count of 0 goes to
    // the last arc and not to index -1.
    const auto& arc = count >= 1 && count <= 3 ? arcs[static_cast<size_t>(count - 1)] : arcs[3];
    if (index >= 0 && static_cast<size_t>(index) < arc.size()) return arc[static_cast<size_t>(index)];
    // Places past the arc go on upwards in steps of 70: a fifth button, index 4, stands at 70 * 4
    // - 35 = 245, above the fourth at 175.
    return engine::Vec2(110, 70.0f * static_cast<float>(index) - 35);
}

// The health a blow really removes, shared by hit and by the preview so that both show the same
// number. A target at 50 hit for 42 keeps 8; with finishing set, a rest below 10 is taken too, so
// the blow takes 50. The last line keeps a target already below zero from gaining a negative loss.
int FightDragon::healthTaken(int damage, int health, bool finishing) {
    int taken = std::min(damage, health);
    if (finishing && health - taken < 10) taken = health;
    return std::max(taken, 0);
}

// ---- Construction -----------------------------------------------------------------------------

FightDragon* FightDragon::create() {
    return engine::createWith<FightDragon>();
}

// The listener's callbacks hold a plain this, so it has to leave the dispatcher before the object
// goes.
FightDragon::~FightDragon() {
    if (touchListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
}

// Null stands for "no tutorial running", whether the manager, the goals or the current goal is
// lacking. Callers test for null before they read goal_type.
const DBGoals* FightDragon::tutorialGoal() const {
    Goal* goal = Goal::sharedManager();
    if (!goal || goal->tutorialGoals.empty()) return nullptr;
    return goal->currentTutorialGoal();
}

// True while the current tutorial goal is about fighting. That state blocks the cross button and
// the team choice, spends no campaign energy, and lets the player's blow finish a target that
// would keep less than 10 health.
bool FightDragon::fightGoalFirst() const {
    const DBGoals* goal = tutorialGoal();
    return goal && Goal::isGoalFightType(goal);
}

// The battle id is sent as text with the goal type: 101 when the fight starts, 102 for a melee
// attack of the player and 103 for another one. It reads battleInfo, so the battle rows have to be
// loaded before.
void FightDragon::reportGoal(int type) const {
    Goal::checkGoalCompletion(type, std::to_string(battleInfo->battleid), 1);
}

bool FightDragon::init() {
    if (!engine::Node::init()) return false;
    setName("FightDragon");
    fightStarted = false;
    engine::AudioEngine::getInstance()->playBackgroundMusic(kBattleMusic, true);
    setContentSize(win());
    setTouchEnable();
    // -1 means "none" in these indices; has() rejects it, so nothing is active, touched or picked
    // until a turn or a touch says so.
    activeOwnedIndex = activeOpponentIndex = selectedPowerIndex = -1;
    touchedOwnedIndex = touchedOpponentIndex = pickedPowerIndex = previewPowerIndex = -1;
    fightOver = fightStarted = powerDragged = false;
    fightType = 1;
    // The rows come first, because the log line, the opponents' team, the background and the goal
    // reports read mapInfo, battleInfo and fightType.
    loadBattleRows();
    engine::logLine("FightDragon: type " + std::to_string(fightType) + " map " +
                    std::to_string(mapInfo->mapid) + " battle " + std::to_string(battleInfo->battleid));
    turnList.clear();
    // The order from here matters. The data lists fill first, the fighter nodes copy health and
    // stamina from them, and the HUD then builds the turn order from that health and stamina.
    loadOwnedData();
    loadOpponentData();
    loadFightNode();
    loadFightHud();
    loadTutorial();
    return true;
}

void FightDragon::loadFightHud() {
    hudLayer = engine::Node::create();
    hudLayer->setName("hudLayer");
    addChild(hudLayer, 1);
    // The turn order has to exist before loadFighterList draws it, and the start menu before
    // startFightCallBack, which slides that menu away.
    loadFighterForFight();
    loadCrossButton();
    loadFighterList();
    loadStartFight();
    // A campaign fight does not wait at the start menu.
    if (fightType == 1) startFightCallBack();
}

void FightDragon::loadTutorial() {
    // Nor does the tutorial's battle start.
    const DBGoals* goal = tutorialGoal();
    // For a campaign fight this is the second request, which startFightCallBack ignores through
    // startRequested.
    if (goal && goal->goal_type == 101) startFightCallBack();
}

void FightDragon::setTouchEnable() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // init and startFight both come here. Without removing the earlier listener, one touch would
    // be handled twice.
    if (touchListener) dispatcher->removeEventListener(touchListener);
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
}

void FightDragon::loadData() {
    loadOwnedData();
    loadOpponentData();
}

void FightDragon::loadFighter() {
    loadOwnedFighter();
    loadOpponentFighter();
}

// Bars hang on the fighter nodes, so loadFighter has to run before this, and again before a
// repeat.
void FightDragon::loadProgressBar() {
    loadOwnedProgressBar();
    loadOpponentProgressBar();
}

void FightDragon::loadOwnedData() {
    ownedFighters = DBMyFighter::teamMemberOwned(fightType);
    // The order is settled before the other lists are filled. From here on a fighter is known by
    // its position, the index that turnList entries and the node, health and bar lists use.
    DBMyFighter::setOrderFighterList(ownedFighters, fightType);
    ownedProducts.clear();
    ownedMyProducts.clear();
    ownedBaseAttributes.clear();
    ownedAttributes.clear();
    // One entry goes into every list for every fighter, so index i means the same fighter in all
    // of them. Skipping a fighter here would shift the later ones.
    for (const auto& fighter : ownedFighters) {
        ownedProducts.push_back(DBProduct::getProductInfo(fighter->productid));
        ownedMyProducts.push_back(DBMyProduct::create(fighter->my_productid));
        ownedBaseAttributes.push_back(DBFighterAttributes::create(fighter->productid));
        ownedAttributes.push_back(FighterCalAttributes::create(fighter->my_fighterid));
    }
}

void FightDragon::loadOpponentData() {
    // The opponents are the team stored for this battle. They have no list of DBMyProduct rows,
    // which is why their age is worked out from fighter_level where a spine or an icon is made.
    opponentFighters = DBMyFighter::teamMemberBattleid(2, battleInfo->battleid);
    DBMyFighter::setOrderFighterList(opponentFighters, fightType);
    opponentProducts.clear();
    opponentBaseAttributes.clear();
    opponentAttributes.clear();
    for (const auto& fighter : opponentFighters) {
        opponentProducts.push_back(DBProduct::getProductInfo(fighter->productid));
        opponentBaseAttributes.push_back(DBFighterAttributes::create(fighter->productid));
        opponentAttributes.push_back(FighterCalAttributes::create(fighter->my_fighterid));
    }
}

void FightDragon::loadBackGround(const std::string& path) {
    backgroundSprite = engine::Sprite::create(path);
    backgroundSprite->setName("backgroundSprite");
    // The two axes are scaled apart, so the picture fills the window even if its shape changes:
    // 1000 x 500 in a window of 2000 x 1500 gets the scales 2 and 3. A picture without a size is
    // left unscaled, as the division would fail.
    const engine::Size& size = backgroundSprite->getContentSize();
    if (size.width > 0 && size.height > 0)
        backgroundSprite->setScale(win().width / size.width, win().height / size.height);
    backgroundSprite->setPosition(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    fightLayer->addChild(backgroundSprite);
}

void FightDragon::loadFightNode() {
    // The layer has to exist before the background, the fighters and the markers, which are added
    // to it. It lies at order 0, under the HUD layer at 1.
    fightLayer = engine::Node::create();
    fightLayer->setName("fightLayer");
    addChild(fightLayer, 0);
    // Fight type 1101 uses background 1 whatever its map is; the other types take the picture
    // named after the map id.
    const std::string id = fightType == 1101 ? "1" : std::to_string(mapInfo->mapid);
    loadBackGround(kBattle + "StageBackground/battle-stage-background-" + id + ".png");
    ownedPowers.clear();
    opponentPowers.clear();
    // Fighters come before the progress bars, because a bar is added as a child of its fighter's
    // node.
    loadOwnedFighter();
    loadOpponentFighter();
    loadSelectedAnim();
    loadOpponentFocusAnim();
    loadOwnedProgressBar();
    loadOpponentProgressBar();
}

// Home place of a fighter: index 0 in the middle, 1 below it, 2 above it, side 1 on the left. In a
// window of 1600 x 900 at scale 1, side 1 with index 1 stands at x 800 - 350 = 450 and y 450 - 50
// - 180 = 220. moveBack walks to the same point, and the tutorial pointer aims at it.
engine::Vec2 FightDragon::getFighterPosition(int side, int index) const {
    if (index < 0 || index > 2) return engine::Vec2::ZERO;
    const float x = win().width / 2 + (side == 1 ? -350 : 350) * s();
    const float dy[3] = {0, -180, 180};
    return engine::Vec2(x, win().height / 2 - 50 * s() + dy[index] * s());
}

int FightDragon::getFighterZorder(int, int index) {
    // The lower a fighter stands, the nearer it is drawn: index 1 at the bottom gets 30 and covers
    // the middle one at 20, which covers the upper one at 10.
    const int z[3] = {20, 30, 10};
    return index >= 0 && index <= 2 ? z[index] : 0;
}

void FightDragon::loadOwnedFighter() {
    loadSideFighters(1);
}

void FightDragon::loadOpponentFighter() {
    loadSideFighters(2);
}

// Builds the nodes and spines of one side anew and sets its health and stamina to full. The data
// lists of that side must be loaded already, as their entries are read by the same index.
void FightDragon::loadSideFighters(int side) {
    auto& nodes = nodesOf(side);
    auto& spines = spinesOf(side);
    // Old nodes leave together with their children, among them bars and arrows, so a changed team
    // leaves no remains. The bar lists still have to be rebuilt afterwards by loadSideProgressBar.
    for (engine::Node* node : nodes)
        if (node->getParent() == fightLayer) {
            node->removeAllChildrenWithCleanup(true);
            node->removeFromParentAndCleanup(true);
        }
    nodes.clear();
    spines.clear();
    animationsOf(side).clear();
    auto& health = side == 1 ? ownedHealth : opponentHealth;
    auto& stamina = side == 1 ? ownedStamina : opponentStamina;
    health.clear();
    stamina.clear();
    const auto& attributes = side == 1 ? ownedAttributes : opponentAttributes;
    const size_t count = side == 1 ? ownedFighters.size() : opponentFighters.size();
    for (size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        // Animation 5 is the one a fighter stands in between attacks. The number is kept because
        // setDragonAnimation needs to know which animation has just ended.
        animationsOf(side).push_back(5);
        health.push_back(attributes[i]->hp);
        stamina.push_back(attributes[i]->stamina);
        engine::Node* node = engine::Node::create();
        node->setName(side == 1 ? "nodeOwnedFighter" : "nodeOpponentFighter");
        node->setTag(index);
        SpineObject* spine = nullptr;
        if (side == 1) {
            spine = SpineObject::create(ownedProducts[i].get(), ownedMyProducts[i].get());
        } else {
            // Opponents have no stored product row of their own, so the age comes from the level
            // and is held at 1 or more.
            const int age = std::max(1, Objects::getAgeValue(opponentFighters[i]->fighter_level));
            spine = SpineObject::create(opponentProducts[i].get(), age, true, 0);
        }
        node->addChild(spine);
        spine->addShadow();
        // The player's fighters are mirrored so that the two sides face each other. moveBack flips
        // this sign for the walk home and reset restores it.
        spine->setScale(side == 1 ? -s() : s(), s());
        node->setPosition(getFighterPosition(side, index));
        fightLayer->addChild(node, getFighterZorder(side, index));
        nodes.push_back(node);
        spines.push_back(spine);
        // The fighter's index doubles as the track number. The listener below depends on this to
        // find the spine again.
        spine->startAnimation(index, 5, false);
        if (spine->skeleton)
            spine->skeleton->setCompleteListener([this, side](skeleton::TrackEntry* e) {
                // The list is read when the animation ends and not captured, so after a team
                // change an event looks up the current spine, and an index beyond a shorter list
                // is ignored.
                auto& list = spinesOf(side);
                if (has(list, e->getTrackIndex()))
                    setDragonAnimation(list[static_cast<size_t>(e->getTrackIndex())]);
            });
    }
}

void FightDragon::loadHudBottomBack() {
    // loadComentry's caller and loadPowerInfo both ask for this bar; the guard keeps it to one
    // sprite.
    if (hudBottomBack) return;
    hudBottomBack = engine::Sprite::create(kBattle + "bg-fight-hud.png");
    const float w = hudBottomBack->getContentSize().width;
    if (w > 0) hudBottomBack->setScale(win().width / w);
    hudBottomBack->setPosition(engine::Vec2(win().width / 2, scaledSize(hudBottomBack).height / 2));
    // The bar is created hidden, yet its scaled size still measures the commentary line and the
    // power card.
    hudBottomBack->setVisible(false);
    hudLayer->addChild(hudBottomBack, 0);
}

void FightDragon::loadComentry() {
    // A second call replaces the old line, its label going with the node.
    if (commentaryNode) commentaryNode->removeFromParentAndCleanup(true);
    commentaryNode = engine::Node::create();
    commentaryNode->setName("commentaryNode");
    hudLayer->addChild(commentaryNode, 0);
    commentaryLabel = StorePanel::createBattleLabelWithoutBold("Comentry", 25 * s());
    commentaryLabel->setName("lblComentry");
    // Without the bottom bar the line is as wide as the window and 80 scaled units high.
    const engine::Size size = hudBottomBack ? scaledSize(hudBottomBack) : engine::Size(win().width, 80 * s());
    commentaryLabel->setDimensions(size.width, size.height);
    commentaryLabel->setColor(engine::Color3B(0, 0, 0));
    commentaryLabel->setHorizontalAlignment(engine::TextHAlignment::Center);
    commentaryLabel->setVerticalAlignment(engine::TextVAlignment::Center);
    commentaryNode->addChild(commentaryLabel);
    hideComentry();
}

void FightDragon::hideComentry() {
    if (!commentaryNode) return;
    const engine::Size size = commentaryLabel->getContentSize();
    commentaryLabel->setString("");
    // The line waits below the screen: with a height of 80 at scale 1 its centre lies at -40 - 100
    // = -140.
    commentaryNode->setPosition(engine::Vec2(size.width / 2, -size.height / 2 - 100 * s()));
}

void FightDragon::showComentry(const std::string& text) {
    if (!commentaryNode) return;
    const engine::Size size = commentaryLabel->getContentSize();
    // A slide still running is stopped first, or two moves would pull the node at once. The new
    // text then starts from below and rises until its centre stands half its height above the
    // edge, at 40 for a height of 80.
    commentaryNode->stopAllActions();
    commentaryLabel->setString(text);
    commentaryNode->setPosition(engine::Vec2(size.width / 2, -size.height / 2 - 100 * s()));
    commentaryNode->runAction(engine::MoveTo::create(0.5f, engine::Vec2(size.width / 2, size.height / 2)));
}

// Leaving the fight also ends its callbacks and brings back the island music. Nothing after the
// base call touches a member, because the parent's reference may have been the last one.
void FightDragon::removeFromParentAndCleanup(bool cleanup) {
    unscheduleAllCallbacks();
    engine::Node::removeFromParentAndCleanup(cleanup);
    engine::AudioEngine::getInstance()->playBackgroundMusic(kIslandMusic, true);
}

// Runs a step later as an action of this node. Nothing here cancels a single step, so a fight can
// end while one is waiting; that is why fall, reset and setFighterForFight test fightOver when
// they begin.
void FightDragon::afterDelay(float seconds, std::function<void()> step) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create(std::move(step))));
}

// Height as drawn, used to put markers, arrows and floating numbers at the feet or above the head.
// An unknown index or a spine without a skeleton counts as 0, so those land around the node's own
// position.
float FightDragon::skeletonHeight(int side, int index) const {
    const auto& spines = side == 1 ? ownedSpines : opponentSpines;
    if (!has(spines, index)) return 0;
    const SpineObject* spine = spines[static_cast<size_t>(index)];
    if (!spine->skeleton) return 0;
    return spine->skeleton->getBoundingBox().size.height * std::fabs(spine->getScaleY());
}

// ---- Turn order, markers and the fighter list -------------------------------------------------

void FightDragon::loadFighterForFight() {
    // The order is built from the present health and stamina, so both must be up to date. The
    // cursor starts at -1 because setFighterForFight steps forward before it reads, which makes
    // entry 0 the first turn.
    turnList = FightDragon_Auto::turnOrderFor(ownedStamina, ownedHealth, opponentStamina, opponentHealth);
    turnCursor = -1;
}

// Stamina of the fighter at a place in the turn order, or 0 if the place or the fighter does not
// exist.
int FightDragon::getStaminaForFight(int position) const {
    if (!has(turnList, position)) return 0;
    const auto entry = parseEntry(turnList[static_cast<size_t>(position)]);
    const auto& stamina = entry.first == 1 ? ownedStamina : opponentStamina;
    return has(stamina, entry.second) ? stamina[static_cast<size_t>(entry.second)] : 0;
}

void FightDragon::setFighterForFight() {
    if (fightOver) return;
    // A fight is decided at the start of a turn, after the blow and the fall of the last one have
    // played out. The call may set fightOver, hence the second test.
    setWinLoose();
    if (fightOver) return;
    fighterRemoved = false;
    ++turnCursor;
    // Past the end the order starts again: with three entries the cursor goes 0, 1, 2, 0. The list
    // cannot be empty here, since setWinLoose has just found both sides in it.
    if (turnCursor < 0 || static_cast<size_t>(turnCursor) >= turnList.size()) turnCursor = 0;
    const auto entry = parseEntry(turnList[static_cast<size_t>(turnCursor)]);
    engine::logLine("FightDragon: turn " + turnList[static_cast<size_t>(turnCursor)]);
    if (entry.first == 1) {
        activeOwnedIndex = entry.second;
        turnSide = 1;
        // State 1 lets the player choose a power; powerCallBackFight raises it to 2 when a power
        // is armed and opponents can be chosen.
        touchState = 1;
        setOwnedForOwnedAttact();
    } else {
        activeOpponentIndex = entry.second;
        turnSide = 2;
        // State 0 makes the touch handlers ignore input during the opponent's turn.
        touchState = 0;
        setOpponentForOpponentAttact();
    }
    setSelectedAnim();
}

void FightDragon::setOwnedForOwnedAttact() {
    // The buttons come first, as the tutorial pointer starts from them.
    loadOwnedPower();
    loadTutorialForOwnedAttack();
    const DBGoals* goal = tutorialGoal();
    if (goal && goal->goal_type == 101) startFightCallBack();
    // Greying the others shows whose turn it is. The colour is taken back by reset after an attack
    // and by staminaRefillCallBack after a rest.
    for (size_t i = 0; i < ownedSpines.size(); ++i)
        if (static_cast<int>(i) != activeOwnedIndex) ownedSpines[i]->setSpineColor(kGrey);
}

void FightDragon::removeFighterForFight(int side, int index) {
    // The text has to match the form used in turnList exactly, such as "2,0" for the first
    // opponent. A fighter not in the order leaves the list as it is.
    const std::string entry = std::to_string(side) + "," + std::to_string(index);
    auto at = std::find(turnList.begin(), turnList.end(), entry);
    if (at != turnList.end()) turnList.erase(at);
    // Tells nextTurn not to slide the strip as well: here it fades out and is rebuilt from the
    // shortened order.
    fighterRemoved = true;
    if (fighterListNode)
        fighterListNode->runAction(engine::Sequence::create(
            engine::FadeOut::create(0.2f), engine::CallFunc::create([this] { loadFighterList(); })));
}

void FightDragon::loadSelectedAnim() {
    selectedAnim = SpineObject::create(kBattle + "Animation/other-8201", 0.2f);
    selectedAnim->setName("selectedAnim");
    selectedAnim->setVisible(false);
    // Order 0 keeps the marker under the fighters, which lie at 10 to 30. It stays hidden until a
    // fighter's turn is marked.
    fightLayer->addChild(selectedAnim, 0);
    selectedAnim->startAnimation(10, true);
}

void FightDragon::loadOpponentFocusAnim() {
    focusAnim = SpineObject::create(kBattle + "Animation/other-8204", 0.2f);
    focusAnim->setName("focusAnim");
    // Hidden until a dragged power comes over an opponent; setFocusAnim then shows and moves it.
    focusAnim->setVisible(false);
    fightLayer->addChild(focusAnim, 0);
    focusAnim->startAnimation(10, true);
}

engine::Vec2 FightDragon::markerPosition(int side, int index) const {
    const auto& nodes = side == 1 ? ownedFighterNodes : opponentFighterNodes;
    if (!has(nodes, index)) return engine::Vec2::ZERO;
    // With a drawn height of 200 at scale 1 the marker lies 100 - 10 = 90 below the node's
    // position, near the feet.
    return nodes[static_cast<size_t>(index)]->getPosition() -
           engine::Vec2(0, skeletonHeight(side, index) / 2 - 10 * s());
}

void FightDragon::setSelectedAnim() {
    // Needs the cursor that setFighterForFight has just moved, so it runs at the end of that
    // method.
    if (!selectedAnim || !has(turnList, turnCursor)) return;
    const auto entry = parseEntry(turnList[static_cast<size_t>(turnCursor)]);
    selectedAnim->setVisible(true);
    selectedAnim->setPosition(markerPosition(entry.first, entry.second));
}

void FightDragon::setFocusAnim(int opponentIndex) {
    if (!focusAnim) return;
    focusAnim->setVisible(true);
    focusAnim->setPosition(markerPosition(2, opponentIndex));
}

void FightDragon::loadFighterList() {
    // A rebuilt strip replaces the old one; entries, content and strip are taken out from the
    // inside outwards.
    if (fighterListNode && fighterListNode->getParent() == hudLayer) {
        for (engine::Node* entry : fighterListEntries)
            entry->removeFromParentAndCleanup(true);
        fighterListContent->removeFromParentAndCleanup(true);
        fighterListNode->removeFromParentAndCleanup(true);
    }
    fighterListEntries.clear();
    // The strip begins with the turn that comes next. Before the fight the cursor is -1, so that
    // is entry 0; at the last entry it wraps to 0.
    fighterListCursor = has(turnList, turnCursor + 1) ? turnCursor + 1 : 0;
    fighterListNode = engine::Node::create();
    fighterListNode->setName("fighterListNode");
    // Opacity has to pass down through strip, content and entries, otherwise the fades would not
    // reach the pictures.
    fighterListNode->setCascadeOpacityEnabled(true);
    hudLayer->addChild(fighterListNode, 0);
    engine::Sprite* back = engine::Sprite::create(kBattle + "bg-fighter-list.png");
    back->setScale(s());
    fighterListNode->addChild(back);
    const engine::Size size = scaledSize(back);
    fighterListNode->setPosition(engine::Vec2(win().width / 2, win().height - size.height / 2));
    fighterListContent = engine::Node::create();
    fighterListContent->setCascadeOpacityEnabled(true);
    fighterListContent->setPosition(engine::Vec2(-size.width / 2, size.height / 2));
    fighterListNode->addChild(fighterListContent);
    // Nothing to show for an empty order; the strip stays bare.
    if (!turnList.empty())
        for (int slot = 0; slot < 4; ++slot) {
            engine::Node* entry = getNodeFighterList(slot);
            fighterListContent->addChild(entry);
            fighterListEntries.push_back(entry);
            // The cursor wraps within the four slots, so a short order repeats: two entries
            // starting from 0 show 0, 1, 0, 1. After the loop it points at the entry that
            // fighterListReset will append.
            fighterListCursor = has(turnList, fighterListCursor + 1) ? fighterListCursor + 1 : 0;
        }
    fighterListNode->setOpacity(0);
    fighterListNode->runAction(engine::FadeIn::create(0.2f));
}

engine::Node* FightDragon::getNodeFighterList(int slot) {
    engine::Node* entry = engine::Node::create();
    entry->setName("nodeFighterListEntry");
    entry->setCascadeOpacityEnabled(true);
    // Without a valid cursor the caller still gets a node, just one without pictures.
    if (!has(turnList, fighterListCursor)) return entry;
    const auto parsed = parseEntry(turnList[static_cast<size_t>(fighterListCursor)]);
    // Raised to 0 so that the cast is valid for an index of -1; the has() tests below decide
    // whether i is used.
    const size_t i = static_cast<size_t>(std::max(parsed.second, 0));
    std::string icon;
    if (parsed.first == 1 && has(ownedProducts, parsed.second))
        icon = Objects::getIconName(ownedProducts[i].get(), ownedMyProducts[i].get());
    else if (parsed.first == 2 && has(opponentProducts, parsed.second))
        icon = Objects::getIconName(opponentProducts[i].get(),
                                    Objects::getAgeValue(opponentFighters[i]->fighter_level));
    engine::Sprite* image = engine::Sprite::create(icon);
    image->setName("imgFighter");
    // The icon is drawn slightly smaller and the frame slightly larger than the slot, with the
    // frame behind it at order -1, so its rim shows around the icon.
    image->setScale(getScaleForFighterList(image, slot) - 0.05f * s());
    image->setPosition(getPositionForFighterList(image, slot));
    entry->addChild(image);
    engine::Sprite* frame = engine::Sprite::create(
        kBattle + (slot == 0 ? "frame-selected-fighter.png" : "frame-queue-fighter.png"));
    frame->setName("imgFrame");
    frame->setScale(getScaleForFighterList(frame, slot) + 0.1f * s());
    frame->setPosition(getPositionForFighterList(frame, slot));
    entry->addChild(frame, -1);
    return entry;
}

// Scale that makes a picture as wide as its slot: 150 wide at scale 1 gives 75 / 150 = 0.5 in slot
// 0 and 50 / 150 = 0.33 in the others. A picture without width keeps scale 1 instead of dividing
// by zero.
float FightDragon::getScaleForFighterList(engine::Node* node, int slot) const {
    const float w = node->getContentSize().width;
    return w > 0 ? slotWidth(slot) * s() / w : 1;
}

engine::Vec2 FightDragon::getPositionForFighterList(engine::Node* node, int slot) const {
    // Adds up the slots to the left with a gap of 15 each. At scale 1 the centres lie at 37.5 + 10
    // = 47.5 for slot 0, at 90 + 25 + 20 = 135 for slot 1 and at 155 + 25 + 20 = 200 for slot 2.
    // The y is negative as the content node sits at the strip's top edge.
    float x0 = 0;
    for (int k = 0; k < slot; ++k)
        x0 += (slotWidth(k) + 15) * s();
    const float h = node->getContentSize().height * getScaleForFighterList(node, slot);
    const float half = slotWidth(slot) * s() / 2;
    if (slot == 0) return engine::Vec2(x0 + half + 10 * s(), -h / 2 - 10 * s());
    return engine::Vec2(x0 + half + 20 * s(), -h / 2 - 7.5f * s());
}

// Moves the strip on by one turn. The moves last kTurnPause, the same time nextTurn and rest wait,
// so the strip comes to rest as the next turn begins.
void FightDragon::fighterListReset() {
    if (!fighterListContent || fighterListEntries.size() < 4) return;
    // The new entry is placed at the fourth slot at once, while the old fourth one starts to move
    // to the third. For this moment the list holds five entries.
    engine::Node* entry = getNodeFighterList(3);
    fighterListContent->addChild(entry);
    fighterListEntries.push_back(entry);
    fighterListCursor = has(turnList, fighterListCursor + 1) ? fighterListCursor + 1 : 0;
    // The leading entry fades and removes itself from the tree; the list drops its pointer at the
    // end of this method.
    fighterListEntries[0]->runAction(
        engine::Sequence::create(engine::FadeOut::create(kTurnPause), engine::RemoveSelf::create(true)));
    engine::Node* next = fighterListEntries[1];
    auto* frame = dynamic_cast<engine::Sprite*>(next->getChildByName("imgFrame"));
    auto* icon = next->getChildByName("imgFighter");
    if (frame) {
        // The texture changes before the width is read, because the scale has to fit the new
        // frame.
        frame->setTexture(kBattle + "frame-selected-fighter.png");
        const float w = frame->getContentSize().width;
        if (w > 0) frame->runAction(engine::ScaleTo::create(kTurnPause, 75 * s() / w + 0.1f));
    }
    if (icon && icon->getContentSize().width > 0)
        icon->runAction(engine::ScaleTo::create(kTurnPause, 75 * s() / icon->getContentSize().width - 0.05f));
    // The pictures are moved and not the entry nodes, since getNodeFighterList gave the slot
    // position to the pictures. Entry k travels to slot k - 1.
    for (int k = 1; k <= 3; ++k)
        for (const char* name : {"imgFighter", "imgFrame"})
            if (engine::Node* child = fighterListEntries[static_cast<size_t>(k)]->getChildByName(name))
                child->runAction(engine::MoveTo::create(kTurnPause, getPositionForFighterList(child, k - 1)));
    // Erased last, as the steps above count on the old numbering with the leaving entry at 0.
    fighterListEntries.erase(fighterListEntries.begin());
}

// ---- Health and stamina bars ------------------------------------------------------------------

void FightDragon::loadOwnedProgressBar() {
    loadSideProgressBar(1);
}

void FightDragon::loadOpponentProgressBar() {
    loadSideProgressBar(2);
}

void FightDragon::loadSideProgressBar(int side) {
    auto& healthBars = side == 1 ? ownedHealthBars : opponentHealthBars;
    auto& staminaBars = side == 1 ? ownedStaminaBars : opponentStaminaBars;
    auto& healthLabels = side == 1 ? ownedHealthLabels : opponentHealthLabels;
    auto& staminaLabels = side == 1 ? ownedStaminaLabels : opponentStaminaLabels;
    // The lists are emptied, but old bars stay children of their nodes. Call this after
    // loadSideFighters has made new nodes, or a second set would lie over the first.
    healthBars.clear();
    staminaBars.clear();
    healthLabels.clear();
    staminaLabels.clear();
    const engine::Color3B colour =
        mapInfo->mapid == 1002 ? engine::Color3B(0, 0, 0) : engine::Color3B(255, 255, 255);
    // Bars stand on the outer side of the fighter: to the left for side 1, to the right for side
    // 2.
    const float direction = side == 1 ? -1 : 1;
    const auto& nodes = nodesOf(side);
    for (engine::Node* node : nodes) {
        // Gauge 0 is health, 100 units out, and gauge 1 stamina, 160 units out. One bar and one
        // label of each kind is added for a node, so the four lists share the fighter's index.
        for (int gauge = 0; gauge < 2; ++gauge) {
            const float d = (gauge == 0 ? 100 : 160) * s() * direction;
            engine::Sprite* back =
                engine::Sprite::create(kBattle + "fight-dragon-progress-bar-background.png");
            back->setScale(s());
            const float height = scaledSize(back).height;
            const engine::Vec2 at(d, height / 2);
            back->setPosition(at);
            node->addChild(back, 0);
            auto* bar = engine::ProgressTimer::create(
                engine::Sprite::create(kBattle + (gauge == 0 ? "fight-dragon-progress-bar-hp.png"
                                                             : "fight-dragon-progress-bar-stamina.png")));
            bar->setName(gauge == 0 ? "barHealth" : "barStamina");
            bar->setType(engine::ProgressTimer::Type::Bar);
            // With the midpoint at the bottom and change along y alone, the bar grows upwards from
            // its lower edge.
            bar->setMidpoint(engine::Vec2(0, 0));
            bar->setBarChangeRate(engine::Vec2(0, 1));
            bar->setScale(s());
            bar->setPosition(at);
            node->addChild(bar, 1);
            engine::Label* label = StorePanel::createBattleLabel("", 8 * s());
            label->setName(gauge == 0 ? "lblHealth" : "lblStamina");
            label->setDimensions(100 * s(), 20 * s());
            label->setHorizontalAlignment(engine::TextHAlignment::Center);
            label->setVerticalAlignment(engine::TextVAlignment::Center);
            label->setColor(colour);
            label->setPosition(engine::Vec2(at.x, at.y - height / 2 - 20 * s()));
            node->addChild(label, 2);
            (gauge == 0 ? healthBars : staminaBars).push_back(bar);
            (gauge == 0 ? healthLabels : staminaLabels).push_back(label);
        }
    }
    // Values are filled in once the bars of all nodes exist, since the update looks them up by
    // index.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (side == 1)
            updateOwnedProgressBar(static_cast<int>(i));
        else
            updateOpponentProgressBar(static_cast<int>(i));
}

// Draws the numbers it is given and leaves the fight's state alone, which lets the preview show
// what a blow would leave. Showing 30 of 120 sets the bar to 25 and the label to "30/120".
void FightDragon::updateSideProgressBar(int side, int index, int shownHealth, int shownStamina) {
    const auto& attributes = side == 1 ? ownedAttributes : opponentAttributes;
    const auto& healthBars = side == 1 ? ownedHealthBars : opponentHealthBars;
    // The other three lists are filled in step with the health bars, so one test covers them.
    if (!has(attributes, index) || !has(healthBars, index)) return;
    const size_t i = static_cast<size_t>(index);
    const int fullHealth = attributes[i]->hp, fullStamina = attributes[i]->stamina;
    healthBars[i]->setPercentage(static_cast<float>(barPercent(shownHealth, fullHealth)));
    (side == 1 ? ownedHealthLabels : opponentHealthLabels)[i]->setString(std::to_string(shownHealth) + "/" +
                                                                         std::to_string(fullHealth));
    (side == 1 ? ownedStaminaBars : opponentStaminaBars)[i]->setPercentage(
        static_cast<float>(barPercent(shownStamina, fullStamina)));
    (side == 1 ? ownedStaminaLabels : opponentStaminaLabels)[i]->setString(std::to_string(shownStamina) +
                                                                           "/" + std::to_string(fullStamina));
}

// Draws the real values. Called after a preview, it is what puts the bar back; an index of -1
// changes nothing.
void FightDragon::updateOwnedProgressBar(int index) {
    if (has(ownedHealth, index))
        updateSideProgressBar(1, index, ownedHealth[static_cast<size_t>(index)],
                              ownedStamina[static_cast<size_t>(index)]);
}

void FightDragon::updateOpponentProgressBar(int index) {
    if (has(opponentHealth, index))
        updateSideProgressBar(2, index, opponentHealth[static_cast<size_t>(index)],
                              opponentStamina[static_cast<size_t>(index)]);
}

void FightDragon::updateProgressBar() {
    for (size_t i = 0; i < ownedHealth.size(); ++i)
        updateOwnedProgressBar(static_cast<int>(i));
    for (size_t i = 0; i < opponentHealth.size(); ++i)
        updateOpponentProgressBar(static_cast<int>(i));
}

// ---- The power menu ---------------------------------------------------------------------------

void FightDragon::clearPowerMenu() {
    // Buttons and refill menu are children of this node and go with it, so their pointers and the
    // button list are cleared in the same call.
    if (powerMenu && powerMenu->getParent() == hudLayer) powerMenu->removeFromParentAndCleanup(true);
    powerMenu = nullptr;
    staminaRefillMenu = nullptr;
    powerButtons.clear();
    if (tutorialPointer && tutorialPointer->getParent() == hudLayer) {
        // The pointer's endless action reads powerButtons, which has just been emptied, so it is
        // stopped together with the menu.
        tutorialPointer->stopAllActions();
        tutorialPointer->removeFromParentAndCleanup(true);
    }
    tutorialPointer = nullptr;
}

void FightDragon::loadOwnedPower() {
    // The list is filled before the buttons are placed, because getPowerButtonPosition chooses the
    // arc by its size.
    ownedPowers.clear();
    if (has(ownedFighters, activeOwnedIndex))
        ownedPowers =
            DBPowerInfo::powerListForProduct(ownedFighters[static_cast<size_t>(activeOwnedIndex)]->productid);
    clearPowerMenu();
    powerMenu = engine::Node::create();
    powerMenu->setName("powerMenu");
    powerMenu->setCascadeOpacityEnabled(true);
    hudLayer->addChild(powerMenu, 0);
    powerButtonColors.assign(ownedPowers.size(), engine::Color3B(255, 255, 255));
    for (size_t i = 0; i < ownedPowers.size(); ++i) {
        const int element = DBPowerInfo::getElementIdFoPowerId(ownedPowers[i]->powerid);
        engine::Sprite* button = engine::Sprite::create(kPower + "BackgroundCircle/btn-power-background-" +
                                                        std::to_string(element) + ".png");
        button->setName("btnPower-" + std::to_string(i));
        button->setScale(s());
        button->setPosition(getPowerButtonPosition(static_cast<int>(i)));
        powerMenu->addChild(button);
        powerButtons.push_back(button);
    }
    // A running tutorial offers no resting: the refill button is left out and staminaRefillMenu
    // stays null, which the methods using it test for.
    if (tutorialGoal() || !has(ownedFighterNodes, activeOwnedIndex)) return;
    engine::MenuItemSprite* refill =
        StorePanel::createButton(kPower + "btn-stamina-refil.png", kPower + "btn-stamina-refil.png");
    refill->setName("stamina");
    refill->setScale(s());
    refill->setCallback([this](engine::Ref* sender) { staminaRefillCallBack(sender); });
    staminaRefillMenu = engine::Menu::create(refill);
    staminaRefillMenu->setPosition(ownedFighterNodes[static_cast<size_t>(activeOwnedIndex)]->getPosition() -
                                   engine::Vec2(0, 20 * s()));
    powerMenu->addChild(staminaRefillMenu);
}

// Home place of a power button beside the active fighter. A dragged button returns here, so the
// result must depend on nothing the drag changes.
engine::Vec2 FightDragon::getPowerButtonPosition(int index) const {
    const engine::Vec2 offset = powerButtonOffset(static_cast<int>(ownedPowers.size()), index) * s();
    if (!has(ownedFighterNodes, activeOwnedIndex)) return offset;
    return ownedFighterNodes[static_cast<size_t>(activeOwnedIndex)]->getPosition() + offset;
}

void FightDragon::staminaRefillCallBack(engine::Ref*) {
    if (touchState == 0 || !has(ownedStamina, activeOwnedIndex)) return;
    // The menu goes first, so the refill button cannot be pressed a second time in the same turn.
    clearPowerMenu();
    resetOpponentForOwnedAttact();
    touchState = 1;
    for (SpineObject* spine : ownedSpines)
        spine->resetSpineColor();
    rest(1);
}

// The active fighter of the side spends its turn filling its stamina.
void FightDragon::rest(int side) {
    const int index = side == 1 ? activeOwnedIndex : activeOpponentIndex;
    auto& stamina = side == 1 ? ownedStamina : opponentStamina;
    const auto& attributes = side == 1 ? ownedAttributes : opponentAttributes;
    // Resting fills stamina to the full value from the attributes, however much was left.
    if (has(stamina, index))
        stamina[static_cast<size_t>(index)] = attributes[static_cast<size_t>(index)]->stamina;
    if (side == 1) {
        updateOwnedProgressBar(index);
        previewPowerIndex = -1;
    } else {
        updateOpponentProgressBar(index);
    }
    setFighterLevel(side, "Recharged", kRed);
    // Nobody falls during a rest, so the strip is moved on directly, without the fighterRemoved
    // test of nextTurn.
    fighterListReset();
    afterDelay(kTurnPause, [this] { setFighterForFight(); });
}

void FightDragon::powerCallBackFight(int index) {
    // An earlier preview is undone and the state falls back to 1 first. If the checks below fail,
    // no power is left armed.
    resetOpponentForOwnedAttact();
    touchState = 1;
    if (!has(ownedPowers, index) || !has(ownedAttributes, activeOwnedIndex)) return;
    const int cost = ownedAttributes[static_cast<size_t>(activeOwnedIndex)]->staminaMinusForFight(
        ownedPowers[static_cast<size_t>(index)].get());
    // Stamina equal to the cost is enough; 20 against a cost of 30 leaves the state at 1.
    if (ownedStamina[static_cast<size_t>(activeOwnedIndex)] < cost) return;
    // The index is set before the preview, which reads it, and state 2 comes last, once the
    // preview stands.
    selectedPowerIndex = index;
    setOpponentForOwnedAttact();
    touchState = 2;
}

void FightDragon::powerCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node) powerCallBackFight(node->getTag());
}

void FightDragon::showPowerInfo() {
    // loadPowerInfo creates the card and its named parts; before that, or without a chosen power,
    // nothing happens.
    if (!powerInfoCard || !has(ownedPowers, selectedPowerIndex)) return;
    const DBPowerInfo* power = ownedPowers[static_cast<size_t>(selectedPowerIndex)].get();
    if (auto* icon = dynamic_cast<engine::Sprite*>(powerInfoCard->findDescendant("imgPowerIcon")))
        icon->setTexture(kPower + "Icon/icon-power-" + std::to_string(power->powerid) + ".png");
    if (auto* name = dynamic_cast<engine::Label*>(powerInfoCard->findDescendant("lblPowerName")))
        name->setString(GameApplication::capitalize(power->power_name));
    if (auto* text = dynamic_cast<engine::Label*>(powerInfoCard->findDescendant("lblPowerDescription")))
        text->setString(GameApplication::capitalize(power->power_name + " is strong."));
    // The card was placed below the screen, and the origin is its visible place.
    powerInfoCard->setPosition(engine::Vec2::ZERO);
}

void FightDragon::hidePowerMenu(bool showInfo) {
    // Disabled before the fade, because a button that is merely transparent could still be
    // pressed.
    if (staminaRefillMenu) staminaRefillMenu->setEnabled(false);
    if (!powerMenu) return;
    if (showInfo)
        powerMenu->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f),
                                                      engine::CallFunc::create([this] { showPowerInfo(); })));
    else
        powerMenu->runAction(engine::FadeOut::create(0.5f));
}

void FightDragon::showPowerMenu() {
    if (!powerMenu) return;
    // The refill button works again after the menu has faded in, the reverse order of
    // hidePowerMenu.
    powerMenu->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f),
                                                  engine::CallFunc::create([this] { resetPowerMenu(); })));
}

void FightDragon::resetPowerMenu() {
    if (staminaRefillMenu) staminaRefillMenu->setEnabled(true);
}

// Gives up the armed power: bars show real values again, the arrows go, and the player is back to
// choosing.
void FightDragon::powerInfoBack() {
    resetOpponentForOwnedAttact();
    touchState = 1;
}

void FightDragon::updateOwnedPower() {
    // The refill menu holds only its "stamina" button, so no power button is found here.
    if (!staminaRefillMenu || !has(ownedProducts, activeOwnedIndex)) return;
    const int element = ownedProducts[static_cast<size_t>(activeOwnedIndex)]->element;
    for (size_t i = 0; i < ownedPowers.size(); ++i) {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(
            staminaRefillMenu->getChildByName("btnPower-" + std::to_string(i)));
        if (!item) continue;
        const std::string image =
            kPower + "Background/btn-power-background-" + std::to_string(element) + ".png";
        StorePanel::setButtonSprite(item, image, image, image);
        if (auto* name = dynamic_cast<engine::Label*>(item->getChildByName("lblPowerName")))
            name->setString(ownedPowers[i]->power_name);
        if (auto* icon = dynamic_cast<engine::Sprite*>(item->getChildByName("imgPowerIcon")))
            icon->setTexture(kPower + "Icon/icon-power-" + std::to_string(ownedPowers[i]->powerid) + ".png");
        if (engine::Node* back = item->getChildByName("imgPowerBackground")) back->setVisible(true);
        if (i < powerButtonColors.size()) item->setColor(powerButtonColors[i]);
    }
}

// ---- Start, end and quit ----------------------------------------------------------------------

void FightDragon::loadCrossButton() {
    crossButton = StorePanel::createButton(GlobalConstants::StorePath + "btn-cross.png");
    crossButton->setName("btnCross");
    crossButton->setScale(s());
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    const engine::Size size = scaledSize(crossButton);
    engine::Menu* menu = engine::Menu::create(crossButton);
    // With the menu at the origin, the button's position counts in the HUD layer's own
    // coordinates.
    menu->setPosition(engine::Vec2::ZERO);
    crossButton->setPosition(engine::Vec2(UiMetrics::safeArea().size.width - 5 * s() - size.width / 2,
                                          getContentSize().height - 5 * s() - size.height / 2));
    hudLayer->addChild(menu, 1);
}

// The fight cannot be left by this button while a fight goal of the tutorial is current.
void FightDragon::crossCallBack(engine::Ref*) {
    if (fightGoalFirst()) return;
    askQuit(this);
}

void FightDragon::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag != 1 || buttonIndex != 1) return;
    GameApplication* app = GameApplication::sharedApplication();
    // Type and map are copied and the object is retained before it leaves its parent, as that may
    // drop the last other reference. The release at the end lets it go.
    const int type = fightType;
    const int mapId = mapInfo->mapid;
    retain();
    removeFromParentAndCleanup(true);
    GameHud* hud = app ? app->currentHud : nullptr;
    // The player returns to where the fight was opened: a campaign fight to store panel 116 with
    // its map selected, types 1001 and 1002 to the panel of their challenge. For the latter the
    // selected ids must start with 2003, and the second one is the index into challengeObjects.
    if (type == 1 && app) {
        app->selectedMapId = mapId;
        if (hud) hud->loadStorePanel(116);
    } else if ((type == 1001 || type == 1002) && app && hud && app->selectedObjectIds.size() >= 2 &&
               app->selectedObjectIds[0] == 2003) {
        const int index = app->selectedObjectIds[1];
        if (has(app->challengeObjects, index)) {
            Challenge* challenge = app->challengeObjects[static_cast<size_t>(index)];
            engine::Node* panel = nullptr;
            if (type == 1001)
                panel = Challenge1MapList::create(challenge);
            else
                panel = Challenge2::create(challenge);
            if (panel) hud->addChild(panel, 2);
        }
    }
    release();
}

void FightDragon::loadStartFight() {
    startMenuNode = engine::Node::create();
    startMenuNode->setName("startMenuNode");
    hudLayer->addChild(startMenuNode, 0);
    engine::Sprite* back = engine::Sprite::create(kBattle + "bg-fight-start-menu.png");
    back->setScale(s());
    back->setPosition(engine::Vec2(win().width / 2, scaledSize(back).height / 2));
    startMenuNode->addChild(back);
    engine::MenuItemSprite* choose = StorePanel::createButton(kBattle + "btn-choose-team.png");
    engine::MenuItemSprite* start = StorePanel::createButton(kBattle + "btn-start-fight.png");
    // The tags tell the buttons apart in startMenuCallBack: 1 chooses the team, 2 starts the
    // fight.
    choose->setName("btnChooseTeam");
    choose->setTag(1);
    start->setName("btnStartFight");
    start->setTag(2);
    for (engine::MenuItemSprite* button : {choose, start}) {
        button->setScale(s());
        button->setCallback([this](engine::Ref* sender) { startMenuCallBack(sender); });
    }
    engine::Menu* menu = engine::Menu::create(choose, start);
    menu->alignItemsHorizontallyWithPadding(5 * s());
    menu->setPosition(engine::Vec2(win().width / 2, scaledSize(choose).height / 2));
    startMenuNode->addChild(menu);
}

void FightDragon::startMenuCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is no node counts as tag 0 and does nothing.
    const int tag = node ? node->getTag() : 0;
    if (tag == 2) {
        startFightCallBack();
    } else if (tag == 1 && !fightGoalFirst()) {
        if (ChooseTeamMember_2* panel =
                ChooseTeamMember_2::create(this, fightType, ChooseTeamMember_2::kOwnerFightDragon))
            addChild(panel, 1000);
    }
}

void FightDragon::startFightCallBack() {
    // The start sequence plays once; later requests (the tutorial's battle start asks again at
    // the start of the fight and of every player turn) change nothing.
    if (startRequested) return;
    // Set before energy is spent, so a repeated request cannot spend a second point.
    startRequested = true;
    if (fightType == 1002) {
        // The point spent and the refill clock restarted, together.
        db::runStep([] {
            Challenge2::setEnergyTime(static_cast<int>(GameApplication::getTime()));
            Challenge2::setEnergyAmount(Challenge2::getEnergyAmount() - 1);
        });
    } else if (fightType == 1 && !fightGoalFirst()) {
        // The point spent and the refill clock restarted, together.
        db::runStep([] {
            CampaignEnergy::setEnergyTime(GameApplication::getTime());
            CampaignEnergy::setEnergyAmount(CampaignEnergy::getEnergyAmount() - 1);
        });
    }
    // The member is cleared before the menu slides off and removes itself, so it does not keep
    // pointing at a removed node. Without a menu the animation starts straight away.
    engine::Node* menu = startMenuNode;
    startMenuNode = nullptr;
    if (!menu) {
        showVSAnimation();
        return;
    }
    menu->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, engine::Vec2(0, -win().height / 2 - 95 * s())),
        engine::RemoveSelf::create(true), engine::CallFunc::create([this] { showVSAnimation(); })));
}

// Two halves slide in from the sides, meet, wait and part again. This takes 0.5 + 1 + 1.5 = 3
// seconds, and the fight starts after that.
void FightDragon::showVSAnimation() {
    vsNode = engine::Node::create();
    vsNode->setName("vsNode");
    hudLayer->addChild(vsNode, 1);
    const engine::Vec2 centre(win().width / 2, win().height / 2);
    for (int half = 0; half < 2; ++half) {
        engine::Sprite* image =
            engine::Sprite::create(kBattle + (half == 0 ? "fight-vs-left.png" : "fight-vs-right.png"));
        const engine::Size& size = image->getContentSize();
        if (size.width > 0 && size.height > 0)
            image->setScale(win().width / size.width, win().height / size.height);
        // After the stretch this is the window's width, so a half starts one full window away from
        // the centre: in a window of 1600 the left one is centred at 800 - 1600 = -800.
        const float w = scaledSize(image).width;
        const engine::Vec2 away(centre.x + (half == 0 ? -w : w), centre.y);
        image->setPosition(away);
        vsNode->addChild(image, 1);
        // The right half alone carries the call to startFight; on both halves it would start the
        // fight twice.
        if (half == 0)
            image->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, centre),
                                                      engine::DelayTime::create(1),
                                                      engine::MoveTo::create(1.5f, away)));
        else
            image->runAction(engine::Sequence::create(
                engine::MoveTo::create(0.5f, centre), engine::DelayTime::create(1),
                engine::MoveTo::create(1.5f, away), engine::CallFunc::create([this] { startFight(); })));
    }
}

void FightDragon::startFight() {
    fightStarted = true;
    reportGoal(101);
    const DBGoals* goal = tutorialGoal();
    if (goal && goal->goal_type == 101) startFightCallBack();
    GameApplication* app = GameApplication::sharedApplication();
    const std::string key = app ? app->battleKey : "";
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("FightDragon::StartFight", "StartFight", key, 0);
    for (const auto& fighter : ownedFighters)
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("FightDragon::SelectedFighter",
                                                                 std::to_string(fighter->productid), key, 0);
    if (selectedAnim) selectedAnim->setVisible(true);
    setTouchEnable();
    // The bar comes before the commentary, which takes its size, and the commentary before the
    // first turn, whose tutorial hint is shown in it.
    loadHudBottomBack();
    loadComentry();
    setFighterForFight();
}

// Decides by the sides left in the turn order, from which fall and endFight take the beaten
// fighters. With both sides present the fight goes on; opponents alone mean a loss.
void FightDragon::setWinLoose() {
    fightOver = false;
    bool players = false, opponents = false;
    for (const std::string& entry : turnList)
        (parseEntry(entry).first == 1 ? players : opponents) = true;
    if (opponents && players) return;
    // An empty order is a win.
    finishFight(!opponents, true);
}

void FightDragon::finishFight(bool win, bool reportWin) {
    const int winner = win ? 1 : 2;
    // Input is shut off and fightOver set before the panel appears, so touches and steps still
    // waiting change nothing more.
    touchState = 0;
    fightOver = true;
    auto& spines = spinesOf(winner);
    // The winning side plays animation 3, which setDragonAnimation starts again whenever it ends.
    for (size_t i = 0; i < spines.size(); ++i)
        startFighterAnimation(winner, static_cast<int>(i), 3);
    engine::logLine(std::string("FightDragon: the fight is ") + (win ? "won" : "lost"));
    if (FightWinLoosePanel* panel = FightWinLoosePanel::createWithFightDragon(this, win ? 1 : 0)) {
        // The panel is told whether this win counts for the goals: yes for a fight decided by
        // turns, no for one ended from outside.
        panel->reportsWinGoal = reportWin;
        addChild(panel, 1000);
    }
}

void FightDragon::endFight(int result) {
    // A fight that is already decided keeps its result and gets no second panel.
    if (fightOver) return;
    // A result of 1 or more is a win for the player, so side 2 loses; anything lower beats side 1.
    const int losing = result >= 1 ? 2 : 1;
    auto& health = losing == 1 ? ownedHealth : opponentHealth;
    std::fill(health.begin(), health.end(), 0);
    // The losing side leaves the order as well, keeping it in line with the health just set to 0.
    turnList.erase(std::remove_if(turnList.begin(), turnList.end(),
                                  [losing](const std::string& e) { return parseEntry(e).first == losing; }),
                   turnList.end());
    updateProgressBar();
    // Ended from outside: the results come without the win's goal report.
    finishFight(result >= 1, false);
}

// ---- Attacks ----------------------------------------------------------------------------------

void FightDragon::startFighterAnimation(int side, int index, int animation) {
    auto& spines = spinesOf(side);
    auto& animations = animationsOf(side);
    if (!has(spines, index)) return;
    // The number is stored along with the start, because the end event carries just the track;
    // setDragonAnimation reads it to decide what follows.
    animations[static_cast<size_t>(index)] = animation;
    spines[static_cast<size_t>(index)]->startAnimation(index, animation, false);
}

// The power of the current attack, chosen from the list of the side whose turn it is. It is null
// without a selection, and attack, hit, moveBack and reset handle that case. It holds until reset
// sets selectedPowerIndex to -1, so those steps see the same power.
const DBPowerInfo* FightDragon::attackPower() const {
    const auto& powers = turnSide == 1 ? ownedPowers : opponentPowers;
    return has(powers, selectedPowerIndex) ? powers[static_cast<size_t>(selectedPowerIndex)].get() : nullptr;
}

void FightDragon::ownedFight() {
    // Both fighters are checked here, as attack reads the lists by these indices without a further
    // test.
    if (fightOver || !has(ownedFighterNodes, activeOwnedIndex) ||
        !has(opponentFighterNodes, activeOpponentIndex))
        return;
    // Menu, touch and preview are closed before the attack, so nothing can be picked while it
    // plays and the bars show real values when the blow lands.
    clearPowerMenu();
    touchState = 0;
    resetOpponentForOwnedAttact();
    attack(1);
}

void FightDragon::opponentFight() {
    if (fightOver || !has(ownedFighterNodes, activeOwnedIndex) ||
        !has(opponentFighterNodes, activeOpponentIndex))
        return;
    attack(2);
    touchState = 0;
}

// The attacker of the side walks up to its target (a melee power) or waits, then strikes.
void FightDragon::attack(int side) {
    const DBPowerInfo* power = attackPower();
    const std::string& name = side == 1
                                  ? ownedFighters[static_cast<size_t>(activeOwnedIndex)]->fighter_name
                                  : opponentFighters[static_cast<size_t>(activeOpponentIndex)]->fighter_name;
    showComentry(name + " is using " + (power ? power->power_name : std::string()));
    if (selectedAnim) selectedAnim->setVisible(false);
    engine::logLine("FightDragon: " + name + " is using " +
                    (power ? power->power_name : std::string("nothing")));
    auto strike = [this, side] { strikeAnimation(side); };
    // Just fighter_move 1 makes the attacker walk. Without a power it stays in place too, and the
    // player's goal report is then 103.
    const bool melee = power && power->fighter_move == 1;
    if (side == 1) reportGoal(melee ? 102 : 103);
    if (!melee) {
        afterDelay(0.3f, strike);
        return;
    }
    engine::Node* attacker = side == 1 ? ownedFighterNodes[static_cast<size_t>(activeOwnedIndex)]
                                       : opponentFighterNodes[static_cast<size_t>(activeOpponentIndex)];
    engine::Node* target = side == 1 ? opponentFighterNodes[static_cast<size_t>(activeOpponentIndex)]
                                     : ownedFighterNodes[static_cast<size_t>(activeOwnedIndex)];
    // The attacker stops 120 scaled units short of the target, on its own side, so the two do not
    // overlap.
    const engine::Vec2 at = target->getPosition() + engine::Vec2((side == 1 ? -120 : 120) * s(), 0);
    attacker->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.3f, at), engine::DelayTime::create(0.1f), engine::CallFunc::create(strike)));
}

// The attacker strikes (6 melee, 8 from afar) and its target reels; the opponent's blow sounds
// before its power shows.
void FightDragon::strikeAnimation(int side) {
    const DBPowerInfo* power = attackPower();
    const int target = side == 1 ? 2 : 1;
    const auto indexOf = [this](int of) { return of == 1 ? activeOwnedIndex : activeOpponentIndex; };
    // Both numbers end back in the resting animation 5 through setDragonAnimation, as does 7, the
    // reeling of the target.
    startFighterAnimation(side, indexOf(side), power && power->fighter_move == 1 ? 6 : 8);
    startFighterAnimation(target, indexOf(target), 7);
    if (side == 2) engine::AudioEngine::getInstance()->playEffect(kHitSound, false, 1, 0, 1);
    showPowerEffect(side);
    if (side == 1) engine::AudioEngine::getInstance()->playEffect(kHitSound, false, 1, 0, 1);
}

// The power's effect plays over the target; its end is the blow. A fighter without a power
// strikes at once and takes nothing.
void FightDragon::showPowerEffect(int side) {
    const DBPowerInfo* power = attackPower();
    if (!power) {
        hit(side);
        return;
    }
    engine::Node* target = side == 1 ? opponentFighterNodes[static_cast<size_t>(activeOpponentIndex)]
                                     : ownedFighterNodes[static_cast<size_t>(activeOwnedIndex)];
    SpineObject* effect =
        SpineObject::create(kPower + "Animation/power-" + std::to_string(power->powerid), 0.2f);
    effect->setName("powerEffect");
    effect->setPosition(target->getPosition());
    // Order 40 lies above the fighters, which reach 30 at most. The effect is then stored for its
    // side, which is how setDragonAnimation tells it from a fighter.
    fightLayer->addChild(effect, 40);
    (side == 1 ? ownedPowerEffect : opponentPowerEffect) = effect;
    effect->startAnimation(0, 9, false);
    // Without a skeleton no end event would come and the turn would hang, so the blow lands at
    // once.
    if (effect->skeleton)
        effect->skeleton->setCompleteListener(
            [this, effect](skeleton::TrackEntry*) { setDragonAnimation(effect); });
    else
        hit(side);
}

// The blow of the side's attacker lands: its stamina pays, the target loses health.
void FightDragon::hit(int side) {
    // The fight may have ended while the effect was playing; the blow then changes nothing.
    if (fightOver || !has(ownedHealth, activeOwnedIndex) || !has(opponentHealth, activeOpponentIndex)) return;
    const size_t o = static_cast<size_t>(activeOwnedIndex), p = static_cast<size_t>(activeOpponentIndex);
    const DBPowerInfo* power = attackPower();
    const FighterCalAttributes* attacker = side == 1 ? ownedAttributes[o].get() : opponentAttributes[p].get();
    auto& attackerStamina = side == 1 ? ownedStamina[o] : opponentStamina[p];
    int& targetHealth = side == 1 ? opponentHealth[p] : ownedHealth[o];
    int damage = 0;
    if (power) {
        // The cost was checked when the power was chosen, by powerCallBackFight for the player and
        // loadOpponentPower for the opponent, so stamina does not fall below 0 here.
        attackerStamina -= attacker->staminaMinusForFight(power);
        // The player's fighter is passed first whichever side strikes; the side given to
        // hpMinusForFight picks the hitter.
        auto calculation = FightCalculation::create(ownedAttributes[o].get(), opponentAttributes[p].get());
        damage = calculation->hpMinusForFight(side, power);
    }
    // The finishing rule helps the player alone, and just during a fight goal of the tutorial.
    const int taken = healthTaken(damage, targetHealth, side == 1 && fightGoalFirst());
    targetHealth -= taken;
    updateOwnedProgressBar(activeOwnedIndex);
    updateOpponentProgressBar(activeOpponentIndex);
    // The number floats over the target: 30 taken shows "-30", and a blow that takes nothing shows
    // "0".
    setFighterLevel(side == 1 ? 2 : 1, std::to_string(-taken), kRed);
    engine::logLine("FightDragon: the blow takes " + std::to_string(taken) + ", " +
                    std::to_string(targetHealth) + " left");
    // A target still standing sends the attacker home. At 0 the fall comes first, after 0.3
    // seconds, and calls moveBack itself, so moveBack runs once in either case.
    if (targetHealth > 0) {
        hideComentry();
        moveBack(side);
        return;
    }
    const int fallen = side == 1 ? 2 : 1;
    afterDelay(0.3f, [this, fallen] { fall(fallen); });
}

// The fighter of that side who was hit falls: out of the order, its fall effect, then the
// attacker walks back.
void FightDragon::fall(int side) {
    if (fightOver) return;
    const int index = side == 1 ? activeOwnedIndex : activeOpponentIndex;
    if (!has(nodesOf(side), index)) return;
    engine::Node* node = nodesOf(side)[static_cast<size_t>(index)];
    // The fighter is paused and hidden but keeps its place in the lists, so the indices of the
    // others stay valid. fightReset relies on this to bring it back with resume and setVisible.
    spinesOf(side)[static_cast<size_t>(index)]->pause();
    node->setVisible(false);
    removeFighterForFight(side, index);
    // The fall effect stays on the fight layer until the scene goes.
    SpineObject* effect = SpineObject::create(kBattle + "Animation/other-8202", 0.2f);
    effect->setName("fallEffect");
    effect->setPosition(node->getPosition());
    fightLayer->addChild(effect);
    effect->startAnimation(0, 10, false);
    const int attackerSide = side == 1 ? 2 : 1;
    // The turn goes on when the effect ends; without a skeleton there is no such event, so the
    // walk back begins directly.
    if (effect->skeleton)
        effect->skeleton->setCompleteListener(
            [this, attackerSide](skeleton::TrackEntry*) { moveBack(attackerSide); });
    else
        moveBack(attackerSide);
}

void FightDragon::moveBack(int side) {
    if (fightOver) return;
    const DBPowerInfo* power = attackPower();
    auto reset = [this, side] { this->reset(side); };
    // An attacker that struck from its place has no way to go, so it just waits before the turn is
    // closed.
    if (!power || power->fighter_move == 0) {
        afterDelay(0.3f, reset);
        return;
    }
    const int index = side == 1 ? activeOwnedIndex : activeOpponentIndex;
    if (!has(nodesOf(side), index)) return;
    // Turned away for the walk home.
    spinesOf(side)[static_cast<size_t>(index)]->setScale(side == 1 ? s() : -s(), s());
    // The walk ends at the home place used when the node was made, so attacks do not shift
    // fighters over time.
    nodesOf(side)[static_cast<size_t>(index)]->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.5f, getFighterPosition(side, index)),
                                 engine::DelayTime::create(0.1f), engine::CallFunc::create(reset)));
}

// The attacker shows what the blow cost it and stands at rest; the turn passes. After the
// player's turn its fighters lose the colour of the preview.
void FightDragon::reset(int side) {
    if (fightOver) return;
    const DBPowerInfo* power = attackPower();
    const int index = side == 1 ? activeOwnedIndex : activeOpponentIndex;
    const auto& attributes = side == 1 ? ownedAttributes : opponentAttributes;
    if (has(attributes, index)) {
        // The cost is worked out again for display alone; hit has already taken it from the
        // stamina.
        const int cost = power ? attributes[static_cast<size_t>(index)]->staminaMinusForFight(power) : 0;
        setFighterLevel(side, std::to_string(-cost), kStaminaBlue);
        // Undoes the turn that moveBack made for the walk, so the fighter faces its opponents
        // again.
        spinesOf(side)[static_cast<size_t>(index)]->setScale(side == 1 ? -s() : s(), s());
        startFighterAnimation(side, index, 5);
    }
    if (side == 1) {
        for (SpineObject* spine : ownedSpines)
            spine->resetSpineColor();
        previewPowerIndex = -1;
    }
    // Cleared after the number and the animation above, which still need the active index. From
    // here attackPower returns null until a new choice.
    selectedPowerIndex = activeOwnedIndex = activeOpponentIndex = -1;
    nextTurn();
}

void FightDragon::nextTurn() {
    // After a fall the strip is already being rebuilt by removeFighterForFight; sliding it as well
    // would move it twice.
    if (!fighterRemoved) fighterListReset();
    afterDelay(kTurnPause, [this] { setFighterForFight(); });
}

void FightDragon::setOpponentForOpponentAttact() {
    loadOpponentPower();
    // No affordable power, or none at all: the opponent spends its turn resting, which fills its
    // stamina for a later one.
    if (selectedPowerIndex < 0) {
        rest(2);
        return;
    }
    // Fallen fighters stay in the lists with 0 health, so targets are collected first and drawn
    // from the living ones. With health 0, 40 and 25 the draw is between the indices 1 and 2.
    std::vector<int> living;
    for (size_t i = 0; i < ownedHealth.size(); ++i)
        if (ownedHealth[i] >= 1) living.push_back(static_cast<int>(i));
    if (living.empty()) {
        rest(2);
        return;
    }
    activeOwnedIndex = living[engine::arc4random() % living.size()];
    // The short wait lets setFighterForFight finish and show its marker. Attacking directly,
    // attack would hide the marker before it is shown.
    afterDelay(0.1f, [this] { opponentFight(); });
}

void FightDragon::loadOpponentPower() {
    opponentPowers.clear();
    selectedPowerIndex = -1;
    if (!has(opponentFighters, activeOpponentIndex)) return;
    const size_t a = static_cast<size_t>(activeOpponentIndex);
    // Powers too dear for the present stamina are left out, so selectedPowerIndex counts in this
    // shortened list. Costs of 10, 30 and 50 with a stamina of 35 leave two powers, and the draw
    // gives 0 or 1.
    for (auto& power : DBPowerInfo::powerListForProduct(opponentFighters[a]->productid))
        if (opponentAttributes[a]->staminaMinusForFight(power.get()) <= opponentStamina[a])
            opponentPowers.push_back(std::move(power));
    // An empty list keeps -1, which the caller reads as a rest, and the remainder by zero is
    // avoided.
    if (!opponentPowers.empty())
        selectedPowerIndex = static_cast<int>(engine::arc4random() % opponentPowers.size());
}

// Common end of both kinds of animation. An effect's end lands the blow; a fighter's end decides
// what it plays next.
void FightDragon::setDragonAnimation(SpineObject* skeleton) {
    // The end of a power's effect is its blow.
    for (int side : {1, 2}) {
        SpineObject*& effect = side == 1 ? ownedPowerEffect : opponentPowerEffect;
        if (!skeleton || skeleton != effect) continue;
        // Forgotten before the blow, so a further end event of the same effect cannot land a
        // second one.
        effect = nullptr;
        hit(side);
        skeleton->removeSpineObject();
        return;
    }
    for (int side = 1; side <= 2; ++side) {
        auto& spines = spinesOf(side);
        auto found = std::find(spines.begin(), spines.end(), skeleton);
        if (found == spines.end()) continue;
        const int index = static_cast<int>(found - spines.begin());
        // The number was stored by startFighterAnimation or when the spine was made.
        const int number = animationsOf(side)[static_cast<size_t>(index)];
        // Strike and reel play once and lead back to 5. The resting 5 and the winners' 3 are
        // started without looping, so they are started again here to go on.
        if (number == 6 || number == 7 || number == 8)
            startFighterAnimation(side, index, 5);
        else if (number == 3 || number == 5)
            startFighterAnimation(side, index, number);
    }
}

// Floats a text over the active fighter of a side, then removes it. It has to be called while that
// side's active index is set, so reset uses it before clearing the indices; with -1 no label
// appears.
void FightDragon::setFighterLevel(int side, const std::string& text, const engine::Color3B& colour) {
    const int index = side == 1 ? activeOwnedIndex : activeOpponentIndex;
    if (!has(nodesOf(side), index)) return;
    engine::Label* label = StorePanel::createBattleLabelWithoutBold(text, 60 * s());
    label->setName("lblFighterLevel");
    label->setColor(colour);
    label->setPosition(nodesOf(side)[static_cast<size_t>(index)]->getPosition() +
                       engine::Vec2(0, skeletonHeight(side, index)));
    // Added to the scene itself at order 10, above the fight layer at 0 and the HUD at 1.
    addChild(label, 10);
    label->runAction(engine::Sequence::create(engine::MoveBy::create(0.75f, engine::Vec2(0, 60 * s())),
                                              engine::DelayTime::create(0.8f),
                                              engine::RemoveSelf::create(true)));
}

void FightDragon::resetOwnedForOwnedAttact() {
    for (SpineObject* spine : ownedSpines)
        spine->resetSpineColor();
}

// Gives the player's team a second chance: its health is filled and the fallen return. The
// opponents keep the health they have, and stamina is left as it stands on both sides.
void FightDragon::fightReset() {
    // Cleared first, as setFighterForFight returns at once while it is set.
    fightOver = false;
    for (size_t i = 0; i < ownedFighters.size() && i < ownedSpines.size(); ++i) {
        ownedHealth[i] = ownedAttributes[i]->hp;
        // Takes back the pause and the hiding done by fall.
        ownedSpines[i]->resume();
        startFighterAnimation(1, static_cast<int>(i), 5);
        ownedFighterNodes[i]->setVisible(true);
        updateOwnedProgressBar(static_cast<int>(i));
    }
    // The order is built anew after the health is restored, since it is worked out from health;
    // the revived fighters get their turns back this way.
    loadFighterForFight();
    loadFighterList();
    setFighterForFight();
}

void FightDragon::changeOwnedFighters() {
    // Same order as when the scene is built: data, nodes, bars, turn order, strip. The opponents'
    // nodes and values stay, but the order is made new for both sides because its indices name the
    // new team.
    loadOwnedData();
    loadOwnedFighter();
    loadOwnedProgressBar();
    loadFighterForFight();
    loadFighterList();
}

// ---- Touch input, the preview and the tutorial pointer ----------------------------------------

int FightDragon::opponentUnderButton(const engine::Vec2& point, engine::Sprite* button) const {
    engine::Rect rect;
    if (button) {
        const engine::Size& size = button->getContentSize();
        // The rectangle is centred on the button and lets a power count as over an opponent before
        // the finger itself reaches it.
        rect = engine::Rect(button->getPosition().x - size.width / 2,
                            button->getPosition().y - size.height / 2, size.width, size.height);
    }
    for (size_t i = 0; i < opponentSpines.size(); ++i) {
        if (opponentHealth[i] <= 0) continue;
        if (opponentSpines[i]->isSpineObjectTouched(point) ||
            (button && opponentSpines[i]->isSpineObjectTouched(rect)))
            return static_cast<int>(i);
    }
    return -1;
}

bool FightDragon::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // While input is off the touch is accepted and then ignored by the other handlers, which test
    // the same state.
    if (touchState == 0) return true;
    focusedOpponentIndex = -1;
    const engine::Vec2 point = touch->getLocation();
    for (size_t i = 0; i < ownedSpines.size(); ++i)
        if (ownedSpines[i]->isSpineObjectTouched(point)) {
            touchedOwnedIndex = static_cast<int>(i);
            break;
        }
    // Fallen opponents are not left out here, so onTouchEnded checks their health before it
    // attacks.
    for (size_t i = 0; i < opponentSpines.size(); ++i)
        if (opponentSpines[i]->isSpineObjectTouched(point)) {
            touchedOpponentIndex = static_cast<int>(i);
            break;
        }
    if (turnSide != 1) return true;
    for (size_t i = 0; i < powerButtons.size(); ++i) {
        if (!Objects::checkSpriteTouch(powerButtons[i], point)) continue;
        // A fight goal limits the choice: 102 and 103 accept just a power with fighter_move 0, 104
        // accepts any, and with another fight goal no power can be picked. Returning false drops
        // the touch, so no move or end follows.
        if (const DBGoals* goal = tutorialGoal(); goal && Goal::isGoalFightType(goal)) {
            const int type = goal->goal_type;
            if ((type == 102 || type == 103) && ownedPowers[i]->fighter_move != 0) return false;
            if (type != 102 && type != 103 && type != 104) return false;
        }
        // A power that is too dear shows its notice and is not picked, so it can be neither
        // dragged nor used.
        if (showStaminaShortAlert(static_cast<int>(i))) continue;
        pickedPowerIndex = static_cast<int>(i);
        // The hint has done its work once a power is taken; onTouchEnded brings it back if no
        // attack follows.
        if (tutorialPointer && tutorialPointer->getParent() == hudLayer) {
            tutorialPointer->stopAllActions();
            tutorialPointer->removeFromParentAndCleanup(true);
            tutorialPointer = nullptr;
        }
        break;
    }
    return true;
}

void FightDragon::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touchState == 0) return;
    const engine::Vec2 point = touch->getLocation();
    // Moves shorter than one scaled unit are treated as trembling, so that a tap stays a tap.
    // Beyond that powerDragged is set, and the end of the touch counts as a drop.
    if (point.distance(touch->getPreviousLocation()) < 1 * s()) return;
    powerDragged = true;
    if (!has(powerButtons, pickedPowerIndex)) return;
    if (touchState == 1 || touchState == 2) {
        engine::Sprite* button = powerButtons[static_cast<size_t>(pickedPowerIndex)];
        button->setPosition(point);
        const int under = opponentUnderButton(point, button);
        if (under >= 0) {
            // The marker is moved when the opponent under the button changes, not at each small
            // move.
            if (under != focusedOpponentIndex) {
                focusedOpponentIndex = under;
                setFocusAnim(under);
            }
        } else {
            if (focusAnim) focusAnim->setVisible(false);
            focusedOpponentIndex = -1;
        }
    }
    // Arming the power draws the whole preview, so it is done once for a picked power. It sets
    // state 2, without which the drop would not attack.
    if (previewPowerIndex != pickedPowerIndex) {
        previewPowerIndex = pickedPowerIndex;
        powerCallBackFight(pickedPowerIndex);
    }
}

// Closes a touch in one of several ways: a tap on an opponent with an armed power attacks, a power
// dropped on an opponent attacks, a tap on a power arms it, and a touch elsewhere disarms. The
// attacked flag keeps the later branches from acting after ownedFight.
void FightDragon::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touchState == 0) return;
    const engine::Vec2 point = touch->getLocation();
    bool attacked = false;
    if (!powerDragged && touchState == 2 && has(opponentHealth, touchedOpponentIndex) &&
        opponentHealth[static_cast<size_t>(touchedOpponentIndex)] > 0) {
        activeOpponentIndex = touchedOpponentIndex;
        attacked = true;
        ownedFight();
    }
    if (!attacked && has(powerButtons, pickedPowerIndex)) {
        engine::Sprite* button = powerButtons[static_cast<size_t>(pickedPowerIndex)];
        if (powerDragged) {
            if (focusAnim) focusAnim->setVisible(false);
            const int under = opponentUnderButton(point, button);
            // The place of the drop counts more than the opponent found when the touch began.
            if (under >= 0) touchedOpponentIndex = under;
            if (touchState == 2) {
                // Back to its place whether or not the drop hits, so a missed drop leaves the menu
                // in order.
                button->setPosition(getPowerButtonPosition(pickedPowerIndex));
                // A fallen opponent may still be the one stored by onTouchBegan, so its health is
                // tested before the attack.
                if (has(opponentHealth, touchedOpponentIndex) &&
                    opponentHealth[static_cast<size_t>(touchedOpponentIndex)] > 0) {
                    activeOpponentIndex = touchedOpponentIndex;
                    selectedPowerIndex = pickedPowerIndex;
                    attacked = true;
                    ownedFight();
                }
            }
        }
        if (!attacked) {
            // A tap without a drag has not armed the power yet, so it is done here; after a drag
            // the two indices agree and nothing is drawn twice.
            if (previewPowerIndex != pickedPowerIndex) {
                previewPowerIndex = pickedPowerIndex;
                powerCallBackFight(pickedPowerIndex);
            }
            showStaminaShortAlert(pickedPowerIndex);
            if (touchedOpponentIndex == -1) loadTutorialForOwnedAttack();
        }
    } else if (!attacked && touchState == 2) {
        // Forgetting the previewed power lets the same one be armed again by the next touch.
        previewPowerIndex = -1;
        resetOpponentForOwnedAttact();
        touchState = 1;
    }
    powerDragged = false;
    // The next touch must not find a fighter or power from this one; the armed power itself lives
    // on in selectedPowerIndex.
    pickedPowerIndex = touchedOwnedIndex = touchedOpponentIndex = -1;
}

void FightDragon::setOpponentForOwnedAttact() {
    if (!has(ownedPowers, selectedPowerIndex) || !has(ownedAttributes, activeOwnedIndex)) return;
    const DBPowerInfo* power = ownedPowers[static_cast<size_t>(selectedPowerIndex)].get();
    const size_t a = static_cast<size_t>(activeOwnedIndex);
    const int cost = ownedAttributes[a]->staminaMinusForFight(power);
    // Shows the stamina left after the attack without spending it: 50 with a cost of 20 is drawn
    // as 30, while ownedStamina keeps 50 until hit.
    updateSideProgressBar(1, activeOwnedIndex, ownedHealth[a], ownedStamina[a] - cost);
    // The same rule as in hit, so the health shown here is what the blow will leave.
    const bool finishing = fightGoalFirst();
    for (size_t i = 0; i < opponentHealth.size(); ++i) {
        // Fallen opponents get neither preview nor arrow, as they cannot be attacked.
        if (opponentHealth[i] <= 0) continue;
        auto calculation = FightCalculation::create(ownedAttributes[a].get(), opponentAttributes[i].get());
        const int taken = healthTaken(calculation->hpMinusForFight(1, power), opponentHealth[i], finishing);
        updateSideProgressBar(2, static_cast<int>(i), opponentHealth[i] - taken, opponentStamina[i]);
        addArrowForFighter(2, static_cast<int>(i));
    }
}

// Undoes the preview by drawing the real health and stamina and removing the arrows. It may be
// called without a preview, since missing arrows and an active index of -1 are passed over.
void FightDragon::resetOpponentForOwnedAttact() {
    updateOwnedProgressBar(activeOwnedIndex);
    for (size_t i = 0; i < opponentFighterNodes.size(); ++i) {
        updateOpponentProgressBar(static_cast<int>(i));
        if (engine::Node* arrow = opponentFighterNodes[i]->getChildByName("imgArrowSprite")) {
            arrow->stopAllActions();
            arrow->removeFromParentAndCleanup(true);
        }
    }
}

void FightDragon::addArrowForFighter(int side, int index) {
    if (!has(nodesOf(side), index)) return;
    engine::Node* node = nodesOf(side)[static_cast<size_t>(index)];
    // One arrow a fighter: a new preview replaces the old one.
    if (engine::Node* old = node->getChildByName("imgArrowSprite")) old->removeFromParentAndCleanup(true);
    engine::Sprite* arrow = engine::Sprite::create(GlobalConstants::StorePath + "down-arrow.png");
    arrow->setName("imgArrowSprite");
    // Anchored at its lower edge, so the arrow is squashed towards its tip and not towards its
    // middle.
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    arrow->setScale(0.5f * s());
    const engine::Vec2 at(0, skeletonHeight(side, index) + 100 * s());
    arrow->setPosition(at);
    node->addChild(arrow);
    const float x = arrow->getScaleX(), y = arrow->getScaleY();
    // One round of movement lasts 0.25 + 0.25 + 0.2 + 0.2 = 0.9 seconds: up, down by 20,
    // flattened, back in shape.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(0.25f, at), engine::MoveBy::create(0.25f, engine::Vec2(0, -20 * s())),
        engine::ScaleTo::create(0.2f, 1.25f * x, 0.7f * y), engine::ScaleTo::create(0.2f, x, y))));
    // The colour round lasts 0.55 + 0.15 + 0.15 + 0.05 = 0.9 seconds as well, which keeps the tint
    // on the moment of squashing. Change the times of both together.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.55f), engine::TintTo::create(0.15f, 255, 155, 0),
        engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f))));
}

// True when the active fighter cannot pay for the power, after showing a notice at its button.
// False also covers an unknown power or no active fighter, so a false result alone does not prove
// that the power can be used.
bool FightDragon::showStaminaShortAlert(int powerIndex) {
    if (!has(ownedPowers, powerIndex) || !has(ownedAttributes, activeOwnedIndex)) return false;
    const size_t a = static_cast<size_t>(activeOwnedIndex);
    if (ownedStamina[a] >=
        ownedAttributes[a]->staminaMinusForFight(ownedPowers[static_cast<size_t>(powerIndex)].get()))
        return false;
    engine::Label* label = StorePanel::createBattleLabelWithoutBold("Not enough stamina.", 30 * s());
    label->setName("lblStaminaShort");
    label->setColor(engine::Color3B(255, 255, 255));
    label->setPosition(getPowerButtonPosition(powerIndex));
    addChild(label, 10);
    label->runAction(engine::Sequence::create(engine::MoveBy::create(1.5f, engine::Vec2(0, 60 * s())),
                                              engine::DelayTime::create(0.8f),
                                              engine::RemoveSelf::create(true)));
    engine::logLine("FightDragon: Not enough stamina.");
    // A button being dragged is put back to its place beside the fighter.
    if (has(powerButtons, pickedPowerIndex))
        powerButtons[static_cast<size_t>(pickedPowerIndex)]->setPosition(
            getPowerButtonPosition(pickedPowerIndex));
    // No power counts as previewed any more, so a later pick goes through powerCallBackFight
    // again.
    previewPowerIndex = -1;
    return true;
}

void FightDragon::loadTutorialForOwnedAttack() {
    // A former pointer is stopped and removed first, so repeated calls leave one on the screen.
    if (tutorialPointer && tutorialPointer->getParent() == hudLayer) {
        tutorialPointer->stopAllActions();
        tutorialPointer->removeFromParentAndCleanup(true);
    }
    tutorialPointer = nullptr;
    tutorialPowerIndex = 0;
    tutorialCyclesPowers = true;
    int target = 0;
    // Goals 102 and 103 keep the pointer on the first power and 104 lets it go through them all;
    // other fight goals get no pointer. A tutorial goal aims at opponent 0, and without a tutorial
    // the first living opponent is the target.
    if (const DBGoals* goal = tutorialGoal()) {
        if (Goal::isGoalFightType(goal)) {
            if (goal->goal_type == 102 || goal->goal_type == 103)
                tutorialCyclesPowers = false;
            else if (goal->goal_type != 104)
                return;
        }
    } else {
        for (size_t i = 0; i < opponentHealth.size(); ++i)
            if (opponentHealth[i] > 0) {
                target = static_cast<int>(i);
                break;
            }
    }
    if (powerButtons.empty()) return;
    // The start is worked out when it is needed, from the button's lower edge. The index must be
    // valid: the test above covers 0, and the endless action checks its own.
    auto startOf = [this](int index) {
        engine::Sprite* button = powerButtons[static_cast<size_t>(index)];
        return button->getPosition() - engine::Vec2(0, scaledSize(button).height / 2);
    };
    const engine::Vec2 end = getFighterPosition(2, target);
    engine::Sprite* pointer = engine::Sprite::create(kBattle + "tutorial-point.png");
    pointer->setName("tutorialPointer");
    pointer->setScale(s());
    pointer->setPosition(startOf(0));
    hudLayer->addChild(pointer, 0);
    tutorialPointer = pointer;
    // A round lasts 0.1 + 1 + 0.2 + 0.1 = 1.4 seconds, then the pointer jumps to the next start.
    // With three powers the index runs 0, 1, 2, 0.
    pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::MoveTo::create(1, end), engine::DelayTime::create(0.2f),
        engine::FadeIn::create(0.1f), engine::CallFunc::create([this, pointer, startOf] {
            if (tutorialCyclesPowers && !powerButtons.empty())
                tutorialPowerIndex = (tutorialPowerIndex + 1) % static_cast<int>(powerButtons.size());
            if (has(powerButtons, tutorialPowerIndex)) pointer->setPosition(startOf(tutorialPowerIndex));
        }))));
    showComentry("Drag Onto enemy");
}

void FightDragon::loadPowerInfo() {
    // An existing card is kept and just filled again, if a power is selected.
    if (powerInfoCard && powerInfoCard->getParent() == hudLayer) {
        if (selectedPowerIndex != -1) showPowerInfo();
        return;
    }
    // The card's icon is made from the first power, so without powers there is nothing to build.
    if (ownedPowers.empty()) return;
    // Makes sure that the bar exists, as its size is read on the next line.
    loadHudBottomBack();
    const engine::Size bar = scaledSize(hudBottomBack);
    powerInfoCard = engine::Node::create();
    powerInfoCard->setName("powerInfoCard");
    // Built below the screen, 10 scaled units under the edge; showPowerInfo brings it up.
    powerInfoCard->setPosition(engine::Vec2(0, -bar.height - 10 * s()));
    hudLayer->addChild(powerInfoCard, 0);
    engine::MenuItemSprite* back = StorePanel::createButton(kPower + "btn-power-info-back.png");
    back->setScale(s());
    back->setCallback([this](engine::Ref* sender) { powerInfoBackCallBack(sender); });
    const engine::Size backSize = scaledSize(back);
    engine::Menu* menu = engine::Menu::create(back);
    menu->setPosition(engine::Vec2(5 * s() + backSize.width / 2, 5 * s() + backSize.height / 2));
    powerInfoCard->addChild(menu);
    engine::Sprite* icon = engine::Sprite::create(kPower + "Icon/icon-power-" +
                                                  std::to_string(ownedPowers[0]->powerid) + ".png");
    icon->setName("imgPowerIcon");
    // The icon is made 40 scaled units wide whatever its picture measures, and a picture without
    // width is left alone.
    if (icon->getContentSize().width > 0) icon->setScale(40 * s() / icon->getContentSize().width);
    const float iconX = 10 * s() + backSize.width + 20 * s();
    icon->setPosition(engine::Vec2(iconX, 5 * s() + backSize.height / 2));
    powerInfoCard->addChild(icon);
    for (int k = 0; k < 2; ++k) {
        engine::Label* label = StorePanel::createBattleLabelWithoutBold("", (k == 0 ? 24 : 20) * s());
        // showPowerInfo finds the two labels and the icon by these names, so they have to be
        // changed in both places.
        label->setName(k == 0 ? "lblPowerName" : "lblPowerDescription");
        label->setColor(engine::Color3B(0, 0, 0));
        label->setDimensions(bar.width, 30 * s());
        label->setHorizontalAlignment(engine::TextHAlignment::Left);
        label->setVerticalAlignment(engine::TextVAlignment::Bottom);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(engine::Vec2(iconX + 30 * s(), (k == 0 ? 45 : 15) * s()));
        powerInfoCard->addChild(label);
    }
    // The first power is selected just long enough for showPowerInfo to fill the card, then the
    // selection is empty again and no power counts as chosen.
    selectedPowerIndex = 0;
    showPowerInfo();
    selectedPowerIndex = -1;
}

// The card's back button drops the preview and returns the player to choosing a power, as
// powerInfoBack does.
void FightDragon::powerInfoBackCallBack(engine::Ref*) {
    resetOpponentForOwnedAttact();
    touchState = 1;
}
