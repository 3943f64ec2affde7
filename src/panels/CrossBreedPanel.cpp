/*
 * Lets the player pair two owned dragons in the selected breeding lab and starts a breeding whose
 * child is drawn by weight. init() checks the selected lab, loads the owned dragons and builds two
 * tables and the breed button. A touch changes leftSelection or rightSelection, redraws that row
 * in both tables and decides whether the button is enabled. The button draws the child, stores the
 * breeding and closes the panel. Selections are table rows, turned by leftRows or rightRows into
 * an index shared by ownedDragons and ownedDragonProducts. Further methods show a running breeding
 * with its countdown and instant finish.
 */
#include "panels/CrossBreedPanel.h"

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>

#include "battle/DBFighterAttributes.h"
#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyBreed.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "farm/BreedLab.h"
#include "goals/DBGoals.h"
#include "goals/Goal.h"
#include "habitats/Habitat.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "ui/PanelHooks.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

// Holds the pointer to the open panel. The first call also registers a callback that clears it
// when the registry resets. armed is set before that registration, so a nested call from the
// callback cannot register a second time. The pointer does not own the panel, so each way of
// removing the panel has to clear it.
CrossBreedPanel*& openPanel() {
    static CrossBreedPanel* panel = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("CrossBreedPanel", [] { openPanel() = nullptr; });
    }
    return panel;
}

// Callers test the result for null before using it, so the panel's code copes with a missing
// application object.
GameApplication* app() {
    return GameApplication::sharedApplication();
}

const std::string kFolder = "Images/Store/BreedLabPanel/";
const std::string kStoreFolder = "Images/Store/";
// Marks the selection frame inside a cell, so touchRow() can find it again among the cell's
// children.
constexpr int kFrameTag = -49;

// True while at least one tutorial goal is left. The cross button, the end of the countdown and
// the instant finish consult it so that the panel stays open during the tutorial.
bool tutorialPending() {
    Goal* goal = Goal::sharedManager();
    return goal && !goal->tutorialGoals.empty();
}

// Falls back to "Dragon" when the application is missing or its word is empty, so the alert text
// has no gap.
std::string themeWord() {
    GameApplication* a = app();
    return a && !a->themeWord.empty() ? a->themeWord : "Dragon";
}

}  // namespace

// Compares with this first, so that destroying an older panel does not wipe the pointer to a newer
// one.
CrossBreedPanel::~CrossBreedPanel() {
    if (openPanel() == this) openPanel() = nullptr;
}

CrossBreedPanel* CrossBreedPanel::create() {
    return engine::createWith<CrossBreedPanel>();
}

// Returns null when no panel is open. The caller gets a borrowed pointer that becomes invalid once
// the panel is removed and released.
CrossBreedPanel* CrossBreedPanel::sharedManager() {
    return openPanel();
}

// Hands the HUD a factory under kPanelId. create() gives null when init() refuses, for example
// with no lab selected, and then nothing is added.
void CrossBreedPanel::registerPanel() {
    GameHud::registerPanel(kPanelId, [](GameHud* hud) {
        if (CrossBreedPanel* panel = create()) hud->addChild(panel, 1);
    });
}

void CrossBreedPanel::openFromHud() {
    GameApplication* a = app();
    GameHud* hud = a ? a->currentHud : nullptr;
    if (!hud) return;
    // Asks the HUD first. init() records the new panel in openPanel(), so an empty sharedManager()
    // afterwards means that no panel came up, and one is then created directly. Without the test,
    // two panels could be stacked.
    hud->loadStorePanel(kPanelId);
    if (!sharedManager())
        if (CrossBreedPanel* panel = create()) hud->addChild(panel, 1);
}

// --- The cross rule -----------------------------------------------------------------------------

std::pair<int, int> CrossBreedPanel::elementPair(const DBProduct& product) {
    // Pairs the main element with the first entry of the comma-separated extras. Element 3 with
    // extras "5,7" gives {3, 5}, and later extras are ignored. With no comma, find() returns npos
    // and substr() takes the whole text; an empty text makes atoi() return 0, giving {3, 0}.
    const std::string& extra = product.extraElements;
    const size_t comma = extra.find(',');
    return {product.element, std::atoi(extra.substr(0, comma).c_str())};
}

// True when one of the candidate's two elements comes from the left parent and the other from the
// right, in either order. With parents {1, 3} and {2, 4}, candidate {3, 2} matches, while {1, 3}
// does not because neither value belongs to the right parent. A missing extra takes part as the
// value 0, so parents {1, 0} and {2, 0} accept {1, 0} as well as {1, 2}.
bool CrossBreedPanel::matchesCross(const DBProduct& candidate, const DBProduct& left,
                                   const DBProduct& right) {
    const auto [e, x] = elementPair(candidate);
    // Plain copies for the lambdas: not every compiler we build with captures structured bindings.
    const std::pair<int, int> l = elementPair(left);
    const std::pair<int, int> r = elementPair(right);
    const int e1 = l.first, x1 = l.second, e2 = r.first, x2 = r.second;
    const auto inA = [&](int v) { return v == e1 || v == x1; };
    const auto inB = [&](int v) { return v == e2 || v == x2; };
    return (inA(e) && inB(x)) || (inB(e) && inA(x));
}

