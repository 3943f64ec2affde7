/*
 * Builds the panel for one selected dragon of a habitat and handles what the player does there:
 * feeding, renaming, paging to its neighbours, moving and selling. init() checks the selection,
 * registers the panel as a purchase origin, takes the dragon and habitat indexes and then builds
 * the parts. The panel works from those indexes and looks the rows up when it needs them, so the
 * refresh methods must run again after a feed that completes a level or after a page turn. Closing
 * goes through removeFromParentAndCleanup(), which also settles the tutorial goal, the top score
 * bar and the purchase origin.
 */
#include "panels/ProductFeedPanel_2.h"

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "battle/FighterCalAttributes.h"
#include "bridges/VELKFirebaseManager.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "goals/DailyTaskManager.h"
#include "goals/Goal.h"
#include "habitats/Habitat.h"
#include "habitats/HabitatShared.h"
#include "habitats/ProductHabitat.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "panels/DragonMoveSell.h"
#include "panels/DragonPanelShared.h"
#include "skeleton/skeleton.h"
#include "ui/PanelHooks.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

const std::string kFolder = "Images/Store/FeedPanel/";

}  // namespace

// Adds 60 percent of the price to the experience and cuts off the fraction. A price of 25 on 100
// experience gives 15 + 100 = 115; a price of 7 on 10 gives 4.2 + 10, stored as 14.
int ProductFeedPanel_2::feedExperience(int experience, int price) {
    return static_cast<int>(static_cast<float>(price) * 60.0f / 100.0f + static_cast<float>(experience));
}

ProductFeedPanel_2::ProductFeedPanel_2() = default;
ProductFeedPanel_2::~ProductFeedPanel_2() = default;

ProductFeedPanel_2* ProductFeedPanel_2::create() {
    return engine::createWith<ProductFeedPanel_2>();
}

// The selection must hold 5, the dragon's index and the habitat's index, in that order. Each index
// is checked against all the parallel lists named here, so the shortest list decides. With three
// dragons in each list and one habitat, {5, 2, 0} passes and {5, 3, 0} fails.
bool ProductFeedPanel_2::selectionIsValid() {
    GameApplication* a = app();
    if (!a || a->selectedObjectIds.size() < 3 || a->selectedObjectIds[0] != 5) return false;
    const int d = a->selectedObjectIds[1];
    const int h = a->selectedObjectIds[2];
    return d >= 0 && static_cast<size_t>(d) < a->dragonProducts.size() &&
           static_cast<size_t>(d) < a->dragonProductInfos.size() &&
           static_cast<size_t>(d) < a->dragonObjects.size() && h >= 0 &&
           static_cast<size_t>(h) < a->habitatObjects.size() &&
           static_cast<size_t>(h) < a->habitatProductInfos.size();
}

// Returns null when the index is outside the list. The pointer is borrowed from the list entry, so
// look it up again after the lists are reloaded instead of keeping it.
DBProduct* ProductFeedPanel_2::habitatProduct() const {
    GameApplication* a = app();
    if (!a || habitatIndex < 0 || static_cast<size_t>(habitatIndex) >= a->habitatProductInfos.size())
        return nullptr;
    return a->habitatProductInfos[static_cast<size_t>(habitatIndex)].get();
}
bool ProductFeedPanel_2::init() {
    if (!StorePanel::init()) return false;
    // This test comes before the panel name and the purchase origin are set, so a refused
    // selection leaves both as they were.
    if (!selectionIsValid()) {
        engine::log("ProductFeedPanel_2: no dragon is selected");
        return false;
    }
    GameApplication* a = app();
    setName(kName);
    a->currentPanelName = kName;
    PanelHooks::updateUserInfo(kName);
    // crossCallBack() finds the panel through this same id, so the two must stay in step.
    DragonPanelShared::takeOrigin(this, kOriginId);
    feedReady = true;
    initAllData();
    // The older panel's event name, kept so the numbers stay comparable.
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("ProductFeedPanel::Open", "0", "0", 1);
    // The habitat is looked up after initAllData(), because habitatProduct() depends on
    // habitatIndex. An element of 3 picks "bg-feed-panel-3.png"; without a habitat row the number
    // is 0.
    const DBProduct* home = habitatProduct();
    loadBackGround(kFolder + "Background/bg-feed-panel-" + std::to_string(home ? home->element : 0) + ".png");
    if (colorBackground) colorBackground->setVisible(false);
    loadScoreBar();
    loadProduct();
    loadChangeName();
    loadFeedButton();
    loadFighterInfo();
    loadCloseButton();
    // The tutorial comes last because aimAtFeedButton() reads the feed menu and button that
    // loadFeedButton() creates.
    loadTutorial();
    return true;
}

