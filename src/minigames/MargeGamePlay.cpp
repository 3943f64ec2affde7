/*
 * Runs the merge board on screen: it turns the manager's page list into item nodes, drops boxes on
 * a timer, merges two items that collide and slides between pages. A new item goes through
 * newItem, which stores its row, and then loadMargeProduct, which shows it, leaves it out or turns
 * the page. A page change runs from loadNewPage through a slide to loadAll, and pageChanging holds
 * back drops, merges and page buttons in between. The open board is reached through one static
 * pointer, set in init and cleared at the close or in the destructor.
 */
#include "minigames/MargeGamePlay.h"

#include <algorithm>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "minigames/MargeCoinClock.h"
#include "minigames/MargeManager.h"
#include "minigames/MargePopups.h"
#include "minigames/MargeProduct.h"
#include "minigames/MargeProductList.h"
#include "ui/TouchHandlers.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {

const char* const kFirstTimeKey = "isMargeFirstTime";
// Both are passed as the arrival, where a merge passes a real board position: the first for items
// that come with their page, the second for new boxes.
const engine::Vec2 kShownWithPage(-1, -1);
const engine::Vec2 kDropsIn(0, 0);

// The flag is set before the callback is registered, and the callback itself calls openBoard, so a
// nested call finds it set and only clears the pointer.
MargeGamePlay*& openBoard() {
    static MargeGamePlay* board = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("MargeGamePlay", [] { openBoard() = nullptr; });
    }
    return board;
}

std::string margeImage(const std::string& file) {
    return GlobalConstants::MiniGameMargePath + file;
}

MargeManager* manager() {
    return MargeManager::sharedManager();
}

// The content size leaves out the node's own scale, so layout sums need this product; a parent's
// scale is not counted.
float scaledWidth(const engine::Node* node) {
    return node->getScaleX() * node->getContentSize().width;
}

float scaledHeight(const engine::Node* node) {
    return node->getScaleY() * node->getContentSize().height;
}

}  // namespace

// Clears the pointer only while it still names this board, so a board destroyed late cannot wipe
// out the entry of a newer one.
MargeGamePlay::~MargeGamePlay() {
    if (openBoard() == this) openBoard() = nullptr;
}

MargeGamePlay* MargeGamePlay::create() {
    return engine::createWith<MargeGamePlay>();
}

MargeGamePlay* MargeGamePlay::sharedManager() {
    return openBoard();
}

// The twelve pictures repeat: page 0 shows number 1, page 11 number 12 and page 12 number 1 again.
std::string MargeGamePlay::backgroundForPage(int page) {
    return GlobalConstants::MiniGameMargeBackgroundPath + "bg-dragon-marge-" + std::to_string(page % 12 + 1) +
           ".png";
}

bool MargeGamePlay::init() {
    if (!initWithCustomContentSize()) return false;
    setName("MargeGamePlay");
    setContentSize(UiMetrics::winSize());
    openBoard() = this;
    claimed = false;
    specialFlag = false;
    items.clear();
    // coinClock() dereferences this pointer unchecked, so the clock has to exist before
    // loadOldDragon creates the first items.
    coinClock_ = std::make_unique<MargeCoinClock>(this, MargeProduct::kCoinInterval);

    loadBackGround(backgroundForPage(manager()->currentPage));
    loadCrossButton();
    setTouchEnable();

    loadOldDragon();
    schedule([this](float dt) { loadDragon(dt); }, kDropInterval, "loadDragon");
    loadSpecialBoxHud();
    loadProductListHud();
    setNextPriviousPage();
    loadScoreBar();
    engine::log("Marge: board page %d with %zu items", manager()->currentPage, items.size());
    loadOfflineEarning();
    return true;
}

void MargeGamePlay::setTouchEnable() {
    UiTouch::listen(this, true, &MargeGamePlay::onBoardTouchBegan, &MargeGamePlay::onBoardTouchMoved,
                    &MargeGamePlay::onBoardTouchEnded, &MargeGamePlay::onBoardTouchCancelled);
}

