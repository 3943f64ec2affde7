/*
 * Runs three popups of the merge game: the coins earned while away, the special box and the reward
 * for a new level. Each is a panel that offers a video, and provideContentForViewAdd carries out
 * what the video earned. The offline and unlock popups pay from debts kept by MargeManager, adding
 * the resource and lowering the debt inside one db::runStep so that the two cannot drift apart.
 * The special box hands its reward to the board instead. The popups share the cross placement and
 * the note shown when no video is ready.
 */
#include "minigames/MargePopups.h"

#include <algorithm>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "minigames/MargeGamePlay.h"
#include "minigames/MargeManager.h"
#include "minigames/MargeProductData.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

// The slot owns one reference to the popup. The cleanup registered on the first call releases it
// and empties the slot, so no pointer to a freed popup stays behind.
MargeOfflineEarning*& popupSlot() {
    static MargeOfflineEarning* popup = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("MargeOfflineEarning", [] {
            if (popupSlot()) popupSlot()->release();
            popupSlot() = nullptr;
        });
    }
    return popup;
}

}  // namespace

MargeOfflineEarning::~MargeOfflineEarning() = default;

MargeOfflineEarning* MargeOfflineEarning::sharedManager() {
    // The slot is filled after create returns, so currentPopup still gives null while init is
    // counting. A failed create leaves it empty and the next call tries again.
    if (!popupSlot()) {
        popupSlot() = create();
        // Held here until it is removed, whoever adds it.
        if (popupSlot()) popupSlot()->retain();
    }
    return popupSlot();
}

// Gives null when no popup is held, without making one and so without touching the clock.
MargeOfflineEarning* MargeOfflineEarning::currentPopup() {
    return popupSlot();
}

MargeOfflineEarning* MargeOfflineEarning::create() {
    return engine::createWith<MargeOfflineEarning>();
}

bool MargeOfflineEarning::init() {
    if (!StorePanel::init()) return false;
    setName("MargeOfflineEarning");
    loadBackGroundColor();
    total = 0;
    loadSmallBackground(GlobalConstants::MiniGameMargeOfflineEarningPath + "bg-offline-earning.png");
    // Last, because it may add labels and buttons over the background. With nothing owed it adds
    // none, and init still returns true.
    updateOffineEarning();
    return true;
}

// Works out what the latest absence earned, hands it to the manager to be owed, then shows the
// whole debt. With 40 coins unpaid from an earlier popup and 100 s away with one entry of amount
// 1, it earns 100 / 5 = 20 and shows 60.
void MargeOfflineEarning::getTotalOfflineEarning() {
    int earned = 0;
    const int64_t last = MargeManager::getLastTimePlay();
    // A first opening has no time to count from, so earned stays 0.
    if (last != 0) {
        const int64_t away = GameApplication::getTime() - last;
        if (away < 0)
            engine::log("MargeOfflineEarning: the clock is %lld s before the last play; nothing is earned",
                        static_cast<long long>(-away));
        // A negative absence fails this test too, so a clock set back earns nothing beyond the log
        // line above.
        if (away >= kMinSecondsAway) {
            // The cap bounds one absence to 3600 / 5 = 720 coins per unit of an entry's amount.
            const double seconds = static_cast<double>(std::min<int64_t>(away, kMaxSecondsAway));
            for (const auto& entry : MargeManager::sharedManager()->pageList)
                earned = static_cast<int>(earned + seconds / kSecondsPerCoin * entry->getCollectCoinAmount());
        }
    }
    // The clock starts again with the coins it counted owed, so a popup that goes unpaid loses
    // nothing: the next one offers them again.
    MargeManager::sharedManager()->countedOfflineCoins(earned);
    // Read back after the count is handed over, so it holds what is really owed. It can be above 0
    // although nothing was earned now: reopening after 5 s with 40 owed shows 40.
    total = MargeManager::getOfflineCoinsOwed();
}

