// The row of large buttons shown near the bottom of the screen for the selected island object:
// move, sell, collect, upgrade, finish now ... At most one bar is on screen. The object describes
// its buttons with VELKButtonItem, creates the bar and hears every press through
// ButtonCallBackDelegate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

class ButtonCallBackDelegate {
  public:
    // Tells the buttons apart by their node names.
    virtual void menuCallBack(engine::Ref* sender) {}

  protected:
    ~ButtonCallBackDelegate() = default;
};

class VELKButtonItem {
  public:
    // imageName: the picture without its extension, folder included ("Images/Button/btn-move").
    // buttonName: the node name the button gets ("collect-resource", "instant-level" ...).
    static std::unique_ptr<VELKButtonItem> create(std::string imageName, std::string buttonName);
    virtual ~VELKButtonItem() = default;
    virtual bool init(std::string imageName, std::string buttonName);

    std::string imageName;
    std::string buttonName;
};

class VELKMenu : public engine::Node {
  public:
    // Replaces any bar on screen by a new one of these items, on the HUD. Set `delegate` next.
    static VELKMenu* create(const std::vector<std::unique_ptr<VELKButtonItem>>& items);
    bool init(const std::vector<std::unique_ptr<VELKButtonItem>>& items);
    ~VELKMenu() override;

    // The bar on screen, or null.
    static VELKMenu* sharedManager();
    void removeMenu();
    // The button of the index-th item; null outside the bar.
    engine::MenuItemSprite* buttonAtIndex(int index) const;
    size_t buttonCount() const { return buttons_.size(); }
    // The caption of an item's picture; empty for a picture without one.
    static std::string getStaticName(const VELKButtonItem* item);
    // Sets or replaces the caption under a button, in capitals.
    static void setButtonName(engine::MenuItemSprite* button, const std::string& caption);
    static void setButtonName(engine::MenuItemSprite* button, const VELKButtonItem* item);
    void menuCallBack(engine::Ref* sender);

    std::string getTypeName() const override { return "VELKMenu"; }

    ButtonCallBackDelegate* delegate = nullptr;

  private:
    std::vector<engine::MenuItemSprite*> buttons_;
    engine::Menu* menu_ = nullptr;
};
