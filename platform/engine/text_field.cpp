/*
 * Keeps the typed text and the placeholder apart and works out from them what the label shows.
 * Changes to text, colours, cursor or keyboard state end in refresh, which hands the string and
 * colour to the Label base. One file-level pointer names the field that holds the keyboard, so
 * attaching a field first detaches the previous holder. Events fire after the state and the label
 * are updated, so a handler sees the new state.
 */
#include "engine/text_field.h"

#include "engine/director.h"
#include "engine/event.h"

namespace engine {

namespace {
// The keyboard's owner. Cleared by the field itself when it lets go or dies.
TextField* gAttached = nullptr;

std::string quoted(const std::string& text) {
    std::string d = "\"";
    for (char c : text) {
        if (c == '\n')
            d += "\\n";
        else if (c == '"')
            d += "\\\"";
        else
            d += c;
    }
    return d + '"';
}

// Where the last code point of `s` starts; a malformed tail counts byte by byte, as labels
// measure it.
size_t lastCodePointStart(const std::string& s) {
    // `s` must not be empty, or n - 1 would wrap around; deleteBackward checks this before
    // calling.
    size_t n = s.size();
    size_t p = n - 1;
    // Steps back over continuation bytes (10xxxxxx), at most three, because a UTF-8 code point has
    // at most four bytes.
    while (p > 0 && n - p < 4 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80)
        --p;
    auto b = static_cast<unsigned char>(s[p]);
    // The lead byte gives the expected length, which must match the bytes walked over. "a"
    // followed by C3 A9 has n = 3 and p = 1, and length 2 matches, so both bytes go. "a" followed
    // by a lone A9 stops at 'a', whose length 1 does not match 2, so only the stray byte goes.
    size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    return len == n - p ? p : n - 1;
}
}  // namespace

TextField* TextField::create(const std::string& placeholder, const std::string& fontFile, float fontSize) {
    return create(placeholder, Size::ZERO, TextHAlignment::Left, fontFile, fontSize);
}

TextField* TextField::create(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontFile, float fontSize) {
    return createWith<TextField>(placeholder, dimensions, alignment, fontFile, fontSize);
}

TextField::TextField() = default;

TextField::~TextField() {
    if (gAttached == this) gAttached = nullptr;
    // The listener's callback captures this field, so the dispatcher must forget it before the
    // field is gone. It is null when init never ran.
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}

bool TextField::init(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                     const std::string& fontFile, float fontSize) {
    placeholder_ = placeholder;
    setTTFConfig(TTFConfig(fontFile, fontSize));
    setDimensions(dimensions.width, dimensions.height);
    setHorizontalAlignment(alignment);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    // Touch may be switched on before init; setTouchEnabled then only stores the flag, and it is
    // applied here.
    listener_->setEnabled(touchEnabled_);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    refresh();
    return true;
}

// With "ab" typed and the cursor showing, the label reads "ab|"; with nothing typed it reads "|",
// and without the cursor the placeholder in its own colour. The calls name Label explicitly
// because the field's own setString would overwrite input_ and call refresh again without end.
void TextField::refresh() {
    bool typing = attached_ && cursorEnabled_;
    if (input_.empty() && !typing) {
        Label::setString(placeholder_);
        Label::setTextColor(placeholderColor_);
    } else {
        Label::setString(typing ? input_ + cursorChar_ : input_);
        Label::setTextColor(textColor_);
    }
}

void TextField::fire(EventType event) {
    if (!handler_) return;
    // The handler may drop the field (a panel closing on Detach).
    RefPtr<TextField> keep(this);
    // A copy is called, so a handler that replaces itself through setEventHandler does not destroy
    // the function still running.
    Handler h = handler_;
    h(this, event);
}

void TextField::setString(const std::string& text) {
    input_ = text;
    refresh();
}

// Must stay the same test as in refresh. It holds even when the placeholder text is empty.
bool TextField::isShowingPlaceHolder() const {
    return input_.empty() && !(attached_ && cursorEnabled_);
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refresh();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::setCursorEnabled(bool enabled) {
    cursorEnabled_ = enabled;
    refresh();
}

void TextField::setCursorChar(char c) {
    cursorChar_ = c;
    refresh();
}

TextField* TextField::getAttachedField() {
    return gAttached;
}

bool TextField::attachWithIME() {
    if (attached_) return true;
    // The previous holder's Detach handler runs here, before this field counts as attached.
    if (gAttached) gAttached->detachWithIME();
    attached_ = true;
    gAttached = this;
    refresh();
    fire(EventType::Attach);
    return true;
}

bool TextField::detachWithIME() {
    if (!attached_) return false;
    attached_ = false;
    // The keyboard is given up before the event fires, so a Detach handler can attach this or
    // another field.
    if (gAttached == this) gAttached = nullptr;
    refresh();
    fire(EventType::Detach);
    return true;
}

void TextField::letGoQuietly() {
    if (!attached_) return;
    attached_ = false;
    if (gAttached == this) gAttached = nullptr;
    refresh();
}

bool TextField::insertText(const std::string& text) {
    if (!attached_) return false;
    size_t nl = text.find('\n');
    // Without a newline nl is npos and substr takes the whole text. "ab\ncd" inserts "ab", drops
    // "cd" and closes the keyboard; "\n" alone fires no InsertText.
    std::string typed = text.substr(0, nl);
    // The InsertText handler may drop the field, yet detachWithIME below still needs it.
    RefPtr<TextField> keep(this);
    if (!typed.empty()) {
        input_ += typed;
        refresh();
        fire(EventType::InsertText);
    }
    if (nl != std::string::npos) detachWithIME();
    return true;
}

bool TextField::deleteBackward() {
    if (!attached_ || input_.empty()) return false;
    input_.erase(lastCodePointStart(input_));
    refresh();
    fire(EventType::DeleteBackward);
    return true;
}

void TextField::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (listener_) listener_->setEnabled(enabled);
}

bool TextField::onTouchBegan(Touch* touch) {
    // A hidden or disabled field ignores the touch completely, so it does not let go of the
    // keyboard either.
    if (!touchEnabled_ || !isVisibleInTree()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local)) {
        attachWithIME();
        return true;
    }
    // Returning false leaves the touch to other listeners; the detach does nothing when this field
    // is not attached.
    detachWithIME();
    return false;
}

void TextField::onEnter() {
    // Registered on entering, so a field removed with cleanup and added again still hears taps.
    if (listener_ && !listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                              this);
    Label::onEnter();
}

void TextField::onExit() {
    letGoQuietly();
    Label::onExit();
}

std::string TextField::describe() const {
    std::string d = "text=" + quoted(input_) + " placeholder=" + quoted(placeholder_);
    if (attached_) d += " attached";
    return d;
}

}  // namespace engine