// Looser rule for when no cross is found: the candidate has exactly the element pair of one
// parent. Order counts here, so {1, 2} does not match a parent {2, 1}.
bool CrossBreedPanel::matchesParentPair(const DBProduct& candidate, const DBProduct& left,
                                        const DBProduct& right) {
    const auto pair = elementPair(candidate);
    return pair == elementPair(left) || pair == elementPair(right);
}

// Collects the possible children in order: the lab's own rows without an element test, then the
// breedable rows that cross the parents. The result borrows raw pointers from both lists, so they
// must outlive it. A product present in both lists is entered twice and its weight then counts
// twice in the draw.
std::vector<const DBProduct*> CrossBreedPanel::candidates(
    const DBProduct& left, const DBProduct& right, const std::vector<std::unique_ptr<DBProduct>>& labList,
    const std::vector<std::shared_ptr<DBProduct>>& breedable) {
    std::vector<const DBProduct*> k;
    for (const auto& row : labList)
        if (row) k.push_back(row.get());
    for (const auto& row : breedable)
        if (row && matchesCross(*row, left, right)) k.push_back(row.get());
    // The parent-pair rule is a fallback, tried when neither the lab nor the cross rule gave a
    // candidate. If it matches nothing either, the list stays empty and the caller uses
    // kDefaultOffspring.
    if (!k.empty() || breedable.empty()) return k;
    for (const auto& row : breedable)
        if (row && matchesParentPair(*row, left, right)) k.push_back(row.get());
    return k;
}

// Weighted draw that takes the random number as an argument, so the same input gives the same
// child. No candidates gives kDefaultOffspring; a weight sum of zero or below leaves the current
// child as it is.
int CrossBreedPanel::drawChild(const std::vector<const DBProduct*>& candidates, uint32_t random,
                               int current) {
    if (candidates.empty()) return kDefaultOffspring;
    // A 32-bit signed sum, as the catalogue's weights are added up on the phone.
    uint32_t total = 0;
    // Adding in unsigned arithmetic makes an overflow wrap in a defined way, where a signed
    // overflow would be undefined behaviour. A wrapped total that turns negative is caught by the
    // sum test below.
    for (const DBProduct* c : candidates)
        total += static_cast<uint32_t>(c->breedWeight);
    const int32_t sum = static_cast<int32_t>(total);
    // Also guards the remainder below, since a sum of 0 would be a division by zero.
    if (sum <= 0) return current;
    const uint32_t t = random % static_cast<uint32_t>(sum);
    int64_t running = 0;
    // Walks the running total until it reaches t. With weights 10 and 30, sum is 40 and t lies in
    // 0 to 39: t = 10 stops at the first candidate, since 10 <= 10, and t = 11 passes it and stops
    // at the second, where running is 40. The running total is 64 bits wide, so it does not wrap
    // as the 32-bit sum can.
    for (const DBProduct* c : candidates) {
        running += c->breedWeight;
        if (static_cast<int64_t>(t) <= running) return c->productid;
    }
    // If the 32-bit sum did not wrap, the last running total equals sum and so exceeds t, and the
    // loop has already returned.
    return candidates.back()->productid;
}

// Decides the child before the breeding is stored, because startBreed() writes childProductId into
// the row. Needs a selection on both sides; otherwise, or when a product is missing,
// childProductId keeps its value.
void CrossBreedPanel::setBreedProduct() {
    if (leftSelection < 0 || rightSelection < 0) return;
    const DBProduct* p =
        ownedDragonProducts[static_cast<size_t>(leftRows[static_cast<size_t>(leftSelection)])].get();
    const DBProduct* q =
        ownedDragonProducts[static_cast<size_t>(rightRows[static_cast<size_t>(rightSelection)])].get();
    if (!p || !q) return;
    // labList owns rows that k points into, so it has to stay a named local until the draw is
    // done.
    const auto labList = BreedLab::posibleBreedProducts(p, q);
    const auto k = candidates(*p, *q, labList, breedableProducts);
    childProductId = k.empty() ? kDefaultOffspring : drawChild(k, engine::arc4random(), childProductId);
}

// --- Opening ------------------------------------------------------------------------------------

BreedLab* CrossBreedPanel::lab() const {
    // Looks the lab up by index on each call instead of keeping a pointer. Returns null for an
    // index out of range or an object of another type, so callers must check it.
    GameApplication* a = app();
    if (!a || labIndex < 0 || static_cast<size_t>(labIndex) >= a->breedLabObjects.size()) return nullptr;
    return dynamic_cast<BreedLab*>(a->breedLabObjects[static_cast<size_t>(labIndex)]);
}

bool CrossBreedPanel::init() {
    if (!StorePanel::init()) return false;
    GameApplication* a = app();
    // Two ids are needed: 12, then an index that is valid in both breedLabObjects and
    // breedLabProducts. Both lists are checked because lab() reads the first and startBreed() the
    // second, with the same labIndex.
    if (!a || a->selectedObjectIds.size() < 2 || a->selectedObjectIds[0] != 12 ||
        a->selectedObjectIds[1] < 0 ||
        static_cast<size_t>(a->selectedObjectIds[1]) >= a->breedLabObjects.size() ||
        static_cast<size_t>(a->selectedObjectIds[1]) >= a->breedLabProducts.size()) {
        engine::log("CrossBreedPanel: no breeding lab is selected");
        return false;
    }
    setName(kName);
    // Set after the checks, so a refused panel does not get recorded as the open one.
    openPanel() = this;
    a->currentPanelName = kName;
    PanelHooks::updateUserInfo(kName);
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("CrossBreedPanel_Open", "0", "0", 1);
    loadBackGround(kFolder + "bg-breed-lab-panel.png");
    loadCrossButton();
    crossButton->setName("btnCross");
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    // Cleared before the tables are built, because loadTableView() may set leftSelection from a
    // preselected dragon and the cells read both selections while drawing.
    leftSelection = rightSelection = -1;
    labIndex = a->selectedObjectIds[1];
    // The tables take their row counts and cells from these lists, so the data has to be in place
    // before loadTableView().
    loadData();
    loadTableView();
    loadBreedDefault();
    return true;
}

