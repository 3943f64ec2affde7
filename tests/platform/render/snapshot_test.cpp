// Pictures of the screen: a small scene of every kind of node against a stored picture, and the
// rules a person reading such a picture relies on.
#include "render/snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "skeleton/skeleton.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// The path for both reading and storing the picture, so an update run overwrites the very file
// that later runs compare with.
const std::string kGolden = std::string(VELK_FIXTURES) + "/snapshot/fixture_scene.png";
// Text may come out a level or two apart with another build of the font library; nothing else
// is allowed to move.
constexpr int kTolerance = 3;

// Gives each test an asset folder of its own and an empty running scene of 320 x 240. One point is
// one pixel in these pictures, and the tests count from the bottom left, as node positions do.
class SnapshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // `mkdtemp` writes the folder's name over the X's, so this has to be an array that can be
        // changed and not a pointer to a literal.
        char pattern[] = "/tmp/velk-snapshot-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The temporary folder is the sole search path, so a picture exists for a test only once
        // the test has written it.
        engine::FileUtils::getInstance()->setSearchPaths({dir_});
        auto* d = engine::Director::getInstance();
        // The director is shared by the whole process, so what an earlier test left there has to
        // go before the new scene is set.
        d->reset();
        d->setFrameSize(Size(320, 240));
        engine::MissingAssets::clear();
        engine::Log::clear();
        scene_ = engine::Scene::create();
        d->runWithScene(scene_);
        d->runFrame();
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::MissingAssets::clear();
        std::filesystem::remove_all(dir_);
    }

    // An opaque picture in the asset folder; `pixel(x, y, rgb)` colours it, rows from the top.
    std::string writePng(const std::string& name, int w, int h,
                         const std::function<void(int, int, uint8_t*)>& pixel) {
        // Filling with 255 makes the picture opaque, as long as `pixel` leaves the fourth byte
        // alone.
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 255);
        // A pixel starts at byte (y * w + x) * 4. In a picture 20 wide, x 3 in row 2 starts at (40
        // + 3) * 4 = 172.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixel(x, y, &rgba[(static_cast<size_t>(y) * w + x) * 4]);
        engine::Image image;
        // An `ASSERT_` macro returns without a value and so cannot stand in a function that
        // returns a string. A failure is recorded here and the test goes on.
        EXPECT_TRUE(image.initWithRawData(rgba.data(), w, h));
        EXPECT_TRUE(image.saveToFile(dir_ + "/" + name));
        // The bare name, not the path, so that it can be passed straight to `Sprite::create` and
        // found through the search path.
        return name;
    }

    std::string plain(const std::string& name, int w, int h, Color3B c) {
        return writePng(name, w, h, [c](int, int, uint8_t* p) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        });
    }

    // The fixture scene: one node of each kind the picture must show.
    struct Fixture {
        // The nodes that a test may want to move after the scene is built. They belong to the
        // scene, and nothing here frees them.
        engine::Node* arm;
        engine::Label* label;
        engine::ProgressTimer* bar;
    };
    // The background goes in first, because nodes added later are drawn over it. The positions and
    // sizes below are repeated as pixel numbers in the tests, and the stored picture depends on
    // them too.
    Fixture buildFixture() {
        scene_->addChild(engine::LayerColor::create(Color4B(40, 60, 90, 255)));
        // A 20 x 10 arrow pointing right (red tail, yellow head, white top row), rotated a
        // quarter turn clockwise inside a parent scaled twice: it points down, 20 wide, 40 high.
        auto* arm = engine::Node::create();
        // With the scale and the turn, the arrow covers x 50 to 70 and y 100 to 140.
        arm->setPosition(60, 120);
        arm->setScale(2);
        scene_->addChild(arm);
        auto* arrow = engine::Sprite::create(writePng("arrow.png", 20, 10, [](int x, int y, uint8_t* p) {
            bool head = x >= 10;
            p[0] = 255;
            // The white top row wins over both halves. Below it green is 220 in the head, which
            // makes yellow with the full red, and 0 in the tail.
            p[1] = y == 0 ? 255 : head ? 220 : 0;
            p[2] = y == 0 ? 255 : 0;
        }));
        arrow->setRotation(90);
        arm->addChild(arrow);

        auto* label =
            engine::Label::createWithTTF("Hello island", "fonts/Marker.ttf", 14, Size(120, 40),
                                         engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        // The box is 120 x 40 around this point, so it covers x 160 to 280 and y 180 to 220, with
        // the text in its middle.
        label->setPosition(220, 200);
        label->setTextColor(Color4B(255, 255, 200, 255));
        label->enableOutline(Color4B::BLACK, 1);
        scene_->addChild(label);

        auto* bar =
            engine::ProgressTimer::create(engine::Sprite::create(plain("bar.png", 100, 12, {40, 200, 60})));
        bar->setType(engine::ProgressTimer::Type::Bar);
        // A midpoint at x 0 holds the left edge still, and a change rate of (1, 0) shortens the
        // bar in width alone. The full bar covers x 170 to 270, so 25 percent ends at 195.
        bar->setMidpoint(Vec2(0, 0));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(25);
        bar->setPosition(220, 130);
        scene_->addChild(bar);

        // A 40 x 40 window at (20, 20) onto a 60 x 60 square that spans (0, 0) to (60, 60): the
        // window's 40 x 40 shows.
        auto* clip = engine::ClippingNode::create(Rect(0, 0, 40, 40));
        clip->setPosition(20, 20);
        auto* square = engine::Sprite::create(plain("square.png", 60, 60, {60, 120, 255}));
        // Counted from the clip's corner at (20, 20), this puts the square's centre at (30, 30) in
        // the scene, 30 from each side.
        square->setPosition(10, 10);
        clip->addChild(square);
        scene_->addChild(clip);

        auto* missing = engine::Sprite::create("Images/nowhere.png");
        missing->setPosition(150, 50);
        scene_->addChild(missing);
        return {arm, label, bar};
    }

    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string, and two of those would be equal, so callers must first check that the files were
    // saved.
    static std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // A point outside the picture records a failure and gives a fully transparent colour, which
    // matches none of the opaque colours the tests expect.
    static Color4B at(const render::Picture& p, int x, int y) {
        unsigned char c[4] = {};
        EXPECT_TRUE(p.pixelAt(x, y, c)) << x << "," << y;
        return Color4B(c[0], c[1], c[2], c[3]);
    }

    std::string dir_;
    engine::Scene* scene_ = nullptr;
};

