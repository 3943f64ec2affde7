/*
 * Draws a row of dots, one for each battle of the strip, and starts the battle under the dot that
 * equals the player's completed count. Opening loads the map and battle rows first, because the
 * dots, the pointer and the tap check all read the same count from the player's map row. A tap on
 * the next dot closes the panel and hands the battle to the HUD; the back button closes it and
 * selects the challenge again.
 */
#include "challenges/Challenge1MapList.h"

#include <string>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "challenges/Challenge.h"
#include "challenges/ChallengePanelParts.h"
#include "core/GameApplication.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "ui/UiMetrics.h"

namespace {
// Both the row loading and startBattle use this id, so the battle started belongs to the rows
// shown.
constexpr int kStripMap = 1001;
}

Challenge1MapList::~Challenge1MapList() {
    ChallengePanelParts::forgetPanel(this);
}

Challenge1MapList* Challenge1MapList::create(Challenge* challenge) {
    return engine::createWith<Challenge1MapList>(challenge);
}

bool Challenge1MapList::init(Challenge* owner) {
    if (!owner || !StorePanel::init()) return false;
    setName("Challenge1MapList");
    challenge = owner;
    ChallengePanelParts::watchPanel(this, owner);
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    if (colorBackground) {
        colorBackground->setColor(engine::Color3B::WHITE);
        colorBackground->setOpacity(127);
        colorBackground->setPositionY(colorBackground->getPositionY() - 44 * s);
    }
    insertMapAndBattleInfo();
    loadBackGround(challenge->imageOf("bg-challenge-map.png"));
    const float width = background->getContentSize().width;
    // Fits the picture to the window's width, the height following: 1024 wide in a 2048 window
    // gives 2. A width of 0 would divide by zero.
    if (width > 0) background->setScale(win.width / width);
    loadBackButton();
    backButton->setName("btnChallengeBack");
    backButton->setCallback([this](engine::Ref* sender) { backCallBack(sender); });
    loadBattleButton();
    return true;
}

void Challenge1MapList::insertMapAndBattleInfo() {
    // Must leave myMap set, since the dots and the tap check read it directly.
    ChallengePanelParts::loadMapRows(kStripMap, map, myMap, battles, myBattles);
}

void Challenge1MapList::loadBattleButton() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const int count = static_cast<int>(battles.size());
    if (myMap->completed_count == count) {
        // A finished strip starts again: its count is the path's progress.
        db::runStep([&] {
            myMap->completed_count = 0;
            myMap->updateDatabase(myMap->my_mapid);
        });
    }
    // With 3 battles, a count of 1 draws dot 0 as completed and puts the pointer on dot 1; a count
    // of 3 has just become 0, so all three are open again.
    const int next = myMap->completed_count;
    for (int i = 0; i < count; ++i) {
        // Dots stand 100 * s apart with dot 1 at the middle, so three battles are centred.
        const engine::Vec2 at(win.width / 2 - 100 * s + 100 * s * static_cast<float>(i), win.height / 2);
        auto* dot = StorePanel::createButton(
            challenge->imageOf(i < next ? "challange-dot-completed.png" : "challange-dot-not-completed.png"));
        dot->setName("btnBattleDot-" + std::to_string(i));
        dot->setScale(s);
        dot->setTag(i);
        dot->setCallback([this](engine::Ref* sender) { batlleCallBack(sender); });
        auto* menu = engine::Menu::createWithItem(dot);
        dot->setPosition(engine::Vec2::ZERO);
        menu->setPosition(at);
        addChild(menu, 1);
        if (i != next) continue;
        auto* pointer = engine::Sprite::create(challenge->imageOf("challange-dot-pointer.png"));
        pointer->setName("imgBattlePointer");
        pointer->setScale(s);
        pointer->setAnchorPoint(engine::Vec2(0.5f, 0));
        const engine::Vec2 place(at.x, at.y + ChallengePanelParts::scaledSize(pointer).height / 2 + 15 * s);
        pointer->setPosition(place);
        addChild(pointer, 1);
        const float sx = pointer->getScaleX();
        const float sy = pointer->getScaleY();
        // MoveTo names the resting place outright, so the bounce cannot drift over many rounds.
        // One round lasts 0.9 s.
        pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveTo::create(0.25f, place), engine::DelayTime::create(0),
             engine::MoveBy::create(0.25f, engine::Vec2(0, -40 * s)),
             engine::ScaleTo::create(0.2f, sx * 1.25f, sy * 0.7f), engine::ScaleTo::create(0.2f, sx, sy)})));
        // Also 0.9 s a round, which keeps the tint in the squash that starts at 0.5 s.
        pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::DelayTime::create(0.55f), engine::TintTo::create(0.15f, 255, 155, 0),
             engine::TintTo::create(0.15f, engine::Color3B::WHITE), engine::DelayTime::create(0.05f)})));
    }
}

void Challenge1MapList::backCallBack(engine::Ref*) {
    // Copied first, as the removal may destroy this panel.
    Challenge* owner = challenge;
    removeFromParentAndCleanup(true);
    // Selecting the challenge again reopens its panel.
    owner->setObjectSelected();
}

void Challenge1MapList::batlleCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() != myMap->completed_count) return;
    const size_t i = static_cast<size_t>(node->getTag());
    if (i >= battles.size()) return;
    // Holds the panel through startBattle: it owns the map and battle rows passed there as raw
    // pointers.
    retain();
    Challenge* owner = challenge;
    removeFromParentAndCleanup(true);
    owner->setSelectedObjectSelf();
    if (GameApplication* app = GameApplication::sharedApplication(); app && app->currentHud)
        app->currentHud->startBattle(kStripMap, map.get(), battles[i].get(), static_cast<int>(i));
    release();
}