// Fills ownedDragons and ownedDragonProducts side by side: index i in one belongs to index i in
// the other. Any change that adds, drops or sorts entries must treat both lists alike.
void CrossBreedPanel::loadData() {
    ownedDragons.clear();
    ownedDragonProducts.clear();
    // Each category's main category once for the opening, where each owned row would read it.
    std::unordered_map<int, int> mainCategories;
    // Looks a category up on its first use and answers repeats from the map, so ten dragons of one
    // category cost one lookup.
    auto mainCategory = [&mainCategories](int categoryId) {
        auto it = mainCategories.find(categoryId);
        if (it == mainCategories.end())
            it = mainCategories.emplace(categoryId, DBCategories::getMainCategory(categoryId)).first;
        return it->second;
    };
    for (auto& row : DBMyProduct::loadProductsFromDb()) {
        if (!row) continue;
        std::shared_ptr<DBProduct> kind = DBProduct::getProductInfo(row->productid);
        // Drops rows without a catalogue entry, rows whose main category is not 3 and rows below
        // level 1. Dragons of levels 1 to 3 stay listed, though they cannot breed, so that
        // touching them can offer the level-up alert.
        if (!kind || mainCategory(kind->categoryid) != 3 || Objects::getProductLevel(row.get()) < 1) continue;
        ownedDragons.push_back(std::move(row));
        ownedDragonProducts.push_back(std::move(kind));
    }
    leftRows.clear();
    for (size_t i = 0; i < ownedDragons.size(); ++i)
        leftRows.push_back(static_cast<int>(i));
    // Both sides list the same dragons in the same order, so a row number means the same dragon
    // left and right. touchRow() and refreshRow() depend on this; sorting or filtering one side
    // alone would break them.
    rightRows = leftRows;
}

// The panel is both data source and delegate of the table. The caller stores the result in
// leftTable or rightTable, and the callbacks tell the sides apart by comparing with these fields.
engine::TableView* CrossBreedPanel::newTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    engine::TableView* table = engine::TableView::create(this, engine::Size(260 * s, win.height - 220 * s));
    table->setDirection(engine::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    table->setDelegate(this);
    return table;
}

void CrossBreedPanel::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const float x0 = UiMetrics::safeArea().origin.x;
    // A table that is still a child of the panel is reused and reloaded, so a repeated call does
    // not add a second table or marker.
    if (leftTable && leftTable->getParent() == this) {
        leftTable->reloadData();
    } else {
        leftTable = newTableView();
        leftTable->setName("leftTable");
        addChild(leftTable, 1);
        auto* marker = engine::Sprite::create(kFolder + "parent1.png");
        marker->setScale(s);
        marker->setPosition(x0 + 135 * s, win.height - 180 * s);
        addChild(marker, 1);
    }
    if (rightTable && rightTable->getParent() == this) {
        rightTable->reloadData();
    } else {
        rightTable = newTableView();
        rightTable->setName("rightTable");
        addChild(rightTable, 1);
        auto* marker = engine::Sprite::create(kFolder + "parent2.png");
        marker->setScale(s);
        marker->setPosition(win.width - x0 - 135 * s, win.height - 180 * s);
        addChild(marker, 1);
    }
    leftTable->setPosition(x0 + 10 * s, 0);
    rightTable->setPosition(win.width - x0 - 260 * s, 0);
    // A count asked for while newTableView() is still running gets 0, as the new table is not yet
    // stored in its field. Reloading after both fields are set makes the rows appear.
    leftTable->reloadData();
    rightTable->reloadData();
    GameApplication* a = app();
    // A dragon chosen before the panel opened becomes the left parent, matched by its own row id
    // and not by its kind. Both tables reload because the same dragon is now greyed out on the
    // right. Without a match nothing is selected.
    if (a && a->breedPreselected) {
        for (size_t i = 0; i < leftRows.size(); ++i)
            if (ownedDragons[static_cast<size_t>(leftRows[i])]->my_productid == a->breedPreselectedRowId) {
                leftSelection = static_cast<int>(i);
                leftTable->reloadData();
                rightTable->reloadData();
                break;
            }
    }
}

// Builds the breed button, disabled until setBreedProductsWork() sees two selections, and loads
// the products that candidates() filters by element.
void CrossBreedPanel::loadBreedDefault() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* normal = engine::Sprite::create(kFolder + "btn-breed.png");
    auto* pressed = engine::Sprite::create(kFolder + "btn-breed.png");
    pressed->setColor(engine::Color3B::GRAY);
    auto* disabled = engine::Sprite::create(kFolder + "btn-breed-disable.png");
    breedButton = engine::MenuItemSprite::create(normal, pressed, disabled,
                                                 [this](engine::Ref* sender) { newBreedCallBack(sender); });
    breedButton->setName("breed");
    breedButton->setScale(s);
    breedMenu = engine::Menu::create(breedButton);
    breedMenu->setName("menuBreed");
    breedMenu->setPosition(win.width / 2, win.height / 2 - 200 * s);
    addChild(breedMenu, 2);
    breedButton->setEnabled(false);
    breedableAttributes = DBFighterAttributes::loadBreedProduct();
    breedableProducts.clear();
    // getProductInfo() may leave a null entry here, which is why candidates() tests each row
    // before using it.
    for (const auto& row : breedableAttributes)
        if (row) breedableProducts.push_back(DBProduct::getProductInfo(row->productid));
}

