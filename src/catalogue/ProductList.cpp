/*
 * Builds one store page for a catalogue kind and turns a press on a cell into a purchase for the
 * island. init loads the kind's rows into products_ and wraps the chosen ones as summaries in
 * allProducts; the tab and element filters then put pointers from there into shownProducts, the
 * list the table reads. That order matters: rows first, then the table, then a filter call that
 * fills it. A cell's button carries its place in shownProducts as its tag, and buttonClicked finds
 * the product again by that number. Summaries point into products_, so the rows must live as long
 * as the page.
 */
#include "catalogue/ProductList.h"

#include <cstdlib>

#include "bridges/VELKFirebaseManager.h"
#include "catalogue/CatalogueGoals.h"
#include "catalogue/ElementList.h"
#include "catalogue/MainStorePanel.h"
#include "core/GameApplication.h"
#include "core/db/DBLevel.h"
#include "core/db/DBMyHuman.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "core/db/StoredNumbers.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/Objects.h"
#include "ui/ScrollableButton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// Without a user row the level is 0, so a product with an unlock level of 1 or more then shows as
// locked and is refused on a press.
int playerLevel() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    return user ? user->levelid : 0;
}

std::string themeWord() {
    GameApplication* a = app();
    return a && !a->themeWord.empty() ? a->themeWord : "Dragon";
}

// One row per kind the store knows. A row without a panelName reports no panel to the HUD and
// sends the plain "ProductList" event, which is why its event can be null as well.
struct KindRow {
    int kind;
    std::vector<int> categories;
    const char* title;  // null: the theme word + "s"
    const char* panelName;
    const char* event;
};

const KindRow* kindRow(int kind) {
    static const KindRow rows[] = {
        {8, {3}, nullptr, "ProductList::Dragon", "ProductList::Dragon::Open"},
        {9, {5}, "Habitats", "ProductList::Habitat", "ProductList::Habitat::Open"},
        {4, {8}, "Decor", "ProductList::Decor", "ProductList::Decor::Open"},
        {10, {4, 12}, "Business", "ProductList::Building", "ProductList::Building::Open"},
        {3, {4}, nullptr, nullptr, nullptr},
        {5, {7}, nullptr, nullptr, nullptr},
        {6, {6}, nullptr, nullptr, nullptr},
    };
    // The rows are static, so the returned pointer stays valid after the call. An unknown kind
    // gives null, which the callers turn into an empty category list or the theme title.
    for (const auto& row : rows)
        if (row.kind == kind) return &row;
    return nullptr;
}

// The items of a price text; an item without an amount is skipped and logged once.
std::vector<std::pair<int, int>> priceItems(const std::string& price) {
    // Items are split at ";" and their fields at ",": "1,500;3,20" gives the pairs (1, 500) and
    // (3, 20), the resource type first and the amount second. Fields after the second are ignored.
    std::vector<std::pair<int, int>> items;
    for (const std::string& item : GameApplication::componentSeparatedByString(price, ";")) {
        const auto fields = GameApplication::componentSeparatedByString(item, ",");
        if (fields.size() < 2) {
            static bool told = false;
            if (!told) engine::log("ProductList: price item without an amount: \"%s\"", item.c_str());
            told = true;
            continue;
        }
        items.emplace_back(db::leadingInt(fields[0]), db::leadingInt(fields[1]));
    }
    return items;
}

engine::Label* whiteLabel(const std::string& text, float size) {
    engine::Label* label = StorePanel::createBattleLabel(text, size);
    label->setTextColor(engine::Color4B::WHITE);
    return label;
}

}  // namespace

ProductList* ProductList::create(int kind) {
    return engine::createWith<ProductList>(kind);
}

std::vector<int> ProductList::categoriesOfKind(int kind) {
    const KindRow* row = kindRow(kind);
    return row ? row->categories : std::vector<int>{};
}

bool ProductList::matchesElement(const DBProduct* product, int element) {
    // Filter 0 is tested before the null check, so it lets even a null product through. With
    // element 4 and extraElements "2,7" the filters 4, 2 and 7 match; the text "0" stands for no
    // further elements.
    if (element == 0) return true;
    if (!product) return false;
    if (product->element == element) return true;
    if (product->extraElements == "0") return false;
    for (const std::string& id : GameApplication::componentSeparatedByString(product->extraElements, ","))
        if (db::leadingInt(id) == element) return true;
    return false;
}