::testing::AssertionResult samePicture(const render::Picture& got, const engine::Image& want, int tolerance) {
    // The loop below uses one index for both pictures, so the sizes must agree first. It also
    // needs the stored picture to have four bytes a pixel, as the drawn one has.
    if (got.width != want.getWidth() || got.height != want.getHeight())
        return ::testing::AssertionFailure() << "size " << got.width << "x" << got.height << ", stored "
                                             << want.getWidth() << "x" << want.getHeight();
    // Counts channel values, not pixels, so one wrong pixel can add up to four. With a tolerance
    // of 3, 100 against 103 passes and 100 against 104 is counted.
    size_t off = 0;
    int worst = 0;
    for (size_t i = 0; i < got.rgba.size(); ++i) {
        int d = std::abs(int(got.rgba[i]) - int(want.getData()[i]));
        worst = std::max(worst, d);
        if (d > tolerance) ++off;
    }
    if (off) return ::testing::AssertionFailure() << off << " channel values differ, by up to " << worst;
    return ::testing::AssertionSuccess();
}

TEST_F(SnapshotTest, TheFixtureSceneMatchesItsStoredPicture) {
    buildFixture();
    render::Picture picture = render::drawScreen();
    // VELK_UPDATE_GOLDEN=1 stores a new picture after a deliberate change of the drawing.
    if (std::getenv("VELK_UPDATE_GOLDEN")) {
        ASSERT_TRUE(render::savePng(picture, kGolden));
    }
    engine::Image golden;
    ASSERT_TRUE(golden.initWithImageFile(kGolden)) << kGolden;
    EXPECT_TRUE(samePicture(picture, golden, kTolerance));
}

TEST_F(SnapshotTest, TheSameSceneGivesTheSameBytesAndOnePointOfMovementShows) {
    Fixture f = buildFixture();
    // Nothing changes between the two draws, so both the drawing and the PNG writer must give the
    // same result twice.
    ASSERT_TRUE(render::savePng(render::drawScreen(), dir_ + "/a.png"));
    ASSERT_TRUE(render::savePng(render::drawScreen(), dir_ + "/b.png"));
    EXPECT_EQ(readBytes(dir_ + "/a.png"), readBytes(dir_ + "/b.png"));
    const render::Picture before = render::drawScreen();
    // The list needs one element type, so the label is cast to the base class that `arm` already
    // has.
    for (engine::Node* n : {static_cast<engine::Node*>(f.arm), static_cast<engine::Node*>(f.label)}) {
        n->setPosition(n->getPosition() + Vec2(1, 0));
        EXPECT_NE(render::drawScreen().rgba, before.rgba) << n->getTypeName();
        // Moved back before the next node has its turn, so that a difference comes from one node
        // alone. The last check, without any tolerance, shows that both are back in place.
        n->setPosition(n->getPosition() - Vec2(1, 0));
    }
    EXPECT_EQ(render::drawScreen().rgba, before.rgba);
}

