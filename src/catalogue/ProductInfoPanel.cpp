/*
 * Shows a card for one product, the first id in the application's `selectedObjectIds`: its name,
 * coin rate, price or unlock level, animated figure and whether the player owns it. `init()` reads
 * the id once and keeps the row in `product`, which the button handlers use from then on. Buying
 * queues a copy of the row for placement on the island; "Go Now" finds the habitat of an owned one
 * and touches it. Both close the card and the dragon book before they turn to the island. Closing
 * empties the selection, so it has to be filled again before the next card opens.
 */
#include "catalogue/ProductInfoPanel.h"

#include <cstdlib>

#include "book/DragonBookPanel.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "island/GameNode.h"
#include "island/Objects.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// Falls back to "Dragon" when there is no application or its word is empty, so a product named
// "Fire" is titled "Fire Dragon".
std::string themeWord() {
    GameApplication* a = app();
    return a && !a->themeWord.empty() ? a->themeWord : "Dragon";
}

engine::Label* whiteLabel(const std::string& text, float size) {
    engine::Label* label = StorePanel::createBattleLabel(text, size);
    label->setTextColor(engine::Color4B::WHITE);
    return label;
}

}  // namespace

ProductInfoPanel* ProductInfoPanel::create() {
    return engine::createWith<ProductInfoPanel>();
}

bool ProductInfoPanel::init() {
    if (!StorePanel::init()) return false;
    setName("ProductInfoPanel");
    GameApplication* a = app();
    // An empty selection gives id 0. A row whose `productid` is 0 is how the rest of the card
    // recognises that there is no product.
    const int id = a && !a->selectedObjectIds.empty() ? a->selectedObjectIds.front() : 0;
    product = DBProduct::getProductInfo(id);
    productInfo = SingleProductInfo::getSingleProductInfo(product.get());
    const float s = UiMetrics::scale();
    loadSmallBackground("Images/Store/InfoPanel/bg-info-panel.png");
    loadCrossButton();
    // Into the background's top-right corner.
    const engine::Size bg(background->getContentSize().width * s, background->getContentSize().height * s);
    const engine::Size cross(crossButton->getContentSize().width * s,
                             crossButton->getContentSize().height * s);
    // The close button's position counts from the panel's centre, so half the panel size is taken
    // off; a centred background gives (0, 0). With a background of 800 by 500, a button of 60 by
    // 60 and scale 1, the button lands at (350, 197.5).
    const engine::Vec2 centre =
        background->getPosition() - engine::Vec2(getContentSize().width / 2, getContentSize().height / 2);
    crossButton->setPosition(centre + engine::Vec2(bg.width / 2 - cross.width / 2 - 20 * s,
                                                   bg.height / 2 - cross.height / 2 - 22.5f * s));
    // Returning true keeps the panel usable with only its background and close button. `infoNode`
    // and the parts after it are not built, and both button handlers test for the same 0.
    if (product->productid == 0) {
        // Opened without a dragon: an empty card the player can close.
        engine::log("ProductInfoPanel: no product %d to show", id);
        return true;
    }
    // This comes before `loadProduct()`, which places the figure relative to the `infoNode` made
    // here.
    loadProductInfo();
    loadProduct();
    loadOtherInfo();
    return true;
}

