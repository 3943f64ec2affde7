/*
 * Shows the units of a challenge's first component as a table of offers and turns a tap into a
 * purchase, a video or a free grant. Each cell is drawn afresh from the unit's status, its
 * unit_value and the video count in the settings, and buttonClicked weighs the same three values,
 * so the two must change together. A watched video comes back through provideContentForViewAdd,
 * which finds its offer by tappedOffer. Both paid and free grants end in grant(), which closes the
 * panel before it writes anything. The unit pointers belong to the challenge, which therefore has
 * to outlive the panel's use of them.
 */
#include "challenges/Challenge3.h"

#include <string>

#include "challenges/Challenge.h"
#include "challenges/ChallengePanelParts.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "island/StartUpPanel.h"
#include "skeleton/skeleton.h"
#include "ui/ScrollableButton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

constexpr int kPanelId = 203;
constexpr char kCountdownKey[] = "updateTimeLeft";

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// The same text serves as the settings key of the count and as the placement tag of the video, so
// a unit of order 3 uses "Challenge3_3" for both.
std::string counterKey(const DBChallengeUnit& unit) {
    return "Challenge3_" + std::to_string(unit.unit_order);
}

}  // namespace

Challenge3::~Challenge3() {
    ChallengePanelParts::forgetPanel(this);
}

Challenge3* Challenge3::create(Challenge* challenge) {
    return engine::createWith<Challenge3>(challenge);
}

// An offer with no stored count reads as 0.
int Challenge3::watchedVideos(const DBChallengeUnit& unit) {
    return engine::UserDefault::getInstance()->getIntegerForKey(counterKey(unit), 0);
}

bool Challenge3::init(Challenge* owner) {
    if (!owner || !StorePanel::initWithSmallWindow()) return false;
    setName("Challenge3");
    challenge = owner;
    ChallengePanelParts::watchPanel(this, owner, kPanelId);
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    loadSmallBackground(challenge->imageOf("bg-challenge.png"));
    loadCrossButton();
    crossButton->setName("btnChallengeClose");
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    // Menu items are placed from the window's centre.
    const engine::Size box = ChallengePanelParts::scaledSize(background);
    const engine::Size cross = ChallengePanelParts::scaledSize(crossButton);
    // Measured from the centre, the cross keeps 10 scaled units from the right edge of the box and
    // 65 from the top. The background has to be loaded first, as its size is used here.
    crossButton->setPosition(box.width / 2 - 10 * s - cross.width / 2,
                             box.height / 2 - 65 * s - cross.height / 2);
    // The list is filled before the table is made, because the table takes its cell count and
    // contents from it.
    loadUnitView();
    loadTableView();
    (void)win;
    loadTimeInfo();
    return true;
}

// Keeps bare pointers to units owned by the challenge, in the challenge's order. A challenge
// without components gives an empty list and so a table without cells.
void Challenge3::loadUnitView() {
    unitList.clear();
    if (challenge->components.empty()) return;
    const int componentId = challenge->components.front()->challenge_component_id;
    for (const auto& unit : challenge->units)
        if (unit->challenge_component_id == componentId) unitList.push_back(unit.get());
}

void Challenge3::loadTableView() {
    tableView = ChallengePanelParts::addOfferTable(this, this, this, "offerTable", "offerCells", 250);
}

void Challenge3::loadTimeInfo() {
    // A challenge bound to the player's levels has no end to count down to.
    if (!challenge->countdownRunning) return;
    countdownLabel = ChallengePanelParts::addOfferCountdown(this, challenge->secondsLeft);
    schedule([this](float dt) { updateTimeLeft(dt); }, 1.0f, kCountdownKey);
}

void Challenge3::updateTimeLeft(float) {
    if (countdownLabel) countdownLabel->setString(ChallengePanelParts::offerEndsText(challenge->secondsLeft));
    // The test is below zero, so a tick that finds exactly 0 still leaves the panel open. Removal
    // comes last because the panel may not survive it.
    if (challenge->secondsLeft < 0) removeFromParentAndCleanup(true);
}

engine::Size Challenge3::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size Challenge3::cellSizeForTable(engine::TableView*) {
    return ChallengePanelParts::offerCellSize();
}

ssize_t Challenge3::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(unitList.size());
}

