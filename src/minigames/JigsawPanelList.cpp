// The full form's dragon side: the current dragon's fighting values left of the board, the list
// of the five puzzle dragons right of it, and the placing of a finished dragon.
#include <cstdlib>

#include "battle/DBFighterAttributes.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "island/GameNode.h"
#include "minigames/JigsawData.h"
#include "minigames/JigsawManager.h"
#include "minigames/JigsawPanel.h"
#include "skeleton/skeleton.h"
#include "ui/ScrollableButton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

std::string jigsawImage(const std::string& file) {
    return GlobalConstants::MiniGameJigsawPath + file;
}

engine::Size scaledSize(const engine::Node* node) {
    return engine::Size(node->getContentSize().width * node->getScaleX(),
                        node->getContentSize().height * node->getScaleY());
}

// The white, bold, black-outlined caption of a list cell.
engine::Label* cellCaption(const std::string& text, float width) {
    const float s = UiMetrics::scale();
    engine::Label* label = StorePanel::createLabelWithBold(text, 30 * s);
    label->enableOutline(engine::Color4B::BLACK, 1);
    label->setDimensions(width, 40 * s);
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    return label;
}

}  // namespace

// Needs the board in place, since the box takes its height from it. The box is a child of the
// panel and carries the scale; the title, flags and power are laid over it as further children of
// the panel, so their sizes are scaled one by one.
void JigsawPanel::loadProductInfo() {
    if (!puzzle || !puzzle->product) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const DBProduct* product = puzzle->product.get();
    // A dragon without an entry here still gets its box, with 0 for all four values and for the
    // power.
    const auto attributes = DBFighterAttributes::getFighterAttributes(product->productid);

    productInfoBox = engine::Sprite::create(jigsawImage("bg-jigsaw-product-info.png"));
    productInfoBox->setName("imgJigsawProductInfo");
    productInfoBox->setScale(s);
    const engine::Size box = scaledSize(productInfoBox);
    productInfoBox->setPosition(win.width / 2 - 300 * s - box.width / 2, board->getPositionY());
    addChild(productInfoBox, 5);
    const engine::Vec2 centre = productInfoBox->getPosition();
    const float top = centre.y + box.height / 2;

    GameApplication* app = GameApplication::sharedApplication();
    // The second line of the title is the app's theme word; "Dragon" is used when there is no app
    // or the word is empty.
    const std::string theme = app && !app->themeWord.empty() ? app->themeWord : "Dragon";
    auto* title = StorePanel::createLabel(product->name + "\n" + theme, 30 * s);
    title->setName("lblJigsawProductName");
    title->setDimensions(box.width, 100 * s);
    title->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title->setPosition(centre.x, top - 40 * s);
    addChild(title, 6);

    // The flags sit below both lines of the title (a name and the creature word), above the value
    // boxes, rather than over the second line.
    engine::Node* flags = StorePanel::loadHabitatFlagWithScale(product, 35 * s);
    flags->setName("jigsawProductFlags");
    // The row is placed by its left edge, so half its width is taken off to centre it: a row 120
    // wide starts 60 left of the box's centre.
    flags->setPosition(centre.x - flags->getContentSize().width / 2, title->getPositionY() - 70 * s);
    addChild(flags, 6);

    const int hp = attributes ? attributes->hp : 0;
    const int attack = attributes ? attributes->attack : 0;
    const int defence = attributes ? attributes->defence : 0;
    const int speed = attributes ? attributes->speed : 0;
    const struct {
        const char* icon;
        int value;
        const char* title;
    } values[] = {{"health-icon.png", hp, "Hp"},
                  {"attack-icon.png", attack, "Attack"},
                  {"defence-icon.png", defence, "Defence"},
                  {"speed-icon.png", speed, "Speed"}};
    // The unscaled size, because the value boxes become children of the info box and take its
    // scale from there.
    const engine::Size own = productInfoBox->getContentSize();
    for (int i = 0; i < 4; ++i) {
        engine::Node* value = loadFighterInfo(values[i].icon, values[i].value, values[i].title);
        const engine::Size cell = value->getContentSize();
        // Two columns and two rows: i % 2 picks the column, i / 2 the row. Hp and Attack stand on
        // top, Defence and Speed below; Speed, i = 3, gets column 1 and row 1.
        value->setPosition(
            own.width / 2 - 12.5f - cell.width + static_cast<float>(i % 2) * (cell.width + 10 * s),
            own.height / 2 - 10 - static_cast<float>(i / 2) * (cell.height + 10 * s));
        productInfoBox->addChild(value, 10);
    }

    // Hit points are not part of the power.
    auto* power = StorePanel::createLabel("PWR: " + std::to_string(attack + speed + defence), 25 * s);
    power->setName("lblJigsawPower");
    power->setDimensions(box.width, 50 * s);
    power->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    power->setPosition(centre.x, centre.y - 150 * s);
    addChild(power, 6);
}

