// Text drawn for pictures of the screen, with a real font through FreeType.
//
// The house metric stays the layout rule: lines, their widths (characters x advance), the line
// height and the alignment in the box all come from it, and the font only fills them in. Each
// line is set with the font's own advances and squeezed horizontally when it would run wider
// than its metric width, so no glyph ever leaves the place the layout gives its line.
//
// Determinism: outlines are rendered without hinting (neither the font's nor the auto-hinter),
// in 8-bit grey, at whole-pixel pen positions; the same font file gives the same pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/types.h"

namespace render {

struct TextBlock {
    std::vector<std::string> lines;
    float fontSize = 12;
    bool bold = false;
    // The house metric: the advance of one character and the height of one line, in points.
    float advance = 6;
    float lineHeight = 14.4f;
    // The box the lines are aligned in (the label's content size), from (0, 0).
    engine::Size box;
    engine::TextHAlignment hAlign = engine::TextHAlignment::Left;
    engine::TextVAlignment vAlign = engine::TextVAlignment::Top;
    engine::Color4B fill = engine::Color4B::WHITE;
    int outline = 0;
    engine::Color4B outlineColor = engine::Color4B::BLACK;
    bool shadow = false;
    engine::Color4B shadowColor = engine::Color4B::BLACK;
    engine::Size shadowOffset;
    int shadowBlur = 0;
};

// Premultiplied RGBA, rows from the top, covering `local` (in the block's points, y up).
struct TextBitmap {
    engine::Rect local;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

class TextRaster {
  public:
    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // False when the font files could not be opened (logged once per raster).
    bool ready() const;
    // The block at `scale` pixels per point; empty when there is nothing to draw.
    TextBitmap render(const TextBlock& block, float scale);

  private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace render