engine::TableViewCell* Challenge3::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A dequeued cell still carries the children of the offer it showed before, so they are
    // cleared before the new ones are added.
    cell->removeAllChildrenWithCleanup(true);
    const engine::Size cellSize = cellSizeForTable(table);
    cell->setContentSize(cellSize);
    if (idx < 0 || static_cast<size_t>(idx) >= unitList.size()) return cell;
    const DBChallengeUnit& unit = *unitList[static_cast<size_t>(idx)];
    const float s = UiMetrics::scale();
    ScrollableButton* button =
        StorePanel::createScrollableButton(challenge->imageOf("bg-challenge-unit-cell.png"));
    button->setName("btnOffer-" + std::to_string(idx));
    button->setTag(static_cast<int>(idx));
    button->setPosition(cellSize.width / 2, cellSize.height / 2);
    button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    cell->addChild(button);
    std::shared_ptr<DBProduct> product = DBProduct::getProductInfo(unit.unit_resource);
    ChallengePanelParts::addOfferDragon(button, product.get(), "offerDragon", "lblOfferName");

    std::string picture;
    std::string caption;
    const int watched = watchedVideos(unit);
    // The order of the tests decides the picture: done first, then offers with a price, then the
    // video count. With unit_value 3, two watched videos show "2/3" and the third turns the cell
    // to "Free". The caption stays empty for the price and video pictures, and the label code
    // below tells the cases apart by that.
    if (unit.unit_status == 1) {
        picture = "btn-finish.png";
        caption = "Finish";
    } else if (unit.unit_value <= 0) {
        picture = "btn-buy-price.png";
    } else if (watched >= unit.unit_value) {
        picture = "btn-buy-price.png";
        caption = "Free";
    } else {
        picture = "btn-watch-ads.png";
    }
    auto* status = engine::Sprite::create(challenge->imageOf(picture));
    status->setName("imgOfferStatus");
    status->setScale(s);
    status->setPosition(cellSize.width / 2, 55 * s);
    cell->addChild(status, 3);
    const engine::Size own = status->getContentSize();
    if (unit.unit_status != 1 && unit.unit_value <= 0) {
        const std::string price = product ? product->price : "";
        // A price is a list of "type,amount" entries parted by semicolons. "1,500;2,30" gives two
        // labels, 500 and 30, each with the icon of its resource. An entry whose amount is missing
        // or not positive reads "FREE" and gets no icon.
        const auto items = GameApplication::componentSeparatedByString(price, ";");
        for (size_t k = 0; k < items.size(); ++k) {
            const auto fields = GameApplication::componentSeparatedByString(items[k], ",");
            const int type = fields.empty() ? 0 : db::leadingInt(fields[0]);
            const int amount = fields.size() > 1 ? db::leadingInt(fields[1]) : 0;
            engine::Label* label =
                StorePanel::createLabelForGoal(amount > 0 ? std::to_string(amount) : "FREE", 20);
            label->setName("lblOfferPrice");
            label->setColor(engine::Color3B::WHITE);
            // A lone price sits in the middle of the button picture; several are stacked below it,
            // the first at y -100 and the second at -125.
            if (items.size() == 1)
                label->setPosition(own.width / 2, own.height / 2);
            else
                label->setPosition(0, -(100 + 25 * static_cast<float>(k)));
            status->addChild(label);
            if (amount <= 0) continue;
            std::shared_ptr<DBResources> row = DBResources::resourceForType(type);
            auto* icon = engine::Sprite::create("Images/Resources/r-" +
                                                std::to_string(row ? row->resourceid : type) + ".png");
            // The icon is brought to a width of 30; the test avoids dividing by zero when the
            // picture has no width.
            if (icon->getContentSize().width > 0) icon->setScale(30 / icon->getContentSize().width);
            // Leaves a gap of 5 between icon and number. For a label centred at 100 and 40 wide, a
            // 30 wide icon is centred at 100 - 20 - 5 - 15 = 60.
            icon->setPosition(label->getPositionX() - label->getContentSize().width / 2 - 5 -
                                  ChallengePanelParts::scaledSize(icon).width / 2,
                              label->getPositionY());
            status->addChild(icon);
        }
    } else if (unit.unit_status != 1 && caption.empty()) {
        engine::Label* label = StorePanel::createLabelForGoal(
            std::to_string(watched) + "/" + std::to_string(unit.unit_value), 20);
        label->enableBold();
        label->setName("lblOfferVideos");
        label->setColor(engine::Color3B::WHITE);
        label->setDimensions(150, own.height);
        label->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
        // Half of the 150 wide text box is added to the middle, so the left-aligned count starts
        // at the centre of the picture.
        label->setPosition(own.width / 2 + 75, own.height / 2);
        status->addChild(label);
    } else {
        engine::Label* label = ChallengePanelParts::boxLabel(caption, 20, own);
        label->setName(caption == "Finish" ? "lblOfferFinish" : "lblOfferFree");
        label->setPosition(own.width / 2, own.height / 2);
        status->addChild(label);
    }
    return cell;
}

