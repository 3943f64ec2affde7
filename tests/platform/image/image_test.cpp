/*
 * Checks the image class from both sides: pictures it saves must read back unchanged, and PNG
 * files written directly with libpng must decode to the expected RGBA bytes. The separate encoder
 * reaches layouts such as palettes, 16-bit samples and interlacing, and keeps a mistake in saving
 * from hiding the same mistake in loading. Hand-built JPEG headers and damaged PNG copies cover
 * size reading and failure, where the image must end up empty and a log line must appear. The
 * tests work in a folder of their own and share the engine log, which is cleared before they
 * start.
 */
#include "engine/image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// How a test picture is stored; the samples are what libpng takes after png_set_packing
// (one byte per sample below 8 bits, big-endian pairs at 16 bits).
struct PngLayout {
    // The defaults describe a 3 x 2 RGBA picture at 8 bits. The samples have no usable default: a
    // layout that leaves them empty fails the size check before encoding.
    int width = 3;
    int height = 2;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int depth = 8;
    bool interlaced = false;
    Bytes samples{};
    std::vector<png_color> palette{};
    // One alpha per palette entry, in palette order. It may be shorter than the palette; the
    // entries left over are opaque.
    Bytes paletteAlpha{};
    // A flag of its own is needed because a colour of all zeros is a valid key, namely black.
    bool transparentColour = false;
    png_color_16 transparent{};
};

void onPngError(png_structp png, png_const_charp) {
    // libpng does not allow its error handler to return, so this jumps back to the setjmp in
    // encode, which turns the error into false.
    png_longjmp(png, 1);
}

// Kept apart from anything with a destructor: libpng leaves through longjmp.
bool encode(FILE* out, const PngLayout& layout, const std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, nullptr);
    png_infop info = png_create_info_struct(png);
    // Errors raised by the libpng calls below land here. The write structures are freed on this
    // path too, while the file stays open for the caller to close.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, layout.width, layout.height, layout.depth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, const_cast<png_colorp>(layout.palette.data()), int(layout.palette.size()));
    // The transparency chunk has two forms: a list of alphas for a palette picture, as here, or a
    // single colour key for one without a palette, as in the next branch.
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, const_cast<png_bytep>(layout.paletteAlpha.data()),
                     int(layout.paletteAlpha.size()), nullptr);
    if (layout.transparentColour)
        png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16p>(&layout.transparent));
    png_write_info(png, info);
    // Below 8 bits the rows hold one sample per byte, and packing makes libpng squeeze them
    // together, eight to a byte at depth 1. Without it the rows would be read as already packed.
    if (layout.depth < 8) png_set_packing(png);
    // Takes the whole picture at once, so libpng runs the interlace passes itself and the same row
    // pointers serve both settings.
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

int channelsOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
        // A palette picture stores one index per pixel, whatever the number of channels in its
        // colours.
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        default:
            return 4;
    }
}

// Takes the layout by value because libpng wants writable row pointers, which a const picture
// could not give without a cast. A failed assertion leaves just this function, so the calling test
// carries on to its own checks.
void writePng(const std::string& path, PngLayout layout) {
    // Counts unpacked bytes: a 3-pixel row takes 3 bytes for 1-bit gray and 3 * 3 * 2 = 18 for
    // 16-bit RGB.
    const size_t rowBytes =
        size_t(layout.width) * channelsOf(layout.colorType) * (layout.depth == 16 ? 2 : 1);
    // libpng trusts the row pointers, so too few samples would make it read past the end of the
    // buffer.
    ASSERT_EQ(layout.samples.size(), rowBytes * layout.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < layout.height; ++y)
        rows.push_back(layout.samples.data() + y * rowBytes);
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // The result is kept until the file is closed, since the assertion may return early.
    const bool ok = encode(out, layout, rows);
    std::fclose(out);
    ASSERT_TRUE(ok);
}

