/*
 * Runs the popup of nine chests, where a key opens a chest and the chest pays a prize drawn by
 * weight, with no prize given twice on one panel. A tap goes from the slot to the panel, which
 * draws the prize and flies a key to the chest; when the key lands, loadUnlockSlot opens the chest
 * and stores the prize and the spent key. updateKeys then picks what the bottom of the panel
 * shows: keys, the video button with a countdown, or the complete button. The key count and the
 * time the last key was spent live in the settings, and the handed-out marks live on the manager's
 * units.
 */
#include "rewards/FreeRewardsPanel.h"

#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/actions.h"
#include "engine/clock.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "goals/DailyTaskManager.h"
#include "rewards/FreeRewardsManager.h"
#include "ui/CollectResource.h"
#include "ui/UiMetrics.h"

namespace {

const char* const kKeysKey = "TagFreeRewardsNumberOfKeys";
// Holds the moment the last key was spent, in the seconds of now(); the wait for a new key is
// measured from it.
const char* const kKeysTimeKey = "TagFreeRewardsKeysTime";
const char* const kCountdown = "updateTimeLeft";

// The panel now in use, without owning it. It is cleared on removal and in the destructor, so it
// must not be used to keep a panel alive.
FreeRewardsPanel* shared = nullptr;

engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

std::string image(const std::string& name) {
    return GlobalConstants::MiniGameFreeRewardsPath + name;
}

int64_t now() {
    return engine::DeviceClock::now();
}

// The word starts with a space because it is put straight after the amount, as in "750 Coins". An
// unknown type adds nothing.
const char* resourceWord(int type) {
    switch (type) {
        case 1:
            return " Coins";
        case 2:
            return " Bucks";
        case 3:
            return " Foods";
        default:
            return "";
    }
}

}  // namespace

// The draw takes its numbers from here, so replacing this function makes the prizes predictable.
std::function<uint32_t()> FreeRewardsPanel::randomSource = [] { return engine::arc4random(); };

// ---- Slot ----

FreeRewardsSlot* FreeRewardsSlot::create(int index) {
    auto* slot = new FreeRewardsSlot();
    if (!slot->init(index)) {
        delete slot;
        return nullptr;
    }
    slot->autorelease();
    return slot;
}

bool FreeRewardsSlot::init(int index) {
    if (!Node::init()) return false;
    setName("FreeRewardsSlot" + std::to_string(index));
    slotIndex = index;
    isOpened = false;
    loadSlot();
    loadLockImage();
    return true;
}

void FreeRewardsSlot::loadSlot() {
    const float s = UiMetrics::scale();
    slotButton = StorePanel::createButton(image("free-rewards-slot.png"));
    slotButton->setName("btnChest" + std::to_string(slotIndex));
    slotButton->setScale(s);
    slotButton->setCallback([this](engine::Ref* sender) { slotCallBack(sender); });
    engine::Menu* menu = engine::Menu::create(slotButton);
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu, 1);
    // The slot takes the button's scaled size, which getSlotPosition uses as the grid's step.
    setContentSize(slotButton->getContentSize() * s);
}

void FreeRewardsSlot::loadLockImage() {
    chestImage = engine::Sprite::create(image("free-rewards-locked-chest.png"));
    chestImage->setScale(UiMetrics::scale());
    chestImage->setPosition(engine::Vec2::ZERO);
    addChild(chestImage, 2);
}

void FreeRewardsSlot::loadLockAnimation() {
    if (!slotButton || !chestImage) return;
    slotButton->setVisible(false);
    engine::MenuItemSprite* button = slotButton;
    engine::Sprite* chest = chestImage;
    // The delay grows by 0.05 seconds with each index: chest 0 flips at once, chest 8 after 0.4
    // seconds.
    runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(slotIndex) * 0.05f),
                                       engine::CallFunc::create([button, chest] {
                                           button->setVisible(true);
                                           // A half turn about the upright axis draws the chest mirrored: a
                                           // flip and back.
                                           const float sx = chest->getScaleX(), sy = chest->getScaleY();
                                           chest->runAction(engine::Sequence::create(
                                               engine::ScaleTo::create(0.15f, -sx, sy),
                                               engine::ScaleTo::create(0.15f, sx, sy)));
                                       })));
}