// The tag set in tableCellAtIndex is the index into unitList and is checked before use. Units
// whose status is not 0 ignore the tap.
void Challenge3::buttonClicked(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() < 0 || static_cast<size_t>(node->getTag()) >= unitList.size()) return;
    // Kept for the video callback, which is not told the index of the offer.
    tappedOffer = node->getTag();
    DBChallengeUnit& unit = *unitList[static_cast<size_t>(tappedOffer)];
    if (unit.unit_status != 0) return;
    if (unit.unit_value <= 0) {
        std::shared_ptr<DBProduct> product = DBProduct::getProductInfo(unit.unit_resource);
        const std::string price = product ? product->price : "";
        // An offer with a price goes no further when the player cannot pay, and the panel stays
        // open.
        if (!DBResources::isResourcesAvailable(price, true)) return;
        grant(unit, price);
        return;
    }
    if (watchedVideos(unit) < unit.unit_value) {
        VideoAdsManager* ads = VideoAdsManager::sharedManager();
        ads->placementTag = counterKey(unit);
        ads->showVideoAds(this);
        return;
    }
    // Enough videos were watched, so no price is passed and nothing is charged.
    grant(unit);
}

void Challenge3::grant(DBChallengeUnit& unit, const std::string& price) {
    GameApplication* a = app();
    Challenge* owner = challenge;
    // Removal can release the last outside reference to the panel. The hold keeps it alive to the
    // closing release(), and the owner is copied first so that the step does not read it from the
    // closed panel.
    retain();
    removeFromParentAndCleanup(true);
    // The price, the dragon parked for the reward chest, the unit done and its challenge's
    // status: one step, stored before the chest reads it.
    db::runStep([&] {
        if (!price.empty()) DBResources::updateResourceFromBuy(price);
        db::StepSettings::setStringForKey("InAppCollection", "-1," + std::to_string(unit.unit_resource));
        unit.unit_status = 1;
        unit.updateDatabase(unit.unit_id);
        Challenge::updateChallengeStatus(owner->objectIndex, 0, 0);
    });
    engine::UserDefault::getInstance()->flush();
    if (a && a->currentHud) a->currentHud->loadStorePanel(602);
    release();
}

// Adds one to the count of the last tapped offer, whatever placement is reported, then redraws
// just that cell so the new count or "Free" appears.
void Challenge3::provideContentForViewAdd(std::string) {
    if (tappedOffer < 0 || static_cast<size_t>(tappedOffer) >= unitList.size()) return;
    const DBChallengeUnit& unit = *unitList[static_cast<size_t>(tappedOffer)];
    db::runStep([&] { db::StepSettings::setIntegerForKey(counterKey(unit), watchedVideos(unit) + 1); });
    engine::UserDefault::getInstance()->flush();
    if (tableView) tableView->updateCellAtIndex(tappedOffer);
}

void Challenge3::crossCallBack(engine::Ref*) {
    // The panel may be gone after this line, so the rest goes through the application object
    // alone.
    removeFromParentAndCleanup(true);
    if (GameApplication* a = app())
        if (a->currentHud) a->currentHud->resetScoreBar();
}

// Every way out of the panel, be it cross, countdown or grant, passes here. Whether it was shown
// is read before the base call detaches it, and the queue is asked last, once the open panel slot
// is free for the next popup.
void Challenge3::removeFromParentAndCleanup(bool cleanup) {
    const bool shown = getParent() != nullptr;
    unschedule(kCountdownKey);
    ChallengePanelParts::leaveOpenPanelSlot(this);
    StorePanel::removeFromParentAndCleanup(cleanup);
    if (shown) StartUpPanel::sharedManager()->startUpCallBack();
}
