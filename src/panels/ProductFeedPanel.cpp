/*
 * Builds the feeding screen for one dragon of a habitat and keeps it in step as the dragon is fed,
 * levelled up or exchanged for its neighbour. The load methods build blocks and the update methods
 * rewrite their texts; paging runs both again for the new selection. A feed moves the progress bar
 * by quarters, and each fourth one goes through infoForLevelUpdate, as a level bought with gems
 * does. Alerts return through alertViewCallBack, told apart by their tags. Actions that close the
 * panel from inside hold a reference to it until they are done.
 */
#include "panels/ProductFeedPanel.h"

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "bridges/VELKFirebaseManager.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "farm/BreedLab.h"
#include "goals/Goal.h"
#include "habitats/Habitat.h"
#include "habitats/HabitatShared.h"
#include "habitats/ProductHabitat.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "panels/DragonMoveSell.h"
#include "panels/DragonPanelShared.h"
#include "panels/InfoPanel.h"
#include "panels/ProductFeedPanel_2.h"
#include "skeleton/skeleton.h"
#include "ui/PanelHooks.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

const std::string kFolder = "Images/Store/FeedPanel/";

template <class List>
auto rowAt(const List& list, int index) -> decltype(list.front().get()) {
    // An index outside the list gives null, so callers test the row and not the index.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

// A null node counts as a zero size, so positions computed from it need no test of their own.
engine::Size scaledSize(const engine::Node* node) {
    if (!node) return engine::Size();
    return engine::Size(node->getContentSize().width * node->getScaleX(),
                        node->getContentSize().height * node->getScaleY());
}

}  // namespace

// Turns each "power-unlock level" pair into "power-flag", in the same order: "12-1;15-5" at level
// 4 becomes "12-1;15-0", and at level 5 "12-1;15-1". The number after the dash therefore changes
// its meaning from a level to a flag. A power without a number has unlock level 0, so it is on
// from level 0.
std::string ProductFeedPanel::powersForLevel(const std::string& attributePowers, int level) {
    std::string out;
    const auto items = GameApplication::componentSeparatedByString(attributePowers, ";");
    for (size_t i = 0; i < items.size(); ++i) {
        const auto parts = GameApplication::componentSeparatedByString(items[i], "-");
        const int unlock = parts.size() > 1 ? std::atoi(parts[1].c_str()) : 0;
        // The separator goes before every item but the first, so the result has none at its end.
        if (i) out += ";";
        out += parts[0] + "-" + (level >= unlock ? "1" : "0");
    }
    return out;
}

ProductFeedPanel* ProductFeedPanel::create() {
    return engine::createWith<ProductFeedPanel>();
}

bool ProductFeedPanel::init() {
    if (!StorePanel::init()) return false;
    // Tested before anything is drawn or registered, since the steps below use the selected
    // habitat and dragon.
    if (!ProductFeedPanel_2::selectionIsValid()) {
        engine::log("ProductFeedPanel: no dragon is selected");
        return false;
    }
    GameApplication* a = app();
    setName(kName);
    a->currentPanelName = kName;
    PanelHooks::updateUserInfo(kName);
    // Registered under the same id that crossCallBack passes when the panel is closed.
    DragonPanelShared::takeOrigin(this, kOriginId);
    // Must come before the load methods: they read the habitat, dragon and slot indexes that it
    // sets.
    initAllData();
    feedReady = true;
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("ProductFeedPanel::Open", "0", "0", 1);
    const DBProduct* home = rowAt(a->habitatProductInfos, habitatIndex);
    // The habitat's element number picks the picture; a missing habitat row falls back to number
    // 0.
    loadBackGround(kFolder + "Background/bg-feed-panel-" + std::to_string(home ? home->element : 0) + ".png");
    const engine::Size win = UiMetrics::winSize();
    // Fits the picture to the window's width, and its height follows in proportion: a picture 2000
    // wide in a window 1000 wide gets scale 0.5.
    if (background && background->getContentSize().width > 0)
        background->setScale(win.width / background->getContentSize().width);
    if (colorBackground) colorBackground->setVisible(false);
    // Only the top row is raised over the panel: the bar's side and bottom buttons would lie on
    // its feed, action and close buttons and take their presses.
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) {
        // removeFromParentAndCleanup sets this order back to 0 when the panel closes.
        bar->setLocalZOrder(10);
        bar->hideMovingScoreBar();
    }
    loadProduct();
    // Comes before loadProductName because the habitat flags there take their scale from the food
    // icon made here.
    loadFeedButton();
    loadProductInfo();
    loadProductName();
    loadNextPrivious();
    loadOtherButton();
    loadCloseButton();
    crossButton->setPositionY(crossButton->getPositionY() - 60 * UiMetrics::scale());
    // Last, since the tutorial arrow may aim at the feed button, whose final place must be known
    // by then.
    loadTutorial();
    return true;
}

