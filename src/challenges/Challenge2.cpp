/*
 * Shows the battles of one challenge component as a ring around the reward's place and runs the
 * energy that each battle costs. Opening loads the map rows, builds the ring from the challenge's
 * units and then credits the energy earned since the stored clock time. Amount and clock live in
 * the settings, not in the panel, so every change writes both inside one step. A tap on the
 * current battle spends a point, closes the panel and starts the battle. The same panel shows the
 * reward dragon and, once the path is won, the button that grants it.
 */
#include "challenges/Challenge2.h"

#include <algorithm>
#include <string>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "challenges/Challenge.h"
#include "challenges/ChallengePanelParts.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

constexpr int kPanelId = 202;
// Used for loading the rows and again for startBattle; the two must name the same map.
constexpr int kPathMap = 1002;
// Renaming these two keys would make a player's saved values read as 0, and loadEnergy takes a
// time of 0 as a first opening and gives full energy.
constexpr char kAmountKey[] = "challenge2_energy_amount";
constexpr char kTimeKey[] = "challenge2_last_energy_time";
// The timer is started and stopped by this key, so both sides must use the same one.
constexpr char kRefillKey[] = "updateEnergyTime";
constexpr char kRewardViewName[] = "challengeReward";

GameApplication* app() {
    return GameApplication::sharedApplication();
}

int now() {
    return static_cast<int>(GameApplication::getTime());
}

}  // namespace

Challenge2::~Challenge2() {
    ChallengePanelParts::forgetPanel(this);
}

Challenge2* Challenge2::create(Challenge* challenge) {
    return engine::createWith<Challenge2>(challenge);
}

// Inside a step (a video's point, a battle's spend) the keys are kept with it; otherwise they are
// written at once.
int Challenge2::getEnergyAmount() {
    return db::StepSettings::getIntegerForKey(kAmountKey, 0);
}

void Challenge2::setEnergyAmount(int amount) {
    db::StepSettings::setIntegerForKey(kAmountKey, amount);
    db::StepSettings::flushUnlessKept(kAmountKey);
}

// 0 means the clock was never started; loadEnergy relies on that default.
int Challenge2::getEnergyTime() {
    return db::StepSettings::getIntegerForKey(kTimeKey, 0);
}

void Challenge2::setEnergyTime(int time) {
    db::StepSettings::setIntegerForKey(kTimeKey, time);
    db::StepSettings::flushUnlessKept(kTimeKey);
}

bool Challenge2::init(Challenge* owner) {
    if (!owner || !StorePanel::init()) return false;
    setName("Challenge2");
    challenge = owner;
    ChallengePanelParts::watchPanel(this, owner, kPanelId);
    insertMapAndBattleInfo();
    loadBackGround(challenge->imageOf("bg-challenge.png"));
    loadCrossButton();
    crossButton->setName("btnChallengeClose");
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    loadUnitView(challenge->getActiveComponent());
    loadEnergy();
    return true;
}

void Challenge2::insertMapAndBattleInfo() {
    ChallengePanelParts::loadMapRows(kPathMap, map, myMap, battles, myBattles);
}

// Places 0 to 11 run clockwise from the left: 3 is top middle, 6 right, 9 bottom middle. Any other
// n gives the centre, which loadRewardProduct asks for with -1. At scale 1 in a 1024 x 768 window,
// 0 is (120, 334), 3 is (512, 499) and the centre is (512, 334).
engine::Vec2 Challenge2::getUnitPosition(int n) {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const float W = win.width;
    const float h = win.height / 2;
    switch (n) {
        case 0:
            return {120 * s, h - 50 * s};
        case 1:
            return {220 * s, h + 50 * s};
        case 2:
            return {380 * s, h + 100 * s};
        case 3:
            return {W / 2, h + 115 * s};
        case 4:
            return {W - 380 * s, h + 100 * s};
        case 5:
            return {W - 230 * s, h + 50 * s};
        case 6:
            return {W - 130 * s, h - 50 * s};
        case 7:
            return {W - 230 * s, h - 170 * s};
        case 8:
            return {W - 380 * s, h - 210 * s};
        case 9:
            return {W / 2, h - 225 * s};
        case 10:
            return {370 * s, h - 210 * s};
        case 11:
            return {210 * s, h - 170 * s};
        default:
            return {W / 2, h - 50 * s};
    }
}

