// Textures and the texture cache. A texture knows its file and its size (read from the image
// header); pixels are decoded only when asked for. A missing file is recorded as a missing
// asset and gives a 64 x 64 placeholder, so layout arithmetic stays finite.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

class Image;

// Assets the game asked for and the package does not have, in the order first asked for.
class MissingAssets {
  public:
    static void record(const std::string& path);
    static const std::vector<std::string>& list();
    static void clear();
    // Called the first time a path goes missing (the host prints "missing PATH").
    static void setListener(std::function<void(const std::string&)> fn);
};

class Texture2D : public Ref {
  public:
    static constexpr float kPlaceholderSize = 64;
    // The pixel format new textures would be uploaded in. Nothing is uploaded here, so the choice
    // is only kept; the game asks for the automatic one.
    enum class PixelFormat { Automatic, RGBA8888, RGB888, RGB565, RGBA4444 };
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    Texture2D();
    ~Texture2D() override;
    // Loads the size of the image at `path` (as the game names it); a placeholder when missing.
    static Texture2D* create(const std::string& path);
    bool init(const std::string& path);
    // A texture of a picture decoded in memory (the particles' private image): it keeps the
    // picture, so its pixels can still be read, and never goes into the cache. `name` is what
    // the scene dump shows for it.
    static Texture2D* createWithImage(Image* image, const std::string& name = "");
    bool initWithImage(Image* image, const std::string& name = "");
    const std::string& getPath() const { return path_; }
    const std::string& getFullPath() const { return fullPath_; }
    // The picture behind a texture made from an image; null for one made from a file.
    Image* getImage() const { return image_; }
    Size getContentSize() const { return size_; }
    int getPixelsWide() const { return static_cast<int>(size_.width); }
    int getPixelsHigh() const { return static_cast<int>(size_.height); }
    bool isPlaceholder() const { return placeholder_; }

  private:
    std::string path_, fullPath_;
    Image* image_ = nullptr;  // retained
    Size size_{kPlaceholderSize, kPlaceholderSize};
    bool placeholder_ = true;
};

class TextureCache {
  public:
    TextureCache();
    ~TextureCache();
    // Synchronous: the cached texture or a new one; null only for an empty path. A missing file
    // gives a placeholder that is not kept, so an image written later (a downloaded picture)
    // is found on the next request.
    Texture2D* addImage(const std::string& path);
    // Asynchronous: the completion runs on the engine thread at a later frame, in request order,
    // with the texture, or null when the file is missing or cannot be read.
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> done);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeAllTextures();
    size_t pendingAsync() const { return *pending_; }

  private:
    std::unordered_map<std::string, Texture2D*> textures_;  // retained
    // Shared with the queued completions: a restart drops the cache while loads are still
    // queued, and those must then neither run nor touch the old cache.
    std::shared_ptr<size_t> pending_;
    std::shared_ptr<bool> alive_;
};

TextureCache* newTextureCache();
void deleteTextureCache(TextureCache* c);

}  // namespace engine
