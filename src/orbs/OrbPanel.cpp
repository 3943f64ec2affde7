/*
 * Shows the orbs of one portal region on the left and, once one is chosen, the dragons that fit
 * its elements on the right. Both tables call back into this class for sizes, counts and cells,
 * and isOrbTable tells them apart. An orb press runs loadProductListWithIndex, which refills the
 * dragon rows or shows the hint to visit the store; a dragon press opens the gather strip. orbRows
 * and dragonRows translate a table row into an index of the application's lists, and the selected
 * rows are -1 while nothing is chosen.
 */
#include "orbs/OrbPanel.h"

#include "battle/DBMyFighter.h"
#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "orbs/DBMyOrb.h"
#include "orbs/DBOrbs.h"
#include "orbs/OrbCollectInfo.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

namespace {

constexpr engine::Color3B kNameColour(95, 59, 31);

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// Layout needs the drawn size, and the content size does not include the node's own scale.
engine::Size scaled(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return {size.width * node->getScaleX(), size.height * node->getScaleY()};
}

// With width and height both 0 no dimensions are set, and the callers place the label by the size
// its text gives it.
engine::Label* goalLabel(const std::string& text, float size, const engine::Color3B& colour, float width,
                         float height, engine::TextHAlignment align) {
    engine::Label* label = StorePanel::createLabelForGoal(text, size);
    if (width > 0 || height > 0) label->setDimensions(width, height);
    label->setAlignment(align, engine::TextVAlignment::Center);
    label->setColor(colour);
    return label;
}

// The box is as wide as the list, so a title changed later with setString stays centred.
engine::Label* listTitle(const std::string& text, float width) {
    const float s = UiMetrics::scale();
    engine::Label* label =
        goalLabel(text, 20 * s, engine::Color3B::WHITE, width, 50 * s, engine::TextHAlignment::Center);
    label->enableOutline(engine::Color4B::BLACK, 1);
    return label;
}

// Takes a catalogue index, not a table row; callers translate through orbRows first.
const DBOrbs* orbAt(int index) {
    GameApplication* a = app();
    if (!a || index < 0 || static_cast<size_t>(index) >= a->orbCatalogue.size()) return nullptr;
    return a->orbCatalogue[static_cast<size_t>(index)].get();
}

// The same index as for orbAt: the owned orb stands at its catalogue entry's position.
const DBMyOrb* myOrbAt(int index) {
    GameApplication* a = app();
    if (!a || index < 0 || static_cast<size_t>(index) >= a->ownedOrbs.size()) return nullptr;
    return a->ownedOrbs[static_cast<size_t>(index)].get();
}

// Each axis is scaled on its own, so the proportions may change: an image of 128 x 64 fitted to 64
// x 64 gets scales 0.5 and 1. An image without size keeps its scale, which avoids a division by
// zero.
void setWidthOf(engine::Sprite* sprite, float width, float height) {
    const engine::Size size = sprite->getContentSize();
    if (size.width > 0) sprite->setScaleX(width / size.width);
    if (size.height > 0) sprite->setScaleY(height / size.height);
}

}  // namespace

OrbPanel::~OrbPanel() = default;

OrbPanel* OrbPanel::create() {
    return engine::createWith<OrbPanel>();
}

OrbPanel* OrbPanel::create(int region) {
    return engine::createWith<OrbPanel>(region);
}

// Null without a HUD or when init refuses the region. The new panel is attached to the HUD here,
// so the caller need not add it.
OrbPanel* OrbPanel::loadOrbPanel(int region) {
    GameApplication* a = app();
    GameHud* hud = a ? a->currentHud : nullptr;
    if (!hud) return nullptr;
    OrbPanel* panel = create(region);
    if (panel) hud->addChild(panel, 1);
    return panel;
}

bool OrbPanel::init() {
    return init(1);
}

