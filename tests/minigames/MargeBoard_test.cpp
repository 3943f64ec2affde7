// The merge board as a player meets it: the HUD button, the first boxes, the drops, the special
// box, merging by dragging, the pages, the coin tick and the touch rules of the items.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "MargeFixture.h"
#include "core/db/Statement.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "minigames/MargePopups.h"
#include "minigames/MargeProductData.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

// Two places far enough apart that the items do not touch until a test drags one onto the other.
const engine::Vec2 kLeft(500, 400);
const engine::Vec2 kRight(1300, 600);

}  // namespace

class MargeBoardTest : public MargeTest {
  protected:
    // Opens the board on stored items and puts the first two where a drag can reach them.
    void openWith(const std::vector<std::pair<int, int>>& stored) {
        // A pair is a level and a state: 0 a falling box, 1 a landed box, 2 an open dragon. The
        // rows must be stored before the page list is read, and the list read before the board
        // opens, since the board builds its items from that list.
        addItems(stored);
        manager()->loadMargeProductData(manager()->currentPage);
        ASSERT_NE(open(), nullptr);
        run->frame();
        // Boards with no item or a single one are allowed, so a position is set only where the
        // item exists.
        if (board()->items.size() >= 1) item(0)->setPosition(kLeft);
        if (board()->items.size() >= 2) item(1)->setPosition(kRight);
    }
    // The finger takes item 0 and lets it go over item 1.
    void dragFirstOntoSecond() { dragItem(item(0), harness::Harness::centreOf(item(1))); }
    engine::Node* hudChild(const std::string& name) const { return hud()->getChildByName(name); }
};

TEST_F(MargeBoardTest, TheHudButtonShowsFromLevelSixAndOpensTheBoardUnlessATutorialGoalIsPending) {
    launch();
    setLevel(5);
    engine::Node* menu = manager()->hudMenu;
    ASSERT_NE(menu, nullptr);
    // Below level 6 the menu exists but is parked beyond the left edge of the screen.
    EXPECT_LT(menu->getPositionX(), 0);
    EXPECT_FALSE(flag("isShowMargeButton"));
    setLevel(6);
    // Left of the safe area by the button's half width and 295 points, 20 points up.
    const float s = app()->scaleFactor;
    const engine::Size button = manager()->hudButton->getContentSize();
    EXPECT_FLOAT_EQ(menu->getPositionX(), app()->safeAreaRect.origin.x + s * button.width / 2 + 295 * s);
    EXPECT_FLOAT_EQ(menu->getPositionY(), s * button.height / 2 + 20 * s);
    EXPECT_TRUE(flag("isShowMargeButton"));

    Goal* tutorial = startTutorial(2);
    press("btnMarge");
    EXPECT_EQ(board(), nullptr);
    // Nothing else changes between the two presses, so the pending goal alone kept the board
    // closed.
    tutorial->tutorialGoals.clear();
    press("btnMarge");
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->getParent(), hud());
    EXPECT_EQ(board()->getLocalZOrder(), 3);
}

