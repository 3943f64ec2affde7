// The layout check on a hand-built screen: a panel on the overlay of a 1024 x 768 window with
// buttons in and out of the window, one under a cover, a list and texts on and off their page,
// texts over each other and a page narrower than the window.
#include "testing/layout_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/table_view.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

class LayoutCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* d = engine::Director::getInstance();
        d->reset();
        d->setFrameSize(Size(1024, 768));
        scene = engine::Scene::create();
        d->runWithScene(scene);
        overlay = engine::Node::create();
        overlay->setContentSize(Size(1024, 768));
        scene->addChild(overlay);
        d->setOverlayLayer(overlay);
        panel = engine::Node::create();
        panel->setName("panel");
        panel->setContentSize(Size(1024, 768));
        overlay->addChild(panel);
        menu = engine::Menu::create();
        panel->addChild(menu, 1);
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    // A HUD bar under the panel with one button on it, centred on a window point; the panel is
    // put back over it.
    engine::MenuItem* hudButtonUnderPanel(const std::string& name, Vec2 centre, Size size) {
        panel->removeFromParent();
        engine::Node* bar = engine::Node::create();
        bar->setContentSize(Size(1024, 768));
        overlay->addChild(bar, 0);
        engine::Menu* barMenu = engine::Menu::create();
        bar->addChild(barMenu);
        engine::MenuItem* item = engine::MenuItem::create([](engine::Ref*) {});
        item->setName(name);
        item->setContentSize(size);
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(centre - Vec2(512, 384));
        barMenu->addChild(item);
        overlay->addChild(panel, 1);
        return item;
    }

    // An item of w x h centred on a window point (the menu's origin is the window's centre).
    engine::MenuItem* button(const std::string& name, Vec2 centre, Size size = Size(80, 60)) {
        engine::MenuItem* item = engine::MenuItem::create([](engine::Ref*) {});
        item->setName(name);
        item->setContentSize(size);
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(centre - Vec2(512, 384));
        menu->addChild(item);
        return item;
    }
    std::vector<std::string> report() {
        engine::Director::getInstance()->runFrame();
        return layout::check(layout::topNode());
    }

    engine::Scene* scene = nullptr;
    engine::Node* overlay = nullptr;
    engine::Node* panel = nullptr;
    engine::Menu* menu = nullptr;
};

TEST_F(LayoutCheckTest, AButtonOutOfTheWindowIsNamedWithItsRectangleAndOneInPlaceIsNot) {
    button("btnInside", {512, 384});
    button("btnCross", {1100, 800});
    button("btnEdge", {1010, 384});
    button("btnHidden", {1100, 384})->setVisible(false);
    button("btnOff", {1100, 100})->setEnabled(false);
    EXPECT_EQ(report(), (std::vector<std::string>{"btnCross [1060,770]-[1140,830] outside the window",
                                                  "btnEdge [970,354]-[1050,414] partly outside the window"}));
}

TEST_F(LayoutCheckTest, AButtonUnderACoverIsNotReachedAndTheCoverIsNamed) {
    button("btnUnder", {200, 200});
    // A layer drawn above the menu that takes every touch on it.
    engine::Node* cover = engine::Node::create();
    cover->setName("cover");
    cover->setContentSize(Size(400, 400));
    panel->addChild(cover, 5);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [cover](engine::Touch* t, engine::Event*) {
        return Rect(0, 0, 400, 400).containsPoint(cover->convertToNodeSpace(t->getLocation()));
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  cover);
    EXPECT_EQ(report(),
              std::vector<std::string>{"btnUnder [160,170]-[240,230] not reached by a touch at (200,200), "
                                       "taken by cover"});
}

