/*
 * Turns laid-out lines of text into a premultiplied RGBA bitmap. The constructor opens FreeType
 * and the two faces; render() places the lines by the block's metric, sizes a bitmap with a margin
 * for effects, and gathers the glyphs into one 8-bit coverage map. The outline is that map
 * widened, the shadow is a blurred copy of the outline or, without one, of the glyphs, and the
 * layers are then coloured and stacked pixel by pixel. render() changes the size and transform of
 * the shared faces, so calls on one raster must not overlap.
 */
#include "render/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/log.h"

#ifndef VELK_FONT_REGULAR
#define VELK_FONT_REGULAR "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef VELK_FONT_BOLD
#define VELK_FONT_BOLD "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace render {

// A null handle means that part did not open; ready(), render() and the destructor test for it.
struct TextRaster::Fonts {
    FT_Library library = nullptr;
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;
};

namespace {

// Code points as the label counts them: a malformed byte is one character (shown as U+FFFD).
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length; a stray continuation byte or one from 0xF8 up gives 0
        // and is refused below.
        size_t len = b < 0x80             ? 1
                     : (b & 0xE0) == 0xC0 ? 2
                     : (b & 0xF0) == 0xE0 ? 3
                     : (b & 0xF8) == 0xF0 ? 4
                                          : 0;
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        // Skipping one byte, not the claimed length, keeps what follows: E2 41 gives U+FFFD and
        // then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shift leaves the payload bits of the lead byte: for C3 A9 the mask is 0x1F, so 3 is
        // kept, and (3 << 6) | 0x29 makes U+00E9.
        uint32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Fixed loading: no hinting of any kind, outlines only, so every machine sets the same shapes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_AUTOHINT | FT_LOAD_NO_BITMAP;

// Divides by 255 to the nearest whole number, for v of 0 or more: 127 gives 0, 128 gives 1, and
// 255 * 255 gives 255.
int div255(int v) {
    return (v + 127) / 255;
}

// Every pixel within `radius` of a covered one takes the strongest coverage around it.
std::vector<unsigned char> dilate(const std::vector<unsigned char>& src, int w, int h, float radius) {
    // Coverage is read from src and written to the copy, so a pixel just widened does not widen
    // its neighbours in turn.
    std::vector<unsigned char> out(src);
    const int r = static_cast<int>(std::ceil(radius));
    if (r <= 0) return out;
    // Offsets within the radius, with a little slack: radius 1 gives a plus of 5 pixels, radius
    // 1.5 a full 3 x 3 square.
    std::vector<std::pair<int, int>> disk;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= radius * radius + 0.25f) disk.emplace_back(dx, dy);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char v = src[size_t(y) * w + x];
            if (!v) continue;
            for (auto [dx, dy] : disk) {
                int xx = x + dx, yy = y + dy;
                if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                unsigned char& o = out[size_t(yy) * w + xx];
                o = std::max(o, v);
            }
        }
    return out;
}

// A box blur along rows, then along columns; integer throughout.
std::vector<unsigned char> blur(const std::vector<unsigned char>& src, int w, int h, int r) {
    if (r <= 0) return src;
    // The divisor stays n at the borders, where pixels outside count as 0. With r = 1 a lone 255
    // becomes 85, 85, 85 along its row, and the column pass then leaves 28 in each of the nine
    // pixels.
    const int n = 2 * r + 1;
    std::vector<unsigned char> tmp(src.size()), out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = -r; k <= r; ++k)
                if (x + k >= 0 && x + k < w) sum += src[size_t(y) * w + x + k];
            tmp[size_t(y) * w + x] = static_cast<unsigned char>((sum + n / 2) / n);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = -r; k <= r; ++k)
                if (y + k >= 0 && y + k < h) sum += tmp[size_t(y + k) * w + x];
            out[size_t(y) * w + x] = static_cast<unsigned char>((sum + n / 2) / n);
        }
    return out;
}

// Premultiplied source-over of one layer of `color` at `coverage`.
void over(unsigned char* out, const engine::Color4B& color, int coverage) {
    int a = div255(coverage * color.a);
    if (a == 0) return;
    const int src[4] = {div255(color.r * a), div255(color.g * a), div255(color.b * a), a};
    // Neither term can push the sum past 255: src[c] is at most a, and the rest at most 255 - a.
    for (int c = 0; c < 4; ++c)
        out[c] = static_cast<unsigned char>(src[c] + div255(out[c] * (255 - a)));
}

}  // namespace

