/*
 * Runs a turn-based team battle on one screen node that plays itself once started. Setup builds
 * both teams' nodes, the controls and a turn order sorted by stamina. A turn then passes through
 * callbacks: setFighterForFight picks the attacker, fight picks a target and power, startStrike
 * walks it over, the power effect's end triggers hit, and moveBack and reset lead to the next
 * turn. The steps share turnOrder, the two active indexes and powerIndex, which must stay set
 * until reset clears them. Once fightOver is set, hit, fall, moveBack and reset return early, so a
 * running turn dies out.
 */
#include "fight/FightDragon_Auto.h"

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
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "fight/ChooseTeamMember_Auto.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

const std::string kBattle = "Images/Fight/Battle/";
// The power's id is appended to this prefix, so power 12 loads the effect named power-12.
const std::string kPowerEffect = "Images/Fight/Battle/Power/Animation/power-";
const std::string kDeathEffect = "Images/Fight/Battle/Animation/other-8202";
constexpr char kBattleMusic[] = "Sound/background-battle-1.mp3";
constexpr char kIslandMusic[] = "Sound/background-music-1.wav";
constexpr char kHitSound[] = "Sound/hit.wav";

float s() {
    return UiMetrics::scale();
}
engine::Size win() {
    return UiMetrics::winSize();
}

// Text key of one fighter, such as "1,3" for side 1, index 3. The same form is stored in
// turnOrder, matched when a fighter dies and used as the spine's name, so entry and parseEntry
// must change together.
std::string entry(int side, int index) {
    return std::to_string(side) + "," + std::to_string(index);
}

// The side and index of an entry; side 0 for a malformed one.
std::pair<int, int> parseEntry(const std::string& text) {
    // Side 0 matches neither side, so a malformed entry counts for nobody when setWinLoose looks
    // for survivors.
    const auto parts = GameApplication::componentSeparatedByString(text, ",");
    if (parts.size() < 2) return {0, -1};
    return {std::atoi(parts[0].c_str()), std::atoi(parts[1].c_str())};
}

}  // namespace

// An insertion sort by falling stamina, with a parallel list of staminas kept in step with the
// entries. Owned staminas 30 and 50 against one opponent with 50, all alive, give "1,1", "2,0",
// "1,0".
std::vector<std::string> FightDragon_Auto::turnOrderFor(const std::vector<int>& ownedStamina,
                                                        const std::vector<int>& ownedHp,
                                                        const std::vector<int>& opponentStamina,
                                                        const std::vector<int>& opponentHp) {
    std::vector<std::string> order;
    std::vector<int> staminas;
    auto insert = [&](int side, const std::vector<int>& stamina, const std::vector<int>& hp) {
        for (size_t k = 0; k < stamina.size() && k < hp.size(); ++k) {
            // The dead are skipped but k still counts them, so the index in an entry remains the
            // position in the side's node list.
            if (hp[k] <= 0) continue;
            size_t at = 0;
            // Using >= puts a newcomer behind equals. Since side 1 is inserted first, the player's
            // fighters act before opponents of the same stamina, and teammates with equal stamina
            // keep their team order.
            while (at < staminas.size() && staminas[at] >= stamina[k])
                ++at;
            order.insert(order.begin() + static_cast<long>(at), entry(side, static_cast<int>(k)));
            staminas.insert(staminas.begin() + static_cast<long>(at), stamina[k]);
        }
    };
    insert(1, ownedStamina, ownedHp);
    insert(2, opponentStamina, opponentHp);
    return order;
}

FightDragon_Auto* FightDragon_Auto::create() {
    return engine::createWith<FightDragon_Auto>();
}

FightDragon_Auto::~FightDragon_Auto() = default;

// Null when there is no goal manager or its list of tutorial goals is empty, so callers must check
// the result.
const DBGoals* FightDragon_Auto::tutorialGoal() const {
    Goal* goal = Goal::sharedManager();
    if (!goal || goal->tutorialGoals.empty()) return nullptr;
    return goal->currentTutorialGoal();
}

// While this holds, the close and choose-team buttons do nothing and a fight of type 1 costs no
// energy, which keeps the player on the tutorial's path.
bool FightDragon_Auto::fightGoalFirst() const {
    const DBGoals* goal = tutorialGoal();
    return goal && Goal::isGoalFightType(goal);
}

// The delay runs as an action of this node, so a step may capture this without a separate timer to
// manage.
void FightDragon_Auto::afterDelay(float seconds, std::function<void()> step) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(step)));
}

