// The board's clock, star bar and hints.
#include <algorithm>
#include <map>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "minigames/MahjongData.h"
#include "minigames/MahjongManager.h"
#include "minigames/MahjongPanel.h"
#include "minigames/MahjongTile.h"
#include "ui/UiMetrics.h"

namespace {

// This key names the stored hint count. Under another string getIntegerForKey would find no saved
// number and fall back to its default.
const char* const kHintsKey = "KeyMahjongHintsCount";
const char* const kHintPulseKey = "hintsHighLight";
const char* const kClockKey = "updateTimeLeft";
const engine::Color3B kPulseColor(100, 100, 100);

// The argument is a bare file name. The folder comes from GlobalConstants, so moving the board's
// pictures means changing that constant alone.
std::string image(const char* file) {
    return GlobalConstants::MiniGameMahjongPath + file;
}

}  // namespace

// Must run before loadProgressBar, which measures timeBackground, hangs the bar on it and places
// the stars from its position. Calling it also starts the count again from zero.
void MahjongPanel::loadTimes() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    elapsedSeconds = 0;
    timeBackground = engine::Sprite::create(image("bg-time.png"));
    timeBackground->setName("bgTime");
    timeBackground->setScale(s);
    const engine::Size size = timeBackground->getContentSize() * s;
    timeBackground->setPosition(20 * s + size.width / 2, win.height - size.height / 2 - 100 * s);
    addChild(timeBackground, 1);

    timeLabel = createLabel(MahjongManager::getClockTimeString(0), 18 * s);
    timeLabel->setName("lblMahjongTime");
    timeLabel->setDimensions(size.width, size.height);
    timeLabel->setColor(engine::Color3B::WHITE);
    timeLabel->enableBold();
    timeLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    timeLabel->setPosition(timeBackground->getPositionX() - 15 * s, timeBackground->getPositionY() + 15 * s);
    addChild(timeLabel, 10);
    // One tick is one counted second: updateTimeLeft ignores the real time passed and adds 1, so
    // changing this interval would change the speed of the clock, the bar and the star limits
    // together.
    schedule([this](float dt) { updateTimeLeft(dt); }, 1.0f, kClockKey);
}

// Reads the star limits, so mahjongData must be set by now. The bar drains downwards while the
// three stars mark the heights at which its top edge reaches their limits.
void MahjongPanel::loadProgressBar() {
    const float s = UiMetrics::scale();
    progressBar = engine::ProgressTimer::create(engine::Sprite::create(image("mahjong-progress-bar.png")));
    progressBar->setName("proMahjongTime");
    progressBar->setType(engine::ProgressTimer::Type::Bar);
    // The change rate of (0, 1) lets the bar shrink in height but not in width, and the midpoint
    // at y = 0 holds its lower edge still, so time runs out from the top.
    progressBar->setBarChangeRate(engine::Vec2(0, 1));
    progressBar->setMidpoint(engine::Vec2(0.5f, 0));
    progressBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size frame = timeBackground->getContentSize();
    // The bar is a child of the background and inherits its scale. Its position is therefore in
    // unscaled picture units, while the stars below, added to the panel, need the frame height
    // multiplied by s.
    progressBar->setPosition(frame.width / 2, frame.height / 2);
    progressBar->setPercentage(100);
    timeBackground->addChild(progressBar);

    // The extra 1 keeps a sliver of bar while the last second for one star still counts, and
    // avoids a division by zero when timeOneStar is 0. With timeOneStar = 299 barTotal is 300, and
    // each second takes 1/300 of the bar.
    barTotal = static_cast<float>(mahjongData->timeOneStar) + 1;
    barStep = 1 / barTotal;
    const int limits[3] = {mahjongData->timeOneStar, mahjongData->timeTwoStars, mahjongData->timeThreeStars};
    const float shifts[3] = {-40, 50, 55};
    const float frameHeight = frame.height * s;
    const engine::Vec2 bottom(timeBackground->getPositionX(),
                              timeBackground->getPositionY() - frameHeight / 2);
    for (int i = 0; i < 3; ++i) {
        // A star stands where the bar's top will be at its limit. With barTotal 300 and a two-star
        // limit of 200, up is 100/300, a third of the frame height, and after 200 seconds the bar
        // is also at a third.
        const float up = (barTotal - static_cast<float>(limits[i])) / barTotal * frameHeight;
        const engine::Vec2 at(bottom.x + shifts[i] * s, bottom.y + up);
        auto* back = engine::Sprite::create(image("mahjong-star-bg.png"));
        back->setScale(s);
        back->setPosition(at);
        addChild(back, 2);
        // The empty star behind stays on the board. When a limit passes, updateTimeLeft hides just
        // this upper sprite, kept in starSprites with index 0 for one star and 2 for three.
        auto* star = engine::Sprite::create(image("mahjong-stars.png"));
        star->setName("imgMahjongStar" + std::to_string(i + 1));
        star->setScale(s);
        star->setPosition(at);
        addChild(star, 3);
        starSprites[static_cast<size_t>(i)] = star;
    }
}

