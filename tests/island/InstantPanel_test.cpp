// The finish-now panel on a new player's island: its target and title per kind, the price that
// follows the time left, the video's ten minutes, the timer ending under it, and the nursery's
// paid hatch.
#include <string>
#include <vector>

#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "farm/BreedLab.h"
#include "farm/Farm.h"
#include "habitats/Habitat.h"
#include "habitats/Nursery.h"
#include "island/HudFixture.h"
#include "island/OuterDecor.h"
#include "panels/FarmProductList.h"
#include "panels/InstantPanel.h"
#include "ui/SpineObject.h"

namespace {

class InstantPanelTest : public HudTest {
  protected:
    // A Cinder Dragon's egg (five minutes to hatch) in slot 0 of the nursery, started at `start`;
    // the island shows it after a restart.
    // The egg of `addEgg` after a restart, 10 gems more, and the nursery's finish-now panel open.
    InstantPanel* openHatchPanel(int64_t start) {
        addEgg(start);
        restart();
        DBResources::addResource(2, 10);
        nursery()->setObjectSelected();
        nursery()->activeProductCallBack(0);
        return dynamic_cast<InstantPanel*>(hud()->getChildByName("InstantPanel"));
    }
    void addEgg(int64_t start) {
        db::Statement insert(
            db::userDatabase(),
            "INSERT INTO my_product (productid, seedid, my_level, createat, collect_time_stamp, "
            "tileposx, tileposy, prd_view, is_rotate, time_stamp, my_product_id, level_time_stamp, "
            "ext1, ext2, ext3, ext4, ext5, ext6, ext7, ext8, ext9) SELECT 3002, 0, 0, 0, 0, 0, 0, "
            "0, 0, ?, my_productid || ',0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0' FROM "
            "my_product WHERE productid = 111");
        insert.bind(1, start);
        ASSERT_TRUE(insert.stepDone());
    }
    Nursery* nursery() const { return dynamic_cast<Nursery*>(app()->nurseryObjects.at(0)); }
    InstantPanel* open(int type, int index) {
        app()->selectedObjectIds = {type, index};
        return openAsSelected();
    }
    InstantPanel* openAsSelected() {
        hud()->loadStorePanel(401);
        return dynamic_cast<InstantPanel*>(hud()->getChildByName("InstantPanel"));
    }
    static std::string text(const engine::Node* panel, const std::string& name) {
        auto* label = panel ? dynamic_cast<engine::Label*>(panel->findDescendant(name)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // An obstacle clearing for an hour, with `left` seconds to go.
    OuterDecor* clearing(int left) {
        for (size_t i = 0; i < app()->obstacleObjects.size(); ++i) {
            auto* rock = dynamic_cast<OuterDecor*>(app()->obstacleObjects[i]);
            if (!rock || rock->isLocked) continue;
            rock->catalogueRow()->buildTime = "1h";
            rock->ownedRow()->time_stamp = GameApplication::getTime() - (3600 - left);
            rock->setProgressBar(static_cast<int>(rock->ownedRow()->time_stamp), 3600, 0, true);
            return rock;
        }
        return nullptr;
    }
    static int gems() { return DBResources::amountOfResource(2); }
};

TEST_F(InstantPanelTest, EachKindHasItsTitleInCapitalsAndItsGainBlock) {
    launch();
    addEgg(GameApplication::getTime());
    restart();
    DBResources::addResource(1, 1000);
    Farm* plot = nullptr;
    for (Objects* o : app()->farmObjects)
        if (auto* f = dynamic_cast<Farm*>(o); f && f->isEnableForMovieTheater()) plot = f;
    ASSERT_NE(plot, nullptr);
    plot->setObjectSelected();
    ASSERT_NE(FarmProductList::sharedManager(), nullptr);
    FarmProductList::sharedManager()->buyCrop(1101);
    OuterDecor* rock = clearing(1000);
    ASSERT_NE(rock, nullptr);

    // The lab breeds a Cinder Dragon, shown as its black shape.
    auto* lab = dynamic_cast<BreedLab*>(app()->breedLabObjects.at(0));
    ASSERT_NE(lab, nullptr);
    lab->offspring = DBProduct::getProductInfo(3002);
    const std::string habitat = app()->habitatProductInfos[0]->name;
    const struct {
        int type;
        int index;
        std::string title;
        std::string gain;
    } cases[] = {
        {1, plot->objectIndex, "COMPLETE GROWING FOOD", "lblEarningValue=+20 lblExperienceValue=+1"},
        {3, 0, GameApplication::capitalizeWord("Complete Construct " + habitat),
         "lblExperienceValue=+" + std::to_string(app()->habitatProductInfos[0]->experience)},
        {9, rock->objectIndex,
         GameApplication::capitalizeWord("Complete removing " + rock->catalogueRow()->name),
         "lblExperienceValue=+" + std::to_string(rock->catalogueRow()->experience)},
        {11, 0, "COMPLETE HATCHING", "lblEggName=Cinder"},
        {12, 0, "COMPLETE BREEDING", "lblOffspringName=Cinder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The nursery opens the panel itself from the slot of its hatching egg.
        if (c.type == 11) {
            nursery()->setObjectSelected();
            nursery()->activeProductCallBack(0);
        }
        InstantPanel* panel = c.type == 11
                                  ? dynamic_cast<InstantPanel*>(hud()->getChildByName("InstantPanel"))
                                  : open(c.type, c.index);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(text(panel, "lblTitle"), c.title);
        EXPECT_NE(panel->findDescendant("menuInstant"), nullptr);
        std::string gain;
        for (const char* name : {"lblEarningValue", "lblExperienceValue", "lblEggName", "lblOffspringName"})
            if (panel->findDescendant(name))
                gain += std::string(gain.empty() ? "" : " ") + name + "=" + text(panel, name);
        EXPECT_EQ(gain, c.gain);
        if (c.type == 12) {
            auto* shape = dynamic_cast<SpineObject*>(panel->findDescendant("spineOffspring"));
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->getCurrentColor(), engine::Color3B::BLACK);
        }
        panel->removeFromParentAndCleanup(true);
        run->advance(0.1);
    }
}

TEST_F(InstantPanelTest, ThePriceFollowsTheTimeLeftAndTheBarTheTimeGone) {
    launch();
    OuterDecor* rock = clearing(361);
    ASSERT_NE(rock, nullptr);
    InstantPanel* panel = open(9, rock->objectIndex);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel, "lblInstantBucks"), "2");
    EXPECT_EQ(text(panel, "lblPlayVideo"), "-10m");
    EXPECT_NEAR(panel->timeProgressBar->getPercentage(), (3600.0f - 361) / 3600 * 100, 0.01);
    // The panel reads the slot once a second.
    run->advance(3.05);
    EXPECT_LT(rock->slots[0].secondsLeft, 360);
    EXPECT_EQ(text(panel, "lblInstantBucks"), "1");
}

TEST_F(InstantPanelTest, AVideoTakesTenMinutesAndClosesThePanelWhenThatEndsTheTimer) {
    launch();
    OuterDecor* rock = clearing(601);
    ASSERT_NE(rock, nullptr);
    InstantPanel* panel = open(9, rock->objectIndex);
    ASSERT_NE(panel, nullptr);
    panel->provideContentForViewAdd("OuterDecor_InstantRemove");
    EXPECT_NE(panel->getParent(), nullptr);
    EXPECT_EQ(rock->slots[0].secondsLeft, 0);
    EXPECT_EQ(text(panel, "lblInstantTime"), Objects::convertTimeToString(0));
    panel->removeFromParentAndCleanup(true);
    run->advance(0.1);

    rock = clearing(600);
    // Held: the rock leaves the island when its clearing ends.
    engine::RefPtr<OuterDecor> held(rock);
    panel = open(9, rock->objectIndex);
    ASSERT_NE(panel, nullptr);
    panel->provideContentForViewAdd("OuterDecor_InstantRemove");
    EXPECT_EQ(hud()->getChildByName("InstantPanel"), nullptr);
    run->advance(0.5);
    EXPECT_FALSE(rock->slots[0].running);
}

TEST_F(InstantPanelTest, ATimerEndingUnderThePanelClosesItDeselectsAndCentresTheCamera) {
    launch();
    OuterDecor* rock = clearing(2);
    ASSERT_NE(rock, nullptr);
    rock->setObjectSelected();
    InstantPanel* panel = openAsSelected();
    ASSERT_NE(panel, nullptr);
    const size_t from = engine::Log::lines().size();
    run->advance(2.5);
    EXPECT_NE(hud()->getChildByName("InstantPanel"), nullptr);
    run->advance(2.5);
    EXPECT_EQ(hud()->getChildByName("InstantPanel"), nullptr);
    EXPECT_TRUE(app()->selectedObjectIds.empty());
    bool focused = false;
    for (size_t i = from; i < engine::Log::lines().size(); ++i)
        focused = focused || engine::Log::lines()[i].find("GameNode: focus on") != std::string::npos;
    EXPECT_TRUE(focused);
}

TEST_F(InstantPanelTest, FinishingAHatchForGemsChargesTheShownPriceOnceAndCloses) {
    launch();
    // 400 s to go: two gems.
    auto* panel = openHatchPanel(GameApplication::getTime() + 100);
    const int before = gems();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel, "lblTitle"), "COMPLETE HATCHING");
    EXPECT_EQ(text(panel, "lblInstantBucks"), "2");
    panel->instantCallBack(nullptr);
    EXPECT_EQ(gems(), before - 2);
    EXPECT_EQ(hud()->getChildByName("InstantPanel"), nullptr);
    run->advance(1.5);
    EXPECT_EQ(gems(), before - 2);
    EXPECT_LT(app()->eggProducts.at(0)->time_stamp, GameApplication::getTime() - 300);
}

