/*
 * Builds and runs a panel for one challenge: a strip of component cards, below it the row of units
 * of the component in progress, a gem counter and, unless the challenge is level-bound, a
 * countdown. The panel works directly on the rows its challenge object holds, so the challenge
 * must outlive it. Buttons carry an index in their tag, and a tap leads through that index to a
 * row, which is changed in a stored step before the labels follow. Finishing the shown component
 * opens the next one and redraws the strip. Taking a reward or starting a battle closes the panel
 * first.
 */
#include "challenges/Challenge1.h"

#include <string>

#include "challenges/Challenge.h"
#include "challenges/Challenge1MapList.h"
#include "challenges/ChallengePanelParts.h"
#include "challenges/DBChallengeResources.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

namespace {

constexpr int kPanelId = 201;
// Names the one-second callback, so that removal can unschedule exactly the one that loadTimeInfo
// scheduled.
constexpr char kCountdownKey[] = "refreshCountdown";
// Compared with the leading number of a unit's ext1. A unit of this kind gets a fight button and
// can open the map list.
constexpr int kBattleKind = 3;

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// The amount of resource type 2; a missing row counts as 0.
int gems() {
    std::shared_ptr<DBResources> row = DBResources::resourceForType(2);
    return row ? static_cast<int>(row->amount) : 0;
}

}  // namespace

// Counterpart of the watchPanel call in init. It stands in the destructor so that it also runs
// when the panel goes away without passing through close.
Challenge1::~Challenge1() {
    ChallengePanelParts::forgetPanel(this);
}

Challenge1* Challenge1::create(Challenge* challenge) {
    return engine::createWith<Challenge1>(challenge);
}

// A null owner or a failed base init returns false before anything is registered. The owner is
// kept as a plain pointer: the panel neither retains nor frees it.
bool Challenge1::init(Challenge* owner) {
    if (!owner || !StorePanel::init()) return false;
    setName("Challenge1");
    challenge = owner;
    ChallengePanelParts::watchPanel(this, owner, kPanelId);
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    if (colorBackground) {
        colorBackground->setColor(engine::Color3B::WHITE);
        colorBackground->setOpacity(127);
        colorBackground->setPositionY(colorBackground->getPositionY() - 44 * s);
    }
    loadBackGround(challenge->imageOf("bg-challenge.png"));
    loadCrossButton();
    crossButton->setName("btnChallengeClose");
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    // Must come before the statuses are read below, because a component unlocked here can be the
    // one whose units are shown first.
    challenge->setComponentActive();
    // -1 stands for no component shown. loadUnitView sets the real index, and
    // updateChallengeComponent does nothing while it is -1.
    shownComponent = -1;

    const float n = static_cast<float>(challenge->components.size());
    // The view is exactly as wide as all its cards together and is moved left by half of that to
    // stand centred. Three components at scale 1 give a width of 630 and a left edge 315 left of
    // the middle.
    componentStrip = engine::TableView::create(this, engine::Size(210 * s * n, 220 * s));
    componentStrip->setName("componentStrip");
    componentStrip->getContainer()->setName("componentTable");
    componentStrip->setDirection(engine::ScrollView::Direction::Horizontal);
    componentStrip->setDelegate(this);
    componentStrip->setPosition(win.width / 2 - 105 * s * n, win.height / 2 + 20 * s);
    addChild(componentStrip, 15);
    // Shows the first component in progress and stops there. With none in progress the lower half
    // stays empty.
    for (size_t i = 0; i < challenge->components.size(); ++i)
        if (challenge->getComponentStatus(static_cast<int>(i)) == 1) {
            loadUnitView(static_cast<int>(i));
            break;
        }
    // Loading the units may have completed the last open one, so the component just shown can
    // already be finished. This call then moves on to the next, and the strip is filled afterwards
    // so that its cards show the final statuses.
    updateChallengeComponent();
    componentStrip->reloadData();

    engine::Node* counter = StorePanel::createResourceNodeForScore(2);
    counter->setPosition(win.width / 2 + 190 * s + counter->getContentSize().width, win.height - 40 * s);
    addChild(counter, 20);
    // Null when the counter has no label of that name; updateScoreBar checks for it.
    gemLabel = dynamic_cast<engine::Label*>(counter->getChildByName("lblAmountResource"));
    loadTimeInfo();
    return true;
}

