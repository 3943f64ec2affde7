#include "panels/StandInsGoals.h"

#include "engine/registry.h"
#include "island/StartUpPanel.h"

namespace {

DragonBookPanel*& openBook() {
    static DragonBookPanel* book = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("DragonBookPanel", [] {
            openBook() = nullptr;
            armed = false;
        });
    }
    return book;
}

}  // namespace

bool DailyBonusPanel::init() {
    if (!StandInPanelOf::init()) return false;
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    return true;
}

void DailyBonusPanel::crossCallBack(engine::Ref*) {
    removeFromParentAndCleanup(true);
    StartUpPanel::sharedManager()->startUpCallBack();
}

DragonBookPanel::~DragonBookPanel() {
    if (openBook() == this) openBook() = nullptr;
}

bool DragonBookPanel::init() {
    if (!StandInPanelOf::init()) return false;
    openBook() = this;
    return true;
}

DragonBookPanel* DragonBookPanel::sharedManager() {
    return openBook();
}