bool OrbPanel::init(int forRegion) {
    GameApplication* a = app();
    if (forRegion < 1 || forRegion > 4) {
        engine::log("OrbPanel: region %d is not one of the portal's four", forRegion);
        // The request is dropped on this path too, so that it cannot select an orb in a panel
        // opened later.
        if (a) a->orbToGather = -1;
        return false;
    }
    if (!StorePanel::init()) return false;
    setName("OrbPanel");
    region = forRegion;
    if (colorBackground) colorBackground->setColor(engine::Color3B::WHITE);
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("OrbPanel_Enter", "0", "0", 1);

    const float s = UiMetrics::scale();
    loadCrossButton();
    // Needs the button that loadCrossButton makes, and routes it to this class's own
    // crossCallBack, which opens another panel after closing.
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    const engine::Size cross = scaled(crossButton);
    const engine::Rect safe = UiMetrics::safeArea();
    const engine::Size win = getContentSize();
    // Menu items count from the window's centre.
    crossButton->setPosition(safe.origin.x + safe.size.width - 5 * s - cross.width / 2 - win.width / 2,
                             win.height / 2 - 50 * s - cross.height / 2);

    // Set before the tables are built, because each cell compares its row with these to show its
    // mark. loadOrbInfo follows for the same reason: the orb table asks for its rows while it
    // loads.
    selectedOrbRow = -1;
    selectedDragonRow = -1;
    loadOrbInfo();
    loadOrbTableView();
    loadProductTableView();

    // orbToGather carries an orb id, or -1 for no request. A match is opened just as a press on
    // its row would be, which needs both tables in place; an id from another region selects
    // nothing.
    if (a && a->orbToGather != -1) {
        for (size_t r = 0; r < orbRows.size(); ++r)
            if (orbAt(orbRows[r])->orbid == a->orbToGather) {
                loadProductListWithIndex(static_cast<int>(r));
                break;
            }
    }
    // The request counts once, whether or not a row matched.
    if (a) a->orbToGather = -1;
    return true;
}

// The strip is a child and goes with the panel, so the pointer to it is dropped first.
void OrbPanel::removeFromParentAndCleanup(bool cleanup) {
    collectInfo = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}

// Stops at the shorter of the two lists, so that an index in orbRows is valid in both. If entries
// 0, 3 and 5 belong to the region, orbRows is {0, 3, 5} and table row 1 means catalogue index 3.
void OrbPanel::loadOrbInfo() {
    orbRows.clear();
    GameApplication* a = app();
    if (!a) return;
    for (size_t i = 0; i < a->orbCatalogue.size() && i < a->ownedOrbs.size(); ++i)
        if (a->orbCatalogue[i]->inPortalRegion() && a->orbCatalogue[i]->region == region)
            orbRows.push_back(static_cast<int>(i));
}

void OrbPanel::loadOrbTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = getContentSize();
    const engine::Rect safe = UiMetrics::safeArea();
    auto* bg = engine::Sprite::create(GlobalConstants::SpecialObjectsOrbsPath + "bg-orb-list.png");
    bg->setScale(s);
    const engine::Size size = scaled(bg);
    orbListNode = engine::Node::create();
    orbListNode->setName("orbList");
    orbListNode->setContentSize(size);
    orbListNode->setPosition(safe.origin.x, 0);
    addChild(orbListNode, 10);
    // The background's top edge lies 46 s below the window's: at s = 1, a window 768 high and an
    // image 700 high, the centre is at 768 - 46 - 350 = 372.
    bg->setPosition(size.width / 2, win.height - 46 * s - size.height / 2);
    orbListNode->addChild(bg);
    orbListTitle = listTitle("Select an item to gather", size.width);
    orbListTitle->setName("lblOrbListTitle");
    orbListTitle->setPosition(bg->getPositionX(), bg->getPositionY() + size.height / 2 - 50 * s);
    orbListNode->addChild(orbListTitle, 100);

    // The table reaches from the window's bottom to 175 s below its top. The title ends 121 s
    // below the top, so rows do not scroll over it.
    orbTable = engine::TableView::create(this, engine::Size(win.width / 2, win.height - 175 * s));
    orbTable->setName("orbTable");
    orbTable->setDirection(engine::ScrollView::Direction::Vertical);
    orbTable->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    orbTable->setDelegate(this);
    orbTable->setPosition(0, 0);
    orbListNode->addChild(orbTable, 15);
    orbTable->reloadData();
}

std::string OrbPanel::productListTitleText() const {
    GameApplication* a = app();
    return "Select a " + (a ? a->themeWord : std::string("Dragon")) + " to send gathering";
}

