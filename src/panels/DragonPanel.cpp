#include "panels/DragonPanel.h"

#include "habitats/Habitat.h"
#include "island/Objects.h"
#include "panels/DragonMoveSell.h"
#include "panels/DragonPanelShared.h"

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
