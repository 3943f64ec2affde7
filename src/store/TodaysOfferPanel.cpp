/*
 * Shows the day's dragon with its half price, a buy button and a rewarded-video button, and hands
 * the dragon to the island. The panel keeps no offer state of its own: time, price and video
 * counts are read from TodaysOffer, whose tick does the counting, while the panel's tick only
 * redraws. Buying closes the panel and then calls handOver; the last video calls handOver
 * directly. Both ways meet at the handedOver flag, so one panel gives one dragon. Closing also
 * tells the start-up queue to go on.
 */
#include "store/TodaysOfferPanel.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "habitats/Nursery.h"
#include "island/GameNode.h"
#include "island/Objects.h"
#include "island/StartUpPanel.h"
#include "skeleton/skeleton.h"
#include "store/TodaysOffer.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {
const char* const kTick = "TodaysOfferPanelTick";
// A float, so the division by it keeps its fraction: 43200 seconds left fill the bar to 50
// percent.
constexpr float kDaySeconds = 86400;

std::string offerImage(const char* name) {
    return GlobalConstants::StoreOfferPath + name;
}

// The amount of a one-item price, the text after its ",".
std::string amountOf(const std::string& price) {
    const std::vector<std::string> parts = GameApplication::componentSeparatedByString(price, ",");
    // "2,150" gives "150"; the "0" that stands for no price has no second part and stays "0".
    return parts.size() < 2 ? "0" : parts[1];
}

// The icon of the resource a one-item price is paid in, so the panel never shows one resource and
// charges another; a price that names no resource keeps the gem icon of the offer's gem prices.
std::string resourceIconOf(const std::string& price) {
    const std::vector<std::string> parts = GameApplication::componentSeparatedByString(price, ",");
    // A price with fewer than two parts counts as type 0, which the next line turns into the gem
    // icon.
    const int type = parts.size() < 2 ? 0 : std::atoi(parts[0].c_str());
    return GlobalConstants::ResourcesPath + "r-" + std::to_string(type > 0 ? type : 2) + ".png";
}

// The content size leaves out the node's own scale, while the layout below needs the size as
// drawn.
engine::Size scaledSize(const engine::Node* node) {
    return engine::Size(node->getContentSize().width * node->getScaleX(),
                        node->getContentSize().height * node->getScaleY());
}
}  // namespace

TodaysOfferPanel* TodaysOfferPanel::create() {
    return engine::createWith<TodaysOfferPanel>();
}

bool TodaysOfferPanel::init() {
    if (!StorePanel::initWithSmallWindow()) return false;
    setName("TodaysOfferPanel");
    const float s = UiMetrics::scale();
    // Comes before the cross is placed, because the corner is worked out from the background's
    // scaled size.
    loadSmallBackground(offerImage("bg-todays-offer.png"));
    loadCrossButton();
    crossButton->setName("btnCross");
    if (background) {
        // Into the background's top-right corner; the cross's menu has its origin at the
        // background's centre.
        const engine::Size back = scaledSize(background);
        const engine::Size cross = scaledSize(crossButton);
        crossButton->setPosition(back.width / 2 - cross.width / 2 - 5 * s,
                                 back.height / 2 - cross.height / 2 - 35 * s);
    }
    if (colorBackground) {
        colorBackground->setColor(engine::Color3B::WHITE);
        colorBackground->setOpacity(127);
    }
    loadTimeInfo();
    loadProductInfo();
    // Opening the panel is itself what goal 207 is checked against, whether or not the dragon is
    // then taken.
    Goal::checkGoalCompletion(207, "0", 1);
    return true;
}

void TodaysOfferPanel::removeFromParentAndCleanup(bool cleanup) {
    // Stops the tick first, so no redraw runs on a panel that has left the scene.
    unschedule(kTick);
    StorePanel::removeFromParentAndCleanup(cleanup);
    // A second removal must not move the start-up queue on again. The flag is set before the
    // callback, so a removal started from inside it stops here too.
    if (closed_) return;
    closed_ = true;
    StartUpPanel::sharedManager()->startUpCallBack();
}