// Without a valid selection the old slot stays. Otherwise the slot is looked up from the habitat
// and dragon indexes, so the two always go together.
void ProductFeedPanel::initAllData() {
    if (!takeSelection()) return;
    slotIndex = DragonPanelShared::slotOf(habitatIndex, dragonIndex);
}

void ProductFeedPanel::loadProduct() {
    const float s = UiMetrics::scale();
    float height = 0;
    if (showActor(2.5f, 1000, false, height)) {
        const engine::Size size = getContentSize();
        // Half the figure's height is taken off the middle, then 50s more. A panel 640 high, a
        // figure 200 high and s = 1 give y = 320 - 100 - 50 = 170.
        actor->setPosition(size.width / 2, size.height / 2 - height / 2 - 50 * s);
    }
}

void ProductFeedPanel::setProductPosition() {
    if (!actor) return;
    // Without a skeleton the box is empty, and the actor simply moves to half the panel's height.
    engine::Rect box = actor->skeleton ? actor->skeleton->getBoundingBox() : engine::Rect();
    // Paging is switched on only after the one-second move has ended, so the actor is at rest when
    // the next dragon can be asked for.
    actor->runAction(engine::Sequence::create(
        {engine::MoveTo::create(
             1, engine::Vec2(actor->getPositionX(), getContentSize().height / 2 - box.size.height / 2)),
         engine::CallFunc::create([this] { setNextPriviousEnable(); })}));
}

void ProductFeedPanel::loadFeedButton() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Rect safe = UiMetrics::safeArea();
    feedButton = createButton(kFolder + "btn-feed.png");
    feedButton->setName("feed");
    feedButton->setScale(s);
    feedButton->setTag(0);
    feedButton->setCallback([this](engine::Ref* sender) { feedCallBack(sender); });
    // Remembered because a growth effect greys the image, and infoForLevelUpdate puts this colour
    // back afterwards.
    if (engine::Node* image = feedButton->getNormalImage()) feedButtonColour = image->getColor();
    auto* menu = engine::Menu::create(feedButton);
    menu->setName("menuFeed");
    // Puts the menu's origin at the window's centre, so the button's position counts from there.
    // aimAtFeedButton adds the half sizes back for the same reason.
    menu->setPosition(win.width / 2, win.height / 2);
    addChild(menu, 2);
    const engine::Size b = scaledSize(feedButton);
    // Its lower right corner 5s in from the safe area's right edge at the bottom.
    feedButton->setPosition(safe.size.width / 2 - b.width / 2 - 5 * s,
                            -win.height / 2 + b.height / 2 + 5 * s);
    // The unscaled size: caption, price and icon are children of the button and already get its
    // scale, so s must not be applied to them again.
    const engine::Size button = feedButton->getContentSize();
    engine::Label* caption = createBattleLabel("FEED", 25);
    caption->setDimensions(button.width, button.height);
    caption->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    caption->setTextColor(engine::Color4B::WHITE);
    caption->setPosition(button.width / 2, button.height / 2 + 15);
    feedButton->addChild(caption, 1);
    priceLabel = createBattleLabel("", 25);
    priceLabel->setName("lblFeedPrice");
    priceLabel->setTextColor(engine::Color4B::WHITE);
    priceLabel->setPosition(button.width / 2, button.height / 2 - 15);
    feedButton->addChild(priceLabel, 1);
    foodIcon = engine::Sprite::create("Images/Resources/r-3.png");
    feedButton->addChild(foodIcon, 1);
    // Price text and icon place are set in one method, here and after each change of level or
    // dragon.
    updateFeedButton();
}