TEST_F(LayoutCheckTest, AListsButtonIsScrolledIntoItsViewAndMustFitThere) {
    // A view of 300 x 100 at (100, 100) onto a row 600 wide; the second button lies beyond the
    // view until scrolled, the third is taller than the view.
    engine::ScrollView* list = engine::ScrollView::create(Size(300, 100));
    list->setName("list");
    list->setPosition(100, 100);
    list->setDirection(engine::ScrollView::Direction::Horizontal);
    list->setContentSize(Size(600, 100));
    panel->addChild(list, 2);
    auto* rowMenu = engine::Menu::create();
    rowMenu->setPosition(Vec2::ZERO);
    list->addChild(rowMenu, 0);
    const struct {
        const char* name;
        Vec2 centre;
        Size size;
    } items[] = {{"btnFirst", {50, 50}, {80, 60}},
                 {"btnBeyond", {450, 50}, {80, 60}},
                 {"btnTall", {550, 50}, {80, 140}}};
    for (const auto& i : items) {
        engine::MenuItem* item = engine::MenuItem::create([](engine::Ref*) {});
        item->setName(i.name);
        item->setContentSize(i.size);
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(i.centre);
        rowMenu->addChild(item);
    }
    const Vec2 offset = list->getContentOffset();
    const auto lines = report();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("btnTall"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("does not fit in its list's view [100,100]-[400,200]"), std::string::npos)
        << lines[0];
    EXPECT_EQ(list->getContentOffset(), offset);
}

TEST_F(LayoutCheckTest, TextMustKeepToTheWindowAndToThePageItStandsOn) {
    engine::Sprite* page = engine::Sprite::create();
    page->setContentSize(Size(600, 400));
    page->setPosition(512, 384);
    panel->addChild(page);
    // In the page's own points: the box is 100 wide, the text 5 characters of 10 points; a box
    // straddling the page's left edge keeps its text on the page only when the text ends right.
    const struct {
        const char* name;
        Vec2 at;
        engine::TextHAlignment align;
        bool off;
    } cases[] = {{"lblCentred", {300, 200}, engine::TextHAlignment::Center, false},
                 {"lblRightOfLeftEdge", {30, 100}, engine::TextHAlignment::Right, false},
                 {"lblLeftOfLeftEdge", {30, 150}, engine::TextHAlignment::Left, true},
                 {"lblPastRight", {590, 300}, engine::TextHAlignment::Center, true}};
    for (const auto& c : cases) {
        engine::Label* label = engine::Label::createWithTTF("01234", "arial.ttf", 20, Size(100, 30), c.align,
                                                            engine::TextVAlignment::Center);
        label->setName(c.name);
        label->setPosition(c.at);
        page->addChild(label);
    }
    const auto lines = report();
    for (const auto& c : cases) {
        bool named = false;
        for (const std::string& line : lines)
            named = named || line.rfind(std::string(c.name) + " text", 0) == 0;
        EXPECT_EQ(named, c.off) << c.name;
    }
    // The page itself waiting off screen shows nothing to check yet.
    page->setPosition(512 + 1024, 384);
    EXPECT_TRUE(report().empty());
}

// A picture of the sample package: an opaque rectangle of that size centred on a window point.
engine::Sprite* picture(engine::Node* parent, const std::string& name, Vec2 centre, Size size, int z = 0) {
    engine::Sprite* sprite = engine::Sprite::create("Images/Test/test-60x64.png");
    sprite->setName(name);
    sprite->setScale(size.width / sprite->getContentSize().width,
                     size.height / sprite->getContentSize().height);
    sprite->setPosition(parent->convertToNodeSpace(centre));
    parent->addChild(sprite, z);
    return sprite;
}

TEST_F(LayoutCheckTest, ATextOrAButtonUnderALaterPictureIsNamedWithTheShareHidden) {
    // Ten characters of 10 points at (100..200, 500): a picture over its first two and a half letters hides
    // 25 % of its glyphs; one drawn before it (its plate) and one beside it hide nothing.
    engine::Label* text = engine::Label::createWithTTF("0123456789", "arial.ttf", 20);
    text->setName("lblPrice");
    text->setAnchorPoint(Vec2::ZERO);
    text->setPosition(100, 500);
    panel->addChild(text, 2);
    picture(panel, "imgPlate", {150, 512}, {120, 40}, 1);
    picture(panel, "imgGem", {112.5f, 512}, {25, 40}, 3);
    picture(panel, "imgBeside", {260, 512}, {40, 40}, 3);
    // A button's own icon is its face; another button drawn over half of it hides it.
    engine::MenuItem* under = button("btnUnder", {600, 300}, Size(100, 100));
    engine::Sprite* icon = picture(panel, "imgIcon", {600, 300}, {60, 60});
    icon->removeFromParent();
    icon->setPosition(under->convertToNodeSpace(Vec2(600, 300)));
    under->addChild(icon);
    engine::MenuItem* over = button("btnOver", {650, 300}, Size(100, 100));
    picture(over, "imgOver", {650, 300}, {100, 100});
    // A screen-wide backdrop drawn last hides nothing the screen puts on it.
    picture(panel, "imgBackdrop", {512, 384}, {1024, 768}, 9);
    const auto lines = report();
    const auto named = [&](const std::string& start) {
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0) return line;
        return std::string();
    };
    EXPECT_NE(named("lblPrice text").find("25% hidden under imgGem"), std::string::npos) << named("lblPrice");
    EXPECT_NE(named("btnUnder [550,250]-[650,350] 50% hidden under imgOver"), "");
    EXPECT_EQ(named("btnOver"), "");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("imgBackdrop"), std::string::npos) << line;
}