void ProductInfoPanel::loadProductInfo() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    infoNode = engine::Node::create();
    infoNode->setName("infoNode");
    infoNode->setPosition(win.width / 2 - 170 * s, win.height / 2);
    addChild(infoNode, 1);

    engine::Label* title = whiteLabel(product->name + " " + themeWord(), 22 * s);
    title->setName("lblTitle");
    title->setDimensions(490 * s, 570 * s);
    title->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title->setPosition(0, 220 * s);
    infoNode->addChild(title);

    engine::Node* flags = loadHabitatFlagWithScale(product.get(), 50 * s);
    flags->setName("nodeHabitatFlag");
    // 245 * s is half the title's width, so the flags end 50 * s short of the title box's right
    // edge. Flags 100 wide at scale 1 start at 245 - 100 - 50 = 95.
    flags->setPosition(245 * s - flags->getContentSize().width * flags->getScaleX() - 50 * s, -110 * s);
    infoNode->addChild(flags);

    auto* coin = engine::Sprite::create("Images/Resources/r-1.png");
    // Brings the picture to a height of 32 * s whatever its own size: 64 high at s = 1 gives scale
    // 0.5. The check avoids dividing by zero for an empty picture.
    if (coin->getContentSize().height > 0) coin->setScale(32 * s / coin->getContentSize().height);
    coin->setPosition(-180 * s, -140 * s);
    infoNode->addChild(coin);
    engine::Label* rate = whiteLabel(
        std::to_string(Objects::getCollectCoinAmount(product.get(), 1)) + "/" + product->coinTime, 22 * s);
    rate->setName("lblCoinRate");
    rate->setAlignment(engine::TextHAlignment::Left);
    // Positions are centres, so both half widths count: a coin drawn 32 wide and a text 60 wide
    // put the text 16 + 30 + 2 = 48 to the right of the coin.
    rate->setPosition(coin->getPosition() +
                      engine::Vec2(coin->getContentSize().width * coin->getScaleX() / 2 +
                                       rate->getContentSize().width / 2 + 2 * s,
                                   0));
    infoNode->addChild(rate);

    engine::MenuItemSprite* buy = createButton("Images/Store/bg-buy-price.png");
    buy->setName("btnBuy");
    buy->setScale(s);
    buy->setTag(0);
    buy->setCallback([this](engine::Ref* sender) { buyCallBack(sender); });
    auto* menu = engine::Menu::create(buy);
    menu->setName("menuBuy");
    menu->setPosition(0, -220 * s);
    buy->setPosition(0, 0);
    infoNode->addChild(menu);
    // The button sits at its menu's origin, so this is also the button's centre in `infoNode`
    // coordinates. Labels placed here at z 1 are drawn over it.
    const engine::Vec2 at = menu->getPosition();

    DBUserInfo* user = DBUserInfo::sharedManager();
    // Without user data the level counts as 0. A level equal to the unlock level is enough. A
    // locked product shows no price, but its button stays and `buyCallBack()` answers the press
    // with an alert.
    if ((user ? user->levelid : 0) < productInfo->unlockLevel) {
        engine::Label* locked =
            whiteLabel("Unlocked at\n    level " + std::to_string(productInfo->unlockLevel), 12 * s);
        locked->setName("lblPrice");
        locked->setPosition(at);
        infoNode->addChild(locked, 1);
        return;
    }
    std::vector<std::pair<int, int>> items;
    // The price is a list of "type,amount" items parted by ";": "1,500;2,10" becomes (1, 500) and
    // (2, 10). An item with fewer than two fields is skipped.
    for (const std::string& item : GameApplication::componentSeparatedByString(product->price, ";")) {
        const auto fields = GameApplication::componentSeparatedByString(item, ",");
        if (fields.size() < 2) continue;
        items.emplace_back(db::leadingInt(fields[0]), db::leadingInt(fields[1]));
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const auto [type, amount] = items[i];
        const engine::Vec2 p = items.size() == 1 ? at : engine::Vec2(0, -25.0f * static_cast<float>(i));
        // An amount of zero or less reads "FREE" and gets no resource icon.
        engine::Label* label = whiteLabel(amount <= 0 ? "FREE" : std::to_string(amount), 20 * s);
        label->setName("lblPrice");
        label->setPosition(p);
        infoNode->addChild(label, 1);
        if (amount <= 0) continue;
        auto* icon = engine::Sprite::create("Images/Resources/r-" + std::to_string(type) + ".png");
        if (icon->getContentSize().width > 0) icon->setScale(30 * s / icon->getContentSize().width);
        // Half the text, half the 30 * s icon and a gap of 5 * s: beside a text 40 wide at s = 1,
        // the icon's centre is 20 + 15 + 5 = 40 to the right.
        icon->setPosition(p.x + label->getContentSize().width / 2 + 15 * s + 5 * s, p.y);
        infoNode->addChild(icon, 1);
    }
}

void ProductInfoPanel::loadProduct() {
    const float s = UiMetrics::scale();
    // Removing the earlier figure first means that a repeated call leaves one figure, not two.
    if (productActor) productActor->removeFromParentAndCleanup(true);
    productActor = SpineObject::create(product.get(), SpineObject::getScaleValue(product.get(), 1) * 1.8f);
    if (!productActor) return;
    productActor->setName("productActor");
    addChild(productActor, 1000);
    // The negated horizontal scale mirrors the figure and keeps its size.
    productActor->setScaleX(-productActor->getScaleX());
    productActor->startAnimation(1, true);
    // The figure is a child of the panel, like `infoNode`, so the two positions share one
    // coordinate system and can be added.
    productActor->setPosition(infoNode->getPosition() + engine::Vec2(0, -20 * s));
}

void ProductInfoPanel::loadOtherInfo() {
    const float s = UiMetrics::scale();
    ownershipNode = engine::Node::create();
    ownershipNode->setName("ownershipNode");
    addChild(ownershipNode, 1);
    const int owned = DBMyProduct::numberOfProduct(product->productid);
    const std::string line = (owned > 0 ? "You already have this " : "You don't have this ") + themeWord();
    engine::Label* label = createBattleLabel(line, 26 * s);
    label->setName("lblOwnership");
    label->setDimensions(280 * s, 100 * s);
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setTextColor(engine::Color4B::BLACK);
    const engine::Vec2 at(getContentSize().width / 2 + 235 * s, getContentSize().height / 2 + 30 * s);
    label->setPosition(at);
    ownershipNode->addChild(label);
    // The "Go Now" button exists only for an owned product, since `goNowCallBack()` needs a stored
    // one to lead to.
    if (owned <= 0) return;
    engine::MenuItemSprite* go = createButtonWithLabel("Images/Store/bg-buy-price.png", "Go Now", 16, 1);
    go->setName("btnGoNow");
    go->setScale(s);
    go->setTag(0);
    go->setCallback([this](engine::Ref* sender) { goNowCallBack(sender); });
    auto* menu = engine::Menu::create(go);
    menu->setName("menuGoNow");
    menu->setPosition(0, 0);
    go->setPosition(at - engine::Vec2(0, 80 * s));
    ownershipNode->addChild(menu);
}

