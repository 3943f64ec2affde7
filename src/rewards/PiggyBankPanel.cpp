/*
 * Shows the bank in a window, sells its breaking and plays the gems flying to the counter. init
 * copies the bank's count into shownBankGems, and the texts, the bar, the claim check and the
 * payout all work from that copy. A claim starts the purchase with the panel as delegate; the
 * delivered product credits the gems and empties the bank in one step, and the burst then raises
 * the counter before the panel removes itself. The sliding tutorial and the short-lived HUD popup
 * read their numbers from the same manager.
 */
#include "rewards/PiggyBankPanel.h"

#include "bridges/VELKFirebaseManager.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "store/InAppController.h"
#include "ui/UiMetrics.h"

namespace {

const char* const kTutorialKey = "isPiggyBankTutorialOn";

std::string image(const std::string& name) {
    return GlobalConstants::MiniGamePiggyBankPath + name;
}

std::string gemIcon() {
    return GlobalConstants::ResourcesPath + "r-2.png";
}

const char* openEvent(int from) {
    switch (from) {
        case 1:
            return "gaePiggyBank_Open_GameHud";
        case 2:
            return "gaePiggyBank_Open_MiniGame";
        case 3:
            return "gaePiggyBank_Open_MaxLimit";
        case 4:
            return "gaePiggyBank_Open_MinLimit";
        default:
            return "gaePiggyBank_Open";
    }
}

std::string progressText(int gems, int maximum) {
    return std::to_string(gems) + "/" + std::to_string(maximum);
}

// The midpoint on the left edge and a change rate in x alone make the bar fill from left to right
// at full height.
engine::ProgressTimer* makeBar(const std::string& file, float percent) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(file));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint(engine::Vec2(0, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setPercentage(percent);
    return bar;
}

// 150 of 400 gives 37.5. A maximum of zero or less gives an empty bar instead of a division by
// zero.
float percentOf(int gems, int maximum) {
    return maximum > 0 ? static_cast<float>(gems) * 100.0f / static_cast<float>(maximum) : 0.0f;
}

}  // namespace

// ---- Panel ----

