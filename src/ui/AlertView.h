// Every question or notice put to the player: a modal box with a title, a message and a row of
// buttons over everything on the HUD. The opener answers through AlertViewDelegate, told the
// alert's tag and the index of the pressed button.
#pragma once

#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {
class Event;
class Menu;
class Touch;
}  // namespace engine

class AlertViewDelegate {
  public:
    virtual ~AlertViewDelegate() {}
    virtual void alertViewCallBack(int alertTag, int buttonIndex) {}
};

class AlertView : public engine::Node {
  public:
    // Not yet on screen; add buttons, then show. A delegate may be null.
    static AlertView* create(std::string title, std::string message, AlertViewDelegate* delegate);
    virtual bool init(std::string title, std::string message, AlertViewDelegate* delegate);

    // Buttons report 0, 1, 2 ... in the order they are added.
    void addButtonWithTitle(std::string title);
    // A single "OK" when no button was added; then onto the HUD above everything.
    void show();
    // The delegate hears of the press while the alert is still up, then the alert goes.
    void buttonCallBack(engine::Ref* sender);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    const std::string& getTitle() const { return title_; }
    const std::string& getMessage() const { return message_; }
    const std::vector<std::string>& getButtonTitles() const { return buttonTitles_; }
    engine::Menu* getButtonMenu() const { return buttonMenu_; }

    std::string getTypeName() const override { return "AlertView"; }

    // Callers that open several kinds of alert write their own tag here between create and show.
    int alertTag = -1;

  private:
    std::string title_;
    std::string message_;
    AlertViewDelegate* delegate_ = nullptr;
    std::vector<std::string> buttonTitles_;
    engine::Menu* buttonMenu_ = nullptr;
};