void MargeOfflineEarning::updateOffineEarning() {
    getTotalOfflineEarning();
    // No debt means no label and no buttons, so there is nothing to collect.
    if (total == 0) return;
    if (amountLabel)
        amountLabel->setString(std::to_string(total));
    else
        loadTotalCoin();
    engine::log("Marge: offline earning %d", total);
}

void MargeOfflineEarning::loadTotalCoin() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* text = createLabel("While you were away, You've earned: ", 40 * s);
    text->setDimensions(500 * s, 500 * s);
    text->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    text->setColor(engine::Color3B::WHITE);
    text->setPosition(win.width / 2, win.height / 2);
    addChild(text, 1);

    amountLabel = createLabel(std::to_string(total), 50 * s);
    amountLabel->setName("lblOfflineEarning");
    amountLabel->setColor(engine::Color3B::WHITE);
    // Ends at the text's centre line, 80 points below it.
    amountLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    amountLabel->setPosition(win.width / 2, win.height / 2 - 80 * s);
    addChild(amountLabel, 1);
    auto* coin = engine::Sprite::create(GlobalConstants::ResourcesPath + "r-1.png");
    coin->setScale(s);
    // The amount ends at the centre line and the coin begins there, so the two stay side by side
    // however many digits the amount has.
    coin->setPosition(win.width / 2 + s * coin->getContentSize().width / 2, win.height / 2 - 80 * s);
    addChild(coin, 1);

    auto* collect = createButton(GlobalConstants::MiniGameMargeOfflineEarningPath + "btn-collect.png");
    collect->setScale(s);
    // The tag is what acceptCallBack reads to tell Collect from the video button.
    collect->setTag(1);
    collect->setName("btnCollect");
    collect->setCallback([this](engine::Ref* sender) { acceptCallBack(sender); });
    doubleButton = createButton(GlobalConstants::MiniGameMargeOfflineEarningPath + "btn-collect-double.png");
    doubleButton->setScale(s);
    doubleButton->setTag(2);
    doubleButton->setName("btnCollectDouble");
    doubleButton->setCallback([this](engine::Ref* sender) { acceptCallBack(sender); });
    auto* menu = engine::Menu::create(collect, doubleButton);
    menu->alignItemsHorizontallyWithPadding(30 * s);
    menu->setPosition(win.width / 2, win.height / 2 - 250 * s);
    addChild(menu, 2);
}

void MargeOfflineEarning::pay() {
    // A total of 0 would only write an empty step, and a paid popup must not take the debt down
    // twice.
    if (paid || total <= 0) return;
    // The coins and their debt are one step; one that is not stored stays owed for the next popup.
    paid = db::runStep([&] {
        DBResources::addResource(1, total);
        // Subtracts what was shown instead of writing 0, so coins owed since this popup counted
        // are kept: with 75 owed and 60 shown, 15 remain.
        MargeManager::setOfflineCoinsOwed(MargeManager::getOfflineCoinsOwed() - total);
    });
}

void MargeOfflineEarning::acceptCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (button->getTag() == 1) {
        // Must come before the removal, after which this object may be gone.
        pay();
        removeFromParentAndCleanup(true);
        return;
    }
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    // Returning here leaves the debt and the panel as they are, and the player can still press
    // Collect.
    if (!ads->isVideoAdsAvailable()) {
        showNoVideoNote(this);
        return;
    }
    // The owed coins are paid before the video starts, so they do not depend on its being watched
    // to the end. The reward callback then adds the same amount once more.
    pay();
    ads->placementTag = "Marge_Offline_Earning";
    ads->showVideoAds(this);
}

void MargeOfflineEarning::provideContentForViewAdd(std::string) {
    // A flag apart from paid, because the base sum has normally been paid by now and must not
    // block the bonus.
    if (!rewardPaid && total >= 1) {
        rewardPaid = true;
        // The bonus was not part of the debt, so this step has no debt to lower.
        db::runStep([&] { DBResources::addResource(1, total); });
    }
    removeFromParentAndCleanup(true);
}

// The cross pays like Collect, without the bonus.
void MargeOfflineEarning::crossCallBack(engine::Ref*) {
    pay();
    removeFromParentAndCleanup(true);
}

