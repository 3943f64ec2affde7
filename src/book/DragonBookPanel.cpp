/*
 * Builds the book window in one pass inside `init`, then swaps the content below its tab row as
 * tabs are tapped. A tap travels from the button's tag through `menuCallback` to `selectedTab`,
 * and `loadSelectedPanel` compares that with `shownTab` before `loadPanel` makes the new content.
 * The tag is also the index into `kTabs` and `tabButtons`, so the buttons have to exist before a
 * tab is selected. The two static helpers at the end are called by the tab contents to place
 * themselves and their tables. The pointer behind `sharedManager` is set early in `init` and
 * cleared on removal, on destruction or by the registry callback.
 */
#include "book/DragonBookPanel.h"

#include <algorithm>
#include <cmath>

#include "book/DragonCollection.h"
#include "book/DragonariumPanel.h"
#include "bridges/VELKFirebaseManager.h"
#include "core/GlobalConstants.h"
#include "core/db/ReadTransaction.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "engine/table_view.h"
#include "goals/Goal.h"
#include "ui/TabButton.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

namespace {

// The panel code and the button picture of each tab, by tag.
constexpr struct {
    int panelCode;
    const char* image;
} kTabs[DragonBookPanel::kTabCount] = {
    {702, "btn-dragonbook-collection"},
    {703, "btn-dragonbook-collection-info"},
    {704, "btn-dragonbook-collected"},
    {705, "btn-dragonbook-all"},
};

// Returns a reference, so callers both read and assign the pointer through it. The first call
// registers a callback that empties it.
DragonBookPanel*& openBook() {
    static DragonBookPanel* book = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("DragonBookPanel", [] {
            // The pointer is cleared while `armed` is still true; the other way round, this inner
            // call would register a second callback in the middle of the reset. With `armed` false
            // afterwards, the next use registers again.
            openBook() = nullptr;
            armed = false;
        });
    }
    return book;
}

// The node's own box carried through the transforms of all its ancestors, so scales and offsets on
// the way up are included and boxes from different parents can be compared.
engine::Rect worldRect(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->getNodeToWorldTransform().applyRect(engine::Rect(0, 0, size.width, size.height));
}

// The lowest edge, in window points, of the score bar's top row (its counters of level,
// experience, dragons and resources, and the buttons they stand on); the window's height when
// none shows.
float scoreBarBottom(const VELKScoreBar* bar, const engine::Rect& window) {
    // Y grows upwards, so the search starts at the window's top edge and takes the minimum.
    float bottom = window.getMaxY();
    const engine::Node* counters[] = {bar->levelLabel,      bar->experienceLabel, bar->dragonCountLabel,
                                      bar->amountLabels[0], bar->amountLabels[1], bar->amountLabels[2]};
    for (const engine::Node* counter : counters) {
        if (!counter || !counter->isVisibleInTree()) continue;
        // Climbs from the label to the nearest menu item around it; `button` ends as null when
        // there is none.
        const engine::Node* button = counter;
        while (button && !dynamic_cast<const engine::MenuItem*>(button))
            button = button->getParent();
        // Both boxes are measured because a button can reach lower than the label on it.
        for (const engine::Node* n : {counter, button}) {
            if (!n) continue;
            const engine::Rect r = worldRect(n);
            // Empty boxes and boxes outside the window are passed over, since one of them could
            // drag the result far below what the player sees.
            if (r.size.width > 0 && r.size.height > 0 && r.intersectsRect(window))
                bottom = std::min(bottom, r.getMinY());
        }
    }
    return bottom;
}

}  // namespace

DragonBookPanel::~DragonBookPanel() {
    // Compared first, so that destroying an old book does not clear the pointer of a newer one.
    if (openBook() == this) openBook() = nullptr;
}

DragonBookPanel* DragonBookPanel::create() {
    return engine::createWith<DragonBookPanel>();
}

DragonBookPanel* DragonBookPanel::sharedManager() {
    return openBook();
}