void TodaysOfferPanel::loadTimeInfo() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const TodaysOffer* offer = TodaysOffer::sharedManager();

    auto* back = engine::Sprite::create(offerImage("bg-todays-offer-time.png"));
    back->setScale(s);
    back->setPosition(win.width / 2, win.height / 2 + 185 * s);
    addChild(back);

    timeBar = engine::ProgressTimer::create(
        engine::Sprite::create(offerImage("bg-todays-offer-time-progress.png")));
    timeBar->setName("barTodaysOfferTime");
    timeBar->setType(engine::ProgressTimer::Type::Bar);
    timeBar->setScale(s);
    timeBar->setPosition(back->getPosition());
    timeBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    timeBar->setMidpoint(engine::Vec2(0, 0));
    // Only the width follows the percentage, and with the midpoint at x 0 the left end stays put
    // while the bar shortens.
    timeBar->setBarChangeRate(engine::Vec2(1, 0));
    timeBar->setPercentage(static_cast<float>(offer->timeLeft) / kDaySeconds * 100);
    addChild(timeBar, 0);

    // Filled here because the first tick comes a second later.
    timeText = StorePanel::createBattleLabel(Objects::convertTimeToString(offer->timeLeft), 15 * s);
    timeText->setName("lblTodaysOfferTime");
    const engine::Size backSize = scaledSize(back);
    timeText->setDimensions(backSize.width, backSize.height);
    timeText->setPosition(back->getPosition());
    timeText->setColor(engine::Color3B::WHITE);
    timeText->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    addChild(timeText);

    auto* icon = engine::Sprite::create(offerImage("bg-todays-offer-time-icon.png"));
    icon->setScale(s);
    icon->setPosition(back->getPosition().x - backSize.width / 2 + 5 * s, back->getPosition().y);
    addChild(icon);

    // Stored under a key of the panel's own, which removeFromParentAndCleanup uses to stop it.
    schedule([this](float dt) { updateTimeLeft(dt); }, 1.0f, kTick);
}

