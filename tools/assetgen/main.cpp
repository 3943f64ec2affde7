// velk-assetgen SOURCE OUTPUT
//
// Turns the sources of the bundled sample asset package (assets/) into the package itself:
//   - images.txt lists the pictures, one "PATH WIDTH HEIGHT" a line; each becomes a small
//     generated opaque PNG of exactly that size, so that sprites get their real content sizes;
//   - skeletons.txt lists the animated figures, one "BASE WIDTH HEIGHT" a line; each becomes
//     BASE.json (a box of that size standing on y 0, centred on x, and every animation the game
//     plays: one second each, the walk 0.8 s) and BASE.atlas;
//   - sounds.txt lists the sounds, one PATH a line; each becomes a silent WAV file;
//   - sql/*.sql run in name order into a fresh database.sqlite;
//   - every other file is copied as it is, keeping its relative path (README files and hidden
//     files excepted).
// The package is built beside OUTPUT and swapped in whole, so a failed build leaves the previous
// package as it was and a successful one carries no stale file of an earlier run.
#include <png.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Left in every package we build: OUTPUT is only ever replaced when it holds one, so a wrong
// OUTPUT argument cannot wipe somebody's folder.
constexpr const char* kPackageMarker = ".velk-package";
constexpr const char* kDatabaseName = "database.sqlite";
// The engine decodes nothing larger.
constexpr long kMaxSide = 8192;

struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::string where(const fs::path& file, int line) {
    return file.string() + ":" + std::to_string(line) + ": ";
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw BuildError("cannot read " + quoted(file));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw BuildError("cannot read " + quoted(file));
    return text;
}

std::string lowercase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool isReadme(const fs::path& p) {
    return lowercase(p.filename().string()).rfind("readme", 0) == 0;
}

bool isHidden(const fs::path& p) {
    const std::string name = p.filename().string();
    return !name.empty() && name[0] == '.';
}

// --- images ---------------------------------------------------------------------------------

struct SizedLine {
    std::string path;
    long width;
    long height;
    std::string caption;  // drawn on a picture whose button has no other label; may be empty
};

long parseSide(const std::string& text, const std::string& what, const std::string& at) {
    const bool digits =
        !text.empty() && text.size() <= 6 &&
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    const long value = digits ? std::stol(text) : 0;
    if (value < 1 || value > kMaxSide)
        throw BuildError(at + what + " must be a whole number from 1 to " + std::to_string(kMaxSide) +
                         ", not '" + text + "'");
    return value;
}

// A package path: relative, inside the package, plain components only.
void checkPackagePath(const std::string& path, const std::string& at) {
    const fs::path p(path);
    if (p.is_absolute() || path.find('\\') != std::string::npos)
        throw BuildError(at + "'" + path + "' must be a relative path with '/' between folders");
    for (const auto& part : p) {
        const std::string s = part.string();
        if (s.empty() || s == "." || s == "..")
            throw BuildError(at + "'" + path +
                             "' must stay inside the package (no '.', '..' or empty parts)");
    }
}

// --- captions -------------------------------------------------------------------------------

// A 5 x 7 pixel font of capitals, digits and a few signs: enough to name a button in a snapshot.
// Each glyph is seven rows of five bits, the left pixel the highest bit.
struct Glyph {
    char c;
    unsigned char rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},        {'-', {0, 0, 0, 31, 0, 0, 0}},
    {'!', {4, 4, 4, 4, 4, 0, 4}},        {'?', {14, 17, 1, 2, 4, 0, 4}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {'\'', {4, 4, 8, 0, 0, 0, 0}},
};
constexpr long kGlyphWidth = 5, kGlyphHeight = 7, kGlyphAdvance = 6;
// Free pixels kept around a caption, inside the frame.
constexpr long kCaptionMargin = 2;

const Glyph* glyphOf(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == upper) return &g;
    return nullptr;
}

