/*
 * Keeps a single arrow node that survives being off the HUD, and leads the player from a goal in
 * the list to the place where it can be worked on. gotoGoal first records the goal on the running
 * Goal manager, then chooses by goal type between the store, an island object and a fixed arrow
 * target. setAnimation places the arrow by the manager's arrowTarget, so that code must be set
 * before it is called. The flags for a pending go-to and a shown arrow also live on the manager.
 */
#include "goals/GoalAssistAnimation.h"

#include <cstdlib>
#include <string>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "goals/GoalTutorial.h"
#include "habitats/Habitat.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "ui/UiMetrics.h"

namespace {

// The product that goals of type 35 look for among the farm objects; types 31 to 34 pass it over.
constexpr int kFarmHouse = 1001;

// The shared node, retained here so that it lives while off the HUD too.
GoalAssistAnimation*& shared() {
    static GoalAssistAnimation* node = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("GoalAssistAnimation", [] {
            // The pointer is cleared before the release, so nothing can reach the node while it is
            // being freed. Lowering armed makes the next use register the hook again.
            GoalAssistAnimation* old = shared();
            shared() = nullptr;
            armed = false;
            if (old) old->release();
        });
    }
    return node;
}

GameHud* hud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

// The second number of a "a,b" target; 0 without one.
int secondNumber(const std::string& target) {
    // "12,30" gives 30. Text after the comma that is no number gives 0, as atoi does.
    const size_t comma = target.find(',');
    return comma == std::string::npos ? 0 : std::atoi(target.c_str() + comma + 1);
}

// Left squared because the distances are only compared: offsets of 3 and 4 give 25, and no root is
// needed.
int tileDistance2(const DBMyProduct& a, int x, int y) {
    const int dx = a.tileposx - x;
    const int dy = a.tileposy - y;
    return dx * dx + dy * dy;
}

}  // namespace

// Creates the node on first use and retains it once; removeFromParentAndCleanup or the registry
// hook gives that reference back.
GoalAssistAnimation* GoalAssistAnimation::sharedManager() {
    GoalAssistAnimation*& node = shared();
    if (!node) {
        node = create();
        if (node) node->retain();
    }
    return node;
}

// Unlike sharedManager this creates nothing, so it returns null when no node exists.
GoalAssistAnimation* GoalAssistAnimation::peek() {
    return shared();
}

GoalAssistAnimation* GoalAssistAnimation::create() {
    return engine::createWith<GoalAssistAnimation>();
}

bool GoalAssistAnimation::init() {
    if (!Node::init()) return false;
    setName("GoalAssistAnimation");
    setPosition(0, 0);
    const engine::Size w = UiMetrics::winSize();
    arrowSprite = engine::Sprite::create(GlobalConstants::StorePath + "down-arrow.png");
    arrowSprite->setName("assistArrow");
    // Remembered because the tint loop changes the sprite's colour; setAnimation starts again from
    // this value.
    arrowColor = arrowSprite->getColor();
    arrowSprite->setAnchorPoint(engine::Vec2(0.5f, 0));
    // Placed outside the window and hidden until setAnimation gives it a real point.
    arrowSprite->setPosition(-w.width / 2, -w.height / 2);
    addChild(arrowSprite);
    setVisible(false);
    return true;
}

// Can be called again while the arrow is moving, for instance for a new target. Without a manager
// the code is 0.
void GoalAssistAnimation::setAnimation() {
    Goal* manager = Goal::sharedManager();
    const int code = manager ? manager->arrowTarget : 0;
    const engine::Vec2 point = GoalTutorial::getGoalPosition(code);
    const float s = UiMetrics::scale();
    setVisible(true);
    // Old loops must stop first, or they would run on beside the new ones. Scale and colour are
    // then reset, since a loop may have been stopped halfway through a squash or tint.
    arrowSprite->stopAllActions();
    arrowSprite->setScale(s);
    arrowSprite->setColor(arrowColor);
    arrowSprite->setPosition(point);
    const float sx = arrowSprite->getScaleX();
    const float sy = arrowSprite->getScaleY();
    // One round lasts 0.25 + 0 + 0.25 + 0.2 + 0.2 = 0.9 seconds: back to the point, down by 40 *
    // s, then squash and recover. Scaling is relative to sx and sy, so each round ends at the
    // starting size.
    arrowSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(0.25f, point), engine::DelayTime::create(0),
         engine::MoveTo::create(0.25f, point + engine::Vec2(0, -40 * s)),
         engine::ScaleTo::create(0.2f, sx * 1.25f, sy * 0.7f), engine::ScaleTo::create(0.2f, sx, sy)})));
    // Also 0.9 seconds (0.55 + 0.15 + 0.15 + 0.05), so the tint stays in step with the squash that
    // begins at 0.5. A change to one loop's length needs the same change in the other.
    arrowSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.55f), engine::TintTo::create(0.15f, 255, 155, 0),
         engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f)})));
    engine::log("GoalAssistAnimation: arrow %d at %.0f,%.0f", code, point.x, point.y);
}

// Only hides the node. It keeps its parent and its reference, and setAnimation makes it visible
// again.
void GoalAssistAnimation::removeAnimation() {
    setVisible(false);
    engine::log("GoalAssistAnimation: arrow hidden");
}

// Leaving the parent ends the node's time as the shared one, and the next sharedManager call makes
// a new node. The release comes last because it may free this object, so no member may be used
// after it.
void GoalAssistAnimation::removeFromParentAndCleanup(bool cleanup) {
    const bool wasShared = shared() == this;
    if (wasShared) shared() = nullptr;
    Node::removeFromParentAndCleanup(cleanup);
    if (wasShared) release();
}

