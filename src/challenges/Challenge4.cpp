/*
 * Lists the components of a challenge as cells, each with its reward dragon and a button picture
 * that follows the component's status. A tap on a component in progress plays a video when it has
 * a single task and otherwise opens the panel of its tasks; a tap on a won one grants the reward.
 * Two answers arrive later and find their component through members set at the tap: videoComponent
 * for a watched video and pendingComponent for the question about full nurseries. Ways out run
 * through close(), which stops the countdown and frees the open panel slot before removal.
 */
#include "challenges/Challenge4.h"

#include <cstdlib>
#include <string>

#include "challenges/Challenge.h"
#include "challenges/Challenge4UnitPanel.h"
#include "challenges/ChallengePanelParts.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "skeleton/skeleton.h"
#include "ui/ScrollableButton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

constexpr int kPanelId = 203;
constexpr char kCountdownKey[] = "updateTimeLeft";

GameApplication* app() {
    return GameApplication::sharedApplication();
}

}  // namespace

Challenge4::~Challenge4() {
    ChallengePanelParts::forgetPanel(this);
}

Challenge4* Challenge4::create(Challenge* challenge) {
    return engine::createWith<Challenge4>(challenge);
}

bool Challenge4::init(Challenge* owner) {
    if (!owner || !StorePanel::initWithSmallWindow()) return false;
    setName("Challenge4");
    challenge = owner;
    ChallengePanelParts::watchPanel(this, owner, kPanelId);
    const float s = UiMetrics::scale();
    loadBackGroundColor();
    loadSmallBackground(challenge->imageOf("bg-challenge-component.png"));
    loadCrossButton();
    crossButton->setName("btnChallengeClose");
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    // Menu items are placed from the window's centre.
    const engine::Size box = ChallengePanelParts::scaledSize(background);
    const engine::Size cross = ChallengePanelParts::scaledSize(crossButton);
    // The offsets count from the middle of the box, so the cross ends 12 scaled units inside the
    // right edge and 50 below the top.
    crossButton->setPosition(box.width / 2 - 12 * s - cross.width / 2,
                             box.height / 2 - 50 * s - cross.height / 2);
    loadTableView();
    loadTimeInfo();
    return true;
}

void Challenge4::loadTableView() {
    tableView =
        ChallengePanelParts::addOfferTable(this, this, this, "taskSetTable", "taskSetCells", 187.5f + 75);
}

void Challenge4::loadTimeInfo() {
    // A challenge bound to the player's levels has no end to count down to.
    if (!challenge->countdownRunning) return;
    countdownLabel = ChallengePanelParts::addOfferCountdown(this, challenge->secondsLeft);
    schedule([this](float dt) { updateTimeLeft(dt); }, 1.0f, kCountdownKey);
}

void Challenge4::updateTimeLeft(float) {
    if (countdownLabel) countdownLabel->setString(ChallengePanelParts::offerEndsText(challenge->secondsLeft));
    // Zero seconds still counts as running; the panel closes at the first tick that finds a
    // negative value.
    if (challenge->secondsLeft < 0) close();
}

engine::Size Challenge4::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size Challenge4::cellSizeForTable(engine::TableView*) {
    return ChallengePanelParts::offerCellSize();
}

ssize_t Challenge4::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(challenge->components.size());
}

engine::TableViewCell* Challenge4::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // Reused cells keep their old children, which would otherwise show through under the new set.
    cell->removeAllChildrenWithCleanup(true);
    const engine::Size cellSize = cellSizeForTable(table);
    cell->setContentSize(cellSize);
    const int i = static_cast<int>(idx);
    const float s = UiMetrics::scale();
    // Three backgrounds take turns: indexes 0, 1 and 2 use pictures 1, 2 and 3, and index 3 starts
    // again at 1.
    ScrollableButton* button = StorePanel::createScrollableButton(
        challenge->imageOf("bg-component-cell-" + std::to_string(i % 3 + 1) + ".png"));
    button->setName("btnTaskSet-" + std::to_string(i));
    button->setTag(i);
    button->setPosition(cellSize.width / 2, cellSize.height / 2);
    button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    cell->addChild(button);
    std::shared_ptr<DBProduct> product = ChallengePanelParts::rewardProduct(challenge, i);
    ChallengePanelParts::addOfferDragon(button, product.get(), "taskSetDragon", "lblTaskSetName");

    const int status = challenge->getComponentStatus(i);
    // A component of status 4 shows its dragon without a state picture. Of the rest, 1 is in
    // progress and 2 has a reward to take; other values keep the "Finish" picture set below.
    if (status == 4) return cell;
    const std::vector<int> tasks = challenge->getUnitIndexForComponent(i);
    std::string picture = "btn-finish.png";
    std::string caption = "Finish";
    // The task list holds indexes into challenge->units, not units. A single task shows its video
    // progress, kept as text in ext3: "2" with a unit_value of 5 reads "2/5". Any other number of
    // tasks reads "Play".
    if (status == 1 && tasks.size() == 1) {
        const DBChallengeUnit& task = *challenge->units[static_cast<size_t>(tasks.front())];
        picture = "btn-watch-ads.png";
        caption = std::to_string(db::leadingInt(task.ext3)) + "/" + std::to_string(task.unit_value);
    } else if (status == 1) {
        picture = "btn-play.png";
        caption = "Play";
    } else if (status == 2) {
        picture = "btn-free.png";
        caption = "Free";
    }
    auto* state = engine::Sprite::create(challenge->imageOf(picture));
    state->setName("imgTaskSetState");
    state->setScale(s);
    state->setPosition(cellSize.width / 2, 55 * s);
    cell->addChild(state, 3);
    const engine::Size own = state->getContentSize();
    engine::Label* label = ChallengePanelParts::boxLabel(caption, 20, own);
    label->setName("lblTaskSetState");
    label->setPosition(own.width / 2, own.height / 2);
    if (picture == "btn-watch-ads.png") label->setPosition(own.width / 2 + 10, own.height / 2 - 2.5f);
    state->addChild(label);
    return cell;
}