// Builds the right-hand list once, without rows. loadProductList fills and shows it later, so
// choosing another orb reuses the same nodes.
void OrbPanel::loadProductTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = getContentSize();
    const engine::Rect safe = UiMetrics::safeArea();
    auto* bg = engine::Sprite::create(GlobalConstants::SpecialObjectsOrbsPath + "bg-orb-product-list.png");
    bg->setScale(s);
    const engine::Size size = scaled(bg);
    productListNode = engine::Node::create();
    productListNode->setName("productList");
    productListNode->setContentSize(size);
    // Set against the right edge of the safe area, as the orb list is against the left.
    productListNode->setPosition(safe.origin.x + safe.size.width - size.width, 0);
    addChild(productListNode, 10);
    bg->setPosition(size.width / 2, win.height - 46 * s - size.height / 2);
    productListNode->addChild(bg);
    productListTitle = listTitle(productListTitleText(), size.width);
    productListTitle->setName("lblProductListTitle");
    productListTitle->setPosition(bg->getPositionX(), bg->getPositionY() + size.height / 2 - 50 * s);
    productListNode->addChild(productListTitle, 100);

    productTable = engine::TableView::create(this, engine::Size(435 * s, win.height - 175 * s));
    productTable->setName("dragonTable");
    productTable->setDirection(engine::ScrollView::Direction::Vertical);
    productTable->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    productTable->setDelegate(this);
    productTable->setPosition(bg->getPositionX() - size.width / 2 + 5 * s, 2.5f * s);
    productListNode->addChild(productTable, 15);
    // Hidden until an orb with fitting dragons is chosen.
    productListNode->setVisible(false);
}

engine::Size OrbPanel::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

// While the orb table is made, orbTable is still null and the answer is yes. While the dragon
// table is made, productTable is not set yet, but orbTable is and differs, so the answer is no.
// Building the dragon table first would break this.
bool OrbPanel::isOrbTable(const engine::TableView* table) const {
    // A table fills itself as it is made, before its member is set: the orb table comes first.
    return table != productTable && (!orbTable || table == orbTable);
}

// Used for the table's layout and for the content size of the cells, so that the two agree.
engine::Size OrbPanel::cellSizeForTable(engine::TableView* table) {
    const float s = UiMetrics::scale();
    if (!isOrbTable(table)) return {435 * s, 95 * s};
    return {512 * s, 155 * s};
}

// Counts the live lists, so a change to dragonRows has to be followed by reloadData before the
// table is shown again.
ssize_t OrbPanel::numberOfCellsInTableView(engine::TableView* table) {
    if (!isOrbTable(table)) return static_cast<ssize_t>(dragonRows.size());
    return static_cast<ssize_t>(orbRows.size());
}

