// Every level the package ships can be won: a depth-first search clears each board under the
// board's own free-tile rule, taking free pairs of one face as a player does.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "MahjongFixture.h"
#include "minigames/MahjongData.h"
#include "minigames/MahjongManager.h"
#include "minigames/MahjongPanel.h"
#include "minigames/MahjongTile.h"

namespace {

// Searches for an order that takes every tile of a board, the board itself telling which tiles are
// free. Each layer's tile list is set to the tiles still on the board before the board is asked,
// as a match leaves them; states already found lost are not searched again.
class BoardSolver {
  public:
    explicit BoardSolver(MahjongPanel* board) : board_(board) {
        for (MahjongSlap* slap : board->slaps)
            for (MahjongTile* t : slap->tiles) {
                tiles_.push_back(t);
                layerOf_.push_back(slap);
            }
        gone_.assign(tiles_.size(), '0');
    }
    ~BoardSolver() { restore(); }

    bool solve() { return search(static_cast<int>(tiles_.size())); }
    size_t tileCount() const { return tiles_.size(); }

  private:
    void restore() {
        for (MahjongSlap* slap : board_->slaps)
            slap->tiles.clear();
        for (size_t i = 0; i < tiles_.size(); ++i)
            layerOf_[i]->tiles.push_back(tiles_[i]);
    }

    // The free tiles of each face, asked of the board with the tiles that are left.
    std::map<int, std::vector<size_t>> freeByFace(std::map<int, int>& leftByFace) {
        for (MahjongSlap* slap : board_->slaps)
            slap->tiles.clear();
        for (size_t i = 0; i < tiles_.size(); ++i)
            if (gone_[i] == '0') layerOf_[i]->tiles.push_back(tiles_[i]);
        std::map<int, std::vector<size_t>> free;
        for (size_t i = 0; i < tiles_.size(); ++i) {
            if (gone_[i] != '0') continue;
            ++leftByFace[tiles_[i]->tileData->face];
            if (board_->isTileActive(tiles_[i])) free[tiles_[i]->tileData->face].push_back(i);
        }
        return free;
    }

    bool take(size_t a, size_t b, int left) {
        gone_[a] = gone_[b] = '1';
        const bool won = search(left - 2);
        gone_[a] = gone_[b] = '0';
        return won;
    }

    bool search(int left) {
        if (left == 0) return true;
        if (lost_.count(gone_)) return false;
        std::map<int, int> leftByFace;
        const std::map<int, std::vector<size_t>> free = freeByFace(leftByFace);
        // Taking every tile of a face that is all free can only free others: no need to branch.
        for (const auto& [face, places] : free)
            if (places.size() >= 2 && static_cast<int>(places.size()) == leftByFace[face] &&
                places.size() % 2 == 0)
                return take(places[0], places[1], left);
        for (const auto& [face, places] : free)
            for (size_t i = 0; i < places.size(); ++i)
                for (size_t j = i + 1; j < places.size(); ++j)
                    if (take(places[i], places[j], left)) return true;
        lost_.insert(gone_);
        return false;
    }

    MahjongPanel* board_;
    std::vector<MahjongTile*> tiles_;
    std::vector<MahjongSlap*> layerOf_;
    std::string gone_;
    std::unordered_set<std::string> lost_;
};

}  // namespace

TEST_F(MahjongTest, EveryShippedLevelCanBeClearedUnderTheFreeTileRule) {
    MahjongManager* levels = manager();
    ASSERT_FALSE(levels->levels.empty());
    for (const auto& level : levels->levels) {
        MahjongPanel* board = openLevel(level->level);
        ASSERT_NE(board, nullptr) << "level " << level->level;
        {
            BoardSolver solver(board);
            EXPECT_EQ(solver.tileCount(), static_cast<size_t>(level->tileCount()))
                << "level " << level->level;
            EXPECT_TRUE(solver.solve()) << "level " << level->level << " cannot be won";
        }
        board->removeFromParentAndCleanup(true);
    }
}