// The whole number of picture pixels each font pixel takes: the largest that fits the caption in
// the picture; 0 when it cannot fit even at one.
long captionScale(const SizedLine& image) {
    const long textWidth = long(image.caption.size()) * kGlyphAdvance - 1;
    const long room = std::min((image.width - 2 * kCaptionMargin) / textWidth,
                               (image.height - 2 * kCaptionMargin) / kGlyphHeight);
    return std::max(0L, room);
}

void checkCaption(const SizedLine& image, const std::string& at) {
    if (image.caption.empty()) return;
    for (char c : image.caption)
        if (!glyphOf(c))
            throw BuildError(at + "the caption '" + image.caption + "' has '" + std::string(1, c) +
                             "', which the font lacks (letters, digits, blanks and - ! ? . ')");
    if (captionScale(image) < 1)
        throw BuildError(at + "the caption '" + image.caption + "' does not fit a " +
                         std::to_string(image.width) + " x " + std::to_string(image.height) + " picture");
}

// Lines of "PATH WIDTH HEIGHT" ('#' starts a comment, blank lines are skipped); every PATH is a
// package path, listed once. `check` refuses a path of the wrong kind. With `captions`, a line may
// end in a "QUOTED CAPTION".
std::vector<SizedLine> readSizedLines(
    const fs::path& file, const std::function<void(const std::string&, const std::string&)>& check,
    bool captions = false) {
    std::vector<SizedLine> lines;
    if (!fs::exists(file)) return lines;
    std::istringstream in(readText(file));
    std::map<std::string, int> seen;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::istringstream fields(text);
        std::vector<std::string> tokens;
        std::string caption;
        bool quoted = false;
        for (std::string token; fields >> token;) {
            if (!quoted && token[0] == '#') break;  // the rest of the line is a comment
            if (captions && tokens.size() == 3 && (quoted || token[0] == '"')) {
                caption += (caption.empty() ? "" : " ") + token;
                quoted = caption.size() < 2 || caption.back() != '"';
                continue;
            }
            tokens.push_back(token);
        }
        if (tokens.empty()) continue;
        const std::string at = where(file, number);
        if (quoted) throw BuildError(at + "the caption's quote is not closed");
        if (!caption.empty()) caption = caption.substr(1, caption.size() - 2);
        if (tokens.size() != 3)
            throw BuildError(at + "expected 'PATH WIDTH HEIGHT" + (captions ? " [\"CAPTION\"]" : "") +
                             "', got '" + text + "'");
        const std::string& path = tokens[0];
        checkPackagePath(path, at);
        check(path, at);
        if (auto it = seen.find(path); it != seen.end())
            throw BuildError(at + "'" + path + "' is already listed on line " + std::to_string(it->second));
        seen.emplace(path, number);
        lines.push_back(
            {path, parseSide(tokens[1], "width", at), parseSide(tokens[2], "height", at), caption});
        checkCaption(lines.back(), at);
    }
    return lines;
}

std::vector<SizedLine> readManifest(const fs::path& manifest) {
    return readSizedLines(
        manifest,
        [](const std::string& path, const std::string& at) {
            const std::string extension = lowercase(fs::path(path).extension().string());
            if (extension != ".png" && extension != ".jpg" && extension != ".jpeg")
                throw BuildError(at + "'" + path + "' must end in .png, .jpg or .jpeg");
            if (path == kDatabaseName) throw BuildError(at + "'" + path + "' is the name of the database");
        },
        true);
}

// Lines of one package PATH ending in .wav or .mp3 ('#' starts a comment, blank lines are skipped).
std::vector<std::string> readSounds(const fs::path& list) {
    std::vector<std::string> paths;
    if (!fs::exists(list)) return paths;
    std::ifstream in(list);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const std::string path = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        const std::string at = list.filename().string() + ":" + std::to_string(n) + ": ";
        checkPackagePath(path, at);
        // Some of the game's sounds keep an .mp3 name; the audio stand-in only needs the file.
        const std::string extension = lowercase(fs::path(path).extension().string());
        if (extension != ".wav" && extension != ".mp3")
            throw BuildError(at + "'" + path + "' must end in .wav or .mp3");
        paths.push_back(path);
    }
    return paths;
}

void writeText(const fs::path& file, const std::string& text);

