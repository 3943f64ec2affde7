/*
 * Loads the dragon sets with the player's progress, pays out sets found complete, and draws them
 * as table cells. `loadData` fills three vectors that share one index, the set's place in the
 * list, and the table callbacks and cell builders look everything up by that index. The table's
 * row height and the cell's drawing both follow the pattern from `getProductCountInCell`, so they
 * have to change together. Both layouts end in `loadSetTexts`, which picks its positions by
 * `isCompact`. A tapped dragon hands its product id on through the application object.
 */
#include "book/DragonCollection.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "book/DragonBookPanel.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/SpareTexts.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

namespace {

// Height of one row of dragons before the interface scale; a normal cell with two rows takes twice
// this.
constexpr float kRowHeight = 140;

std::string bookImage(const std::string& file) {
    return GlobalConstants::StoreDragonBookPath + file;
}

// Anchored at its lower left corner, so the picture starts at the cell's origin and half its
// scaled size is the centre that the cell builders measure from.
engine::Sprite* cornerSprite(const std::string& image) {
    auto* sprite = engine::Sprite::create(image);
    sprite->setScale(UiMetrics::scale());
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    return sprite;
}

// The size as drawn, since the content size does not include the node's scale.
engine::Size scaledSize(const engine::Node* node) {
    return engine::Size(node->getContentSize().width * node->getScaleX(),
                        node->getContentSize().height * node->getScaleY());
}

}  // namespace

DragonCollection::~DragonCollection() = default;

DragonCollection* DragonCollection::create(bool compact) {
    return engine::createWith<DragonCollection>(compact);
}

bool DragonCollection::init(bool compact) {
    if (!StorePanel::init()) return false;
    setName("DragonCollection");
    isCompact = compact;
    // The order matters: this sets the content size that the table takes over, and `loadData` must
    // fill the sets before `loadTableView` reloads the table.
    DragonBookPanel::placeTabContent(this);
    loadData();
    loadTableView();
    return true;
}

void DragonCollection::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
}

// Reads the stored ids in one query and stops at the first set missing from them. It writes
// nothing, so the book can ask before it decides whether to open inside a step.
bool DragonCollection::hasSetWithoutRow() {
    std::unordered_set<int> stored;
    for (int id : db::loadIds(db::userDatabase(), "SELECT collectionid FROM my_collection"))
        stored.insert(id);
    for (const auto& set : DBCollectionInfo::loadAllCollectionInfo())
        if (!stored.count(set->collectionid)) return true;
    return false;
}

// Each pass adds one entry to `myCollections` and one to `collectionProducts`, even for a set
// without any known dragon, so that index i means the same set in all three vectors.
void DragonCollection::loadData() {
    collectionInfos = DBCollectionInfo::loadAllCollectionInfo();
    myCollections.clear();
    collectionProducts.clear();
    for (size_t i = 0; i < collectionInfos.size(); ++i) {
        const DBCollectionInfo& set = *collectionInfos[i];
        std::unique_ptr<DBMyCollection> mine = DBMyCollection::createWithCollectionId(set.collectionid);
        // An id of 0 marks a row that was not found in the database.
        if (mine->my_collectionid == 0) {
            // The set's claim row, made unclaimed on first sight.
            db::runStep([&] {
                mine = DBMyCollection::create();
                setTextsToZero(*mine);
                mine->collectionid = set.collectionid;
                mine->is_claim = 0;
                mine->insertIntoDatabase();
            });
        }
        myCollections.push_back(std::move(mine));
        // Refers to the object on the heap and not to the vector's slot, so it stays valid for the
        // lambdas below when the vector grows.
        DBMyCollection& row = *myCollections.back();

        // Called after the row is pushed, because the count looks there for a set already paid and
        // then returns the full number.
        const int collected = countCollectedProduct(static_cast<int>(i));
        const std::vector<std::string> ids =
            GameApplication::componentSeparatedByString(set.collection_products, ",");
        // A row that was not stored cannot remember the payment: the set waits for the next time.
        // The mark and the reward are one step; a lost one leaves the set unpaid, and shown so.
        if (static_cast<int>(ids.size()) == collected && row.is_claim == 0 && row.my_collectionid != 0) {
            // Pays when every id is owned: a set "5,6,7" with 5 and 7 owned gives 2 against 3 and
            // is left alone. Once `is_claim` is stored as 1, the condition fails at later loads,
            // so the reward is not given twice.
            db::runStep(
                [&] {
                    // Set in memory first because the update writes the row from this object. The
                    // second lambda puts it back to 0 when the step as a whole is lost.
                    row.is_claim = 1;
                    if (row.updateDatabase(row.my_collectionid)) {
                        DBResources::addResource(set.collection_reward);
                    } else {
                        // The update failed, so no reward is added and the cell goes on showing
                        // the set as unpaid.
                        row.is_claim = 0;
                    }
                },
                [&row] { row.is_claim = 0; });
        }

        std::vector<std::unique_ptr<DBProduct>> dragons;
        for (const std::string& id : ids) {
            std::unique_ptr<DBProduct> product = DBProduct::getProductInfo(db::leadingInt(id));
            if (product->productid == 0) {
                engine::log("DragonCollection: set %d names '%s', which is not in the catalogue",
                            set.collectionid, id.c_str());
                // The cells close up over the gap, but the id still counts in the set's total. An
                // unpaid set with such an id therefore stays short of complete.
                continue;
            }
            dragons.push_back(std::move(product));
        }
        collectionProducts.push_back(std::move(dragons));
    }
}