PiggyBankPanel* PiggyBankPanel::create(PiggyBankManager::CallFrom from) {
    // A panel whose init fails is deleted here and the caller gets null. Otherwise the autorelease
    // pool holds it, so the caller must add it to a parent to keep it.
    auto* panel = new PiggyBankPanel();
    if (!panel->init(from)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

std::string PiggyBankPanel::bankMessage(int gems, int minimum, int maximum) {
    // With limits 300 and 400, 299 gems get the first text, 300 to 399 the last one, and 400 or
    // more the call to break it.
    if (gems < minimum) return "You need at least " + std::to_string(minimum) + " Gems to collect.";
    if (gems >= maximum) return "Max gems reached. Break it now!";
    return "You get " + std::to_string(gems) + " gems in your bank.\n You can collect it.";
}

bool PiggyBankPanel::init(PiggyBankManager::CallFrom from) {
    if (!StorePanel::initWithSmallWindow()) return false;
    setName("PiggyBankPanel");
    loadBackGroundColor();
    loadSmallBackground(image("bg-piggy-bank.png"));
    loadCrossButton();
    if (crossButton) {
        // The close button stands at the safe area's top-left corner (its menu is at the centre).
        const engine::Size win = UiMetrics::winSize();
        const engine::Size cross = crossButton->getContentSize() * crossButton->getScale();
        // Measured from the centre: on a window 1000 wide at scale 1, with no inset and a 60 wide
        // button, x is 30 + 5 - 500 = -465, which is 35 from the left edge.
        crossButton->setPosition(
            UiMetrics::safeArea().origin.x + cross.width / 2 + 5 * UiMetrics::scale() - win.width / 2,
            win.height / 2 - cross.height / 2 - 5 * UiMetrics::scale());
    }
    // This goes first because it sets shownBankGems, which the progress bar reads. The claim and
    // info buttons need the background loaded above, since they are placed by its size.
    loadPiggyBankInfo();
    loadClaimButton();
    loadInfoButton();
    loadScoreBar();
    loadProgressBar();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The first opening ever puts the tutorial over the panel. The flag is stored at once, so
    // later openings show it only on the info button.
    if (!settings->getBoolForKey(kTutorialKey, false)) {
        addChild(PiggyBankTutorial::create(), 20);
        settings->setBoolForKey(kTutorialKey, true);
    }
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(openEvent(from), "0", "0", 1);
    return true;
}

void PiggyBankPanel::loadPiggyBankInfo() {
    PiggyBankManager* manager = PiggyBankManager::sharedManager();
    const engine::Size win = UiMetrics::winSize();
    const float s = UiMetrics::scale();
    shownBankGems = manager->piggyBankGems;
    engine::Sprite* info = engine::Sprite::create(image("bg-info-txt.png"));
    info->setScale(s);
    info->setPosition(win.width / 2, win.height / 2 + 130 * s);
    addChild(info, 1);
    messageLabel = StorePanel::createLabel(
        bankMessage(shownBankGems, manager->minGemsValue, manager->maxGemsValue), 25 * s);
    messageLabel->setName("lblBankMessage");
    messageLabel->setPosition(info->getPosition());
    addChild(messageLabel, 2);

    engine::Sprite* gems = engine::Sprite::create(image("bg-piggy-bank-gems.png"));
    gems->setScale(s);
    gems->setPosition(win.width / 2, win.height / 2 + 22.5f * s);
    addChild(gems, 1);
    engine::Sprite* icon = engine::Sprite::create(gemIcon());
    // Brings the icon to 35 wide times the scale whatever its image size: a 70 wide image at scale
    // 1 gets 0.5. The floor of 1 guards against dividing by a zero width.
    icon->setScale(35 * s / std::max(icon->getContentSize().width, 1.0f));
    icon->setPosition(gems->getPosition() + engine::Vec2(-35 * s, 10 * s));
    addChild(icon, 2);
    engine::Label* amount = StorePanel::createLabel(std::to_string(shownBankGems), 25 * s);
    amount->setName("lblBankGems");
    amount->setPosition(gems->getPosition() + engine::Vec2(50 * s, 10 * s));
    addChild(amount, 2);
    // Equality is enough for a full bank, because addGemsInPiggyBankGems caps the count at this
    // maximum.
    if (shownBankGems == manager->maxGemsValue) {
        engine::Sprite* ribbon = engine::Sprite::create(image("bg-best-value.png"));
        ribbon->setName("imgBestValue");
        ribbon->setScale(s);
        ribbon->setPosition(win.width / 2 - 210 * s, win.height / 2 - 100 * s);
        addChild(ribbon, 2);
    }
}

void PiggyBankPanel::loadClaimButton() {
    PiggyBankManager* manager = PiggyBankManager::sharedManager();
    // The manager owns the offer and the panel only borrows it. It is taken before the early
    // return, so a claimed bank still has its offer but no button, which is why later code tests
    // claimButton and claimMenu for null.
    offer = manager->getInAppOffer();
    if (manager->isPiggyBankClaimed) return;
    const engine::Size win = UiMetrics::winSize();
    const float s = UiMetrics::scale();
    claimButton = StorePanel::createButton(image("btn-claim.png"));
    claimButton->setName("btnClaim");
    claimButton->setScale(s);
    claimButton->setCallback([this](engine::Ref* sender) { claimCallBack(sender); });
    claimMenu = engine::Menu::create(claimButton);
    // The button's centre lies 10 scaled units above the background's bottom edge, so it straddles
    // that edge. Without a background it is placed from the window's centre.
    const float backHeight = background ? background->getContentSize().height * background->getScale() : 0;
    claimMenu->setPosition(win.width / 2, win.height / 2 - backHeight / 2 + 10 * s);
    addChild(claimMenu, 1);
}

void PiggyBankPanel::loadInfoButton() {
    const engine::Size win = UiMetrics::winSize();
    const float s = UiMetrics::scale();
    engine::MenuItemSprite* info = StorePanel::createButton(image("btn-piggy-bank-info.png"));
    info->setName("btnPiggyInfo");
    info->setScale(s);
    info->setCallback([this](engine::Ref* sender) { infoCallBack(sender); });
    engine::Menu* menu = engine::Menu::create(info);
    const float backWidth = background ? background->getContentSize().width * background->getScale() : 0;
    // Half the width serves for both directions. x is taken from the background's right edge but y
    // from the top of the window.
    const float half = info->getContentSize().width * s / 2;
    menu->setPosition(win.width / 2 + backWidth / 2 - half - 20 * s, win.height - half - 100 * s);
    addChild(menu, 1);
}

void PiggyBankPanel::loadScoreBar() {
    const engine::Size win = UiMetrics::winSize();
    // The counter's starting value, kept apart from the stored amount so that it can lag behind
    // and climb after the credit.
    displayedGems = DBResources::amountOfResource(2);
    gemCounter = StorePanel::createResourceNodeForScore(2);
    gemCounter->setScale(1.1f);
    const engine::Size size = gemCounter->getContentSize();
    // The size is unscaled, so the 1.1 has to be applied by hand: a 200 wide counter has its
    // centre 110 + 10 = 120 from the right edge.
    gemCounter->setPosition(win.width - 1.1f * size.width / 2 - 10, win.height - 1.1f * size.height / 2 - 24);
    addChild(gemCounter, 1);
    // Null when the counter has no label of that name; the count-up then runs without writing any
    // text.
    counterLabel = dynamic_cast<engine::Label*>(gemCounter->getChildByName("lblAmountResource"));
}

void PiggyBankPanel::loadProgressBar() {
    PiggyBankManager* manager = PiggyBankManager::sharedManager();
    const engine::Size win = UiMetrics::winSize();
    const float s = UiMetrics::scale();
    engine::Sprite* back = engine::Sprite::create(image("panel-progress-bar-back.png"));
    back->setScale(s);
    back->setPosition(win.width / 2, win.height / 2 - 200 * s);
    addChild(back, 1);
    progressBar = makeBar(image("panel-progress-bar.png"), percentOf(shownBankGems, manager->maxGemsValue));
    progressBar->setName("barBankProgress");
    const engine::Size size = back->getContentSize();
    // The bar is a child of its back, so it takes the back's scale and is centred in unscaled
    // units. The text is a child of the panel and scales its own font size.
    progressBar->setPosition(size.width / 2, size.height / 2);
    back->addChild(progressBar);
    progressLabel = StorePanel::createLabel(progressText(shownBankGems, manager->maxGemsValue), 20 * s);
    progressLabel->setName("lblBankProgress");
    progressLabel->setPosition(back->getPosition());
    addChild(progressLabel, 2);
}

void PiggyBankPanel::claimCallBack(engine::Ref*) {
    // Once broken, a further press does nothing. Below the minimum an alert comes up and no
    // purchase starts.
    if (broken) return;
    PiggyBankManager* manager = PiggyBankManager::sharedManager();
    if (shownBankGems < manager->minGemsValue) {
        AlertView* alert = AlertView::create(
            "Can't Claim???", "You need at least " + std::to_string(manager->minGemsValue) + " to claim",
            this);
        alert->addButtonWithTitle("OK");
        alert->setTag(1);
        alert->show();
        return;
    }
    if (!offer) return;
    InAppController* controller = InAppController::sharedManager();
    // Set before the purchase starts, because the delivered product comes back through this
    // delegate to provideContentForTransaction.
    controller->delegate = this;
    controller->startPurchase(offer->productId);
}

void PiggyBankPanel::provideContentForTransaction(const std::string& productId) {
    // Products other than this offer are ignored, and so is a second delivery once the bank is
    // broken, which would otherwise pay the same gems twice.
    if (!offer || productId != offer->productId || broken) return;
    broken = true;
    if (claimButton) claimButton->setEnabled(false);
    // Worked out before the credit changes the stored amount: 100 owned and 350 banked make the
    // counter climb to 450. Read after the credit, it would count the bank twice.
    targetGems = DBResources::amountOfResource(2) + shownBankGems;
    // A panel closed while its purchase ran is off screen: its gems are paid and the bank emptied
    // at once, without the burst.
    const bool onScreen = isRunning();
    const int gems = shownBankGems;
    // The credit and the emptying are one step; the burst only shows it.
    PiggyBankManager* bank = PiggyBankManager::sharedManager();
    // Should the emptying be stored without the credit, the gems would be lost; the other way
    // round, they could be paid again. The count is captured by value, so the step pays exactly
    // what the panel showed.
    const bool stored = InAppController::sharedManager()->creditPurchase([gems, bank] {
        DBResources::addResource(2, gems);
        bank->storeEmptyBank();
    });
    if (!stored) {
        engine::log("PiggyBankPanel: the break was not stored; the bank keeps its gems");
        // Undoes the guard and enables the button again, so that a later delivery or press isn't
        // refused.
        broken = false;
        if (claimButton) claimButton->setEnabled(true);
        return;
    }
    // On screen, the manager's fields keep the old count until the burst ends; off screen, they
    // are reloaded right away because no animation will do it.
    if (onScreen)
        actionCoinFlow();
    else
        bank->showStoredBank();
    progressLabel->setString("0/" + std::to_string(PiggyBankManager::sharedManager()->maxGemsValue));
}

void PiggyBankPanel::actionCoinFlow() {
    // The burst starts 150 scaled units above the claim button, or above the middle of the window
    // when a claimed bank has no button.
    const float y =
        (claimMenu ? claimMenu->getPositionY() : UiMetrics::winSize().height / 2) + 150 * UiMetrics::scale();
    for (engine::Sprite* icon : coinExplosion(UiMetrics::winSize().width / 2, y))
        addChild(icon, 10);
    // The slowest gem lands after about 0.2 + 0.5 + 1.0 = 1.7 seconds, so 2.5 leaves some 0.8 for
    // the counter to finish climbing.
    runAction(engine::Sequence::create(engine::DelayTime::create(2.5f), engine::CallFunc::create([this] {
                                           // Stopping the actions also ends the sequence running
                                           // this very function, and the removal may give up the
                                           // last reference, so the panel is held until the final
                                           // line.
                                           retain();
                                           // Ends count-up ticks that are still waiting, as they
                                           // run on the panel and would call back into it.
                                           stopAllActions();
                                           PiggyBankManager::sharedManager()->showStoredBank();
                                           removeFromParentAndCleanup(true);
                                           release();
                                       })));
}

// Makes ten gems with their whole flight already set up, but without a parent: the caller has to
// add them to the panel, whose coordinates both the start and the target use. loadScoreBar must
// have run, since the gems aim at gemCounter.
std::vector<engine::Sprite*> PiggyBankPanel::coinExplosion(float x, float y) {
    std::mt19937& random = engine::randomEngine();
    auto real = [&random](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    auto whole = [&random](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
    const float s = UiMetrics::scale();
    std::vector<engine::Sprite*> icons;
    for (int i = 0; i < 10; ++i) {
        engine::Sprite* icon = engine::Sprite::create(gemIcon());
        icon->setPosition(x + real(-60, 60), y + static_cast<float>(whole(-10, 100)));
        icon->setTag(1111 + i);
        icon->setScale(0);
        icon->setOpacity(0);
        // Each gem gets its own landing point, up to 20 to either side of the counter's centre and
        // 25 to 50 below it.
        const engine::Vec2 to = gemCounter->getPosition() + engine::Vec2(static_cast<float>(whole(-20, 20)),
                                                                         static_cast<float>(whole(-50, -25)));
        // Different waits and flight times spread the landings out, between about 1.3 and 1.7
        // seconds after the start.
        const float wait = real(0.3f, 0.5f);
        const float flight = real(0.8f, 1.0f);
        const float fade = whole(0, 1) ? 0.01f : 0.0f;
        // A gem pops up from nothing, waits, pulls back slightly before it flies, then vanishes
        // and starts the count. RemoveSelf comes last so that the steps before it still run.
        icon->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.2f, 0.8f * s), engine::FadeIn::create(0.1f)),
            engine::DelayTime::create(wait), engine::EaseBackIn::create(engine::MoveTo::create(flight, to)),
            engine::FadeOut::create(fade), engine::CallFunc::create([this] {
                // displayedGems is read when the gem lands, so a later gem carries on from the
                // value reached so far. One that lands after the target is reached finds both ends
                // equal and does nothing.
                showResourceValueIncremental(2, counterLabel, displayedGems, targetGems);
            }),
            engine::RemoveSelf::create()));
        icons.push_back(icon);
    }
    return icons;
}

