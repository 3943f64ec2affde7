// The shared widget factories: buttons and their pressed look, the four fonts, the touch tests and
// the resource and reward displays.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/db/DBResources.h"
#include "core/db/OwnedLists.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "testing/harness.h"
#include "ui/ScrollableButton.h"
#include "ui/StorePanel.h"

namespace {

// Adds a small list of resources that a test can install with holdResources() and then change
// through lists. Tests that need no amounts leave it out.
class WidgetsTest : public UiTest {
  protected:
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it is withdrawn before the
        // fixture goes. This also runs after tests that installed nothing.
        OwnedLists::install(nullptr);
        UiTest::TearDown();
    }
    // The player's resources as the application root's list holds them.
    void holdResources() {
        // Id, amount and capacity. Row 3 gives an easy fill of 300 / 1200 = 25%, and row 2 has
        // capacity 0, the case without a limit.
        for (auto [id, amount, capacity] :
             {std::tuple{1, 12345, 20000}, std::tuple{2, 75, 0}, std::tuple{3, 300, 1200}}) {
            auto row = std::make_shared<DBResources>();
            row->resourceid = id;
            row->amount = amount;
            row->capacity = capacity;
            lists.resources.push_back(row);
        }
        // Only the address is handed over, so a later change to lists.resources is seen by the
        // widgets at their next update.
        OwnedLists::install(&lists);
    }
    RowLayerLists lists;
};

// Searches the direct children by name. The result is null both when there is no such child and
// when it is not a label.
engine::Label* labelOf(engine::Node* node, const std::string& name) {
    return dynamic_cast<engine::Label*>(node->getChildByName(name));
}

TEST_F(WidgetsTest, ButtonPressedLookIsTheSamePictureTintedGrey) {
    auto* button = StorePanel::createButton("Images/Store/btn-cross.png");
    auto* normal = dynamic_cast<engine::Sprite*>(button->getNormalImage());
    auto* pressed = dynamic_cast<engine::Sprite*>(button->getSelectedImage());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->getFileName(), "Images/Store/btn-cross.png");
    // With one picture the pressed state is that picture in grey, while the normal sprite stays
    // white. This needs two separate sprites, as a shared one would be tinted in both states.
    EXPECT_EQ(pressed->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_EQ(normal->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(button->getDisabledImage(), nullptr);
    // The button has the plain size of its picture, 60 x 64 at scale 1. The UI scale of 2 is not
    // applied here.
    EXPECT_EQ(button->getContentSize(), engine::Size(60, 64));
    EXPECT_FLOAT_EQ(button->getScale(), 1);

    // With a picture of its own for the pressed state there is no tint.
    auto* two = StorePanel::createButton("Images/Store/btn-cross.png", "Images/Store/btn-back.png");
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(two->getSelectedImage())->getFileName(),
              "Images/Store/btn-back.png");
    EXPECT_EQ(two->getSelectedImage()->getColor(), engine::Color3B::WHITE);

    // The rectangle cuts out a quarter of the picture, and the button takes the size of the cut.
    // There is still only one picture, so the pressed state is tinted again.
    auto* cut = StorePanel::createButton("Images/Store/btn-cross.png", engine::Rect(0, 0, 30, 32));
    EXPECT_EQ(cut->getContentSize(), engine::Size(30, 32));
    EXPECT_EQ(cut->getSelectedImage()->getColor(), engine::Color3B::GRAY);
}

TEST_F(WidgetsTest, SetButtonSpriteFallsBackToTheNormalPicture) {
    auto* button = StorePanel::createButton("Images/Store/btn-cross.png");
    // The button starts with a grey pressed image and no disabled image. Afterwards all three
    // states must exist and show the new picture in white, so the old tint may not be carried
    // over.
    StorePanel::setButtonSprite(button, "Images/Store/btn-back.png", "", "");
    for (engine::Node* image :
         {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()}) {
        auto* sprite = dynamic_cast<engine::Sprite*>(image);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getFileName(), "Images/Store/btn-back.png");
        EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);  // no tint
    }
}

// One row of the font table: the kind passed to the factory, then the font file and bold setting
// expected of the caption.
struct FontCase {
    int fontKind;
    const char* file;
    bool bold;
};
// The case as test names and failures show it.
void PrintTo(const FontCase& c, std::ostream* os) {
    *os << "kind " << c.fontKind << " " << c.file << (c.bold ? " bold" : "");
}

