// The dragon info panel: the renamed fighter as its black title, and the bare window of any other
// kind.
#include "panels/InfoPanel.h"
#include "battle/DBMyFighter.h"
#include "engine/label.h"
#include "habitats/HabitatFixture.h"

namespace {

class InfoPanelTest : public HabitatStoryTest {};

TEST_F(InfoPanelTest, KindOneTitlesTheRenamedFighterInBlackAndKindZeroShowsTheWindowOnly) {
    launch();
    app()->dragonFighters[0]->fighter_name = "Rocky";
    app()->infoSelection = {0};
    InfoPanel* panel = InfoPanel::create(1);
    ASSERT_NE(panel, nullptr);
    hud()->addChild(panel, 10);
    EXPECT_EQ(app()->currentPanelName, "InfoPanel");
    ASSERT_NE(panel->titleLabel, nullptr);
    EXPECT_EQ(panel->titleLabel->getString(), "Rocky");
    EXPECT_EQ(panel->titleLabel->getTextColor(), engine::Color4B::BLACK);
    auto* name = dynamic_cast<engine::Label*>(panel->findDescendant("lblProductName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Pebble");
    EXPECT_NE(panel->findDescendant("imgIcon"), nullptr);
    // Held here: the cross takes the panel away and frees it at the end of the frame.
    panel->retain();
    tapOn(panel->crossButton);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();

    InfoPanel* bare = InfoPanel::create(0);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->titleLabel->getString(), "Info Panel");
    EXPECT_EQ(bare->findDescendant("nodeInfo"), nullptr);
    EXPECT_NE(bare->background, nullptr);
    EXPECT_NE(bare->crossButton, nullptr);

    // A dragon index the lists do not hold opens nothing.
    app()->infoSelection = {9};
    EXPECT_EQ(InfoPanel::create(1), nullptr);
    app()->infoSelection.clear();
    EXPECT_EQ(InfoPanel::create(1), nullptr);
}

}  // namespace
