// The battle list's mock fight: the preview's fighters, their turn order and the stages of an
// attack (see MapSubList_2.h for the rules).
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "campaign/CampaignPanels.h"
#include "campaign/MapSubList_2.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/actions.h"
#include "engine/random.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

// These values are also the first number of a turn entry, written there as the literals "1," and
// "2,", so a change here must be made there too.
constexpr int kOwnedSide = 1;
constexpr int kOpponentSide = 2;
// Durations in seconds. Apart from the power's effect, a turn takes 0.3 + 0.1 + 0.5 + 0.1 + 0.75 =
// 1.75 s.
constexpr float kWalk = 0.3f;
constexpr float kWalkBack = 0.5f;
constexpr float kPause = 0.1f;
constexpr float kRest = 0.75f;
// Distance from the target at which an attacker stops, before the UI scale is applied.
constexpr float kReach = 120;
constexpr int kNextTurnTag = 8121;

engine::Sequence* sequence(std::vector<engine::FiniteTimeAction*> steps) {
    return engine::Sequence::create(steps);
}

// The side and index of a turn entry "side,index".
bool readEntry(const std::string& entry, int& side, int& index) {
    return CampaignPanels::readIndices(entry, side, index);
}

}  // namespace

// Sets up the preview in one pass: both teams, the view they stand in, one node and actor per
// fighter, then the turn order and the first turn. It appends to the side vectors without clearing
// them, so it is meant to run once per panel.
void MapSubList_2::loadAllFighters() {
    if (!hasCurrentBattle()) return;
    DBBattleInfo* battle = battles[static_cast<size_t>(currentBattleIndex)].get();
    if (GameHud* hud = CampaignPanels::hud()) hud->setFighter(1, mapInfo.get(), battle, currentBattleIndex);
    ownedFighters = DBMyFighter::teamMemberOwned(1);
    opponentFighters = DBMyFighter::teamMemberBattleid(2, battle->battleid);
    // With one side missing, neither the view nor the turn loop is created, so the later steps can
    // count on a fighter to hit.
    if (ownedFighters.empty() || opponentFighters.empty()) return;

    const float s = UiMetrics::scale();
    // The sprite's content size leaves its scale out, so it is multiplied in to get the size on
    // screen. The view covers just that area, and fighters are placed in the view's own
    // coordinates.
    const engine::Size shown(teamBackground->getContentSize().width * teamBackground->getScaleX(),
                             teamBackground->getContentSize().height * teamBackground->getScaleY());
    fightView = engine::ScrollView::create(shown);
    fightView->setName("fightView");
    fightView->setDirection(engine::ScrollView::Direction::Vertical);
    fightView->setContentSize(shown);
    fightView->setPosition(teamBackground->getPositionX() - shown.width / 2,
                           teamBackground->getPositionY() - shown.height / 2);
    addChild(fightView);
    fighterScale = 0.8f * s;

    // The vectors of a side are filled in step: index i is the same fighter in stats, staminas,
    // states, nodes and spines, and it is the index a turn entry names.
    for (size_t i = 0; i < ownedFighters.size(); ++i) {
        const DBMyFighter* fighter = ownedFighters[i].get();
        ownedStats.push_back(FighterCalAttributes::create(fighter->my_fighterid));
        ownedStaminas.push_back(ownedStats.back()->stamina);
        ownedStates.push_back(kStatePrep);
        // The node carries the position and the walking, the actor inside it the mirroring and the
        // animation, so turning a fighter round does not disturb its movement.
        auto* node = engine::Node::create();
        node->setName("nodeOwnedFighter");
        ownedNodes.push_back(node);
        auto product = DBProduct::getProductInfo(fighter->productid);
        auto owned = DBMyProduct::create(fighter->my_productid);
        SpineObject* actor = SpineObject::create(product.get(), owned.get());
        actor->setName("spineOwnedFighter");
        actor->addShadow();
        // The negative x scale mirrors the player's fighters, so that they face the opponents, who
        // keep the positive one.
        actor->setScale(-fighterScale, fighterScale);
        node->addChild(actor);
        ownedSpines.push_back(actor);
        node->setPosition(getFighterPosition(kOwnedSide, static_cast<int>(i)));
        fightView->addChild(node, getFighterZorder(static_cast<int>(i)));
        // The fighter's index serves as the animation track, which is how the listener below finds
        // the actor again. The animation doesn't loop; setDragonAnimation starts it anew when it
        // completes.
        actor->startAnimation(static_cast<int>(i), kStatePrep, false);
        if (actor->skeleton)
            actor->skeleton->setCompleteListener([this](skeleton::TrackEntry* entry) {
                // A missing entry becomes -1 and is dropped by the range test.
                const int track = entry ? entry->getTrackIndex() : -1;
                if (track >= 0 && static_cast<size_t>(track) < ownedSpines.size())
                    setDragonAnimation(ownedSpines[static_cast<size_t>(track)]);
            });
    }
    for (size_t i = 0; i < opponentFighters.size(); ++i) {
        const DBMyFighter* fighter = opponentFighters[i].get();
        opponentStats.push_back(FighterCalAttributes::create(fighter->my_fighterid));
        opponentStaminas.push_back(opponentStats.back()->stamina);
        opponentStates.push_back(kStatePrep);
        auto* node = engine::Node::create();
        node->setName("nodeOpponentFighter");
        opponentNodes.push_back(node);
        auto product = DBProduct::getProductInfo(fighter->productid);
        // Opponents are built from product and age, not from a stored product of the player's; the
        // age is held at 1 or more.
        const int age = std::max(1, Objects::getAgeValue(fighter->fighter_level));
        SpineObject* actor = SpineObject::create(product.get(), age, true, 0);
        actor->setName("spineOpponentFighter");
        actor->addShadow();
        actor->setScale(fighterScale, fighterScale);
        node->addChild(actor);
        opponentSpines.push_back(actor);
        node->setPosition(getFighterPosition(kOpponentSide, static_cast<int>(i)));
        fightView->addChild(node, getFighterZorder(static_cast<int>(i)));
        actor->startAnimation(static_cast<int>(i), kStatePrep, false);
        if (actor->skeleton)
            actor->skeleton->setCompleteListener([this](skeleton::TrackEntry* entry) {
                const int track = entry ? entry->getTrackIndex() : -1;
                if (track >= 0 && static_cast<size_t>(track) < opponentSpines.size())
                    setDragonAnimation(opponentSpines[static_cast<size_t>(track)]);
            });
    }
    // Needs the staminas of both sides, so it runs after the two loops; the call after it starts
    // the first turn.
    loadFighterForFight();
    setFighterForFight();
}

