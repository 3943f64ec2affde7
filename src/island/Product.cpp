/*
 * Keeps a production building's cycle going from a single saved value, the row's time_stamp. init
 * starts the bar from it, the timer's end puts up action kind 3, and the tap on that action pays
 * and calls restartProducing, which stores a new start. The gem route runs from the menu through
 * an alert to instantCollectFinish, which moves the start into the past and then joins the same
 * path.
 */
#include "island/Product.h"

#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "island/GameNode.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

}  // namespace

Product* Product::create(int index) {
    return engine::createWith<Product>(index);
}

Product::Product()
    : ListedObject(&GameApplication::productionProducts, &GameApplication::productionProductInfos, true) {}

Product::~Product() = default;

// Without a catalogue row the length is 0.
int Product::cycleSeconds() const {
    const DBProduct* product = catalogueRow();
    return product ? getStringTimeInSecond(product->coinTime) : 0;
}

bool Product::init(int index) {
    if (!initListed(index, "Product", 2)) return false;
    if (const DBMyProduct* owned = ownedRow())
        setProgressBar(static_cast<int>(owned->time_stamp), cycleSeconds(), 0, true);
    if (GameApplication* a = app()) a->productionObjects.push_back(this);
    return true;
}

std::string Product::pictureName() const {
    return "p" + std::to_string(productId) + ".png";
}

void Product::addSprite() {
    buildingSprite = addFootprintPicture(true);
}

bool Product::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // Only a touch on the building itself: the common test also hands a moving object every
    // other touch, without marking it taken.
    GameApplication* a = app();
    return ListedObject::onTouchBegan(touch, event) && a && a->objectTouchTaken;
}

void Product::otherCode(ObjectProtocolCode code) {
    if (code == ObjectProtocolCode::TimerFinished) progressBarFinished();
    if (code == ObjectProtocolCode::ActionIconTapped) actionCallBack();
}

void Product::setObjectMenu() {
    loadMoveSellMenu(this, {{"btn-instant", "instant-collect"}, {"btn-sell", "sell"}, {"btn-move", "move"}});
    GameApplication* a = app();
    // The progress bar's details are loaded only in touch mode 1; in other modes the menu has just
    // its buttons.
    if (a && a->touchMode == 1) loadProgressBarMenuItemInfo(0, 0, true);
}

void Product::otherMenuItem(const std::string& name) {
    if (name == "instant-collect") instantCollectAlert();
}

// A selected building first gives up its highlight and its score bar, then gets the action that
// actionCallBack accepts.
void Product::progressBarFinished() {
    GameApplication* a = app();
    if (isSelectObjectSelf()) {
        resetHighLightSelf();
        if (a && a->currentHud) a->currentHud->resetScoreBar();
    }
    addAction(3);
}

void Product::actionCallBack() {
    if (actionKind != 3) return;
    const DBProduct* product = catalogueRow();
    DBMyProduct* owned = ownedRow();
    if (!product || !owned) return;
    // The yield and the new start share one step, so a failure can't pay out and leave the
    // finished cycle to be collected again.
    db::runStep([&] {
        // The yield is passed as item text: type 3 at a rate of 50 becomes "3,50".
        DBResources::addResource(std::to_string(product->yieldType) + "," +
                                 std::to_string(product->coinRate));
        restartProducing();
    });
}

void Product::restartProducing() {
    DBMyProduct* owned = ownedRow();
    if (!owned) return;
    // The next cycle counts from the tap, not from the end of the last one: ended at 1000 and
    // tapped at 5000, it starts at 5000.
    owned->time_stamp = GameApplication::getTime();
    owned->updateDatabase(owned->my_productid);
    removeAction();
    setProgressBar(static_cast<int>(owned->time_stamp), cycleSeconds(), 0, true);
    setObjectSelected();
}

void Product::instantCollectAlert() {
    const DBProduct* product = catalogueRow();
    if (!product) return;
    // This price is only for the question. instantCollectFinish works it out again from the time
    // left when the player answers.
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    AlertView* alert = AlertView::create(
        "Instant Finish???",
        "Do you want to Instant finish " + product->name + " for " + std::to_string(price) + " bucks", this);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = kInstantAlertTag;
    alert->setTag(kInstantAlertTag);
    alert->show();
}

void Product::instantCollectFinish() {
    DBMyProduct* owned = ownedRow();
    if (!owned) return;
    // A cycle that ended while the question was open waits for its tap; it is not paid for twice.
    if (!slots[0].running) return;
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), false)) return;
    db::runStep([&] {
        DBResources::addResource(2, -price);
        // Puts the end of the cycle 5 seconds in the past: a cycle of 3600 at time 10000 gets the
        // start 6395 and so ended at 9995.
        owned->time_stamp = GameApplication::getTime() - cycleSeconds() - 5;
        owned->updateDatabase(owned->my_productid);
    });
    instantProgressBarAnimation(0);
}

// The buttons count from 0 in the order they were added, so 1 is YES; NO closes the question
// without a charge.
void Product::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag == kInstantAlertTag) {
        if (buttonIndex == 1) instantCollectFinish();
        return;
    }
    Objects::alertViewCallBack(alertTag, buttonIndex);
}
