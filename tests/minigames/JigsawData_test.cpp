// The five jigsaws as their settings keep them: the grid of each, the pieces in the order the
// player revealed them, and stored texts that are not what the game writes.
#include <gtest/gtest.h>

#include "minigames/JigsawFixture.h"

// Drives the five puzzles through the fixture: each test launches the game, changes a puzzle
// through the manager or its stored text, and compares the result with the text that state(i)
// returns. That text is the revealed piece indexes joined by dashes, then a semicolon and the
// status digit, with -1 standing for no pieces. Changes made during play run inside inStep, while
// restart and reloadPuzzles make the game read the stored text again.
TEST_F(JigsawTest, EachPuzzleCutsTheBoardIntoItsGrid) {
    launch();
    // Columns times width give 600 for every puzzle and rows times height give 400, except the
    // first, where 3 x 133 gives 399.
    const struct {
        int index, productId, pieces, rows, columns;
        float width, height;
    } cases[] = {{0, 3551, 12, 3, 4, 150, 133},
                 {1, 3552, 16, 4, 4, 150, 100},
                 {2, 3553, 24, 4, 6, 100, 100},
                 {3, 3554, 25, 5, 5, 120, 80},
                 {4, 3555, 30, 5, 6, 100, 80}};
    for (const auto& c : cases) {
        const JigsawData* data = manager()->puzzle(c.index);
        ASSERT_NE(data, nullptr) << c.index;
        EXPECT_EQ(data->product->productid, c.productId) << c.index;
        EXPECT_EQ(data->pieceCount, c.pieces) << c.index;
        EXPECT_EQ(data->rows, c.rows) << c.index;
        EXPECT_EQ(data->columns, c.columns) << c.index;
        EXPECT_EQ(data->pieceWidth, c.width) << c.index;
        EXPECT_EQ(data->pieceHeight, c.height) << c.index;
        EXPECT_EQ(data->pieceFlags.size(), static_cast<size_t>(c.pieces)) << c.index;
    }
    // Indexes past the five puzzles still get a piece count.
    EXPECT_EQ(JigsawData::pieceCountForIndex(13), 64);
    EXPECT_EQ(JigsawData::pieceCountForIndex(40), 64);
}

TEST_F(JigsawTest, ANewPlayerHasFiveFreshPuzzlesAndThreeKeys) {
    launch();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(state(i), "-1;0") << i;
    EXPECT_EQ(keys(), 3);
    EXPECT_EQ(manager()->currentIndex, 0);
    EXPECT_FALSE(manager()->isStartUpEnable());
}

TEST_F(JigsawTest, PiecesAreStoredInTheOrderTheyWereRevealedAndTheLastOneFinishesThePuzzle) {
    launch();
    JigsawData* data = manager()->puzzle(0);
    // The order is deliberately unsorted, so sorting the pieces before storing them would fail
    // here.
    for (int piece : {4, 0, 7})
        inStep([&] { data->updateJigsawPieces(piece); });
    EXPECT_EQ(state(0), "4-0-7;0");
    // A piece already open is not stored twice.
    inStep([&] { data->updateJigsawPieces(4); });
    EXPECT_EQ(state(0), "4-0-7;0");

    std::string all = "4-0-7";
    // These nine complete the twelve; only when the last is open does the status digit turn from 0
    // to 1.
    for (int piece : {1, 2, 3, 5, 6, 8, 9, 10, 11}) {
        inStep([&] { data->updateJigsawPieces(piece); });
        all += "-" + std::to_string(piece);
    }
    EXPECT_EQ(state(0), all + ";1");
    EXPECT_EQ(data->status, JigsawData::kRevealed);

    // Kept across a new start: puzzle 1 is now the current one.
    restart();
    EXPECT_EQ(manager()->puzzle(0)->revealOrder.size(), 12u);
    EXPECT_EQ(manager()->puzzle(0)->status, JigsawData::kRevealed);
    EXPECT_EQ(manager()->currentIndex, 1);
}

TEST_F(JigsawTest, AStoredTextThatIsNotTheGamesOwnKeepsItsValidPiecesAndSaysSo) {
    launch();
    std::string ones;
    for (int i = 0; i < 10000; ++i)
        ones += "1-";
    // Pieces that are not numbers, are repeated or lie outside 0 to 11 are dropped. The status
    // must fit the pieces: a full set with 0 becomes 1, "4-0;1" falls back to 0, and a full set
    // with 2 stays.
    const struct {
        std::string stored;
        std::string read;
        bool logged;
    } cases[] = {
        {"", "-1;0", true},
        {"-1", "-1;0", false},
        {"4-0-7", "4-0-7;0", true},
        {"4-0-7;9", "4-0-7;0", true},
        {"4-x-7;0", "4-7;0", true},
        {"4-4-7;0", "4-7;0", true},
        {"99-0;0", "0;0", true},
        {";;", "-1;0", true},
        {"-;-", "-1;0", true},
        {ones, "1;0", true},
        {"0-1-2-3-4-5-6-7-8-9-10-11;0", "0-1-2-3-4-5-6-7-8-9-10-11;1", true},
        {"4-0;1", "4-0;0", true},
        {"0-1-2-3-4-5-6-7-8-9-10-11;2", "0-1-2-3-4-5-6-7-8-9-10-11;2", false},
        {"4-0-7;0", "4-0-7;0", false},
    };
    for (const auto& c : cases) {
        setState(0, c.stored);
        // Marked before the reload, so only this case's log lines are counted.
        const size_t from = mark();
        reloadPuzzles();
        const std::string shown = c.stored.size() > 20 ? c.stored.substr(0, 20) + "..." : c.stored;
        EXPECT_EQ(manager()->puzzle(0)->stateText(), c.read) << shown;
        // The corrected text also replaces the stored one.
        EXPECT_EQ(state(0), c.read) << shown;
        EXPECT_EQ(countSince(from, "JigsawData: Jigsaw_Key_0") > 0, c.logged) << shown;
        // One line at most, even for the text with thousands of repeats.
        EXPECT_LE(countSince(from, "JigsawData: Jigsaw_Key_0"), 1u) << shown;
    }
}

TEST_F(JigsawTest, PlacingTheFifthDragonWhileTheOthersAreDoneStartsAllFiveOver) {
    launch();
    for (int i = 0; i < 4; ++i)
        inStep([&] { manager()->puzzle(i)->completeSingleJigsaw(); });
    const int pieces = manager()->puzzle(4)->pieceCount;
    for (int p = 0; p < pieces; ++p)
        inStep([&] { manager()->puzzle(4)->updateJigsawPieces(p); });
    EXPECT_EQ(manager()->puzzle(4)->status, JigsawData::kRevealed);
    // Four puzzles are completed and the fifth is fully revealed, so none is left to be current.
    manager()->setCurrentIndex();
    EXPECT_EQ(manager()->currentIndex, -1);

    inStep([&] { manager()->completeSingleJigsaw(4); });
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(state(i), "-1;0") << i;
    EXPECT_EQ(manager()->currentIndex, 0);
    EXPECT_TRUE(manager()->puzzle(0)->canClaimJigsawPieceIndex(0));
}