// The order matters: the battle data supplies the map and battle ids, the fight node builds the
// fighters from them, and the HUD derives the turn order from those fighters. Auto-start comes
// last because it slides away the start menu that the HUD has just made.
bool FightDragon_Auto::init() {
    if (!engine::Node::init()) return false;
    setName("FightDragon_Auto");
    engine::AudioEngine::getInstance()->playBackgroundMusic(kBattleMusic, true);
    setContentSize(win());
    setTouchEnable();
    fightOver = false;
    turnOrder.clear();
    loadBattleData();
    loadFightNode();
    loadFightHud();
    const DBGoals* goal = tutorialGoal();
    // These fight types, and a current tutorial goal of type 101, start at once without waiting
    // for the start button.
    if (fightType == 1 || fightType == 1002 || fightType == 1201 || (goal && goal->goal_type == 101))
        startFightCallBack();
    return true;
}

void FightDragon_Auto::setTouchEnable() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Dropping the old listener first lets startFight call this method again without stacking a
    // second one.
    dispatcher->removeEventListenersForTarget(this);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true from onTouchBegan claims the touch, and swallowing then keeps it from
    // whatever lies beneath the battle. The empty handlers are enough for that.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    listener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void FightDragon_Auto::loadBattleData() {
    GameApplication* app = GameApplication::sharedApplication();
    const std::string key = app ? app->battleKey : "";
    mapId = mapIdOfKey(key);
    battleId = battleIdOfKey(key);
    // Challenge-two and daily fights keep their own kind for their teams, results and energy.
    loadBattleRows(false);
}

// The background goes in first, then the fighters, then their bars, since the bar loaders walk the
// node lists that loadFighter fills.
void FightDragon_Auto::loadFightNode() {
    fightNode = engine::Node::create();
    addChild(fightNode, 0);
    // Type 1101 uses background 1 whatever its map is; other types take the picture numbered by
    // the map id, so mapInfo must be loaded before this.
    loadBackGround(kBattle + "StageBackground/battle-stage-background-" +
                   (fightType == 1101 ? std::string("1") : std::to_string(mapInfo->mapid)) + ".png");
    loadFighter();
    loadProgressBar();
}

void FightDragon_Auto::loadBackGround(const std::string& file) {
    background = engine::Sprite::create(file);
    const engine::Size& size = background->getContentSize();
    // Width and height are scaled separately, so the picture fills the window even if its
    // proportions change. The test avoids dividing by zero for a picture without a size.
    if (size.width > 0 && size.height > 0)
        background->setScale(win().width / size.width, win().height / size.height);
    background->setPosition(engine::Vec2(win().width / 2, win().height / 2));
    fightNode->addChild(background);
}

void FightDragon_Auto::loadFighter() {
    loadOwnedFighter();
    loadOpponentFighter();
}

// Common setup for both sides. The index is the position in the node list, and it decides the
// fighter's place on the field as well as its turn-order key.
void FightDragon_Auto::placeFighter(FighterObjects* node, int side, int index) {
    fightNode->addChild(node->container, getFighterZorder(side, index));
    node->spine->setName(entry(side, index));
    node->setFightAnimation(index, 5);
    node->container->setPosition(getFighterPosition(side, index));
    // The listener captures the actor itself, so setDragonAnimation can search both teams for the
    // fighter whose animation ended instead of relying on an index.
    SpineObject* actor = node->spine;
    if (actor->skeleton)
        actor->skeleton->setCompleteListener(
            [this, actor](skeleton::TrackEntry*) { setDragonAnimation(actor); });
}

// Can be called again after the team changes: old containers leave the scene before their nodes
// are dropped, and the nodes go before the team rows they were created from are replaced.
void FightDragon_Auto::loadOwnedFighter() {
    for (auto& node : ownedFighterNodes)
        if (node->container->getParent() == fightNode) node->container->removeFromParentAndCleanup(true);
    ownedFighterNodes.clear();
    ownedTeam = DBMyFighter::teamMemberOwned(fightType);
    DBMyFighter::setOrderFighterList(ownedTeam, fightType);
    for (size_t i = 0; i < ownedTeam.size(); ++i) {
        auto node = FighterObjects::create(ownedTeam[i].get(), true);
        // A row that yields no node is left out, so the node index can be lower than the team
        // index. With three rows and the second failing, the third row becomes node 1, and turn
        // entries follow the node index.
        if (!node) continue;
        ownedFighterNodes.push_back(std::move(node));
        placeFighter(ownedFighterNodes.back().get(), 1, static_cast<int>(ownedFighterNodes.size() - 1));
    }
}