// Returning true keeps the touch with the board, so that its end is reported too and clears the
// claim again.
bool MargeGamePlay::onBoardTouchBegan(engine::Touch*, engine::Event*) {
    claimed = false;
    return true;
}

void MargeGamePlay::onBoardTouchMoved(engine::Touch*, engine::Event*) {}

void MargeGamePlay::onBoardTouchEnded(engine::Touch*, engine::Event*) {
    claimed = false;
}

void MargeGamePlay::onBoardTouchCancelled(engine::Touch*, engine::Event*) {}

// Runs at the opening and again after each slide, from loadAll. The stored first-time key keeps
// the two gift boxes from being given a second time.
void MargeGamePlay::loadOldDragon() {
    for (size_t i = 0; i < manager()->pageList.size(); ++i)
        loadMargeProduct(static_cast<int>(i), kShownWithPage);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (settings->getBoolForKey(kFirstTimeKey, false)) return;
    // The first opening's two boxes and the mark that they were given, together.
    db::runStep([&] {
        db::StepSettings::setBoolForKey(kFirstTimeKey, true);
        newItem(0, kDropsIn);
        newItem(0, kDropsIn);
    });
    settings->flush();
}

// Relies on a successful creation adding its entry at the end of the page list: with 5 entries
// afterwards, index 4 is the new one. If no row could be created, nothing is shown.
void MargeGamePlay::newItem(int level, engine::Vec2 arrival) {
    if (!MargeProductData::createMargeProductDataInDatabase(level)) return;
    loadMargeProduct(static_cast<int>(manager()->pageList.size()) - 1, arrival);
}

void MargeGamePlay::loadDragon(float) {
    // While a page slides in, its items are not shown yet; the next tick drops.
    if (pageChanging) return;
    // The comparison is "more than", so a page with exactly 20 items still gets a box and grows to
    // 21, and only then do the drops pause.
    if (manager()->currentPage != 0 || static_cast<int>(items.size()) > kMaxItemsForDrop) return;
    // The lowest random bit picks the level, so 0 and 1 are equally likely.
    newItem(static_cast<int>(engine::arc4random() & 1u), kDropsIn);
}

// The index is a place in the manager's page list, and the item made here keeps it to find its
// data. An index outside the list is ignored.
void MargeGamePlay::loadMargeProduct(int index, engine::Vec2 arrival) {
    auto& list = manager()->pageList;
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    const int page = MargeManager::pageIndexForProductIndex(list[index]->row->product_index);
    if (page > manager()->currentPage) {
        // No item is made here: loadNewPage has the manager load that page's list, and loadAll
        // creates the items from it after the slide.
        loadNewPage(page);
        return;
    }
    if (page < manager()->currentPage) {
        // Only the list entry goes, not the stored row. For an entry just added at the end, the
        // erase shifts no other, so the indexes held by the shown items stay right.
        list.erase(list.begin() + index);
        return;
    }
    // The page that is sliding in shows all of its list when it arrives.
    if (pageChanging) return;
    MargeProduct* item = MargeProduct::create(index, arrival);
    if (!item) return;
    addChild(item, 3);
    items.push_back(item);
}