void FreeRewardsSlot::slotCallBack(engine::Ref*) {
    if (isOpened) return;
    // Peeking, rather than asking for the shared panel, means a tap on a leftover slot can't build
    // a new panel.
    if (FreeRewardsPanel* panel = FreeRewardsPanel::peekManager()) panel->slotCallBack(slotIndex);
}

// Marks the chest opened at once, so updateKeys can count it, while the prize picture waits for
// the burst. The 0.4 second fade and the 1.5 second pause put unlockSlotValue 1.9 seconds after
// the opening. The burst removes itself then, which also cuts its 3 second scaling short.
void FreeRewardsSlot::unlockSlot(int unitIndex) {
    openedUnitIndex = unitIndex;
    isOpened = true;
    StorePanel::setButtonSprite(slotButton, image("free-rewards-slot-collected.png"), "", "");
    chestImage->setTexture(image("free-rewards-unlocked-chest.png"));
    engine::Sprite* burst = engine::Sprite::create(image("star-blust.png"));
    const engine::Size size = chestImage->getContentSize();
    burst->setPosition(size.width / 2, size.height / 2);
    chestImage->addChild(burst);
    burst->runAction(engine::ScaleTo::create(3.0f, 0.3f));
    burst->runAction(engine::Sequence::create(engine::FadeOut::create(0.4f), engine::DelayTime::create(1.5f),
                                              engine::CallFunc::create([this] { unlockSlotValue(); }),
                                              engine::RemoveSelf::create()));
}

// Only draws the prize; loadUnlockSlot has already paid it by the time this runs. The picture
// replaces the chest's texture and moves up by 20 scaled units to leave room for the amount below.
void FreeRewardsSlot::unlockSlotValue() {
    FreeRewardsManager* manager = FreeRewardsManager::sharedManager();
    if (openedUnitIndex < 0 || openedUnitIndex >= static_cast<int>(manager->freeRewardsUnits.size())) return;
    const FreeRewardsUnit& unit = *manager->freeRewardsUnits[static_cast<size_t>(openedUnitIndex)];
    const float s = UiMetrics::scale();
    chestImage->setTexture(GlobalConstants::ResourcesPath + "r-" + std::to_string(unit.resourceType) +
                           ".png");
    chestImage->setPositionY(chestImage->getPositionY() + 20 * s);
    engine::Label* label = StorePanel::createLabelForGoal("+" + std::to_string(unit.amount), 23 * s);
    label->setName("lblPrize");
    label->setPosition(0, -40 * s);
    addChild(label, 2);
}

void FreeRewardsSlot::showValueAnimation(const std::string& text) {
    const float s = UiMetrics::scale();
    engine::Label* label = StorePanel::createLabelForGoal(text, 30 * s);
    label->setName("lblValue");
    label->setPosition(engine::Vec2::ZERO);
    addChild(label, 2);
    label->runAction(engine::Sequence::create(engine::MoveBy::create(2.0f, engine::Vec2(0, 20 * s)),
                                              engine::RemoveSelf::create()));
}

void FreeRewardsSlot::loadAdsIcon() {
    if (adsIcon) return;
    const float s = UiMetrics::scale();
    adsIcon = engine::Sprite::create(image("ad-icon.png"));
    adsIcon->setScale(s);
    const engine::Size button = slotButton->getContentSize() * s;
    const engine::Size icon = adsIcon->getContentSize() * s;
    // The icon's left edge lies 10 scaled units inside the button's right edge, so the rest of it
    // hangs over the side, with its top level with the button's.
    adsIcon->setPosition(button.width / 2 - 10 * s + icon.width / 2, button.height / 2 - icon.height / 2);
    addChild(adsIcon, 3);
}

void FreeRewardsSlot::showAdsIcon() {
    // The icon is built the first time it is needed and after that only shown or hidden.
    loadAdsIcon();
    adsIcon->setVisible(true);
}

void FreeRewardsSlot::hideAdsIcon() {
    if (adsIcon) adsIcon->setVisible(false);
}

// ---- Panel ----

