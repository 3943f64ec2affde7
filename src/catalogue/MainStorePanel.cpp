/*
 * Builds the store screen and swaps the content page behind its tabs. `init()` picks the opening
 * tab and ends in `showTab()`, which later switches, by tab press or by `loadSelectedPanel()`, go
 * through as well; `loadPanel()` then turns the tab's kind into a page. That page is a child of
 * the HUD, not of the shell, so closing has to remove it by hand. The shared shell sits in a
 * static slot that owns one reference, given up on close or by the callback registered with the
 * engine's registry.
 */
#include "catalogue/MainStorePanel.h"

#include <algorithm>
#include <cmath>

#include "bridges/VELKFirebaseManager.h"
#include "catalogue/CatalogueGoals.h"
#include "catalogue/ProductList.h"
#include "core/GameApplication.h"
#include "core/db/DBCategories.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "store/InAppPurchasePanel.h"
#include "ui/ScrollableButton.h"
#include "ui/TabButton.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

namespace {

// Indexed by tab, in the same order as `kTabKinds`, so a tab that is added or moved has to change
// in both arrays. The entries carry no ending because `loadTabButtons()` appends ".png" and
// "-selected.png".
const char* const kTabImages[MainStorePanel::kTabCount] = {
    "Images/Store/MainStore/btn-store-dragon", "Images/Store/MainStore/btn-store-habitat",
    "Images/Store/MainStore/btn-store-decor", "Images/Store/MainStore/btn-store-business",
    "Images/Store/MainStore/btn-store-in-app-purchase"};

// Returns the slot by reference, so callers can fill and empty it as well as read it. The first
// call registers a callback that drops the slot's reference; the callback also clears `armed`, so
// the next call after it registers again.
MainStorePanel*& sharedShell() {
    static MainStorePanel* shell = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("MainStorePanel", [] {
            if (shell) shell->release();
            shell = nullptr;
            armed = false;
        });
    }
    return shell;
}

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// The content size ignores scale, so layout sums need this product: 100 wide at scale 0.5 gives
// 50. Only the node's own scale counts, not that of its parents.
engine::Size scaled(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return {size.width * node->getScaleX(), size.height * node->getScaleY()};
}

}  // namespace

MainStorePanel* MainStorePanel::create() {
    return engine::createWith<MainStorePanel>();
}

// The `retain()` is the slot's own reference, given back in `removeFromParentAndCleanup()`. The
// slot is filled only after `create()` returns, so code running inside it still gets null from
// `getInstance()`. A failed creation leaves the slot empty and the next call tries again.
MainStorePanel* MainStorePanel::sharedManager() {
    MainStorePanel*& shell = sharedShell();
    if (!shell) {
        shell = create();
        if (shell) shell->retain();
    }
    return shell;
}

MainStorePanel* MainStorePanel::getInstance() {
    return sharedShell();
}

int MainStorePanel::tabForGoal() {
    const DBGoals* goal = CatalogueGoals::tutorialGoal();
    // Declared outside the branch because `goal` points into it: the shared pointer must live
    // until the product id has been read.
    std::shared_ptr<DBGoals> assist;
    if (!goal) {
        assist = CatalogueGoals::assistGoal();
        goal = assist.get();
    }
    if (!goal || !(Goal::isGoalBuyProductType(goal) || goal->goal_type == 12)) return 0;
    const auto product = DBProduct::getProductInfo(CatalogueGoals::targetProductId(goal));
    // These labels are main categories, not catalogue kinds: category 8 opens tab 2, whose kind is
    // 4, while kind 8 belongs to tab 0.
    switch (DBCategories::getMainCategory(product->categoryid)) {
        case 5:
            return 1;
        case 8:
            return 2;
        case 4:
            return 3;
        default:
            return 0;
    }
}

