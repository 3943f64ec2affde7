/*
 * Builds the jigsaw panel and runs its play, from a tap on a covered piece to the reveal, and the
 * ways to get keys back. init lays out the board and three nodes along the bottom (keys, video
 * with timer, gem claim), and updateKeys shows the one that fits the key count and the form. A tap
 * goes through itemsClaimCallBack, which flies a key to the piece, to loadUnlockPiece, which
 * stores the reveal and the spent key together; after the last piece, unlockCompleteFinal swaps
 * the panel for a new one. The member `keys` is a copy of the stored count, so the two have to
 * change together. `ready` is the gate for taps: false until init has built everything, while a
 * key flies, and from the last reveal on.
 */
#include "minigames/JigsawPanel.h"

#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "island/StartUpPanel.h"
#include "minigames/JigsawData.h"
#include "minigames/JigsawManager.h"
#include "ui/UiMetrics.h"

namespace {

// A video or a gem claim puts the key time two hours back, so the next free key is due at once
// once those keys are spent.
constexpr int kClaimTimeBack = 7200;
// A shape image: a 175 x 155 piece with its tabs to the right and below.
constexpr float kShapeWidth = 175;
constexpr float kShapeHeight = 155;
// The full size less the piece gives the tabs: 236 - 175 = 61 to the right and 209 - 155 = 54
// below.
constexpr float kShapeFullWidth = 236;
constexpr float kShapeFullHeight = 209;

std::string jigsawImage(const std::string& file) {
    return GlobalConstants::MiniGameJigsawPath + file;
}

// The content size leaves out the node's own scale, so it is multiplied in here: 300 wide at scale
// 0.5 gives 150. A parent's scale is not counted.
engine::Size scaledSize(const engine::Node* node) {
    return engine::Size(node->getContentSize().width * node->getScaleX(),
                        node->getContentSize().height * node->getScaleY());
}

std::string keyTimerText(int seconds) {
    return "1 key in " + StorePanel::convertTimeToClockString(seconds);
}

}  // namespace

JigsawPanel::~JigsawPanel() = default;

JigsawPanel* JigsawPanel::create() {
    return engine::createWith<JigsawPanel>();
}

// The base call may free the panel, so no member is touched after it. A caller that still needs
// the panel afterwards has to retain it first, as unlockCompleteFinal does.
void JigsawPanel::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
    StartUpPanel::sharedManager()->startUpCallBack();
}

bool JigsawPanel::init() {
    JigsawManager* manager = JigsawManager::sharedManager();
    // The form is read from the manager once, here, so startUp must be set before the panel is
    // created; changing it later does not affect an open panel.
    smallForm = manager->startUp;
    if (!(smallForm ? StorePanel::initWithSmallWindow() : StorePanel::init())) return false;
    setName("JigsawPanel");
    if (GameApplication* app = GameApplication::sharedApplication()) {
        app->currentPanelName = "JigsaPanel";
        if (app->currentHud) app->currentHud->updateUserInfo(app->currentPanelName);
    }
    keys = JigsawManager::getNumberOfJigsawKey();

    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    if (smallForm) {
        loadBackGroundColor();
        loadSmallBackground(jigsawImage("bg-jigsaw-small-panel.png"));
        loadCrossButton();
        // The menu stands at the window's centre, and so does the background.
        const engine::Size back = scaledSize(background);
        const engine::Size cross = scaledSize(crossButton);
        // Offsets from the shared centre to the background's upper right corner: with a 600 x 400
        // background and a 40 x 40 cross this gives (280, 180).
        crossButton->setPosition(back.width / 2 - cross.width / 2, back.height / 2 - cross.height / 2);
    } else {
        loadBackGround(jigsawImage("bg-jigsaw-panel.jpg"));
        loadCrossButton();
        loadTopBar(jigsawImage("bg-top-bar.png"));
        topBar->setScale(s);
        topBar->setPosition(getContentSize().width / 2 - 20 * s, getContentSize().height / 2 + 280 * s);
    }

    board = engine::Node::create();
    board->setName("jigsawBoard");
    board->setContentSize(engine::Size(JigsawData::kBoardWidth, JigsawData::kBoardHeight));
    if (smallForm) {
        board->setScale(0.7f * s);
        board->setPosition(win.width / 2, win.height / 2 - 15 * s);
    } else {
        board->setScale(s);
        board->setPosition(win.width / 2 - 20 * s, win.height / 2 + 40 * s);
    }
    addChild(board, 2);

    // With no running puzzle there is no board and no key node. The panel then shows the dragon
    // list and the hint, and `ready` stays false. The list comes first because the hint takes its
    // width from it.
    puzzle = manager->currentPuzzle();
    if (!puzzle) {
        loadProductList();
        loadFinishPlaceInHabitat();
        return true;
    }
    loadBoard();
    loadKeys();
    loadWatchAds();
    loadBucksClaim();
    // Comes after the three loaders: updateKeys returns without doing anything while one of their
    // nodes is missing, and all three would stay visible on top of each other.
    updateKeys();
    if (!smallForm) {
        loadProductInfo();
        loadProductList();
    }
    ready = true;
    return true;
}