bool ProductList::init(int kind) {
    if (!StorePanel::init()) return false;
    setName("ProductList");
    catalogueKind = kind;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Rect safe = UiMetrics::safeArea();

    // This title stays for an unknown kind and for the rows whose own title is null.
    title = themeWord() + "s";
    const KindRow* row = kindRow(kind);
    if (row && row->panelName) {
        GameApplication* a = app();
        if (a) a->currentPanelName = row->panelName;
        if (a && a->currentHud) a->currentHud->updateUserInfo(row->panelName);
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(row->event, "0", "0", 1);
        if (row->title) title = row->title;
    } else {
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("ProductList", "0", "0", 1);
    }

    // Reset before the rows are loaded, because loadProductData sets it to 0 when it finds a
    // goal's product.
    arrowIndex = -1;
    loadProductData();

    // The page lies over the shell's backdrop.
    if (colorBackground) colorBackground->setVisible(false);
    // With a scale of 1 and a window 768 high the page is 508 high and starts at 160, which leaves
    // 100 free above it.
    setContentSize(engine::Size(safe.size.width, win.height - 260 * s));
    setPosition(safe.origin.x, 160 * s);
    scheduleOnce([this](float) { setTitle(title); }, 0.05f, "setTitle");

    // The table has to exist before the filter calls below, since they reload it only if it is
    // there. Its own first reload still finds shownProducts empty.
    loadTableView();

    if (subCategoryTabsOn) loadTabButton();
    selectedSubCategory = 0;
    // No tab has the number -1, so the call below passes the same-tab check and really fills the
    // list. currentElement is set to -1 further down for the same reason.
    currentSubCategory = -1;
    loadSelectedTabList(0);
    // For dragons the element filter runs after the tab filter and replaces its result. Both start
    // from allProducts and let everything through at 0, so the page opens with the same list
    // either way.
    if (kind == 8) {
        loadElementButton();
        selectedElement = 0;
        currentElement = -1;
        loadSelectedElementList(0);
    }
    return true;
}

void ProductList::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    productTable = engine::TableView::create(this, engine::Size(getContentSize().width - 10 * s, 400 * s));
    productTable->setName("productTable");
    productTable->setDirection(engine::ScrollView::Direction::Horizontal);
    productTable->setDelegate(this);
    // The position counts from the page, which itself stands 160 s up: 340 s below the window's
    // middle here comes to 180 s below it on the screen.
    productTable->setPosition(5 * s, win.height / 2 - 340 * s);
    addChild(productTable, 15);
    productTable->reloadData();
}

