// An off-screen RGBA8888 picture that sprites are drawn into, then saved as a PNG.
//
// Between begin() and end(), draw(node) paints the node and its visible subtree onto the target
// the way the screen would show them: each node's own position, anchor, scale and rotation place
// it, with the target's lower-left corner as the origin (the node's parent, if any, is ignored).
// Only sprites leave pixels: their image file is decoded and sampled nearest-neighbour, blended
// over what is there with the image's alpha and the sprite's opacity. Sprites without a picture
// file (placeholders) leave nothing. The target starts fully transparent.
//
// saveToFile writes at once; the completion runs on the engine thread at the next frame, as the
// game expects of a write that finishes after the draw. A failure is logged and runs nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/node.h"

namespace engine {

class RenderTexture : public Node {
  public:
    using SaveCallback = std::function<void(RenderTexture* target, const std::string& fullPath)>;
    // The largest side accepted, as for images.
    static constexpr int kMaxSide = 8192;

    // Null (and a log line) for a size that is not positive or too large.
    static RenderTexture* create(int width, int height);
    bool init() override { return false; }
    bool init(int width, int height);

    void begin();
    void draw(Node* node);
    void end();
    bool isDrawing() const { return drawing_; }
    // Back to fully transparent.
    void clear();

    // `fileName` is relative to the writable folder; missing folders are made. Names that are
    // absolute or climb out with ".." are refused.
    bool saveToFile(const std::string& fileName, bool isRGBA = true, SaveCallback done = nullptr);
    // A copy of the target.
    RefPtr<Image> newImage() const;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // RGBA8888, rows from the top.
    const std::vector<unsigned char>& getPixels() const { return pixels_; }

    std::string getTypeName() const override { return "RenderTexture"; }
    std::string describe() const override;

  private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
    bool drawing_ = false;
};

}  // namespace engine
