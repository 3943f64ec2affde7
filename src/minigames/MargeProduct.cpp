/*
 * Runs one item of the merge board, whose stored state is found through its index in the manager's
 * page list. Creation decides between box and dragon: a box falls, takes taps once landed and
 * becomes a dragon when the finger lifts, while a dragon is placed, animated, made touchable and
 * put on the board's coin clock. The item's claim and the board's together let one item answer a
 * touch, and a released dragon is handed to the board to look for a merge. Coins show at once but
 * are credited together at the end of the frame step.
 */
#include "minigames/MargeProduct.h"

#include <algorithm>
#include <cmath>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/scheduler.h"
#include "engine/sprite.h"
#include "minigames/MargeCoinClock.h"
#include "minigames/MargeGamePlay.h"
#include "minigames/MargeManager.h"
#include "minigames/MargePopups.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"
#include "ui/StorePanel.h"
#include "ui/TouchHandlers.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {

const engine::Vec2 kShownWithPage(-1, -1);
const engine::Vec2 kDropsIn(0, 0);

std::string margeImage(const char* file) {
    return GlobalConstants::MiniGameMargePath + file;
}

std::string itemName(int index) {
    return "margeItem-" + std::to_string(index);
}

// The coins of every dragon whose turn came in the running frame step, credited together when
// the step ends: one commit and one write of the coin row per frame however many dragons earn in
// it, each amount counted as its own, in the order the dragons earned.
std::vector<int>& pendingCoins() {
    static std::vector<int> pending;
    return pending;
}

// The amounts are taken out before the step runs, and clear() makes the moved-from vector surely
// empty, so the next coin finds size 1 after its push and books a new credit.
void creditPendingCoins() {
    auto amounts = std::move(pendingCoins());
    pendingCoins().clear();
    db::runStep([&] { DBResources::addResourceAmounts(1, amounts); });
    if (MargeGamePlay* board = MargeGamePlay::sharedManager()) board->updateScoreBar();
}

// Only the first amount books the callback: three dragons earning 1 coin each in a frame leave {1,
// 1, 1} and a single credit.
void creditAtStepEnd(int coins) {
    auto& pending = pendingCoins();
    pending.push_back(coins);
    if (pending.size() == 1)
        engine::Director::getInstance()->getScheduler()->runAtStepEnd(creditPendingCoins);
}

}  // namespace

MargeProduct::~MargeProduct() {
    stopCoins();
}

MargeProduct* MargeProduct::create(int index, engine::Vec2 arrival) {
    return engine::createWith<MargeProduct>(index, arrival);
}

// The order matters: a level reached for the first time is stored as open before isOpen() picks
// the dragon or the box. An index without an entry counts as not open and gets a falling box.
bool MargeProduct::init(int itemIndex, engine::Vec2 arrival) {
    if (!Node::init()) return false;
    const float s = UiMetrics::scale();
    index = itemIndex;
    arrivalPosition = arrival;
    claimed = false;
    setName(itemName(index));
    setContentSize(engine::Size(90 * s, 70 * s));

    MargeProductData* entry = data();
    if (entry && MargeManager::isFirstTimeProduct(entry->row->product_index)) {
        // The open state, the new level and the gems its popup owes are one step (joined with
        // the merge that made the item, when it did).
        db::runStep([&] {
            saveState(DBMyMargeProducts::kOpen);
            MargeManager::sharedManager()->updateMaxUnlockProductIndex();
            MargeManager::addUnlockGemsOwed(MargeUnlockProduct::kReward);
        });
        loadUnlockProduct();
    }
    if (arrival != kShownWithPage && arrival != kDropsIn) saveState(DBMyMargeProducts::kOpen);
    if (isOpen())
        loadProduct();
    else
        loadBox();
    return true;
}

// The entry belongs to the page list, so the pointer holds only until that list is reloaded or
// this entry is erased.
MargeProductData* MargeProduct::data() const {
    auto& list = MargeManager::sharedManager()->pageList;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[index].get();
}

bool MargeProduct::isOpen() const {
    MargeProductData* entry = data();
    return entry && entry->state() == DBMyMargeProducts::kOpen;
}

void MargeProduct::saveState(int state) {
    MargeProductData* entry = data();
    if (!entry || entry->row->is_box == state) return;
    db::runStep([&] {
        entry->row->is_box = state;
        entry->row->updateDatabase();
    });
}