void ProductFeedPanel::updateFeedButton() {
    if (!priceLabel) return;
    // Worked out from the dragon's current row each time, so this must run again after the level
    // changes.
    priceLabel->setString(std::to_string(ProductHabitat::productFeedValue(owned(), product())));
    if (foodIcon && foodIcon->getContentSize().width > 0) {
        // The text's height serves as the icon's width. A text 30 high and an icon 60 wide give
        // scale 0.5 and put the icon's centre 15 left of the text, so that they touch.
        const float h = priceLabel->getContentSize().height;
        foodIcon->setScale(h / foodIcon->getContentSize().width);
        foodIcon->setPosition(priceLabel->getPositionX() - priceLabel->getContentSize().width / 2 - h / 2,
                              priceLabel->getPositionY());
    }
}

void ProductFeedPanel::loadProductInfo() {
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    // The block is thrown away and built anew for each dragon. The parent test keeps it from
    // removing a block that is no longer in this panel.
    if (infoBlock && infoBlock->getParent() == this) infoBlock->removeFromParentAndCleanup(true);
    infoBlock = engine::Node::create();
    infoBlock->setName("nodeInfo");
    addChild(infoBlock, 2);
    auto* back = engine::Sprite::create(kFolder + "bg-icon-info.png");
    back->setScale(s);
    infoBlock->addChild(back, 2);
    const engine::Size b = scaledSize(back);
    // Starts off to the left and slides in within a second, ending 40s inside the safe area. As
    // the whole block moves, the positions of its pieces count from the block and not from the
    // window.
    infoBlock->setPosition(-200 * s, b.height / 2 + 160 * s);
    infoBlock->runAction(engine::MoveTo::create(
        1, engine::Vec2(safe.origin.x + 40 * s + b.width / 2, b.height / 2 + 160 * s)));
    auto* icon = engine::Sprite::create(Objects::getIconName(product(), owned()));
    // Brings icons of any size to a height of 80s; the coin below is placed from the corner of the
    // result.
    if (icon->getContentSize().height > 0) icon->setScale(80 * s / icon->getContentSize().height);
    icon->setPosition(-5 * s, 15 * s);
    infoBlock->addChild(icon, 2);
    const engine::Size iconSize = scaledSize(icon);
    auto* coin = engine::Sprite::create("Images/Resources/r-1.png");
    if (coin->getContentSize().height > 0) coin->setScale(32 * s / coin->getContentSize().height);
    coin->setPosition(-iconSize.width / 2, -iconSize.height / 2);
    infoBlock->addChild(coin, 2);
    const ProductHabitat* node = dragonNode();
    // The text reads "coins held/coinTime". Without an island node the first part is 0, and
    // without a product row the second is empty.
    coinLabel = createBattleLabelWithoutBold(std::to_string(node ? node->getCollectCoinAmount() : 0) + "/" +
                                                 (product() ? product()->coinTime : ""),
                                             16 * s);
    coinLabel->setName("lblCoins");
    coinLabel->setTextColor(engine::Color4B::WHITE);
    coinLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    coinLabel->setPosition(coin->getPositionX() + scaledSize(coin).width / 2 + 2 * s, coin->getPositionY());
    infoBlock->addChild(coinLabel, 2);
    auto* frame = engine::Sprite::create(kFolder + "bg-feed-progress.png");
    frame->setScale(s);
    frame->setPosition(0, b.height / 2 + scaledSize(frame).height / 2 - 10 * s);
    infoBlock->addChild(frame, 2);
    progressBar = engine::ProgressTimer::create(engine::Sprite::create(kFolder + "feed-progress.png"));
    progressBar->setName("feedProgress");
    progressBar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint at y = 0 and the change rate of (0, 1) make this bar fill from the bottom up.
    progressBar->setMidpoint(engine::Vec2(0.5f, 0));
    progressBar->setBarChangeRate(engine::Vec2(0, 1));
    progressBar->setScale(s);
    progressBar->setPosition(frame->getPosition());
    const DBMyProduct* row = owned();
    // Four feeds fill the bar, so it shows the remainder in quarters: my_level 6 gives 6 % 4 = 2
    // and 50 percent, and 8 gives an empty bar.
    progressBar->setPercentage(static_cast<float>((row ? row->my_level % 4 : 0) * 25));
    infoBlock->addChild(progressBar, 3);
    engine::MenuItemSprite* addLevel = createButton(kFolder + "btn-add-level.png");
    addLevel->setName("addLevel");
    addLevel->setScale(s);
    addLevel->setTag(0);
    addLevel->setCallback([this](engine::Ref* sender) { feedCallBackBucks(sender); });
    auto* menu = engine::Menu::create(addLevel);
    menu->setName("menuAddLevel");
    // Sits on the frame's top edge, above the end the bar fills towards.
    menu->setPosition(frame->getPositionX(), frame->getPositionY() + scaledSize(frame).height / 2);
    infoBlock->addChild(menu, 4);
}

