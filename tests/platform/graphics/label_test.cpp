/*
 * Pins down how labels measure, wrap and re-lay their text and keep their style, then how colour
 * layers are sized and placed. The expected sizes follow one metric whatever the font name: a
 * character is half the font size wide, or 0.55 of it when bold, and a line is 1.2 times the font
 * size high. The tests build labels directly without adding them to the scene, and none of them
 * writes a font file.
 */
#include "engine/label.h"
#include "engine/layer_color.h"
#include "graphics_env.h"

namespace graphics_test {
namespace {

using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

using LabelTest = GraphicsTest;

// "Hello" at size 20 is 5 x 10 = 50 wide, or 5 x 11 = 55 in bold, and 24 high. The widest line
// sets the width, a trailing newline opens one more line, and an empty text still has the height
// of one.
TEST_F(LabelTest, MeasuresTextWithTheHouseMetric) {
    struct Case {
        const char* text;
        float fontSize;
        bool bold;
        // A side of zero is measured from the text, any other is reported as given even if the
        // text does not fit. So {40, 0} wraps to two lines of 12 and gives {40, 24}, while {0, 30}
        // gives 11 x 5 = 55 by 30.
        Size box;
        Size expected;
    } cases[] = {
        {"Hello", 20, false, Size::ZERO, {50, 24}},
        {"Hello", 20, true, Size::ZERO, {55, 24}},
        {"ab\ncdef", 10, false, Size::ZERO, {20, 24}},
        {"line\n", 10, false, Size::ZERO, {20, 24}},
        {"", 10, false, Size::ZERO, {0, 12}},
        {"\xE2\x80\x99ok", 10, false, Size::ZERO, {15, 12}},  // a typographic apostrophe is one character
        {"Hello", 20, false, {200, 100}, {200, 100}},
        {"much too long for this box", 20, false, {40, 10}, {40, 10}},
        {"aaa bbb ccc", 10, false, {40, 0}, {40, 24}},
        {"aaa bbb ccc", 10, false, {0, 30}, {55, 30}},
    };
    for (const auto& c : cases) {
        Label* l = Label::createWithTTF(c.text, "fonts/arial.ttf", c.fontSize, c.box);
        if (c.bold) l->enableBold();
        EXPECT_EQ(l->getContentSize(), c.expected) << '"' << c.text << "\" bold=" << c.bold;
    }
}

// A line breaks at a blank, which is then dropped, and a word wider than the box is cut: at width
// 20 four characters fit. An explicit newline breaks first, then each part wraps by itself.
TEST_F(LabelTest, WrapsWithinTheBoxWidth) {
    struct Case {
        // The literal with the apostrophe is split before "bc" because a hex escape takes in all
        // hex digits that follow it, and b and c are such digits. Joined up, it would no longer be
        // the same text.
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        // Size 10: each character is 5 points wide.
        {"aaa bbb ccc", 40, {"aaa bbb", "ccc"}},
        {"abcd efgh", 45, {"abcd efgh"}},  // exactly as wide as the box
        {"abcdefghij", 20, {"abcd", "efgh", "ij"}},
        {"one\ntwo three", 30, {"one", "two", "three"}},
        {"a\xE2\x80\x99"
         "bc",
         10,
         {"a\xE2\x80\x99", "bc"}},  // cut between code points, not bytes
        {"no box at all", 0, {"no box at all"}},
        {" two  spaces ", 65, {" two  spaces "}},  // a fitting line keeps its blanks
    };
    for (const auto& c : cases) {
        Label* l = Label::createWithTTF(c.text, "arial.ttf", 10, Size(c.width, 0));
        EXPECT_EQ(l->getLines(), c.lines) << c.text;
    }
}

// A label that is given the same text every frame must not pay for a layout each time.
TEST_F(LabelTest, OnlyANewTextIsLaidOutAgain) {
    Label* timer = Label::createWithTTF("1m 5s", "arial.ttf", 12, Size(80, 20));
    // The count is taken after creation and only differences are checked, so the test does not
    // depend on how many layouts creation needs.
    const uint64_t laidOut = timer->layoutCount();
    timer->setString("1m 5s");
    EXPECT_EQ(timer->layoutCount(), laidOut);
    timer->setString("1m 4s");
    EXPECT_EQ(timer->layoutCount(), laidOut + 1);
    EXPECT_EQ(timer->getLines(), std::vector<std::string>{"1m 4s"});
    // The comparison is with the text held now, not with the one from creation. Reading the lines
    // in between has not added a layout either.
    timer->setString("1m 4s");
    EXPECT_EQ(timer->layoutCount(), laidOut + 1);
}

// A font file with "Bold" in its name does not switch on the bold metric, as the size measured
// below shows.
TEST_F(LabelTest, DefaultsAndSettersAfterCreation) {
    Label* l = Label::createWithTTF("Play", "fonts/Verdana Bold.ttf", 30);
    EXPECT_EQ(l->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(l->getTextColor(), engine::Color4B::WHITE);
    EXPECT_EQ(l->getHorizontalAlignment(), TextHAlignment::Left);
    EXPECT_EQ(l->getVerticalAlignment(), TextVAlignment::Top);
    EXPECT_EQ(l->getTTFConfig().fontFilePath, "fonts/Verdana Bold.ttf");
    EXPECT_TRUE(engine::MissingAssets::list().empty());  // fonts are never missing assets

    l->setString("Play now\nfree");
    EXPECT_EQ(l->getString(), "Play now\nfree");
    // The longer line has 8 characters of 15 points, making 120, and two lines of 36 make 72. The
    // wider bold metric would have given 132.
    EXPECT_EQ(l->getContentSize(), Size(120, 72));
    // The description holds a backslash and an n in place of the newline, so it stays on one line.
    EXPECT_EQ(l->describe(), "text=\"Play now\\nfree\"");
    l->setDimensions(300, 90);
    EXPECT_EQ(l->getContentSize(), Size(300, 90));
    // Zero dimensions hand the size back to the text, so the measured 120 by 72 returns after the
    // fixed box.
    l->setDimensions(0, 0);
    EXPECT_EQ(l->getContentSize(), Size(120, 72));

    l->setTextColor(engine::Color4B(0, 0, 0, 255));
    EXPECT_EQ(l->getTextColor(), engine::Color4B::BLACK);
    l->enableOutline(engine::Color4B::BLACK, 2);
    l->enableShadow(engine::Color4B::BLACK, Size(2, -2), 2);
    EXPECT_EQ(l->getOutlineSize(), 2);
    EXPECT_TRUE(l->isShadowEnabled());
    EXPECT_EQ(l->getShadowOffset(), Size(2, -2));
    EXPECT_EQ(l->getShadowBlurRadius(), 2);
}

TEST_F(LabelTest, ChangingTheSizeThroughACopiedConfigKeepsTheRest) {
    Label* l = Label::createWithTTF("Gems", "RifficFree-Bold.ttf", 20);
    l->enableBold();
    l->enableOutline(engine::Color4B::BLACK, 1);
    // This is a copy, so the new size reaches the label only through setTTFConfig.
    engine::TTFConfig config = l->getTTFConfig();
    config.fontSize = 40;
    l->setTTFConfig(config);
    EXPECT_EQ(l->getTTFConfig().fontFilePath, "RifficFree-Bold.ttf");
    EXPECT_EQ(l->getTTFConfig().fontSize, 40);
    EXPECT_TRUE(l->isBold());
    EXPECT_EQ(l->getOutlineSize(), 1);
    // Bold must survive the new config: 4 x 40 x 0.55 is 88, where a label that had lost it would
    // measure 80. The comparison allows for rounding, since 0.55 has no exact float.
    EXPECT_FLOAT_EQ(l->getContentSize().width, 4 * 40 * 0.55f);
    EXPECT_FLOAT_EQ(l->getContentSize().height, 48);
}

TEST_F(LabelTest, SystemFontLabelRecordsItsFont) {
    Label* l = Label::createWithSystemFont("Hi", "Arial", 16, Size::ZERO, TextHAlignment::Center,
                                           TextVAlignment::Bottom);
    EXPECT_TRUE(l->isSystemFont());
    EXPECT_EQ(l->getSystemFontName(), "Arial");
    EXPECT_EQ(l->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(l->getVerticalAlignment(), TextVAlignment::Bottom);
    l->setSystemFontSize(32);
    // A system font follows the same metric and is measured again when its size changes: 2 x 16 =
    // 32 wide and 1.2 x 32 = 38.4 high.
    EXPECT_EQ(l->getContentSize(), Size(32, 38.4f));
}

using LayerColorTest = GraphicsTest;

// Without a size the layer takes that of the window, and its zero anchor puts the lower left
// corner at its position. The alpha of the colour given at creation is read back as the opacity.
TEST_F(LayerColorTest, CoversTheWindowAtItsCornerOrCentredWhenAnchoredSo) {
    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 127));
    EXPECT_EQ(dim->getContentSize(), Size(1024, 768));
    EXPECT_EQ(dim->getOpacity(), 127);
    EXPECT_EQ(dim->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(dim->getAnchorPoint(), engine::Vec2::ZERO);
    EXPECT_EQ(dim->getBoundingBox(), engine::Rect(0, 0, 1024, 768));

    auto* cover = engine::LayerColor::create(engine::Color4B(255, 255, 255, 127), 400, 300);
    cover->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    cover->setPosition(512, 384);
    // With the anchor in the middle, half the size is taken off the position: 512 - 200 = 312 and
    // 384 - 150 = 234.
    EXPECT_EQ(cover->getBoundingBox(), engine::Rect(312, 234, 400, 300));
    cover->changeWidth(200);
    cover->changeHeight(100);
    // A new size leaves position and anchor alone, so the layer shrinks around (512, 384): 512 -
    // 100 = 412 and 384 - 50 = 334.
    EXPECT_EQ(cover->getBoundingBox(), engine::Rect(412, 334, 200, 100));
    // Opacity replaces only the alpha, 127 becoming 204, and the three colour channels stay.
    cover->setOpacity(204);
    EXPECT_EQ(cover->getColor4B(), engine::Color4B(255, 255, 255, 204));
    EXPECT_EQ(cover->describe(), "color=(255,255,255,204)");
}

}  // namespace
}  // namespace graphics_test
