/*
 * Sells the packs of the timed offer as a row of cards, each turning through the things its pack
 * contains. loadProductView reads packUnits, builds the cards and fills viewItems, where index i
 * belongs to card i. From then on a 1.5 second timer refreshes the countdown and lets
 * setCellForIndex show one card's next item, with nextItem keeping each card's place. A tap starts
 * the purchase through the controller, which calls provideContent once it is paid; the panel then
 * closes and parks the reward for the chest.
 */
#include "store/InAppPack2.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "store/InAppCollection.h"
#include "store/InAppController.h"
#include "store/InAppPack.h"
#include "store/InAppPurchasePanel.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

namespace {

std::string image(const std::string& name) {
    return GlobalConstants::InAppPurchaseInAppPack2Path + name;
}

std::string resourceIcon(int type) {
    return GlobalConstants::ResourcesPath + "r-" + std::to_string(type) + ".png";
}

const char* itemPicture(int type) {
    switch (type) {
        case 2:
            return "bg-cell-bucks.png";
        case 3:
            return "bg-cell-foods.png";
        default:
            return "bg-cell-coins.png";
    }
}

// An offer that ran out while the panel stays open reads 0s.
std::string timeLeftText() {
    return StorePanel::convertTimeToString(std::max(0, InAppPack2::packOfferSecondsLeft()));
}

float shownWidth(const engine::Node* node) {
    return node->getContentSize().width * node->getScaleX();
}

}  // namespace

InAppPack2* InAppPack2::create() {
    return engine::createWith<InAppPack2>();
}

int InAppPack2::packOfferSecondsLeft() {
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    // Without a score bar the offer counts as having no time left.
    return bar ? bar->inAppPack2TimeLeft : 0;
}

bool InAppPack2::init() {
    if (!StorePanel::initWithSmallWindow()) return false;
    setName("InAppPack2");
    loadSmallBackground(image("bg-inapp-pack-2.png"));
    loadInAppUnitData();
    loadProductView();
    loadScrollCrossButton();
    // Its picture goes by the name of every panel's close button.
    if (scrollCrossButton) scrollCrossButton->getSprite()->setName("btnCross");
    if (scrollCrossButton && background) {
        const float s = UiMetrics::scale();
        const engine::Size back = background->getContentSize() * background->getScale();
        // Measured from the background's centre with its drawn size: at s = 1, a background of 800
        // by 600 centred on (500, 400) puts the button at (855, 635).
        scrollCrossButton->setPosition(background->getPosition().x + back.width / 2 - 45 * s,
                                       background->getPosition().y + back.height / 2 - 65 * s);
    }
    Goal::checkGoalCompletion(210, "0", 1);
    return true;
}

void InAppPack2::removeFromParentAndCleanup(bool cleanup) {
    // Stops the timer even when cleanup is false. The panel can live on off screen as the
    // controller's delegate, and changeProductView must not keep running there.
    unscheduleAllCallbacks();
    StorePanel::removeFromParentAndCleanup(cleanup);
}

void InAppPack2::loadInAppUnitData() {
    packUnits = InAppUnit::dragonPackUnits();
}