// Adds the countdown unless the level text splits into two parts at the comma: "5,10" gives two,
// so nothing is added and no callback is scheduled. Just the number of parts counts here, not what
// they contain.
void Challenge1::loadTimeInfo() {
    const auto range = GameApplication::componentSeparatedByString(challenge->challenge->level, ",");
    hasCountdown = range.size() != 2;
    if (!hasCountdown) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* back = engine::Sprite::create("Images/Store/Offer/bg-campaign-offer-time.png");
    back->setScale(s);
    back->setPosition(win.width / 2 - 380 * s, win.height - 40 * s);
    addChild(back, 20);
    auto* bar = engine::ProgressTimer::create(
        engine::Sprite::create("Images/Store/Offer/bg-campaign-offer-time-progress.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setScale(s);
    bar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bar->setMidpoint(engine::Vec2(0, 0));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setPercentage(100);
    bar->setPosition(back->getPosition());
    addChild(bar, 21);
    countdownLabel =
        StorePanel::createBattleLabel(Objects::convertTimeToString(challenge->secondsLeft), 15 * s);
    countdownLabel->setName("lblChallengeCountdown");
    countdownLabel->setColor(engine::Color3B::WHITE);
    countdownLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    countdownLabel->setPosition(win.width / 2 - 350 * s, win.height - 40 * s);
    addChild(countdownLabel, 22);
    auto* icon = engine::Sprite::create("Images/Store/Offer/bg-campaign-offer-time-icon.png");
    icon->setScale(s);
    // The label is centred on its position, so its left edge lies half its width to the left. The
    // icon's right edge then ends 2.5 scaled units before the text.
    const float labelLeft = countdownLabel->getPositionX() - countdownLabel->getContentSize().width / 2;
    icon->setPosition(labelLeft - 2.5f * s - ChallengePanelParts::scaledSize(icon).width / 2,
                      win.height - 40 * s);
    addChild(icon, 22);
    // The panel does not count time itself. It reads the challenge's own secondsLeft once a
    // second, so the two cannot drift apart.
    schedule([this](float dt) { refreshCountdown(dt); }, 1.0f, kCountdownKey);
}

// A value of 0 is still displayed; below 0 the panel closes. It returns straight after close,
// since removal can free the panel and no member may be touched after that.
void Challenge1::refreshCountdown(float) {
    if (challenge->secondsLeft < 0) {
        close();
        return;
    }
    if (countdownLabel) countdownLabel->setString(Objects::convertTimeToString(challenge->secondsLeft));
}

void Challenge1::close() {
    removeFromParentAndCleanup(true);
}

void Challenge1::crossCallBack(engine::Ref*) {
    close();
}

// close ends here too, so the clean-up stands in one place. The callback is unscheduled just when
// loadTimeInfo scheduled one, and the open-panel slot is given up before the base call, which may
// drop the last reference to the panel.
void Challenge1::removeFromParentAndCleanup(bool cleanup) {
    if (hasCountdown) unschedule(kCountdownKey);
    ChallengePanelParts::leaveOpenPanelSlot(this);
    StorePanel::removeFromParentAndCleanup(cleanup);
}

// ---- the component strip

engine::Size Challenge1::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

// init computes the strip's size from the same 210 by 220. Change both together, or cards will be
// cut off or leave a gap.
engine::Size Challenge1::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(210 * s, 220 * s);
}

ssize_t Challenge1::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(challenge->components.size());
}