// The old items go first because their indexes point into the page list that is replaced further
// down.
void MargeGamePlay::loadNewPage(int page) {
    for (MargeProduct* item : items)
        item->removeMargeProductFromPlay();
    items.clear();
    // Removing the node with cleanup also ends its running slide, so the loadAll of the replaced
    // page change does not fire.
    if (incomingBackground) {
        // A page change that arrives during a slide takes its place.
        incomingBackground->removeFromParentAndCleanup(true);
        incomingBackground = nullptr;
    }
    const engine::Size size = getContentSize();
    const engine::Size win = UiMetrics::winSize();
    // Must be worked out before the manager loads the page, since that overwrites currentPage and
    // the direction would be lost. On a board 1000 wide, going back starts at x = -1500 and going
    // forward at x = 1500.
    const engine::Vec2 start(page < manager()->currentPage ? -1.5f * size.width : 1.5f * size.width,
                             0.5f * size.height);
    manager()->loadMargeProductData(page);
    pageChanging = true;

    incomingBackground = engine::Sprite::create(backgroundForPage(page));
    // The scale comes from the picture now shown, or from the incoming one when there is none yet.
    // Width and height are stretched separately to fill the window: a 640 by 360 picture in a 1280
    // by 900 window is scaled by 2 and 2.5.
    const engine::Size over =
        background ? background->getContentSize() : incomingBackground->getContentSize();
    incomingBackground->setScale(win.width / over.width, win.height / over.height);
    incomingBackground->setPosition(start);
    addChild(incomingBackground, 0);
    // The move takes 1 second and the pause 0.25, so loadAll runs about 1.25 seconds after the
    // start, and until then pageChanging stays set.
    incomingBackground->runAction(engine::Sequence::create(
        engine::MoveTo::create(1, engine::Vec2(size.width / 2, size.height / 2)),
        engine::DelayTime::create(0.25f), engine::CallFunc::create([this] { loadAll(); })));
    engine::log("Marge: page %d", page);
}

void MargeGamePlay::loadAll() {
    if (background && GameApplication::isContainObject(this, background))
        background->removeFromParentAndCleanup(true);
    background = incomingBackground;
    incomingBackground = nullptr;
    // Has to be cleared before loadOldDragon, because loadMargeProduct creates no items while it
    // is set and the page would arrive empty.
    pageChanging = false;
    loadOldDragon();
    // Brings back the buttons that nextPriviousCallBack hid, now judged by the new page.
    applyPageButtonRule();
}

void MargeGamePlay::setNextPriviousPage() {
    // The page count depends on the highest level reached, so it is brought up to date before the
    // rule at the end reads it.
    manager()->setTotalPage();
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    previousButton = createButton(margeImage("btn-privious.png"));
    previousButton->setScale(s);
    previousButton->setTag(1);
    previousButton->setName("btnPreviousPage");
    previousButton->setCallback([this](engine::Ref* sender) { nextPriviousCallBack(sender); });
    nextButton = createButton(margeImage("btn-next.png"));
    nextButton->setScale(s);
    nextButton->setTag(2);
    nextButton->setName("btnNextPage");
    nextButton->setCallback([this](engine::Ref* sender) { nextPriviousCallBack(sender); });
    auto* menu = engine::Menu::create(previousButton, nextButton);
    // With the menu at the origin, the button positions below are board coordinates. At scale 1 an
    // 80 wide button gets its centre at x = 50, which leaves a gap of 10 to the edge.
    menu->setPosition(0, 0);
    previousButton->setPosition(scaledWidth(previousButton) / 2 + 10 * s,
                                scaledHeight(previousButton) / 2 + 10 * s);
    nextButton->setPosition(win.width - scaledWidth(nextButton) / 2 - 10 * s,
                            scaledHeight(nextButton) / 2 + 10 * s);
    addChild(menu, 1);
    applyPageButtonRule();
}

void MargeGamePlay::setNextPriviousButton() {
    applyPageButtonRule();
}

// With 3 pages, page 0 shows only next, page 1 both and page 2 only previous; a single page shows
// neither. Calls that come before the buttons exist do nothing.
void MargeGamePlay::applyPageButtonRule() {
    if (!previousButton || !nextButton) return;
    const int pages = manager()->totalPage;
    const int page = manager()->currentPage;
    if (pages <= 1) {
        previousButton->setVisible(false);
        nextButton->setVisible(false);
        return;
    }
    previousButton->setVisible(page != 0);
    nextButton->setVisible(page < pages - 1);
}