void FightDragon_Auto::loadOpponentFighter() {
    for (auto& node : opponentFighterNodes)
        if (node->container->getParent() == fightNode) node->container->removeFromParentAndCleanup(true);
    opponentFighterNodes.clear();
    opponentTeam.clear();
    // Each row is moved into a shared pointer because opponentTeam has to be the same kind of list
    // that setOrderFighterList takes for the owned team.
    for (auto& row : DBMyFighter::teamMemberBattleid(2, battleId))
        opponentTeam.push_back(std::shared_ptr<DBMyFighter>(std::move(row)));
    DBMyFighter::setOrderFighterList(opponentTeam, fightType);
    for (size_t i = 0; i < opponentTeam.size(); ++i) {
        auto node = FighterObjects::create(opponentTeam[i].get(), false);
        if (!node) continue;
        opponentFighterNodes.push_back(std::move(node));
        placeFighter(opponentFighterNodes.back().get(), 2, static_cast<int>(opponentFighterNodes.size() - 1));
    }
}

void FightDragon_Auto::loadProgressBar() {
    loadOwnedProgressBar();
    loadOpponentProgressBar();
}

void FightDragon_Auto::loadOwnedProgressBar() {
    for (auto& node : ownedFighterNodes)
        node->loadProgressBar();
}

void FightDragon_Auto::loadOpponentProgressBar() {
    for (auto& node : opponentFighterNodes)
        node->loadProgressBar();
}

// Places for six fighters, mirrored above and below the line b: two in front, two behind at the
// outer edges, two at the back. With a window height of 640 and scale 1, b is 320 - 60 = 260, so
// index 0 stands at (360, 160) and index 1 at (360, 360).
engine::Vec2 FightDragon_Auto::getOwnedPositionForIndex(int index) const {
    const float b = static_cast<float>(static_cast<int>(win().height * 0.5f - 60 * s()));
    switch (index) {
        case 0:
            return engine::Vec2(360 * s(), b - 100 * s());
        case 1:
            return engine::Vec2(360 * s(), b + 100 * s());
        case 2:
            return engine::Vec2(220 * s(), b + 220 * s());
        case 3:
            return engine::Vec2(140 * s(), b + 70 * s());
        case 4:
            return engine::Vec2(140 * s(), b - 70 * s());
        case 5:
            return engine::Vec2(220 * s(), b - 220 * s());
        default:
            return engine::Vec2(win().width * 0.5f, b);
    }
}

// Mirrors the owned place across the window: at width 1136 and scale 1, x 360 becomes 776. A lone
// opponent is instead centred vertically, 50 scaled units below the middle. The test reads
// opponentTeam, so that list must be filled before any opponent is placed.
engine::Vec2 FightDragon_Auto::getOpponentPositionForIndex(int index) const {
    const engine::Vec2 owned = getOwnedPositionForIndex(index);
    const float y = opponentTeam.size() == 1 ? win().height * 0.5f - 50 * s() : owned.y;
    return engine::Vec2(win().width - owned.x, y);
}

engine::Vec2 FightDragon_Auto::getFighterPosition(int side, int index) const {
    return side == 1 ? getOwnedPositionForIndex(index) : getOpponentPositionForIndex(index);
}

// The six regular places share layer 10, above the background and below the effects on layer 15.
// The side plays no part.
int FightDragon_Auto::getFighterZorder(int, int index) {
    return index >= 0 && index <= 5 ? 10 : 0;
}

void FightDragon_Auto::loadFightHud() {
    hudNode = engine::Node::create();
    addChild(hudNode, 1);
    // Builds the first turn order here, before the start button can be pressed; startFight itself
    // does not rebuild it.
    loadFighterForFight();
    loadCrossButton();
    loadStartFight();
}

void FightDragon_Auto::loadCrossButton() {
    crossButton = StorePanel::createButton(GlobalConstants::StorePath + "btn-cross.png");
    crossButton->setScale(s());
    crossButton->setName("btnCross");
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    const engine::Size& size = crossButton->getContentSize();
    // The menu sits at the window's centre, so this is an offset from there to the top right
    // corner. With a safe width of 1000, a button 60 wide and scale 1, x is 500 - 30 - 5 = 465.
    crossButton->setPosition(
        engine::Vec2(UiMetrics::safeArea().size.width / 2 - size.width * s() / 2 - 5 * s(),
                     win().height / 2 - size.height * s() / 2 - 5 * s()));
    engine::Menu* menu = engine::Menu::create(crossButton);
    menu->setPosition(engine::Vec2(win().width / 2, win().height / 2));
    hudNode->addChild(menu, 1);
}

