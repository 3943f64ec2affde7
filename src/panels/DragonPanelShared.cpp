/*
 * Looks up a dragon's rows and nodes by list index and does the work the dragon panels share:
 * paging, feeding, the purchase origin, the growth effect and the tutorial arrow. It keeps no
 * state of its own; everything lives in the application, the goal manager or the nodes passed in.
 * For the arrow, arrowGoal tells what to point at, arrowOn supplies a still arrow at normal scale,
 * and runArrowLoops then sets it moving, in that order.
 */
#include "panels/DragonPanelShared.h"

#include <algorithm>
#include <string>

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "habitats/Habitat.h"
#include "habitats/HabitatShared.h"
#include "habitats/ProductHabitat.h"
#include "panels/ProductFeedPanel_2.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// Works for any list of smart pointers and returns a plain pointer, null when out of range. The
// list keeps ownership, so the result must not be held after the list changes.
template <class List>
auto rowAt(const List& list, int index) -> decltype(list.front().get()) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

}  // namespace

namespace DragonPanelShared {

DBMyProduct* owned(int dragonIndex) {
    return app() ? rowAt(app()->dragonProducts, dragonIndex) : nullptr;
}
DBProduct* product(int dragonIndex) {
    return app() ? rowAt(app()->dragonProductInfos, dragonIndex) : nullptr;
}
DBMyFighter* fighter(int dragonIndex) {
    return app() ? rowAt(app()->dragonFighters, dragonIndex) : nullptr;
}
DBFighterAttributes* attributes(int dragonIndex) {
    return app() ? rowAt(app()->dragonFighterAttributes, dragonIndex) : nullptr;
}
ProductHabitat* dragonNode(int dragonIndex) {
    GameApplication* a = app();
    if (!a || dragonIndex < 0 || static_cast<size_t>(dragonIndex) >= a->dragonObjects.size()) return nullptr;
    // The object list holds a more general node type, so an entry of another kind also comes back
    // as null.
    return dynamic_cast<ProductHabitat*>(a->dragonObjects[static_cast<size_t>(dragonIndex)]);
}
Habitat* habitat(int habitatIndex) {
    GameApplication* a = app();
    if (!a || habitatIndex < 0 || static_cast<size_t>(habitatIndex) >= a->habitatObjects.size())
        return nullptr;
    return dynamic_cast<Habitat*>(a->habitatObjects[static_cast<size_t>(habitatIndex)]);
}

int slotOf(int habitatIndex, int dragonIndex) {
    if (Habitat* home = habitat(habitatIndex))
        for (size_t i = 0; i < home->dragonList.size(); ++i)
            if (home->dragonList[i] == dragonIndex) return static_cast<int>(i);
    // 0 stands both for the first slot and for a dragon or habitat that was not found; callers
    // cannot tell these apart.
    return 0;
}

bool tutorialPending() {
    Goal* goal = Goal::sharedManager();
    return goal && !goal->tutorialGoals.empty();
}

int pagedSlot(int habitatIndex, int slotIndex, int tag) {
    Habitat* home = habitat(habitatIndex);
    if (!home || home->dragonList.empty()) return slotIndex;
    const int m = static_cast<int>(home->dragonList.size());
    // With three dragons, next from slot 1 gives 2 and next from 2 stays at 2; previous from 0
    // stays at 0. There is no wrap-around, and an unchanged slot tells pageTo that nothing moved.
    if (tag == 2) return std::min(slotIndex + 1, m - 1);
    if (tag == 1) return std::max(slotIndex - 1, 0);
    return slotIndex;
}

void takeOrigin(StorePanel* panel, int id) {
    if (GameApplication* a = app()) {
        // The pointer is not retained, so a registered panel has to call dropOrigin before it is
        // destroyed.
        a->resourcePromptPanel = panel;
        a->resourcePromptPanelId = id;
    }
}

void dropOrigin(StorePanel* panel) {
    GameApplication* a = app();
    // A panel passing itself clears only its own registration, so one that dies late cannot wipe
    // out a newer one. Null clears any registration.
    if (a && (!panel || a->resourcePromptPanel == panel)) {
        a->resourcePromptPanel = nullptr;
        a->resourcePromptPanelId = -1;
    }
}

StorePanel* originPanel(int id) {
    GameApplication* a = app();
    return a && a->resourcePromptPanelId == id ? a->resourcePromptPanel : nullptr;
}

bool feed(int dragonIndex) {
    DBMyProduct* row = owned(dragonIndex);
    DBProduct* kind = product(dragonIndex);
    ProductHabitat* node = dragonNode(dragonIndex);
    if (!row || !kind || !node) return false;
    // The price is worked out once, before the step, so the check, the experience and the spending
    // report all use the same amount. A price of 20 is checked as "3,20", and 3 is also the type
    // reported as spent.
    const int price = ProductHabitat::productFeedValue(row, kind);
    // All the refusals come before the step, so a false result means nothing has been written.
    if (!DBResources::isResourcesAvailable("3," + std::to_string(price), true)) return false;
    // The experience joins the food and level writes, so a feed is stored whole or not at all.
    db::runStep([&] {
        if (DBUserInfo* user = DBUserInfo::sharedManager()) {
            user->experience = ProductFeedPanel_2::feedExperience(user->experience, price);
            user->updateUserDatabase(user->uid);
        }
        engine::AudioEngine::getInstance()->playEffect("Sound/feed.wav", false, 1, 0, 1);
        HabitatShared::reportSpent(3, price, "Feed", kind);
        node->feedCallBack();
    });
    return true;
}

SpineObject* playGrowthEffect(engine::Node* panel, const engine::Vec2& at,
                              const std::function<void()>& done) {
    SpineObject* effect = SpineObject::create("Images/Fight/Battle/Animation/other-8203", 0.5f);
    if (!effect) {
        // Without an effect, done runs at once, before this function returns, so the caller's
        // follow-up still happens.
        done();
        return nullptr;
    }
    effect->setName("growthEffect");
    panel->addChild(effect, 1001);
    // Played without looping, so the completion listener is not called again by a repeat. The
    // listener holds its own copy of done, which may therefore outlive the caller's.
    effect->startAnimation(10, false);
    engine::Rect box;
    if (effect->skeleton) {
        effect->skeleton->update(0);
        box = effect->skeleton->getBoundingBox();
        effect->skeleton->setCompleteListener([done](skeleton::TrackEntry*) { done(); });
    }
    // Lowered by half the box height so the effect is centred on the point: for y 300 and a box
    // 120 high it is placed at 240.
    effect->setPosition(at.x, at.y - box.size.height / 2);
    return effect;
}

const DBGoals* arrowGoal() {
    Goal* manager = Goal::sharedManager();
    if (!manager) return nullptr;
    // Tutorial goals come first and can be asked for repeatedly. The list goal is handed out once:
    // its flag is cleared on reading, so the next call returns null until it is set again.
    if (!manager->tutorialGoals.empty()) return manager->currentTutorialGoal();
    if (!manager->listGoalPending) return nullptr;
    manager->listGoalPending = false;
    return manager->listGoal ? manager->listGoal->goalInfo.get() : nullptr;
}

engine::Sprite* arrowOn(engine::Node* panel, engine::Sprite* arrow, const engine::Vec2& at) {
    // A missing arrow, or one under another parent, is replaced by a new one at the given point.
    // An arrow already on the panel keeps its position and rotation.
    if (!arrow || arrow->getParent() != panel) {
        arrow = engine::Sprite::create("Images/Store/down-arrow.png");
        arrow->setName("imgTutorialArrow");
        arrow->setPosition(at);
        panel->addChild(arrow, 10000);
    }
    // Old loops must stop first or they would fight the new ones over position. They may have
    // stopped in mid-squash, so the scale is then reset, which runArrowLoops relies on when it
    // reads it.
    arrow->stopAllActions();
    arrow->setScale(UiMetrics::scale());
    // Anchored at the bottom centre, so the tip of the down arrow sits on the target and stays
    // there while the arrow is squashed or turned.
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    return arrow;
}

void runArrowLoops(engine::Node* arrow, const engine::Vec2& start, const engine::Vec2& target) {
    const float sx = arrow->getScaleX();
    const float sy = arrow->getScaleY();
    // Both loops last 1 second: 0.35 + 0.25 + 0.2 + 0.2 here, and 0.65 + 0.15 + 0.15 + 0.05 for
    // the tint. The arrow lands at 0.6 and the orange flash begins at 0.65, during the squash.
    // Changing a time in one loop without the other makes them drift apart.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(0.35f, start), engine::DelayTime::create(0),
         engine::MoveTo::create(0.25f, target), engine::ScaleTo::create(0.2f, 1.25f * sx, 0.7f * sy),
         engine::ScaleTo::create(0.2f, sx, sy)})));
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.65f), engine::TintTo::create(0.15f, 255, 155, 0),
         engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f)})));
}

}  // namespace DragonPanelShared