void ProductList::loadProductData() {
    GameApplication* a = app();
    const int level = playerLevel();
    subCategoryTabsOn = false;
    for (int category : categoriesOfKind(catalogueKind)) {
        auto subs = DBCategories::allSubCategoryListForCategoryId(category);
        bool any = false;
        for (auto& sub : subs) {
            if (!sub || sub->categoryid == 404) continue;
            subCategories.push_back(std::move(sub));
            any = true;
        }
        // A category without a usable subcategory stands for itself, so its products still have an
        // entry whose categoryid they match. That entry has only the id filled in.
        if (!any) {
            auto self = std::make_unique<DBCategories>();
            self->categoryid = category;
            subCategories.push_back(std::move(self));
        }
        // At level 12 the two calls ask for levels 1 to 12 and 13 to 200, so the ranges do not
        // overlap. The clamped sum keeps level + 1 from overflowing.
        for (auto& p : DBProduct::loadProductsFromDbWithCatId(category, 1, level, false))
            products_.push_back(std::move(p));
        for (auto& p : DBProduct::loadProductsFromDbWithCatId(category, db::clampedSum(level, 1), 200, true))
            products_.push_back(std::move(p));
    }

    // The summary works on the row itself, not on a copy. The rows are held by unique_ptr, so they
    // stay in place even if the vector around them grows.
    auto add = [this](const DBProduct* product) {
        allProducts.push_back(SingleProductInfo::getSingleProductInfo(product));
    };
    // False means the goal's product is not among this page's rows, and the page is then not
    // narrowed to it. The arrow index can be a fixed 0 because a target is added before anything
    // else.
    auto addTarget = [&](int target) {
        bool found = false;
        for (const auto& p : products_)
            if (p->productid == target) {
                add(p.get());
                arrowIndex = 0;
                found = true;
            }
        return found;
    };

    const bool filterOn = a && a->elementFilterChanged;
    bool tutorialFound = false;
    if (const DBGoals* tutorial = CatalogueGoals::tutorialGoal())
        tutorialFound = addTarget(CatalogueGoals::targetProductId(tutorial));
    // Neither this return nor the filter path after a found tutorial product calls takeAssistGoal,
    // so a page claimed by the tutorial does not use up a guidance request.
    if (tutorialFound && !filterOn) return;
    bool assistFound = false;
    // A tutorial's product found under the orb's filter goes straight on to the filter.
    if (!tutorialFound)
        if (auto assist = CatalogueGoals::takeAssistGoal())
            assistFound = addTarget(CatalogueGoals::targetProductId(assist.get()));
    if (!filterOn) {
        if (assistFound) return;
        for (const auto& p : products_) {
            if (catalogueKind == 3 && p->categoryid == 404) continue;
            if (catalogueKind == 10 && p->categoryid == 12 && DBMyProduct::numberOfProduct(p->productid) >= 1)
                continue;
            add(p.get());
        }
        return;
    }
    // The request is cleared as it is served, so the next page opens unfiltered. The application
    // cannot be null here, because filterOn is true only with one.
    a->elementFilterChanged = false;
    for (const auto& p : products_)
        if (Objects::isProductElemntId(p.get(), a->elementFilter)) add(p.get());
}

void ProductList::setTitle(const std::string& text) {
    MainStorePanel* shell = MainStorePanel::getInstance();
    if (shell && shell->titleLabel) shell->titleLabel->setString(text);
}

void ProductList::loadTabButton() {
    const float s = UiMetrics::scale();
    auto* menu = engine::Menu::create();
    menu->setName("menuSubCategory");
    // There is one button more than there are subcategories: tag 0 is "ALL" and tag t belongs to
    // subCategories[t - 1]. The tag is what the callback passes on as the tab number.
    for (size_t t = 0; t <= subCategories.size(); ++t) {
        const std::string caption = t == 0 ? "ALL" : subCategories[t - 1]->name;
        engine::MenuItemSprite* button = createButton("Images/Store/btn-sub-category.png");
        button->setTag(static_cast<int>(t));
        engine::Label* label = createLabel(caption, 28 * s);
        label->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(label);
        button->setCallback([this](engine::Ref* sender) {
            if (auto* node = dynamic_cast<engine::Node*>(sender)) loadSelectedTabList(node->getTag());
        });
        menu->addChild(button);
        subCategoryButtons.push_back(button);
    }
    menu->alignItemsHorizontallyWithPadding(2);
    menu->setPosition(getContentSize().width / 2, getContentSize().height - 150 * s);
    addChild(menu, 15);
}

void ProductList::loadSelectedTabList(int tab) {
    selectedSubCategory = tab;
    // selectedSubCategory is what was asked for, currentSubCategory what the table shows. When
    // they agree there is nothing to rebuild, and the button keeps its pressed look.
    if (tab == currentSubCategory) return;
    if (!subCategoryButtons.empty()) {
        if (auto* now = dynamic_cast<engine::MenuItem*>(subCategoryButtons.at(static_cast<size_t>(tab))))
            now->selected();
        if (currentSubCategory >= 0)
            if (auto* old = dynamic_cast<engine::MenuItem*>(
                    subCategoryButtons.at(static_cast<size_t>(currentSubCategory))))
                old->unselected();
    }
    shownProducts.clear();
    // Tab 3 reads subCategories[2], as tab 0 is taken by "ALL". The comparison is with the
    // product's own categoryid.
    const int id = tab > 0 && static_cast<size_t>(tab) <= subCategories.size()
                       ? subCategories[static_cast<size_t>(tab - 1)]->categoryid
                       : 0;
    for (const auto& info : allProducts)
        if (tab == 0 || info->product->categoryid == id) shownProducts.push_back(info.get());
    // A change of shownProducts must be followed by a reload: the table takes its cell count from
    // this list, and cells built earlier still carry tags that belong to the old one.
    if (productTable) productTable->reloadData();
    currentSubCategory = tab;
}

