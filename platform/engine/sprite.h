// A picture on screen. Sprites are anchored at their centre, and their content size is the
// pixel size of their image file (or of the part of it they show).
#pragma once

#include <cstdint>
#include <string>

#include "engine/node.h"

namespace engine {

class Texture2D;

class Sprite : public Node {
  public:
    // An empty sprite: no texture, no size.
    static Sprite* create();
    // Never null: a missing file is logged, recorded as a missing asset and shown as a 64 x 64
    // placeholder.
    static Sprite* create(const std::string& file);
    // A sub-rectangle of the image, in its pixels (origin at the top left, as the file stores it).
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    Sprite();
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Replaces the picture; the content size follows the new image.
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // Shows only part of the image; the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    // The file as the game named it; empty for a sprite without a texture.
    std::string getFileName() const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    // Reads one pixel of the image file as R, G, B, A (not premultiplied). The column and the
    // row (counted from the top) are in the file's own pixels. The file is decoded for this
    // call and let go afterwards (a texture made from a picture in memory reads that picture).
    // False when the file cannot be decoded or the pixel lies outside it.
    bool readPixelRGBA(int col, int rowFromTop, uint8_t out[4]) const;

    std::string getTypeName() const override { return "Sprite"; }
    std::string describe() const override;

  private:
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