void FightDragon_Auto::loadStartFight() {
    startMenuNode = engine::Node::create();
    startMenuNode->setName("startMenuNode");
    hudNode->addChild(startMenuNode);
    engine::Sprite* back = engine::Sprite::create(kBattle + "bg-fight-start-menu.png");
    back->setScale(s());
    back->setPosition(engine::Vec2(win().width / 2, back->getContentSize().height * s() / 2));
    startMenuNode->addChild(back);
    engine::MenuItemSprite* choose = StorePanel::createButton(kBattle + "btn-choose-team.png");
    engine::MenuItemSprite* start = StorePanel::createButton(kBattle + "btn-start-fight.png");
    choose->setName("btnChooseTeam");
    start->setName("btnStartFight");
    // startMenuCallBack tells the two buttons apart by these tags: 1 opens the team choice, 2
    // starts the fight.
    choose->setTag(1);
    start->setTag(2);
    for (engine::MenuItemSprite* button : {choose, start}) {
        button->setScale(s());
        button->setCallback([this](engine::Ref* sender) { startMenuCallBack(sender); });
    }
    engine::Menu* menu = engine::Menu::create(choose, start);
    menu->alignItemsHorizontallyWithPadding(5 * s());
    menu->setPosition(engine::Vec2(win().width / 2, choose->getContentSize().height * s() / 2));
    startMenuNode->addChild(menu);
}

void FightDragon_Auto::crossCallBack(engine::Ref*) {
    if (fightGoalFirst()) return;
    askQuit(this);
}

// Only button 1 of alert 1 leaves the battle; other answers change nothing. Where the player lands
// afterwards depends on the kind of fight.
void FightDragon_Auto::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag != 1 || buttonIndex != 1) return;
    GameApplication* app = GameApplication::sharedApplication();
    const int type = fightType;
    // Removal may drop the last reference to this node, so an extra one is held until the method
    // ends. The matching release must stay on every path, which is why there is no early return
    // below.
    retain();
    removeFromParentAndCleanup(true);
    if (type == 1) {
        if (app && app->currentHud) app->currentHud->loadStorePanel(103);
    } else if (type == 1001 && app && app->selectedObjectIds.size() >= 2 &&
               app->selectedObjectIds[0] == 2003) {
        // The second selected id is used as a position in challengeObjects, so it is checked
        // against both ends of the list before use.
        const int index = app->selectedObjectIds[1];
        if (index >= 0 && static_cast<size_t>(index) < app->challengeObjects.size())
            if (app->currentHud)
                if (Challenge1MapList* strip =
                        Challenge1MapList::create(app->challengeObjects[static_cast<size_t>(index)]))
                    app->currentHud->addChild(strip, 2);
    }
    release();
}

void FightDragon_Auto::removeFromParentAndCleanup(bool cleanup) {
    // Read before the base call, which clears the parent. It keeps the music from restarting when
    // the node was not on screen. Afterwards only this local is used, because the node itself may
    // be gone.
    const bool wasShown = getParent() != nullptr;
    engine::Node::removeFromParentAndCleanup(cleanup);
    // The island's music comes back with the island.
    if (wasShown) engine::AudioEngine::getInstance()->playBackgroundMusic(kIslandMusic, true);
}

void FightDragon_Auto::startMenuCallBack(engine::Ref* sender) {
    // A sender that is not a node gets tag 0, which matches neither button.
    auto* node = dynamic_cast<engine::Node*>(sender);
    const int tag = node ? node->getTag() : 0;
    if (tag == 2) {
        startFightCallBack();
    } else if (tag == 1) {
        if (fightGoalFirst()) return;
        if (ChooseTeamMember_Auto* panel = ChooseTeamMember_Auto::create(this, fightType, 2))
            addChild(panel, 1000);
    }
}

void FightDragon_Auto::startFightCallBack() {
    // Guards against a second press while the menu is still sliding out, which would otherwise
    // spend another energy point and start a second chain of turns.
    if (started) return;
    started = true;
    if (fightType == 1 && !fightGoalFirst()) {
        // The point spent and the refill clock restarted, together.
        db::runStep([] {
            CampaignEnergy::setEnergyTime(GameApplication::getTime());
            CampaignEnergy::setEnergyAmount(CampaignEnergy::getEnergyAmount() - 1);
        });
    }
    // Hides the way out as soon as the fight is under way.
    if (crossButton) crossButton->setVisible(false);
    if (!startMenuNode) {
        startFight();
        return;
    }
    // The menu slides below the window for half a second, and the fight begins only after that.
    // The pointer is cleared because RemoveSelf has taken the node out of the scene.
    startMenuNode->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.5f, engine::Vec2(0, -win().height / 2 - 140 * s())),
                                 engine::RemoveSelf::create(true), engine::CallFunc::create([this] {
                                     startMenuNode = nullptr;
                                     startFight();
                                 })));
}

// The commentary must exist before the first turn is set, since the attack announces its power
// there. One analytics event is sent for each fighter of the owned team.
void FightDragon_Auto::startFight() {
    Goal::checkGoalCompletion(101, std::to_string(battleId), 1);
    GameApplication* app = GameApplication::sharedApplication();
    const std::string key = app ? app->battleKey : "";
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("FightDragon_Auto::StartFight", "StartFight",
                                                             key, 0);
    for (const auto& fighter : ownedTeam)
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("FightDragon_Auto::SelectedFighter",
                                                                 std::to_string(fighter->productid), key, 0);
    setTouchEnable();
    loadComentry();
    setFighterForFight();
}

