/*
 * Checks how engine::FileUtils finds, reads, writes and removes files, using real folders on disk
 * that the fixture makes afresh. The helpers put, slurp and namesIn go straight to the disk, so
 * what FileUtils reports is compared with a view that does not pass through it. Relative names are
 * looked up in the two search folders, assets_ before extra_, while changes to the disk need full
 * paths and mostly happen under data_. Several cases also look in engine::Log, because a plain
 * false or empty result does not say why a call failed.
 */
#include "engine/files.h"

#include "folders.h"

namespace {

using engine::FileUtils;
namespace fs = std::filesystem;

class FileUtilsTest : public FoldersTest {};

// both.png sits in both search folders, so the order decides which copy wins. data_ is not a
// search folder: saved.txt is found by its full path but not by its bare name.
TEST_F(FileUtilsTest, SearchFoldersAreTriedInOrder) {
    put(assets_ + "Images/both.png", "first");
    put(extra_ + "Images/both.png", "second");
    put(extra_ + "Images/extra-only.png", "x");
    put(data_ + "saved.txt", "mine");
    // A folder named like an image. Lookup has to pass over it, since a folder does not count as a
    // file.
    fs::create_directories(assets_ + "Images/Folder.png");
    auto* files = FileUtils::getInstance();

    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{assets_, extra_}));
    EXPECT_EQ(files->fullPathForFilename("Images/both.png"), assets_ + "Images/both.png");
    EXPECT_EQ(files->fullPathForFilename("Images/extra-only.png"), extra_ + "Images/extra-only.png");
    EXPECT_EQ(files->fullPathForFilename("Images/none.png"), "");
    EXPECT_EQ(files->fullPathForFilename("Images/Folder.png"), "");
    // Full paths are the caller's business and come back as they are.
    EXPECT_EQ(files->fullPathForFilename(data_ + "not-there.txt"), data_ + "not-there.txt");

    struct Case {
        std::string name;
        bool exists;
    } cases[] = {
        {"Images/both.png", true},      {"Images/extra-only.png", true},
        {"Images/none.png", false},     {"Images/Folder.png", false},
        {"saved.txt", false},           {data_ + "saved.txt", true},
        {data_ + "missing.txt", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files->isFileExist(c.name), c.exists) << c.name;

    // The final slash is cut off and must come back in the stored path. The true puts the folder
    // in front, so both.png now resolves to the copy that holds "second".
    files->addSearchPath(extra_.substr(0, extra_.size() - 1), true);
    EXPECT_EQ(files->getSearchPaths().front(), extra_);
    EXPECT_EQ(files->getDataFromFile("Images/both.png"),
              std::vector<unsigned char>({'s', 'e', 'c', 'o', 'n', 'd'}));
}

// A missing slash is added and one already there is not doubled, so a file name can be appended
// directly.
TEST_F(FileUtilsTest, WritablePathAlwaysEndsWithASlash) {
    auto* files = FileUtils::getInstance();
    files->setWritablePath("/tmp/some/where");
    EXPECT_EQ(files->getWritablePath(), "/tmp/some/where/");
    files->setWritablePath("/tmp/other/");
    EXPECT_EQ(files->getWritablePath(), "/tmp/other/");
}