engine::Vec2 MargeProduct::getRandomPosition() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    return engine::Vec2(GameApplication::randomFloatBetween(100 * s, win.width - 200 * s),
                        GameApplication::randomFloatBetween(175 * s, win.height - 350 * s));
}

// Only an item stored as kBox rests at its spot and is tappable at once; the others fall half a
// screen height first. The image is centred on the node's origin, which the hit test and removeBox
// rely on.
void MargeProduct::loadBox() {
    boxTouchEnabled = false;
    MargeGamePlay* board = MargeGamePlay::sharedManager();
    const bool special = board && board->specialFlag;
    boxImage = engine::Sprite::create(margeImage(special ? "img-special-box.png" : "img-box.png"));
    boxImage->setName(special ? "imgSpecialBox" : "imgBox");
    boxImage->setScale(UiMetrics::scale());
    boxImage->setPosition(0, 0);
    addChild(boxImage);

    const engine::Vec2 spot = getRandomPosition();
    MargeProductData* entry = data();
    if (entry && entry->state() == DBMyMargeProducts::kBox) {
        setPosition(spot);
        boxTouchEnabled = true;
        listenForTouches();
        return;
    }
    setPosition(spot + engine::Vec2(0, UiMetrics::winSize().height / 2));
    runAction(engine::Sequence::create(engine::MoveTo::create(kFallTime, spot),
                                       engine::CallFunc::create([this] { setBoxTouch(); })));
}

// Storing kBox after the landing keeps the box from dropping in again when its page is next shown;
// one taken off the board in mid-air stays kFallingBox and falls once more.
void MargeProduct::setBoxTouch() {
    boxTouchEnabled = true;
    listenForTouches();
    MargeProductData* entry = data();
    if (entry && entry->row->is_box == DBMyMargeProducts::kFallingBox) saveState(DBMyMargeProducts::kBox);
}

// Places the item by its arrival code. A dragon that drops in reaches setProductPosition only on
// landing, so it earns nothing in the air; the other arrivals get there at once.
void MargeProduct::loadProduct() {
    MargeProductData* entry = data();
    if (!entry) return;
    dragon = SpineObject::create(entry->product.get());
    addChild(dragon, 1000);
    dragon->update(0);
    const float boxHeight = dragon->skeleton ? dragon->skeleton->getSkeletonBounds().size.height : 0;
    const engine::Size size = getContentSize();
    // Half the skeleton's height is taken off to centre a dragon whose origin is at its feet: at
    // scale 1 the item is 90 x 70, and bounds 40 high give (45, 15).
    dragon->setPosition(size.width / 2, size.height / 2 - boxHeight / 2);
    buildCoin(entry->getCollectCoinAmount());

    if (arrivalPosition == kShownWithPage) {
        setPosition(getRandomPosition());
    } else if (arrivalPosition == kDropsIn) {
        const engine::Vec2 spot = getRandomPosition();
        setPosition(spot + engine::Vec2(0, UiMetrics::winSize().height / 2));
        runAction(engine::Sequence::create(engine::MoveTo::create(kFallTime, spot),
                                           engine::CallFunc::create([this] { setProductPosition(); })));
        return;
    } else {
        setPosition(arrivalPosition);
    }
    setProductPosition();
}

void MargeProduct::setProductPosition() {
    if (dragon) dragon->startAnimation(1);
    listenForTouches();
    // The board's one coin clock pays the dragon every interval from now.
    if (MargeGamePlay* board = MargeGamePlay::sharedManager()) board->coinClock().start(this);
}

void MargeProduct::stopCoins() {
    MargeGamePlay* board = MargeGamePlay::sharedManager();
    if (!board) return;
    board->coinClock().stop(this);
    board->coinClock().land(coinFlight_);
}

void MargeProduct::loadCoins(float) {
    MargeProductData* entry = data();
    if (!entry) return;
    const int coins = entry->getCollectCoinAmount();
    showCoin(coins);
    creditAtStepEnd(coins);
}

void MargeProduct::buildCoin(int coins) {
    if (coinFlyer_) return;
    const float s = UiMetrics::scale();
    coinFlyer_ = engine::Node::create();
    coinFlyer_->setName("margeCoin");
    coinFlyer_->setVisible(false);
    auto* coin = engine::Sprite::create(margeImage("img-marge-coin.png"));
    coin->setScale(25 * s / coin->getContentSize().width);
    coin->setPosition(0, 0);
    coinFlyer_->addChild(coin);
    coinLabel_ = StorePanel::createBattleLabel("+" + std::to_string(coins), 20 * s);
    coinShown_ = coins;
    coinLabel_->setColor(engine::Color3B::WHITE);
    coinLabel_->setPosition(coin->getScale() * coin->getContentSize().width / 2 + 15 * s, 0);
    coinFlyer_->addChild(coinLabel_);
    addChild(coinFlyer_, 1001);
}