// --- Tables -------------------------------------------------------------------------------------

engine::Size CrossBreedPanel::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(250 * s, 115 * s);
}

engine::Size CrossBreedPanel::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

// Compares the table with the two fields. A table that is neither of them, such as one still being
// created, gets 0 rows.
ssize_t CrossBreedPanel::numberOfCellsInTableView(engine::TableView* table) {
    if (table == leftTable) return static_cast<ssize_t>(leftRows.size());
    if (table == rightTable) return static_cast<ssize_t>(rightRows.size());
    return 0;
}

// A dragon is busy when a running breeding names it as first or second parent. Reads activeBreeds,
// so the answer is as fresh as the last reloadActiveBreed().
bool CrossBreedPanel::isBusyParent(int myProductId) const {
    GameApplication* a = app();
    if (!a) return false;
    for (const auto& breed : a->activeBreeds)
        if (breed && (breed->my_productid_1 == myProductId || breed->my_productid_2 == myProductId))
            return true;
    return false;
}

// Gives 2 for a dragon below level 4, 3 for one busy in a breeding and 0 otherwise, including for
// an index out of range. The level is tested first, so a busy dragon of level 3 would give 2. row
// indexes ownedDragons directly and does not pass through leftRows.
int CrossBreedPanel::activeProductCondition(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= ownedDragons.size()) return 0;
    const DBMyProduct* dragon = ownedDragons[static_cast<size_t>(row)].get();
    if (Objects::getProductLevel(dragon) < 4) return 2;
    if (isBusyParent(dragon->my_productid)) return 3;
    return 0;
}

// Decides whether a row is greyed out: level below 4, busy in a breeding, or already chosen on the
// other side. The last test compares my_productid, so two dragons of the same kind can still be
// paired. A row out of range counts as unavailable.
bool CrossBreedPanel::isUnavailable(bool left, int row) const {
    const std::vector<int>& rows = left ? leftRows : rightRows;
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return true;
    const DBMyProduct* dragon = ownedDragons[static_cast<size_t>(rows[static_cast<size_t>(row)])].get();
    if (Objects::getProductLevel(dragon) < 4 || isBusyParent(dragon->my_productid)) return true;
    const int other = left ? rightSelection : leftSelection;
    const std::vector<int>& otherRows = left ? rightRows : leftRows;
    return other >= 0 &&
           ownedDragons[static_cast<size_t>(otherRows[static_cast<size_t>(other)])]->my_productid ==
               dragon->my_productid;
}

// Reads the two product ids wanted by the current tutorial goal when its type is 51. A target of
// "101,205" gives 101 for the left side and 205 for the right; "101" alone leaves second at 0. On
// false the two outputs are untouched, so callers must test the result before using them.
bool CrossBreedPanel::breedGoalTargets(int& first, int& second) {
    Goal* goal = Goal::sharedManager();
    if (!goal || goal->tutorialGoals.empty() || !goal->tutorialGoals.front() ||
        goal->currentTutorialGoal()->goal_type != 51)
        return false;
    const auto parts =
        GameApplication::componentSeparatedByString(goal->currentTutorialGoal()->goal_target, ",");
    first = std::atoi(parts[0].c_str());
    second = parts.size() > 1 ? std::atoi(parts[1].c_str()) : 0;
    return true;
}