void TodaysOfferPanel::loadProductInfo() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    TodaysOffer* offer = TodaysOffer::sharedManager();
    // May be null; the title then has no name, the flags and the dragon are left out, and the rest
    // of the panel is still built.
    const DBProduct* product = offer->offerProduct.get();
    GameApplication* app = GameApplication::sharedApplication();

    auto* title =
        StorePanel::createLabel((product ? product->name : "") + " " + (app ? app->themeWord : ""), 24 * s);
    title->setName("lblTodaysOfferTitle");
    title->setDimensions(win.width, 40 * s);
    title->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title->setColor(engine::Color3B::WHITE);
    title->setPosition(win.width / 2, win.height / 2 + 115 * s);
    addChild(title);

    if (product) {
        engine::Node* flags = StorePanel::loadHabitatFlagWithScale(product, 50 * s);
        flags->setPosition(win.width / 2 - flags->getContentSize().width / 2, win.height / 2 + 55 * s);
        addChild(flags);

        if (SpineObject* dragon =
                SpineObject::create(product, SpineObject::getScaleValue(product, 1) * 1.5f)) {
            dragon->setName("spineTodaysOffer");
            addChild(dragon, 1000);
            dragon->startAnimation(1);
            float height = 0;
            if (dragon->skeleton) {
                // The pose has to be set before the box is read, and the height is then used to
                // centre the dragon around a point 75 scaled units below the middle.
                dragon->skeleton->update(0);
                height = dragon->skeleton->getBoundingBox().size.height;
            }
            dragon->setPosition(win.width / 2, win.height / 2 - height / 2 - 75 * s);
        }
    }

    auto* badge = engine::Sprite::create(offerImage("bg-discount.png"));
    badge->setScale(s);
    const engine::Size badgeSize = scaledSize(badge);
    badge->setPosition(win.width / 2 - 190 * s + badgeSize.width / 2, win.height / 2 + 5 * s);
    addChild(badge);
    // Must agree with the 50 that TodaysOffer::getReducePrice works with; the two numbers are not
    // linked.
    auto* discount = StorePanel::createLabel("-" + std::to_string(50) + "%", 16 * s);
    discount->setName("lblTodaysOfferDiscount");
    discount->setDimensions(badgeSize.width, badgeSize.height);
    discount->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    discount->setColor(engine::Color3B::WHITE);
    discount->setPosition(badge->getPosition());
    addChild(discount);

    engine::MenuItemSprite* buy = StorePanel::createButton(offerImage("btn-buy-todays-offer.png"));
    buy->setName("btnBuy");
    buy->setScale(s);
    buy->setTag(0);
    buy->setCallback([this](engine::Ref* sender) { buyCallBack(sender); });
    engine::MenuItemSprite* watch = StorePanel::createButton(offerImage("bg-todays-offer-ads.png"));
    watch->setName("btnWatch");
    watch->setScale(s);
    watch->setTag(0);
    watch->setCallback([this](engine::Ref* sender) { adsCallBack(sender); });
    auto* menu = engine::Menu::create(buy, watch);
    menu->setName("menuTodaysOffer");
    menu->alignItemsHorizontallyWithPadding(0);
    // Without a background the size is zero, and the menu is placed from the window's centre.
    const engine::Size backSize = background ? scaledSize(background) : engine::Size();
    const engine::Size buySize = scaledSize(buy);
    const engine::Size watchSize = scaledSize(watch);
    menu->setPosition(win.width / 2, win.height / 2 - backSize.height / 2 + buySize.height / 2 - 5 * s);
    addChild(menu, 1);

    // The price row is laid out from right to left: the icon from the menu, the half price from
    // the icon, the full price from the half price. Moving the menu moves them all.
    auto* gem = engine::Sprite::create(resourceIconOf(offer->getReducePrice()));
    gem->setName("imgTodaysOfferResource");
    // Fits the icon to 30 scaled units whatever the image's size: an image 60 wide gets scale 0.5
    // when s is 1.
    gem->setScale(30 * s / gem->getContentSize().width);
    const engine::Size gemSize = scaledSize(gem);
    gem->setPosition(menu->getPosition().x - gemSize.width / 2 - 10 * s, menu->getPosition().y);
    addChild(gem, 2);

    auto* half = StorePanel::createLabel(amountOf(offer->getReducePrice()), 18 * s);
    half->setName("lblTodaysOfferHalfPrice");
    half->setColor(engine::Color3B::WHITE);
    half->setPosition(gem->getPosition().x - gemSize.width / 2 - 25 * s, gem->getPosition().y);
    addChild(half, 2);

    auto* full = StorePanel::createLabel(amountOf(offer->getOrginalPrice()), 18 * s);
    full->setName("lblTodaysOfferPrice");
    full->setColor(engine::Color3B::WHITE);
    // Takes half of both widths, so the gap between the two numbers stays 15 scaled units however
    // many digits they have.
    full->setPosition(
        half->getPosition().x - half->getContentSize().width / 2 - full->getContentSize().width / 2 - 15 * s,
        half->getPosition().y);
    addChild(full, 2);
    auto* strike = engine::Sprite::create(offerImage("bg-offer-cross.png"));
    // Stretched to the width of the number it crosses out: 45 over an image 90 wide gives 0.5.
    strike->setScale(full->getContentSize().width / strike->getContentSize().width);
    strike->setPosition(full->getPosition());
    addChild(strike, 3);

    // Created empty; showVideoCount fills it at the end and again after each video.
    videoCounter = StorePanel::createLabelWithBold("", 20 * s);
    videoCounter->setName("lblVideoCounter");
    videoCounter->setDimensions(watchSize.width, watchSize.height);
    videoCounter->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    videoCounter->setColor(engine::Color3B::WHITE);
    videoCounter->setPosition(menu->getPosition().x + watchSize.width - 10 * s, menu->getPosition().y);
    addChild(videoCounter, 10);
    showVideoCount();
}