// Counts ids of the set and not copies owned: with ids "5,6,7" and the dragons 5, 5 and 7 owned,
// the result is 2. An index outside the list gives 0.
int DragonCollection::countCollectedProduct(int setIndex) const {
    if (setIndex < 0 || static_cast<size_t>(setIndex) >= collectionInfos.size()) return 0;
    const std::vector<std::string> ids = GameApplication::componentSeparatedByString(
        collectionInfos[static_cast<size_t>(setIndex)]->collection_products, ",");
    // The size is checked as well because `myCollections` is still shorter than `collectionInfos`
    // while `loadData` is filling it.
    if (static_cast<size_t>(setIndex) < myCollections.size() &&
        myCollections[static_cast<size_t>(setIndex)]->is_claim != 0)
        return static_cast<int>(ids.size());
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return 0;
    // The hatched dragons: level 0 copies are not in this list.
    const auto& owned = app->dragonProductInfos;
    int count = 0;
    for (const std::string& id : ids) {
        const int productId = db::leadingInt(id);
        // 0 is no product id, so an entry that yields it cannot match an owned dragon.
        if (productId == 0) continue;
        if (std::any_of(owned.begin(), owned.end(),
                        [productId](const auto& row) { return row && row->productid == productId; }))
            ++count;
    }
    return count;
}

// Seven ids give "4,3", a row of four over a row of three. Counts outside 5 to 8 give a single row
// of up to four. It goes by the ids listed, so an id without a product leaves a row short and does
// not change the pattern.
std::string DragonCollection::getProductCountInCell(int setIndex) const {
    if (setIndex < 0 || static_cast<size_t>(setIndex) >= collectionInfos.size()) return "4";
    const size_t ids = GameApplication::componentSeparatedByString(
                           collectionInfos[static_cast<size_t>(setIndex)]->collection_products, ",")
                           .size();
    switch (ids) {
        case 5:
            return "3,2";
        case 6:
            return "3,3";
        case 7:
            return "4,3";
        case 8:
            return "4,4";
        default:
            return "4";
    }
}

void DragonCollection::loadTableView() {
    const float s = UiMetrics::scale();
    // Centres the table's content by its unscaled width, 780 in the compact layout and 700 in the
    // normal one. At scale 1 the tab is 785 wide, which gives x = 2.5 or 42.5.
    tableView = DragonBookPanel::addTabTable(this, this, this, "collectionTable",
                                             (getContentSize().width - (isCompact ? 780 : 700) * s) / 2);
}

engine::Size DragonCollection::cellSizeForTable(engine::TableView*) {
    return engine::Size(getContentSize().width, kRowHeight * UiMetrics::scale());
}

engine::Size DragonCollection::tableCellSizeForIndex(engine::TableView* table, ssize_t idx) {
    const engine::Size row = cellSizeForTable(table);
    if (isCompact) return row;
    const auto rows =
        GameApplication::componentSeparatedByString(getProductCountInCell(static_cast<int>(idx)), ",");
    // One row height for each part of the pattern: "4,4" has two parts, so at scale 1 the cell is
    // 280 high.
    return engine::Size(row.width, row.height * static_cast<float>(rows.size()));
}

ssize_t DragonCollection::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(collectionInfos.size());
}

engine::TableViewCell* DragonCollection::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    // A reused cell may still hold the nodes of another set, so it is emptied before it is filled
    // again.
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();
    cell->setName("collectionCell-" + std::to_string(idx));
    // An index outside the list gets an empty cell, which protects the unchecked lookups in the
    // two cell builders.
    if (idx < 0 || static_cast<size_t>(idx) >= collectionInfos.size()) return cell;
    if (isCompact)
        loadCompactCell(cell, static_cast<int>(idx));
    else
        loadNormalCell(cell, static_cast<int>(idx));
    return cell;
}