void FightDragon_Auto::loadComentry() {
    // Replaces an earlier commentary, so starting again does not leave two labels on screen.
    if (commentaryNode) commentaryNode->removeFromParentAndCleanup(true);
    commentaryNode = engine::Node::create();
    commentaryNode->setName("commentaryNode");
    hudNode->addChild(commentaryNode);
    commentaryLabel = StorePanel::createBattleLabelWithoutBold("Comentry", 25 * s());
    commentaryLabel->setDimensions(win().width, 80 * s());
    commentaryLabel->setHorizontalAlignment(engine::TextHAlignment::Center);
    commentaryLabel->setVerticalAlignment(engine::TextVAlignment::Center);
    commentaryLabel->setColor(engine::Color3B(0, 0, 0));
    commentaryLabel->setName("lblComentry");
    commentaryNode->addChild(commentaryLabel);
    hideComentry();
}

void FightDragon_Auto::showComentry(const std::string& text) {
    if (!commentaryNode) return;
    commentaryLabel->setString(text);
    commentaryNode->stopAllActions();
    // Starts 140 scaled units below the window's lower edge and slides up to 40 above it. Stopping
    // earlier actions first keeps an unfinished slide from pulling against the new one.
    commentaryNode->setPosition(engine::Vec2(win().width / 2, -40 * s() - 100 * s()));
    commentaryNode->runAction(engine::MoveTo::create(0.5f, engine::Vec2(win().width / 2, 40 * s())));
}

void FightDragon_Auto::hideComentry() {
    if (!commentaryNode) return;
    commentaryLabel->setString("");
    commentaryNode->stopAllActions();
    commentaryNode->setPosition(engine::Vec2(win().width / 2, -40 * s() - 100 * s()));
}

// ---- Turns ------------------------------------------------------------------------------------

void FightDragon_Auto::loadFighterForFight() {
    std::vector<int> ownedStamina, ownedHp, opponentStamina, opponentHp;
    for (const auto& node : ownedFighterNodes) {
        ownedStamina.push_back(node->stamina);
        ownedHp.push_back(node->hp);
    }
    for (const auto& node : opponentFighterNodes) {
        opponentStamina.push_back(node->stamina);
        opponentHp.push_back(node->hp);
    }
    turnOrder = turnOrderFor(ownedStamina, ownedHp, opponentStamina, opponentHp);
    // setFighterForFight adds one before reading, so -1 makes the first entry act first.
    turnIndex = -1;
}

// Takes a position in the turn order, not a fighter's index, and answers 0 for a position or entry
// that points to nobody.
int FightDragon_Auto::getStaminaForFight(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= turnOrder.size()) return 0;
    const auto [side, index] = parseEntry(turnOrder[static_cast<size_t>(position)]);
    const auto& nodes = side == 1 ? ownedFighterNodes : opponentFighterNodes;
    if (index < 0 || static_cast<size_t>(index) >= nodes.size()) return 0;
    return nodes[static_cast<size_t>(index)]->stamina;
}

// One pass of the turn loop. The result is checked first: if neither side has won, both still have
// an entry, so turnOrder cannot be empty when it is read below.
void FightDragon_Auto::setFighterForFight() {
    setWinLoose();
    if (fightOver) return;
    ++turnIndex;
    // After the last entry the order starts over from the top, so the fighters keep taking turns
    // until one side has no entries.
    if (turnIndex >= static_cast<int>(turnOrder.size())) turnIndex = 0;
    const auto [side, index] = parseEntry(turnOrder[static_cast<size_t>(turnIndex)]);
    indexOf(side) = index;
    turn = side;
    fight(side);
}

// Judges by the entries left in turnOrder, not by health. A side without entries has lost, and the
// survivors play animation 3 while the result panel opens with 1 for a win or 0 for a loss.
void FightDragon_Auto::setWinLoose() {
    // Cleared and worked out afresh on each call, which is what lets fightReset carry on after a
    // lost fight.
    fightOver = false;
    bool owned = false, opponent = false;
    for (const auto& e : turnOrder) {
        const int side = parseEntry(e).first;
        owned = owned || side == 1;
        opponent = opponent || side == 2;
    }
    // The opponent is tested first, so an order with no entries at all counts as a win.
    if (!opponent) {
        fightOver = true;
        for (size_t i = 0; i < ownedFighterNodes.size(); ++i)
            ownedFighterNodes[i]->setFightAnimation(static_cast<int>(i), 3);
        if (FightWinLoosePanel* panel = FightWinLoosePanel::createWithFightDragon_Auto(this, 1))
            addChild(panel, 1000);
    } else if (!owned) {
        fightOver = true;
        for (size_t i = 0; i < opponentFighterNodes.size(); ++i)
            opponentFighterNodes[i]->setFightAnimation(static_cast<int>(i), 3);
        if (FightWinLoosePanel* panel = FightWinLoosePanel::createWithFightDragon_Auto(this, 0))
            addChild(panel, 1000);
    }
}

