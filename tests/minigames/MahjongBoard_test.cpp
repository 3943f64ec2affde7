// The board: which tiles are free, selection and matching, the end of a level, the clock, the
// stars and the hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "MahjongFixture.h"
#include "bridges/ads/VideoAdsManager.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "minigames/MahjongManager.h"
#include "minigames/MahjongPanel.h"
#include "minigames/MahjongTile.h"
#include "ui/AlertView.h"

namespace {

// Tints by which the tests tell a tile's state: kCovered for one that is not free, kSelected for
// the chosen one. A free tile has its own baseColor.
const engine::Color3B kCovered(100, 100, 100);
const engine::Color3B kSelected(123, 196, 140);

// Builds a level file with the single level 1. The layers are a JSON list, bottom layer first;
// each layer is a list of rows, and each row a string of faces with 0 for an empty place. Further
// fields in extra must begin with a comma, because they follow the data directly. The times give
// star limits of 60, 120 and 180 seconds.
std::string boardFile(const std::string& layers, const std::string& extra = "") {
    return R"({"MahjongData": [{"level": 1, "total_time": "1m,2m,3m", "data": )" + layers + extra + "}]}";
}

// Cuts the prefix from each free tile's name, leaving "layer-row-column", so a whole board can be
// compared with one set.
std::set<std::string> freeTiles(MahjongPanel* board) {
    std::set<std::string> names;
    for (MahjongSlap* slap : board->slaps)
        for (MahjongTile* t : slap->tiles)
            if (t->isActive) names.insert(t->getName().substr(std::string("mahjongTile-").size()));
    return names;
}

}  // namespace

// Only left and right neighbours in the same layer block a tile, and only when both are there;
// rows above and below do not count. Any overlap from a higher layer blocks it: the single 5
// centred over a two by two layer covers a corner of all four tiles, so only the 5 is free.
TEST_F(MahjongTest, ATileIsFreeWithNothingOnItAndAtMostOneSideTaken) {
    struct Case {
        const char* name;
        const char* layers;
        std::set<std::string> free;  // layer-row-column
    } cases[] = {
        {"one neighbour on the left only", R"([["1,2"]])", {"0-0-0", "0-0-1"}},
        {"neighbours on both sides", R"([["1,2,3"]])", {"0-0-0", "0-0-2"}},
        {"two places apart", R"([["1,0,1"]])", {"0-0-0", "0-0-2"}},
        {"rows above and below", R"([["1", "2", "3"]])", {"0-0-0", "0-1-0", "0-2-0"}},
        {"a layer above half across", R"([["1,2", "3,4"], ["5"]])", {"1-0-0"}},
        {"a layer above on one tile only", R"([["1,2,3"], ["0,0,4"]])", {"0-0-0", "1-0-2"}},
        {"an empty layer above", R"([["1,1"], ["0,0"]])", {"0-0-0", "0-0-1"}},
        {"a big board's middle row",
         R"([["1,2,3,4,5,6", "1,2,3,4,5,6", "1,2,3,4,5,6", "1,2,3,4,5,6",
              "1,2,3,4,5,6", "1,2,3,4,5,6"]])",
         {"0-0-0", "0-1-0", "0-2-0", "0-3-0", "0-4-0", "0-5-0", "0-0-5", "0-1-5", "0-2-5", "0-3-5", "0-4-5",
          "0-5-5"}},
    };
    for (const Case& c : cases) {
        useLevelFile(boardFile(c.layers));
        manager()->loadAllLevelInfo();
        MahjongPanel* board = openLevel(1);
        EXPECT_EQ(freeTiles(board), c.free) << c.name;
        // The tint has to agree with isActive on every tile, since it is how the player sees what
        // can be taken.
        for (MahjongSlap* slap : board->slaps)
            for (MahjongTile* t : slap->tiles)
                EXPECT_EQ(t->button->getColor(), t->isActive ? t->baseColor : kCovered) << c.name;
        board->removeFromParentAndCleanup(true);
    }
}

