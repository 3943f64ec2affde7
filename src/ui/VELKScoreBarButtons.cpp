// The score bar's side buttons, bottom bar, taps and the pack offer's clock.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "bridges/MoreAppsManager.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/StoredNumbers.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "goals/DailyTaskManager.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/Objects.h"
#include "island/VELKTiledMap.h"
#include "minigames/JigsawManager.h"
#include "minigames/MahjongManager.h"
#include "minigames/MargeManager.h"
#include "rewards/FreeRewardsManager.h"
#include "rewards/LuckyGiftManager.h"
#include "rewards/PiggyBankManager.h"
#include "rewards/SpinPanel.h"
#include "store/TodaysOffer.h"
#include "ui/HudFeatureNode.h"
#include "ui/SpineObject.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

namespace {

// Seconds in the offer's 24 hours: 24 x 60 x 60. Time left is the stored start plus this minus
// now, so the times are counted in seconds too.
constexpr int kPackOfferSeconds = 86400;
const char* const kPackStartKey = "InAppPack2TimeKey";
// The names the two timers are scheduled under; unschedule and isScheduled find them only by the
// same name.
const char* const kTickKey = "updateInAppPack2TimeLeft";
const char* const kSwapKey = "changeInAppSmallImage";

// Built at the first call and kept, so the icon swap, which runs twice a second, joins no new
// string each time.
const std::string& smallIcon() {
    static const std::string path = GlobalConstants::InAppPurchaseSmallPanelPath + "icon-in-app-small.png";
    return path;
}
const std::string& smallIcon2x() {
    static const std::string path = GlobalConstants::InAppPurchaseSmallPanelPath + "icon-in-app-small-2x.png";
    return path;
}
const std::string& packHudIcon() {
    static const std::string path = GlobalConstants::InAppPurchaseInAppPack2Path + "icon-in-app-hud.png";
    return path;
}

float scale() {
    return UiMetrics::scale();
}
float winWidth() {
    return UiMetrics::winSize().width;
}
float winHeight() {
    return UiMetrics::winSize().height;
}
float safeRight() {
    const engine::Rect safe = UiMetrics::safeArea();
    return safe.origin.x + safe.size.width;
}

// The taps ask this first: while a tutorial goal is current, a button answers only if its own
// handler makes an exception for that goal.
bool noTutorialGoal() {
    return HudFeatureNode::firstTutorialGoal() == nullptr;
}

// False without an application object, so the taps that ask it do nothing then.
bool normalPlay() {
    GameApplication* app = GameApplication::sharedApplication();
    return app && app->touchMode == 1;
}

void deselect() {
    Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
}

GameHud* hud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

// Without a HUD the call is dropped silently; the handlers need no check of their own.
void openPanel(int id) {
    if (GameHud* h = hud()) h->loadStorePanel(id);
}

}  // namespace

// The content size is the unscaled one, so the button's own scale is multiplied in: 100 wide at
// scale 1.35 gives 135. A null or empty menu gives an empty size, and a place worked out from it
// merely lacks the half width.
engine::Size VELKScoreBar::buttonSizeIn(engine::Node* menu) const {
    if (!menu || menu->getChildren().empty()) return engine::Size();
    const engine::Node* button = menu->getChildren().front();
    return engine::Size(button->getContentSize().width * button->getScaleX(),
                        button->getContentSize().height * button->getScaleY());
}

// A menu that is null or not in this bar stays where it is. The show and hide methods rely on this
// and pass their menus unchecked.
void VELKScoreBar::moveIfChild(engine::Node* menu, float x, float y) {
    if (menu && GameApplication::isContainObject(this, menu)) menu->setPosition(x, y);
}