void ProductFeedPanel_2::initAllData() {
    // Everything below works from the indexes, so a selection that cannot be taken leaves the
    // stats and the slot unchanged.
    if (!takeSelection()) return;
    setProductHabitatData();
    fighterStats = FighterCalAttributes::create(fighter(), attributes(), product());
    // The slot is the dragon's place within its habitat, unlike dragonIndex, which is its place in
    // the application's list.
    slotIndex = DragonPanelShared::slotOf(habitatIndex, dragonIndex);
}

void ProductFeedPanel_2::setProductHabitatData() {
    // The rows are read by index whenever they are used; this only notes a dragon that is gone.
    if (!owned() || !product()) engine::log("ProductFeedPanel_2: dragon %d has no rows", dragonIndex);
}

void ProductFeedPanel_2::loadScoreBar() {
    const float s = UiMetrics::scale();
    engine::Node* counter = createResourceNodeForScore(3);
    counter->setName("nodeFood");
    addChild(counter, 1);
    const engine::Size size = getContentSize();
    const float h = counter->getContentSize().height * counter->getScaleY();
    counter->setPosition(size.width / 4 - 50 * s, size.height - h / 2 - 20 * s);
    // The label is found by name inside the counter and can be null, which is why updateScoreBar()
    // tests it. Resource 3 here must match the one whose amount is read there.
    foodLabel = dynamic_cast<engine::Label*>(counter->findDescendant("lblAmountResource"));
}

void ProductFeedPanel_2::loadProduct() {
    const float s = UiMetrics::scale();
    float height = 0;
    // showActor() fills in the height, and half of it is taken off the position so that dragons of
    // different sizes stay centred around the same spot. This method runs again after a page turn
    // and after a growth effect.
    if (showActor(1.5f, 1, true, height)) {
        const engine::Size size = getContentSize();
        actor->setPosition(size.width / 2 - 300 * s, size.height / 2 - height / 2 + 20 * s);
    }
}

void ProductFeedPanel_2::loadChangeName() {
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    engine::MenuItemSprite* rename = createButton(kFolder + "btn-rename.png");
    rename->setName("rename");
    rename->setScale(s);
    rename->setTag(0);
    auto* menu = engine::Menu::create(rename);
    menu->setName("menuRename");
    menu->setPosition(size.width / 2 - 300 * s, size.height / 2 + 200 * s);
    addChild(menu, 1);
    const engine::Size button = rename->getContentSize();
    const DBMyFighter* f = fighter();
    // The field lies over the rename button and takes touches itself, so the button gets no
    // callback. As a child of the button it uses the button's unscaled size and inherits its
    // scale.
    nameField = engine::TextField::create(f ? f->fighter_name : "", button, engine::TextHAlignment::Center,
                                          "fonts/Verdana Bold.ttf", 25);
    nameField->setName("txtName");
    nameField->setTextColor(engine::Color4B::BLACK);
    nameField->setPlaceHolderColor(engine::Color4B::BLACK);
    nameField->setPosition(button.width / 2, button.height / 2);
    nameField->setTouchEnabled(true);
    rename->addChild(nameField, 1);
    wireNameField();
}

// Without a handler textFieldEvent() is not called, so typed text never reaches the row. Paging
// calls this again because the next dragon may be on the other side of the level limit.
void ProductFeedPanel_2::wireNameField() {
    if (!nameField) return;
    // A name typed below level 4 during the tutorial is never saved.
    if (tutorialPending() && level() <= 3) {
        nameField->setEventHandler(nullptr);
        return;
    }
    nameField->setEventHandler(
        [this](engine::Ref* sender, engine::TextField::EventType event) { textFieldEvent(sender, event); });
}

