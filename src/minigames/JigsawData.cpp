/*
 * Works out a jigsaw's grid and keeps its revealed pieces and status in step with a short text in
 * the settings store. Loading sets up an empty grid, reads the stored text into it and writes the
 * text back if it had to be repaired. Each later change updates the flags, the order, the pieces
 * text and the status together and then stores them. While createAll runs, these writes are
 * collected in a batch and applied once at the end.
 */
#include "minigames/JigsawData.h"

#include <cmath>

#include "core/db/DBProduct.h"
#include "engine/log.h"
#include "engine/settings.h"

namespace {

// Each count has to divide by its rounded-down square root, or setClaimNumber would make a grid
// with fewer pieces. For 24 that is 4 rows, and 24 / 4 = 6 columns.
constexpr int kPieceCounts[] = {12, 16, 24, 25, 30, 35, 36, 42, 48, 49, 56, 63, 64, 64};

// A piece number in plain decimal digits, -1 for anything else.
int pieceNumber(const std::string& text) {
    // Four digits keep the value at 9999 or below, so a long stored number cannot overflow the
    // int.
    if (text.empty() || text.size() > 4) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Gives at least one part, even for an empty text, so parts[0] can be read without a test.
// Neighbouring separators give an empty part between them.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

}  // namespace

JigsawData::JigsawData() = default;
JigsawData::~JigsawData() = default;

namespace {
// While createAll makes the puzzles, the states they store, written together when all are made.
engine::UserDefault::Batch* gStatesOfNewPuzzles = nullptr;
}  // namespace

std::vector<std::unique_ptr<JigsawData>> JigsawData::createAll(int count) {
    engine::UserDefault::Batch states;
    // From here setSingleJigsawData puts its texts in the local batch. Reads still go to the
    // store, which does not matter to loadData because it goes on with the text it has in hand.
    gStatesOfNewPuzzles = &states;
    std::vector<std::unique_ptr<JigsawData>> puzzles;
    for (int i = 0; i < count; ++i)
        puzzles.push_back(create(i));
    // Has to be cleared before the function returns, as it points to a local batch; later changes
    // are then written directly again.
    gStatesOfNewPuzzles = nullptr;
    if (!states.empty()) engine::UserDefault::getInstance()->apply(states, true);
    return puzzles;
}

std::unique_ptr<JigsawData> JigsawData::create(int index) {
    auto data = std::make_unique<JigsawData>();
    if (!data->init(index)) return nullptr;
    return data;
}

bool JigsawData::init(int puzzle) {
    // Comes before loadData, which needs the index for the grid and the settings key.
    index = puzzle;
    product = DBProduct::getProductInfo(productIdForIndex(puzzle));
    loadData();
    return true;
}

int JigsawData::productIdForIndex(int puzzle) {
    return 3551 + puzzle;
}

int JigsawData::pieceCountForIndex(int puzzle) {
    constexpr int known = static_cast<int>(sizeof(kPieceCounts) / sizeof(kPieceCounts[0]));
    if (puzzle < 0) return kPieceCounts[0];
    return puzzle < known ? kPieceCounts[puzzle] : 64;
}

// Takes the rounded-down square root as rows, so a grid is never taller than wide in pieces. For
// 35 pieces that is 5 rows and 7 columns. The sizes come from whole-number division: 600 / 7 gives
// 85 and 400 / 5 gives 80, so 5 board points stay over in the width.
void JigsawData::setClaimNumber() {
    pieceCount = pieceCountForIndex(index);
    rows = static_cast<int>(std::floor(std::sqrt(static_cast<double>(pieceCount))));
    columns = pieceCount / rows;
    pieceWidth = static_cast<float>(kBoardWidth / columns);
    pieceHeight = static_cast<float>(kBoardHeight / rows);
}

// Also serves to load the puzzle again, so it first clears everything the stored text fills in.
// The grid comes first because the number of flags decides which piece numbers are valid.
void JigsawData::loadData() {
    setClaimNumber();
    pieceFlags.assign(static_cast<size_t>(rows * columns), 0);
    revealOrder.clear();
    piecesText = "-1";
    status = kRunning;
    std::string text = getSingleJigsawData();
    // "-1" without a status is what the store gives for a puzzle it does not know; it is stored as
    // a fresh one with no piece revealed and status 0.
    if (text == "-1") {
        text = "-1;0";
        setSingleJigsawData(text);
    }
    if (!readStateText(text)) setSingleJigsawData(stateText());
}

// Needs cleared flags and an empty revealOrder. With 12 pieces, "3-3-20-5;1" keeps 3 and 5, drops
// the repeated 3 and the 20, and gets status 0 because pieces are still covered; it is then stored
// as "3-5;0".
bool JigsawData::readStateText(const std::string& text) {
    // What had to be mended, said in one line at the end.
    std::vector<std::string> mends;
    std::vector<std::string> parts = split(text, ';');
    const std::string& pieces = parts[0];
    const std::string statusText = parts.size() > 1 ? parts[1] : "";
    if (text.empty())
        mends.push_back("it is empty");
    else if (parts.size() == 1)
        mends.push_back("it has no status");
    else if (parts.size() > 2)
        mends.push_back("the parts after the status are dropped");

    // "-1" has to be caught before the split: cut at "-", it would become an empty part and "1",
    // and piece 1 would be revealed.
    if (!pieces.empty() && pieces != "-1") {
        size_t dropped = 0;
        for (const std::string& part : split(pieces, '-')) {
            const int piece = pieceNumber(part);
            if (piece < 0 || piece >= static_cast<int>(pieceFlags.size()) || pieceFlags[piece] == 1) {
                ++dropped;
                continue;
            }
            pieceFlags[piece] = 1;
            revealOrder.push_back(piece);
        }
        if (dropped > 0)
            mends.push_back(std::to_string(dropped) + " parts that are not new pieces of its " +
                            std::to_string(pieceFlags.size()) + " are dropped");
    }
    // Built anew from the pieces that were kept, so the text and revealOrder agree.
    piecesText = "-1";
    for (size_t i = 0; i < revealOrder.size(); ++i)
        piecesText = (i == 0 ? "" : piecesText + "-") + std::to_string(revealOrder[i]);

    // A completed puzzle keeps its status; running and revealed follow the pieces.
    const int fitting = isAllRevealed() ? kRevealed : kRunning;
    // A status is one digit; other lengths become -1, which fits no status.
    const int stored = statusText.size() == 1 ? pieceNumber(statusText) : -1;
    if (stored == kCompleted || (parts.size() > 1 && stored == fitting)) {
        status = stored;
    } else {
        if (parts.size() > 1 && !text.empty()) mends.push_back("its status does not fit the pieces");
        status = fitting;
    }
    if (mends.empty()) return true;
    std::string why;
    for (const std::string& mend : mends)
        why += (why.empty() ? "" : ", ") + mend;
    engine::log("JigsawData: %s is read as \"%s\": %s", getUserDefaultKey().c_str(), stateText().c_str(),
                why.c_str());
    return false;
}

bool JigsawData::isAllRevealed() const {
    // A puzzle with no grid yet does not count as revealed.
    if (pieceFlags.empty()) return false;
    for (int flag : pieceFlags)
        if (flag != 1) return false;
    return true;
}

bool JigsawData::canClaimJigsawPieceIndex(int piece) const {
    return piece >= 0 && piece < static_cast<int>(pieceFlags.size()) && pieceFlags[piece] == 0;
}

// A piece outside the grid or already revealed is logged and changes nothing. Revealing 0 after
// "3-5" gives "3-5-0", and the last covered piece also moves the status to revealed.
void JigsawData::updateJigsawPieces(int piece) {
    if (!canClaimJigsawPieceIndex(piece)) {
        engine::log("JigsawData: piece %d of puzzle %d is not a covered piece", piece, index);
        return;
    }
    pieceFlags[piece] = 1;
    revealOrder.push_back(piece);
    piecesText = piecesText == "-1" ? std::to_string(piece) : piecesText + "-" + std::to_string(piece);
    if (isAllRevealed()) status = kRevealed;
    setSingleJigsawData(stateText());
}

// Does not look at the pieces; readStateText accepts this status with whatever pieces are stored.
void JigsawData::completeSingleJigsaw() {
    status = kCompleted;
    setSingleJigsawData(stateText());
}

// Keeps the grid and stores "-1;0", the same text a new puzzle gets.
void JigsawData::resetData() {
    status = kRunning;
    pieceFlags.assign(pieceFlags.size(), 0);
    revealOrder.clear();
    piecesText = "-1";
    setSingleJigsawData(stateText());
}

std::string JigsawData::stateText() const {
    return piecesText + ";" + std::to_string(status);
}

std::string JigsawData::getUserDefaultKey() const {
    return "Jigsaw_Key_" + std::to_string(index);
}

std::string JigsawData::getSingleJigsawData() const {
    return engine::UserDefault::getInstance()->getStringForKey(getUserDefaultKey(), "-1");
}

void JigsawData::setSingleJigsawData(const std::string& text) const {
    if (gStatesOfNewPuzzles) {
        gStatesOfNewPuzzles->setString(getUserDefaultKey(), text);
        return;
    }
    // Outside createAll each change is flushed at once, so revealed pieces do not wait for a later
    // save.
    auto* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(getUserDefaultKey(), text);
    settings->flush();
}
