/*
 * Builds the window that presents the current campaign offer and carries out its purchase.
 * CampaignOffer holds the state: init turns back when it has no product, and the two loaders then
 * use the offer and its product without testing them again, so they may run only after that test.
 * A timer rereads the remaining time each second and closes the panel when the time has run out.
 * The timer and a purchase both close it through removeFromParentAndCleanup, which also moves the
 * start-up queue on. A purchase therefore has to empty that queue first.
 */
#include "store/CampaignOfferPanel.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "battle/FighterCalAttributes.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "island/GameNode.h"
#include "island/Objects.h"
#include "island/StartUpPanel.h"
#include "skeleton/skeleton.h"
#include "store/CampaignOffer.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

std::string offerImage(const char* file) {
    return GlobalConstants::StoreOfferPath + file;
}

// The pointer is borrowed from the offer, which keeps ownership, and it is null both without a
// manager and without a product.
const DBProduct* offeredProduct() {
    CampaignOffer* offer = CampaignOffer::sharedManager();
    return offer ? offer->offerProduct.get() : nullptr;
}

}  // namespace

CampaignOfferPanel* CampaignOfferPanel::create() {
    return engine::createWith<CampaignOfferPanel>();
}

bool CampaignOfferPanel::init() {
    // Tested before any window is built, because loadTimeInfo and loadProductInfo dereference the
    // offer and its product unchecked.
    if (!offeredProduct()) {
        engine::log("CampaignOfferPanel: there is no campaign offer to show");
        return false;
    }
    if (!StorePanel::initWithSmallWindow()) return false;
    setName("CampaignOfferPanel");
    const float s = UiMetrics::scale();
    // The background has to be loaded before the cross button is placed, since the button's
    // position is measured from the background's scaled size.
    loadBackGround(offerImage("bg-campaign-offer.png"));
    loadCrossButton();
    if (crossButton && background) {
        crossButton->setName("btnCross");
        // In the background's top-right corner, then 5 left and 15 down (the menu's origin is the
        // window's centre). The background covers the window, so 15 up would leave the button
        // partly above the window's top edge.
        const engine::Size back = background->getContentSize();
        const engine::Size cross = crossButton->getContentSize() * crossButton->getScale();
        // Half the background, less half the button, less the margin, gives the button's centre.
        // With a scaled background 800 wide, a button 60 wide and s = 1, x is 400 - 30 - 5 = 365.
        crossButton->setPosition(back.width * background->getScaleX() / 2 - cross.width / 2 - 5 * s,
                                 back.height * background->getScaleY() / 2 - cross.height / 2 - 15 * s);
    }
    if (colorBackground) colorBackground->setColor(engine::Color3B::WHITE);
    if (colorBackground) colorBackground->setOpacity(127);
    loadTimeInfo();
    loadProductInfo();
    return true;
}

// The timer is stopped before the base class takes the panel down, under the same key that
// loadTimeInfo scheduled it with; a different key would leave it running.
void CampaignOfferPanel::removeFromParentAndCleanup(bool cleanup) {
    unschedule("updateTimeLeft");
    StorePanel::removeFromParentAndCleanup(cleanup);
    if (closed_) return;
    // Set before the queue is called, so a second removal, even one made from inside
    // startUpCallBack, returns early and the queue advances once per panel.
    closed_ = true;
    if (StartUpPanel* queue = StartUpPanel::sharedManager()) queue->startUpCallBack();
}

void CampaignOfferPanel::loadTimeInfo() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    CampaignOffer* offer = CampaignOffer::sharedManager();
    timeLabel = createBattleLabel(Objects::convertTimeToString(offer->timeLeft), 15 * s);
    timeLabel->setName("campaignOfferTime");
    timeLabel->setColor(engine::Color3B::WHITE);
    timeLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    timeLabel->setPosition(win.width / 2, win.height / 2 + 185 * s);
    addChild(timeLabel, 1);
    if (auto* icon = engine::Sprite::create(offerImage("bg-campaign-offer-time-icon.png"))) {
        icon->setScale(s);
        // Content sizes are unscaled, so the icon's width is multiplied by s. With a label 100
        // wide at x = 400, an icon 20 wide and s = 1, the icon's centre is at 400 - 50 - 10 - 2.5
        // = 337.5. It is placed once from the first text and does not follow later changes of the
        // label's width.
        const float iconWidth = icon->getContentSize().width * s;
        icon->setPosition(
            timeLabel->getPositionX() - timeLabel->getContentSize().width / 2 - iconWidth / 2 - 2.5f * s,
            timeLabel->getPositionY());
        addChild(icon, 1);
    }
    schedule([this](float dt) { updateTimeLeft(dt); }, 1.0f, "updateTimeLeft");
}