// Pays and leaves the panel standing; the other paths remove it themselves.
void MargeOfflineEarning::acceptReward() {
    pay();
}

void MargeOfflineEarning::removeFromParentAndCleanup(bool cleanup) {
    if (MargeGamePlay* board = MargeGamePlay::sharedManager()) board->updateScoreBar();
    // A popup made by create alone is not in the slot, and releasing the slot's hold for it would
    // be one release too many.
    const bool held = popupSlot() == this;
    // Emptied before the base removal, so a request made during it does not get the popup that is
    // leaving.
    if (held) popupSlot() = nullptr;
    // Balanced by the last release below; without it the base call could free the object while
    // this method still runs.
    retain();
    StorePanel::removeFromParentAndCleanup(cleanup);
    if (held) release();
    release();
}

// Static and given its parent, so the other popups here use it as well. A null parent shows
// nothing.
void MargeOfflineEarning::showNoVideoNote(engine::Node* parent) {
    if (!parent) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* note = createLabelForGoal("Video is not available right now.", 30 * s);
    note->setName("lblNoVideo");
    note->setColor(engine::Color3B::YELLOW);
    note->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // The panel may stand anywhere; the note stands at the window's centre.
    note->setPosition(parent->convertToNodeSpace(engine::Vec2(win.width / 2, win.height / 2)));
    parent->addChild(note, 100);
    // The steps run one after another: 2 s of rising, 1 s of fading, then the note removes itself,
    // so the caller has nothing to clean up.
    note->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveBy::create(2, engine::Vec2(0, 250)), 1.5f),
        engine::FadeOut::create(1), engine::RemoveSelf::create()));
    engine::log("Video is not available right now.");
}

// Puts the cross inside the background's top right corner, 5 scaled points from both edges. At
// scale 1 in a window 640 wide, a centred background 500 wide ends at 320 + 250 = 570; a cross 60
// wide then gets x = 570 - 30 - 5 - 320 = 215 from the centre. Does nothing until both the
// background and the cross exist.
void MargeSpecialBox::placeCrossOnBackground(StorePanel* panel) {
    if (!panel->crossButton || !panel->background) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Node* bg = panel->background;
    const float right = bg->getPositionX() + bg->getScaleX() * bg->getContentSize().width / 2;
    const float top = bg->getPositionY() + bg->getScaleY() * bg->getContentSize().height / 2;
    const float b = panel->crossButton->getScale();
    const engine::Size item = panel->crossButton->getContentSize();
    // Menu items are placed from the window's centre.
    panel->crossButton->setPosition(right - b * item.width / 2 - 5 * s - win.width / 2,
                                    top - b * item.height / 2 - 5 * s - win.height / 2);
}

MargeSpecialBox::~MargeSpecialBox() = default;

MargeSpecialBox* MargeSpecialBox::create() {
    return engine::createWith<MargeSpecialBox>();
}

bool MargeSpecialBox::init() {
    if (!StorePanel::init()) return false;
    setName("MargeSpecialBox");
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    loadSmallBackground(GlobalConstants::MiniGameMargeSpecialBoxPath + "bg-special-box-panel.png");
    loadCrossButton();
    // Needs the background and the cross from the two calls above; placed earlier, the cross would
    // stay where it was.
    placeCrossOnBackground(this);

    auto* text = createLabelForGoal("You got a special Box.\nDo you want to unlock it?", 20 * s);
    text->setDimensions(win.width, 100 * s);
    text->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    text->setColor(engine::Color3B::BLACK);
    text->setPosition(win.width / 2, win.height / 2 + 150 * s);
    addChild(text, 1);

    auto* box = engine::Sprite::create(GlobalConstants::MiniGameMargePath + "img-special-box.png");
    box->setScale(s);
    box->setPosition(win.width / 2, win.height / 2);
    addChild(box, 1);

    videoButton = createButton(GlobalConstants::MiniGameMargeSpecialBoxPath + "btn-special-box-add.png");
    videoButton->setScale(s);
    videoButton->setTag(0);
    videoButton->setName("btnSpecialBoxVideo");
    videoButton->setCallback([this](engine::Ref* sender) { adsCallBack(sender); });
    videoMenu = engine::Menu::create(videoButton);
    videoMenu->alignItemsVerticallyWithPadding(10 * s);
    videoMenu->setPosition(win.width / 2, win.height / 2 - 240 * s);
    addChild(videoMenu, 2);
    return true;
}