// Slot 0 stands in the middle, 1 below it and 2 above it; any other slot lands in the view's
// corner. With scale 1 and a background of 800 by 400, the centre is (400, 170), so the player's
// slot 1 is at (200, 50) and the opponent's slot 2 at (600, 250). moveBack uses the same result as
// the way home.
engine::Vec2 MapSubList_2::getFighterPosition(int side, int slot) const {
    const float s = UiMetrics::scale();
    const float cx =
        teamBackground ? teamBackground->getContentSize().width * teamBackground->getScaleX() / 2 : 0;
    const float cy =
        (teamBackground ? teamBackground->getContentSize().height * teamBackground->getScaleY() / 2 : 0) -
        30 * s;
    const bool owned = side == kOwnedSide;
    const float x = owned ? cx - 200 * s : cx + 200 * s;
    const float step = (owned ? 120 : 80) * s;
    switch (slot) {
        case 0:
            return {x, cy};
        case 1:
            return {x, cy - step};
        case 2:
            return {x, cy + step};
        default:
            return {0, 0};
    }
}

// The lower a fighter stands, the further in front it is drawn: slot 1 over slot 0 over slot 2.
int MapSubList_2::getFighterZorder(int slot) {
    switch (slot) {
        case 0:
            return 20;
        case 1:
            return 30;
        case 2:
            return 10;
        default:
            return 0;
    }
}

// An entry that can't be read or is out of range counts as stamina 0, which sorts it behind
// fighters with a positive stamina.
int MapSubList_2::getStaminaForFight(const std::string& entry) const {
    int side = 0;
    int index = 0;
    if (!readEntry(entry, side, index) || index < 0) return 0;
    const auto& list = side == kOwnedSide ? ownedStaminas : opponentStaminas;
    return static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : 0;
}

void MapSubList_2::loadFighterForFight() {
    turnOrder.clear();
    // Lets the first step in setFighterForFight land on entry 0.
    turnIndex = -1;
    auto insert = [this](const std::string& entry) {
        const int stamina = getStaminaForFight(entry);
        // Inserts before the first entry with strictly less stamina, so equal ones keep their
        // order of arrival and the player's side, inserted first, stays ahead. Player staminas 50
        // and 30 against 50 and 40 give "1,0", "2,0", "2,1", "1,1".
        auto at = std::find_if(turnOrder.begin(), turnOrder.end(),
                               [&](const std::string& other) { return getStaminaForFight(other) < stamina; });
        turnOrder.insert(at, entry);
    };
    for (size_t i = 0; i < ownedStaminas.size(); ++i)
        insert("1," + std::to_string(i));
    for (size_t i = 0; i < opponentStaminas.size(); ++i)
        insert("2," + std::to_string(i));
}