// Moves the shown number a quarter of the remaining distance per tick, so it starts fast and slows
// down near the end. From 100 to 450 it goes 187, 252, 301 and so on. Each tick schedules the next
// as an action on the panel, so nothing blocks and stopAllActions ends the count.
void PiggyBankPanel::showResourceValueIncremental(int type, engine::Label* label, int from, int to) {
    // Zero to zero is written out rather than skipped, so the label reads as an empty amount even
    // if nothing moves.
    if (from == 0 && to == 0) {
        if (label) label->setString(StorePanel::getStringFromValue(0));
        if (type == 2) displayedGems = 0;
        return;
    }
    if (from == to) return;
    if (from < to) {
        // Under a distance of 4 the quarter rounds down to 0, which would never arrive, so the
        // step is at least 1. The min keeps it from passing the target.
        int step = (to - from) / 4;
        if (step == 0) step = 1;
        from = std::min(from + step, to);
    } else {
        // The same on the way down, with the max stopping it at the target.
        int step = (from - to) / 4;
        if (step == 0) step = 1;
        from = std::max(from - step, to);
    }
    if (type == 2) displayedGems = from;
    if (label) label->setString(StorePanel::getStringFromValue(from));
    runAction(engine::Sequence::create(engine::DelayTime::create(0.05f),
                                       engine::CallFunc::create([this, type, label, from, to] {
                                           showResourceValueIncremental(type, label, from, to);
                                       })));
}

