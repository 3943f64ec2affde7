/*
 * Builds a panel that lists the tasks of one challenge component beside its reward dragon, and
 * reacts to taps on them. init settles the component's task indexes and product first, then
 * loadUnitView makes a label, a menu and a done mark per row, kept under the same row number as
 * the button tags. A video or a skip credits the challenge, after which setPlayDone rereads the
 * task and showCollectWhenReady checks the component's status. Go can instead remove the panel and
 * lead to an island object or a store panel, and collecting hands the close and the grant on
 * together.
 */
#include "challenges/Challenge4UnitPanel.h"

#include <cstdlib>
#include <string>

#include "challenges/Challenge.h"
#include "challenges/ChallengePanelParts.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/Transaction.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

constexpr int kPanelId = 204;
const engine::Color3B kTaskBrown{151, 54, 34};

GameApplication* app() {
    return GameApplication::sharedApplication();
}

engine::Label* taskLabel(const std::string& text, float size) {
    engine::Label* label = StorePanel::createLabelForGoal(text, size);
    label->enableBold();
    label->setColor(kTaskBrown);
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    return label;
}

// Focuses and selects an island object of a list; false when the list is empty.
bool goTo(const std::vector<Objects*>& list, bool random) {
    if (list.empty()) return false;
    // The empty check above keeps the modulo from dividing by zero. With 4 objects the remainder
    // is 0 to 3, so the index stays in the list; without random the first object is taken.
    const size_t at = random ? engine::arc4random() % static_cast<uint32_t>(list.size()) : 0;
    Objects* object = list[at];
    if (!object) return false;
    object->setFocus(true);
    object->setObjectSelected();
    return true;
}

}  // namespace

// Undoes the watchPanel call made in init, so the record kept there does not outlive the panel.
Challenge4UnitPanel::~Challenge4UnitPanel() {
    ChallengePanelParts::forgetPanel(this);
}

Challenge4UnitPanel* Challenge4UnitPanel::create(Challenge* challenge, int component) {
    return engine::createWith<Challenge4UnitPanel>(challenge, component);
}

// A null owner fails before anything is built. The order matters: challenge, component, offset,
// tasks and product must be set before the load calls at the end, because those read the fields
// instead of taking arguments.
bool Challenge4UnitPanel::init(Challenge* owner, int shown) {
    if (!owner || !StorePanel::init()) return false;
    setName("Challenge4UnitPanel");
    challenge = owner;
    ChallengePanelParts::watchPanel(this, owner, kPanelId);
    component = shown;
    const float s = UiMetrics::scale();
    offset = engine::Vec2(100 * s, -50 * s);
    // These are indexes into challenge->units, not the tasks themselves. If they are 5, 6 and 7,
    // row 1 of the panel shows units[6].
    tasks = challenge->getUnitIndexForComponent(component);
    product = ChallengePanelParts::rewardProduct(challenge, component);
    loadBackGround(challenge->imageOf("bg-challenge-unit-panel.png"));
    loadCrossButton();
    crossButton->setName("btnChallengeClose");
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    const engine::Size win = UiMetrics::winSize();
    topBar = engine::Sprite::create(challenge->imageOf("bg-unit-top-bar.png"));
    topBar->setScale(s);
    topBar->setPosition(win.width / 2, win.height - ChallengePanelParts::scaledSize(topBar).height / 2);
    addChild(topBar, 1);
    loadTitle(ChallengePanelParts::dragonName(product.get()));
    loadUnitView();
    loadProductView();
    return true;
}