bool DragonBookPanel::init() {
    if (!StorePanel::init()) return false;
    setName("DragonBookPanel");
    openBook() = this;
    // The first opening stores a row for every set and counts the book's goal: one commit for all
    // of it, where each row would sync on its own. Later openings only read, in one snapshot.
    const auto open = [this] {
        {
            // The inner braces end this read transaction as soon as both lists are loaded, before
            // the tab content is made, which may write.
            db::ReadTransaction reads(db::userDatabase());
            allProducts = DBProduct::loadProductsFromDbWithCatId(3);
            ownedProducts = DBProduct::loadProductsOwnedWithCatId(3);
        }
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("DragonBookPanel_Open", "0", "0", 1);
        if (colorBackground) {
            colorBackground->setColor(engine::Color3B::WHITE);
            colorBackground->setOpacity(127);
        }

        const float s = UiMetrics::scale();
        loadSmallBackground(GlobalConstants::StoreDragonBookPath + "bg-dragon-book.png");
        loadCrossButton();
        if (crossButton && background) {
            // On the background's top-right corner, 30 points lower (the menu stands at the centre).
            crossButton->setName("btnClose");
            // The content size leaves out the node's scale, so it is multiplied in to get the
            // background as drawn.
            const engine::Size back(background->getContentSize().width * background->getScaleX(),
                                    background->getContentSize().height * background->getScaleY());
            crossButton->setPosition(back.width / 2, back.height / 2 - 30 * s);
        }
        selectedTab = 0;
        // -1 stands for no content yet. With 0 here, `loadSelectedPanel` would take tab 0 as
        // already shown and return without making it.
        shownTab = -1;
        loadButtons();
        loadSelectedPanel();
        if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) {
            bar->hideMovingScoreBar();
            // Done after the tabs and the close button are in place, because the fit measures
            // both.
            fitUnderScoreBar(scoreBarBottom(bar, engine::Rect(engine::Vec2(), UiMetrics::winSize())));
        }
        Goal::checkGoalCompletion(205, "0", 1);
    };
    // The check runs before anything is written. When all rows exist, `open` runs without an outer
    // step, and a set that becomes payable is still written in its own step by
    // `DragonCollection::loadData`.
    if (DragonCollection::hasSetWithoutRow())
        db::runStep(db::Transaction::Kind::Ordinary, open);
    else
        open();
    return true;
}

// Works in window points: it joins the boxes of all parts, finds the scale that fits, then shifts
// the panel so that the joined box hangs just under the bar. A book that already fits is left
// untouched.
void DragonBookPanel::fitUnderScoreBar(float barBottom) {
    if (!background) return;
    // The book's reach: its background, its tab row and its close button.
    engine::Rect reach = worldRect(background);
    const auto extend = [&reach](const engine::Node* n) {
        if (!n) return;
        const engine::Rect r = worldRect(n);
        const float x1 = std::min(reach.getMinX(), r.getMinX()), y1 = std::min(reach.getMinY(), r.getMinY());
        reach = engine::Rect(x1, y1, std::max(reach.getMaxX(), r.getMaxX()) - x1,
                             std::max(reach.getMaxY(), r.getMaxY()) - y1);
    };
    for (const TabButton* tab : tabButtons)
        extend(tab);
    extend(crossButton);
    const float gap = 4 * UiMetrics::scale();
    const float top = barBottom - gap;
    if (reach.getMaxY() <= top) return;
    // Moved down as far as the window's foot allows, then made smaller for the rest.
    const float room = top - gap;
    // The room keeps one gap at the top and one at the foot. With a gap of 4 and the bar's bottom
    // at 500, `top` is 496 and `room` 492: a reach 590 high gets k = 492 / 590, about 0.83, while
    // one 450 high keeps 1 and is just moved.
    const float k = reach.size.height > room ? room / reach.size.height : 1.0f;
    // The middle of the reach's top edge, in the panel's own points, goes to the middle under
    // the bar.
    const engine::Vec2 mark =
        getNodeToWorldTransform().inverse().apply(engine::Vec2(reach.getMidX(), reach.getMaxY()));
    // The mark is taken before scaling and looked up again after it, so the shift corrects
    // whatever movement the scaling caused, wherever the panel's anchor lies.
    setScale(k);
    const engine::Vec2 moved = getNodeToWorldTransform().apply(mark);
    setPosition(getPosition() + engine::Vec2(reach.getMidX() - moved.x, top - moved.y));
    // The dimming layer still covers the whole window.
    if (colorBackground && k < 1) {
        // The layer is a child and shrank with the panel, so the inverse scale restores its size.
        // Its remaining offset is measured in window points and divided by k to become panel
        // points: at k = 0.8, 20 window points are 25 here.
        colorBackground->setScale(1 / k);
        const engine::Rect shade = worldRect(colorBackground);
        colorBackground->setPosition(colorBackground->getPosition() -
                                     engine::Vec2(shade.getMinX(), shade.getMinY()) / k);
    }
}

