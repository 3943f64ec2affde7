// One of the five dragon jigsaws: its grid, the pieces the player has revealed and its status.
//
// Rules it keeps:
// - Pieces are numbered row by row from the top-left corner: piece = row x columns + column.
// - The state lives in the settings store under "Jigsaw_Key_" + index as the pieces text, ";" and
//   the status. The pieces text is "-1" while nothing is revealed, else the revealed pieces in the
//   order they were revealed, joined by "-". Every change is written at once.
// - The stored text is read as outside text: parts that are not pieces of this grid, or that
//   repeat, are dropped and the rest kept in order; a status that does not fit the pieces is
//   worked out again (1 once every piece is revealed). Each such repair logs one line and is
//   written back, so nothing revealed is lost and nothing is invented.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBProduct;

class JigsawData {
  public:
    // Puzzle status.
    static constexpr int kRunning = 0;
    static constexpr int kRevealed = 1;
    static constexpr int kCompleted = 2;
    // The board the grid divides, in board points.
    static constexpr int kBoardWidth = 600;
    static constexpr int kBoardHeight = 400;

    JigsawData();
    virtual ~JigsawData();
    static std::unique_ptr<JigsawData> create(int index);
    // The puzzles 0 to count - 1, the first states of new ones stored together with one write of
    // the settings file instead of a write and a flush for each.
    static std::vector<std::unique_ptr<JigsawData>> createAll(int count);
    virtual bool init(int index);

    // The dragon of a puzzle: 3551 for puzzle 0, and so on.
    static int productIdForIndex(int index);
    // Pieces of a puzzle index: 12, 16, 24, 25, 30, then 35 ... 64; 64 above index 13.
    static int pieceCountForIndex(int index);

    void loadData();
    void updateJigsawPieces(int piece);
    void completeSingleJigsaw();
    void resetData();
    bool isRunning() const { return status == kRunning; }
    bool canClaimJigsawPieceIndex(int piece) const;
    bool isAllRevealed() const;
    std::string getSingleJigsawData() const;
    void setSingleJigsawData(const std::string& text) const;
    std::string getUserDefaultKey() const;
    void setClaimNumber();

    // The state text of the current values.
    std::string stateText() const;

    int index = 0;
    std::unique_ptr<DBProduct> product;
    int pieceCount = 0;
    int rows = 0;
    int columns = 0;
    float pieceWidth = 0;
    float pieceHeight = 0;
    std::string piecesText = "-1";
    int status = kRunning;
    std::vector<int> pieceFlags;
    // The revealed pieces in the order they were revealed.
    std::vector<int> revealOrder;

  private:
    // Reads a stored text into the pieces and the status; false when it had to be repaired.
    bool readStateText(const std::string& text);
};
