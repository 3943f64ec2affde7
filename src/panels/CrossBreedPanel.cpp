#include "panels/CrossBreedPanel.h"

#include <string>

#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/db/DBMyBreed.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "farm/BreedLab.h"
#include "goals/DBGoals.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "ui/UiMetrics.h"

namespace {

CrossBreedPanel*& openPanel() {
    static CrossBreedPanel* panel = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("CrossBreedPanel", [] { openPanel() = nullptr; });
    }
    return panel;
}

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// A dragon that is a parent of a running breeding is busy.
bool isBusy(int myProductId) {
    GameApplication* a = app();
    if (!a) return true;
    for (const auto& breed : a->activeBreeds)
        if (breed && (breed->my_productid_1 == myProductId || breed->my_productid_2 == myProductId))
            return true;
    return false;
}

}  // namespace

CrossBreedPanel::~CrossBreedPanel() {
    if (openPanel() == this) openPanel() = nullptr;
}

CrossBreedPanel* CrossBreedPanel::create() {
    return engine::createWith<CrossBreedPanel>();
}

CrossBreedPanel* CrossBreedPanel::sharedManager() {
    return openPanel();
}

bool CrossBreedPanel::init() {
    if (!StorePanel::init()) return false;
    GameApplication* a = app();
    if (!a || a->selectedObjectIds.size() < 2 || a->selectedObjectIds[0] != 12) {
        engine::log("CrossBreedPanel: no breeding lab is selected");
        return false;
    }
    setName("CrossBreedPanel");
    openPanel() = this;
    labIndex = a->selectedObjectIds[1];
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    auto* menu = engine::Menu::create();
    menu->setName("menuParents");
    menu->setPosition(engine::Vec2(0, 0));
    float x = size.width / 2 - 300 * s;
    for (size_t i = 0; i < a->dragonProducts.size(); ++i) {
        const DBMyProduct* dragon = a->dragonProducts[i].get();
        const DBProduct* kind = i < a->dragonProductInfos.size() ? a->dragonProductInfos[i].get() : nullptr;
        if (!dragon || !kind || isBusy(dragon->my_productid)) continue;
        const int index = static_cast<int>(i);
        auto* button = createButton("Images/Button/btn-breed-start.png");
        button->setName("parent-" + std::to_string(index));
        button->setScale(s);
        button->setPosition(x, size.height / 2);
        button->setCallback([this, index](engine::Ref*) { pickParent(index); });
        engine::Label* name = createBattleLabel(kind->name, 14);
        name->setName("lblName");
        name->setPosition(button->getContentSize().width / 2, -10);
        button->addChild(name);
        menu->addChild(button);
        x += 150 * s;
    }
    addChild(menu, 1);
    return true;
}

void CrossBreedPanel::registerPanel() {
    GameHud::registerPanel(kPanelId, [](GameHud* hud) {
        if (CrossBreedPanel* panel = create()) hud->addChild(panel, 1);
    });
}

void CrossBreedPanel::openFromHud() {
    GameApplication* a = app();
    GameHud* hud = a ? a->currentHud : nullptr;
    if (!hud) return;
    hud->loadStorePanel(kPanelId);
    if (!sharedManager())
        if (CrossBreedPanel* panel = create()) hud->addChild(panel, 1);
}

void CrossBreedPanel::pickParent(int dragonIndex) {
    if (firstParent < 0) {
        firstParent = dragonIndex;
        return;
    }
    if (dragonIndex == firstParent) return;
    // Starting closes the panel.
    retain();
    startBreed(firstParent, dragonIndex);
    release();
}

void CrossBreedPanel::startBreed(int dragonIndex1, int dragonIndex2) {
    GameApplication* a = app();
    if (!a) return;
    const auto valid = [a](int i) {
        return i >= 0 && static_cast<size_t>(i) < a->dragonProducts.size() &&
               static_cast<size_t>(i) < a->dragonProductInfos.size();
    };
    if (!valid(dragonIndex1) || !valid(dragonIndex2) || labIndex < 0 ||
        static_cast<size_t>(labIndex) >= a->breedLabProducts.size() ||
        static_cast<size_t>(labIndex) >= a->breedLabObjects.size())
        return;
    auto* lab = dynamic_cast<BreedLab*>(a->breedLabObjects[static_cast<size_t>(labIndex)]);
    if (!lab) return;
    if (lab->getActiveBreedIndex() >= 0) {
        engine::log("CrossBreedPanel: the lab is busy with a breeding");
        return;
    }
    const DBMyProduct* parent1 = a->dragonProducts[static_cast<size_t>(dragonIndex1)].get();
    const DBMyProduct* parent2 = a->dragonProducts[static_cast<size_t>(dragonIndex2)].get();
    const DBProduct* kind1 = a->dragonProductInfos[static_cast<size_t>(dragonIndex1)].get();
    const DBProduct* kind2 = a->dragonProductInfos[static_cast<size_t>(dragonIndex2)].get();
    const auto offspring = BreedLab::posibleBreedProducts(kind1, kind2);
    auto breed = DBMyBreed::create();
    breed->my_productid_1 = parent1->my_productid;
    breed->my_productid_2 = parent2->my_productid;
    breed->result_productid = offspring.empty() ? kDefaultOffspring : offspring.front()->productid;
    breed->time_stamp = GameApplication::getTime();
    breed->my_productid_lab = a->breedLabProducts[static_cast<size_t>(labIndex)]->my_productid;
    for (std::string* text : {&breed->ext1, &breed->ext2, &breed->ext3, &breed->ext4, &breed->ext5,
                              &breed->ext6, &breed->ext7, &breed->ext8, &breed->ext9})
        *text = "0";
    breed->insertIntoDatabase();
    if (breed->my_breedid == 0) {
        engine::log("CrossBreedPanel: the breeding could not be stored");
        return;
    }
    Goal::checkGoalCompletion(51, std::to_string(kind1->productid) + "," + std::to_string(kind2->productid),
                              1);
    a->reloadActiveBreed();
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("CrossBreedPanel_BreedStart", "0", "0", 1);
    lab->setBreedLabProduct();
    closePanel();
    Goal* goal = Goal::sharedManager();
    if (goal && !goal->tutorialGoals.empty() && goal->tutorialGoals.front()) {
        const int type = goal->currentTutorialGoal()->goal_type;
        if (type < 51 || type > 54) {
            Objects::callFunctionSelectedObject(2);
            if (a->currentHud) a->currentHud->resetScoreBar();
        }
    }
}

void CrossBreedPanel::closePanel() {
    if (openPanel() == this) openPanel() = nullptr;
    if (getParent()) removeFromParentAndCleanup(true);
}