// Two columns centred on the window put the first tile half a width left of the middle;
// boardX_offset 1 then moves the whole board one tile width to the right. Row 0 is the top row, so
// its y is the greater one.
TEST_F(MahjongTest, TilesAreLaidOutLayerByLayerCentredOnTheWindow) {
    useLevelFile(boardFile(R"([["1,2", "3,4"], ["5"]])", R"(, "boardX_offset": 1, "x_offset": ["0,0,1"])"));
    manager()->loadAllLevelInfo();
    MahjongPanel* board = openLevel(1);
    const float w = 90 * kScale, h = 120 * kScale;
    EXPECT_FLOAT_EQ(tile(0, 0, 0)->getPositionX(), kWidth / 2 - w / 2 + w);
    EXPECT_FLOAT_EQ(tile(0, 0, 0)->getPositionY(), kHeight / 2 + h / 2);
    EXPECT_FLOAT_EQ(tile(0, 1, 1)->getPositionY(), kHeight / 2 - h / 2);
    // The upper tile alone would sit in the middle. It gets the board's full width of shift, half
    // a width from x_offset, and the step of 5 scaled units left and up that sets layer 1 off from
    // layer 0.
    EXPECT_FLOAT_EQ(tile(1, 0, 0)->getPositionX(), kWidth / 2 + w + w / 2 - 5 * kScale);
    EXPECT_FLOAT_EQ(tile(1, 0, 0)->getPositionY(), kHeight / 2 + 5 * kScale);
    EXPECT_EQ(tile(1, 0, 0)->getLocalZOrder(), 1);
    EXPECT_EQ(tile(1, 0, 0)->button->getNormalImage()->describe().find("cards-5.png") != std::string::npos,
              true);
    // The button is scaled to the tile's width, whatever the size of its image.
    EXPECT_FLOAT_EQ(tile(0, 0, 0)->button->getContentSize().width * tile(0, 0, 0)->button->getScaleX(), w);
    EXPECT_EQ(board->tileWidth(), w);
}

TEST_F(MahjongTest, ACoveredTileIgnoresTapsUntilThePairOnItLeaves) {
    useLevelFile(boardFile(R"([["5,5"], ["6,6"]])"));
    manager()->loadAllLevelInfo();
    MahjongPanel* board = openLevel(1);
    EXPECT_EQ(freeTiles(board), (std::set<std::string>{"1-0-0", "1-0-1"}));
    // Calls the handler directly, because a tap at this place would land on the tile above. The
    // handler itself must refuse a covered tile.
    tile(0, 0, 0)->tileCallBack(nullptr);
    EXPECT_EQ(board->firstTile, nullptr);

    // The second tap on the same tile neither drops the selection nor pairs the tile with itself.
    tapTile(1, 0, 0);
    tapTile(1, 0, 0);
    EXPECT_EQ(board->firstTile, tile(1, 0, 0));
    EXPECT_EQ(board->secondTile, nullptr);
    EXPECT_EQ(tile(1, 0, 0)->button->getColor(), kSelected);
    tapTile(1, 0, 1);
    // Input is off while the pair leaves, so no third tile can be chosen before the free tiles are
    // worked out again.
    EXPECT_FALSE(board->inputEnabled);
    advance(0.8);
    EXPECT_EQ(tile(1, 0, 0), nullptr);
    EXPECT_EQ(board->matchedPairs, 1);
    EXPECT_TRUE(board->inputEnabled);
    EXPECT_EQ(freeTiles(board), (std::set<std::string>{"0-0-0", "0-0-1"}));
}

