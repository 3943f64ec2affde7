#include "panels/DragonPanel.h"

#include "habitats/Habitat.h"
#include "island/Objects.h"
#include "panels/DragonMoveSell.h"
#include "panels/DragonPanelShared.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

DragonPanel::~DragonPanel() {
    clearPurchaseOrigin();
}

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
    if (age == 1 || age == 2) scale *= youngFactor;
    actor = SpineObject::create(SpineObject::getFileName(kind, age), scale);
    if (!actor) return false;
    actor->setName("actor");
    addChild(actor, z);
    if (mirrored) actor->setScale(-1, 1);
    actor->addShadow();
    if (engine::Node* shadow = actor->findDescendant("imgShadow")) shadow->setScale(2 * UiMetrics::scale());
    actor->startAnimation(1);
    engine::Rect box;
    if (actor->skeleton) {
        actor->skeleton->update(0);
        box = actor->skeleton->getBoundingBox();
    }
    height = box.size.height;
    productReady = true;
    return true;
}

StorePanel* DragonPanel::originPanel(int originId) {
    return DragonPanelShared::originPanel(originId);
}

void DragonPanel::setSellComponent() {
    DragonMoveSell::askSell(product(), this);
}

void DragonPanel::closeCallBack(engine::Ref*) {
    DragonPanelShared::dropOrigin(nullptr);
    if (tutorialPending() && level() < 4) return;
    retain();
    if (Habitat* home = habitat()) home->setObjectSelected();
    beforeClose();
    removeFromParentAndCleanup(true);
    autorelease();
}