void Challenge4UnitPanel::loadUnitView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* list = engine::Sprite::create(challenge->imageOf("bg-unit-list.png"));
    list->setName("imgTaskList");
    list->setScale(s);
    const engine::Size listSize = ChallengePanelParts::scaledSize(list);
    list->setPosition(engine::Vec2(win.width / 2 - 15 * s - listSize.width / 2, win.height / 2) + offset);
    addChild(list, 2);
    // The three row arrays hold kRows entries, so the loop must not run past that. Seven tasks
    // give 5 rows; three tasks give 3 and leave the last entries null, which setPlayDone checks
    // for.
    const size_t rows = std::min<size_t>(tasks.size(), kRows);
    for (size_t r = 0; r < rows; ++r) {
        const DBChallengeUnit& task = *challenge->units[static_cast<size_t>(tasks[r])];
        const int kind = task.unit_resource;
        auto* cell = engine::Sprite::create(challenge->imageOf("bg-unit-cell.png"));
        cell->setName("imgTaskRow-" + std::to_string(r));
        cell->setScale(s);
        const engine::Size cellSize = ChallengePanelParts::scaledSize(cell);
        const float step = cellSize.height + 20 * s;
        // Row 0 sits one step above the list's centre, row 1 on it and row 2 one step below, a
        // step being the cell's height plus a gap of 20 scaled units.
        const engine::Vec2 centre = list->getPosition() + engine::Vec2(0, (1 - static_cast<float>(r)) * step);
        cell->setPosition(centre);
        addChild(cell, 3);
        engine::Label* hint = taskLabel(Challenge::getHintsChallengeIndex(kind), 20 * s);
        hint->setName("lblTaskHint");
        hint->setDimensions(cellSize.width, 30 * s);
        hint->setPosition(centre.x, centre.y + cellSize.height / 2 - 20 * s);
        addChild(hint, 4);
        auto* collected = engine::Sprite::create(challenge->imageOf("bg-unit-collected.png"));
        collected->setScale(s);
        collected->setPosition(centre + engine::Vec2(-130 * s, -10 * s));
        addChild(collected, 4);
        engine::Label* progress = taskLabel("", 20 * s);
        progress->setName("lblTaskProgress-" + std::to_string(r));
        progress->setPosition(collected->getContentSize().width / 2, collected->getContentSize().height / 2);
        collected->addChild(progress);
        progressLabels[r] = progress;
        auto* icon = engine::Sprite::create(challenge->imageOf("unit-icon-" + std::to_string(kind) + ".png"));
        icon->setName("imgTaskIcon-" + std::to_string(r));
        icon->setScale(s);
        // Just below the hint's line: on the row's centre it would hide the hint's middle.
        icon->setPosition(centre + engine::Vec2(0, -15 * s));
        addChild(icon, 4);

        std::vector<engine::MenuItem*> items;
        // Kind 5 is the task done by watching a video: its button has its own image and no
        // caption, and the row gets no Skip button further down.
        auto* go = StorePanel::createButtonWithLabel(
            challenge->imageOf(kind == 5 ? "btn-unit-ads.png" : "btn-unit-play.png"), kind == 5 ? "" : "Go",
            20, 4);
        go->setName("btnTaskGo-" + std::to_string(r));
        go->setScale(s);
        // The tag is the row number, the one thing playCallBack and skipCallBack have to find the
        // task by.
        go->setTag(static_cast<int>(r));
        go->setCallback([this](engine::Ref* sender) { playCallBack(sender); });
        items.push_back(go);
        if (kind != 5) {
            auto* skip =
                StorePanel::createButtonWithLabel(challenge->imageOf("btn-unit-skip.png"), "Skip", 15, 4);
            skip->setName("btnTaskSkip-" + std::to_string(r));
            skip->setScale(s);
            skip->setTag(static_cast<int>(r));
            skip->setCallback([this](engine::Ref* sender) { skipCallBack(sender); });
            // The caption moves up by 10 and the cost below sits 10 under the centre, so that both
            // lines fit on one button.
            if (engine::Node* caption = skip->getChildByName("lblButtonTitle"))
                caption->setPositionY(caption->getPositionY() + 10);
            const engine::Size own = skip->getContentSize();
            // This number is fixed when the row is built. skipCallBack asks for the cost again on
            // the tap, and that later value is the one charged.
            engine::Label* cost = StorePanel::createLabelForGoal(
                std::to_string(challenge->getChallengeSkipCost(component, tasks[r])), 12);
            cost->setName("lblSkipCost");
            cost->enableBold();
            cost->setColor(engine::Color3B::WHITE);
            cost->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
            cost->setPosition(own.width / 2, own.height / 2 - 10);
            skip->addChild(cost, 1);
            std::shared_ptr<DBResources> gemRow = DBResources::resourceForType(2);
            auto* gem = engine::Sprite::create("Images/Resources/r-" +
                                               std::to_string(gemRow ? gemRow->resourceid : 2) + ".png");
            // Brings the gem to a width of 20 whatever the image's size: one 80 wide is scaled by
            // 0.25. The check avoids a division by zero for an image without width.
            if (gem->getContentSize().width > 0) gem->setScale(20 / gem->getContentSize().width);
            gem->setPosition(-10, cost->getContentSize().height / 2);
            cost->addChild(gem);
            items.push_back(skip);
        }
        auto* menu = engine::Menu::createWithArray(items);
        menu->setName("menuTask-" + std::to_string(r));
        menu->alignItemsHorizontallyWithPadding(5 * s);
        menu->setPosition(centre + engine::Vec2(130 * s, 0));
        addChild(menu, 5);
        buttonMenus[r] = menu;
        auto* done = engine::Sprite::create(challenge->imageOf("done.png"));
        done->setName("imgTaskDone-" + std::to_string(r));
        done->setScale(s);
        done->setPosition(centre + engine::Vec2(160 * s, 0));
        addChild(done, 5);
        doneMarks[r] = done;
        // Must come after the label, the menu and the done mark are stored in their arrays, as it
        // fills the first and shows one of the other two.
        setPlayDone(static_cast<int>(r));
    }
}