TEST_F(FileUtilsTest, NamesThatClimbOutOfThePackageAreRefused) {
    put(root_ + "secret.txt", "outside the package");
    put(assets_ + "Images/a..b.png", "dots inside a name are fine");
    fs::create_directories(root_ + "outside");
    auto* files = FileUtils::getInstance();

    // Here ".." stands as a whole path component, at the start, in the middle or at the end.
    // "Images/.." is refused although it would stay inside the package: the rule looks at the
    // components, not at where the path ends up.
    for (std::string name :
         {"../secret.txt", "Images/../../secret.txt", "./../secret.txt", "..", "Images/.."}) {
        engine::Log::clear();
        EXPECT_EQ(files->fullPathForFilename(name), "") << name;
        EXPECT_FALSE(files->isFileExist(name)) << name;
        EXPECT_TRUE(files->getStringFromFile(name).empty()) << name;
        // -1 cannot be a real size, so a refused name is not mistaken for an empty file.
        EXPECT_EQ(files->getFileSize(name), -1) << name;
        EXPECT_TRUE(logged("refused file name with '..': " + name)) << name;
    }
    // The folder does exist next to assets_, so false here comes from the refusal and not from a
    // failed lookup.
    EXPECT_FALSE(files->isDirectoryExist("../outside"));
    EXPECT_TRUE(logged("refused directory name with '..': ../outside"));
    EXPECT_TRUE(files->isFileExist("Images/a..b.png"));
}

TEST_F(FileUtilsTest, DirectoriesAndFilesOfTheWritableFolder) {
    auto* files = FileUtils::getInstance();
    const std::string dir = data_ + "BinaryDatabase/deep/er/";
    EXPECT_FALSE(files->isDirectoryExist(dir));
    EXPECT_TRUE(files->createDirectory(dir));
    EXPECT_TRUE(files->isDirectoryExist(dir));
    EXPECT_TRUE(files->createDirectory(dir)) << "an existing folder is fine";

    fs::create_directories(extra_ + "Plist");
    EXPECT_TRUE(files->isDirectoryExist("Plist")) << "relative folders are found in the package";
    EXPECT_FALSE(files->isDirectoryExist("Nothing"));

    put(dir + "a.bin", "12345");
    EXPECT_EQ(files->getFileSize(dir + "a.bin"), 5);
    EXPECT_TRUE(files->renameFile(dir + "a.bin", dir + "b.bin"));
    EXPECT_FALSE(files->isFileExist(dir + "a.bin"));
    EXPECT_EQ(slurp(dir + "b.bin"), "12345");
    EXPECT_TRUE(files->removeFile(dir + "b.bin"));
    EXPECT_FALSE(files->isFileExist(dir + "b.bin"));
    // Removing a file that is already gone counts as a failure.
    EXPECT_FALSE(files->removeFile(dir + "b.bin"));

    // The tree must hold a file here, so that removeDirectory is shown to take deep/er/c.bin along
    // with the folders.
    put(dir + "c.bin", "x");
    EXPECT_FALSE(files->removeFile(data_ + "BinaryDatabase")) << "removeFile does not take folders";
    EXPECT_TRUE(files->removeDirectory(data_ + "BinaryDatabase"));
    EXPECT_FALSE(files->isDirectoryExist(data_ + "BinaryDatabase"));

    put(data_ + "plain", "a file in the way");
    EXPECT_FALSE(files->createDirectory(data_ + "plain/sub"));
}

TEST_F(FileUtilsTest, ChangesToTheDiskTakeFullPathsOnly) {
    auto* files = FileUtils::getInstance();
    EXPECT_FALSE(files->createDirectory("ChallengeText"));
    EXPECT_FALSE(files->writeStringToFile("x", "loose.txt"));
    EXPECT_FALSE(files->removeFile("loose.txt"));
    EXPECT_FALSE(files->removeDirectory("ChallengeText"));
    // The root is a full path, so the rule against relative names does not cover it.
    EXPECT_FALSE(files->removeDirectory("/"));
    EXPECT_FALSE(files->renameFile("a", data_ + "b"));
    // A relative path passed straight to the system would have landed in the working directory,
    // which is where these two checks look.
    EXPECT_FALSE(fs::exists("ChallengeText"));
    EXPECT_FALSE(fs::exists("loose.txt"));
}