// Rebuilds the ring from nothing, so it can be called again for another component. It also sets
// shownComponent and pathWon, which the reward view and the grant read later.
void Challenge2::loadUnitView(int component) {
    shownComponent = component;
    if (unitContainer && unitContainer->getParent() == this) unitContainer->removeFromParentAndCleanup(true);
    unitContainer = engine::Node::create();
    unitContainer->setName("challengePath");
    addChild(unitContainer, 5);
    unitList.clear();
    // The old arrow was a child of the container just removed, so the pointer must not be kept.
    arrow = nullptr;
    pathWon = false;
    // With no such component the container stays empty and the path counts as not won.
    if (component < 0 || static_cast<size_t>(component) >= challenge->components.size()) return;
    const int componentId = challenge->components[static_cast<size_t>(component)]->challenge_component_id;
    // The list borrows the challenge's units. A unit's index here is its button's tag, its place
    // on the ring and the number passed to startBattle.
    for (const auto& unit : challenge->units)
        if (unit->challenge_component_id == componentId) unitList.push_back(unit.get());
    pathWon = std::all_of(unitList.begin(), unitList.end(),
                          [](const DBChallengeUnit* unit) { return unit->unit_status == 1; });
    const float s = UiMetrics::scale();
    for (size_t j = 0; j < unitList.size(); ++j) {
        const DBChallengeUnit& unit = *unitList[j];
        auto* button = StorePanel::createButton(challenge->imageOf("btn-unit-battle.png"));
        button->setName("btnPathBattle-" + std::to_string(j));
        button->setScale(s);
        button->setTag(static_cast<int>(j));
        button->setCallback([this](engine::Ref* sender) { unitCallBack(sender); });
        const engine::Size size = button->getContentSize();
        if (unit.unit_resource > 0) {
            std::shared_ptr<DBProduct> product = DBProduct::getProductInfo(unit.unit_resource);
            if (product && product->productid != 0) {
                SpineObject* dragon = SpineObject::create(product.get());
                dragon->setName("pathDragon");
                // Children of the button use its unscaled content size, since the button's own
                // scale s applies to them as well.
                dragon->setPosition(size.width / 2, size.height / 2);
                dragon->addShadow();
                dragon->startAnimation(1);
                button->addChild(dragon, 1000);
            }
        }
        // Three looks follow: started and not won gets the arrow, not started is grey, and won
        // stays plain. Only the unit with the arrow can be fought.
        const bool started = unit.ext2 == "1";
        if (started && unit.unit_status == 0) {
            arrow = engine::Sprite::create("Images/Store/down-arrow.png");
            arrow->setName("imgCurrentBattle");
            arrow->setScale(s);
            arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
            arrow->setPosition(size.width / 2, size.height / 2);
            button->addChild(arrow, 10000);
            // The jump is 40 without s because the arrow moves in the button's scaled space. Up
            // and down cancel out, so it ends each 1.0 s round where it began.
            arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveBy::create(0.35f, engine::Vec2(0, 40)), engine::DelayTime::create(0),
                 engine::MoveBy::create(0.25f, engine::Vec2(0, -40)),
                 engine::ScaleTo::create(0.2f, s * 1.25f, s * 0.7f), engine::ScaleTo::create(0.2f, s, s)})));
            // The round is 1.0 s here too, so the tint always starts at 0.65 s, just after the
            // landing at 0.6 s.
            arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::DelayTime::create(0.65f), engine::TintTo::create(0.15f, 255, 155, 0),
                 engine::TintTo::create(0.15f, engine::Color3B::WHITE), engine::DelayTime::create(0.05f)})));
        } else if (!started && unit.unit_status == 0) {
            button->setColor(engine::Color3B::GRAY);
        }
        auto* menu = engine::Menu::createWithItem(button);
        button->setPosition(engine::Vec2::ZERO);
        menu->setPosition(getUnitPosition(static_cast<int>(j)));
        unitContainer->addChild(menu, 1);
    }
}