void JigsawPanel::loadBoard() {
    const std::string productId = std::to_string(puzzle->product ? puzzle->product->productid : 0);
    auto* picture =
        engine::Sprite::create(GlobalConstants::MiniGameJigsawProductsPath + "jigsaw-" + productId + ".jpg");
    picture->setName("jigsawPicture");
    const engine::Size size = picture->getContentSize();
    // Each axis has its own scale, so a picture of any size covers the board exactly, stretched if
    // its proportions differ.
    picture->setScale(JigsawData::kBoardWidth / size.width, JigsawData::kBoardHeight / size.height);
    board->addChild(picture, 0);
    auto* frame = engine::Sprite::create(jigsawImage("bg-board.png"));
    frame->setName("jigsawFrame");
    board->addChild(frame, 1);

    const int rows = puzzle->rows;
    const int columns = puzzle->columns;
    const float w = puzzle->pieceWidth;
    const float h = puzzle->pieceHeight;
    // Cells are placed around the board's origin, which is the middle of the picture, so the left
    // and bottom edges are at minus half the board's size.
    const float left = -JigsawData::kBoardWidth / 2.0f;
    const float bottom = -JigsawData::kBoardHeight / 2.0f;
    const size_t count = static_cast<size_t>(rows * columns);
    // All three lists are indexed by piece number, row by row from the top left, the same number
    // the button carries as its tag.
    covers.assign(count, nullptr);
    pieceButtons.assign(count, nullptr);
    glows.assign(count, nullptr);
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < columns; ++k) {
            const int p = r * columns + k;
            // r counts rows from the top, b from the bottom, because y grows upwards. With 3 rows,
            // r = 0 gives b = 2.
            const int b = rows - 1 - r;
            // Four images serve any grid: 1 for the top left corner, 2 for the rest of the top
            // row, 3 for the rest of the left column, 4 for everything else.
            const int shape = r == 0 ? (k == 0 ? 1 : 2) : (k == 0 ? 3 : 4);
            // The last column has no tab to the right, the bottom row none below.
            const engine::Rect part(0, 0, k == columns - 1 ? kShapeWidth : kShapeFullWidth,
                                    r == rows - 1 ? kShapeHeight : kShapeFullHeight);
            // Pieces further up and to the left lie over their neighbours' tabs.
            const int z = columns + rows * (b + 1) - k;
            // The scale fits the piece without its tabs to the cell, so the tabs reach into the
            // neighbours. For a cell 87.5 wide, sx is 0.5: the 236 wide image becomes 118 and its
            // tab reaches 30.5 into the next cell.
            const float sx = w / kShapeWidth;
            const float sy = h / kShapeHeight;
            const engine::Vec2 topLeft(static_cast<float>(k) * w + left,
                                       static_cast<float>(b + 1) * h + bottom);
            const std::string number = std::to_string(shape) + ".png";

            auto* shadow = engine::Sprite::create(jigsawImage("jigsaw-piece-shadow-" + number), part);
            shadow->setName("jigsawShadow-" + std::to_string(p));
            shadow->setScale(sx, sy);
            shadow->setAnchorPoint(engine::Vec2(0, 1));
            shadow->setPosition(topLeft);
            board->addChild(shadow, z);

            auto* cover = engine::LayerColor::create(engine::Color4B::BLACK, w, h);
            cover->setName("jigsawCover-" + std::to_string(p));
            cover->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            cover->setPosition(static_cast<float>(k) * w + w / 2 + left,
                               static_cast<float>(b) * h + h / 2 + bottom);
            // The lowest z, in the bottom right cell, is rows + 1, which stays above the picture
            // at 0 and the frame at 1. In a grid of 3 rows and 4 columns the top left piece gets 4
            // + 9 - 0 = 13 and the bottom right one 4 + 3 - 3 = 4.
            board->addChild(cover, z);
            auto* button = engine::MenuItemSprite::create(
                engine::Sprite::create(jigsawImage("jigsaw-piece-" + number), part),
                engine::Sprite::create(jigsawImage("jigsaw-piece-" + number), part),
                [this](engine::Ref* sender) { itemsClaimCallBack(sender); });
            button->setName("jigsawPiece-" + std::to_string(p));
            button->setTag(p);
            button->setScale(sx, sy);
            button->setAnchorPoint(engine::Vec2(0, 1));
            button->setPosition(-w / 2, h / 2);
            // The menu sits on the cover's centre, so the button's corner meets the cell's.
            auto* menu = engine::Menu::create(button);
            menu->setName("jigsawPieceMenu-" + std::to_string(p));
            menu->setPosition(w / 2, h / 2);
            // The button hangs from the cover, so hiding the cover takes the whole piece away with
            // it; the shadow is a child of the board and stays.
            cover->addChild(menu);

            auto* glow = engine::Sprite::create(jigsawImage("jigsaw-piece-glow-" + number), part);
            glow->setName("jigsawGlow-" + std::to_string(p));
            glow->setScale(sx, sy);
            glow->setAnchorPoint(engine::Vec2(0, 1));
            glow->setPosition(topLeft);
            glow->setVisible(false);
            board->addChild(glow, z + 64);

            // Pieces that can no longer be claimed start uncovered, which restores earlier
            // progress when the panel opens.
            if (!puzzle->canClaimJigsawPieceIndex(p)) cover->setVisible(false);
            covers[static_cast<size_t>(p)] = cover;
            pieceButtons[static_cast<size_t>(p)] = button;
            glows[static_cast<size_t>(p)] = glow;
        }
    }
}

