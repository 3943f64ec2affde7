/*
 * Spreads a range of tower floors over a tall scrolling picture and lets the player start the
 * current one. init fixes the range from firstFloor up to, but not including, endFloor;
 * loadScrollView must then run before loadBattle, since floors are hung on scrollView and measured
 * against background. A keyed timer drives loadBattleSchedule, which adds one floor per tick and
 * advances nextFloor until it reaches endFloor. A floor's dot and button both carry its index as
 * their tag, and battleCallBack compares that tag with currentFloor to choose between the fight
 * and a notice.
 */
#include "campaign/TowerOblivionPanel.h"

#include "campaign/CampaignPanels.h"

#include <algorithm>

#include "battle/TowerOblivion.h"
#include "core/GameApplication.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "ui/ScrollableButton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

// Starting and stopping the timer must use this same key, or the build would not stop.
constexpr char kBuildKey[] = "loadBattleSchedule";
const std::string kTowerPath = "Images/SpecialObjects/TowerOblivion/";

}  // namespace

TowerOblivionPanel* TowerOblivionPanel::create() {
    return engine::createWith<TowerOblivionPanel>();
}

bool TowerOblivionPanel::init() {
    if (!StorePanel::init()) return false;
    setName("TowerOblivionPanel");
    // The bar has to exist before loadScrollView, which takes its scaled height off the view.
    loadTopBar();
    loadCrossButton();
    crossButton->setName("btnCross");
    loadTitle("Zoraz Udoraviv");

    // floors must be set before endFloor is worked out, because floorCount() returns 0 while it is
    // null.
    floors = &TowerOblivion::sharedManager()->floorProducts;
    currentFloor = TowerOblivion::getTowerOblivionLevel();
    // Near the bottom the range stops sliding: level 2 gives m = 4 and floors 0 to 14, while level
    // 20 gives floors 16 to 30. A shorter list cuts the upper end.
    const int m = std::max(currentFloor, 4);
    firstFloor = m - 4;
    endFloor = std::min(m + 11, floorCount());
    loadScrollView();
    loadBattle();
    return true;
}

void TowerOblivionPanel::loadScrollView() {
    const float s = UiMetrics::scale();
    const engine::Size win = getContentSize();
    auto* picture = engine::Sprite::create(kTowerPath + "bg-tower-oblivion.png");
    picture->setName("imgTower");
    picture->setScale(s);
    const engine::Size shown(picture->getContentSize().width * s, picture->getContentSize().height * s);
    picture->setPosition(shown.width / 2, shown.height / 2);
    background = picture;
    const float barHeight = topBar ? topBar->getContentSize().height * topBar->getScaleY() : 0;
    scrollView = engine::ScrollView::create(engine::Size(win.width, win.height - barHeight));
    scrollView->setName("towerScroll");
    scrollView->setDirection(engine::ScrollView::Direction::Vertical);
    scrollView->setContentSize(shown);
    scrollView->setDelegate(this);
    scrollView->addChild(picture);
    addChild(scrollView);
    // The tower opens with the player's floor in the middle of the view, as far as the picture's
    // ends allow: scrolled as far as the floors' spacing alone would take it, the floors would
    // lie below the view.
    const int d = currentFloor - firstFloor;
    // This must match the dot's y in loadBattle(int). At scale 1 with a picture 3000 high and d =
    // 4, it gives 3000 - 500 - 750 = 1750; a view 600 high then asks for offset 300 - 1750 = -1450
    // before clamping.
    const float floorY = shown.height - 500 * s - (static_cast<float>(d) * 150 + 150) * s;
    scrollView->setContentOffset(
        scrollView->clampOffset(engine::Vec2(0, scrollView->getViewSize().height / 2 - floorY)));
}