engine::TableViewCell* CrossBreedPanel::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A dequeued cell still carries the children of the row it showed before. Emptying it lets the
    // code below build the row from scratch and stops old icons and frames from piling up.
    cell->removeAllChildrenWithCleanup(true);
    const float s = UiMetrics::scale();
    cell->setScale(s);
    const bool left = table == leftTable;
    const std::vector<int>& rows = left ? leftRows : rightRows;
    const int row = static_cast<int>(idx);
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return cell;
    const DBMyProduct* dragon = ownedDragons[static_cast<size_t>(rows[static_cast<size_t>(row)])].get();
    const DBProduct* kind = ownedDragonProducts[static_cast<size_t>(rows[static_cast<size_t>(row)])].get();
    const int level = Objects::getProductLevel(dragon);

    auto* back = engine::Sprite::create(kFolder + "bg-breed-cell.png");
    back->setName(std::string(left ? "left-" : "right-") + std::to_string(row));
    back->setAnchorPoint(engine::Vec2(0, 0));
    cell->addChild(back);
    const engine::Size b = back->getContentSize();
    if (isUnavailable(left, row)) {
        auto* grey = engine::Sprite::create(kFolder + "breed-disable.png");
        grey->setName("imgUnavailable");
        grey->setAnchorPoint(engine::Vec2(0, 0));
        grey->setOpacity(127);
        cell->addChild(grey, 2);
    }
    auto* frame = engine::Sprite::create(kFolder + "bg-breed-cell-selected.png");
    frame->setAnchorPoint(engine::Vec2(0, 0));
    frame->setTag(kFrameTag);
    // Visibility follows the selection fields, so a selection must be changed before its row is
    // refreshed.
    frame->setVisible(row == (left ? leftSelection : rightSelection));
    cell->addChild(frame);

    auto* icon = engine::Sprite::create(Objects::getIconName(kind, dragon));
    const engine::Size iconSize = icon->getContentSize();
    const float iconScale = iconSize.width > 0 ? 80 / iconSize.width : 1;
    // Stretches the icon to 80 by 80 whatever its own shape, and the minus sign mirrors it. A 160
    // by 100 picture gets the scales -0.5 and 0.8. An empty size falls back to 1 to avoid dividing
    // by zero.
    icon->setScale(-iconScale, iconSize.height > 0 ? 80 / iconSize.height : 1);
    icon->setPosition(80.0f / 2 + 12, b.height / 2 + 10);
    cell->addChild(icon, 1);

    engine::Label* levelLine = createBattleLabelWithoutBold("Level " + std::to_string(level), 22);
    levelLine->setName("lblLevel");
    levelLine->setDimensions(250 - 80 - 5, 115);
    levelLine->setTextColor(engine::Color4B(146, 139, 140, 255));
    levelLine->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    levelLine->setPosition(b.width / 2 + 35, b.height / 2 - 25);
    cell->addChild(levelLine, 1);

    if (engine::Node* tabs = loadElementTabWithScaleAndGap(kind, 40, 5, true)) {
        tabs->setPosition(b.width / 2 - tabs->getContentSize().width / 2 + 35 * s, b.height / 2 + 15 * s);
        cell->addChild(tabs, 1);
    }

    auto* arrow = engine::Sprite::create(kStoreFolder + "down-arrow.png");
    arrow->setName("imgArrowSprite");
    arrow->setPosition(60, 50);
    arrow->setRotation(90);
    // Hidden by default; showArrowSprite() finds it by name and reveals it on the rows the
    // tutorial points to.
    arrow->setVisible(false);
    cell->addChild(arrow, 1);
    int a = 0;
    int bId = 0;
    // Points at rows of the goal's left product in the left table and of its right product in the
    // right one, leaving out the selected row.
    if (breedGoalTargets(a, bId) && kind &&
        ((left && kind->productid == a && row != leftSelection) ||
         (!left && kind->productid == bId && row != rightSelection)))
        showArrowSprite(cell);
    return cell;
}

void CrossBreedPanel::showArrowSprite(engine::Node* cell) {
    engine::Node* arrow = cell ? cell->getChildByName("imgArrowSprite") : nullptr;
    if (!arrow) return;
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    arrow->setVisible(true);
    arrow->stopAllActions();
    const float sx = arrow->getScaleX();
    const float sy = arrow->getScaleY();
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(0.25f, engine::Vec2(100, 40)), engine::DelayTime::create(0),
         engine::MoveTo::create(0.25f, engine::Vec2(60, 40)),
         engine::ScaleTo::create(0.2f, 1.25f * sx, 0.7f * sy), engine::ScaleTo::create(0.2f, sx, sy)})));
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.55f), engine::TintTo::create(0.15f, 255, 155, 0),
         engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f)})));
}

// Updates the row on both sides, since choosing a dragon on one side changes whether it is greyed
// out on the other.
void CrossBreedPanel::refreshRow(int row) {
    if (leftTable) leftTable->updateCellAtIndex(row);
    if (rightTable) rightTable->updateCellAtIndex(row);
}

void CrossBreedPanel::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) {
    if (!cell || (table != leftTable && table != rightTable)) return;
    touchRow(table == leftTable, static_cast<int>(cell->getIdx()));
}

// Handles a touch in fixed order: too low a level opens the alert, a busy parent is ignored, the
// tutorial may refuse, and then the selection changes. With left = 2 and right = 5, touching left
// row 2 clears it, left row 5 does nothing, and left row 4 replaces 2.
void CrossBreedPanel::touchRow(bool left, int row) {
    const std::vector<int>& rows = left ? leftRows : rightRows;
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return;
    const int index = rows[static_cast<size_t>(row)];
    const DBMyProduct* dragon = ownedDragons[static_cast<size_t>(index)].get();
    const DBProduct* kind = ownedDragonProducts[static_cast<size_t>(index)].get();
    if (Objects::getProductLevel(dragon) <= 3) {
        levelRequreidAlert(index);
        return;
    }
    // A parent of a running breeding is busy in the lab: it cannot be chosen again.
    if (isBusyParent(dragon->my_productid)) return;
    int a = 0;
    int b = 0;
    // Under a breeding goal a side accepts just the goal's product, and once chosen it can be
    // neither cleared nor swapped.
    if (breedGoalTargets(a, b)) {
        if (left && (leftSelection >= 0 || !kind || kind->productid != a)) return;
        if (!left && (rightSelection >= 0 || !kind || kind->productid != b)) return;
    }
    // A reference to the member itself, so assigning to own changes the selection that the cell
    // code reads.
    int& own = left ? leftSelection : rightSelection;
    if (row == leftSelection || row == rightSelection) {
        if (row == own) {
            own = -1;
            refreshRow(row);
        } else {
            return;
        }
    } else {
        if (own >= 0) {
            const int old = own;
            // Cleared before the refresh, otherwise the old row would be rebuilt with its
            // selection frame still showing.
            own = -1;
            refreshRow(old);
        }
        own = row;
        refreshRow(row);
        engine::TableView* table = left ? leftTable : rightTable;
        if (engine::TableViewCell* touched = table ? table->cellAtIndex(row) : nullptr)
            if (engine::Node* frame = touched->getChildByTag(kFrameTag)) frame->setVisible(true);
    }
    // The portrait is replaced after the selection has its final value, because the loader reads
    // it; a cleared selection just removes the portrait.
    if (left)
        loadLeftProduct();
    else
        loadRightProduct();
    setBreedProductsWork();
}