void ProductList::loadElementButton() {
    const float s = UiMetrics::scale();
    engine::MenuItemSprite* button = createButton("Images/Store/MainStore/btn-element.png");
    button->setName("btnElement");
    button->setScale(s);
    button->setCallback([this](engine::Ref* sender) { elementCallBack(sender); });
    auto* menu = engine::Menu::create(button);
    menu->setName("menuElement");
    menu->setPosition(0, 0);
    // The menu's origin is the page's corner here; the button sits above the list's top left.
    const engine::Size size = button->getContentSize();
    button->setPosition(size.width * s / 2 + 20 * s, getContentSize().height + size.height * s / 2 + 10 * s);
    addChild(menu, 15);
}

void ProductList::loadSelectedElementList(int element) {
    selectedElement = element;
    if (element == currentElement) return;
    // Each choice starts again from allProducts, so going from one element to another brings back
    // products the earlier filter had dropped.
    shownProducts.clear();
    for (const auto& info : allProducts)
        if (matchesElement(info->product, element)) shownProducts.push_back(info.get());
    if (productTable) productTable->reloadData();
    currentElement = element;
}

void ProductList::elementCallBack(engine::Ref*) {
    // A pending tutorial step keeps the page as it is, so the popup that could change the filter
    // stays shut.
    if (CatalogueGoals::isTutorialPending()) return;
    if (ElementList* popup = ElementList::create(this)) addChild(popup, 20);
}

void ProductList::backCallBack(engine::Ref*) {
    GameApplication* a = app();
    GameHud* hud = a ? a->currentHud : nullptr;
    // The HUD pointer is fetched before this call and no member is used after it, because the
    // removal may free the page.
    removeFromParentAndCleanup(true);
    if (hud) hud->loadStorePanel(1);
}

engine::Size ProductList::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size ProductList::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return {300 * s, 375 * s};
}

ssize_t ProductList::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(shownProducts.size());
}