void ProductFeedPanel::loadProductName() {
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    namePlate = engine::Node::create();
    namePlate->setName("nodeNamePlate");
    auto* plate = engine::Sprite::create(kFolder + "bg-feed-name.png");
    plate->setScale(s);
    namePlate->addChild(plate);
    const engine::Size p = scaledSize(plate);
    namePlate->setPosition(safe.origin.x + p.width / 2 + 5 * s, p.height / 2 + 60 * s);
    addChild(namePlate, 2);
    // Makes an empty label; updateProductName fills it. The anchor `ax` fixes the left edge at 0
    // and the right edge at 1, so long names grow to the right and the level grows to the left,
    // both within the plate.
    const auto label = [&](const std::string& name, float size, const engine::Color4B& colour, float ax,
                           engine::Vec2 at) {
        engine::Label* l = createBattleLabelWithoutBold("", size);
        l->setName(name);
        l->setTextColor(colour);
        l->setAnchorPoint(engine::Vec2(ax, 0.5f));
        l->setPosition(at);
        namePlate->addChild(l, 1);
        return l;
    };
    fighterNameLabel = label("lblFighterName", 25 * s, engine::Color4B::BLACK, 0,
                             engine::Vec2(-p.width / 2 + 20 * s, 28 * s));
    productNameLabel = label("lblProductName", 20 * s, engine::Color4B::BLACK, 0,
                             engine::Vec2(-p.width / 2 + 20 * s, 3 * s));
    levelLabel = label("lblLevel", 20 * s, engine::Color4B(0, 0, 255, 255), 1,
                       engine::Vec2(p.width / 2 - 20 * s, 28 * s));
    updateProductName();
}

// Rewrites the plate for the selected dragon. Missing rows give empty names, so nothing is left
// over from the dragon shown before.
void ProductFeedPanel::updateProductName() {
    const DBMyFighter* f = fighter();
    const DBProduct* kind = product();
    if (fighterNameLabel) fighterNameLabel->setString(f ? f->fighter_name : "");
    if (productNameLabel) productNameLabel->setString(kind ? kind->name : "");
    if (levelLabel) levelLabel->setString("Lvl " + std::to_string(level()));
    // The flags depend on the product, so they are rebuilt together with the names.
    addHabitatNodeFlag();
}

