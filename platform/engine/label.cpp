#include "engine/label.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace engine {
namespace {

// Byte length of the code point that starts at `i`; a malformed sequence counts as one byte,
// so broken text still measures and wraps without reading past its end.
size_t codePointLength(std::string_view s, size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t len = 1;
    if ((b & 0xE0) == 0xC0)
        len = 2;
    else if ((b & 0xF0) == 0xE0)
        len = 3;
    else if ((b & 0xF8) == 0xF0)
        len = 4;
    if (i + len > s.size()) return 1;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return len;
}

size_t codePoints(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i += codePointLength(text, i))
        ++n;
    return n;
}

// Calls `each` with every piece of `s` between the separators, empty pieces included, without
// copying them: a timer relaid every second should not allocate a string per word.
template <class Each>
void forEachPart(std::string_view s, char sep, Each&& each) {
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(sep, start);
        each(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

}  // namespace

size_t utf8Length(const std::string& text) {
    return codePoints(text);
}

Label* Label::create() {
    auto* l = createWith<Label>();
    l->relayout();
    return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = createWith<Label>();
    l->config_ = TTFConfig(fontFile, fontSize);
    l->text_ = text;
    l->box_ = dimensions;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    l->relayout();
    return l;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlign,
                            float maxLineWidth) {
    auto* l = createWith<Label>();
    l->config_ = config;
    l->text_ = text;
    l->box_ = Size(maxLineWidth, 0);
    l->hAlign_ = hAlign;
    l->relayout();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = createWithTTF(text, font, fontSize, dimensions, hAlign, vAlign);
    l->systemFont_ = true;
    return l;
}

// Labels sit on their centre: the game places its texts by their middle.
Label::Label() {
    anchor_ = Vec2::ANCHOR_MIDDLE;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTTFConfig(const TTFConfig& config) {
    config_ = config;
    systemFont_ = false;
    relayout();
}

void Label::setSystemFontName(const std::string& font) {
    config_.fontFilePath = font;
    systemFont_ = true;
}

void Label::setSystemFontSize(float size) {
    config_.fontSize = size;
    systemFont_ = true;
    relayout();
}

void Label::setDimensions(float width, float height) {
    box_ = Size(std::max(width, 0.0f), std::max(height, 0.0f));
    relayout();
}

void Label::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    // An outline asked for without a width is the thinnest one.
    config_.outlineSize = width > 0 ? width : 1;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
}

void Label::enableBold() {
    config_.bold = true;
    relayout();
}

void Label::disableEffects() {
    config_.outlineSize = 0;
    shadow_ = false;
    config_.bold = false;
    relayout();
}

// Written as ratios of whole numbers so that whole font sizes give the nearest float (a size of
// 20 makes lines of exactly 24, where 20 * 1.2f would hang on a rounding tie).
float Label::getCharacterAdvance() const {
    return config_.bold ? config_.fontSize * 11 / 20 : config_.fontSize / 2;
}
float Label::getLineHeight() const {
    return config_.fontSize * 6 / 5;
}

void Label::relayout() {
    ++layouts_;
    const float advance = getCharacterAdvance();
    const float width = box_.width;
    // A hair of slack so that a line exactly as wide as the box still fits despite rounding.
    auto fits = [&](size_t chars) { return static_cast<float>(chars) * advance <= width + 1e-3f; };
    const size_t maxChars =
        advance > 0 ? std::max<size_t>(1, static_cast<size_t>((width + 1e-3f) / advance)) : SIZE_MAX;

    // Most texts (a timer, a count, a price) are one line that fits its box: the wrapping below
    // would give that very line back, so it is taken as it is, without splitting it into words.
    if (text_.find('\n') == std::string::npos) {
        const size_t chars = utf8Length(text_);
        if (width <= 0 || advance <= 0 || (chars <= maxChars && fits(chars))) {
            lines_.resize(1);
            lines_[0] = text_;
            setContentSize(Size(box_.width > 0 ? box_.width : static_cast<float>(chars) * advance,
                                box_.height > 0 ? box_.height : getLineHeight()));
            return;
        }
    }

    lines_.clear();
    forEachPart(text_, '\n', [&](std::string_view paragraph) {
        if (width <= 0 || advance <= 0) {
            lines_.emplace_back(paragraph);
            return;
        }
        // Greedy wrapping at spaces; a word longer than the box is cut between characters.
        std::string line;
        size_t lineChars = 0;
        bool started = false;
        auto startLine = [&](std::string_view word) {
            line.clear();
            lineChars = 0;
            for (size_t i = 0; i < word.size();) {
                const size_t len = codePointLength(word, i);
                if (lineChars == maxChars) {
                    lines_.push_back(line);
                    line.clear();
                    lineChars = 0;
                }
                line.append(word, i, len);
                ++lineChars;
                i += len;
            }
            started = true;
        };
        forEachPart(paragraph, ' ', [&](std::string_view word) {
            const size_t wordChars = codePoints(word);
            if (!started) {
                startLine(word);
            } else if (fits(lineChars + 1 + wordChars)) {
                line += ' ';
                line += word;
                lineChars += 1 + wordChars;
            } else {
                lines_.push_back(std::move(line));
                startLine(word);
            }
        });
        lines_.push_back(std::move(line));
    });

    size_t widest = 0;
    for (const auto& l : lines_)
        widest = std::max(widest, utf8Length(l));
    Size size(box_.width > 0 ? box_.width : static_cast<float>(widest) * advance,
              box_.height > 0 ? box_.height : static_cast<float>(lines_.size()) * getLineHeight());
    setContentSize(size);
}

std::string Label::describe() const {
    std::string d = "text=\"";
    for (char c : text_) {
        if (c == '\n')
            d += "\\n";
        else if (c == '"')
            d += "\\\"";
        else
            d += c;
    }
    d += '"';
    return d;
}

}  // namespace engine
