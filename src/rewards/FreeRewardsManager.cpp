/*
 * Keeps the prize table of the free-reward chests and shows the HUD button that opens their panel.
 * init builds the button first, then one unit for each table row; the units belong to this node,
 * and the panel draws from them and marks the ones it has handed out. A tap goes through
 * hudButtonCallBack to loadFreeRewardsPanel, which puts the shared panel on the HUD. The button is
 * hidden by moving its menu off the screen, not by removing it.
 */
#include "rewards/FreeRewardsManager.h"

#include "core/GlobalConstants.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "rewards/FreeRewardsPanel.h"
#include "ui/StorePanel.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {

// The type is 1 for coins, 2 for bucks and 3 for food. The weight is relative: all nine rows sum
// to 520, so the first row has 90 chances in 520 on a fresh panel.
struct PrizeRow {
    int type;
    int amount;
    int weight;
};

// Coins, gems and food; the last row is the one the panel advertises as the best value.
constexpr PrizeRow kPrizes[FreeRewardsUnit::kRows] = {
    {1, 400, 90}, {1, 750, 80},  {2, 3, 70},   {3, 45, 70}, {2, 7, 60},
    {3, 105, 60}, {1, 1200, 30}, {3, 145, 30}, {2, 10, 30},
};

std::string giftIconName(int frame) {
    return GlobalConstants::MiniGameFreeRewardsPath + "icon-free-gift-" + std::to_string(frame) + ".png";
}

}  // namespace

std::unique_ptr<FreeRewardsUnit> FreeRewardsUnit::create(int index) {
    auto unit = std::make_unique<FreeRewardsUnit>();
    if (!unit->init(index)) return nullptr;
    return unit;
}

bool FreeRewardsUnit::init(int index) {
    if (index < 0 || index >= kRows) {
        engine::log("FreeRewardsUnit: no prize row %d", index);
        return false;
    }
    unitIndex = index;
    resourceType = kPrizes[index].type;
    amount = kPrizes[index].amount;
    weight = kPrizes[index].weight;
    isCollected = false;
    return true;
}

FreeRewardsManager* FreeRewardsManager::create() {
    return engine::createWith<FreeRewardsManager>();
}

FreeRewardsManager* FreeRewardsManager::sharedManager() {
    static HudFeatureSlot<FreeRewardsManager> slot("FreeRewardsManager");
    return slot.get();
}

bool FreeRewardsManager::init() {
    if (!Node::init()) return false;
    setName("FreeRewardsManager");
    loadHudButton();
    loadData();
    return true;
}

void FreeRewardsManager::loadHudButton() {
    const float s = UiMetrics::scale();
    hudButton =
        StorePanel::createButton(GlobalConstants::MiniGameFreeRewardsPath + "btn-free-rewards-hud.png");
    hudButton->setName("btnFreeRewards");
    hudButton->setScale(s);
    hudButton->setCallback([this](engine::Ref* sender) { hudButtonCallBack(sender); });
    hudMenu = engine::Menu::create(hudButton);
    hudMenu->setName("menuFreeRewards");
    hudMenu->setPosition(engine::Vec2::ZERO);
    addChild(hudMenu, 1);

    giftIcon = engine::Sprite::create(giftIconName(1));
    giftIcon->setName("imgFreeGift");
    // The icon is a child of the button, so it is centred in the button's unscaled size and takes
    // on its scale.
    const engine::Size size = hudButton->getContentSize();
    giftIcon->setPosition(size.width / 2, size.height / 2);
    hudButton->addChild(giftIcon);
    iconFrame = 1;
    // Dropping the old timer first keeps a single one under this name when the button is loaded
    // again.
    unschedule("changeFreeRewardsIconImage");
    schedule([this](float dt) { changeFreeRewardsIconImage(dt); }, 0.5f, "changeFreeRewardsIconImage");
    showButton();
}

void FreeRewardsManager::loadData() {
    freeRewardsUnits.clear();
    for (int i = 0; i < FreeRewardsUnit::kRows; ++i)
        freeRewardsUnits.push_back(FreeRewardsUnit::create(i));
}

void FreeRewardsManager::changeFreeRewardsIconImage(float) {
    iconFrame = iconFrame < 3 ? iconFrame + 1 : 1;
    if (giftIcon) giftIcon->setTexture(giftIconName(iconFrame));
}

void FreeRewardsManager::hudButtonCallBack(engine::Ref*) {
    if (firstTutorialGoal()) return;
    loadFreeRewardsPanel();
}

void FreeRewardsManager::loadFreeRewardsPanel() {
    engine::Node* hud = UiHooks::hudNodeOrScene("FreeRewardsManager");
    if (!hud) return;
    FreeRewardsPanel* panel = FreeRewardsPanel::sharedManager();
    // A panel that already has a parent is on screen, so a second tap adds nothing.
    if (panel && !panel->getParent()) hud->addChild(panel, 3);
}

// The flag is set once the player reaches level 6, but the button is placed whether or not it is
// set. A menu that has been moved to another parent keeps its position.
void FreeRewardsManager::showButton() {
    if (!isFlagOn("isShowFreeRewardsButton") && playerLevel() >= 6) setFlagOn("isShowFreeRewardsButton");
    buttonShown = true;
    if (!hudMenu || hudMenu->getParent() != this) return;
    const float s = UiMetrics::scale();
    const engine::Size size = hudButton->getContentSize() * hudButton->getScale();
    hudMenu->setPosition(UiMetrics::safeArea().origin.x + size.width / 2 + 120 * s, size.height / 2 + 20 * s);
}

void FreeRewardsManager::hideButton() {
    buttonShown = false;
    if (!hudMenu || hudMenu->getParent() != this) return;
    const float s = UiMetrics::scale();
    const float width = hudButton->getContentSize().width * hudButton->getScale();
    // Only x changes, so showButton can bring the menu back from beyond the left edge.
    hudMenu->setPosition(-width - 100 * s, hudMenu->getPositionY());
}