void ProductFeedPanel::addHabitatNodeFlag() {
    if (!namePlate) return;
    const float s = UiMetrics::scale();
    // The old flags go first; otherwise each page turn would stack another set on the plate.
    if (engine::Node* old = namePlate->getChildByName("nodeHabitatFlag"))
        old->removeFromParentAndCleanup(true);
    engine::Node* flags = loadHabitatFlagWithScale(product(), 70 * s);
    if (!flags) return;
    flags->setName("nodeHabitatFlag");
    // Without a food icon the flags keep the scale they were made with.
    if (foodIcon) flags->setScale(foodIcon->getScale());
    // The plate sprite is the first child because it was added first and the labels lie at a
    // higher order. Its width gives the right edge that the flags are aligned to.
    const engine::Node* plate = namePlate->getChildren().empty() ? nullptr : namePlate->getChildren().front();
    const float half = plate ? scaledSize(plate).width / 2 : 0;
    flags->setPosition(half - 15 * s - scaledSize(flags).width / 2, -5 * s);
    namePlate->addChild(flags, 1);
}

void ProductFeedPanel::loadNextPrivious() {
    Habitat* home = habitat();
    // An empty habitat gets no page row, which is why nextPriviousCallBack tests pageRow before it
    // changes the dots.
    if (!home || home->dragonList.empty()) return;
    const float s = UiMetrics::scale();
    pageRow = engine::Node::create();
    pageRow->setName("nodePageRow");
    pageRow->setPosition(getContentSize().width / 2, 30 * s);
    addChild(pageRow, 2);
    const size_t n = home->dragonList.size();
    float dotWidth = 0;
    std::vector<engine::Sprite*> dots;
    for (size_t i = 0; i < n; ++i) {
        auto* dot = engine::Sprite::create(kFolder + (static_cast<int>(i) == slotIndex
                                                          ? "feed-dot-selected.png"
                                                          : "feed-dot-not-selected.png"));
        // The number in the name lets nextPriviousCallBack find the dot of a slot later.
        dot->setName("imgDotImage-" + std::to_string(i));
        dot->setScale(s);
        dots.push_back(dot);
        // The gap is counted for every dot but the first: three dots 10 wide at s = 1 give 30 + 6
        // = 36.
        dotWidth += scaledSize(dot).width + (i ? 3 * s : 0);
    }
    // Starting at minus half the width centres the row. For the width of 36 above, x starts at -18
    // and the centres fall at -13, 0 and 13.
    float x = -dotWidth / 2;
    for (engine::Sprite* dot : dots) {
        const float w = scaledSize(dot).width;
        dot->setPosition(x + w / 2, 0);
        x += w + 3 * s;
        pageRow->addChild(dot);
    }
    // The arrows are spaced by the dots' width plus 80s, so they move apart as the habitat holds
    // more dragons.
    pageRow->addChild(
        makePagingMenu(kFolder + "btn-privious.png", kFolder + "btn-next.png", dotWidth + 80 * s), 1);
}

void ProductFeedPanel::loadOtherButton() {
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    // The tag, not the place in the row, decides what a press does in otherButtonCallBack, so the
    // entries can be reordered without changing their actions.
    const struct {
        const char* image;
        const char* name;
        int tag;
    } buttons[] = {{"Images/Button/btn-settings.png", "settings", 1},
                   {"Images/Button/btn-breed-start.png", "breed", 2},
                   {"Images/Button/btn-sell.png", "sell", 4},
                   {"Images/Button/btn-move.png", "move", 3}};
    auto* menu = engine::Menu::create();
    menu->setName("menuActions");
    for (const auto& b : buttons) {
        engine::MenuItemSprite* item = createButton(b.image);
        item->setName(b.name);
        item->setTag(b.tag);
        // Scaled before the menu aligns its items, so that the spacing is made for the final
        // widths.
        if (item->getContentSize().width > 0) item->setScale(40 * s / item->getContentSize().width);
        item->setCallback([this](engine::Ref* sender) { otherButtonCallBack(sender); });
        menu->addChild(item);
    }
    menu->alignItemsHorizontallyWithPadding(2 * s);
    menu->setPosition(safe.origin.x + 100 * s, 30 * s);
    addChild(menu, 2);
}