// Takes the next turn entry and starts its attack. The loop closes through reset, which calls this
// again after the rest.
void MapSubList_2::setFighterForFight() {
    if (turnOrder.empty() || ownedNodes.empty() || opponentNodes.empty()) return;
    // Wraps after the last entry: four entries run 0, 1, 2, 3, 0. The emptiness test above keeps
    // the divisor from being zero.
    turnIndex = (turnIndex + 1) % static_cast<int>(turnOrder.size());
    int side = 0;
    int index = 0;
    if (!readEntry(turnOrder[static_cast<size_t>(turnIndex)], side, index)) return;
    if (side == kOwnedSide) {
        ownedIndex = index;
        setOwnedForOwnedAttact();
    } else {
        opponentIndex = index;
        setOpponentForOpponentAttact();
    }
}

void MapSubList_2::setOwnedForOwnedAttact() {
    // The attacker's index was set by the caller; drawing the target here makes both indices
    // valid, as the stages from fight to moveBack need. The remainder is safe to take because
    // opponentNodes was found non-empty.
    opponentIndex = static_cast<int>(engine::arc4random() % opponentNodes.size());
    fight(kOwnedSide);
}

void MapSubList_2::setOpponentForOpponentAttact() {
    ownedIndex = static_cast<int>(engine::arc4random() % ownedNodes.size());
    fight(kOpponentSide);
}

namespace {

int otherSide(int side) {
    return side == kOwnedSide ? kOpponentSide : kOwnedSide;
}

}  // namespace

// Returns the member itself, so the result changes with the turn and is -1 during the rest; check
// it before indexing where a stage may come late.
int& MapSubList_2::indexOf(int side) {
    return side == kOwnedSide ? ownedIndex : opponentIndex;
}

std::vector<engine::Node*>& MapSubList_2::nodesOf(int side) {
    return side == kOwnedSide ? ownedNodes : opponentNodes;
}

// The side's fighter draws one of its powers and walks up to the other side's.
void MapSubList_2::fight(int side) {
    const DBMyFighter* attacker = side == kOwnedSide
                                      ? ownedFighters[static_cast<size_t>(ownedIndex)].get()
                                      : opponentFighters[static_cast<size_t>(opponentIndex)].get();
    auto& powers = side == kOwnedSide ? ownedPowers : opponentPowers;
    // The attacker's powers replace the side's list at each attack, so powerIndex is meaningful
    // only for this attack. It is -1 when the list is empty, which powerAnimation takes as having
    // no effect to play.
    powers = DBPowerInfo::powerListForProduct(attacker->productid);
    powerIndex = powers.empty() ? -1 : static_cast<int>(engine::arc4random() % powers.size());
    const float s = UiMetrics::scale();
    const engine::Vec2 target =
        nodesOf(otherSide(side))[static_cast<size_t>(indexOf(otherSide(side)))]->getPosition();
    // The attacker stops on its own side of the target. At scale 1 a player's fighter going for x
    // 600 stops at 480, and an opponent going for x 200 stops at 320.
    const float reach = side == kOwnedSide ? -kReach * s : kReach * s;
    nodesOf(side)[static_cast<size_t>(indexOf(side))]->runAction(
        sequence({engine::MoveTo::create(kWalk, engine::Vec2(target.x + reach, target.y)),
                  engine::DelayTime::create(kPause),
                  engine::CallFunc::create([this, side] { strikeAnimation(side); })}));
}

void MapSubList_2::strikeAnimation(int side) {
    // Attacker and target go through the same steps. The state is stored before the animation
    // starts, because setDragonAnimation reads it at completion to decide what follows.
    for (const auto& [of, state] :
         {std::pair{side, kStateAttack}, std::pair{otherSide(side), kStateDefence}}) {
        const size_t index = static_cast<size_t>(indexOf(of));
        (of == kOwnedSide ? ownedStates : opponentStates)[index] = state;
        (of == kOwnedSide ? ownedSpines : opponentSpines)[index]->startAnimation(indexOf(of), state, false);
    }
    // The effect starts together with the strike and does not wait for that animation to end.
    powerAnimation(side);
}

