// The off-screen target: what the sprites leave on it, and the PNG it saves.
#include <filesystem>

#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "widgets_env.h"

namespace widgets_test {
namespace {

using engine::Color4B;
using engine::RenderTexture;
using engine::Sprite;
using engine::Vec2;

// Draws sprites into an off-screen target and checks the result pixel by pixel, both in memory and
// after a round trip through a PNG. Sprites are drawn between begin and end, then the pixels are
// read through newImage, getPixels or a saved file loaded again. The save writes at once but
// reports through a callback on the next frame, so the tests run a frame before they judge the
// call count.
class RenderTextureTest : public WidgetTest {
  protected:
    // Pixel at (x, y) of an image, y counted from the bottom as on the target.
    static Color4B at(const engine::Image& image, int x, int y) {
        // Rows are stored top first, four bytes per pixel, hence the flip of y. In a 640 x 320
        // image, (5, 315) is row 4, byte (4 * 640 + 5) * 4 = 10260.
        const unsigned char* p =
            image.getData() + (static_cast<size_t>(image.getHeight() - 1 - y) * image.getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }
};

TEST_F(RenderTextureTest, SpritesLandWhereTheirPositionAnchorAndScalePutThem) {
    // The notification picture: a background stretched over the target, a picture in the middle.
    RenderTexture* rt = RenderTexture::create(640, 320);
    ASSERT_NE(rt, nullptr);
    Sprite* bg = Sprite::create(writePng("bg.png", 64, 32, Color4B(255, 0, 0, 255)));
    bg->setAnchorPoint(Vec2(0, 0));
    // 64 x 32 times 10 covers the 640 x 320 target exactly, given the corner anchor.
    bg->setScale(10);
    Sprite* pic = Sprite::create(writePng("pic.png", 20, 20, Color4B(0, 0, 255, 255)));
    pic->setPosition(Vec2(320, 160));
    rt->begin();
    rt->draw(bg);
    rt->draw(pic);
    rt->end();
    engine::RefPtr<engine::Image> image = rt->newImage();
    ASSERT_EQ(image->getWidth(), 640);
    EXPECT_EQ(at(*image, 0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(*image, 639, 319), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(*image, 320, 160), Color4B(0, 0, 255, 255));
    // The 20 x 20 picture is centred on (320, 160), so it spans x 310 to 330: 311 is just inside
    // and 309 just outside.
    EXPECT_EQ(at(*image, 311, 151), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(*image, 309, 160), Color4B(255, 0, 0, 255));

    // Outside begin/end nothing is drawn.
    rt->clear();
    rt->draw(bg);
    // Byte 3 is the first pixel's alpha; the opaque background would have made it 255.
    EXPECT_EQ(rt->getPixels()[3], 0);
}

TEST_F(RenderTextureTest, SavedPngReadsBackAndTheCompletionRunsAtTheNextFrame) {
    RenderTexture* rt = RenderTexture::create(640, 320);
    Sprite* icon = Sprite::create(writePng("icon.png", 10, 10, Color4B(0, 255, 0, 128)));
    // Centred here, the icon fills the top left corner, so a picture saved upside down would fail
    // the pixel checks below.
    icon->setPosition(Vec2(5, 315));
    rt->begin();
    rt->draw(icon);
    rt->end();
    int calls = 0;
    std::string got;
    ASSERT_TRUE(
        rt->saveToFile("NotoficationImage/7.png", true, [&](RenderTexture* t, const std::string& path) {
            EXPECT_EQ(t, rt);
            ++calls;
            got = path;
        }));
    const std::string full = data_ + "NotoficationImage/7.png";
    EXPECT_TRUE(std::filesystem::exists(full));  // written already
    EXPECT_EQ(calls, 0);                         // but told later
    d_->runFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, full);

    engine::Image back;
    ASSERT_TRUE(back.initWithImageFile(full));
    EXPECT_EQ(back.getWidth(), 640);
    EXPECT_EQ(back.getHeight(), 320);
    EXPECT_TRUE(back.hasAlpha());
    // Green stays 255 at alpha 128: the file holds colour not multiplied by alpha.
    EXPECT_EQ(at(back, 5, 315), Color4B(0, 255, 0, 128));
    EXPECT_EQ(at(back, 20, 315).a, 0);
}

TEST_F(RenderTextureTest, AFailedSaveLogsAndSchedulesNothing) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    int calls = 0;
    auto done = [&](RenderTexture*, const std::string&) { ++calls; };
    EXPECT_FALSE(rt->saveToFile("../outside.png", true, done));
    EXPECT_FALSE(rt->saveToFile("/tmp/absolute.png", true, done));
    // A file standing where the folder should be.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("x", data_ + "blocked"));
    EXPECT_FALSE(rt->saveToFile("blocked/a.png", true, done));
    // Without this frame a wrongly scheduled completion would go unnoticed.
    d_->runFrame();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(engine::Log::contains("RenderTexture: refused file name \"../outside.png\""));
    EXPECT_EQ(RenderTexture::create(0, 320), nullptr);
}

}  // namespace
}  // namespace widgets_test