// Removes the old portrait before looking at the selection, so deselecting leaves the place empty.
// The negative x scale mirrors the left parent, so that the two parents face opposite ways.
void CrossBreedPanel::loadLeftProduct() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    if (leftParent && leftParent->getParent() == this) leftParent->removeFromParentAndCleanup(true);
    leftParent = nullptr;
    if (leftSelection < 0) return;
    const size_t index = static_cast<size_t>(leftRows[static_cast<size_t>(leftSelection)]);
    leftParent = SpineObject::create(ownedDragonProducts[index].get(), ownedDragons[index].get());
    if (!leftParent) return;
    leftParent->setName("leftParent");
    leftParent->startAnimation(1);
    leftParent->setScale(-s, s);
    leftParent->setPosition(win.width / 2 - 150 * s, win.height / 2 + 130 * s);
    addChild(leftParent, 1000);
}

// Counterpart of loadLeftProduct(), placed 150 units right of the centre and not mirrored.
void CrossBreedPanel::loadRightProduct() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    if (rightParent && rightParent->getParent() == this) rightParent->removeFromParentAndCleanup(true);
    rightParent = nullptr;
    if (rightSelection < 0) return;
    const size_t index = static_cast<size_t>(rightRows[static_cast<size_t>(rightSelection)]);
    rightParent = SpineObject::create(ownedDragonProducts[index].get(), ownedDragons[index].get());
    if (!rightParent) return;
    rightParent->setName("rightParent");
    rightParent->startAnimation(1);
    rightParent->setScale(s);
    rightParent->setPosition(win.width / 2 + 150 * s, win.height / 2 + 130 * s);
    addChild(rightParent, 1000);
}

void CrossBreedPanel::setBreedProductsWork() {
    if (!breedButton) return;
    // Must run after each selection change, as this is where the button learns whether both
    // parents are chosen.
    breedButton->setEnabled(leftSelection >= 0 && rightSelection >= 0);
    int a = 0;
    int b = 0;
    // The hint arrow is added when both parents stand and a breeding goal is running. touchRow()
    // refuses further changes under that goal, so touches do not stack up a second arrow.
    if (!breedButton->isEnabled() || !breedGoalTargets(a, b)) return;
    const float half = breedButton->getContentSize().height / 2;
    auto* arrow = engine::Sprite::create(kStoreFolder + "down-arrow.png");
    arrow->setName("imgBreedArrow");
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    arrow->setRotation(270);
    arrow->setPosition(10, half);
    breedButton->addChild(arrow, 10);
    const float sx = arrow->getScaleX();
    const float sy = arrow->getScaleY();
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(0.35f, engine::Vec2(-30, half)), engine::DelayTime::create(0),
         engine::MoveTo::create(0.25f, engine::Vec2(10, half)),
         engine::ScaleTo::create(0.2f, 1.25f * sx, 0.7f * sy), engine::ScaleTo::create(0.2f, sx, sy)})));
    // Both loops last 1.0 second here, 0.35 + 0.25 + 0.2 + 0.2 against 0.65 + 0.15 + 0.15 + 0.05,
    // which keeps the tint in step with the movement.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.65f), engine::TintTo::create(0.15f, 255, 155, 0),
         engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f)})));
}

// --- Breeding -----------------------------------------------------------------------------------

void CrossBreedPanel::newBreedCallBack(engine::Ref*) {
    if (leftSelection < 0 || rightSelection < 0) return;
    // Starting closes the panel.
    retain();
    // The draw has to come first: startBreed() stores childProductId as it stands.
    setBreedProduct();
    startBreed();
    release();
}

// Stores the breeding, refreshes the running ones, updates the lab and closes the panel. The child
// is already fixed in result_productid at this point, not when the breeding ends. Everything is
// checked before the first write, so a missing lab or parent leaves the database untouched.
void CrossBreedPanel::startBreed() {
    GameApplication* a = app();
    BreedLab* theLab = lab();
    if (!a || !theLab || leftSelection < 0 || rightSelection < 0 ||
        static_cast<size_t>(labIndex) >= a->breedLabProducts.size())
        return;
    const DBMyProduct* left =
        ownedDragons[static_cast<size_t>(leftRows[static_cast<size_t>(leftSelection)])].get();
    const DBMyProduct* right =
        ownedDragons[static_cast<size_t>(rightRows[static_cast<size_t>(rightSelection)])].get();
    // The breeding and the goal it counts for start together.
    db::runStep([&] {
        auto breed = DBMyBreed::create();
        breed->my_productid_1 = left->my_productid;
        breed->my_productid_2 = right->my_productid;
        breed->result_productid = childProductId;
        breed->time_stamp = GameApplication::getTime();
        breed->my_productid_lab = a->breedLabProducts[static_cast<size_t>(labIndex)]->my_productid;
        for (std::string* text : {&breed->ext1, &breed->ext2, &breed->ext3, &breed->ext4, &breed->ext5,
                                  &breed->ext6, &breed->ext7, &breed->ext8, &breed->ext9})
            *text = "0";
        breed->insertIntoDatabase();
        // Reports the parents' product ids as "left,right", the same form and order that
        // breedGoalTargets() reads from the goal, such as "101,205".
        Goal::checkGoalCompletion(
            51, std::to_string(left->productid) + "," + std::to_string(right->productid), 1);
    });
    a->reloadActiveBreed();
    // Takes the last entry of the reloaded list as the new breeding. An empty list gives -1, which
    // loadInstantButton() rejects.
    breedIndex = static_cast<int>(a->activeBreeds.size()) - 1;
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("CrossBreedPanel_BreedStart", "0", "0", 1);
    theLab->setBreedLabProduct();
    closePanel();
    Goal* goal = Goal::sharedManager();
    // Read again after the goal check, which may have moved the tutorial on. If the current goal
    // is no longer a breeding one, the lab is deselected and the score bar reset. This part runs
    // after closePanel() and uses locals, not fields of the panel.
    if (goal && !goal->tutorialGoals.empty() && !Goal::isGoalBreedType(goal->currentTutorialGoal())) {
        Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
        if (a->currentHud) a->currentHud->resetScoreBar();
    }
}

