/*
 * Turns the text of a level file into level records and gives those records their factories and
 * starting values. parse first checks the text as a whole, then hands each entry of the list to a
 * LevelReader, which fills one MahjongData. A fault inside an entry is logged and replaced by a
 * default or passed over, while a fault in the whole text gives an empty list. Apart from a
 * process-wide note of which texts were already read, nothing is kept between calls.
 */
#include "minigames/MahjongData.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cctype>
#include <climits>
#include <functional>
#include <mutex>
#include <optional>
#include <set>

#include "core/GameApplication.h"
#include "engine/log.h"
#include "ui/StorePanel.h"

// The caller owns the result, and null means init refused; the other two create functions follow
// the same pattern.
std::unique_ptr<SingleTileData> SingleTileData::create() {
    auto tile = std::make_unique<SingleTileData>();
    if (!tile->init()) return nullptr;
    return tile;
}

// Resets the two offset flags only; place and face keep whatever they held.
bool SingleTileData::init() {
    isXOffset = false;
    isYOffset = false;
    return true;
}

std::unique_ptr<SingleSlapData> SingleSlapData::create() {
    auto slap = std::make_unique<SingleSlapData>();
    if (!slap->init()) return nullptr;
    return slap;
}

// Empties the tiles but leaves layer, columns and rows alone. The reader sets layer and rows
// itself, and takes columns from row 0, so a layer without rows keeps 0 columns.
bool SingleSlapData::init() {
    tiles.clear();
    return true;
}

std::unique_ptr<MahjongData> MahjongData::create() {
    auto level = std::make_unique<MahjongData>();
    if (!level->init()) return nullptr;
    return level;
}

// The limits are seconds, and fewer seconds earn more stars. They stand whenever "total_time" is
// absent or malformed. The two maxima have to start at 0 because the reader only ever raises them.
bool MahjongData::init() {
    boardXOffset = 0;
    boardYOffset = 0;
    timeOneStar = 180;
    timeTwoStars = 120;
    timeThreeStars = 60;
    maxColumns = 0;
    maxRows = 0;
    slaps.clear();
    return true;
}

// Counts the stored tiles, so places that held 0 or could not be read are not included.
int MahjongData::tileCount() const {
    int count = 0;
    for (const SingleSlapData& slap : slaps)
        count += static_cast<int>(slap.tiles.size());
    return count;
}

namespace {

// Deeper than any level file needs (it nests five deep); the parser recurses once per level, so a
// deeper text is refused before it is parsed.
constexpr int kMaxNesting = 64;

// How deep arrays and objects nest, outside strings; stops counting past the limit.
int nestingDepth(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside a string are plain text. A backslash skips the character after it, so an
        // escaped quote does not end the string.
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // Returning at 65 is enough for the caller's test against 64 and leaves the rest of a
            // hostile depth unread.
            if (deepest > kMaxNesting) return deepest;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take the count below zero; the parse that follows rejects
            // such text.
            --depth;
        }
    }
    return deepest;
}

// A whole part that is a decimal number (blanks around it allowed), within an int.
std::optional<int> decimal(const std::string& part) {
    size_t begin = part.find_first_not_of(" \t\r\n");
    size_t end = part.find_last_not_of(" \t\r\n");
    // An empty or blank part is no number, which keeps it distinct from a written 0.
    if (begin == std::string::npos) return std::nullopt;
    long long value = 0;
    for (size_t i = begin; i <= end; ++i) {
        // std::isdigit is undefined for negative char values, hence the cast. Signs and inner
        // blanks fail here too, so "-1" and "1 2" are no numbers.
        if (!std::isdigit(static_cast<unsigned char>(part[i]))) return std::nullopt;
        value = value * 10 + (part[i] - '0');
        // Checking after each digit keeps value at or below INT_MAX before the next
        // multiplication, so the long long cannot overflow however long the part is. "2147483648"
        // is refused at its last digit.
        if (value > INT_MAX) return std::nullopt;
    }
    return static_cast<int>(value);
}

using Value = rapidjson::Value;

// Reads one entry of the list into one level. It keeps a reference into the rapidjson document, so
// the document must outlive it.
class LevelReader {
  public:
    LevelReader(const Value& object, size_t position, bool sayNoTimes)
        : object_(object), position_(position), sayNoTimes_(sayNoTimes) {}

    std::unique_ptr<MahjongData> read() {
        auto level = MahjongData::create();
        if (!level) return nullptr;
        level->level = readInt("level");
        // Complaints print level_, so it is set as soon as the id is known. A complaint about
        // "level" itself still prints 0, and the entry number then tells which level is meant.
        level_ = level->level;
        level->boardXOffset = readFloat("boardX_offset");
        level->boardYOffset = readFloat("boardY_offset");
        readTimes(*level);
        readLayers(*level);
        // The offsets mark tiles that already exist, so they must come after readLayers; earlier,
        // each entry would be logged as naming no tile.
        readOffsets(*level, "y_offset", &SingleTileData::isYOffset);
        readOffsets(*level, "x_offset", &SingleTileData::isXOffset);
        return level;
    }