// Builds the card of one component from scratch, whether the cell is new or reused. A reused cell
// still holds the card of another index, so its children go first.
engine::TableViewCell* Challenge1::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    cell->removeAllChildrenWithCleanup(true);
    cell->setContentSize(cellSizeForTable(table));
    const float s = UiMetrics::scale();
    const int i = static_cast<int>(idx);
    const int status = challenge->getComponentStatus(i);
    ScrollableButton* card = StorePanel::createScrollableButton(
        challenge->imageOf(status == 1 ? "bg-challenge-component-cell-selected.png"
                                       : "bg-challenge-component-cell-completed.png"));
    card->setName("btnComponent-" + std::to_string(i));
    card->setTag(i);
    card->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    cell->addChild(card);
    // The card's picture is centred on the button's origin. Its buy button hangs 75 s below that
    // centre: with the card's lower left corner on the cell's the button would sit below the
    // strip, clipped away and out of reach, so the card and its button stand centred in the cell.
    const engine::Size size = card->getContentSize();
    const float below = 100 * s;  // the card's centre to the buy button's lower edge
    // At scale 1 with a card 100 high, card and button together take 150 of the 220, which leaves
    // 35 above and below. The centre comes out at 35 + 100 = 135, so the card reaches up to 185
    // and the button down to 35.
    card->setPosition(size.width / 2, (cellSizeForTable(table).height - below - size.height / 2) / 2 + below);

    std::shared_ptr<DBProduct> product = ChallengePanelParts::rewardProduct(challenge, i);
    if (product) {
        auto* icon = engine::Sprite::create(Objects::getIconName(product.get()));
        icon->setName("imgReward");
        // The width is tested first because a picture without a size would make this a division by
        // zero. Other pictures are brought to a width of 100 scaled units.
        if (icon->getContentSize().width > 0) icon->setScale(100 * s / icon->getContentSize().width);
        card->addChild(icon);
    }
    auto* buy = StorePanel::createButton("Images/Store/bg-buy-price.png");
    buy->setName("btnComponentBuy");
    buy->setScale(s);
    buy->setTag(i);
    buy->setCallback([this](engine::Ref* sender) { buyCallBack(sender); });
    auto* menu = engine::Menu::createWithItem(buy);
    menu->setPosition(0, -75 * s);
    buy->setPosition(engine::Vec2::ZERO);
    card->addChild(menu, 1);

    // The price comes as "type,amount": "2,30" gives the picture r-2.png and the text 30. A price
    // without an amount shows as 0.
    const auto price = GameApplication::componentSeparatedByString(challenge->getComponentPrice(i), ",");
    const std::string amount = price.size() > 1 ? price[1] : "0";
    const engine::Size buySize = buy->getContentSize();
    engine::Label* label = StorePanel::createBattleLabel(amount, 20 * s);
    label->setName("lblComponentPrice");
    label->setColor(engine::Color3B::WHITE);
    label->setPosition(buySize.width / 2, buySize.height / 2);
    buy->addChild(label, 1);
    auto* currency = engine::Sprite::create("Images/Resources/r-" + price[0] + ".png");
    currency->setName("imgComponentCurrency");
    if (currency->getContentSize().width > 0) currency->setScale(30 * s / currency->getContentSize().width);
    // Placed by the width of the price text, before a status word may replace it. That does no
    // harm, as the picture is hidden whenever a word is shown.
    currency->setPosition(label->getPositionX() + label->getContentSize().width / 2 + 5 +
                              ChallengePanelParts::scaledSize(currency).width / 2,
                          buySize.height / 2);
    buy->addChild(currency, 1);
    // A lock, "Complete" or "Free" replaces the price for statuses 4, 3 and 2. "Free" fits because
    // the price falls with the share of units done, and in status 2 all of them are.
    if (status == 4) {
        auto* lock = engine::Sprite::create(challenge->imageOf("bg-challenge-component-cell-locked.png"));
        lock->setName("imgLocked");
        lock->setScale(s);
        card->addChild(lock, 2);
        label->setString("Locked");
    } else if (status == 3) {
        label->setString("Complete");
    } else if (status == 2) {
        label->setString("Free");
    }
    currency->setVisible(status == 1);
    return cell;
}

// A tap changes the lower row just for another component that is in progress. Locked and finished
// ones are ignored, and the shown one is not rebuilt.
void Challenge1::buttonClicked(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int i = node->getTag();
    if (i == shownComponent) return;
    if (challenge->getComponentStatus(i) == 1) loadUnitView(i);
}

// ---- the units of the shown component

std::string Challenge1::amountText(const DBChallengeUnit& unit) const {
    // A finished unit shows its full value, because completing it reset the currency it was
    // counted in. With a target of 10, a finished unit reads "(10/10)" and an open one with 4
    // collected "(4/10)". A missing currency row counts as 0.
    const DBChallengeResources* currency = DBChallengeResources::resourceForType(unit.unit_resource);
    const int amount = unit.unit_status == 1 ? unit.unit_value : (currency ? currency->amount : 0);
    return "(" + std::to_string(amount) + "/" + std::to_string(unit.unit_value) + ")";
}