// Builds the whole cell anew at each request, with the mark taken from the selected row, so a
// recycled cell shows the right state. A row outside its list gives an empty cell, not null.
engine::TableViewCell* OrbPanel::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A dequeued cell still holds the nodes of the row it showed before.
    cell->removeAllChildrenWithCleanup(true);
    const engine::Size size = cellSizeForTable(table);
    cell->setContentSize(size);
    const float s = UiMetrics::scale();
    const int row = static_cast<int>(idx);
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    GameApplication* a = app();

    if (!isOrbTable(table)) {
        cell->setName("dragonCell-" + std::to_string(idx));
        if (!a || idx < 0 || static_cast<size_t>(idx) >= dragonRows.size()) return cell;
        const size_t d = static_cast<size_t>(dragonRows[static_cast<size_t>(idx)]);
        // dragonRows dates from the last choice of an orb, so its index is checked again against
        // the lists as they are now.
        if (d >= a->dragonProducts.size() || d >= a->dragonProductInfos.size()) return cell;
        const DBMyProduct* owned = a->dragonProducts[d].get();
        const DBProduct* product = a->dragonProductInfos[d].get();
        ScrollableButton* button =
            createScrollableButton(GlobalConstants::SpecialObjectsOrbsPath + "bg-orb-product-cell.png");
        if (!button) return cell;
        button->setName("btnDragonCell");
        button->setPosition(centre);
        // productClicked reads the row back from this tag.
        button->setTag(row);
        button->setCallback([this](engine::Ref* sender) { productClicked(sender); });
        cell->addChild(button);

        auto* frame = engine::Sprite::create(GlobalConstants::FightBattlePath + "frame-selected-fighter.png");
        // Measured from the cell's right edge, the frame spans 84 s to 10 s and the icon within it
        // 76 s to 16 s.
        setWidthOf(frame, 74 * s, 74 * s);
        frame->setPosition(size.width - 10 * s - 37 * s, centre.y);
        cell->addChild(frame, 2);
        auto* icon = engine::Sprite::create(Objects::getIconName(product, owned));
        icon->setName("imgDragon");
        setWidthOf(icon, 60 * s, 60 * s);
        icon->setPosition(size.width - 16 * s - 30 * s, centre.y + 3 * s);
        cell->addChild(icon, 3);
        engine::Label* level = goalLabel(std::to_string(Objects::getProductLevel(owned)), 20 * s,
                                         engine::Color3B::BLACK, 0, 0, engine::TextHAlignment::Center);
        level->setName("lblLevel");
        level->setPosition(icon->getPositionX() + 30 * s, icon->getPositionY() + 30 * s);
        cell->addChild(level, 4);
        const std::string theme = a->themeWord.empty() ? std::string("Dragon") : a->themeWord;
        // The text box is 435 s - 120 s = 315 s wide and starts at 20 s, so it ends at 335 s,
        // short of the frame at 351 s.
        engine::Label* name = goalLabel(product->name + " " + theme, 16 * s, kNameColour,
                                        size.width - 120 * s, 20 * s, engine::TextHAlignment::Left);
        name->setName("lblName");
        name->setPosition(20 * s + name->getContentSize().width / 2, size.height - 15 * s);
        cell->addChild(name, 2);
        // A dragon may have no fighter. The label is made all the same, with empty text, because
        // the element flags below are placed from it.
        const DBMyFighter* fighter = d < a->dragonFighters.size() ? a->dragonFighters[d].get() : nullptr;
        engine::Label* fighterName = goalLabel(fighter ? fighter->fighter_name : "", 12 * s, kNameColour,
                                               size.width - 120 * s, 16 * s, engine::TextHAlignment::Left);
        fighterName->setName("lblFighterName");
        fighterName->setPosition(name->getPositionX(), name->getPositionY() - 20 * s);
        cell->addChild(fighterName, 2);
        engine::Node* flags = loadHabitatFlagWithScale(product, 30 * s);
        if (flags) {
            flags->setName("nodeElements");
            flags->setPosition(20 * s, fighterName->getPositionY() - 28 * s);
            cell->addChild(flags, 2);
        }
        auto* mark = engine::Sprite::create(GlobalConstants::SpecialObjectsOrbsPath + "selected.png");
        mark->setName("imgSelected");
        mark->setScale(s);
        mark->setPosition(size.width - 5 * s - scaled(mark).width / 2, centre.y);
        // The mark exists in unselected cells as well, so setCellSelected can switch it without
        // rebuilding the cell.
        mark->setVisible(row == selectedDragonRow);
        cell->addChild(mark, 20);
        return cell;
    }

    cell->setName("orbCell-" + std::to_string(idx));
    if (!a || idx < 0 || static_cast<size_t>(idx) >= orbRows.size()) return cell;
    const int orbIndex = orbRows[static_cast<size_t>(idx)];
    const DBOrbs* orb = orbAt(orbIndex);
    const DBMyOrb* mine = myOrbAt(orbIndex);
    if (!orb || !mine) return cell;
    ScrollableButton* button =
        createScrollableButton(GlobalConstants::SpecialObjectsOrbsPath + "bg-orb-cell.png");
    if (!button) return cell;
    button->setName("btnOrbCell");
    const engine::Size b = button->getContentSize();
    const engine::Vec2 at(5 * s + b.width / 2, centre.y);
    button->setPosition(at);
    button->setTag(row);
    button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    cell->addChild(button);
    // The button's edges; the nodes below are placed from these and not from the cell, which is
    // wider than its content may be.
    const float left = at.x - b.width / 2;
    const float right = at.x + b.width / 2;
    const float top = at.y + b.height / 2;

    auto* icon = engine::Sprite::create(GlobalConstants::SpecialObjectsOrbsIconPath + "orbs-" +
                                        std::to_string(orb->orbid) + ".png");
    icon->setName("imgOrb");
    setWidthOf(icon, 54 * s, 54 * s);
    icon->setPosition(left + 15 * s + 27 * s, top - 10 * s - 27 * s);
    cell->addChild(icon, 2);
    engine::Label* name =
        goalLabel(orb->orb_name + " Orb", 20 * s, kNameColour, 0, 0, engine::TextHAlignment::Left);
    name->setName("lblOrbName");
    // Half the label's own width is added, so names of different length start at the same place,
    // 20 s right of the icon.
    name->setPosition(icon->getPositionX() + 27 * s + 20 * s + name->getContentSize().width / 2,
                      icon->getPositionY());
    cell->addChild(name, 2);
    engine::Label* owned = goalLabel(std::to_string(mine->orb_number), 20 * s, engine::Color3B::BLACK, 0, 0,
                                     engine::TextHAlignment::Right);
    owned->setName("lblOrbNumber");
    // Half the width is subtracted here: the number ends 32 s before the button's right edge and
    // grows to the left.
    owned->setPosition(right - 27 * s - 5 * s - owned->getContentSize().width / 2, icon->getPositionY());
    cell->addChild(owned, 2);

    // Captions end on the button's vertical centre line; their values start 10 s right of it.
    struct Caption {
        const char* text;
        float y;
    };
    const Caption captions[] = {
        {"Cost : ", at.y + 2.5f * s}, {"Time : ", at.y - 19.5f * s}, {"Required : ", at.y - 49.5f * s}};
    for (const Caption& c : captions) {
        engine::Label* caption =
            goalLabel(c.text, 16 * s, engine::Color3B::BLACK, 0, 30 * s, engine::TextHAlignment::Right);
        caption->setPosition(at.x - caption->getContentSize().width / 2, c.y);
        cell->addChild(caption, 2);
    }
    engine::Node* cost = loadRewardNode(orb->gatherCostItem(), true, 4);
    if (cost) {
        cost->setName("nodeCost");
        // The amount keeps its left end beside the icon when its size changes.
        if (auto* amount = dynamic_cast<engine::Label*>(cost->getChildByName("lblReward"))) {
            // This left is the amount's own edge and hides the button's left declared above.
            const float left = amount->getPositionX() - amount->getContentSize().width / 2;
            setFontSize(amount, 16 * s);
            amount->setPositionX(left + amount->getContentSize().width / 2);
        }
        // Its icon and amount stand centred on the node's origin: level with the caption.
        cost->setPosition(at.x + 10 * s, captions[0].y);
        cell->addChild(cost, 2);
    }
    engine::Label* time =
        goalLabel(orb->gather_time, 16 * s, engine::Color3B::BLACK, 0, 0, engine::TextHAlignment::Left);
    time->setName("lblGatherTime");
    // Starts at the same distance from the centre line as the cost, so the values form a column.
    time->setPosition(at.x + 10 * s + time->getContentSize().width / 2, captions[1].y);
    cell->addChild(time, 2);
    engine::Node* flags = loadHabitatFlagWithScale(orb->element_ids, 30 * s);
    if (flags) {
        flags->setName("nodeRequired");
        // The row of flags stands on its lower edge: centred on its caption's line, it keeps
        // clear of the time above.
        flags->setPosition(at.x + 10 * s, captions[2].y - flags->getContentSize().height / 2);
        cell->addChild(flags, 2);
    }
    auto* mark = engine::Sprite::create(GlobalConstants::SpecialObjectsOrbsPath + "selected.png");
    mark->setName("imgSelected");
    mark->setScale(s);
    mark->setPosition(right - 5 * s - scaled(mark).width / 2, at.y);
    // The row is compared, not the orb index, matching what loadProductListWithIndex stores.
    mark->setVisible(row == selectedOrbRow);
    cell->addChild(mark, 20);
    return cell;
}