void CampaignOfferPanel::loadProductInfo() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    CampaignOffer* offer = CampaignOffer::sharedManager();
    const DBProduct* product = offer->offerProduct.get();

    auto* title = createLabel(product->name + " " + (application ? application->themeWord : ""), 18 * s);
    title->setName("campaignOfferTitle");
    // The text box is as wide as the window but centred 180 * s left of the middle, so names of
    // different lengths stay centred over the dragon, which reuses this x.
    title->setDimensions(win.width, 40 * s);
    title->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title->setColor(engine::Color3B(165, 115, 54));
    title->setPosition(win.width / 2 - 180 * s, win.height / 2 + 140 * s);
    addChild(title, 1);

    if (engine::Node* elements = loadElementIconWithScaleAndGap(product, 35 * s, 5 * s)) {
        elements->setName("campaignOfferElements");
        // Half the row's width is taken off, so more icons shift the row to the left: a row 80
        // wide is placed at 220 - 40 = 180 right of the middle when s = 1.
        elements->setPosition(win.width / 2 + 220 * s - elements->getContentSize().width / 2,
                              win.height / 2 + 55 * s);
        addChild(elements, 1);
    }

    if (SpineObject* dragon = SpineObject::create(product, SpineObject::getScaleValue(product, 1) * 1.5f)) {
        dragon->setName("campaignOfferDragon");
        // A negative horizontal scale mirrors the skeleton; the size set by create is kept.
        dragon->setScaleX(-dragon->getScaleX());
        dragon->startAnimation(1);
        dragon->addShadow();
        engine::Rect box;
        if (dragon->skeleton) {
            // An update of zero seconds advances no animation time; it comes before the box is
            // read for the placement below.
            dragon->skeleton->update(0);
            box = dragon->skeleton->getBoundingBox();
        }
        // Half the skeleton's height is subtracted, so a taller dragon is placed lower: a box 200
        // high with s = 1 gives 100 + 50 = 150 below the middle.
        dragon->setPosition(title->getPositionX(), win.height / 2 - box.size.height / 2 - 50 * s);
        addChild(dragon, 1000);
    }

    // The values may be missing; the three rows are then still built and show 0.
    const FighterCalAttributes* values = offer->offerValues.get();
    const struct {
        const char* name;
        const char* image;
        int value;
        // Distance down from the first row, before scaling. With s = 1 the rows lie at +55, 55 -
        // 85 = -30 and 55 - 170 = -115 from the window's middle.
        float below;
    } stats[] = {
        {"campaignOfferAttack", "campaign-offer-attack.png", values ? values->attack : 0, 0},
        {"campaignOfferDefence", "campaign-offer-defence.png", values ? values->defence : 0, 85},
        {"campaignOfferHealth", "campaign-offer-health.png", values ? values->hp : 0, 170},
    };
    for (const auto& stat : stats) {
        engine::Node* node = getNodeFightInfo(offerImage(stat.image), stat.value);
        node->setName(stat.name);
        node->setPosition(win.width / 2, win.height / 2 + 55 * s - stat.below * s);
        addChild(node, 1000);
    }

    auto* income = createBattleLabelWithoutBold(
        std::to_string(Objects::getCollectCoinAmount(product, 1)) + "/" + product->coinTime, 16);
    income->setName("campaignOfferIncome");
    income->setColor(engine::Color3B::WHITE);
    income->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    // Anchored at its left edge, so a longer income grows to the right and its start stays in
    // place.
    income->setAnchorPoint(engine::Vec2(0, 0.5f));
    income->setPosition(win.width / 2 + 230 * s, win.height / 2 - 175 * s);
    addChild(income, 2);

    engine::MenuItemSprite* buy = createButton(offerImage("btn-buy-campaign-offer.png"));
    buy->setName("btnBuy");
    buy->setScale(s);
    buy->setTag(0);
    buy->setCallback([this](engine::Ref* sender) { buyCallBack(sender); });
    auto* menu = engine::Menu::create(buy);
    menu->setName("menuCampaignOfferBuy");
    menu->alignItemsHorizontallyWithPadding(0);
    // The button sits 70 * s above the background's bottom edge, or the window's when no
    // background was loaded. A scaled height of 600 with s = 1 puts it 300 - 70 = 230 below the
    // middle.
    const float backHeight =
        background ? background->getContentSize().height * background->getScaleY() : win.height;
    const engine::Vec2 at(win.width / 2, win.height / 2 - backHeight / 2 + 70 * s);
    menu->setPosition(at);
    addChild(menu, 1);

    // The amount alone, in decimal, beside the gems icon whatever the price's resource.
    const std::vector<std::string> item = GameApplication::componentSeparatedByString(
        GameApplication::componentSeparatedByString(product->price, ";")[0], ",");
    // Only the first entry of the price is read: "3,250;1,40" splits into "3" and "250" and shows
    // 250. An entry without a comma shows 0.
    const long amount = item.size() >= 2 ? std::strtol(item[1].c_str(), nullptr, 10) : 0;
    auto* price = createLabel(std::to_string(amount), 18 * s);
    price->setName("campaignOfferPrice");
    price->setColor(engine::Color3B::WHITE);
    price->setPosition(at);
    addChild(price, 2);
    if (auto* gems = engine::Sprite::create(GlobalConstants::ResourcesPath + "r-2.png")) {
        gems->setName("campaignOfferPriceIcon");
        // Scaled to a width of 30 * s whatever the picture's size, so one 60 wide gets 0.5 * s.
        // The test avoids dividing by zero.
        if (gems->getContentSize().width > 0) gems->setScale(30 * s / gems->getContentSize().width);
        gems->setPosition(at.x + price->getContentSize().width + 5 * s, at.y);
        addChild(gems, 2);
    }
}