void ProductInfoPanel::closeDragonBook() {
    if (DragonBookPanel* book = DragonBookPanel::sharedManager()) book->removeFromParentAndCleanup(true);
}

// The checks run in order of level, resources and nursery slot, and the first that fails ends the
// purchase with the card still open. With an unlock level of 5, level 4 gets the alert and level 5
// goes on.
void ProductInfoPanel::buyCallBack(engine::Ref*) {
    if (product->productid == 0) return;
    DBUserInfo* user = DBUserInfo::sharedManager();
    const int level = user ? user->levelid : 0;
    if (level < productInfo->unlockLevel) {
        AlertView* alert = AlertView::create(
            "Can't Buy???", "Level " + std::to_string(productInfo->unlockLevel) + " Requried", this);
        alert->addButtonWithTitle("OK");
        // The card is the delegate of both its alerts; tag 1 marks the level alert and tag 2 the
        // full nursery.
        alert->alertTag = 1;
        alert->show();
        return;
    }
    if (!DBResources::isResourcesAvailable(productInfo->price, true)) return;
    if (Nursery::getNurseryIndex() == -1) {
        AlertView* alert = AlertView::create("Can't Buy???", "Your nursery is Full.", this);
        alert->addButtonWithTitle("OK");
        alert->alertTag = 2;
        alert->show();
        return;
    }
    // The row outlives this card, which goes first.
    auto row = std::make_shared<DBProduct>(*product);
    // Removal can drop the last reference to the card while this method is still running, so it
    // holds one of its own until the `release()` at the end. No return may be added between the
    // two.
    retain();
    removeFromParentAndCleanup(true);
    closeDragonBook();
    GameApplication* a = app();
    if (a) {
        a->touchMode = 10;
        // Emptied first, so the bought row is the only one waiting. The touch mode and the list
        // are both set before the island is called.
        a->pendingPlacementList.clear();
        a->pendingPlacementList.push_back(row);
        if (a->currentGameNode)
            a->currentGameNode->createNurseryOption();
        else
            engine::log("ProductInfoPanel: no island to take product %d", row->productid);
    }
    release();
}

void ProductInfoPanel::goNowCallBack(engine::Ref*) {
    GameApplication* a = app();
    if (!a || product->productid == 0) return;
    // `dragonProductInfos` and `dragonProducts` are read with the same index, as are
    // `habitatProducts` and `habitatObjects`. The search stops at the first match, so of several
    // dragons of this product the first is used.
    int dragon = -1;
    for (size_t i = 0; i < a->dragonProductInfos.size() && dragon < 0; ++i)
        if (a->dragonProductInfos[i] && a->dragonProductInfos[i]->productid == product->productid)
            dragon = static_cast<int>(i);
    if (dragon < 0 || static_cast<size_t>(dragon) >= a->dragonProducts.size()) return;
    // The dragon's row names its habitat by number. If the match is at index 2 and
    // `dragonProducts[2]` holds "17", the habitat whose `my_productid` is 17 is sought, and its
    // index picks the object.
    const int link = db::leadingInt(a->dragonProducts[static_cast<size_t>(dragon)]->my_product_id);
    int habitat = -1;
    for (size_t j = 0; j < a->habitatProducts.size() && habitat < 0; ++j)
        if (a->habitatProducts[j] && a->habitatProducts[j]->my_productid == link)
            habitat = static_cast<int>(j);
    // No habitat, or no object at that index, leaves the card open and changes nothing.
    if (habitat < 0 || static_cast<size_t>(habitat) >= a->habitatObjects.size()) return;
    Objects* target = a->habitatObjects[static_cast<size_t>(habitat)];
    retain();
    removeFromParentAndCleanup(true);
    closeDragonBook();
    if (target) {
        // Acts as a tap on the habitat: focus first, then the end of a touch. Touch and event are
        // both null, so the handler has neither to read.
        target->setFocus(true);
        target->onTouchEnded(nullptr, nullptr);
    }
    release();
}

void ProductInfoPanel::removeFromParentAndCleanup(bool cleanup) {
    // Every way of closing passes here, so an old selection does not carry over to the next card.
    // `product` is a member of its own and stays usable afterwards.
    if (GameApplication* a = app()) a->selectedObjectIds.clear();
    StorePanel::removeFromParentAndCleanup(cleanup);
}