// Makes one value box with icon, number and caption. All sizes are unscaled because the info box
// it goes into is already scaled. The node comes back without a parent, so the caller has to add
// it. Its name is built from the title, for example "jigsawValueHp".
engine::Node* JigsawPanel::loadFighterInfo(const std::string& icon, int value, const std::string& title) {
    auto* node = engine::Node::create();
    node->setName(std::string("jigsawValue") + title);
    auto* back = engine::Sprite::create(GlobalConstants::StoreFeedPanelPath + "product-single-info-box.png");
    const engine::Size size = back->getContentSize();
    node->setContentSize(size);
    back->setPosition(size.width / 2, size.height / 2);
    node->addChild(back);
    auto* picture = engine::Sprite::create(GlobalConstants::StoreFeedPanelPath + icon);
    picture->setScale(0.85f);
    picture->setPosition(size.width / 2, size.height / 2 + 20);
    node->addChild(picture);
    auto* amount = StorePanel::createLabel(std::to_string(value), 16);
    amount->setName("lblValue");
    // Both labels are as large as the whole box and centre their text, so the offsets from the
    // middle alone decide the height: the number at 5 below, the caption at 25 below, the icon at
    // 20 above.
    amount->setDimensions(size.width, size.height);
    amount->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    amount->setPosition(size.width / 2, size.height / 2 - 5);
    node->addChild(amount);
    auto* caption = StorePanel::createLabel(title, 16);
    caption->setDimensions(size.width, size.height);
    caption->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    caption->setPosition(size.width / 2, size.height / 2 - 25);
    node->addChild(caption);
    return node;
}

// Also used when no puzzle is running, so it must not rely on `puzzle` or `board`. The background
// has to be set before loadTableView, which takes the table's size and place from it.
void JigsawPanel::loadProductList() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    listBackground = engine::Sprite::create(jigsawImage("bg-jigsaw-all-product-list.png"));
    listBackground->setName("imgJigsawProductList");
    listBackground->setScale(s);
    const engine::Size size = scaledSize(listBackground);
    // Its lower edge 5 above the window's bottom: 5 below would leave the lowest row of the list
    // partly under the edge.
    listBackground->setPosition(win.width / 2 + 300 * s + size.width / 2 - 20 * s, size.height / 2 + 5 * s);
    addChild(listBackground, 5);
    loadTableView();
}

void JigsawPanel::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size size = scaledSize(listBackground);
    tableView = engine::TableView::create(this, size);
    tableView->setName("jigsawProductTable");
    tableView->setDirection(engine::ScrollView::Direction::Vertical);
    tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    tableView->setDelegate(this);
    const engine::Vec2 at = listBackground->getPosition();
    // The table is placed by its lower left corner and the background by its centre, hence half
    // the size off each way, plus a small inset.
    tableView->setPosition(at.x - size.width / 2 + 5 * s, at.y - size.height / 2 + 2.5f * s);
    addChild(tableView, 15);
    tableView->reloadData();

    // The list opens at the running puzzle. When none runs, it opens at the first one waiting to
    // be placed: with puzzle 0 completed and puzzle 1 revealed, the target is 1.
    int target = JigsawManager::sharedManager()->currentIndex;
    if (target < 0)
        for (int i = 0; i < JigsawManager::kPuzzleCount; ++i) {
            const JigsawData* data = JigsawManager::sharedManager()->puzzle(i);
            if (data && data->status == JigsawData::kRevealed) {
                target = i;
                break;
            }
        }
    // With neither a running nor a waiting puzzle the target is still -1, and the list stays where
    // reloadData left it.
    if (target >= 0) tableView->scrollToCell(target, false);
}

engine::Size JigsawPanel::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size JigsawPanel::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    // The width follows the background and is 0 while there is none. At scale 1 the five cells
    // make a list 1800 high.
    return engine::Size(listBackground ? scaledSize(listBackground).width : 0, 360 * s);
}

ssize_t JigsawPanel::numberOfCellsInTableView(engine::TableView*) {
    return JigsawManager::kPuzzleCount;
}