void DragonBookPanel::loadButtons() {
    const float s = UiMetrics::scale();
    auto* menu = engine::Menu::create();
    menu->setName("menuBookTabs");
    tabButtons.clear();
    for (int tag = 0; tag < kTabCount; ++tag) {
        const std::string base = GlobalConstants::StoreDragonBookPath + kTabs[tag].image;
        TabButton* button = TabButton::create(base + ".png", base + "-selected.png");
        button->setName("bookTab-" + std::to_string(tag));
        button->setScale(s);
        button->setTag(tag);
        button->setCallback([this](engine::Ref* sender) { menuCallback(sender); });
        menu->addChild(button);
        // Pushed in tag order, so `tabButtons[tag]` is the button of that tab.
        tabButtons.push_back(button);
        // The counter belongs to the tab with tag 2. It uses the lists loaded by `init`, which
        // must therefore be filled before the buttons are made.
        if (tag != 2) continue;
        // The button's own scale applies to the counter.
        const engine::Size size = button->getContentSize();
        engine::Label* counter = createBattleLabel(
            std::to_string(ownedProducts.size()) + "/" + std::to_string(allProducts.size()), 14);
        counter->setName("lblDragonCount");
        counter->setColor(engine::Color3B::BLACK);
        counter->setDimensions(size.width, size.height);
        counter->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        counter->setPosition(size.width / 2, size.height / 2 - 15);
        button->addChild(counter, 1);
    }
    menu->alignItemsHorizontallyWithPadding(std::floor(10 * s));
    menu->setPosition(getContentSize().width / 2, getContentSize().height / 2 + 262.5f * s);
    addChild(menu, 2);
}

void DragonBookPanel::loadSelectedPanel() {
    if (selectedTab < 0 || selectedTab >= kTabCount) return;
    // Marked before the early return below, so the button of the tab on show stays current when it
    // is tapped again.
    tabButtons[static_cast<size_t>(selectedTab)]->setCurrent(true);
    if (selectedTab == shownTab) return;
    // The old content is taken down before the new one is created, so the two do not exist in the
    // book together. On the first call there is nothing to remove.
    if (shownTab != -1) {
        if (tabContent) tabContent->removeFromParentAndCleanup(true);
        tabContent = nullptr;
        tabButtons[static_cast<size_t>(shownTab)]->setCurrent(false);
    }
    loadPanel(kTabs[selectedTab].panelCode);
    shownTab = selectedTab;
}

void DragonBookPanel::loadPanel(int panelCode) {
    engine::Node* content = nullptr;
    switch (panelCode) {
        case 702:
            content = DragonCollection::create(false);
            break;
        case 703:
            content = DragonCollection::create(true);
            break;
        case 704:
            content = DragonariumPanel::create(false);
            break;
        case 705:
            content = DragonariumPanel::create(true);
            break;
        default:
            return;
    }
    // Tested before the removal below, so a direct call whose content cannot be made leaves the
    // present content standing.
    if (!content) return;
    // One content at a time.
    if (tabContent) tabContent->removeFromParentAndCleanup(true);
    addChild(content, 1);
    tabContent = content;
}

void DragonBookPanel::menuCallback(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // The tag is stored unchecked here; `loadSelectedPanel` ignores one outside the tab range.
    selectedTab = button->getTag();
    loadSelectedPanel();
}

void DragonBookPanel::removeFromParentAndCleanup(bool cleanup) {
    // Leaving the parent can drop the last reference. The extra one keeps the object alive through
    // the base call, and `release` must stay last because it may destroy the panel.
    retain();
    if (tabContent) tabContent->removeFromParentAndCleanup(true);
    tabContent = nullptr;
    if (openBook() == this) openBook() = nullptr;
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->showMovingScoreBar();
    StorePanel::removeFromParentAndCleanup(cleanup);
    release();
}

// In a window of 1024 x 768 at scale 1 the tab lands at x = (1024 - 785) / 2 = 119.5 and y = (768
// - 485) / 2 - 40 = 101.5.
void DragonBookPanel::placeTabContent(StorePanel* tab) {
    if (tab->colorBackground) tab->colorBackground->setVisible(false);
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    tab->setContentSize(engine::Size(785 * s, 485 * s));
    tab->setPosition((win.width - 785 * s) / 2, (win.height - 485 * s) / 2 - 40 * s);
}

engine::TableView* DragonBookPanel::addTabTable(StorePanel* tab, engine::TableViewDataSource* source,
                                                engine::TableViewDelegate* delegate, const std::string& name,
                                                float x) {
    engine::TableView* table = engine::TableView::create(source, tab->getContentSize());
    table->setName(name);
    table->setDirection(engine::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    table->setDelegate(delegate);
    table->setPosition(x, 0);
    tab->addChild(table, 15);
    // Reloading asks the source for its cells at once, so the caller's data must be loaded and the
    // tab sized before this helper is called. The returned table belongs to the tab as its child.
    table->reloadData();
    return table;
}
