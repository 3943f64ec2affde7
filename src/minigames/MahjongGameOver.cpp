/*
 * Shows the result of a mahjong board, stores it and pays a gem for each star beyond the stored
 * best. init copies the figures from the open board and builds the popup, with a video button and
 * a cross when there are gems to win and a single button otherwise. The buttons and the finished
 * video all lead to crossCallBack, which stores row and gems together and then closes or lets gems
 * fly to the counter. claimed_ makes a successful claim happen once, and rewardMultiplier carries
 * the doubling from the video into it.
 */
#include "minigames/MahjongGameOver.h"

#include <algorithm>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "minigames/MahjongData.h"
#include "minigames/MahjongManager.h"
#include "minigames/MahjongPanel.h"
#include "ui/UiMetrics.h"

namespace {

// The same number selects the stored amount, the payment and the picture, here "r-2.png".
constexpr int kGemType = 2;
const char* const kCountKey = "showResourceValueIncremental";

std::string image(const char* file) {
    return GlobalConstants::MiniGameMahjongGameOverPath + file;
}

std::string gemImage() {
    return GlobalConstants::ResourcesPath + "r-" + std::to_string(kGemType) + ".png";
}

}  // namespace

MahjongGameOver* MahjongGameOver::create() {
    return engine::createWith<MahjongGameOver>();
}

bool MahjongGameOver::init() {
    if (!StorePanel::init()) return false;
    setName("MahjongGameOver");
    // The figures are taken once, here. level points to the board's own record, so the later
    // changes to its results row are made in that record.
    if (MahjongPanel* board = MahjongPanel::openBoard()) {
        level = board->mahjongData;
        stars = board->getStarValue();
        seconds = board->elapsedSeconds;
        pairs = board->matchedPairs;
    }
    if (!level) {
        engine::log("MahjongGameOver: no board is open, nothing to show");
        return false;
    }
    loadBackGround(image("bg-mahjong-game-over.png"));
    // Needs the stored stars from before this game, so it must run before upMahjongData raises
    // them. Stored 1 and now 3 gives 2 gems; stored 3 and now 2 gives 0. The load functions below
    // choose their layout by it.
    rewardGems = std::max(0, stars - level->myMahjong.star);
    rewardMultiplier = 1;
    loadScoreBar();
    loadGameOver();
    loadRewards();
    engine::log("MahjongGameOver: level %d, %d stars, %d gems", level->level, stars, rewardGems);
    return true;
}

void MahjongGameOver::loadScoreBar() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    // shownGems is what the counter displays and targetGems what it counts towards; they stay
    // equal until a reward is paid.
    shownGems = DBResources::amountOfResource(kGemType);
    targetGems = shownGems;
    gemNode = createResourceNode(kGemType);
    // The parts are found by name, and the cast gives null if the child is not a label, so later
    // uses of gemLabel test it.
    gemLabel = dynamic_cast<engine::Label*>(gemNode->getChildByName("lblAmountResource"));
    gemIcon = gemNode->getChildByName("imgResource");
    gemNode->setPosition(30 * s,
                         win.height - gemNode->getContentSize().height * gemNode->getScaleY() / 2 - 24 * s);
    addChild(gemNode, 1);
}