FreeRewardsPanel* FreeRewardsPanel::sharedManager() {
    if (!shared) {
        auto* panel = new FreeRewardsPanel();
        if (!panel->init()) {
            delete panel;
            return nullptr;
        }
        // The panel is autoreleased and shared holds no reference, so the caller has to give it a
        // parent at once for it to live on.
        panel->autorelease();
        shared = panel;
    }
    return shared;
}

FreeRewardsPanel* FreeRewardsPanel::peekManager() {
    return shared;
}

FreeRewardsPanel* FreeRewardsPanel::create() {
    return engine::createWith<FreeRewardsPanel>();
}

FreeRewardsPanel::~FreeRewardsPanel() {
    // The check matters after completeCallBack: by the time the old panel is destroyed, shared may
    // already point to its replacement, which must not be cleared.
    if (shared == this) shared = nullptr;
    // The ads manager may still point to this panel as its delegate, and a video that ends later
    // would then call a destroyed object.
    if (VideoAdsManager* ads = VideoAdsManager::currentManager())
        if (ads->delegate == this) ads->delegate = nullptr;
}

// The order counts. The key count is read first, and updateKeys runs last because it uses the
// slots, the key sprites and the video node that the steps before it create. Chests accept taps
// only after that.
bool FreeRewardsPanel::init() {
    if (!StorePanel::init()) return false;
    setName("FreeRewardsPanel");
    loadKeyData();
    loadBackGround(image("bg-free-rewards.png"));
    loadCrossButton();
    loadBestValue();
    loadFreeRewards();
    loadScoreBar();
    loadKeys();
    loadWatchAds();
    updateKeys();
    isReadyForChest = true;
    return true;
}

void FreeRewardsPanel::removeFromParentAndCleanup(bool cleanup) {
    // Cleared before the base call, which may drop the last reference and destroy this object.
    // From here on sharedManager builds a new panel.
    if (shared == this) shared = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}

void FreeRewardsPanel::storeKeys(bool flush) {
    // The keys are a step of their own, or join the one that spends or earns them.
    db::runStep([&] { db::StepSettings::setIntegerForKey(kKeysKey, numberOfKeys); });
    // Callers that store the count inside a wider step pass false, because that step is still open
    // when this returns.
    if (flush) settings()->flush();
}

// A player with no stored count starts with the full set. With none left, one key is given once
// more than kKeySeconds have passed since the last was spent, and it stays at one however long the
// player was away. At exactly kKeySeconds this gives nothing, but updateKeys, run at the end of
// init, finds zero seconds left and gives the key.
void FreeRewardsPanel::loadKeyData() {
    numberOfKeys = settings()->getIntegerForKey(kKeysKey, kMaxKeys);
    if (numberOfKeys == 0 && now() - settings()->getIntegerForKey(kKeysTimeKey, 0) > kKeySeconds) {
        numberOfKeys = 1;
        storeKeys(true);
    }
}

void FreeRewardsPanel::updateKeyData() {
    storeKeys(true);
}

void FreeRewardsPanel::updateKeyTimeLeft() {
    numberOfKeys += 1;
    storeKeys(false);
    stopCountdown();
    updateKeys();
}

// Index 1 sits on the bar's centre and index 0 one step to its left, a step being a key place's
// width plus 30 scaled units. The bar and the key place must exist first; otherwise the result is
// the zero point.
engine::Vec2 FreeRewardsPanel::getKeysPosition(int index) const {
    if (!keyBar || index < 0 || index >= kMaxKeys || !keyPlacesOn[index]) return engine::Vec2::ZERO;
    const float s = UiMetrics::scale();
    const float kw = keyPlacesOn[index]->getContentSize().width * s;
    return keyBar->getPosition() + engine::Vec2(static_cast<float>(index - 1) * (kw + 30 * s), 0);
}

void FreeRewardsPanel::stopCountdown() {
    unschedule(kCountdown);
}