void JigsawPanel::loadKeys() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    keysNode = engine::Node::create();
    keysNode->setName("jigsawKeys");
    addChild(keysNode, 10);
    keysBar = engine::Sprite::create(jigsawImage("bg-unlocked-keys.png"));
    keysBar->setScale(s);
    keysBar->setPosition(win.width / 2, 5 * s + scaledSize(keysBar).height / 2);
    keysNode->addChild(keysBar);
    for (int i = 0; i < 3; ++i) {
        enabledSlots[i] = engine::Sprite::create(jigsawImage("bg-unlocked-keys-enable.png"));
        disabledSlots[i] = engine::Sprite::create(jigsawImage("bg-unlocked-keys-disable.png"));
        keySprites[i] = engine::Sprite::create(jigsawImage("keys.png"));
        keySprites[i]->setName("jigsawKey-" + std::to_string(i));
        for (engine::Sprite* sprite : {disabledSlots[i], enabledSlots[i], keySprites[i]}) {
            sprite->setScale(s);
            sprite->setPosition(getKeysPosition(i));
            keysNode->addChild(sprite);
        }
    }
}

// Slot 1 stands on the bar's centre, 0 and 2 one slot width plus a scaled gap of 30 to either
// side. At scale 1 with slots 80 wide, the offsets are -110, 0 and 110.
engine::Vec2 JigsawPanel::getKeysPosition(int slot) const {
    if (!keysBar) return engine::Vec2::ZERO;
    const float s = UiMetrics::scale();
    const float slotWidth = enabledSlots[0] ? scaledSize(enabledSlots[0]).width : 0;
    return keysBar->getPosition() + engine::Vec2(static_cast<float>(slot - 1) * (slotWidth + 30 * s), 0);
}

