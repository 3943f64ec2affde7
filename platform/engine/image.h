// A decoded picture in memory: RGBA8888, rows from top to bottom, colours not premultiplied
// (a fully transparent pixel keeps its colour, which the game's pixel hit test looks at).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Image : public Ref {
  public:
    Image() = default;
    // For createWith<Image>(): an empty image, filled by one of the init… calls below.
    bool init() { return true; }

    // The format is told by the file's signature, never by its extension. Only PNG decodes;
    // a JPEG is recognised and refused (readImageSize still reads its size).
    bool initWithImageFile(const std::string& fullPath);
    bool initWithImageData(const unsigned char* data, size_t len);
    // A copy of w x h RGBA8888 pixels, rows from top to bottom.
    bool initWithRawData(const unsigned char* rgba, int w, int h);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const unsigned char* getData() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    size_t getDataLen() const { return pixels_.size(); }
    // One pixel as R, G, B, A, the row counted from the top; false outside the picture.
    bool getPixel(int col, int rowFromTop, unsigned char out[4]) const;
    // The alpha of one pixel; 0 outside the picture.
    unsigned char getAlpha(int col, int rowFromTop) const;
    // Whether the source carried transparency (an alpha channel or a transparent colour).
    bool hasAlpha() const { return hasAlpha_; }

    // Always PNG whatever the extension; written to a temporary file and renamed, so a crash
    // never leaves half a picture. Without alpha the file is RGB.
    bool saveToFile(const std::string& path, bool withAlpha = true) const;

  private:
    void clear();

    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    std::vector<unsigned char> pixels_;
};

// The pixel size of a PNG or JPEG file, read from its header alone (told by the signature).
// Sprites take their content size from it without decoding the picture.
bool readImageSize(const std::string& fullPath, int& width, int& height);

}  // namespace engine