// Brings a row in line with its task's present state, and is called again after each credit. Rows
// that were not built are ignored, among them -1, the value of playRow before a first Go tap.
void Challenge4UnitPanel::setPlayDone(int r) {
    if (r < 0 || r >= kRows || static_cast<size_t>(r) >= tasks.size() ||
        !progressLabels[static_cast<size_t>(r)])
        return;
    const DBChallengeUnit& task = *challenge->units[static_cast<size_t>(tasks[static_cast<size_t>(r)])];
    // ext3 holds the progress as text and unit_value the goal, so "3" and 10 read "3/10".
    progressLabels[static_cast<size_t>(r)]->setString(task.ext3 + "/" + std::to_string(task.unit_value));
    // The done mark and the buttons share the right side of the row, so exactly one of them is
    // visible: status 1 shows the mark, any other value the buttons.
    doneMarks[static_cast<size_t>(r)]->setVisible(task.unit_status == 1);
    buttonMenus[static_cast<size_t>(r)]->setVisible(task.unit_status != 1);
}

// The dragon is a child of the background and is placed in that sprite's own unscaled size. The
// name, the button and its label are children of the panel and use scaled sizes. Mixing the two
// would shift them on screens where the scale is not 1.
void Challenge4UnitPanel::loadProductView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    // The remainder picks one of three images: component 0 gives 1, component 2 gives 3 and
    // component 3 gives 1 again.
    auto* back = engine::Sprite::create(
        challenge->imageOf("bg-component-cell-" + std::to_string(component % 3 + 1) + ".png"));
    back->setName("imgTaskReward");
    back->setScale(s);
    const engine::Size size = ChallengePanelParts::scaledSize(back);
    back->setPosition(engine::Vec2(win.width / 2 + 15 * s + size.width / 2, win.height / 2) + offset);
    addChild(back, 2);
    const engine::Size own = back->getContentSize();
    // Without a reward product the dragon is left out, but the rest of the view is still built.
    if (product) {
        SpineObject* dragon = SpineObject::create(SpineObject::getFileName(product.get(), 1),
                                                  static_cast<float>(std::atof(product->storeScale.c_str())));
        dragon->setName("taskRewardDragon");
        dragon->setPosition(own.width / 2, own.height / 2 - 80);
        if (dragon->skeleton) dragon->skeleton->update(0);
        dragon->startAnimation(1);
        back->addChild(dragon, 1);
    }
    engine::Label* name = ChallengePanelParts::boxLabel(ChallengePanelParts::dragonName(product.get()),
                                                        25 * s, engine::Size(size.width, 50 * s));
    name->setPosition(back->getPositionX(), back->getPositionY() + 150 * s);
    addChild(name, 3);
    auto* collect = StorePanel::createButton(challenge->imageOf("btn-free.png"));
    collect->setName("btnTaskCollect");
    collect->setScale(s);
    collect->setTag(0);
    collect->setCallback([this](engine::Ref* sender) { collectCallBack(sender); });
    collectMenu = engine::Menu::createWithItem(collect);
    // The item sits at the menu's origin, so the menu's position alone decides where the button
    // appears, and the label can reuse that position.
    collect->setPosition(engine::Vec2::ZERO);
    collectMenu->setPosition(back->getPositionX(), back->getPositionY() - size.height / 2 + 10 * s);
    addChild(collectMenu, 4);
    collectLabel = ChallengePanelParts::boxLabel("Free", 20 * s, ChallengePanelParts::scaledSize(collect));
    collectLabel->setName("lblTaskCollect");
    collectLabel->setPosition(collectMenu->getPosition());
    addChild(collectLabel, 5);
    // The button and its separate label are hidden together here and shown together by
    // showCollectWhenReady; changing just one would leave a bare button or a loose caption.
    collectMenu->setVisible(false);
    collectLabel->setVisible(false);
}

