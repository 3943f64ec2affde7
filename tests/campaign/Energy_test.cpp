// Campaign energy as the battle list's meter shows it: the catch-up after an absence, the refill
// line and its tick, the fight button's check and the video that buys a point.
#include <gtest/gtest.h>

#include "campaign/CampaignFixture.h"
#include "campaign/MapList.h"
#include "campaign/MapList_2.h"
#include "campaign/MapSubList_2.h"
#include "core/GameApplication.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "panels/StandInsBattle.h"

namespace {

// Checks the energy meter from its two stored settings, energy_amount and last_energy_time,
// through to its labels and back. A test writes the settings first, because the catch-up runs as
// the panel opens. From then on a tick moves the refill line, and a watched video, reported
// through VideoAdsManager, adds a point to the settings and the label. The cases fit a full meter
// of 4 and a refill period of 900 seconds.
class EnergyTest : public CampaignTest {
  protected:
    MapSubList_2* openBattleList(int mapId = 1) {
        // The progress rows are made once, while my_map is empty; later openings in the same test
        // skip this. The selected map is set before the panel opens, which shows that map's
        // battles.
        if (rows("SELECT count(*) FROM my_map") == "0") makeProgressRows();
        app()->selectedMapId = mapId;
        return open<MapSubList_2>(116);
    }
    // The button is an index into the alert's menu, in the order of its titles: 0 is NO and 1 is
    // YES.
    void answerAlert(int button) {
        AlertView* box = alert();
        ASSERT_NE(box, nullptr);
        auto* item = dynamic_cast<engine::MenuItem*>(
            box->getButtonMenu()->getChildren().at(static_cast<size_t>(button)));
        tapOn(item);
    }
};

TEST_F(EnergyTest, TheCatchUpCreditsWholePeriodsAndTheLineCountsDown) {
    launch();
    // One row is one absence. With 1 point and 1000 s, one period of 900 s is credited: the amount
    // is 2, the reference stays 100 s back and 800 s remain, shown as 13:20. After 7200 s eight
    // periods are due, but the amount stops at 4 and the reference moves to now. At exactly 900 s
    // the opening credits nothing and shows 00:00; the next tick gives the point.
    struct Case {
        const char* name;
        bool stored;
        int amount;
        int ago;
        int afterAmount;
        int referenceAgo;  // of the stored reference after the catch-up
        const char* line;  // nullptr: no line
        // The opening writes "Refill :" and the tick "Refill:", so the two texts differ by a space
        // as well as by a second.
        const char* nextTick;
        int amountAfterTick;
    } cases[] = {
        {"nothing stored", false, 0, 0, 4, 0, nullptr, nullptr, 4},
        {"3, 900 s ago: not yet due", true, 3, 900, 3, 900, "Refill : 00:00", "", 4},
        {"1, 1000 s ago: one point", true, 1, 1000, 2, 100, "Refill : 13:20", "Refill: 13:19", 2},
        {"1, 7200 s ago: full", true, 1, 7200, 4, 0, nullptr, nullptr, 4},
        {"5 comes back to 4", true, 5, 10, 4, 0, nullptr, nullptr, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t now = GameApplication::getTime();
        // Zero in both settings stands for nothing stored; the opening then fills the meter and
        // sets the reference to now.
        if (c.stored)
            setEnergy(c.amount, now - c.ago);
        else
            setEnergy(0, 0);
        MapSubList_2* list = openBattleList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(energyAmount(), c.afterAmount);
        EXPECT_EQ(energyTime(), now - c.referenceAgo);
        EXPECT_EQ(list->energyLabel->getString(), std::to_string(c.afterAmount) + "/4");
        if (!c.line) {
            // A meter that opens full makes no label at all, so the pointer is checked before the
            // text.
            EXPECT_EQ(list->refillLabel, nullptr);
        } else {
            ASSERT_NE(list->refillLabel, nullptr);
            EXPECT_EQ(list->refillLabel->getString(), c.line);
            // Long enough for one tick of a second, too short for two.
            run->advance(1.02);
            EXPECT_EQ(list->refillLabel->getString(), c.nextTick);
            EXPECT_EQ(energyAmount(), c.amountAfterTick);
            if (c.amountAfterTick == 4) {
                // The full meter's tick has stopped: the line stays empty.
                run->advance(3);
                EXPECT_EQ(list->refillLabel->getString(), "");
                EXPECT_EQ(energyAmount(), 4);
            }
        }
        // A tap on a full meter offers nothing; below it, a video.
        const size_t from = mark();
        tapOn(list->energyButton);
        // The amount is read again here, because the tick may have raised it: the case that opened
        // with 3 is full by now and offers no video.
        EXPECT_EQ(countSince(from, "show a video for MapSubList_2_Energy"), energyAmount() > 3 ? 0u : 1u);
        // The list is removed before the next case, since findPanel returns the first panel of its
        // type.
        list->removeFromParentAndCleanup(true);
        run->frame();
    }
}

TEST_F(EnergyTest, FightNeedsAPointAndAVideoBuysOne) {
    launch();
    const int64_t now = GameApplication::getTime();
    setEnergy(1, now);
    MapSubList_2* list = openBattleList();
    ASSERT_NE(list, nullptr);
    tapOn(list->findDescendant("btnFight"));
    EXPECT_EQ(findPanel<MapSubList_2>(), nullptr);
    EXPECT_NE(findPanel<FightDragon_2>(), nullptr);
    EXPECT_EQ(app()->battleKey, "1,11");
    EXPECT_EQ(energyAmount(), 0) << "the list spends nothing; the scene spends the point";
    findPanel<FightDragon_2>()->removeFromParentAndCleanup(true);

    // The reference is now, so the opening has no period to credit and the amount stays 0.
    setEnergy(0, now);
    list = openBattleList();
    tapOn(list->findDescendant("btnFight"));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Energy Short???");
    EXPECT_EQ(alert()->getMessage(),
              "Not enough energy to battle. Would you like to watch a video to get an energy?");
    EXPECT_EQ(alert()->getButtonTitles(), (std::vector<std::string>{"NO", "YES"}));
    EXPECT_EQ(alert()->alertTag, 3);
    size_t from = mark();
    answerAlert(0);
    EXPECT_EQ(countSince(from, "show a video"), 0u);
    EXPECT_EQ(findPanel<MapSubList_2>(), list);

    tapOn(list->findDescendant("btnFight"));
    // Marked after the alert is up, so the count covers the answer alone.
    from = mark();
    answerAlert(1);
    EXPECT_EQ(countSince(from, "show a video for MapSubList_2_Energy"), 1u);
    // Moves the clock away from the stored reference, so that the check below shows the bought
    // point setting it to the present time.
    run->moveClock(20);
    watchVideo();
    EXPECT_EQ(energyAmount(), 1);
    EXPECT_EQ(energyTime(), GameApplication::getTime());
    EXPECT_EQ(list->energyLabel->getString(), "1/4");
}

TEST_F(EnergyTest, AClosedMeterIsPaidNothingForALateVideo) {
    launch();
    setEnergy(2, GameApplication::getTime());
    MapSubList_2* list = openBattleList();
    tapOn(list->energyButton);
    // The meter goes between the request and the report. The late report then finds no delegate,
    // and the amount stays at 2.
    list->removeFromParentAndCleanup(true);
    run->frame();
    watchVideo();
    EXPECT_EQ(energyAmount(), 2);
    EXPECT_EQ(VideoAdsManager::sharedManager()->delegate, nullptr);
}

TEST_F(EnergyTest, TheThreeMetersDifferOnlyInTheirClockPlaceAndPlacement) {
    launch();
    // The panels below are created directly, without openBattleList, so the rows they read are
    // made here.
    makeProgressRows();
    struct Case {
        const char* placement;
        float x;
        int z;
        const char* line;
        const char* tick;
    } cases[] = {
        // The battle list offsets by the scaled half width (120) plus 45, the map panels by the
        // unscaled one (80) plus 75.
        {"MapSubList_2_Energy", 165, 100, "Refill : 13:20", "Refill: 13:19"},
        {"MapList_2_Energy", 155, 100000, "Refill:00:13:20", "Refill:00:13:19"},
        {"MapList_Energy", 155, 100000, "Refill : 00:13:20", "Refill: 00:13:19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // 1000 s credit one point as the meter is built, 1 to 2, and the video adds another; hence
        // the 3 checked at the end.
        setEnergy(1, GameApplication::getTime() - 1000);
        // Both pointers lead to the same object: meter reaches the energy labels and button, panel
        // the node calls.
        CampaignEnergy* meter = nullptr;
        engine::Node* panel = nullptr;
        // Held as a string so that == compares the text and not the pointers.
        const std::string placement = c.placement;
        if (placement == "MapSubList_2_Energy") {
            auto* list = MapSubList_2::create();
            meter = list;
            panel = list;
        } else if (placement == "MapList_2_Energy") {
            auto* list = MapList_2::create();
            list->loadEnergy();  // its opening builds no meter
            meter = list;
            panel = list;
        } else {
            auto* list = MapList::create();
            meter = list;
            panel = list;
        }
        hud()->addChild(panel, 1);
        engine::Node* menu = panel->getChildByName("menuEnergy");
        ASSERT_NE(menu, nullptr);
        EXPECT_FLOAT_EQ(menu->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(menu->getPositionY(), 1080 - 45);
        EXPECT_EQ(menu->getLocalZOrder(), c.z);
        ASSERT_NE(meter->refillLabel, nullptr);
        EXPECT_EQ(meter->refillLabel->getString(), c.line);
        EXPECT_EQ(meter->refillLabel->getLocalZOrder(), c.z);
        run->advance(1.02);
        EXPECT_EQ(meter->refillLabel->getString(), c.tick);
        const size_t from = mark();
        tapOn(meter->energyButton);
        EXPECT_EQ(countSince(from, std::string("show a video for ") + c.placement), 1u);
        watchVideo();
        EXPECT_EQ(energyAmount(), 3);
        EXPECT_EQ(meter->energyLabel->getString(), "3/4");
        panel->removeFromParentAndCleanup(true);
        run->frame();
    }
}

}  // namespace