void MahjongGameOver::loadGameOver() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* frame = engine::Sprite::create(image("game-over-popup.png"));
    frame->setScale(s);
    // The frame sits higher when there are gems, which leaves room below it for the reward lines.
    frame->setPosition(win.width / 2, win.height / 2 + (rewardGems > 0 ? 110 : 60) * s);
    addChild(frame, 1);

    const int best = level->myMahjong.best_time;
    // A stored 0 means no time yet. The row is not updated at this point, so the better time is
    // worked out here: stored 95 with 80 now shows 80, stored 60 shows 60, and stored 0 shows 80.
    const int shownBest = (best != 0 && best <= seconds) ? best : seconds;
    auto* time = createLabelForGoal("Time :     " + MahjongManager::getClockTimeString(seconds), 26 * s);
    time->setName("lblGameOverTime");
    time->setDimensions(win.width, 100 * s);
    time->setColor(engine::Color3B::WHITE);
    time->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    time->setPosition(frame->getPositionX(), frame->getPositionY() - 30 * s);
    addChild(time, 2);
    auto* bestLabel =
        createLabelForGoal("Best :      " + MahjongManager::getClockTimeString(shownBest), 26 * s);
    bestLabel->setName("lblGameOverBest");
    bestLabel->setDimensions(win.width, 100 * s);
    bestLabel->setColor(engine::Color3B::WHITE);
    bestLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    bestLabel->setPosition(time->getPositionX(), time->getPositionY() - 40 * s);
    addChild(bestLabel, 2);

    const float frameHeight = frame->getContentSize().height * s;
    for (int i = 0; i < 3; ++i) {
        // The middle star is full size and the outer ones 0.8 of it; (i - 1) * 80 places them at
        // -80, 0 and 80 from the frame's centre.
        const float scale = i == 1 ? s : 0.8f * s;
        const engine::Vec2 at(frame->getPositionX() + static_cast<float>(i - 1) * 80 * s,
                              frame->getPositionY() + frameHeight / 2 + 5 * s);
        auto* back = engine::Sprite::create(image("bg-stars.png"));
        back->setScale(scale);
        back->setPosition(at);
        addChild(back, 2);
        auto* star = engine::Sprite::create(image("stars.png"));
        star->setName("imgGameOverStar" + std::to_string(i + 1));
        star->setScale(scale);
        star->setPosition(at);
        // All three stars are created and the unearned ones hidden, so each name can be found
        // whatever the result. With 2 stars the first two show.
        star->setVisible(i < stars);
        addChild(star, 3);
    }
}

void MahjongGameOver::loadRewards() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    // Without gems there is nothing to double, so one button both stores the result and closes.
    if (rewardGems <= 0) {
        actionButton = createButton(image("btn-completed.png"));
        actionButton->setName("btnGameOver");
        actionButton->setScale(s);
        actionButton->setCallback([this](engine::Ref* sender) { gameOverCallBack(sender); });
        buttonMenu = engine::Menu::create(actionButton);
        // The button sits at the menu's origin, so the menu's position is the one that counts;
        // actionCoinFlow takes its height from there.
        actionButton->setPosition(engine::Vec2::ZERO);
        buttonMenu->setPosition(win.width / 2, win.height / 2 - 210 * s);
        addChild(buttonMenu, 1);
        return;
    }
    auto* title = createLabelForGoal("Rewards", 30 * s);
    title->setDimensions(200 * s, 100 * s);
    title->setColor(engine::Color3B(255, 217, 50));
    title->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title->setPosition(win.width / 2, win.height / 2 - 40 * s);
    addChild(title, 2);
    auto* icon = engine::Sprite::create(gemImage());
    icon->setScale(s);
    icon->setPosition(win.width / 2 - 10 * s, win.height / 2 - 110 * s);
    addChild(icon, 2);
    auto* amount = createLabelForGoal("+" + std::to_string(rewardGems), 30 * s);
    amount->setName("lblGameOverReward");
    amount->setColor(engine::Color3B::WHITE);
    amount->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    amount->setPosition(icon->getPositionX() + 25 * s, icon->getPositionY() - 20 * s);
    addChild(amount, 2);

    actionButton = createButton(image("btn-game-over.png"));
    actionButton->setName("btnGameOverVideo");
    actionButton->setScale(s);
    actionButton->setCallback([this](engine::Ref* sender) { adsCallBack(sender); });
    buttonMenu = engine::Menu::create(actionButton);
    actionButton->setPosition(engine::Vec2::ZERO);
    buttonMenu->setPosition(win.width / 2, win.height / 2 - 240 * s);
    addChild(buttonMenu, 1);
    // Has to come before the next two lines, which rename the cross and replace its callback. It
    // gets the name of the plain button, so the button that claims without a video is called the
    // same in both layouts.
    loadCrossButton();
    crossButton->setName("btnGameOver");
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
}