void FreeRewardsPanel::loadBestValue() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    engine::Sprite* badge = engine::Sprite::create(image("best-value.png"));
    badge->setName("imgBestValue");
    badge->setScale(s);
    const engine::Size size = badge->getContentSize();
    badge->setPosition(UiMetrics::safeArea().origin.x + size.width * s / 2 + 20 * s, win.height / 2 - 30 * s);
    addChild(badge, 1);
    // Takes the last unit, so the badge follows the prize table: with the present rows it shows 10
    // bucks. The list must not be empty.
    const FreeRewardsUnit& best = *FreeRewardsManager::sharedManager()->freeRewardsUnits.back();
    engine::Sprite* icon = engine::Sprite::create(GlobalConstants::ResourcesPath + "r-" +
                                                  std::to_string(best.resourceType) + ".png");
    // Children of the badge are placed in its unscaled size, which is why these offsets leave out
    // the scale.
    icon->setPosition(size.width / 2 - 25, size.height / 2);
    badge->addChild(icon);
    engine::Label* amount = StorePanel::createLabelForGoal(std::to_string(best.amount), 30);
    amount->setName("lblBestValue");
    amount->setPosition(size.width / 2, size.height / 2 - 25);
    badge->addChild(amount);
    engine::Label* caption = StorePanel::createLabelForGoal("Best Value", 35);
    caption->setPosition(size.width / 2, size.height / 2 + 80);
    badge->addChild(caption);
}

// Gives the offset from the window's centre in a grid of three columns. Index 5 is column 5 % 3 -
// 1 = 1 and row 5 / 3 = 1, so it lies one chest width plus the gap to the right and one chest
// height below the top row.
engine::Vec2 FreeRewardsPanel::getSlotPosition(int index) const {
    const float s = UiMetrics::scale();
    const engine::Size chest =
        freeRewardsSlots.empty() ? engine::Size() : freeRewardsSlots.front()->getContentSize();
    return {static_cast<float>(index % 3 - 1) * (chest.width + 10 * s),
            240 * s - static_cast<float>(index / 3) * chest.height};
}

void FreeRewardsPanel::loadFreeRewards() {
    // The units outlive the panel, so without this reset a new panel would leave out the prizes
    // that the last one gave.
    for (auto& unit : FreeRewardsManager::sharedManager()->freeRewardsUnits)
        unit->isCollected = false;
    const engine::Size win = UiMetrics::winSize();
    for (int i = 0; i < FreeRewardsUnit::kRows; ++i) {
        FreeRewardsSlot* slot = FreeRewardsSlot::create(i);
        addChild(slot, 1);
        // The slot joins the list before it is placed, because getSlotPosition reads the chest
        // size from the first entry and would use a zero size for slot 0.
        freeRewardsSlots.push_back(slot);
        slot->setPosition(engine::Vec2(win.width / 2, win.height / 2) + getSlotPosition(i));
    }
}

void FreeRewardsPanel::loadScoreBar() {
    const engine::Size win = UiMetrics::winSize();
    const float s = UiMetrics::scale();
    for (int type = 1; type <= 3; ++type) {
        engine::Node* bar = StorePanel::createResourceNodeForRessouceBar(type);
        bar->setName("barResource" + std::to_string(type));
        const engine::Size size = bar->getContentSize() * bar->getScale();
        // The bars stack downwards 50 scaled units apart, so type 3 sits 100 below type 1.
        bar->setPosition(win.width - size.width / 2 - 10 * s,
                         win.height - size.height / 2 - 20 * s - static_cast<float>(type - 1) * 50 * s);
        addChild(bar, 1);
        resourceBars[type - 1] = bar;
    }
}

void FreeRewardsPanel::loadKeys() {
    const engine::Size win = UiMetrics::winSize();
    const float s = UiMetrics::scale();
    keysNode = engine::Node::create();
    keysNode->setName("nodeKeys");
    addChild(keysNode, 10);
    keyBar = engine::Sprite::create(image("bg-unlocked-keys.png"));
    keyBar->setScale(s);
    const engine::Size bar = keyBar->getContentSize() * s;
    keyBar->setPosition(win.width / 2, bar.height / 2 + 5 * s);
    addChild(keyBar, 9);
    engine::Label* caption = StorePanel::createLabelWithBold("Select a Chest", 26 * s);
    caption->setPosition(win.width / 2, keyBar->getPositionY() + bar.height / 2 + 20 * s);
    addChild(caption, 9);
    for (int i = 0; i < kMaxKeys; ++i) {
        keyPlacesOn[i] = engine::Sprite::create(image("bg-unlocked-keys-enable.png"));
        keyPlacesOff[i] = engine::Sprite::create(image("bg-unlocked-keys-disable.png"));
        keySprites[i] = engine::Sprite::create(image("keys.png"));
        // Works only after the bar is placed and this index's lit place is created, since
        // getKeysPosition reads both.
        const engine::Vec2 place = getKeysPosition(i);
        for (engine::Sprite* sprite : {keyPlacesOn[i], keyPlacesOff[i], keySprites[i]}) {
            sprite->setScale(s);
            sprite->setPosition(place);
        }
        addChild(keyPlacesOff[i], 9);
        addChild(keyPlacesOn[i], 9);
        // The keys go in their own node so that updateKeys can hide them together, and at order 10
        // they draw above the bar and the key places at 9.
        keysNode->addChild(keySprites[i]);
    }
}