// Returns true when the unit is done, whether it was before or becomes so now, and false while too
// little is collected or the currency row is missing. The test for a done unit comes first, so
// that currency gathered later is not used up for it again.
bool Challenge1::completeWhenCollected(DBChallengeUnit& unit) {
    if (unit.unit_status == 1) return true;
    const DBChallengeResources* currency = DBChallengeResources::resourceForType(unit.unit_resource);
    if (!currency || currency->amount < unit.unit_value) return false;
    // The unit done and the currency it used up, together.
    db::runStep([&] {
        unit.unit_status = 1;
        unit.updateDatabase(unit.unit_id);
        DBChallengeResources::resetResources(unit.unit_resource);
    });
    return true;
}

// Replaces the lower row with the units of one component. unitList, unitButtons and buyButtons run
// in parallel: position k in each belongs to the same unit and is also the tag of its buttons. The
// unit pointers belong to the challenge, and the buttons to the node tree.
void Challenge1::loadUnitView(int component) {
    if (unitContainer && unitContainer->getParent() == this) unitContainer->removeFromParentAndCleanup(true);
    shownComponent = component;
    unitContainer = engine::Node::create();
    unitContainer->setName("challengeUnits");
    addChild(unitContainer, 16);
    unitList.clear();
    unitButtons.clear();
    buyButtons.clear();
    for (int index : challenge->getUnitIndexForComponent(component))
        unitList.push_back(challenge->units[static_cast<size_t>(index)].get());
    // Every unit is settled before any amount is shown: a reset currency shows 0 on every unit.
    for (DBChallengeUnit* unit : unitList)
        completeWhenCollected(*unit);
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    std::vector<engine::MenuItem*> items;
    for (size_t k = 0; k < unitList.size(); ++k) {
        const DBChallengeUnit& unit = *unitList[k];
        auto* button = StorePanel::createButton(challenge->imageOf("bg-challenge-unit-cell.png"));
        button->setName("btnUnit-" + std::to_string(k));
        button->setScale(s);
        button->setTag(static_cast<int>(k));
        button->setCallback([this](engine::Ref* sender) { unitCallBack(sender); });
        const engine::Size size = button->getContentSize();
        auto* icon = engine::Sprite::create(
            challenge->imageOf("challenge-res-" + std::to_string(unit.unit_resource) + ".png"));
        icon->setPosition(size.width / 2, size.height / 2 + 35);
        button->addChild(icon);
        engine::Label* amount = StorePanel::createBattleLabel(amountText(unit), 16);
        amount->setName("lblResource");
        amount->setDimensions(ChallengePanelParts::scaledSize(button).width, 30);
        amount->setColor(engine::Color3B::BLACK);
        amount->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        amount->setPosition(size.width / 2, icon->getPositionY() - icon->getContentSize().height / 2 - 15);
        button->addChild(amount);
        engine::Label* hint =
            StorePanel::createBattleLabel(Challenge::getHintsChallengeIndex(db::leadingInt(unit.ext1)), 16);
        hint->setName("lblHint");
        hint->setDimensions(size.width, 30);
        hint->setColor(engine::Color3B::BLACK);
        hint->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        hint->setPosition(size.width / 2, amount->getPositionY() - 35);
        button->addChild(hint);

        const DBChallengeResources* currency = DBChallengeResources::resourceForType(unit.unit_resource);
        const int bucks = currency ? currency->bucks_value : 0;
        auto* buy = StorePanel::createButton(challenge->imageOf("btn-challenge-unit-buy.png"));
        buy->setName("btnBuyPrice");
        buy->setTag(static_cast<int>(k));
        buy->setCallback([this](engine::Ref* sender) { itemCallBack(sender); });
        auto* buyMenu = engine::Menu::createWithItem(buy);
        buyMenu->setPosition(size.width / 2, 20);
        buy->setPosition(engine::Vec2::ZERO);
        button->addChild(buyMenu, 1);
        const engine::Size buySize = buy->getContentSize();
        engine::Label* price = StorePanel::createBattleLabel(std::to_string(bucks) + "   /ITEM", 14);
        price->setName("lblPrice");
        price->setColor(engine::Color3B::WHITE);
        price->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        price->setPosition(buySize.width / 2, buySize.height / 2);
        buy->addChild(price);
        auto* gem = engine::Sprite::create("Images/Resources/r-2.png");
        gem->setName("imgPrice");
        if (gem->getContentSize().width > 0) gem->setScale(20 / gem->getContentSize().width);
        // The gem stands in the three blanks after the price, wherever the font puts them.
        const float advance = price->getCharacterAdvance();
        const float textLeft = buySize.width / 2 - price->getContentSize().width / 2;
        // Counts in character widths from the left edge of the text. For a price of 25 the digits
        // fill two, and 1.5 more reaches the middle of the three blanks, so the gem stands 3.5
        // widths in. This relies on all characters having the same advance.
        gem->setPosition(textLeft + (static_cast<float>(std::to_string(bucks).size()) + 1.5f) * advance,
                         buySize.height / 2 - 2);
        buy->addChild(gem);
        if (unit.unit_status == 1) {
            price->setString("Completed");
            gem->setVisible(false);
        }
        // The fight button shares its tag and its callback with the unit's own button, so both
        // lead to the same check in unitCallBack.
        if (db::leadingInt(unit.ext1) == kBattleKind) {
            auto* fight = StorePanel::createButton(challenge->imageOf("btn-challenge-fight.png"));
            fight->setName("btnChallengeFight");
            fight->setTag(static_cast<int>(k));
            fight->setCallback([this](engine::Ref* sender) { unitCallBack(sender); });
            auto* fightMenu = engine::Menu::createWithItem(fight);
            fightMenu->setPosition(size.width / 2, size.height - 20);
            fight->setPosition(engine::Vec2::ZERO);
            button->addChild(fightMenu, 1);
        }
        unitButtons.push_back(button);
        buyButtons.push_back(buy);
        items.push_back(button);
    }
    auto* menu = engine::Menu::createWithArray(items);
    menu->setName("menuUnits");
    menu->alignItemsHorizontallyWithPadding(10 * s);
    menu->setPosition(win.width / 2, win.height / 2 - 170 * s);
    unitContainer->addChild(menu, 1);
}