void JigsawPanel::loadWatchAds() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    watchAdsNode = engine::Node::create();
    watchAdsNode->setName("jigsawWatchAds");
    addChild(watchAdsNode, 10);
    watchAdsButton = StorePanel::createButton(jigsawImage("btn-jigsaw-watch-ads.png"));
    watchAdsButton->setName("btnJigsawWatchAds");
    watchAdsButton->setScale(s);
    watchAdsButton->setCallback([this](engine::Ref* sender) { watchAdsCallBack(sender); });
    const engine::Size size = scaledSize(watchAdsButton);
    watchAdsButton->setPosition(win.width / 2, 10 * s + size.height / 2);
    auto* menu = engine::Menu::create(watchAdsButton);
    menu->setPosition(engine::Vec2::ZERO);
    watchAdsNode->addChild(menu);
    // The full hour is only the first text; updateKeys writes the real time left before the node
    // is of use.
    timerLabel = StorePanel::createLabelWithBold(keyTimerText(JigsawManager::kKeySeconds), 26 * s);
    timerLabel->setName("lblJigsawKeyTime");
    timerLabel->setAlignment(engine::TextHAlignment::Center);
    timerLabel->setPosition(win.width / 2, watchAdsButton->getPositionY() + size.height / 2 + 20 * s);
    watchAdsNode->addChild(timerLabel);
}

void JigsawPanel::loadBucksClaim() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    bucksNode = engine::Node::create();
    bucksNode->setName("jigsawBucksClaim");
    addChild(bucksNode, 10);
    bucksButton = StorePanel::createButton(jigsawImage("btn-bucks-claim.png"));
    bucksButton->setName("btnJigsawBucksClaim");
    bucksButton->setScale(s);
    bucksButton->setCallback([this](engine::Ref* sender) { getBucksCallBack(sender); });
    const engine::Size size = scaledSize(bucksButton);
    const engine::Vec2 centre(win.width / 2, 10 * s + size.height / 2);
    bucksButton->setPosition(centre);
    auto* menu = engine::Menu::create(bucksButton);
    menu->setPosition(engine::Vec2::ZERO);
    bucksNode->addChild(menu);

    auto* caption = StorePanel::createLabel("Claim", 25 * s);
    caption->setDimensions(size.width, size.height);
    caption->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    caption->setPosition(centre + engine::Vec2(0, 15 * s));
    bucksNode->addChild(caption);
    const auto gems = DBResources::resourceForType(2);
    auto* icon = engine::Sprite::create(GlobalConstants::ResourcesPath + "r-" +
                                        std::to_string(gems ? gems->resourceid : 2) + ".png");
    // Brings the icon to a scaled width of 30 whatever the image's size: at scale 1 an icon 60
    // wide gets 0.5.
    icon->setScale(30 * s / icon->getContentSize().width);
    icon->setPosition(centre + engine::Vec2(-30 * s, -15 * s));
    bucksNode->addChild(icon);
    // The price stands in three places that have to change together: this text, kGemCost for the
    // check, and the amount getBucksCallBack passes to claimKeys.
    auto* price = StorePanel::createLabel("-20", 20 * s);
    price->setName("lblJigsawPrice");
    price->setDimensions(200 * s, 100 * s);
    price->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    price->setAnchorPoint(engine::Vec2(0, 0.5f));
    price->setPosition(icon->getPositionX() + scaledSize(icon).width / 2 + 5 * s, icon->getPositionY());
    bucksNode->addChild(price);
}

