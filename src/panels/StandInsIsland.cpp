/*
 * Registers the panel as purchase origin 201 on opening and gives that up when it is closed or
 * destroyed.
 */
#include "panels/StandInsIsland.h"

Challenge1::~Challenge1() {
    dropPurchaseOrigin();
}

bool Challenge1::init() {
    if (!StandInPanelOf::init()) return false;
    takePurchaseOrigin(kOriginId);
    crossButton->setCallback([](engine::Ref* sender) { crossCallBack(sender); });
    return true;
}

void Challenge1::crossCallBack(engine::Ref*) {
    closePurchaseOrigin(kOriginId, kName);
}