void ProductFeedPanel::aimAtFeedButton(engine::Vec2& start, engine::Vec2& target) {
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    // Converts from menu coordinates to those of the panel and aims 5s below the button's top
    // edge. With the panel 640 high, the button at y = -280 and 70 high, and s = 1, y is 320 - 280
    // + 35 - 5 = 70.
    target = engine::Vec2(size.width / 2, size.height / 2) + feedButton->getPosition() +
             engine::Vec2(0, scaledSize(feedButton).height / 2 - 5 * s);
    // The arrow starts 40 above its target and so points down at the button.
    start = target + engine::Vec2(0, 40);
    tutorialArrow->runAction(engine::RotateTo::create(0.35f, 0));
}

void ProductFeedPanel::feedCallBack(engine::Ref*) {
    // A refused feed stops here, before any animation or change of the bar.
    if (!startFeed()) return;
    if (actor) actor->startAnimation(4);
    // Read after startFeed. A remainder of 3 moves the bar to 75, while a remainder of 0 means the
    // level is complete and takes the other branch.
    if (owned() && owned()->my_level % 4 != 0) {
        if (progressBar) {
            // Stops a movement still under way, so that two quick feeds do not pull the bar to
            // different ends.
            progressBar->stopAllActions();
            progressBar->runAction(
                engine::ProgressTo::create(0.3f, static_cast<float>(owned()->my_level % 4 * 25)));
        }
    } else {
        infoForLevelUpdate();
    }
    finishFeed();
}

// Brings everything that depends on the level up to date. It is called after the level has been
// raised, by a fourth feed or by a purchase, and does not raise it itself.
void ProductFeedPanel::infoForLevelUpdate() {
    updateFeedButton();
    const DBProduct* kind = product();
    const int L = level();
    const int n = DBMyProduct::numberOfProductForLevel(L);
    // The first goal is given "product,level" and the second "count,level". Product 12 at level 4
    // sends "12,4", and a count of 3 sends "3,4".
    Goal::checkGoalCompletion(41, std::to_string(kind ? kind->productid : 0) + "," + std::to_string(L), 1);
    Goal::checkGoalCompletion(42, std::to_string(n) + "," + std::to_string(L), 1);
    updateFighterSkill();
    // The level and the rows below are asked for again, since updateFighterSkill may just have
    // reloaded the objects.
    if (levelLabel) levelLabel->setString("Lvl " + std::to_string(level()));
    if (coinLabel) {
        const ProductHabitat* node = dragonNode();
        coinLabel->setString(std::to_string(node ? node->getCollectCoinAmount() : 0) + "/" +
                             (product() ? product()->coinTime : ""));
    }
    if (progressBar) {
        progressBar->stopAllActions();
        // The callback works on this bar and not on the member, which points to another bar if
        // loadProductInfo rebuilds the block before the action ends.
        engine::ProgressTimer* bar = progressBar;
        progressBar->runAction(
            engine::Sequence::create({engine::ProgressTo::create(0.3f, 100),
                                      engine::CallFunc::create([bar] { bar->setPercentage(0); })}));
    }
    // At levels 4 and 7 the dragon grows. Feeding and closing are blocked while the effect plays,
    // because its callback uses this panel to load the new figure; the same callback then frees
    // both buttons.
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
    if (L == 4 && tutorialPending()) loadTutorial();
}