TEST_F(SnapshotTest, EachNodeLandsWhereItsTransformPutsIt) {
    Fixture f = buildFixture();
    render::Picture p = render::drawScreen();
    const Color4B background(40, 60, 90, 255);
    // The arrow points down: its tail (red) above the centre, its head (yellow) below, 20 x 40.
    EXPECT_EQ(at(p, 60, 130), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(p, 60, 110), Color4B(255, 220, 0, 255));
    // The white row is one pixel thick, two after scaling, and so covers x 68 to 70.
    EXPECT_EQ(at(p, 69, 120), Color4B(255, 255, 255, 255));  // its top row now faces right
    // One point beyond the arrow's upper end at 140. The next check is one point beyond its right
    // side at 70.
    EXPECT_EQ(at(p, 60, 141), background);
    EXPECT_EQ(at(p, 71, 120), background);
    // The bar shows its left quarter: 25 of 100 points.
    EXPECT_EQ(at(p, 171, 130), Color4B(40, 200, 60, 255));
    // The bar ends at 195, so the checks stand one point to either side and leave the edge itself
    // alone.
    EXPECT_EQ(at(p, 194, 130), Color4B(40, 200, 60, 255));
    EXPECT_EQ(at(p, 196, 130), background);
    // Only the part of the square inside the clip shows.
    EXPECT_EQ(at(p, 25, 25), Color4B(60, 120, 255, 255));
    // This point lies within the square but left of the window, which begins at 20, so it is the
    // clip that hides it.
    EXPECT_EQ(at(p, 15, 25), background);
    EXPECT_EQ(at(p, 59, 59), Color4B(60, 120, 255, 255));
    EXPECT_EQ(at(p, 25, 61), background);
    // The missing picture is a magenta 64 x 64 square, cross-hatched.
    int magenta = 0;
    // The square reaches 32 to each side of (150, 50), which gives x 118 to 182 and y 18 to 82.
    for (int y = 18; y < 82; ++y)
        for (int x = 118; x < 182; ++x)
            magenta += at(p, x, y) == Color4B(255, 0, 255, 255);
    // A third of the 4096 pixels is 1365. The rest is left to the hatching, so its exact pattern
    // may change.
    EXPECT_GT(magenta, 64 * 64 / 3);
    EXPECT_EQ(at(p, 116, 50), background);
    // The label's text sits in the middle of its box and nowhere else.
    auto inked = [&](int x0, int y0, int x1, int y1) {
        // Counts the pixels that differ from the background, text and outline alike. The right and
        // upper limits are not included.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += at(p, x, y) != background;
        return n;
    };
    EXPECT_GT(inked(175, 192, 265, 208), 100);
    EXPECT_EQ(inked(160, 212, 280, 240), 0);
    // The area starts at y 150 to stay clear of the bar, whose upper edge is at 136.
    EXPECT_EQ(inked(160, 150, 280, 188), 0);
    (void)f;
}