// A WAV header of 16-bit mono at 8000 Hz with no samples: the shortest silence.
void writeSilentWav(const fs::path& file) {
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    };
    auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; };
    writeText(file, "RIFF" + u32(36) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) +
                        u16(2) + u16(16) + "data" + u32(0));
}

uint32_t hashOf(const std::string& text) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h;
}

// libpng leaves through longjmp on an error, so this frame holds nothing with a destructor;
// the caller owns the rows and the file.
bool encodePng(FILE* out, const std::vector<unsigned char*>& rows, png_uint_32 width, const char*& message) {
    static thread_local char error[200];
    message = error;
    png_structp png = png_create_write_struct(
        PNG_LIBPNG_VER_STRING, nullptr,
        [](png_structp p, png_const_charp text) {
            std::snprintf(error, sizeof error, "%s", text);
            png_longjmp(p, 1);
        },
        nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        std::snprintf(error, sizeof error, "out of memory");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, width, png_uint_32(rows.size()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat pictures: row filters gain nothing and cost most of the build's time.
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// An opaque fill whose colour follows from the path, inside a 1-pixel darker frame: enough to
// tell pictures apart in a dump, and the same bytes on every build.
// Pictures named .jpg/.jpeg get PNG bytes too: there is no JPEG encoder here, and the engine
// tells formats by their signature, not by their extension.
void writeImage(const SizedLine& image, const fs::path& file) {
    const uint32_t h = hashOf(image.path);
    const unsigned char fill[3] = {static_cast<unsigned char>(64 + (h & 0xFF) % 160),
                                   static_cast<unsigned char>(64 + ((h >> 8) & 0xFF) % 160),
                                   static_cast<unsigned char>(64 + ((h >> 16) & 0xFF) % 160)};
    const size_t w = size_t(image.width);
    // Two distinct rows make every picture: the frame's top and bottom, and the inside.
    std::vector<unsigned char> edge(w * 4);
    std::vector<unsigned char> middle(w * 4);
    for (size_t x = 0; x < w; ++x) {
        const bool border = x == 0 || x + 1 == w;
        for (int c = 0; c < 3; ++c) {
            const auto dark = static_cast<unsigned char>(fill[c] * 3 / 5);
            edge[x * 4 + c] = dark;
            middle[x * 4 + c] = border ? dark : fill[c];
        }
        edge[x * 4 + 3] = middle[x * 4 + 3] = 0xFF;
    }
    std::vector<unsigned char*> rows(size_t(image.height), middle.data());
    rows.front() = rows.back() = edge.data();
    // A caption, centred, dark on a light fill and light on a dark one; the rows it crosses are
    // rows of their own.
    std::vector<std::vector<unsigned char>> captionRows;
    if (const long scale = image.caption.empty() ? 0 : captionScale(image); scale > 0) {
        const bool lightFill = fill[0] * 3 + fill[1] * 6 + fill[2] > 10 * 140;
        const unsigned char ink = lightFill ? 24 : 250;
        const long textWidth = (long(image.caption.size()) * kGlyphAdvance - 1) * scale;
        const long left = (image.width - textWidth) / 2, top = (image.height - kGlyphHeight * scale) / 2;
        captionRows.assign(size_t(kGlyphHeight * scale), middle);
        for (size_t i = 0; i < image.caption.size(); ++i) {
            const Glyph* g = glyphOf(image.caption[i]);
            for (long gy = 0; gy < kGlyphHeight; ++gy)
                for (long gx = 0; gx < kGlyphWidth; ++gx) {
                    if (!(g->rows[gy] & (1 << (kGlyphWidth - 1 - gx)))) continue;
                    for (long dy = 0; dy < scale; ++dy)
                        for (long dx = 0; dx < scale; ++dx) {
                            const long x = left + (long(i) * kGlyphAdvance + gx) * scale + dx;
                            unsigned char* px = &captionRows[size_t(gy * scale + dy)][size_t(x) * 4];
                            px[0] = px[1] = px[2] = ink;
                        }
                }
        }
        for (size_t r = 0; r < captionRows.size(); ++r)
            rows[size_t(top) + r] = captionRows[r].data();
    }

    fs::create_directories(file.parent_path());
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) throw BuildError("cannot write " + quoted(file));
    const char* message = "";
    const bool encoded = encodePng(out, rows, png_uint_32(w), message);
    const bool closed = std::fclose(out) == 0;
    if (!encoded || !closed)
        throw BuildError("cannot write " + quoted(file) + ": " + (encoded ? "write failed" : message));
}

// --- skeletons ------------------------------------------------------------------------------

// Every animation the game plays by number, and its length in seconds.
constexpr std::pair<const char*, const char*> kAnimations[] = {
    {"idle", "1.0"},  {"walk", "0.8"},   {"move", "1.0"},    {"eat", "1.0"},
    {"prep", "1.0"},  {"attack", "1.0"}, {"defence", "1.0"}, {"power", "1.0"},
    {"skill", "1.0"}, {"anim", "1.0"},   {"work", "1.0"},    {"run", "1.0"},
};

std::vector<SizedLine> readSkeletons(const fs::path& list) {
    return readSizedLines(list, [](const std::string& base, const std::string& at) {
        if (fs::path(base).has_extension())
            throw BuildError(at + "'" + base + "' must be a file base, without an extension");
    });
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) throw BuildError("cannot write " + quoted(file));
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void writeSkeleton(const SizedLine& skeleton, const fs::path& staging) {
    std::string json = "{\"bounds\": {\"x\": " + number(-double(skeleton.width) / 2) +
                       ", \"y\": 0, \"width\": " + std::to_string(skeleton.width) +
                       ", \"height\": " + std::to_string(skeleton.height) + "},\n \"animations\": {";
    const char* separator = "";
    for (const auto& [name, seconds] : kAnimations) {
        json += std::string(separator) + "\"" + name + "\": " + seconds;
        separator = ", ";
    }
    json += "}}\n";
    writeText(staging / (skeleton.path + ".json"), json);
    const std::string page = fs::path(skeleton.path).filename().string() + ".png";
    writeText(staging / (skeleton.path + ".atlas"), page + "\nsize: " + std::to_string(skeleton.width) + "," +
                                                        std::to_string(skeleton.height) + "\n");
}

// --- database -------------------------------------------------------------------------------

class Database {
  public:
    explicit Database(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw BuildError("cannot create " + quoted(file) + ": " + message);
        }
        // A throw-away build: no need to sync every statement to disk.
        sqlite3_exec(db_, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;", nullptr, nullptr, nullptr);
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { sqlite3_close(db_); }

    // Statement by statement rather than one sqlite3_exec, so that an error names its line.
    void run(const fs::path& file) {
        const std::string sql = readText(file);
        const char* begin = sql.c_str();
        const char* next = begin;
        while (*next) {
            const char* start = next;
            while (*start == ' ' || *start == '\t' || *start == '\n' || *start == '\r')
                ++start;
            const int line = 1 + int(std::count(begin, start, '\n'));
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db_, next, -1, &statement, &next) != SQLITE_OK)
                throw BuildError(where(file, line) + sqlite3_errmsg(db_));
            if (!statement) break;  // only comments or blanks were left
            int rc;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            }
            sqlite3_finalize(statement);
            if (rc != SQLITE_DONE) throw BuildError(where(file, line) + sqlite3_errmsg(db_));
        }
    }

    void finish(const fs::path& lastFile) {
        // Closing with a transaction open would quietly roll it back.
        if (!sqlite3_get_autocommit(db_))
            throw BuildError(lastFile.string() + ": a transaction is still open at the end of the SQL files");
        if (sqlite3_close(db_) != SQLITE_OK)
            throw BuildError(std::string("cannot close the database: ") + sqlite3_errmsg(db_));
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

std::vector<fs::path> sqlFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".sql") files.push_back(entry.path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    return files;
}

// --- the package ----------------------------------------------------------------------------

fs::path normalised(const fs::path& p) {
    fs::path n = fs::absolute(p).lexically_normal();
    if (n.filename().empty()) n = n.parent_path();  // a trailing '/'
    return n;
}

bool inside(const fs::path& inner, const fs::path& outer) {
    auto [end, unused] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return end == outer.end();
}

struct Counts {
    size_t images = 0;
    size_t skeletons = 0;
    size_t sqlFiles = 0;
    size_t copied = 0;
};

Counts buildInto(const fs::path& source, const fs::path& staging) {
    Counts counts;
    std::set<std::string> produced;

    for (const SizedLine& image : readManifest(source / "images.txt")) {
        writeImage(image, staging / image.path);
        produced.insert(image.path);
        ++counts.images;
    }

    for (const SizedLine& skeleton : readSkeletons(source / "skeletons.txt")) {
        writeSkeleton(skeleton, staging);
        produced.insert(skeleton.path + ".json");
        produced.insert(skeleton.path + ".atlas");
        ++counts.skeletons;
    }

    for (const std::string& sound : readSounds(source / "sounds.txt")) {
        writeSilentWav(staging / sound);
        produced.insert(sound);
    }

    const std::vector<fs::path> sql = sqlFiles(source / "sql");
    if (!sql.empty()) {
        Database db(staging / kDatabaseName);
        for (const fs::path& file : sql)
            db.run(file);
        db.finish(sql.back());
        produced.insert(kDatabaseName);
        counts.sqlFiles = sql.size();
    }

    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = it->path().lexically_relative(source);
        if (isHidden(relative) || (it.depth() == 0 && relative == "sql")) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || isReadme(relative) ||
            (it.depth() == 0 &&
             (relative == "images.txt" || relative == "skeletons.txt" || relative == "sounds.txt")))
            continue;
        const std::string name = relative.generic_string();
        if (produced.count(name))
            throw BuildError(quoted(it->path()) + " has the same package path as a generated file");
        fs::create_directories((staging / relative).parent_path());
        fs::copy_file(it->path(), staging / relative);
        ++counts.copied;
    }

    std::ofstream(staging / kPackageMarker) << "built by velk-assetgen from " << source.string() << "\n";
    return counts;
}