TextRaster::TextRaster() : fonts_(std::make_unique<Fonts>()) {
    if (FT_Init_FreeType(&fonts_->library) != 0) {
        fonts_->library = nullptr;
        engine::log("snapshot: FreeType did not start; labels are left out of the picture");
        return;
    }
    if (FT_New_Face(fonts_->library, VELK_FONT_REGULAR, 0, &fonts_->regular) != 0) {
        fonts_->regular = nullptr;
        engine::log("snapshot: cannot open the font %s; labels are left out of the picture",
                    VELK_FONT_REGULAR);
    }
    if (FT_New_Face(fonts_->library, VELK_FONT_BOLD, 0, &fonts_->bold) != 0) {
        fonts_->bold = nullptr;
        engine::log("snapshot: cannot open the font %s; bold labels use the regular one", VELK_FONT_BOLD);
    }
}

TextRaster::~TextRaster() {
    // Faces go before the library, because FT_Done_FreeType destroys any face still open and would
    // leave these handles dangling.
    if (fonts_->bold) FT_Done_Face(fonts_->bold);
    if (fonts_->regular) FT_Done_Face(fonts_->regular);
    if (fonts_->library) FT_Done_FreeType(fonts_->library);
}

bool TextRaster::ready() const {
    return fonts_->regular != nullptr;
}