void PiggyBankPanel::infoCallBack(engine::Ref*) {
    loadPiggyBankTutorial();
}

void PiggyBankPanel::loadPiggyBankTutorial() {
    addChild(PiggyBankTutorial::create(), 20);
}

// The panel has a single offer, so its index is 0; any other product, or a panel without an offer,
// gives -1.
int PiggyBankPanel::getInAppUnitIndex(const std::string& productId) const {
    return offer && productId == offer->productId ? 0 : -1;
}

// Adds gems alone and leaves the bank as it is, unlike the credit in provideContentForTransaction.
void PiggyBankPanel::updateDatabase(int gems) {
    DBResources::addResource(2, gems);
}

// ---- Tutorial ----

PiggyBankTutorial* PiggyBankTutorial::create() {
    return engine::createWith<PiggyBankTutorial>();
}

bool PiggyBankTutorial::init() {
    if (!StorePanel::init()) return false;
    setName("PiggyBankTutorial");
    loadBackGroundColor();
    // The pages must exist before the arrows and the close button, which are placed by the first
    // page's size. Slides are allowed only at the very end.
    loadTutorial();
    loadLeftRightButton();
    loadCrossButton(image("btn-piggy-bank-cross.png"));
    if (crossButton) {
        // At the first page's top-right corner, half its size plus 5 inside the page's edges.
        const float s = UiMetrics::scale();
        const engine::Size page = tutorialPages[0]->getContentSize() * s;
        const engine::Size cross = crossButton->getContentSize() * crossButton->getScale();
        crossButton->setPosition(page.width / 2 - cross.width / 2 - 5 * s,
                                 page.height / 2 - cross.height / 2 - 5 * s);
    }
    isReadyForSlide = true;
    return true;
}

