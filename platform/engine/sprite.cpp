#include "engine/sprite.h"

#include "engine/director.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

Sprite* Sprite::create() {
    return createWith<Sprite>();
}

namespace {
// The init calls of a sprite never fail (a missing file gives a placeholder), so every create
// hands out a sprite.
template <class Init>
Sprite* made(Init init) {
    auto* s = new Sprite();
    init(s);
    s->autorelease();
    return s;
}
}  // namespace

Sprite* Sprite::create(const std::string& file) {
    return made([&](Sprite* s) { s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return made([&](Sprite* s) { s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return made([&](Sprite* s) { s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return made([&](Sprite* s) { s->initWithTexture(texture, rect); });
}

Sprite::Sprite() {
    anchor_ = Vec2::ANCHOR_MIDDLE;
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

bool Sprite::init() {
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    if (file.empty()) {
        // Nothing to look up or to record; the placeholder keeps the layout finite.
        log("Sprite: empty file name");
        setContentSize(Size(Texture2D::kPlaceholderSize, Texture2D::kPlaceholderSize));
        return true;
    }
    setTexture(file);
    return true;
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    initWithFile(file);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    if (file.empty()) {
        log("Sprite: empty file name");
        return;
    }
    setTexture(Director::getInstance()->getTextureCache()->addImage(file));
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) return;
    texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    // The game replaces pictures of different sizes (characters, icons, badges) and lays the
    // sprite out again from its content size, so the size follows the new image rather than
    // keeping the old rectangle.
    rect_ = Rect(Vec2::ZERO, texture->getContentSize());
    setContentSize(texture->getContentSize());
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

std::string Sprite::getFileName() const {
    return texture_ ? texture_->getPath() : std::string();
}

bool Sprite::readPixelRGBA(int col, int rowFromTop, uint8_t out[4]) const {
    if (!texture_) return false;
    Image decoded;
    const Image* image = texture_->getImage();
    if (!image) {
        if (texture_->getFullPath().empty() || !decoded.initWithImageFile(texture_->getFullPath()))
            return false;
        image = &decoded;
    }
    return image->getPixel(col, rowFromTop, out);
}

std::string Sprite::describe() const {
    std::string d;
    if (texture_ && !texture_->getPath().empty())
        d = "file=" + texture_->getPath() + (texture_->isPlaceholder() ? " missing" : "");
    if (flippedX_) d += d.empty() ? "flipX" : " flipX";
    if (flippedY_) d += d.empty() ? "flipY" : " flipY";
    return d;
}

}  // namespace engine