void MargeProduct::showCoin(int coins) {
    // Each dragon keeps its one coin and replays its flight: a round of hundreds of dragons then
    // builds no nodes and lays out no text in the frame it pays.
    buildCoin(coins);
    if (coins != coinShown_) {
        coinLabel_->setString("+" + std::to_string(coins));
        coinShown_ = coins;
    }
    const float s = UiMetrics::scale();
    // The board's clock moves every shown coin; a flight still under way starts again from the
    // dragon.
    coinFlyer_->setVisible(true);
    coinFlight_.coin = coinFlyer_;
    // The flight is in the item's own space, so the coin goes along with a dragged dragon: at
    // scale 2 it runs from (60, 60) to (60, 140).
    coinFlight_.from = engine::Vec2(30 * s, 30 * s);
    coinFlight_.to = coinFlight_.from + engine::Vec2(0, kCoinRise * s);
    coinFlight_.duration = kCoinFlightTime;
    if (MargeGamePlay* board = MargeGamePlay::sharedManager())
        board->coinClock().fly(coinFlight_);
    else
        coinFlyer_->setPosition(coinFlight_.from);
}

// An item that began as a box comes here twice, on landing and on opening; a second listener would
// deliver each touch twice.
void MargeProduct::listenForTouches() {
    if (listening_) return;
    listening_ = true;
    UiTouch::listen(this, false, &MargeProduct::onTouchBegan, &MargeProduct::onTouchMoved,
                    &MargeProduct::onTouchEnded, &MargeProduct::onTouchCancelled);
}

// A dragon is hit inside its content size from the lower left corner, a box inside its scaled
// picture around the origin. The board's flag makes items that hear the same touch later refuse
// it.
bool MargeProduct::onTouchBegan(engine::Touch* touch, engine::Event*) {
    MargeGamePlay* board = MargeGamePlay::sharedManager();
    if (!board) return false;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    bool hit = false;
    const bool open = isOpen();
    if (open) {
        const engine::Size size = getContentSize();
        hit = engine::Rect(0, 0, size.width, size.height).containsPoint(p);
    } else if (boxTouchEnabled && boxImage) {
        const engine::Size size = boxImage->getContentSize();
        const float w = boxImage->getScaleX() * size.width;
        const float h = boxImage->getScaleY() * size.height;
        hit = engine::Rect(-w / 2, -h / 2, w, h).containsPoint(p);
    }
    if (!hit || board->claimed || claimed) return false;
    claimed = true;
    board->claimed = true;
    if (open && getParent()) getParent()->reorderChild(this, 1000);
    return true;
}

// The distance is measured per event: at scale 1 a step of (3, 4) has length 5 and counts, (2, 2)
// does not. The next counted step makes up for skipped ones, as it puts the dragon's middle under
// the finger instead of adding an offset.
void MargeProduct::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!claimed) return;
    const engine::Vec2 step = touch->getLocation() - touch->getPreviousLocation();
    if (std::hypot(step.x, step.y) < 5 * UiMetrics::scale()) return;
    if (!isOpen()) {
        // A finger sliding over a box is no tap.
        claimed = false;
        return;
    }
    const engine::Vec2 at =
        getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    const engine::Size size = getContentSize();
    setPosition(at - engine::Vec2(size.width / 2, size.height / 2));
}

void MargeProduct::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!claimed) return;
    claimed = false;
    if (!isOpen()) {
        removeBox();
        return;
    }
    // The merge may remove this item; it stays alive until the handler returns.
    retain();
    // The drawing order goes back to the index before the board looks for a merge, because the
    // item may have lost its parent afterwards.
    if (getParent()) getParent()->reorderChild(this, index);
    if (MargeGamePlay* board = MargeGamePlay::sharedManager()) board->setCollidWithOthers(this);
    release();
}

void MargeProduct::onTouchCancelled(engine::Touch*, engine::Event*) {
    // The claim ends without an opening or a merge, so the item stays usable.
    if (!claimed) return;
    claimed = false;
    if (isOpen() && getParent()) getParent()->reorderChild(this, index);
}

