/*
 * Leads the player through the goal at the front of the goal manager's tutorialGoals. goalFullStep
 * speaks the goal's text, then turns the goal's type into a step code and stores it in the
 * manager's arrowTarget. setAnimation reads that code back and either has an island object show
 * its own arrow or moves this node's sprite to a HUD point. As the code lives in the manager,
 * setAnimation has to run again after arrowTarget changes. A step with nothing to point at parks
 * the sprite out of sight instead of stopping it.
 */
#include "goals/GoalTutorial.h"

#include <cstdlib>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBMyProduct.h"
#include "core/db/RowAccess.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "farm/BreedLab.h"
#include "goals/Goal.h"
#include "goals/GoalGift.h"
#include "goals/GoalList_2.h"
#include "habitats/Habitat.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "store/TodaysOffer.h"
#include "ui/SpeakerPanel.h"
#include "ui/UiMetrics.h"
#include "ui/VELKMenu.h"
#include "ui/VELKScoreBar.h"

namespace {

// Takes the tutorial's arrow off every island object a step points at (habitats, the nursery,
// farms, the breeding lab) but `keep`: an arrow left from an earlier step (a step replayed while a
// panel was open) would point where no tap is needed.
void clearObjectArrows(const Objects* keep) {
    GameApplication* a = GameApplication::sharedApplication();
    if (!a) return;
    for (const auto* list : {&a->habitatObjects, &a->nurseryObjects, &a->farmObjects, &a->breedLabObjects})
        for (Objects* object : *list)
            if (object && object != keep) object->removeArrowSprite();
}

// Whether the goal list is open on the HUD.
bool goalListOpen() {
    GameApplication* a = GameApplication::sharedApplication();
    if (!a || !a->currentHud) return false;
    for (const engine::Node* child : a->currentHud->getChildren())
        if (dynamic_cast<const GoalList_2*>(child)) return true;
    return false;
}

// Product id of the farm house. It stands in the same list as the plots, so the farm step has to
// skip it.
constexpr int kFarmHouse = 1001;

GameHud* hud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

// Twice the window size lies beyond the top right corner, so an arrow sent there keeps running
// unseen. A 960 by 640 window gives (1920, 1280).
engine::Vec2 outOfSight() {
    const engine::Size w = UiMetrics::winSize();
    return {2 * w.width, 2 * w.height};
}

// A HUD button's point plus an offset; out of sight while the button is not on screen.
engine::Vec2 buttonPoint(const engine::Node* button, const engine::Vec2& offset) {
    // A button without a parent has been taken off the HUD, and its last position means nothing.
    // The position is relative to the parent, so the result fits the arrow only while the button's
    // parent and the pointer share an origin.
    if (!button || !button->getParent()) return outOfSight();
    return button->getPosition() + offset;
}

// Code 9: the slot of the goal's dragon in the row of the first habitat holding it.
engine::Vec2 dragonSlotPoint() {
    Goal* goal = Goal::sharedManager();
    GameApplication* app = GameApplication::sharedApplication();
    if (!goal || !app) return outOfSight();
    // The current tutorial goal is preferred; without one the manager's listGoal supplies the
    // dragon.
    const DBGoals* g = goal->currentTutorialGoal();
    if (!g && goal->listGoal) g = goal->listGoal->goalInfo.get();
    if (!g) return outOfSight();
    const int dragon = db::leadingInt(g->goal_target);
    const float s = UiMetrics::scale();
    const engine::Size w = UiMetrics::winSize();
    for (Objects* object : app->habitatObjects) {
        auto* habitat = dynamic_cast<Habitat*>(object);
        if (!habitat) continue;
        // A negative index means this habitat does not hold the dragon, so the search goes on to
        // the next one.
        const int slot = habitat->getProHabitatIndex(dragon);
        if (slot < 0) continue;
        const int n = habitat->getNumberOfSlot();
        // Slots are 115 points apart and the row starts n * 115 left of the middle. At scale 1 in
        // a window 960 wide, slot 1 of 3 gives 480 - 345 + 115 = 250.
        return {w.width / 2 - n * 115 * s + slot * 115 * s, 160 * s};
    }
    return outOfSight();
}

// Codes 3, 5, 7 and 10: the island object the step is about, or null.
Objects* targetObject(int code, const DBGoals& g) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return nullptr;
    const int target = db::leadingInt(g.goal_target);
    switch (code) {
        case 3:
            // habitatProducts runs parallel to habitatObjects by index. Where it is shorter the
            // row is null, which rules the habitat out for type 12 only.
            for (size_t i = 0; i < app->habitatObjects.size(); ++i) {
                Objects* object = app->habitatObjects[i];
                if (!object) continue;
                const DBMyProduct* row =
                    i < app->habitatProducts.size() ? app->habitatProducts[i].get() : nullptr;
                // Type 12 needs a habitat of the target product still at level 0. Types 41 and 14
                // ignore the level and take the first habitat that reports the goal's product.
                if (g.goal_type == 12 && row && Objects::getProductLevel(row) == 0 &&
                    object->productId == target)
                    return object;
                if ((g.goal_type == 41 || g.goal_type == 14) && object->isGoalProductFound()) return object;
            }
            return nullptr;
        case 5:
            for (Objects* object : app->nurseryObjects) {
                auto* nursery = dynamic_cast<Nursery*>(object);
                if (nursery && nursery->getProHabitatIndex(target) != -1) return nursery;
            }
            return nullptr;
        case 7:
            // Objects and rows are matched by index, so the walk ends with the shorter of the two
            // lists.
            for (size_t i = 0; i < app->farmObjects.size() && i < app->farmProducts.size(); ++i) {
                Objects* object = app->farmObjects[i];
                const DBMyProduct* row = app->farmProducts[i].get();
                if (!object || !row || object->productId == kFarmHouse) continue;
                // The row's my_product_id tells whether something grows here: "0" or text without
                // a leading number reads as 0 and counts as an empty plot. Types 31 and 32 look
                // for an empty plot, type 33 for a planted one.
                const bool planted = std::atoi(row->my_product_id.c_str()) != 0;
                if ((g.goal_type == 31 || g.goal_type == 32) && !planted) return object;
                if (g.goal_type == 33 && planted) return object;
            }
            return nullptr;
        case 10:
            for (Objects* object : app->breedLabObjects)
                if (object && object->isGoalProductFound()) return object;
            return nullptr;
        default:
            return nullptr;
    }
}

}  // namespace