// The label's centre is worked out from both widths: an image 40 wide, a text 60 wide and s = 1
// give 20 + 30 + 2.5 = 52.5. When the image can't be loaded its width counts as 0 and the text
// starts just right of the origin.
engine::Node* CampaignOfferPanel::getNodeFightInfo(const std::string& image, int value) {
    const float s = UiMetrics::scale();
    auto* node = engine::Node::create();
    float imageWidth = 0;
    if (auto* sprite = engine::Sprite::create(image)) {
        sprite->setScale(s);
        imageWidth = sprite->getContentSize().width * s;
        node->addChild(sprite);
    }
    auto* label = createBattleLabel("= " + std::to_string(value), 15 * s);
    label->setName("fightValue");
    label->setColor(engine::Color3B::WHITE);
    label->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    label->setPosition(imageWidth / 2 + label->getContentSize().width / 2 + 2.5f * s, 0);
    node->addChild(label);
    return node;
}

void CampaignOfferPanel::updateTimeLeft(float) {
    CampaignOffer* offer = CampaignOffer::sharedManager();
    // Zero seconds left is still displayed; only a negative value, or a missing manager, closes
    // the panel. No member is touched after the removal.
    if (!offer || offer->timeLeft < 0) {
        removeFromParentAndCleanup(true);
        return;
    }
    if (timeLabel) timeLabel->setString(Objects::convertTimeToString(offer->timeLeft));
}

void CampaignOfferPanel::buyCallBack(engine::Ref*) {
    CampaignOffer* offer = CampaignOffer::sharedManager();
    const DBProduct* product = offer ? offer->offerProduct.get() : nullptr;
    if (!product) return;
    // Short of it: the store opens for the missing amount, and the panel stays.
    if (!DBResources::isResourcesAvailable(product->price, true)) return;
    // The panel goes before the hand-over; the dragon's row is copied first.
    auto dragon = std::make_shared<DBProduct>(*product);
    // Removal may drop the last reference to the panel, so this one keeps it alive until the
    // release at the end.
    retain();
    // Has to come before the removal, which calls startUpCallBack: with the queue still filled,
    // the next popup could open while the dragon is being placed.
    if (StartUpPanel* queue = StartUpPanel::sharedManager()) queue->clearStartUp();
    removeFromParentAndCleanup(true);
    const int nursery = Nursery::getNurseryIndex();
    GameApplication* app = GameApplication::sharedApplication();
    if (app) {
        app->touchMode = nursery == -1 ? 13 : 10;
        // The list is emptied first so that it holds this dragon alone, and both it and the touch
        // mode are set before the island is called.
        app->pendingPlacementList.clear();
        app->pendingPlacementList.push_back(dragon);
        if (app->currentGameNode)
            app->currentGameNode->createCampaignOfferOption(nursery == -1);
        else
            engine::log("CampaignOfferPanel: no island to hand the dragon to");
    }
    release();
}