TEST_F(SnapshotTest, HiddenFadedAndTintedNodesShowAsOnThePhone) {
    auto* layer = engine::LayerColor::create(Color4B(200, 100, 0, 255), 100, 100);
    scene_->addChild(layer);
    auto* cover = engine::LayerColor::create(Color4B(0, 0, 0, 255), 50, 100);
    // Black at 128 of 255 leaves 127/255 of what lies under it, so 200 becomes 100 and 100 becomes
    // 50.
    cover->setOpacity(128);
    scene_->addChild(cover);
    auto* hidden = engine::LayerColor::create(Color4B(255, 255, 255, 255), 100, 100);
    // It was made to lie over both layers, so it would turn the whole corner white if it were
    // drawn.
    hidden->setVisible(false);
    scene_->addChild(hidden);
    // A parent that cascades its opacity and colour fades and tints its sprite.
    auto* parent = engine::Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // The sprite's own opacity is not touched, so it can vanish only through its parent.
    parent->setOpacity(0);
    parent->setColor(Color3B(255, 0, 0));
    parent->setPosition(200, 50);
    scene_->addChild(parent);
    auto* white = engine::Sprite::create(plain("white.png", 20, 20, {255, 255, 255}));
    parent->addChild(white);
    // Uses the file that `plain` wrote for the sprite above, so it has to come after it. White
    // times the tint gives pure green.
    auto* tinted = engine::Sprite::create("white.png");
    tinted->setColor(Color3B(0, 255, 0));
    tinted->setPosition(250, 50);
    scene_->addChild(tinted);
    // Half a picture, and a picture flipped: a left half red, a right half blue.
    const std::string halves = writePng("halves.png", 20, 10, [](int x, int, uint8_t* p) {
        p[0] = x < 10 ? 255 : 0;
        p[1] = 0;
        p[2] = x < 10 ? 0 : 255;
    });
    // Takes the right ten columns, which are blue. Centred on 150, they cover x 145 to 155.
    auto* right = engine::Sprite::create(halves, Rect(10, 0, 10, 10));
    right->setPosition(150, 150);
    scene_->addChild(right);
    auto* flipped = engine::Sprite::create(halves);
    flipped->setFlippedX(true);
    flipped->setPosition(200, 150);
    scene_->addChild(flipped);
    // A child below z 0 is drawn under its parent.
    auto* under = engine::LayerColor::create(Color4B(0, 0, 255, 255), 10, 10);
    // Its 10 x 10 corner lies wholly beneath the layer, so blue at (5, 5) would mean that the
    // negative z was ignored.
    layer->addChild(under, -1);

    render::Picture p = render::drawScreen();
    // The half beside the cover keeps its full colour, which also shows that the hidden layer
    // stayed out.
    EXPECT_EQ(at(p, 75, 50), Color4B(200, 100, 0, 255));
    EXPECT_EQ(at(p, 25, 50), Color4B(100, 50, 0, 255));
    EXPECT_EQ(at(p, 5, 5), Color4B(100, 50, 0, 255));
    EXPECT_EQ(at(p, 200, 50), Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(p, 250, 50), Color4B(0, 255, 0, 255));
    // Blue near both edges shows that the sprite holds the right half alone and has not squeezed
    // the whole picture into its width.
    EXPECT_EQ(at(p, 146, 150), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(p, 154, 150), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(p, 144, 150), Color4B(0, 0, 0, 255));
    // Flipped, the blue half is now on the left and the red one on the right.
    EXPECT_EQ(at(p, 195, 150), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(p, 205, 150), Color4B(255, 0, 0, 255));
    // A picture does not follow later changes, so the scene is drawn again. The white sprite comes
    // out red, which shows that the parent's colour reaches it too.
    parent->setOpacity(255);
    EXPECT_EQ(at(render::drawScreen(), 200, 50), Color4B(255, 0, 0, 255));
}

TEST_F(SnapshotTest, ScrollViewsShowOnlyTheirViewAndMarkersStandForWhatIsNotDrawn) {
    // With its corner at (10, 10), the view covers x 10 to 110 and y 10 to 60.
    auto* view = engine::ScrollView::create(Size(100, 50));
    view->setPosition(10, 10);
    auto* content = engine::LayerColor::create(Color4B(255, 255, 0, 255), 300, 300);
    view->getContainer()->addChild(content);
    view->setContentSize(Size(300, 300));
    scene_->addChild(view);
    auto* sparks = engine::ParticleSystemQuad::createWithTotalParticles(10);
    sparks->setPosition(200, 200);
    scene_->addChild(sparks);
    render::Picture p = render::drawScreen();
    EXPECT_EQ(at(p, 50, 30), Color4B(255, 255, 0, 255));
    // This point and the next lie within the 300 x 300 content but above and to the right of the
    // view, so they must stay black.
    EXPECT_EQ(at(p, 50, 70), Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(p, 120, 30), Color4B(0, 0, 0, 255));
    // The particle system is shown by a small marker at its position, and ten points to the side
    // there is nothing.
    EXPECT_EQ(at(p, 200, 200), Color4B(255, 210, 0, 255));
    EXPECT_EQ(at(p, 210, 200), Color4B(0, 0, 0, 255));
}

TEST_F(SnapshotTest, ARadialTimerSweepsClockwiseFromTwelveOClock) {
    auto* dial =
        engine::ProgressTimer::create(engine::Sprite::create(plain("dial.png", 40, 40, {255, 255, 255})));
    // The dial covers 80 to 120 both ways, so a quarter turn from the top fills the part right of
    // and above its centre.
    dial->setPercentage(25);
    dial->setPosition(100, 100);
    scene_->addChild(dial);
    render::Picture p = render::drawScreen();
    EXPECT_EQ(at(p, 110, 110), Color4B(255, 255, 255, 255));  // upper right quarter
    EXPECT_EQ(at(p, 90, 110), Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(p, 110, 90), Color4B(0, 0, 0, 255));
    // The sweep starts at the top again but runs the other way, so the filled quarter moves to the
    // upper left.
    dial->setReverseDirection(true);
    p = render::drawScreen();
    EXPECT_EQ(at(p, 90, 110), Color4B(255, 255, 255, 255));  // upper left quarter
    EXPECT_EQ(at(p, 110, 110), Color4B(0, 0, 0, 255));
}