engine::Menu* VELKScoreBar::addSideButton(const std::string& image, const std::string& name,
                                          float buttonScale, void (VELKScoreBar::*handler)(engine::Ref*)) {
    auto* button = StorePanel::createButton(image);
    button->setName(name);
    button->setScale(buttonScale);
    button->setTag(0);
    // The handler comes as a member pointer and is bound to this bar, so one helper serves buttons
    // with different taps.
    button->setCallback([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    auto* menu = menuOf(button);
    addChild(menu, 1);
    return menu;
}

// Builds the five side buttons, then the icon and clock of the small purchase button. The steps at
// the end depend on each other: the icon must exist and the time left be known before an image is
// chosen.
void VELKScoreBar::loadSideButtons() {
    const float s = scale();
    specialIslandMenu = addSideButton(GlobalConstants::ButtonPath + "btn-special-island.png",
                                      "btnSpecialIsland", s, &VELKScoreBar::specialIslandCallBack);
    inventoryMenu = addSideButton(GlobalConstants::StoreInventoryPanelPath + "btn-inventory.png",
                                  "btnInventory", s, &VELKScoreBar::inventoryCallBack);
    spinMenu = addSideButton(GlobalConstants::MiniGameSpinPath + "btn-spin.png", "btnSpin", s,
                             &VELKScoreBar::spinCallBack);
    inAppPackMenu = addSideButton(GlobalConstants::InAppPurchasePath + "btn-inapp-pack.png", "btnInAppPack",
                                  s, &VELKScoreBar::inAppPackCallBack);
    inAppSmallMenu = addSideButton(GlobalConstants::InAppPurchaseSmallPanelPath + "btn-in-app-small.png",
                                   "btnInAppSmall", s * 1.35f, &VELKScoreBar::inAppSmallCallBack);
    // addSideButton returns the menu, so the button is taken back out of it as its one child.
    inAppSmallButton = dynamic_cast<engine::MenuItemSprite*>(inAppSmallMenu->getChildren().front());
    attachButtonActor(specialIslandMenu->getChildren().front(), "btn-special-icon", 0.064f, -5);

    inAppSmallIcon = engine::Sprite::create(smallIcon());
    inAppSmallIcon->setName("imgInAppSmallIcon");
    const engine::Size size = inAppSmallButton->getContentSize();
    // A child is placed in its parent's unscaled coordinates, hence the plain content size here
    // and not buttonSizeIn.
    inAppSmallIcon->setPosition(size.width * 0.5f, size.height * 0.5f);
    inAppSmallButton->addChild(inAppSmallIcon);
    // Must come before setInAppSmallButtonImage, which picks the icon by the sign of
    // inAppPack2TimeLeft.
    startPackTimer();
    setInAppSmallButtonImage();
}

void VELKScoreBar::loadSettingButton() {
    const float s = scale();
    auto* button = StorePanel::createButton(GlobalConstants::ButtonPath + "btn-settings.png");
    button->setName("btnSettings");
    button->setScale(s);
    button->setTag(0);
    button->setCallback([this](engine::Ref* sender) { settingCallBack(sender); });
    settingsMenu = menuOf(button);
    addChild(settingsMenu, 1);
    const engine::Size size = buttonSizeIn(settingsMenu);
    // Half the button's width plus a gap of 5 x s from the safe edge. With the edge at 1920, s = 2
    // and a button 100 wide, x is 1920 - 50 - 10 = 1860.
    settingsMenu->setPosition(safeRight() - size.width * 0.5f - 5 * s, rowY());
}

void VELKScoreBar::loadMovingScoreBar() {
    const float s = scale();
    const engine::Rect safe = UiMetrics::safeArea();
    bottomBar = engine::Node::create();
    bottomBar->setName("bottomBar");
    addChild(bottomBar);

    // Both buttons share one callback; the tag, 1 for market and 2 for battle, is what
    // loadMovingScoreBarCallBack tells them apart by. The button is returned for its visibility,
    // the menu for its place.
    auto makeButton = [&](const std::string& image, const std::string& name, int tag) {
        auto* button = StorePanel::createButton(GlobalConstants::ButtonPath + image);
        button->setName(name);
        button->setScale(s);
        button->setTag(tag);
        button->setCallback([this](engine::Ref* sender) { loadMovingScoreBarCallBack(sender); });
        auto* menu = menuOf(button);
        bottomBar->addChild(menu);
        return std::make_pair(button, menu);
    };
    auto [market, marketMenu] = makeButton("btn-market.png", "btnMarket", 1);
    marketButton = market;
    const engine::Size marketSize = buttonSizeIn(marketMenu);
    marketMenu->setPosition(safeRight() - marketSize.width * 0.5f, marketSize.height * 0.5f + 5 * s);
    attachButtonActor(marketButton, "btn-store", 0.128f, 0);

    auto [battle, battleMenu] = makeButton("btn-battle.png", "btnBattle", 2);
    battleButton = battle;
    const engine::Size battleSize = buttonSizeIn(battleMenu);
    battleMenu->setPosition(safe.origin.x + battleSize.width * 0.5f, battleSize.height * 0.5f + 5 * s);
    attachButtonActor(battleButton, "btn-fight", 0.128f, 0);

    // Comes last, since it sets the visibility of the two buttons just built according to the
    // player's level.
    showMovingScoreBar();
}

// Hides in two ways: the market and battle buttons become invisible, while the side menus stay
// visible and are moved 100 x s beyond the left or right edge. Buttons owned by other managers are
// hidden through those managers. No level or flag is asked, so this works in any state.
void VELKScoreBar::hideMovingScoreBar() {
    const float s = scale();
    if (marketButton) marketButton->setVisible(false);
    if (battleButton) battleButton->setVisible(false);
    if (Goal* goal = Goal::sharedManager()) goal->hideGoalListButton();
    moveIfChild(specialIslandMenu, winWidth() + 100 * s, rowY() - 55 * s);
    moveIfChild(inventoryMenu, winWidth() + 100 * s, rowY() - 130 * s);
    hideSpinButton();
    moveIfChild(inAppPackMenu, -100 * s, winHeight() - 36 * s - 120 * s);
    MoreAppsManager::sharedManager()->hideMoreAppsButton();
    TodaysOffer::sharedManager()->hideButton();
    LuckyGiftManager::sharedManager()->hideButton();
    MahjongManager::sharedManager()->hideButton();
    PiggyBankManager::sharedManager()->hideButton();
    FreeRewardsManager::sharedManager()->hideButton();
    DailyTaskManager::sharedManager()->hideButton();
    JigsawManager::sharedManager()->hideButton();
    MargeManager::sharedManager()->hideButton();
    if (GameApplication* app = GameApplication::sharedApplication())
        for (Challenge* challenge : app->challengeObjects)
            if (challenge) challenge->hideButton();
    moveIfChild(inAppSmallMenu, -100 * s, winHeight() - 36 * s - 120 * s);
}

// Starts from everything hidden and brings back what the level allows: the market button at any
// level, the battle button from 2, the small purchase button from 4 or once its flag is on, and
// the feature buttons from 6.
void VELKScoreBar::showMovingScoreBar() {
    hideMovingScoreBar();
    const int level = HudFeatureNode::playerLevel();
    if (marketButton) marketButton->setVisible(true);
    if (battleButton && level >= 2) battleButton->setVisible(true);
    if (Goal* goal = Goal::sharedManager()) goal->showGoalListButton();
    if (level >= 6) {
        showInventoryButton();
        showSpinButton();
        TodaysOffer::sharedManager()->showButton();
        showSpecialIslandButton();
        showInAppPackButton();
        LuckyGiftManager::sharedManager()->showButton();
        MahjongManager::sharedManager()->showButton();
        PiggyBankManager::sharedManager()->showButton();
        MoreAppsManager::sharedManager()->showMoreAppsButton();
        FreeRewardsManager::sharedManager()->showButton();
        DailyTaskManager::sharedManager()->showButton();
        JigsawManager::sharedManager()->showButton();
        MargeManager::sharedManager()->showButton();
        if (GameApplication* app = GameApplication::sharedApplication())
            for (Challenge* challenge : app->challengeObjects)
                if (challenge) challenge->showButton();
    }
    // Outside the level 6 block because this button has its own, lower limit, which the method
    // checks itself.
    showInAppSmallButton();
}

void VELKScoreBar::showInventoryButton() {
    const engine::Size size = buttonSizeIn(inventoryMenu);
    moveIfChild(inventoryMenu, safeRight() - size.width * 0.5f - 5 * scale(), rowY() - 55 * scale());
}

// The flag remembers that the button was unlocked. Until it is on, either tutorial goal 209 or
// level 6 is enough; afterwards neither is asked again, so the button does not vanish when the
// goal has passed.
void VELKScoreBar::showSpecialIslandButton() {
    const char* key = "isShowSpecialIslandButton";
    if (!HudFeatureNode::isFlagOn(key)) {
        if (HudFeatureNode::tutorialGoalType() != 209 && HudFeatureNode::playerLevel() < 6) return;
        HudFeatureNode::setFlagOn(key);
    }
    const engine::Size size = buttonSizeIn(specialIslandMenu);
    moveIfChild(specialIslandMenu, safeRight() - size.width * 0.5f - 5 * scale(), rowY() - 130 * scale());
}

// Unlocks like the special island button, with tutorial goal 206 in place of 209.
void VELKScoreBar::showSpinButton() {
    const char* key = "IsShowSpinButton";
    if (!HudFeatureNode::isFlagOn(key)) {
        if (HudFeatureNode::tutorialGoalType() != 206 && HudFeatureNode::playerLevel() < 6) return;
        HudFeatureNode::setFlagOn(key);
    }
    // A further 85 x s to the left when the challenges ask for the spin button to move. With the
    // safe edge at 1920, s = 2 and a button 100 wide, x is 1920 - 50 - 270 = 1600, or 1430 when
    // moved.
    const float k = Challenge::isChallengeMoveSpin() ? -220.0f : -135.0f;
    const engine::Size size = buttonSizeIn(spinMenu);
    moveIfChild(spinMenu, safeRight() - size.width * 0.5f + k * scale(), size.width * 0.5f + 15 * scale());
}

void VELKScoreBar::showInAppPackButton() {
    if (!isInAppPackButtonShow()) return;
    const float s = scale();
    // The two parts of the height add up to 186 x s below the top: 708 for a window 1080 high with
    // s = 2.
    moveIfChild(inAppPackMenu, UiMetrics::safeArea().origin.x + 110 * s, winHeight() - 36 * s - 150 * s);
}

void VELKScoreBar::showInAppSmallButton() {
    const char* key = "IsShowInaPPSmallButton";
    if (!HudFeatureNode::isFlagOn(key)) {
        if (HudFeatureNode::playerLevel() < 4) return;
        HudFeatureNode::setFlagOn(key);
    }
    // The height below reads the button directly, so a bar whose side buttons are not built yet
    // must stop here.
    if (!inAppSmallButton) return;
    const engine::Size size = buttonSizeIn(inAppSmallMenu);
    // The y takes the button's whole scaled height, not half of it. At s = 2 the button's scale is
    // 2.7, so content 80 high gives 216 + 200 = 416.
    moveIfChild(inAppSmallMenu, safeRight() - size.width * 0.5f - 15 * scale(),
                inAppSmallButton->getScaleY() * inAppSmallButton->getContentSize().height + 100 * scale());
}

// Moves the menu to the same place outside the window as hideMovingScoreBar does. The unlock flag
// stays on, so showSpecialIslandButton can bring it back.
void VELKScoreBar::hideSpecialIslandButton() {
    moveIfChild(specialIslandMenu, winWidth() + 100 * scale(), rowY() - 55 * scale());
}

void VELKScoreBar::hideInventoryButton() {
    moveIfChild(inventoryMenu, winWidth() + 100 * scale(), rowY() - 130 * scale());
}

void VELKScoreBar::hideSpinButton() {
    const engine::Size size = buttonSizeIn(spinMenu);
    moveIfChild(spinMenu, winWidth() + 100 * scale(), size.width * 0.5f + 10 * scale());
}

void VELKScoreBar::hideInAppPackButton() {
    moveIfChild(inAppPackMenu, -100 * scale(), winHeight() - 36 * scale() - 120 * scale());
}

void VELKScoreBar::hideInAppSmallButton() {
    moveIfChild(inAppSmallMenu, -100 * scale(), winHeight() - 36 * scale() - 120 * scale());
}

// Asking also unlocks: the flag is turned on here, so the answer stays true from then on. A level
// 3 player on tutorial goal 210 gets true now and, through the flag, still gets it when that goal
// is done. Without the goal the limit is level 6.
bool VELKScoreBar::isInAppPackButtonShow() {
    const char* key = "isShowInAppButton";
    if (HudFeatureNode::isFlagOn(key)) return true;
    bool result = false;
    if (HudFeatureNode::tutorialGoalType() == 210) {
        HudFeatureNode::setFlagOn(key);
        result = true;
    }
    if (HudFeatureNode::playerLevel() < 6) return result;
    HudFeatureNode::setFlagOn(key);
    return true;
}

// Uses the same flag as showInAppSmallButton, so whichever runs first at level 4 or above unlocks
// the button for both.
bool VELKScoreBar::isInAppSmallButtonShow() {
    const char* key = "IsShowInaPPSmallButton";
    if (HudFeatureNode::isFlagOn(key)) return true;
    if (HudFeatureNode::playerLevel() < 4) return false;
    HudFeatureNode::setFlagOn(key);
    return true;
}

// Ignored during a tutorial goal or in any touch mode but 1. The selected object is let go before
// the panel opens.
void VELKScoreBar::playerProfileCallBack(engine::Ref*) {
    if (!noTutorialGoal() || !normalPlay()) return;
    deselect();
    openPanel(902);
}

void VELKScoreBar::resourceCallBack(engine::Ref*) {
    if (!noTutorialGoal() || !normalPlay()) return;
    deselect();
    openPanel(2);
}

// Also hides the moving buttons, and does so even without a HUD. Nothing here shows them again;
// that takes a later showMovingScoreBar.
void VELKScoreBar::settingCallBack(engine::Ref*) {
    if (!noTutorialGoal() || !normalPlay()) return;
    if (GameHud* h = hud()) h->resetScoreBar();
    hideMovingScoreBar();
    openPanel(110);
}

// Opens no panel but moves the view to a point on the map. During the tutorial it answers only to
// goal 209, the one it reports at the end.
void VELKScoreBar::specialIslandCallBack(engine::Ref*) {
    if (!noTutorialGoal() && HudFeatureNode::tutorialGoalType() != 209) return;
    GameApplication* app = GameApplication::sharedApplication();
    const int variant = app ? app->appVariant : 0;
    // Variants 2 to 4 use another tile than the rest; a missing application counts as variant 0
    // and takes the second one.
    const engine::Vec2 tile = variant >= 2 && variant <= 4 ? engine::Vec2(277, 210) : engine::Vec2(190, 130);
    const engine::Vec2 point = VELKTiledMap::sharedManager()->positionForTileLocation(tile);
    if (app && app->currentGameNode) app->currentGameNode->setFocusOnPoint(point, 0.4f, true);
    Goal::checkGoalCompletion(209, "0", 1);
}

void VELKScoreBar::inventoryCallBack(engine::Ref*) {
    if (noTutorialGoal()) openPanel(402);
}

void VELKScoreBar::spinCallBack(engine::Ref*) {
    if (noTutorialGoal() || HudFeatureNode::tutorialGoalType() == 206) SpinPanel::loadSpinPanel();
}

// At exactly 0 the offer still counts as running; only a negative time left opens 601 instead of
// 604.
void VELKScoreBar::inAppPackCallBack(engine::Ref*) {
    if (!noTutorialGoal() && HudFeatureNode::tutorialGoalType() != 210) return;
    openPanel(inAppPack2TimeLeft < 0 ? 601 : 604);
}

// Shares the clock with inAppPackCallBack but falls back to panel 603 once the time is negative.
void VELKScoreBar::inAppSmallCallBack(engine::Ref*) {
    if (!noTutorialGoal()) return;
    openPanel(inAppPack2TimeLeft >= 0 ? 604 : 603);
}

// Turns the tag into a panel, where 0 means no answer. During a tutorial goal only the button that
// goal needs works: on a buying goal, tag 2 fails the fight check, the panel stays 0 and the tap
// is ignored. A sender that is no node has tag 0 and ends the same way.
void VELKScoreBar::loadMovingScoreBarCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    const int tag = button ? button->getTag() : 0;
    int panel = 0;
    if (const DBGoals* goal = HudFeatureNode::firstTutorialGoal()) {
        if (tag == 1 && Goal::isGoalBuyProductType(goal)) panel = 1;
        if (tag == 2 && Goal::isGoalFightType(goal)) panel = 103;
    } else {
        if (tag == 1) panel = 1;
        if (tag == 2) panel = 103;
    }
    if (panel == 0 || !normalPlay()) return;
    deselect();
    if (GameHud* h = hud()) h->resetScoreBar();
    openPanel(panel);
}

// Works the time left out from the stored start, so it can run again at any time without giving
// the player a new day. With a start of 1000000 and now at 1003600, 82800 seconds (23 hours) are
// left. After the offer the result is negative, which the other methods read as over.
void VELKScoreBar::startPackTimer() {
    const int64_t now = GameApplication::getTime();
    auto* settings = engine::UserDefault::getInstance();
    int64_t start = settings->getIntegerForKey(kPackStartKey, 0);
    // A stored 0 stands for an offer that has not started; now becomes its start and is stored
    // once.
    if (start == 0) {
        // The key stays a plain integer, as older installations stored it.
        engine::UserDefault::Batch first;
        first.setInteger(kPackStartKey, db::clampToInt(now));
        settings->apply(first, true);
        start = now;
    }
    inAppSmallIconState = 1;
    inAppPack2TimeLeft = db::clampToInt(start + kPackOfferSeconds - now);
    // Removes a tick left from an earlier call, so that one timer counts the clock down and not
    // two.
    unschedule(kTickKey);
    schedule([this](float dt) { updateInAppPack2TimeLeft(dt); }, 1.0f, kTickKey);
}

void VELKScoreBar::setInAppPack2TimeLeft() {
    startPackTimer();
}

// Counts one second down and acts on the value before the step. From 1 it goes to 0 and returns;
// the next tick takes it from 0 to -1 and ends the offer. A clock that time in the background has
// made negative ends at its next tick as well.
void VELKScoreBar::updateInAppPack2TimeLeft(float) {
    const int old = inAppPack2TimeLeft;
    // Subtracts in 64 bits and clamps, so the smallest int does not overflow.
    inAppPack2TimeLeft = db::clampToInt(int64_t{old} - 1);
    if (old >= 1) return;
    // The offer is over: the clock stops and the small button starts swapping its icon, unless
    // the player has bought already, whose button keeps the plain icon.
    unschedule(kTickKey);
    if (engine::UserDefault::getInstance()->getBoolForKey("isFirstTimeInAppPurchase")) {
        unschedule(kSwapKey);
        inAppSmallIconState = 1;
        showSmallIcon(smallIcon());
        return;
    }
    // A swap that runs already goes on in its rhythm; restarting it would hold one icon for a
    // whole second.
    if (isScheduled(kSwapKey)) return;
    inAppSmallIconState = 1;
    schedule([this](float dt) { changeInAppSmallImage(dt); }, 0.5f, kSwapKey);
}

void VELKScoreBar::showSmallIcon(const std::string& image) {
    // The icon is null until loadSideButtons has made it.
    if (inAppSmallIcon) inAppSmallIcon->setTexture(image);
}

// Chooses among three looks. Offer over and player has bought: the plain icon, no swapping. Offer
// over without a purchase: the 2x icon swaps with the plain one. Offer running: the pack icon
// swaps with the plain one, whether or not the player has bought.
void VELKScoreBar::setInAppSmallButtonImage() {
    if (inAppPack2TimeLeft < 0 &&
        engine::UserDefault::getInstance()->getBoolForKey("isFirstTimeInAppPurchase")) {
        unschedule(kSwapKey);
        showSmallIcon(smallIcon());
        return;
    }
    if (inAppPack2TimeLeft < 0) {
        inAppSmallIconState = 1;
        showSmallIcon(smallIcon2x());
    } else {
        showSmallIcon(packHudIcon());
    }
    // Restarts the swap, so the image just set is shown for a full half second first.
    unschedule(kSwapKey);
    schedule([this](float dt) { changeInAppSmallImage(dt); }, 0.5f, kSwapKey);
}

// State 1 means the special image is showing and the plain one is next; state 0 is the reverse.
// The time left is read at each swap, so the pack icon gives way to the 2x icon by itself when the
// offer ends.
void VELKScoreBar::changeInAppSmallImage(float) {
    if (inAppSmallIconState == 1) {
        showSmallIcon(smallIcon());
        inAppSmallIconState = 0;
    } else if (inAppSmallIconState == 0) {
        showSmallIcon(inAppPack2TimeLeft < 0 ? smallIcon2x() : packHudIcon());
        inAppSmallIconState = 1;
    }
}

void VELKScoreBar::didEnterBackground() {
    backgroundAt_ = GameApplication::getTime();
    TodaysOffer::sharedManager()->didEnterBackground();
}

void VELKScoreBar::willEnterForeground() {
    TodaysOffer::sharedManager()->willEnterForeground();
    // A return without a noted departure takes nothing off the clock.
    if (backgroundAt_ < 0) return;
    const int64_t away = GameApplication::getTime() - backgroundAt_;
    // Cleared at once, so a second call cannot subtract the same absence again.
    backgroundAt_ = -1;
    // With 500 seconds left and 120 away, 380 remain. A device clock that was set back gives a
    // negative absence, which is ignored and does not lengthen the offer.
    if (away > 0) inAppPack2TimeLeft = db::clampToInt(int64_t{inAppPack2TimeLeft} - away);
    if (DailyTaskManager* tasks = DailyTaskManager::peekManager(); tasks && away > 0)
        tasks->timeAway(db::clampToInt(away));
}

void VELKScoreBar::attachButtonActor(engine::Node* button, const std::string& name, float actorScale,
                                     float y) {
    if (!button) return;
    // The button is scaled already; the figure undoes that so that it keeps its own size.
    SpineObject* actor = SpineObject::create(GlobalConstants::OtherAnimationPath + name, actorScale);
    actor->setName("spine" + name);
    actor->setScale(1 / scale());
    // Given in the button's unscaled coordinates, measured from its lower left corner; a negative
    // y, such as the special island's -5, puts the figure's origin below the button's edge.
    actor->setPosition(button->getContentSize().width * 0.5f - 2.5f, y);
    button->addChild(actor);
    actor->startAnimation(10);
}
