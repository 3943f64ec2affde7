#include "engine/label.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// Byte length of the code point that starts at `i`; a malformed sequence counts as one byte,
// so broken text still measures and wraps without reading past its end.
size_t codePointLength(const std::string& s, size_t i) {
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

// Splits a word too long for one line into pieces of at most `maxChars` characters.
std::vector<std::string> splitWord(const std::string& word, size_t maxChars) {
    std::vector<std::string> pieces;
    std::string piece;
    size_t chars = 0;
    for (size_t i = 0; i < word.size();) {
        size_t len = codePointLength(word, i);
        if (chars == maxChars) {
            pieces.push_back(piece);
            piece.clear();
            chars = 0;
        }
        piece.append(word, i, len);
        ++chars;
        i += len;
    }
    pieces.push_back(piece);
    return pieces;
}

std::vector<std::string> splitOn(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(sep, start);
        parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

}  // namespace

size_t utf8Length(const std::string& text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i += codePointLength(text, i))
        ++n;
    return n;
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
    lines_.clear();
    const float advance = getCharacterAdvance();
    const float width = box_.width;
    // A hair of slack so that a line exactly as wide as the box still fits despite rounding.
    auto fits = [&](size_t chars) { return static_cast<float>(chars) * advance <= width + 1e-3f; };
    const size_t maxChars =
        advance > 0 ? std::max<size_t>(1, static_cast<size_t>((width + 1e-3f) / advance)) : SIZE_MAX;

    for (const std::string& paragraph : splitOn(text_, '\n')) {
        if (width <= 0 || advance <= 0) {
            lines_.push_back(paragraph);
            continue;
        }
        // Greedy wrapping at spaces; a word longer than the box is cut between characters.
        std::string line;
        size_t lineChars = 0;
        bool started = false;
        auto startLine = [&](const std::string& word) {
            auto pieces = splitWord(word, maxChars);
            for (size_t i = 0; i + 1 < pieces.size(); ++i)
                lines_.push_back(pieces[i]);
            line = pieces.back();
            lineChars = utf8Length(line);
            started = true;
        };
        for (const std::string& word : splitOn(paragraph, ' ')) {
            size_t wordChars = utf8Length(word);
            if (!started) {
                startLine(word);
            } else if (fits(lineChars + 1 + wordChars)) {
                line += ' ';
                line += word;
                lineChars += 1 + wordChars;
            } else {
                lines_.push_back(line);
                startLine(word);
            }
        }
        lines_.push_back(line);
    }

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
