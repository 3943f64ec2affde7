/*
 * Runs the velk-assetgen program as a child process on a small source folder and checks its exit
 * code, its printed text and the package it writes. The fixture lays out fresh sources for each
 * test, and build() turns them into the output folder. The tests then read the package back with
 * the engine's image and skeleton loaders and with SQLite. Several tests change a source and build
 * again into the same folder, so the order of the steps within a test matters.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/texture.h"
#include "engine/threading.h"
#include "skeleton/skeleton.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the tool runs
// with the test's own environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    // Stays -1 when the tool did not start or was ended by a signal, which keeps both apart from
    // the codes 0, 1 and 2 the tests expect.
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// A file that cannot be opened reads as an empty string. Binary mode keeps line endings as they
// are, so two results can be compared byte for byte.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces a file that is already there and creates the folders above it. The stream is a
// temporary, closed at the end of the statement, so the text is written out before a tool started
// next reads it.
void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The folder's name holds the process id and the test's name, so tests running at the same time in
// separate processes do not share files.
class AssetgenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velk-assetgen-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left; a folder that
        // does not exist is no error here. The output folder is only named, not created, and the
        // first build has to make it.
        fs::remove_all(dir_);
        source_ = dir_ / "assets";
        output_ = dir_ / "out";
        // The list mixes a comment line, an empty line, a Windows line ending, leading spaces and
        // a comment after the values, so a successful build shows that the reader accepts them
        // all.
        writeText(source_ / "images.txt",
                  "# PATH WIDTH HEIGHT\n"
                  "\n"
                  "Images/Test/close-60x64.png 60 64\r\n"
                  "  Images/Stage/stage-bg.jpg   500 300   # a background\n");
        // The rows in 020 need the table made in 010, so the build succeeds only when the scripts
        // run in that order.
        writeText(source_ / "sql" / "010-tables.sql",
                  "-- schema first\nCREATE TABLE Animal (id INTEGER PRIMARY KEY, name TEXT);\n");
        writeText(source_ / "sql" / "020-rows.sql",
                  "BEGIN;\nINSERT INTO Animal VALUES (1, 'Ember');\nINSERT INTO Animal VALUES (2, "
                  "'Frost');\nCOMMIT;\n");
        writeText(source_ / "Plist" / "config.plist",
                  "<plist><dict><key>A</key><string>b</string></dict></plist>\n");
        writeText(source_ / "skeletons.txt",
                  "# BASE WIDTH HEIGHT\nImages/Animal/Animation/p3001a 121 "
                  "140\nImages/OtherAnimation/btn-store 800 "
                  "600 # a figure\n");
        // One README at the top and one in a copied folder, to check that neither reaches the
        // package.
        writeText(source_ / "README.md", "notes for people\n");
        writeText(source_ / "Plist" / "README", "more notes\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Expects the tool in the same folder as velk-host and waits for it to end. The log is read
    // into the result because TearDown removes the folder it lies in.
    ToolRun assetgen(const std::vector<std::string>& args) const {
        const std::string tool = (fs::path(VELK_HOST_BIN).parent_path() / "velk-assetgen").string();
        const std::string log = (dir_ / "assetgen.log").string();
        // The array holds pointers into `tool` and `args`, which must outlive the spawn call.
        // posix_spawn takes non-const pointers but does not change the strings, and it finds the
        // end of the list by the null pointer.
        std::vector<char*> argv{const_cast<char*>(tool.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output must go to the log before standard error is made a copy of it; the other
        // way round, errors would go to the test's own output. Sharing one open file also shares
        // the write position, so neither stream overwrites the other.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        ToolRun run;
        const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns the error number itself. There is no child to wait for then, so the
        // test is marked as failed and the run keeps its exit code of -1.
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << tool;
            return run;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.output = readText(log);
        return run;
    }
    ToolRun build() const { return assetgen({source_.string(), output_.string()}); }

    fs::path dir_;
    fs::path source_;
    fs::path output_;
};

// Gives an empty list when the database cannot be opened or has no such table, so a comparison
// with the expected names fails plainly. Opening it read-only also keeps the check from creating a
// missing file.
std::vector<std::string> animalNames(const fs::path& database) {
    std::vector<std::string> names;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM Animal ORDER BY id", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // The statement has to be finalized before the close, or SQLite refuses to close the
        // connection. Finalizing a null statement does nothing, and a failed open may still leave
        // a handle to close.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return names;
}

TEST_F(AssetgenTest, BuildsThePackageAndDropsStaleFiles) {
    writeText(output_ / "stale.txt", "from an earlier build\n");
    // With this marker, even an empty one, the tool accepts a folder that already holds files;
    // RefusesFoldersItMustNotTouch shows the refusal without it.
    writeText(output_ / ".velk-package", "");
    const ToolRun run = build();
    ASSERT_EQ(run.exitCode, 0) << run.output;

    struct Picture {
        const char* path;
        int width;
        int height;
    };
    for (const Picture& p :
         {Picture{"Images/Test/close-60x64.png", 60, 64}, Picture{"Images/Stage/stage-bg.jpg", 500, 300}}) {
        SCOPED_TRACE(p.path);
        int w = 0;
        int h = 0;
        ASSERT_TRUE(engine::readImageSize((output_ / p.path).string(), w, h));
        EXPECT_EQ(w, p.width);
        EXPECT_EQ(h, p.height);
        // A real PNG whatever its name: opaque, with a frame darker than the inside.
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile((output_ / p.path).string()));
        const unsigned char* corner = image.getData();
        // Four bytes a pixel, row after row: for the 60 x 64 picture the middle is pixel 32 * 60 +
        // 30 = 1950, at byte 7800.
        const unsigned char* inside = image.getData() + (size_t(h / 2) * w + w / 2) * 4;
        EXPECT_EQ(corner[3], 255);
        EXPECT_EQ(inside[3], 255);
        EXPECT_LT(corner[0] + corner[1] + corner[2], inside[0] + inside[1] + inside[2]);
    }

    // Skeletons as the runtime reads them: the box stands on y 0, centred on x, and every
    // animation the game plays is there.
    engine::setEngineThread();
    // The skeletons are named by package path, so the search path must point at the new package
    // before they load. The list of missing assets is cleared so that the later check counts these
    // loads alone.
    engine::FileUtils::getInstance()->setSearchPaths({output_.string() + "/"});
    engine::MissingAssets::clear();
    auto* dragon = skeleton::SkeletonAnimation::createWithJsonFile("Images/Animal/Animation/p3001a.json",
                                                                   "Images/Animal/Animation/p3001a.atlas", 2);
    ASSERT_NE(dragon, nullptr);
    EXPECT_FALSE(dragon->isMissing());
    // Listed as 121 x 140 and loaded at scale 2, so 242 x 280, with the left edge at minus half
    // the width.
    EXPECT_EQ(dragon->getSkeletonBounds(), engine::Rect(-121, 0, 242, 280));
    EXPECT_EQ(dragon->getAnimationNames(),
              (std::vector<std::string>{"anim", "attack", "defence", "eat", "idle", "move", "power", "prep",
                                        "run", "skill", "walk", "work"}));
    EXPECT_FLOAT_EQ(dragon->getAnimationDuration("walk"), 0.8f);
    EXPECT_FLOAT_EQ(dragon->getAnimationDuration("idle"), 1.0f);
    EXPECT_FLOAT_EQ(dragon->getAnimationDuration("defence"), 1.0f);
    auto* figure = skeleton::SkeletonAnimation::createWithJsonFile(
        "Images/OtherAnimation/btn-store.json", "Images/OtherAnimation/btn-store.atlas", 1);
    EXPECT_EQ(figure->getSkeletonBounds(), engine::Rect(-400, 0, 800, 600));
    EXPECT_TRUE(engine::MissingAssets::list().empty());
    engine::AutoreleasePool::instance().drain();

    EXPECT_EQ(animalNames(output_ / "database.sqlite"), (std::vector<std::string>{"Ember", "Frost"}));
    EXPECT_EQ(readText(output_ / "Plist" / "config.plist"), readText(source_ / "Plist" / "config.plist"));
    EXPECT_FALSE(fs::exists(output_ / "images.txt"));
    EXPECT_FALSE(fs::exists(output_ / "skeletons.txt"));
    EXPECT_FALSE(fs::exists(output_ / "sql"));
    EXPECT_FALSE(fs::exists(output_ / "README.md"));
    EXPECT_FALSE(fs::exists(output_ / "Plist" / "README"));
    EXPECT_FALSE(fs::exists(output_ / "stale.txt"));

    // A source removed since the last build leaves nothing behind.
    fs::remove(source_ / "Plist" / "config.plist");
    // This time the folder is the tool's own result. CREATE TABLE would fail on the old database,
    // so a successful build also shows that the database is made anew.
    ASSERT_EQ(build().exitCode, 0);
    EXPECT_FALSE(fs::exists(output_ / "Plist" / "config.plist"));
    EXPECT_TRUE(fs::exists(output_ / "database.sqlite"));
}

// Starts from one good package, then breaks one source at a time. Each build must exit with 1, say
// where the trouble is and leave the earlier package in place.
TEST_F(AssetgenTest, ABrokenSourceFailsAndKeepsThePreviousPackage) {
    ASSERT_EQ(build().exitCode, 0);

    struct Case {
        const char* name;
        fs::path file;
        std::string text;
        std::string message;  // what the error must point at
    };
    const Case cases[] = {
        {"bad SQL", source_ / "sql" / "030-bad.sql", "SELECT 1;\n\nINSERT INTO Nowhere VALUES (1);\n",
         "030-bad.sql:3: no such table: Nowhere"},
        {"open transaction", source_ / "sql" / "030-open.sql",
         "BEGIN;\nINSERT INTO Animal VALUES (3, 'Moss');\n", "transaction"},
        {"missing height", source_ / "images.txt", "a.png 10\n", "images.txt:1:"},
        {"not a number", source_ / "images.txt", "# x\na.png 10 ten\n", "images.txt:2: height"},
        {"zero width", source_ / "images.txt", "a.png 0 10\n", "images.txt:1: width"},
        {"outside the package", source_ / "images.txt", "../a.png 10 10\n", "inside the package"},
        {"absolute path", source_ / "images.txt", "/tmp/a.png 10 10\n", "relative"},
        {"not a picture", source_ / "images.txt", "a.txt 10 10\n", ".png"},
        {"listed twice", source_ / "images.txt", "a.png 1 1\na.png 2 2\n",
         "images.txt:2: 'a.png' is already listed on line 1"},
        {"caption too long", source_ / "images.txt", "a.png 40 20 \"PLACE THE DRAGON\"\n",
         "images.txt:1: the caption 'PLACE THE DRAGON' does not fit a 40 x 20 picture"},
        {"caption outside the font", source_ / "images.txt", "a.png 200 20 \"SELL+\"\n",
         "images.txt:1: the caption 'SELL+' has '+', which the font lacks"},
        {"caption left open", source_ / "images.txt", "a.png 200 20 \"SELL\n",
         "images.txt:1: the caption's quote"},
        {"skeleton with a caption", source_ / "skeletons.txt", "dragon 10 10 \"X\"\n",
         "skeletons.txt:1: expected"},
        {"skeleton with an extension", source_ / "skeletons.txt", "dragon.json 10 10\n",
         "skeletons.txt:1: 'dragon.json' must be a file base"},
        {"skeleton without a height", source_ / "skeletons.txt", "# x\ndragon 10\n", "skeletons.txt:2:"},
        {"skeleton listed twice", source_ / "skeletons.txt", "dragon 1 1\ndragon 2 2\n",
         "skeletons.txt:2: 'dragon' is already listed on line 1"},
        {"skeleton outside the package", source_ / "skeletons.txt", "../dragon 10 10\n",
         "inside the package"},
        {"skeleton beside a copied file", source_ / "Images" / "Animal" / "Animation" / "p3001a.atlas", "x",
         "same package path"},
        {"clash with a copied file", source_ / "Images" / "Test" / "close-60x64.png", "not a picture",
         "same package path"},
    };
    // Must be read before the loop overwrites the lists. A new case that replaces another existing
    // source needs an entry here too, or the `at` below throws.
    const std::map<fs::path, std::string> sources = {
        {source_ / "images.txt", readText(source_ / "images.txt")},
        {source_ / "skeletons.txt", readText(source_ / "skeletons.txt")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked before the write, which creates the file and would make the answer true for every
        // case.
        const bool existed = fs::exists(c.file);
        writeText(c.file, c.text);
        const ToolRun run = build();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // Two names also mean that 'Moss', inserted in the transaction left open, did not get into
        // the kept database.
        EXPECT_EQ(animalNames(output_ / "database.sqlite"), (std::vector<std::string>{"Ember", "Frost"}));
        EXPECT_TRUE(fs::exists(output_ / "Images" / "Test" / "close-60x64.png"));
        EXPECT_FALSE(fs::exists(dir_ / "out.tmp"));
        // Puts the sources back in order, so that the next case fails for its own error and not
        // for this one.
        if (existed)
            writeText(c.file, sources.at(c.file));
        else
            fs::remove(c.file);
    }
}

// A button whose picture is its only label carries its caption: ink in the middle, in the grey
// that stands out from the fill, and the frame and fill around it as on any picture.
TEST_F(AssetgenTest, ACaptionedPictureShowsItsCaptionInTheMiddle) {
    // The plain picture has the same size as the first and no caption, which makes it the control
    // for counting ink.
    writeText(source_ / "images.txt",
              "Images/Button/sell.png 160 60 \"SELL\"  # the egg's sale\nImages/Button/plain.png 160 60\n"
              "Images/Button/two-words.png 200 70 \"MAYBE LATER\"\n");
    ASSERT_EQ(build().exitCode, 0);
    // Counts pure greys that are nearly black or nearly white, below 40 or above 235. A colour
    // with unequal channels or a middle grey is not ink.
    auto inkOf = [](const engine::Image& image) {
        int dark = 0;
        unsigned char p[4];
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixel(x, y, p) && p[0] == p[1] && p[1] == p[2] && (p[0] < 40 || p[0] > 235))
                    ++dark;
        return dark;
    };
    engine::Image sell, plain, words;
    ASSERT_TRUE(sell.initWithImageFile((output_ / "Images/Button/sell.png").string()));
    ASSERT_TRUE(plain.initWithImageFile((output_ / "Images/Button/plain.png").string()));
    ASSERT_TRUE(words.initWithImageFile((output_ / "Images/Button/two-words.png").string()));
    EXPECT_EQ(sell.getWidth(), 160);
    EXPECT_EQ(sell.getHeight(), 60);
    // No ink without a caption means that frame and fill add nothing to the count, so the exact
    // number below is the letters alone: 55 font pixels of 6 x 6, or 1980.
    EXPECT_EQ(inkOf(plain), 0);
    // S, E, L, L at 6 picture pixels a font pixel: 15 + 18 + 11 + 11 font pixels.
    EXPECT_EQ(inkOf(sell), (15 + 18 + 11 + 11) * 36);
    EXPECT_GT(inkOf(words), 0);
    // The corners keep the frame and the fill; the caption stays off them.
    unsigned char corner[4], fill[4];
    // Pixel (0, 0) lies on the frame and (2, 2) already on the fill, so this holds only while the
    // frame is at most two pixels thick.
    ASSERT_TRUE(sell.getPixel(0, 0, corner));
    ASSERT_TRUE(sell.getPixel(2, 2, fill));
    EXPECT_LT(corner[0] + corner[1] + corner[2], fill[0] + fill[1] + fill[2]);
}

// A folder the tool must not use ends with 1 and a missing argument with 2. The folder with the
// photo has no package marker, and its file must survive the refusal.
TEST_F(AssetgenTest, RefusesFoldersItMustNotTouch) {
    writeText(dir_ / "precious" / "photo.txt", "keep me\n");
    const ToolRun foreign = assetgen({source_.string(), (dir_ / "precious").string()});
    EXPECT_EQ(foreign.exitCode, 1);
    EXPECT_NE(foreign.output.find("not a package built by velk-assetgen"), std::string::npos)
        << foreign.output;
    EXPECT_EQ(readText(dir_ / "precious" / "photo.txt"), "keep me\n");

    EXPECT_EQ(assetgen({source_.string(), (source_ / "build").string()}).exitCode, 1);
    EXPECT_EQ(assetgen({(dir_ / "nowhere").string(), output_.string()}).exitCode, 1);
    EXPECT_EQ(assetgen({source_.string()}).exitCode, 2);
    // SetUp does not create the output folder, so its absence shows that the run with the missing
    // source stopped before making it.
    EXPECT_FALSE(fs::exists(output_));
}

}  // namespace