void Challenge2::loadEnergy() {
    // The catch-up: the points earned while the panel was closed, with their clock.
    int partRun = 0;
    db::runStep([&] {
        const int t = now();
        int mark = getEnergyTime();
        int count = getEnergyAmount();
        // First opening: start the clock now and give full energy, so elapsed below is 0.
        if (mark == 0) {
            mark = t;
            count = kMaxEnergy;
            setEnergyTime(mark);
            setEnergyAmount(count);
        }
        int elapsed = t - mark;
        // Bounds the loop however long the player was away: a count of 0 to 3 stops at 4, a count
        // of 5 at 6.
        const int limit = std::max(count, 3) + 1;
        bool full = false;
        // Each full refill period buys one point. From a count of 1 with two periods and 10
        // seconds gone, two rounds leave a count of 3 and 10 seconds, provided a period is longer
        // than that. Exactly one period is not yet enough, the same boundary as in
        // updateEnergyTime.
        while (elapsed > kRefillSeconds) {
            ++count;
            elapsed -= kRefillSeconds;
            if (count >= limit) {
                full = true;
                break;
            }
        }
        if (!full && count < kMaxEnergy) {
            // Sets the clock back by the unused seconds; storing t would lose the part of the next
            // point already waited for.
            setEnergyTime(t - elapsed);
            setEnergyAmount(count);
            partRun = elapsed;
        } else {
            // At full energy the leftover seconds are dropped, so waiting while full earns
            // nothing.
            setEnergyTime(t);
            setEnergyAmount(kMaxEnergy);
        }
    });
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Rect safe = UiMetrics::safeArea();
    auto* bar = StorePanel::createButton("Images/Fight/Map/btn-energy-bar.png");
    bar->setName("btnEnergyBar");
    bar->setScale(s);
    bar->setTag(0);
    bar->setCallback([this](engine::Ref* sender) { addEnergyCallBack(sender); });
    auto* menu = engine::Menu::createWithItem(bar);
    bar->setPosition(engine::Vec2::ZERO);
    const engine::Size barSize = ChallengePanelParts::scaledSize(bar);
    menu->setPosition(safe.origin.x + barSize.width / 2 + 50 * s, win.height - 30 * s);
    addChild(menu, 100000);
    refillSeconds = partRun;
    if (partRun > 0) {
        refillLabel = StorePanel::createBattleLabel(
            "Refill : " + Objects::convertTimeToClockString(kRefillSeconds - partRun), 24 * s);
        refillLabel->setName("lblEnergyRefill");
        refillLabel->setColor(engine::Color3B::WHITE);
        refillLabel->setDimensions(win.width, 40 * s);
        refillLabel->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
        // The label is as wide as the window and aligned left, so its centre is moved half a
        // window to the right. With the bar's centre at 200, a bar 160 wide, s = 1 and a 1024
        // window, the centre is 797 and the text starts at 285, 5 past the bar's edge.
        refillLabel->setPosition(menu->getPositionX() + barSize.width / 2 + 5 * s + win.width / 2,
                                 menu->getPositionY());
        addChild(refillLabel, 100000);
        // Clears a timer left under this key before starting the new one.
        unschedule(kRefillKey);
        schedule([this](float dt) { updateEnergyTime(dt); }, 1.0f, kRefillKey);
    }
    // As a child of the bar the label is scaled with it, hence a font size and dimensions without
    // s.
    energyLabel = StorePanel::createBattleLabel(
        std::to_string(getEnergyAmount()) + "/" + std::to_string(kMaxEnergy), 24);
    energyLabel->setName("lblEnergyCount");
    energyLabel->setColor(engine::Color3B::WHITE);
    const engine::Size own = bar->getContentSize();
    energyLabel->setDimensions(own.width, own.height);
    energyLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    energyLabel->setPosition(own.width / 2, own.height / 2);
    bar->addChild(energyLabel, 100000);
}

