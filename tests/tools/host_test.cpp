// velk-host as people and scripts use it: the launch line, scripted commands and failures.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "HostRun.h"
#include "engine/image.h"
#include "testing/harness.h"

namespace {

using HostRun = HostOutput;

HostRun runHost(const std::string& args, const std::string& data = "") {
    return runHostScript(args, data);
}

TEST(Host, LaunchesTheGameAtTheWindowSizeWithItsScaleAndVariant) {
    HostRun r = runHost("-e 'wait 1'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("GameApplication launch 1920x1080 scale 1.5 variant 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("end frames=60 seconds=1.00 missing=0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nscene "), std::string::npos) << r.out;  // the first scene, by its name
}

TEST(Host, FailingAndUnknownCommandsStopWithAnError) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"bogus", "error: line 1: unknown command 'bogus'"},
        {"wait 0.1\nwait 0.1\n\n# a comment\nfrobnicate", "error: line 5: unknown command 'frobnicate'"},
        {"wait x", "error: line 1: wait: bad number of seconds 'x'"},
        {"wait 1 2", "error: line 1: wait: takes at most 1 argument(s), got 2"},
        {"missing now", "error: line 1: missing: takes at most 0 argument(s), got 1"},
        {"until \"never there\" 2",
         "error: line 1: until: no log line containing 'never there' within 2.00 s"},
        {"until player 1 at level 1",
         "error: line 1: until: takes at most 2 argument(s), got 5 (quote a text"},
        {"until player -1", "error: line 1: until: the time limit '-1' is not a number of seconds"},
        {"until player soon", "error: line 1: until: the time limit 'soon' is not a number of seconds"},
        {"tapnode nothing", "error: line 1: tapnode: no visible node named 'nothing'"},
        {"pinch 10 10 0 100", "error: line 1: pinch: the distances must be numbers above 0"},
        {"pinch 10 10 50", "error: line 1: pinch: needs 4 argument(s)"},
    };
    const std::string dir = harness::makeTempDir("velk-script");
    for (const auto& c : cases) {
        std::ofstream(dir + "case.velk") << c.script << "\n";
        HostRun r = runHost("--quiet --script " + dir + "case.velk");
        EXPECT_NE(r.status, 0) << c.script;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.script << "\n" << r.out;
    }
    harness::removeTree(dir);
}

TEST(Host, UntilSeesTheHostsOwnEventLines) {
    HostRun r = runHost("--quiet -e 'until \"scene GameNode\" 15; print there'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("there"), std::string::npos) << r.out;
}

TEST(Host, TheIslandCommandsReportThePlayerAimAtTilesAndPauseTheGame) {
    HostRun r = runHost(
        "-e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; player; look 133 131; taptile 133 131; "
        "dragtile 133 131 135 132 0.5; key back; key back; pause 60; player'");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string summary =
        "player level 1, experience 0, coins 1000, gems 50, food 500, objects owned 125";
    const size_t first = r.out.find(summary);
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(summary, first + 1), std::string::npos) << r.out;
    const size_t open = r.out.find("open AlertView");
    ASSERT_NE(open, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("close AlertView", open), std::string::npos) << r.out;

    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"player", "error: line 1: player: the player's island is not there yet"},
        {"until \"scene GameNode\" 15; taptile 1 1", "is off screen"},
        {"until \"scene GameNode\" 15; look 400 2", "look: tile 400 2 is not on the island's map"},
        {"until \"scene GameNode\" 15; dragtile 133 131 135", "dragtile: takes 4 or 5 argument(s)"},
        {"pause soon", "pause: bad number of seconds 'soon'"},
    };
    for (const auto& c : cases) {
        HostRun bad = runHost(std::string("--quiet -e '") + c.script + "'");
        EXPECT_NE(bad.status, 0) << c.script;
        EXPECT_NE(bad.out.find(c.error), std::string::npos) << c.script << "\n" << bad.out;
    }
}

TEST(Host, PinchRunsItsFramesAndGoesOn) {
    HostRun r = runHost("-e 'wait 0.5; pinch 960 540 100 300 0.5; pinch 960 540 300 100'");
    EXPECT_EQ(r.status, 0) << r.out;
    // 30 frames of waiting, then 30 + 1 and 15 + 1 for the pinches.
    EXPECT_NE(r.out.find("end frames=77 "), std::string::npos) << r.out;
}

