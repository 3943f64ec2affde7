// The score bar's top row: layout, counters and refreshes.
#include "ui/VELKScoreBar.h"

#include <initializer_list>
#include <string>

#include "bridges/MoreAppsManager.h"
#include "core/GlobalConstants.h"
#include "core/db/DBLevel.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "goals/DailyTaskManager.h"
#include "minigames/JigsawManager.h"
#include "minigames/MahjongManager.h"
#include "minigames/MargeManager.h"
#include "rewards/FreeRewardsManager.h"
#include "rewards/LuckyGiftManager.h"
#include "rewards/PiggyBankManager.h"
#include "store/TodaysOffer.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

// Returns a reference, so callers both read and replace the pointer through it. The flag is set
// before the hook is added and stays set, so the hook is registered once, at first use; at a
// restart it nulls the pointer and does not delete the bar.
VELKScoreBar*& current() {
    static VELKScoreBar* bar = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("VELKScoreBar", [] { current() = nullptr; });
    }
    return bar;
}

// The counters, left to right.
constexpr int kCounterTypes[3] = {2, 1, 3};

}  // namespace

// The centre line of the row: a window 640 high at scale 2 gives 640 - 50 = 590.
float VELKScoreBar::rowY() {
    return UiMetrics::winSize().height - 25 * UiMetrics::scale();
}

// Gives a button a menu of its own, so that button and menu move as one node and the menu's
// position can serve as the button's centre in placeTopRowElement().
engine::Menu* VELKScoreBar::menuOf(engine::MenuItemSprite* button) {
    auto* menu = engine::Menu::create();
    menu->addChild(button);
    menu->alignItemsHorizontallyWithPadding(0);
    return menu;
}

VELKScoreBar::~VELKScoreBar() {
    // A newer bar may already be recorded when an old one is destroyed; its pointer must stay.
    if (current() == this) current() = nullptr;
}

VELKScoreBar* VELKScoreBar::sharedManager() {
    return current();
}

VELKScoreBar* VELKScoreBar::create() {
    return engine::createWith<VELKScoreBar>();
}

// The order matters: the gap and the offset come first because placeTopRowElement() reads them,
// then come the side buttons and feature nodes, then the row from left to right. The bar is
// recorded last, so sharedManager() does not hand it out half built.
bool VELKScoreBar::init() {
    if (!Node::init()) return false;
    setName("VELKScoreBar");
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    windowSize = UiMetrics::winSize();
    resourceRows.clear();
    for (auto& point : collectPoints)
        point = engine::Vec2::ZERO;
    collectPointOffset = engine::Vec2(25 * s, -2.5f * s);
    // Truncated toward zero; narrow screens give a negative gap and overlapping elements.
    elementGap = static_cast<int>((safe.size.width - 70 * s - 945 * s) * 0.25f);
    // The row's real start is set just before loadScoreBar(), so nothing done to the cursor in
    // between can shift the row.
    layoutCursor = engine::Vec2::ZERO;

    loadSideButtons();
    for (engine::Node* feature : std::initializer_list<engine::Node*>{
             TodaysOffer::sharedManager(), LuckyGiftManager::sharedManager(),
             PiggyBankManager::sharedManager(), MahjongManager::sharedManager(),
             MoreAppsManager::sharedManager(), FreeRewardsManager::sharedManager(),
             DailyTaskManager::sharedManager(), JigsawManager::sharedManager(),
             MargeManager::sharedManager()}) {
        // The feature nodes outlive a bar; one that an old bar still holds moves to this one.
        if (feature->getParent()) feature->removeFromParentAndCleanup(false);
        addChild(feature, 0);
    }

    // From here on the cursor's x is the left edge of the next element and its y the centre of the
    // row.
    layoutCursor = engine::Vec2(safe.origin.x + 15 * s, rowY());
    loadScoreBar();
    loadSettingButton();
    current() = this;
    return true;
}

void VELKScoreBar::removeScoreBar() {
    if (current() == this) current() = nullptr;
    // Leaving the parent may drop the last reference, so the bar holds one of its own until both
    // removals are done. Nothing may touch the bar after release().
    retain();
    // This detaches the feature nodes still held here as well, so the next bar finds them without
    // a parent.
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
    release();
}