void DragonCollection::loadNormalCell(engine::TableViewCell* cell, int index) {
    const float s = UiMetrics::scale();
    const bool paid = myCollections[static_cast<size_t>(index)]->is_claim != 0;
    const std::vector<std::string> pattern =
        GameApplication::componentSeparatedByString(getProductCountInCell(index), ",");
    // More than one row in the pattern calls for the tall pictures, matching the doubled height
    // from `tableCellSizeForIndex`.
    const bool big = pattern.size() > 1;
    engine::Sprite* background = cornerSprite(
        bookImage(big ? "bg-dragon-collection-cell-big.png" : "bg-dragon-collection-cell-small.png"));
    background->setName("bgCollectionCell");
    cell->addChild(background, 0);
    const engine::Size back = scaledSize(background);
    const float cx = back.width / 2;
    const float cy = back.height / 2;

    // The set's dragons, row by row, as the pattern deals them out.
    const auto& dragons = collectionProducts[static_cast<size_t>(index)];
    // Runs on across the rows: with "4,3" the first row takes dragons 0 to 3 and the second starts
    // at 4.
    size_t next = 0;
    float top = back.height - (big ? 7.5f : 5) * s;
    for (const std::string& part : pattern) {
        // Raised to 0 before the cast, since a negative number would turn into a huge unsigned
        // one.
        const size_t wanted = static_cast<size_t>(std::max(0, db::leadingInt(part)));
        auto* row = engine::Node::create();
        row->setName("collectionRow");
        float x = 0;
        float itemHeight = 0;
        // Also stops when the dragons run out, as a set may have fewer than its pattern asks for.
        for (size_t n = 0; n < wanted && next < dragons.size(); ++n, ++next) {
            engine::Node* item = StorePanel::loadProductForCollection(dragons[next].get());
            // An item without this button is still drawn but gets no callback from here. The tag
            // carries the product id that `buttonClicked` reads.
            if (auto* button = dynamic_cast<ScrollableButton*>(item->getChildByName("btnProductCell"))) {
                button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
                button->setTag(dragons[next]->productid);
            }
            const engine::Size size = scaledSize(item);
            // The gap goes between items and not before the first. Two items 100 wide at scale 1
            // are centred at 50 and 170, and the row is 220 wide.
            if (n > 0) x += 20 * s;
            // The item's picture is centred on its origin.
            item->setPosition(x + size.width / 2, -size.height / 2);
            row->addChild(item);
            x += size.width;
            itemHeight = size.height;
        }
        row->setContentSize(engine::Size(x, itemHeight));
        // Half the row's width is taken off so that rows of different lengths share one centre
        // line, left of the cell's middle and clear of the status frame on the right.
        row->setPosition(cx - 130 * s - x / 2, top);
        cell->addChild(row, 1);
        top -= itemHeight + 5;
    }

    const char* frame = big ? (paid ? "bg-status-big-completed.png" : "bg-status-big.png")
                            : (paid ? "bg-status-small-completed.png" : "bg-status-small.png");
    auto* status = engine::Sprite::create(bookImage(frame));
    status->setName("bgCollectionStatus");
    status->setScale(s);
    status->setPosition(cx + 240 * s, cy);
    cell->addChild(status, 1);

    // Drawn last and at a higher z-order, so the texts and the progress bar lie over the status
    // frame just added.
    loadSetTexts(cell, background, index, 0, "bg-progress-bar-dragon-collection.png",
                 "progress-bar-dragon-collection.png");
}

void DragonCollection::loadCompactCell(engine::TableViewCell* cell, int index) {
    const float s = UiMetrics::scale();
    const bool paid = myCollections[static_cast<size_t>(index)]->is_claim != 0;
    // Here the whole background shows whether the set is paid, as this layout has no separate
    // status frame.
    engine::Sprite* background = cornerSprite(bookImage(paid ? "bg-dragon-collection-info-cell-completed.png"
                                                             : "bg-dragon-collection-info-cell.png"));
    background->setName("bgCollectionCell");
    cell->addChild(background, 0);
    // The texts are enlarged by whole points: at scale 1.5 the offset is floor(7.5) = 7, which
    // makes the title 7 + 27 = 34.
    loadSetTexts(cell, background, index, std::floor(5 * s), "bg-progress-bar-dragon-collection-info.png",
                 "progress-bar-dragon-collection-info.png");
}