void MargeSpecialBox::adsCallBack(engine::Ref*) {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    // Without a video the box stays closed and the popup open, so the player can try again later.
    if (!ads->isVideoAdsAvailable()) {
        MargeOfflineEarning::showNoVideoNote(this);
        return;
    }
    ads->placementTag = "Marge_Special_Box";
    ads->showVideoAds(this);
}

void MargeSpecialBox::provideContentForViewAdd(std::string) {
    // The box is opened on the board here, before the removal that may free this popup. With no
    // board the popup just closes.
    if (MargeGamePlay* board = MargeGamePlay::sharedManager()) board->loadSpecialBox();
    removeFromParentAndCleanup(true);
}

void MargeSpecialBox::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
}

namespace {

// One key for the ticks of the gem counter, whichever of the flying gems started them.
const char* const kCountKey = "countGems";

}  // namespace

MargeUnlockProduct::~MargeUnlockProduct() = default;

MargeUnlockProduct* MargeUnlockProduct::create(MargeProductData* data) {
    return engine::createWith<MargeUnlockProduct>(data);
}

// Needs an entry that holds a product: null data is refused, but the product is read without a
// check.
bool MargeUnlockProduct::init(MargeProductData* data) {
    if (!data || !StorePanel::init()) return false;
    setName("MargeUnlockProduct");
    // The popup's own copy, so its text and dragon do not depend on how long the caller keeps the
    // entry.
    product = std::make_unique<DBProduct>(*data->product);
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    loadSmallBackground(GlobalConstants::MiniGameMargeUnlockProductPath + "bg-marge-unlock-product.png");
    loadCrossButton();
    MargeSpecialBox::placeCrossOnBackground(this);
    // Replaces the panel's own close action, because closing this popup must also claim its gems.
    // It has to follow loadCrossButton, which makes the button.
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    loadScoreBar();

    // The theme word comes from the application when there is one, with a plain default otherwise.
    const std::string theme = application ? application->themeWord : std::string("Dragon");
    auto* text = createLabelForGoal("You have unlock " + product->name + " " + theme + ".", 20 * s);
    text->setName("lblUnlockProduct");
    text->setDimensions(win.width, 100 * s);
    text->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    text->setColor(engine::Color3B::BLACK);
    text->setPosition(win.width / 2, win.height / 2 + 150 * s);
    addChild(text, 1);

    auto* dragon = SpineObject::create(product.get());
    dragon->setPosition(win.width / 2, win.height / 2);
    dragon->addShadow();
    // Above the other children, the flying gems at 10 included.
    addChild(dragon, 1000);

    auto* rewards = createLabelForGoal("Rewards", 30 * s);
    rewards->setDimensions(200 * s, 100 * s);
    rewards->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    rewards->setColor(engine::Color3B::BLACK);
    rewards->setPosition(win.width / 2, win.height / 2 - 40 * s);
    addChild(rewards, 1);

    // Set before the label that prints it. The label shows the single reward; a video changes the
    // multiplier, not this amount.
    reward = kReward;
    multiplier = 1;
    auto* gem = engine::Sprite::create(GlobalConstants::ResourcesPath + "r-2.png");
    gem->setScale(s);
    gem->setPosition(win.width / 2 - 10 * s, win.height / 2 - 110 * s);
    addChild(gem, 1);
    auto* amount = createLabelForGoal("+" + std::to_string(reward), 30 * s);
    amount->setDimensions(200 * s, 100 * s);
    amount->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    amount->setColor(engine::Color3B::WHITE);
    amount->setPosition(gem->getPositionX() + 25 * s, gem->getPositionY() - 20 * s);
    addChild(amount, 1);

    videoButton = createButton(GlobalConstants::MiniGameMargeUnlockProductPath + "btn-unlock-product.png");
    videoButton->setScale(s);
    videoButton->setTag(0);
    videoButton->setName("btnUnlockVideo");
    videoButton->setCallback([this](engine::Ref* sender) { adsCallBack(sender); });
    videoMenu = engine::Menu::create(videoButton);
    videoMenu->alignItemsVerticallyWithPadding(10 * s);
    videoMenu->setPosition(win.width / 2, win.height / 2 - 240 * s);
    addChild(videoMenu, 2);
    return true;
}

