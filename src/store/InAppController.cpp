#include "store/InAppController.h"

#include "core/GameApplication.h"
#include "core/db/DBResources.h"
#include "core/db/GameReports.h"
#include "core/db/OwnedLists.h"
#include "core/db/Transaction.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "island/GameHud.h"
#include "store/InAppUnit.h"

namespace {

SharedManager<InAppController> sController("InAppController");

const char* const kPendingKey = "strInAppIdentifier";
const char* const kBonusPaidKey = "isFirstTimeInAppPurchase";
const char* const kCreditedKey = "InAppCreditedTokens";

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
    settings()->setStringForKey(kPendingKey, productId);
    settings()->flush();
    loadingLayer = LoadingLayer::create();
    engine::log("InAppController::startLoading");
    InAppManager::sharedManager()->purchase(productId);
}

void InAppController::startPurchaseFor(InAppDelegate* seller, const std::string& productId) {
    delegate = seller;
    startPurchase(productId);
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
    // A crediting that did not go through creditPurchase.
    markCredited();
    stopLoading();
}

bool InAppController::creditPurchase(const std::function<void()>& credits) {
    bool stored = true;
    {
        db::Transaction transaction(GameApplication::sharedApplication()->UserDatabase);
        credits();
        transaction.commit();
        stored = !transaction.lost();
    }
    if (!stored) {
        // Nothing of the credits was kept: the resource list forgets them too, and the purchase
        // stays pending for the store's next report.
        OwnedLists::shared().reloadAllResources();
        GameReports::shared().updateResource();
        if (!creditingKey_.empty()) notCredited(creditingProduct_, "the credits were not stored");
        creditingKey_.clear();
        return false;
    }
    markCredited();
    return true;
}

void InAppController::markCredited() {
    if (creditingKey_.empty()) return;
    std::string list = settings()->getStringForKey(kCreditedKey);
    list += (list.empty() ? "" : ";") + creditingKey_;
    creditingKey_.clear();
    settings()->setStringForKey(kCreditedKey, list);
    // A purchase started meanwhile (by the crediting itself) stays pending.
    if (settings()->getStringForKey(kPendingKey, kNoPurchase) == creditingProduct_)
        settings()->setStringForKey(kPendingKey, kNoPurchase);
    settings()->flush();
}

void InAppController::provideContent(const std::string& productId) {
    auto unit = InAppUnit::getInAppUnit(productId);
    if (!unit) {
        // An id saved by an earlier catalogue: nothing to pay, and the purchase stays unmarked.
        notCredited(productId, "unknown product");
        creditingKey_.clear();
        return;
    }
    const bool bonus = !settings()->getBoolForKey(kBonusPaidKey);
    const bool stored = creditPurchase([&] {
        DBResources::addResource(unit->reward);
        if (bonus) DBResources::addResource(unit->reward);
    });
    if (stored && bonus) {
        settings()->setBoolForKey(kBonusPaidKey, true);
        settings()->flush();
    }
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