void ProductFeedPanel::updateFighterSkill() {
    DBMyFighter* f = fighter();
    const DBFighterAttributes* attrs = attributes();
    // Both rows are needed: the attributes list the powers with their levels, and the fighter row
    // stores the outcome.
    if (!f || !attrs) return;
    // The fighter's powers of its new level.
    db::runStep([&] {
        f->powers = powersForLevel(attrs->powers, level());
        f->updateDatabase();
    });
    // Follows the write, so that the reload finds the new powers stored.
    if (GameApplication* a = app()) a->reloadObjects();
}

// Only asks. The price is checked and shown here, but nothing is bought until the alert is
// answered and updateLevelBucks runs.
void ProductFeedPanel::feedCallBackBucks(engine::Ref*) {
    if (!feedReady || tutorialPending()) return;
    const int gems = ProductHabitat::feedBucksValue(owned(), product());
    if (!DBResources::isResourcesAvailable("2," + std::to_string(gems), true)) return;
    const auto gemRow = DBResources::resourceForType(2);
    const DBProduct* kind = product();
    AlertView* alert = AlertView::create("Update Level?",
                                         "Do want to update " + (kind ? kind->name : "") + " to level " +
                                             std::to_string(level() + 1) + " for " + std::to_string(gems) +
                                             " " + (gemRow ? gemRow->resource_name : "") + "?",
                                         this);
    alert->addButtonWithTitle("Later");
    // The second button, so its index is 1; alertViewCallBack buys on that index. Changing the
    // order of the buttons would change what is bought.
    alert->addButtonWithTitle("Update");
    alert->alertTag = kLevelAlertTag;
    alert->show();
}

void ProductFeedPanel::updateLevelBucks() {
    ProductHabitat* node = dragonNode();
    if (!node) return;
    // Blocks another purchase request until resetFoodActionDone runs 0.2 s later. Set only after
    // the node test, so that an early return does not leave the button blocked.
    feedReady = false;
    // The bought level and the powers it unlocks are stored together.
    db::runStep([&] {
        node->updateLevelBucks();
        infoForLevelUpdate();
    });
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::CallFunc::create([this] { resetFoodActionDone(); })}));
}

void ProductFeedPanel::nextPriviousCallBack(engine::Ref* sender) {
    // A negative result means there is no page to turn to, and the shown dragon stays.
    const int k = pageTo(sender);
    if (k < 0) return;
    if (pageRow) {
        // Must run before slotIndex changes, since the old value names the dot to be switched off.
        if (auto* old = dynamic_cast<engine::Sprite*>(
                pageRow->getChildByName("imgDotImage-" + std::to_string(slotIndex))))
            old->setTexture(kFolder + "feed-dot-not-selected.png");
        if (auto* now =
                dynamic_cast<engine::Sprite*>(pageRow->getChildByName("imgDotImage-" + std::to_string(k))))
            now->setTexture(kFolder + "feed-dot-selected.png");
    }
    initAllData();
    // Set after initAllData, which looks the slot up itself; the slot chosen by paging has the
    // last word.
    slotIndex = k;
    loadProduct();
    loadProductInfo();
    updateProductName();
    updateFeedButton();
}

// Shows the newly selected dragon like a page turn does, but takes the slot from the selection and
// leaves the dots as they are.
void ProductFeedPanel::loadNewProductHabitat() {
    initAllData();
    loadProduct();
    loadProductInfo();
    updateProductName();
    updateFeedButton();
}

void ProductFeedPanel::otherButtonCallBack(engine::Ref* sender) {
    // While a tutorial step is open none of these actions may start, as several of them close the
    // panel.
    if (tutorialPending()) return;
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
        case 2:
            setCrossBreedComponent();
            break;
        case 3:
            setMoveComponent();
            break;
        case 4:
            setSellComponent();
            break;
        case 5:
            setInfoComponent();
            break;
        default:
            break;
    }
}

