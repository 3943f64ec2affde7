/*
 * Holds the behaviour two dragon panels have in common: showing the dragon, paging, feeding, the
 * tutorial arrow and closing. The panel keeps only list indices and asks DragonPanelShared for the
 * rows each time. Two flags gate the taps: productReady is cleared when paging starts and set once
 * an actor shows, and feedReady is cleared by a successful feed and set again after a short delay.
 * Paging passes the next dragon through the application's selectedObjectIds, which pageTo writes
 * and takeSelection reads.
 */
#include "panels/DragonPanel.h"

#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "engine/actions.h"
#include "goals/DBGoals.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "habitats/Habitat.h"
#include "island/Objects.h"
#include "panels/DragonMoveSell.h"
#include "panels/DragonPanelShared.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

// The application holds a plain pointer to the origin panel, so it must be dropped here or it
// would outlive the panel. Another panel's registration is left alone.
DragonPanel::~DragonPanel() {
    clearPurchaseOrigin();
}

// This and the lookups below go back to the lists on each call, so no row pointer is kept that a
// changed list could leave dangling. Callers must expect null.
DBMyProduct* DragonPanel::owned() const {
    return DragonPanelShared::owned(dragonIndex);
}
DBProduct* DragonPanel::product() const {
    return DragonPanelShared::product(dragonIndex);
}
DBMyFighter* DragonPanel::fighter() const {
    return DragonPanelShared::fighter(dragonIndex);
}
DBFighterAttributes* DragonPanel::attributes() const {
    return DragonPanelShared::attributes(dragonIndex);
}
ProductHabitat* DragonPanel::dragonNode() const {
    return DragonPanelShared::dragonNode(dragonIndex);
}
Habitat* DragonPanel::habitat() const {
    return DragonPanelShared::habitat(habitatIndex);
}
int DragonPanel::level() const {
    return Objects::getProductLevel(owned());
}

bool DragonPanel::tutorialPending() {
    return DragonPanelShared::tutorialPending();
}

void DragonPanel::clearPurchaseOrigin() {
    DragonPanelShared::dropOrigin(this);
}

bool DragonPanel::showActor(float youngFactor, int z, bool mirrored, float& height) {
    if (actor && actor->getParent() == this) actor->removeFromParentAndCleanup(true);
    actor = nullptr;
    const DBProduct* kind = product();
    const int age = Objects::getAgeValue(owned());
    float scale = SpineObject::getScaleValue(kind, age);
    // Only the size passed to the skeleton grows: at a factor of 1.5 a base scale of 0.4 becomes
    // 0.6 for ages 1 and 2 and stays 0.4 for other ages.
    if (age == 1 || age == 2) scale *= youngFactor;
    actor = SpineObject::create(SpineObject::getFileName(kind, age), scale);
    // On failure the old actor is already gone, height is untouched and productReady keeps its
    // value, so after takeSelection paging stays refused.
    if (!actor) return false;
    actor->setName("actor");
    addChild(actor, z);
    if (mirrored) actor->setScale(-1, 1);
    actor->addShadow();
    if (engine::Node* shadow = actor->findDescendant("imgShadow")) shadow->setScale(2 * UiMetrics::scale());
    actor->startAnimation(1);
    engine::Rect box;
    if (actor->skeleton) {
        // A zero-time update poses the skeleton before its box is read, without moving the
        // animation on. With no skeleton the box stays empty.
        actor->skeleton->update(0);
        box = actor->skeleton->getBoundingBox();
    }
    height = box.size.height;
    productReady = true;
    return true;
}

engine::Menu* DragonPanel::makePagingMenu(const std::string& previousImage, const std::string& nextImage,
                                          float padding) {
    engine::MenuItemSprite* previous = createButton(previousImage);
    previous->setName("previous");
    // The tags are the direction that pagedSlot reads: 1 steps back and 2 steps forward.
    previous->setTag(1);
    engine::MenuItemSprite* next = createButton(nextImage);
    next->setName("next");
    next->setTag(2);
    for (engine::MenuItemSprite* item : {previous, next}) {
        item->setScale(UiMetrics::scale());
        item->setCallback([this](engine::Ref* sender) { nextPriviousCallBack(sender); });
    }
    auto* menu = engine::Menu::create(previous, next);
    menu->setName("menuPaging");
    menu->alignItemsHorizontallyWithPadding(padding);
    menu->setPosition(0, 0);
    return menu;
}

