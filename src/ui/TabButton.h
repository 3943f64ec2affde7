// A tab of a panel's tab row. The tab whose page is shown keeps its selected look while a finger
// rests on it, slides off it, or has its touch cancelled: the menu lets go of a pressed item's
// highlight in those cases, which would leave no tab looking current. Only a completed press on
// another tab (which makes that one current) takes the look away.
#pragma once

#include <string>

#include "engine/menu.h"
#include "engine/sprite.h"

class TabButton : public engine::MenuItemSprite {
  public:
    static TabButton* create(const std::string& normalImage, const std::string& selectedImage) {
        auto* button = new TabButton();
        button->initWithNormalSprite(engine::Sprite::create(normalImage),
                                     engine::Sprite::create(selectedImage), nullptr, nullptr);
        button->autorelease();
        return button;
    }

    // Marks the tab whose page is shown; it alone keeps the selected look when let go.
    void setCurrent(bool current) {
        current_ = current;
        if (current)
            selected();
        else
            unselected();
    }
    bool isCurrent() const { return current_; }

    void unselected() override {
        if (!current_) engine::MenuItemSprite::unselected();
    }

  private:
    bool current_ = false;
};