void ProductFeedPanel_2::loadFeedButton() {
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    // The group has no scale of its own, so its children are scaled one by one and their offsets
    // are given in scaled units.
    feedGroup = engine::Node::create();
    feedGroup->setName("nodeFeed");
    feedGroup->setPosition(size.width / 2 - 300 * s, size.height / 2 - 170 * s);
    addChild(feedGroup, 2);

    engine::Sprite* frame = engine::Sprite::create(kFolder + "bg-feed-progress-2.png");
    frame->setScale(s);
    // The frame stays hidden, yet its scaled size still lays out the level label, the feed menu
    // and the paging buttons.
    frame->setVisible(false);
    feedGroup->addChild(frame);
    const engine::Size frameSize(frame->getContentSize().width * s, frame->getContentSize().height * s);
    for (int i = 0; i < 4; ++i) {
        auto* segment = engine::Sprite::create(kFolder + "feed-progress-2.png");
        segment->setScale(s);
        segment->setVisible(false);
        frame->addChild(segment);
        progressSegments[i] = segment;
    }

    levelLabel = createBattleLabelWithoutBold("Level : " + std::to_string(level()), 30 * s);
    levelLabel->setName("lblLevel");
    levelLabel->setTextColor(engine::Color4B::WHITE);
    levelLabel->setDimensions(2 * frameSize.width, frameSize.height);
    levelLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    feedGroup->addChild(levelLabel, 1);

    feedButton = createButton(kFolder + "btn-feed-2.png");
    feedButton->setName("feed");
    feedButton->setScale(s);
    feedButton->setTag(0);
    feedButton->setCallback([this](engine::Ref* sender) { feedCallBack(sender); });
    // The normal tint is remembered here so that infoForLevelUpdate() can restore it after greying
    // the button.
    if (engine::Node* image = feedButton->getNormalImage()) feedButtonColour = image->getColor();
    auto* menu = engine::Menu::create(feedButton);
    menu->setName("menuFeedButton");
    menu->setPosition(0, -frameSize.height - 30 * s);
    feedGroup->addChild(menu, 1);
    feedMenu = menu;

    const engine::Size button = feedButton->getContentSize();
    priceLabel = createLabelForGoal("", 18);
    priceLabel->setName("lblFeedPrice");
    priceLabel->setTextColor(engine::Color4B::WHITE);
    // Anchored at its left edge, the price keeps its starting point and grows to the right as it
    // gains digits.
    priceLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    priceLabel->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    priceLabel->setPosition(button.width / 2 + 10, button.height / 2 - 15);
    feedButton->addChild(priceLabel, 1);

    Habitat* home = habitat();
    if (home && !home->dragonList.empty()) {
        feedGroup->addChild(makePagingMenu(kFolder + "btn-privious-2.png", kFolder + "btn-next-2.png",
                                           frameSize.width + 80 * s),
                            1);
    }
    updateFeedButton();
}

