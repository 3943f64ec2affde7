/*
 * Shows the manager's nine cards as a ring that turns one card at a time and pays the card it
 * stops on. startSpin() picks the winner and the lengths of three phases, updateSpin() makes one
 * move and calls itself again through a delayed action, and endSpin() snaps the ring into place,
 * opens the prize popup and spends the spin. Cards keep their index throughout; their place, size
 * and depth follow from the distance to centreIndex. A watched video adds one spin and then takes
 * the same route.
 */
#include "rewards/LuckyGiftPanel.h"

#include "core/db/RowAccess.h"
#include "core/db/Step.h"

#include <cstdlib>

#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "engine/actions.h"
#include "engine/clipping_node.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "goals/DailyTaskManager.h"
#include "rewards/LuckGiftRewardPanel.h"
#include "rewards/LuckyGiftManager.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {
const std::string& folder() {
    return GlobalConstants::MiniGameLuckyGiftPath;
}

// One more than the number of moves, since updateSpin() counts a step down before it moves. The
// moves are the distance plus whole laps: two laps when the target is ahead or the same, three
// when it is behind. From 4 to 7 this gives 22 steps and 21 moves, and (4 + 21) % 9 = 7; from 4 to
// 1 it gives 25 steps and 24 moves, and (4 + 24) % 9 = 1.
int stepCount(int current, int target) {
    if (target > current) return target - current + 19;
    if (target < current) return target - current + 28;
    return 19;
}
}  // namespace

// Lists the duration of each move that updateSpin() makes for the same pair, so the two must
// change together. For 22 steps that is 4 moves of 0.5 s, 11 of 0.35 s and 6 of 0.5 s, 8.85 s in
// all.
std::vector<float> luckyGiftSpinSteps(int current, int target) {
    const int g = stepCount(current, target);
    std::vector<float> moves;
    for (int i = 0; i < g / 4 - 1; ++i)
        moves.push_back(0.5f);
    for (int i = 0; i < g / 2; ++i)
        moves.push_back(0.35f);
    for (int i = 0; i < g - g / 2 - g / 4; ++i)
        moves.push_back(0.5f);
    return moves;
}

LuckyGiftCell* LuckyGiftCell::create(int index) {
    return engine::createWith<LuckyGiftCell>(index);
}

bool LuckyGiftCell::init(int cellIndex) {
    if (!Node::init()) return false;
    LuckyGiftManager* manager = LuckyGiftManager::sharedManager();
    // A cell cannot exist without a drawn layout, so the manager must have run loadData() first.
    if (!manager || cellIndex < 0 || cellIndex >= static_cast<int>(manager->layout.size())) return false;
    index = cellIndex;
    // Copied, so a later redraw by the manager does not change what this card shows and pays.
    kind = manager->layout[static_cast<size_t>(index)];
    value = manager->values[static_cast<size_t>(index)];
    setName("luckyGiftCell" + std::to_string(index));
    const float s = UiMetrics::scale();
    if (kind == 9) {
        const auto product = DBProduct::getProductInfo(value);
        std::string image = "bg-product-cell.png";
        if (product && product->categoryid == 3)
            image = "bg-product-cell-" + std::to_string(product->element) + ".png";
        auto* background = engine::Sprite::create(GlobalConstants::StoreProductListPath + image);
        if (background) {
            background->setScaleX(216 * s / background->getContentSize().width);
            background->setScaleY(282 * s / background->getContentSize().height);
            addChild(background);
        }
        // Set even when the background is missing, because the panel takes its card spacing from
        // the first cell's width.
        setContentSize(engine::Size(216 * s, 282 * s));
        if (product)
            if (SpineObject* dragon =
                    SpineObject::create(product.get(), SpineObject::getScaleValue(product.get(), 1) * 1.2f)) {
                dragon->startAnimation(1);
                const engine::Rect box =
                    dragon->skeleton ? dragon->skeleton->getBoundingBox() : engine::Rect();
                // A cell is laid out around its own origin, so 0 is its middle. Lengths carry s
                // here because placeCells() sets the cell's own scale by distance only, without
                // the UI scale.
                dragon->setPosition(0, -box.size.height / 2);
                addChild(dragon, 1000);
            }
        auto* name = StorePanel::createLabelWithBold(product ? product->name : "", 20 * s);
        name->setDimensions(216 * s, 30 * s);
        name->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        name->setColor(engine::Color3B::BLACK);
        name->setPosition(0, -100 * s);
        addChild(name, 1001);
        return true;
    }
    auto* background = engine::Sprite::create(folder() + "bg-gift-cell.png");
    if (background) {
        background->setScale(s);
        addChild(background);
        setContentSize(background->getContentSize() * s);
    }
    if (auto* image = engine::Sprite::create(LuckyGiftManager::getImageNameForType(kind))) {
        image->setScale(s);
        image->setPosition(0, 20 * s);
        addChild(image, 1);
    }
    if (value != 0) {
        auto* amount = StorePanel::createLabelWithBold(std::to_string(value), 26 * s);
        amount->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        amount->setColor(engine::Color3B::BLACK);
        amount->setPosition(0, -100 * s);
        amount->setName("amount");
        addChild(amount, 1);
        if (auto* icon = engine::Sprite::create(LuckyGiftManager::getResourceImageNameForType(kind))) {
            icon->setScale(40 / icon->getContentSize().width);
            // The icon is a child of the number, so it keeps to its left side however many digits
            // there are.
            icon->setPosition(-20, amount->getContentSize().height / 2);
            amount->addChild(icon);
        }
    }
    return true;
}

