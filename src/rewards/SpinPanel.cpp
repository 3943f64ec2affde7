/*
 * Builds a board of eight weighted prize slots, runs a light round them and pays the prize where
 * it stops. loadBoard fills slots, slotKinds and cumulativeWeights by the same index;
 * spinStartCallBack draws a target from those weights and turns it into a number of light steps.
 * updateSpinCallBack and updateSpin then call each other, one delayed action per step, until
 * collectReward stores the result and opens the popup. The light's position outlives a board, so a
 * new board must be loaded only after removeSlots has taken the old slots away. The spin count
 * lives in the step settings, not in the panel.
 */
#include "rewards/SpinPanel.h"

#include <algorithm>

#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "core/db/StoredNumbers.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "island/StartUpPanel.h"
#include "rewards/CollectRewardPanel.h"
#include "ui/HudFeatureNode.h"
#include "ui/UiMetrics.h"

namespace {
// Both addSpin and spinValue go through this key; under another name, spins already saved would
// read as 0.
const char* const kSpinKey = "SpinValue";

const std::string& folder() {
    return GlobalConstants::MiniGameSpinPath;
}

void analytics(const std::string& name, int value) {
    if (VELKFirebaseManager* firebase = VELKFirebaseManager::sharedManager())
        firebase->sendAnalyticsEvent(name, "0", "0", value);
}

// Ring directions, clockwise from the top-left corner of a 3 x 3 grid.
const int kRing[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};

struct Prize {
    int coins, food, gems;
};

// Maps a kind to its amounts at the player's current level. At level 12, kind 2 gives 250 x 12 =
// 3000 coins and kind 7 gives 1020 coins with 120 food, while the 5 gems of kind 5 do not grow
// with level. Kind 6 has no case, so its three amounts are 0 here although boards do hold it.
Prize prizeFor(int kind) {
    const int level = HudFeatureNode::playerLevel();
    switch (kind) {
        case 1:
            return {db::clampedProduct(100, level), 0, 0};
        case 2:
            return {db::clampedProduct(250, level), 0, 0};
        case 3:
            return {0, db::clampedProduct(15, level), 0};
        case 4:
            return {0, db::clampedProduct(30, level), 0};
        case 5:
            return {0, 0, 5};
        case 7:
            return {db::clampedProduct(85, level), db::clampedProduct(10, level), 0};
        case 8:
            return {db::clampedProduct(90, level), db::clampedProduct(12, level), 0};
        case 9:
            return {db::clampedProduct(100, level), db::clampedProduct(15, level), 0};
        default:
            return {0, 0, 0};
    }
}
}  // namespace

// Every draw of the wheel goes through this function: loadBoard takes nine values per board, one
// for the kind left out and eight for the slots, and a spin takes one more. A scripted replacement
// must supply them in that order.
std::function<uint32_t()> SpinPanel::random = [] { return engine::arc4random(); };

SingleSlot* SingleSlot::create() {
    return engine::createWith<SingleSlot>();
}

// A slot made this way keeps kind 0, so it has no prize, and its highlight stays null. It must not
// be put among the panel's slots, because the light's code uses highlight without a null check.
bool SingleSlot::init() {
    return Node::init();
}

// Creates the popup without the second argument that collectReward passes as true once it has paid
// the prize itself. Without an app or a HUD nothing opens.
void SingleSlot::startGiveReward() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !app->currentHud) return;
    if (auto* popup = CollectRewardPanel::create(this)) app->currentHud->addChild(popup, 10);
}

SingleSlot* SingleSlot::create(int index, int kind) {
    return engine::createWith<SingleSlot>(index, kind);
}

// Only the frame picture is required, since it gives the slot its size; a missing icon or light
// picture just leaves that layer out.
bool SingleSlot::init(int slotIndex, int slotKind) {
    if (!Node::init()) return false;
    index = slotIndex;
    kind = slotKind;
    setName("spinSlot" + std::to_string(index));
    const float s = UiMetrics::scale();
    auto* frame = engine::Sprite::create(folder() + "spin-slot.png");
    if (!frame) return false;
    frame->setScale(s);
    addChild(frame);
    if (auto* icon = engine::Sprite::create(folder() + "spin-slot-" + std::to_string(kind) + ".png")) {
        icon->setScale(s);
        addChild(icon, 1);
    }
    // The node exists even when its picture fails to load, so the spin can switch it on and off
    // without testing for null.
    highlight = engine::Node::create();
    if (auto* light = engine::Sprite::create(folder() + "spin-slot-up.png")) {
        light->setScale(s);
        highlight->addChild(light);
    }
    highlight->setVisible(false);
    addChild(highlight, 2);
    // The size already includes the UI scale. loadBoard relies on that when it fits and spaces the
    // ring, and multiplies by its own fit factor only.
    setContentSize(frame->getContentSize() * s);
    return true;
}