  private:
    void complain(const char* key, const std::string& what) const {
        engine::log("Mahjong: level %d (entry %zu) \"%s\": %s", level_, position_ + 1, key, what.c_str());
    }

    // The member, or null when it is absent or of the wrong kind (which is logged).
    const Value* member(const char* key, bool (Value::*is)() const, const char* kind) const {
        auto it = object_.FindMember(key);
        if (it == object_.MemberEnd()) return nullptr;
        // The test is one of rapidjson's Is functions, and the caller then uses the Get that
        // matches it, since rapidjson asserts on a Get of the wrong kind. The returned pointer
        // points into the document.
        if (!(it->value.*is)()) {
            complain(key, std::string("not ") + kind + ", read as missing");
            return nullptr;
        }
        return &it->value;
    }

    int readInt(const char* key) const {
        const Value* v = member(key, &Value::IsInt, "an integer");
        // A missing id becomes 0, and so does 3.0, which rapidjson holds as a double. Two levels
        // without a usable id therefore clash in parse, and the second is skipped.
        return v ? v->GetInt() : 0;
    }

    float readFloat(const char* key) const {
        const Value* v = member(key, &Value::IsNumber, "a number");
        return v ? static_cast<float>(v->GetDouble()) : 0.0f;
    }

    void readTimes(MahjongData& level) const {
        // member gives null both for an absent key and for a wrong kind, so absence is tested
        // separately to get its own message.
        if (!object_.HasMember("total_time")) {
            // A package may leave the times out on purpose: said once for its file, not at every start.
            if (sayNoTimes_) complain("total_time", "not given, the limits are 60, 120 and 180 s");
            return;
        }
        const Value* v = member("total_time", &Value::IsString, "a text");
        if (!v) return;
        const std::string text(v->GetString(), v->GetStringLength());
        // The text lists three stars first. On false the arguments are untouched, so the defaults
        // from init remain.
        if (!MahjongLevelFile::parseTimes(text, level.timeThreeStars, level.timeTwoStars, level.timeOneStar))
            complain("total_time",
                     "\"" + text + "\" is not three durations, the limits are 60, 120 and 180 s");
    }

    void readLayers(MahjongData& level) const {
        const Value* data = member("data", &Value::IsArray, "a list of layers");
        if (!data) return;
        for (rapidjson::SizeType k = 0; k < data->Size(); ++k) {
            const Value& rows = (*data)[k];
            SingleSlapData slap;
            slap.init();
            slap.layer = static_cast<int>(k);
            if (!rows.IsArray()) {
                complain("data", "layer " + std::to_string(k) + " is not a list of rows, left empty");
                // The empty layer is still stored, so that an index into slaps stays equal to the
                // layer number the offsets refer to.
                level.slaps.push_back(std::move(slap));
                continue;
            }
            slap.rows = static_cast<int>(rows.Size());
            // Layers may differ in size, so the level keeps the largest: layers of 8 and 6 rows
            // give 8.
            if (slap.rows > level.maxRows) level.maxRows = slap.rows;
            for (rapidjson::SizeType r = 0; r < rows.Size(); ++r)
                readRow(level, slap, rows[r], static_cast<int>(r));
            level.slaps.push_back(std::move(slap));
        }
    }

    void readRow(MahjongData& level, SingleSlapData& slap, const Value& row, int r) const {
        const std::string where = "layer " + std::to_string(slap.layer) + " row " + std::to_string(r);
        std::vector<std::string> parts;
        if (row.IsString()) {
            parts = GameApplication::componentSeparatedByString(
                std::string(row.GetString(), row.GetStringLength()), ",");
        } else {
            complain("data", where + " is not a text, read as empty");
        }
        const int count = static_cast<int>(parts.size());
        // Row 0 alone decides the layer's columns, so rows must be read from 0 upwards. After
        // "1,0,2" columns is 3; a later "1,1,1,1" is logged, yet its fourth tile is stored at
        // column 3.
        if (r == 0) {
            slap.columns = count;
            if (slap.columns > level.maxColumns) level.maxColumns = slap.columns;
        } else if (count > slap.columns) {
            complain("data", where + " has " + std::to_string(count) + " places, more than the first row's " +
                                 std::to_string(slap.columns));
        }
        for (int j = 0; j < count; ++j) {
            const std::optional<int> face = decimal(parts[j]);
            if (!face) {
                complain("data", where + " place " + std::to_string(j) + " \"" + parts[j] +
                                     "\" is not a number, left empty");
                continue;
            }
            // 0 marks an empty place. The column still advances, so "0,5,0,7" gives tiles at
            // columns 1 and 3.
            if (*face == 0) continue;
            SingleTileData tile;
            tile.init();
            tile.column = j;
            tile.row = r;
            tile.layer = slap.layer;
            tile.face = *face;
            slap.tiles.push_back(tile);
        }
    }