void LuckyGiftCell::startGiveReward() {
    engine::Node* hud = UiHooks::hudNodeOrScene("LuckyGiftCell");
    if (!hud) return;
    engine::log("LuckyGift: prize %d of %d", kind, value);
    // Creating the popup is what grants the prize, so this must run once per spin. Without a HUD
    // or scene the method has returned above and nothing is granted.
    if (auto* popup = LuckGiftRewardPanel::create(kind, value)) hud->addChild(popup, 10);
}

LuckyGiftPanel* LuckyGiftPanel::create() {
    return engine::createWith<LuckyGiftPanel>();
}

bool LuckyGiftPanel::init() {
    if (!StorePanel::init()) return false;
    setName("LuckyGiftPanel");
    // With card 4 in the middle the offsets run from -4 to 4, so cards 0 to 8 stand in order from
    // left to right.
    currentIndex = targetIndex = centreIndex = 4;
    loadBackGroundColor();
    loadTopBar(folder() + "title-lucky-gift.png");
    if (topBar) {
        const float s = UiMetrics::scale();
        topBar->setScale(s);
        topBar->setPosition(getContentSize().width / 2,
                            getContentSize().height - s * topBar->getContentSize().height / 2);
    }
    loadCrossButton();
    if (crossButton) crossButton->setName("btnLuckyGiftClose");
    loadLuckyGift();
    loadSpinButton();
    // Needs the buttons that loadSpinButton() has just made.
    setSpinButton();
    spinning = false;
    return true;
}

// The signed shortest way round a ring of nine, for indices 0 to 8: card 8 seen from centre 0 is 8
// - 9 = -1, just to the left, and card 0 seen from centre 8 is -8 + 9 = 1.
int LuckyGiftPanel::offset(int i, int m) {
    int d = i - m;
    if (d < -4) d += 9;
    if (d > 4) d -= 9;
    return d;
}

void LuckyGiftPanel::loadLuckyGift() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* container = engine::Node::create();
    container->setContentSize(engine::Size(1136 * s, 515 * s));
    container->setPosition(win.width / 2, win.height / 2);
    addChild(container);
    if (auto* frame = engine::Sprite::create(folder() + "selected-box.png")) {
        frame->setScale(s);
        frame->setPosition(container->getPosition() - engine::Vec2(0, 12 * s));
        addChild(frame, 20);
    }
    strip = engine::Node::create();
    for (int i = 0; i < 9; ++i) {
        LuckyGiftCell* cell = LuckyGiftCell::create(i);
        // A cell that fails is left out. The others keep their own index, so their places on the
        // ring do not shift.
        if (!cell) continue;
        strip->addChild(cell);
        cells.push_back(cell);
        if (i == 0) cellWidth = cell->getContentSize().width;
        strip->setContentSize(
            engine::Size(strip->getContentSize().width + cellWidth, cell->getContentSize().height));
    }
    placeCells(0);
    const float width = container->getScale() * 1136 * s - 20 * s;
    const float height = container->getScale() * 515 * s;
    // The rectangle is centred on the clip's origin because the cards are placed around 0. Cards
    // beyond its edges are cut off.
    auto* clip = engine::ClippingNode::create(engine::Rect(-width / 2, -height / 2, width, height));
    clip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    clip->setPosition(container->getPosition());
    addChild(clip);
    clip->addChild(strip, 10);
}