void MargeGamePlay::nextPriviousCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || pageChanging) return;
    // Tag 2 is the next button; any other tag goes one page back.
    const int page = manager()->currentPage + (button->getTag() == 2 ? 1 : -1);
    if (page < 0 || page >= manager()->totalPage || page == manager()->currentPage) return;
    // Both stay hidden during the slide, until loadAll applies the rule again.
    previousButton->setVisible(false);
    nextButton->setVisible(false);
    loadNewPage(page);
}

void MargeGamePlay::loadSpecialBoxHud() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    specialBoxButton = createButton(GlobalConstants::MiniGameMargeSpecialBoxPath + "btn-special-box-hud.png");
    specialBoxButton->setScale(s);
    specialBoxButton->setTag(0);
    specialBoxButton->setName("btnSpecialBox");
    specialBoxButton->setCallback([this](engine::Ref* sender) { specialBoxCallBack(sender); });
    auto* menu = engine::Menu::create(specialBoxButton);
    menu->setPosition(0, 0);
    specialBoxButton->setPosition(win.width - scaledWidth(specialBoxButton) / 2 - 5 * s, win.height / 2);
    addChild(menu, 1);
    // The button starts hidden and this call starts the check timer, so even a player far along
    // sees it only after the first 90 seconds.
    hideSpecialBoxButton();
}

// Hiding also arms the next check. Together with showSpecialBoxButton this forms a loop that
// repeats every 90 seconds until the level is high enough, and it stops once the button is shown.
void MargeGamePlay::hideSpecialBoxButton() {
    if (specialBoxButton) specialBoxButton->setVisible(false);
    scheduleOnce([this](float dt) { showSpecialBoxButton(dt); }, kSpecialBoxCheckInterval, "specialBoxCheck");
}

void MargeGamePlay::showSpecialBoxButton(float) {
    if (MargeManager::getMaxUnlockProductIndex() >= kSpecialBoxFromLevel) {
        if (specialBoxButton) specialBoxButton->setVisible(true);
        return;
    }
    hideSpecialBoxButton();
}

void MargeGamePlay::specialBoxCallBack(engine::Ref*) {
    engine::Node* hud = UiHooks::hudNodeOrScene("MargeGamePlay");
    if (!hud) return;
    if (MargeSpecialBox* popup = MargeSpecialBox::create()) hud->addChild(popup, 3);
}

// The box is two levels below the highest reached: with 6 reached it is level 4. Hiding the button
// first starts a new wait of 90 seconds before the next box.
void MargeGamePlay::loadSpecialBox() {
    hideSpecialBoxButton();
    // The flag is up only while newItem runs, so it marks this one creation and no later drop.
    specialFlag = true;
    newItem(MargeManager::getMaxUnlockProductIndex() - 2, kDropsIn);
    specialFlag = false;
}

void MargeGamePlay::loadProductListHud() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* button = createButton(GlobalConstants::MiniGameMargeProductListPath + "btn-product-list-hud.png");
    button->setScale(s);
    button->setTag(0);
    button->setName("btnMargeShop");
    button->setCallback([this](engine::Ref* sender) { productListCallBack(sender); });
    auto* menu = engine::Menu::create(button);
    menu->setPosition(0, 0);
    button->setPosition(win.width / 2, scaledHeight(button) / 2 + 10 * s);
    addChild(menu, 1);
}

void MargeGamePlay::productListCallBack(engine::Ref*) {
    engine::Node* hud = UiHooks::hudNodeOrScene("MargeGamePlay");
    if (!hud) return;
    if (MargeProductList* shop = MargeProductList::create()) hud->addChild(shop, 3);
}

// No price is taken here; this only stores and shows the item.
void MargeGamePlay::loadFromProductList(int level) {
    newItem(level, kDropsIn);
}

void MargeGamePlay::loadScoreBar() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    coinCounter = createResourceNode(1);
    coinCounter->setName("margeCoinCounter");
    coinCounter->setPosition(win.width / 2, win.height - scaledHeight(coinCounter) / 2 - 24 * s);
    addChild(coinCounter, 1);
    // The label and the icon are looked up by name inside the counter; a missing label is
    // tolerated, and the amount is then only kept in coinAmount.
    coinLabel = dynamic_cast<engine::Label*>(coinCounter->getChildByName("lblAmountResource"));
    coinIcon = coinCounter->getChildByName("imgResource");
    if (coinLabel) setFontSize(coinLabel, 25 * s);
    updateScoreBar();
}