// A box is centred on its position, but a dragon is laid out from the lower left corner, so the
// arrival point moves by half the drawn box: 80 x 60 at (300, 200) gives (260, 170). The state is
// stored before loadProduct, which asks the entry for a coin amount that is 1 only when open.
void MargeProduct::removeBox() {
    if (boxImage) {
        const engine::Size size = boxImage->getContentSize();
        arrivalPosition = getPosition() - engine::Vec2(boxImage->getScaleX() * size.width / 2,
                                                       boxImage->getScaleY() * size.height / 2);
    }
    saveState(DBMyMargeProducts::kOpen);
    loadProduct();
    if (boxImage) boxImage->removeFromParentAndCleanup(true);
    boxImage = nullptr;
}

bool MargeProduct::isCollidWithOthers(MargeProduct* other) {
    if (!other || other == this) return false;
    MargeProductData* mine = data();
    MargeProductData* theirs = other->data();
    if (!mine || !theirs || !isOpen() || !other->isOpen()) return false;
    // Equal levels: beyond the chain every level shows product 2808, and only equals merge.
    if (mine->row->product_index != theirs->row->product_index) return false;
    // Both rectangles are shifted alike and init gives the items one size, so only the distance
    // between positions counts: at scale 1, up to 90 across and 70 in height still overlaps.
    const auto rectOf = [](const MargeProduct* item) {
        const engine::Size size = item->getContentSize();
        return engine::Rect(item->getPositionX() - size.width / 2, item->getPositionY() - size.height / 2,
                            size.width, size.height);
    };
    const engine::Rect a = rectOf(this);
    const engine::Rect b = rectOf(other);
    // Edges that touch count as an overlap.
    return a.origin.x <= b.origin.x + b.size.width && b.origin.x <= a.origin.x + a.size.width &&
           a.origin.y <= b.origin.y + b.size.height && b.origin.y <= a.origin.y + a.size.height;
}

// The row goes first, because its id is read from the entry that the erase then destroys.
void MargeProduct::removeMargeProduct() {
    MargeProductData* entry = data();
    if (!entry) return;
    // The board may hold the last reference; the node goes only when this call ends.
    retain();
    // Inside the merge's step when it has one.
    db::runStep([&] { DBMyMargeProducts::deleteDatabase(entry->row->my_marge_products_id); });
    auto& list = MargeManager::sharedManager()->pageList;
    list.erase(list.begin() + index);
    if (MargeGamePlay* board = MargeGamePlay::sharedManager()) {
        auto& items = board->items;
        auto at = std::find(items.begin(), items.end(), this);
        if (at != items.end()) {
            // Later items move down one to keep finding their own entries: with index 2 removed,
            // items 3 and 4 become 2 and 3. Without this they would read and write their
            // neighbours' rows.
            for (auto later = at + 1; later != items.end(); ++later)
                (*later)->updateObjectAtIndex((*later)->index - 1);
            items.erase(at);
        }
    }
    removeFromParentAndCleanup(true);
    release();
}

// Only the node goes; the row and the page entry stay, so the item can be shown again.
void MargeProduct::removeMargeProductFromPlay() {
    removeFromParentAndCleanup(true);
}

// Whatever could still call this item is stopped before the base call, which may drop the last
// reference. That includes a fall, whose end callback holds a bare pointer to the item.
void MargeProduct::removeFromParentAndCleanup(bool cleanup) {
    stopCoins();
    unscheduleAllCallbacks();
    stopAllActions();
    Node::removeFromParentAndCleanup(cleanup);
}

void MargeProduct::loadUnlockProduct() {
    MargeProductData* entry = data();
    if (!entry) return;
    engine::Node* hud = UiHooks::hudNodeOrScene("MargeProduct");
    if (!hud) return;
    if (MargeUnlockProduct* popup = MargeUnlockProduct::create(entry)) hud->addChild(popup, 3);
}

// The rectangle takes a width and a height, not a far corner: at scale 1 in a 1000 x 800 window it
// spans x from 100 to 900 and y from 175 to 625.
void MargeProduct::startProductMove() {
    MargeProductData* entry = data();
    if (!dragon || !entry) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    dragon->setSpineObjectMove(engine::Rect(100 * s, 175 * s, win.width - 200 * s, win.height - 350 * s),
                               entry->product->walkSpeed);
}

void MargeProduct::updateObjectAtIndex(int newIndex) {
    index = newIndex;
    setName(itemName(index));
}
