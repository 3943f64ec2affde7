// The tutorial's wizard beside a message bar at the bottom of the screen. A text holds pages
// joined by ";" (empty pages kept); a page is "PICTURE#TEXT" (1: the wizard on the left, 2: on
// the right) or plain text, shown with picture 1. The wizard slides in for 0.5 s when the picture
// changes, and taps are ignored while it slides. The tap after the last page removes the speaker
// and hands back to the goal chain. It takes every touch: nothing below it is reachable.
#pragma once

#include <string>
#include <vector>

#include "ui/StorePanel.h"

class SpeakerPanel : public StorePanel {
  public:
    static constexpr float kSlideSeconds = 0.5f;

    static SpeakerPanel* create(const std::string& text);
    static SpeakerPanel* sharedManager();
    ~SpeakerPanel() override;
    using StorePanel::init;
    virtual bool init(const std::string& text);
    void removeFromParentAndCleanup(bool cleanup) override;

    // Shows the page at pageIndex.
    void setAnimation();
    void setTouchEnable();

    // The pages of a text as the speaker reads them.
    static std::vector<std::string> splitPages(const std::string& text);
    // The picture and the text of one page.
    static int pictureOfPage(const std::string& page, std::string& text);

    std::string getTypeName() const override { return "SpeakerPanel"; }

    std::vector<std::string> pages;
    int pageIndex = 0;
    int pictureKind = -1;
    engine::Node* barNode = nullptr;
    engine::Sprite* messageBar = nullptr;
    engine::Label* messageLabel = nullptr;
    engine::Sprite* wizard = nullptr;
    bool sliding = false;

  private:
    bool onSpeakerTouchBegan(engine::Touch* touch, engine::Event* event);
    void onSpeakerTouchMoved(engine::Touch*, engine::Event*) {}
    void onSpeakerTouchEnded(engine::Touch* touch, engine::Event* event);
    void onSpeakerTouchCancelled(engine::Touch*, engine::Event*) {}
    void handBackToGoals();
};