// Chooses which of the three bottom nodes shows. The loop runs a second time only when the clock
// has given a key back: the first pass raises `keys` to 1, the second shows it.
void JigsawPanel::updateKeys() {
    if (!keysNode || !watchAdsNode || !bucksNode) return;
    for (;;) {
        if (keys < 1) {
            keysNode->setVisible(false);
            bucksNode->setVisible(false);
            watchAdsNode->setVisible(false);
            // The small form offers gems and returns before the clock is looked at, so it neither
            // counts down nor gives a free key here.
            if (smallForm) {
                bucksNode->setVisible(true);
                return;
            }
            watchAdsNode->setVisible(true);
            const int64_t since = JigsawManager::getKeysTime();
            // With the last key spent at 1000 and the time now 1600, 1000 + 3600 - 1600 leaves
            // 3000 seconds; from 4600 on nothing is left and the key is due.
            const int64_t left = since + JigsawManager::kKeySeconds - GameApplication::getTime();
            if (left > 0) {
                secondsLeft = static_cast<int>(left);
                timerLabel->setString(keyTimerText(secondsLeft));
                schedule([this](float dt) { updateTimeLeft(dt); }, 1.0f, "updateTimeLeft");
                return;
            }
            keys += 1;
            // A key back from the clock.
            db::runStep([&] { JigsawManager::setNumberOfJigsawKey(keys); });
            unschedule("updateTimeLeft");
            continue;
        }
        keysNode->setVisible(true);
        bucksNode->setVisible(false);
        watchAdsNode->setVisible(false);
        for (int i = 0; i < 3; ++i) {
            enabledSlots[i]->setVisible(i < keys);
            keySprites[i]->setVisible(i < keys);
            disabledSlots[i]->setVisible(i >= keys);
            // The key that flew still lies on its piece, so each one is stopped and put back in
            // its slot; otherwise it would show up on the board the next time it is lit.
            keySprites[i]->stopAllActions();
            keySprites[i]->setPosition(getKeysPosition(i));
        }
        return;
    }
}

void JigsawPanel::updateTimeLeft(float) {
    // Counts ticks of the one-second schedule, not the dt passed in. The clock is read only in
    // updateKeys, when the countdown starts.
    secondsLeft -= 1;
    if (timerLabel) timerLabel->setString(keyTimerText(secondsLeft > 0 ? secondsLeft : 0));
    if (secondsLeft > 0) return;
    updateKeyTimeLeft();
}

// Runs when the countdown ends, with `keys` at 0. The key time is left as it is; loadUnlockPiece
// sets it again when this key is spent. The schedule has to stop here, or the next tick would add
// another key.
void JigsawPanel::updateKeyTimeLeft() {
    keys += 1;
    JigsawManager::setNumberOfJigsawKey(keys);
    unschedule("updateTimeLeft");
    updateKeys();
}

void JigsawPanel::updateKeyData() {
    JigsawManager::setNumberOfJigsawKey(keys);
}

void JigsawPanel::itemsClaimCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || !puzzle) return;
    const int piece = button->getTag();
    // Without a key, a tap on a piece is a second way to the video. `ready` is checked here too,
    // so no video starts while the completion banner is up.
    if (keys < 1) {
        if (ready && isVideoAvailable()) showVideo();
        return;
    }
    if (!ready || !puzzle->canClaimJigsawPieceIndex(piece)) return;
    // Closed before the flight starts, so a second tap cannot replace selectedPiece while the key
    // is on its way. loadUnlockPiece opens it again, unless that was the last piece.
    ready = false;
    selectedPiece = piece;
    const float s = UiMetrics::scale();
    // The rightmost lit key flies: with 2 keys that is sprite 1. There are only three sprites, so
    // a count above 3, such as 5, uses sprite 2.
    engine::Sprite* key = keySprites[keys > 3 ? 2 : keys - 1];
    engine::LayerColor* cover = covers[static_cast<size_t>(piece)];
    const engine::Size size = cover->getContentSize();
    // The key is a child of keysNode and the cover lies on the scaled board, so the cover's centre
    // goes through world space into the key's coordinates.
    const engine::Vec2 target = keysNode->convertToNodeSpace(
        cover->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    const engine::Vec2 from = key->getPosition();
    // The key rises and drops on the piece.
    engine::BezierConfig curve;
    curve.controlPoint_1 = engine::Vec2(from.x, from.y + 200 * s);
    curve.controlPoint_2 = engine::Vec2(target.x, target.y + 200 * s);
    curve.endPosition = target;
    key->runAction(
        engine::Sequence::create({engine::BezierTo::create(0.75f, curve), engine::DelayTime::create(0.2f),
                                  engine::CallFunc::create([this] { loadUnlockPiece(); })}));
}