TEST_F(FileUtilsTest, ReadsWholeFilesOrNothing) {
    // The length is passed because the leading NUL would otherwise end the text at once. 7 takes
    // the bytes 00, 01 and ff, then CR, LF, e and n, and getFileSize below expects the same 7.
    const std::string bytes("\x00\x01\xff\r\nend", 7);
    put(assets_ + "database.sqlite", bytes);
    put(assets_ + "empty.txt", "");
    auto* files = FileUtils::getInstance();

    auto data = files->getDataFromFile("database.sqlite");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files->getStringFromFile(assets_ + "database.sqlite"), bytes);
    EXPECT_EQ(files->getFileSize("database.sqlite"), 7);
    EXPECT_TRUE(files->getStringFromFile("empty.txt").empty());
    // Reading an empty file is a success and logs nothing. The missing file below gives an empty
    // result too, so here the log tells the two apart.
    EXPECT_FALSE(logged("FileUtils"));

    EXPECT_TRUE(files->getDataFromFile("nowhere.bin").empty());
    EXPECT_TRUE(logged("getDataFromFile: no file nowhere.bin"));
    EXPECT_TRUE(files->getStringFromFile(data_).empty());
    EXPECT_TRUE(logged("getStringFromFile: not a readable file " + data_));
}

TEST_F(FileUtilsTest, AWriteReplacesTheFileWhole) {
    auto* files = FileUtils::getInstance();
    const std::string target = data_ + "database.sqlite";
    // Much longer than the five bytes of "short", so writing over the old bytes without cutting
    // the file would leave a visible tail.
    ASSERT_TRUE(files->writeStringToFile(std::string(10000, 'a'), target));
    // A reader that opened the file before the write goes on seeing the whole old file: the
    // new one arrives as a different file, never by rewriting the old one in place.
    std::ifstream reader(target, std::ios::binary);
    ASSERT_TRUE(files->writeDataToFile({'s', 'h', 'o', 'r', 't'}, target));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), std::string(10000, 'a'));
    EXPECT_EQ(slurp(target), "short");
    // An empty text is still written. slurp gives "" for a missing file as well, so it is namesIn
    // below that proves the file is still there.
    ASSERT_TRUE(files->writeStringToFile("", target));
    EXPECT_EQ(slurp(target), "");
    EXPECT_EQ(namesIn(data_), std::vector<std::string>{"database.sqlite"})
        << "no temporary file stays behind";
}

TEST_F(FileUtilsTest, AWriteInterruptedByACrashNeverReachesTheTarget) {
    auto* files = FileUtils::getInstance();
    const std::string target = data_ + "save.dat";
    ASSERT_TRUE(files->writeStringToFile("whole old save", target));
    // What a crash between writing and renaming leaves: a half-written temporary file.
    const std::string leftover = data_ + ".save.dat.tmp-AbC123";
    put(leftover, "half of a ne");

    EXPECT_EQ(files->getStringFromFile(target), "whole old save");
    ASSERT_TRUE(files->writeStringToFile("whole new save", target));
    EXPECT_EQ(slurp(target), "whole new save");
    EXPECT_EQ(slurp(leftover), "half of a ne") << "a later write does not take over an old temporary file";
}

TEST_F(FileUtilsTest, AFailedWriteLeavesNothingBehind) {
    auto* files = FileUtils::getInstance();
    // Unlike the fixture's put, a write does not create missing parent folders.
    EXPECT_FALSE(files->writeStringToFile("x", data_ + "no-such-folder/file.txt"));
    EXPECT_TRUE(logged("cannot write " + data_ + "no-such-folder/file.txt"));

    // The rename cannot replace a folder that holds something: the folder stays as it was.
    put(data_ + "busy/inside.txt", "kept");
    EXPECT_FALSE(files->writeStringToFile("x", data_ + "busy"));
    // The message names the step that failed: the temporary file was written, but could not be
    // moved onto the folder. namesIn then shows that the temporary file was removed.
    EXPECT_TRUE(logged("(rename)"));
    EXPECT_EQ(slurp(data_ + "busy/inside.txt"), "kept");
    EXPECT_EQ(namesIn(data_), std::vector<std::string>{"busy"});
}

}  // namespace
