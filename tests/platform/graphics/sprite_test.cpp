/*
 * Drives sprites, textures, the progress timer and the texture cache over small PNG pictures that
 * the tests write themselves. A sprite is made from a file name, a texture or a sub-rectangle,
 * then asked for its size, its dump text or its pixels. Files that cannot be found end up in a
 * shared missing-assets list and in the log, which the tests compare whole, so they count on both
 * starting empty. The cache tests queue loads first and then step frames by hand, because
 * completions are delivered by a frame and not by the request.
 */
#include <cmath>
#include <vector>

#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "graphics_env.h"

namespace graphics_test {
namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

using SpriteTest = GraphicsTest;

TEST_F(SpriteTest, TakesItsSizeFromTheImageAndSitsOnItsCentre) {
    writePng("Images/close.png", 60, 64);
    Sprite* s = Sprite::create("Images/close.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(60, 64));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getFileName(), "Images/close.png");
    EXPECT_EQ(s->describe(), "file=Images/close.png");
    EXPECT_TRUE(engine::MissingAssets::list().empty());
}

TEST_F(SpriteTest, MissingFileGivesPlaceholderAndIsRecordedOnce) {
    Sprite* a = Sprite::create("Images/none.png");
    Sprite* b = Sprite::create("Images/none.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(64, 64));
    EXPECT_EQ(b->getContentSize(), Size(64, 64));
    // Comparing the whole list proves that two failed creations leave one entry, not two.
    EXPECT_EQ(engine::MissingAssets::list(), std::vector<std::string>{"Images/none.png"});
    EXPECT_EQ(engine::Log::count("missing asset: Images/none.png"), 1u);
    EXPECT_EQ(a->describe(), "file=Images/none.png missing");

    // The picture turns up later (a downloaded image): the next sprite finds it.
    writePng("Images/none.png", 10, 12);
    // The earlier miss must not be remembered as the answer for this name; otherwise this sprite
    // would still be the 64 x 64 placeholder.
    EXPECT_EQ(Sprite::create("Images/none.png")->getContentSize(), Size(10, 12));
}

TEST_F(SpriteTest, ReplacedTextureBringsItsOwnSize) {
    writePng("a.png", 60, 64);
    writePng("b.png", 30, 20);
    Sprite* s = Sprite::create("a.png");
    s->setTexture("b.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 30, 20));
    EXPECT_EQ(s->getFileName(), "b.png");

    // This sprite starts with an explicit 20 x 20 cut. Handing it another texture drops the cut
    // and takes the full 30 x 20 of the new one.
    Sprite* cut = Sprite::create("a.png", Rect(0, 0, 20, 20));
    cut->setTexture(s->getTexture());
    EXPECT_EQ(cut->getContentSize(), Size(30, 20));

    // A missing replacement does not keep the old picture: the size goes from 30 x 20 to the
    // placeholder's 64 x 64.
    s->setTexture("gone.png");
    EXPECT_EQ(s->getContentSize(), Size(64, 64));
    EXPECT_EQ(engine::MissingAssets::list(), std::vector<std::string>{"gone.png"});
}

TEST_F(SpriteTest, SubRectangleSetsTheSize) {
    writePng("sheet.png", 255, 85);
    // The sheet is three 85-pixel cells wide, and this picks the middle one, x from 85 up to 170.
    Sprite* s = Sprite::create("sheet.png", Rect(85, 0, 85, 85));
    EXPECT_EQ(s->getContentSize(), Size(85, 85));
    EXPECT_EQ(s->getTextureRect(), Rect(85, 0, 85, 85));
    s->setTextureRect(Rect(0, 0, 40, 30));
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
}

TEST_F(SpriteTest, FlipsShowInTheDump) {
    writePng("a.png", 4, 4);
    Sprite* s = Sprite::create("a.png");
    s->setFlippedX(true);
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_FALSE(s->isFlippedY());
    EXPECT_EQ(s->describe(), "file=a.png flipX");
}

TEST_F(SpriteTest, ReadsPixelsFromTheFileRowsFromTheTop) {
    // (1, 0) fully transparent black; (2, 3) transparent but coloured; the rest opaque white.
    writePng("px.png", 4, 4, [](int x, int y, uint8_t* p) {
        // Pixels that the callback leaves alone stay opaque white, which the (0, 0) and (3, 3)
        // cases rely on.
        if (x == 1 && y == 0) p[0] = p[1] = p[2] = p[3] = 0;
        if (x == 2 && y == 3) p[0] = 10, p[1] = 20, p[2] = 30, p[3] = 0;
    });
    Sprite* s = Sprite::create("px.png");
    struct Case {
        // Columns and rows count from 0, so (4, 0) is one past the right edge. The (2, 3) case
        // expects its colour back unchanged under alpha 0, which a premultiplied picture would
        // have lost.
        int col, row;
        bool ok;
        uint8_t rgba[4];
    } cases[] = {
        {1, 0, true, {0, 0, 0, 0}},         {2, 3, true, {10, 20, 30, 0}}, {0, 0, true, {255, 255, 255, 255}},
        {3, 3, true, {255, 255, 255, 255}}, {4, 0, false, {0, 0, 0, 0}},   {0, -1, false, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Filled with ones so that a read which reports success without writing cannot pass for
        // the transparent black pixel.
        uint8_t out[4] = {1, 1, 1, 1};
        EXPECT_EQ(s->readPixelRGBA(c.col, c.row, out), c.ok) << c.col << "," << c.row;
        if (c.ok) {
            EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(c.rgba, c.rgba + 4))
                << c.col << "," << c.row;
        }
    }
    uint8_t out[4];
    // The position is inside the 64 x 64 placeholder, but there is no file to read a pixel from,
    // so the read still fails.
    EXPECT_FALSE(Sprite::create("nothing.png")->readPixelRGBA(0, 0, out));
}

TEST_F(SpriteTest, TextureOfAPictureInMemoryHasItsSizeAndPixels) {
    std::vector<unsigned char> rgba(3 * 2 * 4, 255);
    // Row 1, column 2 of a picture 3 wide is pixel 5; its alpha is byte 5 * 4 + 3 = 23, the last
    // of the 24.
    rgba[(1 * 3 + 2) * 4 + 3] = 0;  // (2, 1) transparent
    engine::RefPtr<engine::Image> picture = engine::createWith<engine::Image>();
    ASSERT_TRUE(picture->initWithRawData(rgba.data(), 3, 2));
    auto* texture = engine::Texture2D::createWithImage(picture.get(), "snow-flake");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(3, 2));
    // The name given to the texture shows up in the sprite's dump but does not enter the texture
    // into the cache.
    EXPECT_EQ(engine::Director::getInstance()->getTextureCache()->getTextureForKey("snow-flake"), nullptr);

    Sprite* s = Sprite::createWithTexture(texture);
    EXPECT_EQ(s->getContentSize(), Size(3, 2));
    EXPECT_EQ(s->describe(), "file=snow-flake");
    uint8_t out[4];
    ASSERT_TRUE(s->readPixelRGBA(2, 1, out));
    EXPECT_EQ(out[3], 0);
    ASSERT_TRUE(s->readPixelRGBA(0, 0, out));
    EXPECT_EQ(out[3], 255);

    EXPECT_EQ(engine::Texture2D::createWithImage(nullptr), nullptr);
    // An image that was never given pixels is refused in the same way as a null one.
    engine::Image empty;
    EXPECT_EQ(engine::Texture2D::createWithImage(&empty), nullptr);
}

TEST_F(SpriteTest, ProgressTimerTakesTheSpriteSizeAndClampsItsPercentage) {
    writePng("bar.png", 200, 20);
    Sprite* sprite = Sprite::create("bar.png");
    auto* bar = engine::ProgressTimer::create(sprite);
    ASSERT_NE(bar, nullptr);
    scene_->addChild(bar);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(bar->getSprite(), sprite);
    // The sprite is held by the bar without being its child, so code that walks the children will
    // not meet it.
    EXPECT_EQ(bar->getChildrenCount(), 0u);
    bar->setType(engine::ProgressTimer::Type::Bar);

    struct Case {
        // The NaN case matters because NaN compares false with both bounds, so a clamp made of
        // plain comparisons can let it through; here it must become 0.
        float in, out;
    } cases[] = {{-5, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {150, 100}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        bar->setPercentage(c.in);
        EXPECT_EQ(bar->getPercentage(), c.out) << c.in;
    }
    bar->setPercentage(42.5f);
    EXPECT_EQ(bar->describe(), "type=bar percentage=42.5 file=bar.png");

    // The sprite stays alive with the bar, past the end of the frame that made it.
    frame();
    EXPECT_EQ(bar->getSprite(), sprite);
    // The one remaining reference is the bar's.
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
}

using TextureCacheTest = GraphicsTest;

TEST_F(TextureCacheTest, AsyncLoadsCompleteOnALaterFrameInRequestOrder) {
    writePng("a.png", 8, 9);
    writePng("b.png", 3, 4);
    auto* cache = engine::Director::getInstance()->getTextureCache();
    std::vector<std::string> done;
    // Builds a completion that writes the width or "null" after the name, such as "a=8". It refers
    // to the local list, so the list has to outlive the loads that use it.
    auto record = [&](const char* name) {
        return [&done, name](engine::Texture2D* t) {
            done.push_back(std::string(name) + (t ? "=" + std::to_string(t->getPixelsWide()) : "=null"));
        };
    };
    cache->addImageAsync("a.png", record("a"));
    cache->addImageAsync("missing.png", record("missing"));
    cache->addImageAsync("b.png", [&](engine::Texture2D* t) {
        record("b")(t);
        // A chain: the next load asked from a completion answers a frame later.
        cache->addImageAsync("a.png", record("again"));
    });
    // Nothing may complete inside the request itself, not even the missing file, which waits its
    // turn as one of the three pending loads.
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(cache->pendingAsync(), 3u);

    // One frame answers the three loads queued before it. The load requested from b's completion
    // must not join them, or the list would have a fourth entry.
    frame();
    EXPECT_EQ(done, (std::vector<std::string>{"a=8", "missing=null", "b=3"}));
    EXPECT_TRUE(engine::Log::contains("texture cache: no such file missing.png"));
    EXPECT_EQ(cache->getTextureForKey("a.png")->getContentSize(), Size(8, 9));
    // a.png is in the cache by now, yet the chained request is still answered through a frame.
    frame();
    EXPECT_EQ(done.back(), "again=8");
    EXPECT_EQ(cache->pendingAsync(), 0u);
}

TEST_F(TextureCacheTest, LoadsQueuedBeforeARestartNeverComplete) {
    writePng("a.png", 8, 9);
    bool called = false;
    engine::Director::getInstance()->getTextureCache()->addImageAsync(
        "a.png", [&](engine::Texture2D*) { called = true; });
    engine::Director::getInstance()->reset();
    // This is the frame that would have delivered the load, had the reset not dropped it.
    frame();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace graphics_test