TextBitmap TextRaster::render(const TextBlock& block, float scale) {
    TextBitmap bitmap;
    FT_Face face = block.bold && fonts_->bold ? fonts_->bold : fonts_->regular;
    // Written as !(x > 0) so that NaN is refused along with zero and negative values.
    if (!face || block.lines.empty() || !(scale > 0) || !(block.fontSize > 0)) return bitmap;
    const float pixelSize = block.fontSize * scale;
    if (pixelSize < 1 || pixelSize > 2000) return bitmap;
    // FreeType takes the size in 64ths of a point, and at 72 dpi a point is a pixel: font size 12
    // at scale 2 is passed as 1536.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72) != 0)
        return bitmap;

    // Where the lines sit, in the block's points (y up).
    const float em = static_cast<float>(face->units_per_EM);
    const float ascent = block.fontSize * static_cast<float>(face->ascender) / em;
    // The face's descender is negative below the baseline, so the sign is turned to make descent a
    // positive length.
    const float descent = -block.fontSize * static_cast<float>(face->descender) / em;
    const float blockHeight = static_cast<float>(block.lines.size()) * block.lineHeight;
    // Top edge of the first line. For a box 40 high and two lines of 14.4 it is 40 for Top, 34.4
    // for Center and 28.8 for Bottom.
    float top = block.box.height;
    if (block.vAlign == engine::TextVAlignment::Center) top = (block.box.height + blockHeight) / 2;
    if (block.vAlign == engine::TextVAlignment::Bottom) top = blockHeight;
    // The share of spare width that goes to the left of a line; used again below for the glyphs
    // inside their metric width.
    const float alignFactor = block.hAlign == engine::TextHAlignment::Left     ? 0.0f
                              : block.hAlign == engine::TextHAlignment::Center ? 0.5f
                                                                               : 1.0f;
    struct Line {
        std::vector<uint32_t> text;
        float x, baseline, width;
    };
    std::vector<Line> lines;
    // The extent starts as the box and grows with lines that overrun it: a centred line of 60 in a
    // box of 50 runs from -5 to 55.
    float minX = 0, maxX = block.box.width;
    for (size_t i = 0; i < block.lines.size(); ++i) {
        Line line{decodeUtf8(block.lines[i]), 0, 0, 0};
        line.width = static_cast<float>(line.text.size()) * block.advance;
        line.x = (block.box.width - line.width) * alignFactor;
        float lineTop = top - static_cast<float>(i) * block.lineHeight;
        // The line height left over by the font is split evenly above and below: with ascent 11,
        // descent 3 and line height 14.4, the baseline lies 11.2 under the line's top.
        line.baseline = lineTop - (block.lineHeight - (ascent + descent)) / 2 - ascent;
        minX = std::min(minX, line.x);
        maxX = std::max(maxX, line.x + line.width);
        lines.push_back(std::move(line));
    }
    const float shadowReach =
        block.shadow ? std::max(std::fabs(block.shadowOffset.width), std::fabs(block.shadowOffset.height)) +
                           static_cast<float>(block.shadowBlur)
                     : 0;
    // Dilation, blur and the shadow's shift drop what falls outside the bitmap, so their reach is
    // added on every side, with room for glyphs that overhang their line.
    const float margin =
        static_cast<float>(std::max(block.outline, 0)) + shadowReach + block.fontSize * 0.25f + 1;
    const float minY = std::min(0.0f, top - blockHeight), maxY = std::max(block.box.height, top);
    bitmap.local =
        engine::Rect(minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin);
    // Kept in double until the limit is checked, so a huge size cannot overflow the int
    // conversion; 8192 x 8192 is the largest square accepted.
    const double w = std::ceil(bitmap.local.size.width * scale),
                 h = std::ceil(bitmap.local.size.height * scale);
    if (w < 1 || h < 1 || w * h > 64.0 * 1024 * 1024) {
        engine::log("snapshot: a text of %g x %g pixels is too large to draw", w, h);
        return TextBitmap{};
    }
    const int W = static_cast<int>(w), H = static_cast<int>(h);
    std::vector<unsigned char> fill(size_t(W) * H, 0);

    for (const Line& line : lines) {
        if (line.text.empty()) continue;
        // The font's own width, to squeeze a line that would run past its metric width.
        FT_Set_Transform(face, nullptr, nullptr);
        // Sum of the unsqueezed advances in pixels, from 16.16 fixed point; a glyph that fails to
        // load adds nothing.
        double natural = 0;
        for (uint32_t cp : line.text)
            if (FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), kLoadFlags) == 0)
                natural += face->glyph->linearHoriAdvance / 65536.0;
        const double target = line.width * scale;
        // Lines are narrowed but never widened: natural 120 against target 100 gives 0.833,
        // natural 80 gives 1.
        const double squeeze = natural > target && natural > 0 ? target / natural : 1.0;
        FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(squeeze * 65536)), 0, 0, 0x10000};
        FT_Set_Transform(face, &matrix, nullptr);
        // A line narrower than its metric width is aligned within it: target 100, natural 80 and
        // Center start the pen 10 pixels in.
        double pen = (line.x - bitmap.local.origin.x) * scale + (target - natural * squeeze) * alignFactor;
        // Rounded once per line, so its glyphs share one baseline row.
        const long baseRow = std::lround((bitmap.local.getMaxY() - line.baseline) * scale);
        for (uint32_t cp : line.text) {
            if (FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), kLoadFlags | FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& b = g->bitmap;
            // The rounding is done on a copy; the pen keeps its fraction, so errors do not add up
            // along the line.
            const long gx = std::lround(pen) + g->bitmap_left, gy = baseRow - g->bitmap_top;
            if (b.pixel_mode == FT_PIXEL_MODE_GRAY)
                for (unsigned r = 0; r < b.rows; ++r)
                    for (unsigned c = 0; c < b.width; ++c) {
                        long x = gx + long(c), y = gy + long(r);
                        if (x < 0 || y < 0 || x >= W || y >= H) continue;
                        unsigned char v = b.buffer[long(r) * b.pitch + long(c)];
                        unsigned char& o = fill[size_t(y) * W + size_t(x)];
                        // Where neighbouring glyphs overlap the stronger coverage wins; a sum
                        // could wrap past 255.
                        o = std::max(o, v);
                    }
            // The transform does not alter linearHoriAdvance, so the squeeze is applied here by
            // hand.
            pen += g->linearHoriAdvance / 65536.0 * squeeze;
        }
        FT_Set_Transform(face, nullptr, nullptr);
    }

    // An empty map marks an effect as absent in the composing loop.
    std::vector<unsigned char> outline;
    if (block.outline > 0) outline = dilate(fill, W, H, static_cast<float>(block.outline) * scale);
    std::vector<unsigned char> shadow;
    int shadowDx = 0, shadowDy = 0;
    if (block.shadow) {
        shadow = blur(outline.empty() ? fill : outline, W, H,
                      static_cast<int>(std::lround(block.shadowBlur * scale)));
        shadowDx = static_cast<int>(std::lround(block.shadowOffset.width * scale));
        shadowDy = -static_cast<int>(std::lround(block.shadowOffset.height * scale));  // rows run down
    }
    bitmap.width = W;
    bitmap.height = H;
    bitmap.rgba.assign(size_t(W) * H * 4, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned char* out = &bitmap.rgba[(size_t(y) * W + x) * 4];
            if (!shadow.empty()) {
                // Looks back from the target to its source: with a shift of (2, 2), pixel (10, 10)
                // takes the shadow at (8, 8).
                int sx = x - shadowDx, sy = y - shadowDy;
                if (sx >= 0 && sy >= 0 && sx < W && sy < H)
                    over(out, block.shadowColor, shadow[size_t(sy) * W + sx]);
            }
            if (!outline.empty()) over(out, block.outlineColor, outline[size_t(y) * W + x]);
            over(out, block.fill, fill[size_t(y) * W + x]);
        }
    return bitmap;
}

}  // namespace render