// Only a package of ours, an empty folder or nothing at all may be replaced.
void checkReplaceable(const fs::path& output) {
    if (!fs::exists(output)) return;
    // An empty folder, or one with only the build's stamp (a run stopped before its swap), is fine.
    const auto stampOrNothing = [](const fs::directory_entry& e) { return e.path().filename() == ".stamp"; };
    const bool ours = fs::is_directory(output) &&
                      (fs::exists(output / kPackageMarker) ||
                       std::all_of(fs::directory_iterator(output), fs::directory_iterator(), stampOrNothing));
    if (!ours)
        throw BuildError(quoted(output) +
                         " exists and is not a package built by velk-assetgen; not replacing it");
}

void replaceOutput(const fs::path& staging, const fs::path& output) {
    if (fs::exists(output)) {
        const fs::path old = output.string() + ".old";
        fs::remove_all(old);
        fs::rename(output, old);
        fs::rename(staging, output);
        fs::remove_all(old);
    } else {
        fs::rename(staging, output);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velk-assetgen SOURCE-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    const fs::path source = normalised(argv[1]);
    const fs::path output = normalised(argv[2]);
    const fs::path staging = output.string() + ".tmp";
    try {
        if (!fs::is_directory(source))
            throw BuildError("the source folder " + quoted(source) + " does not exist");
        if (inside(output, source) || inside(source, output))
            throw BuildError("the output folder " + quoted(output) + " and the source folder " +
                             quoted(source) + " must not contain each other");
        checkReplaceable(output);
        fs::remove_all(staging);
        fs::create_directories(staging);
        const Counts counts = buildInto(source, staging);
        replaceOutput(staging, output);
        std::printf("velk-assetgen: %zu images, %zu skeletons, %zu SQL files, %zu copied files -> %s\n",
                    counts.images, counts.skeletons, counts.sqlFiles, counts.copied, output.c_str());
        return 0;
    } catch (const std::exception& e) {
        // BuildError carries its own context; filesystem errors name their paths.
        std::fprintf(stderr, "velk-assetgen: error: %s\n", e.what());
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return 1;
    }
}
