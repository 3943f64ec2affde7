/*
 * Makes textures from image headers or in-memory pictures, caches the ones read from files, and
 * keeps a list of requested paths that could not be used. Loading a file texture succeeds even
 * when the file is unusable: the placeholder flag carries the outcome, and the cache reads it to
 * decide what to keep and what to deliver. Asynchronous requests wait in the engine thread's queue
 * and then go through the same addImage as direct ones.
 */
#include "engine/texture.h"

#include <algorithm>
#include <unordered_set>

#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/threading.h"

namespace engine {
namespace {
// A static inside a function is built on first use, so recording works whatever order global
// objects are initialised in.
std::vector<std::string>& missing() {
    static std::vector<std::string> m;
    return m;
}
// The same paths, to tell a new one in one look-up: a big island asks for hundreds of pictures and
// skeletons per start, and a walk of the list per ask grew with its square.
std::unordered_set<std::string>& missingSet() {
    static std::unordered_set<std::string> m;
    return m;
}
std::function<void(const std::string&)>& missingListener() {
    static std::function<void(const std::string&)> f;
    return f;
}
}  // namespace

void MissingAssets::record(const std::string& path) {
    // insert reports false for a known path, so each path is listed, logged and announced once
    // until clear is called.
    if (!missingSet().insert(path).second) return;
    missing().push_back(path);
    log("missing asset: %s", path.c_str());
    if (missingListener()) missingListener()(path);
}
const std::vector<std::string>& MissingAssets::list() {
    return missing();
}
// Both containers must be emptied together: a path left in the set would never be recorded again.
// The listener stays installed.
void MissingAssets::clear() {
    missing().clear();
    missingSet().clear();
}
void MissingAssets::setListener(std::function<void(const std::string&)> fn) {
    missingListener() = std::move(fn);
}

namespace {
Texture2D::PixelFormat gDefaultFormat = Texture2D::PixelFormat::Automatic;
}  // namespace

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    gDefaultFormat = format;
}
Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() {
    return gDefaultFormat;
}

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    if (image_) image_->release();
}

Texture2D* Texture2D::createWithImage(Image* image, const std::string& name) {
    auto* t = new Texture2D();
    if (!t->initWithImage(image, name)) {
        delete t;
        return nullptr;
    }
    // The texture goes to the autorelease pool, so a caller that keeps it must retain it.
    t->autorelease();
    return t;
}

bool Texture2D::initWithImage(Image* image, const std::string& name) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        log("texture: no picture to make a texture of");
        return false;
    }
    // Retaining before releasing matters when the same image is passed again: the reverse order
    // could free it in between.
    image->retain();
    if (image_) image_->release();
    image_ = image;
    path_ = name;
    fullPath_.clear();
    size_ = Size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    placeholder_ = false;
    return true;
}

Texture2D* Texture2D::create(const std::string& path) {
    return createWith<Texture2D>(path);
}

// Returns true even on failure; the texture then keeps its default 64 x 64 size and placeholder
// flag. A readable 200 x 100 image sets both. A file that exists but has no usable size is logged,
// and is also recorded as missing.
bool Texture2D::init(const std::string& path) {
    path_ = path;
    fullPath_ = FileUtils::getInstance()->fullPathForFilename(path);
    int w = 0, h = 0;
    if (!fullPath_.empty() && readImageSize(fullPath_, w, h) && w > 0 && h > 0) {
        size_ = Size(static_cast<float>(w), static_cast<float>(h));
        placeholder_ = false;
    } else {
        if (!fullPath_.empty()) log("texture: cannot read the image size of %s", fullPath_.c_str());
        MissingAssets::record(path);
    }
    return true;
}

TextureCache::TextureCache() : pending_(std::make_shared<size_t>(0)), alive_(std::make_shared<bool>(true)) {}

TextureCache::~TextureCache() {
    *alive_ = false;
    removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    // The key is the path as requested, not the resolved one, so two names for one file give two
    // textures.
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    auto* t = Texture2D::create(path);
    if (!t) return nullptr;
    // The cache takes no reference to a placeholder, so a caller that needs it for longer must
    // retain it.
    if (t->isPlaceholder()) return t;
    t->retain();
    textures_[path] = t;
    return t;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> done) {
    ++*pending_;
    // The load itself happens when the completion runs: reading a header is quick, and doing
    // it on the engine thread keeps the cache single-threaded. Every request, found or not,
    // answers through the same queue, so completions keep the order of the requests.
    runOnEngineThread([this, path, done = std::move(done), pending = pending_, alive = alive_] {
        // Must come before any use of `this`, which may be gone. When the cache has died, `done`
        // is never called.
        if (!*alive) return;
        --*pending;
        Texture2D* t = nullptr;
        if (path.empty()) {
            log("texture cache: empty file name");
        } else if (!FileUtils::getInstance()->isFileExist(path)) {
            log("texture cache: no such file %s", path.c_str());
            MissingAssets::record(path);
        } else {
            t = addImage(path);
            // The file exists here, so a placeholder means its header could not be read; the
            // caller gets null, as for a missing file.
            if (t && t->isPlaceholder()) t = nullptr;
        }
        // The pending count is already lowered, so `done` does not see its own request in
        // pendingAsync.
        if (done) done(t);
    });
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

// Gives up only the cache's references. Textures retained elsewhere live on, and the next addImage
// for their path makes a separate object.
void TextureCache::removeAllTextures() {
    for (auto& [k, t] : textures_)
        t->release();
    textures_.clear();
}

TextureCache* newTextureCache() {
    return new TextureCache();
}
void deleteTextureCache(TextureCache* c) {
    delete c;
}

}  // namespace engine