TEST_F(SnapshotTest, ASkeletonIsItsOutlinedBoxWithItsAnimationInside) {
    std::ofstream(dir_ + "/dragon.json")
        << R"({"bounds": {"x": -50, "y": 0, "width": 100, "height": 80}, "animations": {"idle": 1.0}})";
    std::ofstream(dir_ + "/dragon.atlas") << "dragon.png\n";
    auto* dragon = skeleton::SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas");
    ASSERT_NE(dragon, nullptr);
    // The bounds in the file count from this point, so the box covers x 110 to 210 and y 60 to
    // 140. That makes 110 its first column and 139 its last row.
    dragon->setPosition(160, 60);
    scene_->addChild(dragon);
    ASSERT_NE(dragon->setAnimation(0, "idle", true), nullptr);
    render::Picture p = render::drawScreen();
    EXPECT_EQ(at(p, 110, 100), Color4B(0, 230, 255, 255));  // left edge
    EXPECT_EQ(at(p, 160, 139), Color4B(0, 230, 255, 255));  // top edge
    EXPECT_EQ(at(p, 108, 100), Color4B(0, 0, 0, 255));
    int ink = 0;
    // The area is centred on the box and keeps clear of its outline, so what is counted here is
    // the writing.
    for (int y = 90; y < 110; ++y)
        for (int x = 130; x < 190; ++x)
            ink += at(p, x, y) != Color4B(0, 0, 0, 255);
    EXPECT_GT(ink, 40);  // "idle", written in the middle
}

TEST_F(SnapshotTest, NodesPlacedAbsurdlyDrawNothingAndBreakNothing) {
    auto* lost = engine::Sprite::create(plain("lost.png", 10, 10, {255, 255, 255}));
    // A position that is not a number has no place on the screen, and it has to be caught before
    // it is turned into a pixel index.
    lost->setPosition(std::nanf(""), 5);
    scene_->addChild(lost);
    // Its right edge comes to -1e30 + 1e30 = 0 and its lower edge is far above the screen. The
    // sizes are beyond the range of an int, so a plain conversion to pixels would be undefined.
    auto* far = engine::LayerColor::create(Color4B(255, 255, 255, 255), 1e30f, 1e30f);
    far->setPosition(-1e30f, 1e30f);
    scene_->addChild(far);
    auto* flat = engine::Label::createWithTTF("flat", "f.ttf", 20);
    // A scale of 0 squeezes the label to a point, and such a transform cannot be inverted.
    flat->setScale(0);
    flat->setPosition(100, 100);
    scene_->addChild(flat);
    // Empty text and a font size of 0 together, which leaves nothing to measure or draw.
    auto* tiny = engine::Label::createWithTTF("", "f.ttf", 0);
    scene_->addChild(tiny);
    render::Picture p = render::drawScreen();
    // Goes from pixel to pixel, four bytes at a time, and stops at the first one that is not
    // black. The number printed is the byte index, so divide it by 4 for the pixel.
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        ASSERT_EQ(Color4B(p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]), Color4B(0, 0, 0, 255))
            << i;
}

TEST_F(SnapshotTest, TheOverlayLayerOutsideTheSceneIsDrawnOnTop) {
    scene_->addChild(engine::LayerColor::create(Color4B(0, 0, 255, 255)));
    // The layer is not added to the scene, so this reference keeps it alive while it is drawn.
    engine::RefPtr<engine::Node> hud(engine::LayerColor::create(Color4B(255, 0, 0, 255), 50, 50));
    engine::Director::getInstance()->setOverlayLayer(hud.get());
    render::Picture p = render::drawScreen();
    EXPECT_EQ(at(p, 10, 10), Color4B(255, 0, 0, 255));
    // Past the layer's width of 50 the scene shows through, so the overlay covers no more than its
    // own area.
    EXPECT_EQ(at(p, 60, 10), Color4B(0, 0, 255, 255));
    // Taken off the director before `hud` goes out of scope and gives up its reference.
    engine::Director::getInstance()->setOverlayLayer(nullptr);
}

TEST_F(SnapshotTest, AFileThatCannotBeWrittenIsRefused) {
    // The folders in this path do not exist. Saving has to report that with false, and the next
    // check shows that no file is left behind.
    EXPECT_FALSE(render::savePng(render::drawScreen(), dir_ + "/no/such/folder/shot.png"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/no/such/folder/shot.png"));
}

}  // namespace
