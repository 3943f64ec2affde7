/*
 * Keeps the energy amount and its reference time in the settings store, and draws them as a button
 * with a count and a countdown line. loadEnergy settles what is owed since the reference time,
 * builds the nodes on the panel given by energyHost and starts a one-second tick while a refill is
 * running. The tick and a finished video both end in addSingleEnergy, which stores the point first
 * and then updates the labels. The labels are kept as plain pointers, so loadEnergy has to run
 * before they show anything.
 */
#include "campaign/CampaignEnergy.h"

#include <utility>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

constexpr char kAmountKey[] = "energy_amount";
constexpr char kTimeKey[] = "last_energy_time";
constexpr char kTickKey[] = "updateEnergyTime";

std::string amountText(int amount) {
    return std::to_string(amount) + "/" + std::to_string(CampaignEnergy::kMaxEnergy);
}

}  // namespace

// Inside a step (a video's point, a battle's spend) the keys are kept with it; otherwise they are
// written at once.
int CampaignEnergy::getEnergyAmount() {
    return db::StepSettings::getIntegerForKey(kAmountKey, 0);
}

void CampaignEnergy::setEnergyAmount(int amount) {
    db::StepSettings::setIntegerForKey(kAmountKey, amount);
    db::StepSettings::flushUnlessKept(kAmountKey);
}

// The reference is the start of the running refill period, not the time of the last change: the
// catch-up may place it in the past.
int64_t CampaignEnergy::getEnergyTime() {
    return db::StepSettings::getIntegerForKey(kTimeKey, 0);
}

void CampaignEnergy::setEnergyTime(int64_t time) {
    // The store keeps ints; device-clock seconds fit one until 2038.
    db::StepSettings::setIntegerForKey(kTimeKey, static_cast<int>(time));
    db::StepSettings::flushUnlessKept(kTimeKey);
}

std::string CampaignEnergy::clockText(int seconds) const {
    return style_.minuteClock ? Objects::convertTimeToClockMinString(seconds)
                              : Objects::convertTimeToClockString(seconds);
}

void CampaignEnergy::loadEnergy() {
    // The catch-up: the points earned while the game was closed, with their clock.
    int amount = 0;
    // Amount and reference time are written in one step, because a new amount beside an old
    // reference would credit the same periods again at the next catch-up.
    db::runStep([&] {
        const int64_t now = GameApplication::getTime();
        int64_t reference = getEnergyTime();
        amount = getEnergyAmount();
        // First use: the local copies are set along with the stored values, so the code below sees
        // a full meter with nothing elapsed.
        if (reference == 0) {
            setEnergyTime(now);
            setEnergyAmount(kMaxEnergy);
            reference = now;
            amount = kMaxEnergy;
        }
        int64_t elapsed = now - reference;
        // With 1 point and 2000 s elapsed, two rounds leave 3 points and 200 s. Exactly 900 s
        // credits nothing yet.
        while (amount < kMaxEnergy && elapsed > kRefillSeconds) {
            elapsed -= kRefillSeconds;
            ++amount;
        }
        if (amount >= kMaxEnergy) {
            energyElapsed = 0;
            setEnergyTime(now);
            amount = kMaxEnergy;
        } else {
            // A clock set back credits nothing and leaves the reference where it was.
            setEnergyTime(now - elapsed);
            energyElapsed = static_cast<int>(elapsed);
        }
        setEnergyAmount(amount);
    });

    // The meter.
    engine::Node* host = energyHost();
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    const engine::Size win = UiMetrics::winSize();
    energyButton = StorePanel::createButton(GlobalConstants::FightPath + "Map/btn-energy-bar.png");
    energyButton->setName("btnEnergy");
    energyButton->setScale(s);
    energyButton->setTag(0);
    energyButton->setCallback([this](engine::Ref* sender) { addEnergyCallBack(sender); });
    const engine::Size content = energyButton->getContentSize();
    // The menu is placed by its centre, so half the button's width is added to the left edge of
    // the safe area; the style chooses which width counts.
    const float half = style_.scaledHalfWidth ? content.width * s / 2 : content.width / 2;
    auto* menu = engine::Menu::create(energyButton);
    menu->setName("menuEnergy");
    menu->setPosition(safe.origin.x + half + style_.offset * s, win.height - 30 * s);
    host->addChild(menu, style_.zOrder);

    refillLabel = nullptr;
    // A full meter has nothing elapsed and gets neither line nor tick; refillLabel then stays
    // null, which is why the later uses test it.
    if (energyElapsed > 0) {
        refillLabel = StorePanel::createBattleLabel(
            style_.buildPrefix + clockText(kRefillSeconds - energyElapsed), 24 * s);
        refillLabel->setName("lblRefill");
        refillLabel->setDimensions(win.width, 40 * s);
        refillLabel->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
        refillLabel->setTextColor(engine::Color4B::WHITE);
        refillLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        refillLabel->setPosition(menu->getPositionX() + content.width * s / 2 + 5 * s, win.height - 30 * s);
        host->addChild(refillLabel, style_.zOrder);
        // The key may still carry the tick of an earlier meter on this host, so it is taken off
        // before the new one is set.
        host->unschedule(kTickKey);
        host->schedule([this](float dt) { updateEnergyTime(dt); }, 1.0f, kTickKey);
    }

    energyLabel = StorePanel::createBattleLabel(amountText(amount), 24);
    energyLabel->setName("lblEnergy");
    energyLabel->setDimensions(content.width, content.height);
    energyLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    energyLabel->setTextColor(engine::Color4B::WHITE);
    energyLabel->setPosition(content.width / 2, content.height / 2);
    energyButton->addChild(energyLabel, style_.zOrder);
}