// Joins the window fixture with the parameter, so every font case gets a fresh window and its own
// checks for missing assets.
class CaptionFonts : public WidgetsTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(CaptionFonts, CaptionIsCentredInTheFontOfItsKind) {
    const FontCase& c = GetParam();
    auto* button =
        StorePanel::createButtonWithLabel("Images/Button/btn_alert_view.png", "Play", 24, c.fontKind);
    engine::Label* caption = labelOf(button, "lblButtonTitle");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getTTFConfig().fontFilePath, c.file);
    EXPECT_EQ(caption->isBold(), c.bold);
    EXPECT_FLOAT_EQ(caption->getTTFConfig().fontSize, 24);  // not scaled
    // The caption's box is the button's picture.
    const engine::Size picture = button->getContentSize();
    EXPECT_EQ(caption->getDimensions(), picture);
    // The caption's box is as large as the button and sits at its centre, so the text is centred
    // by its alignment whatever its length.
    EXPECT_EQ(caption->getPosition(), engine::Vec2(picture.width / 2, picture.height / 2));
    EXPECT_EQ(caption->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(caption->getVerticalAlignment(), engine::TextVAlignment::Center);
    EXPECT_EQ(caption->getLocalZOrder(), 1);
    EXPECT_EQ(caption->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(caption->getString(), "Play");
}

// Kinds 2 and 3 share a file and differ only in the bold setting. Kinds 7 and -1 are unknown and
// get the same plain Arial as kind 1, so a wrong kind still gives a readable caption.
INSTANTIATE_TEST_SUITE_P(Kinds, CaptionFonts,
                         ::testing::Values(FontCase{1, "fonts/arial.ttf", false},
                                           FontCase{2, "fonts/Verdana Bold.ttf", true},
                                           FontCase{3, "fonts/Verdana Bold.ttf", false},
                                           FontCase{4, "fonts/RifficFree-Bold.ttf", false},
                                           FontCase{7, "fonts/arial.ttf", false},
                                           FontCase{-1, "fonts/arial.ttf", false}));

TEST_F(WidgetsTest, LabelFactoriesAndSetFontSize) {
    struct {
        engine::Label* label;
        const char* file;
        bool bold;
    } cases[] = {
        {StorePanel::createLabel("a", 10), "fonts/arial.ttf", false},
        {StorePanel::createLabelWithBold("a", 10), "fonts/arial.ttf", true},
        {StorePanel::createBattleLabel("a", 10), "fonts/Verdana Bold.ttf", true},
        {StorePanel::createBattleLabelWithoutBold("a", 10), "fonts/Verdana Bold.ttf", false},
        {StorePanel::createLabelForGoal("a", 10), "fonts/RifficFree-Bold.ttf", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.label->getTTFConfig().fontFilePath, c.file);
        EXPECT_EQ(c.label->isBold(), c.bold) << c.file;
        // Unlike button captions, these labels have no fixed box and start at the left and top. A
        // caller that wants centred text must set this itself.
        EXPECT_EQ(c.label->getDimensions(), engine::Size::ZERO);
        EXPECT_EQ(c.label->getHorizontalAlignment(), engine::TextHAlignment::Left);
        EXPECT_EQ(c.label->getVerticalAlignment(), engine::TextVAlignment::Top);
    }
    // The battle label is bold and not in Arial, so a size change that rebuilt the font settings
    // from defaults would fail one of the checks below. The same label is returned, which lets
    // calls be chained.
    engine::Label* battle = cases[2].label;
    EXPECT_EQ(StorePanel::setFontSize(battle, 30), battle);
    EXPECT_FLOAT_EQ(battle->getTTFConfig().fontSize, 30);
    EXPECT_TRUE(battle->isBold());
    EXPECT_EQ(battle->getTTFConfig().fontFilePath, "fonts/Verdana Bold.ttf");
}

TEST_F(WidgetsTest, SpriteTouchIsStrictlyInsideTheUnscaledContent) {
    auto* sprite = engine::Sprite::create("Images/Store/btn-cross.png");  // 60 x 64
    sprite->setPosition(100, 100);
    // The scale doubles the area on screen to 120 x 128 around (100, 100), but the test is made in
    // node space against 60 x 64. World (41, 37) becomes (0.5, 0.5), and (161, 100) has x = 60.5,
    // just outside.
    sprite->setScale(2);
    scene->addChild(sprite);
    // Node space (0, 0) lies at world (40, 36) and (60, 64) at (160, 164).
    EXPECT_TRUE(StorePanel::checkSpriteTouch(sprite, {100, 100}));
    EXPECT_TRUE(StorePanel::checkSpriteTouch(sprite, {41, 37}));
    // A touch exactly on an edge does not count, neither at 0 nor at the full height.
    EXPECT_FALSE(StorePanel::checkSpriteTouch(sprite, {40, 100}));   // x = 0
    EXPECT_FALSE(StorePanel::checkSpriteTouch(sprite, {100, 164}));  // y = height
    EXPECT_FALSE(StorePanel::checkSpriteTouch(sprite, {161, 100}));
}

TEST_F(WidgetsTest, AlphaTestLooksAtEveryByteOfThePixel) {
    // A 2 x 2 picture: transparent black, transparent red, opaque black, opaque white (from the top).
    const std::string dir = harness::makeTempDir("velk-ui");
    const unsigned char rgba[] = {0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255};
    engine::Image picture;
    ASSERT_TRUE(picture.initWithRawData(rgba, 2, 2));
    ASSERT_TRUE(picture.saveToFile(dir + "mask.png"));
    // The sprite and detect_alpha both look the picture up by its bare name, so its folder must be
    // on the search path first.
    engine::FileUtils::getInstance()->addSearchPath(dir);

    auto* sprite = engine::Sprite::create("mask.png");
    // With the anchor and the position both at zero, node space and world space are the same, and
    // the points below can be read as picture coordinates.
    sprite->setAnchorPoint(engine::Vec2::ZERO);
    scene->addChild(sprite);
    engine::Touch touch;
    auto alphaAt = [&](float x, float y) {
        touch.setTouchInfo(0, {x, y});
        return StorePanel::detect_alpha(sprite, &touch, "mask.png");
    };
    // Rows count from the top: y 1.5 is row (2 - 1) = 1, the bottom row.
    EXPECT_TRUE(alphaAt(0.5f, 1.5f));    // opaque black
    EXPECT_FALSE(alphaAt(0.5f, 2.5f));   // row 0: transparent black
    // The alpha byte here is 0 but the red byte is 255: one byte other than zero is enough for a
    // hit.
    EXPECT_TRUE(alphaAt(1.5f, 2.5f));    // transparent but red
    // The whole part of 2.5 is 2, and 2 modulo the width 2 is column 0, transparent black. Had the
    // index run on into the next row, it would have found opaque black and returned true.
    EXPECT_FALSE(alphaAt(2.5f, 2.5f));   // columns wrap around the width
    EXPECT_FALSE(alphaAt(-2.5f, 2.5f));  // left of the picture: wraps as an unsigned index, no failure
    // An unknown picture is simply no hit. TearDown fails on recorded missing assets, so this
    // lookup must not add to that list either.
    EXPECT_FALSE(StorePanel::detect_alpha(sprite, &touch, "no-such-picture.png"));
    harness::removeTree(dir);
}

TEST_F(WidgetsTest, ResourceNodeShowsIconAndPlainAmount) {
    holdResources();
    auto* node = StorePanel::createResourceNode(1);
    // The tag carries the resource id. updateResourceNode below is given nothing but the node, so
    // it has to find the resource from what the node holds.
    EXPECT_EQ(node->getTag(), 1);
    auto* icon = dynamic_cast<engine::Sprite*>(node->getChildByName("imgResource"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getFileName(), "Images/Resources/r-1.png");
    // The icon is scaled to a width of 80 whatever the size of its picture.
    EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScale(), 80);
    engine::Label* amount = labelOf(node, "lblAmountResource");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), "12345");
    EXPECT_EQ(amount->getTTFConfig().fontFilePath, "fonts/RifficFree-Bold.ttf");
    EXPECT_FLOAT_EQ(amount->getTTFConfig().fontSize, 36);
    EXPECT_EQ(amount->getDimensions(), engine::Size(1024, 80));
    // The label's box is 1024 wide and placed by its centre, so its left edge is at 572 - 512 =
    // 60: half the icon, 40, plus a gap of 20.
    EXPECT_EQ(amount->getPosition(), engine::Vec2(512 + 40 + 20, 0));
    EXPECT_EQ(node->getContentSize(), engine::Size(1024, 100));

    // Changing the row does not touch the label; the new amount shows only after the update call.
    // Index 0 is the row with id 1.
    lists.resources[0]->amount = 99;
    StorePanel::updateResourceNode(node);
    EXPECT_EQ(amount->getString(), "99");
}

