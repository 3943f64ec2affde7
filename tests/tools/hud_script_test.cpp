// tools/host/hud.velk as a person runs it: the score bar of a new player, a level-up, the side
// buttons at the next start and the pack offer a day later.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostRun.h"

namespace {

// Runs two scripts, one per test, and checks the text they print. Each test gets the exit status
// and the whole output from runScript, then looks for expected lines: a plain find accepts a match
// at any point, while follows ties a line to the heading of the step that should cause it. Most
// checks are EXPECTs, so one failure still lets the later ones report.
TEST(HudScript, ShowsTheScoreBarALevelUpTheSideButtonsAndThePackOfferADayLater) {
    int status = -1;
    const std::string out = runScript("hud.velk", status);
    EXPECT_EQ(status, 0) << out;
    // These labels may stand anywhere in the output, so this loop proves that each one was shown
    // but not in which step or order.
    for (const char* label :
         {"text=\"1\"", "text=\"0/30\"", "text=\"1/24\"", "text=\"50\"", "text=\"1000\"", "text=\"500\""})
        EXPECT_NE(out.find(label), std::string::npos) << label << "\n" << out;
    EXPECT_NE(out.find("file=Images/OtherAnimation/btn-store.json"), std::string::npos) << out;
    // Position, size, scale and visibility are matched as one string, so a change to any of them,
    // or to the way nodes are printed, fails here.
    EXPECT_NE(out.find("name=btnBattle tag=2 pos=(0,0) size=(120,120) z=0 scale=(1.5,1.5) visible=0"),
              std::string::npos)
        << out;

    const std::string levelUp = "== 1390 experience: level 6";
    EXPECT_TRUE(follows(out, levelUp, "open LevelUpdatePanel")) << out;
    EXPECT_TRUE(follows(out, levelUp, "name=lblLevel pos=(27.5,25) size=(50,55) z=0 visible=1 text=\"6\""))
        << out;
    // The count carries on through the level-up: the 1390 in the label is the total the heading
    // names, not a count restarted from 0.
    EXPECT_TRUE(follows(out, levelUp, "text=\"1390/2290\"")) << out;
    EXPECT_TRUE(follows(out, levelUp, "\"LevelComplete_6\"")) << out;

    const std::string next = "== the next start shows the side buttons";
    EXPECT_TRUE(follows(out, next, "found MenuItemSprite name=btnSpin")) << out;
    // The sample's task-list challenge runs from level 6 and moves the spin button aside.
    EXPECT_TRUE(follows(out, next, "world=(1548,65)")) << out;
    EXPECT_TRUE(follows(out, next, "GameNode: focus on (7656, 2352) over 0.4 s")) << out;

    const std::string dayLater = "== a day later the pack offer is over";
    const size_t at = out.find(dayLater);
    ASSERT_NE(at, std::string::npos) << out;
    // Neither file name contains the other, since one has .png where the other has -2x, so a match
    // tells the two icons apart.
    const std::string small = "file=Images/InAppPurchase/SmallPanel/icon-in-app-small.png";
    const std::string small2x = "file=Images/InAppPurchase/SmallPanel/icon-in-app-small-2x.png";
    const size_t first = out.find("imgInAppSmallIcon", at);
    // Starting one character past the first match keeps the search from finding the same icon
    // again.
    const size_t second = out.find("imgInAppSmallIcon", first + 1);
    ASSERT_NE(second, std::string::npos) << out;
    // Cut from the icon's name to the end of its line, so the comparison below leaves out whatever
    // is printed before the name.
    const std::string firstLine = out.substr(first, out.find('\n', first) - first);
    const std::string secondLine = out.substr(second, out.find('\n', second) - second);
    EXPECT_NE(firstLine, secondLine);
    // Either line may carry either picture; the order of the two icons is left open.
    for (const std::string& line : {firstLine, secondLine})
        EXPECT_TRUE(line.find(small) != std::string::npos || line.find(small2x) != std::string::npos) << line;
    EXPECT_TRUE(follows(out, dayLater, "open AdsPackChest")) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

// tools/host/panels.velk: the profile, the avatar chooser, the settings strip, a level-up and the
// rate prompt after the next one, as a new player meets them.
TEST(PanelsScript, RenamesRedeemsChoosesAnAvatarSilencesTheEffectsAndRatesAfterALevelUp) {
    int status = -1;
    const std::string out = runScript("panels.velk", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(follows(out, "== the profile from the experience element", "open PlayerProfile")) << out;
    EXPECT_TRUE(follows(out, "== rename to Ember", "settings profileNameKey = Ember (string)")) << out;
    // A new player's 50 gems and the code's 150 make 200; the world position picks out the one
    // label meant.
    EXPECT_TRUE(follows(out, "== a promo code worth 150 gems", "text=\"200\" world=(896,1037)")) << out;
    // The line break inside the expected text means the two lines must be neighbours, with nothing
    // printed between opening and closing.
    EXPECT_TRUE(follows(out, "== avatar 8", "open SelectAvatar\nclose SelectAvatar\n")) << out;
    EXPECT_TRUE(follows(out, "== avatar 8", "settings profileCharacterId = 8 (int)\nclose PlayerProfile"))
        << out;
    EXPECT_TRUE(
        follows(out, "== the settings strip", "open SettingsPanel\nsettings EffectsVolume = 0 (float)"))
        << out;
    EXPECT_TRUE(follows(out, "== the profile closes the strip", "open PlayerProfile\nclose SettingsPanel"))
        << out;
    const std::string six = "== level 6";
    EXPECT_TRUE(follows(out, six, "open LevelUpdatePanel")) << out;
    EXPECT_TRUE(follows(out, six, "name=lblNewLevel")) << out;
    for (const char* text : {"text=\"6\"", "text=\"Gale\"", "text=\"Skypeak\"", "text=\"Available\""})
        EXPECT_TRUE(follows(out, six, text)) << text << "\n" << out;
    EXPECT_TRUE(follows(out, six, "close LevelUpdatePanel")) << out;
    const std::string seven = "== level 7, then the rate prompt";
    // Three neighbouring lines fix the order: the prompt comes up only once the level panel has
    // closed.
    EXPECT_TRUE(
        follows(out, seven, "close LevelUpdatePanel\nGameHud: panel 114 (RateUsPanel)\nopen RateUsPanel"))
        << out;
    EXPECT_TRUE(follows(out, seven, "call Application.openURL market://details?id=org.velk.islands")) << out;
    EXPECT_TRUE(follows(out, seven, "openURL market://details?id=org.velk.islands\nclose RateUsPanel"))
        << out;
    // This script's summary is written with an equals sign, unlike the colon form the test above
    // looks for.
    EXPECT_NE(out.find("missing=0"), std::string::npos) << out;
}

}  // namespace