// Merges one game into the level's results row: stars keep the maximum, the time keeps the
// minimum, the score is simply the latest. A row with 2 stars and 90 s, after a game of 1 star and
// 70 s, holds 2 stars and 70 s.
void MahjongGameOver::upMahjongData(MahjongData& data, int newStars, int time, int removedPairs) {
    DBMyMahjong& row = data.myMahjong;
    // Tests the old stars, so it must stay above the line that raises them; otherwise a first win
    // would never be noticed.
    if (row.star == 0 && newStars > 0) {
        if (MahjongManager* manager = MahjongManager::sharedManager()) manager->updateMahjongLevel();
    }
    row.score = removedPairs;
    row.star = std::max(row.star, newStars);
    if (row.best_time == 0 || time < row.best_time) row.best_time = time;
    row.count_completed += 1;
    // Comes last so that the row is written with all its new values.
    row.updateDatabase();
}

void MahjongGameOver::crossCallBack(engine::Ref*) {
    // Further taps, or a video that ends after the cross was pressed, stop here and pay nothing.
    if (claimed_) return;
    const int gems = rewardGems > 0 ? rewardGems * rewardMultiplier : 0;
    // Read before the gems are added, because the counter's target is worked out from it further
    // down.
    const int before = DBResources::amountOfResource(kGemType);
    if (!written_) {
        // The results row (with its new stars, and the level they open) and the stars' gems are
        // one step: a replay has no new stars to pay them again.
        const DBMyMahjong row = level->myMahjong;
        MahjongManager* manager = MahjongManager::sharedManager();
        // upMahjongData changes the row and the manager's level in memory, so both are remembered
        // to be put back if the step fails.
        const int mahjongLevel = manager ? manager->mahjongLevel : 0;
        const bool stored = db::runStep([&] {
            upMahjongData(*level, stars, seconds, pairs);
            if (gems > 0) DBResources::addResource(kGemType, gems);
        });
        if (!stored) {
            engine::log("MahjongGameOver: the results of level %d were not stored", row.levelid);
            // With the old stars back, a new attempt again sees a first win as first. claimed_ is
            // still false, so the buttons go on working, and the multiplier returns to 1, so a
            // plain tap then pays the single amount.
            level->myMahjong = row;
            if (manager) manager->mahjongLevel = mahjongLevel;
            rewardMultiplier = 1;
            return;
        }
        written_ = true;
    }
    claimed_ = true;
    if (rewardGems <= 0) {
        closeAll();
        return;
    }
    if (crossButton) crossButton->setVisible(false);
    if (actionButton) actionButton->setVisible(false);
    // With 10 gems before, 2 new stars and a doubling, the counter runs to 14.
    targetGems = before + gems;
    actionCoinFlow();
}

void MahjongGameOver::gameOverCallBack(engine::Ref* sender) {
    crossCallBack(sender);
}

// Pays nothing itself: the doubling and the claim happen in provideContentForViewAdd, and until
// then the cross can still claim the single reward.
void MahjongGameOver::adsCallBack(engine::Ref*) {
    if (claimed_) return;
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    if (!ads->isVideoAdsAvailable()) {
        MahjongManager::showVideoNotAvailable(this);
        return;
    }
    ads->placementTag = "Mahjong_Game_Over";
    ads->showVideoAds(this);
}

void MahjongGameOver::provideContentForViewAdd(std::string) {
    if (claimed_) return;
    // Set before the call because crossCallBack multiplies by it; that function ignores its
    // sender, so null will do.
    rewardMultiplier = 2;
    crossCallBack(nullptr);
}

void MahjongGameOver::actionCoinFlow() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const float y = (buttonMenu ? buttonMenu->getPositionY() : win.height / 2) + 150 * s;
    for (engine::Sprite* gem : coinExplosion(win.width / 2, y))
        addChild(gem, 10);
    // A gem needs at most 0.2 + 0.5 + 1.0 + 0.01 = 1.71 s to land, so 2.5 s leaves the counter
    // time to run on before the popup goes.
    scheduleOnce([this](float) { closeAll(); }, 2.5f, "closeGameOver");
}