int SingleSlot::coinsFor(int kind) {
    return prizeFor(kind).coins;
}

int SingleSlot::foodFor(int kind) {
    return prizeFor(kind).food;
}

int SingleSlot::gemsFor(int kind) {
    return prizeFor(kind).gems;
}

// The amounts are worked out again on each call, not kept from when the slot was made, so a level
// gained in between changes them.
int SingleSlot::getRewardCoins() const {
    return coinsFor(kind);
}

int SingleSlot::getRewardFoods() const {
    return foodFor(kind);
}

int SingleSlot::getRewardBucks() const {
    return gemsFor(kind);
}

SpinPanel* SpinPanel::create() {
    return engine::createWith<SpinPanel>();
}

// A negative n spends spins, as collectReward does with -1. No lower limit is applied here, so the
// caller must check the count first.
void SpinPanel::addSpin(int n) {
    // Inside the step that pays the spin, or one of its own.
    db::runStep([&] { db::StepSettings::setIntegerForKey(kSpinKey, spinValue() + n); });
}

int SpinPanel::spinValue() {
    return db::StepSettings::getIntegerForKey(kSpinKey, 0);
}

// An unset flag reads as false, so loadSpinPanel does nothing until the flag has been stored as
// true.
bool SpinPanel::isStartUpEnable() {
    return engine::UserDefault::getInstance()->getBoolForKey("IsShowSpinButton", false);
}

void SpinPanel::loadSpinPanel() {
    if (!isStartUpEnable()) return;
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return;
    // Must be set before the panel is opened, because init copies it into videoAllowed and does
    // not look at it again.
    app->spinOpenedFromHud = true;
    if (app->currentHud) app->currentHud->loadStorePanel(501);
}

// These are relative weights, not percentages. Kind 5 weighs 20, which is a 4% chance on a board
// of 500 and slightly less on one of 520. A kind outside 1 to 9 weighs 0.
int SpinPanel::getProbabilityForType(int kind) {
    static const int weights[] = {100, 70, 100, 70, 20, 30, 70, 60, 50};
    return kind >= 1 && kind <= 9 ? weights[kind - 1] : 0;
}

bool SpinPanel::init() {
    if (!initWithSmallWindow()) return false;
    setName("SpinPanel");
    analytics("SpinPanel_Open", 1);
    GameApplication* app = GameApplication::sharedApplication();
    // Has to be known before loadSpinButton runs, since it decides whether the video button joins
    // the menu.
    videoAllowed = app && app->spinOpenedFromHud;
    litIndex = previousLitIndex = 0;
    loadSmallBackground(folder() + "bg-spin-panel.png");
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    if (background) background->setPosition(win.width / 2, win.height / 2);
    loadCrossButton();
    if (crossButton) {
        // Replaces the button's callback so that closing also calls on StartUpPanel, as
        // crossCallBack does.
        crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
        if (background) {
            const engine::Size size = background->getContentSize() * background->getScale();
            const engine::Size cross = crossButton->getContentSize() * crossButton->getScale();
            const engine::Vec2 corner =
                background->getPosition() + engine::Vec2(size.width / 2, size.height / 2);
            // The corner is in the panel's space; the button stands in its menu, whose origin is
            // the window's centre.
            const engine::Vec2 place =
                corner - engine::Vec2(cross.width / 2 + 10 * s, cross.height / 2 + 10 * s);
            crossButton->setPosition(
                crossButton->getParent()->getNodeToParentTransform().inverse().apply(place));
        }
    }
    // Any colour layer among the children so far becomes a white veil at about half opacity, 127
    // of 255.
    for (engine::Node* child : getChildren())
        if (auto* dim = dynamic_cast<engine::LayerColor*>(child)) {
            dim->setColor(engine::Color3B::WHITE);
            dim->setOpacity(127);
        }
    loadBoard();
    loadSpinButton();
    Goal::checkGoalCompletion(206, "0", 1);
    return true;
}

