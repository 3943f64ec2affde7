// The battle list's mock fight: the preview's fighters, their turn order and the stages of an
// attack (see MapSubList_2.h for the rules).
#include <algorithm>
#include <cstdlib>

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

constexpr int kOwnedSide = 1;
constexpr int kOpponentSide = 2;
constexpr float kWalk = 0.3f;
constexpr float kWalkBack = 0.5f;
constexpr float kPause = 0.1f;
constexpr float kRest = 0.75f;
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

void MapSubList_2::loadAllFighters() {
    if (!hasCurrentBattle()) return;
    DBBattleInfo* battle = battles[static_cast<size_t>(currentBattleIndex)].get();
    if (GameHud* hud = CampaignPanels::hud()) hud->setFighter(1, mapInfo.get(), battle, currentBattleIndex);
    ownedFighters = DBMyFighter::teamMemberOwned(1);
    opponentFighters = DBMyFighter::teamMemberBattleid(2, battle->battleid);
    if (ownedFighters.empty() || opponentFighters.empty()) return;

    const float s = UiMetrics::scale();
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

    for (size_t i = 0; i < ownedFighters.size(); ++i) {
        const DBMyFighter* fighter = ownedFighters[i].get();
        ownedStats.push_back(FighterCalAttributes::create(fighter->my_fighterid));
        ownedStaminas.push_back(ownedStats.back()->stamina);
        ownedStates.push_back(kStatePrep);
        auto* node = engine::Node::create();
        node->setName("nodeOwnedFighter");
        ownedNodes.push_back(node);
        auto product = DBProduct::getProductInfo(fighter->productid);
        auto owned = DBMyProduct::create(fighter->my_productid);
        SpineObject* actor = SpineObject::create(product.get(), owned.get());
        actor->setName("spineOwnedFighter");
        actor->addShadow();
        actor->setScale(-fighterScale, fighterScale);
        node->addChild(actor);
        ownedSpines.push_back(actor);
        node->setPosition(getFighterPosition(kOwnedSide, static_cast<int>(i)));
        fightView->addChild(node, getFighterZorder(static_cast<int>(i)));
        actor->startAnimation(static_cast<int>(i), kStatePrep, false);
        if (actor->skeleton)
            actor->skeleton->setCompleteListener([this](skeleton::TrackEntry* entry) {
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
    loadFighterForFight();
    setFighterForFight();
}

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

int MapSubList_2::getStaminaForFight(const std::string& entry) const {
    int side = 0;
    int index = 0;
    if (!readEntry(entry, side, index) || index < 0) return 0;
    const auto& list = side == kOwnedSide ? ownedStaminas : opponentStaminas;
    return static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : 0;
}

void MapSubList_2::loadFighterForFight() {
    turnOrder.clear();
    turnIndex = -1;
    auto insert = [this](const std::string& entry) {
        const int stamina = getStaminaForFight(entry);
        auto at = std::find_if(turnOrder.begin(), turnOrder.end(),
                               [&](const std::string& other) { return getStaminaForFight(other) < stamina; });
        turnOrder.insert(at, entry);
    };
    for (size_t i = 0; i < ownedStaminas.size(); ++i)
        insert("1," + std::to_string(i));
    for (size_t i = 0; i < opponentStaminas.size(); ++i)
        insert("2," + std::to_string(i));
}

void MapSubList_2::setFighterForFight() {
    if (turnOrder.empty() || ownedNodes.empty() || opponentNodes.empty()) return;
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
    opponentIndex = static_cast<int>(engine::arc4random() % opponentNodes.size());
    ownedFight();
}

void MapSubList_2::setOpponentForOpponentAttact() {
    ownedIndex = static_cast<int>(engine::arc4random() % ownedNodes.size());
    opponentFight();
}

void MapSubList_2::ownedFight() {
    const DBMyFighter* attacker = ownedFighters[static_cast<size_t>(ownedIndex)].get();
    ownedPowers = DBPowerInfo::powerListForProduct(attacker->productid);
    powerIndex = ownedPowers.empty() ? -1 : static_cast<int>(engine::arc4random() % ownedPowers.size());
    const float s = UiMetrics::scale();
    const engine::Vec2 target = opponentNodes[static_cast<size_t>(opponentIndex)]->getPosition();
    ownedNodes[static_cast<size_t>(ownedIndex)]->runAction(sequence(
        {engine::MoveTo::create(kWalk, engine::Vec2(target.x - kReach * s, target.y)),
         engine::DelayTime::create(kPause), engine::CallFunc::create([this] { ownedAnimation(); })}));
}

void MapSubList_2::ownedAnimation() {
    ownedStates[static_cast<size_t>(ownedIndex)] = kStateAttack;
    ownedSpines[static_cast<size_t>(ownedIndex)]->startAnimation(ownedIndex, kStateAttack, false);
    opponentStates[static_cast<size_t>(opponentIndex)] = kStateDefence;
    opponentSpines[static_cast<size_t>(opponentIndex)]->startAnimation(opponentIndex, kStateDefence, false);
    ownedPowerAnimation();
}

void MapSubList_2::ownedPowerAnimation() {
    if (powerIndex < 0) {
        // A dragon without powers has no effect to wait for.
        ownedMoveBack();
        return;
    }
    const int powerId = ownedPowers[static_cast<size_t>(powerIndex)]->powerid;
    ownedPowerEffect =
        SpineObject::create("Images/Fight/Battle/Power/Animation/power-" + std::to_string(powerId), 0.2f);
    ownedPowerEffect->setName("spinePowerEffect");
    ownedPowerEffect->setPosition(opponentNodes[static_cast<size_t>(opponentIndex)]->getPosition());
    fightView->addChild(ownedPowerEffect, 40);
    ownedPowerEffect->startAnimation(9, false);
    SpineObject* effect = ownedPowerEffect;
    if (effect->skeleton)
        effect->skeleton->setCompleteListener(
            [this, effect](skeleton::TrackEntry*) { setDragonAnimation(effect); });
    else
        ownedMoveBack();
}

void MapSubList_2::ownedMoveBack() {
    if (ownedIndex < 0) return;
    ownedSpines[static_cast<size_t>(ownedIndex)]->setScale(fighterScale, fighterScale);
    ownedNodes[static_cast<size_t>(ownedIndex)]->runAction(
        sequence({engine::MoveTo::create(kWalkBack, getFighterPosition(kOwnedSide, ownedIndex)),
                  engine::DelayTime::create(kPause), engine::CallFunc::create([this] { ownedReset(); })}));
}

void MapSubList_2::ownedReset() {
    if (ownedIndex >= 0) {
        SpineObject* actor = ownedSpines[static_cast<size_t>(ownedIndex)];
        actor->setScale(-fighterScale, fighterScale);
        ownedStates[static_cast<size_t>(ownedIndex)] = kStatePrep;
        actor->startAnimation(ownedIndex, kStatePrep, false);
    }
    powerIndex = ownedIndex = opponentIndex = -1;
    auto* next = sequence(
        {engine::DelayTime::create(kRest), engine::CallFunc::create([this] { setFighterForFight(); })});
    next->setTag(kNextTurnTag);
    runAction(next);
}

void MapSubList_2::opponentFight() {
    const DBMyFighter* attacker = opponentFighters[static_cast<size_t>(opponentIndex)].get();
    opponentPowers = DBPowerInfo::powerListForProduct(attacker->productid);
    powerIndex = opponentPowers.empty() ? -1 : static_cast<int>(engine::arc4random() % opponentPowers.size());
    const float s = UiMetrics::scale();
    const engine::Vec2 target = ownedNodes[static_cast<size_t>(ownedIndex)]->getPosition();
    opponentNodes[static_cast<size_t>(opponentIndex)]->runAction(sequence(
        {engine::MoveTo::create(kWalk, engine::Vec2(target.x + kReach * s, target.y)),
         engine::DelayTime::create(kPause), engine::CallFunc::create([this] { opponentAnimation(); })}));
}

void MapSubList_2::opponentAnimation() {
    opponentStates[static_cast<size_t>(opponentIndex)] = kStateAttack;
    opponentSpines[static_cast<size_t>(opponentIndex)]->startAnimation(opponentIndex, kStateAttack, false);
    ownedStates[static_cast<size_t>(ownedIndex)] = kStateDefence;
    ownedSpines[static_cast<size_t>(ownedIndex)]->startAnimation(ownedIndex, kStateDefence, false);
    opponentPowerAnimation();
}

void MapSubList_2::opponentPowerAnimation() {
    if (powerIndex < 0) {
        opponentMoveBack();
        return;
    }
    const int powerId = opponentPowers[static_cast<size_t>(powerIndex)]->powerid;
    opponentPowerEffect =
        SpineObject::create("Images/Fight/Battle/Power/Animation/power-" + std::to_string(powerId), 0.2f);
    opponentPowerEffect->setName("spinePowerEffect");
    opponentPowerEffect->setPosition(ownedNodes[static_cast<size_t>(ownedIndex)]->getPosition());
    fightView->addChild(opponentPowerEffect, 40);
    opponentPowerEffect->startAnimation(9, false);
    SpineObject* effect = opponentPowerEffect;
    if (effect->skeleton)
        effect->skeleton->setCompleteListener(
            [this, effect](skeleton::TrackEntry*) { setDragonAnimation(effect); });
    else
        opponentMoveBack();
}

void MapSubList_2::opponentMoveBack() {
    if (opponentIndex < 0) return;
    opponentSpines[static_cast<size_t>(opponentIndex)]->setScale(-fighterScale, fighterScale);
    opponentNodes[static_cast<size_t>(opponentIndex)]->runAction(
        sequence({engine::MoveTo::create(kWalkBack, getFighterPosition(kOpponentSide, opponentIndex)),
                  engine::DelayTime::create(kPause), engine::CallFunc::create([this] { opponentReset(); })}));
}

void MapSubList_2::opponentReset() {
    if (opponentIndex >= 0) {
        SpineObject* actor = opponentSpines[static_cast<size_t>(opponentIndex)];
        actor->setScale(fighterScale, fighterScale);
        opponentStates[static_cast<size_t>(opponentIndex)] = kStatePrep;
        actor->startAnimation(opponentIndex, kStatePrep, false);
    }
    powerIndex = ownedIndex = opponentIndex = -1;
    auto* next = sequence(
        {engine::DelayTime::create(kRest), engine::CallFunc::create([this] { setFighterForFight(); })});
    next->setTag(kNextTurnTag);
    runAction(next);
}

void MapSubList_2::setDragonAnimation(SpineObject* actor) {
    if (!actor) return;
    if (actor == ownedPowerEffect) {
        ownedPowerEffect = nullptr;
        ownedMoveBack();
        actor->removeSpineObject();
        return;
    }
    if (actor == opponentPowerEffect) {
        opponentPowerEffect = nullptr;
        opponentMoveBack();
        actor->removeSpineObject();
        return;
    }
    auto restart = [](std::vector<SpineObject*>& spines, std::vector<int>& states, SpineObject* a) {
        for (size_t i = 0; i < spines.size(); ++i) {
            if (spines[i] != a) continue;
            int& state = states[i];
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