void FreeRewardsPanel::loadWatchAds() {
    const engine::Size win = UiMetrics::winSize();
    const float s = UiMetrics::scale();
    videoNode = engine::Node::create();
    videoNode->setName("nodeVideo");
    addChild(videoNode, 10);
    engine::MenuItemSprite* button = StorePanel::createButton(image("btn-free-rewards-watch-ads.png"));
    button->setName("btnWatchAds");
    button->setScale(s);
    button->setCallback([this](engine::Ref* sender) { watchAdsCallBack(sender); });
    engine::Menu* menu = engine::Menu::create(button);
    const engine::Size size = button->getContentSize() * s;
    menu->setPosition(win.width / 2, size.height / 2 + 10 * s);
    videoNode->addChild(menu);
    // The full wait is only a first text; updateKeys writes the real time left before the label is
    // shown for a countdown.
    timeLabel = StorePanel::createLabelWithBold(StorePanel::convertTimeToClockString(kKeySeconds), 26 * s);
    timeLabel->setName("lblKeyTime");
    timeLabel->setPosition(win.width / 2, menu->getPositionY() + size.height / 2 + 20 * s);
    videoNode->addChild(timeLabel);
}

void FreeRewardsPanel::loadComplete() {
    // updateKeys can come here more than once, and this keeps it to one button.
    if (completeMenu) return;
    const engine::Size win = UiMetrics::winSize();
    const float s = UiMetrics::scale();
    engine::MenuItemSprite* button = StorePanel::createButton(image("btn-complete.png"));
    button->setName("btnComplete");
    button->setScale(s);
    button->setCallback([this](engine::Ref* sender) { completeCallBack(sender); });
    completeMenu = engine::Menu::create(button);
    completeMenu->setPosition(win.width / 2, button->getContentSize().height * s / 2 + 10 * s);
    addChild(completeMenu, 1);
}

// Brings the panel in line with the opened chests and the key count. All chests opened comes
// first, so a finished panel offers neither keys nor a video; next comes having no key, and last
// having some. Call it after each change to either.
void FreeRewardsPanel::updateKeys() {
    bool allOpened = true;
    for (FreeRewardsSlot* slot : freeRewardsSlots)
        allOpened = allOpened && slot->isOpened;
    if (allOpened) {
        keysNode->setVisible(false);
        videoNode->setVisible(false);
        loadComplete();
        return;
    }
    if (numberOfKeys < 1) {
        keysNode->setVisible(false);
        videoNode->setVisible(true);
        // Worked out from the stored time, so the wait goes on while the panel is closed. A key
        // spent 40 seconds ago leaves kKeySeconds - 40.
        keySecondsLeft =
            static_cast<int>(settings()->getIntegerForKey(kKeysTimeKey, 0) + kKeySeconds - now());
        // The wait is already over, so a key is given here. The second call then sees a count of 1
        // and takes the branch that shows the keys.
        if (keySecondsLeft <= 0) {
            numberOfKeys += 1;
            storeKeys(false);
            stopCountdown();
            updateKeys();
            return;
        }
        timeLabel->setString(StorePanel::convertTimeToClockString(keySecondsLeft));
        // Stopping first keeps one countdown running, however often this branch is reached.
        stopCountdown();
        schedule([this](float dt) { updateTimeLeft(dt); }, 1.0f, kCountdown);
        for (FreeRewardsSlot* slot : freeRewardsSlots) {
            if (slot->isOpened)
                slot->hideAdsIcon();
            else
                slot->showAdsIcon();
        }
        return;
    }
    keysNode->setVisible(true);
    videoNode->setVisible(false);
    for (int i = 0; i < kMaxKeys; ++i) {
        // A key that flew to a chest is still lying there, so each key is stopped and put back on
        // its place before it is shown or hidden.
        keySprites[i]->stopAllActions();
        keySprites[i]->setPosition(keyPlacesOn[i]->getPosition());
        // With 2 keys, places 0 and 1 are lit and the rest are dark.
        const bool lit = i < numberOfKeys;
        keyPlacesOn[i]->setVisible(lit);
        keyPlacesOff[i]->setVisible(!lit);
        keySprites[i]->setVisible(lit);
    }
    for (FreeRewardsSlot* slot : freeRewardsSlots)
        slot->hideAdsIcon();
}

