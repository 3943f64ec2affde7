/*
 * Shows one won prize on a card that grows and then offers the claim buttons. Creating the popup
 * already grants the prize: kinds 1 to 8 are credited through pay(), while kind 9 queues a product
 * on the application for the island to put into the inventory. The claim button therefore only
 * closes the popup, and a watched video runs pay() again for kinds other than 9. Both routes end
 * in claimRewardAnimation(), which hands over to the HUD or to LuckyGiftManager and removes the
 * popup. Because of this, create() must not be used just to preview a prize.
 */
#include "rewards/LuckGiftRewardPanel.h"

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "rewards/ClaimButtons.h"
#include "rewards/LuckyGiftManager.h"
#include "skeleton/skeleton.h"
#include "ui/CollectResource.h"
#include "ui/SpineObject.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

LuckGiftRewardPanel* LuckGiftRewardPanel::create(int kind, int value) {
    return engine::createWith<LuckGiftRewardPanel>(kind, value);
}

void LuckGiftRewardPanel::pay() const {
    // Inside the spin's step when it has one.
    db::runStep([&] {
        // The amount travels as "type,value" text: kind 5 at level 10 has value 200 and resource
        // type 3, which gives "3,200". Nothing here remembers an earlier payment, so a second call
        // credits the full value again.
        DBResources::addResource(std::to_string(LuckyGiftManager::getResourceType(kind)) + "," +
                                 std::to_string(value));
    });
}

bool LuckGiftRewardPanel::init(int prizeKind, int prizeValue) {
    if (!StorePanel::init()) return false;
    setName("LuckGiftRewardPanel");
    // Set before anything below runs, because pay(), the picture lookups and the button callbacks
    // read these fields and not the arguments.
    kind = prizeKind;
    value = prizeValue;
    loadBackGroundColor();
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    if (kind == 9) {
        // For kind 9 the value is a product id, not an amount. A null product skips the grant and
        // leaves a plain card with an empty name.
        const std::shared_ptr<DBProduct> product = DBProduct::getProductInfo(value);
        GameApplication* app = GameApplication::sharedApplication();
        if (product && app) {
            // Free into the inventory through the island, with no alert about it.
            app->touchMode = 13;
            app->inventoryNoticePending = false;
            // createObjectSentToInventory() takes no arguments, so the product and the free flag
            // must be in place before the call. Clearing the list first makes this product its
            // only entry.
            app->pendingPlacementList.clear();
            app->pendingPlacementList.push_back(product);
            if (GameNode* island = app->currentGameNode) {
                island->freeProductPending = true;
                island->createObjectSentToInventory();
            } else {
                engine::log("LuckGiftRewardPanel: no island to send dragon %d to the inventory", value);
            }
        } else {
            engine::log("LuckGiftRewardPanel: dragon %d is not in the catalogue", value);
        }
        std::string image = "bg-product-cell.png";
        // Products of category 3 have a cell picture per element: element 4 takes
        // "bg-product-cell-4.png".
        if (product && product->categoryid == 3)
            image = "bg-product-cell-" + std::to_string(product->element) + ".png";
        card = engine::Sprite::create(GlobalConstants::StoreProductListPath + image);
        if (card) {
            // Each axis has its own factor, so the card measures 216 x 282 times the UI scale
            // whatever the picture's size; a picture 432 wide at scale 1 gets 0.5. The children
            // below are placed in the picture's unscaled units and so leave s out.
            card->setScaleX(216 * s / card->getContentSize().width);
            card->setScaleY(282 * s / card->getContentSize().height);
            const engine::Size size = card->getContentSize();
            if (product)
                if (SpineObject* dragon = SpineObject::create(
                        product.get(), SpineObject::getScaleValue(product.get(), 1) * 1.2f)) {
                    dragon->startAnimation(1);
                    const engine::Rect box =
                        dragon->skeleton ? dragon->skeleton->getBoundingBox() : engine::Rect();
                    dragon->setPosition(size.width / 2, size.height / 2 - box.size.height / 2);
                    card->addChild(dragon, 1000);
                }
            auto* name = createLabelWithBold(product ? product->name : "", 20);
            name->setDimensions(getContentSize().width, 30);
            name->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
            name->setColor(engine::Color3B::BLACK);
            name->setPosition(size.width / 2, size.height / 2 - 100);
            card->addChild(name, 1001);
        }
    } else {
        // Credited before the card is built, so a picture that fails to load does not cost the
        // player the prize.
        pay();
        card = engine::Sprite::create(GlobalConstants::MiniGameLuckyGiftPath + "bg-gift-cell.png");
        if (card) {
            card->setScale(s);
            const engine::Size size = card->getContentSize();
            if (auto* image = engine::Sprite::create(LuckyGiftManager::getImageNameForType(kind))) {
                image->setPosition(size.width / 2, size.height / 2 + 20);
                card->addChild(image);
            }
            if (value != 0) {
                auto* amount = createLabelWithBold(std::to_string(value), 26);
                amount->setColor(engine::Color3B::BLACK);
                amount->setPosition(size.width / 2, size.height / 2 - 100);
                amount->setName("amount");
                card->addChild(amount);
                if (auto* icon =
                        engine::Sprite::create(LuckyGiftManager::getResourceImageNameForType(kind))) {
                    icon->setName("imgResourceIcon");
                    icon->setScale(40 / icon->getContentSize().width);
                    icon->setPosition(-20, amount->getContentSize().height / 2);
                    amount->addChild(icon);
                }
            }
        }
    }
    if (card) {
        card->setPosition(win.width / 2, win.height / 2);
        addChild(card);
        // The growth is relative to the card's current x and y scales, which may differ, so the
        // proportions hold. The buttons come after 0.3 + 0.75 + 0.1 = 1.15 s.
        card->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.3f),
            engine::ScaleTo::create(0.75f, card->getScaleX() * 1.25f, card->getScaleY() * 1.25f),
            engine::DelayTime::create(0.1f), engine::CallFunc::create([this] { loadClaimButton(); })));
    } else {
        // Without a card there is no animation to wait for, and the popup still needs its buttons
        // to be closed.
        loadClaimButton();
    }
    return true;
}