TEST_F(LayoutCheckTest, ATextMustFitItsFixedBoxWithinAPoint) {
    // Two lines of 20 points need 48 points of height; a box of 47 takes them, 46 does not.
    const struct {
        const char* name;
        float height;
        bool cut;
    } cases[] = {{"lblRoomy", 60, false}, {"lblSlack", 47, false}, {"lblCut", 46, true}};
    float y = 100;
    for (const auto& c : cases) {
        engine::Label* label =
            engine::Label::createWithTTF("WATCH\nVIDEO", "arial.ttf", 20, Size(200, c.height));
        label->setName(c.name);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(400, y += 100);
        panel->addChild(label);
    }
    const auto lines = report();
    for (const auto& c : cases) {
        bool named = false;
        for (const std::string& line : lines)
            named = named || line.rfind(std::string(c.name) + " text of 2 lines needs 48 points", 0) == 0;
        EXPECT_EQ(named, c.cut) << c.name;
    }
}

TEST_F(LayoutCheckTest, AHudButtonShowingThroughAPanelMustTakeItsOwnPresses) {
    // The HUD's bar drawn under a panel: while the panel leaves it bright, a press on it that
    // the panel's list takes is a fault; once the panel dims it, it is not.
    hudButtonUnderPanel("btnCoins", Vec2(500, 740), Size(100, 50));
    engine::Node* list = engine::Node::create();
    list->setName("itemList");
    list->setContentSize(Size(1024, 768));
    panel->addChild(list);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  panel);
    auto* listListener = engine::EventListenerTouchOneByOne::create();
    listListener->setSwallowTouches(true);
    listListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listListener, list);
    picture(panel, "imgPanel", {512, 300}, {400, 300});
    engine::Director::getInstance()->runFrame();
    EXPECT_EQ(layout::checkScreen(),
              std::vector<std::string>{"btnCoins [450,715]-[550,765] shows undimmed over Node but a touch at "
                                       "(500,740) goes to itemList"});
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 127), 1024, 768);
    panel->addChild(dim, -1);
    engine::Director::getInstance()->runFrame();
    EXPECT_TRUE(layout::checkScreen().empty());
}

TEST_F(LayoutCheckTest, ThePlayerFacesTheTopmostPanelThatShowsSomething) {
    // The panel of the fixture shows a picture; a second one opened over it faces the player
    // until it shows nothing in the window (moved off screen when a fight began).
    picture(panel, "imgPanel", {512, 384}, {600, 400});
    engine::Node* left = engine::Node::create();
    left->setName("leftBehind");
    left->setContentSize(Size(1024, 768));
    picture(left, "imgLeft", {512, 384}, {600, 400});
    overlay->addChild(left, 2);
    // It keeps every touch from what lies below, wherever it stands.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  left);
    engine::Director::getInstance()->runFrame();
    EXPECT_EQ(layout::topNode(), left);
    left->setPosition(-2000, 0);
    engine::Director::getInstance()->runFrame();
    EXPECT_EQ(layout::topNode(), panel);
}