// The power's effect plays over the target; the show fight takes no health, so its end sends the
// attacker back.
void MapSubList_2::powerAnimation(int side) {
    if (powerIndex < 0) {
        // A dragon without powers has no effect to wait for.
        moveBack(side);
        return;
    }
    const auto& powers = side == kOwnedSide ? ownedPowers : opponentPowers;
    const int powerId = powers[static_cast<size_t>(powerIndex)]->powerid;
    SpineObject* effect =
        SpineObject::create("Images/Fight/Battle/Power/Animation/power-" + std::to_string(powerId), 0.2f);
    (side == kOwnedSide ? ownedPowerEffect : opponentPowerEffect) = effect;
    effect->setName("spinePowerEffect");
    effect->setPosition(
        nodesOf(otherSide(side))[static_cast<size_t>(indexOf(otherSide(side)))]->getPosition());
    // Order 40 lies above the fighters' highest, 30. Effect and fighters share this view as
    // parent, so the target's position can be used unchanged.
    fightView->addChild(effect, 40);
    effect->startAnimation(9, false);
    // The end of the effect is what sends the attacker home. Without a skeleton no completion
    // would be reported and the turns would stop, so the walk back starts at once.
    if (effect->skeleton)
        effect->skeleton->setCompleteListener(
            [this, effect](skeleton::TrackEntry*) { setDragonAnimation(effect); });
    else
        moveBack(side);
}

void MapSubList_2::moveBack(int side) {
    // The index is -1 between turns and must not reach the vectors below.
    if (indexOf(side) < 0) return;
    // Turned away for the walk home.
    (side == kOwnedSide ? ownedSpines : opponentSpines)[static_cast<size_t>(indexOf(side))]->setScale(
        side == kOwnedSide ? fighterScale : -fighterScale, fighterScale);
    // The home position is worked out from the slot again, so nothing has to be remembered from
    // before the walk.
    nodesOf(side)[static_cast<size_t>(indexOf(side))]->runAction(sequence(
        {engine::MoveTo::create(kWalkBack, getFighterPosition(side, indexOf(side))),
         engine::DelayTime::create(kPause), engine::CallFunc::create([this, side] { reset(side); })}));
}

// Ends a turn: the attacker faces the enemy again and returns to its resting animation. The target
// is not handled here; its own completion listener brings it back.
void MapSubList_2::reset(int side) {
    if (indexOf(side) >= 0) {
        const size_t index = static_cast<size_t>(indexOf(side));
        SpineObject* actor = (side == kOwnedSide ? ownedSpines : opponentSpines)[index];
        actor->setScale(side == kOwnedSide ? -fighterScale : fighterScale, fighterScale);
        (side == kOwnedSide ? ownedStates : opponentStates)[index] = kStatePrep;
        actor->startAnimation(indexOf(side), kStatePrep, false);
    }
    // Cleared before the rest begins, so a late call finds no fighter of the finished turn.
    powerIndex = ownedIndex = opponentIndex = -1;
    auto* next = sequence(
        {engine::DelayTime::create(kRest), engine::CallFunc::create([this] { setFighterForFight(); })});
    next->setTag(kNextTurnTag);
    // Runs on the panel and not on a fighter's node, so the wait between turns belongs to the
    // panel's own actions.
    runAction(next);
}

// Receives the completions of both effects and fighters. A finished effect ends the strike and is
// removed; a finished fighter animation is followed by the next one.
void MapSubList_2::setDragonAnimation(SpineObject* actor) {
    if (!actor) return;
    for (int side : {kOwnedSide, kOpponentSide}) {
        SpineObject*& effect = side == kOwnedSide ? ownedPowerEffect : opponentPowerEffect;
        if (actor != effect) continue;
        // Cleared before the effect is removed, so the member never points to a removed object and
        // a repeated completion can't send the attacker home twice.
        effect = nullptr;
        moveBack(side);
        actor->removeSpineObject();
        return;
    }
    // Looks for the actor in one side and returns whether it was found, so that the opponents are
    // searched only after the player's side has failed.
    auto restart = [](std::vector<SpineObject*>& spines, std::vector<int>& states, SpineObject* a) {
        for (size_t i = 0; i < spines.size(); ++i) {
            if (spines[i] != a) continue;
            int& state = states[i];
            // Attack (6) and defence (7) play once and fall back to the resting state 5, which
            // then repeats itself through the branch below. A target thus goes from 7 to 5 and
            // stays there until it is drawn again.
            if (state == 6 || state == 7 || state == 8) {
                state = kStatePrep;
                a->startAnimation(static_cast<int>(i), kStatePrep, false);
            } else if (state == 3 || state == 5) {
                a->startAnimation(static_cast<int>(i), state, false);
            }
            return true;
        }
        return false;
    };
    if (!restart(ownedSpines, ownedStates, actor)) restart(opponentSpines, opponentStates, actor);
}