void TodaysOfferPanel::showVideoCount() {
    const TodaysOffer* offer = TodaysOffer::sharedManager();
    if (videoCounter)
        videoCounter->setString(std::to_string(offer->adsSeen) + "/" + std::to_string(offer->adsTotal));
}

void TodaysOfferPanel::updateTimeLeft(float) {
    // Only reads the countdown. A negative value is what TodaysOffer keeps when its time has run
    // out on a completed day, and it closes the panel; 0 is still shown.
    const int left = TodaysOffer::sharedManager()->timeLeft;
    if (left < 0) {
        removeFromParentAndCleanup(true);
        return;
    }
    if (timeText) timeText->setString(Objects::convertTimeToString(left));
    if (timeBar) timeBar->setPercentage(static_cast<float>(left) / kDaySeconds * 100);
}

void TodaysOfferPanel::buyCallBack(engine::Ref*) {
    // After the last video the panel stays open with its buy button, so a tap can still arrive
    // here.
    if (handedOver) {
        engine::log("TodaysOfferPanel: the dragon was handed over already; nothing is bought");
        return;
    }
    // When the resources do not suffice the panel stays open, and the start-up queue is left as it
    // was.
    if (!DBResources::isResourcesAvailable(TodaysOffer::sharedManager()->getReducePrice(), true)) return;
    // Before the removal, because closing calls startUpCallBack and the queue has to be cleared by
    // then.
    StartUpPanel::sharedManager()->clearStartUp();
    // Held while it closes: the hand-over still reads this panel.
    retain();
    removeFromParentAndCleanup(true);
    handOver(false);
    release();
}

void TodaysOfferPanel::adsCallBack(engine::Ref*) {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    // Set before the call, so it is in place when the video is requested.
    ads->placementTag = "TodaysOfferPanel";
    ads->showVideoAds(this);
}

void TodaysOfferPanel::provideContentForViewAdd(std::string) {
    TodaysOffer* offer = TodaysOffer::sharedManager();
    // Counts first, since the label and the comparison below both read the new number.
    offer->updateAdsCount();
    showVideoCount();
    // Equality, so only the video that reaches the total gives the dragon: with 10 to watch, the
    // step from 9 to 10 does, and an eleventh does not.
    if (offer->adsSeen == offer->adsTotal) handOver(true);
}

void TodaysOfferPanel::handOver(bool free) {
    if (handedOver) {
        engine::log("TodaysOfferPanel: the dragon was handed over already");
        return;
    }
    handedOver = true;
    GameApplication* app = GameApplication::sharedApplication();
    const TodaysOffer* offer = TodaysOffer::sharedManager();
    if (!app || !app->currentGameNode || !offer->offerProduct) {
        engine::log("TodaysOfferPanel: no island to take the dragon");
        return;
    }
    // -1 means that no nursery was found. It selects the touch mode here and is passed on as true
    // to the island's call below.
    const int nursery = Nursery::getNurseryIndex();
    app->touchMode = nursery == -1 ? 13 : 10;
    // Emptied first, so the offer's dragon is the only placement pending.
    app->pendingPlacementList.clear();
    // The list gets a copy of its own, because TodaysOffer replaces offerProduct when a new day is
    // loaded.
    app->pendingPlacementList.push_back(std::make_shared<DBProduct>(*offer->offerProduct));
    engine::log("TodaysOfferPanel: product %d handed over %s", offer->offerProduct->productid,
                free ? "for the videos" : "bought");
    // No price is passed in either case; the island asks for it through the hook that TodaysOffer
    // installs.
    if (free)
        app->currentGameNode->createTodaysOfferOptionFree(nursery == -1);
    else
        app->currentGameNode->createTodaysOfferOption(nursery == -1);
}
