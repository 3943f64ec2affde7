/*
 * Paints a node tree into a plain RGBA byte buffer on the CPU and hands the result out as an image
 * or a file. draw() walks the tree, multiplying transforms on the way down, and for each sprite
 * visits the target pixels it may cover, looks up the matching image pixel and blends it in.
 * Decoded images are shared within one draw() call and dropped after it. Drawing is accepted only
 * between begin() and end(), while saving and copying read the buffer at any time.
 */
#include "engine/render_texture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/threading.h"

namespace engine {

namespace {

using ImageCache = std::map<std::string, std::unique_ptr<Image>>;

// One decode per file and draw call; null when the file cannot be decoded.
const Image* imageFor(const std::string& fullPath, ImageCache& cache) {
    // A failed decode is stored as null too, so a broken file used by many sprites is tried once
    // per draw and not once per sprite.
    auto it = cache.find(fullPath);
    if (it != cache.end()) return it->second.get();
    auto image = std::make_unique<Image>();
    if (!image->initWithImageFile(fullPath)) image.reset();
    return (cache[fullPath] = std::move(image)).get();
}

struct Target {
    int width, height;
    std::vector<unsigned char>& pixels;
};

// Source-over with straight (not premultiplied) colours.
void blend(unsigned char* dst, const unsigned char* src, float opacity) {
    // A pixel of 200 at half opacity over an opaque 100 gives sa 0.5, da 1 and oa 1, so the result
    // is 200 * 0.5 + 100 * 0.5 = 150. The early return for sa 0 also keeps oa above zero for the
    // division below.
    float sa = src[3] / 255.0f * opacity;
    if (sa <= 0) return;
    float da = dst[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    for (int c = 0; c < 3; ++c) {
        float v = (src[c] * sa + dst[c] * da * (1 - sa)) / oa;
        dst[c] = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 255.0f)));
    }
    dst[3] = static_cast<unsigned char>(std::lround(oa * 255));
}

// Works backwards from target pixels to image pixels, so a scaled-up or rotated sprite leaves no
// holes. The bounding box only limits the search; each pixel is still tested against the sprite's
// real outline.
void blitSprite(const Sprite* sprite, const Affine& toTarget, Target& target, ImageCache& cache) {
    Texture2D* texture = sprite->getTexture();
    if (!texture || texture->isPlaceholder() || texture->getFullPath().empty()) return;
    Size cs = sprite->getContentSize();
    if (cs.width <= 0 || cs.height <= 0) return;
    // A zero determinant, as from a scale of 0, flattens the sprite to a line or point and has no
    // inverse.
    if (toTarget.a * toTarget.d - toTarget.b * toTarget.c == 0) return;
    const Image* image = imageFor(texture->getFullPath(), cache);
    if (!image) return;
    Rect src = sprite->getTextureRect();
    Affine toLocal = toTarget.inverse();
    Rect box = toTarget.applyRect(Rect(0, 0, cs.width, cs.height));
    // Clipped to the target, so the writes below stay inside the buffer. A sprite wholly outside
    // gives an empty range and the loops do not run.
    int x0 = std::max(0, static_cast<int>(std::floor(box.getMinX())));
    int x1 = std::min(target.width, static_cast<int>(std::ceil(box.getMaxX())));
    int y0 = std::max(0, static_cast<int>(std::floor(box.getMinY())));
    int y1 = std::min(target.height, static_cast<int>(std::ceil(box.getMaxY())));
    float opacity = sprite->getOpacity() / 255.0f;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Sampled at the pixel's centre, hence the half.
            Vec2 local = toLocal.apply(Vec2(x + 0.5f, y + 0.5f));
            if (local.x < 0 || local.y < 0 || local.x >= cs.width || local.y >= cs.height) continue;
            // Local y runs upwards and image rows run downwards, so the unflipped case is the one
            // that inverts y.
            float u = sprite->isFlippedX() ? cs.width - local.x : local.x;
            float v = sprite->isFlippedY() ? local.y : cs.height - local.y;  // from the top
            // Maps content size to texture rectangle: with an origin of 10, a rectangle 20 wide
            // and content 40 wide, u = 30.5 gives 10 + 15.25, so column 25.
            int col = static_cast<int>(std::floor(src.origin.x + u * src.size.width / cs.width));
            int row = static_cast<int>(std::floor(src.origin.y + v * src.size.height / cs.height));
            // Rounding, or a rectangle reaching past the picture, could otherwise index outside
            // the image data.
            col = std::clamp(col, 0, image->getWidth() - 1);
            row = std::clamp(row, 0, image->getHeight() - 1);
            const unsigned char* s =
                image->getData() + (static_cast<size_t>(row) * image->getWidth() + col) * 4;
            // The target's rows run from the top, its y upwards.
            unsigned char* d =
                target.pixels.data() + (static_cast<size_t>(target.height - 1 - y) * target.width + x) * 4;
            blend(d, s, opacity);
        }
}