// Row -1 is ignored, so callers can pass the previous selection without testing it. A row that has
// no cell at the moment is passed over too; its mark is set when tableCellAtIndex builds the cell.
void OrbPanel::setCellSelected(engine::TableView* table, int row, bool selected) {
    if (!table || row < 0) return;
    if (engine::TableViewCell* cell = table->cellAtIndex(row))
        if (engine::Node* mark = cell->getChildByName("imgSelected")) mark->setVisible(selected);
}

// The member is cleared before the strip is removed, so it does not point at a node that may be
// gone.
void OrbPanel::removeCollectInfo() {
    if (!collectInfo) return;
    OrbCollectInfo* strip = collectInfo;
    collectInfo = nullptr;
    strip->removeFromParentAndCleanup(true);
}

void OrbPanel::crossCallBack(engine::Ref* sender) {
    GameApplication* a = app();
    // Read before the base callback runs, so that nothing of the panel is needed after it.
    GameHud* hud = a ? a->currentHud : nullptr;
    StorePanel::crossCallBack(sender);
    if (hud) hud->loadStorePanel(302);
}

void OrbPanel::buttonClicked(engine::Ref* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) loadProductListWithIndex(node->getTag());
}

// Works as a toggle: a press on the chosen orb clears the choice, any other row replaces it. Both
// cases first undo what the former choice showed, namely the dragon list, the hint, the strip, the
// mark and the title.
void OrbPanel::loadProductListWithIndex(int row) {
    if (row < 0 || static_cast<size_t>(row) >= orbRows.size()) return;
    productListNode->setVisible(false);
    if (noProductNode) {
        noProductNode->removeFromParentAndCleanup(true);
        noProductNode = nullptr;
    }
    removeCollectInfo();
    // Has to run while selectedOrbRow still names the old row.
    setCellSelected(orbTable, selectedOrbRow, false);
    productListTitle->setString(productListTitleText());
    if (row == selectedOrbRow) {
        orbListTitle->setString("Select an item to gather");
        selectedOrbRow = -1;
        return;
    }
    selectedOrbRow = row;
    // Reset before the dragon table reloads; otherwise the old row number would mark a dragon in
    // the new list.
    selectedDragonRow = -1;
    // Reads selectedOrbRow, which is why that is set above.
    loadProductList();
    if (const DBOrbs* orb = orbAt(orbRows[static_cast<size_t>(row)]))
        orbListTitle->setString("Gathering " + orb->orb_name + " Orb");
    setCellSelected(orbTable, row, true);
}