bool MainStorePanel::init() {
    if (!StorePanel::init()) return false;
    setName("MainStorePanel");
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Rect safe = UiMetrics::safeArea();
    GameApplication* a = app();
    if (a) a->currentPanelName = "MainStorePanel";
    if (a && a->currentHud) a->currentHud->updateUserInfo("MainStorePanel");
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("MainStorePanel::Open", "0", "0", 1);

    if (colorBackground) {
        colorBackground->setColor(engine::Color3B(68, 68, 68));
        colorBackground->setOpacity(255);
    }

    loadScrollCrossButton();
    if (scrollCrossButton) {
        // The picture carries the close button's name: it is what a finger aims at.
        scrollCrossButton->getSprite()->setName("btnCross");
        scrollCrossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
        const engine::Size size = scaled(scrollCrossButton);
        // The position is the button's centre, hence the half width. With a safe area from 0 to
        // 1000, scale 1 and a button 60 wide, x is 1000 - 30 - 15 = 955.
        scrollCrossButton->setPosition(safe.origin.x + safe.size.width - size.width / 2 - 15 * s,
                                       getContentSize().height - 40 * s);
    }

    // A tutorial starts its step again; a guidance request is the catalogue's to answer.
    if (CatalogueGoals::isTutorialPending()) {
        CatalogueGoals::resetTutorialStep();
        Goal::sharedManager()->setAnimation();
    }
    selectedTab = tabForGoal();

    // -1 means that no tab is shown yet. It lets the first `showTab()` pass the same-tab check,
    // even for tab 0, and skip taking down an earlier page.
    currentTab = -1;
    titleBar = engine::Sprite::create("Images/Store/ProductList/bg-title-bar.png");
    titleBar->setScale(s);
    const engine::Size bar = scaled(titleBar);
    titleBar->setPosition(getContentSize().width / 2 - bar.width / 2 - 10 * s,
                          getContentSize().height - bar.height / 2 + 5 * s);
    addChild(titleBar, 1);
    titleLabel = createBattleLabel("Title", 36 * s);
    titleLabel->setName("lblTitle");
    // The bar runs off the window's left edge; the title is centred in the part a player sees, so
    // in a narrow window its first letter stays clear of the dragon page's element button there.
    const float barLeft = titleBar->getPositionX() - bar.width / 2;
    // With a panel 1000 wide, a bar 600 wide and scale 1, the bar's centre is at 190 and its left
    // edge at -110. The seen part then starts at 0, is 490 wide, and the title is centred at 245.
    const float seenLeft = std::max(barLeft, 0.0f);
    const float seenWidth = barLeft + bar.width - seenLeft;
    titleLabel->setDimensions(seenWidth, bar.height);
    titleLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    titleLabel->setPosition(seenLeft + seenWidth / 2, titleBar->getPositionY());
    addChild(titleLabel, 1);

    // The buttons come before the first `showTab()`, which highlights the chosen one through
    // `tabButtons`.
    loadTabButtons();
    showTab(selectedTab);
    loadScoreBar();
    if (VELKScoreBar* scoreBar = VELKScoreBar::sharedManager()) scoreBar->hideMovingScoreBar();
    (void)win;
    return true;
}

void MainStorePanel::loadTabButtons() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* menu = engine::Menu::create();
    menu->setName("menuTabs");
    float height = 0;
    for (int t = 0; t < kTabCount; ++t) {
        const std::string base = kTabImages[t];
        TabButton* button = TabButton::create(base + ".png", base + "-selected.png");
        button->setName("btnTab-" + std::to_string(t));
        button->setScale(s);
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The tag is the tab index that `menuCallback()` reads back, and the button's place in
        // `tabButtons` is the same index.
        button->setTag(t);
        button->setCallback([this](engine::Ref* sender) { menuCallback(sender); });
        menu->addChild(button);
        tabButtons.push_back(button);
        height = scaled(button).height;
    }
    const float gap = std::floor(s);
    menu->alignItemsHorizontallyWithPadding(gap);
    // `height` is that of the last button, which stands for the whole row. A height of 100 and a
    // gap of 2 put the centre at 51, one unit clear of the bottom edge.
    menu->setPosition(win.width / 2, (height + gap) / 2);
    addChild(menu, 1);
}

void MainStorePanel::menuCallback(engine::Ref* sender) {
    if (CatalogueGoals::isTutorialPending()) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    showTab(node->getTag());
}

// Takes a kind, not a tab index: 4 shows tab 2.
void MainStorePanel::loadSelectedPanel(int kind) {
    for (int t = 0; t < kTabCount; ++t)
        if (kTabKinds[t] == kind) {
            showTab(t);
            return;
        }
}

// Once a tab is shown, `showTab()` has made `selectedTab` and `currentTab` equal, so this changes
// the page only after a caller has set `selectedTab` itself.
void MainStorePanel::loadSelectedPanel() {
    showTab(selectedTab);
}

void MainStorePanel::showTab(int tab) {
    if (tab < 0 || tab >= kTabCount) return;
    selectedTab = tab;
    if (tab == currentTab) return;
    if (static_cast<size_t>(tab) < tabButtons.size()) tabButtons[static_cast<size_t>(tab)]->setCurrent(true);
    if (currentTab != -1) {
        // The old page must go before `loadPanel()` overwrites `tabContent`; otherwise it would
        // stay on the HUD with nothing here pointing to it.
        if (tabContent) tabContent->removeFromParentAndCleanup(true);
        tabContent = nullptr;
        if (static_cast<size_t>(currentTab) < tabButtons.size())
            tabButtons[static_cast<size_t>(currentTab)]->setCurrent(false);
    }
    engine::log("MainStorePanel: tab %d", kTabKinds[tab]);
    loadPanel(kTabKinds[tab]);
    currentTab = tab;
}