// Centres the element in the width that starts at the cursor. A collectType from 0 to 3 also
// stores a point measured from the element's left edge; other values, such as the dragon book's
// -1, store none. With the cursor at 100, a width of 200 and scale 2, the element sits at x 200
// and its point at 100 + 50 = 150.
void VELKScoreBar::placeTopRowElement(engine::Node* element, float width, int collectType) {
    element->setPosition(layoutCursor.x + width * 0.5f, layoutCursor.y);
    if (collectType >= 0 && collectType < 4)
        collectPoints[collectType] =
            engine::Vec2(element->getPositionX() - width * 0.5f, element->getPositionY()) +
            collectPointOffset;
    // At scale 1 a safe width of 1215 gives a gap of (1215 - 70 - 945) / 4 = 50, so an element 200
    // wide moves the cursor from 15 to 265. A safe width of 915 gives -25, and the next element
    // starts at 190, inside this one.
    layoutCursor.x += width + static_cast<float>(elementGap);
}

void VELKScoreBar::loadScoreBar() {
    loadUserExperience();
    loadDragonBookHud();
    // The rows must be loaded before the counters, which take their first amounts from them.
    loadResources();
    for (int i = 0; i < 3; ++i) {
        const int type = kCounterTypes[i];
        engine::Node* counter = createResourceNodeForScore(type);
        addChild(counter);
        // Kept for updateResource(), which skips a null left by a failed lookup or cast.
        amountLabels[i] = dynamic_cast<engine::Label*>(counter->getChildByName("lblAmountResource"));
        // The counter's content size is already scaled, so unlike the two buttons before it, its
        // width is not multiplied here.
        placeTopRowElement(counter, counter->getContentSize().width, type);
    }
}

void VELKScoreBar::loadUserExperience() {
    const float s = UiMetrics::scale();
    auto* button = StorePanel::createButton(GlobalConstants::ResourcesPath + "experience-score-bar.png");
    button->setName("btnExperience");
    button->setScale(s);
    button->setTag(0);
    button->setCallback([this](engine::Ref* sender) { playerProfileCallBack(sender); });
    auto* menu = menuOf(button);
    addChild(menu, 1);
    const engine::Size size = button->getContentSize();

    // Inside the scaled button the label sizes stay unscaled.
    levelLabel = StorePanel::createBattleLabel("", 18);
    levelLabel->setName("lblLevel");
    levelLabel->setDimensions(50, 55);
    levelLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    levelLabel->setColor(engine::Color3B::WHITE);
    levelLabel->enableOutline(engine::Color4B::BLACK, 1);
    // A 50 by 55 box in the button's corner would be centred at (25, 27.5); the shifts make that
    // (27.5, 25).
    levelLabel->setPosition(50 * 0.5f + 2.5f, 55 * 0.5f - 2.5f);
    button->addChild(levelLabel);

    experienceLabel = StorePanel::createBattleLabel("", 13);
    experienceLabel->setName("lblExperience");
    experienceLabel->setDimensions(size.width - 50 * 0.5f, size.height);
    experienceLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    experienceLabel->setColor(engine::Color3B::WHITE);
    experienceLabel->enableBold();
    // Halfway between x 50, where the level's share ends, and the button's right edge: a width of
    // 250 gives 150.
    experienceLabel->setPosition((50 + size.width) * 0.5f, size.height * 0.5f - 3.5f);
    button->addChild(experienceLabel);
    updateExperience();

    // The content size ignores the button's scale, while the row is measured in screen units,
    // hence the product.
    placeTopRowElement(menu, button->getScale() * size.width, 0);
}

void VELKScoreBar::updateExperience() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    if (!user || !levelLabel || !experienceLabel) return;
    // Without a next level the second number is 0, so 120 points read "120/0".
    const int next = user->nextLevelInfo ? user->nextLevelInfo->experience : 0;
    levelLabel->setString(std::to_string(user->levelid));
    experienceLabel->setString(std::to_string(user->experience) + "/" + std::to_string(next));
}

void VELKScoreBar::loadDragonBookHud() {
    const float s = UiMetrics::scale();
    auto* button = StorePanel::createButton(GlobalConstants::ResourcesPath + "top-dragonbook-score-bar.png");
    button->setName("btnDragonBookHud");
    button->setScale(s);
    button->setTag(0);
    button->setCallback([this](engine::Ref* sender) { dragonBookCallBack(sender); });
    auto* menu = menuOf(button);
    addChild(menu, 1);
    const engine::Size size = button->getContentSize();

    dragonCountLabel = StorePanel::createBattleLabel("", 18);
    dragonCountLabel->setName("lblDragonBookHud");
    dragonCountLabel->setDimensions(size.width, size.height);
    dragonCountLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    dragonCountLabel->setColor(engine::Color3B::WHITE);
    dragonCountLabel->setPosition(size.width * 0.5f, size.height * 0.5f - 3.5f);
    button->addChild(dragonCountLabel, 1);
    updateDragonBookHud();

    placeTopRowElement(menu, button->getScale() * size.width, -1);
}