// Ends with either the dragon list or the hint on screen. It counts on its caller having hidden
// the former and removed the latter.
void OrbPanel::loadProductList() {
    dragonRows.clear();
    GameApplication* a = app();
    const DBOrbs* orb = selectedOrbRow < 0 ? nullptr : orbAt(orbRows[static_cast<size_t>(selectedOrbRow)]);
    if (!a || !orb) return;
    // The element test reads dragonProductInfos and the cells need dragonProducts as well, so rows
    // are taken only where both have an entry.
    const size_t n = std::min(a->dragonProducts.size(), a->dragonProductInfos.size());
    for (size_t d = 0; d < n; ++d)
        if (Objects::isProductElemntId(a->dragonProductInfos[d].get(), orb->element_ids))
            dragonRows.push_back(static_cast<int>(d));
    if (dragonRows.empty()) {
        loadNoProductInfo();
        return;
    }
    productListNode->setVisible(true);
    // The number of rows has changed, so the table has to ask for its count and cells again.
    productTable->reloadData();
}

// Stands in for the dragon list when no dragon fits: the same place, size and background, with the
// elements the orb needs and a button to the store. An earlier hint is removed first, so that two
// never overlap.
void OrbPanel::loadNoProductInfo() {
    if (noProductNode) noProductNode->removeFromParentAndCleanup(true);
    const DBOrbs* orb = selectedOrbRow < 0 ? nullptr : orbAt(orbRows[static_cast<size_t>(selectedOrbRow)]);
    const std::string elements = orb ? orb->element_ids : std::string();
    const float s = UiMetrics::scale();
    const engine::Size win = getContentSize();
    noProductNode = engine::Node::create();
    noProductNode->setName("noProductInfo");
    noProductNode->setContentSize(productListNode->getContentSize());
    // Taken from the hidden dragon list, so the hint appears exactly where the list would.
    noProductNode->setPosition(productListNode->getPosition());
    addChild(noProductNode, 10);
    auto* bg = engine::Sprite::create(GlobalConstants::SpecialObjectsOrbsPath + "bg-orb-product-list.png");
    bg->setScale(s);
    const engine::Size size = scaled(bg);
    bg->setPosition(size.width / 2, win.height - 46 * s - size.height / 2);
    noProductNode->addChild(bg);
    engine::Label* title = listTitle(productListTitleText(), size.width);
    title->setPosition(bg->getPositionX(), bg->getPositionY() + size.height / 2 - 50 * s);
    noProductNode->addChild(title, 100);
    engine::Label* text =
        goalLabel("Collect a dragon with this\nelement combination", 20 * s, engine::Color3B::WHITE,
                  size.width, 60 * s, engine::TextHAlignment::Center);
    text->setName("lblNoDragon");
    text->enableOutline(engine::Color4B::BLACK, 1);
    text->setPosition(bg->getPositionX(), bg->getPositionY() + 170 * s);
    noProductNode->addChild(text, 2);
    if (engine::Node* flags = loadHabitatFlagWithScaleAndGap(elements, 80 * s, 50 * s)) {
        flags->setName("nodeRequired");
        // Flags are placed by their lower left corner, so half the width and height are taken off
        // to centre them on the background.
        flags->setPosition(bg->getPositionX() - flags->getContentSize().width / 2,
                           bg->getPositionY() - flags->getContentSize().height / 2);
        noProductNode->addChild(flags, 2);
    }
    auto* store = createButtonWithLabel(GlobalConstants::SpecialObjectsOrbsPath + "btn-go-to-store.png",
                                        "Go To Store", 25, 4);
    store->setName("btnGoToStore");
    store->setScale(s);
    if (auto* caption = dynamic_cast<engine::Label*>(store->getChildByName("lblButtonTitle")))
        caption->enableOutline(engine::Color4B::BLACK, 1);
    store->setCallback([this](engine::Ref* sender) { goToStoreCallBack(sender); });
    auto* menu = engine::Menu::create(store);
    menu->setName("menuGoToStore");
    // At 0,0 the button's position below reads in the hint's own coordinates.
    menu->setPosition(0, 0);
    store->setPosition(bg->getPositionX(), bg->getPositionY() - 90 * s);
    noProductNode->addChild(menu, 3);
}