void SpinPanel::crossCallBack(engine::Ref*) {
    // Leaving the parent may drop the last reference to the panel, so it holds itself until the
    // start-up queue has been called.
    retain();
    removeFromParentAndCleanup(true);
    if (StartUpPanel* queue = StartUpPanel::sharedManager()) queue->startUpCallBack();
    release();
}

// Draws the eight kinds without repeats and adds up their weights in slot order. It overwrites the
// slot pointers without removing the old nodes, so removeSlots has to run first when a board is
// already shown.
void SpinPanel::loadBoard() {
    slotKinds.clear();
    cumulativeWeights.clear();
    slots.assign(8, nullptr);
    totalWeight = 0;
    std::vector<int> candidates = {1, 2, 3, 4, 5, 6};
    // Picks which of kinds 7, 8 and 9 stays off this board: a value of 1 leaves out 8, so 7 and 9
    // join the first six and exactly eight candidates remain.
    const uint32_t left = random() % 3;
    for (int j = 0; j < 3; ++j)
        if (static_cast<uint32_t>(j) != left) candidates.push_back(7 + j);
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    boardCentre = engine::Vec2(win.width / 2, win.height / 2);
    for (int j = 0; j < 8; ++j) {
        const size_t at = random() % static_cast<uint32_t>(candidates.size());
        const int kind = candidates[at];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
        totalWeight += getProbabilityForType(kind);
        slotKinds.push_back(kind);
        // Running totals mark where each slot's range ends. If the first kinds are 3, 5 and 1, the
        // totals are 100, 120 and 220, so slot 1 owns the values 100 to 119.
        cumulativeWeights.push_back(totalWeight);
        SingleSlot* slot = SingleSlot::create(j, kind);
        // The kind and weight are already recorded, so a slot that failed to build leaves a null
        // at its index and the later slots still match their weights. collectReward handles a
        // light that stops there.
        if (!slot) continue;
        slots[static_cast<size_t>(j)] = slot;
        addChild(slot, 10);
        // The ring keeps clear of the buttons below it (their top 210 s below the centre, less a
        // gap of 5 s): a slot picture too large for the ring's spacing is drawn smaller.
        const float fit = std::min(1.0f, (205 * s - 30 * s) / 1.5f / slot->getContentSize().height);
        // The bottom row reaches one and a half slot heights plus the 30 s gap below the centre,
        // and that must fit in 205 s. With s = 1 and a height of 140, fit is 175 / 1.5 / 140,
        // about 0.83, giving a height near 116.7 and a reach of 205.
        slot->setScale(fit);
        const engine::Size size = slot->getContentSize() * fit;
        slot->setPosition(boardCentre.x + kRing[j][0] * (size.width + 25 * s),
                          boardCentre.y + kRing[j][1] * (size.height + 30 * s));
    }
}

void SpinPanel::removeSlots() {
    for (SingleSlot* slot : slots)
        if (slot) slot->removeFromParentAndCleanup(true);
    slots.clear();
}

void SpinPanel::loadSpinButton() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    startButton = createButton(folder() + "btn-spin-start.png", folder() + "btn-spin-start-disable.png");
    startButton->setScale(s);
    // Both buttons share spinStartCallBack, which tells them apart by tag: 1 starts a spin, 2 asks
    // for a video.
    startButton->setTag(1);
    startButton->setName("btnSpinStart");
    startButton->setCallback([this](engine::Ref* sender) { spinStartCallBack(sender); });
    countLabel = createBattleLabel("Spin X 0", 16);
    countLabel->setDimensions(startButton->getContentSize().width, startButton->getContentSize().height);
    countLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    countLabel->setColor(engine::Color3B::BLACK);
    countLabel->setPosition(startButton->getContentSize().width / 2,
                            startButton->getContentSize().height / 2);
    startButton->addChild(countLabel, 10);
    videoButton = createButton(folder() + "btn-spin-video.png", folder() + "btn-spin-video-disable.png");
    videoButton->setScale(s);
    videoButton->setTag(2);
    videoButton->setName("btnSpinVideo");
    videoButton->setCallback([this](engine::Ref* sender) { spinStartCallBack(sender); });
    auto* videoLabel = createBattleLabel("Video", 16);
    videoLabel->setDimensions(videoButton->getContentSize().width, videoButton->getContentSize().height);
    videoLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    videoLabel->setColor(engine::Color3B::BLACK);
    videoLabel->setPosition(videoButton->getContentSize().width / 2,
                            videoButton->getContentSize().height / 2);
    videoButton->addChild(videoLabel, 10);
    // Without video the second button is in no menu, which is why setSpinVideoEnable tests
    // videoAllowed before it touches the pointer.
    auto* menu =
        videoAllowed ? engine::Menu::create(startButton, videoButton) : engine::Menu::create(startButton);
    menu->alignItemsHorizontallyWithPadding(10 * s);
    menu->setPosition(win.width / 2, win.height / 2 - 250 * s);
    addChild(menu, 1);
    updateSpinValue();
}