void DragonCollection::loadSetTexts(engine::Node* cell, engine::Node* background, int index, float fontOffset,
                                    const std::string& frameImage, const std::string& barImage) {
    const float s = UiMetrics::scale();
    const DBCollectionInfo& set = *collectionInfos[static_cast<size_t>(index)];
    const bool paid = myCollections[static_cast<size_t>(index)]->is_claim != 0;
    // Taken from the same count that decides the payment, so a paid set reads full here too.
    const int collected = countCollectedProduct(index);
    const int total =
        static_cast<int>(GameApplication::componentSeparatedByString(set.collection_products, ",").size());
    const engine::Size back = scaledSize(background);
    const float cx = back.width / 2;
    const float cy = back.height / 2;
    // The normal layout stacks title, progress and reward over the status frame, 40 apart. The
    // compact one sets them side by side at the cell's middle height.
    const engine::Vec2 titleAt =
        isCompact ? engine::Vec2(cx - 250 * s, cy) : engine::Vec2(cx + 240 * s, cy + 40 * s);
    const engine::Vec2 frameAt = isCompact ? engine::Vec2(cx, cy) : engine::Vec2(cx + 240 * s, cy);
    const engine::Vec2 rewardAt =
        isCompact ? engine::Vec2(cx + 230 * s, cy) : engine::Vec2(cx + 230 * s, cy - 40 * s);

    engine::Label* title = StorePanel::createBattleLabel(set.collection_name, fontOffset + 18 * s);
    title->setName("lblCollectionTitle");
    title->setColor(engine::Color3B::WHITE);
    // The title gets half the background less 240: for a background 700 wide at scale 1 that is
    // 110. The lower bound keeps a narrow background from giving a negative width.
    title->setDimensions(std::max(0.0f, back.width / 2 - 240 * s), back.height);
    title->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title->setPosition(titleAt);
    cell->addChild(title, 2);

    // The frame's children stand in its own points; its scale makes them scaled points.
    auto* frame = engine::Sprite::create(bookImage(frameImage));
    frame->setName("bgCollectionProgress");
    frame->setScale(s);
    frame->setPosition(frameAt);
    cell->addChild(frame, 2);
    const engine::Size inner = frame->getContentSize();
    auto* bar = engine::ProgressTimer::create(engine::Sprite::create(bookImage(barImage)));
    bar->setName("barCollection");
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint at the left edge and a change rate along x alone make the bar grow from left to
    // right at full height.
    bar->setMidpoint(engine::Vec2(0, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setPosition(inner.width / 2, inner.height / 2);
    // Three of four dragons give 75. A total of 0 gives an empty bar and avoids the division.
    bar->setPercentage(total > 0 ? static_cast<float>(collected) / static_cast<float>(total) * 100.0f : 0.0f);
    frame->addChild(bar, 1);
    engine::Label* progress =
        StorePanel::createBattleLabel(std::to_string(collected) + "/" + std::to_string(total), 14);
    progress->setName("lblCollectionProgress");
    progress->setColor(engine::Color3B::BLACK);
    progress->setDimensions(inner.width, inner.height);
    progress->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    progress->setPosition(inner.width / 2, inner.height / 2);
    frame->addChild(progress, 2);

    std::string text = "COMPLETED!";
    std::string icon = bookImage("dragon-book-collected.png");
    if (!paid) {
        // The first part of the reward picks the icon and the second is the amount: "2,500" shows
        // "REWARD: 500" with the picture "r-2.png". Without a second part the amount reads 0.
        const std::vector<std::string> item =
            GameApplication::componentSeparatedByString(set.collection_reward, ",");
        const std::string amount = item.size() > 1 ? item[1] : "0";
        text = "REWARD: " + amount;
        icon = GlobalConstants::ResourcesPath + "r-" + item[0] + ".png";
    }
    engine::Label* reward = StorePanel::createBattleLabel(text, fontOffset + 14 * s);
    reward->setName("lblCollectionReward");
    reward->setColor(engine::Color3B::WHITE);
    reward->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    reward->setPosition(rewardAt);
    cell->addChild(reward, 2);
    auto* picture = engine::Sprite::create(icon);
    picture->setName("imgCollectionReward");
    // Scales the picture to 25 wide whatever its own size, with the height in proportion. The test
    // avoids dividing by the zero width of an empty picture.
    if (picture->getContentSize().width > 0) picture->setScale(25 * s / picture->getContentSize().width);
    const float gap = (isCompact ? 2 : 2.5f) * s;
    // Stands right of the text, whose length varies. For a text 100 wide at scale 1 in the normal
    // layout, the picture's centre is 50 + 2.5 + 12.5 = 65 right of the text's centre.
    picture->setPosition(rewardAt.x + reward->getContentSize().width / 2 + gap + 25 * s / 2, rewardAt.y);
    cell->addChild(picture, 2);
}

void DragonCollection::buttonClicked(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    GameApplication* app = GameApplication::sharedApplication();
    if (!button || !app) return;
    // The selection is replaced before the panel is asked for, so the id is in place when the
    // panel loads. Without a HUD the selection still changes but no panel opens.
    app->selectedObjectIds.clear();
    app->selectedObjectIds.push_back(button->getTag());
    if (app->currentHud) app->currentHud->loadStorePanel(106);
}