TEST_F(LayoutCheckTest, APageOverItsShellAndAStripOverThePageAreReadToo) {
    // The shell (the fixture's panel) shows its title under a page opened beside it on the
    // overlay; the page's button over the title's first letter hides it.
    engine::Label* title = engine::Label::createWithTTF("Dragons", "arial.ttf", 20);
    title->setName("lblTitle");
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(100, 700);
    panel->addChild(title, 1);
    engine::Node* page = engine::Node::create();
    page->setName("page");
    page->setContentSize(Size(1024, 768));
    overlay->addChild(page, 2);
    picture(page, "imgElement", {105, 712}, {20, 40});
    // A strip sliding in over the page, its count taller than its box.
    engine::Node* strip = engine::Node::create();
    strip->setPosition(300, 100);
    overlay->addChild(strip, 3);
    engine::Label* count = engine::Label::createWithTTF("12/40", "arial.ttf", 20);
    count->setName("lblStripCount");
    count->setDimensions(100, 20);
    strip->addChild(count);
    engine::Director::getInstance()->runFrame();
    EXPECT_EQ(layout::topNode(), page);
    const auto named = [](const std::vector<std::string>& lines, const std::string& start,
                          const std::string& part) {
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos) return true;
        return false;
    };
    std::vector<std::string> lines = layout::checkScreen();
    EXPECT_TRUE(named(lines, "lblTitle text", "hidden under imgElement")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(named(lines, "lblStripCount text of 1 lines needs 24 points", "has 20"))
        << ::testing::PrintToString(lines);
    // A page with a backdrop of the whole window hides its shell on purpose.
    picture(page, "imgBackdrop", {512, 384}, {1024, 768}, -1);
    engine::Director::getInstance()->runFrame();
    lines = layout::checkScreen();
    EXPECT_FALSE(named(lines, "lblTitle", "")) << ::testing::PrintToString(lines);
}

// Whether some line starts with `start` and holds `part`.
bool named(const std::vector<std::string>& lines, const std::string& start, const std::string& part = "") {
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(LayoutCheckTest, ATextOnAScrolledPageHiddenByAnotherPartOfItsFloorIsNamed) {
    // A page of 400 x 1200 seen through a view of 400 x 300 at (100, 100); the floor lies below
    // the view until scrolled to. Its caption stands 40 under the floor's middle; the floor's
    // button hangs over it, or below it once mended.
    engine::ScrollView* view = engine::ScrollView::create(Size(400, 300));
    view->setName("pageView");
    view->setPosition(100, 100);
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setContentSize(Size(400, 1200));
    view->setContentOffset(Vec2(0, -900));
    panel->addChild(view, 2);
    engine::Node* floor = engine::Node::create();
    floor->setPosition(200, 200);
    view->addChild(floor, 1);
    engine::Label* caption =
        engine::Label::createWithTTF("Level 1", "arial.ttf", 14, Size(100, 20),
                                     engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    caption->setName("lblFloor");
    caption->setPosition(0, -40);
    floor->addChild(caption, 1);
    engine::Sprite* button =
        picture(floor, "imgFloorButton", floor->convertToWorldSpace(Vec2(0, -60)), {160, 50});
    button->setLocalZOrder(1);
    floor->reorderChild(button, 1);
    const Vec2 offset = view->getContentOffset();
    EXPECT_TRUE(named(report(), "lblFloor text", "hidden under imgFloorButton"))
        << ::testing::PrintToString(report());
    EXPECT_EQ(view->getContentOffset(), offset);
    button->setPosition(0, -75);
    EXPECT_FALSE(named(report(), "lblFloor")) << ::testing::PrintToString(report());
}

TEST_F(LayoutCheckTest, ATextOverAnotherTextIsNamedAndTextsThatOnlyTouchAreNot) {
    // Texts of 20 points: five characters are 50 points wide, their glyphs 20 high.
    const struct {
        const char* name;
        Vec2 at;
    } texts[] = {
        {"lblTime", {100, 500}}, {"lblCost", {140, 510}}, {"lblLeft", {100, 300}}, {"lblRight", {151, 300}}};
    for (const auto& t : texts) {
        engine::Label* label = engine::Label::createWithTTF("10m50", "arial.ttf", 20);
        label->setName(t.name);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(t.at);
        panel->addChild(label, 1);
    }
    const auto lines = report();
    EXPECT_TRUE(
        named(lines, "lblCost text [140,512]-[190,532] over lblTime text [100,502]-[150,522] by 10x10"))
        << ::testing::PrintToString(lines);
    EXPECT_FALSE(named(lines, "lblRight")) << ::testing::PrintToString(lines);
    EXPECT_FALSE(named(lines, "lblLeft")) << ::testing::PrintToString(lines);
}

// Four cards of 200 x 150 in a row.
class Cards : public engine::TableViewDataSource {
  public:
    Size cellSizeForTable(engine::TableView*) override { return Size(200, 150); }
    engine::TableViewCell* tableCellAtIndex(engine::TableView*, ssize_t) override {
        engine::TableViewCell* cell = engine::TableViewCell::create();
        cell->setContentSize(Size(200, 150));
        return cell;
    }
    ssize_t numberOfCellsInTableView(engine::TableView*) override { return 4; }
};

TEST_F(LayoutCheckTest, AListWhoseCardsReachPastThePanelPictureItStandsOnIsNamed) {
    // The panel's picture spans 212 to 812; a view of 700 shows its cards from 162 to 862, one
    // of 560 keeps inside.
    picture(panel, "imgPanel", {512, 384}, {600, 400});
    Cards cards;
    const struct {
        float width;
        bool named;
    } cases[] = {{700, true}, {560, false}};
    for (const auto& c : cases) {
        engine::TableView* table = engine::TableView::create(&cards, Size(c.width, 150));
        table->setName("cardTable");
        table->setDirection(engine::ScrollView::Direction::Horizontal);
        table->setPosition(512 - c.width / 2, 300);
        panel->addChild(table, 2);
        table->reloadData();
        const auto lines = report();
        EXPECT_EQ(named(lines, "cardTable rows", "wider than their panel [212,184]-[812,584]"), c.named)
            << c.width << " " << ::testing::PrintToString(lines);
        table->removeFromParent();
    }
}

TEST_F(LayoutCheckTest, AHudButtonBesideAPageNarrowerThanTheWindowIsNamedThoughDimmed) {
    // The HUD's button at the right of the window, a full-window panel over it that dims the
    // window and scrolls a page of 500 points across from its left edge.
    hudButtonUnderPanel("btnMarket", Vec2(900, 100), Size(100, 100));
    panel->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 127), 1024, 768), -1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  panel);
    engine::ScrollView* view = engine::ScrollView::create(Size(1024, 668));
    view->setName("pageView");
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setContentSize(Size(500, 2000));
    panel->addChild(view);
    engine::Sprite* page = picture(view->getContainer(), "imgPage", {250, 1000}, {500, 2000});
    engine::Director::getInstance()->runFrame();
    auto lines = layout::checkScreen();
    EXPECT_TRUE(named(lines,
                      "btnMarket [850,50]-[950,150] shows beside the page of Node but a touch at (900,100) "
                      "goes to pageView"))
        << ::testing::PrintToString(lines);
    // A page as wide as the window hides the HUD behind it.
    page->setScale(1024.0f / page->getContentSize().width, page->getScaleY());
    page->setPosition(512, 1000);
    view->setContentSize(Size(1024, 2000));
    engine::Director::getInstance()->runFrame();
    lines = layout::checkScreen();
    EXPECT_FALSE(named(lines, "btnMarket")) << ::testing::PrintToString(lines);
}