TEST(Host, SayingYesToTheQuitQuestionEndsTheRun) {
    // YES is the left button of the alert, at (960 - 93.75, 360) on 1920x1080.
    HostRun r =
        runHost("-e 'until \"scene GameNode\" 15; wait 1; key back; wait 0.1; tap 866 360; print after'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("open AlertView\nclose AlertView\nthe game ended itself\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("\nafter\n"), std::string::npos) << r.out;
}

TEST(Host, CommentsInlineOnlyAtTheStartOfACommand) {
    HostRun r = runHost("--quiet -e '# a note; print a#b; print \"c # d\"'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "a#b\nc # d\n");
}

TEST(Host, HelpListsTheOptionsAndEveryCommand) {
    HostRun r = runHost("--help");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* word : {"--assets",
                             "--data",
                             "--keep-data",
                             "--window WxH",
                             "(1920x1080)",
                             "--seed N",
                             "(1)",
                             "--clock",
                             "--script",
                             "-e",
                             "--quiet",
                             "wait SECONDS",
                             "until TEXT",
                             "tap X Y",
                             "drag X1",
                             "pinch X Y FROM TO",
                             "tapnode",
                             "key back",
                             "clock +SECONDS",
                             "restart",
                             "tree",
                             "find",
                             "settings",
                             "calls",
                             "missing",
                             "java",
                             "answer",
                             "player",
                             "look X Y",
                             "taptile X Y",
                             "dragtile X1",
                             "pause SECONDS",
                             "print"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// Runs velk-host as given, with no folder of the test's own.
HostRun runBare(const std::string& args) {
    HostRun r;
    FILE* p = popen((std::string(VELK_HOST_BIN) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    r.status = pclose(p);
    return r;
}

TEST(Host, OptionsAreCheckedBeforeTheLaunch) {
    const std::string dir = harness::makeTempDir("velk-opts");
    std::ofstream(dir + "plain-file") << "x";
    std::ofstream(dir + "script.velk") << "print from the script\n";
    std::filesystem::create_directories(dir + "no-database");
    std::filesystem::create_directories(dir + "a-folder.velk");
    struct Case {
        std::string args;
        const char* error;
    } cases[] = {
        {"--assets " + dir + "no-database", "has no database.sqlite"},
        {"--assets " + dir + "nowhere", "is not a folder"},
        {"--script " + dir + "a-folder.velk", "is a folder"},
        {"--script " + dir + "not-there.velk", "cannot read the script"},
        {"--data " + dir + "plain-file/data", "cannot make the data folder"},
        {"--seed 99999999999999999999", "--seed takes a whole number"},
        {"--seed -1", "--seed takes a whole number"},
        {"--clock -5", "--clock takes epoch seconds"},
        {"--clock", "--clock needs a value"},
        {"--frobnicate", "unknown option --frobnicate"},
    };
    for (const auto& c : cases) {
        HostRun r = runBare("--quiet -e 'print launched' " + c.args);
        EXPECT_EQ(WEXITSTATUS(r.status), 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(std::string("error: ")), std::string::npos) << c.args;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("launched"), std::string::npos) << c.args;
    }
    // A good script and the first moment of the epoch are fine.
    HostRun ok = runHost("--quiet --clock 0 --script " + dir + "script.velk");
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_EQ(ok.out, "from the script\n");
    harness::removeTree(dir);
}

TEST(Host, ItsOwnTemporaryDataFolderGoesAtExitUnlessKept) {
    auto folderOf = [](const std::string& out) {
        auto at = out.find("data ");
        return at == std::string::npos ? std::string() : out.substr(at + 5, out.find('\n', at) - at - 5);
    };
    HostRun r = runBare("-e 'wait 0.1'");
    EXPECT_EQ(r.status, 0) << r.out;
    std::string folder = folderOf(r.out);
    ASSERT_FALSE(folder.empty()) << r.out;
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;

    HostRun kept = runBare("--keep-data -e 'wait 0.1'");
    std::string keptFolder = folderOf(kept.out);
    ASSERT_FALSE(keptFolder.empty()) << kept.out;
    EXPECT_TRUE(std::filesystem::exists(keptFolder + "UserDefault.xml")) << kept.out;
    harness::removeTree(keptFolder);

    // A folder given with --data stays, whatever happens.
    const std::string given = harness::makeTempDir("velk-given");
    HostRun mine = runHost("-e 'wait 0.1; bogus'", given);
    EXPECT_NE(mine.status, 0);
    EXPECT_TRUE(std::filesystem::exists(given + "UserDefault.xml")) << mine.out;
    harness::removeTree(given);
}

TEST(Host, MissingCountsAPreloadedPictureThatIsNotThere) {
    const std::string assets = harness::makeTempDir("velk-assets");
    std::filesystem::copy(harness::Harness::defaultAssets(), assets,
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets + "Images/Stage/stage-island-3.png");
    HostRun r = runHost("--quiet --assets " + assets + " -e 'until \"scene GameNode\" 15; missing'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "missing Images/Stage/stage-island-3.png\nmissing: 1\n");
    harness::removeTree(assets);
}

TEST(Host, QuietPrintsOnlyWhatTheScriptAsksFor) {
    HostRun r = runHost("--quiet --window 1024x768 -e 'wait 0.5; print hello; settings nothing'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "hello\nsettings nothing (not set)\n");
}

TEST(Host, RestartLaunchesAgainOnTheSameDataFolder) {
    HostRun r = runHost("-e 'wait 0.2; restart; wait 0.2'");
    EXPECT_EQ(r.status, 0) << r.out;
    size_t first = r.out.find("GameApplication launch");
    ASSERT_NE(first, std::string::npos);
    size_t second = r.out.find("GameApplication launch", first + 1);
    EXPECT_NE(second, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nscene ", second), std::string::npos) << r.out;  // announced again
}

TEST(Host, ANewPlayerReachesTheIslandAndASecondStartFindsTheSamePlayer) {
    const std::string data = harness::makeTempDir("velk-host");
    const std::string script = "-e 'until \"scene GameNode\" 10; missing; player'";
    HostRun first = runHost(script, data);
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("load: new player"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("scene GameNode"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("missing: 0"), std::string::npos) << first.out;
    const std::string summary = "player level 1, experience 0, coins 1000, gems 50, food 500";
    EXPECT_NE(first.out.find(summary), std::string::npos) << first.out;

    HostRun second = runHost(script, data);
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(second.out.find("load: new player"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find(summary), std::string::npos) << second.out;
    harness::removeTree(data);
}

TEST(Host, RewardCreditsTheStringAndTheCreditLasts) {
    const std::string data = harness::makeTempDir("velk-host");
    HostRun first =
        runHost("-e 'until \"scene GameNode\" 15; reward \"1,500;2,7;0,20\"; reward 3,-100'", data);
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("\nreward 1,500;2,7;0,20\n"), std::string::npos) << first.out;
    // Written through at once: the next start finds it.
    HostRun second = runHost("-e 'until \"scene GameNode\" 15; player'", data);
    EXPECT_NE(second.out.find("player level 1, experience 20, coins 1500, gems 57, food 400"),
              std::string::npos)
        << second.out;
    harness::removeTree(data);

    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"reward 1,500", "error: line 1: reward: the player's island is not there yet"},
        {"until \"scene GameNode\" 15; reward coins", "error: line 1: reward: 'coins' holds no reward item"},
        {"until \"scene GameNode\" 15; reward", "error: line 1: reward: needs 1 argument(s)"},
        {"until \"scene GameNode\" 15; reward 1,5 2,5", "error: line 1: reward: one reward text"},
    };
    for (const auto& c : cases) {
        HostRun r = runHost(std::string("--quiet -e '") + c.script + "'");
        EXPECT_NE(r.status, 0) << c.script;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.script << "\n" << r.out;
    }
}

TEST(Host, SnapshotWritesAPictureOfTheWindowIntoTheDataFolder) {
    std::string data = harness::makeTempDir("velk-host");
    HostRun r = runHost("--quiet --window 640x480 -e 'wait 0.5; snapshot {data}/shot.png'", data);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("snapshot " + data + "shot.png"), std::string::npos) << r.out;
    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(data + "shot.png")) << r.out;
    EXPECT_EQ(shot.getWidth(), 640);
    EXPECT_EQ(shot.getHeight(), 480);
    harness::removeTree(data);
}

TEST(Host, SnapshotWithoutAFileOrIntoAFolderThatCannotBeWrittenFailsWithStatusOne) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"snapshot", "error: line 1: snapshot: needs 1 argument(s)"},
        {"snapshot /nonexistent-velk-folder/shot.png",
         "error: line 1: snapshot: cannot write /nonexistent-velk-folder/shot.png"},
    };
    for (const auto& c : cases) {
        HostRun r = runHost(std::string("--quiet -e '") + c.script + "'");
        ASSERT_TRUE(WIFEXITED(r.status)) << c.script;
        EXPECT_EQ(WEXITSTATUS(r.status), 1) << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.script << "\n" << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-velk-folder"));
}

}  // namespace

TEST(Host, SqlShowsANewPlayersFirstFighterAlsoAfterARestart) {
    const std::string script =
        (std::filesystem::path(VELK_FIXTURES).parent_path().parent_path() / "tools/host/battle-data.velk")
            .string();
    HostRun r = runHost("--quiet --script " + script);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string fighter = "3001|5|0|0|8001-1\n";
    const size_t first = r.out.find(fighter);
    ASSERT_NE(first, std::string::npos) << r.out;
    const size_t restarted = r.out.find("after closing and opening", first);
    ASSERT_NE(restarted, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(fighter, restarted), std::string::npos) << r.out;
    // "ref" reads the copy of the shipped database.
    EXPECT_NE(r.out.find("1|Green Valley\n2|Ember Valley\n3|Frost Valley\n"), std::string::npos) << r.out;
}

TEST(Host, SqlRunsOneSelectAndNothingElse) {
    const std::string data = harness::makeTempDir("velk-host");
    struct Case {
        const char* command;
        const char* error;
    } cases[] = {
        {"sql DELETE FROM my_fighter", "error: line 1: sql: only a SELECT is run"},
        {"sql \"SELECT 1; DELETE FROM my_fighter\"", "error: line 1: sql: only one statement is run"},
        {"sql \"SELECT 1; SELECT 2\"", "error: line 1: sql: only one statement is run"},
        {"sql SELECTED FROM my_fighter", "error: line 1: sql: only a SELECT is run"},
        {"sql SELECT * FROM no_such_table", "error: line 1: sql: no such table: no_such_table"},
        {"sql", "error: line 1: sql: needs 1 argument(s)"},
    };
    for (const auto& c : cases) {
        HostRun r = runHost(std::string("--quiet -e 'until \"scene GameNode\" 10; ") + c.command + "'", data);
        EXPECT_NE(r.status, 0) << c.command;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.command << "\n" << r.out;
    }
    // Nothing was deleted, and a plain SELECT prints its rows.
    HostRun r =
        runHost("--quiet -e 'wait 0.1; sql SELECT count(*) FROM my_fighter; sql SELECT 1, NULL, 2'", data);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "1\n1||2\n");
    harness::removeTree(data);
}

// The script ./run plays: the loading scene's tips change while its bar fills, then the island.
TEST(Host, TheDemoScriptShowsTheLoadingSceneThenTheIsland) {
    int status = -1;
    const std::string out = runScript("demo.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string loading = between(out, "== a new tip every 1.55 s", "== the switch to the island");
    EXPECT_TRUE(follows(loading, "found Label name=lblAdvice", "found ProgressTimer name=proIntroBar"))
        << out;
    const std::string island = between(out, "== the switch to the island", "== the camera");
    EXPECT_NE(island.find("scene GameNode"), std::string::npos) << out;
    EXPECT_NE(island.find("player level 1"), std::string::npos) << out;
    EXPECT_NE(out.find("missing=0"), std::string::npos) << out;
}

TEST(Host, LayoutReportsThePanelOnTopAndWhatIsOutOfReach) {
    // A new player's bare HUD has every button in reach; the command takes no argument.
    for (const char* window : {"1920x1080", "1280x720"}) {
        HostRun r = runHost(std::string("--quiet --window ") + window +
                            " -e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; wait 1; layout; "
                            "layout extra'");
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(std::string("layout HUD ") + window +
                             ": every button in reach, every text on its panel"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("layout: takes no argument"), std::string::npos) << r.out;
    }
}