// The manager holds a plain pointer to this node, which must not outlast it. The comparison keeps
// a newer tutorial that has already taken the place.
GoalTutorial::~GoalTutorial() {
    if (Goal* manager = Goal::sharedManager())
        if (manager->goalTutorial == this) manager->goalTutorial = nullptr;
}

GoalTutorial* GoalTutorial::create() {
    return engine::createWith<GoalTutorial>();
}

bool GoalTutorial::init() {
    if (!Node::init()) return false;
    setName("GoalTutorial");
    setPosition(0, 0);
    lastSpokenGoalId = -1;
    loadAnimation();
    return true;
}

void GoalTutorial::loadAnimation() {
    const engine::Size w = UiMetrics::winSize();
    arrowSprite = engine::Sprite::create(GlobalConstants::StorePath + "down-arrow.png");
    arrowSprite->setName("goalArrow");
    // Kept because the endless tint can be stopped halfway, leaving the sprite in a mixed colour;
    // arrowAnimation puts this one back.
    arrowColor = arrowSprite->getColor();
    // The anchor is the middle of the bottom edge, so a position names the spot where the tip
    // lands, and rotation turns the arrow around its tip.
    arrowSprite->setAnchorPoint(engine::Vec2(0.5f, 0));
    arrowSprite->setPosition(-w.width / 2, -w.height / 2);
    addChild(arrowSprite);
}