void GoalAssistAnimation::gotoGoal(const std::shared_ptr<GoalData>& goal) {
    Goal* manager = Goal::sharedManager();
    GameApplication* app = GameApplication::sharedApplication();
    GameHud* h = hud();
    if (!manager || !app || !goal || !goal->goalInfo) return;
    // Shared with the list: the manager's lists may be rebuilt while the go-to is under way.
    manager->listGoal = goal;
    const DBGoals& g = *goal->goalInfo;
    engine::log("GoalAssistAnimation: go to goal %d type %d", g.goalid, g.goal_type);
    // Marks the go-to as pending before the store opens, so the flag is already set when the panel
    // loads.
    auto openStore = [&] {
        manager->listGoalPending = true;
        if (h) {
            h->resetScoreBar();
            h->loadStorePanel(1);
        }
    };
    // Acts as if the player had tapped the object. The touch handler receives null for both
    // arguments, so objects reached this way must accept that.
    auto openObject = [&](Objects* object) {
        object->setFocus(true);
        object->onTouchEnded(nullptr, nullptr);
        manager->assistArrowShown = true;
    };
    if (Goal::isGoalFightType(&g)) {
        if (h) h->resetScoreBar();
        // Set before setAnimation, which reads it. The manager passes the call to the assist arrow
        // only when no tutorial step is pending.
        manager->arrowTarget = 501;
        manager->setAnimation();
        manager->assistArrowShown = true;
        return;
    }
    // The families are tested before the switch, so types 11 and 21 go straight to the store and
    // never reach the habitat or nursery cases.
    if (Goal::isGoalBuyProductType(&g)) {
        openStore();
        return;
    }
    if (Goal::isGoalBreedType(&g)) {
        manager->listGoalPending = true;
        if (!app->breedLabObjects.empty() && app->breedLabObjects.front())
            openObject(app->breedLabObjects.front());
        return;
    }
    const int type = g.goal_type;
    // Only the leading id is used here: a target of "12,5" gives 12.
    const int target = db::leadingInt(g.goal_target);
    switch (type) {
        case 12:
        case 13:
        case 14:
        case 15:
        case 41:
        case 42: {
            manager->listGoalPending = true;
            Objects* found = nullptr;
            for (Objects* object : app->habitatObjects) {
                auto* habitat = dynamic_cast<Habitat*>(object);
                if (!habitat) continue;
                // Types 12, 13 and 15 want a habitat of the target product, and 14 takes the first
                // habitat. Type 41 wants one that holds the target product, and 42 asks by the
                // number after the comma.
                const bool match =
                    (type == 12 || type == 15) ? habitat->productId == target
                    : type == 13               ? habitat->productId == target
                    : type == 14               ? true
                    : type == 41               ? habitat->getProHabitatIndex(target) != -1
                                 : habitat->getProHabitatIndexForLevel(secondNumber(g.goal_target)) != -1;
                if (match) {
                    found = habitat;
                    break;
                }
            }
            // With no match the player is sent to the store. Types 14 and 15 only focus the
            // habitat and show its own arrow, while the others open it.
            if (!found) {
                openStore();
            } else if (type == 14 || type == 15) {
                found->setFocus(true);
                found->showArrowSprite();
                manager->assistArrowShown = true;
            } else {
                openObject(found);
            }
            return;
        }
        case 22:
        case 23: {
            manager->listGoalPending = true;
            // The first nursery holding the target product is opened; if none holds it, the store
            // is the way to get one.
            for (Objects* object : app->nurseryObjects) {
                auto* nursery = dynamic_cast<Nursery*>(object);
                if (nursery && nursery->getProHabitatIndex(target) != -1) {
                    openObject(nursery);
                    return;
                }
            }
            openStore();
            return;
        }
        case 31:
        case 32:
        case 33:
        case 34:
        case 35: {
            const bool house = type == 35;
            for (Objects* object : app->farmObjects) {
                // Both sides must agree: type 35 accepts only product 1001, and types 31 to 34
                // accept the first farm object that is not 1001. The pending flag is raised only
                // after a match.
                if (!object || (object->productId == kFarmHouse) != house) continue;
                manager->listGoalPending = true;
                openObject(object);
                return;
            }
            return;
        }
        case 61:
        case 62: {
            manager->listGoalPending = true;
            // Distances are measured from the first nursery's tile, or from tile 0,0 when there is
            // none.
            int fromX = 0;
            int fromY = 0;
            if (!app->nurseryProducts.empty() && app->nurseryProducts.front()) {
                fromX = app->nurseryProducts.front()->tileposx;
                fromY = app->nurseryProducts.front()->tileposy;
            }
            Objects* nearest = nullptr;
            int best = 0;
            // Three parallel lists describe one obstacle per index, so the loop stops at the
            // shortest of them.
            for (size_t i = 0; i < app->obstacleObjects.size() && i < app->obstacleProducts.size() &&
                               i < app->obstacleProductInfos.size();
                 ++i) {
                const DBProduct* info = app->obstacleProductInfos[i].get();
                const DBMyProduct* row = app->obstacleProducts[i].get();
                if (!app->obstacleObjects[i] || !info || !row || info->productid != target) continue;
                const int d = tileDistance2(*row, fromX, fromY);
                // The first candidate is taken whatever its distance, since best starts at 0. The
                // strict comparison keeps the earlier one of two equally near obstacles.
                if (!nearest || d < best) {
                    nearest = app->obstacleObjects[i];
                    best = d;
                }
            }
            if (nearest) openObject(nearest);
            return;
        }
        default:
            return;
    }
}
