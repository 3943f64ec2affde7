// The level picker and the level map.
#include <gtest/gtest.h>

#include <string>

#include "MahjongFixture.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/settings.h"
#include "minigames/MahjongManager.h"
#include "minigames/MahjongMap.h"
#include "minigames/MahjongPanel.h"
#include "minigames/MahjongSelectLevel.h"
#include "ui/ScrollableButton.h"

namespace {

// Builds a level file with levels numbered from 1, each with one layer holding one tile place. The
// separator is written before every entry but the first, so levels(2) gives two entries with one
// comma between them and levels(0) an empty list.
std::string levels(int count) {
    std::string file = R"({"MahjongData": [)";
    for (int i = 1; i <= count; ++i)
        file +=
            std::string(i > 1 ? ", " : "") + R"({"level": )" + std::to_string(i) + R"(, "data": [["1,1"]]})";
    return file + "]}";
}

class MahjongPickerTest : public MahjongTest {
  protected:
    // The unlocked level is set before the picker is loaded, because the picker takes its opening
    // page from it. Returns null when the HUD has no child of that name or it is of another type.
    MahjongSelectLevel* openPicker(int unlocked) {
        manager()->mahjongLevel = unlocked;
        MahjongManager::loadMahjongManager(MahjongManager::CallFromHud);
        advance(0.3);
        return dynamic_cast<MahjongSelectLevel*>(hud->getChildByName("MahjongSelectLevel"));
    }
    // Cells are the container's children in level order across the pages, so index 0 is level 1
    // and index 4 is the first cell of the second page.
    engine::Node* cell(MahjongSelectLevel* picker, int index) {
        return picker->scrollView->getContainer()->getChildren().at(static_cast<size_t>(index));
    }
};

}  // namespace

TEST_F(MahjongPickerTest, ThePickerOpensOnThePageOfTheUnlockedLevel) {
    // With four levels to a page, the page is (unlocked - 1) / 4: level 4 still gives 0, level 5
    // gives 1.
    struct Case {
        int unlocked, page;
        bool previous, next;
    } cases[] = {{1, 0, false, true}, {4, 0, false, true}, {5, 1, true, false}, {8, 1, true, false}};
    for (const Case& c : cases) {
        MahjongSelectLevel* picker = openPicker(c.unlocked);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->pageCount, 2);
        EXPECT_EQ(picker->currentPage, c.page) << c.unlocked;
        EXPECT_FLOAT_EQ(picker->scrollView->getContentOffset().x, -kWidth * static_cast<float>(c.page));
        EXPECT_EQ(picker->previousButton->isVisible(), c.previous) << c.unlocked;
        EXPECT_EQ(picker->nextButton->isVisible(), c.next) << c.unlocked;
        // Takes the picker off the HUD so that the next case's lookup by name finds its own
        // picker.
        picker->removeFromParentAndCleanup(true);
    }
}

TEST_F(MahjongPickerTest, AnUnlockedCellShowsItsStarsAndBestTimeAndALockedOneIgnoresTaps) {
    manager();
    // UPDATE changes existing rows and inserts none, so the manager comes first; it then reads its
    // level info again to see the new values.
    exec("UPDATE my_mahjong SET star=2, best_time=75 WHERE levelid=1");
    manager()->loadAllLevelInfo();
    MahjongSelectLevel* picker = openPicker(2);
    engine::Node* first = cell(picker, 0);
    EXPECT_EQ(dynamic_cast<engine::Label*>(first->getChildByName("lblMahjongBestTime"))->getString(),
              "Best Time\n01:15");
    EXPECT_EQ(dynamic_cast<engine::Label*>(first->getChildByName("lblMahjongLevel"))->getString(), "1");
    int stars = 0;
    // The stars share one name, so a lookup by name could not count them; each matching child adds
    // one.
    for (engine::Node* child : first->getChildren())
        stars += child->getName() == "imgLevelStar";
    EXPECT_EQ(stars, 2);
    EXPECT_EQ(
        dynamic_cast<engine::Label*>(cell(picker, 1)->getChildByName("lblMahjongBestTime"))->getString(),
        "Best Time\n00:00");

    engine::Node* locked = cell(picker, 2);
    ASSERT_NE(locked->getChildByName("btnMahjongLevelLocked"), nullptr);
    EXPECT_EQ(locked->getChildByName("lblMahjongLevel"), nullptr);
    EXPECT_EQ(locked->getChildByName("lblMahjongBestTime"), nullptr);
    tap(centreOf(locked));
    EXPECT_EQ(MahjongPanel::openBoard(), nullptr);
    EXPECT_EQ(hud->getChildByName("MahjongSelectLevel"), picker);

    tap(centreOf(cell(picker, 1)));
    EXPECT_EQ(hud->getChildByName("MahjongSelectLevel"), nullptr);
    ASSERT_NE(MahjongPanel::openBoard(), nullptr);
    EXPECT_EQ(MahjongPanel::openBoard()->getLocalZOrder(), 3);
    EXPECT_EQ(manager()->selectedLevel, 2);
    EXPECT_EQ(MahjongPanel::openBoard()->mahjongData->level, 2);
}