// Counts the second first, then redraws everything from elapsedSeconds, so label, bar and stars
// agree within a tick.
void MahjongPanel::updateTimeLeft(float) {
    ++elapsedSeconds;
    if (timeLabel) timeLabel->setString(MahjongManager::getClockTimeString(elapsedSeconds));
    // With barTotal 300 and 150 seconds gone this gives 50 percent. The clock goes on after the
    // last star is lost, and the lower bound of 0 keeps the percentage from turning negative then.
    if (progressBar)
        progressBar->setPercentage(
            std::max(0.0f, (barTotal - static_cast<float>(elapsedSeconds)) * barStep * 100));
    // The comparison is strict, to match getStarValue: at exactly the limit the star is still
    // earned and still shown. Changing one of the two without the other would make the board show
    // a different result from the one counted.
    if (elapsedSeconds > mahjongData->timeThreeStars && starSprites[2]) starSprites[2]->setVisible(false);
    if (elapsedSeconds > mahjongData->timeTwoStars && starSprites[1]) starSprites[1]->setVisible(false);
    if (elapsedSeconds > mahjongData->timeOneStar && starSprites[0]) starSprites[0]->setVisible(false);
}

// Checks the shortest limit first, so the limits must rise from three stars to one. With limits
// 100, 200 and 299, second 200 gives 2 stars and second 201 gives 1. Without level data the result
// is 0.
int MahjongPanel::getStarValue() const {
    if (!mahjongData) return 0;
    if (elapsedSeconds <= mahjongData->timeThreeStars) return 3;
    if (elapsedSeconds <= mahjongData->timeTwoStars) return 2;
    if (elapsedSeconds <= mahjongData->timeOneStar) return 1;
    return 0;
}

void MahjongPanel::loadHints() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    hintsButton = createButton(image("btn-hints.png"));
    hintsButton->setName("btnHints");
    hintsButton->setScale(s);
    hintsButton->setTag(0);
    hintsButton->setCallback([this](engine::Ref* sender) { hintsCallBack(sender); });
    // Taken before any tint has run, because the pulse fades back to this colour and stopHintPulse
    // restores it. Reading it later could catch a half-faded shade.
    hintsButtonColor = hintsButton->getColor();
    auto* menu = engine::Menu::create(hintsButton);
    // The button sits at the menu's origin, so the menu's position alone decides where it stands
    // on the screen.
    hintsButton->setPosition(engine::Vec2::ZERO);
    const engine::Size size = hintsButton->getContentSize() * s;
    menu->setPosition(win.width - size.width / 2 - 50 * s, size.height + 20 * s);
    addChild(menu, 1);
}

// Starts a single wait of five seconds, after which hintsHighLight draws attention to the button.
// hintsCallBack arms it again on an accepted press.
void MahjongPanel::armHintPulse() {
    scheduleOnce([this](float dt) { hintsHighLight(dt); }, 5.0f, kHintPulseKey);
}

// Stopping a tint leaves the colour wherever the fade had got to, so it is put back by hand. A
// wait begun by armHintPulse is not cancelled here.
void MahjongPanel::stopHintPulse() {
    if (!hintsButton) return;
    hintsButton->stopAllActions();
    hintsButton->setColor(hintsButtonColor);
}

// Ends the pulse on the hinted pair through setActive, which also gives the tiles their proper
// colour. It calls into both tiles, so it must run before either of them is destroyed; clearing
// the pointers makes a second call harmless.
void MahjongPanel::forgetHint() {
    if (hintFirst) hintFirst->setActive();
    if (hintSecond) hintSecond->setActive();
    hintFirst = hintSecond = nullptr;
}

void MahjongPanel::hintsHighLight(float) {
    if (!hintsButton) return;
    // Without this a second call would leave two endless tints working on the same colour.
    hintsButton->stopAllActions();
    hintsButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::TintTo::create(0.7f, kPulseColor), engine::TintTo::create(0.7f, hintsButtonColor))));
}

// Clears the player's selection and the previous hint before anything else, so a new pair is never
// marked beside old ones. Then it either offers a video, when the count is below 1, or spends one
// hint and marks a random free pair.
void MahjongPanel::hintsCallBack(engine::Ref*) {
    if (!inputEnabled) return;
    stopHintPulse();
    if (firstTile) firstTile->setActive();
    if (secondTile) secondTile->setActive();
    firstTile = secondTile = nullptr;
    armHintPulse();
    forgetHint();

    const int hints = getHintsAmount();
    if (hints < 1) {
        auto* alert = AlertView::create(
            "Hint?", "You don\u2019t have any hint left! Do you want to watch an ad to get a hint?", this);
        alert->addButtonWithTitle("NO");
        alert->addButtonWithTitle("YES");
        // alertViewCallBack recognises this question by tag 1 and acts on button index 1, so the
        // tag and the order of the buttons belong together with the test there.
        alert->alertTag = 1;
        alert->show();
        return;
    }
    // A hint is shown only once its spend is stored.
    if (!addHintsAmount(-1)) return;
    const auto pairs = getAllMatchTile();
    if (pairs.empty()) {
        engine::log("Mahjong: no free pair left, the hint shows nothing");
        return;
    }
    // The index is drawn between 0 and size - 1, so three pairs give 0 to 2. The empty list has to
    // be turned away first, since its upper bound would be -1.
    const auto& pair =
        pairs[static_cast<size_t>(GameApplication::randomIntBetween(0, static_cast<int>(pairs.size()) - 1))];
    // The pair is remembered so that forgetHint can find the two pulsing tiles and calm them
    // again.
    hintFirst = pair.first;
    hintSecond = pair.second;
    hintFirst->highLightForHints();
    hintSecond->highLightForHints();
}