void MargeUnlockProduct::loadScoreBar() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    // The balance before the claim, from which the counter later runs up.
    gemsOnScreen = DBResources::amountOfResource(2);
    gemCounter = createResourceNode(2);
    gemCounter->setName("margeGemCounter");
    gemCounter->setPosition(
        UiMetrics::safeArea().origin.x + 30 * s,
        win.height - gemCounter->getScaleY() * gemCounter->getContentSize().height / 2 - 24 * s);
    addChild(gemCounter, 1);
    // Both parts are looked up by name and may be null, so the code that uses them checks first.
    gemLabel = dynamic_cast<engine::Label*>(gemCounter->getChildByName("lblAmountResource"));
    gemIcon = gemCounter->getChildByName("imgResource");
}

void MargeUnlockProduct::crossCallBack(engine::Ref*) {
    // Set back because a video claim whose step was not stored leaves 2 behind; closing then must
    // pay the single reward.
    multiplier = 1;
    claim();
}

void MargeUnlockProduct::adsCallBack(engine::Ref*) {
    // After the claim the gems are already flying and a second video could pay nothing.
    if (claimedReward) return;
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    if (!ads->isVideoAdsAvailable()) {
        MargeOfflineEarning::showNoVideoNote(this);
        return;
    }
    ads->placementTag = "Marge_Unlock_Product";
    ads->showVideoAds(this);
}

void MargeUnlockProduct::provideContentForViewAdd(std::string) {
    // Doubles the payment but not the debt: a reward of 5 would pay 10 and clear 5.
    multiplier = 2;
    claim();
}

// Pays the popup's reward once and starts the gem flight. It goes on only while the manager still
// owes at least this reward, and marks the popup claimed after the step is stored.
void MargeUnlockProduct::claim() {
    // One claim per popup: the close button and a late video reward cannot both pay.
    if (claimedReward) return;
    if (MargeManager::getUnlockGemsOwed() < reward) {
        // The step that reached the level was not stored: there is nothing to celebrate or pay.
        engine::log("MargeUnlockProduct: the new level was not stored; its popup pays nothing");
        removeFromParentAndCleanup(true);
        return;
    }
    const int gems = reward * multiplier;
    // Read before the step changes the balance, to give the counter its end value below.
    const int before = DBResources::amountOfResource(2);
    // The gems and the debt the new level left are one step: a popup is paid here or at the next
    // start, never both.
    const bool stored = db::runStep([&] {
        DBResources::addResource(2, gems);
        // Lowers the debt by the plain reward, since the video's extra gems were never owed;
        // taking gems off would eat into the debt of another popup.
        MargeManager::addUnlockGemsOwed(-reward);
    });
    // The popup stays open with its buttons and claimedReward still false, so the player can claim
    // again.
    if (!stored) {
        engine::log("MargeUnlockProduct: the %d gems were not stored", gems);
        return;
    }
    claimedReward = true;
    // The buttons go away for the flight, during which the popup is still on screen.
    if (crossButton) crossButton->setVisible(false);
    if (videoButton) videoButton->setVisible(false);
    // With 120 gems before and a doubled reward of 5, the counter ends at 130.
    targetGems = before + gems;
    actionCoinFlow();
}

void MargeUnlockProduct::actionCoinFlow() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    coinExplosion(win.width / 2, (videoMenu ? videoMenu->getPositionY() : 0) + 150 * s);
    // Waits out the animation before closing: the slowest gem takes about 1.7 s, which leaves some
    // 0.8 s for the counter to run up.
    runAction(engine::Sequence::create(engine::DelayTime::create(2.5f), engine::CallFunc::create([this] {
                                           removeFromParentAndCleanup(true);
                                       })));
}