void LuckyGiftPanel::placeCells(float duration) {
    for (LuckyGiftCell* cell : cells) {
        // When the centre moves on by one, the card at -4 becomes the card at 4 and crosses the
        // whole strip; its depth of -4 keeps it behind the others on the way.
        const int d = offset(cell->index, centreIndex);
        const int a = std::abs(d);
        // Each step from the centre takes off a tenth: 1.0, 0.9, 0.8, 0.7, 0.6. The position is
        // scaled too, so the outer cards crowd together: two steps out is 2 x 0.8 = 1.6 card
        // widths, four steps out is 2.4.
        const float scale = (100 - 10 * a) / 100.0f;
        const engine::Vec2 position(d * cellWidth * scale, 0);
        cell->setLocalZOrder(-a);
        if (duration <= 0) {
            // Stops moves still running, which would otherwise carry the card away from the place
            // set here.
            cell->stopAllActions();
            cell->setScale(scale);
            cell->setPosition(position);
        } else {
            cell->runAction(engine::ScaleTo::create(duration, scale));
            cell->runAction(engine::MoveTo::create(duration, position));
        }
    }
}

void LuckyGiftPanel::loadSpinButton() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    freeSpinButton = createButton(folder() + "btn-lucky-gift-spin-free.png");
    freeSpinButton->setName("btnFreeSpin");
    freeSpinButton->setCallback([this](engine::Ref* sender) { spinCallBack(sender); });
    videoButton = createButton(folder() + "btn-lucky-gift-spin-video.png");
    videoButton->setName("btnVideoSpin");
    videoButton->setCallback([this](engine::Ref* sender) { videoCallBack(sender); });
    auto* menu = engine::Menu::create(freeSpinButton, videoButton);
    menu->alignItemsHorizontallyWithPadding(20 * s);
    menu->setPosition(win.width / 2, win.height / 2 - 250 * s);
    addChild(menu, 1);
}

void LuckyGiftPanel::setSpinButton() {
    // Only the picture changes when no spin is left; the button still takes taps, and startSpin()
    // turns them down.
    const std::string freeImage = LuckyGiftManager::getLuckyGiftSpin() < 1
                                      ? "btn-lucky-gift-spin-free-disable.png"
                                      : "btn-lucky-gift-spin-free.png";
    setButtonSprite(freeSpinButton, folder() + freeImage, folder() + "btn-lucky-gift-spin-free-disable.png",
                    folder() + freeImage);
    setButtonSprite(videoButton, folder() + "btn-lucky-gift-spin-video.png",
                    folder() + "btn-lucky-gift-spin-video-disable.png",
                    folder() + "btn-lucky-gift-spin-video.png");
}

void LuckyGiftPanel::spinCallBack(engine::Ref*) {
    startSpin();
}

void LuckyGiftPanel::videoCallBack(engine::Ref*) {
    // Checked before the video, so no video starts while the ring turns.
    if (spinning) return;
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    if (!ads) return;
    ads->placementTag = "LuckyGiftPanel";
    ads->showVideoAds(this);
}

void LuckyGiftPanel::provideContentForViewAdd(std::string) {
    // The spin is stored first because startSpin() refuses a count below 1. If the ring is already
    // turning, startSpin() does nothing and the added spin stays for later.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), engine::CallFunc::create([this] {
                                           if (LuckyGiftManager* manager = LuckyGiftManager::sharedManager())
                                               manager->addLuckyGiftSpin(1);
                                           startSpin();
                                       })));
}

void LuckyGiftPanel::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag == 1 && buttonIndex == 1 && !spinning) videoCallBack(nullptr);
}

int LuckyGiftPanel::getCellStatus(int i) const {
    const int d = offset(i, centreIndex);
    // 2 is the centre card, 0 a card to its left and 1 a card to its right.
    return d == 0 ? 2 : d < 0 ? 0 : 1;
}

int LuckyGiftPanel::getCellZOrder(int i) const {
    return std::abs(offset(i, centreIndex));
}