void ProductFeedPanel_2::loadFighterInfo() {
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    fighterBoard = engine::Sprite::create(kFolder + "bg-fighter-info-panel.png");
    fighterBoard->setName("imgFighterBoard");
    fighterBoard->setScale(s);
    fighterBoard->setPosition(size.width / 2 + 280 * s, size.height / 2);
    addChild(fighterBoard, 1);
    const engine::Size board = fighterBoard->getContentSize();

    boardTitle = createBattleLabel("", 30);
    boardTitle->setName("lblFighterTitle");
    boardTitle->setDimensions(board.width, 40);
    boardTitle->setTextColor(engine::Color4B::WHITE);
    boardTitle->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    boardTitle->setPosition(board.width / 2, board.height - 45);
    fighterBoard->addChild(boardTitle, 1);

    // The order of these names must match the values array in updateFighterInfo(), since both go
    // by index. The rows lie 60 apart, running from 60 above the board's middle to 120 below it.
    const char* names[4] = {"lblAttack", "lblHp", "lblDefence", "lblStamina"};
    for (int i = 0; i < 4; ++i) {
        engine::Label* stat = createBattleLabel("", 20);
        stat->setName(names[i]);
        stat->setDimensions(200, 75);
        stat->setTextColor(engine::Color4B::WHITE);
        stat->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
        stat->setPosition(board.width / 2 - 5, board.height / 2 + 60 - 60.0f * static_cast<float>(i));
        fighterBoard->addChild(stat, 1);
        statLabels[i] = stat;
    }

    engine::Node* flags = loadHabitatFlagWithScale(product(), 40);
    const float flagsWidth = flags ? flags->getContentSize().width : 0;
    if (flags) {
        flags->setName("nodeHabitatFlag");
        // Flags and coin text both shift left by half the flags' width. At a width of 40 they
        // stand 90 and 140 right of the middle, so the distance between them stays 50.
        flags->setPosition(board.width / 2 + 110 - flagsWidth / 2, board.height / 2 + 25);
        fighterBoard->addChild(flags, 1);
    }
    coinLabel = createBattleLabel("", 14);
    coinLabel->setName("lblCoins");
    coinLabel->setTextColor(engine::Color4B::WHITE);
    coinLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    coinLabel->setAlignment(engine::TextHAlignment::Left);
    coinLabel->setPosition(board.width / 2 + 160 - flagsWidth / 2, board.height / 2 - 95);
    fighterBoard->addChild(coinLabel, 2);
    (void)s;
    loadMoveSell();
    // The labels were created empty and get their text here, so this call must follow their
    // creation.
    updateFighterInfo();
}

void ProductFeedPanel_2::loadMoveSell() {
    if (!fighterBoard) return;
    engine::MenuItemSprite* move = createButton(kFolder + "btn-move.png");
    move->setName("move");
    // moveSellCallBack() tells the two buttons apart by these tags, 3 for move and 4 for sell.
    move->setTag(3);
    engine::MenuItemSprite* sell = createButton(kFolder + "btn-sell.png");
    sell->setName("sell");
    sell->setTag(4);
    for (engine::MenuItemSprite* item : {move, sell})
        item->setCallback([this](engine::Ref* sender) { moveSellCallBack(sender); });
    auto* menu = engine::Menu::create(move, sell);
    menu->setName("menuMoveSell");
    menu->alignItemsHorizontallyWithPadding(50);
    menu->setPosition(fighterBoard->getContentSize().width / 2, -50);
    fighterBoard->addChild(menu, 1);
}

void ProductFeedPanel_2::aimAtFeedButton(engine::Vec2& start, engine::Vec2& target) {
    const float s = UiMetrics::scale();
    // The menu's position is relative to the unscaled group, so adding the two gives a point in
    // the panel's own coordinates.
    const engine::Vec2 base = feedMenu->getPosition() + feedGroup->getPosition();
    const engine::Size button = feedButton->getContentSize();
    // At level 2 the arrow starts 40 to the right of the button and points at its side; at other
    // levels it comes from 40 above. The rotation turns it to match.
    if (level() == 2) {
        target = base + engine::Vec2(button.width * feedButton->getScaleX() / 2, 0);
        start = target + engine::Vec2(40, 0);
        tutorialArrow->runAction(engine::RotateTo::create(0.35f, 90));
    } else {
        target = base + engine::Vec2(0, button.height * feedButton->getScaleY() / 2 - 5 * s);
        start = target + engine::Vec2(0, 40);
        tutorialArrow->runAction(engine::RotateTo::create(0.35f, 0));
    }
}

void ProductFeedPanel_2::feedCallBack(engine::Ref*) {
    // A refused feed ends here, so it plays no animation and reports no daily task.
    if (!startFeed()) return;
    if (actor) {
        actor->startAnimation(4, false);
        // The listener keeps the actor that is eating, because the member may refer to another one
        // by the time the animation ends. Animation 4 plays once and then gives way to animation
        // 1.
        SpineObject* eating = actor;
        if (actor->skeleton)
            actor->skeleton->setCompleteListener(
                [eating](skeleton::TrackEntry*) { eating->startAnimation(1); });
    }
    setProductHabitatData();
    // my_level counts feeding steps, four to a whole level. A value of 12 runs the level work,
    // while 13, 14 and 15 skip it.
    if (owned() && owned()->my_level % 4 == 0) infoForLevelUpdate();
    updateScoreBar();
    finishFeed();
    DailyTaskManager::updateDailyTaskComplete(3, false);
}