TEST_F(LayoutCheckTest, APointerOnAButtonPointsAtTheMiddleHalfOfIt) {
    // A button of 200 x 80 centred at (512, 384), spanning x 412-612; a pointer stands on it with
    // its tip (its anchor, at the picture's foot) at a point of the button's own space.
    engine::MenuItem* claim = button("btnClaim", {512, 384}, Size(200, 80));
    engine::Sprite* arrow = engine::Sprite::create();
    arrow->setName("imgArrow");
    arrow->setContentSize(Size(32, 40));
    arrow->setAnchorPoint(Vec2(0.5f, 0));
    arrow->setRotation(315);
    claim->addChild(arrow);
    layout::Rules rules;
    rules.pointer = [](const engine::Node* n) { return n->getName() == "imgArrow"; };
    const struct {
        Vec2 tip;
        bool named;
    } cases[] = {
        {{-5, 75}, true},    // beside the button's left edge
        {{40, 75}, true},    // over the button, in its left quarter
        {{90, 75}, false},   // over the middle
        {{145, 40}, false},  // near the middle half's right end
        {{170, 40}, true},   // in the right quarter
        {{100, 95}, true},   // above the button
    };
    for (const auto& c : cases) {
        arrow->setPosition(c.tip);
        engine::Director::getInstance()->runFrame();
        const auto lines = layout::check(layout::topNode(), rules);
        const bool named = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("imgArrow points at", 0) == 0 &&
                   l.find("off the middle half of btnClaim") != std::string::npos;
        });
        EXPECT_EQ(named, c.named) << c.tip.x << "," << c.tip.y << " " << ::testing::PrintToString(lines);
    }
    // Without the rule no pointer is read.
    arrow->setPosition(-5, 75);
    EXPECT_TRUE(report().empty());
}

}  // namespace