void MargeGamePlay::updateScoreBar() {
    coinAmount = DBResources::amountOfResource(1);
    if (coinLabel) coinLabel->setString(std::to_string(coinAmount));
}

// Merges the released item with the first one in items that it collides with; further overlaps are
// left alone. The new level comes from the released item only, so isCollidWithOthers must accept
// nothing but an equal level.
void MargeGamePlay::setCollidWithOthers(MargeProduct* item) {
    if (!item || pageChanging) return;
    MargeProduct* other = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        // Skips the item itself by taking its index for its place in items, which relies on both
        // being in the same order.
        if (static_cast<int>(i) == item->index) continue;
        if (item->isCollidWithOthers(items[i])) {
            other = items[i];
            break;
        }
    }
    if (!other) return;
    MargeProductData* entry = item->data();
    if (!entry) return;
    // Level and position are read before the step, since the removals inside it take the item and
    // its data away.
    const int level = entry->row->product_index;
    const int newLevel = getNextProductIndex(level);
    const engine::Vec2 at = item->getPosition();
    engine::log("Marge: merge level %d into %d", level, newLevel);
    // Both removals, the new row and a first-reached level's open state, the level and its
    // popup's gems owed are stored together.
    db::runStep([&] {
        // The extra references keep both items alive until both removals are done, even if a
        // removal drops the last other one.
        item->retain();
        other->retain();
        item->removeMargeProduct();
        other->removeMargeProduct();
        other->release();
        item->release();
        // If the new level belongs to a later page, this call also turns the board to that page.
        newItem(newLevel, at);
    });
}

void MargeGamePlay::loadOfflineEarning() {
    // Has to be asked before sharedManager, which makes a popup when there is none. Only a popup
    // that was there already needs its earnings counted anew.
    const bool existed = MargeOfflineEarning::currentPopup() != nullptr;
    MargeOfflineEarning* popup = MargeOfflineEarning::sharedManager();
    if (!popup) return;
    if (existed) popup->updateOffineEarning();
    if (!GameApplication::isContainObject(this, popup)) {
        // A node can have only one parent, so a popup left under another one is detached before it
        // is added here.
        if (popup->getParent()) popup->removeFromParent();
        addChild(popup, 100000);
    }
    // Nothing was earned, so the popup is taken away again at once.
    if (popup->total == 0) popup->removeFromParentAndCleanup(true);
}

// Compares the stored indexes, not the pointers, and gives -1 for null or when no item matches.
int MargeGamePlay::getMargeProductObjectIndex(MargeProduct* item) const {
    if (!item) return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->index == item->index) return static_cast<int>(i);
    return -1;
}

// In a chain of 10, level 8 leads to 9 and level 9 stays 9. With an empty chain the level comes
// back unchanged.
int MargeGamePlay::getNextProductIndex(int level) const {
    return level + 1 < MargeManager::sharedManager()->chainLength() ? level + 1 : level;
}

void MargeGamePlay::removeFromParentAndCleanup(bool cleanup) {
    MargeManager::sharedManager()->restartClockAtClose();
    // A popup still open goes with the board, so the next board makes its own.
    MargeOfflineEarning* popup = MargeOfflineEarning::currentPopup();
    if (popup && popup->getParent() == this) popup->removeFromParentAndCleanup(true);
    // From here sharedManager no longer returns this board, even if the node lives on for a while.
    if (openBoard() == this) openBoard() = nullptr;
    unschedule("loadDragon");
    unschedule("specialBoxCheck");
    // Comes last because it may release the board, after which no member may be touched.
    StorePanel::removeFromParentAndCleanup(cleanup);
}