// After a mismatch the second tile becomes the first of the next try, so the player need not tap
// it again.
TEST_F(MahjongTest, TwoDifferentFacesLeaveTheSecondSelected) {
    useLevelFile(boardFile(R"([["1,0,2", "0,0,0", "0,0,0"], ["0"], ["0,0,0", "0,0,0", "1,0,0"]])"));
    manager()->loadAllLevelInfo();
    MahjongPanel* board = openLevel(1);
    tapTile(0, 0, 0);
    tapTile(0, 0, 2);
    advance(0.05);
    EXPECT_EQ(board->firstTile, tile(0, 0, 2));
    EXPECT_EQ(board->secondTile, nullptr);
    EXPECT_EQ(tile(0, 0, 0)->button->getColor(), tile(0, 0, 0)->baseColor);
    EXPECT_EQ(tile(0, 0, 2)->button->getColor(), kSelected);
    EXPECT_TRUE(board->inputEnabled);
    // Free tiles of one face on different layers are a pair.
    board->firstTile->setActive();
    // Drops the selection by hand, so the next two taps are the first and second tile of a new
    // pair.
    board->firstTile = nullptr;
    tapTile(0, 0, 0);
    tapTile(2, 2, 0);
    advance(0.8);
    EXPECT_EQ(board->matchedPairs, 1);
}

// The clock counts whole seconds: 2 + 1 + 0.8 seconds of play read as 3. It must stand still once
// the popup is open, because the stars depend on it.
TEST_F(MahjongTest, TheLastPairStopsTheClockAndOpensThePopupAboveTheBoard) {
    MahjongPanel* board = openLevel(1);
    advance(2);
    tapTile(0, 0, 0);
    tapTile(0, 0, 2);
    advance(1);
    tapTile(0, 1, 0);
    tapTile(0, 1, 2);
    advance(0.8);
    engine::Node* popup = hud->getChildByName("MahjongGameOver");
    ASSERT_NE(popup, nullptr);
    // The popup has to be above the board's order of 3, or the board would cover it.
    EXPECT_EQ(popup->getLocalZOrder(), 4);
    EXPECT_EQ(board->getLocalZOrder(), 3);
    EXPECT_FALSE(board->inputEnabled);
    const int stopped = board->elapsedSeconds;
    EXPECT_EQ(stopped, 3);
    advance(3);
    EXPECT_EQ(board->elapsedSeconds, stopped);
}

// Zero tiles must not pass for a cleared board: no popup opens and the clock runs on. Leaving by
// the cross brings back the level list, clears the open board and still records the level as last
// played.
TEST_F(MahjongTest, ALevelWithoutTilesNeverEndsAndTheCloseButtonLeaves) {
    useLevelFile(boardFile("[]"));
    manager()->loadAllLevelInfo();
    MahjongPanel* board = openLevel(1);
    advance(2);
    EXPECT_EQ(hud->getChildByName("MahjongGameOver"), nullptr);
    EXPECT_EQ(board->elapsedSeconds, 2);
    tap(board->crossButton->convertToWorldSpace(engine::Vec2::ZERO));
    advance(0.05);
    EXPECT_EQ(hud->getChildByName("MahjongPanel"), nullptr);
    EXPECT_EQ(MahjongPanel::openBoard(), nullptr);
    EXPECT_NE(hud->getChildByName("MahjongSelectLevel"), nullptr);
    EXPECT_EQ(manager()->lastPlayedLevel, 1);
}

