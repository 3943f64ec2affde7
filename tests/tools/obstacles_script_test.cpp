// tools/host/obstacles.velk as a person runs it: a new player's obstacles, clearing the small rock,
// a removal that ran out while the game was closed, and the lock of island 2.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

// Counts matches that do not overlap, since each search resumes after the whole word: "aa" is
// found twice in "aaaa". The word must not be empty, or the search would never move on.
size_t countOf(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

TEST(ObstaclesScript, ClearsTheSmallRockAndShowsAFinishedRemovalAfterARestart) {
    int status = -1;
    const std::string out = runScript("obstacles.velk", status);
    EXPECT_EQ(status, 0) << out;
    // The space after the name keeps longer names that begin the same way out of the count.
    EXPECT_EQ(countOf(between(out, "== a new player's obstacles", "== the small rock"), "OuterDecor "), 116u)
        << out;

    const std::string rock = between(out, "== the small rock", "== its removal ends");
    EXPECT_NE(rock.find("open VELKMenu"), std::string::npos) << out;
    // Goal 61 is reported while the rock's removal is starting, goal 62 only in the next part,
    // when it has ended.
    EXPECT_NE(rock.find("Goal: report 61 \"9001\" 1"), std::string::npos) << out;
    EXPECT_NE(rock.find("10, 3004,"), std::string::npos) << out;

    const std::string ended = between(out, "== its removal ends", "== a removal that ran out");
    EXPECT_NE(ended.find("Goal: report 62 \"9001\" 1"), std::string::npos) << out;
    EXPECT_NE(ended.find("experience 2, coins 980"), std::string::npos) << out;

    const std::string closed = between(out, "== a removal that ran out", "== island 2's lock");
    EXPECT_NE(closed.find("found Sprite name=imgResource"), std::string::npos) << out;
    // The 3004 seen when the small rock's removal started must appear nowhere in this part.
    EXPECT_EQ(closed.find("3004"), std::string::npos) << out;

    // The end marker is a control character that the printed text is not expected to hold, so this
    // last part reaches the end of the output.
    const std::string lock = between(out, "== island 2's lock", "\x01");
    // Only the lines before the menu opens are counted.
    EXPECT_EQ(countOf(between(lock, "== island 2", "open VELKMenu"), "IsLandUnlock "), 6u) << out;
    EXPECT_TRUE(follows(lock, "open VELKMenu", "text=\"Level 5 Requried\"")) << out;
    EXPECT_TRUE(follows(lock, "open AlertView", "text=\"Can't unlock island?\"")) << out;
    EXPECT_TRUE(follows(lock, "open AlertView", "text=\"You need level 5 to unlock this island\"")) << out;
}

}  // namespace