void InAppPack2::loadProductView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* cards = engine::Node::create();
    cards->setName("packCards");
    addChild(cards, 3);
    viewItems.clear();
    const int count = std::min(static_cast<int>(packUnits.size()), kCards);
    for (int i = 0; i < count; ++i) {
        const InAppUnit& unit = packUnits[static_cast<size_t>(i)];
        auto* card = engine::Node::create();
        card->setName("packCard-" + std::to_string(i));
        cards->addChild(card);
        // The cards start at different places in their lists, card 1 at its second item, so
        // similar packs do not open on the same kind of item. A start past the end wraps to 0 in
        // setCellForIndex.
        nextItem[i] = i;

        ScrollableButton* button = StorePanel::createScrollableButton(image("bg-cell.png"));
        button->setName("btnPackCard");
        button->setTag(i);
        button->setCallback([this](engine::Ref* sender) { productViewCallBack(sender); });
        button->setPosition(0, 0);
        card->addChild(button, 0);
        const float w = button->getContentSize().width;
        const float h = button->getContentSize().height;
        // The first card lies one card width left of the middle, so three cards come out centred:
        // a width of 200 in a window 1000 wide gives 300, 500 and 700.
        card->setPosition(win.width / 2 - w + w * static_cast<float>(i), win.height / 2 - 30 * s);

        std::vector<engine::RefPtr<ProductViewCell>> items;
        for (const std::string& text : GameApplication::componentSeparatedByString(unit.reward, ";")) {
            const auto parts = GameApplication::componentSeparatedByString(text, ",");
            // An entry with no amount, or one of 0 or less, gets no item: "1,500;2,0;3,20" leaves
            // 500 of type 1 and 20 of type 3.
            if (parts.size() < 2 || std::atoi(parts[1].c_str()) <= 0) continue;
            ProductViewCell* item = ProductViewCell::create();
            item->resourceType = std::atoi(parts[0].c_str());
            item->amountText = parts[1];
            item->image = image(itemPicture(item->resourceType));
            items.emplace_back(item);
        }
        const int dragon = std::atoi(unit.freeProductId.c_str());
        if (dragon > 0) {
            ProductViewCell* item = ProductViewCell::create();
            // -1 marks the free product, which shows a name in place of an amount, or its id when
            // the database has no such product. It follows the resources in the card's turn.
            item->resourceType = -1;
            item->image = image("bg-cell-" + unit.freeProductId + ".png");
            std::unique_ptr<DBProduct> product = DBProduct::getProductInfo(dragon);
            item->amountText = product ? product->name : unit.freeProductId;
            items.emplace_back(item);
        }
        // Pushed even when empty, so that viewItems stays in step with the card index. It must
        // also come before setCellForIndex(i) below, which looks the card up here.
        viewItems.push_back(std::move(items));

        // This picture, the empty amount and the icon of type 1 are starting values that
        // setCellForIndex(i) replaces or hides at the end of this pass; a card without items keeps
        // them.
        cardPicture[i] = engine::Sprite::create(image("bg-cell-coins.png"));
        cardPicture[i]->setName("imgPackPicture");
        cardPicture[i]->setScale(s);
        cardPicture[i]->setPosition(-10 * s, 0);
        card->addChild(cardPicture[i], 1);

        cardAmountBack[i] = engine::Sprite::create(image("bg-amount.png"));
        cardAmountBack[i]->setScale(s);
        cardAmountBack[i]->setPosition(0, 150 * s);
        card->addChild(cardAmountBack[i], 2);
        cardAmount[i] = StorePanel::createLabelForGoal("", 20 * s);
        cardAmount[i]->setName("lblPackAmount");
        cardAmount[i]->setColor(engine::Color3B::BLACK);
        cardAmount[i]->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        cardAmount[i]->setPosition(cardAmountBack[i]->getPosition());
        card->addChild(cardAmount[i], 3);

        cardIcon[i] = engine::Sprite::create(resourceIcon(1));
        cardIcon[i]->setName("imgPackIcon");
        // Worked out once: setCellForIndex changes the icon's texture and position but not its
        // scale, so the other icons use the factor found for r-1.png.
        cardIcon[i]->setScale(25 * s / cardIcon[i]->getContentSize().width);
        cardIcon[i]->setPosition(cardAmountBack[i]->getPosition().x - shownWidth(cardAmount[i]) / 2 - 20 * s,
                                 cardAmountBack[i]->getPosition().y);
        card->addChild(cardIcon[i], 3);

        auto* timePlate = engine::Sprite::create(image("bg-time-left.png"));
        timePlate->setScale(s);
        timePlate->setPosition(0, h / 2 - 20 * s);
        card->addChild(timePlate, 2);
        cardTime[i] = StorePanel::createLabelForGoal(timeLeftText(), 20 * s);
        cardTime[i]->setName("lblPackTime");
        cardTime[i]->setColor(engine::Color3B::BLACK);
        cardTime[i]->setDimensions(timePlate->getContentSize().width * s,
                                   timePlate->getContentSize().height * s);
        cardTime[i]->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        cardTime[i]->setPosition(timePlate->getPosition());
        card->addChild(cardTime[i], 3);

        // Only a picture; the tap callback belongs to the btnPackCard button beneath it.
        auto* buy = engine::Sprite::create(image("btn-buy-" + unit.freeProductId + ".png"));
        buy->setName("imgPackBuy");
        buy->setScale(s);
        buy->setPosition(0, -130 * s);
        card->addChild(buy, 2);

        setCellForIndex(i);
    }
    schedule([this](float dt) { changeProductView(dt); }, 1.5f, "changeProductView");
}

