// The billing bridge's incoming side: the natives of the Java InAppPurchase and the singleton
// they report to, which passes each event on to the purchase flow.
//
// A native copies what the Java side sent into plain values on the thread it arrives on; the
// rest (this manager and everything behind it: settings, the player's database, the screen)
// runs on the engine thread, handed over when the native came from another thread. A product
// list whose objects lack "productId", "currency" or "priceValue" is dropped whole. Empty lists:
// offline they are dropped uncounted; online the first three go on and later ones are dropped.
#pragma once

#include <string>
#include <vector>

#include "core/SharedManager.h"

struct LocalisedInappValues {
    std::string productId;
    std::string currency;
    double priceValue = 0;
};

class InAppManager {
  public:
    InAppManager() = default;
    virtual ~InAppManager() = default;

    static InAppManager* sharedManager();
    // A further instance; the caller owns it. Nothing calls it.
    static InAppManager* create();
    virtual bool init();

    void purchase(const std::string& productId);
    // Asks the store about every catalogue product.
    void loadInappProducts();

    void onProductPurchasedInapp(const std::string& productId, const std::string& purchaseKey,
                                 const std::string& signature);
    void onBillingErrorInapp(int code, const std::string& message);
    void onBillingInitializedInapp();
    void onGetInappProducts(const std::vector<LocalisedInappValues>& list);
    void proccessInappData(const std::string&) {}

    static void registerNatives();

    int emptyAnswerCount = 0;
};