namespace {

// A random living fighter's index of the list; -1 when none lives.
int randomLiving(const std::vector<std::unique_ptr<FighterObjects>>& nodes) {
    std::vector<int> living;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]->hp > 0) living.push_back(static_cast<int>(i));
    // Also keeps the remainder below from dividing by zero.
    if (living.empty()) return -1;
    return living[engine::arc4random() % living.size()];
}

}  // namespace

// Side 1 is the player's, side 2 the opponent's.
int FightDragon_Auto::otherSide(int side) {
    return side == 1 ? 2 : 1;
}

std::vector<std::unique_ptr<FighterObjects>>& FightDragon_Auto::nodesOf(int side) {
    return side == 1 ? ownedFighterNodes : opponentFighterNodes;
}

int& FightDragon_Auto::indexOf(int side) {
    return side == 1 ? ownedIndex : opponentIndex;
}

// Does no range check: the side's index must already be set, so call it only between the choice of
// fighters and reset.
FighterObjects* FightDragon_Auto::activeNode(int side) {
    return nodesOf(side)[static_cast<size_t>(indexOf(side))].get();
}

// The side's fighter whose turn it is picks a living target of the other side, draws one of its
// powers and walks up to it.
void FightDragon_Auto::fight(int side) {
    FighterObjects* attacker = activeNode(side);
    const int target = otherSide(side);
    // Stored as the target side's active index, because the later callbacks find the target
    // through it rather than by a passed pointer.
    indexOf(target) = randomLiving(nodesOf(target));
    if (indexOf(target) < 0) {
        reset(side);
        return;
    }
    // The attacker stops beside its target, not on it: the player's fighters come from the left
    // and halt 120 scaled units short, the opponent's halt 120 to the right. A target at x 776
    // with scale 1 is struck from 656.
    startStrike(attacker, activeNode(target), side == 1 ? ownedPowers : opponentPowers,
                (side == 1 ? -120 : 120) * s(), [this, side] { strikeAnimation(side); });
}

void FightDragon_Auto::startStrike(FighterObjects* attacker, FighterObjects* target,
                                   std::vector<std::unique_ptr<DBPowerInfo>>& powers, float offset,
                                   const std::function<void()>& arrived) {
    powers = DBPowerInfo::powerListForProduct(attacker->fighter->productid);
    // -1 marks a fighter without powers; powerAnimation reads it and sends the attacker home
    // without a blow.
    powerIndex = powers.empty() ? -1 : static_cast<int>(engine::arc4random() % powers.size());
    if (powerIndex >= 0)
        showComentry(attacker->fighter->fighter_name + " is using " +
                     powers[static_cast<size_t>(powerIndex)]->power_name);
    // The bar stays hidden for the whole attack; reset shows it again once the attacker is home.
    attacker->barNode->setVisible(false);
    attacker->container->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.3f, target->container->getPosition() + engine::Vec2(offset, 0)),
        engine::DelayTime::create(0.1f), engine::CallFunc::create(arrived)));
}

// The attacker strikes and its target reels: the player's target flinches, the player's own
// fighter is struck; the opponent's blow sounds before its power shows.
void FightDragon_Auto::strikeAnimation(int side) {
    const int target = otherSide(side);
    activeNode(side)->setFightAnimation(indexOf(side), 6);
    activeNode(target)->setFightAnimation(indexOf(target), side == 1 ? 7 : 8);
    if (side == 2) engine::AudioEngine::getInstance()->playEffect(kHitSound, false, 1, 0, 1);
    powerAnimation(side);
    if (side == 1) engine::AudioEngine::getInstance()->playEffect(kHitSound, false, 1, 0, 1);
}

void FightDragon_Auto::powerAnimation(int side) {
    if (powerIndex < 0) {
        // A dragon without powers strikes no blow; it walks back.
        moveBack(side);
        return;
    }
    // The effect is remembered per side, since its end is recognised by comparing pointers in
    // setDragonAnimation, and that is what sets off the hit.
    const auto& powers = side == 1 ? ownedPowers : opponentPowers;
    (side == 1 ? ownedPowerEffect : opponentPowerEffect) =
        playPowerEffect(activeNode(otherSide(side)), powers[static_cast<size_t>(powerIndex)]->powerid);
}