// Works the remaining time out from the stored clock on each tick instead of counting down, so
// late or skipped ticks do no harm. A point is due only below 0: one second past the full period
// gives -1.
void Challenge2::updateEnergyTime(float) {
    refillSeconds = getEnergyTime() + kRefillSeconds - now();
    if (refillLabel) refillLabel->setString("Refill: " + Objects::convertTimeToClockString(refillSeconds));
    if (refillSeconds < 0) addSingleEnergy();
}

// Adds one point for the refill timer and for a watched video alike. Both restart the clock, so a
// video's point also begins a new refill period.
void Challenge2::addSingleEnergy() {
    const int old = getEnergyAmount();
    const int count = old + 1;
    // The point and the refill clock it restarts are one step.
    const bool stored = db::runStep([&] {
        setEnergyTime(now());
        setEnergyAmount(count);
    });
    // Without a stored point the label and the timer stay as they are, so the panel does not show
    // energy the player lacks.
    if (!stored) {
        engine::log("Challenge2: the energy point was not stored");
        return;
    }
    if (energyLabel) energyLabel->setString(std::to_string(count) + "/" + std::to_string(kMaxEnergy));
    refillSeconds = kRefillSeconds;
    // An old count of 3 has just become 4, the point where loadEnergy's limit also stops for low
    // counts, so the refill timer ends.
    if (old >= 3) {
        if (refillLabel) refillLabel->setString("");
        unschedule(kRefillKey);
    }
}

// Only asks for the video, with this panel as the receiver; the point comes later through
// provideContentForViewAdd.
void Challenge2::addVideoEnergy() {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    ads->placementTag = "Challenge2_Energy";
    ads->showVideoAds(this);
}

void Challenge2::addEnergyCallBack(engine::Ref*) {
    // From 4 points on, a tap on the bar does nothing.
    if (getEnergyAmount() <= 3) addVideoEnergy();
}

// The tag tells the two questions apart. For energy, any button but the first (NO) plays a video;
// for the full nursery, button 1 sends the reward to the inventory.
void Challenge2::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag == kEnergyAlertTag && buttonIndex != 0)
        addVideoEnergy();
    else if (alertTag == ChallengePanelParts::kNurseryFullTag && buttonIndex == 1)
        grantPathReward(true);
}

void Challenge2::provideContentForViewAdd(std::string) {
    addSingleEnergy();
}

void Challenge2::unitCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (!node || node->getTag() < 0 || static_cast<size_t>(node->getTag()) >= unitList.size()) return;
    const int j = node->getTag();
    // Energy is checked before the unit, so with none left a tap on any battle of the ring brings
    // up the question.
    if (getEnergyAmount() < 1) {
        AlertView* alert = AlertView::create(
            "Energy Short???",
            "Not enough energy to battle. Would you like to watch a video to get an energy?", this);
        alert->addButtonWithTitle("NO");
        alert->addButtonWithTitle("YES");
        alert->alertTag = kEnergyAlertTag;
        alert->show();
        return;
    }
    const DBChallengeUnit& unit = *unitList[static_cast<size_t>(j)];
    // Only the current battle goes on. The test for empty battles protects battles.front() below,
    // which needs at least one row.
    if (unit.ext2 != "1" || unit.unit_status != 0 || battles.empty()) return;
    // The point spent and the refill clock restarted, together.
    db::runStep([&] {
        setEnergyTime(now());
        // The check above found at least 1 point, so the amount does not fall below 0.
        setEnergyAmount(getEnergyAmount() - 1);
    });
    // close() may drop the last reference to the panel, yet its map and battle rows are still
    // passed to startBattle, so it is held until then.
    retain();
    Challenge* owner = challenge;
    close();
    owner->setSelectedObjectSelf();
    // Each unit of the path starts the map's first battle row; j tells the HUD which unit is being
    // fought.
    if (GameApplication* app = GameApplication::sharedApplication(); app && app->currentHud)
        app->currentHud->startBattle(kPathMap, map.get(), battles.front().get(), j);
    release();
}