void ProductFeedPanel_2::infoForLevelUpdate() {
    setProductHabitatData();
    const DBProduct* kind = product();
    const int L = level();
    const int n = DBMyProduct::numberOfProductForLevel(L);
    // The goals receive two numbers joined by a comma. Product 12 reaching level 4 sends "12,4" to
    // goal 41; if the count for that level is 2, goal 42 gets "2,4".
    Goal::checkGoalCompletion(41, std::to_string(kind ? kind->productid : 0) + "," + std::to_string(L), 1);
    Goal::checkGoalCompletion(42, std::to_string(n) + "," + std::to_string(L), 1);
    updateFeedButton();
    updateFighterInfo();
    // At these two levels the dragon changes its look. Feeding and closing are blocked while the
    // effect plays, because its callback still uses this panel; the callback then loads the new
    // actor and gives both buttons back.
    if (L == 4 || L == 7) {
        if (engine::Node* image = feedButton->getNormalImage()) image->setColor(engine::Color3B::GRAY);
        feedButton->setEnabled(false);
        crossButton->setEnabled(false);
        DragonPanelShared::playGrowthEffect(this, actor ? actor->getPosition() : engine::Vec2(), [this] {
            loadProduct();
            feedButton->setEnabled(true);
            crossButton->setEnabled(true);
            if (engine::Node* image = feedButton->getNormalImage()) image->setColor(feedButtonColour);
        });
    }
    // The arrow's aim depends on the level, so a pending tutorial is set up again after the level
    // has changed.
    if (tutorialPending()) loadTutorial();
}

// Reads the level and price afresh from the rows, so call it after they or the indexes have
// changed.
void ProductFeedPanel_2::updateFeedButton() {
    if (levelLabel) levelLabel->setString("Level : " + std::to_string(level()));
    if (priceLabel)
        priceLabel->setString(getStringFromValue(ProductHabitat::productFeedValue(owned(), product())));
}

void ProductFeedPanel_2::updateFighterInfo() {
    // The stats are made anew because the earlier object was built for the previous dragon or
    // level.
    fighterStats = FighterCalAttributes::create(fighter(), attributes(), product());
    GameApplication* a = app();
    const DBProduct* kind = product();
    const std::string theme = a && !a->themeWord.empty() ? a->themeWord : "Dragon";
    // A kind named "Fire" gives "Fire Dragon" when no theme word is set.
    if (boardTitle) boardTitle->setString((kind ? kind->name : "") + " " + theme);
    const int values[4] = {fighterStats ? fighterStats->attack : 0, fighterStats ? fighterStats->hp : 0,
                           fighterStats ? fighterStats->defence : 0,
                           fighterStats ? fighterStats->stamina : 0};
    for (int i = 0; i < 4; ++i)
        if (statLabels[i]) statLabels[i]->setString("= " + std::to_string(values[i]));
    if (coinLabel) {
        const ProductHabitat* node = dragonNode();
        // The text is the amount waiting, a slash and the row's coinTime: 120 and "500" give
        // "120/500". Without a habitat node the first number is 0.
        coinLabel->setString(std::to_string(node ? node->getCollectCoinAmount() : 0) + "/" +
                             (kind ? kind->coinTime : std::string()));
    }
}

void ProductFeedPanel_2::updateScoreBar() {
    if (foodLabel) foodLabel->setString(std::to_string(DBResources::amountOfResource(3)));
}

// Hides the segments whatever the level, leaving them as loadFeedButton() made them.
void ProductFeedPanel_2::updateProgressBar() {
    for (engine::Node* segment : progressSegments)
        if (segment) segment->setVisible(false);
}

void ProductFeedPanel_2::nextPriviousCallBack(engine::Ref* sender) {
    const int k = pageTo(sender);
    // A negative slot means there is no page to turn to, and the shown dragon stays.
    if (k < 0) return;
    slotIndex = k;
    initAllData();
    // initAllData() works the slot out again with slotOf(), so the slot that was paged to is put
    // back.
    slotIndex = k;
    loadProduct();
    updateFeedButton();
    updateFighterInfo();
    // The field names the dragon now shown, so an edit goes to the dragon it was typed for.
    if (nameField) {
        const DBMyFighter* f = fighter();
        nameField->setString("");
        nameField->setPlaceHolder(f ? f->fighter_name : "");
        // Forgetting the typed text keeps a later Detach from writing the previous dragon's name
        // into this one's row.
        editedName.clear();
        wireNameField();
    }
}