// Does nothing until the component's status is 2. It never hides the button again, so it can be
// called after every credit.
void Challenge4UnitPanel::showCollectWhenReady() {
    if (challenge->getComponentStatus(component) != 2) return;
    collectMenu->setVisible(true);
    collectLabel->setVisible(true);
}

// Turns the tapped row into a task kind and the kind into a destination. Kinds 1, 2, 4, 6 and 7
// choose a list of island objects and go on below the switch; 5 and 8 finish inside it, and an
// unknown kind leaves the panel as it is.
void Challenge4UnitPanel::playCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    GameApplication* a = app();
    if (!node || !a || node->getTag() < 0 || static_cast<size_t>(node->getTag()) >= tasks.size()) return;
    // Kept in a field because the video's callback brings a placement name and no row.
    playRow = node->getTag();
    const int kind =
        challenge->units[static_cast<size_t>(tasks[static_cast<size_t>(playRow)])]->unit_resource;
    const std::vector<Objects*>* list = nullptr;
    bool random = false;
    switch (kind) {
        case 1:
        case 2:
            list = &a->habitatObjects;
            random = true;
            break;
        case 4:
            list = &a->farmObjects;
            random = true;
            break;
        case 6:
            list = &a->nurseryObjects;
            break;
        case 7:
            list = &a->breedLabObjects;
            break;
        case 5: {
            VideoAdsManager* ads = VideoAdsManager::sharedManager();
            // The panel stays open here, since it is the delegate of the video and shows the new
            // progress afterwards.
            if (ads->isVideoAdsAvailable()) {
                ads->placementTag = "Challenge4_Units";
                ads->showVideoAds(this);
            } else {
                ChallengePanelParts::showNotice("Video is not available right now.");
            }
            return;
        }
        case 8: {
            GameHud* hud = a->currentHud;
            // Removal may drop the last reference to the panel, so it is held until the work after
            // it is finished. The panel goes first, then the selection, and only then is the store
            // panel loaded.
            retain();
            removeFromParentAndCleanup(true);
            Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
            if (hud) {
                hud->resetScoreBar();
                hud->loadStorePanel(103);
            }
            release();
            return;
        }
        default:
            return;
    }
    // With no object of the wanted sort on the island there is nowhere to go, so the panel stays
    // open.
    if (!list || list->empty()) return;
    // The copy is taken before the panel is removed, so goTo works on the list as it was at the
    // tap.
    const std::vector<Objects*> objects = *list;
    retain();
    removeFromParentAndCleanup(true);
    goTo(objects, random);
    release();
}

// Credits one unit of kind 5 through the challenge, then refreshes the row whose Go was tapped
// last.
void Challenge4UnitPanel::provideContentForViewAdd(std::string) {
    Challenge::addRewardValueIndex(5, nullptr, engine::Vec2(0, 0), 1);
    setPlayDone(playRow);
    showCollectWhenReady();
}