engine::TableViewCell* JigsawPanel::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A dequeued cell still holds the children of the row it showed before; without this the old
    // button and caption would stay under the new ones. Everything is rebuilt from the puzzle's
    // current status each time.
    cell->removeAllChildrenWithCleanup(true);
    const JigsawManager* manager = JigsawManager::sharedManager();
    const JigsawData* data = manager->puzzle(static_cast<int>(idx));
    if (!data) return cell;
    const float s = UiMetrics::scale();

    ScrollableButton* button =
        StorePanel::createScrollableButton(GlobalConstants::StoreProductListPath + "bg-product-cell.png");
    if (!button) return cell;
    button->setName("btnJigsawDragon-" + std::to_string(idx));
    button->setScale(0.95f);
    const engine::Size size = scaledSize(button);
    button->setPosition(size.width / 2 + 3.5f * s, size.height / 2);
    // The tag is how buttonClicked learns which puzzle was tapped, so it has to be the row's
    // index.
    button->setTag(static_cast<int>(idx));
    button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    cell->addChild(button);

    SpineObject* dragon = nullptr;
    // A puzzle without a product keeps its button and caption but has no dragon, so each later use
    // of `dragon` checks for null.
    if (data->product) {
        // The number at the start of the catalogue's scale text.
        const float scale = 1.5f * static_cast<float>(std::atof(data->product->storeScale.c_str()));
        dragon = SpineObject::create(SpineObject::getFileName(data->product.get(), 1), scale);
        dragon->setName("jigsawDragon");
        const engine::Rect box = dragon->skeleton ? dragon->skeleton->getBoundingBox() : engine::Rect();
        // Moved down by half the height of its bounds: a dragon 200 high is placed at y = -100.
        // Without a skeleton an empty box is used.
        dragon->setPosition(0, -box.size.height / 2);
        button->addChild(dragon);
    }

    const engine::Vec2 captionAt(size.width / 2, 60 * s);
    switch (data->status) {
        case JigsawData::kRevealed: {
            // Only a picture. The tap is taken by the cell's button beneath it, whose callback
            // lets just this status through.
            auto* place = engine::Sprite::create(jigsawImage("btn-place-in-habitat.png"));
            place->setName("imgJigsawPlace");
            place->setScale(s);
            place->setPosition(captionAt);
            cell->addChild(place, 2);
            if (dragon) dragon->startAnimation(1, false);
            break;
        }
        case JigsawData::kCompleted: {
            auto* label = cellCaption("Completed", size.width);
            label->setName("lblJigsawCompleted");
            label->setPosition(captionAt);
            cell->addChild(label, 2);
            if (dragon) dragon->startAnimation(1, true);
            break;
        }
        // Any other status is drawn in shade, whether the puzzle is being played or still waits
        // for its turn.
        default: {
            auto* shade = engine::Sprite::create(jigsawImage("bg-jigsaw-shadow.png"));
            shade->setName("imgJigsawShade");
            shade->setScale(s);
            shade->setPosition(button->getPosition());
            cell->addChild(shade, 1);
            // Only the manager's current puzzle is captioned. When none runs the index is -1 and
            // no row matches.
            if (static_cast<int>(idx) == manager->currentIndex) {
                auto* label = cellCaption("Running", size.width);
                label->setName("lblJigsawRunning");
                label->setPosition(captionAt);
                cell->addChild(label, 2);
            }
            if (dragon) dragon->startAnimation(1, false);
            break;
        }
    }
    return cell;
}

void JigsawPanel::buttonClicked(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int index = button->getTag();
    JigsawData* data = JigsawManager::sharedManager()->puzzle(index);
    // Every row has a button, but only a revealed dragon can be placed; taps on the others end
    // here.
    if (!data || data->status != JigsawData::kRevealed) return;
    // Tested before anything is closed, so with a full nursery the panel stays open behind the
    // notice and the dragon keeps waiting in the list.
    if (Nursery::getNurseryIndex() == -1) {
        AlertView* alert = AlertView::create("Can't place???", "Your nursery is Full.", this);
        alert->addButtonWithTitle("OK");
        alert->alertTag = kNurseryFullAlertTag;
        alert->show();
        return;
    }
    GameApplication* app = GameApplication::sharedApplication();
    GameNode* island = app ? app->currentGameNode : nullptr;
    // The last check before the panel goes: without an island to place the dragon on, or without a
    // product, the panel stays as it is.
    if (!island || !data->product) return;
    std::shared_ptr<DBProduct> product = DBProduct::getProductInfo(data->product->productid);
    // The removal may drop the last reference while the panel's own button callback is still
    // running. This holds the panel until the autorelease at the end, so the two calls belong
    // together.
    retain();
    removeFromParentAndCleanup(true);
    app->touchMode = 10;
    // Emptied first, so that the dragon from this puzzle is the only one pending when the island
    // starts the placement.
    app->pendingPlacementList.clear();
    app->pendingPlacementList.push_back(std::move(product));
    // Comes last, after the panel is gone and the pending list is filled. The index goes along so
    // the island knows which puzzle the dragon belongs to; this method itself does not change the
    // puzzle's status.
    island->createObjectFromJigsaw(index);
    autorelease();
}

void JigsawPanel::loadFinishPlaceInHabitat() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    // The hint fills what the list leaves free, so loadProductList has to run first. At scale 1, a
    // window 1000 wide and a list 260 wide give a text area of 740, centred at 740 / 2 - 20 = 350.
    const float listWidth = listBackground ? scaledSize(listBackground).width : 0;
    auto* hint =
        StorePanel::createLabelWithBold("All Pieces Has been colected\nPlace Product in habitat", 40 * s);
    hint->setName("lblJigsawPlaceHint");
    hint->enableOutline(engine::Color4B::BLACK, 1);
    hint->setDimensions(win.width - listWidth, win.height);
    hint->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    hint->setPosition((win.width - listWidth) / 2 - 20 * s, win.height / 2);
    addChild(hint, 6);
}