// Elements and HUD are copied into locals first, because removing the panel can destroy it; no
// member is used after that. With no orb chosen the filter text is empty.
void OrbPanel::goToStoreCallBack(engine::Ref*) {
    GameApplication* a = app();
    const DBOrbs* orb = selectedOrbRow < 0 ? nullptr : orbAt(orbRows[static_cast<size_t>(selectedOrbRow)]);
    const std::string elements = orb ? orb->element_ids : std::string();
    GameHud* hud = a ? a->currentHud : nullptr;
    removeFromParentAndCleanup(true);
    if (!a) return;
    // The filter is set before the next panel loads, so it is in place when that panel is built.
    a->elementFilterChanged = true;
    a->elementFilter = elements;
    if (!hud) return;
    hud->resetScoreBar();
    hud->loadStorePanel(1);
}

// Unlike an orb, a dragon pressed again stays chosen; its strip is made anew and the amount starts
// at 1 again.
void OrbPanel::productClicked(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    GameApplication* a = app();
    if (!node || !a || selectedOrbRow < 0) return;
    const int row = node->getTag();
    if (row < 0 || static_cast<size_t>(row) >= dragonRows.size()) return;
    // Clears the old mark while selectedDragonRow still names it; on the first press that is -1
    // and nothing happens.
    setCellSelected(productTable, selectedDragonRow, false);
    selectedDragonRow = row;
    setCellSelected(productTable, row, true);
    removeCollectInfo();
    const size_t d = static_cast<size_t>(dragonRows[static_cast<size_t>(row)]);
    if (d < a->dragonProductInfos.size())
        productListTitle->setString("Gathering with " + a->dragonProductInfos[d]->name);
    // Passes indexes of the application's lists, not table rows. The result may be null, and
    // removeCollectInfo allows for that.
    collectInfo = OrbCollectInfo::create(orbRows[static_cast<size_t>(selectedOrbRow)], static_cast<int>(d));
    if (collectInfo) addChild(collectInfo, 10);
}