TEST_F(MargeBoardTest, TheVeryFirstOpeningGivesTwoLevelZeroBoxesOnce) {
    start();
    ASSERT_NE(open(true), nullptr);
    EXPECT_EQ(storedItems(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
    ASSERT_EQ(board()->items.size(), 2u);
    EXPECT_FALSE(item(0)->boxTouchEnabled);
    // Within 0.6 s both boxes have landed, which moves their stored state from 0 to 1 and lets
    // them take touches.
    run->advance(0.6);
    EXPECT_EQ(storedItems(), (std::vector<std::pair<int, int>>{{0, 1}, {0, 1}}));
    EXPECT_TRUE(item(0)->boxTouchEnabled);
    close();
    // A second opening with the same argument must add nothing: two boxes remain, not four.
    open(true);
    EXPECT_EQ(storedItems().size(), 2u);
    EXPECT_EQ(board()->items.size(), 2u);
}

TEST_F(MargeBoardTest, BoxesDropEveryTenSecondsOnPageZeroWhileItHoldsAtMostTwentyItems) {
    start();
    // Ten levels fill a page, so a highest level of 10 gives the second page that the page turn
    // below needs.
    setHighest(10);
    openWith(std::vector<std::pair<int, int>>(20, {0, 1}));
    // The limit is checked before a drop: with 20 items the tick at 10 s still adds one, with 21
    // the tick at 20 s adds none.
    run->advance(9.9);
    EXPECT_EQ(board()->items.size(), 20u);
    run->advance(0.2);
    ASSERT_EQ(board()->items.size(), 21u);
    const int level = storedItems().back().first;
    EXPECT_TRUE(level == 0 || level == 1) << level;
    run->advance(10);
    EXPECT_EQ(board()->items.size(), 21u);

    // Page 1 drops nothing; back on page 0 the drops come with the ticks again.
    exec("DELETE FROM my_marge_products");
    // The rows were deleted without the manager, so its list is read again. The full page can then
    // no longer be the reason why no box drops.
    manager()->loadMargeProductData(0);
    pressIn(board(), "btnNextPage");
    // Gives the page slide time to finish before the page is checked.
    run->advance(1.5);
    ASSERT_EQ(manager()->currentPage, 1);
    // Twenty seconds hold two drop ticks, so a drop on page 1 would show in the stored items.
    run->advance(20);
    EXPECT_EQ(storedItems().size(), 0u);
    pressIn(board(), "btnPreviousPage");
    run->advance(1.5);
    ASSERT_EQ(manager()->currentPage, 0);
    run->advance(10);
    EXPECT_EQ(storedItems().size(), 1u);
}

TEST_F(MargeBoardTest, PageButtonsFollowThePageAndThePageCount) {
    start();
    // Highest level 25 gives pages 0 to 2, as 25 / 10 is 2: the first page has no previous button,
    // the last no next one, and the middle page has both. Level 5 leaves one page and no buttons.
    const struct {
        int highest, page;
        bool previous, next;
    } cases[] = {{5, 0, false, false}, {25, 0, false, true}, {25, 1, true, true}, {25, 2, true, false}};
    for (const auto& c : cases) {
        setHighest(c.highest);
        // The board opens on the manager's page, so the page is set first.
        manager()->currentPage = c.page;
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(board()->previousButton->isVisible(), c.previous) << c.highest << " " << c.page;
        EXPECT_EQ(board()->nextButton->isVisible(), c.next) << c.highest << " " << c.page;
        EXPECT_EQ(board()->background->getFileName(), MargeGamePlay::backgroundForPage(c.page));
        close();
    }
    EXPECT_EQ(MargeGamePlay::backgroundForPage(12), "Images/MiniGame/Marge/Background/bg-dragon-marge-1.png");
    // The page on screen outlives the board.
    EXPECT_EQ(manager()->currentPage, 2);
}

TEST_F(MargeBoardTest, TheSpecialBoxShowsFromTheSixthLevelAndAVideoDropsABoxTwoLevelsBelow) {
    start();
    setHighest(5);
    ASSERT_NE(open(), nullptr);
    run->advance(91);
    EXPECT_FALSE(board()->specialBoxButton->isVisible());
    setHighest(6);
    // By now 180 s have passed since the opening. The button was hidden at 91 s with highest level
    // 5, and shows with 6 without the board being opened again.
    run->advance(89);
    EXPECT_TRUE(board()->specialBoxButton->isVisible());

    pressIn(board(), "btnSpecialBox");
    engine::Node* popup = hudChild("MargeSpecialBox");
    ASSERT_NE(popup, nullptr);
    // With no video loaded the press shows a notice and leaves the popup open, so the same popup
    // can be pressed again once a video is there.
    videoLoaded(false);
    pressIn(popup, "btnSpecialBoxVideo");
    EXPECT_NE(popup->findDescendant("lblNoVideo"), nullptr);
    videoLoaded(true);
    pressIn(popup, "btnSpecialBoxVideo");
    EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "Marge_Special_Box");
    watchVideo(true);
    EXPECT_EQ(hudChild("MargeSpecialBox"), nullptr);
    // After the boxes that dropped meanwhile.
    EXPECT_EQ(storedItems().back(), (std::pair<int, int>{4, 0}));
    // New items join the end of the list. The level is the highest minus two, 6 - 2 = 4, and state
    // 0 means the box is still falling. The drops of the past three minutes stand before it, so
    // the front item is an ordinary box to compare with.
    MargeProduct* special = board()->items.back();
    ASSERT_NE(special->boxImage, nullptr);
    EXPECT_EQ(special->boxImage->getFileName(), "Images/MiniGame/Marge/img-special-box.png");
    EXPECT_EQ(board()->items.front()->boxImage->getFileName(), "Images/MiniGame/Marge/img-box.png");
    EXPECT_FALSE(board()->specialBoxButton->isVisible());
}

TEST_F(MargeBoardTest, TwoEqualOpenDragonsMergeIntoTheNextLevelWhereTheDraggedOneWasReleased) {
    const struct {
        const char* story;
        std::vector<std::pair<int, int>> stored;
        std::vector<std::pair<int, int>> after;
    } cases[] = {
        {"two level-3 dragons", {{3, 2}, {3, 2}}, {{4, 2}}},
        {"a dragon onto a box", {{3, 2}, {3, 1}}, {{3, 2}, {3, 1}}},
        {"a dragon onto another level", {{3, 2}, {2, 2}}, {{3, 2}, {2, 2}}},
        {"two dragons of the last level", {{18, 2}, {18, 2}}, {{18, 2}}},
        {"two stand-ins of one level beyond the chain", {{20, 2}, {20, 2}}, {{20, 2}}},
        {"two stand-ins of different levels", {{20, 2}, {21, 2}}, {{20, 2}, {21, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        start();
        setHighest(20);
        // The page is the level divided by ten: 3 is on page 0, 18 on page 1, 20 and 21 on page 2.
        // Loading it makes it the current page, which openWith then reads again.
        const int firstPage = c.stored.front().first / 10;
        manager()->loadMargeProductData(firstPage);
        openWith(c.stored);
        ASSERT_EQ(board()->items.size(), 2u);
        // Target and size are taken before the drag, because a merge removes the dragged pair and
        // puts a new item in the list.
        const engine::Vec2 to = harness::Harness::centreOf(item(1));
        const engine::Size size = item(0)->getContentSize();
        // Where the finger lets the dragged dragon go: centred under it.
        const engine::Vec2 released = to - engine::Vec2(size.width / 2, size.height / 2);
        dragFirstOntoSecond();
        EXPECT_EQ(storedItems(), c.after);
        if (c.after.size() == 1) {
            ASSERT_EQ(board()->items.size(), 1u);
            EXPECT_EQ(item(0)->getPosition(), released);
            EXPECT_TRUE(item(0)->isOpen());
            EXPECT_NE(item(0)->dragon, nullptr);
        } else {
            ASSERT_EQ(board()->items.size(), 2u);
            EXPECT_EQ(item(0)->getPosition(), released) << "stays where it was dropped";
        }
        close();
        // Each case gets its own player data. The game is shut down before its folder is removed,
        // and a new folder is made for the next start.
        run->shutdown(true);
        run.reset();
        harness::removeTree(folder);
        folder = harness::makeTempDir("velk-marge");
    }
}

TEST_F(MargeBoardTest, ALevelNineMergeOnPageZeroTurnsToPageOneWhereTheNewLevelOpensWithItsPopup) {
    start();
    setHighest(9);
    openWith({{9, 2}, {9, 2}, {0, 1}});
    ASSERT_EQ(board()->items.size(), 3u);
    dragFirstOntoSecond();
    // Level 10 belongs to page 1, so the merge starts the page turn at once: the current page is
    // already 1 and the old items are gone, while the new dragon appears only when the slide has
    // ended.
    EXPECT_TRUE(board()->pageChanging);
    EXPECT_TRUE(board()->items.empty());
    EXPECT_EQ(manager()->currentPage, 1);
    // The next page slides in from the right.
    ASSERT_NE(board()->incomingBackground, nullptr);
    EXPECT_GT(board()->incomingBackground->getPositionX(), 1920);
    run->advance(1.3);
    EXPECT_FALSE(board()->pageChanging);
    ASSERT_EQ(board()->items.size(), 1u);
    EXPECT_EQ(item(0)->data()->row->product_index, 10);
    EXPECT_TRUE(item(0)->isOpen());
    EXPECT_EQ(MargeManager::getMaxUnlockProductIndex(), 10);
    // Reaching level 10 adds a page: 10 / 10 + 1 = 2. Page 1 is then the last one, so its next
    // button stays hidden.
    EXPECT_EQ(manager()->totalPage, 2);
    EXPECT_NE(hudChild("MargeUnlockProduct"), nullptr);
    // The box of level 0 is not lost by the turn; it stays stored on page 0 while the board shows
    // page 1.
    EXPECT_EQ(storedItems(), (std::vector<std::pair<int, int>>{{0, 1}, {10, 2}}));
    EXPECT_TRUE(board()->previousButton->isVisible());
    EXPECT_FALSE(board()->nextButton->isVisible());
}

TEST_F(MargeBoardTest, ANewLevelOpensAtOnceRaisesTheHighestLevelAndShowsItsPopupEvenAfterAKill) {
    start();
    openWith({{1, 2}, {1, 2}});
    dragFirstOntoSecond();
    EXPECT_EQ(MargeManager::getMaxUnlockProductIndex(), 2);
    EXPECT_EQ(storedItems(), (std::vector<std::pair<int, int>>{{2, 2}}));
    auto* popup = dynamic_cast<MargeUnlockProduct*>(hudChild("MargeUnlockProduct"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->product->productid, 3003);
    // A box of a level never reached opens at once too.
    popup->removeFromParentAndCleanup(true);
    // Level 3 is one above the highest so far, so its item is stored as open straight away and
    // skips the falling and landed states.
    board()->loadFromProductList(3);
    EXPECT_EQ(storedItems().back(), (std::pair<int, int>{3, 2}));
    EXPECT_EQ(MargeManager::getMaxUnlockProductIndex(), 3);

    // The board is not closed before the kill, so the highest level and the play time read
    // afterwards must have been stored while it was open.
    ASSERT_TRUE(run->kill());
    ASSERT_TRUE(run->waitForText("scene GameNode", 30));
    EXPECT_EQ(MargeManager::getMaxUnlockProductIndex(), 3);
    EXPECT_GT(MargeManager::getLastTimePlay(), 0);
}

TEST_F(MargeBoardTest, ADraggedDragonIgnoresTinyStepsAndAFingerSlidingOverABoxDoesNotOpenIt) {
    start();
    openWith({{0, 2}, {0, 1}});
    const float s = app()->scaleFactor;
    const engine::Vec2 a = harness::Harness::centreOf(item(0));
    run->press(a);
    // A step of 4 scaled points is too small to move the dragon, though the touch has already
    // raised it above the others with order 1000. At 10 points from the press it follows the
    // finger, and the release puts the order back to 0.
    run->move(a + engine::Vec2(4 * s, 0));
    EXPECT_EQ(item(0)->getPosition(), kLeft);
    EXPECT_EQ(item(0)->getLocalZOrder(), 1000);
    run->move(a + engine::Vec2(4 * s + 6 * s, 0));
    EXPECT_NE(item(0)->getPosition(), kLeft);
    run->release(a + engine::Vec2(10 * s, 0));
    EXPECT_EQ(item(0)->getLocalZOrder(), 0);

    // Over the box: the slide takes the tap back; a still tap opens it.
    const engine::Vec2 b = item(1)->getPosition();
    // A closed box is placed by its centre, so its position can be pressed directly. An open
    // dragon is placed by its lower-left corner, which is why those are pressed through centreOf.
    run->press(b);
    run->move(b + engine::Vec2(20 * s, 0));
    run->release(b + engine::Vec2(20 * s, 0));
    EXPECT_EQ(storedItems()[1], (std::pair<int, int>{0, 1}));
    run->tap(b);
    EXPECT_EQ(storedItems()[1], (std::pair<int, int>{0, 2}));
    EXPECT_TRUE(item(1)->isOpen());
    EXPECT_EQ(item(1)->boxImage, nullptr);
    // The dragon stands where the box's lower-left corner was.
    const engine::Size box = engine::Size(100 * s, 100 * s);
    // Opening changes the anchor from centre to corner, so half the box is taken off: at scale 1 a
    // box of 100 at (1300, 600) leaves its dragon at (1250, 550).
    EXPECT_EQ(item(1)->getPosition(), b - engine::Vec2(box.width / 2, box.height / 2));
}

TEST_F(MargeBoardTest, AFallingBoxIgnoresTapsUntilItHasLanded) {
    start();
    ASSERT_NE(open(), nullptr);
    // Level 0 is already reached, so the item comes as a falling box and not as an open dragon.
    board()->loadFromProductList(0);
    ASSERT_EQ(board()->items.size(), 1u);
    // At 0.2 s the box is in mid-fall and the tap leaves its state at 0. At 0.6 s it has landed,
    // and the same tap takes it from 1 to 2.
    run->advance(0.2);
    run->tap(item(0)->getPosition());
    EXPECT_EQ(storedItems(), (std::vector<std::pair<int, int>>{{0, 0}}));
    run->advance(0.4);
    EXPECT_EQ(storedItems(), (std::vector<std::pair<int, int>>{{0, 1}}));
    run->tap(item(0)->getPosition());
    EXPECT_EQ(storedItems(), (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST_F(MargeBoardTest, TheTopItemAloneTakesATouchAndTheBoardSwallowsIt) {
    start();
    openWith({{0, 2}, {1, 2}});
    // Both dragons now lie on the same spot, so one press reaches both and the drawing order must
    // decide.
    item(1)->setPosition(kLeft);
    const engine::Vec2 a = harness::Harness::centreOf(item(0));
    run->press(a);
    // The later item is drawn on top: it alone follows the finger.
    EXPECT_TRUE(item(1)->claimed);
    EXPECT_FALSE(item(0)->claimed);
    EXPECT_FALSE(board()->claimed) << "cleared by the board once the items have had the touch";
    run->move(a + engine::Vec2(100, 0));
    EXPECT_EQ(item(0)->getPosition(), kLeft);
    EXPECT_NE(item(1)->getPosition(), kLeft);
    run->release(a + engine::Vec2(100, 0));
    EXPECT_FALSE(item(1)->claimed);
    // A cancelled touch ends the claim and keeps the item usable.
    run->press(harness::Harness::centreOf(item(1)));
    run->cancel(harness::Harness::centreOf(item(1)));
    EXPECT_FALSE(item(1)->claimed);
    // The point is away from both items, so this touch goes to the board alone, whose claim must
    // also be gone afterwards.
    run->tap(engine::Vec2(1800, 900));
    EXPECT_FALSE(board()->claimed);
}

TEST_F(MargeBoardTest, ARemovalLowersTheIndexesOfTheLaterItemsSoListAndBoardStillMatch) {
    start();
    setHighest(9);
    openWith({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 1}});
    ASSERT_EQ(board()->items.size(), 5u);
    // Item 2 of five goes, so the former items 3 and 4 become 2 and 3. Index, name and list entry
    // must shift together, since an item finds its data by its place in the list.
    item(2)->removeMargeProduct();
    ASSERT_EQ(board()->items.size(), 4u);
    ASSERT_EQ(manager()->pageList.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(board()->items[i]->index, i);
        EXPECT_EQ(board()->items[i]->getName(), "margeItem-" + std::to_string(i));
        // Compares addresses: the item must refer to the very entry in the list, not to one with
        // equal values.
        EXPECT_EQ(board()->items[i]->data(), manager()->pageList[i].get());
    }
    EXPECT_EQ(storedItems(), (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {3, 2}, {4, 1}}));
}

TEST_F(MargeBoardTest, AnOpenDragonPaysACoinEveryFiveSecondsAndABoxNothing) {
    start();
    openWith({{0, 2}, {0, 1}});
    const int before = coins();
    run->advance(4.9);
    EXPECT_EQ(coins(), before);
    // Makes 5.1 s in all, just past the first turn, where the open dragon pays one coin.
    run->advance(0.2);
    EXPECT_EQ(coins(), before + 1);
    engine::Node* coin = item(0)->getChildByName("margeCoin");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->isVisible());
    EXPECT_EQ(item(1)->getChildByName("margeCoin"), nullptr);
    EXPECT_EQ(board()->coinLabel->getString(), std::to_string(before + 1));
    // The coin rises from the dragon for a second and goes; the next round shows the same coin
    // rising from the dragon again.
    const float s = UiMetrics::scale();
    // At 6.1 s the rise is over: the coin is hidden but keeps its end height of 70 scaled points.
    // A height below 50 at 10.1 s therefore shows that the rise began again from the dragon.
    run->advance(1);
    EXPECT_FALSE(coin->isVisible());
    EXPECT_FLOAT_EQ(coin->getPositionY(), 70 * s);
    run->advance(4);
    EXPECT_EQ(coins(), before + 2);
    // The coin node is reused from round to round, not created anew.
    EXPECT_EQ(item(0)->getChildByName("margeCoin"), coin);
    EXPECT_TRUE(coin->isVisible());
    EXPECT_LT(coin->getPositionY(), 50 * s);
    run->advance(5);
    EXPECT_EQ(coins(), before + 3);

    // Closing stops the ticks and stamps the time.
    close();
    EXPECT_EQ(MargeManager::getLastTimePlay(), GameApplication::getTime());
    // Two more turns would fall into these ten seconds if the ticks were still running.
    run->advance(10);
    EXPECT_EQ(coins(), before + 3);
}

// The file's change counter, which every commit raises by one.
// Each commit to the player's write-ahead log, counted while the test watches.
static int gCommits = 0;
// SQLite calls this after a commit in write-ahead mode. Any result but SQLITE_OK would be reported
// as an error by the statement that made the commit.
static int countCommit(void*, sqlite3*, const char*, int) {
    ++gCommits;
    return SQLITE_OK;
}

TEST_F(MargeBoardTest, DragonsPayingInOneFrameAreStoredInOneCommit) {
    start();
    openWith({{0, 2}, {0, 2}, {0, 2}});
    const int before = coins();
    sqlite3* user = GameApplication::sharedApplication()->UserDatabase;
    gCommits = 0;
    // A connection holds one such hook, so this replaces the one that does the automatic
    // checkpoints.
    sqlite3_wal_hook(user, countCommit, nullptr);
    // Covers the turn at 5 s but ends before the box drop at 10 s, whose own commit would spoil
    // the count.
    run->advance(5.1);
    // Automatic checkpoints are themselves a hook, so setting them again, at 1000 pages, also
    // removes the counting one.
    sqlite3_wal_autocheckpoint(user, 1000);
    EXPECT_EQ(coins(), before + 3);
    EXPECT_EQ(gCommits, 1);
    EXPECT_EQ(board()->coinLabel->getString(), std::to_string(before + 3));
}

// The statements run in the frame where the open dragons' round pays, the coins it paid beside.
static std::pair<int64_t, int> statementsOfTheRound(harness::Harness& game) {
    const int before = DBResources::amountOfResource(1);
    // Six seconds at 60 frames a second, enough to hold one turn of five seconds.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        // A new counter for each frame, so the result covers the paying frame and none of the
        // frames before it.
        db::StatementCounter counter(GameApplication::sharedApplication()->UserDatabase);
        game.frame();
        if (DBResources::amountOfResource(1) != before)
            return {counter.count(), DBResources::amountOfResource(1) - before};
    }
    // No turn came in time. The count of -1 makes the caller's check for more than zero fail, so a
    // missing round cannot pass as a cheap one.
    return {-1, 0};
}

TEST_F(MargeBoardTest, ARoundOfManyDragonsRunsNoMoreStatementsThanARoundOfTwo) {
    start();
    openWith({{0, 2}, {0, 2}});
    const auto [few, fewPaid] = statementsOfTheRound(*run);
    EXPECT_EQ(fewPaid, 2);
    close();
    // Added to the two dragons already stored, which makes 40. The board is closed meanwhile and
    // opened again, so that all of them start their turns together.
    addItems(std::vector<std::pair<int, int>>(38, {0, 2}));
    manager()->loadMargeProductData(manager()->currentPage);
    ASSERT_NE(open(), nullptr);
    const auto [many, manyPaid] = statementsOfTheRound(*run);
    EXPECT_EQ(manyPaid, 40);
    EXPECT_GT(few, 0);
    // Twenty times the dragons may not cost one statement more, so the cost of a round must not
    // grow with the number of items.
    EXPECT_LE(many, few);
    EXPECT_LE(many, 10);
}

// Forty dragons opened together: at each turn every one of them pays its coins once and shows its
// coin rising, and nothing is paid between the turns.
TEST_F(MargeBoardTest, ARoundOfManyDragonsPaysEveryDragonOnceATurnAndShowsEveryCoin) {
    start();
    openWith(std::vector<std::pair<int, int>>(40, {0, 2}));
    ASSERT_EQ(board()->items.size(), 40u);
    const int each = item(0)->data()->getCollectCoinAmount();
    ASSERT_GT(each, 0);
    const int before = coins();
    const double opened = engine::Director::getInstance()->getTime();
    // Times are counted from the opening, and only the time still missing is run: after 4.8 the
    // call for 5.3 runs about 0.5 s. Rounding to whole frames thus does not add up over the calls.
    const auto advanceTo = [&](double seconds) {
        run->advance(opened + seconds - engine::Director::getInstance()->getTime());
    };
    // The lookup is not checked for null, so an open dragon must have its coin child, hidden, even
    // before its first turn.
    const auto coinsShown = [] {
        size_t shown = 0;
        for (MargeProduct* dragon : board()->items)
            if (dragon->getChildByName("margeCoin")->isVisible()) ++shown;
        return shown;
    };

    advanceTo(4.8);
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(coinsShown(), 0u);
    advanceTo(5.3);
    EXPECT_EQ(coins(), before + 40 * each);
    EXPECT_EQ(coinsShown(), 40u);
    // The coins rise for one second from the turn at 5 s, so by 6.5 s all of them are hidden
    // again.
    advanceTo(6.5);
    EXPECT_EQ(coinsShown(), 0u);
    advanceTo(9.7);
    EXPECT_EQ(coins(), before + 40 * each);
    advanceTo(10.3);
    EXPECT_EQ(coins(), before + 80 * each);
    EXPECT_EQ(coinsShown(), 40u);
}

// A dragon opened from a box, a dragon made by a merge and the board taken out of the window for
// a while: each dragon earns five seconds after its own start and every five seconds of the
// board's time after that, the merged pair no more.
TEST_F(MargeBoardTest, EachDragonEarnsOnItsOwnTurnAndTheTurnsWaitWhileTheBoardIsAway) {
    start();
    openWith({{0, 2}, {0, 2}, {1, 1}});
    const double opened = engine::Director::getInstance()->getTime();
    const auto advanceTo = [&](double seconds) {
        run->advance(opened + seconds - engine::Director::getInstance()->getTime());
    };
    const int before = coins();
    // Kept as a pointer, because the merge below removes items and shifts the indexes.
    MargeProduct* box = item(2);
    box->setPosition(engine::Vec2(900, 250));
    advanceTo(2);
    run->tap(box->getPosition());
    ASSERT_TRUE(box->isOpen());
    advanceTo(3);
    dragFirstOntoSecond();
    ASSERT_EQ(board()->items.size(), 2u);
    const int each = box->data()->getCollectCoinAmount();
    // The merge leaves two items; the one that is not the opened box is the new dragon.
    MargeProduct* merged = board()->items[0] == box ? board()->items[1] : board()->items[0];
    // Two dragons of level 0 merge into level 1, the level of the box, so both pay the same and
    // the table can count turns.
    ASSERT_EQ(merged->data()->getCollectCoinAmount(), each);

    // (board seconds, coins paid by then): the box's dragon from 2 s on, the merged one from 3.3 s.
    const std::pair<double, int> turns[] = {{4.9, 0}, {5.2, 0},  {6.9, 0},  {7.1, 1},  {7.9, 1},
                                            {8.6, 2}, {11.9, 2}, {12.1, 3}, {13.0, 3}, {13.5, 4}};
    // The box's dragon pays at 2 + 5 = 7 s and at 12 s, the merged one at about 8.3 s and 13.3 s.
    // Nothing at 5.2 s shows that the merged pair's own turn at 5 s was dropped.
    for (const auto& [at, paid] : turns) {
        advanceTo(at);
        EXPECT_EQ(coins(), before + paid * each) << "at " << at << " s";
    }

    // Away for 3 s with the merged dragon's coin mid-flight: nothing is paid and nothing moves.
    engine::Node* coin = merged->getChildByName("margeCoin");
    ASSERT_TRUE(coin->isVisible());
    const float height = coin->getPositionY();
    MargeGamePlay* away = board();
    engine::Node* hud = away->getParent();
    // Leaving the HUD gives up the parent's reference, so this one keeps the board alive until it
    // is added again. Removing it without cleanup keeps its running actions and ticks for the
    // return.
    away->retain();
    hud->removeChild(away, false);
    run->advance(3);
    EXPECT_EQ(coins(), before + 4 * each);
    EXPECT_FLOAT_EQ(coin->getPositionY(), height);
    hud->addChild(away, 3);
    away->release();
    const std::pair<double, int> later[] = {{16.9, 4}, {17.3, 5}, {18.1, 5}, {18.6, 6}};
    for (const auto& [at, paid] : later) {
        // The game clock ran 3 s further than the board's, so 17.3 s of the board is 20.3 s here.
        // The turns go on at 17 s and about 18.3 s of the board's time.
        advanceTo(at + 3);
        EXPECT_EQ(coins(), before + paid * each) << "at " << at << " s of the board";
    }
    EXPECT_FALSE(box->getChildByName("margeCoin")->isVisible()) << "its coin rose and went";
}

TEST_F(MargeBoardTest, AnUnknownStoredStateShowsAsABox) {
    start();
    // Marks the place in the log before the board opens, so that earlier lines are not counted.
    const size_t from = mark();
    openWith({{0, 7}});
    ASSERT_EQ(board()->items.size(), 1u);
    EXPECT_FALSE(item(0)->isOpen());
    EXPECT_TRUE(item(0)->boxTouchEnabled);
    close();
    open();
    // The item is loaded again by the second opening, yet the unknown state is logged once.
    EXPECT_EQ(countSince(from, "unknown state 7"), 1u);
}