void GoalTutorial::goalFullStep() {
    Goal* manager = Goal::sharedManager();
    // A nonzero arrowTarget means a step is already under way, perhaps moved on by an object or
    // panel. Starting over would lose that place, so the code must be back at 0 before the next
    // goal can begin.
    if (!manager || manager->tutorialGoals.empty() || manager->arrowTarget != 0) return;
    const std::shared_ptr<GoalData> pair = manager->tutorialGoals.front();
    DBGoals& g = *pair->goalInfo;
    // The goal's own speaker on screen hands back here when it closes; the arrow waits for it.
    if (SpeakerPanel::sharedManager() && g.goalid == lastSpokenGoalId) return;
    // Fight goals skip the speech and go straight to the arrow, except type 101.
    if (g.goalid != lastSpokenGoalId && (!Goal::isGoalFightType(&g) || g.goal_type == 101)) {
        // The converted text is written back into the shared goal, so other holders of this goal
        // see it too.
        g.goal_detail = Goal::convertedString(g.goal_detail, &g);
        GameHud* h = hud();
        if (!g.goal_detail.empty() && h) {
            if (SpeakerPanel* speaker = SpeakerPanel::create(g.goal_detail)) {
                // Above the goal list when the list's own step leads to this one: under it the
                // words would be dimmed and half hidden.
                h->addChild(speaker, h->depthAboveGoalList(2));
                // Set only once a speaker really exists. Without a HUD or a speaker the code falls
                // through to the arrow, and the text stays unspoken for a later call.
                lastSpokenGoalId = g.goalid;
                return;
            }
        }
    }
    // The order of the tests decides. Buy, fight and breed goals are taken first whatever their
    // number, and "type > 201" comes after 202, 204 and 205 to 210, so it catches only the rest,
    // such as 203 or 211. Type 32, if the first three tests pass it over, ends as code 7.
    const int type = g.goal_type;
    int code = 0;
    if (Goal::isGoalBuyProductType(&g)) {
        code = 1;
    } else if (Goal::isGoalFightType(&g)) {
        code = 501;
    } else if (Goal::isGoalBreedType(&g)) {
        code = 10;
    } else if (type == 202 || type == 204) {
        // The step points at a HUD button, so the object's button bar must go and the bottom bar
        // must be back before the arrow is placed.
        removeOthers();
        code = 202;
    } else if (type >= 205 && type <= 210) {
        removeOthers();
        code = type;
    } else if (type > 201) {
        code = 0;
    } else if (type == 31 || type == 32 || type == 33) {
        code = 7;
    } else if (type == 12 || type == 14 || type == 41) {
        code = 3;
    } else if (type == 22 || type == 23) {
        code = 5;
    } else if (type == 201) {
        code = 201;
        GameHud* h = hud();
        // A gift already on screen is kept, so repeated calls do not stack a second one. Code 201
        // has no HUD point, so the arrow stays out of sight meanwhile.
        if (h && !GoalGift::sharedManager())
            if (GoalGift* gift = GoalGift::create(pair)) h->addChild(gift, 1);
    }
    // Must be stored before setAnimation, which takes its code from the manager and not from a
    // parameter.
    manager->arrowTarget = code;
    setAnimation();
}

void GoalTutorial::setAnimation() {
    // removeAnimation leaves arrowSprite null, so a later step has to build the arrow again before
    // using it.
    if (!arrowSprite || arrowSprite->getParent() != this) loadAnimation();
    // Hidden first, so that the early return below does not leave the arrow on a finished step.
    arrowSprite->setVisible(false);
    Goal* manager = Goal::sharedManager();
    if (!manager || manager->tutorialGoals.empty()) return;
    const DBGoals& g = *manager->tutorialGoals.front()->goalInfo;
    const int code = manager->arrowTarget;
    engine::Vec2 point = outOfSight();
    if (code != 3 && code != 5 && code != 7 && code != 10) clearObjectArrows(nullptr);
    if (code == 3 || code == 5 || code == 7 || code == 10) {
        Objects* object = targetObject(code, g);
        // The target keeps its arrow while the others lose theirs. With no target found this
        // clears them all, and no arrow is in sight.
        clearObjectArrows(object);
        if (object) {
            object->setFocus(true);
            object->showArrowSprite();
        }
    } else if (code == 202 && g.goal_type == 204 && goalListOpen()) {
        // The open list's hand points at the Claim button; the list's own button has done its part.
    } else {
        point = getGoalPosition(code);
    }
    // Runs for object steps too: point is then still out of sight, which moves this node's sprite
    // away from the previous button.
    arrowAnimation(point);
    if (code != 0) setVisible(true);
    engine::log("GoalTutorial: arrow %d at %.0f,%.0f", code, point.x, point.y);
}