void ProductFeedPanel::setInfoComponent() {
    GameApplication* a = app();
    if (!a || !a->currentHud) return;
    // Must be written before create, because InfoPanel::init reads the dragon's index from it. The
    // HUD gets the window only if create succeeds.
    a->infoSelection = {dragonIndex};
    if (InfoPanel* info = InfoPanel::create(1)) a->currentHud->addChild(info, 10);
}

void ProductFeedPanel::setCrossBreedComponent() {
    GameApplication* a = app();
    if (!a) return;
    // Level 4 is the first that may breed; below it an alert is shown and the panel stays open.
    if (level() < 4) {
        const std::string theme = !a->themeWord.empty() ? a->themeWord : "Dragon";
        const DBMyFighter* f = fighter();
        AlertView* alert = AlertView::create(
            "Can't Breed???",
            "For Breed you need level 4 " + theme + ".Update " + (f ? f->fighter_name : "") + " to level 4.",
            this);
        alert->addButtonWithTitle("NO");
        alert->addButtonWithTitle("YES");
        alert->alertTag = kBreedAlertTag;
        alert->show();
        return;
    }
    // Takes the first lab without an active breed, which a negative index tells. If all labs are
    // busy, the method returns before anything is closed or preselected.
    BreedLab* idle = nullptr;
    for (Objects* object : a->breedLabObjects)
        if (auto* lab = dynamic_cast<BreedLab*>(object); lab && lab->getActiveBreedIndex() < 0) {
            idle = lab;
            break;
        }
    if (!idle) return;
    // Taken before the panel is removed, while the selection it depends on is still in place.
    const int rowId = owned() ? owned()->my_productid : 0;
    if (Habitat* home = habitat()) home->resetHighLightSelf();
    // Removal may drop the last reference, so the panel holds itself until the method ends. The
    // autorelease below balances this.
    retain();
    removeFromParentAndCleanup(true);
    // The choice is stored before panel 108 is opened, so that it is in place when that panel
    // loads.
    a->breedPreselected = true;
    a->breedPreselectedRowId = rowId;
    idle->setSelectedObjectSelf();
    if (a->currentHud) a->currentHud->loadStorePanel(108);
    autorelease();
}

void ProductFeedPanel::setMoveComponent() {
    // The panel closes only if the move has really started; otherwise the player stays with the
    // dragon.
    if (DragonMoveSell::startMove(dragonIndex, habitatIndex, this)) {
        retain();
        removeFromParentAndCleanup(true);
        autorelease();
    }
}

void ProductFeedPanel::alertViewCallBack(int alertTag, int buttonIndex) {
    // An answer can remove the panel through the callback below, yet the method goes on to use it.
    // The reference keeps it alive until the end.
    retain();
    // Move and sell alerts get the first chance. Only an alert not handled there, with the level
    // tag and the "Update" button, leads to a purchase; "Later" has index 0 and does nothing.
    if (!DragonMoveSell::answer(alertTag, buttonIndex, dragonIndex, habitatIndex,
                                [this] { removeFromParentAndCleanup(true); }) &&
        alertTag == kLevelAlertTag && buttonIndex == 1)
        updateLevelBucks();
    autorelease();
}

void ProductFeedPanel::crossCallBack(engine::Ref* sender) {
    closeOriginPanel<ProductFeedPanel>(kOriginId, sender);
}

void ProductFeedPanel::removeFromParentAndCleanup(bool cleanup) {
    // The bar is put back and the closing logged once, even if removal is called again. Without a
    // parent there is nothing on screen to undo.
    if (!removed_ && getParent()) {
        removed_ = true;
        if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->setLocalZOrder(0);
        engine::log("%s: closed", kName);
    }
    StorePanel::removeFromParentAndCleanup(cleanup);
    // Runs on every call, not just the first, so no purchase origin outlives the panel.
    clearPurchaseOrigin();
}