void SpinPanel::spinStartCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    const int tag = button ? button->getTag() : 0;
    // The video path comes before the count check, so a player with no spins can still use it. The
    // spin is added later, in provideContentForViewAdd.
    if (tag == 2) {
        if (VideoAdsManager* ads = VideoAdsManager::sharedManager()) {
            ads->placementTag = "SpinPanel";
            ads->showVideoAds(this);
        }
        return;
    }
    // The count is only checked here; the spin is spent in collectReward, together with the
    // payment.
    if (tag != 1 || spinValue() < 1) return;
    stepDelay = 0.2f;
    int target = 0;
    if (totalWeight > 0 && cumulativeWeights.size() >= 2) {
        // The value lies from 0 to totalWeight - 1. Below the first total the target stays at slot
        // 0; otherwise the loop finds the slot whose range holds it. With totals 100, 120 and 220,
        // a value of 110 picks slot 1.
        const uint32_t r = random() % static_cast<uint32_t>(totalWeight);
        if (r >= static_cast<uint32_t>(cumulativeWeights[0]))
            for (size_t i = 1; i < cumulativeWeights.size(); ++i)
                if (static_cast<uint32_t>(cumulativeWeights[i - 1]) <= r &&
                    r < static_cast<uint32_t>(cumulativeWeights[i])) {
                    target = static_cast<int>(i);
                    break;
                }
    } else if (totalWeight <= 0) {
        engine::log("SpinPanel: the board weighs nothing; the light stops on slot 0");
    }
    // Seven laps of eight steps, corrected for where the light stands now. From slot 5 to target 2
    // that is 56 + 2 - 5 = 53 steps, and (5 + 53) % 8 is 2. The result runs from 49 to 63.
    steps = 56 + target - litIndex;
    stepsDone = 0;
    delays.clear();
    if (SingleSlot* lit =
            slots.size() > static_cast<size_t>(litIndex) ? slots[static_cast<size_t>(litIndex)] : nullptr)
        lit->highlight->setVisible(true);
    // Both buttons stay off during the run, because a second start would reset stepsDone and steps
    // while the first chain of actions is still counting with them.
    setButtonEnable(false);
    analytics("SpinPanel_Start", 1);
    updateSpinCallBack();
}

// Schedules a single step rather than a repeating action, so that updateSpin can change stepDelay
// between steps.
void SpinPanel::updateSpinCallBack() {
    delays.push_back(stepDelay);
    runAction(engine::Sequence::create(engine::DelayTime::create(stepDelay),
                                       engine::CallFunc::create([this] { updateSpin(); })));
}

void SpinPanel::updateSpin() {
    // Slots are numbered 0 to 7 round the ring, so the light goes from 7 back to 0.
    litIndex = litIndex >= 7 ? 0 : litIndex + 1;
    if (litIndex != previousLitIndex) {
        auto at = [this](int i) {
            return static_cast<size_t>(i) < slots.size() ? slots[static_cast<size_t>(i)] : nullptr;
        };
        if (SingleSlot* old = at(previousLitIndex)) old->highlight->setVisible(false);
        if (SingleSlot* lit = at(litIndex)) lit->highlight->setVisible(true);
        previousLitIndex = litIndex;
    }
    stepsDone += 1;
    // The speed changes at an eighth and at seven eighths of the run, rounded down. For 59 steps,
    // steps 1 to 7 wait 0.2 s, steps 8 to 51 wait 0.08 s and the last eight wait 0.3 s. A new
    // delay first applies to the step after the change.
    if (stepsDone == steps / 8) stepDelay = 0.08f;
    if (stepsDone == steps * 7 / 8) stepDelay = 0.3f;
    if (stepsDone == steps)
        collectReward();
    else
        updateSpinCallBack();
}