void InAppPack2::setCellForIndex(int card) {
    if (card < 0 || static_cast<size_t>(card) >= viewItems.size() ||
        viewItems[static_cast<size_t>(card)].empty())
        return;
    const auto& items = viewItems[static_cast<size_t>(card)];
    int k = nextItem[card];
    // Wraps a finished list. With two items, a stored 1 shows the second and stores 2; the next
    // call finds 2 out of range, shows the first and stores 1.
    if (k < 0 || static_cast<size_t>(k) >= items.size()) k = 0;
    const ProductViewCell& item = *items[static_cast<size_t>(k)];
    cardPicture[card]->setTexture(item.image);
    cardAmount[card]->setString(item.amountText);
    if (item.resourceType == -1) {
        cardIcon[card]->setVisible(false);
    } else {
        const float s = UiMetrics::scale();
        cardIcon[card]->setVisible(true);
        cardIcon[card]->setTexture(resourceIcon(item.resourceType));
        // Has to follow setString, since the new text changes the label's width: at s = 1 an
        // amount 60 wide puts the icon's centre 30 + 20 = 50 left of the plate's centre.
        cardIcon[card]->setPosition(
            cardAmountBack[card]->getPosition().x - shownWidth(cardAmount[card]) / 2 - 20 * s,
            cardAmountBack[card]->getPosition().y);
    }
    nextItem[card] = k + 1;
}

void InAppPack2::changeProductView(float) {
    const std::string left = timeLeftText();
    for (size_t i = 0; i < viewItems.size(); ++i)
        if (cardTime[i]) cardTime[i]->setString(left);
    // Keeps the remainder below from dividing by zero. One random card moves on per tick and the
    // others keep their item; the same card may come up twice running.
    if (viewItems.empty()) return;
    setCellForIndex(static_cast<int>(engine::arc4random() % viewItems.size()));
}

void InAppPack2::productViewCallBack(engine::Ref* sender) {
    // The tag given to the button in loadProductView leads back to its unit, whose place in
    // packUnits is sent along: the third card becomes "pack2,2".
    const InAppUnit* unit = InAppPurchasePanel::unitOfButton(packUnits, sender);
    if (unit && unit->kind == InAppUnit::kRealMoney)
        InAppController::sharedManager()->startPackPurchase(
            this, unit->productId, "pack2," + std::to_string(static_cast<int>(unit - packUnits.data())));
}

void InAppPack2::provideContent(const std::string& productId) {
    removeFromParentAndCleanup(true);
    const InAppUnit* unit = nullptr;
    // Searches the units this panel was built with, not the whole catalogue. The loop runs to the
    // end, so of two units with the same product id the later one would be taken.
    for (const InAppUnit& candidate : packUnits)
        if (candidate.productId == productId) unit = &candidate;
    if (!unit) {
        engine::log("InApp: purchase %s not credited (not a pack of this offer)", productId.c_str());
        return;
    }
    std::string reward = unit->reward;
    if (unit->freeProductId != "0") reward += ";-1," + unit->freeProductId;
    // Passes true where InAppPack passes false to keep the first-purchase doubling open; the cards
    // here show no "2x" badge either. If the credits are not stored, the chest is not opened.
    if (!InAppController::sharedManager()->creditPurchase([&] { InAppCollection::parkReward(reward, true); }))
        return;
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->currentHud) app->currentHud->loadStorePanel(602);
}

void InAppPack2::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    packTable = engine::TableView::create(this, engine::Size(680 * s, 350 * s));
    packTable->getContainer()->setName("packTable");
    packTable->setDirection(engine::ScrollView::Direction::Horizontal);
    packTable->setDelegate(this);
    // Taking half of the 680 * s width off the middle centres the table. Its height equals that of
    // a cell, and at 200 * s per cell about 3.4 cells fit in view.
    packTable->setPosition(win.width / 2 - 340 * s, win.height / 2 - 200 * s);
    addChild(packTable, 15);
    packTable->reloadData();
}

engine::Size InAppPack2::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size InAppPack2::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(200 * s, 350 * s);
}

ssize_t InAppPack2::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(packUnits.size());
}

engine::TableViewCell* InAppPack2::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    // The false keeps the "2x" badge off these cells, whatever the first-purchase flag says.
    return InAppPack::packCell(table, idx, packUnits, false,
                               [this](engine::Ref* sender) { buttonClicked(sender); });
}