TEST_F(WidgetsTest, BarResourceNodesAndTheScoreCounterUpdate) {
    holdResources();
    auto* bar = StorePanel::createResourceNodeForRessouceBar(3);
    auto* back = dynamic_cast<engine::Sprite*>(bar->getChildByName("imgScoreBarBack"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getFileName(), "Images/Resources/r-3-ressouce-bar.png");
    engine::Label* amount = labelOf(bar, "lblAmountResource");
    EXPECT_EQ(amount->getString(), "300");
    EXPECT_EQ(amount->getDimensions(), engine::Size(300, 80));
    EXPECT_EQ(amount->getPosition(), engine::Vec2(0, -7));
    EXPECT_TRUE(amount->isBold());
    EXPECT_EQ(bar->getContentSize(), engine::Size(300, 40));

    auto* score = StorePanel::createResourceNodeForScore(3);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(score->getChildByName("imgScoreBarBack"))->getFileName(),
              "Images/Resources/r-3-score-bar.png");
    // The score bar adds its fill bar and maximum to the counter.
    auto* fill = engine::ProgressTimer::create(engine::Sprite::create("Images/Resources/r-3-score-bar.png"));
    // The update finds its parts by child name, so the fill bar and the maximum must carry exactly
    // these names.
    fill->setName("proTimeResource");
    score->addChild(fill);
    auto* max = StorePanel::createLabel("", 10);
    max->setName("lblMaxResource");
    score->addChild(max);
    StorePanel::updateResourceNodeForScore(score);
    // 300 of 1200 is 25 percent.
    EXPECT_FLOAT_EQ(fill->getPercentage(), 25);
    EXPECT_EQ(max->getString(), "Max: 1200");

    auto* gems = StorePanel::createResourceNodeForScore(2);
    auto* gemFill =
        engine::ProgressTimer::create(engine::Sprite::create("Images/Resources/r-2-score-bar.png"));
    gemFill->setName("proTimeResource");
    gems->addChild(gemFill);
    StorePanel::updateResourceNodeForScore(gems);
    // With capacity 0 there is nothing to divide by, so the bar is shown full. This node has no
    // maximum label, and the update must cope without one.
    EXPECT_FLOAT_EQ(gemFill->getPercentage(), 100);  // gems have no capacity
}