// The default of 1 gives a player with no stored count one free hint.
int MahjongPanel::getHintsAmount() {
    return db::StepSettings::getIntegerForKey(kHintsKey, 1);
}

// Takes positive and negative amounts and stores no less than 0, so -1 on an empty count stays 0.
// The result tells whether the write went through; hintsCallBack relies on it to show no hint that
// was not paid for.
bool MahjongPanel::addHintsAmount(int n) {
    const int count = getHintsAmount() + n;
    const bool stored =
        db::runStep([&] { db::StepSettings::setIntegerForKey(kHintsKey, count < 1 ? 0 : count); });
    if (!stored)
        engine::log("Mahjong: the hint count %d was not stored; it stays %d", count < 1 ? 0 : count,
                    getHintsAmount());
    return stored;
}

std::vector<MahjongTilePair> MahjongPanel::getAllMatchTile() {
    // Every unordered free pair of one face, once, in the order the pair search gives them: a tile
    // with each of its partners that come after it in board order (layers, then each layer's
    // tiles), since a partner before it has already listed the pair.
    std::vector<MahjongTilePair> pairs;
    // Grouping by face means a tile is compared with its own kind and not with the whole board.
    // The isActive flags are taken as they stand, so checkTileActive must have run since the last
    // removal.
    std::map<int, std::vector<MahjongTile*>> later;
    std::vector<MahjongTile*> order;
    for (MahjongSlap* slap : slaps)
        for (MahjongTile* tile : slap->tiles)
            if (tile->isActive) order.push_back(tile);
    // Filling the lists backwards puts the earliest tile last, where pop_back is cheap. For one
    // face in board order A, B, C the list is C, B, A: A pops itself and pairs with B and C, then
    // B pairs with C.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        later[(*it)->tileData->face].push_back(*it);
    for (MahjongTile* tile : order) {
        auto& rest = later[tile->tileData->face];
        rest.pop_back();  // the tile itself: the list runs backwards from the end of the board
        for (auto partner = rest.rbegin(); partner != rest.rend(); ++partner)
            if (!tile->isSamePlace(*partner)) pairs.emplace_back(tile, *partner);
    }
    return pairs;
}

// Finds the first free partner in board order that is not yet paired with this tile in the list,
// or nullptr when none is left. Adding the result to the list and calling again therefore walks
// through the partners one by one.
MahjongTile* MahjongPanel::getTileMatch(const std::vector<MahjongTilePair>& list, MahjongTile* tile) {
    for (MahjongSlap* slap : slaps)
        for (MahjongTile* other : slap->tiles) {
            if (other->isSamePlace(tile) || !other->isActive || !tile->isActive) continue;
            if (other->tileData->face != tile->tileData->face) continue;
            if (isTilePairAlreadyAdded(list, tile, other)) continue;
            return other;
        }
    return nullptr;
}

// Tiles are compared by place and face, and both orders are tried, so (A, B) equals (B, A).
bool MahjongPanel::isSameTilePair(const MahjongTilePair& a, const MahjongTilePair& b) {
    return (a.first->isSamePlace(b.first) && a.second->isSamePlace(b.second)) ||
           (a.first->isSamePlace(b.second) && a.second->isSamePlace(b.first));
}

bool MahjongPanel::isTilePairAlreadyAdded(const std::vector<MahjongTilePair>& list, MahjongTile* a,
                                          MahjongTile* b) {
    const MahjongTilePair pair(a, b);
    return std::any_of(list.begin(), list.end(),
                       [&](const MahjongTilePair& p) { return isSameTilePair(p, pair); });
}

void MahjongPanel::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag != 1 || buttonIndex != 1) return;
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    if (!ads->isVideoAdsAvailable()) {
        MahjongManager::showVideoNotAvailable(this);
        return;
    }
    ads->placementTag = "MahjonPanel_Hints";
    ads->showVideoAds(this);
}

// Raises the stored count and marks no tiles; the player spends the new hint by pressing the
// button again.
void MahjongPanel::provideContentForViewAdd(std::string) {
    addHintsAmount(1);
}