// Each limit still belongs to the better rating: 60 seconds give three stars and 61 give two. Past
// the last limit, at 181, none is left.
TEST_F(MahjongTest, StarsFollowTheElapsedTimeAndTheBarEmptiesAtTheOneStarLimit) {
    useLevelFile(boardFile(R"([["1,0,1"]])"));
    manager()->loadAllLevelInfo();
    MahjongPanel* board = openLevel(1);
    struct Case {
        int seconds, stars;
    } cases[] = {{0, 3}, {60, 3}, {61, 2}, {120, 2}, {121, 1}, {180, 1}, {181, 0}};
    for (const Case& c : cases) {
        board->elapsedSeconds = c.seconds;
        EXPECT_EQ(board->getStarValue(), c.stars) << c.seconds;
    }
    // The loop above set the seconds by hand, so the count goes back to zero before the real clock
    // is tried.
    board->elapsedSeconds = 0;
    advance(61);
    EXPECT_EQ(board->elapsedSeconds, 61);
    EXPECT_EQ(board->timeLabel->getString(), "01:01");
    EXPECT_FALSE(board->starSprites[2]->isVisible());
    EXPECT_TRUE(board->starSprites[1]->isVisible());
    // The bar is measured against 181, one second more than the last limit, so it is empty just
    // when the last star goes. After 61 seconds it stands at 120 / 181, about 66.3 percent.
    EXPECT_NEAR(board->progressBar->getPercentage(), (181.0f - 61) / 181 * 100, 0.01);
    advance(120);
    EXPECT_FALSE(board->starSprites[0]->isVisible());
    EXPECT_FLOAT_EQ(board->progressBar->getPercentage(), 0);
    advance(10);
    // 61 + 120 + 10 = 191 seconds, shown as 03:11. The clock runs on past the limit while the bar
    // stays at zero and does not go negative.
    EXPECT_EQ(board->timeLabel->getString(), "03:11");
    EXPECT_FLOAT_EQ(board->progressBar->getPercentage(), 0);
    // The bar changes only in height and shrinks towards its bottom edge.
    EXPECT_EQ(board->progressBar->getBarChangeRate(), engine::Vec2(0, 1));
    EXPECT_EQ(board->progressBar->getMidpoint(), engine::Vec2(0.5f, 0));
}

// A hint is spent on the press and marks two free tiles of one face. With none left, the press
// clears the old marks and asks about a video instead.
TEST_F(MahjongTest, TheFirstHintIsFreeThenAVideoEarnsTheNext) {
    MahjongPanel* board = openLevel(2);
    EXPECT_EQ(MahjongPanel::getHintsAmount(), 1);
    tapName("btnHints");
    EXPECT_EQ(MahjongPanel::getHintsAmount(), 0);
    ASSERT_NE(board->hintFirst, nullptr);
    EXPECT_EQ(board->hintFirst->tileData->face, board->hintSecond->tileData->face);
    EXPECT_TRUE(board->hintFirst->isActive && board->hintSecond->isActive);
    EXPECT_GT(board->hintFirst->button->getNumberOfRunningActions(), 0u);

    tapName("btnHints");
    AlertView* alert = nullptr;
    for (engine::Node* child : hud->getChildren())
        if (auto* a = dynamic_cast<AlertView*>(child)) alert = a;
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Hint?");
    EXPECT_EQ(alert->getButtonTitles(), (std::vector<std::string>{"NO", "YES"}));
    EXPECT_EQ(alert->alertTag, 1);
    EXPECT_EQ(board->hintFirst, nullptr);

    // Counts all the calls so far, so the checks below compare running totals.
    auto shows = [] { return java::Bridge::callsOf(java::kApplovinMaxAdsManager, "showRewardedAd").size(); };
    setVideoLoaded(false);
    // YES without a loaded video asks for no ad and puts a notice on the board.
    board->alertViewCallBack(1, 1);
    EXPECT_EQ(shows(), 0u);
    EXPECT_NE(board->getChildByName("lblVideoNotAvailable"), nullptr);
    board->alertViewCallBack(1, 0);
    EXPECT_EQ(shows(), 0u);
    setVideoLoaded(true);
    board->alertViewCallBack(1, 1);
    EXPECT_EQ(shows(), 1u);
    EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "MahjonPanel_Hints");
    // Starting the video earns nothing yet; the hint is added only when it has been watched.
    EXPECT_EQ(MahjongPanel::getHintsAmount(), 0);
    watchVideo();
    EXPECT_EQ(MahjongPanel::getHintsAmount(), 1);
    // The amount stops at zero: 1 - 5 does not leave a debt of 4 that later videos would have to
    // pay off.
    MahjongPanel::addHintsAmount(-5);
    EXPECT_EQ(MahjongPanel::getHintsAmount(), 0);
}