void VELKScoreBar::updateDragonBookHud() {
    if (!dragonCountLabel) return;
    // Both counts use category 3 and are taken anew at each call; 12 owned of 80 reads "12/80".
    const size_t owned = DBProduct::countProductsOwnedWithCatId(3);
    const size_t total = DBProduct::countProductsFromDbWithCatId(3);
    dragonCountLabel->setString(std::to_string(owned) + "/" + std::to_string(total));
}

// Keeps one entry for each counter, null ones included, in the order of kCounterTypes, so that
// index i means the same counter here and in amountLabels.
void VELKScoreBar::loadResources() {
    resourceRows.clear();
    for (int type : kCounterTypes)
        resourceRows.push_back(DBResources::resourceForType(type));
}

// The node itself stays unscaled and only its button carries the scale, so the amount label, a
// sibling of the button's menu, needs its font, box and offset multiplied by s.
engine::Node* VELKScoreBar::createResourceNodeForScore(int type) {
    const float s = UiMetrics::scale();
    // Stays null when no loaded row has this type; the amount then shows as 0 and the type itself
    // picks the picture.
    std::shared_ptr<DBResources> row;
    for (const auto& r : resourceRows)
        if (r && r->resourceid == type) row = r;
    const int resourceId = row ? row->resourceid : type;
    auto* node = engine::Node::create();
    // updateResourceNodeForScore() reads the type back from this tag.
    node->setTag(type);

    auto* button = StorePanel::createButton(GlobalConstants::ResourcesPath + "r-" +
                                            std::to_string(resourceId) + "-score-bar.png");
    button->setName("btnResource");
    button->setScale(s);
    button->setTag(type);
    button->setCallback([this](engine::Ref* sender) { resourceCallBack(sender); });
    auto* menu = menuOf(button);
    menu->setPosition(0, 0);
    node->addChild(menu, 1);
    const engine::Size onScreen = button->getContentSize() * s;

    auto* amount =
        StorePanel::createBattleLabel(StorePanel::getStringFromValue(row ? row->amount : 0), 18 * s);
    amount->setName("lblAmountResource");
    amount->setDimensions(onScreen.width, onScreen.height);
    amount->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    amount->setColor(engine::Color3B::WHITE);
    amount->setPosition(0, -3.5f * s);
    node->addChild(amount, 1);

    // The width is what loadScoreBar() advances the row by; the height is a fixed 20 scaled units,
    // not that of the picture.
    node->setContentSize(engine::Size(onScreen.width, 20 * s));
    return node;
}

void VELKScoreBar::updateResource() {
    loadResources();
    for (int i = 0; i < 3; ++i) {
        if (!amountLabels[i]) continue;
        // The index is valid because loadResources() has just stored an entry for each counter; a
        // null row shows as 0.
        const auto& row = resourceRows[static_cast<size_t>(i)];
        amountLabels[i]->setString(StorePanel::getStringFromValue(row ? row->amount : 0));
    }
}

// A type from 0 to 3 gives its stored point, which is zero until an element of that type is
// placed. Other types get a spot at the left end of the row: at scale 2 in a window 640 high, (10,
// 590).
engine::Vec2 VELKScoreBar::collectPointForType(int type) const {
    if (type >= 0 && type < 4) return collectPoints[type];
    return engine::Vec2(5 * UiMetrics::scale(), UiMetrics::winSize().height - 25 * UiMetrics::scale());
}

void VELKScoreBar::loadTopBar() {
    auto* bar = engine::Sprite::create(GlobalConstants::StorePath + "top-hud-bar.png");
    const float width = bar->getContentSize().width;
    // One factor scales both directions: a picture 1000 wide in a window of 1500 grows by 1.5. The
    // test keeps a width of 0 from being divided by.
    if (width > 0) bar->setScale(windowSize.width / width);
    // Half the scaled height below the top edge, so the picture touches it: 40 high at 1.5 is
    // centred 30 below.
    bar->setPosition(windowSize.width * 0.5f,
                     windowSize.height - bar->getContentSize().height * bar->getScaleY() * 0.5f);
    addChild(bar);
}

void VELKScoreBar::updateResourceNodeForScore(engine::Node* node) {
    if (!node) return;
    const int type = node->getTag();
    // Looked up directly and not in resourceRows, so the node may show a type that has no counter
    // in this bar.
    auto row = DBResources::resourceForType(type);
    const int amount = row ? row->amount : 0;
    // The bar and the maximum as every resource display has them; the amount in the short form.
    StorePanel::updateResourceNodeForScore(node);
    // Must follow the shared refresh, so that the short form is the text that remains.
    if (auto* label = dynamic_cast<engine::Label*>(node->getChildByName("lblAmountResource")))
        label->setString(StorePanel::getStringFromValue(amount));
}
