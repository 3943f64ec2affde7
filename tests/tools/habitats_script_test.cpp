// tools/host/habitats.velk and tools/host/nursery.velk as a person runs them: a new player's
// habitats with their dragon, the coins collected by a tap, the habitat's bar, a feed from the
// dragon's panel and the nursery's bar; then an egg in the nursery that hatches and goes into the
// Emberpit Habitat, and a snapshot of the egg hatch panel that tells its two buttons apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "HostRun.h"
#include "engine/image.h"

namespace {

constexpr long long kClock = 1800000000;

TEST(HabitatsScript, ATapOnTheFullHabitatCollectsItsCapacityAndOpensItsBar) {
    int status = -1;
    const std::string out = runScript("habitats.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string island = between(out, "== a new player's island", "== a tap");
    EXPECT_NE(island.find("found Habitat name=habitat-5001@126,144"), std::string::npos) << out;
    EXPECT_NE(island.find("found ProductHabitat name=ProductHabitat"), std::string::npos) << out;
    EXPECT_NE(island.find("found Nursery name=nursery-111@120,130"), std::string::npos) << out;
    EXPECT_NE(island.find("coins 1000,"), std::string::npos) << out;
    const std::string bar = between(out, "== a tap on the full habitat", "== the dragon's slot");
    EXPECT_NE(bar.find("coins 1300,"), std::string::npos) << out;
    EXPECT_NE(bar.find("open VELKMenu"), std::string::npos) << out;
    for (const char* caption : {"\"PEBBLE\"", "\"BUY EGGS\"", "\"COLLECT\"", "\"UPGRADE\"", "\"MOVE\""})
        EXPECT_NE(bar.find(caption), std::string::npos) << caption << "\n" << out;
    EXPECT_NE(bar.find("text=\"Level 4 Requried\""), std::string::npos) << out;
    EXPECT_NE(bar.find("name=lblResourceAmount"), std::string::npos) << out;
    const std::string feed = between(out, "== the dragon's slot", "== the nursery's bar");
    EXPECT_NE(feed.find("open ProductFeedPanel_2"), std::string::npos) << out;
    EXPECT_NE(feed.find("food 340,"), std::string::npos) << out;
    EXPECT_NE(feed.find("text=\"Level : 5\""), std::string::npos) << out;
    EXPECT_NE(feed.find("close ProductFeedPanel_2"), std::string::npos) << out;
    const std::string nursery = between(out, "== the nursery's bar", "missing:");
    for (const char* caption : {"\"BUY EGGS\"", "\"UPDATE\"", "\"MOVE\""})
        EXPECT_NE(nursery.find(caption), std::string::npos) << caption << "\n" << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

TEST(HabitatsScript, AnEggHatchesAndItsDragonGoesIntoTheFireHabitat) {
    HostOutput run = runHostScript("--clock " + std::to_string(kClock + 1000) + " --script " +
                                   hostScriptPath("nursery.velk"));
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 0) << out;
    EXPECT_NE(run.between("== the egg hatching", "== five minutes").find("text=\"INSTANT\""),
              std::string::npos)
        << out;
    const std::string later = run.between("== five minutes later", "== the hatched egg");
    EXPECT_NE(later.find("Goal: report 22 \"3002\" 1"), std::string::npos) << out;
    EXPECT_NE(later.find("text=\"HATCH\""), std::string::npos) << out;
    const std::string place = run.between("== the hatched egg", "== a tap on the Emberpit Habitat");
    EXPECT_NE(place.find("open EggHatchPanel"), std::string::npos) << out;
    EXPECT_NE(place.find("close EggHatchPanel"), std::string::npos) << out;
    EXPECT_NE(place.find("found MenuItemSprite name=reset"), std::string::npos) << out;
    const std::string tap = run.between("== a tap on the Emberpit Habitat", "missing:");
    size_t dragons = 0;
    for (size_t at = tap.find("found ProductHabitat"); at != std::string::npos;
         at = tap.find("found ProductHabitat", at + 1))
        ++dragons;
    EXPECT_EQ(dragons, 2u) << out;
    EXPECT_NE(tap.find("3001|16"), std::string::npos) << out;
    EXPECT_NE(tap.find("3002|4"), std::string::npos) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace

namespace {

// The world centre of the first "found" line of the node named `name`.
bool worldCentre(const std::string& out, const std::string& name, int& x, int& y) {
    float fx = 0, fy = 0;
    if (!worldCentreFrom(out, out.find(" name=" + name + " "), fx, fy)) return false;
    x = static_cast<int>(fx);
    y = static_cast<int>(fy);
    return true;
}

// Whether a pixel is a caption's ink: the generated captions are drawn in grey, dark or light.
bool ink(const unsigned char* p) {
    return p[0] == p[1] && p[1] == p[2] && (p[0] < 40 || p[0] > 235);
}

// How far the snapshot at a button (centred at x, y, drawn at `scale`) shows the caption of
// `picture`: the share of the picture's pixels, away from a caption's edges, whose ink or fill the
// snapshot shows the same.
double captionAgreement(const engine::Image& shot, const engine::Image& picture, int x, int y, float scale) {
    int same = 0, all = 0;
    for (int sy = 1; sy + 1 < picture.getHeight(); ++sy)
        for (int sx = 1; sx + 1 < picture.getWidth(); ++sx) {
            unsigned char p[4], q[4];
            picture.getPixel(sx, sy, p);
            // Inside a stroke or inside the fill, not on the edge between them.
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    picture.getPixel(sx + dx, sy + dy, q);
                    uniform = uniform && ink(q) == ink(p);
                }
            if (!uniform) continue;
            const float wx = x + (sx + 0.5f - picture.getWidth() / 2.0f) * scale;
            const float wy = y + (picture.getHeight() / 2.0f - sy - 0.5f) * scale;
            if (!shot.getPixel(static_cast<int>(wx), shot.getHeight() - 1 - static_cast<int>(wy), q))
                continue;
            ++all;
            same += ink(q) == ink(p);
        }
    return all ? static_cast<double>(same) / all : 0;
}

}  // namespace

// The egg hatch panel's two buttons have no label but their pictures: the snapshot shows SELL on
// one and PLACE on the other.
TEST(NurseryScript, ASnapshotOfTheEggHatchPanelShowsWhichButtonSellsAndWhichPlaces) {
    // The nursery's script up to the tap that opens the panel.
    std::ifstream in(hostScriptPath("nursery.velk"));
    std::string script, line;
    while (std::getline(in, line)) {
        script += line + "\n";
        if (line.rfind("tapnode nursery-slot-0", 0) == 0) break;
    }
    const std::string data = harness::makeTempDir("velk-egg");
    std::ofstream(data + "egg.velk") << script
                                     << "wait 0.3\nfind sell\nfind place\nsnapshot {data}/egg.png\n";
    HostOutput r = runHostScript("--quiet --clock 1800001000 --script " + data + "egg.velk", data);
    ASSERT_EQ(r.status, 0) << r.out;
    int sellX, sellY, placeX, placeY;
    ASSERT_TRUE(worldCentre(r.out, "sell", sellX, sellY)) << r.out;
    ASSERT_TRUE(worldCentre(r.out, "place", placeX, placeY)) << r.out;
    // Both drawn at the scale of the 1920 x 1080 window.
    EXPECT_NE(r.out.find("name=sell tag=0 pos=(-142.5,0) size=(160,60) z=0 scale=(1.5,1.5)"),
              std::string::npos)
        << r.out;
    engine::Image shot, sell, place;
    ASSERT_TRUE(shot.initWithImageFile(data + "egg.png"));
    const std::string pictures = harness::Harness::defaultAssets() + "/Images/Store/EggHatchPanel/";
    ASSERT_TRUE(sell.initWithImageFile(pictures + "btn-egg-sell.png"));
    ASSERT_TRUE(place.initWithImageFile(pictures + "btn-egg-place.png"));
    // Each button shows its own caption, and not the other's.
    EXPECT_GT(captionAgreement(shot, sell, sellX, sellY, 1.5f), 0.98);
    EXPECT_GT(captionAgreement(shot, place, placeX, placeY, 1.5f), 0.98);
    EXPECT_LT(captionAgreement(shot, place, sellX, sellY, 1.5f), 0.9);
    EXPECT_LT(captionAgreement(shot, sell, placeX, placeY, 1.5f), 0.9);
    harness::removeTree(data);
}