TEST_F(WidgetsTest, RewardNodeIconAndAmount) {
    // The item is a pair of id and amount. Id 0 is experience and has a picture of its own, while
    // other ids use the r- pictures. Passing true gives the small form: icon 30 and font 20,
    // against 60 and 40 for the large form below.
    auto* xp = StorePanel::loadRewardNode("0,50", true, 4);
    auto* icon = dynamic_cast<engine::Sprite*>(xp->getChildByName("imgResource"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getFileName(), "Images/Resources/experience.png");
    EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScale(), 30);
    // Half the icon's width, which puts its left edge at x = 0.
    EXPECT_EQ(icon->getPosition(), engine::Vec2(15, 0));
    engine::Label* text = labelOf(xp, "lblReward");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "50");
    EXPECT_EQ(text->getTTFConfig().fontFilePath, "fonts/RifficFree-Bold.ttf");
    EXPECT_FLOAT_EQ(text->getTTFConfig().fontSize, 20);
    EXPECT_EQ(text->getColor(), engine::Color3B::BLACK);
    const float width = text->getContentSize().width;
    // The gap keeps the scale: 2.5 x 2.
    EXPECT_FLOAT_EQ(text->getPositionX(), 30 + width / 2 + 5);
    // The node's width is icon plus text; the gap of 5 is not counted in it.
    EXPECT_EQ(xp->getContentSize(), engine::Size(30 + width, 30));

    // Here -1 selects Verdana without bold, whereas createButtonWithLabel answers the same number
    // with Arial, so the two factories do not share one font table.
    auto* coins = StorePanel::loadRewardNode("1,12345", false, -1);
    icon = dynamic_cast<engine::Sprite*>(coins->getChildByName("imgResource"));
    EXPECT_EQ(icon->getFileName(), "Images/Resources/r-1.png");
    EXPECT_FLOAT_EQ(icon->getPositionX(), 30);
    text = labelOf(coins, "lblReward");
    EXPECT_EQ(text->getString(), "12345");  // not in the short form
    EXPECT_EQ(text->getTTFConfig().fontFilePath, "fonts/Verdana Bold.ttf");
    EXPECT_FALSE(text->isBold());
    EXPECT_FLOAT_EQ(text->getTTFConfig().fontSize, 40);
    // The text starts after the 60 wide icon plus the same gap of 5, and is placed by its centre.
    EXPECT_FLOAT_EQ(text->getPositionX(), 30 + 30 + text->getContentSize().width / 2 + 5);

    // Not an item: an empty node and a log line, no crash.
    auto* broken = StorePanel::loadRewardNode("250", false, 1);
    EXPECT_EQ(broken->getChildrenCount(), 0u);
    EXPECT_TRUE(engine::Log::contains("not a reward item"));
    // An amount the economy refuses to credit is not shown as some other number either.
    for (const char* refused : {"1,99999999999", "x,5", "1,abc"})
        EXPECT_EQ(StorePanel::loadRewardNode(refused, false, 1)->getChildrenCount(), 0u) << refused;
}

// getPressedImage returns a file name: the normal picture when only one is given, otherwise the
// second one. The tint itself is not checked here.
TEST_F(WidgetsTest, ScrollableButtonFactoriesTintOnlyForOnePicture) {
    auto* one = StorePanel::createScrollableButton("Images/Store/btn-cross.png");
    EXPECT_EQ(one->getPressedImage(), "Images/Store/btn-cross.png");
    auto* two = StorePanel::createScrollableButton("Images/Store/btn-cross.png", "Images/Store/btn-back.png");
    EXPECT_EQ(two->getPressedImage(), "Images/Store/btn-back.png");
}

}  // namespace