void PiggyBankTutorial::loadTutorial() {
    PiggyBankManager* manager = PiggyBankManager::sharedManager();
    const engine::Size win = UiMetrics::winSize();
    const float s = UiMetrics::scale();
    for (int k = 0; k < 2; ++k) {
        engine::Sprite* page = engine::Sprite::create(image("bg-tutorial-" + std::to_string(k + 1) + ".png"));
        page->setName("imgTutorialPage" + std::to_string(k + 1));
        page->setScale(s);
        // The first page is centred and the second waits one window to the right: on a window 1000
        // wide they stand at 500 and 1500.
        page->setPosition(win.width / 2 + static_cast<float>(k) * win.width, win.height / 2);
        addChild(page, 1);
        tutorialPages.push_back(page);
    }
    engine::Sprite* second = tutorialPages[1];
    const engine::Size size = second->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    // In the page's own units: they scale with the page. The two numbers end at the right edges
    // of page-wide boxes; the sentence wraps in a box 100 narrower than the page.
    auto boxed = [second](const std::string& text, float fontSize, engine::Size box,
                          engine::TextHAlignment align, engine::Vec2 at) {
        engine::Label* label = StorePanel::createLabel(text, fontSize);
        label->setDimensions(box.width, box.height);
        label->setAlignment(align, engine::TextVAlignment::Center);
        label->setTextColor(engine::Color4B::WHITE);
        label->setPosition(at);
        second->addChild(label);
        return label;
    };
    // The box is centred 405 left of the page's middle, so its right edge, where the number ends,
    // falls 405 short of the page's right edge. On a page 900 wide that is 495, and the maximum
    // below ends at 675.
    boxed(std::to_string(manager->minGemsValue), 22, {size.width, 100}, engine::TextHAlignment::Right,
          centre + engine::Vec2(-405, -25))
        ->setName("lblTutorialMinimum");
    boxed(std::to_string(manager->maxGemsValue), 22, {size.width, 100}, engine::TextHAlignment::Right,
          centre + engine::Vec2(-225, -25))
        ->setName("lblTutorialMaximum");
    boxed("You need atleast " + std::to_string(manager->minGemsValue) +
              " gems to open the piggy bank! Play now to get gems!",
          20, {size.width - 100, 200}, engine::TextHAlignment::Center, centre + engine::Vec2(0, -127))
        ->setName("lblTutorialText");
    currentPage = 0;
    shownPage = 0;
}