void LuckGiftRewardPanel::loadClaimButton() {
    if (buttonMenu) return;
    ClaimButtons buttons = createClaimButtons(
        kind != 9, 320, [this](engine::Ref* sender) { claimRewardCallBack(sender); },
        [this](engine::Ref* sender) { claimDoubleRewardCallBack(sender); });
    claimButton = buttons.claim;
    doubleButton = buttons.doubleClaim;
    buttonMenu = buttons.menu;
    addChild(buttonMenu, 1);
}

void LuckGiftRewardPanel::claimRewardCallBack(engine::Ref*) {
    claimButton->setVisible(false);
    doubleButton->setVisible(false);
    claimRewardAnimation();
}

void LuckGiftRewardPanel::claimDoubleRewardCallBack(engine::Ref*) {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    // With no video ready both buttons stay, so the plain claim is still possible.
    if (!ads || !ads->isVideoAdsAvailable()) return;
    // Only the double button goes: a claim while the video runs still closes the popup.
    doubleButton->setVisible(false);
    ads->placementTag = "LuckyGiftPanel_DoubleReward";
    ads->showVideoAds(this);
}

void LuckGiftRewardPanel::provideContentForViewAdd(std::string) {
    // A popup that has already left the screen takes no second payment.
    if (!getParent()) return;
    if (kind != 9) pay();
    claimRewardAnimation();
}

void LuckGiftRewardPanel::claimRewardAnimation() {
    if (!getParent()) return;
    // Worked out while the popup is still in the scene, since the conversion depends on its
    // parents.
    const engine::Vec2 point =
        convertToWorldSpace(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    GameHud* hud =
        GameApplication::sharedApplication() ? GameApplication::sharedApplication()->currentHud : nullptr;
    if (kind == 9) {
        if (hud) hud->loadStorePanel(402);
    } else {
        // The same grouping as LuckyGiftManager::getResourceType(): kinds 1 to 3 give 1, 4 to 6
        // give 3, 7 and 8 give 2. Change both together, or the flying icons will not match what
        // was credited.
        const int type = kind <= 3 ? 1 : kind <= 6 ? 3 : 2;
        if (hud)
            if (auto* fly = CollectResource::create(type, point)) hud->addChild(fly, 10000);
        // The timer sits on the manager and captures only the manager, because this popup is
        // removed just below. After 2 s it draws new cards and opens a new carousel; kind 9 opens
        // store panel 402 instead.
        if (LuckyGiftManager* manager = LuckyGiftManager::sharedManager())
            manager->scheduleOnce([manager](float dt) { manager->loadDataAndPanel(dt); }, 2.0f,
                                  "LuckyGiftNewPanel");
    }
    removeFromParentAndCleanup(true);
}