engine::TableViewCell* ProductList::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A recycled cell still holds the button of another product, so it is emptied and built anew.
    // This also means that nothing set on an old button survives scrolling.
    cell->removeAllChildrenWithCleanup(true);
    const engine::Size cellSize = cellSizeForTable(table);
    cell->setContentSize(cellSize);
    cell->setName("productCell-" + std::to_string(idx));
    if (idx < 0 || static_cast<size_t>(idx) >= shownProducts.size()) return cell;
    const SingleProductInfo* info = shownProducts[static_cast<size_t>(idx)];
    const DBProduct* r = info->product;
    const float s = UiMetrics::scale();
    const int n = static_cast<int>(idx);

    const std::string image =
        r->categoryid == 3 ? "Images/Store/ProductList/bg-product-cell-" + std::to_string(r->element) + ".png"
                           : "Images/Store/ProductList/bg-product-cell.png";
    ScrollableButton* button = createScrollableButton(image);
    if (!button) return cell;
    button->setName("btnProduct");
    // The tag is the index in shownProducts, not the product id; buttonClicked relies on that.
    button->setTag(n);
    button->setPosition(cellSize.width / 2, cellSize.height / 2);
    button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    cell->addChild(button);
    const engine::Size img = button->getContentSize();

    // This branch leaves early, so such a cell gets no picture, price or hint arrow even when it
    // is the goal's product.
    if (r->comingSoon != 0) {
        button->setButtonColor(engine::Color3B::GRAY);
        engine::Label* soon = whiteLabel("Coming\nSoon", 30 * s);
        soon->setName("lblComingSoon");
        soon->setDimensions(img.width, img.height);
        soon->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        soon->setTag(100);
        button->addChild(soon, 2);
        return cell;
    }

    if (r->categoryid == 3) {
        // storeScale is kept as text: "0.4" gives a skeleton scale of 1.5 × 0.4 = 0.6. If no
        // skeleton can be made, the cell goes on without one and can still be pressed.
        SpineObject* dragon = SpineObject::create(
            SpineObject::getFileName(r, 1), 1.5f * static_cast<float>(std::atof(r->storeScale.c_str())));
        if (dragon) {
            dragon->setName("productActor");
            dragon->setPosition(0, -30 * s);
            dragon->startAnimation(1, true);
            button->addChild(dragon, 1);
        }
    } else {
        auto* icon = engine::Sprite::create(Objects::getIconName(r));
        icon->setName("imgProduct");
        icon->setScale(s);
        icon->setPosition(0, 30 * s);
        button->addChild(icon, 1);
    }
    if (r->categoryid == 5 || r->categoryid == 3) {
        engine::Node* flags = loadHabitatFlagWithScale(r, 50 * s);
        flags->setName("nodeHabitatFlag");
        const float fh = flags->getContentSize().height * flags->getScaleY();
        flags->setPosition(-img.width / 2 + 15 * s, img.height / 2 - fh / 2 - 15 * s);
        button->addChild(flags, 2);
    }
    std::string name = r->name;
    if (r->categoryid == 5) name += " Habitat";
    if (r->categoryid == 3) name += " " + themeWord();
    engine::Label* nameLabel = createBattleLabel(name, 22 * s);
    nameLabel->setName("lblName");
    nameLabel->setDimensions(img.width, 30 * s);
    nameLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    nameLabel->setTextColor(r->categoryid == 3 ? engine::Color4B::WHITE : engine::Color4B(142, 86, 61, 255));
    nameLabel->setPosition(0, -60 * s);
    button->addChild(nameLabel, 2);

    auto* tag = engine::Sprite::create("Images/Store/bg-buy-price.png");
    tag->setName("imgPriceTag");
    tag->setScale(s);
    tag->setPosition(0, -120 * s);
    button->addChild(tag, 2);
    // Place and size are read even though the tag may be hidden below: the level text, "MAX", a
    // single price and the arrow are all set out from it.
    const engine::Vec2 at = tag->getPosition();
    const engine::Size tagSize(tag->getContentSize().width * s, tag->getContentSize().height * s);

    // The level comes before the sold-out test, in the same order as in buttonClicked, so the text
    // on the cell names the refusal a press would give first.
    if (playerLevel() < info->unlockLevel) {
        button->setButtonColor(engine::Color3B::GRAY);
        tag->setVisible(false);
        engine::Label* locked =
            whiteLabel("Level " + std::to_string(info->unlockLevel) + "\nRequried", 16 * s);
        locked->setName("lblPrice");
        locked->setPosition(at);
        button->addChild(locked, 3);
        auto* cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 127), img.width, img.height);
        cover->setName("layerLocked");
        // Positions inside the button count from its centre, so the cover starts half a width to
        // the left and half a height down in order to span it.
        cover->setPosition(-img.width / 2, -img.height / 2);
        button->addChild(cover, 1);
    } else if (info->copyNumber == -1) {
        engine::Label* max = whiteLabel("MAX", 20 * s);
        max->setName("lblPrice");
        max->setPosition(at);
        button->addChild(max, 3);
    } else {
        const auto items = priceItems(info->price);
        for (size_t i = 0; i < items.size(); ++i) {
            const auto [type, amount] = items[i];
            // One price sits in the middle of the tag, at -120 s. Two prices go to -100 s and -125
            // s, one line apart, and share the tag.
            const engine::Vec2 p =
                items.size() == 1 ? at : engine::Vec2(0, -100 * s - 25 * s * static_cast<float>(i));
            engine::Label* label = whiteLabel(amount < 1 ? "FREE" : std::to_string(amount), 20 * s);
            label->setName("lblPrice");
            label->setPosition(p);
            button->addChild(label, 3);
            if (amount < 1) continue;
            auto* icon = engine::Sprite::create("Images/Resources/r-" + std::to_string(type) + ".png");
            icon->setName("imgPriceIcon");
            const float w = icon->getContentSize().width;
            // Brings icons of any size to a width of 30: one 60 wide is scaled by 0.5. An icon
            // without a width keeps its scale, which avoids a division by zero.
            if (w > 0) icon->setScale(30 / w);
            // The label is centred on p, so the icon's centre lies half the label, half the icon
            // (15) and a gap of 5 s to the right: 40 for a label 40 wide at scale 1.
            icon->setPosition(p.x + label->getContentSize().width / 2 + 15 + 5 * s, p.y);
            button->addChild(icon, 3);
        }
    }
    // The arrow points at the upper left corner of the price tag, which is half the tag's scaled
    // width and height away from its centre.
    if (n == arrowIndex) {
        const engine::Vec2 corner(at.x - tagSize.width / 2, at.y + tagSize.height / 2);
        button->addChild(
            CatalogueGoals::createHintArrow(corner, 315, 0.5f * s, engine::Vec2(20 * s, -20 * s)), 4);
    }
    return cell;
}