// Children with a negative z order are painted before the node and the rest after it, with i
// carrying on between the loops. This relies on getChildren() being sorted by z order. An
// invisible node hides its whole subtree.
void drawTree(Node* node, const Affine& parentToTarget, Target& target, ImageCache& cache) {
    if (!node->isVisible()) return;
    Affine toTarget = parentToTarget * node->getNodeToParentTransform();
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        drawTree(kids[i], toTarget, target, cache);
    if (auto* sprite = dynamic_cast<Sprite*>(node)) blitSprite(sprite, toTarget, target, cache);
    for (; i < kids.size(); ++i)
        drawTree(kids[i], toTarget, target, cache);
}

// A name inside the writable folder: relative, without "..", not empty.
bool isSafeRelativeName(const std::string& name) {
    // Checks whole path parts, so "a/../b" is refused while "a..b" passes. A trailing slash would
    // name a folder, not a file.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    for (;;) {
        size_t end = name.find('/', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return createWith<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log("RenderTexture: refused size %d x %d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    // Widened to size_t before multiplying. The largest target, 8192 by 8192, takes 268435456
    // bytes.
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

// Leaves the pixels alone, so several begin/end passes build up one picture until clear() is
// called.
void RenderTexture::begin() {
    drawing_ = true;
}

void RenderTexture::end() {
    drawing_ = false;
}

void RenderTexture::clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
}

void RenderTexture::draw(Node* node) {
    if (!node) return;
    if (!drawing_) {
        log("RenderTexture: draw outside begin/end ignored");
        return;
    }
    // Holds a reference to pixels_, so blending writes straight into this object's buffer.
    Target target{width_, height_, pixels_};
    ImageCache cache;
    drawTree(node, Affine{}, target, cache);
}

RefPtr<Image> RenderTexture::newImage() const {
    RefPtr<Image> image(createWith<Image>());
    image->initWithRawData(pixels_.data(), width_, height_);
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback done) {
    if (!isSafeRelativeName(fileName)) {
        log("RenderTexture: refused file name \"%s\"", fileName.c_str());
        return false;
    }
    auto* files = FileUtils::getInstance();
    std::string base = files->getWritablePath();
    if (base.empty()) {
        log("RenderTexture: no writable folder to save %s in", fileName.c_str());
        return false;
    }
    // Joined without a separator, so the writable path must end in a slash. The folder part is
    // then cut at the last slash, which includes any folders named in fileName.
    std::string fullPath = base + fileName;
    size_t slash = fullPath.rfind('/');
    if (!files->createDirectory(fullPath.substr(0, slash))) return false;
    Image image;
    if (!image.initWithRawData(pixels_.data(), width_, height_) || !image.saveToFile(fullPath, isRGBA)) {
        log("RenderTexture: cannot save %s", fullPath.c_str());
        return false;
    }
    if (done) {
        // The counted pointer keeps this object alive until the callback has run, even if its
        // owner lets go of it before then.
        RefPtr<RenderTexture> self(this);
        runOnEngineThread([self, fullPath, done] { done(self.get(), fullPath); });
    }
    return true;
}

std::string RenderTexture::describe() const {
    return "target=(" + std::to_string(width_) + "," + std::to_string(height_) + ")";
}

}  // namespace engine