void Challenge4::buttonClicked(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int i = node->getTag();
    const int status = challenge->getComponentStatus(i);
    GameApplication* a = app();
    if (status == 2) {
        // An index of -1 means that no nursery can take the dragon. The component is then
        // remembered and the player asked, and alertViewCallBack finishes the grant; the panel
        // stays open meanwhile.
        if (Nursery::getNurseryIndex() != -1) {
            ChallengePanelParts::closeThenGrant(
                this, [this] { close(); }, challenge, i, false);
            return;
        }
        pendingComponent = i;
        std::shared_ptr<DBProduct> product = ChallengePanelParts::rewardProduct(challenge, i);
        ChallengePanelParts::askNurseryFull(this, product ? product->name : "");
        return;
    }
    if (status != 1) return;
    if (challenge->getUnitIndexForComponent(i).size() != 1) {
        Challenge* owner = challenge;
        // close() may drop the last reference, so the panel holds itself until the new one is
        // added. The owner is copied beforehand because the unit panel is made after the close.
        retain();
        close();
        if (a && a->currentHud)
            if (Challenge4UnitPanel* panel = Challenge4UnitPanel::create(owner, i))
                a->currentHud->addChild(panel, 1);
        release();
        return;
    }
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    if (ads->isVideoAdsAvailable()) {
        // Set before the video starts, since the callback knows the component only by this member.
        videoComponent = i;
        ads->placementTag = "Challenge4_Units";
        ads->showVideoAds(this);
    } else {
        ChallengePanelParts::showNotice("Video is not available right now.");
    }
}

void Challenge4::alertViewCallBack(int alertTag, int buttonIndex) {
    // Only button 1 of the full-nursery question goes on to the grant; any other answer leaves the
    // reward to be taken later.
    if (alertTag != ChallengePanelParts::kNurseryFullTag || buttonIndex != 1) return;
    ChallengePanelParts::closeThenGrant(
        this, [this] { close(); }, challenge, pendingComponent, true);
}

// Counts one video for the component's single task. With ext3 "2" and a unit_value of 3 the text
// becomes "3" and the task is marked done in the same step; the cell is redrawn afterwards so that
// it shows the stored state.
void Challenge4::provideContentForViewAdd(std::string) {
    const std::vector<int> tasks = challenge->getUnitIndexForComponent(videoComponent);
    if (tasks.size() != 1) return;
    DBChallengeUnit& task = *challenge->units[static_cast<size_t>(tasks.front())];
    const int progress = db::leadingInt(task.ext3) + 1;
    // A video counted towards the task.
    db::runStep([&] {
        task.ext3 = std::to_string(progress);
        if (progress == task.unit_value) task.unit_status = 1;
        task.updateDatabase(task.unit_id);
    });
    if (tableView) tableView->updateCellAtIndex(videoComponent);
}

// Removal stands last because it can destroy the panel, while the two calls before it still need
// it. Callers that go on using the panel must retain it first.
void Challenge4::close() {
    unschedule(kCountdownKey);
    ChallengePanelParts::leaveOpenPanelSlot(this);
    removeFromParentAndCleanup(true);
}

void Challenge4::crossCallBack(engine::Ref*) {
    close();
    if (GameApplication* a = app())
        if (a->currentHud) a->currentHud->resetScoreBar();
}