// Runs once a second and counts its own number down without reading the clock again. The text
// stops at zero, and at zero updateKeyTimeLeft gives the key and ends the timer.
void FreeRewardsPanel::updateTimeLeft(float) {
    keySecondsLeft -= 1;
    timeLabel->setString(StorePanel::convertTimeToClockString(std::max(keySecondsLeft, 0)));
    if (keySecondsLeft > 0) return;
    updateKeyTimeLeft();
}

// Passes this panel to the ads manager as the delegate; the reward arrives through
// provideContentForViewAdd.
void FreeRewardsPanel::watchAdsCallBack(engine::Ref*) {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    if (!ads->isVideoAdsAvailable()) return;
    ads->placementTag = "FreeRewardsPanel_GetKeys";
    ads->showVideoAds(this);
}

void FreeRewardsPanel::provideContentForViewAdd(std::string) {
    numberOfKeys = kMaxKeys;
    // The video's full set of keys and the stopped key clock, together.
    db::runStep([&] {
        storeKeys(false);
        // Setting the time two full waits back makes the wait count as long over, so no countdown
        // is left from before the video.
        db::StepSettings::setIntegerForKey(kKeysTimeKey, static_cast<int>(now() - 2 * kKeySeconds));
    });
    settings()->flush();
    stopCountdown();
    updateKeys();
}

void FreeRewardsPanel::completeCallBack(engine::Ref*) {
    // Removal may drop the last reference while this method is still running, so the panel holds
    // itself until the end.
    retain();
    // Removal has to come before the opening: it clears shared, so loadFreeRewardsPanel gets a new
    // panel with closed chests instead of this one.
    removeFromParentAndCleanup(true);
    FreeRewardsManager::loadFreeRewardsPanel();
    release();
}

void FreeRewardsPanel::updateScoreBar(int type) {
    if (type < 1 || type > 3 || !resourceBars[type - 1]) return;
    if (auto* label =
            dynamic_cast<engine::Label*>(resourceBars[type - 1]->getChildByName("lblAmountResource")))
        label->setString(std::to_string(DBResources::amountOfResource(type)));
}

// Starts the opening of a chest, or the video when there is no key. The prize is drawn now, but
// neither it nor the key is stored until the key lands 0.95 seconds later, after a 0.75 second
// flight and a 0.2 second pause.
void FreeRewardsPanel::slotCallBack(int index) {
    if (index < 0 || index >= static_cast<int>(freeRewardsSlots.size())) return;
    if (numberOfKeys < 1) {
        if (isReadyForChest && VideoAdsManager::sharedManager()->isVideoAdsAvailable())
            watchAdsCallBack(nullptr);
        return;
    }
    if (!isReadyForChest) return;
    // Blocks further taps until loadUnlockSlot. A second tap in between would overwrite the
    // selected slot and prize, and could draw the same prize, which is not marked yet.
    isReadyForChest = false;
    selectedSlotIndex = index;
    selectedUnitIndex = selectFreeRewardsUnitIndex();
    const float s = UiMetrics::scale();
    // The last lit key flies, so the keys left after the spending are the ones updateKeys keeps
    // lit.
    engine::Sprite* key = keySprites[numberOfKeys - 1];
    const engine::Vec2 chest = freeRewardsSlots[static_cast<size_t>(index)]->getPosition();
    engine::BezierConfig path;
    // Both control points lie to the left, one 100 scaled units beside the key and one 150 beside
    // and 75 below the chest, so the key swings out in a curve.
    path.controlPoint_1 = keyPlacesOn[numberOfKeys - 1]->getPosition() + engine::Vec2(-100 * s, 0);
    path.controlPoint_2 = chest + engine::Vec2(-150 * s, -75 * s);
    path.endPosition = chest;
    key->runAction(engine::Sequence::create(engine::BezierTo::create(0.75f, path),
                                            engine::DelayTime::create(0.2f),
                                            engine::CallFunc::create([this] { loadUnlockSlot(); })));
}

