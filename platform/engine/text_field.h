// A one-line text input shown as a label: the typed text, or the placeholder while it is empty.
// It measures like any label (the house metric, or its box when given one).
//
// The keyboard is modelled as one input method shared by all fields: attaching a field detaches
// the one attached before (which hears its Detach). While attached, typed text arrives through
// insertText and the delete key through deleteBackward; the harness types with them. A newline
// is the keyboard's return key: it is not inserted, it closes the keyboard.
//
// Choices of this stand-in:
// - While attached with the cursor on, the cursor character follows the text (alone when the
//   text is empty), so it counts in the width.
// - The placeholder is grey unless set; the text is white.
// - Touch is off until enabled: then a tap on the field opens the keyboard (the field takes
//   that touch) and a tap elsewhere closes it (the touch goes on to others).
// - A field that leaves the scene or dies while attached lets go of the keyboard quietly: no
//   event reaches a panel that is being taken down.
#pragma once

#include <functional>
#include <string>

#include "engine/label.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class TextField : public Label {
  public:
    enum class EventType { Attach, Detach, InsertText, DeleteBackward };
    using Handler = std::function<void(Ref* sender, EventType event)>;
    static constexpr char kDefaultCursorChar = '|';

    static TextField* create(const std::string& placeholder, const std::string& fontFile, float fontSize);
    static TextField* create(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontFile, float fontSize);
    TextField();
    ~TextField() override;
    using Label::init;
    bool init(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
              const std::string& fontFile, float fontSize);

    // The typed text (never the placeholder). Setting it fires no event.
    void setString(const std::string& text);
    const std::string& getString() const { return input_; }
    // What the label shows now.
    const std::string& getDisplayedText() const { return Label::getString(); }
    bool isShowingPlaceHolder() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getPlaceHolderColor() const { return placeholderColor_; }
    void setCursorEnabled(bool enabled);
    bool isCursorEnabled() const { return cursorEnabled_; }
    void setCursorChar(char c);
    char getCursorChar() const { return cursorChar_; }

    // True when the field holds the keyboard afterwards.
    bool attachWithIME();
    // True when the field held the keyboard.
    bool detachWithIME();
    bool isAttached() const { return attached_; }
    // The field that holds the keyboard, or null.
    static TextField* getAttachedField();

    void setEventHandler(Handler handler) { handler_ = std::move(handler); }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    // Keyboard input; ignored (false) while the field is not attached.
    bool insertText(const std::string& text);
    // Removes the last character (a whole UTF-8 code point); false when there is none.
    bool deleteBackward();

    void onEnter() override;
    void onExit() override;

    std::string getTypeName() const override { return "TextField"; }
    std::string describe() const override;

  private:
    void refresh();
    void fire(EventType event);
    bool onTouchBegan(Touch* touch);
    void letGoQuietly();

    std::string input_;
    std::string placeholder_;
    Color4B textColor_ = Color4B::WHITE;
    Color4B placeholderColor_{127, 127, 127, 255};
    bool cursorEnabled_ = false;
    char cursorChar_ = kDefaultCursorChar;
    bool attached_ = false;
    bool touchEnabled_ = false;
    Handler handler_;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};

}  // namespace engine
