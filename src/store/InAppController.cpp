#include "store/InAppController.h"

#include "core/GameApplication.h"
#include "core/db/DBResources.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "core/db/Transaction.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "island/GameHud.h"
#include "store/InAppCollection.h"
#include "store/InAppUnit.h"
#include "ui/AlertView.h"

namespace {

SharedManager<InAppController> sController("InAppController");

const char* const kPendingKey = "strInAppIdentifier";
const char* const kBonusPaidKey = "isFirstTimeInAppPurchase";
const char* const kCreditedKey = "InAppCreditedTokens";
// The pack card a pending purchase was started from ("pack,N" or "pack2,N"): a purchase reported
// after a restart, with no pack panel waiting, is still paid as that card.
const char* const kPackCardKey = "strInAppPackCard";

engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

void notCredited(const std::string& productId, const std::string& reason) {
    engine::log("InApp: purchase %s not credited (%s)", productId.c_str(), reason.c_str());
}

}  // namespace

InAppController* InAppController::sharedManager() {
    return sController.get();
}

InAppController* InAppController::create() {
    return createManager<InAppController>();
}

bool InAppController::init() {
    delegate = nullptr;
    return true;
}

void InAppController::startPurchase(const std::string& productId) {
    startPurchaseOfCard(productId, "");
}

bool InAppController::startPurchaseOfCard(const std::string& productId, const std::string& card) {
    // The store is asked only once the pending id is kept: a purchase it reports for an id that
    // was never stored would be refused at every redelivery, paid for and never credited.
    const bool stored = db::runStep([&] {
        db::StepSettings::setStringForKey(kPendingKey, productId);
        db::StepSettings::setStringForKey(kPackCardKey, card);
    });
    if (!stored) {
        engine::log("InApp: purchase %s not started (it could not be stored)", productId.c_str());
        AlertView* alert =
            AlertView::create("Can't Purchase!", "The purchase could not start. Please try again.", nullptr);
        alert->addButtonWithTitle("OK");
        alert->show();
        return false;
    }
    loadingLayer = LoadingLayer::create();
    engine::log("InAppController::startLoading");
    InAppManager::sharedManager()->purchase(productId);
    return true;
}

void InAppController::startPurchaseFor(InAppDelegate* seller, const std::string& productId) {
    startPackPurchase(seller, productId, "");
}

void InAppController::startPackPurchase(InAppDelegate* seller, const std::string& productId,
                                        const std::string& card) {
    // A purchase that does not start leaves the one still pending with its own seller.
    InAppDelegateRef previous = delegate;
    delegate = seller;
    if (!startPurchaseOfCard(productId, card)) delegate = previous;
}

bool InAppController::isCredited(const std::string& purchaseKey) {
    const std::string list = settings()->getStringForKey(kCreditedKey);
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        if (list.compare(start, end - start, purchaseKey) == 0 && end - start == purchaseKey.size())
            return true;
        start = end + 1;
    }
    return false;
}

void InAppController::onPurchaseSuccess(const std::string& productId, const std::string& purchaseKey,
                                        const std::string&) {
    const std::string pending = settings()->getStringForKey(kPendingKey, kNoPurchase);
    std::string reason;
    // A repeated report is named as such, whatever was started since.
    if (purchaseKey.empty())
        reason = "no purchase key";
    else if (purchaseKey.find(';') != std::string::npos)
        reason = "bad purchase key";
    else if (isCredited(purchaseKey))
        reason = "already credited";
    else if (pending == kNoPurchase)
        reason = "no purchase pending";
    else if (productId != pending)
        reason = "the pending purchase is " + pending;
    if (!reason.empty()) {
        notCredited(productId, reason);
        stopLoading();
        return;
    }

    creditingKey_ = purchaseKey;
    creditingProduct_ = pending;
    if (delegate) {
        // Held for the call: the delegate may start another purchase from its crediting.
        InAppDelegateRef holder = delegate;
        holder->provideContent(pending);
    } else {
        provideContent(pending);
    }
    // A crediting that paid nothing (a product this catalogue does not know) keeps its once-key
    // and its pending id: the store reports it again, and a later catalogue can pay it.
    if (!creditingKey_.empty()) notCredited(creditingProduct_, "nothing was paid for it");
    creditingKey_.clear();
    stopLoading();
}