// The page is the alert's delegate, but its alertViewCallBack does nothing, so "OK" has no further
// effect here. The tag tells the refusals apart.
void ProductList::refuse(int alertTag, const std::string& message) {
    AlertView* alert = AlertView::create("Can't Buy???", message, this);
    alert->addButtonWithTitle("OK");
    alert->alertTag = alertTag;
    alert->show();
}

void ProductList::buttonClicked(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is no node gives -1, and the range check then ends the press, as it does for a
    // tag beyond the present list.
    const int n = node ? node->getTag() : -1;
    if (n < 0 || static_cast<size_t>(n) >= shownProducts.size()) return;
    SingleProductInfo* info = shownProducts[static_cast<size_t>(n)];
    const DBProduct* product = info->product;
    const int level = playerLevel();
    if (product->comingSoon != 0) return;
    if (level < info->unlockLevel) {
        refuse(kLevelTag, "Level " + std::to_string(info->unlockLevel) + " Requried");
        return;
    }
    if (info->copyNumber == -1) {
        refuse(kSoldOutTag, "You allready buy max number of " + product->name);
        return;
    }
    // 0 needs no builder, a positive value needs a free one, and a negative value is refused
    // whether or not a builder is free.
    if (product->needBuilder < 0 || (product->needBuilder > 0 && !DBMyHuman::isBuilderFree())) {
        refuse(kBuilderTag, "Free builder or buy anorher builder hut to buy " + product->name);
        return;
    }
    // This is a check only and this page raises no alert for it. The island does the charging
    // later.
    if (!DBResources::isResourcesAvailable(info->price, true)) return;
    GameApplication* a = app();
    if (!a) return;
    const int main = DBCategories::getMainCategory(product->categoryid);
    if (main == 5) {
        // The limit belongs to the player's level: with a limit of 8 and 8 habitats standing, the
        // ninth is refused. A level without a row counts as limit 0, which refuses every habitat.
        auto limit = DBLevel::sharedLevelWithId(level);
        if (static_cast<int>(a->habitatObjects.size()) >= (limit ? limit->habitatLimit : 0)) {
            refuse(kHabitatLimitTag, "Max habitat limit reached");
            return;
        }
    }
    if (main == 3 && Nursery::getNurseryIndex() == -1) {
        refuse(kNurseryTag, "Your nursery is Full.");
        return;
    }
    // Closing the shell takes this page with it; both live on until this handler returns.
    auto row = std::make_shared<DBProduct>(*product);
    // The copy is made before this call because the product belongs to products_ and goes with the
    // page, while the placement list has to keep its row beyond that.
    if (MainStorePanel* shell = MainStorePanel::getInstance()) shell->removeFromParentAndCleanup(true);
    a->touchMode = main == 3 ? 10 : 3;
    // Emptied first, so the list holds this purchase alone when the island is called. Mode and
    // list are both set before that call.
    a->pendingPlacementList.clear();
    a->pendingPlacementList.push_back(row);
    GameNode* island = a->currentGameNode;
    if (!island) {
        engine::log("ProductList: no island to take product %d", row->productid);
        return;
    }
    if (main == 3)
        island->createNurseryOption();
    else
        island->createObjectInit();
}

void ProductList::removeFromParentAndCleanup(bool cleanup) {
    // Callbacks are dropped before the base class removes the page, because the delayed title call
    // holds this pointer and could still be waiting if the page closes within 0.05 seconds. The
    // base call comes last, as it may free the page.
    CatalogueGoals::replayTutorialStep();
    unscheduleAllCallbacks();
    StorePanel::removeFromParentAndCleanup(cleanup);
}