// From here on energyElapsed holds the seconds still to wait, while loadEnergy leaves the seconds
// already passed in it.
void CampaignEnergy::updateEnergyTime(float) {
    // With the reference 300 s ago this gives 600. It falls below 0 from the 901st second, the
    // same limit as in the catch-up.
    const int64_t remaining = getEnergyTime() - GameApplication::getTime() + kRefillSeconds;
    energyElapsed = static_cast<int>(remaining);
    if (refillLabel) refillLabel->setString(style_.tickPrefix + clockText(energyElapsed));
    if (remaining < 0) addSingleEnergy();
}

void CampaignEnergy::addSingleEnergy() {
    // The amount read here serves both the stored value and the label, so the two cannot differ.
    const int amount = getEnergyAmount();
    // The point and the refill clock it restarts are one step.
    const bool stored = db::runStep([&] {
        setEnergyTime(GameApplication::getTime());
        setEnergyAmount(amount + 1);
    });
    // On failure the labels and the tick stay as they were, so the panel does not show a point
    // that is not in the store.
    if (!stored) {
        engine::log("CampaignEnergy: the energy point was not stored");
        return;
    }
    energyElapsed = kRefillSeconds;
    if (energyLabel) energyLabel->setString(amountText(amount + 1));
    // Going from 3 to 4 fills the meter, so the countdown has nothing left to wait for.
    if (amount >= kMaxEnergy - 1) {
        if (refillLabel) refillLabel->setString("");
        energyHost()->unschedule(kTickKey);
    }
}

void CampaignEnergy::addEnergyCallBack(engine::Ref*) {
    // At 4 points or more a tap does nothing, so no video is spent on a full meter. addVideoEnergy
    // itself has no such test.
    if (getEnergyAmount() > kMaxEnergy - 1) return;
    addVideoEnergy();
}

void CampaignEnergy::addVideoEnergy() {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    // The tag is shared by all who show videos and keeps its last value, so it is set before the
    // show.
    ads->placementTag = style_.placement;
    ads->showVideoAds(this);
}

void CampaignEnergy::provideContentForViewAdd(std::string) {
    addSingleEnergy();
}

void CampaignEnergy::showEnergyAlert(AlertViewDelegate* delegate) {
    AlertView* alert = AlertView::create(
        "Energy Short???", "Not enough energy to battle. Would you like to watch a video to get an energy?",
        delegate);
    alert->alertTag = kEnergyAlertTag;
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->show();
}