TEST_F(MahjongPickerTest, PagesHoldFourLevelsAndTheArrowsTurnThem) {
    struct Case {
        // Only full pages count: 9 levels make 2 pages with 8 cells, the ninth getting none, and 3
        // levels make no page at all.
        int levels, pages, cells;
    } cases[] = {{4, 1, 4}, {9, 2, 8}, {3, 0, 0}};
    for (const Case& c : cases) {
        useLevelFile(levels(c.levels));
        manager()->loadAllLevelInfo();
        MahjongSelectLevel* picker = openPicker(1);
        EXPECT_EQ(picker->pageCount, c.pages) << c.levels;
        EXPECT_EQ(picker->scrollView->getContainer()->getChildrenCount(), static_cast<size_t>(c.cells))
            << c.levels;
        EXPECT_FALSE(picker->previousButton->isVisible());
        // The arrow shows here even with one page or none; tapping it then leaves the picker on
        // page 0.
        EXPECT_TRUE(picker->nextButton->isVisible());
        tap(picker->nextButton->convertToWorldSpace(engine::Vec2::ZERO));
        advance(0.3);
        const int page = c.pages > 1 ? 1 : 0;
        EXPECT_EQ(picker->currentPage, page) << c.levels;
        EXPECT_FLOAT_EQ(picker->scrollView->getContentOffset().x, -kWidth * static_cast<float>(page));
        // From page 1 this goes back to 0; from page 0 it stays there instead of going negative.
        picker->priviousCallBack(nullptr);
        EXPECT_EQ(picker->currentPage, 0);
        picker->removeFromParentAndCleanup(true);
    }
}

TEST(MahjongMapPoints, LevelsOutsideTheTwentyOfTheMapStandAtTheOrigin) {
    EXPECT_EQ(MahjongMap::getLocationForLevel(1), engine::Vec2(240, 465));
    EXPECT_EQ(MahjongMap::getLocationForLevel(20), engine::Vec2(4725, 440));
    EXPECT_EQ(MahjongMap::getLocationForLevel(21), engine::Vec2::ZERO);
    EXPECT_EQ(MahjongMap::getLocationForLevel(0), engine::Vec2::ZERO);
}

TEST_F(MahjongPickerTest, TheMapJumpsToTheLastPlayedLevelAndGlidesToTheUnlockedOne) {
    useLevelFile(levels(12));
    manager()->loadAllLevelInfo();
    manager()->lastPlayedLevel = 3;
    manager()->mahjongLevel = 12;
    MahjongMap* map = MahjongMap::create();
    hud->addChild(map, 1);
    // An offset of half the window minus a scaled map position centres that position: 390 for
    // level 3, 2940 for level 12.
    const float start = kWidth / 2 - 390 * kScale;
    const float end = kWidth / 2 - 2940 * kScale;
    EXPECT_FLOAT_EQ(map->scrollView->getContentOffset().x, start);
    // The glide runs at 1500 points a second, so half of distance / 1500 must find the map between
    // both ends. The second half gets 0.1 s more to be sure of the arrival.
    advance((start - end) / 1500 / 2);
    EXPECT_LT(map->scrollView->getContentOffset().x, start);
    EXPECT_GT(map->scrollView->getContentOffset().x, end);
    advance((start - end) / 1500 / 2 + 0.1);
    EXPECT_FLOAT_EQ(map->scrollView->getContentOffset().x, end);
    EXPECT_NE(map->findDescendant("btnMahjongMapPlay"), nullptr);

    // The button starts the unlocked level 12, not level 3, which was played last.
    engine::Node* play = map->findDescendant("btnMahjongMapPlay");
    tap(play->convertToWorldSpace(engine::Vec2::ZERO));
    EXPECT_EQ(hud->getChildByName("MahjongMap"), nullptr);
    ASSERT_NE(MahjongPanel::openBoard(), nullptr);
    EXPECT_EQ(manager()->selectedLevel, 12);
}