// Keeps the dragon's index in ownedDragons, not its table row, because the answer comes later
// through alertViewCallBack() and must still find the same dragon.
void CrossBreedPanel::levelRequreidAlert(int index) {
    pendingDragonIndex = index;
    const DBProduct* kind = index >= 0 && static_cast<size_t>(index) < ownedDragonProducts.size()
                                ? ownedDragonProducts[static_cast<size_t>(index)].get()
                                : nullptr;
    const std::string theme = themeWord();
    AlertView* alert = AlertView::create("Can't Breed???",
                                         "You need at least level 4 " + theme + ". Do you want to level up " +
                                             (kind ? kind->name : "") + " " + theme + "?",
                                         this);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = kLevelAlertTag;
    alert->show();
}

void CrossBreedPanel::alertViewCallBack(int alertTag, int buttonIndex) {
    // Reacts to this panel's own alert and to button 1, YES, which was added second; NO just
    // leaves the panel as it is.
    if (alertTag != kLevelAlertTag || buttonIndex != 1) return;
    GameApplication* a = app();
    if (!a || pendingDragonIndex < 0 || static_cast<size_t>(pendingDragonIndex) >= ownedDragons.size())
        return;
    // The shared pointer keeps the dragon alive and retain() keeps the panel alive, since closing
    // comes before the search through the habitats.
    const std::shared_ptr<DBMyProduct> dragon = ownedDragons[static_cast<size_t>(pendingDragonIndex)];
    retain();
    closePanel();
    for (Objects* object : a->habitatObjects) {
        auto* home = dynamic_cast<Habitat*>(object);
        const int slot = home ? home->getProHabitatIndexForMyProduct(dragon.get()) : -1;
        // A slot of -1 means that the object is not a habitat or does not hold this dragon. The
        // first habitat that does is focused, opened as if touched and told to activate the slot,
        // and the loop ends there.
        if (slot == -1) continue;
        home->setFocus(true);
        home->onTouchEnded(nullptr, nullptr);
        home->activeProductCallBack(slot);
        break;
    }
    release();
}

// --- Closing ------------------------------------------------------------------------------------

void CrossBreedPanel::crossCallBack(engine::Ref*) {
    // The cross does nothing while tutorial goals remain, so the player cannot leave the panel
    // early.
    if (tutorialPending()) return;
    retain();
    closePanel();
    // Balances retain() later instead of at once, so the panel outlives the button callback that
    // is still running.
    autorelease();
}

// Callers hold a reference around this call, because removal may drop the last one held by the
// parent.
void CrossBreedPanel::closePanel() {
    if (openPanel() == this) openPanel() = nullptr;
    removeFromParentAndCleanup(true);
}

// Cleans up even when the panel is removed without closePanel(). Clearing breedPreselected keeps
// an old preselection from being applied the next time the panel opens.
void CrossBreedPanel::removeFromParentAndCleanup(bool cleanup) {
    if (GameApplication* a = app()) a->breedPreselected = false;
    if (openPanel() == this) openPanel() = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}

// --- The busy lab's view ------------------------------------------------------------------------