// Moves on once the shown component is no longer in progress; otherwise it changes nothing. The
// cards are not touched here, so the caller has to reload the strip afterwards.
void Challenge1::updateChallengeComponent() {
    if (shownComponent < 0 || challenge->getComponentStatus(shownComponent) == 1) return;
    if (unitContainer && unitContainer->getParent() == this) unitContainer->removeFromParentAndCleanup(true);
    // The removed container may already be freed, so the pointer is cleared. The lists go with it,
    // since their buttons were its children.
    unitContainer = nullptr;
    shownComponent = -1;
    unitList.clear();
    unitButtons.clear();
    buyButtons.clear();
    for (size_t i = 0; i < challenge->components.size(); ++i) {
        DBChallengeComponent& component = *challenge->components[i];
        // Picks the first component, in order, that is neither completed nor opened yet. If there
        // is none, the lower row stays empty.
        if (component.component_status != 0 || component.is_active != 0) continue;
        component.is_active = 1;
        // The next component opens in a step of its own.
        db::runStep([&] { component.updateDatabase(component.challenge_component_id); });
        loadUnitView(static_cast<int>(i));
        return;
    }
}

// Settles one shown unit by its place in the row and ignores a place outside it. Labels and cards
// are left as they are.
void Challenge1::updateChallengeResource(int position) {
    if (position < 0 || static_cast<size_t>(position) >= unitList.size()) return;
    completeWhenCollected(*unitList[static_cast<size_t>(position)]);
}

void Challenge1::updateScoreBar() {
    if (gemLabel) gemLabel->setString(std::to_string(gems()));
}