// Codes 1 and 501 are measured from the right and left edges of the safe area, the codes at height
// 160 from the middle of the window. At scale 1 and width 960, code 2 gives (535, 160) and code 4
// gives (425, 160). The button codes follow the button's live position, with an offset on the side
// the arrow comes from.
engine::Vec2 GoalTutorial::getGoalPosition(int code) {
    const float s = UiMetrics::scale();
    const engine::Size w = UiMetrics::winSize();
    const engine::Rect safe = UiMetrics::safeArea();
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    Goal* manager = Goal::sharedManager();
    switch (code) {
        case 1:
            return {safe.origin.x + safe.size.width - 65 * s, 150 * s};
        case 501:
            return {safe.origin.x + 65 * s, 150 * s};
        case 2:
            return {w.width / 2 + 55 * s, 160 * s};
        case 4:
        case 8:
            return {w.width / 2 - 55 * s, 160 * s};
        case 6:
        case 13:
            return {w.width / 2 - 110 * s, 160 * s};
        case 11:
            return {w.width / 2 - 89 * s, 160 * s};
        case 12:
            return {w.width / 2 + 110 * s, 160 * s};
        case 14:
            return {w.width / 2, 160 * s};
        case 9:
            return dragonSlotPoint();
        case 202:
            return buttonPoint(manager ? manager->goalListMenu : nullptr, {50 * s, 0});
        case 206:
            return buttonPoint(bar ? bar->spinMenu : nullptr, {0, 50 * s});
        case 207:
            return buttonPoint(TodaysOffer::sharedManager()->offerMenu, {-50 * s, 0});
        case 209:
            return buttonPoint(bar ? bar->specialIslandMenu : nullptr, {-50 * s, 0});
        case 210:
            return buttonPoint(bar ? bar->inAppPackMenu : nullptr, {50 * s, 0});
        default:
            // The dragon-book, today's-offer and daily-fight buttons are not on the HUD yet.
            return outOfSight();
    }
}

void GoalTutorial::arrowAnimation(const engine::Vec2& point) {
    Goal* manager = Goal::sharedManager();
    const int code = manager ? manager->arrowTarget : 0;
    const float s = UiMetrics::scale();
    arrowSprite->setVisible(true);
    // Without this a second call would stack another bounce and blink on the running ones. Scale
    // and colour are reset below because the stopped actions may have left them halfway.
    arrowSprite->stopAllActions();
    arrowSprite->setScale(s);
    arrowSprite->setColor(arrowColor);
    arrowSprite->setPosition(point);
    engine::Vec2 offset(0, -40 * s);
    float rotation = 0;
    // The image points down. Turned by -90 it points right and bounces right, for an arrow
    // standing left of its button; by 90 it points and bounces left.
    if (code == 205 || code == 207 || code == 209) {
        rotation = -90;
        offset = engine::Vec2(40 * s, 0);
    } else if (code == 202 || code == 208 || code == 210) {
        rotation = 90;
        offset = engine::Vec2(-40 * s, 0);
    }
    arrowSprite->setRotation(rotation);
    arrowSprite->setAnchorPoint(engine::Vec2(0.5f, 0));
    const float sx = arrowSprite->getScaleX();
    const float sy = arrowSprite->getScaleY();
    // One round takes 0.9 s: 0.25 back to the point, 0.25 out to the offset, then 0.2 to flatten
    // and 0.2 to recover. The scales are read after setScale, so each round ends at the proper
    // size.
    arrowSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(0.25f, point), engine::DelayTime::create(0),
         engine::MoveTo::create(0.25f, point + offset), engine::ScaleTo::create(0.2f, sx * 1.25f, sy * 0.7f),
         engine::ScaleTo::create(0.2f, sx, sy)})));
    // Also 0.9 s long (0.55 + 0.15 + 0.15 + 0.05), which keeps the blink in step with the bounce.
    // The orange begins at 0.55 s, just after the arrow lands at 0.5 s. Changing one sequence's
    // length makes the two drift apart.
    arrowSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.55f), engine::TintTo::create(0.15f, 255, 155, 0),
         engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f)})));
}

void GoalTutorial::removeAnimation() {
    if (arrowSprite && arrowSprite->getParent() == this) arrowSprite->removeFromParentAndCleanup(true);
    arrowSprite = nullptr;
}

void GoalTutorial::selfRemoveAnimation() {
    removeAnimation();
    clearObjectArrows(nullptr);
    // The manager lets go now, not when the node dies, because the node stays on screen for
    // another 2 s and must no longer count as the current tutorial.
    if (Goal* manager = Goal::sharedManager())
        if (manager->goalTutorial == this) manager->goalTutorial = nullptr;
    engine::log("GoalTutorial: flies away");
    stopAllActions();
    runAction(
        engine::Sequence::create(engine::MoveBy::create(2.0f, engine::Vec2(0, 140 * UiMetrics::scale())),
                                 engine::RemoveSelf::create(true)));
}

// Each part is skipped when its menu or bar does not exist, so this may be called in any state of
// the HUD.
void GoalTutorial::removeOthers() {
    if (VELKMenu* menu = VELKMenu::sharedManager()) menu->removeMenu();
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->showMovingScoreBar();
    Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
}