// Builds ten gems scattered around the given point, each with its flight to the counter. They are
// not added to the popup here; the caller does that.
std::vector<engine::Sprite*> MahjongGameOver::coinExplosion(float x, float y) {
    const float s = UiMetrics::scale();
    std::vector<engine::Sprite*> gems;
    const engine::Vec2 counter = gemNode ? gemNode->getPosition() : engine::Vec2::ZERO;
    for (int i = 0; i < 10; ++i) {
        auto* gem = engine::Sprite::create(gemImage());
        gem->setName("imgFlyingGem");
        gem->setPosition(x + GameApplication::randomFloatBetween(-60 * s, 60 * s),
                         y + static_cast<float>(GameApplication::randomIntBetween(-10, 100)));
        gem->setTag(1111 + i);
        // Starts at no size and fully transparent, since the first action grows it and fades it
        // in.
        gem->setScale(0);
        gem->setOpacity(0);
        const engine::Vec2 to(counter.x + static_cast<float>(GameApplication::randomIntBetween(-20, 20)),
                              counter.y + static_cast<float>(GameApplication::randomIntBetween(-50, -25)));
        // The count-up is called as each gem lands and reads shownGems at that moment, so a later
        // gem carries on from the number then displayed instead of starting over.
        gem->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.2f, 0.8f * s), engine::FadeIn::create(0.1f)),
            engine::DelayTime::create(GameApplication::randomFloatBetween(0.3f, 0.5f)),
            engine::EaseBackIn::create(
                engine::MoveTo::create(GameApplication::randomFloatBetween(0.8f, 1.0f), to)),
            engine::FadeOut::create(GameApplication::randomIntBetween(0, 1) == 0 ? 0.0f : 0.01f),
            engine::CallFunc::create(
                [this] { showResourceValueIncremental(kGemType, shownGems, targetGems); }),
            engine::RemoveSelf::create()));
        gems.push_back(gem);
    }
    return gems;
}

void MahjongGameOver::showResourceValueIncremental(int type, int from, int to) {
    // Equal amounts normally return without touching the label, so zero to zero is handled apart
    // to write the 0.
    if (from == 0 && to == 0) {
        if (gemLabel) gemLabel->setString(getStringFromValue(0));
        if (type == kGemType) shownGems = 0;
        return;
    }
    if (from == to) return;
    // Each step covers a quarter of what is left, so the count slows towards the end: 0 to 100
    // goes 25, 43, 57. Integer division gives 0 once fewer than 4 remain, and the minimum of 1 is
    // what lets it arrive; 10 to 14 goes 11, 12, 13, 14.
    if (from < to)
        from = std::min(to, from + std::max(1, (to - from) / 4));
    else
        from = std::max(to, from - std::max(1, (from - to) / 4));
    // Kept in step with the label so that a gem landing in mid-count continues from here.
    if (type == kGemType) shownGems = from;
    if (gemLabel) gemLabel->setString(getStringFromValue(from));
    // A new count replaces one still running; they all head for the same amount.
    scheduleOnce([this, type, from, to](float) { showResourceValueIncremental(type, from, to); }, 0.05f,
                 kCountKey);
}

// n is an amount to add, not a new total.
void MahjongGameOver::updateDatabase(int n) {
    DBResources::addResource(kGemType, n);
}

void MahjongGameOver::removeSelf() {
    closeAll();
}

void MahjongGameOver::closeAll() {
    // Ends the flight timer and any running count first, so that neither fires on a popup that is
    // being taken down.
    stopAllActions();
    unscheduleAllCallbacks();
    if (MahjongPanel* board = MahjongPanel::openBoard()) board->removeFromParentAndCleanup(true);
    // Leaving the parent may drop the last reference, so one is held until the manager is loaded;
    // release stays the last statement, as the object may be gone after it.
    retain();
    removeFromParentAndCleanup(true);
    MahjongManager::loadMahjongManager(MahjongManager::CallFromBoard);
    release();
}