void JigsawPanel::loadUnlockPiece() {
    if (!puzzle || selectedPiece < 0 || selectedPiece >= static_cast<int>(covers.size())) return;
    // The piece, the key it spends and the clock of the next free key are one step.
    const bool stored = db::runStep([&] {
        puzzle->updateJigsawPieces(selectedPiece);
        // Stores keys - 1 but leaves the member alone; it is lowered only once the step is known
        // to be stored.
        JigsawManager::setNumberOfJigsawKey(keys - 1);
        // The clock starts when the last key goes, so spending the first of three keys leaves it
        // untouched.
        if (keys - 1 == 0) JigsawManager::setKeysTime(GameApplication::getTime());
    });
    if (!stored) {
        engine::log("JigsawPanel: piece %d and its key were not stored", selectedPiece);
        // updateJigsawPieces has already run on the puzzle in memory, so puzzles and keys are both
        // read back. The piece stays covered, updateKeys returns the flown key to its slot, and
        // the player can tap again.
        JigsawManager::sharedManager()->reloadPuzzles();
        keys = JigsawManager::getNumberOfJigsawKey();
        updateKeys();
        ready = true;
        return;
    }
    covers[static_cast<size_t>(selectedPiece)]->setVisible(false);
    glows[static_cast<size_t>(selectedPiece)]->setVisible(false);
    keys -= 1;
    if (keys == 0) secondsLeft = JigsawManager::kKeySeconds;
    updateKeys();
    // Asked after the reveal, so it tells whether this was the last piece. If it was, `ready`
    // stays false and taps do nothing while the banner plays.
    if (puzzle->isRunning()) {
        ready = true;
        return;
    }
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    banner = engine::Sprite::create(jigsawImage("jigsaw-completed-text.png"));
    banner->setName("imgJigsawCompleted");
    banner->setScale(s);
    banner->setPosition(win.width / 2, 150 * s);
    addChild(banner, 20);
    // The banner swells, shrinks and settles in 0.35 seconds, then stands for 1.5, so the panel is
    // replaced after 1.85 seconds.
    banner->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.15f, 1.15f * s), engine::ScaleTo::create(0.1f, 0.9f * s),
         engine::ScaleTo::create(0.1f, s), engine::DelayTime::create(1.5f),
         engine::CallFunc::create([this] { unlockCompleteFinal(); })}));
}

void JigsawPanel::unlockCompleteFinal() {
    // The panel goes while its own banner runs this; it is let go at the end of the frame.
    retain();
    removeFromParentAndCleanup(true);
    JigsawManager* manager = JigsawManager::sharedManager();
    // Both the index and startUp have to be set before the new panel is made, because its init
    // reads them: the finished puzzle must no longer be the current one, and startUp false gives
    // the full form.
    manager->setCurrentIndex();
    manager->startUp = false;
    manager->loadJigsawPanel();
    autorelease();
}

void JigsawPanel::watchAdsCallBack(engine::Ref*) {
    if (isVideoAvailable()) showVideo();
}

void JigsawPanel::provideContentForViewAdd(std::string) {
    claimKeys(2, 0);
}

void JigsawPanel::getBucksCallBack(engine::Ref*) {
    // Only checks the gems; they are taken in claimKeys, in the same step as the keys, so neither
    // can be stored without the other.
    if (!DBResources::isResourcesAvailable(kGemCost, true)) return;
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("gaeJigsaw_BucksClaim", "0", "0", 1);
    claimKeys(3, 20);
}

void JigsawPanel::claimKeys(int count, int gems) {
    // The gems, the keys and their clock are one step.
    const bool stored = db::runStep([&] {
        if (gems > 0) DBResources::addResource(2, -gems);
        JigsawManager::setNumberOfJigsawKey(count);
        JigsawManager::setKeysTime(GameApplication::getTime() - kClaimTimeBack);
    });
    if (!stored) {
        // `keys` is still unchanged at this point, so the panel goes on showing the old state and
        // the claim can be tried again.
        engine::log("JigsawPanel: the %d keys were not stored", count);
        return;
    }
    keys = count;
    // A countdown still running would reach zero later and add a key on top of the claimed ones.
    unschedule("updateTimeLeft");
    updateKeys();
}

bool JigsawPanel::isVideoAvailable() {
    return VideoAdsManager::sharedManager()->isVideoAdsAvailable();
}

void JigsawPanel::showVideo() {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    ads->placementTag = kVideoPlacement;
    // The panel is the delegate: the keys are given in provideContentForViewAdd, not here.
    ads->showVideoAds(this);
}