// Draws among the prizes not yet handed out, each with a chance equal to its share of their total
// weight. Negative weights count as zero, and if the total is zero the open prizes are equally
// likely. With none open it logs and returns 0.
int FreeRewardsPanel::selectFreeRewardsUnitIndex() {
    const auto& units = FreeRewardsManager::sharedManager()->freeRewardsUnits;
    std::vector<int> open;
    uint64_t total = 0;
    for (const auto& unit : units) {
        if (unit->isCollected) continue;
        open.push_back(unit->unitIndex);
        total += static_cast<uint64_t>(std::max(unit->weight, 0));
    }
    if (open.empty()) {
        engine::log("FreeRewardsPanel: every prize was handed out, none to draw");
        return 0;
    }
    if (total > 0) {
        // On a fresh panel the total is 520 and r = 100 falls in row 1, which covers 90 to 169.
        // Once row 0 is gone the total is 430, row 1 covers 0 to 79, and the same r gives row 2.
        const uint64_t r = randomSource() % total;
        uint64_t sum = 0;
        for (int index : open) {
            const uint64_t weight =
                static_cast<uint64_t>(std::max(units[static_cast<size_t>(index)]->weight, 0));
            if (r >= sum && r < sum + weight) return index;
            sum += weight;
        }
    }
    return open[randomSource() % open.size()];
}

// Runs when the key lands and relies on the slot and prize chosen in slotCallBack. The chest is
// opened and the prize marked before updateKeys runs, because that call counts opened chests to
// decide whether the panel is finished.
void FreeRewardsPanel::loadUnlockSlot() {
    isReadyForChest = true;
    FreeRewardsUnit& unit =
        *FreeRewardsManager::sharedManager()->freeRewardsUnits[static_cast<size_t>(selectedUnitIndex)];
    FreeRewardsSlot* slot = freeRewardsSlots[static_cast<size_t>(selectedSlotIndex)];
    slot->unlockSlot(selectedUnitIndex);
    engine::log("FreeRewardsPanel: chest %d opened on prize %d (%d%s)", selectedSlotIndex, selectedUnitIndex,
                unit.amount, resourceWord(unit.resourceType));
    unit.isCollected = true;
    slot->showValueAnimation(std::to_string(unit.amount) + resourceWord(unit.resourceType));
    // Types start at 1 and the bars at 0, hence the minus one. The flying icon heads for the left
    // end of the matching bar, at an order of 10000 to stay above the panel.
    if (engine::Node* bar = resourceBars[unit.resourceType - 1]) {
        const engine::Size size = bar->getContentSize() * bar->getScale();
        const engine::Vec2 to(bar->getPositionX() - size.width / 2 + 20 * UiMetrics::scale(),
                              bar->getPositionY());
        addChild(CollectResource::create(unit.resourceType, slot->getPosition(), to), 10000);
    }
    // The chest's prize and the key it spends are one step.
    db::runStep([&] {
        // The prize is passed as type and amount with a comma, so row 1 becomes "1,750".
        DBResources::addResource(std::to_string(unit.resourceType) + "," + std::to_string(unit.amount));
        numberOfKeys -= 1;
        storeKeys(false);
        // The wait starts only when the last key goes; spending one of several leaves the stored
        // time alone.
        if (numberOfKeys == 0) db::StepSettings::setIntegerForKey(kKeysTimeKey, static_cast<int>(now()));
    });
    // Comes after the step so that the bar reads the amount with the prize included.
    updateScoreBar(unit.resourceType);
    if (numberOfKeys == 0) keySecondsLeft = kKeySeconds;
    updateKeys();
    DailyTaskManager::sharedManager()->updateDailyTaskComplete(4, false);
}