void SpinPanel::collectReward() {
    SingleSlot* slot =
        static_cast<size_t>(litIndex) < slots.size() ? slots[static_cast<size_t>(litIndex)] : nullptr;
    // Nothing has been spent or paid at this point, so a fresh board and enabled buttons are
    // enough to let the player try again.
    if (!slot) {
        engine::log("SpinPanel: the light stopped on no slot; the spin is kept");
        resetPanel();
        return;
    }
    // The spin spent and its whole prize are one step; the popup only shows what it paid.
    bool stored = false;
    const bool held = db::runStep([&] {
        addSpin(-1);
        stored = CollectRewardPanel::payPrize(slot->kind);
    });
    // Success needs both answers: payPrize must report the prize paid and runStep must return
    // true. Otherwise no popup opens and the board is replaced.
    stored = stored && held;
    if (!stored) {
        engine::log("SpinPanel: the spin and its prize were not stored");
        resetPanel();
        return;
    }
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->currentHud)
        if (auto* popup = CollectRewardPanel::create(slot, true)) app->currentHud->addChild(popup, 10);
    // Shows the count after the spend. The start button comes back if spins remain, while the
    // video button stays off until setButtonEnable(true).
    updateSpinValue();
}

void SpinPanel::updateSpinValue() {
    if (countLabel) countLabel->setString("Spin X " + std::to_string(spinValue()));
    setSpinStartButton();
}

// Sets the start button from the stored count, unlike setSpinStartEnable, which obeys its caller.
void SpinPanel::setSpinStartButton() {
    if (!startButton) return;
    const bool enabled = spinValue() != 0;
    startButton->setEnabled(enabled);
    const std::string on = folder() + "btn-spin-start.png";
    const std::string off = folder() + "btn-spin-start-disable.png";
    if (enabled)
        setButtonSprite(startButton, on, off, off);
    else
        setButtonSprite(startButton, off, on, off);
}

void SpinPanel::setButtonEnable(bool enabled) {
    setSpinStartEnable(enabled);
    setSpinVideoEnable(enabled);
}

// Takes no notice of the spin count, so code that passes true must call updateSpinValue afterwards
// to turn the button off again at zero spins.
void SpinPanel::setSpinStartEnable(bool enabled) {
    const std::string on = folder() + "btn-spin-start.png";
    const std::string off = folder() + "btn-spin-start-disable.png";
    if (!startButton) return;
    startButton->setEnabled(enabled);
    setButtonSprite(startButton, enabled ? on : off, enabled ? off : on, off);
}

void SpinPanel::setSpinVideoEnable(bool enabled) {
    if (!videoAllowed || !videoButton) return;
    const std::string on = folder() + "btn-spin-video.png";
    const std::string off = folder() + "btn-spin-video-disable.png";
    videoButton->setEnabled(enabled);
    setButtonSprite(videoButton, enabled ? on : off, enabled ? off : on, off);
}

// updateSpinValue comes last because setButtonEnable(true) enables the start button even with no
// spins left. litIndex is left alone, so the next run starts from the place where the light last
// stopped.
void SpinPanel::resetPanel() {
    setButtonEnable(true);
    removeSlots();
    loadBoard();
    updateSpinValue();
}

void SpinPanel::provideContentForViewAdd(std::string) {
    analytics("SpinPanel::provideContentForViewAdd ---- 1", 0);
    // Added before updateSpinValue, so the label and the start button already reflect the new
    // spin. The steps after it are the same as in resetPanel.
    addSpin(1);
    analytics("SpinPanel::provideContentForViewAdd ---- 2", 0);
    setButtonEnable(true);
    removeSlots();
    loadBoard();
    updateSpinValue();
    analytics("SpinPanel::provideContentForViewAdd ---- 3", 0);
}
