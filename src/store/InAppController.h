// The purchase flow: one real-money purchase from the tap on a store button to its credit.
//
// A seller sets itself as `delegate` just before `startPurchase`; the pending product id is kept
// under "strInAppIdentifier" ("pack2" when none) across restarts. The store is asked only once
// that id is stored: when its step is lost the player is told the purchase could not start, and
// the purchase pending before stays pending.
//
// The Java side sends only verified purchases, as (product id, order id or purchase token,
// signature). A report credits only when its product id is the pending one and its once-key (the
// second text) was never credited before; anything else credits nothing and says why in one log
// line. So a purchase reported twice, late, or again after a restart is paid once.
//
// The credits of a purchase, its once-key joining "InAppCreditedTokens", the pending id going
// back to "pack2" and the first-purchase flag are one step (one transaction with its settings
// keys): a kill at any instant leaves all of them or none. Sellers credit through
// `creditPurchase` for that reason; a report that a seller pays nothing for keeps its once-key,
// and so does one whose credits cannot be stored (no database open yet, a resource without its
// row): the store's next report pays it.
//
// The delegate is kept alive while it is the delegate, so a panel closed while its purchase is
// pending still credits it; it must not assume it is on screen. A billing error only ends the
// loading overlay.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "store/InAppDelegate.h"
#include "store/InAppManager.h"
#include "ui/LoadingLayer.h"

// The controller's hold on its delegate: a node delegate is retained until replaced.
class InAppDelegateRef {
  public:
    InAppDelegateRef& operator=(InAppDelegate* delegate) {
        keep_ = dynamic_cast<engine::Ref*>(delegate);
        delegate_ = delegate;
        return *this;
    }
    InAppDelegate* get() const { return delegate_; }
    InAppDelegate* operator->() const { return delegate_; }
    explicit operator bool() const { return delegate_ != nullptr; }

  private:
    InAppDelegate* delegate_ = nullptr;
    engine::RefPtr<engine::Ref> keep_;
};

class InAppController {
  public:
    InAppController() = default;
    virtual ~InAppController() = default;

    static InAppController* sharedManager();
    // A further instance; the caller owns it. Nothing calls it.
    static InAppController* create();
    virtual bool init();

    void startPurchase(const std::string& productId);
    // A seller's purchase: the seller becomes the delegate just before the purchase starts.
    void startPurchaseFor(InAppDelegate* seller, const std::string& productId);
    // A pack card's purchase ("pack,N" for the pack list, "pack2,N" for the timed offer): the card
    // is kept with the pending id, so a report after a restart pays that card's pack.
    void startPackPurchase(InAppDelegate* seller, const std::string& productId, const std::string& card);
    void onPurchaseSuccess(const std::string& productId, const std::string& purchaseKey,
                           const std::string& signature);
    void onPurchaseFailed(int errorCode, const std::string& message);
    // The crediting used when no seller set itself as the delegate: the unit's reward, twice
    // while the first-purchase bonus is open.
    void provideContent(const std::string& productId);
    void stopLoading();
    void startLoading();
    void loadPurcheases();
    void onProductRequestSuccess(const std::vector<LocalisedInappValues>& list);

    // Runs a crediting's writes in one transaction; once they are committed, the purchase being
    // credited is marked paid and flushed. False when the database kept none of them, when no
    // database is open, or when a credit found no row of its resource: the purchase then stays
    // pending.
    bool creditPurchase(const std::function<void()>& credits);
    // Whether a purchase's once-key has been credited on this installation.
    static bool isCredited(const std::string& purchaseKey);

    static constexpr char kNoPurchase[] = "pack2";

    InAppDelegateRef delegate;
    engine::RefPtr<LoadingLayer> loadingLayer;

  private:
    // False when the pending id could not be stored: the store is not asked and the player is told.
    bool startPurchaseOfCard(const std::string& productId, const std::string& card);
    // Ends the crediting of the report being credited without paying it, saying why.
    void notCreditedNow(const std::string& reason);
    // Records the once-key and clears the pending id, inside the crediting's transaction.
    void recordCredited();
    // Pays a purchase started from a pack card through the reward chest, as the card's panel
    // does; false when no card of that product is remembered.
    bool creditPackCard(const std::string& productId);

    // The once-key of the report being credited, until it is recorded.
    std::string creditingKey_;
    std::string creditingProduct_;
};