// A file that cannot be opened gives an empty result, not an error.
Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The checksum that PNG puts after its chunks, worked out bit by bit. It lets a test change a
// header and still present it as intact.
uint32_t crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
        // constant is mixed in for set bits without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Overwrites four bytes in place, highest first: 100000 becomes 00 01 86 A0. The caller must make
// sure that four bytes exist from the given position.
void putBigEndian(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// A 4 x 4 picture with the pixels that a decoder gets wrong: fully transparent, transparent
// but coloured (the game's hit test looks at all four bytes), half transparent, and opaque
// pixels that differ by row and column so a swap or a flip shows.
Bytes testPixels() {
    Bytes px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            px.insert(px.end(), {static_cast<unsigned char>(40 * x + 1),
                                 static_cast<unsigned char>(50 * y + 2), 7, 255});
    // These twelve bytes replace the first three pixels of the top row; the other thirteen keep
    // the pattern, so (3, 2) is 121, 102, 7, 255.
    const Bytes special = {0, 0, 0, 0, 200, 10, 30, 0, 10, 20, 30, 128};
    std::copy(special.begin(), special.end(), px.begin());
    return px;
}

class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number and the test name keep test programs running side by side out of each
        // other's files. Removing the folder first clears what a broken run may have left.
        dir_ = fs::temp_directory_path() / ("velk-image-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The log outlives a single test, and an old line could satisfy a later search for the
        // same text.
        engine::Log::clear();
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(ImageTest, SavedPictureReadsBackByteForByte) {
    const Bytes px = testPixels();
    engine::Image source;
    ASSERT_TRUE(source.initWithRawData(px.data(), 4, 4));
    ASSERT_TRUE(source.saveToFile(path("round.png")));
    // No temporary file may be left beside the picture after a successful save.
    EXPECT_FALSE(fs::exists(path("round.png.tmp")));

    engine::Image back;
    ASSERT_TRUE(back.initWithImageFile(path("round.png")));
    EXPECT_EQ(back.getWidth(), 4);
    EXPECT_EQ(back.getHeight(), 4);
    EXPECT_TRUE(back.hasAlpha());
    ASSERT_EQ(back.getDataLen(), px.size());
    // This includes the second pixel, 200, 10, 30 with alpha 0: its colour must survive, so
    // neither saving nor loading may multiply by alpha.
    EXPECT_EQ(Bytes(back.getData(), back.getData() + back.getDataLen()), px);

    // The same bytes through memory.
    const Bytes file = readBytes(path("round.png"));
    engine::Image fromMemory;
    ASSERT_TRUE(fromMemory.initWithImageData(file.data(), file.size()));
    EXPECT_EQ(Bytes(fromMemory.getData(), fromMemory.getData() + fromMemory.getDataLen()), px);

    // Saving again replaces the file whole.
    const Bytes one = {1, 2, 3, 4};
    // A 1 x 1 picture over a 4 x 4 one shows leftovers on both sides, in the file on disk and in
    // the image object that is loaded a second time.
    engine::Image small;
    ASSERT_TRUE(small.initWithRawData(one.data(), 1, 1));
    ASSERT_TRUE(small.saveToFile(path("round.png")));
    ASSERT_TRUE(back.initWithImageFile(path("round.png")));
    EXPECT_EQ(back.getWidth(), 1);
    EXPECT_EQ(Bytes(back.getData(), back.getData() + 4), one);
    EXPECT_EQ(back.getAlpha(0, 0), 4);
    // Alpha outside the picture reads as 0, the same as a transparent pixel; getPixel is the call
    // that tells the two apart by returning false.
    EXPECT_EQ(back.getAlpha(1, 0), 0);  // outside
    unsigned char rgba[4];
    EXPECT_FALSE(back.getPixel(0, -1, rgba));
}

TEST_F(ImageTest, SavedWithoutAlphaIsOpaqueRgb) {
    const Bytes px = testPixels();
    engine::Image source;
    ASSERT_TRUE(source.initWithRawData(px.data(), 4, 4));
    // The second argument leaves the alpha out of the file. The pixel 200, 10, 30, 0 therefore
    // comes back as 200, 10, 30, 255.
    ASSERT_TRUE(source.saveToFile(path("rgb.png"), false));
    engine::Image back;
    ASSERT_TRUE(back.initWithImageFile(path("rgb.png")));
    EXPECT_FALSE(back.hasAlpha());
    // The decoded data keeps four bytes per pixel even though the file stores three.
    ASSERT_EQ(back.getDataLen(), px.size());
    for (size_t i = 0; i < px.size(); i += 4) {
        EXPECT_EQ(Bytes(back.getData() + i, back.getData() + i + 3), Bytes(&px[i], &px[i] + 3))
            << "pixel " << i / 4;
        EXPECT_EQ(back.getData()[i + 3], 255) << "pixel " << i / 4;
    }
}

TEST_F(ImageTest, EveryColourTypeDecodesToStraightRgba) {
    struct Case {
        const char* name;
        PngLayout layout;
        Bytes rgba;  // 3 x 2 pixels expected
        bool alpha;
    };
    // One-bit gray must be stretched to the full range, so sample 1 becomes 255 and not 1.
    PngLayout gray1{.colorType = PNG_COLOR_TYPE_GRAY, .depth = 1, .samples = {1, 0, 1, 0, 0, 1}};
    PngLayout gray8{.colorType = PNG_COLOR_TYPE_GRAY, .samples = {0, 128, 255, 1, 2, 3}};
    PngLayout grayAlpha{.colorType = PNG_COLOR_TYPE_GRAY_ALPHA,
                        .samples = {9, 0, 128, 128, 255, 255, 1, 2, 3, 4, 5, 6}};
    // Sixteen bits shrink to eight: the first pixel 1234, ABCD, FFFF in hex becomes 12, AB, FF.
    PngLayout rgb16{.colorType = PNG_COLOR_TYPE_RGB,
                    .depth = 16,
                    .samples = {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 1,  0, 2,  0, 3,  0,
                                4,    0,    5,    0,    6,    0,    7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12, 0}};
    // Two alphas for three colours: index 1 is fully transparent but keeps its colour 200, 100,
    // 50, and index 2 has no alpha given and comes out as 255.
    PngLayout palette4{.colorType = PNG_COLOR_TYPE_PALETTE,
                       .depth = 4,
                       .samples = {0, 1, 2, 2, 1, 0},
                       .palette = {{10, 20, 30}, {200, 100, 50}, {1, 2, 3}},
                       .paletteAlpha = {255, 0}};
    // The key is red 5, green 6, blue 7. The pixel 5, 6, 8 differs by one and must stay opaque, so
    // the match has to be exact on the three channels.
    PngLayout rgbKey{.colorType = PNG_COLOR_TYPE_RGB,
                     .samples = {5, 6, 7, 1, 1, 1, 5, 6, 7, 9, 9, 9, 5, 6, 8, 0, 0, 0},
                     .transparentColour = true,
                     .transparent = {0, 5, 6, 7, 0}};
    PngLayout interlaced{.colorType = PNG_COLOR_TYPE_RGBA, .interlaced = true};
    // The 24 samples run from 0 to 230 with no value repeated, so a pixel put in the wrong place
    // by the interlace passes cannot go unnoticed.
    for (unsigned char i = 0; i < 24; ++i)
        interlaced.samples.push_back(static_cast<unsigned char>(i * 10));
    Bytes interlacedRgba = interlaced.samples;

    const Case cases[] = {
        {"gray1",
         gray1,
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255,
          0,   0,   0,   255, 0, 0, 0, 255, 255, 255, 255, 255},
         false},
        {"gray8",
         gray8,
         {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255, 1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255},
         false},
        {"grayAlpha",
         grayAlpha,
         {9, 9, 9, 0, 128, 128, 128, 128, 255, 255, 255, 255, 1, 1, 1, 2, 3, 3, 3, 4, 5, 5, 5, 6},
         true},
        {"rgb16",
         rgb16,
         {0x12, 0xAB, 0xFF, 255, 0, 0, 0, 255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255},
         false},
        {"palette4",
         palette4,
         {10, 20, 30, 255, 200, 100, 50, 0, 1, 2, 3, 255, 1, 2, 3, 255, 200, 100, 50, 0, 10, 20, 30, 255},
         true},
        {"rgbKey",
         rgbKey,
         {5, 6, 7, 0, 1, 1, 1, 255, 5, 6, 7, 0, 9, 9, 9, 255, 5, 6, 8, 255, 0, 0, 0, 255},
         true},
        {"interlaced", interlaced, interlacedRgba, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(std::string(c.name) + ".png");
        writePng(file, c.layout);
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(file));
        EXPECT_EQ(image.getWidth(), 3);
        EXPECT_EQ(image.getHeight(), 2);
        // Transparency that comes from a palette or a colour key counts as alpha, although such
        // files have no alpha channel.
        EXPECT_EQ(image.hasAlpha(), c.alpha);
        EXPECT_EQ(Bytes(image.getData(), image.getData() + image.getDataLen()), c.rgba);
    }
}

// The start of a JPEG file up to its frame header: a JFIF segment, a Huffman table (C4, inside
// the frame-marker range but not a frame) whose payload looks like a frame marker, fill bytes,
// then the frame header with height 64 and width 60.
Bytes jpegHead(unsigned char frameMarker) {
    // Segment lengths count their own two bytes, so the table's length of 8 covers the six bytes
    // that imitate a frame. A reader that skips by length passes over them; one that searches for
    // FF C0 would stop there. In the real frame the height, 00 40, comes before the width, 00 3C.
    return {0xFF, 0xD8,  // SOI
            0xFF, 0xE0,        0x00, 0x10, 'J',  'F',  'I',  'F',  0,    1,    1,   0,
            0,    1,           0,    1,    0,    0,                             // APP0
            0xFF, 0xC4,        0x00, 0x08, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00,  // DHT
            0xFF, 0xFF,                                                         // fill
            0xFF, frameMarker, 0x00, 0x11, 0x08, 0x00, 0x40, 0x00, 0x3C, 0x03, 1,   0x22,
            0,    2,           0x11, 1,    3,    0x11, 1,    0xFF, 0xDA, 0x00, 0x0C};  // start of scan: never
                                                                                       // read
}

TEST_F(ImageTest, SizeComesFromTheHeaderWhateverTheExtension) {
    const Bytes px(60 * 64 * 4, 255);
    engine::Image picture;
    ASSERT_TRUE(picture.initWithRawData(px.data(), 60, 64));
    ASSERT_TRUE(picture.saveToFile(path("close.png")));
    ASSERT_TRUE(picture.saveToFile(path("png-named.jpg")));
    writeBytes(path("baseline.jpg"), jpegHead(0xC0));
    writeBytes(path("progressive.jpeg"), jpegHead(0xC2));
    // The three frame markers used here, C0, C1 and C2, must give the same size.
    writeBytes(path("jpeg-named.png"), jpegHead(0xC1));

    for (const char* name :
         {"close.png", "png-named.jpg", "baseline.jpg", "progressive.jpeg", "jpeg-named.png"}) {
        SCOPED_TRACE(name);
        int w = 0;
        int h = 0;
        ASSERT_TRUE(engine::readImageSize(path(name), w, h));
        EXPECT_EQ(w, 60);
        EXPECT_EQ(h, 64);
    }

    engine::Image decoded;
    // Loaded first so that the failing load below has a picture to clear away.
    EXPECT_TRUE(decoded.initWithImageFile(path("png-named.jpg")));
    EXPECT_EQ(decoded.getWidth(), 60);
    // A real JPEG is recognised but not decoded.
    EXPECT_FALSE(decoded.initWithImageFile(path("baseline.jpg")));
    EXPECT_EQ(decoded.getData(), nullptr);
    EXPECT_TRUE(engine::Log::contains("JPEG"));
}

TEST_F(ImageTest, DamagedFilesFailWithALogLine) {
    const Bytes px = testPixels();
    engine::Image good;
    ASSERT_TRUE(good.initWithRawData(px.data(), 4, 4));
    ASSERT_TRUE(good.saveToFile(path("good.png")));
    const Bytes png = readBytes(path("good.png"));

    Bytes badData = png;
    // The file's last 16 bytes are the checksum of the image data and the closing chunk, so 20
    // from the end falls in the data before them.
    badData[png.size() - 20] ^= 0x55;  // inside the image data: its checksum no longer matches
    Bytes huge = png;                  // a header that asks for 100000 x 100000 pixels
    // Width sits at byte 16, height at 20 and the header's checksum at 29, taken over the 17 bytes
    // from 12: four of chunk type and thirteen of header. With the checksum renewed the header is
    // valid, so the size can be read and it is the decoding that must refuse.
    putBigEndian(huge, 16, 100000);
    putBigEndian(huge, 20, 100000);
    putBigEndian(huge, 29, crc32(&huge[12], 17));
    const Bytes head = jpegHead(0xC0);

    struct Case {
        const char* name;
        Bytes bytes;
        bool sizeReadable;
    };
    // The size is readable when the header is whole, whatever follows it. Twenty bytes of PNG end
    // after the width and before the height; 36 bytes of the JPEG end after the frame's length and
    // before its dimensions.
    const Case cases[] = {
        {"empty", {}, false},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, false},
        {"signature only", Bytes(png.begin(), png.begin() + 8), false},
        {"cut in the header", Bytes(png.begin(), png.begin() + 20), false},
        {"cut in the pixels", Bytes(png.begin(), png.begin() + png.size() / 2), true},
        {"damaged pixels", badData, true},
        {"huge", huge, true},
        {"jpeg without a frame", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0, 0, 0xFF, 0xD9}, false},
        {"jpeg cut in its frame", Bytes(head.begin(), head.begin() + 36), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("bad"), c.bytes);
        engine::Log::clear();
        engine::Image image;
        // Starting from a good picture makes the checks below prove that a failed load empties the
        // image, not that it was empty all along.
        ASSERT_TRUE(image.initWithImageFile(path("good.png")));
        EXPECT_FALSE(image.initWithImageFile(path("bad")));
        EXPECT_EQ(image.getData(), nullptr);
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getDataLen(), 0u);
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        int w = 0;
        int h = 0;
        EXPECT_EQ(engine::readImageSize(path("bad"), w, h), c.sizeReadable);
        EXPECT_TRUE(engine::Log::contains("image: ")) << "nothing logged";
    }

    engine::Image image;
    int w = 0;
    int h = 0;
    EXPECT_FALSE(image.initWithImageFile(path("missing.png")));
    EXPECT_FALSE(engine::readImageSize(path("missing.png"), w, h));
    EXPECT_TRUE(engine::Log::contains("missing.png"));
}

TEST_F(ImageTest, RefusedInputsAndUnwritablePaths) {
    const Bytes px = testPixels();
    engine::Image image;
    EXPECT_FALSE(image.initWithRawData(nullptr, 4, 4));
    EXPECT_FALSE(image.initWithRawData(px.data(), 0, 4));
    EXPECT_FALSE(image.initWithRawData(px.data(), 4, -1));
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    // The refused calls above left the image without pixels, so there is nothing to save and no
    // file may appear.
    EXPECT_FALSE(image.saveToFile(path("empty.png")));
    EXPECT_FALSE(fs::exists(path("empty.png")));

    ASSERT_TRUE(image.initWithRawData(px.data(), 4, 4));
    // Cleared so that the line found below comes from this save. The missing folder is not created
    // on the way.
    engine::Log::clear();
    EXPECT_FALSE(image.saveToFile(path("no-such-folder/x.png")));
    EXPECT_TRUE(engine::Log::contains("no-such-folder/x.png"));
}

}  // namespace