int DragonPanel::pageTo(engine::Ref* sender) {
    if (!productReady) return -1;
    auto* item = dynamic_cast<engine::Node*>(sender);
    Habitat* home = habitat();
    GameApplication* a = GameApplication::sharedApplication();
    if (!item || !home || !a) return -1;
    const int k = DragonPanelShared::pagedSlot(habitatIndex, slotIndex, item->getTag());
    // The slot is clamped at both ends, so "next" on slot 2 of 3 gives 2 again and counts as no
    // move. The size check catches a slotIndex left over from a longer list: slot 5 stepping back
    // to 4 in a list of 3. slotIndex itself is not changed here; the caller gets the new slot.
    if (k == slotIndex || k < 0 || static_cast<size_t>(k) >= home->dragonList.size()) return -1;
    productReady = false;
    a->selectedObjectIds = {5, home->dragonList[static_cast<size_t>(k)], habitatIndex};
    return k;
}

bool DragonPanel::takeSelection() {
    GameApplication* a = GameApplication::sharedApplication();
    // A selection with fewer than three entries leaves the current indices as they were.
    if (!a || a->selectedObjectIds.size() < 3) return false;
    dragonIndex = a->selectedObjectIds[1];
    habitatIndex = a->selectedObjectIds[2];
    productReady = false;
    return true;
}

void DragonPanel::loadCloseButton() {
    loadCrossButton();
    crossButton->setName("btnCross");
    crossButton->setCallback([this](engine::Ref* sender) { closeCallBack(sender); });
}

bool DragonPanel::startFeed() {
    if ((tutorialPending() && level() > 3) || !feedReady) return false;
    if (!DragonPanelShared::feed(dragonIndex)) return false;
    // Cleared only after the feed went through, so a feed that could not be paid for leaves the
    // button usable. finishFeed has to follow, or no further feed is accepted.
    feedReady = false;
    return true;
}

void DragonPanel::finishFeed() {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::CallFunc::create([this] { resetFoodActionDone(); })}));
    const float s = UiMetrics::scale();
    const engine::Size button = feedButton->getContentSize();
    Challenge::addRewardValueIndex(1, feedButton,
                                   engine::Vec2(button.width * feedButton->getScaleX() / 2,
                                                button.height * feedButton->getScaleY() / 2 + 10 * s),
                                   1);
}

void DragonPanel::loadTutorial() {
    const DBGoals* goal = DragonPanelShared::arrowGoal();
    const engine::Size size = getContentSize();
    const engine::Vec2 middle(size.width / 2, size.height / 2);
    engine::Vec2 start;
    engine::Vec2 target;
    // arrowGoal may use up a pending list goal, so a second call can take the other branch. That
    // branch never creates an arrow, it only turns one the panel already shows.
    if (goal && goal->goal_type == 41) {
        tutorialArrow = DragonPanelShared::arrowOn(this, tutorialArrow, middle);
        aimAtFeedButton(start, target);
    } else {
        if (!tutorialArrow || tutorialArrow->getParent() != this) return;
        tutorialArrow = DragonPanelShared::arrowOn(this, tutorialArrow, middle);
        tutorialArrow->runAction(engine::RotateTo::create(0.35f, 180));
        // The close button's position counts from the panel's middle. For a button 60 high at
        // scale 1 and a UI scale of 1, the target is 25 below its centre and the start 65 below.
        // crossButton must exist by now.
        target = middle + crossButton->getPosition() +
                 engine::Vec2(0, -(crossButton->getContentSize().height * crossButton->getScaleY()) / 2 +
                                     5 * UiMetrics::scale());
        start = target - engine::Vec2(0, 40);
    }
    DragonPanelShared::runArrowLoops(tutorialArrow, start, target);
}

StorePanel* DragonPanel::originPanel(int originId) {
    return DragonPanelShared::originPanel(originId);
}

void DragonPanel::setSellComponent() {
    DragonMoveSell::askSell(product(), this);
}

void DragonPanel::closeCallBack(engine::Ref*) {
    // Null drops whichever panel is registered, and this happens even when the tutorial then
    // refuses the close.
    DragonPanelShared::dropOrigin(nullptr);
    if (tutorialPending() && level() < 4) return;
    // The extra reference keeps the panel alive while it is removed from its parent. Autorelease
    // gives it back later, after the button callback that led here has returned.
    retain();
    if (Habitat* home = habitat()) home->setObjectSelected();
    beforeClose();
    removeFromParentAndCleanup(true);
    autorelease();
}