SpineObject* FightDragon_Auto::playPowerEffect(FighterObjects* target, int powerId) {
    SpineObject* effect = SpineObject::create(kPowerEffect + std::to_string(powerId), 0.2f);
    fightNode->addChild(effect, 15);
    effect->setPosition(target->container->getPosition());
    // Played once without looping, so its completion marks the moment the blow lands.
    effect->startAnimation(0, 9, false);
    if (effect->skeleton)
        effect->skeleton->setCompleteListener(
            [this, effect](skeleton::TrackEntry*) { setDragonAnimation(effect); });
    return effect;
}

// Shared end-of-animation handler for fighters and power effects. Effects are checked first; an
// actor that is neither is ignored.
void FightDragon_Auto::setDragonAnimation(SpineObject* actor) {
    // The end of a power's effect is its blow.
    for (int side : {1, 2}) {
        SpineObject*& effect = side == 1 ? ownedPowerEffect : opponentPowerEffect;
        if (!actor || actor != effect) continue;
        // Forgotten before the blow is dealt, so the same effect cannot strike twice. The effect
        // object is removed last, when nothing needs it any more.
        effect = nullptr;
        hit(side);
        actor->removeSpineObject();
        return;
    }
    for (auto* nodes : {&ownedFighterNodes, &opponentFighterNodes})
        for (size_t i = 0; i < nodes->size(); ++i) {
            FighterObjects* node = (*nodes)[i].get();
            if (node->spine != actor) continue;
            // Animation 3 repeats itself for the winners, while 5 to 8 all lead back to 5. An
            // attacker that has finished 6, or a target that has finished 7 or 8, thus returns to
            // 5 by itself.
            const int n = node->animationNumber;
            if (n == 3)
                node->setFightAnimation(static_cast<int>(i), 3);
            else if (n >= 5 && n <= 8)
                node->setFightAnimation(static_cast<int>(i), 5);
        }
}

// The blow of the side's attacker lands on its target; a target left without health falls.
void FightDragon_Auto::hit(int side) {
    if (fightOver) return;
    const int targetSide = otherSide(side);
    FighterObjects* target = activeNode(targetSide);
    const auto& powers = side == 1 ? ownedPowers : opponentPowers;
    // The stats go in as player first, opponent second, whoever strikes; the side argument below
    // says who is attacking.
    auto calculation = FightCalculation::create(activeNode(1)->stats.get(), activeNode(2)->stats.get());
    int damage = calculation->hpMinusForFight(side, powers[static_cast<size_t>(powerIndex)].get());
    // Capping at the health left keeps it from going below zero and makes the floating number the
    // real loss: 45 damage against 30 health shows "-30" and leaves 0.
    if (damage >= target->hp) damage = target->hp;
    target->hp -= damage;
    target->updateProgressBar();
    setFighterLevel(targetSide, "-" + std::to_string(damage), engine::Color3B(255, 0, 0));
    if (target->hp > 0) {
        hideComentry();
        moveBack(side);
    } else {
        // The short pause lets the number appear before the fighter vanishes. The attacker walks
        // back only after the death effect, through fall.
        afterDelay(0.3f, [this, targetSide] { fall(targetSide); });
    }
}

// Floats any short text over the side's active fighter, used for damage and for "Recharged". It
// rises 60 scaled units in 0.75 seconds, stays for 0.8 more and removes itself.
void FightDragon_Auto::setFighterLevel(int side, const std::string& text, const engine::Color3B& colour) {
    const auto& nodes = side == 1 ? ownedFighterNodes : opponentFighterNodes;
    const int index = side == 1 ? ownedIndex : opponentIndex;
    if (index < 0 || static_cast<size_t>(index) >= nodes.size()) return;
    FighterObjects* node = nodes[static_cast<size_t>(index)].get();
    engine::Label* label = StorePanel::createBattleLabelWithoutBold(text, 60 * s());
    label->setColor(colour);
    label->setName("lblFloating");
    const float height = node->spine->getBoundingBox().size.height;
    label->setPosition(node->container->getPosition() + engine::Vec2(0, height));
    addChild(label, 10);
    label->runAction(engine::Sequence::create(engine::MoveBy::create(0.75f, engine::Vec2(0, 60 * s())),
                                              engine::DelayTime::create(0.8f),
                                              engine::RemoveSelf::create(true)));
}

// The side's fighter who was hit falls; then the other side's attacker walks back.
void FightDragon_Auto::fall(int side) {
    if (fightOver) return;
    removeWithDeath(side, indexOf(side), [this, side] { moveBack(otherSide(side)); });
}

