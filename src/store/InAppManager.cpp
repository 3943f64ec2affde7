/*
 * Carries billing calls out to InApp and brings billing reports in to InAppController. A report
 * enters through a handler set up by registerNatives, which turns its arguments into plain values,
 * and onEngineThread passes the rest to PlayerReports::deliver. That work then fetches the
 * singleton, whose matching method forwards to the controller. Purchases and errors pass on
 * unchanged, while product lists are also screened for being empty, with emptyAnswerCount as the
 * state kept between reports.
 */
#include "store/InAppManager.h"

#include <functional>
#include <optional>

#include "bridges/ApplicationWrapper.h"
#include "core/PlayerReports.h"
#include "engine/log.h"
#include "engine/threading.h"
#include "java/natives.h"
#include "store/InApp.h"
#include "store/InAppController.h"
#include "store/InAppUnit.h"

namespace {

SharedManager<InAppManager> sManager("InAppManager");

// A missing argument reads as empty text. The fallback is static because a reference is returned,
// and a local string would be gone by then.
const std::string& textArg(const std::vector<java::Arg>& args, size_t i) {
    static const std::string empty;
    return i < args.size() ? args[i].asString() : empty;
}

// On the engine thread now, or handed over to it; while the start-up load owns the player's data,
// after it.
void onEngineThread(std::function<void()> work) {
    PlayerReports::deliver(std::move(work));
}

// The product objects as plain values; none when one of them lacks a field.
std::optional<std::vector<LocalisedInappValues>> readProducts(const std::vector<java::Arg>& args) {
    std::vector<LocalisedInappValues> list;
    // Gives an empty list rather than nullopt, so a report without a product array still reaches
    // onGetInappProducts and goes through its rules for empty answers.
    if (args.empty() || args[0].type() != java::Arg::Type::Objects) return list;
    for (const auto& object : args[0].asObjects()) {
        const java::Arg* productId = object.field("productId");
        const java::Arg* currency = object.field("currency");
        const java::Arg* priceValue = object.field("priceValue");
        // The types are tested before asString and asDouble run below, so a price sent as text,
        // such as "0.99", gives up the list even when the products before it were complete.
        if (!productId || productId->type() != java::Arg::Type::String || !currency ||
            currency->type() != java::Arg::Type::String || !priceValue ||
            priceValue->type() != java::Arg::Type::Double) {
            engine::log(
                "InAppManager: a product lacks productId, currency or priceValue; the list is dropped");
            return std::nullopt;
        }
        list.push_back({productId->asString(), currency->asString(), priceValue->asDouble()});
    }
    return list;
}

}  // namespace

InAppManager* InAppManager::sharedManager() {
    return sManager.get();
}

InAppManager* InAppManager::create() {
    return createManager<InAppManager>();
}

bool InAppManager::init() {
    emptyAnswerCount = 0;
    return true;
}

void InAppManager::purchase(const std::string& productId) {
    InApp::purchase(productId);
}

void InAppManager::loadInappProducts() {
    const std::string ids = InAppUnit::getAllInappIds();
    engine::log("inappIds %s", ids.c_str());
    InApp::loadInappProducts(ids, ";");
}

void InAppManager::onProductPurchasedInapp(const std::string& productId, const std::string& purchaseKey,
                                           const std::string& signature) {
    InAppController::sharedManager()->onPurchaseSuccess(productId, purchaseKey, signature);
}

void InAppManager::onBillingErrorInapp(int code, const std::string& message) {
    InAppController::sharedManager()->onPurchaseFailed(code, message);
}

void InAppManager::onBillingInitializedInapp() {
    InAppController::sharedManager()->loadPurcheases();
}

void InAppManager::onGetInappProducts(const std::vector<LocalisedInappValues>& list) {
    if (list.empty()) {
        if (!ApplicationWrapper::sharedManager()->isConnectedToInternet()) return;
        // The old value is compared, so 0, 1 and 2 pass and the fourth empty answer, at 3, stops
        // here. A filled list in between does not reset the count.
        if (emptyAnswerCount++ > 2) return;
    }
    InAppController::sharedManager()->onProductRequestSuccess(list);
}

void InAppManager::registerNatives() {
    using java::Arg;
    using java::Natives;
    const char* cls = java::kInAppPurchase;
    // Each copies its arguments where it arrives and runs the rest on the engine thread.
    Natives::registerHandler(
        cls, "onProductPurchasedInapp",
        [](const std::vector<Arg>& args) {
            // The captures hold string copies although textArg returns references: the work may
            // run after this handler has returned, when args no longer exists.
            onEngineThread([a = textArg(args, 0), b = textArg(args, 1), c = textArg(args, 2)] {
                sharedManager()->onProductPurchasedInapp(a, b, c);
            });
        },
        false);
    Natives::registerHandler(
        cls, "onBillingErrorInapp",
        [](const std::vector<Arg>& args) {
            const int code = args.empty() ? 0 : args[0].asInt();
            onEngineThread(
                [code, message = textArg(args, 1)] { sharedManager()->onBillingErrorInapp(code, message); });
        },
        false);
    Natives::registerHandler(
        cls, "onBillingInitializedInapp",
        [](const std::vector<Arg>&) { onEngineThread([] { sharedManager()->onBillingInitializedInapp(); }); },
        false);
    Natives::registerHandler(
        cls, "onGetInappProducts",
        [](const std::vector<Arg>& args) {
            auto list = readProducts(args);
            // A dropped list ends here, before the manager sees it, so it does not use up one of
            // the empty answers let through.
            if (!list) return;
            onEngineThread([list = std::move(*list)] { sharedManager()->onGetInappProducts(list); });
        },
        false);
}