// Checks the tag, then stores the row and its current cost in fields, since skipChallenge4Unit
// takes no arguments and relies on both.
void Challenge4UnitPanel::skipCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() < 0 || static_cast<size_t>(node->getTag()) >= tasks.size()) return;
    skipRow = node->getTag();
    skipCost = challenge->getChallengeSkipCost(component, tasks[static_cast<size_t>(skipRow)]);
    skipChallenge4Unit();
}

void Challenge4UnitPanel::skipChallenge4Unit() {
    if (skipRow < 0 || static_cast<size_t>(skipRow) >= tasks.size()) return;
    // The price is written as resource type and amount, so a cost of 5 gems becomes "2,5". Too few
    // gems end in an alert, before any progress is credited.
    if (!DBResources::isResourcesAvailable("2," + std::to_string(skipCost), false)) {
        AlertView* alert =
            AlertView::create("Can't Skip!", "You do not have enough Gems to Skip this task.", this);
        alert->addButtonWithTitle("OK");
        alert->alertTag = kSkipAlertTag;
        alert->show();
        return;
    }
    const DBChallengeUnit& task = *challenge->units[static_cast<size_t>(tasks[static_cast<size_t>(skipRow)])];
    // The task's progress and the gems it costs are one step.
    const bool stored = db::runStep(
        [&] {
            // Only the missing part is credited: with a goal of 10 and "4" in ext3 that is 6,
            // which brings the task exactly to its goal.
            Challenge::addRewardValueIndex(task.unit_resource, nullptr, engine::Vec2(0, 0),
                                           task.unit_value - db::leadingInt(task.ext3));
            DBResources::addResource(2, -skipCost);
        },
        Challenge::reloadStoredRows);
    if (!stored) engine::log("Challenge4UnitPanel: the task skipped for %d gems was not stored", skipCost);
    // The row is reread whether or not the step was stored, so the panel shows what the task holds
    // now and not what the skip intended.
    setPlayDone(skipRow);
    showCollectWhenReady();
}

// The close is passed along as a function, so the helper decides when the panel goes in relation
// to the grant. Both the egg and the inventory path come through here.
void Challenge4UnitPanel::grant(bool toInventory) {
    ChallengePanelParts::closeThenGrant(
        this, [this] { removeFromParentAndCleanup(true); }, challenge, component, toInventory);
}

// An index of -1 means that no nursery can take the egg. The player is then asked, and the answer
// arrives in alertViewCallBack.
void Challenge4UnitPanel::collectCallBack(engine::Ref*) {
    if (Nursery::getNurseryIndex() != -1) {
        grant(false);
        return;
    }
    ChallengePanelParts::askNurseryFull(this, product ? product->name : "");
}

void Challenge4UnitPanel::alertViewCallBack(int alertTag, int buttonIndex) {
    // Button 1 of the full-nursery question accepts the inventory in place of an egg.
    if (alertTag == ChallengePanelParts::kNurseryFullTag && buttonIndex == 1)
        grant(true);
    else if (alertTag == 2 && buttonIndex == 1)
        skipChallenge4Unit();
}

// The panel is removed before highLightSelf runs, so it has already left the open-panel slot by
// then. The retain keeps it alive until this method is done.
void Challenge4UnitPanel::crossCallBack(engine::Ref*) {
    Challenge* owner = challenge;
    retain();
    removeFromParentAndCleanup(true);
    owner->highLightSelf();
    release();
}

// Every way of closing the panel passes through this override, which makes it the place to free
// the open-panel slot.
void Challenge4UnitPanel::removeFromParentAndCleanup(bool cleanup) {
    ChallengePanelParts::leaveOpenPanelSlot(this);
    // Must be read before the base call, which detaches the panel and clears its parent. A
    // repeated removal finds no parent and does not reset the score bar again.
    const bool shown = getParent() != nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
    GameApplication* a = app();
    if (shown && a && a->currentHud) a->currentHud->resetScoreBar();
}
