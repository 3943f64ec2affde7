// Text on screen. Nothing is rasterised: a label measures its text with the house metric, so
// that layout does not depend on fonts. Each character (UTF-8 code point) advances 0.5 x the
// font size (0.55 when bold), a line is 1.2 x the font size high, and "\n" breaks a line.
// A label with box dimensions has exactly those dimensions; one with only a box width wraps
// its text within it and is as high as its lines; one without a box is as wide as its widest
// line and as high as its lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TTFConfig {
    // The font file as the game names it; it need not exist.
    std::string fontFilePath;
    float fontSize = 12;
    int outlineSize = 0;
    bool bold = false;

    TTFConfig() = default;
    TTFConfig(const std::string& path, float size, int outline = 0, bool bold_ = false)
        : fontFilePath(path), fontSize(size), outlineSize(outline), bold(bold_) {}
};

class Label : public Node {
  public:
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    // A box width of 0 leaves the text unwrapped.
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlign = TextHAlignment::Left, float maxLineWidth = 0);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    Label();
    bool init() override { return true; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // The font. Changing the size after creation copies the configuration with the new size.
    void setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return config_; }
    bool isSystemFont() const { return systemFont_; }
    const std::string& getSystemFontName() const { return config_.fontFilePath; }
    void setSystemFontName(const std::string& font);
    float getSystemFontSize() const { return config_.fontSize; }
    void setSystemFontSize(float size);

    // The box; a zero width or height leaves that side to the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return box_; }
    void setWidth(float width) { setDimensions(width, box_.height); }
    float getWidth() const { return box_.width; }
    void setHeight(float height) { setDimensions(box_.width, height); }
    float getHeight() const { return box_.height; }
    void setMaxLineWidth(float width) { setWidth(width); }

    void setHorizontalAlignment(TextHAlignment a) { hAlign_ = a; }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment a) { vAlign_ = a; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setAlignment(TextHAlignment h) { hAlign_ = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        hAlign_ = h;
        vAlign_ = v;
    }

    // The colour of the glyphs; the node's own colour (setColor) tints on top of it.
    void setTextColor(const Color4B& c) { textColor_ = c; }
    const Color4B& getTextColor() const { return textColor_; }

    void enableOutline(const Color4B& color, int width = -1);
    const Color4B& getOutlineColor() const { return outlineColor_; }
    int getOutlineSize() const { return config_.outlineSize; }
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blur = 0);
    bool isShadowEnabled() const { return shadow_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    Size getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlur_; }
    void enableBold();
    bool isBold() const { return config_.bold; }
    void disableEffects();

    // The text as laid out: one entry per line, after "\n" breaks and wrapping.
    const std::vector<std::string>& getLines() const { return lines_; }
    // How many times the text was laid out: at creation and at each change of the text, the font
    // or the box; setting the text it already shows lays nothing out.
    uint64_t layoutCount() const { return layouts_; }
    // The width of one character in points, with the current font size and weight.
    float getCharacterAdvance() const;
    float getLineHeight() const;

    std::string getTypeName() const override { return "Label"; }
    std::string describe() const override;

  private:
    void relayout();

    std::string text_;
    TTFConfig config_;
    bool systemFont_ = false;
    Size box_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_ = Color4B::BLACK;
    bool shadow_ = false;
    Color4B shadowColor_ = Color4B::BLACK;
    Size shadowOffset_;
    int shadowBlur_ = 0;
    std::vector<std::string> lines_;
    uint64_t layouts_ = 0;
};

// Number of UTF-8 code points in `text`; a malformed byte counts as one.
size_t utf8Length(const std::string& text);

}  // namespace engine