// The indexes must be taken first, since the three refreshes read their rows through them.
void ProductFeedPanel_2::loadNewProductHabitat() {
    initAllData();
    loadProduct();
    updateFeedButton();
    updateFighterInfo();
}

void ProductFeedPanel_2::textFieldEvent(engine::Ref*, engine::TextField::EventType event) {
    using Event = engine::TextField::EventType;
    if (!nameField) return;
    if (event == Event::InsertText || event == Event::DeleteBackward) {
        // editedName also marks that something was typed. Typing "Rex" and leaving the field saves
        // it; deleting all the text leaves editedName empty, so the row keeps its old name.
        editedName = nameField->getString();
    } else if (event == Event::Detach && !editedName.empty()) {
        if (DBMyFighter* f = fighter()) {
            f->fighter_name = nameField->getString();
            f->updateDatabase();
        }
    }
}

// Being static, it has no panel at hand and reaches the open one through its type and origin id.
void ProductFeedPanel_2::crossCallBack(engine::Ref* sender) {
    closeOriginPanel<ProductFeedPanel_2>(kOriginId, sender);
}

void ProductFeedPanel_2::beforeClose() {
    // Ends text entry while the panel still exists, so the keyboard does not stay open for a field
    // that is gone.
    if (nameField) nameField->detachWithIME();
}

void ProductFeedPanel_2::removeFromParentAndCleanup(bool cleanup) {
    // The closing work runs once. A repeated call, or one on a panel without a parent, goes
    // straight to the base class.
    if (removed_ || !getParent()) {
        StorePanel::removeFromParentAndCleanup(cleanup);
        return;
    }
    removed_ = true;
    // The parent may hold the last reference, so this one keeps the panel alive for the steps
    // after the removal. The matching release() must stay last, because it may destroy the panel.
    retain();
    // The habitat is looked up before the removal, as its tutorial arrow may have to be taken away
    // afterwards.
    Habitat* home = habitat();
    StorePanel::removeFromParentAndCleanup(cleanup);
    engine::log("%s: closed", kName);
    Goal* manager = Goal::sharedManager();
    if (manager && !manager->tutorialGoals.empty() && manager->tutorialGoals.front() &&
        manager->currentTutorialGoal()->goal_type == 43) {
        if (home) home->removeArrowSprite();
        Goal::checkGoalCompletion(43, "0", 1);
    }
    GameApplication* a = app();
    // A started move takes over the screen, so the score bar is left alone in that case.
    if (a && a->currentHud && !moveStarted_) a->currentHud->resetScoreBar();
    clearPurchaseOrigin();
    release();
}

void ProductFeedPanel_2::moveSellCallBack(engine::Ref* sender) {
    // Neither moving nor selling is possible while the tutorial is pending.
    if (tutorialPending()) return;
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    if (item->getTag() == 4) setSellComponent();
    if (item->getTag() == 3) setMoveComponent();
}

void ProductFeedPanel_2::setMoveComponent() {
    if (DragonMoveSell::startMove(dragonIndex, habitatIndex, this)) {
        // This must be set before the removal, which reads it to decide about the score bar. If
        // the move cannot start, the panel stays open.
        moveStarted_ = true;
        retain();
        removeFromParentAndCleanup(true);
        // The call comes from a button inside this panel, so the reference is dropped later
        // through autorelease() and the panel outlives the running callback.
        autorelease();
    }
}

void ProductFeedPanel_2::alertViewCallBack(int alertTag, int buttonIndex) {
    // The answer may close the panel through the callback passed below, so the extra reference
    // keeps it alive until this call has returned.
    retain();
    DragonMoveSell::answer(alertTag, buttonIndex, dragonIndex, habitatIndex,
                           [this] { removeFromParentAndCleanup(true); });
    autorelease();
}