// Scatters ten gems around the given point and sends them to the counter's icon; their arrival
// starts the counting. The payment is already stored, so this is display alone.
void MargeUnlockProduct::coinExplosion(float x, float y) {
    const float s = UiMetrics::scale();
    std::mt19937& random = engine::randomEngine();
    const auto between = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const auto wholeBetween = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Without an icon the gems fly back to around their starting point, and the count still runs.
    const engine::Vec2 target =
        gemIcon ? gemIcon->convertToWorldSpace(engine::Vec2::ZERO) : engine::Vec2(x, y);
    for (int i = 0; i < 10; ++i) {
        auto* gem = engine::Sprite::create(GlobalConstants::ResourcesPath + "r-2.png");
        gem->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        gem->setPosition(x + between(-60 * s, 60 * s), y + static_cast<float>(wholeBetween(-10, 100)));
        gem->setTag(1111 + i);
        // Starts invisible, so the scale and fade below make it pop up.
        gem->setScale(0);
        gem->setOpacity(0);
        addChild(gem, 10);
        const engine::Vec2 to = target + engine::Vec2(static_cast<float>(wholeBetween(-20, 20)),
                                                      static_cast<float>(wholeBetween(-50, -25)));
        // A gem appears in 0.2 s, waits 0.3 to 0.5 s and flies 0.8 to 1.0 s, so the ten land
        // spread between 1.3 and 1.7 s. Each landing counts on from gemsOnScreen as it is at that
        // moment, so a later gem carries the count on instead of starting it over.
        gem->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.2f, 0.8f * s), engine::FadeIn::create(0.1f)),
            engine::DelayTime::create(between(0.3f, 0.5f)),
            engine::EaseBackIn::create(engine::MoveTo::create(between(0.8f, 1.0f), to)),
            engine::FadeOut::create(engine::rand() % 2 == 0 ? 0.0f : 0.01f),
            engine::CallFunc::create([this] { showResourceValueIncremental(2, gemsOnScreen, targetGems); }),
            engine::RemoveSelf::create()));
    }
}

// Gives the counter's next value, a quarter of the gap closer, so it runs fast at first and slows
// near the end. Whole division gives 0 for a gap of 3 or less, hence the extra 1 that keeps it
// moving. From 120 to 130 it shows 122, 124, 125, 126, 127, 128, 129, 130.
int MargeUnlockProduct::nextCountValue(int from, int to) {
    if (from < to) return std::min(to, from + (to - from) / 4 + (to - from <= 3 ? 1 : 0));
    // The same on the way down, with max so that it cannot pass the target: from 10 to 0 the first
    // value is 8.
    if (from > to) return std::max(to, from - (from - to) / 4 - (from - to <= 3 ? 1 : 0));
    return from;
}

void MargeUnlockProduct::showResourceValueIncremental(int type, int from, int to) {
    // An empty balance still has to read 0; the equality test below would return without writing
    // the label.
    if (from == 0 && to == 0) {
        if (gemLabel) gemLabel->setString("0");
        return;
    }
    // Gems that land after the count has finished end here.
    if (from == to) return;
    const int value = nextCountValue(from, to);
    if (gemLabel) gemLabel->setString(getStringFromValue(value));
    // Saved before the next tick is scheduled, so a gem landing in between starts from the value
    // on screen.
    if (type == 2) gemsOnScreen = value;
    if (value == to) return;
    // Each tick schedules the next with the value just shown, until the target is reached.
    scheduleOnce([this, type, value, to](float) { showResourceValueIncremental(type, value, to); }, 0.05f,
                 kCountKey);
}

// Passes true whatever the caller asked, so pending counter ticks and actions, which hold this
// pointer, are stopped with the popup.
void MargeUnlockProduct::removeFromParentAndCleanup(bool) {
    StorePanel::removeFromParentAndCleanup(true);
}