void TowerOblivionPanel::loadBattle() {
    // Dropping a running timer first lets the build restart at firstFloor without two timers
    // advancing nextFloor.
    unschedule(kBuildKey);
    nextFloor = firstFloor;
    if (nextFloor >= endFloor) return;
    schedule([this](float dt) { loadBattleSchedule(dt); }, kBuildInterval, kBuildKey);
}

void TowerOblivionPanel::loadBattleSchedule(float) {
    if (nextFloor >= endFloor) {
        unschedule(kBuildKey);
        return;
    }
    loadBattle(nextFloor);
    ++nextFloor;
    // Stops with the last floor instead of spending one more tick to find nothing left.
    if (nextFloor >= endFloor) unschedule(kBuildKey);
}

void TowerOblivionPanel::loadBattle(int floor) {
    // The range check also covers a null floors, since floorCount() is then 0, so the list can be
    // indexed below.
    if (floor < 0 || floor >= floorCount() || !scrollView) return;
    const float s = UiMetrics::scale();
    const engine::Size win = getContentSize();
    const float pictureHeight = background ? background->getContentSize().height * s : 0;
    ScrollableButton* dot = createScrollableButton(kTowerPath + "tower-oblivion-dot.png");
    if (!dot) return;
    dot->setName("btnTowerFloor");
    dot->setTag(floor);
    dot->setCallback([this](engine::Ref* sender) { battleCallBack(sender); });
    // Higher floors sit lower on the picture, 150 scaled points apart, counted from firstFloor and
    // not from floor 0.
    dot->setPosition(win.width / 2,
                     pictureHeight - 500 * s - (static_cast<float>(floor - firstFloor) * 150 + 150) * s);
    scrollView->addChild(dot, 1);
    const float dotHeight = dot->getContentSize().height;

    engine::Label* caption = createBattleLabel("Level " + std::to_string(floor + 1), 14);
    caption->setName("lblTowerLevel");
    caption->setDimensions(100, 20);
    caption->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    caption->setTextColor(engine::Color4B::BLACK);
    caption->setPosition(0, -dotHeight / 2 + 10);
    dot->addChild(caption, 1);
    const float captionFoot = caption->getPositionY() - caption->getContentSize().height / 2;

    SpineObject* dragon = SpineObject::create((*floors)[static_cast<size_t>(floor)].get());
    dragon->setName("spineTowerDragon");
    dot->addChild(dragon, 1000);
    dragon->startAnimation(1);

    const char* text = floor == currentFloor ? "Battle" : floor < currentFloor ? "Completed" : "Locked";
    auto* button = createButtonWithLabel(kTowerPath + "btn-tower-oblivion-back.png", text, 16 * s, 1);
    button->setName("btnTowerBattle");
    button->setScale(s);
    button->setTag(floor);
    button->setCallback([this](engine::Ref* sender) { battleCallBack(sender); });
    auto* menu = engine::Menu::create(button);
    menu->setName("menuTowerBattle");
    // The button hangs 20 points below the dot's foot; one taller than 40 points would lie over
    // the floor's caption, so it hangs from the caption's foot instead.
    const float buttonHeight = button->getContentSize().height * s;
    // The smaller y is the lower place. With a dot 100 high and a caption foot at -50, a button 60
    // high gets min(-70, -80) = -80, so its top just meets the caption's foot.
    menu->setPosition(0, std::min(-dotHeight / 2 - 20, captionFoot - buttonHeight / 2));
    dot->addChild(menu, 1);
}

void TowerOblivionPanel::battleCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int floor = node->getTag();
    if (floor == currentFloor) {
        // Removal can drop the last reference to the panel while its own callback is running. The
        // extra reference keeps it alive until the fight has started; no member may be touched
        // after release().
        retain();
        removeFromParentAndCleanup(true);
        TowerOblivion::sharedManager()->startBattle();
        release();
        return;
    }
    const bool completed = floor < currentFloor;
    CampaignPanels::showNotice(completed ? "Completed" : "Can't Battle???",
                               completed ? "This battle is completed." : "This battle is Locked.", 1, this);
}