    // The flag to set comes in as a pointer to member, so one function serves both offset lists.
    void readOffsets(MahjongData& level, const char* key, bool SingleTileData::*flag) const {
        const Value* list = member(key, &Value::IsArray, "a list");
        if (!list) return;
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
            const Value& entry = (*list)[i];
            if (!entry.IsString()) {
                complain(key, "entry " + std::to_string(i) + " is not a text, ignored");
                continue;
            }
            const std::string text(entry.GetString(), entry.GetStringLength());
            const auto parts = GameApplication::componentSeparatedByString(text, ",");
            std::optional<int> column, row, layer;
            // With any other number of parts all three stay empty, so the one test below catches a
            // wrong count and a bad number alike.
            if (parts.size() == 3) {
                column = decimal(parts[0]);
                row = decimal(parts[1]);
                layer = decimal(parts[2]);
            }
            if (!column || !row || !layer) {
                complain(key, "\"" + text + "\" is not column,row,layer, ignored");
                continue;
            }
            bool found = false;
            // "2,0,1" means column 2, row 0, layer 1. readRow stores at most one tile per place,
            // so at most one matches; an empty place matches none and is logged.
            for (SingleSlapData& slap : level.slaps)
                for (SingleTileData& tile : slap.tiles)
                    if (tile.column == *column && tile.row == *row && tile.layer == *layer) {
                        tile.*flag = true;
                        found = true;
                    }
            if (!found) complain(key, "\"" + text + "\" names no tile, ignored");
        }
    }

    const Value& object_;
    size_t position_;
    bool sayNoTimes_;
    int level_ = 0;
};

}  // namespace

namespace MahjongLevelFile {

bool parseTimes(const std::string& text, int& threeStars, int& twoStars, int& oneStar) {
    const auto parts = GameApplication::componentSeparatedByString(text, ",");
    // Nothing is written before the count is known, which is what lets callers keep their defaults
    // on false.
    if (parts.size() != 3) return false;
    threeStars = StorePanel::getStringTimeInSecond(parts[0]);
    twoStars = StorePanel::getStringTimeInSecond(parts[1]);
    oneStar = StorePanel::getStringTimeInSecond(parts[2]);
    return true;
}

MahjongLevels parse(const std::string& file) {
    MahjongLevels levels;
    std::string text = file;
    // rfind from position 0 can match only at the start, so this is a prefix test. Error offsets
    // logged later count from after the mark.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        engine::log("Mahjong: the level file starts with a byte-order mark, read without it");
        text.erase(0, 3);
    }
    if (nestingDepth(text) > kMaxNesting) {
        engine::log("Mahjong: the level file nests deeper than %d, no levels", kMaxNesting);
        return levels;
    }
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        engine::log("Mahjong: the level file does not parse: %s at offset %zu, no levels",
                    rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        return levels;
    }
    // HasMember may be called only on an object, so IsObject has to be tested first.
    if (!document.IsObject() || !document.HasMember("MahjongData")) {
        engine::log("Mahjong: the level file has no \"MahjongData\", no levels");
        return levels;
    }
    // The levels without times are told of the first time this process reads this file.
    static std::mutex toldMutex;
    static std::set<size_t> told;
    bool sayNoTimes;
    {
        std::lock_guard<std::mutex> lock(toldMutex);
        // The key is a hash of the text, so the same content stays quiet on a second read while
        // changed content is told again. The inner block releases the lock before any level is
        // read.
        sayNoTimes = told.insert(std::hash<std::string>{}(text)).second;
    }
    const Value& list = document["MahjongData"];
    if (!list.IsArray()) {
        engine::log("Mahjong: \"MahjongData\" is not a list, no levels");
        return levels;
    }
    std::set<int> ids;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        if (!list[i].IsObject()) {
            engine::log("Mahjong: entry %u of \"MahjongData\" is not a level, skipped", i + 1);
            continue;
        }
        auto level = LevelReader(list[i], i, sayNoTimes).read();
        if (!level) continue;
        // The id is entered once the level is read, so the first in file order wins and a later
        // one is dropped whole.
        if (!ids.insert(level->level).second) {
            engine::log("Mahjong: level %d (entry %u) \"level\": the id is used before, skipped",
                        level->level, i + 1);
            continue;
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

}  // namespace MahjongLevelFile
