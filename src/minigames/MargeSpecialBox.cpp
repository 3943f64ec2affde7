/*
 * Builds a small popup that offers a box in return for a video. A tap on its button goes through
 * adsCallBack to the shared video manager, with the popup as delegate; provideContentForViewAdd
 * then has the board bring in the box and closes the popup. placeCrossOnBackground is static and
 * works on any StorePanel that already has its background and close button.
 */
#include "minigames/MargeSpecialBox.h"

#include "core/GlobalConstants.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "minigames/MargeGamePlay.h"
#include "minigames/MargeOfflineEarning.h"
#include "ui/UiMetrics.h"

void MargeSpecialBox::placeCrossOnBackground(StorePanel* panel) {
    if (!panel->crossButton || !panel->background) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Node* bg = panel->background;
    // The background's position is its centre, so half the scaled size leads to its edges. In a
    // window 600 wide, a background 400 wide centred at 300 has its right edge at 500; a button 40
    // wide at scale 1 then goes to 500 - 20 - 5 - 300 = 175.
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
    // Has to follow both loads above, as it leaves everything where it is while either node is
    // absent.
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
    if (!ads->isVideoAdsAvailable()) {
        // The popup stays open after the note, so the player can try again.
        MargeOfflineEarning::showNoVideoNote(this);
        return;
    }
    ads->placementTag = "Marge_Special_Box";
    ads->showVideoAds(this);
}

void MargeSpecialBox::provideContentForViewAdd(std::string) {
    if (MargeGamePlay* board = MargeGamePlay::sharedManager()) board->loadSpecialBox();
    // Comes last because removal may destroy this object; no member may be used after it. Without
    // an open board the popup just closes.
    removeFromParentAndCleanup(true);
}

void MargeSpecialBox::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
}