void CrossBreedPanel::loadInstantButton() {
    GameApplication* a = app();
    // Needs breedIndex to point at a running breeding; -1 or an index past the list leaves the
    // view unchanged.
    if (!a || breedIndex < 0 || static_cast<size_t>(breedIndex) >= a->activeBreeds.size()) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    // The tables make way for the countdown. Setting the fields to null matters, because
    // refreshRow() and the table callbacks would otherwise work with removed tables.
    for (engine::TableView** table : {&leftTable, &rightTable})
        if (*table && (*table)->getParent() == this) {
            (*table)->removeFromParentAndCleanup(true);
            *table = nullptr;
        }
    const DBMyBreed* breed = a->activeBreeds[static_cast<size_t>(breedIndex)].get();
    const auto child = DBProduct::getProductInfo(childProductId);
    breedDuration = Objects::getStringTimeInSecond(child ? child->breedTime : "0");
    // Start plus duration minus now. A breeding of 3600 seconds started at 1000 has 3000 left at
    // 1600. Once the time is up the value is zero or negative, and the first tick of
    // updateTimeLabel() ends the countdown.
    breedTimeLeft =
        breedDuration + static_cast<int>(breed->time_stamp) - static_cast<int>(GameApplication::getTime());
    engine::MenuItemSprite* instant = createButton("btn-breed-back.png");
    instant->setName("instant");
    instant->setScale(s);
    instant->setCallback([this](engine::Ref* sender) { instantCallBack(sender); });
    auto* menu = engine::Menu::create(instant);
    menu->setName("menuInstant");
    menu->setPosition(win.width / 2, 64 * s);
    addChild(menu, 2);
    const engine::Size button = instant->getContentSize();
    auto* gem = engine::Sprite::create("Images/Resources/r-2.png");
    const float gemScale = gem->getContentSize().width > 0 ? 32 / gem->getContentSize().width : 1;
    gem->setScale(gemScale);
    gem->setPosition(button.width - gem->getContentSize().width * gemScale, button.height / 2);
    instant->addChild(gem);
    priceLabel =
        createBattleLabel("Instant\n" + std::to_string(Objects::bucksValueOfTime(breedTimeLeft)), 24 * s);
    priceLabel->setName("lblInstantPrice");
    priceLabel->setDimensions(button.width, button.height);
    priceLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    priceLabel->setTextColor(engine::Color4B::WHITE);
    priceLabel->setPosition(button.width / 2, button.height / 2);
    instant->addChild(priceLabel, 1);
    timeLabel = createBattleLabel("-" + Objects::convertTimeToString(breedTimeLeft), 24 * s);
    timeLabel->setName("lblBreedTime");
    timeLabel->setDimensions(win.width, 30 * s);
    timeLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    timeLabel->setTextColor(engine::Color4B(255, 0, 255, 255));
    timeLabel->setPosition(win.width / 2, 150);
    addChild(timeLabel, 1);
    auto* arrow = engine::Sprite::create(kStoreFolder + "down-arrow.png");
    arrow->setTag(99);
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    arrow->setRotation(315);
    arrow->setPosition(0, button.height / 2);
    instant->addChild(arrow, 10);
    const float sx = arrow->getScaleX();
    const float sy = arrow->getScaleY();
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(0.25f, engine::Vec2(0, button.height / 2)), engine::DelayTime::create(0),
         engine::MoveTo::create(0.25f, engine::Vec2(20 * s, button.height / 2 - 20 * s)),
         engine::ScaleTo::create(0.2f, 0.7f * sx, 1.25f * sy), engine::ScaleTo::create(0.2f, sx, sy)})));
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.55f), engine::TintTo::create(0.15f, 255, 155, 0),
         engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f)})));
    loadProducts();
    // Ticks once a second under the key "breedTime"; updateTimeLabel() stops it by the same key,
    // so the two must match.
    schedule([this](float dt) { updateTimeLabel(dt); }, 1.0f, "breedTime");
}

// Shows both parents with animation 3, lower than the portraits of the selection view. The two
// objects are not kept in fields; they stay children of the panel until it goes.
void CrossBreedPanel::loadProducts() {
    if (leftSelection < 0 || rightSelection < 0) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const size_t l = static_cast<size_t>(leftRows[static_cast<size_t>(leftSelection)]);
    const size_t r = static_cast<size_t>(rightRows[static_cast<size_t>(rightSelection)]);
    if (SpineObject* one = SpineObject::create(ownedDragonProducts[l].get(), ownedDragons[l].get())) {
        one->setScale(-s, s);
        one->setPosition(win.width / 2 - 150 * s, win.height / 2 + 50 * s);
        one->startAnimation(3);
        addChild(one, 1000);
    }
    if (SpineObject* two = SpineObject::create(ownedDragonProducts[r].get(), ownedDragons[r].get())) {
        two->setScale(s);
        two->setPosition(win.width / 2 + 150 * s, win.height / 2 + 50 * s);
        two->startAnimation(3);
        addChild(two, 1000);
    }
}

// Counts down by one per tick without reading the clock again. From 2 the label shows 1, then 0,
// and the third tick ends it.
void CrossBreedPanel::updateTimeLabel(float) {
    if (breedTimeLeft < 1) {
        // Unscheduled before the tutorial check, so if the panel has to stay open the end is not
        // handled again every second.
        unschedule("breedTime");
        if (!tutorialPending()) {
            retain();
            closePanel();
            autorelease();
        }
        return;
    }
    breedTimeLeft -= 1;
    if (timeLabel) timeLabel->setString(Objects::convertTimeToString(breedTimeLeft));
    if (priceLabel)
        priceLabel->setString("Instant\n" + std::to_string(Objects::bucksValueOfTime(breedTimeLeft)));
}

void CrossBreedPanel::instantCallBack(engine::Ref*) {
    BreedLab* theLab = lab();
    if (!theLab) return;
    // The price comes from the lab's own remaining time, not from breedTimeLeft, which merely
    // counts ticks for the label.
    const int price = Objects::bucksValueOfTime(theLab->getInstantTimeLeft());
    // The cost is passed as resource id and amount, so a price of 5 becomes "2,5". If it is not
    // covered, the breeding goes on and the panel stays open.
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), true)) return;
    // Held across the finish and the close, either of which may remove the panel; the matching
    // autorelease() lets this callback return first.
    retain();
    theLab->instantBreedFinish();
    if (!tutorialPending()) closePanel();
    autorelease();
}