// Sells one piece of the unit's currency for gems. With 9 of 10 collected and a price of 5, the
// gems fall by 5, the amount reaches 10, the unit is completed and the currency goes back to 0.
void Challenge1::itemCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() < 0 || static_cast<size_t>(node->getTag()) >= unitList.size()) return;
    const size_t k = static_cast<size_t>(node->getTag());
    DBChallengeUnit& unit = *unitList[k];
    // A completed unit keeps its buy button, so the tap has to be refused here before any gems are
    // taken.
    if (unit.unit_status == 1) return;
    DBChallengeResources* currency = DBChallengeResources::resourceForType(unit.unit_resource);
    if (!currency) return;
    const std::string price = "2," + std::to_string(currency->bucks_value);
    if (!DBResources::isResourcesAvailable(price, true)) return;
    // The gems, the unit of currency and a unit it completes are one step.
    bool done = false;
    // If the step is not stored, the rows are read back in place and the pointers in unitList stay
    // valid. The unit's labels change after this check, so on failure the gem counter alone needs
    // a refresh.
    const bool stored = db::runStep(
        [&] {
            DBResources::addResource(2, -currency->bucks_value);
            currency->amount += 1;
            currency->updateDatabase(currency->challenge_resources_id);
            done = completeWhenCollected(unit);
        },
        Challenge::reloadStoredRows);
    if (!stored) {
        engine::log("Challenge1: the unit bought for %d gems was not stored", currency->bucks_value);
        updateScoreBar();
        return;
    }
    updateScoreBar();
    engine::MenuItemSprite* button = unitButtons[k];
    // Read after the step, so a unit just completed shows its full value and not the reset
    // currency.
    if (auto* amount = dynamic_cast<engine::Label*>(button->getChildByName("lblResource")))
        amount->setString(amountText(unit));
    if (!done) return;
    engine::MenuItemSprite* buy = buyButtons[k];
    if (auto* label = dynamic_cast<engine::Label*>(buy->getChildByName("lblPrice")))
        label->setString("Completed");
    if (engine::Node* gem = buy->getChildByName("imgPrice")) gem->setVisible(false);
    // Comes last because it may empty the button lists and remove the row: button and buy must not
    // be used after it. The strip is reloaded to show the new statuses and the lower price.
    updateChallengeComponent();
    componentStrip->reloadData();
}

// Opens the map list for a battle unit that still lacks currency. For other kinds, or once enough
// is collected, a tap does nothing.
void Challenge1::unitCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() < 0 || static_cast<size_t>(node->getTag()) >= unitList.size()) return;
    const DBChallengeUnit& unit = *unitList[static_cast<size_t>(node->getTag())];
    if (db::leadingInt(unit.ext1) != kBattleKind) return;
    const DBChallengeResources* currency = DBChallengeResources::resourceForType(unit.unit_resource);
    if (currency && currency->amount >= unit.unit_value) return;
    GameApplication* a = app();
    Challenge* owner = challenge;
    // close takes the panel out of its parent, which could free it while this method is still
    // running. The extra reference keeps it alive until the map list is in place, and the owner is
    // copied beforehand for the same reason. Without a HUD the panel closes and nothing opens.
    retain();
    close();
    if (a && a->currentHud)
        if (Challenge1MapList* strip = Challenge1MapList::create(owner)) a->currentHud->addChild(strip, 2);
    release();
}

// Buys or collects the reward of a component in progress or with all units done. Completed and
// locked ones are ignored, and the price must be affordable before the nursery is looked at.
void Challenge1::buyCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int i = node->getTag();
    const int status = challenge->getComponentStatus(i);
    if (status != 1 && status != 2) return;
    if (!DBResources::isResourcesAvailable(challenge->getComponentPrice(i), true)) return;
    if (Nursery::getNurseryIndex() == -1) {
        // Kept for alertViewCallBack, which receives a tag and a button index but not the
        // component. The panel stays open until the question is answered.
        pendingComponent = i;
        std::shared_ptr<DBProduct> product = ChallengePanelParts::rewardProduct(challenge, i);
        ChallengePanelParts::askNurseryFull(this, product ? product->name : "");
        return;
    }
    // The panel is handed over together with the way to close it, because the grant may rebuild
    // the challenge objects and this panel points into one. The last argument is true just on the
    // path through the nursery question.
    ChallengePanelParts::closeThenGrant(
        this, [this] { close(); }, challenge, i, false);
}

void Challenge1::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag != ChallengePanelParts::kNurseryFullTag || buttonIndex != 1) return;
    // The price is worked out and checked again, since gems or progress may have changed while the
    // question was open.
    if (!DBResources::isResourcesAvailable(challenge->getComponentPrice(pendingComponent), true)) return;
    ChallengePanelParts::closeThenGrant(
        this, [this] { close(); }, challenge, pendingComponent, true);
}