// Checks getAllMatchTile against a slower search through getTileMatch. The two lists must agree in
// order as well as in content.
TEST_F(MahjongTest, APairListHoldsEveryUnorderedFreePairOnce) {
    const std::string shipped = R"(, {"level": 2, "data": [["1,2,0,2,1", "3,0,0,0,3"], ["4,4"]],
        "boardY_offset": 0.5, "x_offset": ["0,0,1"], "y_offset": ["1,0,1"]}]})";
    std::string file = boardFile(R"([["1,0,1,0,1,0,1", "0,0,0,0,0,0,0", "2,0,2,0,0,0,0"], ["0"],
        [ "0,0,0,0,1,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"]])");
    // Takes off the closing "]}" and keeps the brace that ends level 1, so level 2 can follow in
    // the same list; its text brings the closing again.
    file = file.substr(0, file.size() - 2) + shipped;
    useLevelFile(file);
    manager()->loadAllLevelInfo();
    struct Case {
        int level;
        size_t pairs;
        std::set<int> faces;
    } cases[] = {{1, 7, {1, 2}}, {2, 2, {1, 3}}};
    for (const Case& c : cases) {
        MahjongPanel* board = openLevel(c.level);
        const auto pairs = board->getAllMatchTile();
        // The search as the pair rule states it: ask each tile for a new partner until it has none.
        std::vector<MahjongTilePair> slow;
        for (MahjongSlap* slap : board->slaps)
            for (MahjongTile* a : slap->tiles)
                while (MahjongTile* b = board->getTileMatch(slow, a))
                    slow.emplace_back(a, b);
        EXPECT_EQ(pairs, slow) << "level " << c.level;
        EXPECT_EQ(pairs.size(), c.pairs) << "level " << c.level;
        std::set<int> faces;
        for (size_t i = 0; i < pairs.size(); ++i) {
            faces.insert(pairs[i].first->tileData->face);
            EXPECT_TRUE(pairs[i].first->isActive && pairs[i].second->isActive);
            for (size_t j = i + 1; j < pairs.size(); ++j)
                EXPECT_FALSE(MahjongPanel::isSameTilePair(pairs[i], pairs[j]));
        }
        EXPECT_EQ(faces, c.faces) << "level " << c.level;
        board->removeFromParentAndCleanup(true);
    }
}

// Both tiles are free but their faces differ. The hint is still taken, so the amount falls from 1
// to 0 with nothing marked.
TEST_F(MahjongTest, AHintWithNoFreePairIsSpentAndShowsNothing) {
    useLevelFile(boardFile(R"([["1,2"]])"));
    manager()->loadAllLevelInfo();
    MahjongPanel* board = openLevel(1);
    tapName("btnHints");
    EXPECT_EQ(MahjongPanel::getHintsAmount(), 0);
    EXPECT_EQ(board->hintFirst, nullptr);
}

// The two checks at 4.8 and 5.2 seconds lie on either side of the five-second wait.
TEST_F(MahjongTest, TheHintButtonPulsesAfterFiveIdleSecondsAndStopsOnASelection) {
    MahjongPanel* board = openLevel(1);
    advance(4.8);
    EXPECT_EQ(board->hintsButton->getNumberOfRunningActions(), 0u);
    advance(0.4);
    EXPECT_EQ(board->hintsButton->getNumberOfRunningActions(), 1u);
    tapTile(0, 0, 0);
    EXPECT_EQ(board->hintsButton->getNumberOfRunningActions(), 0u);
    // The pulse may be cut off halfway, so stopping it must also put the button's own colour back.
    EXPECT_EQ(board->hintsButton->getColor(), board->hintsButtonColor);
    // Six more seconds would be enough for a new pulse, but none starts while a tile is selected.
    advance(6);
    EXPECT_EQ(board->hintsButton->getNumberOfRunningActions(), 0u);
}