void PiggyBankTutorial::loadLeftRightButton() {
    const engine::Size win = UiMetrics::winSize();
    const float s = UiMetrics::scale();
    const float pageWidth = tutorialPages[0]->getContentSize().width * s;
    leftButton = StorePanel::createButton(image("btn-left.png"));
    leftButton->setName("btnTutorialLeft");
    // leftRightCallBack tells the arrows apart by these tags: 1 goes back, and any other goes
    // forward.
    leftButton->setTag(1);
    rightButton = StorePanel::createButton(image("btn-right.png"));
    rightButton->setName("btnTutorialRight");
    rightButton->setTag(2);
    for (engine::MenuItemSprite* button : {leftButton, rightButton}) {
        button->setScale(s);
        button->setCallback([this](engine::Ref* sender) { leftRightCallBack(sender); });
    }
    const float half = leftButton->getContentSize().width * s / 2;
    // The arrows stand outside the page and overlap its edges by 10 scaled units. The menu sits at
    // zero, so these are window positions.
    leftButton->setPosition(win.width / 2 - pageWidth / 2 - half + 10 * s, win.height / 2);
    rightButton->setPosition(win.width / 2 + pageWidth / 2 + half - 10 * s, win.height / 2);
    engine::Menu* menu = engine::Menu::create(leftButton, rightButton);
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu, 1);
    setLeftRightButton();
}

void PiggyBankTutorial::setLeftRightButton() {
    // No left arrow on the first page and no right one on the last. During a slide the old state
    // stays; loadTutorialImage calls this when it ends.
    leftButton->setVisible(currentPage != 0);
    rightButton->setVisible(currentPage != static_cast<int>(tutorialPages.size()) - 1);
}

void PiggyBankTutorial::leftRightCallBack(engine::Ref* sender) {
    // Presses during a slide are dropped, since two overlapping slides would move the same pages
    // against each other.
    if (!isReadyForSlide) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    isReadyForSlide = false;
    const engine::Size win = UiMetrics::winSize();
    const int last = static_cast<int>(tutorialPages.size()) - 1;
    const bool left = button->getTag() == 1;
    // currentPage takes the new page now, while shownPage still names the one on screen until the
    // slide ends. The limits keep the index inside the page list.
    currentPage = left ? std::max(currentPage - 1, 0) : std::min(currentPage + 1, last);
    // Multiples of the window width, where 0.5 is the middle. Going left, the old page leaves to
    // the right (1.5) and the new one enters from the left (-0.5); on a window 1000 wide these are
    // 1500 and -500.
    const float out = left ? 1.5f : -0.5f;
    const float in = left ? -0.5f : 1.5f;
    tutorialPages[static_cast<size_t>(shownPage)]->runAction(
        engine::MoveTo::create(0.5f, engine::Vec2(out * win.width, win.height / 2)));
    engine::Sprite* incoming = tutorialPages[static_cast<size_t>(currentPage)];
    // Put on its entry side first, so the slide doesn't depend on where an earlier one left the
    // page.
    incoming->setPosition(in * win.width, win.height / 2);
    incoming->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.5f, engine::Vec2(win.width / 2, win.height / 2)),
                                 engine::CallFunc::create([this] { loadTutorialImage(); })));
}