bool InAppController::creditPurchase(const std::function<void()>& credits) {
    sqlite3* database = db::userDatabase();
    if (!database) {
        // Nothing could hold the credits, and the once-key would go straight to the settings file:
        // the purchase stays pending for the store's next report.
        notCreditedNow("the player's database is not open");
        return false;
    }
    bool stored = true;
    // The credits, the once-key and the pending id are one step: a kill anywhere leaves the
    // purchase either paid and recorded, or neither. It is on the disk before anything can tell the
    // store the purchase is done: a power cut never takes back a purchase the store has let go.
    bool missed = false;
    const bool held = db::runDurableStep([&] {
        const int missedBefore = DBResources::creditsWithoutRow();
        credits();
        // A credit that found no row of its resource stored nothing: recorded as paid, the purchase
        // would be lost for good, so none of the step is kept.
        missed = DBResources::creditsWithoutRow() != missedBefore;
        if (missed)
            db::Transaction::noteFailedWrite(database);
        else
            recordCredited();
    });
    stored = !missed && held;
    if (!stored) {
        // Nothing of the credits was kept: the resource list forgets them too, and the purchase
        // stays pending for the store's next report.
        notCreditedNow("the credits were not stored");
        return false;
    }
    // From here the purchase may be let go: it is paid and on the disk.
    engine::log("InApp: purchase %s credited and stored", creditingProduct_.c_str());
    creditingKey_.clear();
    return true;
}

void InAppController::notCreditedNow(const std::string& reason) {
    if (!creditingKey_.empty()) notCredited(creditingProduct_, reason);
    creditingKey_.clear();
}

void InAppController::recordCredited() {
    if (creditingKey_.empty()) return;
    std::string list = db::StepSettings::getStringForKey(kCreditedKey);
    list += (list.empty() ? "" : ";") + creditingKey_;
    db::StepSettings::setStringForKey(kCreditedKey, list);
    // A purchase started meanwhile (by the crediting itself) stays pending.
    if (db::StepSettings::getStringForKey(kPendingKey, kNoPurchase) == creditingProduct_) {
        db::StepSettings::setStringForKey(kPendingKey, kNoPurchase);
        db::StepSettings::setStringForKey(kPackCardKey, "");
    }
}

bool InAppController::creditPackCard(const std::string& productId) {
    const auto parts =
        GameApplication::componentSeparatedByString(settings()->getStringForKey(kPackCardKey), ",");
    if (parts.size() != 2 || (parts[0] != "pack" && parts[0] != "pack2")) return false;
    const bool timedOffer = parts[0] == "pack2";
    const std::vector<InAppUnit> units = timedOffer ? InAppUnit::dragonPackUnits() : InAppUnit::packUnits();
    const int index = db::leadingInt(parts[1]);
    if (index < 0 || static_cast<size_t>(index) >= units.size() ||
        units[static_cast<size_t>(index)].productId != productId)
        return false;
    const InAppUnit& unit = units[static_cast<size_t>(index)];
    std::string reward = unit.reward;
    if (unit.freeProductId != "0") reward += ";-1," + unit.freeProductId;
    // As the pack panels pay it: the pack waits in the reward chest, which the timed offer never
    // doubles.
    if (!creditPurchase([&] { InAppCollection::parkReward(reward, timedOffer); })) return true;
    engine::log("InApp: purchase %s paid as pack card %s", productId.c_str(), parts[1].c_str());
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->hudReady && app->currentHud) app->currentHud->loadStorePanel(602);
    return true;
}

void InAppController::provideContent(const std::string& productId) {
    if (creditPackCard(productId)) return;
    auto unit = InAppUnit::getInAppUnit(productId);
    if (!unit) {
        // An id saved by an earlier catalogue: nothing to pay, and the purchase stays unmarked.
        notCredited(productId, "unknown product");
        creditingKey_.clear();
        return;
    }
    const bool bonus = !settings()->getBoolForKey(kBonusPaidKey);
    creditPurchase([&] {
        DBResources::addResource(unit->reward);
        if (bonus) {
            DBResources::addResource(unit->reward);
            db::StepSettings::setBoolForKey(kBonusPaidKey, true);
        }
    });
}

void InAppController::onPurchaseFailed(int, const std::string&) {
    stopLoading();
}

void InAppController::stopLoading() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !app->hudReady || !loadingLayer) return;
    if (GameApplication::isContainObject(app->currentHud, loadingLayer.get()))
        loadingLayer->removeFromParentAndCleanup(true);
}

void InAppController::startLoading() {
    loadingLayer = LoadingLayer::create();
    engine::log("InAppController::startLoading");
}

void InAppController::loadPurcheases() {
    InAppManager::sharedManager()->loadInappProducts();
}

// Prices on screen come from the catalogue; the store's answer is only traced.
void InAppController::onProductRequestSuccess(const std::vector<LocalisedInappValues>& list) {
    engine::log("InAppController::onProductRequestSuccess %d", static_cast<int>(list.size()));
}
