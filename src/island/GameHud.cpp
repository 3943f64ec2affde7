#include "island/GameHud.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "bridges/ApplicationWrapper.h"
#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/db/DBResources.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "goals/Goal.h"
#include "island/HudPanels.h"
#include "island/Objects.h"
#include "ui/HudFeatureNode.h"
#include "ui/VELKMenu.h"
#include "ui/VELKScoreBar.h"

namespace {

std::map<int, GameHud::PanelOpener>& openers() {
    static std::map<int, GameHud::PanelOpener> map;
    return map;
}

// The panels the HUD opens by id, by the name they go by.
const char* panelName(int panelId) {
    switch (panelId) {
        case 1:
            return "MainStorePanel";
        case 2:
            return "MainStorePanel, currency tab";
        case 103:
            return "MapList_2";
        case 105:
            return "ProductFeedPanel_2";
        case 110:
            return "SettingsPanel";
        case 111:
            return "LevelUpdatePanel";
        case 114:
            return "RateUsPanel";
        case 115:
            return "EggHatchPanel";
        case 402:
            return "InventoryPanel";
        case 501:
            return "SpinPanel";
        case 601:
            return "AdsPackChest";
        case 602:
            return "InAppCollection";
        case 603:
            return "InAppSmallPanel";
        case 604:
            return "InAppPack2";
        case 701:
            return "DragonBookPanel";
        case 901:
            return "MoreAppsPanel";
        case 902:
            return "PlayerProfile";
        case 903:
            return "SelectAvatar";
        default:
            return nullptr;
    }
}

}  // namespace

GameHud::~GameHud() {
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->currentHud == this) {
        app->currentHud = nullptr;
        app->hudReady = false;
    }
    auto* director = engine::Director::getInstance();
    if (director->getOverlayLayer() == this) director->setOverlayLayer(nullptr);
}

GameHud* GameHud::create() {
    return engine::createWith<GameHud>();
}

bool GameHud::init() {
    if (!Layer::init()) return false;
    setName("GameHud");
    HudPanels::registerAll();
    if (GameApplication* app = GameApplication::sharedApplication()) app->hudReady = true;
    if (VELKScoreBar* bar = VELKScoreBar::create()) {
        addChild(bar, 0);
        bar->loadMovingScoreBar();
    }
    engine::Director::getInstance()->setOverlayLayer(this);
    return true;
}

void GameHud::onExit() {
    auto* director = engine::Director::getInstance();
    if (director->getOverlayLayer() == this) director->setOverlayLayer(nullptr);
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->currentHud == this) {
        app->currentHud = nullptr;
        app->hudReady = false;
    }
    Layer::onExit();
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    if (bar && bar->getParent() == this) bar->removeScoreBar();
}

void GameHud::registerPanel(int panelId, PanelOpener opener) {
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("GameHud panels", [] {
            openers().clear();
            armed = false;
        });
    }
    openers()[panelId] = std::move(opener);
}

void GameHud::loadStorePanel(int panelId) {
    const char* name = panelName(panelId);
    if (!name) return;
    if (panelId == 111 && HudFeatureNode::firstTutorialGoal()) return;
    if (panelId == 114) VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("RateUsPanel", "0", "0", 1);
    auto found = openers().find(panelId);
    if (found != openers().end() && found->second) {
        found->second(this);
        return;
    }
    engine::log("GameHud: panel %d (%s) is not built yet", panelId, name);
}

void GameHud::resetScoreBar() {
    if (VELKMenu* bar = VELKMenu::sharedManager()) bar->removeMenu();
    if (VELKScoreBar* scoreBar = VELKScoreBar::sharedManager()) scoreBar->showMovingScoreBar();
    Objects::callFunctionSelectedObject(2);
    if (HudFeatureNode::firstTutorialGoal()) Goal::sharedManager()->goalFullStep();
}

void GameHud::inAppPurchaseCallBack(std::string cost) {
    inAppPurchaseCallBack(cost, engine::arc4random());
}

void GameHud::inAppPurchaseCallBack(const std::string& cost, uint32_t draw) {
    // Only the first item counts, split on "," alone.
    const auto parts = GameApplication::componentSeparatedByString(cost, ",");
    const int type = std::atoi(parts[0].c_str());
    const long amount = parts.size() > 1 ? std::strtol(parts[1].c_str(), nullptr, 10) : 0;
    if (type == 2 && draw % 5 != 0) {
        engine::log("GameHud: the movie-theatre video panel is not built yet");
        return;
    }
    auto row = DBResources::resourceForType(type);
    if (!row) {
        engine::log("GameHud: \"%s\" names no currency the player can buy", cost.c_str());
        return;
    }
    const std::string& name = row->resource_name;
    AlertView* alert = AlertView::create(
        "Can't Purchase!",
        "You don't have " + std::to_string(amount) + " " + name + ". Do you want to buy some " + name + "?",
        this);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = kPurchaseAlertTag;
    alert->show();
}

void GameHud::updateUserInfo(std::string panelName) {
    GameApplication* app = GameApplication::sharedApplication();
    ApplicationWrapper* wrapper = ApplicationWrapper::sharedManager();
    wrapper->setString("LastClass", panelName);
    wrapper->setString("SelectedTool", std::to_string(app ? app->touchMode : 0));
    wrapper->setString("SelectedBattle", app ? app->battleKey : "");
    wrapper->setString("UserLevel", std::to_string(HudFeatureNode::playerLevel()));
}

void GameHud::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag == kPurchaseAlertTag && buttonIndex == 1) loadStorePanel(2);
}