void PiggyBankTutorial::loadTutorialImage() {
    // The slide is over: the incoming page becomes the one the next slide will push out, and
    // presses count again.
    shownPage = currentPage;
    isReadyForSlide = true;
    setLeftRightButton();
}

// ---- HUD progress popup ----

PiggyBankHudAnimation* PiggyBankHudAnimation::create() {
    return engine::createWith<PiggyBankHudAnimation>();
}

bool PiggyBankHudAnimation::init() {
    if (!Node::init()) return false;
    setName("PiggyBankHudAnimation");
    const float s = UiMetrics::scale();
    popup = engine::Sprite::create(image("bg-piggy-bank-anim.png"));
    popup->setScale(s);
    addChild(popup);
    PiggyBankManager* manager = PiggyBankManager::sharedManager();
    // The popup runs level with the HUD button, even when that is hidden, as hideButton keeps its
    // height.
    const float y = manager->hudMenu ? manager->hudMenu->getPositionY() : 0;
    // Starts wholly outside the left edge, from where loadAll slides it in.
    setPosition(-popup->getContentSize().width * s / 2 - UiMetrics::safeArea().origin.x - 5 * s, y);
    scheduleOnce([this](float dt) { loadAll(dt); }, 0.1f, "loadAll");
    return true;
}

void PiggyBankHudAnimation::loadAll(float) {
    const float s = UiMetrics::scale();
    const float x = UiMetrics::safeArea().origin.x + popup->getContentSize().width * s / 2 + 5 * s;
    // In over 0.2 seconds, held for 2.5, then removed. With the 0.1 second delay from init the
    // popup lives about 2.8 seconds.
    runAction(engine::Sequence::create(
        engine::MoveTo::create(0.2f, engine::Vec2(x, getPositionY())), engine::DelayTime::create(2.5f),
        engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
    loadProgressBar();
}

void PiggyBankHudAnimation::loadProgressBar() {
    PiggyBankManager* manager = PiggyBankManager::sharedManager();
    const float s = UiMetrics::scale();
    engine::Sprite* back = engine::Sprite::create(image("hud-progress-bar-back.png"));
    back->setScale(s);
    const float backHalf = back->getContentSize().height * s / 2;
    const float popupHalf = popup->getContentSize().height * s / 2;
    // The popup's image is centred on this node, so its bottom lies at -popupHalf, and the bar's
    // bottom edge ends 2.5 scaled units above that. For a 100 high popup and a 22 high bar at
    // scale 1, y is 11 - 50 + 2.5 = -36.5.
    back->setPosition(0, backHalf - popupHalf + 2.5f * s);
    addChild(back, 1);
    progressBar =
        makeBar(image("hud-progress-bar.png"), percentOf(manager->piggyBankGems, manager->maxGemsValue));
    progressBar->setName("barHudProgress");
    progressBar->setPosition(back->getContentSize().width / 2, back->getContentSize().height / 2);
    back->addChild(progressBar);
    // A size of 20 whatever the scale: its lines (1.2 x the size) fit in the bar, which is 22
    // high times the scale; at 20 times the scale they would outgrow it.
    progressLabel = StorePanel::createLabel(progressText(manager->piggyBankGems, manager->maxGemsValue), 20);
    progressLabel->setName("lblHudProgress");
    // The text is a child of the popup node, not of the scaled back, so its box needs the back's
    // size with the scale applied.
    const engine::Size backSize = back->getContentSize() * back->getScale();
    progressLabel->setDimensions(backSize.width, backSize.height);
    progressLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    progressLabel->setTextColor(engine::Color4B::WHITE);
    progressLabel->setPosition(back->getPosition() + engine::Vec2(0, 1.5f * s));
    addChild(progressLabel, 2);
}
