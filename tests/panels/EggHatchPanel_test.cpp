// The egg hatch panel as a player sees it: the egg under its effect, the reveal of the dragon,
// the touch rule before and after it, and the buttons that close the panel before the nursery
// acts.
#include "panels/EggHatchPanel.h"
#include "engine/sprite.h"
#include "habitats/HabitatFixture.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"

namespace {

class EggHatchTest : public HabitatStoryTest {
  protected:
    // A Cinder Dragon's egg, hatched, in slot 0 of the nursery; its slot opens the panel.
    EggHatchPanel* openHatched() {
        setNurseryLevel(2);
        insertEgg(3002, 0, 400);
        restart();
        run->advance(0.05);
        nursery()->setObjectSelected();
        pressBar("nursery-slot-0");
        return panel();
    }
    EggHatchPanel* panel() const {
        return dynamic_cast<EggHatchPanel*>(hud()->getChildByName("EggHatchPanel"));
    }
    void touchAt(engine::Vec2 p) {
        run->tap(p);
        run->frame();
    }
};

TEST_F(EggHatchTest, TheEggHatchesIntoItsDragonAndOnlyThenAnOutsideTouchCloses) {
    launch();
    EggHatchPanel* p = openHatched();
    ASSERT_NE(p, nullptr);
    const float s = app()->scaleFactor;
    const engine::Size win = app()->winSize;
    EXPECT_EQ(app()->currentPanelName, "EggHatchPanel");
    EXPECT_EQ(p->hatchedProduct->productid, 3002);
    ASSERT_NE(p->egg, nullptr);
    EXPECT_FLOAT_EQ(p->egg->getPositionY() - p->egg->getContentSize().height * s / 2,
                    win.height / 2 - 70 * s);
    ASSERT_NE(p->hatchEffect, nullptr);
    EXPECT_EQ(p->crossButton, nullptr);
    // Before the reveal a touch outside the background is swallowed and ignored.
    touchAt(engine::Vec2(5, 5));
    EXPECT_EQ(panel(), p);

    run->advance(1.1);
    EXPECT_TRUE(p->hatchRevealed);
    EXPECT_EQ(p->egg, nullptr);
    ASSERT_NE(p->dragon, nullptr);
    EXPECT_EQ(p->dragon->getScaleX(), -s);
    EXPECT_EQ(p->dragon->getScaleY(), s);
    EXPECT_EQ(p->dragon->getPosition(), engine::Vec2(win.width / 2, win.height / 2 - 70 * s));
    EXPECT_EQ(p->dragon->skeleton->getJsonFile(),
              SpineObject::getFileName(p->hatchedProduct.get(), 0) + ".json");
    ASSERT_NE(p->dragonEffect, nullptr);
    ASSERT_NE(p->crossButton, nullptr);
    // Inside the background nothing happens; outside it the panel closes, leaving the egg be.
    touchAt(engine::Vec2(win.width / 2, win.height / 2 + 100 * s));
    EXPECT_EQ(panel(), p);
    touchAt(engine::Vec2(5, 5));
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(nursery()->eggList.size(), 1u);
}

TEST_F(EggHatchTest, SellOrPlaceDuringTheEffectClosesAtOnceAndNeverReveals) {
    launch();
    EggHatchPanel* p = openHatched();
    ASSERT_NE(p, nullptr);
    p->retain();
    const int coins = amount(1);
    auto* sell = dynamic_cast<engine::MenuItem*>(p->findDescendant("sell"));
    ASSERT_NE(sell, nullptr);
    tapOn(sell);
    EXPECT_EQ(panel(), nullptr);
    run->advance(1.5);
    EXPECT_FALSE(p->hatchRevealed);
    p->release();
    // The nursery gave the dragon up and paid nothing.
    EXPECT_TRUE(nursery()->eggList.empty());
    EXPECT_EQ(amount(1), coins);
}

TEST_F(EggHatchTest, PlaceClosesThePanelAndHighlightsTheFireHabitat) {
    launch();
    EggHatchPanel* p = openHatched();
    ASSERT_NE(p, nullptr);
    run->advance(1.1);
    auto* place = dynamic_cast<engine::MenuItem*>(p->findDescendant("place"));
    ASSERT_NE(place, nullptr);
    tapOn(place);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(app()->touchMode, 11);
    ASSERT_EQ(app()->habitatOptions.size(), 1u);
    EXPECT_EQ(app()->habitatOptions.front(), habitat(1));
}

TEST_F(EggHatchTest, WithoutAHatchedDragonSelectedNothingOpens) {
    launch();
    for (const std::vector<int>& selection : {std::vector<int>{11, 0, 0}, std::vector<int>{11, 3, 0},
                                              std::vector<int>{5, 0, 0}, std::vector<int>{11}}) {
        app()->selectedObjectIds = selection;
        EXPECT_EQ(EggHatchPanel::create(), nullptr);
    }
}

}  // namespace