// Shows the reward at the ring's centre. Needs loadUnitView to have run, as it reads
// shownComponent and pathWon.
void Challenge2::loadRewardProduct() {
    // Finding the old view by name lets a repeated call replace it instead of stacking a second
    // one.
    if (engine::Node* old = getChildByName(kRewardViewName)) old->removeFromParentAndCleanup(true);
    auto* view = engine::Node::create();
    view->setName(kRewardViewName);
    addChild(view, 1000);
    std::shared_ptr<DBProduct> product = ChallengePanelParts::rewardProduct(challenge, shownComponent);
    if (!product) {
        engine::log("Challenge2: path %d of challenge %d has no reward dragon to show", shownComponent,
                    challenge->challengeId());
        return;
    }
    const float s = UiMetrics::scale();
    const engine::Vec2 middle = getUnitPosition(-1);
    if (SpineObject* dragon = SpineObject::create(product.get())) {
        dragon->setName("challengeRewardDragon");
        dragon->setPosition(middle);
        dragon->addShadow();
        dragon->startAnimation(1);
        view->addChild(dragon);
    }
    // The dragon is shown either way; the button to take it appears only on a won path.
    if (!pathWon) return;
    auto* free = StorePanel::createButton(challenge->imageOf("btn-challenge-free.png"));
    free->setName("btnChallengeFree");
    free->setScale(s);
    free->setCallback([this](engine::Ref* sender) { freeCallBack(sender); });
    const engine::Size size = free->getContentSize();
    engine::Label* caption = StorePanel::createLabel("Free", 20 * s);
    caption->setName("lblChallengeFree");
    caption->setColor(engine::Color3B::BLACK);
    caption->setDimensions(size.width, size.height);
    caption->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    caption->setPosition(size.width / 2, size.height / 2);
    free->addChild(caption);
    auto* menu = engine::Menu::createWithItem(free);
    free->setPosition(engine::Vec2::ZERO);
    menu->setPosition(middle - engine::Vec2(0, 50 * s));
    view->addChild(menu);
}

// An index of -1 is taken as no room in a nursery: the player is asked first, and a yes comes back
// through alertViewCallBack, which grants to the inventory instead.
void Challenge2::freeCallBack(engine::Ref*) {
    if (Nursery::getNurseryIndex() != -1) {
        grantPathReward(false);
        return;
    }
    std::shared_ptr<DBProduct> product = ChallengePanelParts::rewardProduct(challenge, shownComponent);
    ChallengePanelParts::askNurseryFull(this, product ? product->name : "");
}

void Challenge2::grantPathReward(bool toInventory) {
    // Closing is passed in as a function so that the shared helper runs it in its own order with
    // the grant. The function uses this panel, so it must run while the panel is alive.
    ChallengePanelParts::closeThenGrant(
        this, [this] { close(); }, challenge, shownComponent, toInventory);
}

// Leaves the slot first, because the removal may destroy the panel. A caller that needs members
// afterwards must retain it, as unitCallBack does.
void Challenge2::close() {
    ChallengePanelParts::leaveOpenPanelSlot(this);
    removeFromParentAndCleanup(true);
}

void Challenge2::crossCallBack(engine::Ref*) {
    close();
    // Touches no member, as the panel may be gone after close().
    if (GameApplication* a = app())
        if (a->currentHud) a->currentHud->resetScoreBar();
}
