/*
 * Builds a small window from a background, a prize and one button, and pays for a watched video. A
 * press hands the panel to the video manager as its delegate; the manager later calls back, and
 * that callback starts the fly-in, credits the gems in one database step and refreshes the store's
 * score bar. The background must be loaded first, because the other pieces are placed from its
 * position and size. Removal cuts the link to the manager before the panel goes.
 */
#include "ui/MovieTheaterPanel.h"

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "panels/StandInsCatalogue.h"
#include "rewards/PiggyBankManager.h"
#include "ui/CollectResource.h"
#include "ui/UiMetrics.h"

namespace {

// Height of the watch button from the window's centre, before scaling. The button's place and the
// fly-in's start both use it, so they stay together.
constexpr float kButtonY = -190;

// The text box is as wide as the window and centres its text both ways, so a caller only has to
// give the middle of the line. The 75 s of height leave room for the caption that breaks into two
// lines.
engine::Label* textLine(const std::string& text) {
    const float s = UiMetrics::scale();
    engine::Label* label = StorePanel::createBattleLabel(text, 24 * s);
    label->setDimensions(UiMetrics::winSize().width, 75 * s);
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setColor(engine::Color3B::BLACK);
    return label;
}

}  // namespace

MovieTheaterPanel* MovieTheaterPanel::create() {
    return engine::createWith<MovieTheaterPanel>();
}

bool MovieTheaterPanel::init() {
    if (!initWithSmallWindow()) return false;
    setName("MovieTheaterPanel");
    const float s = UiMetrics::scale();
    loadSmallBackground(GlobalConstants::SpecialObjectsMovieTheaterPath + "bg-movie-theater.png");
    // Size on screen, with the background's own scale applied; the cross and the title are placed
    // from it.
    const engine::Size box(background->getContentSize().width * background->getScaleX(),
                           background->getContentSize().height * background->getScaleY());

    loadCrossButton();
    // Menu items count from the window's centre: the background's top-right corner, 5s further in.
    const engine::Size cross(crossButton->getContentSize().width * crossButton->getScaleX(),
                             crossButton->getContentSize().height * crossButton->getScaleY());
    crossButton->setPosition(box.width / 2 - cross.width / 2 - 5 * s,
                             box.height / 2 - cross.height / 2 - 5 * s);

    loadTitle("EARN REWARDS");
    titleLabel->setColor(engine::Color3B::BLACK);
    const float top = background->getPositionY() + box.height / 2;
    titleLabel->setPositionY(top - titleLabel->getContentSize().height / 2);

    loadRewardInfo();
    loadMovieTheaterButton();
    return true;
}

void MovieTheaterPanel::loadRewardInfo() {
    const float s = UiMetrics::scale();
    const engine::Vec2 centre = background->getPosition();
    // Here y is an unscaled offset from the background's centre: 150 at a UI scale of 2 puts the
    // label 300 points above it.
    auto place = [&](engine::Label* label, const char* name, float y) {
        label->setName(name);
        label->setPosition(centre.x, centre.y + y * s);
        addChild(label, 1);
    };
    place(textLine(GameApplication::capitalizeWord("Watch a video for rewards?")), "lblWatchForRewards", 150);
    place(textLine(GameApplication::capitalizeWord("Your\nprize")), "lblYourPrize", 60);
    engine::Node* prize = loadRewardNode(kPrize, false, 2);
    prize->setName("nodePrize");
    // Half the prize's width is taken off x, so a prize 200 wide gets an x 100 left of the
    // background's centre.
    prize->setPosition(centre.x - prize->getContentSize().width / 2, centre.y);
    addChild(prize, 1);
    place(textLine("Watch a video for Prize!"), "lblWatchForPrize", -120);
}

void MovieTheaterPanel::loadMovieTheaterButton() {
    const float s = UiMetrics::scale();
    // The caption grows with the button's own scale: sized 20 s inside it, its two lines would
    // outgrow the button in the larger windows.
    auto* button =
        createButtonWithLabel(GlobalConstants::SpecialObjectsMovieTheaterPath + "btn-watch-video.png",
                              GameApplication::capitalizeWord("Watch\nVideo"), 20, 2);
    button->setName("btnWatchVideo");
    button->setScale(s);
    button->setTag(0);
    // The shift is in the button's own coordinates, which its scale multiplies again: at s = 2 it
    // is 20 inside the button and 40 on screen.
    if (engine::Node* caption = button->getChildByName("lblButtonTitle"))
        caption->setPositionX(caption->getPositionX() + 10 * s);
    button->setCallback([this](engine::Ref* sender) { theaterCallBack(sender); });
    button->setPosition(0, kButtonY * s);
    auto* menu = engine::Menu::create(button);
    menu->setName("menuWatchVideo");
    addChild(menu, 1);
}

void MovieTheaterPanel::theaterCallBack(engine::Ref*) {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    // The tag is set before the request, so the manager already holds it when the video is asked
    // for.
    ads->placementTag = kPlacement;
    ads->showVideoAds(this);
}

void MovieTheaterPanel::removeFromParentAndCleanup(bool cleanup) {
    // A video still playing pays nobody once the panel is closed.
    VideoAdsManager* ads = VideoAdsManager::currentManager();
    // Only this panel's own registration is cleared; a delegate that has since replaced it stays.
    // It happens before the base call, which may drop the last reference to the panel.
    if (ads && ads->delegate == this) ads->delegate = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}

void MovieTheaterPanel::provideContentForViewAdd(std::string) {
    GameApplication* app = GameApplication::sharedApplication();
    GameHud* hud = app ? app->currentHud : nullptr;
    // A second guard beside the cleared delegate: a panel without a parent is closed, and returns
    // before anything is shown or credited.
    if (!getParent()) {
        engine::log("MovieTheaterPanel: a video ended after the panel closed; nothing credited");
        return;
    }
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    // The button counts from the window's centre and this point from the panel's corner, so half
    // the window is added: 640 high at scale 1 gives 320 - 190 = 130.
    const engine::Vec2 from = convertToWorldSpace(engine::Vec2(win.width / 2, win.height / 2 + kButtonY * s));
    // Without a HUD only the fly-in is left out; the credit below still runs.
    if (hud)
        if (CollectResource* flyIn = CollectResource::create(2, from)) hud->addChild(flyIn, 10000);
    // The video's gems and the piggy bank's share of them, together.
    db::runStep([] {
        // The amounts are written out here and not read from kPrize, which only feeds the picture
        // of the prize; a change to one needs the other.
        DBResources::addResource(2, 5);
        PiggyBankManager::sharedManager()->addGemsInPiggyBankGems(2, 5);
    });
    // Comes after the step so that the bar is refreshed with the new gems already added; with no
    // store open there is nothing to refresh.
    if (MainStorePanel* store = MainStorePanel::getInstance()) store->updateScoreBar();
}