// Takes the fighter out of the turn order but leaves its hidden node in the list. Erasing the node
// would shift the indexes held by the other entries, and fightReset needs it to revive the
// fighter.
void FightDragon_Auto::removeWithDeath(int side, int index, const std::function<void()>& after) {
    FighterObjects* node =
        (side == 1 ? ownedFighterNodes : opponentFighterNodes)[static_cast<size_t>(index)].get();
    node->spine->pause();
    node->container->setVisible(false);
    removeFighterForFight(side, index);
    SpineObject* death = SpineObject::create(kDeathEffect, 0.2f);
    death->setName("imgDeath");
    fightNode->addChild(death, 15);
    death->setPosition(node->container->getPosition());
    death->startAnimation(0, 10, false);
    if (death->skeleton) death->skeleton->setCompleteListener([after](skeleton::TrackEntry*) { after(); });
}

void FightDragon_Auto::removeFighterForFight(int side, int index) {
    auto found = std::find(turnOrder.begin(), turnOrder.end(), entry(side, index));
    if (found != turnOrder.end()) turnOrder.erase(found);
}

// Walks the attacker to the place its index gives it, then hands over to reset. Does nothing if
// the fight has ended or the side has no active fighter.
void FightDragon_Auto::moveBack(int side) {
    if (fightOver || indexOf(side) < 0) return;
    FighterObjects* attacker = activeNode(side);
    // Paired with the true passed in reset, so the setting holds just for the walk home.
    attacker->setFighterScale(false);
    attacker->container->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, getFighterPosition(side, indexOf(side))),
        engine::DelayTime::create(0.1f), engine::CallFunc::create([this, side] { reset(side); })));
}

// Ends a turn. The attacker gets its bar and animation 5 back, both active indexes and the power
// are cleared, and the next turn follows after 0.75 seconds.
void FightDragon_Auto::reset(int side) {
    if (fightOver) return;
    if (indexOf(side) >= 0) {
        FighterObjects* attacker = activeNode(side);
        attacker->setFighterScale(true);
        attacker->setFightAnimation(indexOf(side), 5);
        attacker->barNode->setVisible(true);
    }
    powerIndex = ownedIndex = opponentIndex = -1;
    afterDelay(0.75f, [this] { setFighterForFight(); });
}

// The turn order has to be rebuilt last, because its entries point to positions in the node list
// that has just been replaced.
void FightDragon_Auto::changeOwnedFighters() {
    loadOwnedFighter();
    loadOwnedProgressBar();
    loadFighterForFight();
}

// Revives only the player's team. Opponents keep their present health, and those already beaten
// stay out because the rebuilt order skips fighters without health.
void FightDragon_Auto::fightReset() {
    for (size_t i = 0; i < ownedFighterNodes.size(); ++i) {
        FighterObjects* node = ownedFighterNodes[i].get();
        node->hp = node->maxHp();
        // Undoes the pause and the hiding done by removeWithDeath.
        node->spine->resume();
        node->setFightAnimation(static_cast<int>(i), 5);
        node->container->setVisible(true);
        node->updateProgressBar();
    }
    loadFighterForFight();
    // Goes through setWinLoose, which clears fightOver, so the turns run again.
    setFighterForFight();
}

// Restores the stamina of the fighter whose turn it is from its stats and then moves on to the
// next turn. The turn order is not sorted again here, so the refill does not change who acts when.
void FightDragon_Auto::staminaRefillCallBack() {
    const auto& nodes = turn == 1 ? ownedFighterNodes : opponentFighterNodes;
    const int index = turn == 1 ? ownedIndex : opponentIndex;
    if (index < 0 || static_cast<size_t>(index) >= nodes.size()) return;
    FighterObjects* node = nodes[static_cast<size_t>(index)].get();
    node->stamina = node->stats->stamina;
    node->updateProgressBar();
    setFighterLevel(turn == 1 ? 1 : 2, "Recharged", engine::Color3B(255, 0, 0));
    afterDelay(0.75f, [this] { setFighterForFight(); });
}

// Ends the battle at once: a result of 1 or more beats the opponent, anything lower beats the
// player. It strips the beaten side's entries and lets setWinLoose draw the conclusion, so the
// panel and the winners' animation come from the same place as in a fought-out battle.
void FightDragon_Auto::endFight(int result) {
    if (fightOver) return;
    const int beaten = result >= 1 ? 2 : 1;
    turnOrder.erase(std::remove_if(turnOrder.begin(), turnOrder.end(),
                                   [beaten](const std::string& e) { return parseEntry(e).first == beaten; }),
                    turnOrder.end());
    // A loss needs the opponent's side in the order to tell it from a win.
    if (beaten == 1 && turnOrder.empty()) turnOrder.push_back(entry(2, 0));
    // Empties the beaten side's health and bars to match the result; without this the bars would
    // still show the health from before.
    for (auto& node : beaten == 2 ? opponentFighterNodes : ownedFighterNodes) {
        node->hp = 0;
        node->updateProgressBar();
    }
    setWinLoose();
}