int LuckyGiftPanel::getOriginalIndex(int i) const {
    // This is the signed distance from the centre, -4 to 4, not a position in the layout.
    return offset(i, centreIndex);
}

engine::Vec2 LuckyGiftPanel::cellOffsetForIndex(int) const {
    return engine::Vec2(0, 0);
}

void LuckyGiftPanel::setStateValue() {
    // Only phases 1 to 3 have a length to load; before a spin and after its end the step values
    // stay as they are.
    if (phase < 1 || phase > 3) return;
    stepsLeft = phaseSteps[phase - 1];
    stepDuration = phase == 2 ? 0.35f : 0.5f;
}

void LuckyGiftPanel::finishSpin() {
    spinning = false;
}

void LuckyGiftPanel::setLuckyGiftPosition() {
    centreIndex = currentIndex;
    placeCells(0);
}

void LuckyGiftPanel::startSpin() {
    // The count is only checked here. The spin is spent in endSpin(), so starting to turn stores
    // nothing.
    if (spinning || LuckyGiftManager::getLuckyGiftSpin() < 1) return;
    LuckyGiftManager* manager = LuckyGiftManager::sharedManager();
    if (!manager) return;
    const std::string free = folder() + "btn-lucky-gift-spin-free-disable.png";
    const std::string video = folder() + "btn-lucky-gift-spin-video-disable.png";
    setButtonSprite(freeSpinButton, free, free, free);
    setButtonSprite(videoButton, video, video, video);
    spinning = true;
    // The winner is fixed before the first move; the animation only has to arrive there.
    targetIndex = manager->getSelectedIndex();
    centreIndex = currentIndex;
    const int g = stepCount(currentIndex, targetIndex);
    phase = 1;
    phaseSteps[0] = g / 4;
    phaseSteps[1] = g / 2;
    // The last phase takes what integer division leaves, so the three always add up to g: 22
    // splits into 5, 11 and 6. As g is at least 19, no phase is empty.
    phaseSteps[2] = g - g / 2 - g / 4;
    stepsLeft = g / 4;
    stepDuration = 0.5f;
    movesMade = 0;
    updateSpin();
}

void LuckyGiftPanel::updateSpin() {
    // Counting down before moving costs the first phase one move: 5 steps give 4 moves. The later
    // phases move in the same call that loads them, so they make their full number.
    stepsLeft -= 1;
    if (stepsLeft <= 0) {
        if (phase == 1) {
            phase = 2;
            stepsLeft = phaseSteps[1];
            stepDuration = 0.35f;
        } else if (phase == 2) {
            phase = 3;
            stepsLeft = phaseSteps[2];
            stepDuration = 0.5f;
        } else {
            phase = 4;
            // The last move has already finished when this is reached, so the winning card rests
            // for 0.2 s before the prize.
            scheduleOnce([this](float dt) { endSpin(dt); }, 0.2f, "LuckyGiftEndSpin");
            return;
        }
    }
    centreIndex = (centreIndex + 1) % 9;
    ++movesMade;
    placeCells(stepDuration);
    // The delay equals the move's duration, so the next move starts as the cards arrive.
    runAction(engine::Sequence::create(engine::DelayTime::create(stepDuration),
                                       engine::CallFunc::create([this] { updateSpin(); })));
    currentIndex = centreIndex;
}

void LuckyGiftPanel::endSpin(float) {
    spinning = false;
    // The moves should already have ended on the target; setting it outright makes the centred
    // card and the paid card the same.
    currentIndex = centreIndex = targetIndex;
    placeCells(0);
    // removeLuckyGiftPanel() takes this panel out of the scene while the method is still running,
    // so it holds a reference to itself until the end.
    retain();
    // The prize and the spin it spends are one step.
    db::runStep([&] {
        // The prize comes before the removal because the cells belong to this panel. Comparing by
        // index and not by list position still works if a cell was left out.
        for (LuckyGiftCell* cell : cells)
            if (cell->index == targetIndex) cell->startGiveReward();
        if (LuckyGiftManager* manager = LuckyGiftManager::sharedManager()) {
            manager->removeLuckyGiftPanel();
            // If this was the last spin, the count reaches 0 and the next countdown starts within
            // the same step.
            manager->addLuckyGiftSpin(-1);
        }
    });
    DailyTaskManager::updateDailyTaskComplete(5, false);
    release();
}