TEST_F(InstantPanelTest, WithoutATargetOnlyTheBackgroundAndTheCloseButtonShow) {
    launch();
    // A new player's nursery holds no egg: its egg position is still -1.
    const std::vector<int> cases[] = {{}, {11, 0}, {11, 5}, {3, 99}, {13, 0}, {3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        app()->selectedObjectIds = c;
        InstantPanel* panel = openAsSelected();
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(panel->background, nullptr);
        EXPECT_NE(panel->findDescendant("menuCross"), nullptr);
        EXPECT_EQ(panel->findDescendant("menuInstant"), nullptr);
        EXPECT_EQ(panel->findDescendant("lblTitle"), nullptr);
        run->advance(1.5);
        panel->crossCallBack(nullptr);
        run->advance(0.1);
        EXPECT_EQ(hud()->getChildByName("InstantPanel"), nullptr);
    }
}

}  // namespace

namespace {

// Pressed in the second between a hatch's end and the tick that shows it, neither the gem
// finish nor a video pays or reports the hatch: the panel closes as the tick would, and the
// hatch is reported once.
TEST_F(InstantPanelTest, AFinishAfterTheTimerEndedByTheClockChargesNothingAndReportsTheHatchOnce) {
    launch();
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "gems");
        // A minute to go on a five-minute hatch.
        auto* panel = openHatchPanel(GameApplication::getTime() - 240);
        const int before = gems();
        ASSERT_NE(panel, nullptr);
        const size_t from = mark();
        // The clock passes the end; the nursery's tick has not counted it down yet.
        const int left = panel->getTimeLeftValue();
        run->moveClock(left + 1);
        if (video) {
            panel->provideContentForViewAdd("Nursery_InstantHatch");
        } else {
            engine::Node* price = panel->findDescendant("lblInstantBucks");
            ASSERT_NE(price, nullptr);
            ASSERT_TRUE(run->tap(harness::Harness::centreOf(price->getParent())));
        }
        EXPECT_EQ(hud()->getChildByName("InstantPanel"), nullptr);
        EXPECT_EQ(gems(), before);
        // The tick reaches the end by its own count.
        run->advance(left + 2.5);
        EXPECT_EQ(gems(), before);
        EXPECT_EQ(countSince(from, "Goal: report 22 "), 1u);
        // The next round lays a fresh egg in the emptied slot.
        ASSERT_EQ(sqlite3_exec(db::userDatabase(), "DELETE FROM my_product WHERE productid = 3002", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    }
}

}  // namespace
