#include "render/snapshot.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "render/text_raster.h"
#include "skeleton/skeleton.h"

namespace render {
namespace {

using engine::Affine;
using engine::Color3B;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr float kPi = 3.14159265358979f;

int div255(int v) {
    return (v + 127) / 255;
}

// A pixel's first `n` bytes, byte by byte: a few bytes are not worth a call to memmove, which
// std::copy_n may make of them, once a pixel.
template <int n>
inline void copyBytes(const unsigned char* from, unsigned char* to) {
    for (int i = 0; i < n; ++i)
        to[i] = from[i];
}

float determinant(const Affine& t) {
    return t.a * t.d - t.b * t.c;
}

// Pixels per point along the node's axes, on average.
float scaleOf(const Affine& t) {
    return std::sqrt(std::fabs(determinant(t)));
}

// Straight RGBA8888, rows from the top.
struct Pixels {
    const unsigned char* data = nullptr;
    int width = 0, height = 0;
};

// What one node is drawn with: its cascaded colour and opacity.
struct Look {
    Color3B tint;
    int opacity = 255;
};

Look lookOf(const Node* n) {
    return {n->getDisplayedColor(), n->getDisplayedOpacity()};
}

// A straight texel, tinted and faded, as a premultiplied colour.
inline void shadeTexel(const unsigned char* texel, const Look& look, unsigned char out[4]) {
    // Most pictures are opaque, untinted and unfaded: the texel as it is.
    if (texel[3] == 255 && look.opacity == 255 && look.tint.r == 255 && look.tint.g == 255 &&
        look.tint.b == 255) {
        copyBytes<4>(texel, out);
        return;
    }
    int a = div255(texel[3] * look.opacity);
    out[0] = static_cast<unsigned char>(div255(div255(texel[0] * look.tint.r) * a));
    out[1] = static_cast<unsigned char>(div255(div255(texel[1] * look.tint.g) * a));
    out[2] = static_cast<unsigned char>(div255(div255(texel[2] * look.tint.b) * a));
    out[3] = static_cast<unsigned char>(a);
}

// The square a missing picture shows: magenta, cross-hatched every 8 texels, in a dark frame.
void placeholderTexel(float u, float v, const Size& size, unsigned char out[4]) {
    auto band = [](float t) { return std::fmod(std::fmod(t, 8.0f) + 8.0f, 8.0f) < 2.0f; };
    bool frame = u < 2 || v < 2 || u >= size.width - 2 || v >= size.height - 2;
    bool dark = frame || band(u + v) || band(u - v);
    out[0] = dark ? 40 : 255;
    out[1] = dark ? 0 : 0;
    out[2] = dark ? 40 : 255;
    out[3] = 255;
}

// A picture file decoded, kept for the snapshots after this one: a run that takes many of them
// decodes each file once. A file that changed since (its size or its time) is decoded again.
const engine::Image* decodedFile(const std::string& path) {
    struct Decoded {
        std::unique_ptr<engine::Image> image;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
    };
    static std::map<std::string, Decoded> files;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    const auto time = ec ? std::filesystem::file_time_type() : std::filesystem::last_write_time(path, ec);
    Decoded& slot = files[path];
    if (!slot.image || slot.size != size || slot.time != time) {
        slot.image = std::make_unique<engine::Image>();
        slot.image->initWithImageFile(path);
        slot.size = size;
        slot.time = time;
    }
    return slot.image.get();
}

// A PNG of the picture (its rows in `rows`), compressed for speed: a snapshot is written in
// a few milliseconds, and the same picture always gives the same bytes. libpng leaves through
// longjmp on an error, so this frame holds nothing with a destructor.
bool encodeFast(const Picture& picture, std::vector<png_bytep>& rows, std::vector<unsigned char>& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        [](png_structp) {});
    // Every pixel of a screen is opaque: the file is RGB, and the alpha byte of each pixel is
    // left out as it is written, a quarter less to filter, check and pack.
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Screens are mostly flat areas: the row above predicts them well, and runs of one byte
    // (what is left after that prediction) pack them nearly as tight as a full search does.
    png_set_filter(png, 0, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct Clip {
    Affine screenToLocal;
    Rect rect;
    bool inverted;
};

class Canvas {
  public:
    // Black and opaque, in the picture's own layout, so that the picture is the canvas itself.
    Canvas(int width, int height) : width_(width), height_(height), rgba_(size_t(width) * height * 4, 0) {
        for (size_t i = 3; i < rgba_.size(); i += 4)
            rgba_[i] = 255;
    }

    void pushClip(const Affine& localToScreen, const Rect& rect, bool inverted) {
        clips_.push_back({localToScreen.inverse(), rect, inverted});
    }
    void popClip() { clips_.pop_back(); }

    // Covers `local` (in the node's space) mapped by `toScreen`; `shade(localPoint, rgba)` gives
    // the premultiplied colour at the centre of each pixel, or false for none.
    template <class Shade>
    void paint(const Affine& toScreen, const Rect& local, Shade&& shade) {
        if (local.size.width <= 0 || local.size.height <= 0 || determinant(toScreen) == 0) return;
        const Affine toLocal = toScreen.inverse();
        const Rect box = toScreen.applyRect(local);
        const int x0 = toPixel(std::floor(box.getMinX()), width_);
        const int x1 = toPixel(std::ceil(box.getMaxX()), width_);
        const int y0 = toPixel(std::floor(box.getMinY()), height_);
        const int y1 = toPixel(std::ceil(box.getMaxY()), height_);
        unsigned char src[4];
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Vec2 screen(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const Vec2 p = toLocal.apply(screen);
                if (!inside(local, p) || !visible(screen)) continue;
                if (!shade(p, src) || src[3] == 0) continue;
                blend(x, y, src);
            }
    }

    // As paint, for a node drawn without rotation or shear under clips of the same kind, where
    // the local x of a pixel follows from its column alone and the local y from its row: both
    // are worked out once a column and once a row (with the same arithmetic as paint, so the
    // same pixels are covered). `shadeRow(row, columns, count, pixels)` then draws one row: its
    // index into `ys`, the picture columns of the covered pixels (in the order of `xs`) and the
    // row's first pixel, each blended with blendInto. False, with nothing drawn, where that does
    // not hold; paint then draws it.
    template <class Prepare, class ShadeRow>
    bool paintGrid(const Affine& toScreen, const Rect& local, std::vector<float>& xs, std::vector<float>& ys,
                   Prepare&& prepare, ShadeRow&& shadeRow) {
        if (local.size.width <= 0 || local.size.height <= 0 || determinant(toScreen) == 0) return true;
        const Affine toLocal = toScreen.inverse();
        if (toLocal.b != 0 || toLocal.c != 0) return false;
        for (const Clip& c : clips_)
            if (c.inverted || c.screenToLocal.b != 0 || c.screenToLocal.c != 0) return false;
        const Rect box = toScreen.applyRect(local);
        const int x0 = toPixel(std::floor(box.getMinX()), width_);
        const int x1 = toPixel(std::ceil(box.getMaxX()), width_);
        const int y0 = toPixel(std::floor(box.getMinY()), height_);
        const int y1 = toPixel(std::ceil(box.getMaxY()), height_);
        if (x0 >= x1 || y0 >= y1) return true;
        auto covered = [&](const Vec2& screen, bool alongX) {
            const Vec2 p = toLocal.apply(screen);
            if (alongX ? !(p.x >= local.getMinX() && p.x < local.getMaxX())
                       : !(p.y >= local.getMinY() && p.y < local.getMaxY()))
                return false;
            for (const Clip& c : clips_) {
                const Vec2 q = c.screenToLocal.apply(screen);
                if (alongX ? !(q.x >= c.rect.getMinX() && q.x < c.rect.getMaxX())
                           : !(q.y >= c.rect.getMinY() && q.y < c.rect.getMaxY()))
                    return false;
            }
            return true;
        };
        const float rowMid = static_cast<float>(y0) + 0.5f, columnMid = static_cast<float>(x0) + 0.5f;
        std::vector<int>& columns = columns_;
        std::vector<int>& rows = rows_;
        columns.clear();
        rows.clear();
        xs.clear();
        ys.clear();
        for (int x = x0; x < x1; ++x) {
            const Vec2 screen(static_cast<float>(x) + 0.5f, rowMid);
            if (!covered(screen, true)) continue;
            columns.push_back(x);
            xs.push_back(toLocal.apply(screen).x);
        }
        for (int y = y0; y < y1; ++y) {
            const Vec2 screen(columnMid, static_cast<float>(y) + 0.5f);
            if (!covered(screen, false)) continue;
            rows.push_back(y);
            ys.push_back(toLocal.apply(screen).y);
        }
        prepare();
        for (size_t r = 0; r < rows.size(); ++r)
            shadeRow(r, columns.data(), columns.size(), &rgba_[size_t(height_ - 1 - rows[r]) * width_ * 4]);
        return true;
    }

    // A premultiplied colour over one pixel of the picture, as blend puts it.
    static void blendInto(unsigned char* d, const unsigned char src[4]) {
        if (src[3] == 0) return;
        if (src[3] == 255) {
            copyBytes<3>(src, d);
            return;
        }
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<unsigned char>(std::min(255, src[c] + div255(d[c] * (255 - src[3]))));
    }

    // The finished picture; the canvas is empty after it.
    Picture take() {
        Picture p;
        p.width = width_;
        p.height = height_;
        p.rgba = std::move(rgba_);
        return p;
    }

  private:
    // A coordinate clamped to the picture before it becomes a whole number: a node placed at
    // an absurd or undefined position draws nothing instead of overflowing.
    static int toPixel(float v, int limit) {
        if (!(v > 0)) return 0;
        return v >= static_cast<float>(limit) ? limit : static_cast<int>(v);
    }
    // Half-open, so two rectangles that share an edge never both cover a pixel.
    static bool inside(const Rect& r, const Vec2& p) {
        return p.x >= r.getMinX() && p.x < r.getMaxX() && p.y >= r.getMinY() && p.y < r.getMaxY();
    }
    void blend(int x, int y, const unsigned char src[4]) {
        blendInto(&rgba_[(size_t(height_ - 1 - y) * width_ + x) * 4], src);
    }
    bool visible(const Vec2& screen) const {
        for (const Clip& c : clips_)
            if (inside(c.rect, c.screenToLocal.apply(screen)) == c.inverted) return false;
        return true;
    }

    int width_, height_;
    std::vector<unsigned char> rgba_;
    std::vector<Clip> clips_;
    std::vector<int> columns_, rows_;  // paintGrid's, kept for the next node
};

class Painter {
  public:
    Painter(int width, int height) : canvas_(width, height) {}

    void visit(Node* node, const Affine& parentToScreen) {
        if (!node->isVisible()) return;
        const Affine toScreen = parentToScreen * node->getNodeToParentTransform();
        // A node squashed flat shows nothing, and neither do its children.
        if (determinant(toScreen) == 0) return;
        bool clipped = false;
        if (auto* clip = dynamic_cast<engine::ClippingNode*>(node); clip && clip->isClippingEnabled()) {
            canvas_.pushClip(toScreen, clip->getClippingRegion(), clip->isInverted());
            clipped = true;
        } else if (auto* view = dynamic_cast<engine::ScrollView*>(node); view && view->isClippingToBounds()) {
            Size s = view->getViewSize();
            canvas_.pushClip(toScreen, Rect(0, 0, s.width, s.height), false);
            clipped = true;
        }
        const auto& kids = node->getChildren();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
            visit(kids[i], toScreen);
        drawSelf(node, toScreen);
        for (; i < kids.size(); ++i)
            visit(kids[i], toScreen);
        if (clipped) canvas_.popClip();
    }

    Picture picture() { return canvas_.take(); }

  private:
    void drawSelf(Node* node, const Affine& toScreen) {
        if (auto* s = dynamic_cast<engine::Sprite*>(node))
            return drawSprite(s, s, toScreen, lookOf(s), nullptr);
        if (auto* p = dynamic_cast<engine::ProgressTimer*>(node)) return drawProgress(p, toScreen);
        if (auto* l = dynamic_cast<engine::Label*>(node)) return drawLabel(l, toScreen);
        if (auto* c = dynamic_cast<engine::LayerColor*>(node)) return drawLayer(c, toScreen);
        if (auto* k = dynamic_cast<skeleton::SkeletonAnimation*>(node)) return drawSkeleton(k, toScreen);
        if (auto* e = dynamic_cast<engine::ParticleSystemQuad*>(node)) return drawEmitter(e, toScreen);
        if (auto* t = dynamic_cast<engine::RenderTexture*>(node)) return drawTarget(t, toScreen);
    }

    // The sprite's picture over `area`'s content rectangle (the sprite itself, or the progress
    // timer that shows it); `keep(u, v)` (0..1 across the area, v up) limits what shows.
    template <class Keep>
    void drawSprite(const engine::Sprite* sprite, const Node* area, const Affine& toScreen, const Look& look,
                    Keep&& keep) {
        const engine::Texture2D* texture = sprite->getTexture();
        const Size cs = area->getContentSize();
        if (!texture || cs.width <= 0 || cs.height <= 0) return;
        const Pixels pixels = pixelsOf(texture);
        const Rect src = sprite->getTextureRect();
        const bool flipX = sprite->isFlippedX(), flipY = sprite->isFlippedY();
        if constexpr (std::is_same_v<std::decay_t<Keep>, std::nullptr_t>) {
            // The texel column of a pixel follows from its column, its row from its row: each is
            // worked out once, as the general path below would.
            if (pixels.data && canvas_.paintGrid(
                                   toScreen, Rect(0, 0, cs.width, cs.height), xs_, ys_,
                                   [&] { texelColumns(cs, src, flipX, flipY, pixels); },
                                   [&](size_t row, const int* columns, size_t count, unsigned char* line) {
                                       const unsigned char* texels =
                                           pixels.data + size_t(texelRows_[row]) * pixels.width * 4;
                                       const bool plain = look.opacity == 255 && look.tint.r == 255 &&
                                                          look.tint.g == 255 && look.tint.b == 255;
                                       // Held here, as the writes below could otherwise reach them.
                                       const int* texelColumns = texelColumns_.data();
                                       const Look shown = look;
                                       unsigned char out[4];
                                       for (size_t k = 0; k < count; ++k) {
                                           const unsigned char* texel = texels + size_t(texelColumns[k]) * 4;
                                           unsigned char* d = line + size_t(columns[k]) * 4;
                                           // An opaque texel of a plain picture is the pixel, as shadeTexel
                                           // and blendInto would make it.
                                           if (texel[3] == 0)
                                               continue;  // shades to nothing, whatever the look
                                           if (plain && texel[3] == 255) {
                                               copyBytes<3>(texel, d);
                                               continue;
                                           }
                                           shadeTexel(texel, shown, out);
                                           Canvas::blendInto(d, out);
                                       }
                                   }))
                return;
        }
        canvas_.paint(toScreen, Rect(0, 0, cs.width, cs.height), [&](const Vec2& p, unsigned char out[4]) {
            float u = p.x / cs.width, v = p.y / cs.height;
            if constexpr (!std::is_same_v<std::decay_t<Keep>, std::nullptr_t>)
                if (!keep(u, v)) return false;
            if (flipX) u = 1 - u;
            if (!flipY) v = 1 - v;  // the picture's rows run from the top
            const float tu = src.origin.x + u * src.size.width, tv = src.origin.y + v * src.size.height;
            if (!pixels.data) {
                unsigned char texel[4];
                placeholderTexel(tu, tv, src.size, texel);
                shadeTexel(texel, Look{Color3B::WHITE, look.opacity}, out);
                return true;
            }
            const int col = std::clamp(static_cast<int>(std::floor(tu)), 0, pixels.width - 1);
            const int row = std::clamp(static_cast<int>(std::floor(tv)), 0, pixels.height - 1);
            shadeTexel(pixels.data + (size_t(row) * pixels.width + col) * 4, look, out);
            return true;
        });
    }

    // The texel columns and rows of the local coordinates paintGrid worked out (xs_, ys_), with
    // the same arithmetic as drawSprite's general path.
    void texelColumns(const Size& cs, const Rect& src, bool flipX, bool flipY, const Pixels& pixels) {
        texelColumns_.resize(xs_.size());
        texelRows_.resize(ys_.size());
        for (size_t i = 0; i < xs_.size(); ++i) {
            float u = xs_[i] / cs.width;
            if (flipX) u = 1 - u;
            const float tu = src.origin.x + u * src.size.width;
            texelColumns_[i] = std::clamp(static_cast<int>(std::floor(tu)), 0, pixels.width - 1);
        }
        for (size_t i = 0; i < ys_.size(); ++i) {
            float v = ys_[i] / cs.height;
            if (!flipY) v = 1 - v;
            const float tv = src.origin.y + v * src.size.height;
            texelRows_[i] = std::clamp(static_cast<int>(std::floor(tv)), 0, pixels.height - 1);
        }
    }

    // A texture's pixels; none for a placeholder or a file that does not decode, which then
    // shows the missing-picture square.
    Pixels pixelsOf(const engine::Texture2D* texture) {
        const engine::Image* image = texture->getImage();
        if (!image && !texture->isPlaceholder() && !texture->getFullPath().empty()) {
            const std::string& path = texture->getFullPath();
            image = decodedFile(path);
            if (!image->getData() && said_.insert(path).second)
                engine::log("snapshot: %s does not decode; drawn as a missing picture", path.c_str());
        }
        if (!image || !image->getData()) return {};
        return {image->getData(), image->getWidth(), image->getHeight()};
    }

    void drawProgress(const engine::ProgressTimer* timer, const Affine& toScreen) {
        const engine::Sprite* sprite = timer->getSprite();
        if (!sprite) return;
        Look look = lookOf(timer);
        const Color3B own = sprite->getColor();
        look.tint = Color3B(static_cast<uint8_t>(div255(look.tint.r * own.r)),
                            static_cast<uint8_t>(div255(look.tint.g * own.g)),
                            static_cast<uint8_t>(div255(look.tint.b * own.b)));
        look.opacity = div255(look.opacity * sprite->getOpacity());
        const float p = timer->getPercentage() / 100;
        const Vec2 mid = timer->getMidpoint();
        if (timer->getType() == engine::ProgressTimer::Type::Bar) {
            // Along each axis the shown part grows from the midpoint by the change rate; an
            // axis with rate 0 always shows whole.
            auto extent = [p](float m, float rate, float& lo, float& hi) {
                float shown = std::clamp(rate, 0.0f, 1.0f) * p + (1 - std::clamp(rate, 0.0f, 1.0f));
                lo = std::clamp(m, 0.0f, 1.0f) * (1 - shown);
                hi = lo + shown;
            };
            float x0, x1, y0, y1;
            extent(mid.x, timer->getBarChangeRate().x, x0, x1);
            extent(mid.y, timer->getBarChangeRate().y, y0, y1);
            drawSprite(sprite, timer, toScreen, look,
                       [=](float u, float v) { return u >= x0 && u < x1 && v >= y0 && v < y1; });
            return;
        }
        // Radial: a sweep clockwise from twelve o'clock around the midpoint (anticlockwise reversed).
        const Size cs = timer->getContentSize();
        const bool reverse = timer->isReverseDirection();
        drawSprite(sprite, timer, toScreen, look, [=](float u, float v) {
            float dx = (u - mid.x) * cs.width, dy = (v - mid.y) * cs.height;
            float angle = std::atan2(reverse ? -dx : dx, dy);  // 0 straight up, clockwise positive
            if (angle < 0) angle += 2 * kPi;
            return angle < p * 2 * kPi;
        });
    }

    void drawLayer(const engine::LayerColor* layer, const Affine& toScreen) {
        const Look look = lookOf(layer);
        const unsigned char texel[4] = {look.tint.r, look.tint.g, look.tint.b, 255};
        unsigned char colour[4];
        shadeTexel(texel, Look{Color3B::WHITE, look.opacity}, colour);
        const Size cs = layer->getContentSize();
        auto fill = [&](unsigned char out[4]) {
            std::copy_n(colour, 4, out);
            return true;
        };
        // A translucent layer (the dimming behind a panel) lays one colour over the whole window:
        // what each channel value becomes under it is worked out once, as blendInto works it.
        unsigned char over[3][256];
        const bool translucent = colour[3] != 0 && colour[3] != 255;
        if (translucent)
            for (int c = 0; c < 3; ++c)
                for (int d = 0; d < 256; ++d)
                    over[c][d] =
                        static_cast<unsigned char>(std::min(255, colour[c] + div255(d * (255 - colour[3]))));
        if (canvas_.paintGrid(
                toScreen, Rect(0, 0, cs.width, cs.height), xs_, ys_, [] {},
                [&](size_t, const int* columns, size_t count, unsigned char* line) {
                    if (!translucent) {
                        for (size_t k = 0; k < count; ++k)
                            Canvas::blendInto(line + size_t(columns[k]) * 4, colour);
                        return;
                    }
                    for (size_t k = 0; k < count; ++k) {
                        unsigned char* d = line + size_t(columns[k]) * 4;
                        d[0] = over[0][d[0]];
                        d[1] = over[1][d[1]];
                        d[2] = over[2][d[2]];
                    }
                }))
            return;
        canvas_.paint(toScreen, Rect(0, 0, cs.width, cs.height),
                      [&](const Vec2&, unsigned char out[4]) { return fill(out); });
    }

    // A premultiplied bitmap over its local rectangle, tinted and faded.
    void drawBitmap(const TextBitmap& b, float scale, const Affine& toScreen, const Look& look) {
        if (b.width == 0) return;
        auto texelColumn = [&](float x) {
            return std::clamp(static_cast<int>(std::floor((x - b.local.origin.x) * scale)), 0, b.width - 1);
        };
        auto texelRow = [&](float y) {
            return std::clamp(static_cast<int>(std::floor((b.local.getMaxY() - y) * scale)), 0, b.height - 1);
        };
        auto shade = [&](const unsigned char* t, unsigned char out[4]) {
            out[0] = static_cast<unsigned char>(div255(div255(t[0] * look.tint.r) * look.opacity));
            out[1] = static_cast<unsigned char>(div255(div255(t[1] * look.tint.g) * look.opacity));
            out[2] = static_cast<unsigned char>(div255(div255(t[2] * look.tint.b) * look.opacity));
            out[3] = static_cast<unsigned char>(div255(t[3] * look.opacity));
        };
        // Unrotated text (nearly all of it) finds its bitmap's columns and rows once each.
        if (canvas_.paintGrid(
                toScreen, b.local, xs_, ys_,
                [&] {
                    texelColumns_.resize(xs_.size());
                    texelRows_.resize(ys_.size());
                    for (size_t i = 0; i < xs_.size(); ++i)
                        texelColumns_[i] = texelColumn(xs_[i]);
                    for (size_t i = 0; i < ys_.size(); ++i)
                        texelRows_[i] = texelRow(ys_[i]);
                },
                [&](size_t row, const int* columns, size_t count, unsigned char* line) {
                    const unsigned char* texels = &b.rgba[size_t(texelRows_[row]) * b.width * 4];
                    const int* texelColumns = texelColumns_.data();  // held, as in drawSprite
                    unsigned char out[4];
                    for (size_t k = 0; k < count; ++k) {
                        const unsigned char* t = texels + size_t(texelColumns[k]) * 4;
                        if (t[3] == 0) continue;
                        shade(t, out);
                        Canvas::blendInto(line + size_t(columns[k]) * 4, out);
                    }
                }))
            return;
        canvas_.paint(toScreen, b.local, [&](const Vec2& p, unsigned char out[4]) {
            const unsigned char* t = &b.rgba[(size_t(texelRow(p.y)) * b.width + texelColumn(p.x)) * 4];
            if (t[3] == 0) return false;
            shade(t, out);
            return true;
        });
    }

    void drawLabel(const engine::Label* label, const Affine& toScreen) {
        TextBlock block;
        block.lines = label->getLines();
        block.fontSize = label->getTTFConfig().fontSize;
        block.bold = label->isBold();
        block.advance = label->getCharacterAdvance();
        block.lineHeight = label->getLineHeight();
        block.box = label->getContentSize();
        block.hAlign = label->getHorizontalAlignment();
        block.vAlign = label->getVerticalAlignment();
        block.fill = label->getTextColor();
        block.outline = label->getOutlineSize();
        block.outlineColor = label->getOutlineColor();
        block.shadow = label->isShadowEnabled();
        block.shadowColor = label->getShadowColor();
        block.shadowOffset = label->getShadowOffset();
        block.shadowBlur = label->getShadowBlurRadius();
        const float scale = scaleOf(toScreen);
        drawBitmap(text_.render(block, scale), scale, toScreen, lookOf(label));
    }

    void drawSkeleton(skeleton::SkeletonAnimation* actor, const Affine& toScreen) {
        const Rect box = actor->getSkeletonBounds();
        if (box.size.width <= 0 || box.size.height <= 0) return;
        const float edge = 2 / scaleOf(toScreen);  // two pixels wide whatever the scale
        const Rect inner(box.origin.x + edge, box.origin.y + edge, box.size.width - 2 * edge,
                         box.size.height - 2 * edge);
        const int opacity = actor->getDisplayedOpacity();
        canvas_.paint(toScreen, box, [&](const Vec2& p, unsigned char out[4]) {
            if (inner.size.width > 0 && inner.size.height > 0 && inner.containsPoint(p)) return false;
            const unsigned char cyan[4] = {0, 230, 255, 255};
            shadeTexel(cyan, Look{Color3B::WHITE, opacity}, out);
            return true;
        });
        const skeleton::TrackEntry* entry = actor->getCurrent(0);
        if (!entry || entry->getAnimationName().empty()) return;
        TextBlock block;
        block.lines = {entry->getAnimationName()};
        block.fontSize = 16;
        block.advance = 8;
        block.lineHeight = 19.2f;
        block.box = box.size;
        block.hAlign = engine::TextHAlignment::Center;
        block.vAlign = engine::TextVAlignment::Center;
        block.outline = 1;
        Affine atBox = toScreen * Affine{1, 0, 0, 1, box.origin.x, box.origin.y};
        const float scale = scaleOf(atBox);
        drawBitmap(text_.render(block, scale), scale, atBox, Look{Color3B::WHITE, opacity});
    }

    void drawEmitter(const engine::ParticleSystemQuad* emitter, const Affine& toScreen) {
        const Vec2 at = toScreen.apply(emitter->getAnchorPointInPoints());
        const Affine marker{1, 0, 0, 1, std::floor(at.x) + 0.5f, std::floor(at.y) + 0.5f};
        canvas_.paint(marker, Rect(-7, -7, 14, 14), [](const Vec2& p, unsigned char out[4]) {
            const float d = std::fabs(p.x) + std::fabs(p.y);
            if (d > 7) return false;
            const bool rim = d > 5;
            out[0] = rim ? 0 : 255;
            out[1] = rim ? 0 : 210;
            out[2] = 0;
            out[3] = 255;
            return true;
        });
    }

    void drawTarget(const engine::RenderTexture* target, const Affine& toScreen) {
        const Pixels pixels{target->getPixels().data(), target->getPixelsWide(), target->getPixelsHigh()};
        const Look look = lookOf(target);
        const Size cs = target->getContentSize();
        if (!pixels.data || cs.width <= 0 || cs.height <= 0) return;
        canvas_.paint(toScreen, Rect(0, 0, cs.width, cs.height), [&](const Vec2& p, unsigned char out[4]) {
            const int col =
                std::clamp(static_cast<int>(std::floor(p.x / cs.width * pixels.width)), 0, pixels.width - 1);
            const int row = std::clamp(static_cast<int>(std::floor((1 - p.y / cs.height) * pixels.height)), 0,
                                       pixels.height - 1);
            shadeTexel(pixels.data + (size_t(row) * pixels.width + col) * 4, look, out);
            return true;
        });
    }

    Canvas canvas_;
    TextRaster text_;
    std::set<std::string> said_;  // the files that did not decode, said once a snapshot
    // A sprite's local coordinates by column and row, and its texel columns and rows.
    std::vector<float> xs_, ys_;
    std::vector<int> texelColumns_, texelRows_;
};

int windowSide(float side) {
    return std::clamp(static_cast<int>(std::lround(side)), 1, engine::RenderTexture::kMaxSide);
}

}  // namespace

bool Picture::pixelAt(int x, int y, unsigned char out[4]) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    std::copy_n(&rgba[(size_t(height - 1 - y) * width + x) * 4], 4, out);
    return true;
}

Picture drawScreen() {
    auto* director = engine::Director::getInstance();
    const Size win = director->getWinSize();
    Painter painter(windowSide(win.width), windowSide(win.height));
    engine::Scene* scene = director->getRunningScene();
    if (scene) painter.visit(scene, Affine{});
    Node* overlay = director->getOverlayLayer();
    if (overlay && (!scene || overlay->getScene() != scene)) {
        Node* parent = overlay->getParent();
        if (!parent || parent->isVisibleInTree())
            painter.visit(overlay, parent ? parent->getNodeToWorldTransform() : Affine{});
    }
    return painter.picture();
}

Picture drawTree(Node* root, int width, int height) {
    Painter painter(std::clamp(width, 1, engine::RenderTexture::kMaxSide),
                    std::clamp(height, 1, engine::RenderTexture::kMaxSide));
    if (root) {
        Node* parent = root->getParent();
        painter.visit(root, parent ? parent->getNodeToWorldTransform() : Affine{});
    }
    return painter.picture();
}

bool savePng(const Picture& picture, const std::string& path) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != size_t(picture.width) * size_t(picture.height) * 4) {
        engine::log("snapshot: no picture to write to %s", path.c_str());
        return false;
    }
    std::vector<png_bytep> rows(size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(picture.rgba.data() + size_t(y) * size_t(picture.width) * 4);
    std::vector<unsigned char> bytes;
    if (!encodeFast(picture, rows, bytes)) {
        engine::log("snapshot: cannot encode %s", path.c_str());
        return false;
    }
    // Beside the target, then renamed over it. A picture to look at is not worth a sync: a
    // crash loses the picture, never a player's data.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            engine::log("snapshot: cannot write %s", path.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        engine::log("snapshot: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace render