// Does not take down an earlier page; `showTab()` does that first. Any kind outside the two
// branches returns early and leaves `tabContent` as it was.
void MainStorePanel::loadPanel(int kind) {
    engine::Node* page = nullptr;
    if (kind == 2)
        page = InAppPurchasePanel::create();
    else if (kind == 3 || kind == 4 || kind == 5 || kind == 6 || kind == 8 || kind == 9 || kind == 10)
        page = ProductList::create(kind);
    if (!page) return;
    GameApplication* a = app();
    if (!a || !a->currentHud) {
        engine::log("MainStorePanel: no HUD to show tab %d on", kind);
        return;
    }
    a->currentHud->addChild(page, 2);
    tabContent = page;
}

void MainStorePanel::loadScoreBar() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    for (int k = 0; k < 2; ++k) {
        engine::Node* counter = loadScoreCounter(k + 1);
        const float width = counter->getContentSize().width;
        // In a window 1000 wide at scale 1, with counters 120 wide, the coins stand at 670 and the
        // gems at 670 + 140 = 810.
        counter->setPosition(win.width / 2 + 170 * s + static_cast<float>(k) * (width + 20 * s),
                             win.height - 40 * s);
        addChild(counter, 1);
    }
    updateScoreBar();
}

engine::Node* MainStorePanel::loadScoreCounter(int type) {
    const float s = UiMetrics::scale();
    auto* node = engine::Node::create();
    node->setName("nodeScore-" + std::to_string(type));
    node->setTag(type);
    engine::MenuItemSprite* button =
        createButton("Images/Store/MainStore/store-r-" + std::to_string(type) + "-score-bar.png");
    button->setScale(s);
    button->setTag(type);
    button->setCallback([this](engine::Ref* sender) { resourceCallBack(sender); });
    auto* menu = engine::Menu::create(button);
    menu->setName("menuScore");
    menu->setPosition(0, 0);
    node->addChild(menu);
    const engine::Size size = scaled(button);
    engine::Label* amount = createBattleLabel("0", 18 * s);
    amount->enableBold();
    amount->setName("lblAmountResource");
    amount->setDimensions(size.width, size.height);
    amount->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // The menu's items stand from the window's centre; the label sits over the button.
    amount->setPosition(button->getPosition());
    node->addChild(amount, 1);
    // `loadScoreBar()` spaces the counters by this width; without it they would stand only 20 * s
    // apart.
    node->setContentSize(engine::Size(size.width, 20 * s));
    (type == 1 ? coinAmountLabel : gemAmountLabel) = amount;
    return node;
}

// The label checks allow a call before the counters are built. Types 1 and 2 match those given to
// `loadScoreCounter()`.
void MainStorePanel::updateScoreBar() {
    if (coinAmountLabel) coinAmountLabel->setString(getStringFromValue(DBResources::amountOfResource(1)));
    if (gemAmountLabel) gemAmountLabel->setString(getStringFromValue(DBResources::amountOfResource(2)));
}

void MainStorePanel::resourceCallBack(engine::Ref*) {
    GameApplication* a = app();
    if (CatalogueGoals::isTutorialPending() || !a || a->touchMode != 1 || !a->currentHud) return;
    a->currentHud->loadStorePanel(2);
}

// Only the ad request belongs to the button; the rest of closing is in
// `removeFromParentAndCleanup()`, so it also happens when other code removes the shell.
void MainStorePanel::crossCallBack(engine::Ref*) {
    GameApplication* a = app();
    if (a && a->currentHud) a->currentHud->showInterstitialAd(false);
    removeFromParentAndCleanup(true);
}

void MainStorePanel::removeFromParentAndCleanup(bool cleanup) {
    // The shell stays alive until its caller returns: the slot's reference goes to the pool.
    MainStorePanel*& shell = sharedShell();
    // Only the shell in the slot gives up the slot's reference, and emptying the slot first keeps
    // a repeated call from giving it up twice. From here on `getInstance()` returns null, even
    // while the rest of the closing runs.
    if (shell == this) {
        shell = nullptr;
        autorelease();
    }
    CatalogueGoals::replayTutorialStep();
    if (scrollCrossButton) {
        scrollCrossButton->removeFromParentAndCleanup(true);
        scrollCrossButton = nullptr;
    }
    if (tabContent) {
        tabContent->removeFromParentAndCleanup(true);
        tabContent = nullptr;
    }
    if (VELKScoreBar* scoreBar = VELKScoreBar::sharedManager()) scoreBar->showMovingScoreBar();
    StorePanel::removeFromParentAndCleanup(cleanup);
}
